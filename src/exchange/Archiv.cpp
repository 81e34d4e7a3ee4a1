#include "exchange/Archiv.h"

#include <fcntl.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThreadPool>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "exchange/ArchivSuchfilter.h"
#include "exchange/Archivdatei.h"
#include "exchange/Archivindex.h"
#include "exchange/Archivordner.h"
#include "exchange/BerichtXML.h"
#include "exchange/BerichtXMLSchnellleser.h"
#include "platform/Logging.h"
#include "platform/NumberText.h"
#include "platform/Utf8Kuerzung.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"

namespace {

const QString kPdf = QStringLiteral(".pdf");
const QString kNichtVersendet = QStringLiteral(".NV.pdf");
const QString kNichtVersendetGedruckt = QStringLiteral(".NV-D.pdf");
const QString kVersendet = QStringLiteral(".pdf");
const QString kVersendetGedruckt = QStringLiteral(".D.pdf");
const QString kIntern = QStringLiteral(".int.pdf");
const QString kInternGedruckt = QStringLiteral(".int-D.pdf");
const QString kFTP = QStringLiteral(".ftp.pdf");
const QString kFTPGedruckt = QStringLiteral(".ftp-D.pdf");

// The state suffixes before ".pdf", as entferneSuffix strips them.
const std::array<QString, 7> kZustandssuffixe = {QStringLiteral(".NV"),    QStringLiteral(".NV-D"),
                                                 QStringLiteral(".D"),     QStringLiteral(".int"),
                                                 QStringLiteral(".int-D"), QStringLiteral(".ftp"),
                                                 QStringLiteral(".ftp-D")};

// A base is taken when any of these exists: the PDF in any state and both siblings.
const std::array<QString, 10> kBelegendeEndungen = {kNichtVersendet,
                                                    kVersendet,
                                                    kVersendetGedruckt,
                                                    kNichtVersendetGedruckt,
                                                    kIntern,
                                                    kInternGedruckt,
                                                    kFTP,
                                                    kFTPGedruckt,
                                                    QStringLiteral(".xml"),
                                                    QStringLiteral(".csv")};

// A placeholder changed this shortly before a deletion began may belong to a reservation
// still in flight (file times lag the clock a little).
constexpr qint64 kJungerPlatzhalterMs = 2000;

const QString kKeinAdressat = QStringLiteral("Kein Adressat");

// A single path component that names an entry of a folder, not the folder or its parent.
bool einzelneKomponente(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// An entry exists, also when it is a symbolic link whose target is missing.
bool eintragVorhanden(const QString& pfad) {
    const QFileInfo info(pfad);
    return info.exists() || info.isSymLink();
}

QString ohneSteuerzeichen(const QString& text) {
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control) ergebnis += c;
    return ergebnis;
}

// A name of dots only would name the folder itself or its parent (or a hidden entry).
QString ohneReinePunkte(const QString& name) {
    if (!name.isEmpty() &&
        std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QLatin1Char('.'); }))
        return QString(name.size(), QLatin1Char('-'));
    return name;
}

// The first line of an invoice address and the like, as a client folder name: cut to what a
// folder name may hold, at a character boundary.
QString bereinigterAuftraggeber(const QString& auftraggeber) {
    QString name = ohneSteuerzeichen(auftraggeber).trimmed();
    name = Archiv::stringToDateiname(name);
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    name = Utf8Kuerzung::gekuerzt(name, Datenmodell::maximaleNamenslaenge).trimmed();
    if (name.isEmpty()) name = kKeinAdressat;
    return ohneReinePunkte(name);
}

QString heutigerDatumstext() {
    return Datenmodell::stringFromDate(QDateTime::currentDateTime()).value_or(QString());
}

// A date text as the date part of a base name.
QString bereinigterDatumstext(const QString& datumstring) {
    QString text = Archiv::stringToDateiname(ohneSteuerzeichen(datumstring));
    text.replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (text.trimmed().isEmpty()) text = Archiv::stringToDateiname(heutigerDatumstext());
    return ohneReinePunkte(text);
}

// The date of the date part of a base name. Names made where the short date holds "/" carry
// "-" in its place; both forms read back.
std::optional<QDate> datumAusNamensteil(const QString& teil) {
    if (auto datum = Datenmodell::dateFromString(teil)) return datum->date();
    if (teil.contains(QLatin1Char('-'))) {
        QString mitSchraegstrich = teil;
        mitSchraegstrich.replace(QLatin1Char('-'), QLatin1Char('/'));
        if (auto datum = Datenmodell::dateFromString(mitSchraegstrich)) return datum->date();
    }
    return std::nullopt;
}

struct Namensschluessel {
    std::optional<QDate> datum;
    qint32 index = 0;
};

// The base of an archive file name (entferneSuffix) as a view of the name.
QStringView basisVon(const QString& dateiname) {
    if (!dateiname.endsWith(kPdf)) return dateiname;
    QStringView basis = QStringView(dateiname).chopped(kPdf.size());
    for (const QString& suffix : kZustandssuffixe) {
        if (basis.endsWith(suffix)) {
            basis.chop(suffix.size());
            break;
        }
    }
    return basis;
}

// gelesen keeps the dates of date parts already read (many names share one date).
Namensschluessel namensschluessel(const QString& dateiname,
                                  QHash<QString, std::optional<QDate>>* gelesen = nullptr) {
    const QStringView basis = basisVon(dateiname);
    const qsizetype trenner = basis.indexOf(QLatin1Char('_'));
    Namensschluessel schluessel;
    if (trenner >= 0) schluessel.index = NumberText::intValue(basis.mid(trenner + 1));
    const QString datumsteil = (trenner >= 0 ? basis.left(trenner) : basis).toString();
    if (!gelesen) {
        schluessel.datum = datumAusNamensteil(datumsteil);
    } else {
        auto it = gelesen->constFind(datumsteil);
        if (it == gelesen->constEnd())
            it = gelesen->insert(datumsteil, datumAusNamensteil(datumsteil));
        schluessel.datum = *it;
    }
    return schluessel;
}

