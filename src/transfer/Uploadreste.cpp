#include "transfer/Uploadreste.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <optional>

#include "exchange/Archivdatei.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"
#include "transfer/Restentfernung.h"

namespace {

const QByteArray kKopf = "Velmora-Uploadreste 1\n";
// Beyond this many lines the file is written whole again with the names still waiting.
constexpr qsizetype kLaengste = 512;
// Far more than any number of names waiting; a larger file is no record of this program.
constexpr qint64 kGroessteDatei = qint64(16) << 20;

QByteArray feld(const QString& text) { return QUrl::toPercentEncoding(text); }
QString ausFeld(const QByteArray& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// The record's bytes, or why it cannot be read. Looked at before it is opened: a pipe, socket
// or device at its name would hold the reader (and with it every FTP operation) in open() or
// read(), a link to a device would be read without end, and a link is nothing this program
// writes. None when there is no record.
std::optional<QByteArray> vermerkLesen(const QString& pfad, QString& grund) {
    struct stat st {};
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        grund = qt_error_string(errno);
        return QByteArray();
    }
    if (S_ISLNK(st.st_mode))
        grund = QStringLiteral("eine Verknüpfung");
    else if (!S_ISREG(st.st_mode))
        grund = QStringLiteral("keine gewöhnliche Datei");
    else if (st.st_size > kGroessteDatei)
        grund = QStringLiteral("zu groß");
    if (!grund.isEmpty()) return QByteArray();
    QFile f;
    // Opened without following a link and without waiting, and checked again once open.
    if (!Archivdatei::oeffnen(f, pfad, grund)) return QByteArray();
    QByteArray inhalt = f.read(kGroessteDatei + 1);
    if (f.error() != QFileDevice::NoError)
        grund = f.errorString();
    else if (inhalt.size() > kGroessteDatei)
        grund = QStringLiteral("zu groß");
    else if (!inhalt.startsWith(kKopf))
        grund = QStringLiteral("kein Vermerk von Uploadresten");
    return inhalt;
}

// A folder as the client records one: an FTP URL with a host and no user info.
bool ordnerUrl(const QUrl& ordner) {
    const QString schema = ordner.scheme().toLower();
    return ordner.isValid() && !ordner.host().isEmpty() && ordner.userInfo().isEmpty() &&
           (schema == QLatin1String("ftp") || schema == QLatin1String("ftps"));
}

QByteArray zeile(char art, const Uploadreste::Rest& r) {
    return QByteArray(1, art) + ' ' + feld(r.server) + ' ' +
           feld(r.ordner.toString(QUrl::FullyEncoded)) + ' ' + feld(r.name) + '\n';
}

}  // namespace

Uploadreste& Uploadreste::standard() {
    // Kept for the whole run: worker threads may still use it while the process exits.
    static Uploadreste* const instanz = new Uploadreste(QString());  // NOLINT: process-lifetime
    return *instanz;
}

Uploadreste::Uploadreste(QString datei) : festeDatei_(std::move(datei)) {}

QString Uploadreste::datei() const {
    if (!festeDatei_.isEmpty()) return festeDatei_;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(dateiname);
}

