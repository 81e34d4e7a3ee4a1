#include "files/OffeneBerichteVermerke.h"

#include <QCborArray>
#include <QCborMap>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <mutex>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/KeyedArchive.h"
#include "platform/Logging.h"

namespace {

// The entries of earlier versions, which named no server.
const QString kAlt;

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
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(daten);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// "<checksum> <name>" per line, each line ended: none for anything else (garbled or cut).
std::optional<QHash<QString, QByteArray>> summenLesen(const QByteArray& text) {
    QHash<QString, QByteArray> dateien;
    if (text.isEmpty()) return dateien;
    if (!text.endsWith('\n')) return std::nullopt;
    for (const QByteArray& zeile : text.chopped(1).split('\n')) {
        const qsizetype blank = zeile.indexOf(' ');
        const QByteArray summe = zeile.left(blank);
        const auto name = utf8(zeile.mid(blank + 1));
        if (blank < 0 || !istPruefsumme(summe) || !name || name->isEmpty()) return std::nullopt;
        dateien.insert(*name, summe);
    }
    return dateien;
}

QCborArray summenKodieren(const OffeneBerichteVermerke::Pruefsummen& summen) {
    QStringList texte;
    for (const QByteArray& s : summen) texte.append(QString::fromLatin1(s));
    texte.sort();
    return QCborArray::fromStringList(texte);
}

std::optional<QByteArray> summeDekodieren(const QCborValue& wert) {
    if (!wert.isString()) return std::nullopt;
    const QByteArray summe = wert.toString().toLatin1();
    if (!istPruefsumme(summe)) return std::nullopt;
    return summe;
}

std::optional<OffeneBerichteVermerke::Stand> standDekodieren(const QCborValue& wert) {
    if (!wert.isMap()) return std::nullopt;
    const QCborMap map = wert.toMap();
    const QCborValue eigene = map.value(kEigene);
    const QCborValue hoch = map.value(kHochgeladen);
    const QCborValue herunter = map.value(kHeruntergeladen);
    if (!eigene.isArray() || !hoch.isMap() || !herunter.isMap()) return std::nullopt;
    OffeneBerichteVermerke::Stand stand;
    for (const QCborValue& name : eigene.toArray()) {
        if (!name.isString()) return std::nullopt;
        stand.eigene.insert(name.toString());
    }
    for (auto it = hoch.toMap().cbegin(); it != hoch.toMap().cend(); ++it) {
        if (!it.key().isString() || !it.value().isArray()) return std::nullopt;
        OffeneBerichteVermerke::Pruefsummen summen;
        for (const QCborValue& s : it.value().toArray()) {
            const auto summe = summeDekodieren(s);
            if (!summe) return std::nullopt;
            summen.insert(*summe);
        }
        stand.hochgeladen.insert(it.key().toString(), summen);
    }
    for (auto it = herunter.toMap().cbegin(); it != herunter.toMap().cend(); ++it) {
        const auto summe = summeDekodieren(it.value());
        if (!it.key().isString() || !summe) return std::nullopt;
        stand.heruntergeladen.insert(it.key().toString(), *summe);
    }
    return stand;
}

// A name's new value; an empty one removes it.
template <typename W>
void setzen(QHash<QString, W>& ziel, const QString& name, const W& wert) {
    if (wert == W())
        ziel.remove(name);
    else
        ziel.insert(name, wert);
}

template <typename W>
void unterschied(const QHash<QString, W>& vorher, const QHash<QString, W>& nachher,
                 QHash<QString, W>& aenderung) {
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it)
        if (vorher.value(it.key()) != it.value()) aenderung.insert(it.key(), it.value());
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
        if (!nachher.contains(it.key())) aenderung.insert(it.key(), W());
}

QHash<QString, bool> alsFlags(const QSet<QString>& namen) {
    QHash<QString, bool> flags;
    for (const QString& n : namen) flags.insert(n, true);
    return flags;
}