// A total order: names whose date does not read back come first, then by date; the index
// decides within one date.
std::weak_ordering vergleiche(const Namensschluessel& a, const Namensschluessel& b) {
    if (a.datum.has_value() != b.datum.has_value())
        return a.datum.has_value() ? std::weak_ordering::greater : std::weak_ordering::less;
    if (a.datum && *a.datum != *b.datum)
        return *a.datum < *b.datum ? std::weak_ordering::less : std::weak_ordering::greater;
    return a.index <=> b.index;
}

// Whether a file the archive finds without a PDF is one of its own: the XML or CSV sibling
// of a base of the archive's form (a date text, optionally "_" and an index).
bool eigeneGeschwisterdatei(const QFileInfo& info) {
    if (!info.isFile() || info.isSymLink()) return false;
    const QString name = info.fileName();
    if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".csv")))
        return false;
    const QString basis = name.chopped(4);
    const qsizetype trenner = basis.indexOf(QLatin1Char('_'));
    if (trenner >= 0) {
        const QString index = basis.mid(trenner + 1);
        if (index.isEmpty() ||
            !std::all_of(index.cbegin(), index.cend(), [](QChar c) { return c.isDigit(); }))
            return false;
    }
    return datumAusNamensteil(trenner >= 0 ? basis.left(trenner) : basis).has_value();
}

// What one reading of a report XML yields for the listing and the search.
struct XMLLesung {
    std::optional<QString> berichtNr;
    std::optional<QString> berichtNrOrig;
    bool sucheErfolgreich = false;
    bool fehler = false;
    // Taken into the index (its texts then answer searches of this file).
    bool indiziert = false;
    qint64 zeile = 0;
    QString fehlertext;
};

// What the listing and the search take from each element text (BerichtXML::leseElementtexte):
// the report's numbers, and texte (optional) collects every text the search compares, for the
// index. False at the first hit of the search text, which ends the reading.
struct Textauswertung {
    const QString* suchtext;
    XMLLesung& lesung;
    QString* texte;

    template <class Name>
    bool operator()(Name name, QStringView text) const {
        if (name == QLatin1String("berichtNr"))
            lesung.berichtNr = text.toString();
        else if (name == QLatin1String("berichtNrOrig"))
            lesung.berichtNrOrig = text.toString();
        if (texte) Archivindex::sammleText(*texte, text);
        if (suchtext && text.contains(*suchtext, Qt::CaseInsensitive)) {
            lesung.sucheErfolgreich = true;
            return false;
        }
        return true;
    }
};

void leseXML(QXmlStreamReader& leser, const QString* suchtext, XMLLesung& lesung,
             QString* texte = nullptr) {
    BerichtXML::leseElementtexte(leser, Textauswertung{suchtext, lesung, texte});
    if (leser.hasError()) {
        lesung.fehler = true;
        lesung.zeile = leser.lineNumber();
        lesung.fehlertext = leser.errorString();
    }
}

// leseXML over a whole document with BerichtXMLSchnellleser, the same results; false (lesung
// and texte untouched) for a document that reader leaves to QXmlStreamReader.
bool leseXMLSchnell(QByteArrayView inhalt, const QString* suchtext, XMLLesung& lesung,
                    QString* texte = nullptr) {
    thread_local BerichtXMLSchnellleser leser;
    XMLLesung ergebnis;
    const qsizetype textanfang = texte ? texte->size() : 0;
    const Textauswertung auswertung{suchtext, ergebnis, texte};
    bool weiter = true;
    // QXmlStreamReader stops at the hit; the rest is only checked here.
    const auto blatt = [&](QLatin1String name, QStringView text) {
        if (weiter) weiter = auswertung(name, text);
    };
    if (!leser.lesen(inhalt, blatt)) {
        if (texte) texte->truncate(textanfang);
        return false;
    }
    lesung.berichtNr = std::move(ergebnis.berichtNr);
    lesung.berichtNrOrig = std::move(ergebnis.berichtNrOrig);
    lesung.sucheErfolgreich = ergebnis.sucheErfolgreich;
    return true;
}

void protokolliereFehler(const QString& pfad, const XMLLesung& lesung) {
    qCWarning(lcExchange).noquote() << QStringLiteral("XMLParser (%1:%2): %3")
                                           .arg(pfad)
                                           .arg(lesung.zeile)
                                           .arg(lesung.fehlertext);
}

XMLLesung leseXMLDatei(const QString& pfad, const QString* suchtext, QString* texte = nullptr) {
    XMLLesung lesung;
    QFile datei;
    if (!Archivdatei::oeffnen(datei, pfad, lesung.fehlertext)) {
        lesung.fehler = true;
        return lesung;
    }
    if (datei.size() > ArchivSuchfilter::kGroessteVorpruefung) {
        QXmlStreamReader leser(&datei);
        leseXML(leser, suchtext, lesung, texte);
        return lesung;
    }
    // Reports are small: read at once, and nearly all of them the fast way.
    QByteArray inhalt = datei.readAll();
    if (leseXMLSchnell(inhalt, suchtext, lesung, texte)) return lesung;
    QBuffer puffer(&inhalt);
    puffer.open(QIODevice::ReadOnly);
    QXmlStreamReader leser(&puffer);
    leseXML(leser, suchtext, lesung, texte);
    return lesung;
}

// A report XML as the listing needs it: looked at by its name in the folder open as ordnerFd
// (or as a path with AT_FDCWD), its numbers from the index while the file is as it was read,
// otherwise read from the file (with every text the search compares, for the index).
struct XMLZugriff {
    XMLZugriff(Archivindex* i, const QString& a, QString name, QString pfad, int fd = AT_FDCWD)
        : idx(i),
          auftraggeber(a),
          xmlName(std::move(name)),
          xmlPfad(std::move(pfad)),
          ordnerFd(fd) {}

    Archivindex* idx;
    const QString& auftraggeber;
    QString xmlName;
    QString xmlPfad;
    int ordnerFd;
    std::optional<Archivindex::Stand> stand;
    XMLLesung lesung;
    QString gesammelt;
    std::optional<QByteArray> indextexte;
    // The file still was as stand says once read.
    bool unveraendert = false;

