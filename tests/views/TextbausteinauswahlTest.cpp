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
#include <utility>

#include <QWindow>

#include "app/LeereSeite.h"
#include "model/Textbausteinzeilen.h"
#include "support/Fuellsperre.h"
#include "support/Klartext.h"
#include "support/Tastatur.h"
#include "views/Textbausteinauswahl.h"

namespace {

using Zeilen = QList<QStringList>;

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
        for (int c = 0; c < m->columnCount(); ++c) zeile.append(m->index(r, c).data().toString());
        zeilen.append(zeile);
    }
    return zeilen;
}

void selektieren(Textbausteinauswahl& a, const QList<int>& zeilen) {
    QItemSelectionModel* s = a.tabelle()->selectionModel();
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
    EXPECT_EQ(a.gruppen(), QStringList{""});
    EXPECT_EQ(a.gruppenauswahl()->count(), 1);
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
    for (int falsch : {5, 2, -1}) {
        a.setGruppe(falsch);
        EXPECT_EQ(a.gruppe(), 1);
        EXPECT_EQ(a.gruppenauswahl()->currentIndex(), 1);
    }
    // A refresh shows the first group again and drops the extra tabs.
    a.setGruppen({"Standard"});
    a.aktualisieren();
    EXPECT_EQ(a.gruppe(), 0);
    EXPECT_EQ(a.gruppenauswahl()->count(), 1);
}

TEST(TextbausteinauswahlTest, SortiertNachGebietsschemaUndZeigtFehlendeZellenLeer) {
    Textbausteinauswahl a;
    const Zeilen eigene{{"b", "2", "x"}, {"A"}, {"a", "1"}};
    a.setAuswahl({eigene});
    a.setSpaltennamen({"Text", "Preis", "Einheit"});
    a.aktualisieren();
    Zeilen erwartet{{"b", "2", "x"}, {"A", "", ""}, {"a", "1", ""}};
    const QCollator c{QLocale()};
    std::stable_sort(
        erwartet.begin(), erwartet.end(),
        [&](const QStringList& x, const QStringList& y) { return c.compare(x[0], y[0]) < 0; });
    EXPECT_EQ(gezeigt(a), erwartet);
    EXPECT_EQ(gezeigt(a).constFirst().constFirst(), "a");
    EXPECT_EQ(a.tabelle()->model()->headerData(1, Qt::Horizontal), "Preis");
}

TEST(TextbausteinauswahlTest, ZeilenhoeheNachZeilenzahl) {
    Textbausteinauswahl a;
    a.setAuswahl({{{"a", "eins\nzwei\ndrei"}, {"b", "ohne Umbruch"}}});
    a.setSpaltennamen({"A", "B"});
    a.aktualisieren();
    EXPECT_EQ(a.tabelle()->rowHeight(0), 54);
    EXPECT_EQ(a.tabelle()->rowHeight(1), 18);
}

TEST(TextbausteinauswahlTest, Spaltenbreiten) {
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
    EXPECT_EQ(popover->width(), 300);
    EXPECT_EQ(popover->height(), std::min(300, Textbausteinauswahl::hoeheUnter(feld)));

    // Done without a selection does nothing; a double click on a row picks it.
    a->aktionFertig();
    EXPECT_TRUE(delegat.gewaehlt.isEmpty());
    const QRect zelle = a->tabelle()->visualRect(a->tabelle()->model()->index(0, 0));
    QTest::mouseClick(a->tabelle()->viewport(), Qt::LeftButton, {}, zelle.center());
    QTest::mouseDClick(a->tabelle()->viewport(), Qt::LeftButton, {}, zelle.center());
    EXPECT_EQ(delegat.gewaehlt, (Zeilen{{"Huber", "7"}}));
    EXPECT_FALSE(popover->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popover);
    EXPECT_FALSE(a);
}

