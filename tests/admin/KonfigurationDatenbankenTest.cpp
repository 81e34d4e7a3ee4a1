#include <QCollator>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <vector>

#include "StammdatenTestHilfe.h"
#include "admin/KonfigurationDatenbanken.h"
#include "app/LeereSeite.h"
#include "model/DatenmodellMaterial.h"
#include "store/Navigationseintraege.h"
#include "store/RessourcenManager.h"
#include "support/Tastatur.h"

namespace {

using Zeilen = DatenmodellApplikation::Zeilenliste;

class KonfigurationDatenbankenTest : public StammdatenTest {
  protected:
    // The page a workspace shows for a navigation path.
    static KonfigurationDatenbanken* seite(Applikationsansicht& ansicht, const QString& pfad) {
        ansicht.navigation(pfad);
        return dynamic_cast<KonfigurationDatenbanken*>(ansicht.aktiveDetailansicht());
    }
    // The workspace shown as the active window.
    static void zeigen(Applikationsansicht& ansicht) {
        ansicht.resize(1000, 700);
        ansicht.show();
        ansicht.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ansicht));
    }
    // The list's page showing these rows: written once the page is shown (opening a list's
    // page may take its list up anew), and shown as written.
    KonfigurationDatenbanken* seiteMit(Applikationsansicht& ansicht, const Liste& l,
                                       const Zeilen& zeilen) {
        auto* s = seite(ansicht, l.pfad);
        if (!s) return nullptr;
        l.schreiben(*a->datenmodell(), zeilen);
        s->aktualisieren();
        return s;
    }
};

TEST_F(KonfigurationDatenbankenTest, JedeZeileDerGruppeDatenbankenZeigtIhreSeite) {
    Applikationsansicht ansicht(0);
    const auto zeilen = Navigationseintraege::konfigurationsliste(
        "Nord", -1, true,
        [](const QString& id) { return RessourcenManager::man()->textZuIdentifizierer(id); });
    bool inGruppe = false;
    QStringList pfade;
    for (const auto& z : zeilen) {
        if (z.kopf()) {
            inGruppe = z.beschriftung == QStringLiteral("Datenbanken");
            continue;
        }
        if (inGruppe) pfade.append(z.pfad);
    }
    ASSERT_EQ(pfade.size(), 5);
    QSet<QWidget*> gesehen;
    for (const QString& pfad : pfade) {
        ansicht.navigation(pfad);
        QWidget* s = ansicht.aktiveDetailansicht();
        ASSERT_TRUE(s) << pfad.toStdString();
        EXPECT_FALSE(dynamic_cast<LeereSeite*>(s)) << pfad.toStdString();
        EXPECT_TRUE(dynamic_cast<KonfigurationDatenbanken*>(s)) << pfad.toStdString();
        gesehen.insert(s);
    }
    EXPECT_EQ(gesehen.size(), 5);
}

TEST_F(KonfigurationDatenbankenTest, UeberschriftenUndSpalten) {
    a->datenmodell()->mitarbeiterauswahl()->append(
        {"Bauer", "45,00", "30,00", "0,30", "17", "b@x.de", "frei"});
    Applikationsansicht ansicht(0);
    auto* mitarbeiter = seite(ansicht, "Datenbanken/Mitarbeiter");
    ASSERT_TRUE(mitarbeiter);
    EXPECT_EQ(mitarbeiter->ueberschrift()->text(), "Mitarbeiter");
    EXPECT_EQ(kopfzeile(mitarbeiter->tabelle()),
              QStringList({"Name", "Arbeitszeitstunden-/AE-Satz/€", "Fahrzeitstunden-/AE-Satz/€",
                           "Fahrstreckenpauschale/€/km", "Personalnummer", "Mail"}));
    EXPECT_EQ(spalte(mitarbeiter->tabelle(), 5), QStringList{"b@x.de"});
    auto* fahrt = seite(ansicht, "Datenbanken/Fahrtpauschalen");
    ASSERT_TRUE(fahrt);
    EXPECT_EQ(fahrt->ueberschrift()->text(), "Fahrtpauschalen");
    EXPECT_EQ(kopfzeile(fahrt->tabelle()), QStringList({"Bezeichnung", "Pauschale/€"}));
    auto* arbeiten = seite(ansicht, "Datenbanken/Ausgeführte Arbeiten");
    ASSERT_TRUE(arbeiten);
    EXPECT_EQ(arbeiten->ueberschrift()->text(), a->datenmodell()->ueberschriftArbeitenAusgabe());
    EXPECT_EQ(arbeiten->tabelle()->model()->columnCount(), 1);
    // Surplus cells stay in the row.
    seite(ansicht, "Datenbanken/Material (Freitext)");
    EXPECT_EQ(a->datenmodell()->mitarbeiterauswahl()->first().size(), 7);
}