    const QString& statName() const { return ordnerFd == AT_FDCWD ? xmlPfad : xmlName; }
    // True when the index answered.
    bool ausIndex() {
        stand = idx ? Archivindex::Stand::von(ordnerFd, statName()) : std::nullopt;
        if (!stand) return false;
        const auto e = idx->eintrag(auftraggeber, xmlName, *stand);
        if (!e) return false;
        lesung.berichtNr = e->berichtNr;
        lesung.berichtNrOrig = e->berichtNrOrig;
        return true;
    }
    // Touches neither the index nor the archive: may run on a helper thread. Only what was
    // read from the file as it still is goes into the index; checked and converted here, not
    // where the index is written.
    void lesen() {
        lesung = leseXMLDatei(xmlPfad, nullptr, stand ? &gesammelt : nullptr);
        unveraendert =
            stand && !lesung.fehler && Archivindex::Stand::von(ordnerFd, statName()) == stand;
        if (unveraendert) indextexte = Archivindex::indextexte(gesammelt);
        gesammelt.clear();
    }
    void aufnehmen() {
        if (lesung.fehler) {
            protokolliereFehler(xmlPfad, lesung);
        } else if (unveraendert) {
            idx->aufnehmen(auftraggeber, xmlName, {*stand, lesung.berichtNr, lesung.berichtNrOrig},
                           indextexte);
            lesung.indiziert = true;
        }
        indextexte.reset();
    }
};

XMLLesung leseMitIndex(Archivindex* idx, const QString& auftraggeber, const QString& xmlName,
                       const QString& xmlPfad) {
    XMLZugriff z(idx, auftraggeber, xmlName, xmlPfad);
    if (!z.ausIndex()) {
        z.lesen();
        z.aufnehmen();
    }
    return z.lesung;
}

// Helper threads of the listings, kept between folders: starting threads for each folder of
// a few dozen reports took a good part of the first listing's time.
QThreadPool& helferpool() {
    static QThreadPool pool;
    static const bool eingerichtet = [] {
        pool.setMaxThreadCount(3);
        return true;
    }();
    (void)eingerichtet;
    return pool;
}

// Runs arbeit(i) for every i below n on up to four threads (this one among them), and
// danach(i) on this thread in the order of i, each as soon as its arbeit is done.
void parallel(qsizetype n, const std::function<void(qsizetype)>& arbeit,
              const std::function<void(qsizetype)>& danach) {
    const qsizetype threads =
        std::min<qsizetype>({4, qsizetype(std::max(1U, std::thread::hardware_concurrency())), n});
    if (threads <= 1) {
        for (qsizetype i = 0; i < n; ++i) {
            arbeit(i);
            danach(i);
        }
        return;
    }
    // A helper may start after all is done (its pool busy elsewhere): it then finds nothing
    // left to take and touches only this shared state, never arbeit.
    struct Stand {
        explicit Stand(qsizetype anzahl) : fertig(static_cast<size_t>(anzahl)) {}
        std::atomic<qsizetype> naechster{0};
        std::vector<std::atomic<bool>> fertig;
        std::mutex sperre;
        std::exception_ptr fehler;
    };
    const auto stand = std::make_shared<Stand>(n);
    const auto eines = [n, &arbeit](Stand& st) {
        const qsizetype i = st.naechster++;
        if (i >= n) return false;
        try {
            arbeit(i);
        } catch (...) {
            std::lock_guard lock(st.sperre);
            if (!st.fehler) st.fehler = std::current_exception();
        }
        st.fertig[size_t(i)].store(true, std::memory_order_release);
        st.fertig[size_t(i)].notify_one();
        return true;
    };
    for (qsizetype t = 1; t < threads; ++t)
        helferpool().start([stand, eines] {
            while (eines(*stand)) {
            }
        });
    // This thread works as well, and takes each result in turn once it is there.
    try {
        for (qsizetype genommen = 0; genommen < n;) {
            std::atomic<bool>& da = stand->fertig[size_t(genommen)];
            if (da.load(std::memory_order_acquire))
                danach(genommen++);
            else if (!eines(*stand))
                da.wait(false, std::memory_order_acquire);
        }
    } catch (...) {
        // No helper may still be at work on the caller's data once this returns.
        const qsizetype genommen = std::min(stand->naechster.exchange(n), n);
        for (qsizetype i = 0; i < genommen; ++i)
            stand->fertig[size_t(i)].wait(false, std::memory_order_acquire);
        throw;
    }
    std::lock_guard lock(stand->sperre);
    if (stand->fehler) std::rethrow_exception(stand->fehler);
}

// The PDF name of the entry an earlier, unfinished attempt to archive the report left in the
// client folder: its PDF not sent and not printed, or not written at all (only its XML is
// there), and its XML naming the report's numbers. Printed and sent entries are records of
// their own and never taken. The latest in date order when there are several.
std::optional<QString> unversendeterVersuch(const QString& ordner, const QString& berichtNr,
                                            qint32 berichtNrOrig) {
    const Archivordner geoeffnet(ordner);
    if (!geoeffnet.offen()) return std::nullopt;
    const QStringList namen = geoeffnet.namen();
    QSet<QString> mitXML;
    QHash<QString, int> pdfs;
    QSet<QString> nichtVersendet;
    for (const QString& name : namen) {
        if (name.endsWith(QLatin1String(".xml"))) {
            mitXML.insert(name.chopped(4));
        } else if (name.endsWith(kPdf)) {
            const QString basis = basisVon(name).toString();
            ++pdfs[basis];
            if (name.endsWith(kNichtVersendet)) nichtVersendet.insert(basis);
        }
    }
    std::optional<QString> gefunden;
    for (const QString& basis : std::as_const(mitXML)) {
        const int anzahl = pdfs.value(basis);
        if (anzahl > 1 || (anzahl == 1 && !nichtVersendet.contains(basis))) continue;
        const QString name = basis + kNichtVersendet;
        const XMLLesung lesung =
            leseXMLDatei(ordner + QLatin1Char('/') + basis + QStringLiteral(".xml"), nullptr);
        if (lesung.fehler || lesung.berichtNr != berichtNr || !lesung.berichtNrOrig ||
            NumberText::intValue(*lesung.berichtNrOrig) != berichtNrOrig)
            continue;
        if (!gefunden || vergleiche(namensschluessel(*gefunden), namensschluessel(name)) < 0)
            gefunden = name;
    }
    return gefunden;
}

}  // namespace