// A picker over 10,000 texts in no order, in its popover below a field: sorted as the locale
// compares (equal texts in their order, texts of several lines their height); the arrows,
// Page Down and Ctrl+End move the current row, the search narrows, and Return picks the row
// the keys came to.
TEST(TextbausteinauswahlTest, TausendeZeilenImPopoverTastaturUndWahl) {
    QLocale::setDefault(QLocale("de_DE"));
    QWidget fenster;
    auto* feld = new QLineEdit(&fenster);
    fenster.setGeometry(100, 100, 300, 100);
    feld->setGeometry(10, 10, 200, 22);
    fenster.show();
    const QStringList woerter = {"Übergang", "Müller", "älteres Teil", "Łukasz",
                                 "Sánchez",  "muller", "Zulauf",       "§ 4"};
    Zeilen zeilen;
    for (int i = 0; i < 10000; ++i) {
        const quint32 h = quint32(i) * 2654435761U;
        QString text = QStringLiteral("%1 %2").arg(woerter[h % woerter.size()]).arg(h % 500);
        if (h % 13 == 0) text += QStringLiteral("\nmit Anfahrt");
        zeilen.append({text, QString::number(i)});
    }
    Zeilen erwartet = zeilen;
    const QCollator collator{QLocale()};
    std::stable_sort(erwartet.begin(), erwartet.end(), [&](const auto& x, const auto& y) {
        return collator.compare(x.first(), y.first()) < 0;
    });

    Protokoll delegat;
    QPointer<Textbausteinauswahl> a = new Textbausteinauswahl;
    a->setAuswahl({zeilen});
    a->aktualisieren();
    a->setDelegate(&delegat);
    a->popoverZeigen(feld, 400);
    ASSERT_TRUE(a->popover());
    QTableView* t = a->tabelle();
    ASSERT_EQ(t->model()->rowCount(), 10000);
    for (int r = 0; r < 10000; ++r) {
        ASSERT_EQ(t->model()->index(r, 0).data().toString(), erwartet[r].first()) << r;
        ASSERT_EQ(t->rowHeight(r), erwartet[r].first().contains('\n') ? 36 : 18) << r;
    }

    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualRect(t->model()->index(0, 0)).center());
    QTest::keyClick(t, Qt::Key_Down);
    QTest::keyClick(t, Qt::Key_PageDown);
    const int nachSeite = t->currentIndex().row();
    EXPECT_GT(nachSeite, 5);
    EXPECT_LT(nachSeite, 40);
    QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(t->currentIndex().row(), 9999);
    QTest::keyClick(t, Qt::Key_Up);
    EXPECT_EQ(t->selectionModel()->selectedRows().size(), 1);

    // The search narrows to the rows holding every word; Return picks the current one.
    Tastatur::tippen(a->suche(), QStringLiteral("zulauf 1"));
    const int treffer = t->model()->rowCount();
    EXPECT_GT(treffer, 50);
    EXPECT_LT(treffer, 1250);
    // (The number, a cell of its own, is not shown: the picker has one column.)
    for (int r = 0; r < treffer; ++r)
        ASSERT_TRUE(t->model()->index(r, 0).data().toString().startsWith("Zulauf")) << r;
    // Searched in slices, found in the list's order: every match, none twice. A word may be
    // in any cell of a row, the number's too.
    QStringList erwarteteTreffer;
    for (const QStringList& zeile : erwartet)
        if (zeile.first().contains("zulauf", Qt::CaseInsensitive) &&
            (zeile.first().contains('1') || zeile.last().contains('1')))
            erwarteteTreffer.append(zeile.first());
    QStringList gezeigt;
    for (int r = 0; r < treffer; ++r) gezeigt.append(t->model()->index(r, 0).data().toString());
    EXPECT_EQ(gezeigt, erwarteteTreffer);
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(t, Qt::Key_Down);
    const QString gewaehlt = t->model()->index(1, 0).data().toString();
    QTest::keyClick(t, Qt::Key_Return);
    ASSERT_EQ(delegat.gewaehlt.size(), 1);
    EXPECT_EQ(delegat.gewaehlt.first().first(), gewaehlt);
    EXPECT_TRUE(zeilen.contains(delegat.gewaehlt.first()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(a);
}

// Rows set anew over a long list: the old rows go in slices between event-loop turns, and
// the new ones are there, sorted, at once and after the old ones are gone.
TEST(TextbausteinauswahlTest, NeueZeilenUeberLangerListeAlteGehenInScheiben) {
    Zeilen erste, zweite;
    for (int i = 0; i < 40000; ++i) {
        erste.append({QStringLiteral("alt %1").arg(i, 5, 10, QLatin1Char('0'))});
        zweite.append({QStringLiteral("neu %1").arg(39999 - i, 5, 10, QLatin1Char('0'))});
    }
    const Zeilen sortiert(zweite.crbegin(), zweite.crend());
    Textbausteinauswahl a;
    a.setAuswahl({erste});
    a.aktualisieren();
    a.setAuswahl({zweite});
    a.aktualisieren();
    EXPECT_TRUE(a.gibtFrei());
    const auto pruefen = [&] {
        QTableView* t = a.tabelle();
        ASSERT_EQ(t->model()->rowCount(), 40000);
        EXPECT_EQ(t->model()->index(0, 0).data().toString(), "neu 00000");
        EXPECT_EQ(t->model()->index(39999, 0).data().toString(), "neu 39999");
        EXPECT_EQ(a.getAuswahlGesamt(), QList<Zeilen>{sortiert});
    };
    pruefen();
    int runden = 0;
    while (a.gibtFrei() && runden < 1000) {
        QCoreApplication::processEvents();
        ++runden;
    }
    EXPECT_FALSE(a.gibtFrei());
    pruefen();
}

// A picker with nothing to pick (no rows, or only empty ones as an empty history reads back)
// does not open; the popover that would have held it goes.
TEST(TextbausteinauswahlTest, OhneAuswahlOeffnetKeinPopover) {
    QWidget fenster;
    auto* feld = new QLineEdit(&fenster);
    fenster.show();
    for (const QList<Textbausteinauswahl::Zeilenliste>& zeilen :
         {QList<Textbausteinauswahl::Zeilenliste>{},
          QList<Textbausteinauswahl::Zeilenliste>{{{QString()}}}}) {
        QPointer<Textbausteinauswahl> a = new Textbausteinauswahl;
        a->setAuswahl(zeilen);
        a->aktualisieren();
        a->popoverZeigen(feld, 250, 320);
        EXPECT_TRUE(!a->popover() || !a->popover()->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(a.isNull());
    }
}

TEST(TextbausteinauswahlTest, PopoverUeberDemFeldAmUnterenRand) {
    QWidget fenster;
    auto* feld = new QLineEdit(&fenster);
    const QRect schirm = fenster.screen()->geometry();
    fenster.setGeometry(schirm.x() + 50, schirm.bottom() - 80, 300, 60);
    feld->setGeometry(10, 10, 200, 22);
    fenster.show();
    auto* a = new Textbausteinauswahl;
    // A picker opens only with something to pick.
    a->setAuswahl({{{QStringLiteral("Meier")}}});
    a->aktualisieren();
    a->popoverZeigen(feld, 250, 320);
    QFrame* popover = a->popover();
    EXPECT_EQ(popover->size(), QSize(320, 250));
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
    selektieren(*a, {0, 2});
    a->aktionFertig();
    EXPECT_TRUE(delegat.gewaehlt.isEmpty());
    selektieren(*a, {2});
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
    selektieren(a, {0});
    a.aktionTabelleDoppelklick();
    a.aktionFertig();
    EXPECT_TRUE(delegat.gewaehlt.isEmpty());
}

TEST(TextbausteinauswahlTest, TextEinfuegenInTextansicht) {
    QPlainTextEdit tv;
    tv.setPlainText("abc");
    QTextCursor c = tv.textCursor();
    c.setPosition(1);
    c.setPosition(2, QTextCursor::KeepAnchor);
    tv.setTextCursor(c);
    Textbausteinauswahl::textEinfuegen("XYZ", &tv, true);
    EXPECT_EQ(tv.toPlainText(), "aXYZc");
    EXPECT_EQ(tv.textCursor().position(), 4);
    EXPECT_FALSE(tv.textCursor().hasSelection());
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
    a.suche()->setText("ab  cd");
    // Setting the text does not filter.
    EXPECT_EQ(gezeigt(a).size(), 3);
    a.aktionSuche();
    EXPECT_EQ(gezeigt(a), (Zeilen{{"xABx"}}));
    a.setGruppe(1);
    EXPECT_EQ(gezeigt(a), (Zeilen{{"abcd"}}));
    EXPECT_EQ(a.getAuswahlGesamt().at(0).size(), 3);
    a.suche()->setText("nirgends");
    a.aktionSuche();
    EXPECT_TRUE(gezeigt(a).isEmpty());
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
    Tastatur::tippen(a->suche(), "bert");
    EXPECT_EQ(gezeigt(*a), (Zeilen{{"Bert"}, {"Berta"}}));
    selektieren(*a, {1});
    a->aktionFertig();
    EXPECT_EQ(delegat.gewaehlt, (Zeilen{{"Berta"}}));
    EXPECT_EQ(a->auswahl(), a->getAuswahlGesamt());
    EXPECT_EQ(a->auswahl().at(0).size(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Editing, groups and the Edit menu

// An editable list page with its table focused.
struct Listenseite {
    explicit Listenseite(const QList<Zeilen>& gruppen, const QStringList& namen = {}) {
        a = new Textbausteinauswahl;
        a->setEditierbar(true);
        a->setLoeschbar(true);
        a->setGruppen(namen);
        a->setAuswahl(gruppen);
        a->setDelegate(&delegat);
        a->aktualisieren();
        fenster = std::make_unique<Fenster>(a);
    }
    Protokoll delegat;
    Textbausteinauswahl* a;
    std::unique_ptr<Fenster> fenster;
};

TEST(TextbausteinauswahlTest, NeuerEintragObenAuchBeiFilter) {
    Listenseite s({{{"Anna"}, {"Bert"}}});
    EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}, {"Anna"}, {"Bert"}}));
    auto* neu = s.a->tabelle()->findChild<QToolButton*>("neu");
    ASSERT_NE(neu, nullptr);
    s.a->suche()->setText("bert");
    s.a->aktionSuche();
    QTest::mouseClick(neu = s.a->tabelle()->findChild<QToolButton*>("neu"), Qt::LeftButton);
    EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}, {""}, {"Bert"}}));
    EXPECT_EQ(s.a->getAuswahlGesamt(), (QList<Zeilen>{{{""}, {"Anna"}, {"Bert"}}}));
    // The new row is selected and its first cell is being edited.
    EXPECT_EQ(s.a->tabelle()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(s.a->tabelle()->selectionModel()->selectedRows().constFirst().row(), 1);
    auto* editor = s.a->tabelle()->findChild<QPlainTextEdit*>("zelleneditor");
    ASSERT_NE(editor, nullptr);
    Tastatur::tippen(editor, "Carl");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(s.a->getAuswahlGesamt(), (QList<Zeilen>{{{"Carl"}, {"Anna"}, {"Bert"}}}));
    EXPECT_EQ(s.a->auswahl(), (QList<Zeilen>{{{"Carl"}, {"Bert"}}}));
}

