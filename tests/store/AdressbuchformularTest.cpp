#include <gtest/gtest.h>

#include "model/Adressbucheintrag.h"
#include "store/Adressbuchformular.h"

namespace {

TEST(AdressbuchformularTest, ZeilenBeschriftungenUndLage) {
    const auto zeilen = Adressbuchformular::zeilen(nullptr);
    ASSERT_EQ(zeilen.size(), 34);
    EXPECT_EQ(zeilen.first().beschriftung, QStringLiteral("Nummer"));
    EXPECT_EQ(zeilen.first().y, 0);
    // Bottom row "Zusatz 5" ends at the form's height.
    EXPECT_EQ(zeilen.last().feld, QStringLiteral("eingabeZusatz5"));
    EXPECT_EQ(zeilen.last().y + zeilen.last().hoehe, Adressbuchformular::formularhoehe);
    const auto zeile = [&](const char* feld) {
        for (const auto& z : zeilen)
            if (z.feld == QLatin1String(feld)) return z;
        return Adressbuchformular::Zeile{};
    };
    EXPECT_EQ(zeile("eingabeFahrzeitStundensatz").beschriftung,
              QStringLiteral("Fahrzeit Stunden-/AE-Satz"));
    EXPECT_EQ(zeile("eingabeArbeitszeitStundensatz").beschriftung,
              QStringLiteral("Arbeitszeit Stunden-/AE-Satz"));
    EXPECT_EQ(zeile("eingabeKmPauschale").beschriftung, QStringLiteral("Km-Pauschale"));
    EXPECT_EQ(zeile("eingabeKm").beschriftung, QStringLiteral("Anfahrt Km"));
    EXPECT_EQ(zeile("eingabeKmAbfahrt").beschriftung, QStringLiteral("Abfahrt Km"));
    // The Part's bottom edges turned into top edges: Gruppe 1060 (26 high), Firma 955 (66),
    // the separator above Firma at 1026.
    EXPECT_EQ(zeile("eingabeGruppe").y, 1113 - 1060 - 26);
    EXPECT_EQ(zeile("eingabeFirma").y, 1113 - 955 - 66);
    EXPECT_EQ(zeile("eingabeFirma").trennerY, 1113 - 1026 - 2);
    EXPECT_EQ(zeile("eingabeRabatt").y, 1113 - 448 - 22);
    EXPECT_TRUE(zeile("eingabeSteuernr").kleineSchrift);
    EXPECT_FALSE(zeile("eingabeRabatt").kleineSchrift);
    int trenner = 0;
    for (const auto& z : zeilen) trenner += z.trennerY >= 0;
    EXPECT_EQ(trenner, 6);
}

TEST(AdressbuchformularTest, Umwandlungen) {
    struct Fall {
        const char* text;
        double zahl;
        qint32 ganz;
    };
    const Fall faelle[] = {
        {"12,5", 12.5, 12}, {"12 Tage", 0, 12}, {"abc", 0, 0}, {"  -3", -3, -3}, {"", 0, 0},
    };
    for (const Fall& f : faelle) {
        const QString t = QString::fromUtf8(f.text);
        EXPECT_DOUBLE_EQ(Adressbuchformular::zahlWert(t), f.zahl) << f.text;
        EXPECT_EQ(Adressbuchformular::ganzzahlWert(t), f.ganz) << f.text;
    }
    EXPECT_EQ(Adressbuchformular::zahlText(12.3456789), QStringLiteral("12,3457"));

    Adressbucheintrag e;
    EXPECT_EQ(Adressbuchformular::text(e, QStringLiteral("eingabeRabatt")), QStringLiteral("0"));
    EXPECT_EQ(Adressbuchformular::text(e, QStringLiteral("eingabeSteuerAktiv")),
              QStringLiteral("1"));
    Adressbuchformular::setzen(e, QStringLiteral("eingabeRabatt"), QStringLiteral("2,5"));
    Adressbuchformular::setzen(e, QStringLiteral("eingabeZahlungszielTageMitSkonto"),
                               QStringLiteral("14 Tage"));
    Adressbuchformular::setzen(e, QStringLiteral("eingabeSteuerAktiv"), QStringLiteral("0"));
    Adressbuchformular::setzen(e, QStringLiteral("eingabeOrt"), QStringLiteral(" Köln "));
    EXPECT_FLOAT_EQ(e.rabatt(), 2.5f);
    EXPECT_EQ(e.zahlungszielTageMitSkonto(), 14);
    EXPECT_FALSE(e.steuer());
    EXPECT_EQ(e.ort(), QStringLiteral(" Köln "));
}

// Pasted text with NUL: the entry never holds one (a table-form book holding one reads as
// damaged at the next start).
TEST(AdressbuchformularTest, TexteOhneNul) {
    const QString nul(QChar(0));
    Adressbucheintrag e;
    for (const Adressbuchformular::Zeile& z : Adressbuchformular::zeilen(nullptr)) {
        if (z.wert != Adressbuchformular::Wert::Text) continue;
        Adressbuchformular::setzen(e, z.feld, "Mül" + nul + "ler" + nul);
        EXPECT_EQ(Adressbuchformular::text(e, z.feld), QStringLiteral("Müller"))
            << z.feld.toStdString();
    }
    Adressbuchformular::setzen(e, QStringLiteral("eingabeRabatt"), "2" + nul + ",5");
    EXPECT_FALSE(Adressbuchformular::text(e, QStringLiteral("eingabeRabatt")).contains(nul));
}

}  // namespace
