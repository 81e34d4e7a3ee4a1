#include <QAction>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>

#include "StammdatenTestHilfe.h"
#include "admin/KonfigurationDatenbankenMaterial.h"
#include "app/NavigationController.h"
#include "app/Navigationstabelle.h"
#include "support/Fuellsperre.h"
#include "support/Tastatur.h"

namespace {

// The material catalogue of a large office (100,000 articles) in the program's main window:
// what the user does on the page while its rows are still coming acts as it would once they
// are in. "Neu" makes one new row at once, whose editor takes what is typed, also when it is
// pressed before and released after the rows came; typing without "Neu" searches and never
// changes an article. The fill is held with a latch the test opens (the rows made wait for
// their order). The saved table file is checked whole.
class MaterialkatalogFuellungTest : public StammdatenProgrammTest {
  protected:
    static constexpr int Anzahl = 100000;

    void SetUp() override {
        StammdatenProgrammTest::SetUp();
        // In blocks of one description each, numbered: the order the page sorts them in, so
        // the file the page writes back holds the articles as they were written first.
        const QStringList woerter = {"Kupferrohr 15 mm, Nr.", "Muffe 1/2 Zoll, Nr.",
                                     "Testartikel Älter",     "Ventil 11 mm, Nr.",
                                     "Verschraubung, Nr.",    "Zulauf, Nr."};
        artikel.reserve(Anzahl);
        for (int i = 0; i < Anzahl; ++i)
            artikel.append(
                {QStringLiteral("%1 %2").arg(woerter[i * woerter.size() / Anzahl]).arg(100000 + i),
                 QString::number(i), QStringLiteral("Stück"), QStringLiteral("1,50"), QString(),
                 QStringLiteral("19"), QStringLiteral("10")});
        katalogZuruecksetzen();
        for (QDirIterator it(a->pfad(), QDir::Files); it.hasNext();) {
            const QString pfad = it.next();
            if (lesen(pfad).contains("Ventil 11 mm, Nr. 150000;")) {
                ASSERT_TRUE(datei.isEmpty()) << pfad.toStdString();
                datei = pfad;
            }
        }
        ASSERT_FALSE(datei.isEmpty());
        vorher = lesen(datei);
        ASSERT_EQ(vorher.count('\n'), Anzahl);

        Datenmodell& dm = Datenmodell::datenmodell();
        dm.applikationen() = {a};
        dm.setAktiveApplikation(a);
        ASSERT_NO_FATAL_FAILURE(starten());
    }

    // The program started over the configuration, its main window at 1366x768.
    void starten() {
        Hauptansicht* h = programmStarten();
        ASSERT_TRUE(h->isActiveWindow());
        h->resize(1366, 768);
        QApplication::processEvents();
        fenster = h->windowHandle();
        ansicht = qobject_cast<Applikationsansicht*>(a->ansicht());
        ASSERT_TRUE(ansicht);
    }

