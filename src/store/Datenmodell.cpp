/*
 * Keeps the application's central data and moves it between memory and disk: the configurations,
 * their link groups, the window frames, the staff table and other settings. laden reads the
 * archive and the staff table once; a file that cannot be read is moved aside or, failing that,
 * locked against saving. A save builds the bytes on the calling thread and queues the disk work,
 * with new or renamed configurations ahead of the archive that names them. What the archive on
 * disk says is noted after each successful write, and these notes decide that order.
 */
#include "store/Datenmodell.h"

#include <QSettings>

#include <QCborArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "model/CSVTabelle.h"
#include "platform/AtomicFile.h"
#include "platform/KeyedArchive.h"
#include "platform/LocaleNumberFormat.h"
#include "platform/Logging.h"
#include "platform/VCard.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/Konfigurationsablage.h"
#include "store/Speicherwarteschlange.h"

namespace {

// Scrambler masks for the first and second half of the plain bytes and for the check sum.
// They live in the application settings (group "Absicherung") rather than in the code; the
// defaults are the values every stored file and the pasteboard type were written with.
struct Absicherungsmasken {
    quint8 ersteHaelfte = 0x6B;
    quint8 zweiteHaelfte = 0xD3;
    quint16 pruefsumme = 0x9E37;
};

// Read once, at the first call; the language lets only one thread initialise a static local while
// others wait. A stored value replaces its default only if it converts to a number that fits the
// field, so 256 for one of the byte masks is passed over. A file can be read back only with the
// masks it was written with.
const Absicherungsmasken& absicherungsmasken() {
    static const Absicherungsmasken masken = [] {
        Absicherungsmasken m;
        QSettings einstellungen(QStringLiteral("Velmora"), QStringLiteral("Velmora"));
        einstellungen.beginGroup(QStringLiteral("Absicherung"));
        bool ok = false;
        const uint a =
            einstellungen.value(QStringLiteral("maskeErsteHaelfte"), m.ersteHaelfte).toUInt(&ok);
        if (ok && a <= 0xFF) m.ersteHaelfte = static_cast<quint8>(a);
        const uint b =
            einstellungen.value(QStringLiteral("maskeZweiteHaelfte"), m.zweiteHaelfte).toUInt(&ok);
        if (ok && b <= 0xFF) m.zweiteHaelfte = static_cast<quint8>(b);
        const uint c =
            einstellungen.value(QStringLiteral("maskePruefsumme"), m.pruefsumme).toUInt(&ok);
        if (ok && c <= 0xFFFF) m.pruefsumme = static_cast<quint16>(c);
        return m;
    }();
    return masken;
}

// Whether plain char has a sign depends on the platform. The way through qint8 makes byte 0xFF
// count as -1 everywhere, so the check sum comes out the same on every machine.
qint32 vorzeichenbehaftet(char byte) { return static_cast<qint32>(static_cast<qint8>(byte)); }

char maskiert(char byte, quint8 maske) {
    return static_cast<char>(static_cast<quint8>(byte) ^ maske);
}

QString ohneRaender(const QString& text) {
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && text.at(anfang).isSpace()) ++anfang;
    while (ende > anfang && text.at(ende - 1).isSpace()) --ende;
    return text.mid(anfang, ende - anfang);
}

const QString kArchiv = QStringLiteral("datenmodell");
const QString kAdministration = QStringLiteral("administration");
const QString kMitarbeiterFTP = QStringLiteral("MitarbeiterFTP");

// The frames here and the keys below come from one macro list, so entry i of both belongs to the
// same window. inneresArchiv also uses i as the Fenster value.
const QRectF kStartrechtecke[] = {
#define VELMORA_FENSTER_START(name, x, y, b, h) QRectF(x, y, b, h),
    VELMORA_DATENMODELL_FENSTER(VELMORA_FENSTER_START)
#undef VELMORA_FENSTER_START
};
// The key contains the entry's name. After a renaming in the macro list, a frame stored under the
// old name is no longer found and the start value is used.
const QString kRechteckSchluessel[] = {
#define VELMORA_FENSTER_SCHLUESSEL(name, x, y, b, h) QStringLiteral("rect" #name),
    VELMORA_DATENMODELL_FENSTER(VELMORA_FENSTER_SCHLUESSEL)
#undef VELMORA_FENSTER_SCHLUESSEL
};
const QString kAnbindungSchluessel[] = {
#define VELMORA_ANBINDUNG_SCHLUESSEL(name) QStringLiteral("anbindungen" #name),
    VELMORA_DATENMODELL_ANBINDUNGEN(VELMORA_ANBINDUNG_SCHLUESSEL)
#undef VELMORA_ANBINDUNG_SCHLUESSEL
};

// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> dateiLesen(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray daten = datei.readAll();
    // readAll returns what it got even when reading breaks off, so only the error state tells a
    // whole file from a cut one.
    if (datei.error() != QFileDevice::NoError) return std::nullopt;
    return daten;
}

}  // namespace

Datenmodell& Datenmodell::datenmodell() {
    static const std::unique_ptr<Datenmodell> instanz = [] {
        const QString ort = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        return std::unique_ptr<Datenmodell>(
            new Datenmodell(ort.isEmpty() ? std::nullopt : std::optional<QString>(ort)));
    }();
    // Reading comes after the instance exists: configurations built while reading may
    // already ask the store for its text helpers, on the reading thread. Any other thread
    // waits until the reading has finished, so it never sees half-filled lists.
    static std::atomic<bool> gelesen{false};
    // Once the reading is done, a call costs this one atomic load. It pairs with the release store
    // below, so a thread that sees true also sees everything laden has written.
    if (!gelesen.load(std::memory_order_acquire)) {
        static std::recursive_mutex lesesperre;
        static bool liest = false;  // guarded by lesesperre
        const std::lock_guard lock(lesesperre);
        // The mutex is recursive because laden may lead back here on the same thread. That inner
        // call finds liest set and returns the instance as far as it is filled; if liest were set
        // only after laden, the inner call would start the reading again. Other threads wait at
        // the lock.
        if (!liest) {
            liest = true;
            instanz->laden();
            gelesen.store(true, std::memory_order_release);
        }
    }
    return *instanz;
}

std::unique_ptr<Datenmodell> Datenmodell::init(const std::optional<QString>& pfad) {
    std::unique_ptr<Datenmodell> datenmodell(new Datenmodell(pfad));
    datenmodell->laden();
    return datenmodell;
}

