/*
 * Turns the state of a DatenmodellApplikation into one keyed archive file and back, and keeps the
 * table of FTP accounts in a second file. Saving runs from speichern to archivieren, which
 * collects reports, records, server access and settings in one map. Loading starts with oeffnen,
 * whose reader is what lesen, lesenVermerke, vermerkeVerloren and lesenSuchtexteAuswahllisten work
 * on. Both directions walk the same two tables, kServerzugaenge and the settings stored here, so a
 * key and its kind must mean the same to both. Damage is reported through Status, and lesen
 * carries on with fallbacks for the part that failed.
 */
#include "files/Persistenzdaten.h"

#include <QCborArray>
#include <QFileInfo>
#include <algorithm>

#include "files/Konfigurationsspeicher.h"
#include "files/OffeneBerichteVermerke.h"
#include "files/Stammdatentabellen.h"
#include "model/CSVTabelle.h"
#include "model/Stundenbericht.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"

const QString Persistenzdaten::dateiname = QStringLiteral("persistenzdaten");
const QString Persistenzdaten::dateinameMitarbeiterFTP = QStringLiteral("MitarbeiterFTP");
const QString Persistenzdaten::schluesselVermerke = QStringLiteral("offeneBerichteVermerke");
const QString Persistenzdaten::schluesselVermerkeVerloren =
    QStringLiteral("offeneBerichteVermerkeVerloren");
const QString Persistenzdaten::schluesselVermerkeAbgelehnt =
    QStringLiteral("offeneBerichteVermerkeAbgelehnt");

