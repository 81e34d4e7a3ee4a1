#include <QDirIterator>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "StammdatenTestHilfe.h"
#include "admin/KonfigurationDatenbanken.h"
#include "support/Tastatur.h"

namespace {

// The list pages in the program's main window, driven through its window as the window
// system delivers a user's mouse and keys, and saved with Ctrl+S.
class NeueZeileTest : public StammdatenProgrammTest {
  protected:
    // The first cells of the lines of the one file of configuration a that holds zaun.
    QStringList dateizeilen(const QString& zaun) const {
        // Ctrl+S writes on the save writer: the folder is read once the save is on disk.
        Speicherwarteschlange::zentrale().warten();
        QStringList zeilen;
        int dateien = 0;
        for (QDirIterator it(a->pfad(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            QString inhalt = QString::fromUtf8(f.readAll());
            if (!inhalt.contains(zaun)) continue;
            ++dateien;
            inhalt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            inhalt.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            if (inhalt.endsWith(QLatin1Char('\n'))) inhalt.chop(1);
            for (const QString& zeile : inhalt.split(QLatin1Char('\n')))
                zeilen.append(zeile.section(QLatin1Char(';'), 0, 0));
        }
        EXPECT_EQ(dateien, 1) << zaun.toStdString();
        return zeilen;
    }
    // The program over configuration a alone: its main window's window and a's view.
    void starten(QWindow*& fenster, Applikationsansicht*& ansicht) {
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.applikationen() = {a};
        dm.setAktiveApplikation(a);
        Hauptansicht* h = programmStarten();
        ASSERT_TRUE(h->isActiveWindow());
        fenster = h->windowHandle();
        ansicht = qobject_cast<Applikationsansicht*>(a->ansicht());
        ASSERT_TRUE(ansicht);
    }
};

// Double click, click or Space on "Neu", keys typed after it, Return, Space, Ctrl+S: every
// "Neu" makes one row at most, with the editor in it; what is typed lands in its row and in
// the table's file once; a new row nobody typed into is dropped, so the file never gets a
// blank line.
TEST_F(NeueZeileTest, NeuLegtEineZeileAnUndGespeichertWirdNurGetipptes) {
    const struct {
        QStringList schritte;  // a step's name, or else a text typed
        QStringList neu;       // the rows added to the file
        // The new row is still empty and its editor open after the save: the keys typed next
        // go into it.
        bool offen = false;
    } faelle[] = {
        {{"Doppelklick", "Rohr", "Return", "Strg+S"}, {"Rohr"}},
        {{"Doppelklick", "Rohr", "Strg+S"}, {"Rohr"}},
        {{"Doppelklick", "Return", "Strg+S"}, {}},
        {{"Doppelklick", "Strg+S"}, {}, true},
        {{"Doppelklick", "Escape", "Strg+S"}, {}},
        {{"LeertasteAufNeu", "Return", "Strg+S"}, {}},
        {{"LeertasteAufNeu", "Rohr", "Return", "Strg+S"}, {"Rohr"}},
        {{"Klick", "Rohr", "Return", "Leertaste", "Return", "Strg+S"}, {"Rohr"}},
        {{"Doppelklick", "Rohr", "Return", "Leertaste", "Return", "Strg+S"}, {"Rohr"}},
        // A second "Neu" while the first new row's text is still in its editor.
        {{"Klick", "Rohr", "Klick", "Ast", "Return", "Strg+S"}, {"Rohr", "Ast"}},
        {{"Doppelklick", "Rohr", "Doppelklick", "Return", "Strg+S"}, {"Rohr"}},
        // A click on another row ends the edit there.
        {{"Doppelklick", "KlickAufZaun", "Strg+S"}, {}},
        {{"Doppelklick", "Rohr", "KlickAufZaun", "Strg+S"}, {"Rohr"}},
    };

    QWindow* fenster = nullptr;
    Applikationsansicht* ansicht = nullptr;
    ASSERT_NO_FATAL_FAILURE(starten(fenster, ansicht));

    const auto taste = [fenster](Qt::Key k, const QString& text = {},
                                 Qt::KeyboardModifiers umschalter = Qt::NoModifier) {
        QTest::sendKeyEvent(QTest::Click, fenster, k, text, umschalter);
        QApplication::processEvents();
    };
    const auto tippen = [&](const QString& text) {
        for (const QChar c : text) {
            Tastatur::tippen(fenster, QString(c));
            QApplication::processEvents();
        }
    };

    for (const auto& l : listen()) {
        const QString zaun = QStringLiteral("Zaun%1x").arg(&l - listen().data());
        for (const auto& f : faelle) {
            SCOPED_TRACE(QString(l.pfad + " / " + f.schritte.join(QLatin1Char(' '))).toStdString());
            ansicht->navigation(l.pfad);
            auto* seite = dynamic_cast<KonfigurationDatenbanken*>(ansicht->aktiveDetailansicht());
            ASSERT_TRUE(seite);
            l.schreiben(*a->datenmodell(), {{zaun}});
            ASSERT_TRUE(a->datenmodell()->speichern(true));
            seite->aktualisieren();
            QApplication::processEvents();
            QTableView* t = seite->tabelle();
            // The rows that show nothing.
            const auto leere = [t] {
                const QStringList s = spalte(t);
                return std::count(s.cbegin(), s.cend(), QString());
            };
            // "Neu" starts one row with the editor in it, whatever it is pressed with.
            const auto neuerZeileBereit = [&] {
                QApplication::processEvents();
                EXPECT_EQ(leere(), 1) << spalte(t).join('|').toStdString();
                QWidget* fokus = QApplication::focusWidget();
                ASSERT_TRUE(fokus);
                EXPECT_EQ(fokus->objectName(), "zelleneditor");
                EXPECT_EQ(t->currentIndex().row(), 1);
                EXPECT_EQ(t->model()->index(1, 0).data().toString(), QString());
            };
            for (const QString& schritt : f.schritte) {
                auto* neu = t->findChild<QToolButton*>("neu");
                ASSERT_TRUE(neu);
                const QPoint aufNeu =
                    fenster->mapFromGlobal(neu->mapToGlobal(neu->rect().center()));
                if (schritt == "Doppelklick") {
                    // Press, release, press (a double click), release, as the window system
                    // sends them.
                    QTest::mouseDClick(fenster, Qt::LeftButton, {}, aufNeu);
                    neuerZeileBereit();
                } else if (schritt == "Klick") {
                    QTest::mouseClick(fenster, Qt::LeftButton, {}, aufNeu);
                    neuerZeileBereit();
                } else if (schritt == "LeertasteAufNeu") {
                    // Tab from the search field reaches "Neu".
                    QTest::mouseClick(fenster, Qt::LeftButton, {},
                                      fenster->mapFromGlobal(seite->suche()->mapToGlobal(
                                          seite->suche()->rect().center())));
                    taste(Qt::Key_Tab);
                    ASSERT_EQ(QApplication::focusWidget()->objectName(), "neu");
                    taste(Qt::Key_Space, " ");
                    neuerZeileBereit();
                } else if (schritt == "KlickAufZaun") {
                    int r = 1;
                    while (r < t->model()->rowCount() && t->model()->index(r, 0).data() != zaun)
                        ++r;
                    const QRect zelle = t->visualRect(t->model()->index(r, 0));
                    ASSERT_TRUE(zelle.isValid());
                    QTest::mouseClick(
                        fenster, Qt::LeftButton, {},
                        fenster->mapFromGlobal(t->viewport()->mapToGlobal(zelle.center())));
                    QApplication::processEvents();
                    EXPECT_EQ(t->currentIndex().data().toString(), zaun);
                    EXPECT_EQ(QApplication::focusWidget(), t);
                } else if (schritt == "Return") {
                    taste(Qt::Key_Return, "\r");
                } else if (schritt == "Escape") {
                    taste(Qt::Key_Escape, "\x1b");
                } else if (schritt == "Leertaste") {
                    taste(Qt::Key_Space, " ");
                } else if (schritt == "Strg+S") {
                    taste(Qt::Key_S, "\x13", Qt::ControlModifier);
                } else {
                    tippen(schritt);
                }
            }
            QStringList erwartet = f.neu;
            erwartet.append(zaun);
            erwartet.sort();
            QStringList gespeichert = dateizeilen(zaun);
            gespeichert.sort();
            EXPECT_EQ(gespeichert.join('|').toStdString(), erwartet.join('|').toStdString());
            // Shown again after the save: the same rows, none empty but a new one still open.
            EXPECT_EQ(leere(), f.offen ? 1 : 0);
            if (f.offen) {
                ASSERT_TRUE(QApplication::focusWidget());
                EXPECT_EQ(QApplication::focusWidget()->objectName(), "zelleneditor");
                taste(Qt::Key_Escape, "\x1b");
                EXPECT_EQ(leere(), 0);
            }
        }
    }
}

// The material catalogue: a click on another category's tab while a new row is being edited
// keeps what was typed in the category it was typed in, and a new row left empty goes.
TEST_F(NeueZeileTest, GruppenwechselBehaeltDasGetippte) {
    const struct {
        QString text;
        QStringList erste;
    } faelle[] = {{"Rohr", {"Rohr", "Zaunerste"}}, {"", {"Zaunerste"}}};

    QWindow* fenster = nullptr;
    Applikationsansicht* ansicht = nullptr;
    ASSERT_NO_FATAL_FAILURE(starten(fenster, ansicht));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        ansicht->navigation("Datenbanken/Material");
        auto* seite = dynamic_cast<KonfigurationDatenbanken*>(ansicht->aktiveDetailansicht());
        ASSERT_TRUE(seite);
        const auto material = a->datenmodell()->material();
        material->materialauswahlGruppen() = {"Erste", "Zweite"};
        material->materialauswahl() = {DatenmodellMaterial::Gruppe(Zeilen{{"Zaunerste"}}),
                                       DatenmodellMaterial::Gruppe(Zeilen{{"Zaunzweite"}})};
        ASSERT_TRUE(a->datenmodell()->speichern(true));
        seite->aktualisieren();
        seite->setGruppe(0);
        QApplication::processEvents();
        QTableView* t = seite->tabelle();
        auto* neu = t->findChild<QToolButton*>("neu");
        ASSERT_TRUE(neu);
        QTest::mouseClick(fenster, Qt::LeftButton, {},
                          fenster->mapFromGlobal(neu->mapToGlobal(neu->rect().center())));
        ASSERT_EQ(QApplication::focusWidget()->objectName(), "zelleneditor");
        Tastatur::tippen(fenster, f.text);
        QTabBar* reiter = seite->gruppenauswahl()->tabBar();
        QTest::mouseClick(fenster, Qt::LeftButton, {},
                          fenster->mapFromGlobal(reiter->mapToGlobal(reiter->tabRect(1).center())));
        QApplication::processEvents();
        ASSERT_EQ(seite->gruppe(), 1);
        EXPECT_EQ(spalte(t), QStringList{"Zaunzweite"});
        QTest::keyClick(fenster, Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        QStringList erste = dateizeilen("Zaunerste");
        erste.sort();
        EXPECT_EQ(erste.join('|').toStdString(), f.erste.join('|').toStdString());
        EXPECT_EQ(dateizeilen("Zaunzweite"), QStringList{"Zaunzweite"});
    }
}

}  // namespace
