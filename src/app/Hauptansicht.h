#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "app/Applikationsauswahl.h"
#include "files/Konfigurationsleser.h"
#include "platform/widgets/Abbauschutz.h"
#include "store/Datenmodell.h"
#include "views/DetailansichtProtokoll.h"
#include "views/Shellzugang.h"

class Applikationsansicht;
#include "views/ApplikationBezeichnungAendern.h"
class Applikationskonfiguration;
class Hintergrundplaner;
class QTabWidget;

// The main window: one tab per configuration and the tab "Administration", each showing a
// workspace. It loads every configuration at start, shares the sub-objects of linked
// configurations, switches the active configuration with the selected tab, adds, renames and
// deletes configurations, routes the Edit menu and takes dropped report files. It is what the
// pages reach of the program (Shellzugang) while it exists.
class Hauptansicht : public QMainWindow, public Shellzugang {
    Q_OBJECT
  public:
    // When the start puts the shown tab's configuration in place: in the constructor
    // (Sofort), or once the window was first painted (NachDemErstenBild, the program's own
    // start: the window appears before any configuration is in place).
    enum class Start { Sofort, NachDemErstenBild };
    // A window that is not painted this long after it was built reads all the same.
    static constexpr int kSpaetesterStart = 500;
    // The start's steps after the first paint: at most this many in one pass of the event
    // loop, and none begun once a pass has taken this many milliseconds.
    static constexpr int kSchritteJeDurchlauf = 4;
    static constexpr int kDurchlaufMs = 30;

    // Builds the window and runs the start-up; registers itself as the main window.
    explicit Hauptansicht(QWidget* eltern = nullptr, Start start = Start::Sofort);
    ~Hauptansicht() override;

    // The main window, or none before it was created.
    static Hauptansicht* hauptansicht();

    QTabWidget* applikationsauswahl() const { return applikationsauswahl_; }
    // The administration workspace; none until built (see ladenAusstehend).
    Applikationsansicht* administration() const { return administration_; }
    ApplikationBezeichnungAendern* applikationsbezeichnungAendern() const {
        return applikationsbezeichnungAendern_;
    }
    // The failures of the start-up, one line per configuration ("" when all loaded); known
    // once no configuration waits to be read.
    QString startfehler() const { return startfehler_; }

    // At start the configurations are read on worker threads, the shown tab's (with those
    // linked to it) first; they are put in place in tab order and each tab gets its workspace
    // in a pass of the event loop of its own while the program waits for input. A tab chosen
    // earlier takes its configuration at once.
    bool ladenAusstehend() const {
        return !ausstehend_.isEmpty() || !ansichtAusstehend_.isEmpty() || !administration_;
    }
    // Reads every configuration still waiting and builds the administration workspace (for
    // the administration tab, which serves them all).
    void restlicheLaden();
    // Whether the shown tab waits for the first paint to be read (Start::NachDemErstenBild);
    // then no configuration is active in its workspace yet.
    bool ersteAnsichtAusstehend() const { return ersteAnsichtAusstehend_; }
    // Reads the shown tab's configuration now when it still waits (files opened before a
    // quit go there).
    void ersteAnsichtLaden();

    // Creates the tab of a configuration (which must be the active one); its index.
    int applikationsansichtErzeugen(const std::shared_ptr<Applikationskonfiguration>& k);
    void administrationErzeugen();
    void pruefungStartOhneApplikationskonfiguration();
    // Writes tab order, administration index, window frame, navigation widths and every
    // workspace's page back into the data store (saves nothing). Configurations not read yet
    // stay unread: the quit's save leaves their files alone.
    void applicationWillTerminate();
    // The same write-back before a quit the user asked for, while the program still runs:
    // those read but without a workspace are left as they are on disk for the quit's save.
    // beendenAbgebrochen() undoes that when the user stays.
    void beendenZurueckschreiben();
    void beendenAbgebrochen();
    // Takes the tab order into the data store: the configurations' order and the
    // administration tab's place.
    void reihenfolgeUebernehmen();
    // Asked when the user closes the window, after agreeing to it: saves, and whether the
    // window may close (false: the user stays, the window stays as it was).
    void setBeendenSichern(std::function<bool()> sichern) { beendenSichern_ = std::move(sichern); }