namespace {

using Modell = DatenmodellApplikation;
using W = Einstellung::Wertart;

// Appended to the key of each password, so synchronisierungFTPglobalPasswd is stored under
// synchronisierungFTPglobalPasswdc. With another ending, passwords already stored would count as
// missing and read as empty, without Beschaedigt.
const QString kPasswortEndung = QStringLiteral("c");
// Prefix that splits the settings between two readers: lesen skips the keys that begin with it,
// lesenSuchtexteAuswahllisten takes only those.
const QString kSuchtextAuswahlliste = QStringLiteral("suchtextAuswahlliste");

// The settings of the table that this archive stores.
template <typename F>
void fuerArchivEinstellungen(F&& f) {
    for (const Einstellung& e : Modell::einstellungen())
        if (e.ablage == Einstellung::Ablage::Persistenzdaten) f(e);
}

// A missing list gives an empty array, so its key is still written and reads back as an empty
// list, not as damage.
QCborArray berichteKodieren(const std::shared_ptr<Berichtsliste>& liste) {
    QCborArray kodiert;
    if (!liste) return kodiert;
    const QList<Berichtsliste::Bericht> berichte = liste->liste();  // const: never detached
    for (const auto& bericht : berichte) {
        if (!bericht) continue;
        KeyedArchiveWriter w;
        bericht->encodeWithCoder(w);
        kodiert.append(w.map());
    }
    return kodiert;
}

// The reports of a list key; none when the key is there but holds no list of reports.
std::optional<QList<Berichtsliste::Bericht>> berichteDekodieren(const KeyedArchiveReader& archiv,
                                                                const QString& schluessel,
                                                                bool standardGesamtpreis) {
    QList<Berichtsliste::Bericht> berichte;
    // A missing key is an empty list here. Where the difference matters, for stundenberichte,
    // lesen asks for the key itself.
    if (!archiv.containsKey(schluessel)) return berichte;
    const std::optional<QCborArray> liste = archiv.decodeList(schluessel);
    if (!liste) return std::nullopt;
    for (const QCborValue& v : *liste) {
        // One bad entry rejects the whole list: of ten reports with one unreadable none is
        // returned, so the caller learns of the damage instead of going on with nine.
        if (!v.isMap()) return std::nullopt;
        auto bericht =
            Stundenbericht::initWithCoder(KeyedArchiveReader(v.toMap()), standardGesamtpreis);
        if (!bericht) return std::nullopt;
        berichte.append(std::move(bericht));
    }
    return berichte;
}

void passwortKodieren(KeyedArchiveWriter& archiv, const QString& schluessel,
                      const QString& passwort) {
    archiv.encodeData(schluessel + kPasswortEndung,
                      Persistenzdaten::passwortVerschluesseln(passwort));
}

// "" for a missing key or one without a value; none for anything else that is no scrambled
// password: a value of another kind, or bytes whose check fails.
std::optional<QString> passwortDekodieren(const KeyedArchiveReader& archiv,
                                          const QString& schluessel) {
    const QString name = schluessel + kPasswortEndung;
    // Both harmless cases are settled before decodeData, so that a none from it is left to mean a
    // value of the wrong kind.
    if (!archiv.containsKey(name) || archiv.isNull(name)) return QString();
    const std::optional<QByteArray> daten = archiv.decodeData(name);
    if (!daten) return std::nullopt;
    return Persistenzdaten::passwortEntschluesseln(*daten);
}

// An entry of the set can be no text at all. It is stored as a CBOR null, which keeps it apart
// from the empty text and which lesen turns back into nullopt.
QCborArray kontenKodieren(const Kontenmenge& konten) {
    QCborArray werte;
    for (const std::optional<QString>& konto : konten)
        werte.append(konto ? QCborValue(*konto) : QCborValue(nullptr));
    return werte;
}

// The server access data, held by the server settings.
struct Serverzugang {
    // For a password this is the key without kPasswortEndung, which passwortKodieren and
    // passwortDekodieren append.
    const char* schluessel;
    // Getter and setter as member pointers, so that archivieren and lesen can each handle all the
    // entries in one loop.
    QString (DatenmodellServereinstellungen::*lesen)() const;
    void (DatenmodellServereinstellungen::*setzen)(const QString&);
    // Decides on both the form and the key of the stored value. Changing it for an entry makes the
    // value in existing archives unreachable.
    bool passwort;
};

// The texts are keys in the stored file. Renaming one makes lesen miss the old value and set an
// empty text in its place.
const Serverzugang kServerzugaenge[] = {
    {"synchronisierungFTPglobal", &DatenmodellServereinstellungen::synchronisierungFTPglobal,
     &DatenmodellServereinstellungen::setSynchronisierungFTPglobal, false},
    {"synchronisierungFTPglobalUser",
     &DatenmodellServereinstellungen::synchronisierungFTPglobalUser,
     &DatenmodellServereinstellungen::setSynchronisierungFTPglobalUser, false},
    {"synchronisierungFTPglobalPasswd",
     &DatenmodellServereinstellungen::synchronisierungFTPglobalPasswd,
     &DatenmodellServereinstellungen::setSynchronisierungFTPglobalPasswd, true},
    {"synchronisierungFTPlokal", &DatenmodellServereinstellungen::synchronisierungFTPlokal,
     &DatenmodellServereinstellungen::setSynchronisierungFTPlokal, false},
    {"synchronisierungFTPlokalUser", &DatenmodellServereinstellungen::synchronisierungFTPlokalUser,
     &DatenmodellServereinstellungen::setSynchronisierungFTPlokalUser, false},
    {"synchronisierungFTPlokalPasswd",
     &DatenmodellServereinstellungen::synchronisierungFTPlokalPasswd,
     &DatenmodellServereinstellungen::setSynchronisierungFTPlokalPasswd, true},
};

// Checksums of report files as their 32 bytes, sorted, so that equal sets give equal bytes.
QCborArray summenKodieren(const OffeneBerichteVermerke::Pruefsummen& summen) {
    QList<QByteArray> roh;
    // The set holds hex digits, so 64 characters become 32 bytes here.
    for (const QByteArray& s : summen) roh.append(QByteArray::fromHex(s));
    std::sort(roh.begin(), roh.end());
    QCborArray kodiert;
    for (const QByteArray& s : roh) kodiert.append(s);
    return kodiert;
}

// None for anything but what summenKodieren writes.
std::optional<OffeneBerichteVermerke::Pruefsummen> summenDekodieren(const QCborValue& wert) {
    if (!wert.isArray()) return std::nullopt;
    OffeneBerichteVermerke::Pruefsummen summen;
    for (const QCborValue& s : wert.toArray()) {
        if (!s.isByteArray() || s.toByteArray().size() != 32) return std::nullopt;
        // toHex gives lower-case digits, so the entries are in lower case whatever they were
        // before saving.
        summen.insert(s.toByteArray().toHex());
    }
    return summen;
}

}  // namespace

