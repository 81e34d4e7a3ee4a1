// Saving from the main window: Ctrl+S typed into the window writes on the save writer while
// the window goes on, writes only what changed, and a quit waits for it; a quit whose save
// cannot write (a full or unwritable data folder) tells which configuration and why, and the
// user stays with everything intact or quits knowingly.
#include <sys/stat.h>
#include <unistd.h>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <future>
#include <thread>

#include "AppTestHilfe.h"
#include "app/AppDelegate.h"
#include "app/Hauptansicht.h"
#include "files/Persistenzdaten.h"
#include "model/DatenmodellMaterial.h"
#include "model/Stundenbericht.h"
#include "platform/AtomicFile.h"
#include "platform/Wartearbeit.h"
#include "platform/widgets/Alerts.h"
#include "store/Speicherwarteschlange.h"
#include "support/Speicherriegel.h"
#include "support/VollePlatte.h"

namespace {

class SichernTest : public AppTest {
  protected:
    void TearDown() override {
        Speicherwarteschlange::zentrale().warten();
        delegate.reset();
        AppTest::TearDown();
    }
    void starten() {
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunching();
        haupt = delegate->hauptansicht();
        haupt->activateWindow();
        EXPECT_TRUE(allesGeladen(*haupt));
    }
    QString persistenzdaten(const QString& name) const {
        return Datenmodell::datenmodell().pfad() + "/applikationen/" + name + "/" +
               Persistenzdaten::dateiname;
    }
    std::unique_ptr<AppDelegate> delegate;
    Hauptansicht* haupt = nullptr;
};

// Ctrl+S as the user types it: the window answers while the writer is held, nothing is on
// disk yet; once the writer goes on, the changed file is written and nothing else is.
TEST_F(SichernTest, StrgSSpeichertImHintergrundNurWasSichGeaendertHat) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    gespeicherteKonfiguration("B");
    dm.setAktiveApplikation(a);
    starten();
    // A first save settles what the start left different from a save (the data store's own
    // file is not written by Ctrl+S).
    QTest::keyClick(haupt, Qt::Key_S, Qt::ControlModifier);
    Speicherwarteschlange::zentrale().warten();
    const QStringList ordner{dm.pfad(), wurzel.path()};
    const auto vorher = dateistand(ordner);
    ASSERT_GT(vorher.size(), 20);
    a->datenmodell()->aktuellerBericht()->setArbeiten("Ventil getauscht, Łukasz Sánchez §");

    {
        Speicherriegel riegel;
        QTest::keyClick(haupt, Qt::Key_S, Qt::ControlModifier);
        // The keystroke returned while the writer waits: the event loop runs on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return riegel.haelt(); }, 5000));
        bool getickt = false;
        QTimer::singleShot(0, [&] { getickt = true; });
        QTest::qWait(50);
        EXPECT_TRUE(getickt);
        EXPECT_TRUE(Speicherwarteschlange::zentrale().beschaeftigt());
        EXPECT_EQ(geschrieben(vorher, dateistand(ordner)), QStringList());
        // What the user changes now is no part of this save.
        a->datenmodell()->aktuellerBericht()->setBezeichnung("Nach dem Sichern");
        riegel.oeffnen();
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return !Speicherwarteschlange::zentrale().beschaeftigt(); }, 10000));
    }
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(geschrieben(vorher, dateistand(ordner)), QStringList{persistenzdaten("A")});
    const QByteArray daten = Speicherriegel::inhalt(persistenzdaten("A"));
    EXPECT_TRUE(daten.contains(QString("Ventil getauscht, Łukasz Sánchez §").toUtf8()));
    EXPECT_FALSE(daten.contains("Nach dem Sichern"));
    // No temporary file is left beside it.
    for (const QString& pfad : dateistand(ordner).keys())
        EXPECT_FALSE(pfad.contains(".velmora-")) << pfad.toStdString();
}

// A quit while a save is still being written waits for it: the process ends with the save
// on disk.
TEST_F(SichernTest, BeendenWartetAufDasLaufendeSpeichern) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    dm.setAktiveApplikation(a);
    starten();
    a->datenmodell()->aktuellerBericht()->setArbeiten("Vor dem Beenden gesichert");
    auto riegel = std::make_unique<Speicherriegel>();
    QTest::keyClick(haupt, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return riegel->haelt(); }, 5000));
    // Opened from another thread while the quit waits on the main thread.
    riegel->spaeterOeffnen(std::chrono::milliseconds(100));
    delegate->applicationWillTerminate();
    EXPECT_FALSE(Speicherwarteschlange::zentrale().beschaeftigt());
    EXPECT_TRUE(Speicherriegel::inhalt(persistenzdaten("A")).contains("Vor dem Beenden gesichert"));
    riegel.reset();
}

