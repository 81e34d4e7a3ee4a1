#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "AppTestHilfe.h"
#include "app/Hauptansicht.h"
#include "app/Hintergrundplaner.h"
#include "platform/Benachrichtigungen.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/Speicherwarteschlange.h"
#include "support/Bueroberichtfall.h"
#include "support/FTPTestServer.h"
#include "support/HTTPTestServer.h"
#include "support/Protokoll.h"
#include "support/Speicherriegel.h"
#include "support/Testschluessel.h"
#include "transfer/AppAktualisierung.h"
#include "transfer/FTPAbgleichArbeitsauftraege.h"
#include "transfer/FTPArchivzusammenfassung.h"
#include "transfer/FTPArchivzusammenfassungAuftrag.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

using namespace std::chrono_literals;

namespace {

using Art = Hintergrundplaner::Art;
using Konfiguration = std::shared_ptr<Applikationskonfiguration>;

class HintergrundplanerTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.setAppAktualisierungManuell(true);
        dm.setAppAktualisierungLetztePruefung(std::nullopt);
        dm.setAppAktualisierungModus(0);
        dm.setArchivzusammenfassungIntervall(0);
        dm.setLetzteArchivzusammenfassung(std::nullopt);
        dm.setMitarbeiterauswahlFTP({});
        for (const QString& name : {Benachrichtigung::AutoSynchronisierungStart,
                                    Benachrichtigung::AutoSynchronisierungBeendet})
            Benachrichtigungen::zentrale().beobachten(name, &beobachter, [this, name](QObject* s) {
                ereignisse.append(name == Benachrichtigung::AutoSynchronisierungStart
                                      ? QStringLiteral("Start")
                                      : QStringLiteral("Ende"));
                EXPECT_EQ(s, haupt.get());
            });
    }
    void TearDown() override {
        haupt.reset();
        Benachrichtigungen::zentrale().entfernen(&beobachter);
        Datenmodell::datenmodell().setAppAktualisierungManuell(false);
        Datenmodell::datenmodell().setMitarbeiterauswahlFTP({});
        AppTest::TearDown();
    }

    void starten() {
        haupt = std::make_unique<Hauptansicht>();
        haupt->resize(900, 600);
        haupt->show();
        QApplication::processEvents();
        EXPECT_TRUE(allesGeladen(*haupt));
        planer = haupt->hintergrundplaner();
        ASSERT_NE(planer, nullptr);
        ASSERT_TRUE(planer->timer()->isActive());
        EXPECT_EQ(planer->timer()->interval(), 5800);
        // The test drives every tick itself.
        planer->timer()->stop();
        planer->setZeitquelle([this] { return QDateTime::currentDateTime().addSecs(versatz); });
    }
    // One tick; a synchronisation it starts waits for its save, whose follow-up the event loop
    // would bring: here it comes at once.
    void tick() {
        haupt->timerSynchronisierung();
        Speicherwarteschlange::zentrale().warten();
    }

    // The configuration's servers: the test server, or a port nobody listens on.
    // The open reports go up to the local server's folder "lokal" every minute.
    void offeneBerichteLokalHochladen(const Konfiguration& k) {
        server(k, ftp.adresse());
        auto m = k->datenmodell();
        m->server()->setAktualisierungsintervallSynchronisierungLokalSpeichern(60);
        m->setSynchronisierungFTPlokalAustausch(FTPServerablage::OffeneBerichte);
        m->setSynchronisierungFTPlokalVerzeichnisManuell(true);
        m->setSynchronisierungFTPlokalVerzeichnis("lokal");
    }
    void server(const Konfiguration& k, const QString& adresse) {
        auto s = k->datenmodell()->server();
        s->setSynchronisierungFTPglobal(adresse);
        s->setSynchronisierungFTPlokal(adresse);
        s->setSynchronisierungFTPglobalUser(FTPTestServer::kUser);
        s->setSynchronisierungFTPlokalUser(FTPTestServer::kUser);
        s->setSynchronisierungFTPglobalPasswd(FTPTestServer::kPasswd);
        s->setSynchronisierungFTPlokalPasswd(FTPTestServer::kPasswd);
    }

    // Waits until the held job's worker has ended.
    void abwarten() {
        const auto warten = [](const auto* job) {
            if (job) {
                ASSERT_TRUE(job->warten(30s));
            }
        };
        warten(planer->synchronisierungGlobalSpeichern());
        warten(planer->synchronisierungLokalSpeichern());
        warten(planer->synchronisierungGlobalLaden());
        warten(planer->abgleichArbeitsauftraege());
        warten(planer->archivzusammenfassungJob());
        warten(planer->appAktualisierungJob());
    }
    void warteEreignisse(int ms) {
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QString reiter(const Konfiguration& k) const {
        return haupt->applikationsauswahl()->tabText(haupt->getTabViewItem(k.get()));
    }
    void seite(const QString& pfad) { haupt->aktiveApplikationsansicht()->navigation(pfad); }
    // Damages the settings file, as a download may leave it.
    static void einstellungenBeschaedigen(const Konfiguration& k) {
        QFile f(k->pfad() + "/einstellungen");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<einstellungen><kaputt");
    }

    FTPTestServer ftp;
    std::unique_ptr<Hauptansicht> haupt;
    Hintergrundplaner* planer = nullptr;
    qint64 versatz = 0;
    QObject beobachter;
    QStringList ereignisse;
};

}  // namespace

TEST_F(HintergrundplanerTest, OhneKonfigurationTutDerTickNichtsAuchKeinePruefung) {
    Datenmodell::datenmodell().setAppAktualisierungManuell(false);
    starten();
    tick();
    EXPECT_FALSE(planer->applikationskonfigurationSynchronisierung());
    EXPECT_EQ(planer->appAktualisierungJob(), nullptr);
    EXPECT_TRUE(ereignisse.isEmpty());
}

TEST_F(HintergrundplanerTest, OhneFaelligeJobsWandertDerCursorEinmalProTick) {
    const auto a = gespeicherteKonfiguration("A");
    const auto b = gespeicherteKonfiguration("B");
    const auto c = gespeicherteKonfiguration("C");
    starten();
    const QList<Konfiguration> erwartet = {b, c, a, b};
    for (const auto& k : erwartet) {
        tick();
        EXPECT_EQ(planer->applikationskonfigurationSynchronisierung(), k)
            << k->name().toStdString();
    }
    // Only one left: the cursor stays on it.
    Datenmodell::datenmodell().applikationen() = {a};
    tick();
    EXPECT_EQ(planer->applikationskonfigurationSynchronisierung(), a);
    tick();
    EXPECT_EQ(planer->applikationskonfigurationSynchronisierung(), a);
    EXPECT_TRUE(ereignisse.isEmpty());
}

