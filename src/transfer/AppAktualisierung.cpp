/*
 * Checks a server for a newer program version, downloads its package and signature with libcurl,
 * verifies the package with gpgv and hands it to the installer. start() runs
 * execVersionsermittlung on a low-priority thread, which reads the version file, compares it with
 * the running version and keeps the package in a temporary file. Only once the state is
 * PaketGeladen does applikationAktualisieren, called separately, save, verify, rename, record and
 * hand over the file. The mutex daten_ guards what both sides touch: the version texts, the error
 * text, the package and the signature. Cancelling works through an atomic flag and the thread's
 * interruption request, both polled by libcurl's progress callback.
 */
#include "transfer/AppAktualisierung.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <array>

#include "Version.h"
#include "platform/AtomicFile.h"
#include "platform/Curlbibliothek.h"
#include "platform/FileBytes.h"
#include "platform/Installationsprogramm.h"
#include "platform/Logging.h"
#include "platform/NumberText.h"
#include "store/Datenmodell.h"
#include "transfer/Aktualisierungsuebergabe.h"
#include "transfer/Schluesselarmor.h"

namespace {

// The version information and the signature are a few lines: nothing beyond this is read.
constexpr qsizetype kGroessteInfodatei = qsizetype(1) << 20;
// A key file is small.
constexpr qint64 kGroessteSchluesseldatei = 1 << 20;
// Two minutes, applied separately to the start and to the end of a program, so one run may block
// for longer than this value.
constexpr int kProzessFristMs = 120000;
constexpr qint64 kBlock = 1 << 16;

// Asks the thread that is running this code. libcurl calls its callbacks on the thread inside
// easy_perform, so during a check this sees the interruption requested by abbrechen() or the
// destructor.
bool threadAbgebrochen() {
    const QThread* thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}

// Whether two files hold the same bytes; read in blocks.
bool gleicherInhalt(const QString& a, const QString& b) {
    QFile x(a), y(b);
    // Comparing the sizes first spares the reading of files that differ in length and lets the
    // loop below test only x for its end. Two empty files count as equal.
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size())
        return false;
    while (!x.atEnd()) {
        const QByteArray bx = x.read(kBlock);
        // An empty block before the end means a read error, and that counts as different.
        if (bx.isEmpty() || bx != y.read(kBlock)) return false;
    }
    return true;
}

// Copies a file atomically (a crash leaves the old target or the new one; a symbolic link there
// is replaced, never written through); false on any failure, fehler then says why.
bool kopieren(QFile& quelle, const QString& ziel, QString* fehler) {
    // QSaveFile would follow a link and replace the file it points to, so the link itself has to
    // go first.
    if (QFileInfo(ziel).isSymLink() && !QFile::remove(ziel)) {
        if (fehler) *fehler = QStringLiteral("Verknüpfung nicht ersetzbar");
        return false;
    }
    QSaveFile datei(ziel);
    // The download leaves the position at the end of the temporary file; without the seek nothing
    // would be copied. It also lets a second attempt copy the whole package again.
    if (!quelle.seek(0) || !datei.open(QIODevice::WriteOnly)) {
        if (fehler) *fehler = datei.errorString();
        return false;
    }
    while (!quelle.atEnd()) {
        const QByteArray block = quelle.read(kBlock);
        if (block.isEmpty() || datei.write(block) != block.size()) {
            if (fehler) *fehler = datei.errorString();
            datei.cancelWriting();
            return false;
        }
    }
    // The target changes only here: until the commit the bytes stand in a temporary file beside
    // it, so a full disk leaves the old target as it was.
    if (!datei.commit()) {
        if (fehler) *fehler = datei.errorString();
        return false;
    }
    return true;
}

// Splits at every line-break character: CR LF gives an empty line between the two.
QStringList zeilen(const QString& text) {
    QStringList ergebnis;
    QString zeile;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 ||
            u == 0x2029) {
            ergebnis.append(zeile);
            zeile.clear();
        } else {
            zeile += c;
        }
    }
    // The rest after the last break is a line too, even when empty: "a\n" gives "a" and "", and an
    // empty text gives one empty line. The result therefore has at least one entry.
    ergebnis.append(zeile);
    return ergebnis;
}