// A long list still filling: "Neu" makes its row at once and its editor takes the keys as
// typed, a blank included; the rows made go in behind the new row, an editor still open there
// keeping its text and the focus. A search typed meanwhile filters the rows made, the new row
// staying shown as after the fill.
TEST(TextbausteinauswahlTest, NeuWaehrendDerFuellungMachtSeineZeileSofort) {
    constexpr int Anzahl = 20000;
    Zeilen ventile;
    for (int i = 0; i < Anzahl; ++i)
        ventile.append({QStringLiteral("Ventil %1").arg(Anzahl - 1 - i, 5, 10, QLatin1Char('0'))});
    const Zeilen sortiert(ventile.crbegin(), ventile.crend());
    const QString text = QStringLiteral("Ventil Zusatz 4");
    const struct {
        bool suche;       // "1999" typed into the search field before "Neu"
        bool zeilenende;  // Return typed before the rows come, or the editor still open
    } faelle[] = {{false, true}, {false, false}, {true, true}, {true, false}};

    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << "Suche " << f.suche << ", Return " << f.zeilenende);
        Fuellsperre sperre;
        Listenseite s({}, {"Standard", "Zubehör"});
        s.fenster->fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s.fenster->fenster));
        s.a->aktualisierenAus({Zeilenspeicher(ventile), Zeilenspeicher(Zeilen{{"Zange"}})});
        ASSERT_TRUE(s.a->fuellt());
        if (f.suche) {
            QTest::mouseClick(s.a->suche(), Qt::LeftButton);
            Tastatur::tippen(s.a->suche(), "1999");
        }
        QTest::mouseClick(s.a->tabelle()->findChild<QToolButton*>("neu"), Qt::LeftButton);
        // The row stands at once, its editor has the focus.
        EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}, {""}}));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->objectName(), "zelleneditor");
        Tastatur::tippen(editor, text);
        if (f.zeilenende) QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(s.a->fuellt());
        EXPECT_EQ(gezeigt(*s.a).value(1).value(0), f.zeilenende ? text : QString());

        sperre.oeffnen();
        QTRY_VERIFY_WITH_TIMEOUT(!s.a->fuellt(), 30000);
        Zeilen erwartet{{"<neu>"}, {text}};
        for (const QStringList& z : sortiert)
            if (!f.suche || z.constFirst().contains("1999")) erwartet.append(z);
        if (!f.zeilenende) {
            // Still in the editor, which takes the next keys.
            EXPECT_EQ(QApplication::focusWidget(), editor);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        EXPECT_EQ(gezeigt(*s.a), erwartet);
        EXPECT_EQ(s.a->getAuswahlGesamt(),
                  (QList<Zeilen>{Zeilen{{text}} + sortiert, Zeilen{{"Zange"}}}));
    }
}

