#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QProcess>

#include "AppTestHilfe.h"
#include "VirtuellerBildschirm.h"
#include "support/Programmstart.h"
#include "support/Testdaten.h"

namespace {

// A settings file whose reading waits until the test lets it go, as a slow network share
// holds it: a pipe. While it is held, the start has not read every configuration. Let go, the
// waiting reader gets the content and the path holds it as a plain file for every later one.
class Zuleitung {
  public:
    Zuleitung(const QString& pfad, QByteArray inhalt) : pfad_(pfad), inhalt_(std::move(inhalt)) {
        QFile::remove(pfad_);
        EXPECT_EQ(::mkfifo(QFile::encodeName(pfad_).constData(), 0600), 0);
    }
    ~Zuleitung() { freigeben(); }
    Zuleitung(const Zuleitung&) = delete;
    Zuleitung& operator=(const Zuleitung&) = delete;

    // Whether the program has begun to read it (and now waits for its content): a pipe opens
    // for writing without waiting only once a reader has it open.
    bool leserWartet() {
        if (gehalten_ < 0) {
            // Not passed on to the programs the test starts: a writer left open there would
            // keep the reader waiting for ever.
            gehalten_ =
                ::open(QFile::encodeName(pfad_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            struct stat stand {};
            if (gehalten_ >= 0 && (::fstat(gehalten_, &stand) != 0 || !S_ISFIFO(stand.st_mode))) {
                ADD_FAILURE() << "keine Pipe mehr: " << pfad_.toStdString();
                ::close(gehalten_);
                gehalten_ = -1;
                return false;
            }
            if (gehalten_ >= 0) ::fcntl(gehalten_, F_SETFL, 0);
        }
        return gehalten_ >= 0;
    }

    void freigeben() {
        if (freigegeben_) return;
        freigegeben_ = true;
        // Later readers find the plain file; the waiting one keeps the pipe it opened.
        QFile datei(pfad_ + ".neu");
        EXPECT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt_);
        datei.close();
        EXPECT_EQ(::rename(QFile::encodeName(datei.fileName()).constData(),
                           QFile::encodeName(pfad_).constData()),
                  0);
        if (gehalten_ < 0) return;
        // A reader that has gone meanwhile must not end the test with SIGPIPE.
        struct sigaction ignorieren {};
        struct sigaction vorher {};
        ignorieren.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignorieren, &vorher);
        for (qsizetype geschrieben = 0; geschrieben < inhalt_.size();) {
            const ssize_t n = ::write(gehalten_, inhalt_.constData() + geschrieben,
                                      size_t(inhalt_.size() - geschrieben));
            if (n <= 0) break;
            geschrieben += n;
        }
        ::close(gehalten_);
        ::sigaction(SIGPIPE, &vorher, nullptr);
    }

  private:
    QString pfad_;
    QByteArray inhalt_;
    int gehalten_ = -1;
    bool freigegeben_ = false;
};

// The program itself, started as the desktop starts it (offscreen, with its data in the
// test's folders), is ended by the signal a logout or shutdown sends.
class BeendigungTest : public AppTest {
  protected:
    // A report file whose import is an edit held only in memory until the next save.
    QString berichtdatei() {
        QFile vorlage(testdaten(QStringLiteral("/exchange/bericht_klein.xml")));
        EXPECT_TRUE(vorlage.open(QIODevice::ReadOnly));
        QByteArray xml = vorlage.readAll();
        xml.replace("<arbeiten/>", "<arbeiten>Vor dem Signal erfasst</arbeiten>");
        const QString pfad = wurzel.path() + "/bericht.xml";
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        return pfad;
    }

    // Starts the program on the report file and waits until its window is shown.
    bool starten(QProcess& programm) {
        return velmoraStarten(programm, wurzel.path(),
                              {QStringLiteral(VELMORA_PROGRAMM), berichtdatei()});
    }
};

TEST_F(BeendigungTest, SignalDesDesktopsSpeichertVorherGemachteAenderungen) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.applikationen().clear();
        QDir(dm.pfad() + "/applikationen").removeRecursively();
        QDir(wurzel.path() + "/A").removeRecursively();
        auto a = gespeicherteKonfiguration("A");
        dm.setAktiveApplikation(a);
        ASSERT_TRUE(dm.store());

        QProcess programm;
        ASSERT_TRUE(starten(programm)) << signal << programm.readAllStandardError().toStdString();
        // A second signal during the quit changes nothing.
        ASSERT_EQ(::kill(pid_t(programm.processId()), signal), 0);
        ::kill(pid_t(programm.processId()), signal);
        ASSERT_TRUE(programm.waitForFinished(60000)) << signal;
        EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(programm.exitCode(), 0) << signal;

