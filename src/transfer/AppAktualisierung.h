#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class QTemporaryFile;

// One check for a newer version of the application on the maker's update server: the worker
// reads "velmora.upd", compares the offered version with the running one and, when it is
// newer, loads the package "Velmora.pkg" into a temporary file of its own (streamed, never
// beyond groesstesPaket bytes) and its detached signature "Velmora.pkg.sig" into memory. The
// owner polls zustand() and the amount loaded, may cancel, and on state 6 asks the user and
// calls applikationAktualisieren().
//
// The package is a Debian package. It is handed to the desktop's installer for Debian
// packages only after gpgv verified its signature against the configured public key (binary
// or ASCII-armored, read without gpg) with the configured fingerprint; an unverified package is
// only saved in the user's Downloads folder.
class AppAktualisierung {
  public:
    enum Zustand : qint32 {
        Angefordert = 0,
        VersionWirdGelesen = 1,
        InfodateiFehlt = 2,
        VersionUnlesbar = 3,
        KeineNeuereVersion = 4,
        PaketWirdGeladen = 5,
        PaketGeladen = 6,
        PaketFehlt = 7,
    };

    // What a check works with, taken on the owner's thread.
    struct Einstellungen {
        QString basisURL;         // empty: no check asks anyone
        QString schluesseldatei;  // OpenPGP public key of the maker (binary or armored)
        QString fingerabdruck;    // of the signing key or its primary key
        QString versionAktuell;   // the running version
    };

    // With the data store's settings and the running version; the package is verified with the
    // key file and fingerprint the data store holds when it is verified.
    AppAktualisierung();
    explicit AppAktualisierung(Einstellungen einstellungen);
    ~AppAktualisierung();
    AppAktualisierung(const AppAktualisierung&) = delete;
    AppAktualisierung& operator=(const AppAktualisierung&) = delete;

    static const QString infodatei;      // "velmora.upd"
    static const QString paketdatei;     // "Velmora.pkg"
    static const QString signaturdatei;  // "Velmora.pkg.sig"
    // The name under which a verified package is handed to the installer.
    static const QString installationsdatei;  // "Velmora.deb"

    // No package is loaded beyond this size (a release is a few megabytes): an endless or
    // oversized answer stops here, and one that announces more is not loaded at all.
    static constexpr qint64 groesstesPaket = qint64(256) << 20;

    // The running application's version: the project version's major.minor.
    static QString laufendeVersion();

    // The base URL, "files", "velmora", "velmoramac" and the file name joined by "/".
    QString getURL(const QString& dateiname) const;
    // The body of a 2xx answer to one GET, in memory; none for no answer, another status, no
    // base URL, an address that is no http(s) URL or a body beyond grenze bytes (without:
    // 1 MiB, the size of the version information and the signature). Worker thread only.
    std::optional<QByteArray> httpDownload(const QString& dateiname) const;
    std::optional<QByteArray> httpDownload(const QString& dateiname, qsizetype grenze) const;
    // Major: the leading whole number (0 when none); false when the text has no ".",
    // otherwise minor is the leading whole number after the first ".".
    static bool extrahiereVersion(const QString& text, qint32& major, qint32& minor);

    void start();
    bool fertig() const;
    // Stops a running check: the worker ends its download at once (state 2 or 7) and offers
    // nothing. Any thread.
    void abbrechen();
    bool abgebrochen() const { return abbruch_.load(std::memory_order_acquire); }
    // Bytes of the package loaded so far, and its announced size (-1 while none is known).
    qint64 geladen() const { return geladen_.load(std::memory_order_relaxed); }
    qint64 erwartet() const { return erwartet_.load(std::memory_order_relaxed); }
    // Why the package did not load, in German, where more than state 7 is known (too large, not
    // storable); empty otherwise. Valid once the state is 7.
    QString fehler() const;
    // Waits at most the given time for the worker's end; true when it has ended.
    bool warten(std::chrono::milliseconds frist) const;

    // After state 6, on the main thread: writes the package into the Downloads folder and,
    // when its signature is good and made by the configured key, hands it to the installer.
    // True only when the package was written, verified and the installer's process really
    // started: the caller may then quit. Otherwise grund, when given, tells why in German; when
    // the verified package lies ready but no installer started, it names the package's path and
    // the command that installs it (on a line of its own, the text then ends with a line break).
    // The hand-over is recorded first (Aktualisierungsuebergabe, in the data store's folder):
    // without the record nothing is handed over.
    bool applikationAktualisieren(QString* grund = nullptr);

    // The notice of a refused update: "Die Aktualisierung konnte nicht durchgeführt werden.",
    // the reason and the closing sentence (on a paragraph of its own after a reason that ends
    // with a line break).
    static QString ablehnung(const QString& grund, const QString& schluss);

    qint32 zustand() const { return zustand_.load(std::memory_order_acquire); }
    QString versionAktuell() const;
    QString versionServer() const;
    QString versionInfo() const;

    // Where the package is saved (the user's Downloads folder unless set) and how the verified
    // package is handed to the system (the desktop's installer for Debian packages unless set,
    // Installationsprogramm); for tests.
    void setDownloadordner(const QString& ordner) { downloadordner_ = ordner; }
    void setInstallierer(std::function<bool(const QString&)> installierer) {
        installierer_ = std::move(installierer);
    }

    // Whether the detached signature over the file's content is good and was made by the key
    // with this fingerprint (or a subkey of it) from the key file (binary or armored); runs
    // gpgv without a shell.
    static bool signaturPruefen(const QString& datei, const QByteArray& signatur,
                                const QString& schluesseldatei, const QString& fingerabdruck,
                                QString* grund = nullptr);

  private:
    struct Empfang;
    // One GET into the receiver; true for a complete 2xx answer.
    bool abrufen(const QString& dateiname, Empfang& empfang) const;
    // The package streamed into a new temporary file; none when it did not load.
    std::unique_ptr<QTemporaryFile> paketLaden();
    void execVersionsermittlung();
    void setZustand(qint32 zustand) { zustand_.store(zustand, std::memory_order_release); }

    const Einstellungen einstellungen_;
    std::atomic<qint32> zustand_ = Angefordert;
    std::unique_ptr<QThread> threadVersionsermittlung_;

    mutable std::mutex daten_;
    QString versionInfo_;
    QString versionServer_;
    QString versionAktuell_;
    std::unique_ptr<QTemporaryFile> applikation_;
    std::optional<QByteArray> signatur_;
    QString fehler_;

    std::atomic<bool> abbruch_ = false;
    std::atomic<qint64> geladen_ = 0;
    std::atomic<qint64> erwartet_ = -1;

    QString downloadordner_;
    std::function<bool(const QString&)> installierer_;
    // Key file and fingerprint as set when the package is verified; none: einstellungen_.
    std::function<std::pair<QString, QString>()> pruefschluessel_;
};