Archiv::Archiv(const QString& konfigurationsordner) : konfigurationsordner_(konfigurationsordner) {}

Archiv::Archiv(Applikationskonfiguration* applikationskonfiguration)
    : applikationskonfiguration_(applikationskonfiguration) {}

Archiv::~Archiv() = default;

QString Archiv::konfigurationsordner() const {
    // A configuration's archive follows its folder when the user moves it.
    return applikationskonfiguration_ ? applikationskonfiguration_->pfad() : konfigurationsordner_;
}

std::shared_ptr<Archiv> Archiv::nebenarchiv() {
    // A configuration whose folder moved gets a new one there.
    const QString ordner = konfigurationsordner();
    if (!nebenarchiv_ || nebenarchiv_->konfigurationsordner() != ordner)
        nebenarchiv_ = std::make_shared<Archiv>(ordner);
    return nebenarchiv_;
}

// ---- Paths and names ----

QString Archiv::getPfad() const {
    // A configuration without a folder has no archive (and never one at the root).
    const QString ordner = konfigurationsordner();
    return ordner.isEmpty() ? QString() : ordner + QStringLiteral("/Archiv");
}

QString Archiv::getPfad(const QString& auftraggeber) const {
    const QString archiv = getPfad();
    return archiv.isEmpty() ? QString() : archiv + QLatin1Char('/') + auftraggeber;
}

// Creates the archive folder and the client folder where missing, but never the
// configuration folder: a configuration whose folder is gone (an unmounted share) gets none.
bool Archiv::auftraggeberordnerAnlegen(const QString& auftraggeber) const {
    const QString konfiguration = konfigurationsordner();
    if (konfiguration.isEmpty() || !QFileInfo(konfiguration).isDir()) return false;
    for (const QString& ordner : {getPfad(), getPfad(auftraggeber)}) {
        const QFileInfo info(ordner);
        if (info.isDir()) continue;
        if (!QDir().mkdir(ordner) && !QFileInfo(ordner).isDir()) return false;
    }
    return true;
}

std::optional<QString> Archiv::auftraggeberordner(const QString& auftraggeber) const {
    if (!einzelneKomponente(auftraggeber)) return std::nullopt;
    const QString ordner = getPfad(auftraggeber);
    const QFileInfo info(ordner);
    if (!info.isDir() || info.isSymLink()) return std::nullopt;
    const QString archiv = QFileInfo(getPfad()).canonicalFilePath();
    if (archiv.isEmpty() || info.canonicalFilePath() != archiv + QLatin1Char('/') + auftraggeber)
        return std::nullopt;
    return ordner;
}

std::optional<QString> Archiv::eintragspfad(const QString& auftraggeber,
                                            const QString& dateiname) const {
    if (!einzelneKomponente(dateiname)) return std::nullopt;
    const auto ordner = auftraggeberordner(auftraggeber);
    if (!ordner) return std::nullopt;
    return *ordner + QLatin1Char('/') + dateiname;
}

std::optional<QString> Archiv::getDateipfad(const QString& auftraggeber,
                                            const QString& dateiname) const {
    if (!einzelneKomponente(dateiname)) return std::nullopt;
    const auto ordner = auftraggeberordner(auftraggeber);
    return ordner ? getDateipfadIn(*ordner, dateiname) : std::nullopt;
}

std::optional<QString> Archiv::getDateipfadIn(const QString& geprueft, const QString& dateiname) {
    if (!einzelneKomponente(dateiname)) return std::nullopt;
    const QString pfad = geprueft + QLatin1Char('/') + dateiname;
    // A link, folder or device planted under a report's name is neither written nor read.
    if (eintragVorhanden(pfad) && !Archivdatei::istDatei(pfad)) return std::nullopt;
    return pfad;
}

QString Archiv::stringToDateiname(const QString& name) {
    QString form = name;
    return form.replace(QLatin1Char('/'), QLatin1Char('-'));
}

QString Archiv::getXMLName(const QString& dateiname) {
    return basisVon(dateiname) + QStringLiteral(".xml");
}

QString Archiv::getCSVName(const QString& dateiname) {
    return basisVon(dateiname) + QStringLiteral(".csv");
}

bool Archiv::xmlVorhanden(const QString& dateiname, const QString& auftraggeber) const {
    const auto pfad = getDateipfad(auftraggeber, getXMLName(dateiname));
    return pfad && Archivdatei::istDatei(*pfad);
}

bool Archiv::csvVorhanden(const QString& dateiname, const QString& auftraggeber) const {
    const auto pfad = getDateipfad(auftraggeber, getCSVName(dateiname));
    return pfad && Archivdatei::istDatei(*pfad);
}

QString Archiv::entferneSuffix(const QString& dateiname) {
    const QStringView basis = basisVon(dateiname);
    return basis.size() == dateiname.size() ? dateiname : basis.toString();
}

QString Archiv::entferneSuffixUndIndex(const QString& dateiname) {
    const QString basis = entferneSuffix(dateiname);
    const qsizetype trenner = basis.indexOf(QLatin1Char('_'));
    return trenner >= 0 ? basis.left(trenner) : basis;
}

QString Archiv::uebernahmeSuffix(const QString& dateiname, const QString& zieldateiname) {
    const QString basis = entferneSuffix(dateiname);
    return entferneSuffix(zieldateiname) + dateiname.mid(basis.size());
}

// ---- Reservation ----

std::optional<QString> Archiv::neuerStundenzettel(QString& auftraggeber) {
    return neuerStundenzettel(auftraggeber, std::optional<QDateTime>(QDateTime::currentDateTime()));
}

std::optional<QString> Archiv::neuerStundenzettel(QString& auftraggeber,
                                                  const std::optional<QDateTime>& datum) {
    const auto text = Datenmodell::stringFromDate(datum);
    return neuerStundenzettel(auftraggeber, text ? *text : heutigerDatumstext());
}

