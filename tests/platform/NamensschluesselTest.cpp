/*
 * Checks that plain comparison of two keys from Namensschluessel gives the same order as Qt's
 * case-insensitive comparison of the names themselves. Every name is compared with every other in
 * both directions and with itself.
 */
#include <gtest/gtest.h>
#include <QStringList>

#include "platform/Namensschluessel.h"

namespace {

// Reduces a result to -1, 0 or 1, since QString::compare promises only the sign and not the size
// of its result.
int vorzeichen(int wert) { return (wert > 0) - (wert < 0); }

// The keys order every pair as the case-insensitive comparison does, letters beyond German
// and beyond the first plane among them.
TEST(NamensschluesselTest, OrdnetWieDerVergleichOhneGrossKlein) {
    const QStringList namen = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("a"),
        QStringLiteral("A"),
        QStringLiteral("ab"),
        QStringLiteral("Ab"),
        QStringLiteral("Müller"),
        QStringLiteral("MÜLLER"),
        QStringLiteral("Mueller"),
        QStringLiteral("Straße"),
        QStringLiteral("STRASSE"),
        QStringLiteral("STRAẞE"),
        QStringLiteral("Łukasz"),
        QStringLiteral("łukasz"),
        QStringLiteral("Sánchez"),
        QStringLiteral("SÁNCHEZ"),
        QStringLiteral("İstanbul"),
        QStringLiteral("istanbul"),
        QStringLiteral("ΣΟΦΟΣ"),
        QStringLiteral("σοφος"),
        QStringLiteral("σοφoς"),
        QStringLiteral("ǅemal"),
        QStringLiteral("ǆemal"),
        QStringLiteral("ŉ"),
        QStringLiteral("§ 12"),
        QStringLiteral("€ Bau"),
        QStringLiteral("Ｆirma"),
        QStringLiteral("ｆirma"),
        QStringLiteral("\U00010400x"),
        QStringLiteral("\U00010428x"),
        QStringLiteral("\U0001F600"),
        QStringLiteral("Zeller"),
        QStringLiteral("zeller "),
    };
    for (const QString& a : namen)
        for (const QString& b : namen) {
            // Names that differ only in case, such as "a" and "A", give 0 here, so their keys have
            // to be equal and not merely close together.
            const int erwartet = vorzeichen(QString::compare(a, b, Qt::CaseInsensitive));
            const QString ka = Namensschluessel::aus(a), kb = Namensschluessel::aus(b);
            // Derives the three-way result from the less-than operator alone, the one a sort or an
            // ordered map would use.
            const int ist = ka < kb ? -1 : kb < ka ? 1 : 0;
            EXPECT_EQ(ist, erwartet) << a.toStdString() << " / " << b.toStdString();
        }
}

}  // namespace
