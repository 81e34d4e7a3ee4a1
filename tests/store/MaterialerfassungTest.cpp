/*
 * Tests the entry form for a material line: price arithmetic on plain Materialeingaben values, and
 * sessions of Materialerfassung on a report's list. A session is built for an existing line, or
 * with nullptr for a new one; aktualisierung() yields the inputs, the test changes them as a user
 * would, and uebernehmen() writes the line, its position and the histories. A heading is itself a
 * row of the list, and a line belongs to the nearest heading above it. Histories and defaults live
 * in the fixture's application model k, which the sessions of one test share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "model/DatenmodellMaterial.h"
#include "model/Stundenbericht.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Materialerfassung.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Materialeingaben eingaben(const QString& einzelpreis, const QString& menge,
                          const QString& einheit = QString(), const QString& zuschlag = QString(),
                          bool berechnung = true) {
    Materialeingaben e;
    e.einzelpreis = einzelpreis;
    e.menge = menge;
    e.einheit = einheit;
    e.zuschlag = zuschlag;
    // A marker: a total that still reads "alt" afterwards was not written by the function under
    // test.
    e.gesamtpreis = QStringLiteral("alt");
    e.gesamtpreisberechnung = berechnung;
    return e;
}

// GoogleTest builds a new fixture for each test, so list and histories start fresh per test but
// carry over between the cases of a loop inside one.
class MaterialerfassungTest : public ::testing::Test {
  protected:
    MaterialerfassungTest() : k(nullptr), bericht(std::make_shared<Stundenbericht>()) {}

    // Appends at the end, so the order of the calls is the order of the rows. A text in
    // ueberschrift makes the row a heading, which is why headings are created with an empty
    // bezeichnung.
    std::shared_ptr<Material> zeile(const QString& bezeichnung,
                                    const QString& ueberschrift = QString()) {
        auto m = std::make_shared<Material>(false);
        m->setBezeichnung(bezeichnung);
        m->setUeberschrift(ueberschrift);
        m->setMenge(1);
        bericht->materialien()->append(m);
        return m;
    }
    // The report's lines as "bezeichnung" or "#heading".
    QStringList liste() const {
        QStringList texte;
        for (const auto& m : *bericht->materialien())
            texte.append(m->ueberschrift().isEmpty() ? m->bezeichnung() : "#" + m->ueberschrift());
        return texte;
    }

    DatenmodellApplikation k;
    std::shared_ptr<Stundenbericht> bericht;
};

}  // namespace

// The total is price times quantity, divided by 100 if the trimmed unit is a percent sign: 10 * 20
// % gives 2,00. A price or quantity that is no number gives a total of 0,00, and an unreadable
// price text is left as typed.
TEST(Materialpreise, Gesamtpreis) {
    struct Fall {
        Materialeingaben e;
        QString einzelpreis, gesamtpreis;
    } faelle[] = {
        {eingaben("12,50", "3"), "12,50", "37,50"},
        {eingaben("12,5", "3", "Stk"), "12,50", "37,50"},
        {eingaben("10", "20", " %\n"), "10,00", "2,00"},
        {eingaben("abc", "3"), "abc", "0,00"},
        {eingaben("12,50", "x"), "12,50", "0,00"},
        {eingaben("-2", "3"), "-2,00", "-6,00"},
        {eingaben("12,50", "3", "", "", false), "12,50", "alt"},
    };
    for (auto& f : faelle) {
        Materialerfassung::aktualisierungGesamtpreis(f.e);
        EXPECT_EQ(f.e.einzelpreis, f.einzelpreis) << f.gesamtpreis.toStdString();
        EXPECT_EQ(f.e.gesamtpreis, f.gesamtpreis) << f.einzelpreis.toStdString();
    }
}

// The old surcharge is taken out before the new one is added: 110,00 with 10 becomes 110 / 1.1 =
// 100, and with 20 then 120,00. An empty text counts as 0 on either side, but a new text that is
// no number leaves the price alone.
TEST(Materialpreise, ZuschlagAendertDenEinzelpreis) {
    struct Fall {
        QString preis, alt, neu;
        bool berechnung;
        QString ergebnis;
    } faelle[] = {
        {"100,00", "", "10", true, "110,00"},
        {"110,00", "10", "20", true, "120,00"},
        {"120,00", "20", "", true, "100,00"},
        {"110,00", "10", "10", true, "110,00"},   // left unchanged: nothing happens
        {"100", "", "10", false, "100"},          // total not computed
        {"50,00", "-100", "10", true, "50,00"},   // divisor 0
        {"110,00", "10", "abc", true, "110,00"},  // no number
        {"100,00", "abc", "10", true, "110,00"},  // an old text that is no number was 0
        {"100,00", "", "-100", true, "0,00"},
        {"abc", "", "10", true, "abc"},
    };
    for (const auto& f : faelle) {
        Materialeingaben e = eingaben(f.preis, "1", "", f.neu, f.berechnung);
        Materialerfassung::zuschlagGeaendert(e, f.alt);
        EXPECT_EQ(e.einzelpreis, f.ergebnis) << f.alt.toStdString() << "->" << f.neu.toStdString();
        // Quantity is 1 without a unit, so the total must equal the price. It is renewed even
        // where the price could not be converted, as with divisor 0; "alt" would remain otherwise.
        if (f.berechnung && f.alt != f.neu) {
            EXPECT_EQ(e.gesamtpreis,
                      Datenmodell::datenmodell().getCurrencyText(
                          Datenmodell::datenmodell().getCurrencyValue(e.einzelpreis)));
        }
    }
}

// A typed price is taken as the price before surcharge, so 50 with 10 % becomes 55,00. A surcharge
// that is empty or no number adds nothing, yet the price is still formatted as 50,00. With the
// total not computed, the text stays as typed.
TEST(Materialpreise, EinzelpreisWirdAlsPreisVorZuschlagGenommen) {
    struct Fall {
        QString zuschlag, preis;
        bool berechnung;
        QString ergebnis;
    } faelle[] = {
        {"10", "50", true, "55,00"},  {"", "50", true, "50,00"}, {"abc", "50", true, "50,00"},
        {"-100", "50", true, "0,00"}, {"10", "50", false, "50"}, {"10", "x", true, "x"},
    };
    for (const auto& f : faelle) {
        Materialeingaben e = eingaben(f.preis, "2", "", f.zuschlag, f.berechnung);
        Materialerfassung::einzelpreisGeaendert(e, QStringLiteral("alt"));
        EXPECT_EQ(e.einzelpreis, f.ergebnis) << f.zuschlag.toStdString();
    }
    Materialeingaben e = eingaben("50", "2", "", "10");
    // The second argument is the price text before the edit. If it equals the current one nothing
    // is done; otherwise a repeated call would add the surcharge again and turn 50 into 55,00.
    Materialerfassung::einzelpreisGeaendert(e, QStringLiteral("50"));
    EXPECT_EQ(e.einzelpreis, "50");
}

TEST(Materialpreise, KatalogzeileUebernehmen) {
    // The order is name, article number, unit, price, total, tax rate, surcharge.
    const QStringList sieben{"Rohr", "A1", "m", "2", "9,99", "19", "10"};
    Materialeingaben e = eingaben("", "3");
    Materialerfassung::katalogzeileUebernehmen(e, sieben);
    // With computation on, the catalogue price gets the surcharge, 2 * 1.1 = 2,20, and the total
    // comes from the quantity, 3 * 2,20 = 6,60. The catalogue's own total of 9,99 is not used.
    EXPECT_EQ(QStringList({e.bezeichnung, e.artikelnummer, e.einheit, e.einzelpreis, e.gesamtpreis,
                           e.steuersatz, e.zuschlag}),
              QStringList({"Rohr", "A1", "m", "2,20", "6,60", "19", "10"}));

    e = eingaben("", "3", "", "", false);
    Materialerfassung::katalogzeileUebernehmen(e, sieben);
    // With computation off, price and total are copied as they stand and the surcharge is not
    // applied to the price.
    EXPECT_EQ(QStringList({e.einzelpreis, e.gesamtpreis, e.zuschlag}),
              QStringList({"2", "9,99", "10"}));

    e = eingaben("", "3", "", "5", false);
    e.steuersatz = "7";
    Materialerfassung::katalogzeileUebernehmen(e, {"Muffe", "B2", "Stk", "1,50"});
    // A row of four columns clears what it does not supply: total "alt", tax rate 7 and surcharge
    // 5 must not survive from the previous article.
    EXPECT_EQ(QStringList({e.bezeichnung, e.einzelpreis, e.gesamtpreis, e.steuersatz, e.zuschlag}),
              QStringList({"Muffe", "1,50", "", "", ""}));
}

// Quantities are written with the fewest digits that give the same float again, without exponent
// or grouping. 1.1f widened to double is about 1.10000002, but must still show as 1,1.
TEST(Materialpreise, MengeUndZuschlagAlsKuerzesterText) {
    const float elf = 1.1f, krumm = 123.456789f;
    struct Fall {
        double menge;
        QString text;
    } faelle[] = {
        {1, "1"},
        {0.1, "0,1"},
        {2.5, "2,5"},
        {double(elf), "1,1"},
        {0, "0"},
        {kNaN, "0"},
        {1e7, "10000000"},
        {1234567, "1234567"},
        {-3.25, "-3,25"},
        {1e-7, "0,0000001"},
        {3e20, "300000000000000000000"},
        {double(krumm), "123,45679"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Materialerfassung::mengeText(f.menge), f.text) << f.menge;
        // Reading the text back must give the same float. NaN is left out, since it is shown as
        // "0" and equals no value, itself included.
        if (std::isfinite(f.menge)) {
            EXPECT_EQ(Material::getMengeFloat(Materialerfassung::mengeText(f.menge),
                                              Datenmodell::datenmodell()),
                      static_cast<float>(f.menge));
        }
    }
    // A surcharge of 0 is shown as an empty field, unlike a quantity of 0, and its text keeps
    // double precision instead of float.
    EXPECT_EQ(Materialerfassung::zuschlagText(0), "");
    EXPECT_EQ(Materialerfassung::zuschlagText(10), "10");
    EXPECT_EQ(Materialerfassung::zuschlagText(12.3456789), "12,3456789");
    EXPECT_EQ(Materialerfassung::zuschlagText(-100), "-100");
    // An empty text would look the same as no surcharge at all.
    EXPECT_FALSE(Materialerfassung::zuschlagText(kNaN).isEmpty());
}

// Follows one session through consistent, mixed and empty partial quantities. Edits to the rows do
// not reach the inputs by themselves: teilmengenAenderung(e) carries the sum into quantity and
// total.
TEST_F(MaterialerfassungTest, TeilmengenErgebenDieMenge) {
    Materialerfassung m(k, bericht, nullptr);
    Materialeingaben e = m.aktualisierung();
    e.einzelpreis = "2";
    e.gesamtpreisberechnung = true;
    // The rows are the areas 1 * 2, 2 * 2 and 3 * 2, so the quantity is 2 + 4 + 6 = 12 and the
    // total at price 2 is 24,00.
    for (int i = 0; i < 3; ++i) {
        m.teilmengeNeu();
        m.teilmengeBearbeitet(i, 1, QString::number(i + 1));
        m.teilmengeBearbeitet(i, 3, "2");
    }
    m.teilmengenAenderung(e);
    EXPECT_TRUE(m.teilmengenKonsistent());
    EXPECT_EQ(e.menge, "12");
    EXPECT_EQ(e.gesamtpreis, "24,00");
    EXPECT_EQ(m.zelltext(2, 7), "6");

    m.teilmengeNeu();
    m.teilmengeBearbeitet(3, 1, "4");  // a length among areas
    m.teilmengenAenderung(e);
    // Lengths and areas cannot be added up, so the quantity goes blank, the total falls to 0,00
    // and the result cells of the valid rows are emptied too.
    EXPECT_FALSE(m.teilmengenKonsistent());
    EXPECT_EQ(e.menge, "");
    EXPECT_EQ(e.gesamtpreis, "0,00");
    EXPECT_EQ(m.zelltext(0, 7), "");

    // Counting down keeps the remaining indices valid, because deleting a row moves up those
    // behind it.
    for (int i = 3; i >= 0; --i) EXPECT_TRUE(m.teilmengeLoeschen(i));
    EXPECT_FALSE(m.teilmengeLoeschen(0));
    m.teilmengenAenderung(e);
    // Without rows the sum is "0", which differs from the blank text for rows of mixed kinds.
    EXPECT_EQ(e.menge, "0");

    m.teilmengeNeu();  // a first partial quantity without a kind
    EXPECT_FALSE(m.teilmengenKonsistent());
}

// Columns 1, 3 and 5 take the lengths, 8 takes the comment, 7 shows the result, and 0, 2, 4 and 6
// show fixed signs. The return value tells whether a length changed, so an accepted comment still
// returns false.
TEST_F(MaterialerfassungTest, TeilmengeZellen) {
    Materialerfassung m(k, bericht, nullptr);
    m.teilmengeNeu();
    m.teilmengeNeu();
    struct Fall {
        int spalte;
        QString text;
        bool geaendert;
        QString anzeige;
    } faelle[] = {
        {1, "2", true, "2"},        {1, "2", false, "2"},     {1, "2,0", false, "2"},
        {1, "1,1", true, "1,1"},    {1, "1,1", false, "1,1"}, {3, "abc", false, ""},
        {3, "3", true, "3"},        {3, "x", true, ""},       {5, "", false, ""},
        {8, "Flur", false, "Flur"}, {7, "99", false, ""},     {2, "5", false, "x"},
    };
    // The cases build on each other in the same row, so their order matters: "2,0" counts as
    // unchanged because the case before it stored 2, and "x" in column 3 is a change because it
    // removes the stored 3.
    for (const auto& f : faelle) {
        EXPECT_EQ(m.teilmengeBearbeitet(1, f.spalte, f.text), f.geaendert)
            << f.spalte << " " << f.text.toStdString();
        EXPECT_EQ(m.zelltext(1, f.spalte), f.anzeige) << f.spalte << " " << f.text.toStdString();
    }
    // Typed into row 1: row 0 stays untouched; lengths keep single precision.
    EXPECT_EQ(m.zelltext(0, 1), "");
    EXPECT_EQ(m.teilmengen()->at(1)->laengeX(), double(1.1f));
    EXPECT_FALSE(m.teilmengeBearbeitet(5, 1, "3"));
    // The plus sign joins a row to the one above, so row 0 has none. Row 2 does not exist and
    // gives empty text.
    EXPECT_EQ(QStringList({m.zelltext(0, 0), m.zelltext(1, 0), m.zelltext(1, 2), m.zelltext(1, 4),
                           m.zelltext(1, 6), m.zelltext(2, 0)}),
              QStringList({"", "+", "x", "x", "=", ""}));
}

// The target is a gap counted before the row is taken out: 0 to 2 puts A in front of C and gives
// BAC, and 3 is the gap behind the last row. The gaps right before and after the row itself would
// change nothing and are refused, as are numbers out of range.
TEST_F(MaterialerfassungTest, TeilmengenVerschieben) {
    struct Fall {
        qsizetype quelle, ziel;
        bool erlaubt;
        QString ergebnis;
    } faelle[] = {
        {0, 2, true, "BAC"},  {0, 3, true, "BCA"},   {2, 0, true, "CAB"},   {1, 0, true, "BAC"},
        {2, 3, false, "ABC"}, {2, 2, false, "ABC"},  {0, 1, false, "ABC"},  {0, 4, false, "ABC"},
        {3, 0, false, "ABC"}, {-1, 0, false, "ABC"}, {0, -1, false, "ABC"},
    };
    for (const auto& f : faelle) {
        Materialerfassung m(k, bericht, nullptr);
        for (const char* c : {"A", "B", "C"}) {
            m.teilmengeNeu();
            m.teilmengen()->last()->setKommentar(QString::fromLatin1(c));
        }
        // verschiebenErlaubt() must announce what verschieben() then does, and a refused move must
        // leave the order as it was.
        EXPECT_EQ(m.verschiebenErlaubt(f.quelle, f.ziel), f.erlaubt) << f.quelle << ">" << f.ziel;
        EXPECT_EQ(m.verschieben(f.quelle, f.ziel), f.erlaubt);
        QString folge;
        for (const auto& t : *m.teilmengen()) folge += t->kommentar();
        EXPECT_EQ(folge, f.ergebnis) << f.quelle << ">" << f.ziel;
    }
}

// Repeated clicks on a caption column switch between history and text entry, and a different
// caption column starts with the history again.
TEST_F(MaterialerfassungTest, SpaltenklickWechseltHistorieUndTexteingabe) {
    Materialerfassung m(k, bericht, nullptr);
    // 1 history, 2 text entry, 0 nothing.
    const std::pair<int, int> folge[] = {{1, 1}, {1, 2}, {1, 1}, {4, 0}, {1, 1},
                                         {3, 1}, {3, 2}, {7, 1}, {7, 2}, {7, 1}};
    // The click on column 4 also forgets the column before it: the next click on 1 opens the
    // history, where without the reset it would be text entry.
    for (const auto& [spalte, erwartet] : folge) EXPECT_EQ(m.spaltenklick(spalte), erwartet);
    EXPECT_EQ(m.beschriftungsspalte(), 7);
    // Compares pointers: a caption column hands out the application's own history list, and a
    // column without a caption gives null.
    EXPECT_EQ(m.beschriftungshistorie(7), k.historieTeilmengeGesamt());
    EXPECT_EQ(m.beschriftungshistorie(4), nullptr);
}

// Each step moves from the report's headings (0) to the history (1) to nothing (-1) and then
// starts over. A source without entries is skipped, so with the history alone the steps alternate
// between 1 and -1.
TEST_F(MaterialerfassungTest, UeberschriftauswahlInSchritten) {
    struct Fall {
        bool bericht, historie;
        std::vector<int> schritte;  // -1: nothing
    } faelle[] = {
        {true, true, {0, 1, -1, 0, 1}},
        {true, false, {0, -1, 0, -1}},
        {false, true, {1, -1, 1, -1}},
        {false, false, {-1, -1}},
    };
    for (const auto& f : faelle) {
        // Report and application model outlive the loop pass, so both sources are emptied before a
        // case fills them.
        bericht->materialien()->clear();
        k.historieMaterialUeberschrift()->clear();
        if (f.bericht) zeile("", "A");
        if (f.historie) k.historieMaterialUeberschrift()->append("H");
        Materialerfassung m(k, bericht, nullptr);
        for (int s : f.schritte) EXPECT_EQ(m.ueberschriftauswahlSchritt().value_or(-1), s);
    }
}

TEST_F(MaterialerfassungTest, NeueZeile) {
    k.setMaterialerfassungAusgabeZwischensumme(false);
    // One bit per caption: 9 is 1 + 8, which switches on the first and the fourth.
    k.setLetzteAktiveTeilmengenueberschriften(9);
    *k.historieTeilmengeLaengeX() = QStringList{"Länge neu", "Länge alt"};
    *k.historieTeilmengeGesamt() = QStringList{"Summe"};
    zeile("", "A");
    Materialerfassung m(k, bericht, nullptr);
    const Materialeingaben e = m.aktualisierung();
    EXPECT_TRUE(m.neuanlage());
    EXPECT_EQ(e.menge, "1");
    // The report already has the heading A, but a new line does not preselect it.
    EXPECT_EQ(e.ueberschrift, "");
    EXPECT_FALSE(e.zwischensumme);
    EXPECT_TRUE(m.zwischensummeAktiv());
    EXPECT_TRUE(m.ueberschriftAktiv());
    // An active caption takes the first entry of its history, the newest one; the two inactive
    // ones stay empty.
    EXPECT_EQ(e.beschriftungen, (std::array<QString, 4>{"Länge neu", "", "", "Summe"}));
    EXPECT_TRUE(m.unveraendert(e));
}

// The heading shown is found by position, as the nearest heading row above the line, and the
// subtotal flag is read from that row. The line in front of every heading has no group, so its
// subtotal box is inactive while a heading can still be chosen.
TEST_F(MaterialerfassungTest, BestehendeZeileZeigtIhreGruppe) {
    auto vorn = zeile("vorn");
    auto a = zeile("", "A");
    a->setAusgabeZwischensumme(true);
    auto drin = zeile("drin");
    {
        Materialerfassung m(k, bericht, drin);
        const Materialeingaben e = m.aktualisierung();
        EXPECT_EQ(e.ueberschrift, "A");
        EXPECT_TRUE(e.zwischensumme);
        EXPECT_EQ(m.ueberschriftKontext(), a);
        EXPECT_TRUE(m.ueberschriftAktiv());
    }
    Materialerfassung m(k, bericht, vorn);
    const Materialeingaben e = m.aktualisierung();
    EXPECT_EQ(e.ueberschrift, "");
    EXPECT_FALSE(e.zwischensumme);
    EXPECT_FALSE(m.zwischensummeAktiv());
    EXPECT_TRUE(m.ueberschriftAktiv());
    EXPECT_EQ(m.ueberschriftKontext(), nullptr);
}

// The result is the index just behind the group's last line, where a new row has to be inserted.
// For A that is 3, the place of B; the second A at index 4 is not considered, as the first match
// counts. An unknown heading gives -1.
TEST_F(MaterialerfassungTest, ZielindexFuerUeberschrift) {
    zeile("", "A");
    zeile("a1");
    zeile("a2");
    zeile("", "B");
    zeile("", "A");
    const MaterialListe& l = *bericht->materialien();
    EXPECT_EQ(Materialerfassung::zielindexFuerUeberschrift(l, "A"), 3);
    EXPECT_EQ(Materialerfassung::zielindexFuerUeberschrift(l, "B"), 4);
    EXPECT_EQ(Materialerfassung::zielindexFuerUeberschrift(l, "C"), -1);
    EXPECT_EQ(Materialerfassung::zielindexFuerUeberschrift(MaterialListe{}, "A"), -1);
}

// A new line goes to the end of the group whose heading was entered, or to the end of the list if
// none was. An unknown heading first gets its own row there. A line without name and partial
// quantities whose quantity is still 1 counts as a mere heading and is stored as a heading row,
// even if that heading exists already.
TEST_F(MaterialerfassungTest, NeueZeileWirdPlatziert) {
    struct Fall {
        QStringList vorher;  // "#X" heading rows
        QString ueberschrift, bezeichnung, menge;
        bool teilmenge;
        QStringList nachher;
    } faelle[] = {
        {{"x"}, "A", "neu", "1", false, {"x", "#A", "neu"}},
        {{"#A", "a1", "a2", "#B", "b1"},
         "A",
         "neu",
         "1",
         false,
         {"#A", "a1", "a2", "neu", "#B", "b1"}},
        {{"#A", "a1"}, "A", "", "1", false, {"#A", "a1", "#A"}},
        {{"#A", "a1", "#B"}, "A", "", "2", false, {"#A", "a1", "neu?", "#B"}},
        {{"#A", "a1", "#B"}, "A", "", "1", true, {"#A", "a1", "neu?", "#B"}},
        {{"#A", "a1"}, "", "neu", "1", false, {"#A", "a1", "neu"}},
        {{"#A", "a1"}, "", "", "1", false, {"#A", "a1", ""}},
    };
    for (const auto& f : faelle) {
        bericht->materialien()->clear();
        k.historieMaterialUeberschrift()->clear();
        // The "#" only marks headings in the table and is cut off before the row is made.
        for (const QString& t : f.vorher) t.startsWith('#') ? zeile("", t.mid(1)) : zeile(t);
        Materialerfassung m(k, bericht, nullptr);
        Materialeingaben e = m.aktualisierung();
        e.ueberschrift = f.ueberschrift;
        e.bezeichnung = f.bezeichnung;
        e.menge = f.menge;
        e.zwischensumme = true;
        if (f.teilmenge) {
            m.teilmengeNeu();
            m.teilmengeBearbeitet(0, 1, "1");
        }
        m.uebernehmen(e);
        QStringList erwartet = f.nachher;
        // "neu?" makes the expected blank line visible in the table; in the list its name is
        // empty.
        erwartet.replaceInStrings("neu?", "");
        EXPECT_EQ(liste(), erwartet)
            << f.ueberschrift.toStdString() << "/" << f.menge.toStdString();
        // After the first save the session edits the line it has added, so it no longer counts as
        // new.
        EXPECT_FALSE(m.neuanlage());
        // A new line also stores the state of its subtotal box as the application's default.
        EXPECT_TRUE(k.materialerfassungAusgabeZwischensumme());
        EXPECT_EQ(*k.historieMaterialUeberschrift(),
                  f.ueberschrift.isEmpty() ? QStringList{} : QStringList{f.ueberschrift});
        // A heading row made for the line carries the subtotal flag of the box.
        for (const auto& z : *bericht->materialien())
            if (!z->ueberschrift().isEmpty() && !f.vorher.contains("#" + z->ueberschrift())) {
                EXPECT_TRUE(z->ausgabeZwischensumme());
            }
    }
}

// Moves existing lines between groups. Membership is decided by position alone, so the line is
// moved and receives no heading text itself.
TEST_F(MaterialerfassungTest, BestehendeZeileWechseltDieGruppe) {
    auto a = zeile("", "A");
    auto a1 = zeile("a1");
    auto a2 = zeile("a2");
    auto b = zeile("", "B");
    zeile("b1");
    zeile("", "C");
    Materialerfassung m(k, bericht, a1);
    Materialeingaben e = m.aktualisierung();
    // The result is an optional, so this value false is not the same as the empty result for an
    // unknown heading. A failed choice keeps the earlier one, here b.
    ASSERT_EQ(m.ueberschriftGewaehlt("B"), false);
    EXPECT_EQ(m.ueberschriftGewaehlt("gibt es nicht"), std::nullopt);
    EXPECT_EQ(m.ueberschriftAuswahl(), b);
    e.ueberschrift = "B";
    e.zwischensumme = true;
    EXPECT_FALSE(m.unveraendert(e));
    m.uebernehmen(e);
    // The gap behind b1 is index 5 while a1 still stands at 1. Taking a1 out moves the rest up by
    // one, so it ends at 4, still in front of C.
    EXPECT_EQ(liste(), QStringList({"#A", "a2", "#B", "b1", "a1", "#C"}));
    // The box is written to the heading of the new group; the group left behind keeps its own
    // flag.
    EXPECT_TRUE(b->ausgabeZwischensumme());
    EXPECT_FALSE(a->ausgabeZwischensumme());
    EXPECT_EQ(a1->ueberschrift(), "");
    EXPECT_TRUE(k.materialerfassungAusgabeZwischensumme());  // unchanged default (on)

    // A heading text from the history that names no row: the line joins the chosen group.
    Materialerfassung n(k, bericht, a2);
    e = n.aktualisierung();
    n.ueberschriftGewaehlt("C");
    e.ueberschrift = "aus der Historie";
    n.uebernehmen(e);
    // No row is created for the history text, unlike for a new line. The heading A stays although
    // its last line has gone.
    EXPECT_EQ(liste(), QStringList({"#A", "#B", "b1", "a1", "#C", "a2"}));
}

TEST_F(MaterialerfassungTest, GleicheUeberschriftWeiterVorn) {
    zeile("", "A");
    zeile("a1");
    zeile("", "A");
    auto z = zeile("z");
    Materialerfassung m(k, bericht, z);
    Materialeingaben e = m.aktualisierung();
    m.ueberschriftGewaehlt("A");  // the first row carrying A
    m.uebernehmen(e);
    // The heading text reads A before and after, yet the line moves: what counts is the chosen
    // row, and that is the first A.
    EXPECT_EQ(liste(), QStringList({"#A", "a1", "z", "#A"}));
}

// Saves the same session twice, first untouched and then with new inputs, and checks which values
// reach the line and which the histories.
TEST_F(MaterialerfassungTest, UebernahmeSchreibtZeileUndHistorien) {
    auto z = zeile("alt");
    z->setMenge(0.1);  // not a float value: kept when the text is left as shown
    z->setAufschlag(12.3456789);
    z->setBerechnungGesamtpreis(false);
    Materialerfassung m(k, bericht, z);
    Materialeingaben e = m.aktualisierung();
    EXPECT_TRUE(m.unveraendert(e));
    m.uebernehmen(e);
    // Read back from the text as a float, 0.1 would become about 0.100000001. An unedited field
    // must therefore not be written back.
    EXPECT_EQ(z->menge(), 0.1);
    EXPECT_EQ(z->aufschlag(), 12.3456789);

    e.bezeichnung = "Kabel";
    e.menge = "2,5";
    e.einheit = "m";
    e.ort = "Keller";
    e.position = "1.2";
    e.gesamtpreis = "pauschal";
    e.zuschlag = "Prozente";
    e.beschriftungen = {"Länge", "", "", "Summe"};
    EXPECT_FALSE(m.unveraendert(e));
    m.uebernehmen(e);
    EXPECT_EQ(z->bezeichnung(), "Kabel");
    EXPECT_EQ(z->menge(), 2.5);
    // A surcharge text that is no number is stored as 0, whereas a total such as "pauschal" is
    // kept as text.
    EXPECT_EQ(z->aufschlag(), 0);
    EXPECT_EQ(z->gesamtpreis(), "pauschal");
    EXPECT_EQ(z->teilmengeSpaltenbeschriftungGesamt(), "Summe");
    // The line takes over the session's own list of partial quantities.
    EXPECT_EQ(z->teilmengen(), m.teilmengen());
    // The first and fourth captions are filled, so the mask is 1 + 8 = 9; new lines start from it.
    EXPECT_EQ(k.letzteAktiveTeilmengenueberschriften(), 9);
    EXPECT_EQ(k.historieMaterialmengeneinheiten()->first(), "m");
    EXPECT_EQ(k.historieMaterialOrt()->first(), "Keller");
    EXPECT_EQ(k.historieMaterialPosition()->first(), "1.2");
    EXPECT_EQ(*k.historieMaterialGesamtpreis(), QStringList({"pauschal", "optional", "inklusive"}));
    EXPECT_EQ(k.historieTeilmengeLaengeX()->first(), "Länge");
    EXPECT_EQ(k.historieTeilmengeGesamt()->first(), "Summe");
    // An empty caption is not entered, so this history still has its two initial texts.
    EXPECT_EQ(*k.historieTeilmengeLaengeY(), QStringList({"Breite [m]", "Höhe [m]"}));

    // With the total computed the total-price history stays as it is.
    e.gesamtpreisberechnung = true;
    e.gesamtpreis = "anders";
    m.uebernehmen(e);
    EXPECT_EQ(k.historieMaterialGesamtpreis()->first(), "pauschal");
}

// After i = 21 the history holds 21 down to 2. Then 0, 1 and 2 come round again and push out 2, 3
// and 4, which leaves 2, 1, 0 and 21 down to 5, exactly 20 entries.
TEST_F(MaterialerfassungTest, HistorieHoechstens20NeuesteZuerst) {
    auto z = zeile("z");
    for (int i = 0; i < 25; ++i) {
        Materialerfassung m(k, bericht, z);
        Materialeingaben e = m.aktualisierung();
        e.ort = QString::number(i % 22);
        m.uebernehmen(e);
    }
    const QStringList& h = *k.historieMaterialOrt();
    ASSERT_EQ(h.size(), 20);
    EXPECT_EQ(h.first(), "2");  // i = 24
    EXPECT_EQ(h.at(1), "1");
    EXPECT_EQ(h.at(2), "0");
    EXPECT_EQ(h.at(3), "21");
    EXPECT_EQ(h.count("2"), 1);
}

// unveraendert() compares values and not the typed text: "3,0" equals the stored 3, and a
// surcharge of "0" equals the empty field. Captions, partial quantities and both check boxes count
// as changes.
TEST_F(MaterialerfassungTest, AbbrechenErkenntAenderungen) {
    // Gives z a group, because the subtotal box is inactive for a line without a heading above it.
    auto a = zeile("", "A");
    auto z = zeile("z");
    z->setMenge(3);
    z->setTeilmengen(std::make_shared<TeilmengeListe>());
    struct Fall {
        const char* name;
        std::function<void(Materialerfassung&, Materialeingaben&)> aenderung;
        bool unveraendert;
    } faelle[] = {
        {"nichts", [](Materialerfassung&, Materialeingaben&) {}, true},
        {"Menge gleich", [](Materialerfassung&, Materialeingaben& e) { e.menge = "3,0"; }, true},
        {"Menge", [](Materialerfassung&, Materialeingaben& e) { e.menge = "4"; }, false},
        {"Beschriftung", [](Materialerfassung&, Materialeingaben& e) { e.beschriftungen[2] = "Z"; },
         false},
        {"Teilmenge", [](Materialerfassung& m, Materialeingaben&) { m.teilmengeNeu(); }, false},
        {"Zwischensumme",
         [](Materialerfassung&, Materialeingaben& e) { e.zwischensumme = !e.zwischensumme; },
         false},
        {"Zuschlag leer", [](Materialerfassung&, Materialeingaben& e) { e.zuschlag = "0"; }, true},
        {"Berechnung",
         [](Materialerfassung&, Materialeingaben& e) {
             e.gesamtpreisberechnung = !e.gesamtpreisberechnung;
         },
         false},
    };
    for (const auto& f : faelle) {
        // A new session per case; none of them calls uebernehmen(), so z keeps its stored values
        // for the next one.
        Materialerfassung m(k, bericht, z);
        Materialeingaben e = m.aktualisierung();
        f.aenderung(m, e);
        EXPECT_EQ(m.unveraendert(e), f.unveraendert) << f.name;
    }
}

TEST_F(MaterialerfassungTest, EintragInDieMaterialdatenbank) {
    auto katalog = k.material();
    katalog->setMaterialauswahlGruppen({"Standard", "Rohre"});
    // One list of entries per group name; the index passed to eintragAnlegen() selects the group
    // in this list.
    katalog->setMaterialauswahl({{}, {}});
    Materialerfassung m(k, bericht, nullptr);
    Materialeingaben e = m.aktualisierung();
    e.bezeichnung = "Rohr\nverzinkt";
    e.artikelnummer = "R1";
    e.einheit = "m";
    e.einzelpreis = "2,00";
    e.gesamtpreis = "4,00";
    e.steuersatz = "19";
    e.zuschlag = "10";
    e.gesamtpreisberechnung = true;
    // With computation on, the entry has four columns and leaves the total out; with it off, the
    // total follows as a fifth. Tax rate and surcharge are not stored in either case, and the line
    // break in the name is kept.
    EXPECT_TRUE(m.eintragAnlegen(e, 0));
    e.gesamtpreisberechnung = false;
    EXPECT_TRUE(m.eintragAnlegen(e, 1));
    EXPECT_TRUE(m.eintragAnlegen(e, 1));    // no check for duplicates
    EXPECT_FALSE(m.eintragAnlegen(e, -1));  // the pull-down's empty title item
    // There are two groups, so 2 is already past the end.
    EXPECT_FALSE(m.eintragAnlegen(e, 2));
    EXPECT_EQ(katalog->materialauswahl().at(0),
              QList<QStringList>({{"Rohr\nverzinkt", "R1", "m", "2,00"}}));
    EXPECT_EQ(katalog->materialauswahl().at(1).size(), 2);
    EXPECT_EQ(katalog->materialauswahl().at(1).at(0),
              QStringList({"Rohr\nverzinkt", "R1", "m", "2,00", "4,00"}));
}

// The selection is 90 % of the second argument or 90 per column, whichever is larger: 630 for 3
// columns at 700, and 900 for 10. It is at least 500 and at most 90 % of the third argument, 1296
// of 1440.
TEST(Materialbreiten, SpaltenUndAuswahlen) {
    EXPECT_EQ(Materialerfassung::teilmengenwertspaltenbreite(760), 110);
    // Too little room gives 0 and not a negative width.
    EXPECT_EQ(Materialerfassung::teilmengenwertspaltenbreite(98), 0);
    EXPECT_EQ(Materialerfassung::materialauswahlBreite(3, 700, 1440), 630);
    EXPECT_EQ(Materialerfassung::materialauswahlBreite(10, 700, 1440), 900);
    EXPECT_EQ(Materialerfassung::materialauswahlBreite(1, 300, 1440), 500);
    EXPECT_EQ(Materialerfassung::materialauswahlBreite(30, 700, 1440), 1296);
    // The history list is at least 300 wide, and the height below is capped at 400 while smaller
    // values pass unchanged.
    EXPECT_EQ(Materialerfassung::historienauswahlBreite(150), 300);
    EXPECT_EQ(Materialerfassung::historienauswahlBreite(300), 330);
    EXPECT_EQ(Materialerfassung::auswahlHoehe(700), 400);
    EXPECT_EQ(Materialerfassung::auswahlHoehe(250), 250);
}