std::optional<QString> Archiv::neuerStundenzettel(QString& auftraggeber,
                                                  const QString& datumstring) {
    std::unique_lock sperre(lock_, std::defer_lock);
    if (!sperre.try_lock_for(sperrfrist_)) return std::nullopt;

    auftraggeber = bereinigterAuftraggeber(auftraggeber);
    const QString datumstext = bereinigterDatumstext(datumstring);

    if (!auftraggeberordnerAnlegen(auftraggeber)) return std::nullopt;
    const auto ordner = auftraggeberordner(auftraggeber);
    if (!ordner) return std::nullopt;

    // Only this client's listing changes.
    alsVeraltetMarkieren(auftraggeber);

    QSet<QString>& reserviert = reservierungen_[auftraggeber];
    Belegung& belegung = belegungKennen(auftraggeber, *ordner);

    const QString basisPfad = *ordner + QLatin1Char('/');
    qint64& naechster = belegung.naechsterIndex[datumstext];
    for (qint64 i = std::max<qint64>(naechster, 1); i <= std::numeric_limits<qint32>::max(); ++i) {
        const QString basis =
            i == 1 ? datumstext : datumstext + QLatin1Char('_') + QString::number(i);
        if (belegung.belegt.contains(basis) || reserviert.contains(basis)) continue;
        // What the listing knows may be old: a file made behind the archive's back since
        // takes its base all the same.
        const bool vorhanden = std::any_of(
            kBelegendeEndungen.cbegin(), kBelegendeEndungen.cend(),
            [&](const QString& endung) { return eintragVorhanden(basisPfad + basis + endung); });
        if (vorhanden) {
            belegung.belegt.insert(basis);
            continue;
        }
        // The empty XML holds the base until the caller writes the report over it. NewOnly
        // neither replaces an entry nor follows a link.
        QFile platzhalter(basisPfad + basis + QStringLiteral(".xml"));
        if (!platzhalter.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Another writer took it just now; anything else is a failure of the folder.
            if (!eintragVorhanden(platzhalter.fileName())) break;
            belegung.belegt.insert(basis);
            continue;
        }
        platzhalter.close();
        reserviert.insert(basis);
        belegung.belegt.insert(basis);
        naechster = i + 1;
        return basis + kNichtVersendet;
    }
    if (reserviert.isEmpty()) reservierungen_.remove(auftraggeber);
    return std::nullopt;
}

std::optional<QString> Archiv::stundenzettelFuerBericht(QString& auftraggeber,
                                                        const QString& berichtNr,
                                                        qint32 berichtNrOrig) {
    std::unique_lock sperre(lock_, std::defer_lock);
    if (!sperre.try_lock_for(sperrfrist_)) return std::nullopt;
    if (!berichtNr.isEmpty()) {
        const QString bereinigt = bereinigterAuftraggeber(auftraggeber);
        const auto ordner = auftraggeberordner(bereinigt);
        if (const auto name =
                ordner ? unversendeterVersuch(*ordner, berichtNr, berichtNrOrig) : std::nullopt) {
            auftraggeber = bereinigt;
            alsVeraltetMarkieren(bereinigt);
            // Its PDF may not be there yet: the base stays taken meanwhile.
            reservierungen_[bereinigt].insert(entferneSuffix(*name));
            return name;
        }
    }
    return neuerStundenzettel(auftraggeber);
}

// With the lock held. The bases that files of the client folder take, from one listing of
// the folder after the archive was created, invalidated, or a report of the client deleted;
// later reservations add theirs, so that a reservation costs the same however many reports
// the client has.
Archiv::Belegung& Archiv::belegungKennen(const QString& auftraggeber, const QString& ordner) {
    const quint64 stand = invalidierungen_.load();
    auto it = belegungen_.find(auftraggeber);
    if (it != belegungen_.end() && it->stand == stand) return *it;

    Belegung belegung;
    belegung.stand = stand;
    QSet<QString>& reserviert = reservierungen_[auftraggeber];
    QSet<QString> mitPdf;
    const QStringList eintraege = QDir(ordner).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    belegung.belegt.reserve(eintraege.size());
    for (const QString& name : eintraege) {
        for (const QString& endung : kBelegendeEndungen) {
            if (!name.endsWith(endung)) continue;
            const QString basis = name.chopped(endung.size());
            belegung.belegt.insert(basis);
            if (endung.endsWith(kPdf) && reserviert.contains(basis)) mitPdf.insert(basis);
        }
    }
    // A reservation is done once its PDF is there; until then its base stays taken, also
    // when its placeholder has gone meanwhile.
    for (const QString& basis : std::as_const(mitPdf)) reserviert.remove(basis);
    return *belegungen_.insert(auftraggeber, std::move(belegung));
}

// With the lock held: reservations whose PDF is there are done.
void Archiv::erledigteReservierungenEntfernen(const QString& auftraggeber, const QString& ordner) {
    const auto it = reservierungen_.find(auftraggeber);
    if (it == reservierungen_.end()) return;
    it->removeIf([&](const QString& basis) {
        return std::any_of(kBelegendeEndungen.cbegin(), kBelegendeEndungen.cend(),
                           [&](const QString& endung) {
                               return endung.endsWith(kPdf) &&
                                      eintragVorhanden(ordner + QLatin1Char('/') + basis + endung);
                           });
    });
    if (it->isEmpty()) reservierungen_.erase(it);
}

QString Archiv::auftraggeberordnername(const QString& auftraggeber) {
    return bereinigterAuftraggeber(auftraggeber);
}

bool Archiv::unterSperre(const std::function<void()>& arbeit) {
    std::unique_lock sperre(lock_, std::defer_lock);
    if (!sperre.try_lock_for(sperrfrist_)) return false;
    arbeit();
    return true;
}

// ---- States ----

bool Archiv::istNichtVersendet(const QString& dateiname) {
    return dateiname.endsWith(kNichtVersendet) || dateiname.endsWith(kNichtVersendetGedruckt);
}

bool Archiv::istVersendetIntern(const QString& dateiname) {
    return dateiname.endsWith(kIntern) || dateiname.endsWith(kInternGedruckt);
}

bool Archiv::istVersendetFTP(const QString& dateiname) {
    return dateiname.endsWith(kFTP) || dateiname.endsWith(kFTPGedruckt);
}

bool Archiv::istVersendet(const QString& dateiname) {
    return dateiname.endsWith(kVersendet) && !istNichtVersendet(dateiname) &&
           !istVersendetIntern(dateiname) && !istVersendetFTP(dateiname);
}

