// A verified update handed to the program the desktop registered for Debian packages, which
// turns out to install nothing (an archive viewer registers itself for them): the next start
// sees the version handed over is not the running one, tells the office with the command that
// installs the verified file, logs it as a failure, and the update is offered again.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "AppTestHilfe.h"
#include "app/AppDelegate.h"
#include "platform/Installationsprogramm.h"
#include "support/Aktualisierungsangebot.h"
#include "support/Desktopumgebung.h"
#include "support/HTTPTestServer.h"
#include "support/Protokoll.h"
#include "support/Testschluessel.h"
#include "transfer/Aktualisierungsuebergabe.h"
#include "transfer/AppAktualisierung.h"

namespace {

using namespace std::chrono_literals;

class AktualisierungsuebergabeStartTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(schluessel_->ok());
        ASSERT_TRUE(http_.laeuft());
        gespeicherteKonfiguration("A");
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.setAppAktualisierungManuell(false);
        dm.setAppAktualisierungURL(http_.adresse());
        dm.setAppAktualisierungSchluesseldatei(schluessel_->schluessel());
        dm.setAppAktualisierungFingerabdruck(schluessel_->fingerabdruck());
    }
    void TearDown() override {
        delegate_.reset();
        aktualisierungseinstellungenLeeren();
        AppTest::TearDown();
    }
    // The program's start, as far as the main window's first configurations.
    void programmstart() {
        delegate_.reset();
        alarme.clear();
        delegate_ = std::make_unique<AppDelegate>();
        delegate_->applicationDidFinishLaunching();
        EXPECT_TRUE(allesGeladen(*delegate_->hauptansicht()));
    }

    const Testschluessel* schluessel_ = &herstellerschluessel();
    HTTPTestServer http_;
    QTemporaryDir downloads_;
    std::unique_ptr<AppDelegate> delegate_;
};

}  // namespace

TEST_F(AktualisierungsuebergabeStartTest,
       ArchivbetrachterInstalliertNichtsDerNaechsteStartMeldetEs) {
    const QString neu = neuereVersionAnbieten(http_, schluessel_);
    ASSERT_FALSE(neu.isEmpty());
    Datenmodell& dm = Datenmodell::datenmodell();
    // The desktop opens Debian packages with an archive viewer: it shows the file and ends.
    Desktopumgebung desktop;
    ASSERT_TRUE(desktop.ok());
    ASSERT_TRUE(desktop.registrieren(QStringLiteral("archivbetrachter.desktop"),
                                     QStringLiteral("\"%1\" %f").arg(desktop.aufzeichner()),
                                     Installationsprogramm::mimeTypen,
                                     QStringLiteral("Archivbetrachter")));

    // "Ja": verified and handed over; the program would quit now.
    const QString deb = downloads_.filePath(AppAktualisierung::installationsdatei);
    {
        AppAktualisierung job;
        job.setDownloadordner(downloads_.path());
        job.start();
        ASSERT_TRUE(job.warten(30s));
        ASSERT_EQ(job.zustand(), AppAktualisierung::PaketGeladen);
        QString grund;
        ASSERT_TRUE(job.applikationAktualisieren(&grund)) << grund.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(desktop.protokoll()); }, 30000));
        // The scheduler records the look with the hand-over.
        dm.setAppAktualisierungLetztePruefung(QDateTime::currentDateTime());
    }

    // The next start: still the running version.
    Protokoll protokoll;
    programmstart();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !alarme.isEmpty(); }, 30000));
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].knoepfe, QStringList{"OK"});
    EXPECT_TRUE(alarme[0].text.startsWith(
        QStringLiteral("Die Aktualisierung auf %1 wurde nicht installiert").arg(neu)))
        << alarme[0].text.toStdString();
    EXPECT_TRUE(alarme[0].text.contains(QStringLiteral("\n\n") +
                                        Installationsprogramm::befehl(deb) + QStringLiteral("\n")))
        << alarme[0].text.toStdString();
    // A failure in the log, never a success.
    const QStringList zeilen = Protokoll::zeilen().filter("Aktualisierungsuebergabe:startpruefung");
    ASSERT_EQ(zeilen.size(), 1) << Protokoll::zeilen().join('\n').toStdString();
    EXPECT_TRUE(zeilen[0].contains(QStringLiteral("%1 nicht installiert").arg(neu)));
    EXPECT_TRUE(zeilen[0].endsWith(QStringLiteral(" - 0")));
    // The offer stays: the scheduler looks again without waiting for the next day.
    EXPECT_FALSE(dm.appAktualisierungLetztePruefung());

    // Told once: the start after it says nothing more.
    programmstart();
    QApplication::processEvents();
    EXPECT_TRUE(alarme.isEmpty());
}

