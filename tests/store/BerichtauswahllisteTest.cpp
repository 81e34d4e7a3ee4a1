/*
 * Checks the text that stands for a report in the selection list and the order of two reports
 * there. A report with a title of its own shows just that; otherwise berichttitel puts together
 * address, report number, customer number and date, and falls back to the model's heading when
 * none of them gives anything. kleiner compares two reports by title or by date.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "model/Adressbucheintrag.h"
#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtauswahlliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

struct Fall {
    const char* name;
    QString bezeichnung;
    QString adresse;
    QString nummer;
    QString kundennummer;  // "-": no address-book entry
    bool datiert;
    QString erwartet;  // "%D" stands for the date line
};

TEST(BerichtauswahllisteTest, TitelUndErsatztitel) {
    // The default locale holds for the whole process, so it stays in force for tests that run
    // later.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    auto k = Applikationskonfiguration::init();
    auto& m = *k->datenmodell();
    m.setUeberschriftStundenbericht(QStringLiteral("Arbeitsbericht"));
    m.setUeberschriftBerichtNr(QStringLiteral("Bericht-Nr."));
    const QDateTime datum(QDate(2026, 3, 4), QTime(7, 5));
    // The expected date comes from the program's own formatter, so the test checks where the date
    // line stands, not how it looks.
    const QString datumszeile = *Datenmodell::stringFromDateTime(datum) + "\n";
    // Without an address, a number or date still starts on the second line, hence the leading "\n"
    // in those results.
    const Fall faelle[] = {
        {"mit Titel", "Zeile 1\nZeile 2", "Adresse", "7", "-", true, "Zeile 1\nZeile 2"},
        {"neu", "", "", "", "-", false, "Arbeitsbericht"},
        {"nur Nummer", "", "", "12", "-", false, "\nBericht-Nr.: 12\n"},
        {"Adresse", "", "Muster GmbH\nWeg 1", "", "-", false, "Muster GmbH\nWeg 1\n"},
        {"Eintrag ohne Nummer", "", "", "", "", false, "Arbeitsbericht"},
        {"Kundennummer", "", "M", "3", "K-9", false, "M\nBericht-Nr.: 3\nNummer: K-9\n"},
        {"Datum", "", "", "", "-", true, "\n%D"},
        // An address picked from the address book ends with a line break: no empty line.
        {"Adresse aus dem Adressbuch", "", "Muster GmbH\nWeg 1\n12345 Ort\n", "5", "-", false,
         "Muster GmbH\nWeg 1\n12345 Ort\nBericht-Nr.: 5\n"},
        {"Adresse mit Leerzeilen am Ende", "", "Muster GmbH\r\n\n", "", "-", false,
         "Muster GmbH\n"},
        {"Adresse nur Zeilenumbruch", "", "\n", "", "-", false, "Arbeitsbericht"},
    };
    for (const Fall& f : faelle) {
        Stundenbericht b;
        b.setBezeichnung(f.bezeichnung);
        b.setRechnungsadresse(f.adresse);
        b.setBerichtNrAktuell(f.nummer);
        // An empty number still makes an entry, which must add no line; "-" makes none at all.
        if (f.kundennummer != "-") {
            auto eintrag = std::make_shared<Adressbucheintrag>();
            eintrag->setNr(f.kundennummer);
            b.setRechnungsadresseAdressbucheintrag(eintrag);
        }
        if (f.datiert) b.setDatum(datum);
        QString erwartet = f.erwartet;
        erwartet.replace("%D", datumszeile);
        EXPECT_EQ(Berichtauswahlliste::berichttitel(m, b), erwartet) << f.name;
    }
}

TEST(BerichtauswahllisteTest, OrdnungNachDatumUndTitel) {
    auto k = Applikationskonfiguration::init();
    auto& m = *k->datenmodell();
    Stundenbericht a, b, c, d;
    a.setBezeichnung("beta");
    b.setBezeichnung("Alpha");
    c.setBezeichnung("gamma");
    d.setBezeichnung("delta");
    c.setDatum(QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
    d.setDatum(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    // By title, ignoring case.
    EXPECT_TRUE(Berichtauswahlliste::kleiner(m, b, a, 0));
    EXPECT_FALSE(Berichtauswahlliste::kleiner(m, a, b, 0));
    // The value 7 sorts by title as 0 does: by date, the dated c would come before the undated a.
    EXPECT_TRUE(Berichtauswahlliste::kleiner(m, a, c, 7));
    // By date: dated first, earliest first, undated by title.
    EXPECT_TRUE(Berichtauswahlliste::kleiner(m, d, c, 1));
    // By title "Alpha" would come before "gamma"; here it counts that only c has a date.
    EXPECT_TRUE(Berichtauswahlliste::kleiner(m, c, b, 1));
    EXPECT_FALSE(Berichtauswahlliste::kleiner(m, b, c, 1));
    EXPECT_TRUE(Berichtauswahlliste::kleiner(m, b, a, 1));
}

}  // namespace