TEST_F(KonfigurationDatenbankenTest, VerlassenWaehrendDerSucheSpeichertAlleZeilenUndDenSuchtext) {
    const auto liste = a->datenmodell()->arbeitenauswahl();
    *liste = Zeilen{{"Zaun streichen"}, {"Dach decken"}, {"Rinne reinigen"}};
    a->datenmodell()->setSuchtextArbeiten("alt");
    Applikationsansicht ansicht(0);
    auto* s = seite(ansicht, "Datenbanken/Ausgeführte Arbeiten");
    ASSERT_TRUE(s);
    // The stored text is shown, not applied; the rows are sorted.
    EXPECT_EQ(s->suche()->text(), "alt");
    EXPECT_EQ(spalte(s->tabelle()),
              QStringList({"Dach decken", "Rinne reinigen", "Zaun streichen"}));
    s->suche()->clear();
    Tastatur::tippen(s->suche(), "DACH");
    EXPECT_EQ(spalte(s->tabelle()), QStringList({"Dach decken"}));
    zelleEditieren(s->tabelle(), 1, 0, "Dach neu decken");
    ansicht.navigation("Datenbanken/Mitarbeiter");
    EXPECT_EQ(a->datenmodell()->arbeitenauswahl(), liste);
    EXPECT_EQ(*liste, Zeilen({{"Dach neu decken"}, {"Rinne reinigen"}, {"Zaun streichen"}}));
    EXPECT_EQ(a->datenmodell()->suchtextArbeiten(), "DACH");

    // Deleting every row stores an empty table.
    s = seite(ansicht, "Datenbanken/Ausgeführte Arbeiten");
    s->tabelle()->setFocus();
    s->tabelle()->selectAll();
    ASSERT_TRUE(ansicht.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    ansicht.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    ansicht.navigation("Datenbanken/Mitarbeiter");
    EXPECT_TRUE(liste->isEmpty());
}

// A new entry nobody typed into is not stored (the tablets would get a blank line); one with
// its text is, and the rows are sorted anew when the page is shown again.
TEST_F(KonfigurationDatenbankenTest, LeererNeuerEintragWirdNichtGespeichert) {
    *a->datenmodell()->fahrtpauschalenauswahl() = Zeilen{{"Zone 1", "10,00"}};
    Applikationsansicht ansicht(0);
    auto* s = seite(ansicht, "Datenbanken/Fahrtpauschalen");
    ASSERT_TRUE(s);
    auto* neu = s->tabelle()->findChild<QToolButton*>("neu");
    ASSERT_TRUE(neu);
    QTest::mouseClick(neu, Qt::LeftButton);
    EXPECT_EQ(spalte(s->tabelle()), QStringList({"", "Zone 1"}));
    ansicht.navigation("Datenbanken/Mitarbeiter");
    EXPECT_EQ(*a->datenmodell()->fahrtpauschalenauswahl(), Zeilen({{"Zone 1", "10,00"}}));
    s = seite(ansicht, "Datenbanken/Fahrtpauschalen");
    EXPECT_EQ(spalte(s->tabelle()), QStringList({"Zone 1"}));
    QTest::mouseClick(s->tabelle()->findChild<QToolButton*>("neu"), Qt::LeftButton);
    zelleEditieren(s->tabelle(), 1, 0, "Zone 0");
    EXPECT_EQ(spalte(s->tabelle()), QStringList({"Zone 0", "Zone 1"}));
    zelleEditieren(s->tabelle(), 1, 0, "Zone 2");
    s = seite(ansicht, "Datenbanken/Fahrtpauschalen");
    EXPECT_EQ(spalte(s->tabelle()), QStringList({"Zone 1", "Zone 2"}));
    EXPECT_EQ(*a->datenmodell()->fahrtpauschalenauswahl(),
              Zeilen({{"Zone 2"}, {"Zone 1", "10,00"}}));
}

TEST_F(KonfigurationDatenbankenTest, VerknuepfteKonfigurationenBehaltenIhreEineListe) {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto geteilt = a->datenmodell()->mitarbeiterauswahl();
    *geteilt = Zeilen{{"Bauer"}};
    b->datenmodell()->setMitarbeiterauswahl(geteilt);
    dm.anbindungenMitarbeiter() = {b, a};

    Applikationsansicht ansichtA(0);
    auto* seiteA = seite(ansichtA, "Datenbanken/Mitarbeiter");
    ASSERT_TRUE(seiteA);
    EXPECT_FALSE(seiteA->verknuepftMit()->isHidden());
    QTest::mouseClick(seiteA->verknuepftMit(), Qt::LeftButton);
    ASSERT_TRUE(seiteA->popoverInfo());
    auto* text = seiteA->popoverInfo()->findChild<QTextEdit*>("infotext");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->toPlainText().endsWith("Dies sind:\n\nSüd\nNord\n"));
    // The page of Nord is left (its tab is left, the page stays its workspace's page) ...
    ansichtA.uebernehmen();

    // ... Süd edits the shared employees ...
    aktiv(b);
    Applikationsansicht ansichtB(0);
    auto* seiteB = seite(ansichtB, "Datenbanken/Mitarbeiter");
    ASSERT_TRUE(seiteB);
    EXPECT_EQ(spalte(seiteB->tabelle()), QStringList{"Bauer"});
    zelleEditieren(seiteB->tabelle(), 1, 0, "Becker");
    ansichtB.uebernehmen();

    // ... and at quit every workspace writes back: Nord's old rows must not come back.
    aktiv(b);
    ansichtB.uebernehmen();
    aktiv(a);
    ansichtA.uebernehmen();
    ansichtA.uebernehmen();
    EXPECT_EQ(*geteilt, Zeilen{{"Becker"}});
    EXPECT_EQ(a->datenmodell()->mitarbeiterauswahl(), geteilt);
    EXPECT_EQ(b->datenmodell()->mitarbeiterauswahl(), geteilt);

    // Not in the group, or alone in it: no indicator.
    dm.anbindungenMitarbeiter() = {b};
    seiteA = seite(ansichtA, "Datenbanken/Mitarbeiter");
    EXPECT_TRUE(seiteA->verknuepftMit()->isHidden());
}

