/*
 * Drives the settings page for the custom selection fields through its widgets and checks what
 * arrives in the data model. A typical test fills the model, calls aktualisieren() to load the
 * page, acts on it as a user would, calls uebernehmen() and compares the model. The page counts
 * the fields from 0 and the model counts them from 1, so segment 2 on the page is field 3 in the
 * model. A second fixture builds on the first and repeats the list work with 3000 rows. The list
 * of linked configurations is global, so the tests that fill it empty it again.
 */
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>

#include "EinstellungsseitenTestHilfe.h"
#include "model/DatenmodellZusatzfelder.h"
#include "platform/widgets/Popover.h"
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"
#include "settings/SenkrechteBeschriftung.h"
#include "support/Tastatur.h"
#include "views/Segmentschalter.h"
#include "views/Zeilenlistenansicht.h"

namespace {

using Seite = KonfigurationAktiveElementeZusatzfelderController;

class Zusatzfelder : public EinstellungsseitenTest {
  protected:
    DatenmodellZusatzfelder& felder() { return *m->zusatzfelder(); }
    static Zeilenlistenansicht* liste(const Seite& seite) {
        return kind<Zeilenlistenansicht>(seite, "auswahlliste");
    }
    // Reads the first column from the item model, so it works without an editor being open. The
    // loop stops one short of rowCount() because the last row holds the "Neu" button: with two
    // entries rowCount() is 3 and rows 0 and 1 are read.
    static QStringList gezeigt(const Seite& seite) {
        auto* t = liste(seite);
        QStringList texte;
        for (int r = 0; r + 1 < t->rowCount(); ++r)
            texte.append(t->model()->index(r, 0).data().toString());
        return texte;
    }
    // The editor open on a row.
    static QLineEdit* zeile(const Seite& seite, int r) {
        // The cast gives null when the row's widget is no line edit, as with the "Neu" button, so
        // a caller has to test the result.
        return qobject_cast<QLineEdit*>(liste(seite)->cellWidget(r));
    }
    // Opens a row's editor with the caret at the end of its text.
    static QLineEdit* oeffnen(const Seite& seite, int r) {
        liste(seite)->bearbeiten(r);
        QLineEdit* feld = zeile(seite, r);
        // An ASSERT needs a function returning void. A missing editor is therefore recorded as a
        // failure here and the null pointer goes back to the caller.
        EXPECT_TRUE(feld) << r;
        if (feld) QTest::keyClick(feld, Qt::Key_End);
        return feld;
    }
    // A click on a row, through the window as a user clicks.
    static void klickAufZeile(const Seite& seite, int r) {
        auto* t = liste(seite);
        // The row has to be scrolled in before its rectangle is taken: the rectangle is relative
        // to the viewport, and for a row out of view the click would miss. The click goes to the
        // viewport because that is the widget in which a Qt item view receives the mouse.
        t->scrollTo(t->model()->index(r, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualRect(t->model()->index(r, 0)).center());
    }
    // k counts from 0 like the object names of the segments: 2 clicks "segment2", which is field 3
    // in the model.
    static void feldWaehlen(const Seite& seite, int k) {
        auto* schalter = kind<Segmentschalter>(seite, "aktuellesAuswahlelement");
        QTest::mouseClick(schalter->findChild<QWidget*>(QStringLiteral("segment%1").arg(k)),
                          Qt::LeftButton);
    }
};

TEST_F(Zusatzfelder, ListeSortiertUndSoZurueckgeschrieben) {
    // Entered out of order, and with further columns in one row, to show both the sorting and that
    // the columns not shown travel with their row.
    felder().setAuswahlliste(1, {{"Müller"}, {"Maier", "Spalte 2", "Spalte 3"}, {"Mayer"}});
    Seite seite;
    seite.aktualisieren();
    EXPECT_EQ(gezeigt(seite), (QStringList{"Maier", "Mayer", "Müller"}));
    // Only the first column is shown and edited.
    Tastatur::tippen(oeffnen(seite, 0), "s");
    // The editor on row 0 is still open, so the write-back has to commit its text as well.
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahlliste(1),
              (QList<QStringList>{{"Maiers", "Spalte 2", "Spalte 3"}, {"Mayer"}, {"Müller"}}));
}

TEST_F(Zusatzfelder, NeuHaengtEineLeereZeileAnDieBleibt) {
    felder().setAuswahlliste(1, {{"B"}, {"A"}});
    Seite seite;
    seite.aktualisieren();
    auto* tabelle = liste(seite);
    // Two entries and the button row.
    ASSERT_EQ(tabelle->rowCount(), 3);
    ASSERT_TRUE(qobject_cast<QPushButton*>(tabelle->cellWidget(2)));
    EXPECT_EQ(tabelle->cellWidget(2)->objectName(), "auswahl");
    // The click puts an empty entry at row 2 and the button moves down to row 3, so gezeigt() now
    // reads three rows.
    QTest::mouseClick(qobject_cast<QPushButton*>(tabelle->cellWidget(2)), Qt::LeftButton);
    EXPECT_EQ(gezeigt(seite), (QStringList{"A", "B", ""}));
    // Asks the window for its focus widget, not the application: the page is not shown in this
    // test, and QApplication::focusWidget() needs an active window.
    EXPECT_EQ(seite.window()->focusWidget(), zeile(seite, 2));
    EXPECT_EQ(tabelle->currentRow(), 2);
    seite.uebernehmen();
    // The empty entry is stored as a row with one empty text. It is neither dropped nor sorted to
    // the front.
    EXPECT_EQ(felder().auswahlliste(1), (QList<QStringList>{{"A"}, {"B"}, {""}}));
}

TEST_F(Zusatzfelder, BezeichnungUeberlebtFeldwechsel) {
    Seite seite;
    seite.aktualisieren();
    feldWaehlen(seite, 2);
    EXPECT_EQ(seite.letztesAuswahlelement(), 2);
    eintippen(seite, "auswahlBezeichnung", "Kolonne", false);
    feldWaehlen(seite, 6);
    // The name typed for index 2 must be on the page's label once another field is chosen,
    // although nothing has been written to the model yet.
    EXPECT_EQ(seite.beschriftung(2)->text(), "Kolonne");
    EXPECT_EQ(kind<QLineEdit>(seite, "auswahlBezeichnung")->text(), "");
    feldWaehlen(seite, 2);
    EXPECT_EQ(kind<QLineEdit>(seite, "auswahlBezeichnung")->text(), "Kolonne");
    seite.uebernehmen();
    // Index 2 on the page is field 3 here, and index 6 is field 7, whose name was never typed and
    // stays empty.
    EXPECT_EQ(felder().auswahllisteBezeichnung(3), "Kolonne");
    EXPECT_EQ(felder().auswahllisteBezeichnung(7), "");
    // A new refresh starts at field 1 again; the one after a save stays on the field the
    // user chose. Both show what the fields hold now.
    for (const bool nachSichern : {false, true}) {
        SCOPED_TRACE(nachSichern ? "nach dem Sichern" : "aktualisieren");
        // Both rounds start from index 6, so that staying there and jumping back to 0 give
        // different results.
        feldWaehlen(seite, 6);
        // Written past the page, straight into the model. If the refresh kept old page contents,
        // the old names would show up below.
        felder().setAuswahllisteBezeichnung(1, "Monteur");
        felder().setAuswahllisteBezeichnung(7, "Fahrzeug");
        if (nachSichern)
            seite.aktualisierenNachSichern();
        else
            seite.aktualisieren();
        const int feld = nachSichern ? 6 : 0;
        EXPECT_EQ(seite.letztesAuswahlelement(), feld);
        EXPECT_EQ(kind<Segmentschalter>(seite, "aktuellesAuswahlelement")->selectedSegment(), feld);
        EXPECT_EQ(kind<QLineEdit>(seite, "auswahlBezeichnung")->text(),
                  nachSichern ? "Fahrzeug" : "Monteur");
    }
}

TEST_F(Zusatzfelder, ZeilenbearbeitungBleibtInIhremFeld) {
    felder().setAuswahlliste(1, {{"Eins"}});
    felder().setAuswahlliste(2, {{"Zwei"}});
    Seite seite;
    seite.aktualisieren();
    QLineEdit* offen = oeffnen(seite, 0);
    Tastatur::tippen(offen, "x");
    // The editor on row 0 is open while the list changes under it. Field 2 has a row 0 too, so a
    // commit that came too late would turn "Zwei" into the edited text.
    feldWaehlen(seite, 1);
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahlliste(1), (QList<QStringList>{{"Einsx"}}));
    EXPECT_EQ(felder().auswahlliste(2), (QList<QStringList>{{"Zwei"}}));
}

