#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "store/Transferbelegung.h"

class AppAktualisierung;
class Applikationskonfiguration;
class FTPAbgleichArbeitsauftraege;
class FTPArchivzusammenfassung;
class FTPSynchronisierung;
class Hauptansicht;
class QTimer;

// The main window's background work: a repeating tick keeps a cursor on one configuration and
// holds at most one job at a time — the automatic upload to the global and to the local server,
// the download from the global server, the work-order exchange, the archive summary and the
// software-update check. It starts a job when it is due, polls it in later ticks, applies its
// results on the main thread, records last-run dates and status texts and locks a kind out
// for a while after an incomplete run. While a job runs, a short timer shows its progress in
// the tab label or the window title.
//
// A tick does nothing while an application-modal dialog or alert is open. A configuration that
// is no longer listed gets no results from a job that ran for it, and the cursor leaves it.
class Hintergrundplaner : public QObject {
    Q_OBJECT
  public:
    using Konfiguration = std::shared_ptr<Applikationskonfiguration>;

    // The tick period and the lock-outs, in milliseconds.
    static constexpr int kTickIntervall = 5800;
    static constexpr int kSperre = 1260 * 1000;
    static constexpr int kSperreAngefordert = 3000;
    static constexpr int kFortschrittIntervall = 170;

    explicit Hintergrundplaner(Hauptansicht& hauptansicht);
    ~Hintergrundplaner() override;

    // Starts the repeating tick.
    void starten();
    QTimer* timer() const { return timer_; }

    // One tick.
    void timerSynchronisierung();
    // Whether a tick runs now or the save a tick asked for before a synchronisation is on its
    // way: what it does, saves included, happens with nobody watching.
    bool imTick() const { return imTick_ || sichernAusstehend_.has_value(); }

    // The archive-summary administration page: YES requests a summary; NO cancels a held one
    // (collected once its thread has ended) or else withdraws the request.
    void archivzusammenfassung(bool starten);
    // Whether a summary is held, running or finished but not yet collected.
    bool archivzusammenfassungAktiv() const;

    // Progress: a repeating timer per job start showing the progress of the held job.
    void fortschrittsanzeigeAutoSynchronisierungStart();
    // The fraction done of the held synchronisation or work-order exchange; NaN with none.
    float fortschrittAutoSynchronisierung() const;
    // One step of the update check.
    void appAktualisierung();
    // A fraction as the whole percentage shown: cut toward zero, never rounded up.
    static int prozent(float anteil);

    // The cursor and the held jobs.
    Konfiguration applikationskonfigurationSynchronisierung() const { return cursor_; }
    FTPSynchronisierung* synchronisierungGlobalSpeichern() const {
        return synchronisierungGlobalSpeichern_.get();
    }
    FTPSynchronisierung* synchronisierungLokalSpeichern() const {
        return synchronisierungLokalSpeichern_.get();
    }
    FTPSynchronisierung* synchronisierungGlobalLaden() const {
        return synchronisierungGlobalLaden_.get();
    }
    FTPAbgleichArbeitsauftraege* abgleichArbeitsauftraege() const {
        return abgleichArbeitsauftraege_.get();
    }
    FTPArchivzusammenfassung* archivzusammenfassungJob() const {
        return archivzusammenfassung_.get();
    }
    AppAktualisierung* appAktualisierungJob() const { return appAktualisierung_.get(); }
    bool archivzusammenfassungStartauftrag() const { return archivzusammenfassungStartauftrag_; }

    // Whether a job of this kind works on k: a held synchronisation (until it is collected)
    // or a work-order exchange whose worker still runs. Manual runs wait for it or refuse.
    bool belegt(const Applikationskonfiguration* k, Transferbelegung::Art art) const;

    // The kinds of job with a lock-out.
    enum class Art { GlobalSpeichern, LokalSpeichern, GlobalLaden, Arbeitsauftraege, Archiv };
    // The lock-out timer of a kind while it is pending, else none.
    QTimer* timerFehlversuch(Art art) const;
    // The progress timers that are still running.
    int fortschrittstimerAnzahl() const;