std::optional<QList<OffeneBerichteVermerke::Vormerkung>> journalLesen(const QString& pfad) {
    QList<OffeneBerichteVermerke::Vormerkung> liste;
    if (!QFileInfo::exists(pfad)) return liste;
    const auto daten = FileBytes::read(pfad);
    const auto wurzel = daten ? KeyedArchive::unarchive(*daten) : std::nullopt;
    if (!wurzel || !wurzel->isArray()) return std::nullopt;
    for (const QCborValue& v : wurzel->toArray()) {
        const QCborArray eintrag = v.toArray();
        const auto summe = summeDekodieren(eintrag.at(2));
        if (!v.isArray() || eintrag.size() != 3 || !eintrag.at(0).isString() ||
            !eintrag.at(1).isString() || !summe)
            return std::nullopt;
        liste.append({eintrag.at(0).toString(), eintrag.at(1).toString(), *summe});
    }
    return liste;
}

bool journalSchreiben(const QString& ordner,
                      const QList<OffeneBerichteVermerke::Vormerkung>& liste) {
    const QString pfad = pfadIn(ordner, OffeneBerichteVermerke::dateinameVormerkungen);
    if (liste.isEmpty()) {
        bool ok = !QFileInfo::exists(pfad) || QFile::remove(pfad);
        for (const QString& rest : QDir(ordner).entryList(QDir::Files | QDir::Hidden))
            if (AtomicFile::isTemporaryOf(rest, OffeneBerichteVermerke::dateinameVormerkungen))
                ok = QFile::remove(pfadIn(ordner, rest)) && ok;
        return ok;
    }
    QCborArray eintraege;
    for (const auto& v : liste)
        eintraege.append(QCborArray{v.schluessel, v.name, QString::fromLatin1(v.summe)});
    return AtomicFile::ensureFolder(ordner, true) &&
           AtomicFile::write(pfad, KeyedArchive::archivedData(eintraege), true);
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

OffeneBerichteVermerke::Aenderung OffeneBerichteVermerke::Aenderung::zwischen(
    const Stand& vorher, const Stand& nachher) {
    Aenderung a;
    unterschied(alsFlags(vorher.eigene), alsFlags(nachher.eigene), a.eigene);
    unterschied(vorher.hochgeladen, nachher.hochgeladen, a.hochgeladen);
    unterschied(vorher.heruntergeladen, nachher.heruntergeladen, a.heruntergeladen);
    return a;
}

void OffeneBerichteVermerke::Aenderung::anwenden(Stand& stand) const {
    for (auto it = eigene.cbegin(); it != eigene.cend(); ++it)
        if (it.value())
            stand.eigene.insert(it.key());
        else
            stand.eigene.remove(it.key());
    for (auto it = hochgeladen.cbegin(); it != hochgeladen.cend(); ++it)
        setzen(stand.hochgeladen, it.key(), it.value());
    for (auto it = heruntergeladen.cbegin(); it != heruntergeladen.cend(); ++it)
        setzen(stand.heruntergeladen, it.key(), it.value());
}

bool OffeneBerichteVermerke::Aenderung::isEmpty() const {
    return eigene.isEmpty() && hochgeladen.isEmpty() && heruntergeladen.isEmpty();
}

void OffeneBerichteVermerke::danach(Aenderungen& a, const Aenderungen& spaeter) {
    for (auto it = spaeter.cbegin(); it != spaeter.cend(); ++it) {
        Aenderung& ziel = a[it.key()];
        ziel.eigene.insert(it->eigene);
        ziel.hochgeladen.insert(it->hochgeladen);
        ziel.heruntergeladen.insert(it->heruntergeladen);
    }
}

OffeneBerichteVermerke::Stand OffeneBerichteVermerke::fuer(const QString& schluessel) const {
    const auto it = staende_.constFind(schluessel);
    return it != staende_.cend() ? *it : staende_.value(kAlt);
}

void OffeneBerichteVermerke::anwenden(const Aenderungen& aenderungen) {
    for (auto it = aenderungen.cbegin(); it != aenderungen.cend(); ++it) {
        if (it->isEmpty()) continue;
        // The first record of a server starts from what earlier versions knew.
        if (!staende_.contains(it.key())) staende_.insert(it.key(), staende_.value(kAlt));
        it->anwenden(staende_[it.key()]);
    }
}

void OffeneBerichteVermerke::einlesen(const QList<Vormerkung>& vormerkungen) {
    for (const Vormerkung& v : vormerkungen) {
        if (!staende_.contains(v.schluessel)) staende_.insert(v.schluessel, staende_.value(kAlt));
        Stand& stand = staende_[v.schluessel];
        stand.eigene.insert(v.name);
        stand.hochgeladen[v.name].insert(v.summe);
    }
}

QCborValue OffeneBerichteVermerke::kodieren() const {
    QCborMap alle;
    for (auto it = staende_.cbegin(); it != staende_.cend(); ++it) {
        QStringList eigene(it->eigene.cbegin(), it->eigene.cend());
        eigene.sort();
        QCborMap hoch;
        for (auto h = it->hochgeladen.cbegin(); h != it->hochgeladen.cend(); ++h)
            hoch.insert(h.key(), summenKodieren(h.value()));
        QCborMap herunter;
        for (auto h = it->heruntergeladen.cbegin(); h != it->heruntergeladen.cend(); ++h)
            herunter.insert(h.key(), QString::fromLatin1(h.value()));
        alle.insert(it.key(), QCborMap{{kEigene, QCborArray::fromStringList(eigene)},
                                       {kHochgeladen, hoch},
                                       {kHeruntergeladen, herunter}});
    }
    return alle;
}

std::optional<OffeneBerichteVermerke> OffeneBerichteVermerke::dekodieren(const QCborValue& wert) {
    if (!wert.isMap()) return std::nullopt;
    OffeneBerichteVermerke vermerke;
    const QCborMap alle = wert.toMap();
    for (auto it = alle.cbegin(); it != alle.cend(); ++it) {
        const auto stand = standDekodieren(it.value());
        if (!it.key().isString() || !stand) return std::nullopt;
        vermerke.staende_.insert(it.key().toString(), *stand);
    }
    return vermerke;
}

OffeneBerichteVermerke OffeneBerichteVermerke::altLesen(const QString& ordner,
                                                        QStringList* unlesbar, bool* gefunden) {
    OffeneBerichteVermerke vermerke;
    Stand& stand = vermerke.staende_[kAlt];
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
                    stand.eigene.insert(name);
        } else if (ok) {
            const auto summen = summenLesen(*daten);
            ok = summen.has_value();
            if (ok && datei == altdateien.at(1))
                stand.heruntergeladen.insert(*summen);
            else if (ok)
                for (auto it = summen->cbegin(); it != summen->cend(); ++it)
                    stand.hochgeladen[it.key()].insert(it.value());
        }
        if (!ok && unlesbar) unlesbar->append(pfad);
    }
    if (gefunden) *gefunden = da;
    if (!da) vermerke.staende_.clear();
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