    // The model's catalogue and its file as they were at the start; with zubehoer a second
    // category "Zubehör" holding one article.
    void katalogZuruecksetzen(bool zubehoer = false) {
        const auto material = a->datenmodell()->material();
        material->materialauswahlGruppen() = {QStringLiteral("Standard")};
        material->materialauswahl() = {Zeilenspeicher(artikel)};
        if (zubehoer) {
            material->materialauswahlGruppen().append(QStringLiteral("Zubehör"));
            material->materialauswahl().append(
                Zeilenspeicher(Zeilen{{"Zange", "7", "Stück", "9,90", "", "19", "10"}}));
        }
        a->datenmodell()->setMaterialauswahlGruppe(0);
        ASSERT_TRUE(a->datenmodell()->speichern(true));
    }
    // Another page shown, the catalogue in the model and its file as at the start.
    void vonVorn(bool zubehoer = false) {
        ansicht->navigation(QStringLiteral("Datenbanken/Mitarbeiter"));
        ASSERT_NO_FATAL_FAILURE(katalogZuruecksetzen(zubehoer));
        ASSERT_EQ(lesen(datei), vorher);
    }
    static QByteArray lesen(const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The saved table file against the expected one; a difference is told by its first line,
    // rather than as two files of 5 MB.
    void dateiPruefen(const QByteArray& erwartet) const {
        // Ctrl+S writes on the save writer: the file is read once the save is on disk.
        Speicherwarteschlange::zentrale().warten();
        const QByteArray gespeichert = lesen(datei);
        if (gespeichert == erwartet) return;
        const QList<QByteArray> g = gespeichert.split('\n');
        const QList<QByteArray> e = erwartet.split('\n');
        qsizetype i = 0;
        while (i < g.size() && i < e.size() && g[i] == e[i]) ++i;
        ADD_FAILURE() << "line " << i << ": saved \"" << g.value(i).toStdString()
                      << "\", expected \"" << e.value(i).toStdString() << "\"; " << g.size()
                      << " lines saved, " << e.size() << " expected";
    }
    QPoint imFenster(const QWidget* w, QPoint punkt) const {
        return fenster->mapFromGlobal(w->mapToGlobal(punkt));
    }
    // A click on the navigation entry, as the user opens the page.
    void materialOeffnen() {
        NavigationController* nav = ansicht->navigationController();
        Navigationstabelle* liste = nav->auswahl();
        int zeile = -1;
        for (int i = 0; i < nav->navigationseintraege().size(); ++i)
            if (nav->navigationseintraege().at(i).pfad == QStringLiteral("Datenbanken/Material"))
                zeile = i;
        ASSERT_GE(zeile, 0);
        liste->scrollTo(liste->model()->index(zeile, 0));
        const QRect r = liste->zeilenrechteck(zeile);
        ASSERT_TRUE(liste->viewport()->rect().contains(r.center()));
        QTest::mouseClick(fenster, Qt::LeftButton, {}, imFenster(liste->viewport(), r.center()));
    }

    // The page opened, its fill held by the latch and its "Neu" on screen.
    void oeffnenWaehrendDesFuellens(KonfigurationDatenbankenMaterial*& seite) {
        sperre = std::make_unique<Fuellsperre>();
        ASSERT_NO_FATAL_FAILURE(materialOeffnen());
        seite = dynamic_cast<KonfigurationDatenbankenMaterial*>(ansicht->aktiveDetailansicht());
        ASSERT_TRUE(seite);
        const auto neuKnopf = [seite] { return seite->tabelle()->findChild<QToolButton*>("neu"); };
        QTRY_VERIFY_WITH_TIMEOUT(neuKnopf() && neuKnopf()->isVisible(), 30000);
        ASSERT_TRUE(seite->fuellt());
    }
    // Opens the page and, while its rows are made, clicks "Neu" and types "Ventil Zusatz 4"
    // (then Return when zeilenende) through the window. The new row stands at once and its
    // editor takes the keys.
    void eingabeWaehrendDesFuellens(bool zeilenende, KonfigurationDatenbankenMaterial*& seite) {
        ASSERT_NO_FATAL_FAILURE(oeffnenWaehrendDesFuellens(seite));
        QToolButton* neu = seite->tabelle()->findChild<QToolButton*>("neu");
        QTest::mouseClick(fenster, Qt::LeftButton, {}, imFenster(neu, neu->rect().center()));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->objectName(), "zelleneditor");
        const QString text = QStringLiteral("Ventil Zusatz 4");
        Tastatur::tippen(fenster, text);
        if (zeilenende) QTest::keyClick(fenster, Qt::Key_Return);
        ASSERT_TRUE(seite->fuellt());
        const QAbstractItemModel* m = seite->tabelle()->model();
        ASSERT_EQ(m->rowCount(), 2);
        if (zeilenende) {
            EXPECT_EQ(m->index(1, 0).data().toString(), text);
        } else {
            ASSERT_EQ(QApplication::focusWidget(), editor);
            EXPECT_EQ(static_cast<QPlainTextEdit*>(editor)->toPlainText(), text);
        }
    }