// A reload from the configuration menu right after Ctrl+S reads what Ctrl+S saved: the save
// still on its way lands first.
TEST_F(SichernTest, NeuLadenNachStrgSLiestDasGespeicherte) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    dm.setAktiveApplikation(a);
    starten();
    *a->datenmodell()->mitarbeiterauswahl() = {{"Jörg Sánchez §", "55", "40", "0,30", "7", ""}};
    auto riegel = std::make_unique<Speicherriegel>();
    QTest::keyClick(haupt, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return riegel->haelt(); }, 5000));
    riegel->spaeterOeffnen(std::chrono::milliseconds(100));
    delegate->aktion("aktionMenueApplikationskonfigurationLadenMitarbeiter")->trigger();
    riegel.reset();
    EXPECT_TRUE(alarme.isEmpty());
    ASSERT_EQ(a->datenmodell()->mitarbeiterauswahl()->size(), 1);
    EXPECT_EQ(a->datenmodell()->mitarbeiterauswahl()->first().first(), "Jörg Sánchez §");
}

// "Material laden" right after Ctrl+S: the window's loop turns while the save is written and
// while the catalogue is read (background timers resting), and the catalogue read is the one
// saved, put into the very object linked configurations share.
TEST_F(SichernTest, MaterialLadenNachStrgSLiestDenGespeichertenKatalog) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    dm.setAktiveApplikation(a);
    starten();
    const auto material = a->datenmodell()->material();
    material->setMaterialauswahlGruppen({"Standard", "Rohre"});
    material->setMaterialauswahl(
        {Zeilenspeicher{{"1", "Schraube"}}, Zeilenspeicher{{"2", "Kupferrohr Sánchez € §"}}});
    auto riegel = std::make_unique<Speicherriegel>();
    QTest::keyClick(haupt, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return riegel->haelt(); }, 5000));
    riegel->spaeterOeffnen(std::chrono::milliseconds(100));
    bool getickt = false;
    bool ruhe = false;
    QTimer::singleShot(0, [&] {
        getickt = true;
        ruhe = Alerts::modalOffen();
    });
    // Changed after the save: the reading replaces it with what the file holds.
    material->materialauswahl()[1].append({"3", "Nur im Speicher"});
    delegate->aktion("aktionMenueApplikationskonfigurationLadenMaterial")->trigger();
    riegel.reset();
    EXPECT_TRUE(getickt);
    EXPECT_TRUE(ruhe);
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(a->datenmodell()->material(), material);
    ASSERT_EQ(material->materialauswahlGruppen(), QStringList({"Standard", "Rohre"}));
    ASSERT_EQ(material->materialauswahl().size(), 2);
    EXPECT_EQ(material->materialauswahl().at(1).zeilen(),
              QList<QStringList>({{"2", "Kupferrohr Sánchez € §"}}));
}

// Work the window waits for runs beside the turning loop: the work here can only end once a
// timer of the main thread has run, and background timers rest meanwhile.
TEST_F(SichernTest, WartearbeitLaesstDieSchleifeDrehen) {
    delegate = std::make_unique<AppDelegate>();
    std::promise<void> getickt;
    bool ruhe = false;
    QTimer::singleShot(0, [&] {
        ruhe = Alerts::modalOffen();
        getickt.set_value();
    });
    bool beendet = false;
    Wartearbeit::ausfuehren([&] {
        beendet =
            getickt.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    });
    EXPECT_TRUE(beendet);
    EXPECT_TRUE(ruhe);
    EXPECT_FALSE(Alerts::modalOffen());
}

// Ctrl+S pressed again and again while a save is written does not pile up saves: a reload
// and a quit wait for the one being written and the newest state once. Meanwhile the window
// shows that it is busy and the event loop goes on (the test opens the writer from a timer).
struct Wartefall {
    const char* name;
    void (*ausloesen)(AppDelegate& delegate, Hauptansicht& haupt);
};

class SichernWartenTest : public SichernTest, public ::testing::WithParamInterface<Wartefall> {};

