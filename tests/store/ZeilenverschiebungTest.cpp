#include <gtest/gtest.h>

#include <QStringList>

#include "store/Zeilenverschiebung.h"

namespace {

TEST(ZeilenverschiebungTest, DragNurMitGenauEinerEintragszeile) {
    EXPECT_TRUE(Zeilenverschiebung::dragErlaubt({0}, 3));
    EXPECT_TRUE(Zeilenverschiebung::dragErlaubt({2}, 3));
    EXPECT_FALSE(Zeilenverschiebung::dragErlaubt({3}, 3));  // the new-entry row
    EXPECT_FALSE(Zeilenverschiebung::dragErlaubt({0, 1}, 3));
    EXPECT_FALSE(Zeilenverschiebung::dragErlaubt({}, 3));
    EXPECT_FALSE(Zeilenverschiebung::dragErlaubt({0}, 0));
}

TEST(ZeilenverschiebungTest, AblegenUeberEinerZeile) {
    const struct {
        qsizetype drag;
        qsizetype r;
        const char* ergebnis;  // "" when refused
    } faelle[] = {
        {0, 3, "BCA"},  // A above the new-entry row: after the last entry
        {2, 0, "CAB"},  // C above the first row
        {0, 2, "BAC"}, {2, 1, "ACB"}, {1, 1, ""},  // its own row
        {1, 2, ""},                                // the row below it
        {0, 0, ""},    {0, 4, ""},                 // below the new-entry row
        {0, -1, ""},                               // no row
        {3, 0, ""},                                // a stale drag row beyond the list
        {-1, 0, ""},
    };
    for (const auto& f : faelle) {
        QStringList liste{"A", "B", "C"};
        const bool bewegt = Zeilenverschiebung::verschieben(liste, f.drag, f.r);
        const QString erwartet = QString::fromLatin1(f.ergebnis);
        EXPECT_EQ(bewegt, !erwartet.isEmpty()) << f.drag << " " << f.r;
        EXPECT_EQ(liste.join(QString()), erwartet.isEmpty() ? QStringLiteral("ABC") : erwartet)
            << f.drag << " " << f.r;
        EXPECT_EQ(Zeilenverschiebung::dropGueltig(f.drag, f.r, 3), bewegt);
    }
}

TEST(ZeilenverschiebungTest, EinzigerEintragBleibtWoErIst) {
    for (qsizetype r : {0, 1, 2}) {
        QStringList liste{"A"};
        EXPECT_FALSE(Zeilenverschiebung::verschieben(liste, 0, r)) << r;
        EXPECT_EQ(liste, QStringList{"A"});
    }
}

}  // namespace