    std::unique_ptr<Fuellsperre> sperre;
    Zeilen artikel;
    QString datei;
    QByteArray vorher;
    QWindow* fenster = nullptr;
    Applikationsansicht* ansicht = nullptr;
};

// How the input reaches the program.
enum class Weg {
    // Through the window, the event loop turning after each event as it does between keys,
    // while the rows are made.
    Fenster,
    // Straight to the widgets, the event loop not turning, while the rows are made.
    Sofort,
    // Through the window, once the rows are in.
    Danach,
    // The step through the window while the rows are made, the typing once they are in.
    TippenDanach,
};

TEST_F(MaterialkatalogFuellungTest, EingabenWaehrendDesFuellensTreffenNurDieNeueZeile) {
    const struct {
        const char* schritt;  // how the user gets to the table
        Weg weg;
        bool gleichSpeichern;  // Ctrl+S right after Return, not waiting for the rows
        bool neu;              // a new article "Ventil Zusatz 4" is expected
    } faelle[] = {
        {"Doppelklick", Weg::Fenster, false, true},
        {"Doppelklick", Weg::Sofort, false, true},
        {"Klick", Weg::Fenster, false, true},
        {"LeertasteAufNeu", Weg::Fenster, false, true},
        // Pressed while the rows are made, released once they are in.
        {"KlickUeberDasEnde", Weg::Sofort, false, true},
        {"LeertasteUeberDasEnde", Weg::Sofort, false, true},
        {"Doppelklick", Weg::Sofort, true, true},
        {"Doppelklick", Weg::Danach, false, true},
        // No "Neu": the keys search the rows' descriptions and change none.
        {"KlickInDieTabelle", Weg::Fenster, false, false},
        {"KlickInDieTabelle", Weg::Sofort, false, false},
        {"KlickInDieTabelle", Weg::TippenDanach, false, false},
    };
    const QString text = QStringLiteral("Ventil Zusatz 4");

    for (const auto& f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1 / %2%3")
                         .arg(QString::fromLatin1(f.schritt))
                         .arg(int(f.weg))
                         .arg(f.gleichSpeichern ? " / gleich gespeichert" : "")
                         .toStdString());
        ASSERT_NO_FATAL_FAILURE(vonVorn());

        KonfigurationDatenbankenMaterial* seite = nullptr;
        ASSERT_NO_FATAL_FAILURE(oeffnenWaehrendDesFuellens(seite));
        QTableView* t = seite->tabelle();
        const bool danach = f.weg == Weg::Danach;
        const bool sofort = f.weg == Weg::Sofort;
        const auto neuKnopf = [t] { return t->findChild<QToolButton*>("neu"); };
        const auto fuellungEnde = [&] {
            sperre->oeffnen();
            QTRY_VERIFY_WITH_TIMEOUT(!seite->fuellt(), 30000);
        };
        // Otherwise the rows are being made: what follows happens meanwhile.
        if (danach) {
            ASSERT_NO_FATAL_FAILURE(fuellungEnde());
        }

        // Keys and clicks, to the window or straight to the widget under them.
        const auto klick = [&](QWidget* w, QPoint p, bool doppelt) {
            if (sofort) {
                QTest::mousePress(w, Qt::LeftButton, {}, p);
                QTest::mouseRelease(w, Qt::LeftButton, {}, p);
                if (!doppelt) return;
                QTest::mouseDClick(w, Qt::LeftButton, {}, p);
                QTest::mouseRelease(w, Qt::LeftButton, {}, p);
            } else if (doppelt) {
                QTest::mouseDClick(fenster, Qt::LeftButton, {}, imFenster(w, p));
            } else {
                QTest::mouseClick(fenster, Qt::LeftButton, {}, imFenster(w, p));
            }
        };
        const auto tippen = [&](const QString& zeichen) {
            for (const QChar c : zeichen) {
                if (sofort)
                    Tastatur::tippen(QApplication::focusWidget(), QString(c));
                else
                    Tastatur::tippen(fenster, QString(c));
            }
        };
        const auto taste = [&](Qt::Key k, const QString& zeichen,
                               Qt::KeyboardModifiers m = Qt::NoModifier) {
            if (sofort)
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), k, zeichen, m);
            else
                QTest::sendKeyEvent(QTest::Click, fenster, k, zeichen, m);
        };

        const QString schritt = QString::fromLatin1(f.schritt);
        QToolButton* neu = neuKnopf();
        ASSERT_TRUE(neu && neu->isVisible());
        if (schritt == "Doppelklick" || schritt == "Klick") {
            klick(neu, neu->rect().center(), schritt == "Doppelklick");
            // Its row stands at once, one row however often "Neu" was clicked, and its editor
            // has the focus.
            EXPECT_EQ(t->model()->rowCount(), danach ? Anzahl + 2 : 2);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), "zelleneditor");
        } else if (schritt == "KlickInDieTabelle") {
            // Below the rows there are so far.
            klick(t->viewport(), QPoint(t->viewport()->width() / 2, t->viewport()->height() - 5),
                  false);
            ASSERT_EQ(QApplication::focusWidget(), t);
        } else if (schritt == "KlickUeberDasEnde") {
            const QPoint p = imFenster(neu, neu->rect().center());
            QTest::mousePress(fenster, Qt::LeftButton, {}, p);
            ASSERT_NO_FATAL_FAILURE(fuellungEnde());
            QTest::mouseRelease(fenster, Qt::LeftButton, {}, p);
        } else {
            // Tab from the search field reaches "Neu"; Space presses it.
            klick(seite->suche(), seite->suche()->rect().center(), false);
            ASSERT_EQ(QApplication::focusWidget(), seite->suche());
            taste(Qt::Key_Tab, "\t");
            ASSERT_EQ(QApplication::focusWidget(), neu);
            if (schritt == "LeertasteAufNeu") {
                taste(Qt::Key_Space, " ");
            } else {
                ASSERT_EQ(schritt, "LeertasteUeberDasEnde");
                ASSERT_TRUE(seite->fuellt());
                QTest::sendKeyEvent(QTest::Press, fenster, Qt::Key_Space, " ", Qt::NoModifier);
                ASSERT_NO_FATAL_FAILURE(fuellungEnde());
                QTest::sendKeyEvent(QTest::Release, fenster, Qt::Key_Space, " ", Qt::NoModifier);
            }
        }
        if (f.weg == Weg::TippenDanach) {
            ASSERT_NO_FATAL_FAILURE(fuellungEnde());
            ASSERT_EQ(QApplication::focusWidget(), t);
        }
        tippen(text);
        taste(Qt::Key_Return, "\r");
        if (f.gleichSpeichern) {
            ASSERT_TRUE(seite->fuellt());
            taste(Qt::Key_S, "\x13", Qt::ControlModifier);
        } else {
            ASSERT_NO_FATAL_FAILURE(fuellungEnde());
            // What the user sees: the new row first, its editor closed by Return.
            EXPECT_EQ(t->model()->rowCount(), Anzahl + (f.neu ? 2 : 1));
            EXPECT_EQ(t->model()->index(1, 0).data().toString(),
                      f.neu ? text : artikel.constFirst().constFirst());
            const QWidget* fokus = QApplication::focusWidget();
            EXPECT_TRUE(fokus && fokus->objectName() != "zelleneditor");
            taste(Qt::Key_S, "\x13", Qt::ControlModifier);
        }
        QApplication::processEvents();

        dateiPruefen(f.neu ? "Ventil Zusatz 4\n" + vorher : vorher);
        sperre.reset();
    }
}