TEST(TextbausteinauswahlTest, EditierenFuelltFehlendeZellenUndWandeltUmbrueche) {
    Listenseite s({{{"a"}, {"b"}}});
    s.a->setSpaltennamen({"Eins", "Zwei", "Drei"});
    s.a->aktualisieren();
    const QModelIndex zelle = s.a->tabelle()->model()->index(1, 2);
    s.a->tabelle()->setCurrentIndex(zelle);
    s.a->tabelle()->edit(zelle);
    auto* editor = s.a->tabelle()->findChild<QPlainTextEdit*>("zelleneditor");
    ASSERT_NE(editor, nullptr);
    editor->setPlainText("x\r\ny\rz");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(s.a->getAuswahlGesamt(), (QList<Zeilen>{{{"a", "", "x\ny\nz"}, {"b"}}}));
    EXPECT_EQ(s.a->tabelle()->model()->index(1, 2).data().toString(), "x\ny\nz");
    QCoreApplication::processEvents();
    EXPECT_EQ(s.a->tabelle()->rowHeight(1), 54);

    // Shift+Return starts a new line inside the cell.
    const QModelIndex b = s.a->tabelle()->model()->index(2, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.a->tabelle()->setCurrentIndex(b);
    s.a->tabelle()->edit(b);
    editor = s.a->tabelle()->findChild<QPlainTextEdit*>("zelleneditor");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    Tastatur::tippen(editor, "c");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(s.a->getAuswahlGesamt().at(0).at(1), QStringList{"b\nc"});
}

// Tab from a cell of several lines to the next row's cell: the row left takes its new height.
TEST(TextbausteinauswahlTest, TabInDieNaechsteZeileMisstDieVerlasseneZeile) {
    Listenseite s({{{"a"}, {"b"}}});
    s.a->tabelle()->setCurrentIndex(s.a->tabelle()->model()->index(1, 0));
    QTest::keyClick(s.a->tabelle(), Qt::Key_F2);
    auto* editor = s.a->tabelle()->findChild<QPlainTextEdit*>("zelleneditor");
    ASSERT_NE(editor, nullptr);
    for (const char* zeile : {"y", "z"}) {
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        Tastatur::tippen(editor, zeile);
    }
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.a->tabelle()->currentIndex(), s.a->tabelle()->model()->index(2, 0));
    EXPECT_EQ(s.a->getAuswahlGesamt().at(0).at(0), QStringList{"a\ny\nz"});
    EXPECT_EQ(s.a->tabelle()->rowHeight(1), 54);
}

// Tab and Shift+Tab after Return (the cell ended, the table focused) go on as while editing:
// to the next or previous cell, where typing edits it; past the last cell of the last row to
// a new row in editing; before the first cell nowhere. What is typed next is kept whole, and
// no key lands on the new-entry button.
TEST(TextbausteinauswahlTest, TabNachReturnBehaeltDieEingabe) {
    using Taste = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    const Taste vor{Qt::Key_Tab, Qt::NoModifier};
    const Taste zurueck{Qt::Key_Backtab, Qt::ShiftModifier};
    const Zeilen zonen{{"Zone A"}, {"Zone B"}};
    const struct {
        Zeilen vorher;
        // The cell ended with Return (in the new-entry row only made current), the key then,
        // the cell it reaches, what is typed there and the rows after a last Return.
        int zeile, spalte;
        Taste taste;
        int zielzeile, zielspalte;
        QString text;
        Zeilen ergebnis;
    } faelle[] = {
        {zonen, 1, 0, vor, 1, 1, "12,00", {{"Zone A", "12,00"}, {"Zone B"}}},
        {zonen, 1, 1, vor, 2, 0, "-Nord", {{"Zone A", ""}, {"Zone B-Nord"}}},
        {zonen, 2, 0, zurueck, 1, 1, "13,00", {{"Zone A", "13,00"}, {"Zone B"}}},
        {zonen, 2, 1, vor, 1, 0, "Zone C", {{"Zone C"}, {"Zone A"}, {"Zone B", ""}}},
        {zonen, 1, 0, zurueck, 1, 0, "-Ost", {{"Zone A-Ost"}, {"Zone B"}}},
        {{}, 0, 1, vor, 1, 0, "Zone C", {{"Zone C"}}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(QString("%1,%2 %3 %4")
                         .arg(f.zeile)
                         .arg(f.spalte)
                         .arg(f.taste.first == Qt::Key_Tab ? "Tab" : "Shift+Tab", f.text)
                         .toStdString());
        Listenseite s(QList<Zeilen>{f.vorher});
        s.a->setSpaltennamen({"Bezeichnung", "Pauschale/€"});
        s.a->aktualisieren();
        s.fenster->fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s.fenster->fenster));
        QTableView* t = s.a->tabelle();
        t->setFocus();
        t->setCurrentIndex(t->model()->index(f.zeile, f.spalte));
        if (f.zeile > 0) {
            QTest::keyClick(t, Qt::Key_F2);
            ASSERT_EQ(QApplication::focusWidget()->objectName(), "zelleneditor");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(QApplication::focusWidget(), t);
        QTest::keyClick(t, f.taste.first, f.taste.second);
        QCoreApplication::processEvents();
        EXPECT_EQ(t->currentIndex(), t->model()->index(f.zielzeile, f.zielspalte));
        for (const QChar c : f.text) {
            Tastatur::tippen(QApplication::focusWidget(), QString(c));
            QCoreApplication::processEvents();
        }
        EXPECT_NE(QApplication::focusWidget()->objectName(), "neu");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(s.a->getAuswahlGesamt(), QList<Zeilen>{f.ergebnis});
        EXPECT_TRUE(QApplication::focusWidget() == t ||
                    t->isAncestorOf(QApplication::focusWidget()));
    }
}