// A fingerprint as gpg prints it: hex digits in upper case, blanks and a "0x" left out.
QString fingerabdruckForm(QString text) {
    text.remove(QLatin1Char(' '));
    // Upper case comes before the prefix test, so that "0x" and "0X" are both caught: "0xab cd"
    // becomes "0XABCD" and then "ABCD".
    text = text.trimmed().toUpper();
    if (text.startsWith(QLatin1String("0X"))) text.remove(0, 2);
    return text;
}

// Accepts upper case only, so the text must have gone through fingerabdruckForm first. An empty
// text is refused, because all_of alone would accept it.
bool istHex(const QString& text) {
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
}

// Runs a program with an argument list (no shell); its standard output, or none when it could
// not run, did not end in time or ended with another code than 0.
std::optional<QByteArray> ausfuehren(const QString& programm, const QStringList& argumente,
                                     int* exitcode) {
    const QString pfad = QStandardPaths::findExecutable(programm);
    if (pfad.isEmpty()) return std::nullopt;
    QProcess prozess;
    prozess.setProgram(pfad);
    prozess.setArguments(argumente);
    // Discarded, so that error text neither mixes with the output that is parsed nor fills a pipe
    // nobody reads.
    prozess.setStandardErrorFile(QProcess::nullDevice());
    prozess.start();
    if (!prozess.waitForStarted(kProzessFristMs)) return std::nullopt;
    // The program sees the end of its input at once and cannot wait for any.
    prozess.closeWriteChannel();
    if (!prozess.waitForFinished(kProzessFristMs)) {
        prozess.kill();
        // Waits until the killed process is gone, since a QProcess must not be destroyed while its
        // program still runs.
        prozess.waitForFinished();
        return std::nullopt;
    }
    // A normal end with a code other than 0 still returns the output: signaturPruefen needs the
    // status lines of a refused signature to name the reason. Callers must look at exitcode
    // themselves.
    if (exitcode) *exitcode = prozess.exitCode();
    if (prozess.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return prozess.readAllStandardOutput();
}

}  // namespace

const QString AppAktualisierung::infodatei = QStringLiteral("velmora.upd");
const QString AppAktualisierung::paketdatei = QStringLiteral("Velmora.pkg");
const QString AppAktualisierung::signaturdatei = QStringLiteral("Velmora.pkg.sig");
// A local name only, whereas the three above are also requested from the server. The package bears
// it only after its signature was verified.
const QString AppAktualisierung::installationsdatei = QStringLiteral("Velmora.deb");

QString AppAktualisierung::laufendeVersion() { return QStringLiteral(VELMORA_VERSION); }

AppAktualisierung::AppAktualisierung()
    : AppAktualisierung([] {
          // Read once, at construction: a later change of the address does not reach this object,
          // while the key settings are fetched anew through pruefschluessel_.
          const Datenmodell& d = Datenmodell::datenmodell();
          return Einstellungen{d.appAktualisierungURL(), d.appAktualisierungSchluesseldatei(),
                               d.appAktualisierungFingerabdruck(), laufendeVersion()};
      }()) {
    // The key is entered while a check runs (the scheduler starts one as soon as the address
    // is there): the verification takes the key file and fingerprint set when it verifies.
    pruefschluessel_ = [] {
        const Datenmodell& d = Datenmodell::datenmodell();
        return std::make_pair(d.appAktualisierungSchluesseldatei(),
                              d.appAktualisierungFingerabdruck());
    };
}

// Leaves pruefschluessel_ alone; as long as that is empty, applikationAktualisieren verifies with
// the key file and fingerprint passed in here.
AppAktualisierung::AppAktualisierung(Einstellungen einstellungen)
    : einstellungen_(std::move(einstellungen)) {}

AppAktualisierung::~AppAktualisierung() {
    if (threadVersionsermittlung_) {
        // The thread's function uses this object, so the destructor must not return before the
        // thread ended. The request makes fortschritt stop a running transfer, which keeps the
        // wait short.
        threadVersionsermittlung_->requestInterruption();
        threadVersionsermittlung_->wait();
    }
}

// Slashes at the end of the base are dropped so that the join does not double them: a base "x//"
// and the name "velmora.upd" give "x/files/velmora/velmoramac/velmora.upd".
QString AppAktualisierung::getURL(const QString& dateiname) const {
    QString basis = einstellungen_.basisURL.trimmed();
    while (basis.endsWith(QLatin1Char('/'))) basis.chop(1);
    return QStringList{basis, QStringLiteral("files"), QStringLiteral("velmora"),
                       QStringLiteral("velmoramac"), dateiname}
        .join(QLatin1Char('/'));
}

