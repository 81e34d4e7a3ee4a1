/*
 * Forks so that a step can die at a chosen file replacement while the test program lives on: a
 * hook set in the child alone counts the replacements, and the parent reads the outcome from the
 * wait status.
 */
#include "support/Abbruchversuch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/AtomicFile.h"
#include "store/Speicherwarteschlange.h"

namespace Abbruchversuch {

bool abgebrochen(int n, const std::function<void()>& schritt) {
    // Made before the fork: the child then has no writer thread and writes at once, so each
    // kill point is the same in every run.
    Speicherwarteschlange::zentrale();
    const pid_t kind = ::fork();
    if (kind == 0) {
        int ersetzt = 0;
        // With n = 3 two replacements go through and the third does not happen; a step with fewer
        // than n runs to its end.
        AtomicFile::setBeforeReplace([&ersetzt, n](const QString&) {
            if (++ersetzt == n) ::raise(SIGKILL);
        });
        // The child leaves through _exit, so the exit handlers and static destructors it inherited
        // do not run.
        schritt();
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(kind, &status, 0), kind);
    const bool getoetet = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(getoetet || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    return getoetet;
}

QString schnellerOrdner() {
    const QString shm = QStringLiteral("/dev/shm");
    const QFileInfo info(shm);
    return QStringLiteral("%1/velmora-XXXXXX")
        .arg(info.isDir() && info.isWritable() ? shm : QDir::tempPath());
}

void kopieren(const QString& von, const QString& nach) {
    QDir().mkpath(nach);
    QDirIterator it(von, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        // The rest keeps its leading slash: von "/a" and pfad "/a/b/c" give nach + "/b/c".
        const QString ziel = nach + pfad.mid(von.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(ziel);
        else
            QFile::copy(pfad, ziel);
    }
}

}  // namespace Abbruchversuch