        // As at the next start: the imported report is among the open reports.
        const QStringList arbeiten = gespeicherteArbeiten("A", a->pfad());
        EXPECT_TRUE(arbeiten.contains("Vor dem Signal erfasst"))
            << signal << " " << arbeiten.join('|').toStdString();
    }
}

// Whether the process has ended (also one that ended while the test waited for another).
bool beendet(QProcess& programm) {
    return programm.state() == QProcess::NotRunning || programm.waitForFinished(60000);
}

// Twenty configurations, one damaged (its settings file cut in half) and shown, one still
// being read: the user closes the window (the window manager's close request on a real X
// display). The window goes and the program ends. A second start made while the first is
// still on its way out never hands over to it (it has no window to show anything in): it
// waits until that one has gone and shows its own window.
TEST_F(BeendigungTest, SchliessenWaehrendDesLadensBeendetDasProgramm) {
    Datenmodell& dm = Datenmodell::datenmodell();
    Datenmodell::Applikationsliste liste;
    for (int i = 1; i <= 20; ++i)
        liste.append(gespeicherteKonfiguration(QStringLiteral("K%1").arg(i, 2, 10, QChar('0'))));
    dm.setAktiveApplikation(liste.at(0));
    ASSERT_TRUE(dm.store());
    const auto einstellungen = [](const Applikationskonfiguration& k) {
        return k.pfad() + "/einstellungen";
    };
    QFile kaputt(einstellungen(*liste.at(0)));
    ASSERT_TRUE(kaputt.open(QIODevice::ReadWrite));
    ASSERT_GT(kaputt.size(), 100);
    ASSERT_TRUE(kaputt.resize(kaputt.size() / 2));
    kaputt.close();
    QFile ganz(einstellungen(*liste.at(1)));
    ASSERT_TRUE(ganz.open(QIODevice::ReadOnly));
    Zuleitung langsam(ganz.fileName(), ganz.readAll());
    ganz.close();

    VirtuellerBildschirm bildschirm;
    ASSERT_TRUE(bildschirm.bereit()) << bildschirm.fehler().toStdString();
    const QStringList befehl{QStringLiteral(VELMORA_PROGRAMM), "-platform", "xcb", "-display",
                             bildschirm.anzeige()};
    QProcess erster;
    ASSERT_TRUE(velmoraStarten(erster, wurzel.path(), befehl))
        << erster.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return langsam.leserWartet(); }, 60000));
    std::optional<std::uint32_t> fenster;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (fenster = bildschirm.fensterVon(erster.processId())).has_value(); }, 60000));

    ASSERT_TRUE(bildschirm.schliessen(*fenster));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bildschirm.fensterVon(erster.processId()); }, 60000))
        << "das Fenster bleibt";

    // The second start, while the first may still be on its way out (it waits for the
    // reading under way): once it has asked the first, the reading is let go.
    QProcess zweiter;
    QProcessEnvironment umgebung = erster.processEnvironment();
    umgebung.insert("QT_FORCE_STDERR_LOGGING", "1");
    zweiter.setProcessEnvironment(umgebung);
    zweiter.start(befehl.first(), befehl.mid(1));
    ASSERT_TRUE(zweiter.waitForStarted(30000));
    QByteArray protokoll;
    // Whether it waits there or has ended, the reading is let go now.
    (void)QTest::qWaitFor(
        [&] {
            zweiter.waitForReadyRead(50);
            protokoll += zweiter.readAllStandardError();
            return protokoll.contains("Einzelinstanz:senden") ||
                   zweiter.state() != QProcess::Running;
        },
        60000);
    langsam.freigeben();

    ASSERT_TRUE(beendet(erster)) << "der erste Start endet nicht";
    EXPECT_EQ(erster.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(erster.exitCode(), 0);

    QByteArray ausgabe;
    const bool gezeigt = QTest::qWaitFor(
        [&] {
            zweiter.waitForReadyRead(50);
            ausgabe += zweiter.readAllStandardOutput();
            return ausgabe.contains("gezeigt") || zweiter.state() != QProcess::Running;
        },
        60000);
    protokoll += zweiter.readAllStandardError();
    EXPECT_TRUE(gezeigt && ausgabe.contains("gezeigt"))
        << "der zweite Start zeigt kein Fenster: " << protokoll.toStdString();
    EXPECT_EQ(zweiter.state(), QProcess::Running);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bildschirm.fensterVon(zweiter.processId()).has_value(); }, 60000));
    if (zweiter.state() == QProcess::Running) {
        ::kill(pid_t(zweiter.processId()), SIGTERM);
        EXPECT_TRUE(beendet(zweiter));
    }
}

}  // namespace