// An automatic upload starts once its save is on disk: while the writer holds the save the
// event loop runs on, no job has started and nothing is on the server, and further ticks
// start nothing else; then the job runs once and the server holds what was saved.
TEST_F(HintergrundplanerTest, UploadStartetErstWennSeineSicherungGeschriebenIst) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    gespeicherteKonfiguration("B");
    starten();
    server(a, ftp.adresse());
    auto m = a->datenmodell();
    m->server()->setAktualisierungsintervallSynchronisierungLokalSpeichern(60);
    m->setSynchronisierungFTPlokalAustausch(FTPServerablage::Einstellungen);
    m->setSynchronisierungFTPlokalVerzeichnisManuell(true);
    m->setSynchronisierungFTPlokalVerzeichnis("lokal");
    m->server()->setAktualisierungsintervallAbgleichArbeitsauftraege(4321);

    Speicherriegel riegel;
    // A safety valve: a tick that waited for its save would otherwise wait for ever.
    riegel.spaeterOeffnen(30s);
    haupt->timerSynchronisierung();
    ASSERT_EQ(riegel.offen().wait_for(0s), std::future_status::timeout);
    bool getickt = false;
    QTimer::singleShot(10, [&] { getickt = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return getickt && riegel.haelt(); }, 20000));
    EXPECT_EQ(planer->synchronisierungLokalSpeichern(), nullptr);
    EXPECT_TRUE(ereignisse.isEmpty());
    haupt->timerSynchronisierung();
    EXPECT_EQ(planer->applikationskonfigurationSynchronisierung(), a);
    EXPECT_EQ(planer->synchronisierungGlobalSpeichern(), nullptr);
    EXPECT_EQ(planer->abgleichArbeitsauftraege(), nullptr);
    warteEreignisse(300);
    EXPECT_FALSE(ftp.existiert("lokal"));
    m->server()->setAktualisierungsintervallAbgleichArbeitsauftraege(8765);

    riegel.oeffnen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return planer->synchronisierungLokalSpeichern(); }, 20000));
    EXPECT_EQ(ereignisse, QStringList{"Start"});
    abwarten();
    tick();
    EXPECT_EQ(planer->synchronisierungLokalSpeichern(), nullptr);
    const QByteArray gespeichert = Speicherriegel::inhalt(a->pfad() + "/einstellungen");
    EXPECT_TRUE(gespeichert.contains("4321"));
    EXPECT_EQ(Speicherriegel::inhalt(ftp.wurzel() + "/lokal/einstellungen"), gespeichert);
}

TEST_F(HintergrundplanerTest, GlobalerUploadVorLokalemUndDerLokaleImSelbenTick) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    starten();
    server(a, ftp.adresse());
    auto m = a->datenmodell();
    m->server()->setAktualisierungsintervallSynchronisierungGlobalSpeichern(60);
    m->server()->setAktualisierungsintervallSynchronisierungLokalSpeichern(60);
    m->setSynchronisierungFTPglobalAustausch(FTPServerablage::Einstellungen);
    m->setSynchronisierungFTPlokalAustausch(FTPServerablage::Einstellungen);
    m->setSynchronisierungFTPlokalVerzeichnisManuell(true);
    m->setSynchronisierungFTPlokalVerzeichnis("lokal");

    tick();
    ASSERT_NE(planer->synchronisierungGlobalSpeichern(), nullptr);
    EXPECT_EQ(planer->synchronisierungLokalSpeichern(), nullptr);
    EXPECT_EQ(ereignisse, QStringList{"Start"});
    EXPECT_EQ(planer->applikationskonfigurationSynchronisierung(), a);
    abwarten();
    // The progress timer shows the job until it is collected.
    const QRegularExpression fortschritt("^A \\(sync \\d+%\\)$");
    EXPECT_TRUE(QTest::qWaitFor([&] { return fortschritt.match(reiter(a)).hasMatch(); }, 30000))
        << reiter(a).toStdString();
    const QDateTime startGlobal = planer->synchronisierungGlobalSpeichern()->startzeit();

    tick();
    EXPECT_EQ(m->letzteSynchronisierungGlobalSpeichern(), startGlobal);
    EXPECT_TRUE(
        m->letzteSynchronisierungStatus().startsWith("Automatische Synchronisierung gestartet: "));
    EXPECT_EQ(planer->synchronisierungGlobalSpeichern(), nullptr);
    ASSERT_NE(planer->synchronisierungLokalSpeichern(), nullptr);
    EXPECT_EQ(ereignisse, QStringList({"Start", "Ende", "Start"}));
    abwarten();
    tick();
    EXPECT_EQ(planer->synchronisierungLokalSpeichern(), nullptr);
    EXPECT_TRUE(m->letzteSynchronisierungLokalSpeichern().has_value());
    EXPECT_EQ(ereignisse, QStringList({"Start", "Ende", "Start", "Ende"}));
    EXPECT_TRUE(ftp.existiert("Velmora/einstellungen"));
    EXPECT_TRUE(ftp.existiert("lokal/einstellungen"));
    // Collected: the label is the name again and no progress timer is left.
    EXPECT_EQ(reiter(a), "A");
    EXPECT_EQ(planer->fortschrittstimerAnzahl(), 0);
    // The download's interval is 0: it never runs.
    tick();
    EXPECT_EQ(planer->synchronisierungGlobalLaden(), nullptr);
    EXPECT_EQ(ereignisse.size(), 4);
    // One minute later both are due again, the global upload first.
    versatz = 61;
    tick();
    EXPECT_NE(planer->synchronisierungGlobalSpeichern(), nullptr);
    EXPECT_EQ(planer->synchronisierungLokalSpeichern(), nullptr);
}

// The scheduler's upload of the open reports records what it put on the server: a report
// the office sends afterwards does not come back with a download of the open reports applied
// the scheduler's way.
TEST_F(HintergrundplanerTest, GesendeterBueroberichtKommtNachDemLokalenUploadNichtWieder) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    starten();
    offeneBerichteLokalHochladen(a);
    auto m = a->datenmodell();
    const auto hochladen = [&] {
        versatz += 61;
        tick();
        ASSERT_NE(planer->synchronisierungLokalSpeichern(), nullptr);
        abwarten();
        tick();
        ASSERT_EQ(planer->synchronisierungLokalSpeichern(), nullptr);
    };
    const auto laden = [&] {
        ASSERT_TRUE(a->datenmodellApplikationSpeichern());
        FTPSynchronisierung job;
        ASSERT_TRUE(job.startTransfer(true, true, FTPServerablage::OffeneBerichte, a));
        ASSERT_TRUE(job.warten(30s));
        EXPECT_EQ(job.fehler(), QStringList());
        EXPECT_TRUE(job.ergebnisUebernehmen());
    };
    bueroberichtKommtNichtWieder(*m, ftp, QStringLiteral("lokal/OffeneBerichte"), hochladen, laden);
}

