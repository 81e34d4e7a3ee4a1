/*
 * Tests a picker for rows of text in groups: its tabs, sorting, row heights and column widths, the
 * popover it opens in, text insertion and the search. Rows usually go in through setAuswahl,
 * aktualisieren brings them into the table, and gezeigt reads the visible texts back from the
 * table's model. Choices are made with selektieren or with simulated mouse and key events and
 * arrive at a Protokoll, which keeps them for comparison. Where a popover is used, the picker
 * lives on the heap, because it is deleted along with the popover; those tests deliver the pending
 * DeferredDelete events themselves before they end.
 */
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Textbausteinauswahl.h"

namespace {

using Zeilen = QList<QStringList>;

// Each report is appended, so one comparison checks the rows and the number of reports: a row
// reported twice would appear twice.
struct Protokoll : TextbausteinauswahlDelegat {
    void textbausteinauswahlFertig(Textbausteinauswahl*, const QStringList& eintrag) override {
        gewaehlt.append(eintrag);
    }
    void loeschungStarten(Textbausteinauswahl*, const QStringList& eintrag) override {
        geloescht.append(eintrag);
    }
    Zeilen gewaehlt, geloescht;
};

// The texts the table shows, row by row (the new-entry row as "<neu>").
Zeilen gezeigt(const Textbausteinauswahl& a) {
    const QAbstractItemModel* m = a.tabelle()->model();
    Zeilen zeilen;
    for (int r = 0; r < m->rowCount(); ++r) {
        if (a.editierbar() && r == 0) {
            zeilen.append({"<neu>"});
            continue;
        }
        QStringList zeile;
        // A cell without data reads as an empty string, so a short row comes back at the full
        // column count: {"A"} in a table of three columns gives {"A", "", ""}.
        for (int c = 0; c < m->columnCount(); ++c) zeile.append(m->index(r, c).data().toString());
        zeilen.append(zeile);
    }
    return zeilen;
}

// The numbers are rows of the table as shown, after sorting and filtering, not places in the lists
// given to setAuswahl.
void selektieren(Textbausteinauswahl& a, const QList<int>& zeilen) {
    QItemSelectionModel* s = a.tabelle()->selectionModel();
    // Select only adds to what is selected, so rows from an earlier call would otherwise stay in.
    s->clearSelection();
    for (int r : zeilen)
        s->select(a.tabelle()->model()->index(r, 0),
                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// A picker in a shown window whose table has the focus.
struct Fenster {
    explicit Fenster(Textbausteinauswahl* a) : auswahl(a) {
        auto* layout = new QVBoxLayout(&fenster);
        layout->addWidget(a);
        fenster.resize(500, 400);
        fenster.show();
        a->tabelle()->setFocus();
    }
    QWidget fenster;
    Textbausteinauswahl* auswahl;
};

TEST(TextbausteinauswahlTest, GruppenUndTabs) {
    Textbausteinauswahl a;
    a.setAuswahl({{{"x"}}});
    a.aktualisieren();
    // Without setGruppen there is still one group, with an empty name.
    EXPECT_EQ(a.gruppen(), QStringList{""});
    EXPECT_EQ(a.gruppenauswahl()->count(), 1);
    // The picker is never shown here, so isVisible would be false in any case; isVisibleTo tells
    // whether the bar itself has been hidden.
    EXPECT_FALSE(a.gruppenauswahl()->tabBar()->isVisibleTo(&a));

    a.setGruppen({"Standard"});
    a.aktualisieren();
    EXPECT_EQ(a.gruppenauswahl()->count(), 1);
    EXPECT_FALSE(a.gruppenauswahl()->tabBar()->isVisibleTo(&a));

    a.setGruppen({"Standard", "Kabel"});
    a.setAuswahl({{{"s"}}, {{"k1"}, {"k2"}}});
    a.aktualisieren();
    EXPECT_EQ(a.gruppenauswahl()->count(), 2);
    EXPECT_TRUE(a.gruppenauswahl()->tabBar()->isVisibleTo(&a));
    EXPECT_EQ(a.gruppenauswahl()->tabPosition(), QTabWidget::South);
    EXPECT_EQ(a.gruppenauswahl()->tabText(0), "Standard");
    EXPECT_EQ(a.gruppenauswahl()->tabText(1), "Kabel");
    EXPECT_EQ(gezeigt(a), (Zeilen{{"s"}}));

    a.setGruppe(1);
    EXPECT_EQ(a.gruppe(), 1);
    EXPECT_EQ(gezeigt(a), (Zeilen{{"k1"}, {"k2"}}));
    // Two groups allow 0 and 1. One past the end, far past it and negative are all ignored, and
    // the group and the tab stay together at 1.
    for (int falsch : {5, 2, -1}) {
        a.setGruppe(falsch);
        EXPECT_EQ(a.gruppe(), 1);
        EXPECT_EQ(a.gruppenauswahl()->currentIndex(), 1);
    }
    // A refresh shows the first group again and drops the extra tabs.
    a.setGruppen({"Standard"});
    a.aktualisieren();
    // The lists of both groups are still set; the single name alone brings the picker back to one
    // tab.
    EXPECT_EQ(a.gruppe(), 0);
    EXPECT_EQ(a.gruppenauswahl()->count(), 1);
}

TEST(TextbausteinauswahlTest, SortiertNachGebietsschemaUndZeigtFehlendeZellenLeer) {
    Textbausteinauswahl a;
    // Rows of different length: the two short ones must be filled up to the three named columns.
    const Zeilen eigene{{"b", "2", "x"}, {"A"}, {"a", "1"}};
    a.setAuswahl({eigene});
    a.setSpaltennamen({"Text", "Preis", "Einheit"});
    a.aktualisieren();
    Zeilen erwartet{{"b", "2", "x"}, {"A", "", ""}, {"a", "1", ""}};
    // The expected order is computed with the locale's collator instead of being written out,
    // since the order of "a" and "A" depends on the locale.
    const QCollator c{QLocale()};
    std::stable_sort(
        erwartet.begin(), erwartet.end(),
        [&](const QStringList& x, const QStringList& y) { return c.compare(x[0], y[0]) < 0; });
    EXPECT_EQ(gezeigt(a), erwartet);
    // Rules out a plain comparison of character codes, which would put "A" (65) before "a" (97).
    EXPECT_EQ(gezeigt(a).constFirst().constFirst(), "a");
    EXPECT_EQ(a.tabelle()->model()->headerData(1, Qt::Horizontal), "Preis");
}

TEST(TextbausteinauswahlTest, ZeilenhoeheNachZeilenzahl) {
    Textbausteinauswahl a;
    a.setAuswahl({{{"a", "eins\nzwei\ndrei"}, {"b", "ohne Umbruch"}}});
    a.setSpaltennamen({"A", "B"});
    a.aktualisieren();
    // 18 pixels for each line, and the cell with the most lines decides: "a" has one line, its
    // neighbour three, so 3 * 18 = 54.
    EXPECT_EQ(a.tabelle()->rowHeight(0), 54);
    EXPECT_EQ(a.tabelle()->rowHeight(1), 18);
}

TEST(TextbausteinauswahlTest, Spaltenbreiten) {
    // All cases use a picker 500 wide. With three columns the later ones get 500 / 3 = 166,
    // rounded down. With six, 500 / 6 would be 83, yet each gets 125, so the table becomes wider
    // than the picker (300 + 5 * 125 = 925). A single column takes the full 500 and stretches.
    const struct {
        QStringList namen;
        QList<int> breiten;
        bool dehnen;
    } faelle[] = {
        {{"A", "B", "C"}, {300, 166, 166}, false},
        {{"A", "B", "C", "D", "E", "F"}, {300, 125, 125, 125, 125, 125}, false},
        {{"A"}, {500}, true},
    };
    for (const auto& f : faelle) {
        Textbausteinauswahl a;
        a.resize(500, 300);
        a.setSpaltennamen(f.namen);
        a.aktualisieren();
        for (int i = 0; i < f.breiten.size(); ++i)
            EXPECT_EQ(a.tabelle()->columnWidth(i), f.breiten[i]) << f.namen.size() << " " << i;
        EXPECT_EQ(a.tabelle()->horizontalHeader()->stretchLastSection(), f.dehnen);
    }
}

TEST(TextbausteinauswahlTest, WahlImPopoverMeldetZeileUndSchliesst) {
    QWidget fenster;
    auto* feld = new QLineEdit(&fenster);
    fenster.setGeometry(100, 100, 300, 100);
    feld->setGeometry(10, 10, 200, 22);
    fenster.show();

    Protokoll delegat;
    // QPointer turns null when its object is deleted, which lets the end of the test check that
    // the picker and the popover are really gone.
    QPointer<Textbausteinauswahl> a = new Textbausteinauswahl;
    a->setAuswahl({{{"Meier", "12"}, {"Huber", "7"}}});
    a->aktualisieren();
    a->setDelegate(&delegat);
    a->ueberschrift()->setText("Mitarbeiter");
    a->popoverZeigen(feld, 300);
    QPointer<QFrame> popover = a->popover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(popover->isVisible());
    EXPECT_TRUE(a->fertigKnopf()->isVisible());
    // Below the field, 1.2 times its width but at least 300.
    const QPoint unterFeld = feld->mapToGlobal(QPoint(0, feld->height()));
    EXPECT_EQ(popover->geometry().topLeft(), unterFeld);
    // The field is 200 wide, and 1.2 * 200 = 240 is below the minimum, so 300 applies.
    EXPECT_EQ(popover->width(), 300);
    // The requested height of 300 is an upper limit: less room below the field makes the popover
    // shorter.
    EXPECT_EQ(popover->height(), std::min(300, Textbausteinauswahl::hoeheUnter(feld)));

    // Done without a selection does nothing; a double click on a row picks it.
    a->aktionFertig();
    EXPECT_TRUE(delegat.gewaehlt.isEmpty());
    // Sorting puts Huber before Meier, so row 0 is the row passed in second. visualRect is in
    // viewport coordinates, which is why the clicks go to the viewport and not to the table.
    const QRect zelle = a->tabelle()->visualRect(a->tabelle()->model()->index(0, 0));
    QTest::mouseClick(a->tabelle()->viewport(), Qt::LeftButton, {}, zelle.center());
    QTest::mouseDClick(a->tabelle()->viewport(), Qt::LeftButton, {}, zelle.center());
    EXPECT_EQ(delegat.gewaehlt, (Zeilen{{"Huber", "7"}}));
    EXPECT_FALSE(popover->isVisible());
    // Objects given to deleteLater go only when their event is delivered. No event loop runs in
    // the test, so this is done by hand; before this call both pointers would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popover);
    EXPECT_FALSE(a);
}

TEST(TextbausteinauswahlTest, PopoverUeberDemFeldAmUnterenRand) {
    QWidget fenster;
    auto* feld = new QLineEdit(&fenster);
    const QRect schirm = fenster.screen()->geometry();
    // The field ends 32 pixels below the window's top, which is 80 above the screen's bottom, so
    // about 48 pixels remain: too few for a popover below it.
    fenster.setGeometry(schirm.x() + 50, schirm.bottom() - 80, 300, 60);
    feld->setGeometry(10, 10, 200, 22);
    fenster.show();
    auto* a = new Textbausteinauswahl;
    a->aktualisieren();
    a->popoverZeigen(feld, 250, 320);
    QFrame* popover = a->popover();
    // The third argument sets the width outright: 320, not 1.2 * 200 = 240.
    EXPECT_EQ(popover->size(), QSize(320, 250));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: the popover ends
    // exactly where the field begins.
    EXPECT_EQ(popover->geometry().bottom() + 1, feld->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_LT(Textbausteinauswahl::hoeheUnter(feld), 0);
    popover->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TextbausteinauswahlTest, ReturnUndFertigWaehlenNurEineZeile) {
    Protokoll delegat;
    auto* a = new Textbausteinauswahl;
    a->setAuswahl({{{"a"}, {"b"}, {"c"}}});
    a->aktualisieren();
    a->setDelegate(&delegat);
    QFrame* popover = a->createPopover();
    popover->show();
    // With two rows selected it would be open which one is meant, so nothing is reported and the
    // popover stays usable for the next attempt.
    selektieren(*a, {0, 2});
    a->aktionFertig();
    EXPECT_TRUE(delegat.gewaehlt.isEmpty());
    selektieren(*a, {2});
    // Return in the table picks the row just as the done button does.
    QTest::keyClick(a->tabelle(), Qt::Key_Return);
    EXPECT_EQ(delegat.gewaehlt, (Zeilen{{"c"}}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TextbausteinauswahlTest, DoppelklickOhnePopoverTutNichts) {
    Protokoll delegat;
    Textbausteinauswahl a;
    a.setAuswahl({{{"a"}}});
    a.aktualisieren();
    a.setDelegate(&delegat);
    // One row is selected and a delegate is set, so only the absence of a popover can be what
    // keeps both actions from reporting.
    selektieren(a, {0});
    a.aktionTabelleDoppelklick();
    a.aktionFertig();
    EXPECT_TRUE(delegat.gewaehlt.isEmpty());
}

TEST(TextbausteinauswahlTest, TextEinfuegenInTextansicht) {
    QPlainTextEdit tv;
    tv.setPlainText("abc");
    QTextCursor c = tv.textCursor();
    // Moving to 2 while the anchor stays at 1 selects the "b".
    c.setPosition(1);
    c.setPosition(2, QTextCursor::KeepAnchor);
    tv.setTextCursor(c);
    // With true the text replaces the selection and the cursor lands behind it, at 1 + 3 = 4.
    Textbausteinauswahl::textEinfuegen("XYZ", &tv, true);
    EXPECT_EQ(tv.toPlainText(), "aXYZc");
    EXPECT_EQ(tv.textCursor().position(), 4);
    EXPECT_FALSE(tv.textCursor().hasSelection());
    // With false the text goes to the end on a line of its own, wherever the cursor is: 5
    // characters, the line break and 3 more put the cursor at 9.
    Textbausteinauswahl::textEinfuegen("XYZ", &tv, false);
    EXPECT_EQ(tv.toPlainText(), "aXYZc\nXYZ");
    EXPECT_EQ(tv.textCursor().position(), 9);
    QTextEdit te;
    Textbausteinauswahl::textEinfuegen("XYZ", &te, true);
    EXPECT_EQ(te.toPlainText(), "XYZ");
    EXPECT_EQ(te.textCursor().position(), 3);
}

// Search

TEST(TextbausteinauswahlTest, SucheUeberAlleGruppen) {
    Textbausteinauswahl a;
    a.setGruppen({"Eins", "Zwei"});
    a.setAuswahl({{{"xABx", "ycd"}, {"ab"}, {"cd"}}, {{"abcd"}, {"nichts"}}});
    a.aktualisieren();
    // Two words with a double space between them. Each must occur somewhere in the row, in any
    // cell and in either case: "xABx" supplies ab and "ycd" supplies cd, while {"ab"} and {"cd"}
    // each lack one word.
    a.suche()->setText("ab  cd");
    // Setting the text does not filter.
    EXPECT_EQ(gezeigt(a).size(), 3);
    a.aktionSuche();
    EXPECT_EQ(gezeigt(a), (Zeilen{{"xABx"}}));
    // One search filters every group, so the second is already reduced when its tab is opened.
    a.setGruppe(1);
    EXPECT_EQ(gezeigt(a), (Zeilen{{"abcd"}}));
    // The full lists stay untouched behind the filter; all three rows of the first group are still
    // there.
    EXPECT_EQ(a.getAuswahlGesamt().at(0).size(), 3);
    a.suche()->setText("nirgends");
    a.aktionSuche();
    EXPECT_TRUE(gezeigt(a).isEmpty());
    // Blanks alone hold no word to look for, so this lifts the filter and the two rows of group 1
    // return.
    a.suche()->setText("   ");
    a.aktionSuche();
    EXPECT_EQ(gezeigt(a).size(), 2);
    EXPECT_EQ(a.auswahl(), a.getAuswahlGesamt());
}

TEST(TextbausteinauswahlTest, WahlBeiAktivemFilterStelltVolleListenHer) {
    Protokoll delegat;
    auto* a = new Textbausteinauswahl;
    a->setAuswahl({{{"Anna"}, {"Bert"}, {"Berta"}}});
    a->aktualisieren();
    a->setDelegate(&delegat);
    a->createPopover()->show();
    // Typed keys filter at once, without aktionSuche, unlike the setText of the search test above.
    QTest::keyClicks(a->suche(), "bert");
    EXPECT_EQ(gezeigt(*a), (Zeilen{{"Bert"}, {"Berta"}}));
    // Row 1 of the filtered table is Berta; in the full list it is Bert. The choice must therefore
    // be looked up in the filtered rows.
    selektieren(*a, {1});
    a->aktionFertig();
    EXPECT_EQ(delegat.gewaehlt, (Zeilen{{"Berta"}}));
    // The picker can still be read here, since its deletion waits for the posted event below.
    EXPECT_EQ(a->auswahl(), a->getAuswahlGesamt());
    EXPECT_EQ(a->auswahl().at(0).size(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