// Writes the mark and then each UTF-16 unit with its low byte first, whatever the byte order of
// the machine, before absicherung scrambles the whole. "A" (0x0041) becomes FF FE 41 00. An empty
// password still gives the two bytes of the mark. The result is none when absicherung gives none.
std::optional<QByteArray> Persistenzdaten::passwortVerschluesseln(const QString& passwort) {
    QByteArray bytes;
    bytes.reserve(2 + passwort.size() * 2);
    bytes.append('\xFF').append('\xFE');  // byte-order mark, little-endian
    for (const QChar c : passwort) {
        const char16_t u = c.unicode();
        bytes.append(char(u & 0xFF)).append(char(u >> 8));
    }
    return Datenmodell::absicherung(1, bytes);
}

// Undoes passwortVerschluesseln, but takes either byte order: FF FE 41 00, FE FF 00 41 and,
// without a mark, 00 41 all give "A".
std::optional<QString> Persistenzdaten::passwortEntschluesseln(const QByteArray& daten) {
    const std::optional<QByteArray> bytes = Datenmodell::absicherung(0, daten);
    if (!bytes) return std::nullopt;
    // An odd number of bytes cannot be whole UTF-16 units, and the loop below would read past the
    // end at i + 1.
    if (bytes->size() % 2 != 0) return std::nullopt;
    bool bigEndian = true;  // the order of UTF-16 without a mark
    qsizetype anfang = 0;
    if (bytes->size() >= 2) {
        const auto b0 = quint8(bytes->at(0)), b1 = quint8(bytes->at(1));
        if (b0 == 0xFF && b1 == 0xFE) {
            bigEndian = false;
            // The mark is skipped, or it would become the first character of the password.
            anfang = 2;
        } else if (b0 == 0xFE && b1 == 0xFF) {
            anfang = 2;
        }
    }
    QString text;
    text.reserve((bytes->size() - anfang) / 2);
    for (qsizetype i = anfang; i < bytes->size(); i += 2) {
        const auto a = quint8(bytes->at(i)), b = quint8(bytes->at(i + 1));
        // With the little-endian bytes 41 00, a is 0x41 and b is 0x00, so b << 8 | a gives 0x0041.
        text.append(QChar(char16_t(bigEndian ? (a << 8 | b) : (b << 8 | a))));
    }
    // Any two bytes form a unit, so the loop itself cannot fail. A surrogate without its partner
    // is what shows here that the bytes are no text.
    if (!text.isValidUtf16()) return std::nullopt;
    return text;
}

