#include <sys/stat.h>
#include <QAction>
#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableWidget>
#include <optional>

#include "AppTestHilfe.h"
#include "app/AppDelegate.h"
#include "app/Hauptansicht.h"
#include "app/Seiten.h"
#include "model/CSVTabelle.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "platform/Benachrichtigungen.h"
#include "store/Berichtsliste.h"
#include "store/RessourcenManager.h"
#include "store/Speicherwarteschlange.h"
#include "support/Programmstart.h"
#include "views/Fensterrahmen.h"

namespace {

class AppDelegateTest : public AppTest {
  protected:
    void TearDown() override {
        delegate.reset();
        AppTest::TearDown();
    }
    void starten() {
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunching();
        QApplication::processEvents();
        EXPECT_TRUE(allesGeladen(*delegate->hauptansicht()));
    }
    QString datei(const QString& name, const QByteArray& inhalt) {
        const QString pfad = wurzel.path() + "/" + name;
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return pfad;
    }
    std::unique_ptr<AppDelegate> delegate;
};

// The start waits for what the first paint needs (the fonts) right before the window first
// shows: once, with the window and its menus made, while it is still hidden.
TEST_F(AppDelegateTest, VorDemErstenZeigenWirdEinmalGewartet) {
    gespeicherteKonfiguration("A");
    delegate = std::make_unique<AppDelegate>();
    int aufrufe = 0;
    std::optional<bool> sichtbar;
    bool mitMenues = false;
    delegate->applicationDidFinishLaunching([&] {
        ++aufrufe;
        sichtbar = delegate->hauptansicht()->isVisible();
        mitMenues = delegate->menueApplikationskonfiguration() && delegate->menueBearbeiten();
    });
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(sichtbar, false);
    EXPECT_TRUE(mitMenues);
    EXPECT_TRUE(delegate->hauptansicht()->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(allesGeladen(*delegate->hauptansicht()));
}

TEST_F(AppDelegateTest, DateiOeffnenOhneHauptfensterOderOhneAktiveKonfiguration) {
    const QString xml = datei("bericht.xml", "<stundenbericht/>");
    AppDelegate frueh;
    EXPECT_FALSE(frueh.applicationOpenFile(xml));
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Velmora Berichtimport");
    EXPECT_EQ(alarme.first().knoepfe, QStringList{"OK"});

    alarme.clear();
    gespeicherteKonfiguration("A");
    starten();  // the administration tab is selected: nothing active
    EXPECT_FALSE(delegate->applicationOpenFile(xml));
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Velmora Berichtimport");
}

TEST_F(AppDelegateTest, DateiOeffnenZeigtDenEditorUndImportiert) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    auto* ansicht = delegate->hauptansicht()->aktiveApplikationsansicht();
    ansicht->navigation("   Archiv");
    protokollListe().clear();
    const QString xml = datei("bericht.xml", "<stundenbericht/>");
    EXPECT_TRUE(delegate->applicationOpenFile(xml));
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(ansicht->aktiveDetailansicht(), ansicht->bearbeitenController());
    EXPECT_EQ(protokollListe(),
              QStringList({"uebernehmen:ArchivController", "aktualisieren:BearbeitenController"}));
    EXPECT_EQ(seite("BearbeitenController")->drops, QList<QByteArray>{"<stundenbericht/>"});

    // No importable report, and a file that cannot be read: both reported.
    seite("BearbeitenController")->dropErgebnis = false;
    EXPECT_TRUE(delegate->applicationOpenFile(datei("fremd.xml", "<html/>")));
    EXPECT_TRUE(delegate->applicationOpenFile(wurzel.path() + "/fehlt.xml"));
    ASSERT_EQ(alarme.size(), 2);
    EXPECT_EQ(alarme.at(0).nachricht, "Fehler beim Import");
    EXPECT_EQ(alarme.at(1).nachricht, "Fehler beim Import");
    EXPECT_EQ(seite("BearbeitenController")->drops.size(), 2);
}

TEST_F(AppDelegateTest, NeuMenueSortiertUndNachAenderungNeuAufgebaut) {
    starten();
    const auto titel = [this] {
        QStringList liste;
        for (QAction* a : delegate->menueApplikationskonfigurationNeu()->actions())
            liste.append(a->text());
        return liste;
    };
    QStringList erwartet = RessourcenManager::man()->applikationen();
    std::sort(erwartet.begin(), erwartet.end(), [](const QString& x, const QString& y) {
        return QString::localeAwareCompare(x, y) < 0;
    });
    EXPECT_EQ(titel(), erwartet);
    delegate->menueApplikationskonfigurationNeu()->clear();
    Benachrichtigungen::zentrale().posten(Benachrichtigung::ApplikationskonfigurationAenderung,
                                          nullptr);
    EXPECT_EQ(titel(), erwartet);
    // Choosing an entry starts the add of that variant.
    verzeichnis.reset();
    delegate->menueApplikationskonfigurationNeu()->actions().first()->trigger();
    ASSERT_EQ(verzeichnisfragen.size(), 1);
    EXPECT_TRUE(verzeichnisfragen.first().endsWith("'" + erwartet.first() + "'."));
}

TEST_F(AppDelegateTest, SpeichernUndLadenMitIhrenHinweisen) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    protokollListe().clear();
    delegate->aktion("aktionMenueApplikationskonfigurationSpeichern")->trigger();
    Speicherwarteschlange::zentrale().warten();
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(protokollListe(), QStringList({"uebernehmen:BearbeitenController",
                                             "aktualisieren:BearbeitenController"}));