TEST_F(Zusatzfelder, BeschriftungsfarbeFolgtDemSchalter) {
    Seite seite;
    seite.aktualisieren();
    // The field is off at the start, which the label shows in dark grey. Switching it on turns the
    // label black before anything is saved.
    EXPECT_EQ(seite.beschriftung(0)->farbe(), QColor(Qt::darkGray));
    klicken(seite, "auswahlAktiv");
    EXPECT_EQ(seite.beschriftung(0)->farbe(), QColor(Qt::black));
    // The model changes only with the write-back.
    EXPECT_FALSE(felder().auswahllisteAktiv(1));
    seite.uebernehmen();
    EXPECT_TRUE(felder().auswahllisteAktiv(1));
}

TEST_F(Zusatzfelder, SchriftGehtSofortInsModell) {
    Seite seite;
    seite.show();
    seite.aktualisieren();
    feldWaehlen(seite, 4);
    klicken(seite, "aktionSchrifteinstellungen");
    // The font editor is looked for in the page's own window first and then in the other top-level
    // windows, so the test does not depend on where it opens.
    auto* editor = seite.window()->findChild<SchrifteinstellungenController*>();
    if (!editor) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = w->findChild<SchrifteinstellungenController*>()) editor = e;
    }
    ASSERT_TRUE(editor);
    editor->findChild<QSlider*>("schriftgroesse")->setValue(14);
    editor->aktionFertig();
    // No uebernehmen() was called: unlike the other settings of the page, the font is in the model
    // once the editor is finished. Index 4 is field 5, and field 1 keeps its size 8, so the change
    // stays with the field chosen.
    EXPECT_EQ(felder().auswahllisteBezeichnungSchriftkonfiguration(5).schriftgroesse(), 14);
    EXPECT_EQ(felder().auswahllisteBezeichnungSchriftkonfiguration(1).schriftgroesse(), 8);
}