// Reads the model and fills one map key by key. Each value is written in the kind its reader asks
// for: flags as the numbers 0 and 1, passwords scrambled under their longer key, reports as maps
// in an array.
QByteArray Persistenzdaten::archivieren(const DatenmodellApplikation& modell) {
    KeyedArchiveWriter archiv;
    archiv.encodeInt32(QStringLiteral("berichtNr"), modell.berichtNr());
    archiv.encodeValue(QStringLiteral("stundenberichte"),
                       berichteKodieren(modell.stundenberichte()));
    archiv.encodeValue(QStringLiteral("arbeitsauftraegeNeu"),
                       berichteKodieren(modell.arbeitsauftraegeNeu()));
    archiv.encodeValue(QStringLiteral("arbeitsauftraegeBearbeitet"),
                       berichteKodieren(modell.arbeitsauftraegeBearbeitet()));
    const auto aktuell = modell.aktuellerBericht();
    // The current report is stored as its position in the open reports, -1 when there is none.
    // lesen answers -1 by adding a new report.
    const qsizetype index = aktuell ? modell.stundenberichte()->indexOf(aktuell.get()) : -1;
    archiv.encodeInt32(QStringLiteral("aktuellerBerichtIndex"), qint32(index));
    archiv.encodeNull(QStringLiteral("letzteAenderungKonfiguration"));
    // In the same file as the open reports: never out of step with them.
    archiv.encodeValue(schluesselVermerke, modell.speicher().vermerke().kodieren());
    // Lost records stay lost through this save, which may be the one that set them aside.
    archiv.encodeInt32(schluesselVermerkeVerloren, modell.speicher().vermerke().verloren() ? 1 : 0);
    archiv.encodeValue(schluesselVermerkeAbgelehnt,
                       summenKodieren(modell.speicher().vermerke().abgelehnte()));

    const auto server = modell.server();
    for (const Serverzugang& z : kServerzugaenge) {
        const QString wert = (*server.*z.lesen)();
        if (z.passwort)
            passwortKodieren(archiv, QLatin1String(z.schluessel), wert);
        else
            archiv.encodeText(QLatin1String(z.schluessel), wert);
    }

    // The value kind chooses the type of accessor to ask for. When zugriffAls gives null for that
    // type, the setting is passed over, here and in lesen alike.
    fuerArchivEinstellungen([&](const Einstellung& e) {
        const QString schluessel(e.schluessel);
        switch (e.wertart) {
            case W::Text:
                if (const auto* z = e.zugriffAls<QString>())
                    archiv.encodeText(schluessel, z->lesen(modell));
                break;
            case W::Passwort:
                if (const auto* z = e.zugriffAls<QString>())
                    passwortKodieren(archiv, schluessel, z->lesen(modell));
                break;
            case W::Zahl:
                if (const auto* z = e.zugriffAls<qint32>())
                    archiv.encodeInt32(schluessel, z->lesen(modell));
                break;
            case W::Flag:
                if (const auto* z = e.zugriffAls<bool>())
                    archiv.encodeInt32(schluessel, z->lesen(modell) ? 1 : 0);
                break;
            case W::Datum:
                if (const auto* z = e.zugriffAls<std::optional<QDateTime>>())
                    archiv.encodeDate(schluessel, z->lesen(modell));
                break;
            case W::Textmenge:
                if (const auto* z = e.zugriffAls<std::shared_ptr<Kontenmenge>>()) {
                    // A model without a set is stored like one with an empty set.
                    const auto konten = z->lesen(modell);
                    archiv.encodeValue(schluessel,
                                       kontenKodieren(konten ? *konten : Kontenmenge()));
                }
                break;
            // A setting of an unknown kind is logged and left out; the others are still saved.
            default:
                qCCritical(lcFiles).noquote()
                    << QStringLiteral("Persistenzdaten:archivieren Wertart von %1 unbekannt")
                           .arg(e.name);
                break;
        }
    });
    // The inner call turns the map into bytes, the outer one stores those bytes as a single value.
    // oeffnen undoes the two steps in reverse and expects a byte array first and a map second.
    return KeyedArchive::archivedData(QCborValue(KeyedArchive::archivedData(archiv.map())));
}

bool Persistenzdaten::speichern(const DatenmodellApplikation& modell,
                                const QString& anwendungsordner) {
    // Without a folder dateipfad gives an empty path, so there would be no file to write to.
    if (anwendungsordner.isEmpty()) return false;
    AtomicFile::ensureFolder(anwendungsordner, true);  // a failure shows in the write
    return AtomicFile::write(Stammdatentabellen::dateipfad(anwendungsordner, dateiname),
                             archivieren(modell), true);
}