// Text with NUL pasted into a cell: the table never holds it (its file would read as
// damaged at the next start, and the whole table come back empty).
TEST(TextbausteinauswahlTest, EinfuegenInZelleOhneNul) {
    Listenseite s(QList<Zeilen>{Zeilen{{"Anna", "45,00"}}});
    const QModelIndex zelle = s.a->tabelle()->model()->index(1, 0);
    s.a->tabelle()->setCurrentIndex(zelle);
    s.a->tabelle()->edit(zelle);
    auto* editor = s.a->tabelle()->findChild<QPlainTextEdit*>("zelleneditor");
    ASSERT_NE(editor, nullptr);
    QApplication::clipboard()->setText(QStringLiteral("Ber") + QChar(0) + QStringLiteral("ta") +
                                       QChar(0));
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(s.a->getAuswahlGesamt(), (QList<Zeilen>{Zeilen{{"Berta", "45,00"}}}));
}

TEST(TextbausteinauswahlTest, LoeschenNimmtNurDieGewaehlteZeile) {
    Listenseite s({{{"gleich"}, {"gleich"}, {"x"}}});
    selektieren(*s.a, {1});
    ASSERT_TRUE(s.a->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    s.a->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(s.a->getAuswahlGesamt(), (QList<Zeilen>{{{"gleich"}, {"x"}}}));
    EXPECT_EQ(s.delegat.geloescht, (Zeilen{{"gleich"}}));

    // The new-entry row alone counts for nothing; with a data row only that row goes.
    selektieren(*s.a, {0});
    EXPECT_FALSE(s.a->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    EXPECT_FALSE(s.a->respondsToSelector(Bearbeitungsbefehl::Kopieren));
    selektieren(*s.a, {0, 2});
    s.a->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(s.a->getAuswahlGesamt(), (QList<Zeilen>{{{"gleich"}}}));
}

TEST(TextbausteinauswahlTest, LoeschenUndAusschneidenNurMitFokusUndLoeschbar) {
    Listenseite s({{{"a"}, {"b"}}});
    auto* anderes = new QLineEdit(&s.fenster->fenster);
    anderes->show();
    selektieren(*s.a, {1});
    anderes->setFocus();
    for (auto b : {Bearbeitungsbefehl::Loeschen, Bearbeitungsbefehl::Ausschneiden,
                   Bearbeitungsbefehl::Kopieren, Bearbeitungsbefehl::Einfuegen}) {
        EXPECT_FALSE(s.a->respondsToSelector(b));
        s.a->bearbeitungsbefehl(b);
    }
    EXPECT_EQ(s.a->getAuswahlGesamt().at(0).size(), 2);
    s.a->tabelle()->setFocus();
    s.a->setLoeschbar(false);
    EXPECT_FALSE(s.a->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    EXPECT_FALSE(s.a->respondsToSelector(Bearbeitungsbefehl::Ausschneiden));
    EXPECT_TRUE(s.a->respondsToSelector(Bearbeitungsbefehl::Kopieren));
}

TEST(TextbausteinauswahlTest, KopierenUndAusschneidenAlsTabulatortext) {
    Listenseite s({{{"a\tb", "c"}, {"einfach", "zwei Worte"}, {"z"}}});
    selektieren(*s.a, {1, 2});
    s.a->bearbeitungsbefehl(Bearbeitungsbefehl::Kopieren);
    const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(daten, nullptr);
    EXPECT_EQ(daten->formats(), QStringList{"text/plain"});
    EXPECT_EQ(daten->text(), "\"a\tb\"\tc\neinfach\tzwei Worte\n");
    selektieren(*s.a, {3});
    s.a->bearbeitungsbefehl(Bearbeitungsbefehl::Ausschneiden);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "z\n");
    EXPECT_EQ(s.delegat.geloescht, (Zeilen{{"z"}}));
    EXPECT_EQ(s.a->getAuswahlGesamt().at(0).size(), 2);
}

TEST(TextbausteinauswahlTest, EinfuegenErsetztGewaehlteUndHaengtAn) {
    const struct {
        QList<int> selektiert;
        QString text;
        Zeilen ergebnis;
        QList<int> danachSelektiert;
    } faelle[] = {
        {{}, "p\nq\n", {{"a"}, {"b"}, {"c"}, {"p"}, {"q"}}, {4, 5}},
        {{2}, "p\nq\nr\n", {{"a"}, {"c"}, {"p"}, {"q"}, {"r"}}, {3, 4, 5}},
        {{1, 2, 3}, "p\n", {{"b"}, {"c"}, {"p"}}, {3}},
        {{0, 1}, "\"x\ty\"\t\t\n", {{"b"}, {"c"}, {"x\ty"}}, {3}},
    };
    for (const auto& f : faelle) {
        Listenseite s({{{"a"}, {"b"}, {"c"}}});
        QGuiApplication::clipboard()->setText(f.text);
        selektieren(*s.a, f.selektiert);
        ASSERT_TRUE(s.a->respondsToSelector(Bearbeitungsbefehl::Einfuegen));
        s.a->bearbeitungsbefehl(Bearbeitungsbefehl::Einfuegen);
        EXPECT_EQ(s.a->getAuswahlGesamt().at(0), f.ergebnis) << f.text.toStdString();
        QList<int> sel;
        for (const QModelIndex& i : s.a->tabelle()->selectionModel()->selectedRows())
            sel.append(i.row());
        std::sort(sel.begin(), sel.end());
        EXPECT_EQ(sel, f.danachSelektiert) << f.text.toStdString();
    }
}

TEST(TextbausteinauswahlTest, EinfuegenVielerZeilenUeberVerstreuteAuswahl) {
    Zeilen zeilen;
    for (int i = 0; i < 600; ++i) zeilen.append({QStringLiteral("a%1").arg(i, 3, 10, QChar('0'))});
    Listenseite s({zeilen});
    // Every other row selected (300); 200 pasted rows replace the first 200 of them.
    QList<int> jedeZweite;
    for (int r = 1; r <= 600; r += 2) jedeZweite.append(r);
    selektieren(*s.a, jedeZweite);
    QString text;
    Zeilen neu;
    for (int i = 0; i < 200; ++i) {
        text += QStringLiteral("p%1\n").arg(i);
        neu.append({QStringLiteral("p%1").arg(i)});
    }
    QGuiApplication::clipboard()->setText(text);
    s.a->bearbeitungsbefehl(Bearbeitungsbefehl::Einfuegen);
    Zeilen erwartet;
    for (int i = 0; i < 600; ++i)
        if (i % 2 == 1 || i >= 400) erwartet.append(zeilen.at(i));
    erwartet += neu;
    EXPECT_EQ(s.a->getAuswahlGesamt().at(0), erwartet);
    QList<int> sel;
    for (const QModelIndex& i : s.a->tabelle()->selectionModel()->selectedRows())
        sel.append(i.row());
    std::sort(sel.begin(), sel.end());
    QList<int> letzte;
    for (int r = 401; r <= 600; ++r) letzte.append(r);
    EXPECT_EQ(sel, letzte);
}

TEST(TextbausteinauswahlTest, EinfuegenNurEditierbarUndOhneTextNichts) {
    Listenseite s({{{"a"}, {"b"}}});
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    EXPECT_FALSE(s.a->respondsToSelector(Bearbeitungsbefehl::Einfuegen));
    selektieren(*s.a, {1});
    s.a->paste();
    EXPECT_EQ(s.a->getAuswahlGesamt().at(0).size(), 2);
    EXPECT_TRUE(s.a->tabelle()->selectionModel()->selectedRows().isEmpty());
    QGuiApplication::clipboard()->setText("x\n");
    s.a->setEditierbar(false);
    EXPECT_FALSE(s.a->respondsToSelector(Bearbeitungsbefehl::Einfuegen));
}

TEST(TextbausteinauswahlTest, EinfuegenBeiFilterAuchInDieVolleListe) {
    Listenseite s({{{"Anna"}, {"Bert"}}});
    s.a->suche()->setText("anna");
    s.a->aktionSuche();
    QGuiApplication::clipboard()->setText("Zora\n");
    selektieren(*s.a, {1});
    s.a->paste();
    EXPECT_EQ(s.a->auswahl(), (QList<Zeilen>{{{"Zora"}}}));
    EXPECT_EQ(s.a->getAuswahlGesamt(), (QList<Zeilen>{{{"Bert"}, {"Zora"}}}));
}

TEST(TextbausteinauswahlTest, GruppenAnlegenUmbenennenLoeschen) {
    Listenseite s({{{"a"}}, {{"b"}}, {{"c"}}}, {"A", "B", "C"});
    s.a->setGruppe(2);
    s.a->gruppeLoeschen("Standard");
    EXPECT_EQ(s.a->gruppe(), 1);
    EXPECT_EQ(s.a->gruppen(), (QStringList{"A", "B"}));
    EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}, {"b"}}));
    s.a->setGruppe(0);
    s.a->gruppeLoeschen("Standard");
    EXPECT_EQ(s.a->gruppe(), 0);
    EXPECT_EQ(s.a->gruppen(), QStringList{"B"});
    EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}, {"b"}}));
    s.a->gruppeUmbenennen("Kabel");
    EXPECT_EQ(s.a->gruppen(), QStringList{"Kabel"});
    EXPECT_EQ(s.a->gruppenauswahl()->tabText(0), "Kabel");
    s.a->gruppeLoeschen("Standard");
    EXPECT_EQ(s.a->gruppen(), QStringList{"Standard"});
    EXPECT_EQ(s.a->getAuswahlGesamt(), QList<Zeilen>{{}});
    EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}}));
}