TEST_F(KonfigurationDatenbankenTest, NachAustrittSchreibtDieSeiteNichtInDieGruppe) {
    const auto geteilt = a->datenmodell()->arbeitenauswahl();
    *geteilt = Zeilen{{"Dach decken"}};
    b->datenmodell()->setArbeitenauswahl(geteilt);
    Datenmodell::datenmodell().anbindungenAusgefuehrteArbeiten() = {a, b};
    Applikationsansicht ansicht(0);
    auto* s = seite(ansicht, "Datenbanken/Ausgeführte Arbeiten");
    ASSERT_TRUE(s);
    zelleEditieren(s->tabelle(), 1, 0, "Alt");
    // Nord leaves the group while its page is shown: it gets a copy of its own.
    Datenmodell::datenmodell().anbindungenAusgefuehrteArbeiten() = {b};
    a->datenmodell()->setArbeitenauswahl(std::make_shared<Zeilen>(*geteilt));
    ansicht.uebernehmen();
    EXPECT_EQ(*geteilt, Zeilen{{"Dach decken"}});
    EXPECT_EQ(*a->datenmodell()->arbeitenauswahl(), Zeilen{{"Dach decken"}});
}

// Tab ends the cell being edited and edits the next one, Shift+Tab the one before; what is typed
// in every cell stays, on the screen, in the configuration's table and in its file.
TEST_F(KonfigurationDatenbankenTest, TabWechseltDieZelleUndBehaeltDieEingabe) {
    a->datenmodell()->material()->materialauswahlGruppen() = {"Standard"};
    a->datenmodell()->material()->materialauswahl() = {{{"Dübel", "D-1"}}};
    *a->datenmodell()->mitarbeiterauswahl() = Zeilen{{"Bauer", "45,00"}};
    *a->datenmodell()->fahrtpauschalenauswahl() = Zeilen{{"Zone 1", "10,00"}};
    *a->datenmodell()->arbeitenauswahl() = Zeilen{{"Dach decken"}, {"Zaun"}};
    using Leser = std::function<Zeilen(const DatenmodellApplikation&)>;
    const struct {
        QString pfad;
        Leser zeilen;
        // The cell that Tab reaches from cell (1, 0), and what the table holds at the end.
        int zeile, spalte;
        Zeilen ergebnis;
    } faelle[] = {
        {"Datenbanken/Material",
         [](const DatenmodellApplikation& m) {
             return m.material()->materialauswahl().value(0).zeilen();
         },
         1, 1, Zeilen{{"Mutter", "A-100"}}},
        {"Datenbanken/Mitarbeiter",
         [](const DatenmodellApplikation& m) { return *m.mitarbeiterauswahl(); }, 1, 1,
         Zeilen{{"Mutter", "A-100"}}},
        {"Datenbanken/Fahrtpauschalen",
         [](const DatenmodellApplikation& m) { return *m.fahrtpauschalenauswahl(); }, 1, 1,
         Zeilen{{"Mutter", "A-100"}}},
        // One column: Tab goes on to the next row.
        {"Datenbanken/Ausgeführte Arbeiten",
         [](const DatenmodellApplikation& m) { return *m.arbeitenauswahl(); }, 2, 0,
         Zeilen{{"Mutter"}, {"A-100"}}},
    };

    Applikationsansicht ansicht(0);
    ansicht.resize(1000, 700);
    ansicht.show();
    ansicht.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ansicht));
    // Types over the text of the cell being edited, which must have the focus, and ends with
    // a key.
    const auto tippen = [](const QString& text, Qt::Key taste,
                           Qt::KeyboardModifiers umschalter = Qt::NoModifier) {
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_TRUE(fokus);
        ASSERT_EQ(fokus->objectName(), QStringLiteral("zelleneditor"));
        if (!text.isEmpty()) QTest::keyClick(fokus, Qt::Key_A, Qt::ControlModifier);
        Tastatur::tippen(fokus, text);
        QTest::keyClick(fokus, taste, umschalter);
        QApplication::processEvents();
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.pfad.toStdString());
        auto* s = seite(ansicht, f.pfad);
        ASSERT_TRUE(s);
        QTableView* t = s->tabelle();
        // A click on the first cell, F2 edits it.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualRect(t->model()->index(1, 0)).center());
        QTest::keyClick(t, Qt::Key_F2);
        tippen("Schraube", Qt::Key_Tab);
        EXPECT_EQ(t->currentIndex(), t->model()->index(f.zeile, f.spalte));
        tippen("A-100", Qt::Key_Return);
        EXPECT_EQ(t->model()->index(1, 0).data().toString(), "Schraube");
        EXPECT_EQ(t->model()->index(f.zeile, f.spalte).data().toString(), "A-100");

        // Shift+Tab goes back to the first cell, keeping what was typed in the second.
        ASSERT_EQ(t->currentIndex(), t->model()->index(f.zeile, f.spalte));
        QTest::keyClick(t, Qt::Key_F2);
        tippen("", Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(t->currentIndex(), t->model()->index(1, 0));
        tippen("Mutter", Qt::Key_Return);
        EXPECT_EQ(t->model()->index(1, 0).data().toString(), "Mutter");
        EXPECT_EQ(t->model()->index(f.zeile, f.spalte).data().toString(), "A-100");

        ansicht.navigation("Datenbanken/Material (Freitext)");
        EXPECT_EQ(f.zeilen(*a->datenmodell()), f.ergebnis);
    }

    const auto gelesen = gespeichertUndGelesen();
    for (const auto& f : faelle)
        EXPECT_EQ(f.zeilen(*gelesen->datenmodell()), f.ergebnis) << f.pfad.toStdString();
}

