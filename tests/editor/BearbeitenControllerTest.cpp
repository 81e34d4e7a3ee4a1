/*
 * Checks the page that edits a report, BearbeitenController, by driving its real widgets.
 * aktualisieren() loads the current report and the settings into the inputs and puts the report
 * menu into the menu bar; uebernehmen() writes changed inputs back to the report and takes the
 * menu out. A test therefore prepares the model first, then loads, then finds widgets by object
 * name, edits them and compares the report. The entry windows are replaced by lambdas that record
 * their calls, so no real window has to be operated. abbild() turns a report into one text, to
 * prove that nothing in it changed.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "EditorTestHilfe.h"
#include "app/Seiten.h"
#include "store/Zusatzfeldzuordnung.h"
#include "support/Klartext.h"
#include "views/TextFieldNotify.h"

namespace {

// Every field of a report that the page could touch, as one text.
QString abbild(const Stundenbericht& b) {
    // A missing address book entry is written as "<kein>", which keeps it apart from an entry
    // whose nr() is empty.
    QStringList teile{
        b.rechnungsadresse(),
        b.ausfuehrungsort(),
        b.arbeiten(),
        b.material(),
        b.berichtNrAktuell(),
        QString::number(b.berichtNrOrig()),
        b.datum().toString(Qt::ISODate),
        b.rechnungsadresseMail(),
        b.ausfuehrungsortMail(),
        b.rechnungsadresseAdressbucheintrag() ? b.rechnungsadresseAdressbucheintrag()->nr()
                                              : QStringLiteral("<kein>"),
        b.ausfuehrungsortAdressbucheintrag() ? b.ausfuehrungsortAdressbucheintrag()->nr()
                                             : QStringLiteral("<kein>"),
        QString::number(b.arbeitsauftrag())};
    // The additional fields are numbered from 1 to 16, whether their slots are active or not.
    for (int n = 1; n <= 16; ++n) teile.append(b.auswahleintrag(n));
    for (const auto& t : *b.taetigkeiten()) teile.append(t->name());
    for (const auto& mat : *b.materialien())
        teile.append(mat->bezeichnung() + "|" + mat->ueberschrift());
    // The separator keeps field borders visible: without it, "ab" and "c" would give the same text
    // as "a" and "bc", and a value that slipped into its neighbour would go unnoticed.
    return teile.join(QStringLiteral("¦"));
}

// Gives each test a page of its own and a menu bar with two menus. The page is not loaded here:
// tests change the model first and then call aktualisieren() themselves.
class BearbeitenControllerTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        seite = std::make_unique<BearbeitenController>();
        leiste = std::make_unique<QMenuBar>();
        // These two menus take positions 0 and 1. BerichtmenueSteht relies on that: it expects the
        // report menu at position 2 and two entries once the menu is gone.
        leiste->addMenu(QStringLiteral("Applikationskonfiguration"));
        leiste->addMenu(QStringLiteral("Bearbeiten"))->setObjectName("menueBearbeiten");
        seite->setHauptmenue(leiste.get());
    }
    void TearDown() override {
        // Reverse order of SetUp(): the page goes before the base fixture clears up what the page
        // works on.
        seite.reset();
        EditorTest::TearDown();
    }

    // Finds a widget of the page by type and object name. ASSERT_NE cannot be used in a function
    // that returns a value, so a missing widget is recorded as a failure with its name and null
    // goes back to the caller.
    template <class T>
    T* feld(const char* name) const {
        auto* w = seite->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Counts the entries instead of asking whether there is one, so that a menu listed twice would
    // show up as 2.
    int menueAnzahl() const {
        int n = 0;
        for (QAction* a : leiste->actions())
            if (a == seite->menueAktuellerBericht()->menuAction()) ++n;
        return n;
    }

    // Declared before seite and therefore destroyed after it, since the page works with this bar
    // from setHauptmenue() on.
    std::unique_ptr<QMenuBar> leiste;
    std::unique_ptr<BearbeitenController> seite;
};

TEST_F(BearbeitenControllerTest, DerRouterZeigtDieSeiteFuerBearbeiten) {
    // The pages have to be registered before the view asks for its edit page.
    seitenRegistrieren();
    Applikationsansicht ansicht(0);
    auto* editor = qobject_cast<BearbeitenController*>(ansicht.bearbeitenController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("bearbeitenController"));
    // By now the three entry windows must be installed; the tests further down put their own
    // lambdas in these places.
    EXPECT_TRUE(Erfassungsfenster::zeiterfassung());
    EXPECT_TRUE(Erfassungsfenster::materialerfassung());
    EXPECT_TRUE(Erfassungsfenster::zusatzfelder());
    ansicht.navigation(QStringLiteral("Bearbeiten"));
    EXPECT_EQ(editor->findChild<QLineEdit*>("berichtnummer")->text(), QStringLiteral("2026-117"));
    editor->findChild<QLineEdit*>("berichtnummer")->setText(QStringLiteral("neu"));
    // Leaving for another page has to write the inputs back: nothing here calls uebernehmen(), yet
    // the typed number reaches the report.
    ansicht.navigation(QStringLiteral("   Archiv"));
    EXPECT_EQ(bericht->berichtNrAktuell(), QStringLiteral("neu"));
}

TEST_F(BearbeitenControllerTest, ZeigtDenAktuellenBericht) {
    // Active slots fill the inputs from the left, whatever their numbers. With slot 3 alone,
    // zusatzfeld1 shows "Wert 3" under "Feld 3" and zusatzfeld2 stays hidden.
    aktiveSlots({3});
    m->setApplikationsanbindung(1);
    seite->aktualisieren();
    EXPECT_EQ(feld<QLineEdit>("kundennummer")->text(), QStringLiteral("K-17"));
    // isHidden() instead of isVisible(): the page itself is never shown in this test, so
    // isVisible() would be false for its children in either case.
    EXPECT_FALSE(feld<QWidget>("kundennummerView")->isHidden());
    EXPECT_EQ(feld<QLineEdit>("berichtnummer")->text(), QStringLiteral("2026-117"));
    EXPECT_EQ(feld<QPlainTextEdit>("rechnungsadresse")->toPlainText(), bericht->rechnungsadresse());
    EXPECT_EQ(feld<QPlainTextEdit>("ausfuehrungsort")->toPlainText(), bericht->ausfuehrungsort());
    EXPECT_EQ(feld<QLineEdit>("datum")->text(), QStringLiteral("05.03.26, 09:30"));
    EXPECT_EQ(feld<QPlainTextEdit>("ausgefuehrteArbeiten")->toPlainText(), bericht->arbeiten());
    EXPECT_EQ(feld<QPlainTextEdit>("materialfreitext")->toPlainText(),
              QStringLiteral("Kleinmaterial"));
    EXPECT_EQ(feld<QLineEdit>("zusatzfeld1")->text(), QStringLiteral("Wert 3"));
    EXPECT_EQ(feld<QLabel>("zusatzfeld1Ueberschrift")->text(), QStringLiteral("Feld 3"));
    EXPECT_FALSE(feld<QWidget>("zusatzfeld1View")->isHidden());
    EXPECT_TRUE(feld<QWidget>("zusatzfeld2View")->isHidden());
    EXPECT_EQ(feld<QLabel>("datumUeberschrift")->text(), QStringLiteral("Datum"));
    // Three time entries and the row for a new one; the material table is built the same way.
    EXPECT_EQ(feld<QTableWidget>("zeiterfassung")->rowCount(), 4);
    EXPECT_EQ(feld<QTableWidget>("material")->rowCount(), 4);

    // Without the internal address book the customer number is hidden; without a date the
    // date field is empty; equal headings leave the free-text caption empty.
    m->setApplikationsanbindung(0);
    bericht->setDatum(QDateTime());
    m->setUeberschriftMaterialFreitext(m->ueberschriftMaterialAusgabe());
    seite->aktualisieren();
    EXPECT_TRUE(feld<QWidget>("kundennummerView")->isHidden());
    EXPECT_EQ(feld<QLineEdit>("datum")->text(), QString());
    EXPECT_EQ(feld<QLabel>("materialfreitextUeberschrift")->text(), QString());
}

TEST_F(BearbeitenControllerTest, OhneAenderungBleibtDerBerichtWieErWar) {
    // Nine active slots for seven inputs, so the two that have no input are part of the comparison
    // as well.
    aktiveSlots({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // A text edit hands line ends back as "\n". Writing its text back without checking for an edit
    // would turn "\r\n" into "\n" and so change a report nobody touched.
    bericht->setRechnungsadresse(QStringLiteral("Zeile 1\r\nZeile 2\r"));
    bericht->setMaterial(QString());  // unset, not merely empty
    const QString vorher = abbild(*bericht);
    seite->aktualisieren();
    seite->uebernehmen();
    // The second round starts from what the first write-back left behind, so a change that only
    // builds up over repeated loading would also be found.
    seite->aktualisieren();
    seite->uebernehmen();
    EXPECT_EQ(abbild(*bericht), vorher);
    // abbild() cannot tell a null string from an empty one, so the null is checked separately.
    EXPECT_TRUE(bericht->material().isNull());
}

TEST_F(BearbeitenControllerTest, JedesGeaenderteFeldLandetAnSeinemPlatz) {
    // The seven inputs get the slots 2, 5, 9, 10, 11, 12 and 13 in this order. zusatzfeld2
    // therefore writes to slot 5 and zusatzfeld7 to slot 13, while 14 and 15 have no input.
    aktiveSlots({2, 5, 9, 10, 11, 12, 13, 14, 15});
    seite->aktualisieren();
    feld<QLineEdit>("berichtnummer")->setText(QStringLiteral("R-9"));
    feld<QPlainTextEdit>("rechnungsadresse")->setPlainText(QStringLiteral("Neu\nAdresse"));
    feld<QPlainTextEdit>("ausfuehrungsort")->setPlainText(QStringLiteral("Ort"));
    feld<QPlainTextEdit>("ausgefuehrteArbeiten")->setPlainText(QStringLiteral("Arbeit"));
    feld<QPlainTextEdit>("materialfreitext")->setPlainText(QStringLiteral("Frei"));
    feld<QLineEdit>("zusatzfeld2")->setText(QStringLiteral("fünf"));
    feld<QLineEdit>("zusatzfeld7")->setText(QStringLiteral(""));
    seite->uebernehmen();
    EXPECT_EQ(bericht->berichtNrAktuell(), QStringLiteral("R-9"));
    // Editing the displayed number leaves the original number alone.
    EXPECT_EQ(bericht->berichtNrOrig(), 117);
    EXPECT_EQ(bericht->rechnungsadresse(), QStringLiteral("Neu\nAdresse"));
    EXPECT_EQ(bericht->ausfuehrungsort(), QStringLiteral("Ort"));
    EXPECT_EQ(bericht->arbeiten(), QStringLiteral("Arbeit"));
    EXPECT_EQ(bericht->material(), QStringLiteral("Frei"));
    // Runs over all 16 slots, not just the edited ones, so a value written to the wrong slot fails
    // twice: where it is missing and where it landed.
    for (int s = 1; s <= 16; ++s) {
        const QString erwartet = s == 5    ? QStringLiteral("fünf")
                                 : s == 13 ? QString()
                                           : QStringLiteral("Wert %1").arg(s);
        EXPECT_EQ(bericht->auswahleintrag(s), erwartet) << s;
    }
    // The values of the shown inputs enter their histories; the empty one does not, and
    // the eighth and ninth active fields are not on the page.
    EXPECT_EQ(m->historieAuswahlliste5()->value(0), QStringLiteral("fünf"));
    // Slot 2 was shown but not edited; its value enters the history all the same.
    EXPECT_EQ(m->historieAuswahlliste2()->value(0), QStringLiteral("Wert 2"));
    EXPECT_TRUE(m->historieAuswahlliste13()->isEmpty());
    EXPECT_TRUE(m->historieAuswahlliste14()->isEmpty());
    EXPECT_TRUE(m->historieAuswahlliste15()->isEmpty());
}

TEST_F(BearbeitenControllerTest, SchreibtNieInEinenAnderenBericht) {
    seite->aktualisieren();
    feld<QPlainTextEdit>("ausgefuehrteArbeiten")->setPlainText(QStringLiteral("für den alten"));
    auto anderer = beispielbericht();
    m->stundenberichte()->append(anderer);
    // The current report changes while the page still holds the inputs of the old one, without a
    // reload in between. The text typed for the old report must not end up in the new one.
    m->setAktuellerBericht(anderer);
    const QString vorher = abbild(*anderer);
    seite->uebernehmen();
    EXPECT_EQ(abbild(*anderer), vorher);
}

TEST_F(BearbeitenControllerTest, BerichtmenueSteht) {
    // Loading twice must not add the menu twice, and writing back twice must cope with a menu that
    // is already gone.
    seite->aktualisieren();
    seite->aktualisieren();
    EXPECT_EQ(menueAnzahl(), 1);
    // After the Edit menu, never before it.
    EXPECT_EQ(leiste->actions().indexOf(seite->menueAktuellerBericht()->menuAction()), 2);
    seite->uebernehmen();
    seite->uebernehmen();
    EXPECT_EQ(menueAnzahl(), 0);
    EXPECT_EQ(leiste->actions().size(), 2);
}

TEST_F(BearbeitenControllerTest, ZusatzfeldzeileUndBloecke) {
    aktiveSlots({1, 2, 3});
    seite->resize(416, 900);
    seite->show();
    seite->aktualisieren();
    // Layout changes arrive through the event queue, so positions and widths are settled only
    // after it has been worked off.
    QApplication::processEvents();
    auto* zeile = feld<QWidget>("zusatzfeldeingabenView");
    // Three fields share the 400 pixels with gaps of 5: 3 * 130 + 2 * 5 = 400, so each field
    // starts 135 after the one before.
    ASSERT_EQ(zeile->width(), 400);
    for (int n = 1; n <= 3; ++n) {
        auto* v = feld<QWidget>(QStringLiteral("zusatzfeld%1View").arg(n).toLatin1());
        EXPECT_EQ(v->width(), 130) << n;
        EXPECT_EQ(v->x(), (n - 1) * 135) << n;
    }
    seite->resize(2016, 900);
    QApplication::processEvents();
    // Fields stop growing at 300 pixels, even where the row has room for more.
    EXPECT_EQ(feld<QWidget>("zusatzfeld3View")->width(), 300);

    // With these blocks switched off, the free text still has to stay below the additional fields
    // and reach down to within 10 pixels of the page's lower edge.
    m->setDarstellungEntfallArbeitenView(true);
    m->setDarstellungEntfallTaetigkeitenView(true);
    m->setDarstellungEntfallMaterialView(true);
    seite->aktualisieren();
    QApplication::processEvents();
    auto* frei = feld<QWidget>("materialfreitextView");
    EXPECT_TRUE(feld<QWidget>("zeiterfassungView")->isHidden());
    EXPECT_FALSE(frei->isHidden());
    EXPECT_GE(frei->y(), zeile->geometry().bottom());
    EXPECT_GE(frei->geometry().bottom(), seite->height() - 10);
}

TEST_F(BearbeitenControllerTest, SpaltenUndZellenDerTabellen) {
    // Only date, working time and name stay switched on, which makes the name column 2. Columns
    // are numbered by what is shown, not by a fixed place.
    m->setZeiterfassungSpalteDatum(true);
    m->setZeiterfassungSpalteFahrzeitUhrzeit(false);
    m->setZeiterfassungSpalteFahrzeitZeit(false);
    m->setZeiterfassungSpalteStrecke(false);
    m->setZeiterfassungSpalteArbeitszeitUhrzeit(false);
    m->setZeiterfassungSpalteArbeitszeitZeit(true);
    m->setZeiterfassungSpaltePausenzeitUhrzeit(false);
    m->setZeiterfassungSpaltePausenzeit(false);
    m->setZeiterfassungSpalteName(true);
    seite->aktualisieren();
    // Loading again must rebuild the columns, not append three more.
    seite->aktualisieren();
    auto* zeit = feld<QTableWidget>("zeiterfassung");
    ASSERT_EQ(zeit->columnCount(), 3);
    EXPECT_EQ(zeit->horizontalHeaderItem(2)->text(), QStringLiteral("Name"));
    EXPECT_EQ(zeit->item(1, 2)->text(), QStringLiteral("Bert"));
    EXPECT_EQ(zeit->item(0, 0)->text(), QStringLiteral("03.03.26"));
    EXPECT_NE(zeit->cellWidget(3, 0), nullptr);  // the new-entry button

    auto* mat = feld<QTableWidget>("material");
    EXPECT_EQ(mat->item(0, 0)->text(), QStringLiteral("Elektro"));  // heading row
    EXPECT_TRUE(mat->item(0, 0)->flags() & Qt::ItemIsEditable);
    // The other cells of a heading row are empty but must exist, as text() is called on each item.
    for (int col = 1; col < mat->columnCount(); ++col)
        EXPECT_EQ(mat->item(0, col)->text(), QString());
    // An ordinary material row is not edited in place; its entry opens in a window.
    EXPECT_FALSE(mat->item(1, 0)->flags() & Qt::ItemIsEditable);

    // No report time entries: the new-entry row alone.
    bericht->taetigkeiten()->clear();
    seite->aktualisieren();
    EXPECT_EQ(zeit->rowCount(), 1);
    EXPECT_NE(zeit->cellWidget(0, 0), nullptr);
}

TEST_F(BearbeitenControllerTest, UeberschriftGehtAnDieBearbeiteteZeile) {
    // An entry with a heading and no description becomes a second heading row, at index 3 behind
    // the three sample entries.
    bericht->materialien()->append(material(QString(), QStringLiteral("Sanitär")));
    seite->show();
    seite->aktualisieren();
    auto* mat = feld<QTableWidget>("material");
    mat->selectRow(0);
    seite->aktionMaterialAuswahl();  // a heading row: edited in place, no window
    auto* editor = mat->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Elektrik"));
    // The selection moves to the other heading row before the edit ends.
    mat->selectRow(3);
    QTest::keyClick(editor, Qt::Key_Return);
    // The text belongs to row 0, where the edit began. Taking the row selected at the end would
    // have overwritten "Sanitär" in row 3.
    EXPECT_EQ(bericht->materialien()->at(0)->ueberschrift(), QStringLiteral("Elektrik"));
    EXPECT_EQ(bericht->materialien()->at(3)->ueberschrift(), QStringLiteral("Sanitär"));
}

// A drag whose row is gone by the drop (the list shrank meanwhile) moves nothing. The drags
// themselves are made with the mouse in EditortabellenZiehenTest.
TEST_F(BearbeitenControllerTest, ZiehenNachGeschrumpfterListeBewegtNichts) {
    seite->aktualisieren();
    auto* zeit = feld<QTableWidget>("zeiterfassung");
    // First letters of the names in list order, so one comparison covers both the order and the
    // number of entries.
    const auto namen = [&] {
        QString s;
        for (const auto& t : *bericht->taetigkeiten()) s += t->name().left(1);
        return s;
    };
    // The drag carries row 2, the last of three. After removeLast() the valid rows are 0 and 1, so
    // the drop has to be refused and the list stays "AB".
    ASSERT_TRUE(seite->zeilenSchreiben(zeit, {2}));
    bericht->taetigkeiten()->removeLast();
    EXPECT_FALSE(seite->dropAnnehmen(zeit, zeit, 0));
    EXPECT_EQ(namen(), QStringLiteral("AB"));
}

// The tables select whole rows and edit nothing in place: Tab moves on to the next control
// instead of from cell to cell, so the keyboard never gets stuck in a table.
TEST_F(BearbeitenControllerTest, TabVerlaesstDieTabellen) {
    seite->aktualisieren();
    seite->show();
    // Keyboard focus needs an active window; without one hasFocus() would be false throughout.
    seite->activateWindow();
    for (const char* name : {"zeiterfassung", "material"}) {
        auto* tabelle = feld<QTableWidget>(name);
        tabelle->setFocus(Qt::TabFocusReason);
        // With a current cell, Tab would have a next cell to go to if the table handled the key
        // itself.
        tabelle->setCurrentCell(0, 0);
        QApplication::processEvents();
        // Must hold before the key is sent, otherwise the check after it would pass without Tab
        // having done anything.
        ASSERT_TRUE(tabelle->hasFocus()) << name;
        QTest::keyClick(tabelle, Qt::Key_Tab);
        EXPECT_FALSE(tabelle->hasFocus()) << name;
    }
}

TEST_F(BearbeitenControllerTest, FokusOeffnetNurFuerEigeneFelder) {
    int fenster = 0;
    m->setApplikationsanbindung(1);
    Erfassungsfenster::setAdressbuchIntern([&](QWidget*, const QString& titel) {
        ++fenster;
        EXPECT_EQ(titel, m->ueberschriftAusfuehrungsortAusgabe());
        // A null entry stands for a window closed without a choice; only the number of openings
        // matters here.
        return std::shared_ptr<Adressbucheintrag>();
    });
    seite->aktualisieren();
    BearbeitenController andere;
    andere.setHauptmenue(leiste.get());
    // The input belongs to seite, not to andere. A page has to recognise its own widget, since
    // both pages have one with this name.
    andere.notificationBecomeFirstReponder(seite->findChild<QPlainTextEdit*>("ausfuehrungsort"));
    EXPECT_EQ(fenster, 0);
    seite->notificationBecomeFirstReponder(seite->findChild<QPlainTextEdit*>("ausfuehrungsort"));
    EXPECT_EQ(fenster, 1);
    seite->notificationBecomeFirstReponder(nullptr);
    EXPECT_EQ(fenster, 1);
}

TEST_F(BearbeitenControllerTest, ZeiterfassungsfensterFuerNeueOderGewaehlteTaetigkeit) {
    QList<Taetigkeit*> geoeffnet;
    // What the window returns. After 2 the page adds a line with date and name to the work text,
    // after 0 it adds none.
    int ergebnis = 2;
    Erfassungsfenster::setZeiterfassung(
        [&](QWidget*, const QString& nib, std::shared_ptr<Taetigkeit>& t) {
            EXPECT_EQ(nib, QStringLiteral("ZeiterfassungController"));
            geoeffnet.append(t.get());
            // The entry is passed by reference: null asks for a new one, and what the window puts
            // there is what the page goes on to use.
            if (!t) t = taetigkeit(QStringLiteral("Dora"), 9);
            return ergebnis;
        });
    seite->aktualisieren();
    auto* zeit = feld<QTableWidget>("zeiterfassung");
    auto* arbeiten = feld<QPlainTextEdit>("ausgefuehrteArbeiten");
    arbeiten->setPlainText(QStringLiteral("getippt"));

    // Two rows selected: nothing opens, nothing is written back.
    zeit->selectRow(0);
    // Adds row 1 to the selection; selectRow() would have replaced row 0.
    zeit->selectionModel()->select(zeit->model()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    seite->aktionZeiterfassungAuswahl();
    EXPECT_TRUE(geoeffnet.isEmpty());
    EXPECT_EQ(bericht->arbeiten(), QStringLiteral("Leitung verlegt\nDose gesetzt"));

    // "Neu" opens the window for a new entry, whatever is selected.
    seite->aktionZeiterfassungNeu();
    ASSERT_EQ(geoeffnet.size(), 1);
    EXPECT_EQ(geoeffnet.at(0), nullptr);
    EXPECT_EQ(arbeiten->toPlainText(), QStringLiteral("getippt\n09.03.26, Dora: "));
    EXPECT_EQ(bericht->arbeiten(), QStringLiteral("getippt"));  // written back before
    // Writing back removes the menu and the reload after the window inserts it again, so exactly
    // one has to be left.
    EXPECT_EQ(menueAnzahl(), 1);

    ergebnis = 0;
    zeit->selectRow(1);
    seite->aktionZeiterfassungAuswahl();
    ASSERT_EQ(geoeffnet.size(), 2);
    // The window gets the list's own entry, not a copy, so the pointers are compared.
    EXPECT_EQ(geoeffnet.at(1), bericht->taetigkeiten()->at(1).get());
    // The line added in the first round survives the write-back and reload of the second.
    EXPECT_EQ(arbeiten->toPlainText(), QStringLiteral("getippt\n09.03.26, Dora: "));
    EXPECT_EQ(menueAnzahl(), 1);
}

TEST_F(BearbeitenControllerTest, ZusatzfelderfensterZwischenZurueckschreibenUndLaden) {
    aktiveSlots({1});
    int aufrufe = 0;
    Erfassungsfenster::setZusatzfelder([&](QWidget*, const QString& nib) {
        ++aufrufe;
        EXPECT_EQ(nib, QStringLiteral("ZusatzfelderController"));
        // Runs while the window is open: the typed text must already be in the report. The window
        // then changes slot 1 directly in the report, and the page has to show that value
        // afterwards.
        EXPECT_EQ(bericht->arbeiten(), QStringLiteral("vorher"));
        bericht->setAuswahleintrag(1, QStringLiteral("im Fenster"));
        return 0;
    });
    seite->aktualisieren();
    feld<QPlainTextEdit>("ausgefuehrteArbeiten")->setPlainText(QStringLiteral("vorher"));
    seite->aktionZusatzfelder();
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(feld<QLineEdit>("zusatzfeld1")->text(), QStringLiteral("im Fenster"));
    EXPECT_EQ(menueAnzahl(), 1);
    // Had the page kept the value from before the window, this write-back would undo what the
    // window entered.
    seite->uebernehmen();
    EXPECT_EQ(bericht->auswahleintrag(1), QStringLiteral("im Fenster"));
}

TEST_F(BearbeitenControllerTest, MaterialNeuOeffnetFuerEineNeueZeile) {
    QList<Material*> geoeffnet;
    Erfassungsfenster::setMaterialerfassung(
        [&](QWidget*, const QString&, const std::shared_ptr<Material>& mat) {
            geoeffnet.append(mat.get());
            return 1;
        });
    seite->aktualisieren();
    auto* mat = feld<QTableWidget>("material");
    mat->selectRow(1);
    // Row 1 is selected, yet a new entry is asked for, so the window has to get null. Only
    // aktionMaterialAuswahl() passes on the selected entry.
    seite->aktionMaterialNeu();
    mat->selectRow(2);
    seite->aktionMaterialAuswahl();
    ASSERT_EQ(geoeffnet.size(), 2);
    EXPECT_EQ(geoeffnet.at(0), nullptr);
    EXPECT_EQ(geoeffnet.at(1), bericht->materialien()->at(2).get());
}

}  // namespace

TEST_F(BearbeitenControllerTest, UeberschriftenBleibenText) {
    aktiveSlots({3});
    // Headings come from data, and a QLabel left at its automatic format would render tags in them
    // as markup. The check runs after loading, when the headings are in place.
    seite->aktualisieren();
    EXPECT_EQ(labelsMitRichText(*seite), "");
}