TEST(TextbausteinauswahlTest, NeueGruppeBleibtOhneTabBisZurAktualisierung) {
    Listenseite s({{{"a"}}}, {"Standard"});
    s.a->suche()->setText("a");
    s.a->aktionSuche();
    s.a->gruppeNeu("Kabel");
    EXPECT_EQ(s.a->gruppe(), 1);
    EXPECT_EQ(s.a->gruppenauswahl()->count(), 2);
    EXPECT_FALSE(s.a->gruppenauswahl()->tabBar()->isVisibleTo(s.a));
    EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}}));
    EXPECT_EQ(s.a->getAuswahlGesamt().size(), 2);
    s.a->aktualisieren();
    EXPECT_TRUE(s.a->gruppenauswahl()->tabBar()->isVisibleTo(s.a));
}

TEST(TextbausteinauswahlTest, VerlaufImPopoverMitEntfernTaste) {
    Protokoll delegat;
    auto* a = new Textbausteinauswahl;
    a->setLoeschbar(true);
    a->setAuswahl({{{"alt"}, {"neu"}}});
    a->aktualisieren();
    a->setDelegate(&delegat);
    QWidget fenster;
    auto* feld = new QLineEdit(&fenster);
    fenster.show();
    a->popoverZeigen(feld);
    a->tabelle()->setFocus();
    selektieren(*a, {0});
    QTest::keyClick(a->tabelle(), Qt::Key_Delete);
    EXPECT_EQ(delegat.geloescht, (Zeilen{{"alt"}}));
    EXPECT_EQ(a->getAuswahlGesamt(), (QList<Zeilen>{{{"neu"}}}));
    a->popover()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Watches the table and its header while a shown page is destroyed: the views are hidden
// after the page's own lists are gone, and must no longer reach a model that reads them.
struct Abbauwache : QObject {
    explicit Abbauwache(QTableView* t) : tabelle(t) {
        t->installEventFilter(this);
        t->horizontalHeader()->installEventFilter(this);
    }
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (abbau && ereignis->type() == QEvent::Hide && tabelle->model() != nullptr)
            modellErreichbar = true;
        return QObject::eventFilter(objekt, ereignis);
    }
    QTableView* tabelle;
    bool abbau = false;
    bool modellErreichbar = false;
};