TEST_F(Zusatzfelder, DarstellungErstMitUebernahme) {
    Seite seite;
    seite.aktualisieren();
    auto* anzeige = kind<Segmentschalter>(seite, "auswahlelementanzeige");
    QTest::mouseClick(anzeige->findChild<QWidget*>("segment1"), Qt::LeftButton);
    // The display mode waits on the page for uebernehmen(), in contrast to the font above.
    EXPECT_EQ(felder().auswahlelementanzeige(), 0);
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahlelementanzeige(), 1);
}

TEST_F(Zusatzfelder, SchabloneninfoWoertlich) {
    const QString text = Seite::schabloneInfotext();
    EXPECT_TRUE(
        text.startsWith("Das Zusatzfeld kann mit Platzhaltern versehen werden. Ersetzt "
                        "werden folgende Platzhalter:\n\n%D - Datum\n"));
    EXPECT_TRUE(text.contains("\n%Afax - Fay\n%Amail - Mail\n"));
    EXPECT_TRUE(text.contains("\n%Ofax - Fay\n"));
    EXPECT_TRUE(text.endsWith("\n%Zsp - Spesen/Zone\n%Zp - Personalnummer\n\n"));
    // The comparisons above cover only parts of the text. The count of line breaks also notices a
    // line lost or doubled in between.
    EXPECT_EQ(text.count('\n'), 80);
    Seite seite;
    seite.show();
    seite.aktualisieren();
    klicken(seite, "schabloneInfo");
    QTextEdit* info = nullptr;
    // The popover is a window of its own and is searched among the top-level widgets. Visibility
    // is checked too, because a closed popover may still exist under the same name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "infoPopover" && w->isVisible())
            info = w->findChild<QTextEdit*>("infotext");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->toPlainText(), text);
    // The info button stays pressed as long as its popover is open.
    EXPECT_TRUE(kind<QPushButton>(seite, "schabloneInfo")->isChecked());
    // Closed here so that no visible "infoPopover" is left for the next test that searches for
    // one.
    info->window()->close();
}

TEST_F(Zusatzfelder, LoeschenNurFuerListenzeilenMitFokus) {
    felder().setAuswahlliste(1, {{"A"}, {"B"}});
    Seite seite;
    seite.aktualisieren();
    auto* tabelle = liste(seite);
    tabelle->setFocus();
    tabelle->clearSelection();
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    // Row 2 is the "Neu" row below the entries A and B. It can be selected, but there is no entry
    // behind it to delete.
    tabelle->selectRow(2);
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    tabelle->selectRow(0);
    EXPECT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    // With the focus in another field the Edit menu does not offer it.
    kind<QLineEdit>(seite, "auswahlBezeichnung")->setFocus();
    // Makes sure the focus really left the list, since the next check is about exactly that.
    ASSERT_EQ(seite.window()->focusWidget(), kind<QLineEdit>(seite, "auswahlBezeichnung"));
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    // Row 0 is still selected, so giving the focus back is enough for the command to be offered
    // again.
    tabelle->setFocus();
    ASSERT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(gezeigt(seite), QStringList{"B"});
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahlliste(1), (QList<QStringList>{{"B"}}));
}