// The row made by "Neu" during the fill, with the text typed into it (a blank included), whether
// Return ended the edit or its editor is still open, survives the page being refreshed before
// the rows are in: by the configuration menu's commands, which write the page back and fill it
// anew, by the switch to another tab and back, by leaving the page, by the quit, or by its
// workspace filling it anew, once or twice. The text is written back once, whole, and reaches
// the saved file; only the command that reads the catalogue from its file anew drops it, as it
// drops any edit not saved.
TEST_F(MaterialkatalogFuellungTest, NeueZeileAusDerFuellungUebersteht) {
    enum class Ausloeser {
        Speichern,           // "Speichern"
        ArbeitenLaden,       // "Neu laden" / "Ausgeführte Arbeiten laden"
        EinstellungenLaden,  // "Neu laden" / "Einstellungen laden"
        MaterialLaden,       // "Neu laden" / "Material laden": the file is read anew
        Verwaltungsreiter,   // a click on the administration tab, then back
        SeiteNeuGefuellt,    // the workspace fills its page anew, nothing written back before
        ZweimalNeuGefuellt,  // the same twice
        Verlassen,           // another page shown, then the catalogue again
        Beenden,             // "Beenden", the program started again afterwards
    };
    const struct {
        const char* name;
        Ausloeser ausloeser;
        bool zeilenende;  // Return typed after the text, or the cell still being edited
        bool neu;         // "Ventil Zusatz 4" expected in the saved file
    } faelle[] = {
        {"Speichern", Ausloeser::Speichern, true, true},
        {"Speichern", Ausloeser::Speichern, false, true},
        {"ArbeitenLaden", Ausloeser::ArbeitenLaden, true, true},
        {"ArbeitenLaden", Ausloeser::ArbeitenLaden, false, true},
        {"EinstellungenLaden", Ausloeser::EinstellungenLaden, true, true},
        {"EinstellungenLaden", Ausloeser::EinstellungenLaden, false, true},
        {"MaterialLaden", Ausloeser::MaterialLaden, true, false},
        {"MaterialLaden", Ausloeser::MaterialLaden, false, false},
        {"Verwaltungsreiter", Ausloeser::Verwaltungsreiter, true, true},
        {"Verwaltungsreiter", Ausloeser::Verwaltungsreiter, false, true},
        {"SeiteNeuGefuellt", Ausloeser::SeiteNeuGefuellt, true, true},
        {"SeiteNeuGefuellt", Ausloeser::SeiteNeuGefuellt, false, true},
        {"ZweimalNeuGefuellt", Ausloeser::ZweimalNeuGefuellt, true, true},
        {"ZweimalNeuGefuellt", Ausloeser::ZweimalNeuGefuellt, false, true},
        {"Verlassen", Ausloeser::Verlassen, true, true},
        {"Verlassen", Ausloeser::Verlassen, false, true},
        {"Beenden", Ausloeser::Beenden, true, true},
        {"Beenden", Ausloeser::Beenden, false, true},
    };
    const QString text = QStringLiteral("Ventil Zusatz 4");

    for (const auto& f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1%2")
                         .arg(QString::fromLatin1(f.name))
                         .arg(f.zeilenende ? "" : " / ohne Return")
                         .toStdString());
        ASSERT_NO_FATAL_FAILURE(vonVorn());

        KonfigurationDatenbankenMaterial* seite = nullptr;
        ASSERT_NO_FATAL_FAILURE(eingabeWaehrendDesFuellens(f.zeilenende, seite));

        Hauptansicht* h = delegate->hauptansicht();
        const auto menue = [&](const char* name) {
            QAction* aktion = delegate->aktion(QString::fromLatin1(name));
            ASSERT_TRUE(aktion);
            aktion->trigger();
        };
        switch (f.ausloeser) {
            case Ausloeser::Speichern:
                ASSERT_NO_FATAL_FAILURE(menue("aktionMenueApplikationskonfigurationSpeichern"));
                break;
            case Ausloeser::ArbeitenLaden:
                ASSERT_NO_FATAL_FAILURE(menue("aktionMenueApplikationskonfigurationLadenArbeiten"));
                break;
            case Ausloeser::EinstellungenLaden:
                ASSERT_NO_FATAL_FAILURE(
                    menue("aktionMenueApplikationskonfigurationLadenEinstellungen"));
                break;
            case Ausloeser::MaterialLaden:
                ASSERT_NO_FATAL_FAILURE(menue("aktionMenueApplikationskonfigurationLadenMaterial"));
                break;
            case Ausloeser::Verwaltungsreiter: {
                QTabBar* leiste = h->applikationsauswahl()->tabBar();
                const int verwaltung = h->getTabViewItemAdministration();
                ASSERT_GE(verwaltung, 0);
                const int hier = h->applikationsauswahl()->currentIndex();
                QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(verwaltung).center());
                ASSERT_EQ(h->applikationsauswahl()->currentIndex(), verwaltung);
                QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(hier).center());
                ASSERT_EQ(h->applikationsauswahl()->currentIndex(), hier);
                break;
            }
            case Ausloeser::SeiteNeuGefuellt:
                ansicht->aktualisieren();
                break;
            case Ausloeser::ZweimalNeuGefuellt:
                ansicht->aktualisieren();
                ansicht->aktualisieren();
                break;
            case Ausloeser::Verlassen:
                ansicht->navigation(QStringLiteral("Datenbanken/Mitarbeiter"));
                ASSERT_NO_FATAL_FAILURE(materialOeffnen());
                break;
            case Ausloeser::Beenden:
                ASSERT_NO_FATAL_FAILURE(menue("beenden"));
                EXPECT_FALSE(h->isVisible());
                delegate->applicationWillTerminate();
                break;
        }
        sperre->oeffnen();

        if (f.ausloeser == Ausloeser::Beenden) {
            delegate.reset();
        } else {
            // Filled anew, the page shows the catalogue of the model, the new row among it.
            seite = dynamic_cast<KonfigurationDatenbankenMaterial*>(ansicht->aktiveDetailansicht());
            ASSERT_TRUE(seite);
            QTRY_VERIFY_WITH_TIMEOUT(!seite->fuellt(), 30000);
            const QAbstractItemModel* m = seite->tabelle()->model();
            EXPECT_EQ(m->rowCount(), Anzahl + (f.neu ? 2 : 1));
            EXPECT_EQ(m->match(m->index(1, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly).size(),
                      f.neu ? 1 : 0);
            if (f.ausloeser != Ausloeser::Speichern)
                QTest::sendKeyEvent(QTest::Click, fenster, Qt::Key_S, "\x13", Qt::ControlModifier);
            QApplication::processEvents();
        }

        // Written back and saved before the refresh, the new row stands first, where it was
        // typed; written back by the save that follows the refresh, where the refresh sorts
        // it in.
        QByteArray erwartet = vorher;
        if (f.neu) {
            const bool gleichGeschrieben =
                f.ausloeser == Ausloeser::Speichern || f.ausloeser == Ausloeser::Beenden;
            const qsizetype stelle = gleichGeschrieben ? 0 : vorher.indexOf("\nVerschraubung") + 1;
            ASSERT_GT(stelle, gleichGeschrieben ? -1 : 0);
            erwartet.insert(stelle, "Ventil Zusatz 4\n");
        }
        dateiPruefen(erwartet);
        if (!delegate) {
            ASSERT_NO_FATAL_FAILURE(starten());
        }
    }
}