// What one GET receives: into memory or streamed into a file, never beyond its limit.
struct AppAktualisierung::Empfang {
    // The caller sets puffer or datei; datei wins when both are set. None of the pointers here is
    // owned, so their targets must live until abrufen returns.
    QByteArray* puffer = nullptr;
    QFile* datei = nullptr;
    qint64 grenze = 0;
    qint64 anzahl = 0;
    bool zuGross = false;
    bool schreibfehler = false;
    // Counters the owner reads while the package loads; none for the small files.
    std::atomic<qint64>* geladen = nullptr;
    std::atomic<qint64>* erwartet = nullptr;
    const std::atomic<bool>* abbruch = nullptr;

    // libcurl's write callback. Returning fewer bytes than were handed over makes libcurl end the
    // transfer with a write error; the two flags tell the caller which cause it was.
    static size_t schreiben(char* zeiger, size_t groesse, size_t anzahl, void* nutzer) {
        auto* e = static_cast<Empfang*>(nutzer);
        const qint64 n = qint64(groesse * anzahl);
        // Tested before anything is stored, so anzahl never passes grenze. With a limit of 1048576
        // and 1040000 bytes received, a block of 16384 would make 1056384 and is refused whole.
        if (e->anzahl + n > e->grenze) {
            e->zuGross = true;
            return 0;
        }
        if (e->datei) {
            if (e->datei->write(zeiger, n) != n) {
                e->schreibfehler = true;
                return 0;
            }
        } else {
            e->puffer->append(zeiger, qsizetype(n));
        }
        e->anzahl += n;
        if (e->geladen) e->geladen->store(e->anzahl, std::memory_order_relaxed);
        return size_t(n);
    }
    // libcurl calls this repeatedly during a transfer, also while no data arrives, so a cancel
    // takes effect on a stalled connection too. Any result but 0 aborts the transfer.
    static int fortschritt(void* nutzer, curl_off_t gesamt, curl_off_t, curl_off_t, curl_off_t) {
        auto* e = static_cast<Empfang*>(nutzer);
        // The total is 0 as long as the server has not announced a size; erwartet then keeps its
        // value.
        if (e->erwartet && gesamt > 0) e->erwartet->store(gesamt, std::memory_order_relaxed);
        const bool abbruch = e->abbruch && e->abbruch->load(std::memory_order_acquire);
        return abbruch || threadAbgebrochen() ? 1 : 0;
    }
};

std::optional<QByteArray> AppAktualisierung::httpDownload(const QString& dateiname) const {
    return httpDownload(dateiname, kGroessteInfodatei);
}

// Data received before a failure is dropped. An empty file answered with success gives an empty
// array, which is not the same as none.
std::optional<QByteArray> AppAktualisierung::httpDownload(const QString& dateiname,
                                                          qsizetype grenze) const {
    QByteArray daten;
    Empfang empfang;
    empfang.puffer = &daten;
    empfang.grenze = grenze;
    empfang.abbruch = &abbruch_;
    if (!abrufen(dateiname, empfang)) return std::nullopt;
    return daten;
}