void Datenmodell::laden() {
    lesenArchiv();
    // Read also without an archive: otherwise the next save would empty the file.
    lesenMitarbeiterFTP();
}

Datenmodell::Datenmodell(const std::optional<QString>& pfad)
    : currencyFormatter_(std::make_unique<LocaleNumberFormat>(LocaleNumberFormat::Stil::Waehrung)),
      decimalFormatter_(std::make_unique<LocaleNumberFormat>(LocaleNumberFormat::Stil::Dezimal)),
      csvImportTrennzeichen_(QStringLiteral(";")) {
    std::copy(std::begin(kStartrechtecke), std::end(kStartrechtecke), rechtecke_.begin());
    if (pfad && !pfad->isEmpty()) {
        // The folders hold (scrambled) passwords: owner only. Failures show up when writing.
        pfad_ = *pfad;
        AtomicFile::ensureFolder(pfad_, true);
        pfadAdministration_ = pfad_ + QLatin1Char('/') + kAdministration;
        AtomicFile::ensureFolder(pfadAdministration_, true);
    }
}

Datenmodell::~Datenmodell() = default;

// ---- Names ----

QString Datenmodell::transformationDateiname(const QString& name) {
    // A slash would turn one name into nested folders. The result is not unique, since "a/b" and
    // "a_b" both give "a_b"; that is why namensfehler and ordnerformVergeben compare names in this
    // form.
    QString form = name;
    return form.replace(QLatin1Char('/'), QLatin1Char('_'));
}

// ---- Scrambler ----

std::optional<QByteArray> Datenmodell::absicherung(int richtung, const QByteArray& daten) {
    const qsizetype laenge = daten.size();
    // Empty data stays empty in both directions and gets no check sum, so an empty file reads as
    // empty data and not as a failure.
    if (laenge == 0) return daten;
    const Absicherungsmasken& masken = absicherungsmasken();
    if (richtung != 0) {
        const qsizetype n = laenge;
        // The result is two bytes longer: the high byte of the check sum goes first, the low byte
        // last, and the bytes between them are reversed. Of five bytes p0 to p4, i = 0 puts p4 at
        // 1 and p0 at 5, i = 1 puts p3 at 2 and p1 at 4, and the middle byte p2 goes to 3. Each
        // pair adds the signed value of its first byte minus that of its second to the sum.
        QByteArray s(n + 2, '\0');
        qint32 summe = 0;
        if (n % 2 == 1) s[n / 2 + 1] = daten[n / 2];
        for (qsizetype i = 0; i < n / 2; ++i) {
            const char a = daten[i];
            const char b = daten[n - 1 - i];
            summe += vorzeichenbehaftet(a) - vorzeichenbehaftet(b);
            s[i + 1] = maskiert(b, masken.zweiteHaelfte);
            s[n - i] = maskiert(a, masken.ersteHaelfte);
        }
        // The sum may be negative; only its lower 16 bits are used, so -1 becomes 0xFFFF before
        // the mask. Both directions cut it the same way.
        const quint16 pruefung = static_cast<quint16>(summe) ^ masken.pruefsumme;
        s[0] = static_cast<char>(pruefung >> 8);
        s[n + 1] = static_cast<char>(pruefung & 0xFF);
        return s;
    }
    const qsizetype m = laenge;
    if (m < 2) return std::nullopt;
    // The mirror of the branch above. For m = 7 the plain data has five bytes: j = 0 takes p0 from
    // 5 and p4 from 1, j = 1 takes p1 from 4 and p3 from 2, and p2 comes from 3. The sum is built
    // from the unmasked bytes, as it was when they were written.
    QByteArray p(m - 2, '\0');
    qint32 summe = 0;
    if (m % 2 == 1) p[m / 2 - 1] = daten[m / 2];
    for (qsizetype j = 0; j <= m / 2 - 2; ++j) {
        const char x = maskiert(daten[m - 2 - j], masken.ersteHaelfte);
        const char y = maskiert(daten[j + 1], masken.zweiteHaelfte);
        summe += vorzeichenbehaftet(x) - vorzeichenbehaftet(y);
        p[j] = x;
        p[m - 3 - j] = y;
    }
    const quint16 pruefung = static_cast<quint16>(summe) ^ masken.pruefsumme;
    // When the sum does not match, the caller gets nothing instead of garbled bytes.
    if (static_cast<quint8>(daten[0]) != (pruefung >> 8) ||
        static_cast<quint8>(daten[m - 1]) != (pruefung & 0xFF))
        return std::nullopt;
    return p;
}

// ---- Amounts ----

QString Datenmodell::getCurrencyText(double betrag, bool mitWaehrung) const {
    const bool negativ = betrag < 0;  // -0 and NaN are not negative
    // The formatter gets the amount without its sign and cut to kGroessterBetrag; the minus is
    // added at the very end. It therefore stands at the front in every locale, also where a
    // leading symbol was cut off.
    QString text = currencyFormatter_->format(std::min(std::fabs(betrag), kGroessterBetrag));
    if (!mitWaehrung) {
        const QString symbol = currencyFormatter_->waehrungssymbol();
        if (!symbol.isEmpty()) {
            if (text.endsWith(symbol))
                text.chop(symbol.size());
            else if (text.startsWith(symbol))
                text.remove(0, symbol.size());
        }
    }
    // Cutting the symbol can leave the space that stood beside it. This may be a no-break space,
    // which isSpace counts as well.
    text = ohneRaender(text);
    if (negativ) text.prepend(QLatin1Char('-'));
    return text;
}

QString Datenmodell::getCurrencyText(double betrag) const { return getCurrencyText(betrag, false); }

QString Datenmodell::getCurrency() const { return currencyFormatter_->waehrungssymbol(); }

double Datenmodell::getDoubleValue(const QString& text, bool* ok) const {
    const std::optional<double> wert = decimalFormatter_->parse(text);
    if (ok) *ok = wert.has_value();
    return wert.value_or(0.0);
}

double Datenmodell::getCurrencyValue(const QString& text, bool* ok) const {
    return getDoubleValue(text, ok);
}

// ---- Active configuration ----

// ---- Start-up ----

