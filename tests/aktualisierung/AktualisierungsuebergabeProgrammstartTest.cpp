// The program itself, started as the desktop starts it, with a pipe at the name of the
// update's hand-over record (a tool or a user may leave anything there): the start never waits
// on it. The window is shown, the pipe is set aside as it is, the log tells that it is not
// known whether the update installed, and the desktop's signal ends the program as usual.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/FileBytes.h"
#include "platform/Protokolldatei.h"
#include "store/Datenmodell.h"
#include "support/Programmstart.h"
#include "transfer/Aktualisierungsuebergabe.h"

namespace {

// The file type lstat gives (S_IFREG, S_IFIFO, ...), 0 for nothing.
mode_t dateiart(const QString& pfad) {
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

QByteArray lesen(const QString& pfad) { return FileBytes::read(pfad).value_or(QByteArray()); }

}  // namespace

TEST(AktualisierungsuebergabeProgrammstart, PipeAlsVermerkHaeltDenStartNicht) {
    QTemporaryDir wurzel;
    const QString ordner = Datenmodell::datenmodell().pfad();
    const QString pfad = Aktualisierungsuebergabe::pfad(ordner);
    ASSERT_TRUE(QDir().mkpath(ordner));
    QFile::remove(pfad);
    QFile::remove(pfad + ".unlesbar");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
    const QString log = Protokolldatei::standardpfad();
    const qsizetype logVorher = lesen(log).size();

    QProcess programm;
    const bool gezeigt =
        velmoraStarten(programm, wurzel.path(), {QStringLiteral(VELMORA_PROGRAMM)});
    EXPECT_TRUE(gezeigt) << "kein Fenster: " << programm.readAllStandardError().toStdString();
    if (gezeigt) {
        // The desktop's signal ends it (a start held in open() would not even take it).
        ASSERT_EQ(::kill(pid_t(programm.processId()), SIGTERM), 0);
        ASSERT_TRUE(programm.waitForFinished(60000)) << "endet nicht";
        EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programm.exitCode(), 0);
    }

    // Set aside as it was, nothing left at the name: the next start says nothing more.
    EXPECT_EQ(dateiart(pfad + ".unlesbar"), mode_t(S_IFIFO));
    EXPECT_EQ(dateiart(pfad), mode_t(0));
    const QString zeilen = QString::fromUtf8(lesen(log).mid(logVorher));
    EXPECT_TRUE(zeilen.contains(
        QStringLiteral("Aktualisierungsuebergabe:startpruefung %1 unlesbar (keine gewöhnliche "
                       "Datei), beiseite %1.unlesbar, ob installiert unbekannt")
            .arg(pfad)))
        << zeilen.toStdString();
    QFile::remove(pfad);
    QFile::remove(pfad + ".unlesbar");
}
