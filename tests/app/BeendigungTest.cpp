#include <signal.h>
#include <QProcess>

#include "AppTestHilfe.h"
#include "support/Programmstart.h"
#include "support/Testdaten.h"

namespace {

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

}  // namespace