bool Datenmodell::beiseitelegen(const QString& datei) {
    // The result tells whether the old path is free. On false the callers lock the file, since the
    // next save would otherwise write over content that could not be read.
    if (const std::optional<QString> ziel = AtomicFile::moveAside(datei)) {
        qCWarning(lcStore).noquote()
            << QStringLiteral("Datenmodell:init unlesbare Datei %1 verschoben nach %2")
                   .arg(datei, *ziel);
        return true;
    }
    qCWarning(lcStore).noquote()
        << QStringLiteral("Datenmodell:init unlesbare Datei %1 bleibt unverändert").arg(datei);
    return false;
}

void Datenmodell::lesenArchiv() {
    if (pfad_.isEmpty()) return;
    const QString datei = pfad_ + QLatin1Char('/') + kArchiv;
    if (!QFile::exists(datei)) return;  // first start
    const std::optional<QByteArray> daten = dateiLesen(datei);
    std::optional<QCborValue> aussen;
    // Two layers, as archivEinreihen writes them: the outer archive holds a byte string, and that
    // is again an archive with a map in it. A failure at any step ends in the same branch below.
    if (daten) aussen = KeyedArchive::unarchive(*daten);
    std::optional<QCborValue> innen;
    if (aussen && aussen->isByteArray()) innen = KeyedArchive::unarchive(aussen->toByteArray());
    if (!innen || !innen->isMap()) {
        // Nothing was taken over, so a save would replace the old archive with an empty list. If
        // the file could not be moved away, archivGesperrt_ keeps archivEinreihen from writing.
        ladefehler_ = true;
        archivGesperrt_ = !beiseitelegen(datei);
        return;
    }
    lesenInneresArchiv(KeyedArchiveReader(innen->toMap()));
    // Kept as read so that listeSichern can compare bytes and leave out a write that changes
    // nothing. A name changed by ordnerEindeutigMachen below makes that comparison differ.
    archivAufDerPlatte_ = *daten;
    // Before names are made unique: one renamed there is not in its folder on disk yet.
    ordnerImArchiv_ = ordnerliste();
    ordnerEindeutigMachen();
    qCInfo(lcStore) << "Datenmodell:init: load";
}

void Datenmodell::lesenInneresArchiv(const KeyedArchiveReader& archiv) {
    // The configurations have to come first: the active one is stored as a position in this list,
    // and the link groups are stored by the names found in it.
    if (const auto liste = archiv.decodeList(QStringLiteral("applikationen"))) {
        for (const QCborValue& eintrag : *liste)
            if (eintrag.isMap())
                applikationen_.append(
                    Applikationskonfiguration::initWithCoder(KeyedArchiveReader(eintrag.toMap())));
    }
    // A missing position or one outside the list leaves no configuration active. The field is set
    // directly, so the preparation in setAktiveApplikation does not run while loading.
    const qint32 aktiv = archiv.decodeInt32(QStringLiteral("aktiveApplikation")).value_or(-1);
    if (aktiv >= 0 && aktiv < applikationen_.size()) aktiveApplikation_ = applikationen_.at(aktiv);

    // A frame that is missing or unreadable keeps its start value: never a 0x0 window.
    for (std::size_t i = 0; i < rechtecke_.size(); ++i) {
        const std::optional<QString> text = archiv.decodeText(kRechteckSchluessel[i]);
        const std::optional<QRectF> r = text ? rechteckAusText(*text) : std::nullopt;
        if (r && r->width() > 0 && r->height() > 0) rechtecke_[i] = *r;
    }

    const QCborValue idx = archiv.value(QStringLiteral("idxAdministration"));
    idxAdministration_ = idx.isInteger() && idx.toInteger() >= 0
                             ? static_cast<quint64>(idx.toInteger())
                             : static_cast<quint64>(applikationen_.size());

    if (auto t = archiv.decodeText(QStringLiteral("csvImportTrennzeichen")))
        csvImportTrennzeichen_ = *t;
    csvImportErsteZeileUeberschrift_ =
        archiv.decodeInt32(QStringLiteral("csvImportErsteZeileUeberschrift")).value_or(0) != 0 ? 1
                                                                                               : 0;
    // Members are stored by name; names of configurations that are gone are dropped.
    const auto gruppeLesen = [&](const QString& schluessel, Applikationsliste& gruppe) {
        // This has to happen before ordnerEindeutigMachen, because the archive holds the names
        // from before any renaming. The order within a group is kept and matters: the first member
        // is the one whose object the others take.
        const auto namen = archiv.decodeList(schluessel);
        if (!namen) return;
        for (const QCborValue& name : *namen)
            if (name.isString())
                if (auto applikation = applikationVorhanden(name.toString()))
                    gruppe.append(std::move(applikation));
    };
    for (std::size_t i = 0; i < anbindungen_.size(); ++i)
        gruppeLesen(kAnbindungSchluessel[i], anbindungen_[i]);
    gruppeLesen(QStringLiteral("archivzusammenfassungen"), archivzusammenfassungen_);
    teilhaberImArchiv_ = teilhaber();

    archivzusammenfassungIntervall_ =
        archiv.decodeDouble(QStringLiteral("archivzusammenfassungIntervall")).value_or(0.0);
    letzteArchivzusammenfassung_ = archiv.decodeDate(QStringLiteral("letzteArchivzusammenfassung"));
    appAktualisierungManuell_ =
        archiv.decodeBool(QStringLiteral("appAktualisierungManuell")).value_or(false);
    appAktualisierungLetztePruefung_ =
        archiv.decodeDate(QStringLiteral("appAktualisierungLetztePruefung"));
    appAktualisierungModus_ =
        archiv.decodeInt32(QStringLiteral("appAktualisierungModus")).value_or(0);
    appAktualisierungURL_ =
        archiv.decodeText(QStringLiteral("appAktualisierungURL")).value_or(QString());
    appAktualisierungSchluesseldatei_ =
        archiv.decodeText(QStringLiteral("appAktualisierungSchluesseldatei")).value_or(QString());
    appAktualisierungFingerabdruck_ =
        archiv.decodeText(QStringLiteral("appAktualisierungFingerabdruck")).value_or(QString());
    kontaktePfad_ = archiv.decodeText(QStringLiteral("kontaktePfad")).value_or(QString());
}