// The scheduler uploads to the configuration's server while an employee's account is loaded
// and saved the way the synchronisation page runs it: what either run put or took is known by
// its content to both, so nothing sent comes back from either and no office edit is
// overwritten.
TEST_F(HintergrundplanerTest, ZweiKontenBringenNichtsZurueck) {
    ASSERT_TRUE(ftp.laeuft());
    FTPTestServer zweiter;
    ASSERT_TRUE(zweiter.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    starten();
    offeneBerichteLokalHochladen(a);
    auto m = a->datenmodell();
    // A run with the employee's account or the configuration's own, as the page starts it.
    const auto lauf = [&](int konto, bool download) {
        ASSERT_TRUE(a->datenmodellApplikationSpeichern());
        FTPSynchronisierung job;
        if (konto == 1) {
            job.setFtpURL(zweiter.adresse());
            job.setUser(FTPTestServer::kUser);
            job.setPasswd(FTPTestServer::kPasswd);
        }
        ASSERT_TRUE(job.startTransfer(true, download, FTPServerablage::OffeneBerichte, a));
        ASSERT_TRUE(job.warten(30s));
        EXPECT_EQ(job.fehler(), QStringList());
        EXPECT_TRUE(job.ergebnisUebernehmen());
    };
    const auto hochladen = [&](int konto) {
        if (konto == 1) return lauf(1, false);
        versatz += 61;
        tick();
        ASSERT_NE(planer->synchronisierungLokalSpeichern(), nullptr);
        abwarten();
        tick();
        ASSERT_EQ(planer->synchronisierungLokalSpeichern(), nullptr);
    };
    zweiKontenfall(m, {&ftp, &zweiter}, {"lokal/OffeneBerichte", "lokal/OffeneBerichte"}, hochladen,
                   [&](int konto) { lauf(konto, true); });
}

TEST_F(HintergrundplanerTest, FaelligErstNachMehrAlsEinemIntervall) {
    const auto a = gespeicherteKonfiguration("A");
    starten();
    server(a, QStringLiteral("ftp://127.0.0.1:%1/").arg(FTPTestServer::freierPort()));
    auto m = a->datenmodell();
    m->setSynchronisierungFTPglobalAustausch(FTPServerablage::Einstellungen);
    m->setSynchronisierungFTPlokalAustausch(FTPServerablage::Einstellungen);
    const QDateTime letzte = QDateTime::currentDateTime();
    m->setLetzteSynchronisierungGlobalSpeichern(letzte);
    QDateTime zeit;
    planer->setZeitquelle([&zeit] { return zeit; });
    const struct {
        double intervall;
        qint64 nachMs;
        bool startet;
    } faelle[] = {
        {0, 1000000000, false},
        {60, 60000, false},
        {60, 59999, false},
        {60, 60001, true},
    };
    for (const auto& fall : faelle) {
        m->server()->setAktualisierungsintervallSynchronisierungGlobalSpeichern(fall.intervall);
        zeit = letzte.addMSecs(fall.nachMs);
        tick();
        EXPECT_EQ(planer->synchronisierungGlobalSpeichern() != nullptr, fall.startet)
            << fall.intervall << " " << fall.nachMs;
    }
    // No last run yet: due at the first tick.
    abwarten();
    tick();
    m->setLetzteSynchronisierungGlobalSpeichern(std::nullopt);
    m->server()->setAktualisierungsintervallSynchronisierungLokalSpeichern(3600);
    // The failed global upload is locked out; the local one is due.
    tick();
    EXPECT_EQ(planer->synchronisierungGlobalSpeichern(), nullptr);
    EXPECT_NE(planer->synchronisierungLokalSpeichern(), nullptr);
}

TEST_F(HintergrundplanerTest, UnvollstaendigOderNichtGeladenSperrt1260Sekunden) {
    ASSERT_TRUE(ftp.laeuft());
    const auto k = kaputteKonfiguration("K");
    starten();
    EXPECT_FALSE(k->datenmodell()->geladen());
    server(k, ftp.adresse());
    auto m = k->datenmodell();
    m->server()->setAktualisierungsintervallSynchronisierungGlobalSpeichern(60);
    m->setSynchronisierungFTPglobalAustausch(FTPServerablage::kGlobal);
    tick();
    ASSERT_NE(planer->synchronisierungGlobalSpeichern(), nullptr);
    abwarten();
    tick();
    EXPECT_EQ(planer->synchronisierungGlobalSpeichern(), nullptr);
    // Nothing of the damaged configuration reached the server.
    EXPECT_FALSE(ftp.existiert("Velmora"));
    EXPECT_FALSE(m->letzteSynchronisierungGlobalSpeichern().has_value());
    EXPECT_TRUE(m->letzteSynchronisierungStatus().contains("nicht vollständig"));
    QTimer* sperre = planer->timerFehlversuch(Art::GlobalSpeichern);
    ASSERT_NE(sperre, nullptr);
    EXPECT_EQ(sperre->interval(), 1260 * 1000);
    EXPECT_EQ(ereignisse, QStringList({"Start", "Ende"}));
    // Locked out, however long ago the last run was.
    versatz = 3600;
    tick();
    EXPECT_EQ(planer->synchronisierungGlobalSpeichern(), nullptr);
    // The file on disk is still the damaged one: no automatic save replaced it.
    QFile f(k->pfad() + "/einstellungen");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "<einstellungen><kaputt");
}

TEST_F(HintergrundplanerTest, DownloadDerAktivenKonfigurationNurMiniaturisiertSonstAbbruch) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    ASSERT_EQ(Datenmodell::datenmodell().aktiveApplikation(), a);
    server(a, ftp.adresse());
    auto m = a->datenmodell();
    m->server()->setAktualisierungsintervallSynchronisierungGlobalLaden(60);
    m->setSynchronisierungFTPglobalAustausch(0);

    tick();
    EXPECT_EQ(planer->synchronisierungGlobalLaden(), nullptr);
    haupt->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(haupt->isMinimized());
    tick();
    ASSERT_NE(planer->synchronisierungGlobalLaden(), nullptr);
    // Visible again while the download is held (running or finished): aborted.
    haupt->showNormal();
    QApplication::processEvents();
    tick();
    EXPECT_EQ(planer->synchronisierungGlobalLaden(), nullptr);
    EXPECT_EQ(ereignisse, QStringList({"Start", "Ende"}));
    EXPECT_FALSE(m->letzteSynchronisierungGlobalLaden().has_value());
    ASSERT_NE(planer->timerFehlversuch(Art::GlobalLaden), nullptr);
    EXPECT_EQ(planer->timerFehlversuch(Art::GlobalLaden)->interval(), 1260 * 1000);
    EXPECT_EQ(reiter(a), "A");
    EXPECT_EQ(planer->fortschrittstimerAnzahl(), 0);
    // The administration tab leaves no configuration active, but the lock-out holds.
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItemAdministration());
    tick();
    EXPECT_EQ(planer->synchronisierungGlobalLaden(), nullptr);
}

