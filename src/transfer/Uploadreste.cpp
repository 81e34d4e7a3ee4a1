#include "transfer/Uploadreste.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

#include "platform/AtomicFile.h"
#include "platform/Logging.h"

namespace {

const QByteArray kKopf = "Velmora-Uploadreste 1\n";
// Beyond this many lines the file is written whole again with the names still waiting.
constexpr qsizetype kLaengste = 512;

QByteArray feld(const QString& text) { return QUrl::toPercentEncoding(text); }
QString ausFeld(const QByteArray& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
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
    QFile f(pfad);
    if (!f.exists()) return;
    QByteArray inhalt;
    if (f.open(QIODevice::ReadOnly)) inhalt = f.readAll();
    if (f.error() != QFileDevice::NoError || !inhalt.startsWith(kKopf)) {
        const auto beiseite = AtomicFile::moveAside(pfad);
        qCWarning(lcTransfer).noquote()
            << "Uploadreste:laden - nicht lesbar, beiseitegelegt:" << pfad
            << (beiseite ? *beiseite : QStringLiteral("(bleibt)"));
        return;
    }
    // A last line without its line feed was cut short: no entry.
    for (const QByteArray& z : inhalt.mid(kKopf.size()).split('\n')) {
        const QList<QByteArray> teile = z.split(' ');
        if (teile.size() != 4 || (teile[0] != "+" && teile[0] != "-")) continue;
        const Rest r{ausFeld(teile[1]), QUrl(ausFeld(teile[2]), QUrl::StrictMode),
                     ausFeld(teile[3])};
        if (r.server.isEmpty() || !r.ordner.isValid() || r.name.isEmpty()) continue;
        ++zeilen_;
        if (teile[0] == "+")
            vermerkt_.insert(r);
        else
            vermerkt_.remove(r);
    }
    if (!inhalt.endsWith('\n')) zeilen_ = kLaengste + 1;  // written whole at the next change
}

bool Uploadreste::anhaengen(const QByteArray& text, QString* grund) {
    // Under sperre_, after laden().
    if (zeilen_ > kLaengste) return neuSchreiben(grund);
    const QString pfad = datei();
    if (!QFileInfo::exists(pfad)) return neuSchreiben(grund);
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        if (grund) *grund = AtomicFile::errnoText(errno);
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