void Datenmodell::ordnerEindeutigMachen() {
    // Names come from a file: two of them ("a/b", "a_b", or one name twice) may name one
    // folder, and the configurations would then read and write each other's reports and
    // passwords. The first in tab order keeps the folder; a later one gets a free name.
    for (qsizetype i = 0; i < applikationen_.size(); ++i) {
        const auto& applikation = applikationen_.at(i);
        if (!applikation || !ordnerformVergeben(i)) continue;
        const QString alt = applikation->name();
        // Numbers are tried from 2 upwards until namensfehler accepts one. With "a/b" first and
        // "a_b" second, the second becomes "a_b 2", or "a_b 3" when a later configuration already
        // has that name. If no number fits, for example because the name gets too long, it stays
        // as it is and konfigurationSichern refuses to write it.
        for (int n = 2; n < 10000; ++n) {
            const QString kandidat = QStringLiteral("%1 %2").arg(alt).arg(n);
            if (namensfehler(kandidat, applikation.get())) continue;
            applikation->setName(kandidat);
            qCWarning(lcStore).noquote()
                << QStringLiteral(
                       "Datenmodell:init Konfiguration '%1' hätte denselben Ordner wie eine "
                       "andere, umbenannt in '%2'")
                       .arg(alt, kandidat);
            break;
        }
    }
}

bool Datenmodell::ordnerformVergeben(qsizetype i) const {
    const auto& applikation = applikationen_.at(i);
    if (!applikation) return false;
    const QString form = transformationDateiname(applikation->name());
    // Only earlier places are compared, so of two configurations with one folder the first gets
    // false and the later one true.
    for (qsizetype j = 0; j < i; ++j)
        if (applikationen_.at(j) && transformationDateiname(applikationen_.at(j)->name()) == form)
            return true;
    return false;
}

void Datenmodell::lesenMitarbeiterFTP() {
    if (pfadAdministration_.isEmpty()) return;
    const QString datei = pfadAdministration_ + QLatin1Char('/') + kMitarbeiterFTP;
    if (!QFile::exists(datei)) return;
    const std::optional<QByteArray> daten = dateiLesen(datei);
    const std::optional<QByteArray> klar = daten ? absicherung(0, *daten) : std::nullopt;
    CSVTabelle tabelle;
    // Failing to unscramble and failing to read the table are treated alike. If the file cannot be
    // moved away, mitarbeiterFTPGesperrt_ makes mitarbeiterFTPDaten return nothing, and saves
    // leave the file as it is.
    if (!klar || !tabelle.ladenAusPfad(datei, klar)) {
        ladefehler_ = true;
        mitarbeiterFTPGesperrt_ = !beiseitelegen(datei);
        return;
    }
    mitarbeiterauswahlFTP_ = tabelle.zeilen();
}

// ---- Saving ----

QByteArray Datenmodell::inneresArchiv() const {
    KeyedArchiveWriter archiv;
    QCborArray liste;
    for (const auto& applikation : applikationen_) {
        if (!applikation) continue;
        KeyedArchiveWriter eintrag;
        applikation->encodeWithCoder(eintrag);
        liste.append(eintrag.map());
    }
    archiv.encodeValue(QStringLiteral("applikationen"), liste);
    const auto aktiv = aktiveApplikation();
    const qsizetype position = aktiv ? applikationen_.indexOf(aktiv) : -1;
    // Without an active configuration, or with one that is not in the list, 0 is stored, so the
    // next start takes the first configuration as the active one.
    archiv.encodeInt32(QStringLiteral("aktiveApplikation"), position < 0 ? 0 : qint32(position));
    for (std::size_t i = 0; i < rechtecke_.size(); ++i)
        archiv.encodeText(kRechteckSchluessel[i], rechteckText(rechteck(static_cast<Fenster>(i))));
    archiv.encodeValue(QStringLiteral("idxAdministration"),
                       QCborValue(static_cast<qint64>(idxAdministration())));
    archiv.encodeText(QStringLiteral("csvImportTrennzeichen"), csvImportTrennzeichen());
    archiv.encodeInt32(QStringLiteral("csvImportErsteZeileUeberschrift"),
                       csvImportErsteZeileUeberschrift());
    const auto namen = [](const Applikationsliste& gruppe) {
        QCborArray liste;
        for (const auto& applikation : gruppe)
            if (applikation) liste.append(applikation->name());
        return liste;
    };
    for (std::size_t i = 0; i < anbindungen_.size(); ++i)
        archiv.encodeValue(kAnbindungSchluessel[i], namen(anbindungen_[i]));
    archiv.encodeValue(QStringLiteral("archivzusammenfassungen"), namen(archivzusammenfassungen_));
    archiv.encodeDouble(QStringLiteral("archivzusammenfassungIntervall"),
                        archivzusammenfassungIntervall());
    archiv.encodeDate(QStringLiteral("letzteArchivzusammenfassung"), letzteArchivzusammenfassung());
    archiv.encodeBool(QStringLiteral("appAktualisierungManuell"), appAktualisierungManuell());
    archiv.encodeDate(QStringLiteral("appAktualisierungLetztePruefung"),
                      appAktualisierungLetztePruefung());
    archiv.encodeInt32(QStringLiteral("appAktualisierungModus"), appAktualisierungModus());
    archiv.encodeText(QStringLiteral("appAktualisierungURL"), appAktualisierungURL());
    archiv.encodeText(QStringLiteral("appAktualisierungSchluesseldatei"),
                      appAktualisierungSchluesseldatei());
    archiv.encodeText(QStringLiteral("appAktualisierungFingerabdruck"),
                      appAktualisierungFingerabdruck());
    archiv.encodeText(QStringLiteral("kontaktePfad"), kontaktePfad_);
    return KeyedArchive::archivedData(archiv.map());
}

std::optional<QByteArray> Datenmodell::verdeckteKontentabelle(const QList<QStringList>& konten) {
    CSVTabelle tabelle;
    tabelle.zeilen() = konten;
    // UTF-8 so that no password character is lost; the byte-order mark tells the reader's
    // encoding guess (which goes by German umlauts) that it is UTF-8.
    std::optional<QByteArray> text =
        CSVTabelle::codieren(tabelle.speichern(), CSVTabelle::CodierungUTF8);
    // The mark is added before scrambling and is therefore scrambled too. An empty text stays
    // without it, and absicherung passes empty data through, so the file is then empty.
    if (text && !text->isEmpty()) text->prepend("\xEF\xBB\xBF");
    return text ? absicherung(1, *text) : std::nullopt;
}