TEST_F(HintergrundplanerTest, DownloadEinerAnderenKonfigurationLaedtSieNeuUndMeldetFehler) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    const auto b = gespeicherteKonfiguration("B");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    for (const auto& k : {a, b}) {
        server(k, ftp.adresse());
        k->datenmodell()->server()->setAktualisierungsintervallSynchronisierungGlobalLaden(60);
        k->datenmodell()->setSynchronisierungFTPglobalAustausch(0);
    }
    tick();  // A is active and shown: no download; the cursor moves on
    EXPECT_EQ(planer->synchronisierungGlobalLaden(), nullptr);
    tick();
    ASSERT_NE(planer->synchronisierungGlobalLaden(), nullptr);
    EXPECT_EQ(planer->applikationskonfigurationSynchronisierung(), b);
    abwarten();
    const QDateTime start = planer->synchronisierungGlobalLaden()->startzeit();
    tick();
    EXPECT_EQ(planer->synchronisierungGlobalLaden(), nullptr);
    EXPECT_EQ(b->datenmodell()->letzteSynchronisierungGlobalLaden(), start);
    EXPECT_TRUE(alarme.isEmpty());

    // A reload that fails after the download is reported in the status, without an alert;
    // the date still follows the run.
    versatz = 120;
    while (planer->applikationskonfigurationSynchronisierung() != b) tick();
    tick();
    ASSERT_NE(planer->synchronisierungGlobalLaden(), nullptr);
    abwarten();
    einstellungenBeschaedigen(b);
    tick();
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_TRUE(b->datenmodell()->letzteSynchronisierungStatus().contains(
        "Fehler beim Laden der iPad-Applikationskonfigurationen\n"));
    EXPECT_NE(b->datenmodell()->letzteSynchronisierungGlobalLaden(), start);
}

// Nobody may be there to answer an alert, and while one is open no tick runs: a configuration
// that cannot be read again after the scheduler's download opens no window. The status and
// the log say it, and the next ticks go on with their work.
TEST_F(HintergrundplanerTest, NichtGeladenNachDemDownloadOeffnetKeinFensterUndDieArbeitGehtWeiter) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    const auto b = gespeicherteKonfiguration("B");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    for (const auto& k : {a, b}) server(k, ftp.adresse());
    b->datenmodell()->server()->setAktualisierungsintervallSynchronisierungGlobalLaden(60);
    b->datenmodell()->setSynchronisierungFTPglobalAustausch(0);

    // The real alerts: any modal window that comes up is noted, then closed so the test ends.
    Alerts::setBeantworter(nullptr);
    QStringList fenster;
    QTimer suche;
    suche.setInterval(20);
    QObject::connect(&suche, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        const auto* box = qobject_cast<QMessageBox*>(modal);
        fenster.append(box ? box->text() : modal->windowTitle());
        modal->close();
    });
    suche.start();

    tick();  // A is active and shown: no download; the cursor moves on
    tick();
    ASSERT_NE(planer->synchronisierungGlobalLaden(), nullptr);
    ASSERT_EQ(planer->applikationskonfigurationSynchronisierung(), b);
    abwarten();
    einstellungenBeschaedigen(b);
    {
        Protokoll protokoll;
        tick();
        EXPECT_EQ(fenster, QStringList()) << fenster.join('|').toStdString();
        EXPECT_EQ(planer->synchronisierungGlobalLaden(), nullptr);
        const QStringList zeilen =
            Protokoll::zeilen().filter(QRegularExpression("^Hintergrundplaner:download B - "));
        ASSERT_EQ(zeilen.size(), 1) << Protokoll::zeilen().join('\n').toStdString();
        EXPECT_TRUE(zeilen.first().contains(b->pfad() + "/einstellungen"))
            << zeilen.first().toStdString();
    }
    const QString status = b->datenmodell()->letzteSynchronisierungStatus();
    EXPECT_TRUE(status.startsWith("Automatische Synchronisierung gestartet: "));
    EXPECT_TRUE(
        status.contains("\nFehler beim Laden der iPad-Applikationskonfigurationen\n"
                        "Folgende Konfigurationen der iPad-Applikationen konnten nicht "
                        "geladen werden:\n\nB\nBitte prüfen Sie die Verzeichnisinhalte im "
                        "Dateimanager."))
        << status.toStdString();
    EXPECT_EQ(ereignisse, QStringList({"Start", "Ende"}));

    // The next ticks run: an upload that comes due now reaches the server.
    auto m = a->datenmodell();
    m->server()->setAktualisierungsintervallSynchronisierungGlobalSpeichern(60);
    m->setSynchronisierungFTPglobalAustausch(FTPServerablage::Einstellungen);
    tick();
    ASSERT_NE(planer->synchronisierungGlobalSpeichern(), nullptr);
    EXPECT_EQ(planer->applikationskonfigurationSynchronisierung(), a);
    abwarten();
    tick();
    EXPECT_EQ(planer->synchronisierungGlobalSpeichern(), nullptr);
    EXPECT_TRUE(m->letzteSynchronisierungGlobalSpeichern().has_value());
    EXPECT_TRUE(ftp.existiert("Velmora/einstellungen"));
    suche.stop();
    EXPECT_EQ(fenster, QStringList()) << fenster.join('|').toStdString();
}

TEST_F(HintergrundplanerTest, ArbeitsauftragsabgleichWartetWaehrendDieBerichtauswahlZuSehenIst) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    server(a, ftp.adresse());
    auto m = a->datenmodell();
    m->server()->setAktualisierungsintervallAbgleichArbeitsauftraege(60);

    seite("     Berichtauswahl");
    tick();
    EXPECT_EQ(planer->abgleichArbeitsauftraege(), nullptr);
    seite("Bearbeiten");
    tick();
    ASSERT_NE(planer->abgleichArbeitsauftraege(), nullptr);
    abwarten();
    // Finished, but the report selection shows: held, and nothing else starts.
    seite("     Berichtauswahl");
    m->server()->setAktualisierungsintervallSynchronisierungGlobalSpeichern(60);
    tick();
    tick();
    EXPECT_NE(planer->abgleichArbeitsauftraege(), nullptr);
    EXPECT_EQ(planer->synchronisierungGlobalSpeichern(), nullptr);
    EXPECT_FALSE(m->letzterAbgleichArbeitsauftraege().has_value());
    EXPECT_EQ(ereignisse, QStringList{"Start"});
    EXPECT_TRUE(m->letzterAbgleichArbeitsauftraegeStatus().contains("erfolgreich"));

    // Another tab selected: collected; the earlier section starts nothing before the next tick.
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItemAdministration());
    tick();
    EXPECT_EQ(planer->abgleichArbeitsauftraege(), nullptr);
    EXPECT_TRUE(m->letzterAbgleichArbeitsauftraege().has_value());
    EXPECT_EQ(ereignisse, QStringList({"Start", "Ende"}));
    EXPECT_EQ(planer->synchronisierungGlobalSpeichern(), nullptr);
    tick();
    EXPECT_NE(planer->synchronisierungGlobalSpeichern(), nullptr);
}