// Unwraps the two layers written by archivieren. The status tells a missing file from an
// unreadable one, which the empty result alone cannot do; a caller that does not need it may pass
// null.
std::optional<KeyedArchiveReader> Persistenzdaten::oeffnen(const QString& anwendungsordner,
                                                           Status* status) {
    const QString pfad = Stammdatentabellen::dateipfad(anwendungsordner, dateiname);
    const auto ergebnis = [&](Status s) {
        if (status) *status = s;
    };
    // An empty folder gives an empty path, which never exists, so it counts as Fehlt too.
    if (!QFileInfo::exists(pfad)) {
        ergebnis(Status::Fehlt);
        return std::nullopt;
    }
    // Set ahead of the first attempt, so that each early return below already carries it. Only the
    // last step replaces it by Gelesen.
    ergebnis(Status::Beschaedigt);
    const std::optional<QByteArray> daten = FileBytes::read(pfad);
    if (!daten) return std::nullopt;
    const std::optional<QCborValue> aussen = KeyedArchive::unarchive(*daten);
    if (!aussen || !aussen->isByteArray()) return std::nullopt;
    const std::optional<QCborValue> innen = KeyedArchive::unarchive(aussen->toByteArray());
    if (!innen || !innen->isMap()) return std::nullopt;
    ergebnis(Status::Gelesen);
    return KeyedArchiveReader(innen->toMap());
}

// The counter comes first because getNeueBerichtNr numbers the report from it. The list then drops
// whatever it held and takes the new report, and the same object becomes the current one, so the
// current report is one of the open reports.
void Persistenzdaten::lesenOhneArchiv(DatenmodellApplikation& modell, qint32 berichtNr) {
    modell.setBerichtNr(berichtNr);
    auto bericht = std::make_shared<Stundenbericht>();
    modell.getNeueBerichtNr(*bericht);
    modell.stundenberichte()->setListe({bericht});
    modell.setAktuellerBericht(bericht);
}