// Performs one GET into empfang and blocks until it ends. False does not mean that nothing was
// stored: part of a body, or the body of an error page, may already be in the buffer or file, so
// callers must discard it.
bool AppAktualisierung::abrufen(const QString& dateiname, Empfang& empfang) const {
    if (einstellungen_.basisURL.trimmed().isEmpty()) return false;
    const QUrl url(getURL(dateiname), QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (schema != QLatin1String("http") && schema != QLatin1String("https")))
        return false;
    // The form for the log, without user name and password; the request itself uses the full
    // address.
    const QString anzeige = url.adjusted(QUrl::RemoveUserInfo).toString();
    const QByteArray adresse = url.toString(QUrl::FullyEncoded).toUtf8();

    const Curlbibliothek* const bibliothek = Curlbibliothek::laden();
    if (!bibliothek) {
        qCWarning(lcTransfer).noquote() << "AppAktualisierung:httpDownload(" + anzeige + ") -"
                                        << Curlbibliothek::fehlermeldung();
        return false;
    }
    const Curlbibliothek& curl = *bibliothek;
    // decltype takes only the type of curl_easy_cleanup; the function called is the one in the
    // library loaded at run time. The handle is released on every way out.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl.easy_init(), curl.easy_cleanup);
    if (!handle) return false;
    CURL* h = handle.get();
    std::array<char, CURL_ERROR_SIZE> fehlerpuffer{};
    curl.easy_setopt(h, CURLOPT_URL, adresse.constData());
    curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, so the protocols have to be limited for their targets as well;
    // otherwise libcurl's own default set would apply there.
    curl.easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    // Transfers run on a worker thread, where libcurl must not use signals for its timeouts.
    curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(h, CURLOPT_ERRORBUFFER, fehlerpuffer.data());
    curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 20L);
    curl.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the limit above: a transfer slower than one byte per second for 30 seconds is
    // ended. There is no limit on the total time, so a large package may take long on a slow line.
    curl.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 30L);
    curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, &Empfang::schreiben);
    curl.easy_setopt(h, CURLOPT_WRITEDATA, &empfang);
    // An answer that announces more is refused before its body comes.
    curl.easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(empfang.grenze));
    // Progress reports are off by default; without this line fortschritt would never run, and
    // neither cancelling nor the expected size would work.
    curl.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Empfang::fortschritt);
    curl.easy_setopt(h, CURLOPT_XFERINFODATA, &empfang);
    const CURLcode ergebnis = curl.easy_perform(h);
    // A size announced in advance ends the request before schreiben runs, so the flag is set here;
    // an excess noticed while receiving was already flagged there.
    if (ergebnis == CURLE_FILESIZE_EXCEEDED) empfang.zuGross = true;
    long status = 0;
    curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // libcurl reports success for an error page too, so the status decides: a 404 arrives with
    // CURLE_OK and must not pass for the file.
    if (ergebnis != CURLE_OK || status < 200 || status > 299) {
        qCWarning(lcTransfer).noquote()
            << "AppAktualisierung:httpDownload(" + anzeige + ") -" << int(ergebnis) << status
            << empfang.anzahl << "Bytes" << (empfang.zuGross ? "zu gross" : "")
            << (fehlerpuffer[0] ? QString::fromUtf8(fehlerpuffer.data()) : QString());
        return false;
    }
    return true;
}

// Gives the open temporary file, which is deleted together with its object, or nullptr. Only an
// oversized package and a storage error leave a text in fehler_; a failed, cancelled or empty
// download returns nullptr without one.
std::unique_ptr<QTemporaryFile> AppAktualisierung::paketLaden() {
    const auto scheitern = [this](const QString& text) {
        std::lock_guard lock(daten_);
        fehler_ = text;
        return nullptr;
    };
    // Beside the user's other cached files; the system's temporary folder may be memory.
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (ordner.isEmpty() || !QDir().mkpath(ordner)) ordner = QDir::tempPath();
    auto datei = std::make_unique<QTemporaryFile>(QDir(ordner).filePath(paketdatei + ".XXXXXX"));
    const auto nichtGespeichert = [&] {
        return scheitern(
            QStringLiteral("Das Paket der neuen Version konnte nicht zwischengespeichert werden "
                           "(%1).")
                .arg(datei->errorString()));
    };
    if (!datei->open()) return nichtGespeichert();
    Empfang empfang;
    empfang.datei = datei.get();
    empfang.grenze = groesstesPaket;
    empfang.geladen = &geladen_;
    empfang.erwartet = &erwartet_;
    empfang.abbruch = &abbruch_;
    const bool ok = abrufen(paketdatei, empfang);
    // The last bytes may still be in QFile's buffer, so a full disk can show only here.
    if (ok && !datei->flush()) empfang.schreibfehler = true;
    // The two flags are looked at before ok: a refusal in schreiben makes abrufen fail as well,
    // and its reason would be lost.
    if (empfang.zuGross)
        return scheitern(
            QStringLiteral("Das Paket der neuen Version ist größer als %1 und wurde nicht "
                           "geladen.")
                .arg(QLocale().formattedDataSize(groesstesPaket, 0,
                                                 QLocale::DataSizeTraditionalFormat)));
    if (empfang.schreibfehler) return nichtGespeichert();
    if (!ok || empfang.anzahl == 0) return nullptr;
    return datei;
}

