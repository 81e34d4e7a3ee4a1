/*
 * Tests the two settings pages on which columns are switched on and off and given widths in
 * percent, one for times and one for material. The model keeps one list of widths per page, with
 * an entry for each shown column in column order, so switching a column inserts or removes an
 * entry and shifts those behind it. The tests act through switches, width fields and the automatic
 * split, then compare that list, the sum field with its colour, and the preview table. The time
 * page starts with six columns and widths of 9, 13, 26, 13, 13 and 26, the material page with
 * three of 20, 20 and 60; many expected numbers follow from these.
 */
#include <QPushButton>
#include <QTableWidget>

#include "EinstellungsseitenTestHilfe.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "settings/KonfigurationAktiveElementeMaterialerfassungController.h"
#include "settings/KonfigurationAktiveElementeZeiterfassungController.h"

namespace {

using L = QList<qint32>;

// In column order, which is also the order of the width list when all nine are on. The six shown
// at first are datum, fahrzeitZeit, strecke, arbeitszeitZeit, pausenzeit and name.
const char* const kZeitSchalter[] = {
    "datum",           "fahrzeitUhrzeit",   "fahrzeitZeit", "strecke", "arbeitszeitUhrzeit",
    "arbeitszeitZeit", "pausenzeitUhrzeit", "pausenzeit",   "name"};
// Also in column order; menge, artikelnummer and artikelbezeichnung are the three shown at first.
const char* const kMaterialSchalter[] = {"position",           "menge",      "artikelnummer",
                                         "artikelbezeichnung", "ort",        "steuersatzSpalte",
                                         "einzelpreis",        "gesamtpreis"};

class Spaltenseiten : public EinstellungsseitenTest {
  protected:
    // Both return a copy of the list as the model holds it now, so a result does not change with
    // later input.
    L zeitbreiten() const { return *m->zeiterfassungSpaltenbreiten(); }
    L materialbreiten() const { return *m->materialerfassungSpaltenbreiten(); }
    static QString summe(const QWidget& seite) {
        return kind<QLineEdit>(seite, "spaltenbreiteSumme")->text();
    }
    // The background of the sum field is the signal: green at 100, yellow below and red above in
    // the cases tested.
    static QColor summenfarbe(const QWidget& seite) {
        return kind<QLineEdit>(seite, "spaltenbreiteSumme")->palette().color(QPalette::Base);
    }
    // All switches of the list to the state an.
    static void alle(const QWidget& seite, std::initializer_list<const char*> namen, bool an) {
        // A click toggles, so only switches in the other state are clicked. Each click changes the
        // width list, which makes the list depend on the switches that were really moved.
        for (const char* n : namen)
            if (kind<QCheckBox>(seite, n)->isChecked() != an) klicken(seite, n);
    }
    static QString text(const QWidget& seite, const char* feld) {
        return kind<QLineEdit>(seite, feld)->text();
    }
};

TEST_F(Spaltenseiten, KurzeListeWirdMitZehnAufgefuelltLangeGekuerzt) {
    m->setZeiterfassungSpaltenbreiten(std::make_shared<L>(L{30, 20}));
    KonfigurationAktiveElementeZeiterfassungController seite;
    seite.aktualisieren();
    // Two widths for six shown columns: the four missing ones are filled with 10. aktualisieren()
    // alone writes the completed list to the model.
    EXPECT_EQ(zeitbreiten(), (L{30, 20, 10, 10, 10, 10}));
    EXPECT_EQ(text(seite, "spaltenbreiteDatum"), "30");
    // A hidden column shows an empty field and takes no place in the list, so the second entry,
    // 20, belongs to fahrzeitZeit.
    EXPECT_EQ(text(seite, "spaltenbreiteFahrzeitUhrzeit"), "");
    EXPECT_EQ(text(seite, "spaltenbreiteName"), "10");

    m->setZeiterfassungSpaltenbreiten(std::make_shared<L>(L{1, 2, 3, 4, 5, 6, 7, 8}));
    seite.aktualisieren();
    // Eight widths for six columns: the last two, 7 and 8, are dropped.
    EXPECT_EQ(zeitbreiten(), (L{1, 2, 3, 4, 5, 6}));
}

TEST_F(Spaltenseiten, SpalteAusRueckenNachfolgendeAufWiederAnGibtZehn) {
    KonfigurationAktiveElementeZeiterfassungController seite;
    seite.aktualisieren();
    EXPECT_EQ(zeitbreiten(), (L{9, 13, 26, 13, 13, 26}));
    klicken(seite, "fahrzeitZeit");
    EXPECT_FALSE(m->zeiterfassungSpalteFahrzeitZeit());
    EXPECT_EQ(text(seite, "spaltenbreiteFahrzeitZeit"), "");
    // The second entry, 13, is gone and the rest have moved up by one.
    EXPECT_EQ(zeitbreiten(), (L{9, 26, 13, 13, 26}));
    klicken(seite, "fahrzeitZeit");
    // The column returns to its old place in the list but with 10; its former 13 is not
    // remembered.
    EXPECT_EQ(zeitbreiten(), (L{9, 10, 26, 13, 13, 26}));
    EXPECT_EQ(text(seite, "spaltenbreiteFahrzeitZeit"), "10");
}

TEST_F(Spaltenseiten, BreitenfeldEingaben) {
    KonfigurationAktiveElementeZeiterfassungController seite;
    seite.aktualisieren();
    klicken(seite, "zeiterfassungSpaltenbreitenAenderungAktiv");
    EXPECT_TRUE(m->zeiterfassungSpaltenbreitenAenderungAktiv());
    // isHidden() and not isVisible(), because the page itself is not shown here and a child of an
    // unshown window is never visible.
    EXPECT_FALSE(kind(seite, "spaltenbreitenView")->isHidden());
    EXPECT_FALSE(kind(seite, "spaltenbreiteFahrzeitUhrzeit")->isEnabled());
    EXPECT_TRUE(kind(seite, "spaltenbreiteDatum")->isEnabled());
    // Zero, a negative number and a text without a number become 10, in the field as well as in
    // the list. "12x" stays in the field as typed while its leading number, 12, is stored.
    const struct {
        const char* eingabe;
        const char* angezeigt;
        qint32 gespeichert;
    } faelle[] = {
        {"0", "10", 10}, {"abc", "10", 10}, {"-5", "10", 10}, {"12x", "12x", 12}, {"75", "75", 75}};
    for (const auto& f : faelle) {
        eintippen(seite, "spaltenbreiteDatum", QString::fromLatin1(f.eingabe));
        EXPECT_EQ(text(seite, "spaltenbreiteDatum"), f.angezeigt) << f.eingabe;
        EXPECT_EQ(zeitbreiten().first(), f.gespeichert) << f.eingabe;
    }
    // 75 plus the other five widths, 13 + 26 + 13 + 13 + 26 = 91, gives 166.
    EXPECT_EQ(summe(seite), "166");
    EXPECT_EQ(summenfarbe(seite), QColor(255, 59, 48));
}

TEST_F(Spaltenseiten, BreiteOhnePlatzFuerDieUebrigenSpaltenWirdAbgelehnt) {
    KonfigurationAktiveElementeZeiterfassungController zeit;
    KonfigurationAktiveElementeMaterialerfassungController material;
    // The limit leaves 5 % for every other shown column: 100 - 5 x 5 = 75 with six columns and 100
    // - 2 x 5 = 90 with three. So 76 and 91 are the smallest whole numbers refused. The eleven
    // digits for strecke do not fit into a qint32 and must be refused all the same, not wrapped
    // into some valid width.
    const struct {
        Spaltenbreitenseite* seite;
        const char* feld;
        const char* eingabe;
        qint32 gespeichert;  // the field's stored width, kept
        const char* hoechstens;
    } faelle[] = {
        // Six time columns shown: the other five keep 5 % each.
        {&zeit, "spaltenbreiteDatum", "99999", 9,
         "bei 6 angezeigten Spalten darf eine Spalte "
         "höchstens 75 % breit sein"},
        {&zeit, "spaltenbreiteName", "76", 26, "höchstens 75 %"},
        {&zeit, "spaltenbreiteStrecke", "99999999999", 26, "höchstens 75 %"},
        // Three material columns: at most 90 %.
        {&material, "spaltenbreiteArtikelbezeichnung", "150", 60,
         "bei 3 angezeigten Spalten "
         "darf eine Spalte höchstens "
         "90 % breit sein"},
        {&material, "spaltenbreiteMenge", "91", 20, "höchstens 90 %"},
    };
    // With mitEnde the entry is completed and refused at once. Without it the text is still
    // pending, and uebernehmen() has to refuse it.
    for (const bool mitEnde : {true, false}) {
        for (const auto& f : faelle) {
            // Both pages work on the same model, so both lists are reset for each case; a width
            // wrongly accepted would otherwise spoil the following ones.
            m->setZeiterfassungSpaltenbreiten(std::make_shared<L>(L{9, 13, 26, 13, 13, 26}));
            m->setMaterialerfassungSpaltenbreiten(std::make_shared<L>(L{20, 20, 60}));
            Spaltenbreitenseite& seite = *f.seite;
            seite.aktualisieren();
            alarme.clear();
            eintippen(*f.seite, f.feld, QString::fromLatin1(f.eingabe), mitEnde);
            if (mitEnde) {
                EXPECT_EQ(text(*f.seite, f.feld), QString::number(f.gespeichert));
            }
            // Called in both modes. After an entry already refused it must not raise a second
            // message, hence exactly one alarm below.
            seite.uebernehmen();
            ASSERT_EQ(alarme.size(), 1) << f.eingabe << mitEnde;
            EXPECT_EQ(alarme.first().nachricht, "Spaltenbreite");
            EXPECT_TRUE(alarme.first().text.contains(QString::fromUtf8(f.hoechstens)))
                << alarme.first().text.toStdString();
            EXPECT_TRUE(alarme.first().text.contains(
                QStringLiteral("Es gilt weiterhin die bisherige Spaltenbreite.")));
            // Both lists are checked, so a refused entry on one page must not touch the other's
            // widths either.
            EXPECT_EQ(zeitbreiten(), (L{9, 13, 26, 13, 13, 26})) << f.eingabe;
            EXPECT_EQ(materialbreiten(), (L{20, 20, 60})) << f.eingabe;
        }
    }
    // The largest width accepted, and a stored width beyond it kept by a visit.
    zeit.aktualisieren();
    alarme.clear();
    eintippen(zeit, "spaltenbreiteDatum", "75");
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(zeitbreiten().first(), 75);
    // The limit applies to what is typed. A wider value already in the model is neither reported
    // nor corrected when the page is just opened and left.
    m->setZeiterfassungSpaltenbreiten(std::make_shared<L>(L{99999, 13, 26, 13, 13, 26}));
    zeit.aktualisieren();
    zeit.uebernehmen();
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(zeitbreiten().first(), 99999);
}

TEST_F(Spaltenseiten, SummenfarbenUmHundert) {
    KonfigurationAktiveElementeZeiterfassungController seite;
    seite.aktualisieren();
    EXPECT_EQ(summe(seite), "100");
    const QColor gruen = summenfarbe(seite);
    EXPECT_EQ(gruen, QColor(52, 199, 89));
    // The other five widths add up to 91, so 8 gives 99 and 10 gives 101, one step on either side
    // of 100.
    eintippen(seite, "spaltenbreiteDatum", "8");
    EXPECT_EQ(summe(seite), "99");
    EXPECT_EQ(summenfarbe(seite), QColor(255, 204, 0));
    eintippen(seite, "spaltenbreiteDatum", "10");
    EXPECT_EQ(summe(seite), "101");
    EXPECT_EQ(summenfarbe(seite), QColor(255, 59, 48));
    // With the panel hidden the sum and the list are still kept.
    EXPECT_TRUE(kind(seite, "spaltenbreitenView")->isHidden());
    EXPECT_EQ(zeitbreiten().first(), 10);
}

TEST_F(Spaltenseiten, AutomatischeAufteilungZeit) {
    KonfigurationAktiveElementeZeiterfassungController seite;
    seite.aktualisieren();
    auto* knopf = kind<QPushButton>(seite, "aktionAutomatischeAufteilung");
    // The defaults give the model's default list.
    eintippen(seite, "spaltenbreiteDatum", "50");
    // The answer is set before the call because the question is asked within it. The number is the
    // index of the button: 0 is "Ja", 1 is "Nein".
    antworten = {0};
    seite.aktionAutomatischeAufteilung();
    // Exactly one message, the question itself: the 50 typed before lies within the limit of 75
    // and raised none.
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Automatische Aufteilung");
    EXPECT_EQ(alarme.first().text,
              "Soll die automatische Aufteilung der Spaltenbreiten durchgeführt werden?");
    EXPECT_EQ(alarme.first().knoepfe, (QStringList{"Ja", "Nein"}));
    EXPECT_EQ(zeitbreiten(), (L{9, 13, 26, 13, 13, 26}));

    // "Nein" changes nothing.
    eintippen(seite, "spaltenbreiteDatum", "50");
    antworten = {1};
    seite.aktionAutomatischeAufteilung();
    EXPECT_EQ(zeitbreiten().first(), 50);

    // Now all nine columns are shown; the split must take the current switches into account and
    // not the six of the start.
    alle(seite, {"fahrzeitUhrzeit", "arbeitszeitUhrzeit", "pausenzeitUhrzeit"}, true);
    antworten = {0};
    seite.aktionAutomatischeAufteilung();
    // The nine widths add up to exactly 100, although they are whole numbers.
    EXPECT_EQ(zeitbreiten(), (L{9, 11, 8, 17, 11, 8, 11, 8, 17}));
    EXPECT_EQ(summe(seite), "100");

    alle(seite,
         {"fahrzeitUhrzeit", "fahrzeitZeit", "strecke", "arbeitszeitUhrzeit", "arbeitszeitZeit",
          "pausenzeitUhrzeit", "pausenzeit", "name"},
         false);
    antworten = {0};
    seite.aktionAutomatischeAufteilung();
    // A single remaining column, datum, receives the full 100.
    EXPECT_EQ(zeitbreiten(), (L{100}));

    klicken(seite, "datum");
    // Without a shown column the list is empty. The split must cope with that and leave it so.
    EXPECT_EQ(zeitbreiten(), L{});
    antworten = {0};
    seite.aktionAutomatischeAufteilung();
    EXPECT_EQ(zeitbreiten(), L{});
    // The split changes widths only and does not switch a column back on.
    for (const char* n : kZeitSchalter) EXPECT_FALSE(kind<QCheckBox>(seite, n)->isChecked());
    ASSERT_TRUE(knopf);
}

TEST_F(Spaltenseiten, SpaltenDerZusatzzeileLassenListeUndVorschau) {
    KonfigurationAktiveElementeZeiterfassungController seite;
    seite.aktualisieren();
    auto* tabelle = kind<QTableWidget>(seite, "tabelle");
    const int spalten = tabelle->columnCount();
    EXPECT_EQ(spalten, 6);
    // These seven switches have no entry in the width list and no column in the preview, so both
    // must stay as they are.
    for (const char* n : {"normalstunden", "ueberstunden1", "ueberstunden2", "ueberstunden3",
                          "ueberstunden4", "spesen", "personalnummer"}) {
        // The clicks are not undone, so the switches pile up over the loop; the unchanged list
        // holds for each state on the way.
        klicken(seite, n);
        EXPECT_EQ(zeitbreiten(), (L{9, 13, 26, 13, 13, 26})) << n;
        EXPECT_EQ(tabelle->columnCount(), spalten) << n;
    }
    // Shows that the clicks did reach the model, so the unchanged list above is not due to clicks
    // without effect.
    EXPECT_FALSE(m->zeiterfassungSpalteNormalstunden());
    EXPECT_FALSE(m->zeiterfassungSpaltePersonalnummer());
}

TEST_F(Spaltenseiten, VorschauZeigtOhneBerichtNurUeberschriften) {
    KonfigurationAktiveElementeZeiterfassungController zeit;
    zeit.aktualisieren();
    auto* tabelle = kind<QTableWidget>(zeit, "tabelle");
    EXPECT_EQ(tabelle->rowCount(), 0);
    ASSERT_EQ(tabelle->columnCount(), 6);
    EXPECT_EQ(tabelle->horizontalHeaderItem(0)->text(), m->ueberschriftDatumAusgabe());
    // Index 5 is the last of the six shown columns, name; a hidden column has no index in the
    // table.
    EXPECT_EQ(tabelle->horizontalHeaderItem(5)->text(), m->ueberschriftNameAusgabe());

    KonfigurationAktiveElementeMaterialerfassungController material;
    material.aktualisieren();
    auto* mtabelle = kind<QTableWidget>(material, "tabelle");
    EXPECT_EQ(mtabelle->rowCount(), 0);
    EXPECT_EQ(mtabelle->columnCount(), 3);

    // With a current report the rows are its entries.
    auto bericht = std::make_shared<Stundenbericht>();
    auto t = std::make_shared<Taetigkeit>();
    t->setName(QStringLiteral("Krause"));
    bericht->taetigkeiten()->append(t);
    m->setAktuellerBericht(bericht);
    // The report is shown after aktualisieren(). The table widget fetched at the start stays the
    // same one, so the pointer remains usable.
    zeit.aktualisieren();
    ASSERT_EQ(tabelle->rowCount(), 1);
    EXPECT_EQ(tabelle->item(0, 5)->text(), "Krause");
}

TEST_F(Spaltenseiten, NullEingetipptUndSofortVerlassenSpeichertZehn) {
    Applikationsansicht ansicht(0);
    ansicht.navigation(QStringLiteral("     Zeiterfassung"));
    auto* seite = ansicht.aktiveDetailansicht();
    ASSERT_TRUE(qobject_cast<KonfigurationAktiveElementeZeiterfassungController*>(seite));
    // The last argument leaves the entry uncompleted, so leaving the page has to apply it: the 0
    // becomes 10 in the third place, strecke.
    eintippen(*seite, "spaltenbreiteStrecke", "0", false);
    ansicht.navigation(QStringLiteral("AktiveElemente/Materialerfassung"));
    EXPECT_EQ(zeitbreiten(), (L{9, 13, 10, 13, 13, 26}));
}

TEST_F(Spaltenseiten, MaterialspaltenUndAufteilung) {
    KonfigurationAktiveElementeMaterialerfassungController seite;
    seite.aktualisieren();
    EXPECT_EQ(materialbreiten(), (L{20, 20, 60}));
    EXPECT_EQ(summe(seite), "100");
    EXPECT_EQ(summenfarbe(seite), QColor(52, 199, 89));

    antworten = {0};
    seite.aktionAutomatischeAufteilung();
    // 15 + 28 + 57 = 100.
    EXPECT_EQ(materialbreiten(), (L{15, 28, 57}));

    // Put back to the starting widths so that the numbers below do not build on the split just
    // made.
    m->setMaterialerfassungSpaltenbreiten(std::make_shared<L>(L{20, 20, 60}));
    seite.aktualisieren();
    klicken(seite, "einzelpreis");
    EXPECT_TRUE(m->materialerfassungSpalteEinzelpreis());
    // einzelpreis stands behind the three shown columns, so its 10 is added at the end and the sum
    // rises from 100 to 110, which turns the field red.
    EXPECT_EQ(materialbreiten(), (L{20, 20, 60, 10}));
    EXPECT_EQ(text(seite, "spaltenbreiteEinzelpreis"), "10");
    EXPECT_EQ(summe(seite), "110");
    EXPECT_EQ(summenfarbe(seite), QColor(255, 59, 48));
    EXPECT_EQ(kind<QTableWidget>(seite, "tabelle")->columnCount(), 4);

    // With einzelpreis already on, these four bring the page to all eight columns.
    alle(seite, {"position", "ort", "steuersatzSpalte", "gesamtpreis"}, true);
    antworten = {0};
    seite.aktionAutomatischeAufteilung();
    EXPECT_EQ(materialbreiten(), (L{10, 7, 14, 28, 14, 7, 10, 10}));

    alle(seite,
         {"position", "menge", "artikelnummer", "artikelbezeichnung", "ort", "steuersatzSpalte",
          "einzelpreis", "gesamtpreis"},
         false);
    antworten = {0};
    seite.aktionAutomatischeAufteilung();
    // As on the time page, a split without shown columns leaves an empty list and all switches
    // off.
    EXPECT_EQ(materialbreiten(), L{});
    for (const char* n : kMaterialSchalter) EXPECT_FALSE(kind<QCheckBox>(seite, n)->isChecked());
}

}  // namespace
