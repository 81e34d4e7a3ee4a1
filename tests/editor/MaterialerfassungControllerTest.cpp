/*
 * Drives the material entry window the way a user does, with focus changes, typed keys and clicks,
 * and checks its fields, the alerts it raises and the rows that end up in the report. The fixture
 * opens the window on a row of the current report, or on nullptr for a new one, and finds its
 * controls by object name. Alerts are recorded and answered from the list antworten, or with 0,
 * the first button, when that list is empty, so answers must be queued before the click that
 * raises the alert. Larger tests also drive the pickers that fields open on getting the focus,
 * including one that is still filling its rows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "FensterTestHilfe.h"
#include "editor/MaterialerfassungController.h"
#include "editor/Texteingabe.h"
#include "model/DatenmodellMaterial.h"
#include "model/Stundenbericht.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "support/Fuellsperre.h"
#include "support/Klartext.h"
#include "support/Tastatur.h"
#include "views/Textbausteinauswahl.h"

namespace {

class MaterialfensterTest : public FensterTest {
  protected:
    // Passes nullptr on for a new row, or a row that stays shared with the report. The window is
    // shown with open(), which does not block, so the test goes on driving it and owns it through
    // the returned pointer.
    std::unique_ptr<MaterialerfassungController> oeffnen(std::shared_ptr<Material> m) {
        return zeigen(std::make_unique<MaterialerfassungController>(std::move(m)));
    }
    // Looks up by object name and by type, so a control that changed its class fails here as well
    // as a renamed one.
    template <class T>
    static T* kind(const QWidget& f, const char* name) {
        T* w = f.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Selecting the old content makes the typed text replace it in a line edit; a QPlainTextEdit
    // gets the text at its cursor instead. Moving the focus here also takes it from the previous
    // field, which is why several tests type into a further field before they check a result.
    static void tippen(QWidget* feld, const QString& text) {
        feld->setFocus(Qt::TabFocusReason);
        if (auto* z = qobject_cast<QLineEdit*>(feld)) z->selectAll();
        Tastatur::tippen(feld, text);
    }
    static QString text(const QWidget& f, const char* name) {
        return kind<QLineEdit>(f, name)->text();
    }
    // Puts a row straight into the current report, past the window. A row with kopf set stands as
    // a heading for the rows after it. The report holds the same object that is returned, so later
    // setters change the row in the report.
    std::shared_ptr<Material> zeile(const QString& bezeichnung, const QString& kopf = QString()) {
        auto m = std::make_shared<Material>(false);
        m->setBezeichnung(bezeichnung);
        m->setUeberschrift(kopf);
        m->setMenge(1);
        bericht->materialien()->append(m);
        return m;
    }
};

}  // namespace

TEST_F(MaterialfensterTest, NeueZeileMitFertig) {
    k->setMaterialerfassungAusgabeZwischensumme(false);
    auto f = oeffnen(nullptr);
    EXPECT_EQ(f->windowTitle(), "Materialerfassung");
    EXPECT_EQ(text(*f, "menge"), "1");
    EXPECT_EQ(text(*f, "ueberschrift"), "");
    EXPECT_FALSE(kind<QCheckBox>(*f, "zwischensumme")->isChecked());
    tippen(kind<QPlainTextEdit>(*f, "artikelbezeichnung"), "Kabel");
    tippen(kind<QLineEdit>(*f, "menge"), "2,5");
    tippen(kind<QLineEdit>(*f, "ueberschrift"), "Elektro");
    QTest::mouseClick(kind<QPushButton>(*f, "fertig"), Qt::LeftButton);
    // No answer was queued, so the alert got 0, which is "Fertig".
    EXPECT_EQ(nachrichten(), QStringList{"Erfassung fortsetzen?"});
    EXPECT_EQ(alarme.first().knoepfe, QStringList({"Fertig", "Eintrag hinzufügen"}));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), 1);
    // One entry with a heading makes two rows: the heading goes in first, the article after it.
    ASSERT_EQ(bericht->materialien()->size(), 2);
    EXPECT_EQ(bericht->materialien()->at(0)->ueberschrift(), "Elektro");
    EXPECT_EQ(bericht->materialien()->at(1)->bezeichnung(), "Kabel");
    EXPECT_EQ(bericht->materialien()->at(1)->menge(), 2.5);
    // Closing stores the window's geometry in the data model.
    EXPECT_EQ(Datenmodell::datenmodell().rectMaterialerfassung(), QRectF(f->geometry()));
}

// Two entries made in one window under the same heading must share one heading row.
TEST_F(MaterialfensterTest, EintragHinzufuegenBeginntNeueZeile) {
    auto f = oeffnen(nullptr);
    tippen(kind<QPlainTextEdit>(*f, "artikelbezeichnung"), "Erste");
    tippen(kind<QLineEdit>(*f, "ueberschrift"), "A");
    // The answer is an index into the alert's buttons: 1 is "Eintrag hinzufügen", which stores the
    // entry and leaves the window open with fresh fields.
    antworten = {1};
    QTest::mouseClick(kind<QPushButton>(*f, "fertig"), Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(kind<QPlainTextEdit>(*f, "artikelbezeichnung")->toPlainText(), "");
    EXPECT_EQ(text(*f, "ueberschrift"), "");
    EXPECT_EQ(text(*f, "menge"), "1");
    tippen(kind<QPlainTextEdit>(*f, "artikelbezeichnung"), "Zweite");
    tippen(kind<QLineEdit>(*f, "ueberschrift"), "A");
    antworten = {0};
    QTest::mouseClick(kind<QPushButton>(*f, "fertig"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    QStringList liste;
    // Flattens the report to one string per row, with "#" before headings, so that order and
    // duplicates show up in a single comparison.
    for (const auto& m : *bericht->materialien())
        liste.append(m->ueberschrift().isEmpty() ? m->bezeichnung() : "#" + m->ueberschrift());
    EXPECT_EQ(liste, QStringList({"#A", "Erste", "Zweite"}));
}

// The values are chosen so that writing formatted field text back could alter them: a quantity of
// 0.1, a surcharge with seven decimals and a total that is a word. Pressing "Fertig" without an
// edit must leave them exactly as they were.
TEST_F(MaterialfensterTest, BestehendeZeileOhneAenderungBleibtGleich) {
    // The heading and its subtotal flag belong to this row, yet the window shows both for the
    // article below it, the heading read-only.
    zeile("", "A")->setAusgabeZwischensumme(true);
    auto m = zeile("Rohr");
    m->setMenge(0.1);
    m->setAufschlag(12.3456789);
    m->setEinzelpreis("3,00");
    m->setGesamtpreis("pauschal");
    m->setTeilmengeSpaltenbeschriftungLaengeX("Länge");
    auto f = oeffnen(m);
    EXPECT_EQ(text(*f, "menge"), "0,1");
    EXPECT_EQ(text(*f, "ueberschrift"), "A");
    EXPECT_TRUE(kind<QLineEdit>(*f, "ueberschrift")->isReadOnly());
    EXPECT_TRUE(kind<QCheckBox>(*f, "zwischensumme")->isChecked());
    EXPECT_TRUE(kind<QLineEdit>(*f, "gesamtpreis")->isEnabled());
    // Columns 1, 3 and 5 carry the labels for the X, Y and Z lengths. X has its own label here,
    // while Y has none and shows the default.
    EXPECT_EQ(f->teilmengenspalte(1), "Länge");
    EXPECT_EQ(kind<QTableWidget>(*f, "teilmengen")->horizontalHeaderItem(3)->text(), "Überschrift");
    QTest::mouseClick(kind<QPushButton>(*f, "fertig"), Qt::LeftButton);
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(m->menge(), 0.1);
    EXPECT_EQ(m->aufschlag(), 12.3456789);
    EXPECT_EQ(m->gesamtpreis(), "pauschal");
    EXPECT_EQ(bericht->materialien()->size(), 2);
}

TEST_F(MaterialfensterTest, AbbrechenFragtNurNachAenderungen) {
    auto m = zeile("Rohr");
    {
        auto f = oeffnen(m);
        // Typing a character and removing it leaves the content as it was, so cancelling must not
        // ask: what counts is a difference in content, not that a key was pressed.
        tippen(kind<QLineEdit>(*f, "ort"), "x");
        QTest::keyClick(kind<QLineEdit>(*f, "ort"), Qt::Key_Backspace);
        QTest::mouseClick(kind<QPushButton>(*f, "abbrechen"), Qt::LeftButton);
        EXPECT_TRUE(alarme.isEmpty());
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->result(), 0);
    }
    auto f = oeffnen(m);
    // Opens the picker for the label of column 5; it has to be closed before the next call.
    f->aktionTeilmengeAuswahl(5);
    auswahlSchliessen(*f);
    f->aktionTeilmengeAuswahl(5);  // the second click opens the text entry
    auto* eingabe = f->findChild<Texteingabe*>("texteingabe");
    ASSERT_NE(eingabe, nullptr);
    EXPECT_EQ(eingabe->eingabe()->text(), "");
    eingabe->eingabe()->setText("Höhe");
    eingabe->aktionFertig();
    // processEvents() alone does not deliver deferred deletes when no event loop is running around
    // it, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(kind<QTableWidget>(*f, "teilmengen")->horizontalHeaderItem(5)->text(), "Höhe");
    // Answer 1 is "Nein": Escape raises the same question as the cancel button, and the window
    // stays open with its input.
    antworten = {1};
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(nachrichten(), QStringList{"Verwerfen der Änderungen"});
    EXPECT_EQ(alarme.first().text, "Sollen die Eingaben verworfen werden?");
    EXPECT_EQ(alarme.first().knoepfe, QStringList({"Ja", "Nein"}));
    EXPECT_TRUE(f->isVisible());
    antworten = {0};
    QTest::mouseClick(kind<QPushButton>(*f, "abbrechen"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    // The label "Höhe" lived in the window only; discarding must leave the row of the report
    // untouched.
    EXPECT_EQ(m->teilmengeSpaltenbeschriftungLaengeZ(), "");
}

// Follows the unit price through a chain of surcharges. A changed surcharge replaces the one
// before it: the old one is divided out, then the new one is multiplied in. The total follows from
// unit price and quantity; the tax rate typed along the way has no part in it.
TEST_F(MaterialfensterTest, ZuschlagUndEinzelpreis) {
    auto f = oeffnen(nullptr);
    // With the calculation switched on the total is derived, so its field is locked against
    // typing.
    kind<QCheckBox>(*f, "gesamtpreisberechnung")->click();
    EXPECT_FALSE(kind<QLineEdit>(*f, "gesamtpreis")->isEnabled());
    tippen(kind<QLineEdit>(*f, "einzelpreis"), "100");
    tippen(kind<QLineEdit>(*f, "menge"), "3");
    EXPECT_EQ(text(*f, "einzelpreis"), "100,00");
    tippen(kind<QLineEdit>(*f, "zuschlag"), "10");
    tippen(kind<QLineEdit>(*f, "steuersatz"), "19");
    // 100 with 10 % on top gives 110,00, and three of them 330,00.
    EXPECT_EQ(text(*f, "einzelpreis"), "110,00");
    EXPECT_EQ(text(*f, "gesamtpreis"), "330,00");
    tippen(kind<QLineEdit>(*f, "zuschlag"), "-100");
    tippen(kind<QLineEdit>(*f, "steuersatz"), "7");
    EXPECT_EQ(text(*f, "einzelpreis"), "0,00");
    tippen(kind<QLineEdit>(*f, "zuschlag"), "20");
    tippen(kind<QLineEdit>(*f, "steuersatz"), "7");
    EXPECT_EQ(text(*f, "einzelpreis"), "0,00");  // the -100 % before cannot be divided out
    tippen(kind<QLineEdit>(*f, "einzelpreis"), "50");
    tippen(kind<QLineEdit>(*f, "steuersatz"), "7");
    // A newly typed price counts as the price before surcharge: 50 with the 20 % still set gives
    // 60,00, and times 3 makes 180,00. This also gets the price away from the zero above.
    EXPECT_EQ(text(*f, "einzelpreis"), "60,00");
    EXPECT_EQ(text(*f, "gesamtpreis"), "180,00");
    // The spaces around the sign must not matter. With the unit % the quantity is a percentage of
    // the price: 60,00 x 20 / 100 = 12,00.
    tippen(kind<QLineEdit>(*f, "einheit"), " % ");
    tippen(kind<QLineEdit>(*f, "menge"), "20");
    tippen(kind<QLineEdit>(*f, "steuersatz"), "7");
    EXPECT_EQ(text(*f, "gesamtpreis"), "12,00");
}

TEST_F(MaterialfensterTest, TeilmengenTabelle) {
    auto f = oeffnen(nullptr);
    auto* tabelle = kind<QTableWidget>(*f, "teilmengen");
    EXPECT_EQ(tabelle->rowCount(), 1);
    for (int i = 0; i < 3; ++i) {
        // The adding button sits in column 0 of the last row and that row moves down with each
        // click, so it is fetched anew each time.
        auto* neu = qobject_cast<QPushButton*>(tabelle->cellWidget(tabelle->rowCount() - 1, 0));
        ASSERT_NE(neu, nullptr);
        neu->click();
    }
    ASSERT_EQ(tabelle->rowCount(), 4);
    // Three data rows now stand above the adding row. The first has no sign in column 0, the
    // second starts with "+", and columns 2 and 6 hold the signs "x" and "=".
    EXPECT_EQ(QStringList({tabelle->item(0, 0)->text(), tabelle->item(1, 0)->text(),
                           tabelle->item(1, 2)->text(), tabelle->item(1, 6)->text()}),
              QStringList({"", "+", "x", "="}));
    // Typing into row 2 while row 0 is selected changes row 2.
    tabelle->selectRow(0);
    // Fills the rows from the bottom up with 3 x 2, 2 x 2 and 1 x 2. Their results 6, 4 and 2 add
    // up to the quantity 12.
    for (int zeile : {2, 1, 0}) {
        tabelle->item(zeile, 1)->setText(QString::number(zeile + 1));
        tabelle->item(zeile, 3)->setText("2");
    }
    EXPECT_EQ(tabelle->item(2, 1)->text(), "3");
    EXPECT_EQ(tabelle->item(2, 7)->text(), "6");
    EXPECT_EQ(text(*f, "menge"), "12");
    tabelle->item(2, 3)->setText("x");  // no number: unset, row 2 becomes a length
    // A length cannot be added to the two areas, so the quantity is emptied instead of keeping the
    // old 12.
    EXPECT_EQ(text(*f, "menge"), "");
    tabelle->item(0, 8)->setText("Flur");
    EXPECT_EQ(f->erfassung().teilmengen()->at(0)->kommentar(), "Flur");
    QTest::mouseClick(kind<QPushButton>(*f, "fertig"), Qt::LeftButton);
    // Mixed partial quantities stop "Fertig": the alert appears, the window stays and nothing
    // reaches the report.
    EXPECT_EQ(nachrichten(), QStringList{"Teilmengeneingabe"});
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(bericht->materialien()->isEmpty());

    // (Rows are dragged with the mouse in TeilmengenZiehenTest.)

    // Delete with the table focused and one partial-quantity row selected.
    tabelle->setFocus();
    tabelle->selectRow(3);
    // Row 3 is the adding row, which cannot be deleted.
    EXPECT_FALSE(f->loeschenMoeglich());
    tabelle->selectRow(2);
    ASSERT_TRUE(f->loeschenMoeglich());
    f->loeschen();
    EXPECT_EQ(tabelle->rowCount(), 3);
    EXPECT_EQ(text(*f, "menge"), "6");  // 2 x 2 and 1 x 2 left
}

TEST_F(MaterialfensterTest, MaterialdatenbankMitGruppen) {
    // Names and entry lists run in parallel: the list at index 1 belongs to "Rohre".
    k->material()->setMaterialauswahlGruppen({"Standard", "Rohre"});
    k->material()->setMaterialauswahl({{}, {}});
    auto f = oeffnen(nullptr);
    auto* gruppen = kind<QComboBox>(*f, "eintragAnlegenMitGruppenauswahl");
    EXPECT_TRUE(gruppen->isVisible());
    EXPECT_FALSE(kind<QPushButton>(*f, "eintragAnlegen")->isVisible());
    // The box has an empty item ahead of the two groups, so its index is one higher than the
    // group's: item 2 stands for group 1. Index 0 and an index past the end, such as 7, must do
    // nothing, not even ask.
    ASSERT_EQ(gruppen->count(), 3);
    EXPECT_EQ(gruppen->itemText(0), "");
    tippen(kind<QLineEdit>(*f, "artikelnummer"), "R1");
    f->aktionEintragAnlegenMitGruppenauswahl(0);
    EXPECT_TRUE(alarme.isEmpty());
    f->aktionEintragAnlegenMitGruppenauswahl(7);
    EXPECT_TRUE(alarme.isEmpty());
    f->aktionEintragAnlegenMitGruppenauswahl(2);
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().text,
              "Soll der aktuelle Materialeintrag in die Datenbank 'Rohre' aufgenommen werden?");
    EXPECT_EQ(k->material()->materialauswahl().at(1), QList<QStringList>({{"", "R1", "", "", ""}}));
    EXPECT_TRUE(k->material()->materialauswahl().at(0).isEmpty());
    // Answer 1 declines, so "Standard" stays empty although a valid item was chosen.
    antworten = {1};
    f->aktionEintragAnlegenMitGruppenauswahl(1);
    EXPECT_TRUE(k->material()->materialauswahl().at(0).isEmpty());
}

// With a single group there is nothing to choose: a plain button takes the place of the box and
// the entry goes to group 0.
TEST_F(MaterialfensterTest, MaterialdatenbankMitEinerGruppe) {
    auto f = oeffnen(nullptr);
    EXPECT_FALSE(kind<QComboBox>(*f, "eintragAnlegenMitGruppenauswahl")->isVisible());
    tippen(kind<QLineEdit>(*f, "artikelnummer"), "A7");
    QTest::mouseClick(kind<QPushButton>(*f, "eintragAnlegen"), Qt::LeftButton);
    EXPECT_EQ(nachrichten(), QStringList{"Eintrag in Datenbank hinzufügen"});
    EXPECT_EQ(k->material()->materialauswahl().at(0), QList<QStringList>({{"", "A7", "", "", ""}}));
}

TEST_F(MaterialfensterTest, AuswahlNachFokus) {
    *k->historieMaterialmengeneinheiten() = QStringList{"m", "Stk"};
    zeile("", "A");
    // Reading by position: description, article number, unit and, fourth, the price; the sixth
    // value is the tax rate and the seventh the surcharge. The fifth, "9,99", must not turn up as
    // the unit price.
    k->material()->setMaterialauswahl({{{"Rohr", "R1", "m", "2", "9,99", "19", "10"}}});
    auto f = oeffnen(nullptr);
    kind<QLineEdit>(*f, "einheit")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f->eingabekontext(), kind<QLineEdit>(*f, "einheit"));
    EXPECT_TRUE(f->auswahlOffen());
    EXPECT_EQ(f->angebot().titel, "Einheit");
    EXPECT_EQ(f->angebot().gruppen, QList<Zeilenspeicher>({{{"m"}, {"Stk"}}}));
    // A second field opens no second picker while one is open.
    f->findChild<QLineEdit*>("ort")->setFocus(Qt::TabFocusReason);
    *k->historieMaterialOrt() = QStringList{"Keller"};
    QApplication::processEvents();
    EXPECT_EQ(f->eingabekontext(), kind<QLineEdit>(*f, "einheit"));
    // The user searches and picks in the picker itself.
    auto* picker = f->findChild<Textbausteinauswahl*>("textauswahl");
    ASSERT_NE(picker, nullptr);
    // Filtering first makes row 0 "Stk"; without the search it would be "m".
    picker->suche()->setText("Stk");
    picker->aktionSuche();
    picker->tabelle()->selectRow(0);
    picker->aktionFertig();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(text(*f, "einheit"), "Stk");
    EXPECT_EQ(k->suchtextMengeneinheit(), "Stk");
    EXPECT_FALSE(f->auswahlOffen());
    EXPECT_EQ(f->eingabekontext(), nullptr);

    kind<QLineEdit>(*f, "artikelnummer")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f->eingabekontext(), kind<QLineEdit>(*f, "artikelnummer"));
    EXPECT_EQ(f->angebot().gruppen.first().size(), 1);
    kind<QCheckBox>(*f, "gesamtpreisberechnung")->setChecked(true);
    kind<QLineEdit>(*f, "menge")->setText("3");
    // Hands over a row, the search text and the group directly, as if picked. The price 2 with a
    // surcharge of 10 % gives 2,20, and with quantity 3 a total of 6,60.
    f->auswahlFertig(k->material()->materialauswahl().at(0).at(0), "Ro", 0);
    EXPECT_EQ(kind<QPlainTextEdit>(*f, "artikelbezeichnung")->toPlainText(), "Rohr");
    EXPECT_EQ(text(*f, "einzelpreis"), "2,20");
    EXPECT_EQ(text(*f, "gesamtpreis"), "6,60");
    EXPECT_EQ(k->suchtextMaterial(), "Ro");
    // The direct call above did not go through the picker, so its popover is closed here.
    auswahlSchliessen(*f);
    EXPECT_FALSE(f->auswahlOffen());

    kind<QLineEdit>(*f, "ueberschrift")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The headings on offer come from the report itself, here the heading row made at the start.
    EXPECT_EQ(f->angebot().gruppen, QList<Zeilenspeicher>({{{"A"}}}));
    f->auswahlFertig({"A"}, "", 0);
    EXPECT_EQ(text(*f, "ueberschrift"), "A");
    EXPECT_TRUE(kind<QCheckBox>(*f, "zwischensumme")->isEnabled());
    auswahlSchliessen(*f);
}

// A large catalogue: the picker shows at once and makes its rows in slices while the event
// loop turns. Arrows and Return typed meanwhile have the rows made at once and then pick as
// they do in a filled picker; a search typed meanwhile is all there and applies once the rows are
// in; the chosen group stays shown; a pick puts its article into the report.
TEST_F(MaterialfensterTest, GrosserKatalogLaesstEreignisseDurch) {
    constexpr int Anzahl = 50000;
    QList<QStringList> artikel;
    artikel.reserve(Anzahl);
    // Names count down while article numbers count up, so the catalogue lies in the reverse of
    // name order and either value can be worked out from the other: "Artikel 004711" has i = 50000
    // - 4711 = 45289 and the number N45289.
    for (int i = 0; i < Anzahl; ++i)
        artikel.append({QStringLiteral("Artikel %1").arg(Anzahl - i, 6, 10, QChar('0')),
                        QStringLiteral("N%1").arg(i), QStringLiteral("Stück"),
                        QStringLiteral("1,50"), QString(), QStringLiteral("19"),
                        QStringLiteral("10")});
    k->material()->setMaterialauswahl(
        {Zeilenspeicher({{"Dübel", "D1", "Stk", "0,10", "", "19", "0"}}), Zeilenspeicher(artikel)});
    k->material()->setMaterialauswahlGruppen({"Standard", "Rohre"});
    k->setMaterialauswahlGruppe(1);
    auto f = oeffnen(nullptr);
    auto* nummer = kind<QLineEdit>(*f, "artikelnummer");
    auto* bezeichnung = kind<QPlainTextEdit>(*f, "artikelbezeichnung");

    // Turns null when the picker is destroyed, which is how the waits below notice that it has
    // gone.
    QPointer<Textbausteinauswahl> picker;
    int runden = 0;
    QTimer zaehler;
    zaehler.setInterval(0);
    // A timer with interval 0 fires whenever the event loop comes round, so runden counts the
    // rounds made during the fill. It would stay at 0 if the rows were made in one blocking go.
    QObject::connect(&zaehler, &QTimer::timeout, [&] {
        if (picker && picker->fuellt()) ++runden;
    });
    zaehler.start();
    // The focus goes to another field first, because setting it on a field that already has it
    // would cause no arrival and open no picker.
    const auto aufklappen = [&] {
        kind<QLineEdit>(*f, "menge")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        nummer->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        picker = f->findChild<Textbausteinauswahl*>("textauswahl");
        return picker && picker->isVisible();
    };
    const auto waehlen = [&] {
        QTest::keyClick(picker->tabelle(), Qt::Key_Down);
        QTest::keyClick(picker->tabelle(), Qt::Key_Down);
        QTest::keyClick(picker->tabelle(), Qt::Key_Return);
    };
    const auto gewaehlt = [&] { return QStringList{bezeichnung->toPlainText(), nummer->text()}; };

    // Keys typed at the table while the rows are made (held by the latch until then).
    auto sperre = std::make_unique<Fuellsperre>();
    ASSERT_TRUE(aufklappen());
    EXPECT_TRUE(picker->fuellt());
    EXPECT_EQ(picker->gruppenauswahl()->count(), 2);
    EXPECT_EQ(picker->gruppe(), 1);
    // Waits until the loop has turned three times with the fill still running, so the keys below
    // really arrive in the middle of it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runden >= 3; }, 30000));
    ASSERT_TRUE(picker->fuellt());
    waehlen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker; }, 30000));
    // Released after the picker is gone; the later fills run to their end without it.
    sperre.reset();
    const QStringList frueh = gewaehlt();
    EXPECT_TRUE(frueh.at(0).startsWith("Artikel ")) << frueh.at(0).toStdString();
    // The number belongs to the article picked.
    EXPECT_EQ(frueh.at(1), QStringLiteral("N%1").arg(Anzahl - frueh.at(0).mid(8).toInt()));
    EXPECT_EQ(k->materialauswahlGruppe(), 1);

    // The same keys once the rows are in pick the same article.
    nummer->clear();
    ASSERT_TRUE(aufklappen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->fuellt(); }, 30000));
    // The rows of the chosen group alone: the "Dübel" of group 0 must not be counted.
    EXPECT_EQ(picker->tabelle()->model()->rowCount(), Anzahl);
    waehlen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker; }, 30000));
    EXPECT_EQ(gewaehlt(), frueh);

    // Closed before the rows are in: nothing is picked, and the next click opens it anew.
    ASSERT_TRUE(aufklappen());
    EXPECT_TRUE(picker->fuellt());
    auswahlSchliessen(*f);
    EXPECT_FALSE(picker);
    EXPECT_FALSE(f->auswahlOffen());
    // Leaves time for leftover work of the closed picker, which must not change the fields.
    QTest::qWait(100);
    EXPECT_EQ(gewaehlt(), frueh);

    // A search typed right after the click, before the rows are in.
    runden = 0;
    ASSERT_TRUE(aufklappen());
    EXPECT_TRUE(picker->fuellt());
    QTest::mouseClick(picker->suche(), Qt::LeftButton);
    // Typed while rows are still being made; the text has to survive until the fill ends and the
    // search can apply.
    Tastatur::tippen(picker->suche(), "Artikel 04711");
    EXPECT_EQ(picker->suche()->text(), "Artikel 04711");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->fuellt(); }, 30000));
    QApplication::processEvents();
    EXPECT_GE(runden, 3);
    EXPECT_EQ(picker->suche()->text(), "Artikel 04711");
    EXPECT_EQ(picker->gruppe(), 1);
    QStringList treffer;
    for (int r = 0; r < picker->tabelle()->model()->rowCount(); ++r)
        treffer.append(picker->tabelle()->model()->index(r, 0).data().toString());
    // The words of the search match separately: 004711 contains "04711" although "Artikel 04711"
    // does not occur in it as one piece. With numbers up to 50000 the other hits are 047110 to
    // 047119, so eleven rows are expected, in rising order although the catalogue runs downwards.
    QStringList erwartet{"Artikel 004711"};
    for (int i = 0; i < 10; ++i) erwartet.append(QStringLiteral("Artikel 04711%1").arg(i));
    EXPECT_EQ(treffer, erwartet);

    // The pick after the fill reaches the report.
    picker->tabelle()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker->tabelle(), Qt::Key_Down);
    // The name is read before Return, since the picker and its model are gone afterwards.
    const QString zeile = picker->tabelle()
                              ->model()
                              ->index(picker->tabelle()->currentIndex().row(), 0)
                              .data()
                              .toString();
    QTest::keyClick(picker->tabelle(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker; }, 30000));
    EXPECT_EQ(bezeichnung->toPlainText(), zeile);
    EXPECT_EQ(k->suchtextMaterial(), "Artikel 04711");
    QTest::mouseClick(kind<QPushButton>(*f, "fertig"), Qt::LeftButton);
    ASSERT_FALSE(bericht->materialien()->isEmpty());
    const auto neu = bericht->materialien()->last();
    EXPECT_EQ(neu->bezeichnung(), zeile);
    // mid(8) cuts off "Artikel " and leaves the number, from which the catalogue index follows.
    EXPECT_EQ(neu->artikelnr(), QStringLiteral("N%1").arg(Anzahl - zeile.mid(8).toInt()));
    EXPECT_EQ(neu->verpackungseinheit(), "Stück");
}

TEST_F(MaterialfensterTest, BeschriftungsverlaufLoeschen) {
    auto f = oeffnen(nullptr);
    f->aktionTeilmengeAuswahl(3);
    // For a column label the input context is the table's header, not a line edit.
    EXPECT_EQ(f->eingabekontext(), kind<QTableWidget>(*f, "teilmengen")->horizontalHeader());
    EXPECT_TRUE(f->angebot().loeschbar);
    EXPECT_EQ(f->angebot().titel, "Überschrift");
    // Deletes one label from the history of column 3; the other one stays and can still be picked.
    f->loeschungStarten({"Höhe [m]"});
    EXPECT_EQ(*k->historieTeilmengeLaengeY(), QStringList{"Breite [m]"});
    f->auswahlFertig({"Breite [m]"}, "Br", 0);
    EXPECT_EQ(f->teilmengenspalte(3), "Breite [m]");
    EXPECT_EQ(k->suchtextTeilmengenueberschrift(), "Br");
    auswahlSchliessen(*f);
}

TEST_F(MaterialfensterTest, InfoPopover) {
    auto f = oeffnen(nullptr);
    QTest::mouseClick(kind<QPushButton>(*f, "infoMengeneinheit"), Qt::LeftButton);
    auto* popover = f->findChild<QFrame*>("infoPopover");
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    auto* text = popover->findChild<QTextEdit*>("infotext");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->size(), QSize(300, 150));
    EXPECT_TRUE(text->toPlainText().startsWith("Die Einheit gibt die Einheit der Mengenangabe an"));
    popover->close();
}

// Opening must answer 0 in both cases: first with a configuration but no current report, then with
// no active configuration at all.
TEST_F(MaterialfensterTest, OhneAktuellenBerichtOeffnetSichNichts) {
    k->setAktuellerBericht(nullptr);
    EXPECT_EQ(MaterialerfassungController::oeffnen(nullptr, "MaterialerfassungController", nullptr),
              0);
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    EXPECT_EQ(MaterialerfassungController::oeffnen(nullptr, "MaterialerfassungController", nullptr),
              0);
}

// QLabel by default renders text that looks like markup as rich text, so the window's labels have
// to be set to plain text for their content to appear as written.
TEST_F(MaterialfensterTest, BeschriftungenBleibenText) {
    auto f = oeffnen(nullptr);
    EXPECT_EQ(labelsMitRichText(*f), "");
}