// Tab from the last cell of the last row starts a new row with its first cell in editing, as
// the new-entry button does, also when the cell was ended with Return before: what is typed
// next lands in it whole (no blank presses the button, no word is lost); Escape in it leaves
// no row behind, and no empty line reaches the table's file.
TEST_F(KonfigurationDatenbankenTest, TabHinterDieLetzteZelleBeginntEineNeueZeile) {
    // The keys that leave the last cell being edited, what is typed then, the key that ends
    // it and the row it leaves.
    const std::vector<Qt::Key> tab{Qt::Key_Tab}, returnTab{Qt::Key_Return, Qt::Key_Tab};
    const struct {
        std::vector<Qt::Key> verlassen;
        QString text;
        Qt::Key ende;
        std::optional<QStringList> neueZeile;
    } eingaben[] = {
        {tab, "Filter", Qt::Key_Return, QStringList{"Filter"}},
        {tab, "Neue Arbeit", Qt::Key_Return, QStringList{"Neue Arbeit"}},
        {tab, "Neue Arbeit", Qt::Key_Escape, std::nullopt},
        {tab, "", Qt::Key_Escape, std::nullopt},
        {returnTab, "Rohr", Qt::Key_Return, QStringList{"Rohr"}},
        {returnTab, "Neue Arbeit", Qt::Key_Return, QStringList{"Neue Arbeit"}},
        {returnTab, "Zone C", Qt::Key_Return, QStringList{"Zone C"}},
        {returnTab, "Neue Arbeit", Qt::Key_Escape, std::nullopt},
        {returnTab, "", Qt::Key_Escape, std::nullopt},
    };

    Applikationsansicht ansicht(0);
    ansicht.resize(1000, 700);
    ansicht.show();
    ansicht.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ansicht));
    // Keys go where the focus is, one by one, as the user's do.
    const auto taste = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    const auto tippen = [](const QString& text) {
        for (const QChar c : text) {
            Tastatur::tippen(QApplication::focusWidget(), QString(c));
            QApplication::processEvents();
        }
    };
    for (const auto& l : listen()) {
        for (const auto& e : eingaben) {
            SCOPED_TRACE(QString(l.pfad + " / " + e.text).toStdString() + " " +
                         std::to_string(e.verlassen.size()) + " " + std::to_string(int(e.ende)));
            // A first cell that only this list's file holds.
            const QString zaun = QStringLiteral("Zaun%1x").arg(&l - listen().data());
            // A text in every column, so that no edit pads the row with empty cells.
            const Zeilen vorher{{zaun, "45,00", "30,00", "0,30", "17", "b@x.de", "frei"}};
            auto* s = seite(ansicht, l.pfad);
            ASSERT_TRUE(s);
            // Written once the page is shown (opening a list's page may take its list up
            // anew), and shown as written.
            l.schreiben(*a->datenmodell(), vorher);
            s->aktualisieren();
            QTableView* t = s->tabelle();
            const QModelIndex letzte = t->model()->index(1, t->model()->columnCount() - 1);
            t->setFocus();
            t->setCurrentIndex(letzte);
            QTest::keyClick(t, Qt::Key_F2);
            ASSERT_EQ(QApplication::focusWidget()->objectName(), "zelleneditor");
            for (const Qt::Key k : e.verlassen) taste(k);
            tippen(e.text);
            taste(e.ende);

            Zeilen erwartet = vorher;
            if (e.neueZeile) erwartet.prepend(*e.neueZeile);
            QStringList gezeigt;
            for (const QStringList& z : erwartet) gezeigt.append(z.first());
            EXPECT_EQ(spalte(t), gezeigt);
            // The focus stays in the list, on a cell, not on the new-entry button.
            EXPECT_TRUE(t->isAncestorOf(QApplication::focusWidget()) ||
                        QApplication::focusWidget() == t);
            EXPECT_NE(QApplication::focusWidget()->objectName(), "neu");
            EXPECT_TRUE(t->currentIndex().isValid());
            ansicht.navigation("Datenbanken/Mitarbeiter" == l.pfad ? "Datenbanken/Fahrtpauschalen"
                                                                   : "Datenbanken/Mitarbeiter");
            EXPECT_EQ(l.lesen(*a->datenmodell()), erwartet);
            EXPECT_EQ(l.lesen(*gespeichertUndGelesen()->datenmodell()), erwartet);
            // The table's file: no empty line.
            int dateien = 0;
            for (QDirIterator it(a->pfad(), QDir::Files, QDirIterator::Subdirectories);
                 it.hasNext();) {
                QFile f(it.next());
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const QByteArray inhalt = f.readAll();
                if (!inhalt.contains(zaun.toUtf8())) continue;
                ++dateien;
                QByteArray zeilen = inhalt;
                zeilen.replace("\r\n", "\n").replace('\r', '\n');
                EXPECT_FALSE(zeilen.startsWith('\n') || zeilen.contains("\n\n")) << inhalt.data();
            }
            EXPECT_EQ(dateien, 1);
        }
    }
}