// A hand-over whose version now runs is done: no notice, the log says installed.
TEST_F(AktualisierungsuebergabeStartTest, InstallierteVersionWirdNichtGemeldet) {
    const Aktualisierungsuebergabe u{AppAktualisierung::laufendeVersion(),
                                     downloads_.filePath(AppAktualisierung::installationsdatei),
                                     QDateTime::currentDateTime()};
    Datenmodell& dm = Datenmodell::datenmodell();
    ASSERT_TRUE(u.schreiben(dm.pfad()));
    const QDateTime letzte = QDateTime::currentDateTime();
    dm.setAppAktualisierungLetztePruefung(letzte);
    Protokoll protokoll;
    programmstart();
    QApplication::processEvents();
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(
        Protokoll::zeilen()
            .filter(
                QStringLiteral("installiert (%1) - 1").arg(AppAktualisierung::laufendeVersion()))
            .size(),
        1);
    EXPECT_EQ(dm.appAktualisierungLetztePruefung(), letzte);
    EXPECT_FALSE(QFile::exists(Aktualisierungsuebergabe::pfad(dm.pfad())));
}

// A record that names no version, and a pipe at the record's name (a start that opened it
// would wait for ever: a watch of the test's own writes to it after ten seconds), leave it
// unknown whether the update installed: the start goes on and tells the office so, and the
// offer stays.
TEST_F(AktualisierungsuebergabeStartTest, UnbekannterVermerkWirdGemeldet) {
    Datenmodell& dm = Datenmodell::datenmodell();
    const QString pfad = Aktualisierungsuebergabe::pfad(dm.pfad());
    const struct {
        bool pipe;
        const char* anfang;
    } faelle[] = {
        {false,
         "Ob die übergebene Aktualisierung installiert wurde, ist nicht bekannt: Ihr "
         "Vermerk nennt die Version 'abc'"},
        {true, "Ob die zuletzt übergebene Aktualisierung installiert wurde, ist nicht bekannt"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.anfang);
        QFile::remove(pfad + ".unlesbar");
        if (fall.pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
        else
            ASSERT_TRUE((Aktualisierungsuebergabe{"abc", downloads_.filePath("Velmora.deb"),
                                                  QDateTime::currentDateTime()}
                             .schreiben(dm.pfad())));
        dm.setAppAktualisierungLetztePruefung(QDateTime::currentDateTime());
        std::atomic<bool> gestartet{false};
        std::atomic<bool> freigegeben{false};
        std::thread waechter([&] {
            for (int i = 0; i < 100 && !gestartet; ++i) std::this_thread::sleep_for(100ms);
            if (gestartet) return;
            const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            freigegeben = true;
        });
        programmstart();
        gestartet = true;
        waechter.join();
        EXPECT_FALSE(freigegeben) << "der Start wartet auf die Pipe";
        ASSERT_TRUE(QTest::qWaitFor([this] { return !alarme.isEmpty(); }, 30000));
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_TRUE(alarme[0].text.startsWith(QString::fromUtf8(fall.anfang)))
            << alarme[0].text.toStdString();
        EXPECT_FALSE(dm.appAktualisierungLetztePruefung());
        EXPECT_FALSE(QFileInfo::exists(pfad));
    }
    QFile::remove(pfad + ".unlesbar");
}