TEST_F(HintergrundplanerTest, ArchivzusammenfassungAufAnforderungUndVollstaendig) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    const auto b = gespeicherteKonfiguration("B");
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.archivzusammenfassungen() = {b};
    dm.setMitarbeiterauswahlFTP(
        {{"Anna", ftp.adresse(), FTPTestServer::kUser, FTPTestServer::kPasswd}});
    starten();
    planer->setArchivzusammenfassungVorbereiten(
        [](FTPArchivzusammenfassung& j) { j.setPause(0ms); });

    // Requested while the cursor stands outside the list: it starts when it reaches B.
    haupt->archivzusammenfassung(true);
    tick();
    EXPECT_FALSE(haupt->archivzusammenfassungAktiv());
    EXPECT_EQ(planer->applikationskonfigurationSynchronisierung(), b);
    tick();
    ASSERT_TRUE(haupt->archivzusammenfassungAktiv());
    EXPECT_EQ(ereignisse, QStringList{"Start"});
    abwarten();
    tick();
    // Nothing found at all counts as incomplete: a requested run is locked out for 3.0 s.
    EXPECT_FALSE(haupt->archivzusammenfassungAktiv());
    EXPECT_FALSE(planer->archivzusammenfassungStartauftrag());
    EXPECT_FALSE(dm.letzteArchivzusammenfassung().has_value());
    ASSERT_NE(planer->timerFehlversuch(Art::Archiv), nullptr);
    EXPECT_EQ(planer->timerFehlversuch(Art::Archiv)->interval(), 3000);
    EXPECT_EQ(ereignisse, QStringList({"Start", "Ende"}));
    EXPECT_FALSE(b->datenmodell()->letzteSynchronisierungStatus().isEmpty());

    // The stop button without a summary withdraws a request.
    haupt->archivzusammenfassung(true);
    haupt->archivzusammenfassung(false);
    EXPECT_FALSE(planer->archivzusammenfassungStartauftrag());

    // With a report on the employee's server and the interval due, the run is complete.
    ASSERT_TRUE(ftp.schreiben("Velmora/Archiv/Kunde/_name_", "Kunde\n"));
    ASSERT_TRUE(ftp.schreiben("Velmora/Archiv/Kunde/14-12-26.pdf", "PDF"));
    ASSERT_TRUE(ftp.schreiben("Velmora/Archiv/Kunde/14-12-26.xml", "XML"));
    dm.setArchivzusammenfassungIntervall(3600);
    QTest::qWait(3400);  // the lock-out may fire a little late
    while (planer->applikationskonfigurationSynchronisierung() != b) tick();
    tick();
    ASSERT_TRUE(haupt->archivzusammenfassungAktiv());
    const QDateTime start = planer->archivzusammenfassungJob()->startzeit();
    abwarten();
    tick();
    EXPECT_EQ(dm.letzteArchivzusammenfassung(), start);
    EXPECT_EQ(planer->timerFehlversuch(Art::Archiv), nullptr);
    EXPECT_TRUE(QFile::exists(b->pfad() + "/Archiv/Kunde/14-12-26.pdf"));
    EXPECT_FALSE(QFile::exists(a->pfad() + "/Archiv/Kunde/14-12-26.pdf"));
}

TEST_F(HintergrundplanerTest, ArchivzusammenfassungImTitelUndAbbruchVonDerSeite) {
    ASSERT_TRUE(ftp.laeuft());
    const auto b = gespeicherteKonfiguration("B");
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.archivzusammenfassungen() = {b};
    dm.setMitarbeiterauswahlFTP(
        {{"Anna", ftp.adresse(), FTPTestServer::kUser, FTPTestServer::kPasswd}});
    for (const char* kunde : {"Eins", "Zwei"}) {
        const QString ordner = QStringLiteral("Velmora/Archiv/%1/").arg(QLatin1String(kunde));
        ASSERT_TRUE(ftp.schreiben(ordner + "_name_", QByteArray(kunde) + "\n"));
        ASSERT_TRUE(ftp.schreiben(ordner + "14-12-26.pdf", "PDF"));
        ASSERT_TRUE(ftp.schreiben(ordner + "14-12-26.xml", "XML"));
        ASSERT_TRUE(ftp.schreiben(ordner + "14-12-26.csv", "CSV"));
    }
    starten();
    // A long pause after each client folder holds the run half done, on a loaded machine too.
    planer->setArchivzusammenfassungVorbereiten(
        [](FTPArchivzusammenfassung& j) { j.setPause(300s); });
    haupt->archivzusammenfassung(true);
    tick();
    ASSERT_TRUE(haupt->archivzusammenfassungAktiv());
    auto* job = planer->archivzusammenfassungJob();
    ASSERT_TRUE(QTest::qWaitFor(
        [job] { return job->auftrag() && job->auftrag()->dateianzahlTransferiert() == 3; },
        120000));
    const QString halb = FTPServerablage::anzeigename() + " (Archiv Anna/B 50%)";
    EXPECT_TRUE(QTest::qWaitFor([&] { return haupt->windowTitle() == halb; }, 30000))
        << haupt->windowTitle().toStdString();

    // Stopped from the page: collected at the next tick after its thread ended, incomplete.
    QElapsedTimer uhr;
    uhr.start();
    haupt->archivzusammenfassung(false);
    EXPECT_TRUE(haupt->archivzusammenfassungAktiv());
    abwarten();
    tick();
    EXPECT_FALSE(haupt->archivzusammenfassungAktiv());
    EXPECT_FALSE(dm.letzteArchivzusammenfassung().has_value());
    ASSERT_NE(planer->timerFehlversuch(Art::Archiv), nullptr);
    EXPECT_EQ(planer->timerFehlversuch(Art::Archiv)->interval(), 3000);
    EXPECT_EQ(haupt->windowTitle(), FTPServerablage::anzeigename());
    EXPECT_EQ(planer->fortschrittstimerAnzahl(), 0);
    // The stop did not wait for the pause to run out.
    EXPECT_LT(uhr.elapsed(), 120000);
}

TEST_F(HintergrundplanerTest, GeloeschteKonfigurationBekommtKeineErgebnisse) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    const auto b = gespeicherteKonfiguration("B");
    starten();
    server(b, ftp.adresse());
    auto m = b->datenmodell();
    m->server()->setAktualisierungsintervallAbgleichArbeitsauftraege(60);
    tick();
    tick();
    ASSERT_NE(planer->abgleichArbeitsauftraege(), nullptr);
    EXPECT_EQ(planer->applikationskonfigurationSynchronisierung(), b);

    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItem(b.get()));
    antworten = {0};  // "OK"
    haupt->applikationLoeschen();
    ASSERT_FALSE(Datenmodell::datenmodell().applikationen().contains(b));
    abwarten();
    tick();
    EXPECT_EQ(planer->abgleichArbeitsauftraege(), nullptr);
    EXPECT_FALSE(m->letzterAbgleichArbeitsauftraege().has_value());
    EXPECT_TRUE(m->letzterAbgleichArbeitsauftraegeStatus().isEmpty());
    EXPECT_EQ(planer->applikationskonfigurationSynchronisierung(), a);
    EXPECT_EQ(ereignisse, QStringList({"Start", "Ende"}));
    EXPECT_EQ(planer->fortschrittstimerAnzahl(), 0);
    tick();
    tick();
    EXPECT_EQ(planer->abgleichArbeitsauftraege(), nullptr);
    EXPECT_EQ(ereignisse.size(), 2);
}