    // Replaced employees are read again and the page is refreshed before any alert.
    CSVTabelle mitarbeiter;
    mitarbeiter.zeilen() = {{"Neu", "1", "2", "3", "P", "m@x"}};
    const QString name = a->datenmodell()->csvDateiname(
        RessourcenManager::man()->textZuIdentifizierer("TextDateinameMitarbeiter", "Velmora"));
    datei("A/" + name, mitarbeiter.speichern().toUtf8());
    protokollListe().clear();
    delegate->aktion("aktionMenueApplikationskonfigurationLadenMitarbeiter")->trigger();
    EXPECT_TRUE(alarme.isEmpty());
    ASSERT_EQ(a->datenmodell()->mitarbeiterauswahl()->size(), 1);
    EXPECT_EQ(a->datenmodell()->mitarbeiterauswahl()->first().first(), "Neu");
    EXPECT_EQ(protokollListe().size(), 2);

    // A damaged settings file: the reload fails and says so, titled by the entry.
    datei("A/einstellungen", "<einstellungen><kaputt");
    delegate->aktion("aktionMenueApplikationskonfigurationLadenEinstellungen")->trigger();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Einstellungen laden");
    EXPECT_EQ(alarme.first().text,
              "Beim Laden der aktuellen Applikationskonfiguration ist ein Fehler aufgetreten.  "
              "Bitte prüfen Sie den Verzeichnisinhalt im Dateimanager.");

    // The folder gone: saving fails and says so.
    alarme.clear();
    a->setPfad(wurzel.path() + "/weg/und/fort");
    QFile::remove(wurzel.path() + "/weg");
    datei("weg", "eine Datei, kein Ordner");
    delegate->aktion("aktionMenueApplikationskonfigurationSpeichern")->trigger();
    // Told once the save writer is through, with the file and the cause.
    Speicherwarteschlange::zentrale().warten();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Speichern");
    EXPECT_TRUE(alarme.first().text.startsWith(
        "Fehler beim Speichern der aktuellen Applikationskonfiguration\n\n" + a->pfad() +
        ": Der Ordner ist nicht vorhanden"))
        << alarme.first().text.toStdString();

    alarme.clear();
    delegate->aktion("aktionMenueApplikationskonfigurationImFinderZeigen")->trigger();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Verzeichnis iPad-Applikationskonfiguration");
    EXPECT_TRUE(alarme.first().text.contains("'" + a->pfad() + "'"));
}

TEST_F(AppDelegateTest, OhneAktiveKonfigurationTunDieBefehleNichts) {
    gespeicherteKonfiguration("A");
    starten();
    Hauptansicht* haupt = delegate->hauptansicht();
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItemAdministration());
    protokollListe().clear();
    for (const char* name : {"aktionMenueApplikationskonfigurationSpeichern",
                             "aktionMenueApplikationskonfigurationImFinderZeigen",
                             "aktionMenueApplikationskonfigurationLadenAdressbuch",
                             "aktionMenueApplikationskonfigurationLadenMaterial",
                             "aktionMenueApplikationskonfigurationLoeschen",
                             "aktionMenueApplikationskonfigurationUmbennen"})
        delegate->aktion(QString::fromLatin1(name))->trigger();
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_TRUE(protokollListe().isEmpty());
    EXPECT_EQ(delegate->hauptansicht()->applikationsbezeichnungAendern(), nullptr);
}