bool Archiv::istGedruckt(const QString& dateiname) {
    return dateiname.endsWith(kVersendetGedruckt) || dateiname.endsWith(kNichtVersendetGedruckt) ||
           dateiname.endsWith(kInternGedruckt) || dateiname.endsWith(kFTPGedruckt);
}

std::optional<QString> Archiv::versendungStundenzettel(const QString& dateiname,
                                                       const QString& auftraggeber) {
    if (istVersendet(dateiname)) return dateiname;
    return zustandswechsel(
        dateiname, auftraggeber,
        entferneSuffix(dateiname) + (istGedruckt(dateiname) ? kVersendetGedruckt : kVersendet));
}

std::optional<QString> Archiv::versendungStundenzettelIntern(const QString& dateiname,
                                                             const QString& auftraggeber) {
    if (istVersendetIntern(dateiname)) return dateiname;
    return zustandswechsel(
        dateiname, auftraggeber,
        entferneSuffix(dateiname) + (istGedruckt(dateiname) ? kInternGedruckt : kIntern));
}

std::optional<QString> Archiv::versendungStundenzettelFTP(const QString& dateiname,
                                                          const QString& auftraggeber) {
    if (istVersendetFTP(dateiname)) return dateiname;
    return zustandswechsel(
        dateiname, auftraggeber,
        entferneSuffix(dateiname) + (istGedruckt(dateiname) ? kFTPGedruckt : kFTP));
}

std::optional<QString> Archiv::druckStundenzettel(const QString& dateiname,
                                                  const QString& auftraggeber) {
    if (istGedruckt(dateiname)) return dateiname;
    const QString& endung = istNichtVersendet(dateiname)    ? kNichtVersendetGedruckt
                            : istVersendetIntern(dateiname) ? kInternGedruckt
                            : istVersendetFTP(dateiname)    ? kFTPGedruckt
                                                            : kVersendetGedruckt;
    return zustandswechsel(dateiname, auftraggeber, entferneSuffix(dateiname) + endung);
}

std::optional<QString> Archiv::zustandswechsel(const QString& dateiname,
                                               const QString& auftraggeber,
                                               const QString& neuerName) {
    if (!einzelneKomponente(auftraggeber)) return std::nullopt;
    alsVeraltetMarkieren(auftraggeber);
    // Renaming moves a link itself, never its target.
    const auto alt = eintragspfad(auftraggeber, dateiname);
    const auto neu = eintragspfad(auftraggeber, neuerName);
    if (!alt || !neu || eintragVorhanden(*neu)) return std::nullopt;
    if (!QFile::rename(*alt, *neu)) return std::nullopt;
    return neuerName;
}

// ---- Deletion ----

bool Archiv::entferneStundenzettel(const QString& dateiname, const QString& auftraggeber,
                                   bool& auftraggeberLoeschung) {
    if (!einzelneKomponente(auftraggeber)) return false;
    const QDateTime beginn = QDateTime::currentDateTimeUtc();
    alsVeraltetMarkieren(auftraggeber);
    // Removing a link removes the link only.
    const auto pdf = eintragspfad(auftraggeber, dateiname);
    if (!pdf || !QFile::remove(*pdf)) return false;
    if (const auto xml = eintragspfad(auftraggeber, getXMLName(dateiname))) QFile::remove(*xml);
    if (const auto csv = eintragspfad(auftraggeber, getCSVName(dateiname))) QFile::remove(*csv);

    std::unique_lock sperre(lock_, std::defer_lock);
    const bool gesperrt = sperre.try_lock_for(sperrfrist_);
    if (gesperrt) {
        reservierungBeenden(auftraggeber, entferneSuffix(dateiname));
        // The freed base may be handed out again: the next reservation lists the folder.
        belegungen_.remove(auftraggeber);
    }
    if (!auftraggeberLoeschung) return true;
    auftraggeberLoeschung = false;
    if (!gesperrt) return false;
    const auto ordner = auftraggeberordner(auftraggeber);
    if (!ordner) return false;
    if (!leerenAuftraggeberEntfernen(auftraggeber, *ordner, beginn)) return false;
    auftraggeberLoeschung = !QFileInfo::exists(*ordner);
    return true;
}

bool Archiv::entferneLeeresAuftraggeberverzeichnis(const QString& auftraggeber, bool& entfernt) {
    entfernt = false;
    const QDateTime beginn = QDateTime::currentDateTimeUtc();
    std::unique_lock sperre(lock_, std::defer_lock);
    if (!sperre.try_lock_for(sperrfrist_)) return false;
    const auto ordner = auftraggeberordner(auftraggeber);
    if (!ordner || !leerenAuftraggeberEntfernen(auftraggeber, *ordner, beginn)) return false;
    entfernt = !QFileInfo::exists(*ordner);
    return true;
}

// With the lock held.
void Archiv::reservierungBeenden(const QString& auftraggeber, const QString& basis) {
    const auto it = reservierungen_.find(auftraggeber);
    if (it == reservierungen_.end()) return;
    it->remove(basis);
    if (it->isEmpty()) reservierungen_.erase(it);
}

// Removes a client folder that holds no report any more, and with it only the archive's own
// leftovers (placeholders, siblings without a PDF). A folder that holds anything else stays,
// and so does one with a reservation still in flight: a base this archive handed out whose
// PDF is not written yet, or a placeholder made around or after the deletion's beginning
// (by another archive of the same folder). With the lock held, so that no reservation
// places a name into the folder meanwhile.
bool Archiv::leerenAuftraggeberEntfernen(const QString& auftraggeber, const QString& ordner,
                                         const QDateTime& beginn) {
    erledigteReservierungenEntfernen(auftraggeber, ordner);
    if (reservierungen_.contains(auftraggeber)) return true;
    const QDateTime jung = beginn.addMSecs(-kJungerPlatzhalterMs);
    const QFileInfoList eintraege = QDir(ordner).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& eintrag : eintraege) {
        if (eintrag.fileName().endsWith(kPdf)) return true;  // a report is left
        if (!eigeneGeschwisterdatei(eintrag)) return true;   // not the archive's to remove
        if (eintrag.lastModified() >= jung) return true;     // may be in flight
    }
    for (const QFileInfo& eintrag : eintraege)
        if (!QFile::remove(eintrag.filePath())) return false;
    if (!QDir().rmdir(ordner)) return false;
    belegungen_.remove(auftraggeber);

    std::lock_guard cache(cacheSperre_);
    if (archiv_) archiv_->remove(auftraggeber);
    veraltetBei_[auftraggeber] = ++generation_;
    geaendert_ = true;
    return true;
}