TEST_F(HintergrundplanerTest, KeinTickUnterEinemApplikationsmodalenDialog) {
    const auto a = gespeicherteKonfiguration("A");
    const auto b = gespeicherteKonfiguration("B");
    starten();
    QDialog dialog(haupt.get());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QApplication::processEvents();
    tick();
    tick();
    EXPECT_FALSE(planer->applikationskonfigurationSynchronisierung());
    // A window-modal sheet does not stop it.
    dialog.hide();
    dialog.setWindowModality(Qt::WindowModal);
    dialog.show();
    QApplication::processEvents();
    tick();
    EXPECT_EQ(planer->applikationskonfigurationSynchronisierung(), b);
    dialog.hide();
}

// A character the table files cannot hold is told once, at a save the user makes. A scheduled
// save never opens an alert (nobody is there to answer it, and the scheduler would wait): what
// it replaced anew is told at the user's next save. A new character or a new file is told anew.
TEST_F(HintergrundplanerTest, ErsetzteZeichenEinmalUndNieBeimGeplantenSpeichern) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    starten();
    server(a, ftp.adresse());
    auto m = a->datenmodell();
    m->server()->setAktualisierungsintervallSynchronisierungGlobalSpeichern(60);
    m->setSynchronisierungFTPglobalAustausch(FTPServerablage::Einstellungen);
    using Zeilen = QList<QStringList>;
    const struct {
        bool geplant;
        Zeilen mitarbeiter;
        Zeilen arbeiten;
        QString gemeldet;  // the alert's line for the configuration's tables; "" for no alert
    } schritte[] = {
        {false, {{"✓"}}, {{"Montage"}}, "Mitarbeiter: ✓"},
        {false, {{"✓"}}, {{"Montage"}}, ""},
        {true, {{"✓"}}, {{"Montage"}}, ""},
        {true, {{"✓ Ω"}}, {{"Montage"}}, ""},
        {true, {{"✓ Ω"}}, {{"Montage"}}, ""},
        {false, {{"✓ Ω"}}, {{"Montage"}}, "Mitarbeiter: Ω"},
        {false, {{"✓ Ω"}}, {{"✓"}}, "Arbeiten: ✓"},
        {true, {{"✓ Ω"}}, {{"✓"}}, ""},
        {false, {{"✓ Ω"}}, {{"✓"}}, ""},
    };
    int schritt = 0;
    for (const auto& s : schritte) {
        ++schritt;
        alarme.clear();
        *m->mitarbeiterauswahl() = s.mitarbeiter;
        *m->arbeitenauswahl() = s.arbeiten;
        if (s.geplant) {
            const qsizetype starts = ereignisse.count("Start");
            versatz += 61;
            tick();
            ASSERT_EQ(ereignisse.count("Start"), starts + 1) << schritt;
            abwarten();
            tick();
        } else {
            // The configuration menu's save.
            ASSERT_TRUE(m->speichern(true)) << schritt;
        }
        warteEreignisse(100);
        if (s.gemeldet.isEmpty()) {
            EXPECT_TRUE(alarme.isEmpty()) << schritt << alarme.value(0).text.toStdString();
            continue;
        }
        ASSERT_EQ(alarme.size(), 1) << schritt;
        EXPECT_EQ(alarme.first().nachricht, "Zeichen beim Speichern ersetzt");
        EXPECT_TRUE(
            alarme.first().text.contains("\n\nA (" + a->pfad() + "):\n     " + s.gemeldet + "\n\n"))
            << schritt << alarme.first().text.toStdString();
    }
}

// Jobs read and save configurations: the scheduler waits until the main window has read them
// all after the start.
TEST_F(HintergrundplanerTest, KeinTickBevorJedeKonfigurationGelesenIst) {
    const auto a = gespeicherteKonfiguration("A");
    gespeicherteKonfiguration("B");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    haupt = std::make_unique<Hauptansicht>();
    planer = haupt->hintergrundplaner();
    ASSERT_TRUE(haupt->ladenAusstehend());
    planer->timerSynchronisierung();
    EXPECT_FALSE(planer->applikationskonfigurationSynchronisierung());
    ASSERT_TRUE(allesGeladen(*haupt));
    planer->timerSynchronisierung();
    EXPECT_TRUE(planer->applikationskonfigurationSynchronisierung());
}

TEST(HintergrundplanerProzent, AbgeschnittenNichtGerundet) {
    const struct {
        qint32 transferiert;
        qint32 gesamt;
        int prozent;
    } faelle[] = {
        {0, 1, 0},   {1, 3, 33},    {2, 3, 66},  {5, 6, 83},    {199, 200, 99},
        {7, 10, 70}, {29, 100, 29}, {1, 1, 100}, {57, 100, 57}, {999, 1000, 99},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Hintergrundplaner::prozent(float(f.transferiert) / float(f.gesamt)), f.prozent)
            << f.transferiert << "/" << f.gesamt;
    EXPECT_EQ(Hintergrundplaner::prozent(std::nanf("")), 0);
}

// ---- Update check and question ----

namespace {

class AktualisierungTest : public HintergrundplanerTest {
  protected:
    static void SetUpTestSuite() { schluessel_ = new Testschluessel(); }
    static void TearDownTestSuite() {
        delete schluessel_;
        schluessel_ = nullptr;
    }
    void SetUp() override {
        HintergrundplanerTest::SetUp();
        Datenmodell::datenmodell().setAppAktualisierungManuell(false);
        gespeicherteKonfiguration("A");
    }
    void starten() {
        HintergrundplanerTest::starten();
        planer->setAktualisierungFabrik([this] {
            auto job = std::make_unique<AppAktualisierung>(AppAktualisierung::Einstellungen{
                http.adresse(), schluessel_->schluessel(), schluessel_->fingerabdruck(), "2.5"});
            job->setDownloadordner(downloads.path());
            job->setInstallierer([this](const QString& pfad) {
                installiert.append(pfad);
                return installiererOk;
            });
            return job;
        });
    }
    void anbieten(bool signaturGut) {
        const QString ordner = QStringLiteral("files/velmora/velmoramac/");
        ASSERT_TRUE(http.schreiben(ordner + AppAktualisierung::infodatei,
                                   "Version 2.6\nx\nNeu: Archiv schneller"));
        ASSERT_TRUE(http.schreiben(ordner + AppAktualisierung::paketdatei, paket));
        ASSERT_TRUE(http.schreiben(ordner + AppAktualisierung::signaturdatei,
                                   schluessel_->signieren(signaturGut ? paket : "anders")));
    }
    // Two ticks: the check starts, then, once the package is loaded, the question comes.
    void frage() {
        tick();
        ASSERT_NE(planer->appAktualisierungJob(), nullptr);
        abwarten();
        ASSERT_EQ(planer->appAktualisierungJob()->zustand(), AppAktualisierung::PaketGeladen);
        tick();
    }