// Reads in the order counter, open reports, server access, settings, work orders. A part that
// fails turns the status to Beschaedigt and gets its fallback while the rest is still read, so a
// bad password does not cost the reports. No later step turns the status back.
Persistenzdaten::Status Persistenzdaten::lesen(DatenmodellApplikation& modell,
                                               const KeyedArchiveReader& archiv) {
    Status status = Status::Gelesen;
    // Taken once, before anything is read, and passed to the decoding of each report. The model
    // must therefore hold the right value when lesen is called.
    const bool standardGesamtpreis = modell.materialerfassungBerechnungPositionspreis();

    // A stored counter always stays, also when the open reports cannot be read: numbers
    // already given out must not come again.
    const std::optional<qint32> berichtNr = archiv.decodeInt32(QStringLiteral("berichtNr"));
    modell.setBerichtNr(berichtNr.value_or(0));
    // There are three outcomes. Without the key there is no list and no damage; with an unreadable
    // list there is none, and the status says so. An empty list is a value, so it takes the second
    // branch below, which adds a new report.
    const auto berichte =
        archiv.containsKey(QStringLiteral("stundenberichte"))
            ? berichteDekodieren(archiv, QStringLiteral("stundenberichte"), standardGesamtpreis)
            : std::nullopt;
    if (archiv.containsKey(QStringLiteral("stundenberichte")) && !berichte)
        status = Status::Beschaedigt;
    if (!berichte) {
        // With a stored counter of 57 the new report is numbered from 57, with no counter from 1.
        // This replaces the 0 set above for a missing counter.
        lesenOhneArchiv(modell, berichtNr.value_or(1));
    } else {
        modell.stundenberichte()->setListe(*berichte);
        const qint32 index =
            archiv.decodeInt32(QStringLiteral("aktuellerBerichtIndex")).value_or(-1);
        // Catches -1, a missing index and one past the end, such as 3 with three reports. The
        // branch below then appends a new report, so that there is a current one.
        if (index >= 0 && index < berichte->size()) {
            modell.setAktuellerBericht(berichte->at(index));
        } else {
            auto neu = std::make_shared<Stundenbericht>();
            modell.getNeueBerichtNr(*neu);
            modell.stundenberichte()->append(neu);
            modell.setAktuellerBericht(neu);
        }
    }

    const auto server = modell.server();
    for (const Serverzugang& z : kServerzugaenge) {
        const QString schluessel = QLatin1String(z.schluessel);
        // A text that cannot be decoded becomes empty at once, so only a password can leave wert
        // without a value and count as damage.
        std::optional<QString> wert = z.passwort
                                          ? passwortDekodieren(archiv, schluessel)
                                          : archiv.decodeText(schluessel).value_or(QString());
        if (!wert) status = Status::Beschaedigt;
        (*server.*z.setzen)(wert.value_or(QString()));
    }

    fuerArchivEinstellungen([&](const Einstellung& e) {
        const QString schluessel(e.schluessel);
        // The counter was set at the start, and a new report may have drawn a number since.
        // Writing the stored value again would undo what that changed. The search texts are left
        // to lesenSuchtexteAuswahllisten.
        if (schluessel == QLatin1String("berichtNr") ||
            schluessel.startsWith(kSuchtextAuswahlliste))
            return;
        switch (e.wertart) {
            case W::Text:
                if (const auto* z = e.zugriffAls<QString>())
                    z->schreiben(modell, archiv.decodeText(schluessel).value_or(QString()));
                break;
            case W::Passwort:
                if (const auto* z = e.zugriffAls<QString>()) {
                    const std::optional<QString> wert = passwortDekodieren(archiv, schluessel);
                    if (!wert) status = Status::Beschaedigt;
                    z->schreiben(modell, wert.value_or(QString()));
                }
                break;
            case W::Zahl:
                if (const auto* z = e.zugriffAls<qint32>())
                    z->schreiben(modell, archiv.decodeInt32(schluessel).value_or(0));
                break;
            case W::Flag:
                if (const auto* z = e.zugriffAls<bool>())
                    z->schreiben(modell, archiv.decodeInt32(schluessel).value_or(0) != 0);
                break;
            case W::Datum:
                // Dates have no fallback value: the result of decodeDate is passed on as it is.
                if (const auto* z = e.zugriffAls<std::optional<QDateTime>>())
                    z->schreiben(modell, archiv.decodeDate(schluessel));
                break;
            case W::Textmenge:
                if (const auto* z = e.zugriffAls<std::shared_ptr<Kontenmenge>>()) {
                    // The set is emptied and filled in place through its pointer, without a call
                    // of schreiben. When the key holds no list, the set keeps what it has, which
                    // is one reason why the model must be reset beforehand.
                    const auto konten = z->lesen(modell);
                    const std::optional<QCborArray> werte = archiv.decodeList(schluessel);
                    if (!konten || !werte) break;
                    konten->clear();
                    // A null becomes the entry without text again. Values of other kinds than null
                    // and text are passed over and do not change the status.
                    for (const QCborValue& v : *werte) {
                        if (v.isNull())
                            konten->insert(std::nullopt);
                        else if (v.isString())
                            konten->insert(v.toString());
                    }
                }
                break;
            default:
                break;
        }
    });

    for (const char* liste : {"arbeitsauftraegeNeu", "arbeitsauftraegeBearbeitet"}) {
        const QString schluessel = QLatin1String(liste);
        // A missing key gives an empty list, an unreadable one gives none. Both end in an empty
        // list in the model, but only the second counts as damage.
        const auto auftraege = berichteDekodieren(archiv, schluessel, standardGesamtpreis);
        if (!auftraege) status = Status::Beschaedigt;
        const auto ziel = schluessel == QLatin1String("arbeitsauftraegeNeu")
                              ? modell.arbeitsauftraegeNeu()
                              : modell.arbeitsauftraegeBearbeitet();
        ziel->setListe(auftraege.value_or(QList<Berichtsliste::Bericht>()));
    }
    return status;
}

