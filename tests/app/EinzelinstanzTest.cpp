#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <optional>

#include "app/Einzelinstanz.h"

namespace {

// A later start as a second process runs it: on a thread of its own, blocking, while the
// running instance answers from the test's event loop.
class SpaetererStart {
  public:
    SpaetererStart(const QString& name, const QStringList& pfade)
        : thread_(QThread::create([this, name, pfade] {
              Einzelinstanz spaeter(name);
              uebergeben_ = spaeter.anAndereInstanzSenden(pfade);
              lauscht_ = spaeter.lauscht();
          })) {
        thread_->start();
    }
    ~SpaetererStart() { thread_->wait(); }
    bool fertig() const { return thread_->isFinished(); }
    // Runs the event loop until the start has decided (generous cap).
    bool abwarten() const {
        return QTest::qWaitFor([this] { return fertig(); }, 90000);
    }
    bool uebergeben() const { return uebergeben_; }
    bool lauscht() const { return lauscht_; }

  private:
    std::unique_ptr<QThread> thread_;
    bool uebergeben_ = false;
    bool lauscht_ = false;
};

class EinzelinstanzTest : public ::testing::Test {
  protected:
    // A socket name of this test alone.
    static QString socketname() {
        static int n = 0;
        return QStringLiteral("velmora-test-%1-%2")
            .arg(QCoreApplication::applicationPid())
            .arg(++n);
    }
    QString datei() {
        const QString pfad = ordner.filePath("bericht.xml");
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<stundenbericht/>");
        return pfad;
    }
    QTemporaryDir ordner;
};

// A later start hands its files to the running instance only while that shows its window.
// One without a window is ending: the later start does not hand over to it (the files would
// go nowhere and nothing would show), it waits until that instance has gone and then runs
// itself, never beside it on the same data.
TEST_F(EinzelinstanzTest, UebergabeNurAnEineInstanzMitFenster) {
    const struct {
        const char* fall;
        std::optional<bool> fenster;  // none: no rule set
    } faelle[] = {{"ohne Regel", std::nullopt}, {"mit Fenster", true}, {"ohne Fenster", false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        const QString name = socketname();
        const QString pfad = datei();
        auto laufend = std::make_unique<Einzelinstanz>(name);
        ASSERT_FALSE(laufend->anAndereInstanzSenden({}));
        ASSERT_TRUE(laufend->lauscht());
        if (f.fenster) laufend->setAnnahme([fenster = *f.fenster] { return fenster; });
        QSignalSpy geoeffnet(laufend.get(), &Einzelinstanz::dateienOeffnen);
        QSignalSpy abgelehnt(laufend.get(), &Einzelinstanz::anfrageAbgelehnt);

        SpaetererStart spaeter(name, {pfad});
        if (f.fenster.value_or(true)) {
            ASSERT_TRUE(spaeter.abwarten());
            EXPECT_TRUE(spaeter.uebergeben());
            EXPECT_FALSE(spaeter.lauscht());
            ASSERT_EQ(geoeffnet.count(), 1);
            EXPECT_EQ(geoeffnet.first().first().toStringList(), QStringList{pfad});
            EXPECT_EQ(abgelehnt.count(), 0);
            continue;
        }
        // Refused, the later start waits for as long as the ending instance is there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return abgelehnt.count() > 0; }, 30000));
        EXPECT_FALSE(spaeter.fertig());
        laufend.reset();
        ASSERT_TRUE(spaeter.abwarten());
        EXPECT_FALSE(spaeter.uebergeben());
        EXPECT_TRUE(spaeter.lauscht());
        EXPECT_EQ(geoeffnet.count(), 0);
    }
}

// The socket's name belongs to the data folder as the file system resolves it: another
// folder gets another name, another spelling of the same folder (a link to it, "..", a part
// not made yet below either) the same one.
TEST_F(EinzelinstanzTest, NameNachDatenordner) {
    const QString a = ordner.filePath("a");
    const QString b = ordner.filePath("b");
    ASSERT_TRUE(QDir().mkpath(a + "/.local/share/Velmora"));
    ASSERT_TRUE(QDir().mkpath(b + "/.local/share/Velmora"));
    ASSERT_TRUE(QFile::link(a, ordner.filePath("verweis")));
    const QString name = Einzelinstanz::socketname(a + "/.local/share/Velmora");
    EXPECT_TRUE(name.startsWith(QStringLiteral("velmora-%1-").arg(::getuid())))
        << name.toStdString();
    const struct {
        QString ordner;
        bool gleich;
    } faelle[] = {
        {b + "/.local/share/Velmora", false},
        {a + "/.local/share", false},
        {ordner.filePath("verweis") + "/.local/share/Velmora", true},
        {a + "/.local/share/../share/Velmora/", true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ordner.toStdString());
        EXPECT_EQ(Einzelinstanz::socketname(f.ordner) == name, f.gleich);
    }
    // Not made yet (the first start): one name for both spellings, another than a's.
    const QString neu = Einzelinstanz::socketname(a + "/neu/Velmora");
    EXPECT_EQ(Einzelinstanz::socketname(ordner.filePath("verweis") + "/neu/Velmora"), neu);
    EXPECT_NE(neu, name);
}

// The program as the desktop starts it, twice for one user with one folder for temporary
// files: with another HOME (another data folder) the second start runs on its own, window and
// all, beside the first; a start with the first's HOME, reached through a link, hands its file
// to the first and ends without a window.
TEST_F(EinzelinstanzTest, EineInstanzJeDatenordner) {
    const QString tmp = ordner.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(tmp));
    const QString bericht = datei();
    for (const char* home : {"home-a", "home-b"}) ASSERT_TRUE(QDir().mkpath(ordner.filePath(home)));
    ASSERT_TRUE(QFile::link(ordner.filePath("home-a"), ordner.filePath("home-a-verweis")));
    const auto starten = [&](QProcess& p, const char* home, const QStringList& argumente) {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert("QT_QPA_PLATFORM", "offscreen");
        umgebung.insert("HOME", ordner.filePath(home));
        for (const char* xdg :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            umgebung.remove(xdg);
        umgebung.insert("TMPDIR", tmp);
        umgebung.insert("VELMORA_MELDUNG_GEZEIGT", "1");
        umgebung.insert("QT_FORCE_STDERR_LOGGING", "1");
        p.setProcessEnvironment(umgebung);
        p.start(QStringLiteral(VELMORA_PROGRAMM), argumente);
        return p.waitForStarted(30000);
    };
    // Runs the event loop until the program has shown its window or ended.
    const auto abwarten = [](QProcess& p, QByteArray& ausgabe) {
        return QTest::qWaitFor(
            [&] {
                p.waitForReadyRead(50);
                ausgabe += p.readAllStandardOutput();
                return ausgabe.contains("gezeigt") || p.state() == QProcess::NotRunning;
            },
            90000);
    };
    const auto beenden = [](QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate();
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
    };

    QProcess erster, zweiter, dritter;
    QByteArray ausgabe1, ausgabe2, ausgabe3;
    ASSERT_TRUE(starten(erster, "home-a", {}));
    ASSERT_TRUE(abwarten(erster, ausgabe1));
    ASSERT_TRUE(ausgabe1.contains("gezeigt")) << erster.readAllStandardError().toStdString();

    ASSERT_TRUE(starten(zweiter, "home-b", {}));
    ASSERT_TRUE(abwarten(zweiter, ausgabe2));
    const QByteArray fehler2 = zweiter.readAllStandardError();
    EXPECT_TRUE(ausgabe2.contains("gezeigt")) << fehler2.toStdString();
    EXPECT_EQ(zweiter.state(), QProcess::Running);
    EXPECT_FALSE(fehler2.contains("Einzelinstanz:senden")) << fehler2.toStdString();

    ASSERT_TRUE(starten(dritter, "home-a-verweis", {bericht}));
    ASSERT_TRUE(abwarten(dritter, ausgabe3));
    ASSERT_TRUE(dritter.state() == QProcess::NotRunning || dritter.waitForFinished(60000));
    const QByteArray fehler3 = dritter.readAllStandardError();
    EXPECT_FALSE(ausgabe3.contains("gezeigt"));
    EXPECT_EQ(dritter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dritter.exitCode(), 0);
    EXPECT_TRUE(fehler3.contains("Einzelinstanz:senden 1 Datei(en)")) << fehler3.toStdString();
    EXPECT_EQ(erster.state(), QProcess::Running);

    beenden(zweiter);
    beenden(erster);
}

}  // namespace