    // For tests: the clock of the due tests, how update jobs are made, and a look at every
    // archive summary before it starts.
    void setZeitquelle(std::function<QDateTime()> zeitquelle) {
        zeitquelle_ = std::move(zeitquelle);
    }
    void setAktualisierungFabrik(std::function<std::unique_ptr<AppAktualisierung>()> fabrik) {
        aktualisierungFabrik_ = std::move(fabrik);
    }
    void setArchivzusammenfassungVorbereiten(std::function<void(FTPArchivzusammenfassung&)> f) {
        archivzusammenfassungVorbereiten_ = std::move(f);
    }

  private:
    QDateTime jetzt() const;
    bool jobGehalten() const;
    bool startFrei() const;
    bool gelistet(const Konfiguration& k) const;
    bool sperreAktiv(Art art) const;
    void sperren(Art art, int ms);
    void gestartet();
    void beendet();
    void verwerfen(std::unique_ptr<FTPSynchronisierung> job);
    void verworfeneAufraeumen();
    bool berichtauswahlGezeigt() const;

    // Collecting ends with the field emptied, the progress display ended and the notification.
    template <class Job>
    void abschliessen(std::unique_ptr<Job>& job, bool archiv);
    // A held job whose configuration is no longer listed is cancelled and, once its thread has
    // ended, dropped without results; true for such a job.
    template <class Job>
    bool ohneKonfiguration(std::unique_ptr<Job>& job, const QString& art);

    // The field holding the synchronisation job of this kind.
    std::unique_ptr<FTPSynchronisierung>& synchronisierung(Art art);
    void abschnittSynchronisierung(Art art, const QDateTime& jetzt);
    // The save before a synchronisation is on disk (or failed): its job starts.
    void synchronisierungStarten(Art art, const Konfiguration& k, bool gespeichert);
    // A configuration that could not be read again after a download.
    void ladefehlerMelden(const Konfiguration& k);
    void abschnittArbeitsauftraege(const QDateTime& jetzt);
    void abschnittArchivzusammenfassung(const QDateTime& jetzt);
    void cursorWeiter();

    void timerFortschrittsanzeigeAutoSynchronisierung(QTimer* timer, const Konfiguration& k);
    void fortschrittsanzeigeBeenden(bool archiv);
    void aktualisierungsfrage();
    // Whether the main window shows the software update page (administration tab selected).
    bool aktualisierungsseiteGezeigt() const;

    Hauptansicht& hauptansicht_;
    QTimer* timer_ = nullptr;
    bool imTick_ = false;

    Konfiguration cursor_;
    // A synchronisation of this kind waits for its save to be on disk.
    std::optional<Art> sichernAusstehend_;
    std::unique_ptr<FTPSynchronisierung> synchronisierungGlobalSpeichern_;
    std::unique_ptr<FTPSynchronisierung> synchronisierungLokalSpeichern_;
    std::unique_ptr<FTPSynchronisierung> synchronisierungGlobalLaden_;
    std::unique_ptr<FTPAbgleichArbeitsauftraege> abgleichArbeitsauftraege_;
    std::unique_ptr<FTPArchivzusammenfassung> archivzusammenfassung_;
    std::unique_ptr<AppAktualisierung> appAktualisierung_;
    qint32 letzterAktualisierungszustand_ = -1;  // the state last logged
    // "Ja" handed the package to the installer: the job is held until the program ends.
    bool aktualisierungUebergeben_ = false;
    bool archivzusammenfassungStartauftrag_ = false;

    // The lock-out of each kind (timerFehlversuchSynchronisierungGlobalSpeichern, ...), by Art.
    std::array<QPointer<QTimer>, 5> timerFehlversuch_;

    // Aborted downloads whose worker has not ended yet: dropping them at once would block the
    // main thread until it has.
    std::vector<std::unique_ptr<FTPSynchronisierung>> verworfen_;
    QList<QPointer<QTimer>> fortschrittstimer_;

    std::function<QDateTime()> zeitquelle_;
    std::function<std::unique_ptr<AppAktualisierung>()> aktualisierungFabrik_;
    std::function<void(FTPArchivzusammenfassung&)> archivzusammenfassungVorbereiten_;
};