// A click on a row selects it: the Edit menu's delete removes the clicked row.
TEST_F(Zusatzfelder, LoeschenDerAngeklicktenZeile) {
    felder().setAuswahlliste(1, {{"A"}, {"B"}});
    Seite seite;
    aktivZeigen(seite);
    seite.aktualisieren();
    klickAufZeile(seite, 0);
    // The click alone has to bring the focus to the list. Nothing calls setFocus() here, and
    // without the focus delete would not be offered.
    ASSERT_EQ(seite.window()->focusWidget(), liste(seite));
    EXPECT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(gezeigt(seite), QStringList{"B"});
    // The "Neu" row selected: nothing to delete.
    auto* tabelle = liste(seite);
    // With only "B" left, the button row has moved up from row 2 to row 1.
    tabelle->selectRow(1);
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahlliste(1), (QList<QStringList>{{"B"}}));
}

// Two configurations share the custom fields; each workspace keeps its page. An edit on one
// page is not overwritten by the other page when both write back on quit.
TEST_F(Zusatzfelder, VerknuepfteKonfigurationenUeberlebenDasBeenden) {
    auto k2 = neueKonfiguration(QStringLiteral("Werkstatt"));
    // The second configuration gets the fields of the first, so a change made through one is seen
    // through the other.
    k2->datenmodell()->setZusatzfelder(m->zusatzfelder());
    // The link is a global list of configurations, separate from the shared fields, and it is what
    // makes the page show "verknuepftMit".
    Datenmodell::datenmodell().anbindungenZusatzfelder() = {k, k2};
    Seite erste;
    Seite zweite;
    erste.aktualisieren();
    EXPECT_TRUE(kind(erste, "verknuepftMit")->isVisibleTo(&erste));
    erste.uebernehmen();
    Datenmodell::datenmodell().setAktiveApplikation(k2);
    zweite.aktualisieren();
    eintippen(zweite, "auswahlBezeichnung", "Gewerk", false);
    zweite.uebernehmen();
    // Quit: every workspace writes back.
    Datenmodell::datenmodell().setAktiveApplikation(k);
    // This page was loaded before the edit and still holds the empty name. Its write-back must not
    // put that over "Gewerk".
    erste.uebernehmen();
    zweite.uebernehmen();
    EXPECT_EQ(felder().auswahllisteBezeichnung(1), "Gewerk");
    EXPECT_EQ(k2->datenmodell()->zusatzfelder()->auswahllisteBezeichnung(1), "Gewerk");
    // Global state: what stays in here would link configurations in later tests.
    Datenmodell::datenmodell().anbindungenZusatzfelder().clear();
}

// A long selection list: thousands of rows, none with a widget of its own. The keyboard, the
// selection, adding, deleting and the write-back act as on a short list.
class LangeZusatzfeldliste : public Zusatzfelder {
  protected:
    static constexpr int kAnzahl = 3000;
    void SetUp() override {
        // The base has to run first, because it provides the configuration that felder() reads.
        Zusatzfelder::SetUp();
        QList<QStringList> zeilen;
        // Four digits with leading zeros make the text order equal to the number order, so after
        // sorting row 1234 still reads "Zeile 1234".
        for (int i = 0; i < kAnzahl; ++i)
            zeilen.append({QStringLiteral("Zeile %1").arg(i, 4, 10, QLatin1Char('0'))});
        felder().setAuswahlliste(1, zeilen);
    }
    // Hides the list version of the base class and reads a single row, so that a check does not
    // have to collect thousands of texts.
    static QString gezeigt(const Seite& seite, int r) {
        return liste(seite)->model()->index(r, 0).data().toString();
    }
    // Sends the key to the window, and Qt passes it on to whichever widget has the focus, as with
    // a real keyboard. The page must be shown already, since a widget has no window handle before
    // that.
    static void taste(Seite& seite, Qt::Key t, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(seite.windowHandle(), t, m);
    }
    // Reads the stored list, not the page, so it reflects edits only after a write-back.
    QString text(int r) { return felder().auswahlliste(1).at(r).value(0); }
    static QWidget* fokus() { return QApplication::focusWidget(); }
    // Widgets released with deleteLater() remain children until their delete event is handled.
    // These events are delivered first, otherwise closed editors would be counted. Only direct
    // children count, not the parts inside an editor.
    static qsizetype zeilenwidgets(const Seite& seite) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return liste(seite)->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
    }
};