// ---- Listing ----

void Archiv::invalidate() {
    // Files may have come or gone behind the archive's back: reservations list again.
    ++invalidierungen_;
    std::lock_guard cache(cacheSperre_);
    archiv_.reset();
    veraltetBei_.clear();
    verworfenBei_ = ++generation_;
}

bool Archiv::valid() const {
    std::lock_guard cache(cacheSperre_);
    return archiv_.has_value() && !geaendert_;
}

void Archiv::alsVeraltetMarkieren(const QString& auftraggeber) {
    std::lock_guard cache(cacheSperre_);
    veraltetBei_[auftraggeber] = ++generation_;
    geaendert_ = true;
    if (archiv_) archiv_->insert(auftraggeber, std::nullopt);
}

// Called with cacheSperre_ held, at the beginning of every listing.
void Archiv::sicherstellenCache() {
    geaendert_ = false;
    if (archiv_) return;
    const QString pfad = getPfad();
    const QStringList eintraege =
        pfad.isEmpty() ? QStringList()
                       : QDir(pfad).entryList(
                             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Unsorted);
    Cache cache;
    cache.reserve(eintraege.size() + 10);
    for (const QString& eintrag : eintraege) cache.insert(eintrag, std::nullopt);
    archiv_ = std::move(cache);
}

QStringList Archiv::getAuftraggeberverzeichnisse() {
    std::lock_guard cache(cacheSperre_);
    sicherstellenCache();
    QStringList namen = archiv_->keys();
    std::sort(namen.begin(), namen.end());
    return namen;
}

QList<Archiveintrag> Archiv::getStundenzettel(const QString& auftraggeber) {
    quint64 stand = 0;
    {
        std::lock_guard cache(cacheSperre_);
        sicherstellenCache();
        const auto it = archiv_->constFind(auftraggeber);
        if (it != archiv_->constEnd() && it->has_value()) return **it;
        stand = generation_;
    }
    QList<Archiveintrag> liste = leseStundenzettel(auftraggeber);
    stundenzettelUebernehmen(auftraggeber, liste, stand);
    return liste;
}

std::optional<QList<Archiveintrag>> Archiv::gelisteteStundenzettel(const QString& auftraggeber) {
    std::lock_guard cache(cacheSperre_);
    sicherstellenCache();
    return archiv_->value(auftraggeber);
}

quint64 Archiv::listingstand() const {
    std::lock_guard cache(cacheSperre_);
    return generation_;
}

bool Archiv::stundenzettelUebernehmen(const QString& auftraggeber,
                                      const QList<Archiveintrag>& liste, quint64 stand) {
    // Stored only when neither the cache nor this client changed while the folder was read.
    std::lock_guard cache(cacheSperre_);
    if (!archiv_ || verworfenBei_ > stand || veraltetBei_.value(auftraggeber) > stand) return false;
    archiv_->insert(auftraggeber, liste);
    return true;
}

QList<Archiveintrag> Archiv::leseStundenzettel(const QString& auftraggeber) {
    QList<Archiveintrag> liste;
    // A client entry that is no folder of the archive's own (a link, say) lists nothing.
    const auto ordnerpfad = auftraggeberordner(auftraggeber);
    if (!ordnerpfad) return liste;
    const QString& ordner = *ordnerpfad;
    // Listed and looked at through the folder as it was checked.
    const Archivordner geoeffnet(ordner);
    if (!geoeffnet.offen()) return liste;
    Archivindex* const idx = index();
    std::vector<XMLZugriff> zugriffe;
    QStringList pdfs;
    for (const QString& dateiname : geoeffnet.namen()) {
        if (!dateiname.endsWith(kPdf)) continue;
        const QString xmlName = getXMLName(dateiname);
        zugriffe.emplace_back(idx, auftraggeber, xmlName, ordner + QLatin1Char('/') + xmlName,
                              geoeffnet.fd());
        pdfs.append(dateiname);
    }
    // Reports the index cannot answer for (all of them, the first time) are parsed side by
    // side; the index itself is only touched here, while the others read on.
    std::vector<XMLZugriff*> zuLesen;
    for (XMLZugriff& z : zugriffe)
        if (!z.ausIndex()) zuLesen.push_back(&z);
    parallel(
        qsizetype(zuLesen.size()), [&](qsizetype i) { zuLesen[i]->lesen(); },
        [&](qsizetype i) { zuLesen[i]->aufnehmen(); });

    liste.reserve(pdfs.size());
    for (qsizetype i = 0; i < pdfs.size(); ++i) {
        const XMLLesung& lesung = zugriffe[i].lesung;
        Archiveintrag eintrag;
        eintrag.setAuftraggeber(auftraggeber);
        eintrag.setDateiname(pdfs[i]);
        eintrag.setBerichtNr(lesung.berichtNr.value_or(QStringLiteral("")));
        eintrag.setBerichtNrOrig(NumberText::intValue(lesung.berichtNrOrig ? *lesung.berichtNrOrig
                                                                           : eintrag.berichtNr()));
        liste.append(std::move(eintrag));
    }
    if (index_) index_->festschreiben();
    // The date parts read in earlier listings, while the locale that reads them is the same.
    if (const QString locale = QLocale().name(); locale != datumsteileLocale_) {
        datumsteile_.clear();
        datumsteileLocale_ = locale;
    }
    sortiereNachDateizeitstempel(liste, datumsteile_);
    return liste;
}

Archivindex* Archiv::index() {
    const QString ordner = konfigurationsordner();
    if (index_ && indexOrdner_ == ordner) return index_.get();
    index_.reset();
    // Only beside an archive that is there: a missing folder is never made up.
    if (ordner.isEmpty() || !QFileInfo(getPfad()).isDir()) return nullptr;
    index_ = std::make_unique<Archivindex>(ordner + QStringLiteral("/.Archivindex"));
    indexOrdner_ = ordner;
    return index_.get();
}