std::optional<QByteArray> Datenmodell::mitarbeiterFTPDaten() const {
    if (pfadAdministration_.isEmpty() || mitarbeiterFTPGesperrt_) return std::nullopt;
    return verdeckteKontentabelle(mitarbeiterauswahlFTP());
}

namespace {

// Whether a start gives k the first member's object of this group rather than its own data.
bool teiltObjektDesErsten(const Datenmodell::Applikationsliste& gruppe,
                          const Applikationskonfiguration* k) {
    // The first member uses its own data and the others use the first one's. In a group A, B, C
    // this is true for B and C; a group with a single member shares nothing.
    if (gruppe.size() < 2 || !gruppe.first() || gruppe.first().get() == k) return false;
    return std::any_of(gruppe.cbegin(), gruppe.cend(), [k](const auto& m) { return m.get() == k; });
}

}  // namespace

Datenmodell::Teilhaber Datenmodell::teilhaber() const {
    Teilhaber teilhaber;
    for (std::size_t i = 0; i < anbindungen_.size(); ++i)
        for (const auto& m : anbindungen_[i])
            if (m && teiltObjektDesErsten(anbindungen_[i], m.get())) teilhaber[i].append(m);
    return teilhaber;
}

Datenmodell::Ordnerliste Datenmodell::ordnerliste() const {
    Ordnerliste liste;
    for (const auto& k : applikationen_)
        if (k) liste.append({k, transformationDateiname(k->name())});
    return liste;
}

// True when the archive on disk lists this very object under its present folder. A new
// configuration fails on the pointer, a renamed one on the folder. An expired weak pointer gives
// null and matches no configuration.
bool Datenmodell::imArchivAmOrt(const Applikationskonfiguration* k) const {
    const QString form = transformationDateiname(k->name());
    return std::any_of(ordnerImArchiv_.cbegin(), ordnerImArchiv_.cend(), [&](const auto& e) {
        return e.first.lock().get() == k && e.second == form;
    });
}

bool Datenmodell::vorDemArchiv(const Applikationskonfiguration* k) const {
    // New or renamed: a start would look for its files in a folder nothing has written yet
    // (an empty one reads as a failed load, a renamed one without its open reports, and the
    // old folder goes at the next quit).
    return kuenftigEigeneDaten(k) || !imArchivAmOrt(k);
}

// Compares the sharing noted from the archive with the groups as they are now. With A, B on disk
// and A gone from the group, B shared before and now stands first, so it will read its own files
// at the next start and the result is true.
bool Datenmodell::kuenftigEigeneDaten(const Applikationskonfiguration* k) const {
    for (std::size_t i = 0; i < anbindungen_.size(); ++i) {
        const bool bisher =
            std::any_of(teilhaberImArchiv_[i].cbegin(), teilhaberImArchiv_[i].cend(),
                        [k](const auto& m) { return m.lock().get() == k; });
        if (bisher && !teiltObjektDesErsten(anbindungen_[i], k)) return true;
    }
    return false;
}

// What one save of everything came to, gathered as its parts end.
struct Datenmodell::Sammlung {
    Sicherungsergebnis ergebnis;
    void fehler(const QString& konfiguration, const QStringList& dateien) {
        ergebnis.ok = false;
        if (!dateien.isEmpty()) ergebnis.fehler.append({konfiguration, dateien});
    }
};

// Queues the files of configuration i and notes failures in sammlung. A configuration that still
// waits to be read is passed over without a failure. vorab changes nothing about the saving; it
// only adds a warning to the log.
void Datenmodell::konfigurationSichern(qsizetype i, const std::shared_ptr<Sammlung>& sammlung,
                                       bool vorab) {
    const auto& applikation = applikationen_.at(i);
    // Its files would land over another configuration's reports and passwords.
    if (ordnerformVergeben(i)) {
        qCWarning(lcStore).noquote()
            << QStringLiteral(
                   "Datenmodell:store Konfiguration '%1' nicht gespeichert, ihr Ordner "
                   "gehört einer anderen")
                   .arg(applikation->name());
        sammlung->fehler(applikation->name(), {});
        return;
    }
    // Not read yet: nothing in memory differs from its files, and they stay as they are.
    if (applikation->datenmodell() && applikation->datenmodell()->ablage().wartetAufLesen()) return;
    // The name is copied into the callback, because the configuration may have another one by the
    // time the result arrives.
    applikation->datenmodellApplikationSichern(
        [sammlung, vorab,
         name = applikation->name()](const Konfigurationsablage::Sicherungsergebnis& e) {
            if (e.ok) return;
            sammlung->fehler(name, e.fehler);
            if (vorab)
                qCWarning(lcStore).noquote()
                    << QStringLiteral(
                           "Datenmodell:store Konfiguration '%1' vor der Liste der "
                           "Konfigurationen nicht gespeichert")
                           .arg(name);
        });
}

// The bytes are built here, on the calling thread. The first function given to the queue does the
// disk work, the second takes in its outcome. With nurGeaendert an archive equal to the one on
// disk is not queued at all, and that counts as success.
void Datenmodell::archivEinreihen(const std::shared_ptr<Sammlung>& sammlung, bool nurGeaendert) {
    if (pfad_.isEmpty() || archivGesperrt_) {
        sammlung->fehler(QString(), {});
        return;
    }
    auto archiv =
        std::make_shared<QByteArray>(KeyedArchive::archivedData(QCborValue(inneresArchiv())));
    if (nurGeaendert && *archiv == archivAufDerPlatte_) return;
    const QString archivpfad = pfad_ + QLatin1Char('/') + kArchiv;
    auto fehler = std::make_shared<QStringList>();
    // What a start from this archive gives, taken with it: noted once it is on disk.
    Speicherwarteschlange::zentrale().einreihen(
        [archiv, fehler, pfad = pfad_, archivpfad] {
            AtomicFile::takeFailures();
            bool ok = false;
            // The store's own folders are made again when they vanished.
            if (AtomicFile::ensureFolder(pfad, true))
                ok = AtomicFile::write(archivpfad, *archiv);
            else
                fehler->append(
                    QStringLiteral("%1: Der Ordner kann nicht angelegt werden").arg(pfad));
            for (const AtomicFile::Failure& f : AtomicFile::takeFailures())
                fehler->append(QStringLiteral("%1: %2").arg(f.path, f.cause));
            // The second function judges by fehler alone, so a failed write without a stated cause
            // must still leave an entry.
            if (!ok && fehler->isEmpty()) fehler->append(archivpfad);
        },
        [this, sammlung, fehler, archiv, teilhaber = teilhaber(), ordner = ordnerliste()] {
            if (!fehler->isEmpty()) {
                sammlung->fehler(QString(), *fehler);
                return;
            }
            // Noted only after a successful write, with the values taken when the write was
            // queued. After a failure the old notes stay, so the configurations concerned are
            // again written ahead of the archive at the next save.
            teilhaberImArchiv_ = teilhaber;
            ordnerImArchiv_ = ordner;
            archivAufDerPlatte_ = *archiv;
        });
}