// Space on a cell of any list that is not being edited opens its editor with the text as it
// was: Return or a click on another row then leave the text unchanged on the screen, in the
// table and in its file (no blank nobody sees). Every other key typed on a cell still lands in
// the editor.
TEST_F(KonfigurationDatenbankenTest, LeertasteAufDerZelleAendertDenTextNicht) {
    struct Taste {
        Qt::Key taste;
        QString text;
        Qt::KeyboardModifiers umschalter = Qt::NoModifier;
    };
    const Taste leer{Qt::Key_Space, " "}, x{Qt::Key_X, "x"};
    const Taste umschaltLeer{Qt::Key_Space, " ", Qt::ShiftModifier};
    // AltGr+Space on a German keyboard.
    const Taste geschuetzt{Qt::Key_nobreakspace, QString(QChar(0x00A0))};
    enum class Ende { Return, Klick };
    const struct {
        std::vector<Taste> tasten;
        Ende ende;
        QString ergebnis;
    } faelle[] = {
        {{leer}, Ende::Return, "Anna Berg"},
        {{leer}, Ende::Klick, "Anna Berg"},
        {{umschaltLeer}, Ende::Return, "Anna Berg"},
        {{geschuetzt}, Ende::Return, "Anna Berg"},
        {{leer, x}, Ende::Return, "Anna Bergx"},
        {{x}, Ende::Return, "Anna Bergx"},
        {{x}, Ende::Klick, "Anna Bergx"},
    };

    Applikationsansicht ansicht(0);
    ASSERT_NO_FATAL_FAILURE(zeigen(ansicht));
    for (const auto& l : listen()) {
        for (const auto& f : faelle) {
            SCOPED_TRACE(QString("%1 / %2 Tasten / %3")
                             .arg(l.pfad)
                             .arg(f.tasten.size())
                             .arg(f.ergebnis)
                             .toStdString());
            const Zeilen vorher{{"Anna Berg", "45,00"}, {"Bert", "30,00"}};
            auto* s = seiteMit(ansicht, l, vorher);
            ASSERT_TRUE(s);
            QTableView* t = s->tabelle();
            // A click on the cell: the table has the focus, the cell is current, nothing edits.
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                              t->visualRect(t->model()->index(1, 0)).center());
            ASSERT_EQ(QApplication::focusWidget(), t);
            ASSERT_EQ(t->currentIndex(), t->model()->index(1, 0));
            for (const Taste& k : f.tasten) {
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), k.taste, k.text,
                                    k.umschalter);
                QApplication::processEvents();
            }
            // The editor is open and shows what the cell will hold.
            auto* editor = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->objectName(), "zelleneditor");
            EXPECT_EQ(editor->toPlainText(), f.ergebnis);
            if (f.ende == Ende::Return)
                QTest::keyClick(editor, Qt::Key_Return);
            else
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                  t->visualRect(t->model()->index(2, 0)).center());
            QApplication::processEvents();
            EXPECT_EQ(spalte(t), QStringList({f.ergebnis, "Bert"}));

            ansicht.navigation("Datenbanken/Mitarbeiter" == l.pfad ? "Datenbanken/Fahrtpauschalen"
                                                                   : "Datenbanken/Mitarbeiter");
            Zeilen erwartet = vorher;
            erwartet[0][0] = f.ergebnis;
            EXPECT_EQ(l.lesen(*a->datenmodell()), erwartet);
            EXPECT_EQ(l.lesen(*gespeichertUndGelesen()->datenmodell()), erwartet);
        }
    }
}