Persistenzdaten::Status Persistenzdaten::lesenVermerke(const KeyedArchiveReader& archiv,
                                                       OffeneBerichteVermerke& vermerke) {
    // Emptied first, so that no records of an earlier call remain when this one returns early.
    vermerke = {};
    if (!archiv.containsKey(schluesselVermerke)) return Status::Fehlt;
    const auto gelesen = OffeneBerichteVermerke::dekodieren(archiv.value(schluesselVermerke));
    if (!gelesen) return Status::Beschaedigt;
    vermerke = *gelesen;
    // Records without this key are complete: nothing was declined.
    if (!archiv.containsKey(schluesselVermerkeAbgelehnt)) return Status::Gelesen;
    const auto abgelehnt = summenDekodieren(archiv.value(schluesselVermerkeAbgelehnt));
    if (!abgelehnt) return Status::Beschaedigt;
    // Must come after the assignment above, which replaces the whole object. Since the records are
    // in place by then, damage to the declined contents does not cost them.
    vermerke.ablehnen(*abgelehnt);
    return Status::Gelesen;
}

bool Persistenzdaten::vermerkeVerloren(const KeyedArchiveReader& archiv) {
    if (!archiv.containsKey(schluesselVermerkeVerloren)) return false;
    // Compares optionals, and an empty one differs from 0. So 0 means not lost, while 1, another
    // number or an unreadable mark means lost.
    return archiv.decodeInt32(schluesselVermerkeVerloren) != std::optional<qint32>(0);
}

// Takes the keys that lesen skips, so both calls are needed to restore all settings. A missing key
// writes an empty text, so that an earlier search text does not remain.
void Persistenzdaten::lesenSuchtexteAuswahllisten(DatenmodellApplikation& modell,
                                                  const KeyedArchiveReader& archiv) {
    fuerArchivEinstellungen([&](const Einstellung& e) {
        const QString schluessel(e.schluessel);
        if (!schluessel.startsWith(kSuchtextAuswahlliste)) return;
        if (const auto* z = e.zugriffAls<QString>())
            z->schreiben(modell, archiv.decodeText(schluessel).value_or(QString()));
    });
}

bool Persistenzdaten::mitarbeiterFTPSpeichern(const DatenmodellApplikation& modell,
                                              const QString& anwendungsordner) {
    const auto konten = modell.server()->mitarbeiterauswahlFTP();
    // A missing account list is saved as an empty table, which replaces the accounts in an
    // existing file.
    const std::optional<QByteArray> verdeckt =
        Datenmodell::verdeckteKontentabelle(konten ? *konten : QList<QStringList>());
    // Checked before the write, so a table that could not be scrambled leaves the existing file as
    // it is.
    if (!verdeckt || anwendungsordner.isEmpty()) return false;
    AtomicFile::ensureFolder(anwendungsordner, true);
    return AtomicFile::write(
        Stammdatentabellen::dateipfad(anwendungsordner, dateinameMitarbeiterFTP), *verdeckt, true);
}

Persistenzdaten::Status Persistenzdaten::mitarbeiterFTPLaden(DatenmodellApplikation& modell,
                                                             const QString& anwendungsordner) {
    const QString pfad = Stammdatentabellen::dateipfad(anwendungsordner, dateinameMitarbeiterFTP);
    if (!QFileInfo::exists(pfad)) return Status::Fehlt;
    const std::optional<QByteArray> daten = FileBytes::read(pfad);
    const std::optional<QByteArray> klar =
        daten ? Datenmodell::absicherung(0, *daten) : std::nullopt;
    // Returns before the server settings are touched, so the account list stays when the file
    // cannot be read or unscrambled.
    if (!klar) return Status::Beschaedigt;
    CSVTabelle tabelle;
    // The unscrambled bytes go along with the path, because the file at that path holds only
    // scrambled ones.
    const bool gelesen = tabelle.ladenAusPfad(pfad, klar);
    // Replaces the list also when decoding failed, then with the rows the table holds at that
    // point. This differs from the returns above, which leave the list alone.
    modell.server()->setMitarbeiterauswahlFTP(
        std::make_shared<DatenmodellServereinstellungen::Zeilenliste>(tabelle.zeilen()));
    return gelesen ? Status::Gelesen : Status::Beschaedigt;
}