    static inline Testschluessel* schluessel_ = nullptr;
    HTTPTestServer http;
    QTemporaryDir downloads;
    const QByteArray paket = "!<arch>\ndebian-binary   Velmora 2.6";
    QStringList installiert;
    bool installiererOk = true;
};

}  // namespace

TEST_F(AktualisierungTest, PeriodeNachModusUndManuell) {
    starten();
    Datenmodell& dm = Datenmodell::datenmodell();
    const QDateTime letzte = QDateTime::currentDateTime();
    QDateTime zeit;
    planer->setZeitquelle([&zeit] { return zeit; });
    const struct {
        bool manuell;
        qint32 modus;
        bool mitDatum;
        qint64 nachSekunden;
        bool prueft;
    } faelle[] = {
        {false, 0, false, 0, true},       {true, 0, false, 0, false},
        {false, 0, true, 86399, false},   {false, 0, true, 86400, true},
        {false, 1, true, 604799, false},  {false, 1, true, 604800, true},
        {false, 2, true, 2591999, false}, {false, 2, true, 2592000, true},
        {false, 9, true, 86399, false},   {false, 9, true, 86400, true},
        {true, 2, true, 99999999, false},
    };
    for (const auto& f : faelle) {
        dm.setAppAktualisierungManuell(f.manuell);
        dm.setAppAktualisierungModus(f.modus);
        dm.setAppAktualisierungLetztePruefung(f.mitDatum ? std::optional(letzte) : std::nullopt);
        zeit = letzte.addSecs(f.nachSekunden);
        tick();
        EXPECT_EQ(planer->appAktualisierungJob() != nullptr, f.prueft)
            << f.modus << " " << f.nachSekunden << " " << f.manuell;
        if (auto* job = planer->appAktualisierungJob()) {
            // No information file on the server: dropped without a date.
            ASSERT_TRUE(job->warten(30s));
            tick();
            EXPECT_EQ(planer->appAktualisierungJob(), nullptr);
            EXPECT_EQ(dm.appAktualisierungLetztePruefung(),
                      f.mitDatum ? std::optional(letzte) : std::nullopt);
        }
    }
    // No newer version: the check is recorded.
    ASSERT_TRUE(http.schreiben("files/velmora/velmoramac/velmora.upd", "Version 2.5\nx\n"));
    dm.setAppAktualisierungManuell(false);
    dm.setAppAktualisierungLetztePruefung(std::nullopt);
    tick();
    abwarten();
    tick();
    EXPECT_EQ(planer->appAktualisierungJob(), nullptr);
    EXPECT_EQ(dm.appAktualisierungLetztePruefung(), zeit);
}

// Without an information file every check ends in state 2 at once; the log says so once,
// not on every tick.
TEST_F(AktualisierungTest, GleicherZustandWirdEinmalProtokolliert) {
    starten();
    Protokoll protokoll;
    for (int i = 0; i < 4; ++i) {
        tick();
        abwarten();
        tick();
        EXPECT_EQ(planer->appAktualisierungJob(), nullptr);
    }
    EXPECT_EQ(Protokoll::zeilen().count(QStringLiteral("Aktualisierung: 2")), 1)
        << Protokoll::zeilen().join(QLatin1Char('\n')).toStdString();
}

TEST_F(AktualisierungTest, FrageSpaeterUndAbbruch) {
    ASSERT_TRUE(schluessel_->ok());
    anbieten(true);
    starten();
    Datenmodell& dm = Datenmodell::datenmodell();
    antworten = {0};  // "Später"
    frage();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, "Aktualisierung " + FTPServerablage::anzeigename());
    EXPECT_EQ(alarme[0].text,
              "Es steht eine neue Softwareversion zur Installation zur Verfügung. Soll die "
              "Aktualisierung von 2.5 auf 2.6 jetzt durchgeführt werden? Falls ja, wird Velmora "
              "jetzt automatisch beendet und durch die neue Version ersetzt.\n\nNeu: Archiv "
              "schneller");
    EXPECT_EQ(alarme[0].knoepfe, QStringList({"Später", "Abbruch", "Ja"}));
    EXPECT_EQ(planer->appAktualisierungJob(), nullptr);
    ASSERT_TRUE(dm.appAktualisierungLetztePruefung().has_value());
    EXPECT_TRUE(installiert.isEmpty());
    EXPECT_TRUE(haupt->isVisible());
    tick();
    EXPECT_EQ(planer->appAktualisierungJob(), nullptr);

    // "Abbruch": dropped without a date, so the next tick checks again.
    dm.setAppAktualisierungLetztePruefung(std::nullopt);
    antworten = {1};
    frage();
    EXPECT_EQ(alarme.size(), 2);
    EXPECT_EQ(planer->appAktualisierungJob(), nullptr);
    EXPECT_FALSE(dm.appAktualisierungLetztePruefung().has_value());
    EXPECT_TRUE(haupt->isVisible());
    tick();
    EXPECT_NE(planer->appAktualisierungJob(), nullptr);
}

// The update server's words reach the question as text: no links, no markup.
TEST_F(AktualisierungTest, MarkupAusDerInfodateiBleibtText) {
    ASSERT_TRUE(schluessel_->ok());
    const QString ordner = QStringLiteral("files/velmora/velmoramac/");
    const QString link = "<a href=\"http://127.0.0.1:9/\">Jetzt laden</a>";
    ASSERT_TRUE(
        http.schreiben(ordner + AppAktualisierung::infodatei,
                       ("Version 2.6 " + link + "\nx\n<b>Neu</b>: <img src=\"x\">").toUtf8()));
    ASSERT_TRUE(http.schreiben(ordner + AppAktualisierung::paketdatei, paket));
    ASSERT_TRUE(
        http.schreiben(ordner + AppAktualisierung::signaturdatei, schluessel_->signieren(paket)));
    starten();
    // The real alert: read what its labels show, then answer "Später".
    Alerts::setBeantworter(nullptr);
    QStringList texte;
    QList<Qt::TextFormat> formate;
    bool gesehen = false;
    QTimer suche;
    suche.setInterval(20);
    QObject::connect(&suche, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || gesehen) return;
        gesehen = true;
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || !label->pixmap().isNull()) continue;
            texte.append(label->text());
            formate.append(label->textFormat());
        }
        for (QAbstractButton* knopf : box->buttons())
            if (knopf->text() == QStringLiteral("Später")) knopf->click();
    });
    suche.start();
    frage();
    suche.stop();
    ASSERT_TRUE(gesehen);
    const QString alles = texte.join('\n');
    EXPECT_TRUE(alles.contains("auf 2.6 " + link)) << alles.toStdString();
    EXPECT_TRUE(alles.contains("<b>Neu</b>: <img src=\"x\">")) << alles.toStdString();
    for (const Qt::TextFormat format : formate) EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(installiert.isEmpty());
    EXPECT_TRUE(haupt->isVisible());
}

