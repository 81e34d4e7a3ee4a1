/*
 * Forks a child that becomes Xvfb and learns the display it picked through a pipe. starten() fills
 * pid_ and anzeige_, or sets fehler_ when it fails. The destructor ends and reaps the child by
 * pid_, also after a start that got no display.
 */
#include "support/Xserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QElapsedTimer>
#include <cerrno>

bool Xserver::starten() {
    int rohr[2];
    if (pipe(rohr) != 0) {
        fehler_ = QStringLiteral("keine Pipe");
        return false;
    }
    pid_ = fork();
    if (pid_ < 0) {
        fehler_ = QStringLiteral("fork gescheitert");
        close(rohr[0]);
        close(rohr[1]);
        return false;
    }
    if (pid_ == 0) {
        // The server writes its display number to the pipe, picking a free display itself,
        // so that runs at once never take the same one.
        close(rohr[0]);
        // A test that crashes leaves no server behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int still = open("/dev/null", O_WRONLY);
        if (still >= 0) {
            dup2(still, STDOUT_FILENO);
            dup2(still, STDERR_FILENO);
        }
        // The write end stays open across exec under the same number, which -displayfd is given.
        const QByteArray fd = QByteArray::number(rohr[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1366x768x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only when exec failed; _exit keeps the child from running the test process's
        // exit handlers.
        _exit(127);
    }
    // Without this, read() would never report the end of the pipe when the child dies early.
    close(rohr[1]);
    QByteArray ausgabe;
    QElapsedTimer uhr;
    uhr.start();
    // The number may arrive in pieces; only the newline shows that it is complete.
    while (!ausgabe.contains('\n') && uhr.elapsed() < 60000) {
        pollfd p{rohr[0], POLLIN, 0};
        const int r = poll(&p, 1, 1000);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        char puffer[32];
        const ssize_t n = read(rohr[0], puffer, sizeof puffer);
        if (n <= 0) break;
        ausgabe.append(puffer, n);
    }
    close(rohr[0]);
    if (!ausgabe.contains('\n')) {
        fehler_ = QStringLiteral("Xvfb nennt keine Anzeige (installiert? scripts/setup.sh)");
        return false;
    }
    // "5\n" becomes ":5".
    anzeige_ = QLatin1Char(':') + QString::fromLatin1(ausgabe.trimmed());
    return true;
}

Xserver::~Xserver() {
    // kill() with -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}