TEST_F(AppDelegateTest, BearbeitenMenueGehtAnDieGezeigteSeite) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    Hauptansicht* haupt = delegate->hauptansicht();
    haupt->activateWindow();
    QApplication::processEvents();
    EXPECT_FALSE(haupt->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite("BearbeitenController")->loeschbar = true;
    EXPECT_TRUE(haupt->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    EXPECT_FALSE(haupt->respondsToSelector(Bearbeitungsbefehl::Kopieren));
    Q_EMIT delegate->menueBearbeiten()->aboutToShow();
    EXPECT_TRUE(delegate->aktion("delete")->isEnabled());
    EXPECT_FALSE(delegate->aktion("copy")->isEnabled());
    protokollListe().clear();
    delegate->aktion("delete")->trigger();
    EXPECT_EQ(protokollListe(), QStringList{"loeschen:BearbeitenController"});
}

// Whether the page can delete changes with its table's selection, which moves no focus: the
// shortcut works without the menu having been opened.
TEST_F(AppDelegateTest, TastenkuerzelOhneGeoeffnetesMenue) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    Hauptansicht* haupt = delegate->hauptansicht();
    haupt->show();
    haupt->activateWindow();
    TestSeite* editor = seite("BearbeitenController");
    ASSERT_NE(editor, nullptr);
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->setFocus();
    QApplication::processEvents();
    editor->loeschbar = true;
    protokollListe().clear();
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(protokollListe(), QStringList{"loeschen:BearbeitenController"});
    // A command that does not apply does nothing.
    editor->loeschbar = false;
    protokollListe().clear();
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_TRUE(protokollListe().isEmpty());
}

// The editor page shown at start puts its report menu into the bar before the program's own
// menus exist; it must still end up after Edit, as it does when shown later.
TEST_F(AppDelegateTest, MenueEinerSeiteAmStartNachDenEigenenMenues) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    Applikationsansicht::seitenklasseRegistrieren("BearbeitenController", [](const QString&) {
        auto* s = new TestSeite("BearbeitenController");
        Hauptansicht::hauptansicht()->menuBar()->addMenu("Bericht");
        return s;
    });
    starten();
    QStringList titel;
    for (QAction* aktion : delegate->hauptansicht()->menuBar()->actions())
        titel.append(aktion->text());
    EXPECT_EQ(titel, QStringList({"&Applikationskonfiguration", "&Bearbeiten", "Bericht"}));
}

TEST_F(AppDelegateTest, BeendenSpeichertDannRaeumtAuf) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("Alt");
    dm.setAktiveApplikation(a);
    starten();
    const QString applikationen = dm.pfad() + "/applikationen";
    QDir().mkpath(applikationen + "/Verwaist/unter");
    datei("streu", "x");
    QFile::copy(wurzel.path() + "/streu", applikationen + "/streu.txt");
    // A link to a folder outside is removed as a link; its target stays.
    QDir().mkpath(wurzel.path() + "/draussen");
    datei("draussen/bleibt", "x");
    QFile::link(wurzel.path() + "/draussen", applikationen + "/link");
    a->setName("Neu");
    delegate->applicationWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(applikationen + "/Neu/persistenzdaten") ||
                QFileInfo(applikationen + "/Neu").isDir());
    EXPECT_FALSE(QFileInfo::exists(applikationen + "/Alt"));
    EXPECT_FALSE(QFileInfo::exists(applikationen + "/Verwaist"));
    EXPECT_FALSE(QFileInfo::exists(applikationen + "/streu.txt"));
    EXPECT_FALSE(QFileInfo(applikationen + "/link").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(wurzel.path() + "/draussen/bleibt"));
}