// Queues everything in a fixed order: the configurations that must precede the archive, the
// archive, the other configurations, the staff table, and last a step that only reports. A failure
// in one part is noted and the other parts are still queued, unlike in listeSichern, which then
// gives up the archive.
void Datenmodell::sichern(std::function<void(const Sicherungsergebnis&)> ende) {
    auto sammlung = std::make_shared<Sammlung>();
    auto& schlange = Speicherwarteschlange::zentrale();
    // A configuration that leaves a group or becomes its first member reads its own files at
    // the next start as soon as the archive says so. While it took the group's object those
    // files went unread and may hold its data of before (a save cut short): they are written
    // before the archive (the writer keeps the order), so that no kill in between hands the
    // group someone's stale data. So are those of a new or renamed configuration: the
    // archive names them in a folder a start must find written.
    QSet<const Applikationskonfiguration*> vorab;
    for (qsizetype i = 0; i < applikationen_.size(); ++i) {
        const auto& applikation = applikationen_.at(i);
        if (!applikation || !vorDemArchiv(applikation.get())) continue;
        vorab.insert(applikation.get());
        konfigurationSichern(i, sammlung, true);
    }
    archivEinreihen(sammlung, false);
    for (qsizetype i = 0; i < applikationen_.size(); ++i) {
        const auto& applikation = applikationen_.at(i);
        if (!applikation || vorab.contains(applikation.get())) continue;
        konfigurationSichern(i, sammlung, false);
    }
    const std::optional<QByteArray> konten = mitarbeiterFTPDaten();
    if (!konten) {
        sammlung->fehler(QString(), {});
    } else {
        auto fehler = std::make_shared<QStringList>();
        schlange.einreihen(
            [daten = *konten, fehler, ordner = pfadAdministration_] {
                AtomicFile::takeFailures();
                const QString datei = ordner + QLatin1Char('/') + kMitarbeiterFTP;
                bool ok = AtomicFile::ensureFolder(ordner, true);
                ok = ok && AtomicFile::write(datei, daten, true);
                for (const AtomicFile::Failure& f : AtomicFile::takeFailures())
                    fehler->append(QStringLiteral("%1: %2").arg(f.path, f.cause));
                if (!ok && fehler->isEmpty())
                    fehler->append(
                        QStringLiteral("%1: Der Ordner kann nicht angelegt werden").arg(ordner));
            },
            [sammlung, fehler] {
                if (!fehler->isEmpty()) sammlung->fehler(QString(), *fehler);
            });
    }
    // A step without disk work. Because the queue keeps its order, the parts queued before have
    // reported when it runs, and the result is complete.
    schlange.einreihen(
        {}, [sammlung, ende = std::move(ende)] {
            qCInfo(lcStore).noquote()
                << QStringLiteral("Datenmodell:store %1").arg(sammlung->ergebnis.ok ? 1 : 0);
            if (ende) ende(sammlung->ergebnis);
        });
}

Datenmodell::Sicherungsergebnis Datenmodell::storeMitErgebnis() {
    Sicherungsergebnis ergebnis;
    // The callback writes to a local variable by reference, so it has to run before this function
    // returns. That is what the call of warten is for.
    sichern([&ergebnis](const Sicherungsergebnis& e) { ergebnis = e; });
    Speicherwarteschlange::zentrale().warten();
    return ergebnis;
}

bool Datenmodell::store() { return storeMitErgebnis().ok; }

void Datenmodell::listeSichern(std::function<void(const Sicherungsergebnis&)> ende) {
    listeSichernLauf(std::make_shared<Sammlung>(), {}, std::move(ende));
}

// Works in passes. A pass queues the files of the configurations that the archive on disk does not
// cover yet, and the next pass looks again. With one new configuration A, the first pass writes
// A's files, and the second finds nothing left and queues the archive. If B is added meanwhile,
// the second pass writes B and the third queues the archive.
void Datenmodell::listeSichernLauf(const std::shared_ptr<Sammlung>& sammlung,
                                   const Ordnerliste& gesichert,
                                   std::function<void(const Sicherungsergebnis&)> ende) {
    auto& schlange = Speicherwarteschlange::zentrale();
    // The list is taken on the main thread once the files it names are on disk: a change
    // made meanwhile (another configuration added) gets its own files written first too.
    auto geschrieben = std::make_shared<Ordnerliste>(gesichert);
    bool zuerst = false;
    for (qsizetype i = 0; i < applikationen_.size(); ++i) {
        const auto& k = applikationen_.at(i);
        if (!k || !vorDemArchiv(k.get())) continue;
        const QString form = transformationDateiname(k->name());
        // vorDemArchiv goes on answering true until the archive is written, so this list of
        // finished files is what ends the passes. The folder is compared too: a configuration
        // renamed since its files were written has to be written again.
        if (std::any_of(gesichert.cbegin(), gesichert.cend(),
                        [&](const auto& e) { return e.first.lock() == k && e.second == form; }))
            continue;
        // Set even when the files cannot be written: the closing step then finds the failure and
        // leaves the archive as it is.
        zuerst = true;
        // Not read yet: its files cannot be written now, and the list waits for them.
        if (ordnerformVergeben(i) || !k->datenmodell() ||
            k->datenmodell()->ablage().wartetAufLesen()) {
            sammlung->fehler(k->name(), {});
            continue;
        }
        k->datenmodellApplikationSichern(
            [sammlung, geschrieben, w = std::weak_ptr<Applikationskonfiguration>(k), form,
             name = k->name()](const Konfigurationsablage::Sicherungsergebnis& e) {
                if (e.ok)
                    geschrieben->append({w, form});
                else
                    sammlung->fehler(name, e.fehler);
            });
    }
    if (!zuerst) {
        archivEinreihen(sammlung, true);
        schlange.einreihen({}, [sammlung, ende = std::move(ende)] {
            qCInfo(lcStore).noquote()
                << QStringLiteral("Datenmodell:listeSichern %1").arg(sammlung->ergebnis.ok ? 1 : 0);
            if (ende) ende(sammlung->ergebnis);
        });
        return;
    }
    // The next pass starts only after the files of this one have reported. ende is moved on from
    // pass to pass and called at the end of the last; moving it out of the capture needs mutable.
    schlange.einreihen({}, [this, sammlung, geschrieben, ende = std::move(ende)]() mutable {
        if (sammlung->ergebnis.ok) return listeSichernLauf(sammlung, *geschrieben, std::move(ende));
        qCWarning(lcStore).noquote() << QStringLiteral(
            "Datenmodell:listeSichern 0, die Liste der Konfigurationen bleibt wie gespeichert");
        if (ende) ende(sammlung->ergebnis);
    });
}