TEST(TextbausteinauswahlTest, SichtbareSeiteZerstoertOhneZugriffAufIhreListen) {
    for (const bool editierbar : {false, true}) {
        auto* a = new Textbausteinauswahl;
        a->setEditierbar(editierbar);
        a->setSpaltennamen({"Bezeichnung", "Nummer"});
        a->setAuswahl({{{"Rohr", "1"}, {"Kabel", "2"}}});
        a->aktualisieren();
        a->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(a));
        Abbauwache wache(a->tabelle());
        wache.abbau = true;
        delete a;
        EXPECT_FALSE(wache.modellErreichbar) << editierbar;
    }
}

}  // namespace

TEST(TextbausteinauswahlTest, UeberschriftBleibtText) {
    Textbausteinauswahl a;
    EXPECT_EQ(labelsMitRichText(a), "");
    LeereSeite leer(QStringLiteral("<b>Seite</b>"));
    EXPECT_EQ(labelsMitRichText(leer), "");
}

namespace {

// The rows of the full list that match the search field's words, in its order.
Zeilen treffer(const Textbausteinauswahl& a) {
    const QStringList woerter = Textbausteinzeilen::suchwoerter(a.suche()->text());
    Zeilen zeilen{{"<neu>"}};
    for (const QStringList& zeile : a.getAuswahlGesamt().value(a.gruppe()))
        if (woerter.isEmpty() || Textbausteinzeilen::passt(zeile, woerter)) zeilen.append(zeile);
    return zeilen;
}

}  // namespace

// Keys typed one after the other narrow the search and widen it again, with rows edited and
// added between them: the table shows, after each key, the rows of the full list that match
// the whole text typed, in their order, as a search over all rows gives them.
TEST(TextbausteinauswahlTest, SucheNachJederTasteWieUeberAlleZeilen) {
    Listenseite s({{{"Kupferrohr 15", "m"},
                    {"Kupfermuffe", "Stück"},
                    {"Kupferrohr 22", "m"},
                    {"Stahlrohr 15", "m"},
                    {"Muffe", "Kupfer"},
                    {QString::fromUtf8("Übergang"), "KUP 2"}}});
    s.a->setSpaltennamen({"Bezeichnung", "Einheit"});
    s.a->aktualisieren();
    s.a->suche()->setFocus();
    const auto tippen = [&](const QString& text) {
        for (const QChar c : text) {
            Tastatur::tippen(s.a->suche(), QString(c));
            QApplication::processEvents();
            EXPECT_EQ(gezeigt(*s.a), treffer(*s.a)) << s.a->suche()->text().toStdString();
        }
    };
    tippen("ku");
    EXPECT_EQ(gezeigt(*s.a).size(), 6);
    // A row shown is edited so that it no longer matches: the next key's search drops it.
    const QModelIndex zelle = s.a->tabelle()->model()->index(2, 0);
    s.a->tabelle()->setCurrentIndex(zelle);
    s.a->tabelle()->edit(zelle);
    auto* editor = s.a->tabelle()->findChild<QPlainTextEdit*>("zelleneditor");
    ASSERT_NE(editor, nullptr);
    editor->setPlainText("Stahlmuffe");
    QTest::keyClick(editor, Qt::Key_Return);
    s.a->suche()->setFocus();
    tippen("p");
    EXPECT_EQ(s.a->getAuswahlGesamt().at(0).count(QStringList{"Stahlmuffe", "m"}), 1);
    EXPECT_FALSE(gezeigt(*s.a).contains(QStringList{"Stahlmuffe", "m"}));
    // Rows imported meanwhile stay in the full list and are searched like the others.
    s.a->zeilenAnhaengen({{"Kupferblech", "kg"}, {"Zink", "kg"}});
    ASSERT_EQ(s.a->getAuswahlGesamt().at(0).size(), 8);
    s.a->suche()->setFocus();
    tippen("fer ");
    tippen("2");
    EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}, {"Kupferrohr 22", "m"}}));
    tippen("\b\b\b\bf ");
    tippen("\b\b\b\b\b\b\b");
    EXPECT_EQ(gezeigt(*s.a).size(), 9);
}