TEST_F(AppDelegateTest, BeendenRaeumtNichtAufWennEtwasNichtGeladenWurde) {
    Datenmodell& dm = Datenmodell::datenmodell();
    gespeicherteKonfiguration("Gut");
    auto kaputt = kaputteKonfiguration("Kaputt");
    starten();
    const QString applikationen = dm.pfad() + "/applikationen";
    QDir().mkpath(applikationen + "/Verwaist");
    kaputt->setName("Umbenannt");
    delegate->applicationWillTerminate();
    EXPECT_TRUE(QFileInfo(applikationen + "/Kaputt").isDir());
    EXPECT_TRUE(QFileInfo(applikationen + "/Verwaist").isDir());
    // The damaged settings file is still what it was.
    QFile f(kaputt->pfad() + "/einstellungen");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "<einstellungen><kaputt");
}

// A quit saves every configuration but writes only the files whose bytes change: with
// nothing changed no file at all, after a change of one report that configuration's open
// reports, and nothing of the other.
TEST_F(AppDelegateTest, BeendenSchreibtNurGeaenderteDateien) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    gespeicherteKonfiguration("B");
    dm.setAktiveApplikation(a);
    // Every file of the data store and of the configurations: identity, time and bytes.
    const auto stand = [&] { return dateistand({dm.pfad(), wurzel.path()}); };
    const auto beenden = [&](const std::function<void()>& aenderung) {
        starten();
        aenderung();
        delegate->applicationWillTerminate();
        delegate.reset();
    };
    // The files a quit wrote or changed.
    const auto geschriebenSeit = [&](const QMap<QString, Dateiabbild>& vorher) {
        return geschrieben(vorher, stand()).join('\n').toStdString();
    };
    beenden([] {});  // the first quit writes the data store's own file
    auto vorher = stand();
    ASSERT_GT(vorher.size(), 20);
    beenden([] {});
    EXPECT_EQ(geschriebenSeit(vorher), "");

    vorher = stand();
    beenden([&] { a->datenmodell()->aktuellerBericht()->setArbeiten("Nach dem Start erfasst"); });
    EXPECT_EQ(geschriebenSeit(vorher),
              QString(dm.pfad() + "/applikationen/A/persistenzdaten").toStdString());

    const QStringList arbeiten = gespeicherteArbeiten("A", a->pfad());
    EXPECT_TRUE(arbeiten.contains("Nach dem Start erfasst")) << arbeiten.join('|').toStdString();
}

}  // namespace

// The stored frame is used, cut to the screen when it is larger or partly off it; the data
// store's start value, one without size or on no screen opens the window in its first size on
// the primary screen instead.
TEST_F(AppDelegateTest, FensterrahmenNurWennSichtbar) {
    const QRect bildschirm = QGuiApplication::primaryScreen()->availableGeometry();
    struct Fall {
        QRectF gespeichert;
        std::optional<QRect> erwartet;  // none: the first size, centred
    };
    const Fall faelle[] = {
        {QRectF(210, 90, 700, 600), QRect(210, 90, 700, 600)},
        // Left behind by a window that a long text made wider than the screen.
        {QRectF(-1908, 20, 32767, 700),
         QRect(bildschirm.left(), 20, bildschirm.width(), std::min(700, bildschirm.height()))},
        // Taller than the screen, and hanging off its right edge.
        {QRectF(100, 40, 700, 5000), QRect(100, bildschirm.top(), 700, bildschirm.height())},
        {QRectF(bildschirm.right() - 100, 50, 700, 500),
         QRect(bildschirm.right() + 1 - 700, 50, 700, 500)},
        // The data store's start value: the user never placed the window.
        {Fensterrahmen::startwertHauptfenster(), std::nullopt},
        {QRectF(0, 0, 0, 0), std::nullopt},
        {QRectF(100, 100, 0, 400), std::nullopt},
        {QRectF(bildschirm.right() + 5000, 100, 700, 600), std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QString("%1,%2 %3x%4")
                         .arg(f.gespeichert.x())
                         .arg(f.gespeichert.y())
                         .arg(f.gespeichert.width())
                         .arg(f.gespeichert.height())
                         .toStdString());
        Datenmodell::datenmodell().setRectHauptfenster(f.gespeichert);
        starten();
        const QRect rahmen = delegate->hauptansicht()->geometry();
        if (f.erwartet) {
            EXPECT_EQ(rahmen, *f.erwartet);
        } else {
            // The first size, which shows the editor's column headings, cut to the screen.
            EXPECT_EQ(rahmen.size(), Fensterrahmen::KHauptfenster.boundedTo(bildschirm.size()));
            EXPECT_TRUE(bildschirm.intersects(rahmen));
            // Centred on the primary screen (as wide as a small screen, within a pixel or two).
            EXPECT_LE(std::abs(rahmen.center().x() - bildschirm.center().x()), 2);
            EXPECT_LE(std::abs(rahmen.center().y() - bildschirm.center().y()), 2);
        }
        EXPECT_TRUE(bildschirm.contains(rahmen));
        delegate.reset();
    }
}