// ---- Configurations ----

std::shared_ptr<Applikationskonfiguration> Datenmodell::applikationVorhanden(
    const QString& name) const {
    for (const auto& applikation : applikationen_)
        if (applikation && applikation->name() == name) return applikation;
    return nullptr;
}

Datenmodell::Applikationsliste Datenmodell::anbindungsverbund(
    const std::shared_ptr<Applikationskonfiguration>& k) const {
    if (!k) return {};
    // Collects everything reachable through common members. With the groups B, C and A, B in this
    // order, a call for A takes in B in the first pass and C in the second, because B, C was
    // looked at before B was known. The third pass adds nothing and ends the loop.
    QSet<const Applikationskonfiguration*> erreicht{k.get()};
    Applikationsliste neu{k};
    // Grows until no link group adds a member: each group that touches the set joins it.
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const Applikationsliste& gruppe : anbindungen_) {
            const bool beruehrt = std::any_of(gruppe.cbegin(), gruppe.cend(), [&](const auto& m) {
                return m && erreicht.contains(m.get());
            });
            if (!beruehrt) continue;
            for (const auto& m : gruppe)
                if (m && !erreicht.contains(m.get())) {
                    erreicht.insert(m.get());
                    neu.append(m);
                    weiter = true;
                }
        }
    }
    // The result starts with k, followed by the others in the order of the list of configurations,
    // and ends with members that stand in a group but not in that list.
    Applikationsliste verbund{k};
    for (const auto& m : applikationen_)
        if (m && m != k && erreicht.contains(m.get())) verbund.append(m);
    for (const auto& m : neu)
        if (!verbund.contains(m)) verbund.append(m);
    return verbund;
}

std::optional<QString> Datenmodell::namensfehler(
    const QString& name, const Applikationskonfiguration* ausgenommen) const {
    // The name becomes the folder under "applikationen": it must be one proper folder
    // name, and no two configurations may share a folder ("a/b" and "a_b" would).
    const QString form = transformationDateiname(name);
    const bool steuerzeichen = std::any_of(
        form.begin(), form.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    // Tested in the folder form, where a slash is already replaced. "." and ".." would name the
    // folder itself and its parent. The length is counted in UTF-8 bytes, so an "ü" counts as two.
    if (form.isEmpty() || form == QLatin1String(".") || form == QLatin1String("..") ||
        steuerzeichen || form.toUtf8().size() > maximaleNamenslaenge)
        return QStringLiteral(
                   "Der Bezeichner '%1' kann nicht als Name einer Konfiguration "
                   "verwendet werden. Bitte wählen Sie einen anderen Bezeichner.")
            .arg(name);
    for (const auto& applikation : applikationen_)
        if (applikation && applikation.get() != ausgenommen &&
            transformationDateiname(applikation->name()) == form)
            return QStringLiteral(
                       "Es existiert bereits eine Konfiguration einer iPad-Applikation "
                       "'%1'. Der gewählte Bezeichner muss jedoch eindeutig sein.")
                .arg(name);
    return std::nullopt;
}

namespace {

// One folder, however it is spelled: its canonical path where it exists.
QString ordnerKennung(const QString& ordner) {
    const QFileInfo info(ordner);
    const QString kanonisch = info.canonicalFilePath();
    // canonicalFilePath resolves links but is empty for a path that does not exist; then the
    // cleaned absolute path has to do.
    return kanonisch.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : kanonisch;
}

}  // namespace

std::optional<QString> Datenmodell::ordnerfehler(const QString& ordner) const {
    const QString kennung = ordnerKennung(ordner);
    for (const auto& applikation : applikationen_)
        if (applikation && !applikation->pfad().isEmpty() &&
            ordnerKennung(applikation->pfad()) == kennung)
            return QStringLiteral(
                       "Das Verzeichnis '%1' wird bereits von der Konfiguration '%2' verwendet. "
                       "Jede Konfiguration einer iPad-Applikation benötigt ein eigenes "
                       "Verzeichnis.")
                .arg(QDir::toNativeSeparators(ordner), applikation->name());
    return std::nullopt;
}

// ---- Rectangles ----

QString Datenmodell::rechteckText(const QRectF& r) {
    // Gives the shortest form that reads back as the same double, with a decimal point in every
    // locale, as rechteckAusText expects. A frame at 10, 20.5 with the size 800 by 600 becomes
    // "{{10, 20.5}, {800, 600}}".
    const auto zahl = [](double v) {
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    };
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(zahl(r.x()), zahl(r.y()), zahl(r.width()), zahl(r.height()));
}

std::optional<QRectF> Datenmodell::rechteckAusText(const QString& text) {
    // The first four numbers in order, whatever stands between them.
    double zahlen[4];
    int anzahl = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && anzahl < 4;) {
        qsizetype j = i;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) ++j;
        const qsizetype ziffernAnfang = j;
        while (j < n && text[j].isDigit()) ++j;
        if (j < n && text[j] == QLatin1Char('.')) {
            ++j;
            while (j < n && text[j].isDigit()) ++j;
        }
        // No digit was found, at most a sign or a lone point. At least one character is passed
        // over so that the loop gets on; the braces, commas and spaces of the stored form end up
        // here.
        if (j == ziffernAnfang ||
            (j == ziffernAnfang + 1 && text[ziffernAnfang] == QLatin1Char('.'))) {
            i = std::max(i + 1, j);
            continue;
        }
        if (j < n && (text[j] == QLatin1Char('e') || text[j] == QLatin1Char('E'))) {
            // An exponent counts only with a digit behind it: "1e3" is one number, while "5em"
            // gives 5 and its letters are skipped.
            qsizetype k = j + 1;
            if (k < n && (text[k] == QLatin1Char('-') || text[k] == QLatin1Char('+'))) ++k;
            if (k < n && text[k].isDigit()) {
                while (k < n && text[k].isDigit()) ++k;
                j = k;
            }
        }
        bool ok = false;
        const double wert = QStringView(text).mid(i, j - i).toDouble(&ok);
        // A number too large for a double, such as 1e999, makes the whole text unusable and not
        // just this one value.
        if (!ok || !std::isfinite(wert)) return std::nullopt;
        zahlen[anzahl++] = wert;
        i = j;
    }
    // With fewer than four numbers there is no frame, and lesenInneresArchiv keeps the start
    // value. Anything after the fourth number is not looked at.
    if (anzahl < 4) return std::nullopt;
    return QRectF(zahlen[0], zahlen[1], zahlen[2], zahlen[3]);
}