std::weak_ordering Archiv::dateizeitstempelvergleich(const QString& dateiname,
                                                     const QString& dateiname2) {
    return vergleiche(namensschluessel(dateiname), namensschluessel(dateiname2));
}

void Archiv::sortiereNachDateizeitstempel(QList<Archiveintrag>& eintraege) {
    // Each name's date is read once, not at every comparison.
    QHash<QString, std::optional<QDate>> gelesen;
    sortiereNachDateizeitstempel(eintraege, gelesen);
}

void Archiv::sortiereNachDateizeitstempel(QList<Archiveintrag>& eintraege,
                                          QHash<QString, std::optional<QDate>>& gelesen) {
    QList<std::pair<Namensschluessel, Archiveintrag>> geschluesselt;
    geschluesselt.reserve(eintraege.size());
    for (Archiveintrag& eintrag : eintraege)
        geschluesselt.append({namensschluessel(eintrag.dateiname(), &gelesen), std::move(eintrag)});
    std::stable_sort(geschluesselt.begin(), geschluesselt.end(),
                     [](const auto& a, const auto& b) { return vergleiche(a.first, b.first) < 0; });
    for (qsizetype i = 0; i < geschluesselt.size(); ++i)
        eintraege[i] = std::move(geschluesselt[i].second);
}

qint32 Archiv::getGesamtanzahlStundenzettel() {
    qint32 anzahl = 0;
    for (const QString& auftraggeber : getAuftraggeberverzeichnisse())
        anzahl += static_cast<qint32>(getStundenzettel(auftraggeber).size());
    return anzahl;
}

// ---- Search ----

bool Archiv::suchtextVorhanden(const QString& suchtext, const QString& dateiname,
                               const QString& auftraggeber) {
    const QString xmlName = getXMLName(dateiname);
    const QString archivpfad = getPfad();
    if (!einzelneKomponente(auftraggeber) || !einzelneKomponente(xmlName) || archivpfad.isEmpty())
        return false;
    const QString xmlPfad =
        archivpfad + QLatin1Char('/') + auftraggeber + QLatin1Char('/') + xmlName;

    // The index answers for a file as it was read; a file changed behind the archive's back
    // is read again (and indexed).
    if (!suchtext.isEmpty() && index()) {
        if (const auto stand = Archivindex::Stand::von(xmlPfad)) {
            std::optional<bool> antwort =
                index_->suchtextVorhanden(suchtext, auftraggeber, xmlName, *stand);
            if (!antwort && leseMitIndex(index_.get(), auftraggeber, xmlName, xmlPfad).indiziert) {
                index_->festschreiben();
                antwort = index_->suchtextVorhanden(suchtext, auftraggeber, xmlName, *stand);
            }
            if (antwort) return *antwort;
        }
    }

    XMLLesung lesung;
    QFile datei;
    if (!Archivdatei::oeffnen(datei, xmlPfad, lesung.fehlertext)) {
        lesung.fehler = true;
    } else if (suchtext.isEmpty()) {
        return false;  // the empty text occurs nowhere
    } else if (datei.size() <= ArchivSuchfilter::kGroessteVorpruefung) {
        const QByteArray inhalt = datei.readAll();
        // Most reports do not hold the text at all: their raw bytes show it without parsing.
        if (!ArchivSuchfilter(suchtext).vielleichtEnthalten(inhalt)) return false;
        if (!leseXMLSchnell(inhalt, &suchtext, lesung)) {
            QXmlStreamReader leser(inhalt);
            leseXML(leser, &suchtext, lesung);
        }
    } else {
        QXmlStreamReader leser(&datei);
        leseXML(leser, &suchtext, lesung);
    }
    if (lesung.fehler && !lesung.sucheErfolgreich) protokolliereFehler(xmlPfad, lesung);
    return lesung.sucheErfolgreich;
}

QList<bool> Archiv::suchtreffer(const QList<Archiveintrag>& eintraege, const QStringList& woerter,
                                const std::function<bool(qsizetype)>& weiter) {
    const qsizetype n = eintraege.size();
    QList<bool> treffer(n, false);
    const QString archivpfad = getPfad();
    const bool mitIndex = !woerter.isEmpty() && !archivpfad.isEmpty() && index();
    // What the index needs of a file, taken by the helpers; the index itself is only asked here.
    struct Blick {
        QString xmlName;
        std::optional<Archivindex::Stand> stand;
    };
    std::vector<Blick> blicke(size_t(mitIndex ? n : 0));
    constexpr qsizetype kGruppe = 256;
    std::atomic<bool> halt = false;
    const auto blicken = [&](qsizetype g) {
        if (!mitIndex || halt) return;
        for (qsizetype i = g * kGruppe; i < std::min(n, (g + 1) * kGruppe); ++i) {
            const Archiveintrag& e = eintraege[i];
            Blick& b = blicke[size_t(i)];
            b.xmlName = getXMLName(e.dateiname());
            if (einzelneKomponente(e.auftraggeber()) && einzelneKomponente(b.xmlName))
                b.stand = Archivindex::Stand::von(archivpfad + QLatin1Char('/') + e.auftraggeber() +
                                                  QLatin1Char('/') + b.xmlName);
        }
    };
    const auto vorhanden = [&](const QString& wort, qsizetype i) {
        const Archiveintrag& e = eintraege[i];
        if (mitIndex && !wort.isEmpty() && blicke[size_t(i)].stand) {
            const Blick& b = blicke[size_t(i)];
            if (const auto antwort =
                    index_->suchtextVorhanden(wort, e.auftraggeber(), b.xmlName, *b.stand))
                return *antwort;
        }
        return suchtextVorhanden(wort, e.dateiname(), e.auftraggeber());
    };
    const auto pruefen = [&](qsizetype g) {
        if (halt) return;
        const qsizetype ende = std::min(n, (g + 1) * kGruppe);
        for (qsizetype i = g * kGruppe; i < ende; ++i)
            treffer[i] = std::all_of(woerter.cbegin(), woerter.cend(),
                                     [&](const QString& w) { return vorhanden(w, i); });
        if (!weiter(ende)) halt = true;
    };
    parallel((n + kGruppe - 1) / kGruppe, blicken, pruefen);
    return treffer;
}