TEST_F(LangeZusatzfeldliste, ZeigtAlleZeilenOhneWidgetJeZeile) {
    Seite& seite = gezeigteSeite<Seite>();
    auto* t = liste(seite);
    EXPECT_EQ(t->rowCount(), kAnzahl + 1);
    // Leaves room for the button and one open editor. A widget for each row would give 3001.
    EXPECT_LE(zeilenwidgets(seite), 2);
    EXPECT_EQ(gezeigt(seite, 0), "Zeile 0000");
    EXPECT_EQ(gezeigt(seite, 1234), "Zeile 1234");
    t->scrollToBottom();
    EXPECT_EQ(gezeigt(seite, kAnzahl - 1), "Zeile 2999");
    EXPECT_EQ(qobject_cast<QPushButton*>(t->cellWidget(kAnzahl))->text(), "Neu");
    EXPECT_LE(zeilenwidgets(seite), 2);
}

// Down walks the rows one by one, scrolling them into view and selecting them, Up walks back;
// an open editor is committed into its own row when the row is left. What is typed goes into
// the row reached.
TEST_F(LangeZusatzfeldliste, TastaturErreichtJedeZeile) {
    Seite& seite = gezeigteSeite<Seite>();
    auto* t = liste(seite);
    klickAufZeile(seite, 0);
    // F2 opens the editor and End moves the caret behind the text, so "a" is appended and does not
    // replace the row.
    taste(seite, Qt::Key_F2);
    taste(seite, Qt::Key_End);
    Tastatur::tippen(seite.windowHandle(), "a");
    for (int r = 1; r <= 60; ++r) {
        taste(seite, Qt::Key_Down);
        ASSERT_EQ(t->currentRow(), r);
        // After each step the list itself has the focus. The editor of row 0 was closed by the
        // first Down, and reaching a row does not open a new one.
        ASSERT_EQ(fokus(), t) << r;
        EXPECT_TRUE(t->selectionModel()->isRowSelected(r, {}));
        EXPECT_TRUE(t->visualRect(t->model()->index(r, 0)).intersects(t->viewport()->rect()));
    }
    // Typing on a row replaces its text, all of it selected when its editor opens.
    Tastatur::tippen(seite.windowHandle(), "Sechzig");
    // Leaving row 60 commits "Sechzig" there. The model confirms this further down.
    taste(seite, Qt::Key_Up);
    EXPECT_EQ(t->currentRow(), 59);
    // Starts on row 59, so the first of these 20 presses reaches row 60 and the last one row 79.
    for (int r = 60; r <= 79; ++r) taste(seite, Qt::Key_Down);
    EXPECT_EQ(t->currentRow(), 79);
    taste(seite, Qt::Key_F2);
    taste(seite, Qt::Key_End);
    Tastatur::tippen(seite.windowHandle(), "u");
    seite.uebernehmen();
    EXPECT_EQ(text(0), "Zeile 0000a");
    EXPECT_EQ(text(60), "Sechzig");
    // Rows 59 and 80 lie next to edited ones and must be unchanged, which shows that no commit
    // slipped by a row.
    EXPECT_EQ(text(59), "Zeile 0059");
    EXPECT_EQ(text(79), "Zeile 0079u");
    EXPECT_EQ(text(80), "Zeile 0080");
    EXPECT_LE(zeilenwidgets(seite), 2);
}