TEST_F(AktualisierungTest, JaBeendetNurNachGeprueftemPaketUndGestartetemInstaller) {
    ASSERT_TRUE(schluessel_->ok());
    Datenmodell& dm = Datenmodell::datenmodell();
    // A signature over other data: the package is only saved, Velmora keeps running.
    anbieten(false);
    starten();
    antworten = {2, 0};  // "Ja", then "OK"
    frage();
    ASSERT_EQ(alarme.size(), 2);
    EXPECT_TRUE(alarme[1].text.contains("nicht geprüft werden (Signatur passt nicht zum Paket)"));
    EXPECT_TRUE(alarme[1].text.contains(downloads.filePath(AppAktualisierung::paketdatei)));
    EXPECT_TRUE(installiert.isEmpty());
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_EQ(planer->appAktualisierungJob(), nullptr);

    // Verified, but the installer does not start.
    anbieten(true);
    dm.setAppAktualisierungLetztePruefung(std::nullopt);
    installiererOk = false;
    antworten = {2, 0};
    frage();
    ASSERT_EQ(alarme.size(), 4);
    EXPECT_TRUE(alarme[3].text.contains("Installationsprogramm konnte nicht gestartet"));
    EXPECT_EQ(installiert.size(), 1);
    EXPECT_TRUE(haupt->isVisible());

    // Verified and handed to the installer: the main window closes, the job stays held.
    dm.setAppAktualisierungLetztePruefung(std::nullopt);
    installiererOk = true;
    antworten = {2};
    frage();
    EXPECT_EQ(alarme.size(), 5);
    EXPECT_EQ(installiert.size(), 2);
    EXPECT_EQ(installiert.last(), downloads.filePath(AppAktualisierung::installationsdatei));
    EXPECT_FALSE(haupt->isVisible());
    EXPECT_NE(planer->appAktualisierungJob(), nullptr);
    EXPECT_TRUE(dm.appAktualisierungLetztePruefung().has_value());
}

TEST_F(HintergrundplanerTest, KeinAutomatischerLaufNebenEinemManuellenDerselbenArt) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    starten();
    server(a, ftp.adresse());
    auto m = a->datenmodell();
    m->server()->setAktualisierungsintervallSynchronisierungGlobalSpeichern(60);
    m->server()->setAktualisierungsintervallAbgleichArbeitsauftraege(60);
    m->setSynchronisierungFTPglobalAustausch(FTPServerablage::Einstellungen);
    // A page's manual run of each kind works on A.
    bool manuell = true;
    const int halter = 0;
    Transferbelegung::belegen(&halter, a, Transferbelegung::Art::Synchronisierung,
                              [&manuell] { return manuell; });
    Transferbelegung::belegen(&halter, a, Transferbelegung::Art::Arbeitsauftraege,
                              [&manuell] { return manuell; });
    tick();
    EXPECT_EQ(planer->synchronisierungGlobalSpeichern(), nullptr);
    EXPECT_EQ(planer->abgleichArbeitsauftraege(), nullptr);
    EXPECT_FALSE(planer->belegt(a.get(), Transferbelegung::Art::Synchronisierung));
    // Once it has ended, the scheduler's run starts, and a page asks before its own.
    manuell = false;
    tick();
    ASSERT_NE(planer->synchronisierungGlobalSpeichern(), nullptr);
    EXPECT_TRUE(planer->belegt(a.get(), Transferbelegung::Art::Synchronisierung));
    EXPECT_FALSE(planer->belegt(a.get(), Transferbelegung::Art::Arbeitsauftraege));
    Transferbelegung::freigeben(&halter);
    abwarten();
    tick();
    EXPECT_FALSE(planer->belegt(a.get(), Transferbelegung::Art::Synchronisierung));
}

// The office makes a report with "Neu" (no date) and the scheduler uploads it; a tablet
// completes it on the server. The scheduled upload a quarter of an hour later and a manual
// one a minute after that keep the tablet's work, and the next download takes it.
TEST_F(HintergrundplanerTest, TablettarbeitAnEinemBueroberichtOhneDatumBleibt) {
    ASSERT_TRUE(ftp.laeuft());
    const auto a = gespeicherteKonfiguration("A");
    starten();
    offeneBerichteLokalHochladen(a);
    auto m = a->datenmodell();
    m->neuerBericht(false);
    const QString nummer = m->aktuellerBericht()->berichtNrAktuell();
    ASSERT_FALSE(m->aktuellerBericht()->datum().isValid());
    m->aktuellerBericht()->setArbeiten(QStringLiteral("Heizung prüfen"));
    const QString datei = QStringLiteral("lokal/OffeneBerichte/%1.xml").arg(nummer);
    const auto geplant = [&](int sekunden) {
        versatz += sekunden;
        tick();
        ASSERT_NE(planer->synchronisierungLokalSpeichern(), nullptr);
        abwarten();
        tick();
        ASSERT_EQ(planer->synchronisierungLokalSpeichern(), nullptr);
    };
    const auto manuell = [&](bool download) {
        ASSERT_TRUE(a->datenmodellApplikationSpeichern());
        FTPSynchronisierung job;
        job.setUhr([this] { return QDateTime::currentDateTime().addSecs(versatz + 60); });
        ASSERT_TRUE(job.startTransfer(true, download, FTPServerablage::OffeneBerichte, a));
        ASSERT_TRUE(job.warten(30s));
        EXPECT_EQ(job.fehler(), QStringList());
        EXPECT_TRUE(job.ergebnisUebernehmen());
    };
    geplant(61);
    QByteArray inhalt = ftp.lesen(datei);
    ASSERT_TRUE(inhalt.contains("Heizung prüfen"));
    inhalt.replace("Heizung prüfen", "Heizung prüfen, Brenner gereinigt (Tablett)");
    ASSERT_TRUE(ftp.schreiben(datei, inhalt));

    geplant(15 * 60);
    manuell(false);
    EXPECT_EQ(ftp.lesen(datei), inhalt);
    EXPECT_EQ(ftp.befehle(QStringLiteral("RNTO"), datei), 1);
    manuell(true);
    QStringList arbeiten;
    for (const auto& b : m->stundenberichte()->liste())
        if (b->berichtNrAktuell() == nummer) arbeiten.append(b->arbeiten());
    EXPECT_EQ(arbeiten, QStringList{"Heizung prüfen, Brenner gereinigt (Tablett)"});
}
