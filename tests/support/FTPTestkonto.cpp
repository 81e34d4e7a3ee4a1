/*
 * Makes a throwaway system account with useradd and chpasswd and takes it away again with userdel.
 * The constructor runs these commands under a file lock shared by the test processes and first
 * clears accounts whose process is gone. A step that fails leaves a text in fehler_ and uid_ at
 * -1, the value gueltig() tests. So the destructor touches an account only after a complete
 * set-up, and a failing step has to undo its own work. Processes are killed before userdel, which
 * refuses an account that is still in use.
 */
#include "support/FTPTestkonto.h"

#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>

namespace {

// verwaisteEntfernen() deletes accounts by this prefix, so no account from elsewhere may begin
// with it.
const QString kPraefix = QStringLiteral("vmftp-");

// useradd and userdel of parallel tests one after the other (they fail, not wait, on the
// lock of /etc/passwd).
class Kontensperre {
  public:
    Kontensperre() {
        // flock waits until the other holder is done, and closing the descriptor gives the lock
        // up. O_CLOEXEC keeps useradd and other children from inheriting the descriptor and
        // holding the lock on. When the file can't be opened, the work goes on without a lock.
        fd_ = ::open("/run/lock/velmora-ftpkonten.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~Kontensperre() {
        if (fd_ >= 0) ::close(fd_);
    }
    Kontensperre(const Kontensperre&) = delete;
    Kontensperre& operator=(const Kontensperre&) = delete;

  private:
    int fd_ = -1;
};

// Runs a command; its exit code (-1 when it did not run), its output in ausgabe.
int ausfuehren(const QString& programm, const QStringList& argumente,
               const QByteArray& eingabe = QByteArray(), QString* ausgabe = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, argumente);
    if (!p.waitForStarted(10000)) return -1;
    if (!eingabe.isEmpty()) p.write(eingabe);
    // chpasswd reads its input to the end; without the close it would wait until the 60 seconds
    // are over.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (ausgabe) *ausgabe = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Goes through the numeric folders of /proc and kills those owned by the uid, until a round finds
// none or 20 rounds, with about a second of pauses, are over.
void prozesseVon(uid_t uid) {
    // A few rounds: a session may fork while it is being ended.
    for (int runde = 0; runde < 20; ++runde) {
        bool gefunden = false;
        for (const QString& eintrag : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool zahl = false;
            const int pid = eintrag.toInt(&zahl);
            if (!zahl) continue;
            if (QFileInfo(QStringLiteral("/proc/") + eintrag).ownerId() != uid) continue;
            ::kill(pid, SIGKILL);
            gefunden = true;
        }
        if (!gefunden) return;
        QThread::msleep(50);
    }
}

// Removes the account; with -r nothing: its home is the test's folder, removed by the test.
bool entfernen(const QString& name) {
    for (int versuch = 0; versuch < 10; ++versuch) {
        if (ausfuehren(QStringLiteral("userdel"), {name}) == 0) return true;
        QThread::msleep(200);
    }
    return false;
}

// Accounts of test processes that are gone (killed before they removed them).
void verwaisteEntfernen() {
    QFile datei(QStringLiteral("/etc/passwd"));
    if (!datei.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& zeile : datei.readAll().split('\n')) {
        const QString name = QString::fromUtf8(zeile.left(zeile.indexOf(':')));
        if (!name.startsWith(kPraefix)) continue;
        // "vmftp-4711-2" gives "4711", the process that made the account; as long as /proc/4711
        // exists, the account stays.
        const QString pid = name.mid(kPraefix.size()).section(u'-', 0, 0);
        if (QFileInfo::exists(QStringLiteral("/proc/") + pid)) continue;
        if (const struct passwd* eintrag = ::getpwnam(name.toUtf8().constData()))
            prozesseVon(eintrag->pw_uid);
        entfernen(name);
    }
}

}  // namespace

FTPTestkonto::FTPTestkonto(const QString& heimordner) {
    if (::geteuid() != 0) {
        fehler_ = QStringLiteral("Ein Systemkonto anzulegen braucht Systemverwalterrechte (root)");
        return;
    }
    static std::atomic<int> zaehler{0};
    name_ = kPraefix + QStringLiteral("%1-%2").arg(::getpid()).arg(++zaehler);
    static const char zeichen[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // sizeof counts the closing NUL and bounded() leaves out its upper limit, so the index stays
    // on the characters.
    for (int i = 0; i < 20; ++i)
        passwort_.append(
            QLatin1Char(zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen) - 1)]));
    // Held to the end of the constructor, so that clean-up, creation and a removal after a failure
    // run under one lock.
    const Kontensperre sperre;
    verwaisteEntfernen();
    QString ausgabe;
    int code = -1;
    // /bin/sh: the servers log in only accounts with a shell of /etc/shells.
    for (int versuch = 0; versuch < 10 && code != 0; ++versuch) {
        code = ausfuehren(QStringLiteral("useradd"),
                          {QStringLiteral("-M"), QStringLiteral("-d"), heimordner,
                           QStringLiteral("-s"), QStringLiteral("/bin/sh"), name_},
                          {}, &ausgabe);
        if (code != 0) QThread::msleep(200);
    }
    if (code != 0) {
        fehler_ = QStringLiteral("useradd: ") + ausgabe;
        return;
    }
    const struct passwd* eintrag = ::getpwnam(name_.toUtf8().constData());
    if (!eintrag || ausfuehren(QStringLiteral("chpasswd"), {},
                               (name_ + u':' + passwort_ + u'\n').toUtf8(), &ausgabe) != 0) {
        fehler_ = QStringLiteral("chpasswd: ") + ausgabe;
        entfernen(name_);
        return;
    }
    uid_ = eintrag->pw_uid;
    gid_ = eintrag->pw_gid;
    if (::chown(QFile::encodeName(heimordner).constData(), uid_, gid_) != 0) {
        fehler_ = QStringLiteral("chown ") + heimordner;
        entfernen(name_);
        // Makes gueltig() false again, so the destructor doesn't try to remove the account a
        // second time.
        uid_ = uid_t(-1);
    }
}

FTPTestkonto::~FTPTestkonto() {
    if (!gueltig()) return;
    prozesseBeenden();
    const Kontensperre sperre;
    entfernen(name_);
}

void FTPTestkonto::prozesseBeenden() const {
    if (gueltig()) prozesseVon(uid_);
}
