// The list of configurations after a crash: the program, a process of its own, changes the list
// as the user does (adds a configuration, deletes, renames, drags a tab, or chooses another tab
// and saves with Ctrl+S), is killed (SIGKILL) once its saves are on disk, and the next start
// reads the tabs as the user left them, each configuration with its files in its folder.
#include <signal.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <cstdio>

#include "AppTestHilfe.h"
#include "app/AppDelegate.h"
#include "app/Hauptansicht.h"
#include "files/Einstellungsdatei.h"
#include "files/Persistenzdaten.h"
#include "store/Speicherwarteschlange.h"
#include "support/Mausziehen.h"
#include "support/Tastatur.h"
#include "views/ApplikationBezeichnungAendern.h"

namespace {

// The step the killed process takes, named in its environment.
const char* const kListenversuch = "VELMORA_LISTENVERSUCH";

struct Listenschrittfall {
    const char* schritt;
    QStringList reiter;  // the configurations' tabs the next start shows, in order
    QString aktiv;       // the configuration it shows
};

void PrintTo(const Listenschrittfall& fall, std::ostream* aus) { *aus << fall.schritt; }

class KonfigurationslisteAbbruch : public AppTest,
                                   public ::testing::WithParamInterface<Listenschrittfall> {};

// The process killed: A and B saved and listed, the program started on them with A shown, the
// step taken as the user takes it, then killed once every save is on disk.
class KonfigurationslisteKind : public AppTest {
  protected:
    void TearDown() override {
        Speicherwarteschlange::zentrale().warten();
        delegate.reset();
        AppTest::TearDown();
    }
    // Ends the name sheet as the user does: the text typed, then OK.
    void namensblatt(const QString& text) {
        auto* blatt = haupt->applikationsbezeichnungAendern();
        ASSERT_NE(blatt, nullptr);
        ASSERT_TRUE(blatt->isVisible());
        blatt->bezeichnung()->clear();
        Tastatur::tippen(blatt->bezeichnung(), text);
        QTest::mouseClick(blatt->findChild<QWidget*>("ok"), Qt::LeftButton);
    }
    std::unique_ptr<AppDelegate> delegate;
    Hauptansicht* haupt = nullptr;
};

TEST_F(KonfigurationslisteKind, SchrittUndAbbruch) {
    const QString schritt = qEnvironmentVariable(kListenversuch);
    if (schritt.isEmpty()) GTEST_SKIP() << "runs as the process a kill trial starts";
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    dm.setAktiveApplikation(a);
    ASSERT_TRUE(dm.store());
    delegate = std::make_unique<AppDelegate>();
    delegate->applicationDidFinishLaunching();
    haupt = delegate->hauptansicht();
    haupt->activateWindow();
    ASSERT_TRUE(allesGeladen(*haupt));
    QTabBar* leiste = haupt->applikationsauswahl()->tabBar();

    if (schritt == "hinzufuegen") {
        verzeichnis = wurzel.path() + "/C";
        QDir().mkpath(*verzeichnis);
        delegate->aktion("neu:Velmora")->trigger();
        namensblatt("C");
    } else if (schritt == "loeschen") {
        antworten = {0};  // "OK"
        delegate->aktion("aktionMenueApplikationskonfigurationLoeschen")->trigger();
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme.takeFirst().nachricht, "Löschung iPad-Applikationskonfiguration");
    } else if (schritt == "umbenennen") {
        delegate->aktion("aktionMenueApplikationskonfigurationUmbennen")->trigger();
        namensblatt("A neu");
    } else if (schritt == "verschieben") {
        reiterZiehen(*leiste, haupt->getTabViewItem(a.get()), haupt->getTabViewItem(b.get()));
    } else if (schritt == "strgS") {
        QTest::mouseClick(leiste, Qt::LeftButton, {},
                          leiste->tabRect(haupt->getTabViewItem(b.get())).center());
        QTest::keyClick(haupt, Qt::Key_S, Qt::ControlModifier);
    } else {
        FAIL() << schritt.toStdString();
    }
    // What the step left for the event loop runs, then every save it asked for.
    QApplication::processEvents();
    ASSERT_TRUE(
        QTest::qWaitFor([] { return !Speicherwarteschlange::zentrale().beschaeftigt(); }, 30000));
    EXPECT_TRUE(alarme.isEmpty()) << alarme.size();
    if (::testing::Test::HasFailure()) return;
    std::printf("pfad=%s\nabbruch\n", qPrintable(dm.pfad()));
    std::fflush(stdout);
    ::raise(SIGKILL);
}

TEST_P(KonfigurationslisteAbbruch, NaechsterStartZeigtDieReiterWieVerlassen) {
    const Listenschrittfall& fall = GetParam();
    // The killed process's own folders (data, screen, runtime) go with this one.
    QTemporaryDir ablage;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(kListenversuch, fall.schritt);
    umgebung.insert("TMPDIR", ablage.path());
    QProcess kind;
    kind.setProcessEnvironment(umgebung);
    kind.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=KonfigurationslisteKind.SchrittUndAbbruch"});
    ASSERT_TRUE(kind.waitForFinished(180000));
    const QString ausgabe = QString::fromLocal8Bit(kind.readAllStandardOutput());
    ASSERT_EQ(kind.exitStatus(), QProcess::CrashExit)
        << ausgabe.toStdString() << kind.readAllStandardError().toStdString();
    ASSERT_TRUE(ausgabe.contains("\nabbruch\n")) << ausgabe.toStdString();
    const qsizetype anfang = ausgabe.indexOf("pfad=") + 5;
    const QString pfad = ausgabe.mid(anfang, ausgabe.indexOf('\n', anfang) - anfang);
    ASSERT_TRUE(pfad.startsWith(ablage.path())) << pfad.toStdString();

    // The next start's list: the tabs as left, the one shown, and no first-start question
    // (that comes only with no configuration listed).
    const auto start = Datenmodell::init(pfad);
    QStringList reiter;
    for (const auto& k : start->applikationen()) reiter.append(k->name());
    EXPECT_EQ(reiter, fall.reiter);
    ASSERT_NE(start->aktiveApplikation(), nullptr);
    EXPECT_EQ(start->aktiveApplikation()->name(), fall.aktiv);
    // Each listed configuration finds its files: its settings in its folder, its open reports
    // in the folder of its name.
    for (const auto& k : start->applikationen()) {
        EXPECT_TRUE(QFileInfo::exists(k->pfad() + "/" + Einstellungsdatei::dateiname))
            << k->name().toStdString();
        EXPECT_TRUE(QFileInfo::exists(pfad + "/applikationen/" + k->name() + "/" +
                                      Persistenzdaten::dateiname))
            << k->name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Schritte, KonfigurationslisteAbbruch,
                         ::testing::Values(Listenschrittfall{"hinzufuegen", {"A", "B", "C"}, "C"},
                                           Listenschrittfall{"loeschen", {"B"}, "B"},
                                           Listenschrittfall{"umbenennen", {"A neu", "B"}, "A neu"},
                                           Listenschrittfall{"verschieben", {"B", "A"}, "A"},
                                           Listenschrittfall{"strgS", {"A", "B"}, "B"}),
                         [](const auto& info) { return std::string(info.param.schritt); });

}  // namespace