QRectF Datenmodell::rechteck(Fenster fenster) const {
    std::lock_guard lock(sperre_);
    return rechtecke_[std::size_t(fenster)];
}

void Datenmodell::setRechteck(Fenster fenster, const QRectF& r) {
    std::lock_guard lock(sperre_);
    rechtecke_[std::size_t(fenster)] = r;
}

// ---- Other fields ----

QList<QStringList> Datenmodell::mitarbeiterauswahlFTP() const {
    // The value is copied while the lock is held, so the caller can go on using it when another
    // thread sets a new one. The getters below work the same way.
    std::lock_guard lock(sperre_);
    return mitarbeiterauswahlFTP_;
}

void Datenmodell::setMitarbeiterauswahlFTP(const QList<QStringList>& zeilen) {
    std::lock_guard lock(sperre_);
    mitarbeiterauswahlFTP_ = zeilen;
}

QString Datenmodell::csvImportTrennzeichen() const {
    std::lock_guard lock(sperre_);
    return csvImportTrennzeichen_;
}

void Datenmodell::setCsvImportTrennzeichen(const QString& trennzeichen) {
    std::lock_guard lock(sperre_);
    csvImportTrennzeichen_ = trennzeichen;
}

std::optional<QDateTime> Datenmodell::letzteArchivzusammenfassung() const {
    std::lock_guard lock(sperre_);
    return letzteArchivzusammenfassung_;
}

void Datenmodell::setLetzteArchivzusammenfassung(const std::optional<QDateTime>& datum) {
    std::lock_guard lock(sperre_);
    letzteArchivzusammenfassung_ = datum;
}

std::optional<QDateTime> Datenmodell::appAktualisierungLetztePruefung() const {
    std::lock_guard lock(sperre_);
    return appAktualisierungLetztePruefung_;
}

void Datenmodell::setAppAktualisierungLetztePruefung(const std::optional<QDateTime>& datum) {
    std::lock_guard lock(sperre_);
    appAktualisierungLetztePruefung_ = datum;
}

QString Datenmodell::appAktualisierungURL() const {
    std::lock_guard lock(sperre_);
    return appAktualisierungURL_;
}
void Datenmodell::setAppAktualisierungURL(const QString& url) {
    std::lock_guard lock(sperre_);
    appAktualisierungURL_ = url;
}
QString Datenmodell::appAktualisierungSchluesseldatei() const {
    std::lock_guard lock(sperre_);
    return appAktualisierungSchluesseldatei_;
}
void Datenmodell::setAppAktualisierungSchluesseldatei(const QString& pfad) {
    std::lock_guard lock(sperre_);
    appAktualisierungSchluesseldatei_ = pfad;
}
QString Datenmodell::appAktualisierungFingerabdruck() const {
    std::lock_guard lock(sperre_);
    return appAktualisierungFingerabdruck_;
}
void Datenmodell::setAppAktualisierungFingerabdruck(const QString& fingerabdruck) {
    std::lock_guard lock(sperre_);
    appAktualisierungFingerabdruck_ = fingerabdruck;
}

QString Datenmodell::kontaktePfad() const {
    std::lock_guard lock(sperre_);
    // The default is asked for at each call and not stored. kontaktePfad_ stays empty, and the
    // archive stores it empty, so a later start asks for the default again.
    return kontaktePfad_.isEmpty() ? VCard::defaultPath() : kontaktePfad_;
}
void Datenmodell::setKontaktePfad(const QString& pfad) {
    std::lock_guard lock(sperre_);
    kontaktePfad_ = pfad;
}

std::shared_ptr<Applikationskonfiguration> Datenmodell::aktiveApplikation() const {
    std::lock_guard lock(sperre_);
    return aktiveApplikation_;
}

void Datenmodell::setAktiveApplikation(std::shared_ptr<Applikationskonfiguration> applikation) {
    // Outside the lock: the preparation makes other configurations active meanwhile.
    // Set and run on the main thread only.
    if (applikation && QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread() &&
        vorbereitungAktivierung_)
        vorbereitungAktivierung_(applikation);
    std::lock_guard lock(sperre_);
    // The former configuration moves into the parameter and is released after the lock, so its
    // destructor, if this was the last owner, does not run under sperre_.
    std::swap(aktiveApplikation_, applikation);
}

std::shared_ptr<DatenmodellApplikation> Datenmodell::aktivesModell() const {
    // The local pointer keeps the configuration alive while its model is fetched, even if another
    // one becomes active meanwhile. Without an active configuration the result is nullptr, which
    // aktuellerBericht passes on.
    const auto applikation = aktiveApplikation();
    return applikation ? applikation->datenmodell() : nullptr;
}

std::shared_ptr<Stundenbericht> Datenmodell::aktuellerBericht() const {
    const auto modell = aktivesModell();
    return modell ? modell->aktuellerBericht() : nullptr;
}

void Datenmodell::setVorbereitungAktivierung(Vorbereitung vorbereitung) {
    vorbereitungAktivierung_ = std::move(vorbereitung);
}