// The keys that move in the table keep the focus in it when they reach the new-entry row: the
// letters typed next search the rows as anywhere in the table, and Space makes no row. (The
// new-entry button is reached with Tab from the search field: NeueZeileTest.)
TEST_F(KonfigurationDatenbankenTest, PfeiltastenAufDieNeuZeileLassenDenFokusInDerTabelle) {
    const struct {
        Qt::Key taste;
        Qt::KeyboardModifiers umschalter;
    } faelle[] = {
        {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_PageUp, Qt::NoModifier},
    };

    Applikationsansicht ansicht(0);
    ASSERT_NO_FATAL_FAILURE(zeigen(ansicht));
    for (const auto& l : listen()) {
        for (const auto& f : faelle) {
            SCOPED_TRACE(QString("%1 / %2").arg(l.pfad).arg(int(f.taste)).toStdString());
            const Zeilen vorher{{"Anna Berg", "45,00"}, {"Bert", "30,00"}};
            auto* s = seiteMit(ansicht, l, vorher);
            ASSERT_TRUE(s);
            QTableView* t = s->tabelle();
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                              t->visualRect(t->model()->index(2, 0)).center());
            ASSERT_EQ(QApplication::focusWidget(), t);
            QTest::keyClick(t, Qt::Key_Up);
            ASSERT_EQ(t->currentIndex().row(), 1);
            QTest::sendKeyEvent(QTest::Click, t, f.taste, QString(), f.umschalter);
            QApplication::processEvents();
            EXPECT_EQ(t->currentIndex().row(), 0);
            EXPECT_EQ(QApplication::focusWidget(), t);

            // Space and a letter there: no new row, no text changed, the focus in the table.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            Tastatur::tippen(QApplication::focusWidget(), "B");
            QApplication::processEvents();
            EXPECT_TRUE(QApplication::focusWidget() == t ||
                        t->isAncestorOf(QApplication::focusWidget()));
            EXPECT_NE(QApplication::focusWidget()->objectName(), "neu");
            EXPECT_EQ(spalte(t), QStringList({"Anna Berg", "Bert"}));

            ansicht.navigation("Datenbanken/Mitarbeiter" == l.pfad ? "Datenbanken/Fahrtpauschalen"
                                                                   : "Datenbanken/Mitarbeiter");
            EXPECT_EQ(l.lesen(*a->datenmodell()), vorher);
        }
    }
}