void Uploadreste::laden() const {
    const QString pfad = datei();
    if (geladen_ && pfad == geladenAus_) return;
    geladen_ = true;
    geladenAus_ = pfad;
    vermerkt_.clear();
    inArbeit_.clear();
    zeilen_ = 0;
    QString grund;
    const std::optional<QByteArray> inhalt = vermerkLesen(pfad, grund);
    if (!inhalt) return;
    if (!grund.isEmpty()) {
        const auto beiseite = AtomicFile::moveAside(pfad);
        qCWarning(lcTransfer).noquote()
            << "Uploadreste:laden - nicht lesbar (" + grund + "), beiseitegelegt:" << pfad
            << (beiseite ? *beiseite : QStringLiteral("(bleibt)"));
        return;
    }
    // Whole lines only: a last line without its line feed was cut short, no entry.
    const qsizetype ende = inhalt->lastIndexOf('\n') + 1;
    qsizetype fremd = 0;
    for (const QByteArray& z : inhalt->mid(kKopf.size(), ende - kKopf.size()).split('\n')) {
        const QList<QByteArray> teile = z.split(' ');
        if (teile.size() != 4 || (teile[0] != "+" && teile[0] != "-")) continue;
        const Rest r{ausFeld(teile[1]), QUrl(ausFeld(teile[2]), QUrl::StrictMode),
                     ausFeld(teile[3])};
        if (r.server.isEmpty() || !ordnerUrl(r.ordner)) continue;
        // Only the client's own temporary names are ever deleted; any other name was not
        // written here.
        if (!Restentfernung::eigenerName(r.name)) {
            ++fremd;
            continue;
        }
        ++zeilen_;
        if (teile[0] == "+")
            vermerkt_.insert(r);
        else
            vermerkt_.remove(r);
    }
    if (fremd > 0)
        qCWarning(lcTransfer).noquote() << "Uploadreste:laden -" << fremd
                                        << "Zeilen ohne einen Namen dieses Programms:" << pfad;
    if (!inhalt->endsWith('\n') || fremd > 0)
        zeilen_ = kLaengste + 1;  // written whole at the next change
}

bool Uploadreste::anhaengen(const QByteArray& text, QString* grund) {
    // Under sperre_, after laden().
    if (zeilen_ > kLaengste) return neuSchreiben(grund);
    const QString pfad = datei();
    if (!QFileInfo::exists(pfad)) return neuSchreiben(grund);
    // Never through a link, never waiting on a pipe.
    const int fd = ::open(QFile::encodeName(pfad).constData(),
                          O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (grund) *grund = AtomicFile::errnoText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (grund) *grund = QStringLiteral("keine gewöhnliche Datei");
        return false;
    }
    // One write: a kill leaves the line whole or absent.
    const ssize_t n = ::write(fd, text.constData(), size_t(text.size()));
    const int fehler = errno;
    ::close(fd);
    if (n != ssize_t(text.size())) {
        if (grund) *grund = AtomicFile::errnoText(n < 0 ? fehler : ENOSPC);
        // A part of a line may be in the file now: the next change writes it whole.
        zeilen_ = kLaengste + 1;
        return false;
    }
    ++zeilen_;
    return true;
}

bool Uploadreste::neuSchreiben(QString* grund) {
    QByteArray inhalt = kKopf;
    for (const Rest& r : std::as_const(vermerkt_)) inhalt += zeile('+', r);
    const QString pfad = datei();
    QString warum;
    if (!AtomicFile::ensureFolder(QFileInfo(pfad).absolutePath()) ||
        !AtomicFile::write(pfad, inhalt, false, &warum)) {
        if (grund) *grund = warum.isEmpty() ? QStringLiteral("Ordner fehlt") : warum;
        return false;
    }
    zeilen_ = vermerkt_.size();
    return true;
}

bool Uploadreste::vormerken(const Rest& rest, QString* grund) {
    std::lock_guard lock(sperre_);
    laden();
    vermerkt_.insert(rest);
    if (!anhaengen(zeile('+', rest), grund)) {
        vermerkt_.remove(rest);
        qCWarning(lcTransfer).noquote()
            << "Uploadreste:vormerken -" << datei() << (grund ? *grund : QString());
        return false;
    }
    inArbeit_.insert(rest);
    return true;
}

void Uploadreste::erledigt(const Rest& rest) {
    std::lock_guard lock(sperre_);
    laden();
    inArbeit_.remove(rest);
    if (!vermerkt_.remove(rest)) return;
    QString grund;
    if (!anhaengen(zeile('-', rest), &grund))
        qCWarning(lcTransfer).noquote() << "Uploadreste:erledigt -" << datei() << grund;
}

void Uploadreste::offenLassen(const Rest& rest) {
    std::lock_guard lock(sperre_);
    laden();
    inArbeit_.remove(rest);
}

QList<Uploadreste::Rest> Uploadreste::offene(const QString& server) const {
    std::lock_guard lock(sperre_);
    laden();
    QList<Rest> liste;
    for (const Rest& r : std::as_const(vermerkt_))
        if (r.server == server && !inArbeit_.contains(r)) liste.append(r);
    return liste;
}