    Applikationsansicht* aktiveApplikationsansicht() const;
    // The tab index of a configuration (identity) or of the administration tab; -1 for none.
    int getTabViewItem(const Applikationskonfiguration* k) const;
    int getTabViewItemAdministration() const;
    // The configuration of a tab; none for the administration tab.
    std::shared_ptr<Applikationskonfiguration> konfigurationZuTab(int index) const;
    // Shows a configuration's tab and, when given, one of its pages.
    void navigation(const std::shared_ptr<Applikationskonfiguration>& k,
                    const std::optional<QString>& eintrag) override;

    // Adding (folder choice, then the name sheet), renaming and deleting configurations.
    void applikationHinzufuegen(const QString& applikationsname);
    void applikationUmbennenen();
    void applikationLoeschen();

    // The Edit menu: whether the command can go to its target, and performing it there.
    bool respondsToSelector(Bearbeitungsbefehl befehl) const;
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl);

    // The background scheduler (automatic synchronisations, work-order exchanges, archive
    // summaries, update check) with its progress display; its tick runs once the window loaded.
    Hintergrundplaner* hintergrundplaner() const { return hintergrundplaner_; }
    void timerSynchronisierung();
    // The archive-summary administration page's start (YES) and stop (NO), and whether a
    // summary is held.
    void archivzusammenfassung(bool starten) override;
    bool archivzusammenfassungAktiv() const override;

    // The rest of what pages reach of the main window.
    QMenuBar* hauptmenueleiste() override;
    Arbeitsbereich* aktiverArbeitsbereich() const override;
    void reiterFortschritt(const Applikationskonfiguration& k,
                           std::optional<float> anteil) override;
    bool hintergrundBelegt(const Applikationskonfiguration& k,
                           Transferbelegung::Art art) const override;
    void hauptfensterSchliessen() override;

    // Report files are small: an opened or dropped file beyond this is read as no report.
    static constexpr qint64 kHoechstgroesseBericht = 64 * 1024 * 1024;
    // The alert for a file that holds no report this program can take in.
    static void importfehlerMelden(QWidget* eltern);

    // Drops onto the window (also used by tests with plain path lists). A file that cannot be
    // read or is too large is reported with the import alert and nothing is dropped.
    bool dropAnnehmen() const;
    bool prepareForDragOperation(const QStringList& pfade) const;
    bool performDragOperation(const QStringList& pfade);

  Q_SIGNALS:
    // Every configuration is read and the administration workspace built.
    void konfigurationenGelesen();
    // The shown tab has its workspace and its configuration is active.
    void ersteAnsichtGeladen();
    // A configuration was read and its tab has its workspace, in the order of reading.
    void konfigurationGelesen(Applikationskonfiguration* k);
    // The user closed the window and agreed to quit: the program ends.
    void geschlossen();

  protected:
    bool event(QEvent* ereignis) override;
    // A tab moves only when the selected one is dragged: a press on another tab selects it
    // and nothing more.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    // Closing the window quits: not before the user has agreed to characters the quit's save
    // would write as "?".
    void closeEvent(QCloseEvent* ereignis) override;
    void dragEnterEvent(QDragEnterEvent* ereignis) override;
    void dragMoveEvent(QDragMoveEvent* ereignis) override;
    void dropEvent(QDropEvent* ereignis) override;

  private:
    void windowDidLoad(Start start);
    // Reads the shown tab's configuration (with those linked to it), makes the remembered
    // configuration active again and focuses its navigation list.
    void gezeigtenReiterLaden();
    // After the first paint (or at once): the shown tab, then the others one by one.
    void startFortsetzen();
    // Takes the readings of k and the configurations linked to it (waiting for them),
    // shares their sub-objects and gives their tabs their workspaces; nothing when k waits
    // for nothing.
    void verbundLaden(const std::shared_ptr<Applikationskonfiguration>& k);
    // The configurations still to be read that must be put in place together with k.
    Datenmodell::Applikationsliste ausstehenderVerbund(
        const std::shared_ptr<Applikationskonfiguration>& k) const;
    // Puts read models in place and shares the sub-objects of the linked ones; their tabs
    // wait for their workspaces.
    void einsetzen(const QList<Konfigurationsleser::Ergebnis>& ergebnisse);
    // Builds the workspace of a configuration put in place.
    void ansichtBauen(const std::shared_ptr<Applikationskonfiguration>& k);
    // Asks the workers for every configuration still to be read, the shown tab's first.
    void lesenAnfordern();
    // A reading has finished: the start or the next step goes on.
    void gelesenGemeldet();
    // The next step of the start in a pass of the event loop of its own.
    void leseschrittPlanen(int ms = 0);
    // What a tab needs before it shows: its configuration's link closure, or everything for
    // the administration tab.
    void reiterLaden(int index);
    // A tab whose configuration is not read yet holds an empty stand-in.
    static QWidget* neuerPlatzhalter();
    void platzhalterErzeugen(const std::shared_ptr<Applikationskonfiguration>& k);
    void ansichtEinsetzen(const std::shared_ptr<Applikationskonfiguration>& k);
    void administrationEinsetzen();
    // Puts a tab's workspace in place of its stand-in; title and selection stay.
    void reiterErsetzen(int index, QWidget* neu);
    void naechsteLaden();
    void ladenBeendet();
    // The configurations that failed to load and no alert has told of yet, in list order.
    Datenmodell::Applikationsliste ungemeldeteLadefehler() const;
    // One alert for the characters saves wrote as "?" that the user was not told of yet.
    void ersetzteZeichenMelden();
    // Before the quit: writes back the page shown and asks when the save would write
    // characters as "?"; false when the user keeps the program open.
    bool beendenBestaetigt();
    // Runs wirkung after ms milliseconds, and while an application-modal dialog or alert is
    // open then, once it has closed.
    void nachModal(int ms, std::function<void()> wirkung);
    void tabGewaehlt(int index);
    // A tab was dragged to another place: the data store's list follows and is written.
    void reiterVerschoben();
    void tabAktivieren(int index);
    void applikationHinzufuegenSheetDidEnd(int code,
                                           const std::shared_ptr<Applikationskonfiguration>& k);
    void applikationUmbennenSheetDidEnd(int code);
    bool editorSeiteGezeigt() const;
    bool archivSeiteGezeigt() const;

    Applikationsauswahl* applikationsauswahl_ = nullptr;
    Applikationsansicht* administration_ = nullptr;
    // The administration tab's page: a stand-in until the workspace is built.
    QPointer<QWidget> administrationsreiter_;
    QPointer<ApplikationBezeichnungAendern> applikationsbezeichnungAendern_;
    QHash<QWidget*, std::shared_ptr<Applikationskonfiguration>> tabKonfiguration_;
    QPointer<Applikationsansicht> vorherigeAnsicht_;
    QString startfehler_;
    // Not put in place yet, in tab order; put in place, waiting for their workspaces.
    Datenmodell::Applikationsliste ausstehend_;
    Datenmodell::Applikationsliste ansichtAusstehend_;
    std::function<bool()> beendenSichern_;
    std::unique_ptr<Konfigurationsleser> leser_;
    bool schrittGeplant_ = false;
    Datenmodell::Applikationsliste fehlgeschlagen_;
    Hintergrundplaner* hintergrundplaner_ = nullptr;
    Start start_ = Start::Sofort;
    bool ersteAnsichtAusstehend_ = false;
    bool startGeplant_ = false;
    bool startFortgesetzt_ = false;
    // After the quit nothing more is read.
    bool beendet_ = false;
    // The window was closed to quit: no further step of the start, no alert.
    bool geschlossen_ = false;
    bool beendenLaeuft_ = false;  // the quit's save is being written
    Abbauschutz abbauschutz_{this};
};