// Travel allowances: a click or a double click on the amount of a row keeps its name in view,
// on the screen and in the file, after Return, after Escape and after the page is left and
// shown again.
TEST_F(KonfigurationDatenbankenTest, KlickAufDiePauschaleLaesstDenNamenStehen) {
    Applikationsansicht ansicht(0);
    ansicht.resize(1000, 700);
    ansicht.show();
    ansicht.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ansicht));
    for (const bool doppelt : {true, false}) {
        for (const Qt::Key ende : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::to_string(doppelt) + " " + std::to_string(int(ende)));
            *a->datenmodell()->fahrtpauschalenauswahl() = Zeilen{{"Zone A", "13,00"}};
            auto* s = seite(ansicht, "Datenbanken/Fahrtpauschalen");
            ASSERT_TRUE(s);
            QTableView* t = s->tabelle();
            const QModelIndex name = t->model()->index(1, 0);
            // The name's text begins inside the table.
            const auto nameSichtbar = [&] {
                const QRect r = t->visualRect(name);
                return r.left() >= 0 && r.left() < t->viewport()->width() &&
                       t->viewport()->rect().intersects(r) && name.data().toString() == "Zone A";
            };
            ASSERT_TRUE(nameSichtbar());
            const QPoint preis = t->visualRect(t->model()->index(1, 1)).center();
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, preis);
            if (doppelt) {
                QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, preis);
                EXPECT_EQ(QApplication::focusWidget()->objectName(), "zelleneditor");
            }
            EXPECT_TRUE(nameSichtbar());
            // Past the view's delayed scrolling after a click.
            QTest::qWait(QApplication::doubleClickInterval() + 200);
            EXPECT_TRUE(nameSichtbar());
            QTest::keyClick(QApplication::focusWidget(), ende);
            QApplication::processEvents();
            EXPECT_TRUE(nameSichtbar());
            ansicht.navigation("Datenbanken/Mitarbeiter");
            EXPECT_EQ(*a->datenmodell()->fahrtpauschalenauswahl(), Zeilen({{"Zone A", "13,00"}}));
            s = seite(ansicht, "Datenbanken/Fahrtpauschalen");
            EXPECT_EQ(s->tabelle(), t);
            EXPECT_TRUE(nameSichtbar());
        }
    }
    ansicht.navigation("Datenbanken/Mitarbeiter");
    const auto gelesen = gespeichertUndGelesen();
    EXPECT_EQ(*gelesen->datenmodell()->fahrtpauschalenauswahl(), Zeilen({{"Zone A", "13,00"}}));
}