// A click on another category's tab while the rows are made acts as it does once they are in:
// a row made by "Neu" before it, its text typed with Return or still in its editor, is saved in
// the category it was typed in; "Neu" clicked twice and the tab clicked at once leaves the new
// row empty, and the keys after it search the category clicked, changing nothing; "Neu" in the
// category clicked makes its row there. Both categories' files are checked whole.
TEST_F(MaterialkatalogFuellungTest, ReiterwechselWaehrendDesFuellensWieDanach) {
    ASSERT_NO_FATAL_FAILURE(katalogZuruecksetzen(true));
    ASSERT_EQ(lesen(datei), vorher);
    QString zubehoer;
    for (QDirIterator it(a->pfad(), QDir::Files); it.hasNext();) {
        const QString pfad = it.next();
        if (lesen(pfad).startsWith("Zange;")) zubehoer = pfad;
    }
    ASSERT_FALSE(zubehoer.isEmpty());
    const QByteArray zubehoerVorher = lesen(zubehoer);
    const QByteArray zeile = "Ventil Zusatz 4\n";

    enum class Schritt {
        TextDannReiter,
        OhneReturnDannReiter,
        DoppelklickReiterText,
        ReiterDannNeu
    };
    const struct {
        Schritt schritt;
        QByteArray standard, zubehoer;  // the files expected
    } faelle[] = {
        {Schritt::TextDannReiter, zeile + vorher, zubehoerVorher},
        {Schritt::OhneReturnDannReiter, zeile + vorher, zubehoerVorher},
        {Schritt::DoppelklickReiterText, vorher, zubehoerVorher},
        {Schritt::ReiterDannNeu, vorher, zeile + zubehoerVorher},
    };
    for (const bool waehrend : {true, false}) {
        for (const auto& f : faelle) {
            SCOPED_TRACE(testing::Message() << "Fall " << int(f.schritt)
                                            << (waehrend ? " während" : " nach") << " der Füllung");
            ASSERT_NO_FATAL_FAILURE(vonVorn(true));
            KonfigurationDatenbankenMaterial* seite = nullptr;
            ASSERT_NO_FATAL_FAILURE(oeffnenWaehrendDesFuellens(seite));
            if (!waehrend) {
                sperre->oeffnen();
                QTRY_VERIFY_WITH_TIMEOUT(!seite->fuellt(), 30000);
            }
            ASSERT_EQ(seite->gruppe(), 0);
            QTabBar* kategorien = seite->gruppenauswahl()->tabBar();
            ASSERT_TRUE(kategorien->isVisible());
            const auto reiter = [&] {
                QTest::mouseClick(fenster, Qt::LeftButton, {},
                                  imFenster(kategorien, kategorien->tabRect(1).center()));
                ASSERT_EQ(seite->gruppe(), 1);
            };
            const auto neu = [&](bool doppelt) {
                QToolButton* knopf = seite->tabelle()->findChild<QToolButton*>("neu");
                ASSERT_TRUE(knopf && knopf->isVisible());
                const QPoint p = imFenster(knopf, knopf->rect().center());
                if (doppelt)
                    QTest::mouseDClick(fenster, Qt::LeftButton, {}, p);
                else
                    QTest::mouseClick(fenster, Qt::LeftButton, {}, p);
            };
            const auto text = [&](bool zeilenende) {
                Tastatur::tippen(fenster, QStringLiteral("Ventil Zusatz 4"));
                if (zeilenende) QTest::keyClick(fenster, Qt::Key_Return);
            };
            switch (f.schritt) {
                case Schritt::TextDannReiter:
                case Schritt::OhneReturnDannReiter:
                    ASSERT_NO_FATAL_FAILURE(neu(false));
                    text(f.schritt == Schritt::TextDannReiter);
                    ASSERT_NO_FATAL_FAILURE(reiter());
                    break;
                case Schritt::DoppelklickReiterText:
                    ASSERT_NO_FATAL_FAILURE(neu(true));
                    ASSERT_NO_FATAL_FAILURE(reiter());
                    text(true);
                    break;
                case Schritt::ReiterDannNeu:
                    ASSERT_NO_FATAL_FAILURE(reiter());
                    ASSERT_NO_FATAL_FAILURE(neu(false));
                    text(true);
                    break;
            }
            sperre->oeffnen();
            QTRY_VERIFY_WITH_TIMEOUT(!seite->fuellt(), 30000);
            EXPECT_EQ(seite->gruppe(), 1);
            QTest::sendKeyEvent(QTest::Click, fenster, Qt::Key_S, "\x13", Qt::ControlModifier);
            QApplication::processEvents();
            dateiPruefen(f.standard);
            EXPECT_EQ(lesen(zubehoer), f.zubehoer);
        }
    }
}