// False when the text has no dot; major has been assigned even then. The parts are compared as
// numbers by the caller, not as text.
bool AppAktualisierung::extrahiereVersion(const QString& text, qint32& major, qint32& minor) {
    major = NumberText::intValue(text);
    const qsizetype punkt = text.indexOf(QLatin1Char('.'));
    if (punkt < 0) return false;
    minor = NumberText::intValue(QStringView(text).mid(punkt + 1));
    return true;
}

void AppAktualisierung::start() {
    // A second call during a check changes nothing. After a finished check the thread object is
    // replaced and a new check runs.
    if (threadVersionsermittlung_ && threadVersionsermittlung_->isRunning()) return;
    // Set before the thread exists, so that it cannot overwrite a state the thread has already
    // reported.
    setZustand(Angefordert);
    threadVersionsermittlung_.reset(QThread::create([this] { execVersionsermittlung(); }));
    threadVersionsermittlung_->start(QThread::LowestPriority);
}

// Only asks for the end and returns at once; fertig() or warten() tell when the thread is done.
void AppAktualisierung::abbrechen() {
    abbruch_.store(true, std::memory_order_release);
    if (threadVersionsermittlung_) threadVersionsermittlung_->requestInterruption();
}

QString AppAktualisierung::fehler() const {
    std::lock_guard lock(daten_);
    return fehler_;
}

// False before the first start, whereas warten() returns true then, as there is nothing to wait
// for.
bool AppAktualisierung::fertig() const {
    return threadVersionsermittlung_ && threadVersionsermittlung_->isFinished();
}

bool AppAktualisierung::warten(std::chrono::milliseconds frist) const {
    if (!threadVersionsermittlung_) return true;
    return threadVersionsermittlung_->wait(QDeadlineTimer(frist.count()));
}

// Returns a copy made under the lock, like the two getters below, because the check thread writes
// these texts while the owner may be reading them.
QString AppAktualisierung::versionAktuell() const {
    std::lock_guard lock(daten_);
    return versionAktuell_;
}
QString AppAktualisierung::versionServer() const {
    std::lock_guard lock(daten_);
    return versionServer_;
}
QString AppAktualisierung::versionInfo() const {
    std::lock_guard lock(daten_);
    return versionInfo_;
}

