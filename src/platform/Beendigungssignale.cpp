/*
 * Turns SIGTERM and SIGHUP into one callback: signalNotieren() sets a flag and writes a byte, the
 * notifier then wakes the event loop, and lesen() drains the pipe and makes the call. Handler and
 * object share the file-scope flag and pipe ends, and leseende >= 0 marks that an instance is
 * active. The pipe must exist before the handlers are installed and may close only after the old
 * ones are back.
 */
#include "platform/Beendigungssignale.h"

#include <fcntl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>

#include "platform/Logging.h"

namespace {

// Shared with the handler: set before it is installed, cleared after it is removed.
volatile std::sig_atomic_t signalGekommen = 0;
volatile std::sig_atomic_t schreibende = -1;
int leseende = -1;

extern "C" void signalNotieren(int) {
    // write() may change errno, which the interrupted code may be about to read.
    const int gesichert = errno;
    signalGekommen = 1;
    const char byte = 1;
    // A full pipe already holds a wake-up: the byte is not needed then.
    [[maybe_unused]] const ssize_t n = ::write(schreibende, &byte, 1);
    errno = gesichert;
}

}  // namespace

Beendigungssignale::Beendigungssignale(std::function<void()> beenden, QObject* eltern)
    : QObject(eltern), beenden_(std::move(beenden)) {
    if (leseende >= 0) {
        qCWarning(lcPlatform) << "Beendigungssignale:init schon eingerichtet";
        return;
    }
    int enden[2];
    // Non-blocking, so that the handler cannot hang on a full pipe and the read loop in lesen()
    // ends once the pipe is empty.
    if (::pipe2(enden, O_NONBLOCK | O_CLOEXEC) != 0) {
        qCWarning(lcPlatform) << "Beendigungssignale:init keine Pipe" << errno;
        return;
    }
    leseende = enden[0];
    schreibende = enden[1];
    signalGekommen = 0;
    notifier_ = std::make_unique<QSocketNotifier>(leseende, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { lesen(); });
    struct sigaction neu {};
    neu.sa_handler = signalNotieren;
    sigemptyset(&neu.sa_mask);
    neu.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &neu, &altTerm_);
    sigaction(SIGHUP, &neu, &altHup_);
    aktiv_ = true;
}

Beendigungssignale::~Beendigungssignale() {
    if (!aktiv_) return;
    sigaction(SIGTERM, &altTerm_, nullptr);
    sigaction(SIGHUP, &altHup_, nullptr);
    notifier_.reset();
    const int s = schreibende;
    schreibende = -1;
    ::close(s);
    ::close(leseende);
    leseende = -1;
}

bool Beendigungssignale::ausgeloest() const { return aktiv_ && signalGekommen != 0; }

void Beendigungssignale::lesen() {
    char puffer[64];
    while (::read(leseende, puffer, sizeof puffer) > 0) {
    }
    if (gerufen_) return;
    // Set before the call, so that a signal handled while beenden_ runs does not call it again.
    gerufen_ = true;
    qCInfo(lcPlatform) << "Beendigungssignale:lesen Signal zum Beenden";
    if (beenden_) beenden_();
}