TEST_P(SichernWartenTest, WartetAufHoechstensZweiUndZeigtEs) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    dm.setAktiveApplikation(a);
    starten();
    // The field the user types in: active again with its window once the notice is gone.
    QLineEdit* feld = nullptr;
    for (QLineEdit* f : haupt->findChildren<QLineEdit*>())
        if (f->isVisible() && f->isEnabled() && !f->isReadOnly()) feld = f;
    ASSERT_TRUE(feld);
    feld->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), feld);
    int geschriebenA = 0;
    AtomicFile::setBeforeReplace([&](const QString& pfad) {
        if (pfad == persistenzdaten("A")) ++geschriebenA;
    });
    bool hinweis = false;
    bool sanduhr = false;
    int ticks = 0;
    int ohneRuhe = 0;
    {
        auto riegel = std::make_unique<Speicherriegel>();
        for (int n = 1; n <= 4; ++n) {
            a->datenmodell()->aktuellerBericht()->setArbeiten(QStringLiteral("Stand %1").arg(n));
            QTest::keyClick(haupt, Qt::Key_S, Qt::ControlModifier);
            if (n == 1) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return riegel->haelt(); }, 5000));
            }
        }
        // Runs only while the event loop goes on during the wait: once the notice is shown,
        // the writer goes on; a safety valve opens it in any case.
        riegel->spaeterOeffnen(std::chrono::seconds(60));
        QTimer pruefen;
        pruefen.setInterval(10);
        QObject::connect(&pruefen, &QTimer::timeout, [&] {
            // Background work rests through the whole wait, also before the notice shows.
            ++ticks;
            if (!Alerts::modalOffen()) ++ohneRuhe;
            const QWidget* modal = QApplication::activeModalWidget();
            hinweis = modal && modal->objectName() == "sicherungswarten" && modal->isVisible();
            sanduhr = QApplication::overrideCursor() &&
                      QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            if (!hinweis) return;
            pruefen.stop();
            riegel->oeffnen();
        });
        pruefen.start();
        GetParam().ausloesen(*delegate, *haupt);
        pruefen.stop();
        riegel.reset();
    }
    AtomicFile::setBeforeReplace({});
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(ohneRuhe, 0);
    EXPECT_TRUE(hinweis);
    EXPECT_TRUE(sanduhr);
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(alarme.isEmpty());
    // The first press's state, then the newest once.
    EXPECT_EQ(geschriebenA, 2);
    if (haupt && haupt->isVisible()) {
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), haupt);
        EXPECT_EQ(QApplication::focusWidget(), feld);
    }
    EXPECT_TRUE(Speicherriegel::inhalt(persistenzdaten("A")).contains("Stand 4"));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, SichernWartenTest,
    ::testing::Values(
        Wartefall{"NeuLaden",
                  [](AppDelegate& d, Hauptansicht&) {
                      d.aktion("aktionMenueApplikationskonfigurationLadenMitarbeiter")->trigger();
                  }},
        Wartefall{"Beenden", [](AppDelegate&, Hauptansicht& h) { EXPECT_TRUE(h.close()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The data folder cannot take the quit's save. The user learns which configuration and why;
// "Nein" keeps the program running with the data in memory and the files as they were,
// "Ja" quits.
struct Schreibfehler {
    const char* name;
    // Before the configuration's files are written into its application folder; false when
    // this machine cannot do it (the case is skipped then).
    bool (*vorbereiten)(const QString& anwendungsordner);
    // After the start: from here on the writes fail.
    void (*herbeifuehren)(const QString& anwendungsordner);
    void (*aufheben)(const QString& anwendungsordner);
    const char* datei;  // the file whose write fails
    const char* ursache;
};

// Every file is as it was, or (a file that could be written) the whole new one.
void pruefenUnbeschaedigt(const QMap<QString, Dateiabbild>& vorher,
                          const QMap<QString, Dateiabbild>& nachher,
                          const QString& anwendungsordner) {
    for (const QString& pfad : geschrieben(vorher, nachher)) {
        EXPECT_EQ(pfad, anwendungsordner + "/" + Persistenzdaten::dateiname);
        EXPECT_TRUE(std::get<2>(nachher.value(pfad)).contains("Nur im Speicher"))
            << pfad.toStdString();
    }
}

class BeendenSchreibfehlerTest : public SichernTest,
                                 public ::testing::WithParamInterface<Schreibfehler> {};

TEST_P(BeendenSchreibfehlerTest, SagtWasUndWarumUndLaesstBleibenOderBeenden) {
    const Schreibfehler& fall = GetParam();
    Datenmodell& dm = Datenmodell::datenmodell();
    const QString anwendungsordner = dm.pfad() + "/applikationen/Montage Süd";
    QDir().mkpath(anwendungsordner);
    if (!fall.vorbereiten(anwendungsordner)) GTEST_SKIP() << "hier nicht möglich: " << fall.name;
    struct Aufheben {
        const Schreibfehler& f;
        QString o;
        ~Aufheben() { f.aufheben(o); }
    } aufheben{fall, anwendungsordner};

    auto a = gespeicherteKonfiguration("Montage Süd");
    dm.setAktiveApplikation(a);
    starten();
    haupt->close();  // a first quit's save, answered with nothing: all of it is written
    ASSERT_TRUE(alarme.isEmpty());
    delegate.reset();
    starten();
    fall.herbeifuehren(anwendungsordner);
    const QStringList ordner{wurzel.path(), anwendungsordner};
    const auto vorher = dateistand(ordner);
    a = dm.aktiveApplikation();
    ASSERT_TRUE(a);
    a->datenmodell()->aktuellerBericht()->setArbeiten("Nur im Speicher");

    antworten = {0};  // "Nein": stay
    EXPECT_FALSE(haupt->close());
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Fehler beim Speichern");
    EXPECT_EQ(alarme.first().knoepfe, QStringList({"Nein", "Ja"}));
    const QString text = alarme.first().text;
    EXPECT_TRUE(text.contains("Die Konfiguration 'Montage Süd' konnte nicht gespeichert werden:"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(anwendungsordner + "/" + fall.datei + ": " + fall.ursache))
        << text.toStdString();
    // Still running as it was: the window, the data in memory, the files on disk.
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_EQ(dm.aktiveApplikation(), a);
    EXPECT_EQ(a->datenmodell()->aktuellerBericht()->arbeiten(), "Nur im Speicher");
    pruefenUnbeschaedigt(vorher, dateistand(ordner), anwendungsordner);

    // Quitting knowingly ends it, and nothing written before is damaged.
    alarme.clear();
    antworten = {1};
    bool zu = false;
    QObject::connect(haupt, &Hauptansicht::geschlossen, [&zu] { zu = true; });
    EXPECT_TRUE(haupt->close());
    EXPECT_TRUE(zu);
    EXPECT_EQ(alarme.size(), 1);
    delegate->applicationWillTerminate();
    pruefenUnbeschaedigt(vorher, dateistand(ordner), anwendungsordner);
}

// A small tmpfs, filled up after the start: what an office meets with a full disk. Mounting
// needs the right to; where it is missing the case is skipped.
bool tmpfsEinhaengen(const QString& ordner) { return vollePlatte::einhaengen(ordner); }
void tmpfsFuellen(const QString& ordner) { vollePlatte::fuellen(ordner); }
void tmpfsAushaengen(const QString& ordner) { vollePlatte::aushaengen(ordner); }

// A folder the program may not write in; root may write anywhere (then skipped).
bool nichtRoot(const QString&) { return ::geteuid() != 0; }
void schreibschutz(const QString& ordner) {
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner);
}
void schreibschutzAufheben(const QString& ordner) {
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Anywhere: a folder where the accounts file of the configuration goes.
bool immer(const QString&) { return true; }
void verstellen(const QString& ordner) {
    QFile::remove(ordner + "/" + Persistenzdaten::dateinameMitarbeiterFTP);
    QDir().mkpath(ordner + "/" + Persistenzdaten::dateinameMitarbeiterFTP + "/darin");
}
void nichts(const QString&) {}

INSTANTIATE_TEST_SUITE_P(
    Faelle, BeendenSchreibfehlerTest,
    ::testing::Values(Schreibfehler{"voll", tmpfsEinhaengen, tmpfsFuellen, tmpfsAushaengen,
                                    "persistenzdaten", "Kein Speicherplatz mehr auf dem Gerät"},
                      Schreibfehler{"schreibgeschuetzt", nichtRoot, schreibschutz,
                                    schreibschutzAufheben, "persistenzdaten", "Keine Berechtigung"},
                      Schreibfehler{"verstellt", immer, verstellen, nichts, "MitarbeiterFTP",
                                    "An ihrer Stelle steht ein Ordner"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