bool OffeneBerichteVermerke::vormerken(const QString& ordner, const QList<Vormerkung>& neu) {
    if (ordner.isEmpty()) return false;
    std::lock_guard lock(journalsperre());
    auto liste = journalLesen(pfadIn(ordner, dateinameVormerkungen));
    if (!liste) return false;  // what is there stays for the next load to report
    for (const Vormerkung& v : neu)
        if (!liste->contains(v)) liste->append(v);
    return journalSchreiben(ordner, *liste);
}

std::optional<QList<OffeneBerichteVermerke::Vormerkung>> OffeneBerichteVermerke::vormerkungen(
    const QString& ordner) {
    if (ordner.isEmpty()) return QList<Vormerkung>();
    std::lock_guard lock(journalsperre());
    return journalLesen(pfadIn(ordner, dateinameVormerkungen));
}

bool OffeneBerichteVermerke::vormerkungenErledigt(const QString& ordner,
                                                  const QList<Vormerkung>& erledigt) {
    if (ordner.isEmpty()) return true;
    std::lock_guard lock(journalsperre());
    auto liste = journalLesen(pfadIn(ordner, dateinameVormerkungen));
    if (!liste) return false;
    const qsizetype vorher = liste->size();
    liste->removeIf([&](const Vormerkung& v) { return erledigt.contains(v); });
    if (liste->size() == vorher && !liste->isEmpty()) return true;
    return journalSchreiben(ordner, *liste);
}

OffeneBerichteVermerke::Aenderungen OffeneBerichteVermerke::gesehen(
    const QString& schluessel, const QHash<QString, QByteArray>& dateien) {
    Aenderungen aenderungen;
    if (dateien.isEmpty()) return aenderungen;
    aenderungen[schluessel].heruntergeladen = dateien;
    return aenderungen;
}