// Every list page with thousands of rows in no order: they show sorted by the first cell as
// the locale compares (equal ones in their order, rows of several lines their height), and
// the keys, the selection, the Edit menu, typing into a cell and the write-back do what they
// do on a short list.
TEST_F(KonfigurationDatenbankenTest, TausendeZeilenTastaturAuswahlUndZurueckschreiben) {
    const QStringList woerter = {"Übergang", "Müller", "älteres Teil", "Łukasz",      "Sánchez",
                                 "muller",   "Zulauf", "§ 4",          "Österr. Norm"};
    // Enough rows for the sort to share its work among threads.
    constexpr int anzahl = 10000;
    for (const Liste& liste : listen()) {
        if (liste.pfad == QStringLiteral("Datenbanken/Material")) continue;
        SCOPED_TRACE(liste.pfad.toStdString());
        Zeilen zeilen;
        for (int i = 0; i < anzahl; ++i) {
            const quint32 h = quint32(i) * 2654435761U;
            QString text = QStringLiteral("%1 %2").arg(woerter[h % woerter.size()]).arg(h % 700);
            if (h % 11 == 0) text += QStringLiteral("\nzweite Zeile");
            zeilen.append({text, QString::number(i)});
        }
        liste.schreiben(*a->datenmodell(), zeilen);
        Applikationsansicht ansicht(0);
        ansicht.resize(1000, 700);
        ansicht.show();
        ansicht.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ansicht));
        auto* s = seite(ansicht, liste.pfad);
        ASSERT_TRUE(s);
        QTableView* t = s->tabelle();
        ASSERT_EQ(t->model()->rowCount(), anzahl + 1);

        Zeilen erwartet = zeilen;
        const QCollator collator{QLocale()};
        std::stable_sort(erwartet.begin(), erwartet.end(), [&](const auto& x, const auto& y) {
            return collator.compare(x.first(), y.first()) < 0;
        });
        const auto text = [t](int r) { return t->model()->index(r, 0).data().toString(); };
        for (int i = 0; i < anzahl; ++i) {
            ASSERT_EQ(text(i + 1), erwartet[i].first()) << i;
            ASSERT_EQ(t->rowHeight(i + 1), erwartet[i].first().contains('\n') ? 36 : 18) << i;
        }

        // Nothing selected: the Edit menu has nothing to delete or copy.
        t->setFocus();
        t->selectionModel()->clear();
        EXPECT_FALSE(s->respondsToSelector(Bearbeitungsbefehl::Loeschen));
        EXPECT_FALSE(s->respondsToSelector(Bearbeitungsbefehl::Kopieren));

        // A click on the first row, Page Down moves a page, Ctrl+End to the last row, Shift+Up
        // twice: three rows selected, which the Edit menu deletes.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualRect(t->model()->index(1, 0)).center());
        EXPECT_EQ(t->currentIndex().row(), 1);
        QTest::keyClick(t, Qt::Key_PageDown);
        EXPECT_GT(t->currentIndex().row(), 10);
        EXPECT_LT(t->currentIndex().row(), 60);
        QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(t->currentIndex().row(), anzahl);
        QTest::keyClick(t, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(t, Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(t->selectionModel()->selectedRows().size(), 3);
        ASSERT_TRUE(s->respondsToSelector(Bearbeitungsbefehl::Loeschen));
        EXPECT_TRUE(s->respondsToSelector(Bearbeitungsbefehl::Kopieren));
        s->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
        EXPECT_EQ(t->model()->rowCount(), anzahl - 2);
        erwartet.resize(anzahl - 3);

        // Ctrl+Home, Down: the first row; a typed key opens its cell and goes after its text.
        QTest::keyClick(t, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(t, Qt::Key_Down);
        EXPECT_EQ(t->currentIndex().row(), 1);
        EXPECT_EQ(t->selectionModel()->selectedRows().size(), 1);
        Tastatur::tippen(t, QStringLiteral("Q"));
        ASSERT_TRUE(QApplication::focusWidget());
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("zelleneditor"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        erwartet[0][0] += QStringLiteral("Q");
        EXPECT_EQ(text(1), erwartet[0].first());

        // The search narrows to the hits; leaving stores every row in the page's order.
        s->suche()->setFocus();
        EXPECT_FALSE(s->respondsToSelector(Bearbeitungsbefehl::Loeschen));
        Tastatur::tippen(s->suche(), QStringLiteral("zulauf"));
        const int treffer = t->model()->rowCount() - 1;
        EXPECT_GT(treffer, 100);
        EXPECT_LT(treffer, anzahl / 4);
        ansicht.navigation(liste.pfad == QStringLiteral("Datenbanken/Mitarbeiter")
                               ? QStringLiteral("Datenbanken/Fahrtpauschalen")
                               : QStringLiteral("Datenbanken/Mitarbeiter"));
        EXPECT_EQ(liste.lesen(*a->datenmodell()), erwartet);
    }
}

}  // namespace