// A fast typist over a long list: the keys that come together are all taken, and the search
// runs on their whole text before any key reaches the table.
TEST(TextbausteinauswahlTest, TastenInLangerListeAlleGenommenUndVorDerTabelleGesucht) {
    Zeilen zeilen;
    for (int i = 0; i < 20000; ++i)
        zeilen.append({QStringLiteral("Zeile %1").arg(i, 5, 10, QChar('0'))});
    zeilen.append(Zeilen{{"Kupferrohr 15"}, {"Kupfermuffe"}, {"Kupferrohr 22"}});
    Listenseite s({zeilen});
    QApplication::setActiveWindow(&s.fenster->fenster);
    s.a->suche()->setFocus();
    QWindow* fenster = s.fenster->fenster.windowHandle();
    ASSERT_NE(fenster, nullptr);
    // The keys, then Tab into the table and Down, handed over with no turn between them.
    Tastatur::tippenOhnePause(fenster, "Kupferrohr 2\t");
    EXPECT_EQ(s.a->suche()->text(), "Kupferrohr 2");
    // The table, or its new-entry row's button, which Tab from the field before reaches.
    EXPECT_TRUE(QApplication::focusWidget() == s.a->tabelle() ||
                s.a->tabelle()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}, {"Kupferrohr 22"}}));
    s.a->suche()->setFocus();
    QTest::keyClick(s.a->suche(), Qt::Key_End);
    Tastatur::tippenOhnePause(fenster, "\b\b1");
    EXPECT_EQ(s.a->suche()->text(), "Kupferrohr1");
    // The search runs once the keys that came are in.
    for (int i = 0; i < 10 && gezeigt(*s.a).size() != 1; ++i) QApplication::processEvents();
    EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}}));
    Tastatur::tippenOhnePause(fenster, "\b 1");
    for (int i = 0; i < 10 && gezeigt(*s.a).size() != 2; ++i) QApplication::processEvents();
    EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}, {"Kupferrohr 15"}}));
    // "Neu" right after keys: the new row stands above the rows of the whole text.
    Tastatur::tippenOhnePause(fenster, "5");
    QToolButton* neu = nullptr;
    for (auto* knopf : s.a->tabelle()->findChildren<QToolButton*>("neu"))
        if (knopf->isVisible()) neu = knopf;
    ASSERT_NE(neu, nullptr);
    QTest::mouseClick(neu, Qt::LeftButton);
    EXPECT_EQ(gezeigt(*s.a), (Zeilen{{"<neu>"}, {""}, {"Kupferrohr 15"}}));
    auto* editor = s.a->tabelle()->findChild<QPlainTextEdit*>("zelleneditor");
    ASSERT_NE(editor, nullptr);
    Tastatur::tippen(editor, "Blech");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(s.a->getAuswahlGesamt().at(0).size(), 20004);
    EXPECT_EQ(s.a->getAuswahlGesamt().at(0).first(), QStringList{"Blech"});
}

// A fast typist over a long list, whose search runs in slices: keys come in bursts, each
// burst right after a turn of the event loop, whatever the search has done by then. Every key
// is in the field in its order; the table shows, after every turn, the rows of a text that
// was in the field (the search's rows are shown in one step, never half of them); in the end
// it shows the rows of the whole text, and after Backspace over all of it every row again.
TEST(TextbausteinauswahlTest, SchnellesTippenUeberLangerListeEndetMitDenZeilenDesTextes) {
    Zeilen zeilen;
    for (int i = 0; i < 60000; ++i)
        zeilen.append({QStringLiteral("Rohr %1").arg(i % 997), QString::number(i),
                       i % 3 ? QStringLiteral("m") : QStringLiteral("Stück")});
    Listenseite s({zeilen});
    s.a->setSpaltennamen({"Bezeichnung", "Nummer", "Einheit"});
    s.a->aktualisieren();
    QApplication::setActiveWindow(&s.fenster->fenster);
    s.a->suche()->setFocus();
    QWindow* fenster = s.fenster->fenster.windowHandle();
    ASSERT_NE(fenster, nullptr);
    // Every text the field held, with the rows it gives.
    QList<Zeilen> moeglich{gezeigt(*s.a)};
    const auto schub = [&](const QString& tasten) {
        Tastatur::tippenOhnePause(fenster, tasten);
        moeglich.append(treffer(*s.a));
        QApplication::processEvents();
        EXPECT_TRUE(moeglich.contains(gezeigt(*s.a)))
            << s.a->suche()->text().toStdString() << " " << gezeigt(*s.a).size();
    };
    for (const QString& tasten :
         {QStringLiteral("Ro"), QStringLiteral("hr 1"), QStringLiteral("2"), QStringLiteral(" St"),
          QStringLiteral("\b\b m"), QStringLiteral(" 5")})
        schub(tasten);
    EXPECT_EQ(s.a->suche()->text(), "Rohr 12  m 5");
    for (int i = 0; i < 1000 && gezeigt(*s.a) != treffer(*s.a); ++i) QApplication::processEvents();
    EXPECT_EQ(gezeigt(*s.a), treffer(*s.a));
    EXPECT_GT(gezeigt(*s.a).size(), 1);

    schub(QString(20, QChar('\b')));
    EXPECT_EQ(s.a->suche()->text(), "");
    for (int i = 0; i < 1000 && gezeigt(*s.a).size() != 60001; ++i) QApplication::processEvents();
    EXPECT_EQ(gezeigt(*s.a), treffer(*s.a));
}