// The user presses "Neu", types and turns to another window while the rows are still being
// made: the rows come in meanwhile, in the window no longer active, behind the new row, which
// keeps its text.
TEST_F(MaterialkatalogFuellungTest, NeueZeileBleibtImInaktivenFenster) {
    KonfigurationDatenbankenMaterial* seite = nullptr;
    ASSERT_NO_FATAL_FAILURE(eingabeWaehrendDesFuellens(true, seite));

    QWidget anderes;
    anderes.setWindowTitle(QStringLiteral("Anderes Programm"));
    anderes.resize(200, 100);
    anderes.show();
    anderes.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
    sperre->oeffnen();
    QTRY_VERIFY_WITH_TIMEOUT(!seite->fuellt(), 30000);
    anderes.close();
    Hauptansicht* h = delegate->hauptansicht();
    h->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(h));
    const QAbstractItemModel* m = seite->tabelle()->model();
    EXPECT_EQ(m->rowCount(), Anzahl + 2);
    EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("Ventil Zusatz 4"));
    QTest::sendKeyEvent(QTest::Click, fenster, Qt::Key_S, "\x13", Qt::ControlModifier);
    QApplication::processEvents();
    dateiPruefen("Ventil Zusatz 4\n" + vorher);
}

// Ctrl+S while the rows are still being made, nothing added: the page shows the whole
// catalogue once it is filled again, and an article changed afterwards is saved with every
// other one (a page kept with the rows it had when the save came would write back only those).
TEST_F(MaterialkatalogFuellungTest, StrgSWaehrendDesFuellensLaesstDenGanzenKatalog) {
    KonfigurationDatenbankenMaterial* seite = nullptr;
    ASSERT_NO_FATAL_FAILURE(oeffnenWaehrendDesFuellens(seite));
    QTest::sendKeyEvent(QTest::Click, fenster, Qt::Key_S, "\x13", Qt::ControlModifier);
    QApplication::processEvents();
    sperre->oeffnen();
    ASSERT_EQ(seite, ansicht->aktiveDetailansicht());
    QTRY_VERIFY_WITH_TIMEOUT(!seite->fuellt(), 30000);
    dateiPruefen(vorher);
    QTableView* t = seite->tabelle();
    ASSERT_EQ(t->model()->rowCount(), Anzahl + 1);

    const QModelIndex erster = t->model()->index(1, 0);
    ASSERT_EQ(erster.data().toString(), "Kupferrohr 15 mm, Nr. 100000");
    QTest::mouseDClick(fenster, Qt::LeftButton, {},
                       imFenster(t->viewport(), t->visualRect(erster).center()));
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->objectName(), "zelleneditor");
    QTest::keyClick(fenster, Qt::Key_End, Qt::ControlModifier);
    Tastatur::tippen(fenster, " X");
    QTest::keyClick(fenster, Qt::Key_Return);
    QTest::sendKeyEvent(QTest::Click, fenster, Qt::Key_S, "\x13", Qt::ControlModifier);
    QApplication::processEvents();
    QByteArray erwartet = vorher;
    erwartet.replace("Kupferrohr 15 mm, Nr. 100000;", "Kupferrohr 15 mm, Nr. 100000 X;");
    dateiPruefen(erwartet);
}

}  // namespace