// At its first size the main window shows every column heading of the editor's tables whole
// beside the navigation column (the first window of old, 700 x 600, cut "Da…", "Arbeit…").
TEST_F(AppDelegateTest, ErsteGroesseZeigtDieSpaltenueberschriften) {
    seitenRegistrieren();
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    Hauptansicht* haupt = delegate->hauptansicht();
    // The offscreen screen is smaller than a desktop's: the size itself is set.
    haupt->resize(Fensterrahmen::KHauptfenster);
    QApplication::processEvents();
    int geprueft = 0;
    for (const char* name : {"zeiterfassung", "material"}) {
        auto* tabelle = haupt->findChild<QTableWidget*>(QString::fromLatin1(name));
        ASSERT_NE(tabelle, nullptr) << name;
        QHeaderView* kopf = tabelle->horizontalHeader();
        for (int i = 0; i < tabelle->columnCount(); ++i) {
            if (kopf->isSectionHidden(i) || kopf->sectionSize(i) == 0) continue;
            QStyleOptionHeader option;
            option.initFrom(kopf);
            option.section = i;
            option.text = tabelle->horizontalHeaderItem(i)->text();
            const QSize noetig =
                kopf->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), kopf);
            EXPECT_GE(kopf->sectionSize(i), noetig.width()) << option.text.toStdString();
            ++geprueft;
        }
    }
    EXPECT_GT(geprueft, 4);
}

// With the real editor page: the Edit menu offers only what the focused control can do.
TEST_F(AppDelegateTest, BearbeitenMenueNurWasDerFokusKann) {
    seitenRegistrieren();
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    Hauptansicht* haupt = delegate->hauptansicht();
    haupt->show();
    haupt->activateWindow();
    QApplication::setActiveWindow(haupt);
    QApplication::processEvents();
    auto* ansicht = haupt->aktiveApplikationsansicht();
    ASSERT_NE(ansicht, nullptr);
    auto bericht = std::make_shared<Stundenbericht>();
    auto taetigkeiten = std::make_shared<TaetigkeitListe>();
    for (const char* name : {"Anna", "Bert"}) {
        auto t = std::make_shared<Taetigkeit>();
        t->setName(QString::fromLatin1(name));
        taetigkeiten->append(t);
    }
    bericht->setTaetigkeiten(taetigkeiten);
    Datenmodell::datenmodell().aktivesModell()->setAktuellerBericht(bericht);
    ansicht->aktualisieren();
    QWidget* editor = ansicht->bearbeitenController();
    ASSERT_NE(editor, nullptr);
    auto* tabelle = editor->findChild<QTableWidget*>("zeiterfassung");
    ASSERT_NE(tabelle, nullptr);
    ASSERT_GE(tabelle->rowCount(), 2);
    QGuiApplication::clipboard()->clear();
    const auto angeboten = [&] {
        Q_EMIT delegate->menueBearbeiten()->aboutToShow();
        QStringList an;
        for (const char* name : {"cut", "copy", "paste", "delete"})
            if (delegate->aktion(QString::fromLatin1(name))->isEnabled())
                an.append(QString::fromLatin1(name));
        Q_EMIT delegate->menueBearbeiten()->aboutToHide();
        return an.join(' ').toStdString();
    };
    // The table has the focus, nothing is selected.
    tabelle->setFocus(Qt::MouseFocusReason);
    tabelle->clearSelection();
    QApplication::processEvents();
    EXPECT_EQ(angeboten(), "");
    tabelle->selectRow(0);
    EXPECT_EQ(angeboten(), "cut copy delete");
    // A control that takes none of the commands: none is offered, and cut does nothing.
    editor->findChild<QWidget*>("berichtnummer")->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(angeboten(), "");
    delegate->aktion("cut")->trigger();
    EXPECT_EQ(taetigkeiten->size(), 2);
}