// "Neu" below thousands of rows and Tab past the list start a new row that takes what is
// typed; the Edit menu's delete removes the clicked row far down the list.
TEST_F(LangeZusatzfeldliste, NeuUndLoeschenAmEnde) {
    Seite& seite = gezeigteSeite<Seite>();
    auto* t = liste(seite);
    t->scrollToBottom();
    QTest::mouseClick(t->cellWidget(kAnzahl), Qt::LeftButton);
    // The 3000 entries, the new row and the button below it make 3002.
    ASSERT_EQ(t->rowCount(), kAnzahl + 2);
    ASSERT_TRUE(zeile(seite, kAnzahl));
    EXPECT_EQ(fokus(), zeile(seite, kAnzahl));
    EXPECT_EQ(t->currentRow(), kAnzahl);
    Tastatur::tippen(seite.windowHandle(), "Neu1");
    taste(seite, Qt::Key_Tab);
    ASSERT_EQ(t->rowCount(), kAnzahl + 3);
    ASSERT_TRUE(zeile(seite, kAnzahl + 1));
    EXPECT_EQ(fokus(), zeile(seite, kAnzahl + 1));
    Tastatur::tippen(seite.windowHandle(), "Neu2");

    // The editor holding "Neu2" is still open. Clicking another row has to commit it into its own
    // row before the deletion shifts the rows.
    klickAufZeile(seite, 1500);
    EXPECT_EQ(t->currentRow(), 1500);
    ASSERT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(t->rowCount(), kAnzahl + 2);
    EXPECT_EQ(gezeigt(seite, 1500), "Zeile 1501");
    seite.uebernehmen();
    const QList<QStringList> liste = felder().auswahlliste(1);
    // 3000 entries plus two new ones minus the deleted one. Rows behind 1500 have moved up by one,
    // so "Neu1" stands at 2999 and "Neu2" at 3000.
    ASSERT_EQ(liste.size(), kAnzahl + 1);
    EXPECT_EQ(liste.at(1499).value(0), "Zeile 1499");
    EXPECT_EQ(liste.at(1500).value(0), "Zeile 1501");
    EXPECT_EQ(liste.at(kAnzahl - 1).value(0), "Neu1");
    EXPECT_EQ(liste.at(kAnzahl).value(0), "Neu2");
}

// What is typed into a row stays through a field switch, the page being left and the quit's
// write-back, also when the row was scrolled out of view meanwhile.
TEST_F(LangeZusatzfeldliste, EingabeUeberlebtFeldwechselUndVerlassen) {
    Seite& seite = gezeigteSeite<Seite>();
    auto* t = liste(seite);
    klickAufZeile(seite, 2800);
    taste(seite, Qt::Key_F2);
    // Moves the row out of view while its editor is open. The keys that follow must still reach
    // that editor.
    t->scrollToTop();
    taste(seite, Qt::Key_End);
    Tastatur::tippen(seite.windowHandle(), "X");
    feldWaehlen(seite, 3);
    // Field 4 has no entries, so only the button row remains. The open text of row 2800 has to be
    // kept by now, since its row is gone from the list.
    EXPECT_EQ(t->rowCount(), 1);
    feldWaehlen(seite, 0);
    EXPECT_EQ(gezeigt(seite, 2800), "Zeile 2800X");
    klickAufZeile(seite, 2900);
    taste(seite, Qt::Key_F2);
    taste(seite, Qt::Key_End);
    Tastatur::tippen(seite.windowHandle(), "Y");
    // Hides the page with the editor of row 2900 still open, then writes back from the hidden
    // page.
    seite.hide();
    seite.uebernehmen();
    EXPECT_EQ(text(2800), "Zeile 2800X");
    EXPECT_EQ(text(2900), "Zeile 2900Y");
}

TEST_F(Zusatzfelder, VerknuepfungsanzeigeNurInDerGruppe) {
    auto k2 = neueKonfiguration(QStringLiteral("Werkstatt"));
    auto k3 = neueKonfiguration(QStringLiteral("Lager"));
    Seite seite;
    // A group exists, but the configuration shown by the page is not in it, so no link is
    // displayed.
    Datenmodell::datenmodell().anbindungenZusatzfelder() = {k2, k3};
    seite.aktualisieren();
    EXPECT_FALSE(kind(seite, "verknuepftMit")->isVisibleTo(&seite));
    // A group with the page's own configuration as its only member links it to nothing.
    Datenmodell::datenmodell().anbindungenZusatzfelder() = {k};
    seite.aktualisieren();
    EXPECT_FALSE(kind(seite, "verknuepftMit")->isVisibleTo(&seite));
    // Only now are both conditions met: the own configuration is in the group and is not alone
    // there. Its position in the list does not matter.
    Datenmodell::datenmodell().anbindungenZusatzfelder() = {k3, k};
    seite.aktualisieren();
    EXPECT_TRUE(kind(seite, "verknuepftMit")->isVisibleTo(&seite));
    Datenmodell::datenmodell().anbindungenZusatzfelder().clear();
}

}  // namespace