// The body of the check thread. Each way out sets the state that names its outcome, and a later
// step runs only when those before it succeeded.
void AppAktualisierung::execVersionsermittlung() {
    setZustand(VersionWirdGelesen);
    const auto info = httpDownload(infodatei);
    if (!info) {
        setZustand(InfodateiFehlt);
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work during this conversion to QString, so hasError() means something
    // only after this line. With auto as the type it would be asked too early.
    const QString text = utf8.decode(*info);
    const QStringList z = zeilen(text);
    if (utf8.hasError() || z.size() < 2 || !z[0].startsWith(QLatin1String("Version"))) {
        setZustand(VersionUnlesbar);
        return;
    }
    // "Version 3.0": the blank after the word belongs to no version.
    const QString server = z[0].mid(7).trimmed();
    const QString aktuell = einstellungen_.versionAktuell;
    {
        std::lock_guard lock(daten_);
        // Entry 1 is left out: with CR LF it is the empty text between the two characters, so
        // "Version 3.0\r\nNeu" gives "Neu".
        versionInfo_ = z.mid(2).join(QLatin1Char('\n'));
        versionServer_ = server;
        versionAktuell_ = aktuell;
    }
    qCInfo(lcTransfer).noquote() << QStringLiteral("Versionsinfo: %1/%2").arg(aktuell, server);
    qint32 majorServer = 0, minorServer = 0, majorAktuell = 0, minorAktuell = 0;
    if (!extrahiereVersion(server, majorServer, minorServer) ||
        !extrahiereVersion(aktuell, majorAktuell, minorAktuell)) {
        setZustand(VersionUnlesbar);
        return;
    }
    // The minor number counts only when the major ones are equal: 4.0 is newer than 3.9, and 3.10
    // is newer than 3.9 because 10 > 9. The same version is not newer.
    const bool neuer =
        majorServer > majorAktuell || (majorServer == majorAktuell && minorServer > minorAktuell);
    if (!neuer) {
        setZustand(KeineNeuereVersion);
        return;
    }
    setZustand(PaketWirdGeladen);
    auto paket = paketLaden();
    if (!paket || abgebrochen()) {
        setZustand(PaketFehlt);
        return;
    }
    // A package without a signature is still offered; it is then only saved, not installed.
    const auto signatur = httpDownload(signaturdatei);
    // A cancelled request gives no signature either. Without this test a cancel would look like an
    // unsigned package and end in PaketGeladen.
    if (abgebrochen()) {
        setZustand(PaketFehlt);
        return;
    }
    {
        std::lock_guard lock(daten_);
        applikation_ = std::move(paket);
        signatur_ = signatur;
    }
    // Comes last: applikationAktualisieren takes this state as the sign that package and signature
    // are in place.
    setZustand(PaketGeladen);
}

// Saves the package, verifies the saved copy, gives it its final name, records the hand-over and
// starts the installer, in that order. True means only that the installer started. Each failure
// ends the sequence with a text in grund, and a package already saved stays in the folder.
bool AppAktualisierung::applikationAktualisieren(QString* grund) {
    const auto melden = [grund](const QString& text) {
        if (grund) *grund = text;
        return false;
    };
    if (zustand() != PaketGeladen)
        return melden(QStringLiteral("Es wurde kein Paket der neuen Version geladen."));
    QTemporaryFile* paket = nullptr;
    std::optional<QByteArray> signatur;
    {
        std::lock_guard lock(daten_);
        // Only the pointer is taken; applikation_ keeps the file, so it must not be replaced while
        // this method runs.
        paket = applikation_.get();
        signatur = signatur_;
    }
    const QString ordner = !downloadordner_.isEmpty()
                               ? downloadordner_
                               : QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (ordner.isEmpty() || !paket || paket->size() == 0)
        return melden(
            QStringLiteral("Das Paket der neuen Version konnte nicht gespeichert werden."));
    QDir().mkpath(ordner);
    const QString pfad = QDir(ordner).filePath(paketdatei);
    QString schreibfehler;
    // The temporary file vanishes with its object; this copy is what the user keeps and what is
    // verified and handed over below.
    const bool geschrieben = kopieren(*paket, pfad, &schreibfehler);
    qCInfo(lcTransfer).noquote()
        << QStringLiteral("Aktualisierung: %1 - %2").arg(pfad, QString::number(geschrieben));
    if (!geschrieben) {
        qCWarning(lcTransfer).noquote() << "AppAktualisierung:speichern" << pfad << schreibfehler;
        return melden(
            QStringLiteral("Das Paket der neuen Version konnte nicht in '%1' gespeichert werden.")
                .arg(pfad));
    }

    const auto [schluesseldatei, fingerabdruck] =
        pruefschluessel_
            ? pruefschluessel_()
            : std::make_pair(einstellungen_.schluesseldatei, einstellungen_.fingerabdruck);
    // Serves as the result of the check: empty after these branches means verified, and any text
    // keeps the package from being installed.
    QString ursache;
    if (!signatur) {
        ursache = QStringLiteral("keine Signatur");
    } else if (signaturPruefen(pfad, *signatur, schluesseldatei, fingerabdruck, &ursache)) {
        ursache.clear();
    } else if (ursache.isEmpty()) {
        ursache = QStringLiteral("Signatur ungültig");
    }
    if (!ursache.isEmpty()) {
        qCWarning(lcTransfer).noquote()
            << "AppAktualisierung:pruefung" << pfad << "nicht installiert:" << ursache;
        return melden(QStringLiteral("Das Paket der neuen Version konnte nicht geprüft werden "
                                     "(%1). Es wurde nur unter '%2' gespeichert und nicht "
                                     "installiert.")
                          .arg(ursache, pfad));
    }

    // The installer recognises the package by its name; the verified file takes it, or the
    // first free one after it: a file of the user's under that name stays.
    QString deb;
    const QFileInfo muster(installationsdatei);
    // Tries Velmora.deb, then Velmora-2.deb up to Velmora-1000.deb, and stops at the first name
    // that holds the same package or is free.
    for (int n = 1; n <= 1000 && deb.isEmpty(); ++n) {
        const QString kandidat = QDir(ordner).filePath(
            n == 1 ? installationsdatei
                   : QStringLiteral("%1-%2.%3")
                         .arg(muster.completeBaseName(), QString::number(n), muster.suffix()));
        // QFileInfo follows links: isFile is true for a link to a file, and exists is false for a
        // link whose target is gone. Testing isSymLink in both branches makes the loop pass over
        // either kind.
        const QFileInfo info(kandidat);
        if (info.isFile() && !info.isSymLink() && gleicherInhalt(kandidat, pfad)) {
            // The same package from an earlier attempt.
            QFile::remove(pfad);
            deb = kandidat;
        } else if (!info.exists() && !info.isSymLink() && QFile::rename(pfad, kandidat)) {
            // QFile::rename never replaces an existing file.
            deb = kandidat;
        }
    }
    if (deb.isEmpty()) {
        deb = QDir(ordner).filePath(installationsdatei);
        qCWarning(lcTransfer).noquote() << "AppAktualisierung:umbenennen" << deb << "- 0";
        return melden(QStringLiteral("Das geprüfte Paket konnte nicht als '%1' gespeichert werden.")
                          .arg(deb));
    }
    // Recorded before the hand-over: whether the program that opens the package installs it is
    // known only at the next start (Aktualisierungsuebergabe::startpruefung).
    const QString ordnerUebergabe = Datenmodell::datenmodell().pfad();
    // The values follow the order of the fields: version, package, time. At the next start the
    // version is compared with the running one.
    Aktualisierungsuebergabe uebergabe{versionServer(), deb, QDateTime::currentDateTime()};
    QString vermerkfehler;
    // Without a record the next start could not tell that nothing was installed, so the hand-over
    // is dropped and the user gets the instructions for the verified file instead.
    if (!uebergabe.schreiben(ordnerUebergabe, &vermerkfehler)) {
        qCWarning(lcTransfer).noquote()
            << "AppAktualisierung:uebergabe" << deb << "nicht vermerkt:" << vermerkfehler;
        return melden(QStringLiteral("Die Übergabe des Pakets konnte nicht vermerkt werden (%1).")
                          .arg(vermerkfehler) +
                      u' ' + Installationsprogramm::anleitung(deb));
    }
    QString startfehler;
    // A function set in installierer_ takes the place of the real start. It gives no error text,
    // so the general one below is used when it fails.
    const bool gestartet =
        installierer_ ? installierer_(deb) : Installationsprogramm::starten(deb, &startfehler);
    // Only a process that really started counts: a hand-over that opened nothing is no
    // success, and the program must not quit on it. Handed over is not installed yet.
    qCInfo(lcTransfer).noquote()
        << QStringLiteral("AppAktualisierung:uebergabe %1 an das Installationsprogramm - %2")
               .arg(deb, QString::number(gestartet));
    if (!gestartet) {
        // Nothing was handed over; a record left behind would make the next start report an update
        // that did not install.
        QFile::remove(Aktualisierungsuebergabe::pfad(ordnerUebergabe));
        if (startfehler.isEmpty())
            startfehler =
                QStringLiteral("Das Installationsprogramm konnte nicht gestartet werden.");
        return melden(startfehler + u' ' + Installationsprogramm::anleitung(deb));
    }
    return true;
}

QString AppAktualisierung::ablehnung(const QString& grund, const QString& schluss) {
    QString text = QStringLiteral("Die Aktualisierung konnte nicht durchgeführt werden.");
    if (!grund.isEmpty()) text += u' ' + grund;
    // A reason that ends with a line break is followed by another one, which puts an empty line
    // before the closing text; otherwise a blank joins the two.
    return text + (text.endsWith(u'\n') ? QStringLiteral("\n") : QStringLiteral(" ")) + schluss;
}

// True only when gpgv ends with code 0 and reports a valid signature whose key or primary key has
// the configured fingerprint. Every failure on the way, including missing settings, gives false
// and a short reason.
bool AppAktualisierung::signaturPruefen(const QString& datei, const QByteArray& signatur,
                                        const QString& schluesseldatei,
                                        const QString& fingerabdruck, QString* grund) {
    const auto melden = [grund](const QString& text) {
        if (grund) *grund = text;
        return false;
    };
    const QString erwartet = fingerabdruckForm(fingerabdruck);
    // Checked before any file is read: a key file alone is not enough, because the fingerprint
    // decides which of its keys counts.
    if (!istHex(erwartet)) return melden(QStringLiteral("kein Fingerabdruck eingestellt"));
    if (schluesseldatei.isEmpty())
        return melden(QStringLiteral("keine Schlüsseldatei eingestellt"));
    const auto schluessel = FileBytes::read(schluesseldatei, kGroessteSchluesseldatei);
    if (!schluessel || schluessel->isEmpty())
        return melden(QStringLiteral("Schlüsseldatei nicht lesbar"));

    QTemporaryDir arbeit;  // private to the user
    if (!arbeit.isValid()) return melden(QStringLiteral("kein temporäres Verzeichnis"));
    const QString schluesselring = arbeit.filePath(QStringLiteral("schluessel.gpg"));
    const QString sig = arbeit.filePath(QStringLiteral("paket.sig"));
    QByteArray ring = *schluessel;
    // gpgv reads binary keyrings only; an armored key file is decoded here, without gpg.
    if (Schluesselarmor::istArmored(ring)) {
        const auto binaer = Schluesselarmor::entpacken(ring);
        if (!binaer) return melden(QStringLiteral("Schlüsseldatei nicht lesbar"));
        ring = *binaer;
    }
    if (!AtomicFile::write(schluesselring, ring) || !AtomicFile::write(sig, signatur))
        return melden(QStringLiteral("Prüfdateien nicht schreibbar"));

    int code = -1;
    // With status-fd 1 gpgv writes its machine-readable lines to standard output, which ausfuehren
    // returns. The order of the last two arguments matters: first the detached signature, then the
    // file it signs.
    const auto status =
        ausfuehren(QStringLiteral("gpgv"),
                   {QStringLiteral("--homedir"), arbeit.path(), QStringLiteral("--status-fd"),
                    QStringLiteral("1"), QStringLiteral("--keyring"), schluesselring, sig, datei},
                   &code);
    // Also reached when gpgv crashed or ran out of time.
    if (!status) return melden(QStringLiteral("gpgv nicht ausführbar"));
    QList<QList<QByteArray>> meldungen;
    for (const QByteArray& zeile : status->split('\n')) {
        QList<QByteArray> felder = zeile.trimmed().split(' ');
        // At least two fields are required, so m[1] exists in gemeldet. Output without the status
        // prefix is ignored.
        if (felder.size() >= 2 && felder[0] == "[GNUPG:]") meldungen.append(std::move(felder));
    }
    const auto gemeldet = [&meldungen](const char* wort) {
        return std::any_of(meldungen.cbegin(), meldungen.cend(),
                           [wort](const QList<QByteArray>& m) { return m[1] == wort; });
    };
    // The status words only choose the wording here; with a code other than 0 each path refuses
    // the package.
    if (code != 0) {
        // The key fits but the data does not: the package was changed or damaged on its way.
        if (gemeldet("BADSIG")) return melden(QStringLiteral("Signatur passt nicht zum Paket"));
        if (gemeldet("NO_PUBKEY"))
            return melden(QStringLiteral("Signatur von einem anderen Schlüssel"));
        return melden(QStringLiteral("Signatur ungültig"));
    }
    // "[GNUPG:] VALIDSIG <fingerprint> <date> <time> <expiry> <version> <reserved> <algorithm>
    // <hash> <class> <primary key fingerprint>"
    for (const QList<QByteArray>& felder : meldungen) {
        if (felder.size() < 3 || felder[1] != "VALIDSIG") continue;
        const QString schluesselFpr = QString::fromLatin1(felder[2]).toUpper();
        // Counting the prefix as field 0, the signing key's fingerprint is field 2 and the primary
        // key's is field 11, hence at least 12 fields.
        const QString primaerFpr =
            felder.size() >= 12 ? QString::fromLatin1(felder[11]).toUpper() : QString();
        // Either may match, because a package is often signed with a subkey while the primary
        // key's fingerprint is configured. The full texts are compared, so a short key ID matches
        // nothing. The first VALIDSIG line decides.
        if (schluesselFpr == erwartet || primaerFpr == erwartet) return true;
        return melden(QStringLiteral("Signatur von einem anderen Schlüssel"));
    }
    // Code 0 without a VALIDSIG line names no key to compare, so it is refused too.
    return melden(QStringLiteral("Signatur ungültig"));
}
