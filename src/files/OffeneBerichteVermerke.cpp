#include "files/OffeneBerichteVermerke.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCborArray>
#include <QCborMap>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

#include "model/Stundenbericht.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/KeyedArchive.h"
#include "platform/Logging.h"

namespace {

const QString kFormat = QStringLiteral("format");
const QString kBekannt = QStringLiteral("bekannt");
const QString kStand = QStringLiteral("stand");
constexpr qint64 kFormatInhalte = 2;
constexpr qint64 kFormatStaende = 3;
// The fields of a record of an earlier version, one per account and folder.
const QString kEigene = QStringLiteral("eigene");
const QString kHochgeladen = QStringLiteral("hochgeladen");
const QString kHeruntergeladen = QStringLiteral("heruntergeladen");

// The journal is read, extended and shortened by the workers and the main thread alike.
std::mutex& journalsperre() {
    static std::mutex sperre;
    return sperre;
}

QString pfadIn(const QString& ordner, const QString& datei) {
    return ordner + QLatin1Char('/') + datei;
}

bool istPruefsumme(const QByteArray& summe) {
    return summe.size() == 64 && std::all_of(summe.cbegin(), summe.cend(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<QString> utf8(const QByteArray& daten) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(daten);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// "<checksum> <name>" per line, each line ended: none for anything else (garbled or cut).
std::optional<QList<std::pair<QString, QByteArray>>> summenLesen(const QByteArray& text) {
    QList<std::pair<QString, QByteArray>> dateien;
    if (text.isEmpty()) return dateien;
    if (!text.endsWith('\n')) return std::nullopt;
    for (const QByteArray& zeile : text.chopped(1).split('\n')) {
        const qsizetype blank = zeile.indexOf(' ');
        const QByteArray summe = zeile.left(blank);
        const auto name = utf8(zeile.mid(blank + 1));
        if (blank < 0 || !istPruefsumme(summe) || !name || name->isEmpty()) return std::nullopt;
        dateien.append({*name, summe});
    }
    return dateien;
}

std::optional<QByteArray> summeDekodieren(const QCborValue& wert) {
    if (!wert.isString()) return std::nullopt;
    const QByteArray summe = wert.toString().toLatin1();
    if (!istPruefsumme(summe)) return std::nullopt;
    return summe;
}

// A record of an earlier version (one account and folder): its names and checksums join the
// records; false when it is not such a record.
bool altenStandAufnehmen(const QCborValue& wert, QSet<QString>& eigene,
                         OffeneBerichteVermerke::Pruefsummen& bekannt) {
    if (!wert.isMap()) return false;
    const QCborMap map = wert.toMap();
    const QCborValue namen = map.value(kEigene);
    const QCborValue hoch = map.value(kHochgeladen);
    const QCborValue herunter = map.value(kHeruntergeladen);
    if (!namen.isArray() || !hoch.isMap() || !herunter.isMap()) return false;
    for (const QCborValue& name : namen.toArray()) {
        if (!name.isString()) return false;
        eigene.insert(name.toString());
    }
    for (auto it = hoch.toMap().cbegin(); it != hoch.toMap().cend(); ++it) {
        if (!it.key().isString() || !it.value().isArray()) return false;
        for (const QCborValue& s : it.value().toArray()) {
            const auto summe = summeDekodieren(s);
            if (!summe) return false;
            bekannt.insert(*summe);
        }
    }
    for (auto it = herunter.toMap().cbegin(); it != herunter.toMap().cend(); ++it) {
        const auto summe = summeDekodieren(it.value());
        if (!it.key().isString() || !summe) return false;
        bekannt.insert(*summe);
    }
    return true;
}

using Vormerkung = OffeneBerichteVermerke::Vormerkung;

// An entry as the journal holds it: three fields for a put about to be made, six for a put
// that succeeded (with the report's data in both forms and the date its file gave an undated
// report).
QCborArray eintragKodieren(const Vormerkung& v) {
    QCborArray eintrag{v.schluessel, v.name, QString::fromLatin1(v.summe)};
    if (v.gesetzt()) {
        eintrag.append(QString::fromLatin1(v.stand.mitAdressbuch));
        eintrag.append(QString::fromLatin1(v.stand.ohneAdressbuch));
        eintrag.append(v.datum ? KeyedArchive::dateValue(*v.datum) : QCborValue(nullptr));
    }
    return eintrag;
}

// Three fields: a put about to be made (also from earlier versions); five: the same with the
// report's data, as an earlier version wrote it before the put, whose outcome is unknown; six:
// a put that succeeded, with the report's data in both forms.
std::optional<Vormerkung> eintragDekodieren(const QCborValue& v) {
    const QCborArray eintrag = v.toArray();
    const auto summe = summeDekodieren(eintrag.at(2));
    const qsizetype felder = eintrag.size();
    if (!v.isArray() || (felder != 3 && felder != 5 && felder != 6) || !eintrag.at(0).isString() ||
        !eintrag.at(1).isString() || !summe)
        return std::nullopt;
    Vormerkung vormerkung{eintrag.at(0).toString(), eintrag.at(1).toString(), *summe};
    if (felder > 3) {
        const auto mit = summeDekodieren(eintrag.at(3));
        const auto ohne = felder == 6 ? summeDekodieren(eintrag.at(4)) : mit;
        const QCborValue datum = eintrag.at(felder - 1);
        const auto gegeben = KeyedArchive::dateFromValue(datum);
        if (!mit || !ohne || (!datum.isNull() && !gegeben)) return std::nullopt;
        if (felder == 6) {
            vormerkung.stand = {*mit, *ohne};
            vormerkung.datum = gegeben;
        }
    }
    return vormerkung;
}

// The journal is a first line naming its form and then one line per entry added, each line
// the entry's checksum and the entry itself (an archive in Base64), so that an entry is added by
// appending its line: the cost of adding one does not grow with the journal. A line cut short
// by a kill while it was appended, or what a lost write left behind the last line, is
// recognised by its checksum and dropped; every line before it stays. A line whose checksum
// holds was written whole and is never dropped. An earlier version wrote the journal whole as
// one archive, which is read as well.
const QByteArray kKopf = QByteArrayLiteral("velmora-vormerkungen 1\n");
constexpr qsizetype kZeilensumme = 16;

QByteArray zeilensumme(QByteArrayView text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(kZeilensumme);
}

QByteArray zeile(const Vormerkung& v) {
    const QByteArray text = KeyedArchive::archivedData(eintragKodieren(v)).toBase64();
    return zeilensumme(text) + ' ' + text + '\n';
}

// Whether a line (without its line end) is as it was written: its checksum holds.
bool zeileGanz(QByteArrayView zeile) {
    return zeile.size() > kZeilensumme + 1 && zeile.at(kZeilensumme) == ' ' &&
           zeilensumme(zeile.sliced(kZeilensumme + 1)) == zeile.first(kZeilensumme);
}

// The entry of a line (without its line end); none when the line is not whole or holds no
// entry.
std::optional<Vormerkung> zeileLesen(QByteArrayView zeile) {
    if (!zeileGanz(zeile)) return std::nullopt;
    const QByteArrayView text = zeile.sliced(kZeilensumme + 1);
    const auto base64 =
        QByteArray::fromBase64Encoding(text.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    const auto wert = base64 ? KeyedArchive::unarchive(*base64) : std::nullopt;
    if (!wert) return std::nullopt;
    return eintragDekodieren(*wert);
}

// The entries as adding them one after another gives them: an entry whose put succeeded
// replaces the entry of its intent, and an entry that is there already is not added again.
class Sammlung {
  public:
    void aufnehmen(const Vormerkung& v) {
        if (v.gesetzt()) {
            const auto absicht = stellen_.constFind(Vormerkung{v.schluessel, v.name, v.summe});
            if (absicht != stellen_.cend()) {
                eintraege_[absicht.value()].reset();
                stellen_.erase(absicht);
            }
        }
        if (stellen_.contains(v)) return;
        stellen_.insert(v, eintraege_.size());
        eintraege_.append(v);
    }
    QList<Vormerkung> liste() const {
        QList<Vormerkung> liste;
        liste.reserve(stellen_.size());
        for (const auto& v : eintraege_)
            if (v) liste.append(*v);
        return liste;
    }

  private:
    QList<std::optional<Vormerkung>> eintraege_;
    QHash<Vormerkung, qsizetype> stellen_;
};

struct Journal {
    QList<Vormerkung> liste;
    // Whether a line appended to the file is read after these entries (the current form,
    // nothing cut short at its end, the file there).
    bool ganz = true;
    // Whether the file holds these entries as a rewrite would write them (also no entry
    // replaced by a later one).
    bool kompakt = true;
};

// A journal file as this program last read it whole or wrote it: while it is so, an entry is
// appended to it without its being read again.
struct Dateistand {
    qint64 groesse = -1;
    quint64 inode = 0;
    qint64 sekunden = 0;
    qint64 nanosekunden = 0;
    bool operator==(const Dateistand&) const = default;
};
QHash<QString, Dateistand>& bekannteJournale() {
    static QHash<QString, Dateistand> journale;
    return journale;
}
void merken(const QString& pfad, const Dateistand& stand) {
    if (stand.groesse >= 0)
        bekannteJournale().insert(pfad, stand);
    else
        bekannteJournale().remove(pfad);
}
Dateistand dateistand(const QFileDevice& datei) {
    struct stat st {};
    if (::fstat(datei.handle(), &st) != 0) return {};
    return {qint64(st.st_size), quint64(st.st_ino), qint64(st.st_mtim.tv_sec),
            qint64(st.st_mtim.tv_nsec)};
}

// Every entry of each journal as this program last read it whole or wrote it: a journal file
// removed while the program runs (a user tidying the folder, a backup tool) is written whole
// again from here, and nothing it held is lost.
QHash<QString, Sammlung>& gehalteneJournale() {
    static QHash<QString, Sammlung> journale;
    return journale;
}

// A line's text is tried no further than the eighth place behind its checksum where another
// line could begin: a text holding that many places that look like a line's beginning (16 hex
// digits and a blank) is taken as lines of their own from there. So no byte of the rest is
// tried for more than nine lines, and the time grows with the rest, not with its square,
// however many such places it holds. Lines of this version hold none, a later version's a few.
constexpr std::size_t kAnfaengeImText = 8;

// Whether the text after the blank at `blank` (behind 16 hex digits) begins with a line's text
// whose checksum they are, the line ending before `ende` (the next line feed, or the rest's
// end) and its text before `grenze`. Every length the text may have is tried, its checksum
// taken as the bytes come in, so that a line of any content is found (not only an entry of
// this version, and blanks in it too). Only the last line of the file, beginning the rest,
// whole but for its line end, was cut short: it alone may fill its line to the end.
bool zeileMitSumme(QByteArrayView rest, qsizetype blank, qsizetype ende, qsizetype grenze) {
    const QByteArray erwartet =
        QByteArray::fromHex(rest.sliced(blank - kZeilensumme, kZeilensumme).toByteArray());
    const bool abgeschnitten = blank == kZeilensumme && ende == rest.size();
    const qsizetype letztes = std::min(abgeschnitten ? ende - 2 : ende - 1, grenze - 1);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qsizetype p = blank + 1; p <= letztes; ++p) {
        hash.addData(rest.sliced(p, 1));
        if (hash.resultView().first(erwartet.size()) == erwartet) return true;
    }
    return false;
}

// Whether the unreadable rest at the end of a journal holds a line that was written whole
// (its checksum holds): a kill cuts the last line only, and never leaves it whole with its
// line end. So a whole line whose content is no entry (a later version's), or a line feed
// changed into something else (before the last line: two lines read as one; in the last line:
// the line and what follows it), is damage; only a rest that holds no whole line, or the last
// line with just its line end missing, was cut short. A line may begin wherever a blank
// follows 16 lowercase hex digits; the rest is walked once, each line end found once.
bool ganzeZeileImRest(QByteArrayView rest) {
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    std::vector<qsizetype> blanks;  // where a line could begin, in the line walked
    qsizetype hexziffern = 0;       // right before pos
    for (qsizetype pos = 0; pos <= rest.size(); ++pos) {
        if (pos == rest.size() || rest[pos] == '\n') {
            for (std::size_t i = 0; i < blanks.size(); ++i) {
                const std::size_t weiter = i + kAnfaengeImText;
                const qsizetype grenze = weiter < blanks.size() ? blanks[weiter] : pos;
                if (zeileMitSumme(rest, blanks[i], pos, grenze)) return true;
            }
            blanks.clear();
            hexziffern = 0;
            continue;
        }
        const char c = rest[pos];
        if (c == ' ' && hexziffern >= kZeilensumme) blanks.push_back(pos);
        hexziffern = hex(c) ? hexziffern + 1 : 0;
    }
    return false;
}

// The journal's entries; none when it is there but cannot be read. Only the end of its last
// line can be cut short by a kill: any other damage (a damaged line followed by a whole one, a
// whole line that holds no entry) makes the journal unreadable.
std::optional<Journal> journalLesen(const QString& pfad) {
    Journal journal;
    bekannteJournale().remove(pfad);
    QFile datei(pfad);
    if (!datei.exists()) {
        // Removed while the program runs: what it held is written again with the next entry.
        const auto gehalten = gehalteneJournale().constFind(pfad);
        if (gehalten != gehalteneJournale().cend()) {
            journal.liste = gehalten->liste();
            journal.ganz = journal.kompakt = journal.liste.isEmpty();
            if (!journal.liste.isEmpty())
                qCWarning(lcFiles).noquote()
                    << QStringLiteral(
                           "OffeneBerichteVermerke:journal fehlt, %1 Einträge werden neu "
                           "geschrieben: %2")
                           .arg(journal.liste.size())
                           .arg(pfad);
        }
        return journal;
    }
    const auto unlesbar = [&](const QString& warum) -> std::optional<Journal> {
        gehalteneJournale().remove(pfad);
        qCWarning(lcFiles).noquote()
            << QStringLiteral("OffeneBerichteVermerke:journal unlesbar (%1): %2").arg(warum, pfad);
        return std::nullopt;
    };
    if (!datei.open(QIODevice::ReadOnly)) return unlesbar(datei.errorString());
    const Dateistand stand = dateistand(datei);
    // Through the handle whose state is remembered: what is read is what was looked at.
    const QByteArray daten = datei.readAll();
    if (datei.error() != QFileDevice::NoError) return unlesbar(datei.errorString());
    Sammlung sammlung;
    if (!daten.startsWith(kKopf)) {
        const auto wurzel = KeyedArchive::unarchive(daten);
        if (!wurzel || !wurzel->isArray()) return unlesbar(QStringLiteral("kein Journal"));
        for (const QCborValue& v : wurzel->toArray()) {
            const auto vormerkung = eintragDekodieren(v);
            if (!vormerkung) return unlesbar(QStringLiteral("Eintrag"));
            journal.liste.append(*vormerkung);
            sammlung.aufnehmen(*vormerkung);
        }
        journal.ganz = journal.kompakt = false;
        gehalteneJournale().insert(pfad, sammlung);
        return journal;
    }
    qsizetype zeilen = 0;
    qsizetype ende = -1;  // where what cannot be read begins
    for (qsizetype pos = kKopf.size(); pos < daten.size();) {
        const qsizetype umbruch = daten.indexOf('\n', pos);
        const auto eintrag = umbruch < 0
                                 ? std::nullopt
                                 : zeileLesen(QByteArrayView(daten).sliced(pos, umbruch - pos));
        if (!eintrag) {
            if (ende < 0) ende = pos;
        } else if (ende >= 0) {
            return unlesbar(QStringLiteral("beschädigte Zeile bei Byte %1").arg(ende));
        } else {
            sammlung.aufnehmen(*eintrag);
            ++zeilen;
        }
        pos = umbruch < 0 ? daten.size() : umbruch + 1;
    }
    if (ende >= 0 && ganzeZeileImRest(QByteArrayView(daten).sliced(ende)))
        return unlesbar(QStringLiteral("beschädigtes Ende bei Byte %1").arg(ende));
    if (ende >= 0)
        qCWarning(lcFiles).noquote()
            << QStringLiteral(
                   "OffeneBerichteVermerke:journal unvollständiges Ende verworfen "
                   "(%1 Bytes): %2")
                   .arg(daten.size() - ende)
                   .arg(pfad);
    journal.liste = sammlung.liste();
    journal.ganz = ende < 0;
    journal.kompakt = journal.ganz && zeilen == journal.liste.size();
    gehalteneJournale().insert(pfad, sammlung);
    if (journal.ganz && stand.groesse == daten.size()) merken(pfad, stand);
    return journal;
}

// errno of the last failed write of the journal (0: none, or the file was not appendable).
int schreibfehler = 0;

bool journalSchreiben(const QString& ordner, const QList<Vormerkung>& liste) {
    const QString pfad = pfadIn(ordner, OffeneBerichteVermerke::dateinameVormerkungen);
    bekannteJournale().remove(pfad);
    if (liste.isEmpty()) {
        bool ok = !QFileInfo::exists(pfad) || QFile::remove(pfad);
        for (const QString& rest : QDir(ordner).entryList(QDir::Files | QDir::Hidden))
            if (AtomicFile::isTemporaryOf(rest, OffeneBerichteVermerke::dateinameVormerkungen))
                ok = QFile::remove(pfadIn(ordner, rest)) && ok;
        if (ok) gehalteneJournale().remove(pfad);
        return ok;
    }
    QByteArray daten = kKopf;
    for (const auto& v : liste) daten += zeile(v);
    if (!AtomicFile::ensureFolder(ordner, true) || !AtomicFile::write(pfad, daten, true)) {
        schreibfehler = errno;
        return false;
    }
    Sammlung sammlung;
    for (const auto& v : liste) sammlung.aufnehmen(v);
    gehalteneJournale().insert(pfad, sammlung);
    QFile datei(pfad);
    if (datei.open(QIODevice::ReadOnly) && datei.size() == daten.size())
        merken(pfad, dateistand(datei));
    return true;
}

std::function<void(const QString&, const QByteArray&)> vorAnhaengen;

// Whether the journal file ends with a whole line of the current form: its first line and its
// last line are looked at, nothing between.
bool endetGanz(QFile& datei) {
    const qint64 groesse = datei.size();
    if (groesse < kKopf.size() || !datei.seek(0) || datei.read(kKopf.size()) != kKopf) return false;
    if (groesse == kKopf.size()) return true;
    // The last line: back from the end until the line end before it.
    for (qint64 laenge = 1024;; laenge *= 2) {
        const qint64 von = std::max<qint64>(kKopf.size(), groesse - laenge);
        if (!datei.seek(von)) return false;
        const QByteArray ende = datei.read(groesse - von);
        if (ende.size() != groesse - von || !ende.endsWith('\n')) return false;
        const qsizetype anfang = ende.size() < 2 ? -1 : ende.lastIndexOf('\n', ende.size() - 2);
        if (anfang >= 0 || von == kKopf.size())
            return zeileLesen(QByteArrayView(ende).sliced(anfang + 1).chopped(1)).has_value();
    }
}

// Whether the file at pfad is still the one open as datei (not removed or replaced meanwhile).
bool nochDa(const QString& pfad, const QFileDevice& datei) {
    struct stat da {};
    struct stat offen {};
    return ::stat(QFile::encodeName(pfad).constData(), &da) == 0 &&
           ::fstat(datei.handle(), &offen) == 0 && da.st_dev == offen.st_dev &&
           da.st_ino == offen.st_ino;
}

// Appends the entries' lines to the journal and makes them durable, when the file is as this
// program last read it whole or wrote it (so every line in it is whole); false (the journal
// as it was) when it is not, is gone, or the write failed. Never creates the file.
bool anhaengen(const QString& pfad, const QList<Vormerkung>& neu) {
    QFile datei(pfad);
    const auto bekannt = bekannteJournale().constFind(pfad);
    if (bekannt == bekannteJournale().cend() ||
        !datei.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) ||
        dateistand(datei) != bekannt.value() || !endetGanz(datei))
        return false;
    QByteArray zeilen;
    for (const Vormerkung& v : neu) zeilen += zeile(v);
    const qint64 groesse = datei.size();
    if (vorAnhaengen) vorAnhaengen(pfad, zeilen);
    bool ok = true;
    for (qint64 geschrieben = 0; ok && geschrieben < zeilen.size();) {
        const ssize_t n = ::pwrite(datei.handle(), zeilen.constData() + geschrieben,
                                   size_t(zeilen.size() - geschrieben), groesse + geschrieben);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (!ok) schreibfehler = n < 0 ? errno : ENOSPC;
        geschrieben += std::max<ssize_t>(n, 0);
    }
    if (ok && ::fsync(datei.handle()) != 0) {
        schreibfehler = errno;
        ok = false;
    }
    // Removed or replaced while the lines went in: they went nowhere.
    if (ok && nochDa(pfad, datei)) {
        merken(pfad, dateistand(datei));
        auto gehalten = gehalteneJournale().find(pfad);
        if (gehalten != gehalteneJournale().end())
            for (const Vormerkung& v : neu) gehalten->aufnehmen(v);
        return true;
    }
    // Nothing of it stays behind: a later line would otherwise follow a broken one.
    bekannteJournale().remove(pfad);
    if (!ok) datei.resize(groesse);
    return false;
}

// Why the journal in ordner could not be written, in German.
QString ursacheText(const QString& ordner, int fehlernummer) {
    // A full disk may also show as a failure of another step (a rename, a sync).
    const QStorageInfo platz(ordner);
    const qint64 frei = ::geteuid() == 0 ? platz.bytesFree() : platz.bytesAvailable();
    if (fehlernummer == ENOSPC || fehlernummer == EDQUOT || (platz.isValid() && frei < 4096))
        return QStringLiteral("Auf dem Datenträger ist kein Speicherplatz mehr frei.");
    if (fehlernummer == EROFS) return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    if (fehlernummer == EACCES || fehlernummer == EPERM)
        return QStringLiteral("Der Zugriff wurde verweigert.");
    if (fehlernummer != 0)
        return QStringLiteral("Die Datei konnte nicht geschrieben werden (%1).")
            .arg(QString::fromLocal8Bit(std::strerror(fehlernummer)));
    return QStringLiteral("Die Datei konnte nicht geschrieben werden.");
}
}  // namespace

const QStringList OffeneBerichteVermerke::altdateien = {
    QStringLiteral("offeneBerichteHochgeladen"), QStringLiteral("offeneBerichteHeruntergeladen"),
    QStringLiteral("offeneBerichteHochgeladenInhalt")};
const QString OffeneBerichteVermerke::dateinameVormerkungen =
    QStringLiteral("offeneBerichteVormerkungen");

QString OffeneBerichteVermerke::schluessel(const std::optional<QUrl>& ordner,
                                           const QString& benutzer) {
    QUrl url = ordner.value_or(QUrl());
    url.setUserInfo(QString());
    return benutzer + QLatin1Char('@') + url.toString(QUrl::FullyEncoded);
}

QByteArray OffeneBerichteVermerke::pruefsumme(const QByteArray& daten) {
    return QCryptographicHash::hash(daten, QCryptographicHash::Sha256).toHex();
}

QByteArray OffeneBerichteVermerke::berichtsstand(const Stundenbericht& bericht) {
    return berichtsstaende(bericht).mitAdressbuch;
}

OffeneBerichteVermerke::Berichtsstaende OffeneBerichteVermerke::berichtsstaende(
    const Stundenbericht& bericht) {
    KeyedArchiveWriter w;
    bericht.encodeWithCoder(w);
    QCborMap daten = w.map();
    // Kept by the office alone: its file does not carry them.
    for (const char* feld : {"bezeichnung", "applikation", "ausfuehrungsortMail"})
        daten.remove(QLatin1String(feld));
    Berichtsstaende staende;
    staende.mitAdressbuch = pruefsumme(QCborValue(daten).toCbor());
    // Set as a report without entries encodes them: for such a report both forms are one.
    for (const char* feld :
         {"rechnungsadresseAdressbucheintrag", "ausfuehrungsortAdressbucheintrag"})
        daten.insert(QLatin1String(feld), QCborValue(nullptr));
    staende.ohneAdressbuch = pruefsumme(QCborValue(daten).toCbor());
    return staende;
}

namespace {

// A date once given stays: the file of an unchanged report stays the same.
void standAufnehmen(OffeneBerichteVermerke::Staende& staende, const QByteArray& stand,
                    const std::optional<QDateTime>& datum) {
    auto it = staende.find(stand);
    if (it == staende.end())
        staende.insert(stand, datum);
    else if (!it.value())
        it.value() = datum;
}

}  // namespace

void OffeneBerichteVermerke::staendeAufnehmen(Staende& staende, const Berichtsstaende& stand,
                                              const std::optional<QDateTime>& datum) {
    standAufnehmen(staende, stand.mitAdressbuch, datum);
    standAufnehmen(staende, stand.ohneAdressbuch, datum);
}

bool OffeneBerichteVermerke::standBekannt(const Berichtsstaende& stand, bool adressbuch) const {
    // Data put with the entries were put without them as well (records of the previous
    // version, or a take in the choice window, hold only that form).
    return stand_.contains(stand.mitAdressbuch) ||
           (!adressbuch && stand_.contains(stand.ohneAdressbuch));
}

std::optional<QDateTime> OffeneBerichteVermerke::datumZu(const Berichtsstaende& stand,
                                                         bool adressbuch) const {
    if (!adressbuch && stand_.contains(stand.ohneAdressbuch))
        return stand_.value(stand.ohneAdressbuch);
    return stand_.value(stand.mitAdressbuch);
}

namespace {

OffeneBerichteVermerke::Berichtsstaende vorgesehen(
    const OffeneBerichteVermerke::Berichtsstaende& stand) {
    const auto schluessel = [](const QByteArray& s) {
        return s.isEmpty() ? s : OffeneBerichteVermerke::pruefsumme("vorgesehen " + s);
    };
    return {schluessel(stand.mitAdressbuch), schluessel(stand.ohneAdressbuch)};
}

}  // namespace

void OffeneBerichteVermerke::datumVorsehen(Staende& staende, const Berichtsstaende& stand,
                                           const QDateTime& datum) {
    staendeAufnehmen(staende, vorgesehen(stand), datum);
}

std::optional<QDateTime> OffeneBerichteVermerke::vorgesehenesDatum(const Berichtsstaende& stand,
                                                                   bool adressbuch) const {
    return datumZu(vorgesehen(stand), adressbuch);
}

void OffeneBerichteVermerke::danach(Aenderungen& a, const Aenderungen& spaeter) {
    a.bekannt.unite(spaeter.bekannt);
    a.eigene.insert(spaeter.eigene);
    for (auto it = spaeter.stand.cbegin(); it != spaeter.stand.cend(); ++it)
        standAufnehmen(a.stand, it.key(), it.value());
}

void OffeneBerichteVermerke::staendeAnnehmen(
    const QList<std::shared_ptr<Stundenbericht>>& berichte) {
    for (const auto& bericht : berichte)
        if (bericht) staendeAufnehmen(stand_, berichtsstaende(*bericht), std::nullopt);
    ohneStaende_ = false;
}

void OffeneBerichteVermerke::anwenden(const Aenderungen& aenderungen) {
    bekannt_.unite(aenderungen.bekannt);
    for (auto it = aenderungen.stand.cbegin(); it != aenderungen.stand.cend(); ++it)
        standAufnehmen(stand_, it.key(), it.value());
    for (auto it = aenderungen.eigene.cbegin(); it != aenderungen.eigene.cend(); ++it)
        if (it.value())
            eigene_.insert(it.key());
        else
            eigene_.remove(it.key());
}

void OffeneBerichteVermerke::einlesen(const QList<Vormerkung>& vormerkungen) {
    for (const Vormerkung& v : vormerkungen) {
        eigene_.insert(v.name);
        bekannt_.insert(v.summe);
        // Only a put known to have succeeded makes its report count as put.
        if (v.gesetzt()) staendeAufnehmen(stand_, v.stand, v.datum);
    }
}

QCborValue OffeneBerichteVermerke::kodieren() const {
    QList<QByteArray> summen;
    for (const QByteArray& s : bekannt_) summen.append(QByteArray::fromHex(s));
    std::sort(summen.begin(), summen.end());
    QCborArray roh;
    for (const QByteArray& s : summen) roh.append(s);
    QStringList namen(eigene_.cbegin(), eigene_.cend());
    namen.sort();
    QList<QByteArray> staende = stand_.keys();
    std::sort(staende.begin(), staende.end());
    QCborArray stand;
    for (const QByteArray& s : staende) {
        const auto datum = stand_.value(s);
        stand.append(QCborArray{QByteArray::fromHex(s),
                                datum ? KeyedArchive::dateValue(*datum) : QCborValue(nullptr)});
    }
    return QCborMap{{kFormat, kFormatStaende},
                    {kBekannt, roh},
                    {kEigene, QCborArray::fromStringList(namen)},
                    {kStand, stand}};
}

std::optional<OffeneBerichteVermerke> OffeneBerichteVermerke::dekodieren(const QCborValue& wert) {
    if (!wert.isMap()) return std::nullopt;
    OffeneBerichteVermerke vermerke;
    const QCborMap alle = wert.toMap();
    if (!alle.contains(kFormat)) {
        // An earlier version's records, one per account and folder (whose keys always hold
        // an "@" or are empty): all of them count for every server now.
        for (auto it = alle.cbegin(); it != alle.cend(); ++it)
            if (!it.key().isString() ||
                !altenStandAufnehmen(it.value(), vermerke.eigene_, vermerke.bekannt_))
                return std::nullopt;
        vermerke.ohneStaende_ = true;
        return vermerke;
    }
    const QCborValue format = alle.value(kFormat);
    const QCborValue summen = alle.value(kBekannt);
    const QCborValue namen = alle.value(kEigene);
    const bool mitStaenden = format.isInteger() && format.toInteger() == kFormatStaende;
    if (!format.isInteger() || (!mitStaenden && format.toInteger() != kFormatInhalte) ||
        !summen.isArray() || !namen.isArray() || alle.size() != (mitStaenden ? 4 : 3))
        return std::nullopt;
    if (mitStaenden) {
        const QCborValue stand = alle.value(kStand);
        if (!stand.isArray()) return std::nullopt;
        for (const QCborValue& v : stand.toArray()) {
            const QCborArray eintrag = v.toArray();
            if (!v.isArray() || eintrag.size() != 2 || !eintrag.at(0).isByteArray() ||
                eintrag.at(0).toByteArray().size() != 32)
                return std::nullopt;
            const auto datum = KeyedArchive::dateFromValue(eintrag.at(1));
            if (!eintrag.at(1).isNull() && !datum) return std::nullopt;
            vermerke.stand_.insert(eintrag.at(0).toByteArray().toHex(), datum);
        }
    }
    vermerke.ohneStaende_ = !mitStaenden;
    for (const QCborValue& s : summen.toArray()) {
        if (!s.isByteArray() || s.toByteArray().size() != 32) return std::nullopt;
        vermerke.bekannt_.insert(s.toByteArray().toHex());
    }
    for (const QCborValue& name : namen.toArray()) {
        if (!name.isString()) return std::nullopt;
        vermerke.eigene_.insert(name.toString());
    }
    return vermerke;
}

OffeneBerichteVermerke OffeneBerichteVermerke::altLesen(const QString& ordner,
                                                        QStringList* unlesbar, bool* gefunden) {
    OffeneBerichteVermerke vermerke;
    bool da = false;
    for (const QString& datei : altdateien) {
        const QString pfad = pfadIn(ordner, datei);
        if (ordner.isEmpty() || !QFileInfo::exists(pfad)) continue;
        da = true;
        const auto daten = FileBytes::read(pfad);
        bool ok = daten.has_value();
        if (ok && datei == altdateien.at(0)) {
            // Names, one a line.
            const auto text = utf8(*daten);
            ok = text.has_value();
            if (ok)
                for (const QString& name : text->split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                    vermerke.eigene_.insert(name);
        } else if (ok) {
            const auto summen = summenLesen(*daten);
            ok = summen.has_value();
            if (ok)
                for (const auto& [name, summe] : *summen) vermerke.bekannt_.insert(summe);
        }
        if (!ok && unlesbar) unlesbar->append(pfad);
    }
    if (gefunden) *gefunden = da;
    vermerke.ohneStaende_ = true;
    return vermerke;
}

void OffeneBerichteVermerke::altEntfernen(const QString& ordner) {
    if (ordner.isEmpty()) return;
    const QStringList eintraege = QDir(ordner).entryList(QDir::Files | QDir::Hidden);
    for (const QString& datei : altdateien) {
        QFile::remove(pfadIn(ordner, datei));
        for (const QString& rest : eintraege)
            if (AtomicFile::isTemporaryOf(rest, datei)) QFile::remove(pfadIn(ordner, rest));
    }
}

void OffeneBerichteVermerke::setVorAnhaengen(
    std::function<void(const QString& pfad, const QByteArray& zeilen)> hook) {
    vorAnhaengen = std::move(hook);
}

bool OffeneBerichteVermerke::vormerken(const QString& ordner, const QList<Vormerkung>& neu,
                                       QString* ursache) {
    const auto gescheitert = [&](const QString& warum) {
        if (ursache) *ursache = warum;
        return false;
    };
    if (ordner.isEmpty())
        return gescheitert(QStringLiteral("Es ist kein Ordner für die Aufzeichnung bekannt."));
    std::lock_guard lock(journalsperre());
    schreibfehler = 0;
    const QString pfad = pfadIn(ordner, dateinameVormerkungen);
    if (anhaengen(pfad, neu)) return true;
    // Not as this program left it: read whole first (the lines before are all checked).
    const auto journal = journalLesen(pfad);
    if (!journal) {
        // What is there stays for the next load to report.
        return gescheitert(
            QStringLiteral("Die vorhandene Aufzeichnung '%1' kann nicht gelesen werden.")
                .arg(pfad));
    }
    if (journal->ganz && QFileInfo::exists(pfad) && anhaengen(pfad, neu)) return true;
    // Absent, of an earlier version, cut short at its end, or not appendable: written whole.
    Sammlung sammlung;
    for (const Vormerkung& v : journal->liste) sammlung.aufnehmen(v);
    for (const Vormerkung& v : neu) sammlung.aufnehmen(v);
    if (journalSchreiben(ordner, sammlung.liste())) return true;
    return gescheitert(ursacheText(ordner, schreibfehler));
}

std::optional<QList<OffeneBerichteVermerke::Vormerkung>> OffeneBerichteVermerke::vormerkungen(
    const QString& ordner) {
    if (ordner.isEmpty()) return QList<Vormerkung>();
    std::lock_guard lock(journalsperre());
    auto journal = journalLesen(pfadIn(ordner, dateinameVormerkungen));
    if (!journal) return std::nullopt;
    return std::move(journal->liste);
}

bool OffeneBerichteVermerke::vormerkungenErledigt(const QString& ordner,
                                                  const QList<Vormerkung>& erledigt) {
    if (ordner.isEmpty()) return true;
    std::lock_guard lock(journalsperre());
    auto journal = journalLesen(pfadIn(ordner, dateinameVormerkungen));
    if (!journal) return false;
    const QSet<Vormerkung> weg(erledigt.cbegin(), erledigt.cend());
    const qsizetype vorher = journal->liste.size();
    journal->liste.removeIf([&](const Vormerkung& v) { return weg.contains(v); });
    if (journal->liste.size() == vorher && journal->kompakt && !journal->liste.isEmpty())
        return true;
    // Written anew: what the records hold now leaves it, and so do what a kill cut short and
    // the entries that later ones replaced.
    return journalSchreiben(ordner, journal->liste);
}

OffeneBerichteVermerke::Aenderungen OffeneBerichteVermerke::gesehen(const Pruefsummen& summen) {
    Aenderungen aenderungen;
    aenderungen.bekannt = summen;
    return aenderungen;
}
