#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "store/Datenmodell.h"

class DatenmodellApplikation;
class Hauptansicht;
class QAction;
class QMenu;

// The program's entry into the desktop: creates the main window with its menus, takes the
// report files the user opens with Velmora, runs the configuration menu's commands and
// writes everything back and saves at quit.
class AppDelegate : public QObject {
    Q_OBJECT
  public:
    AppDelegate();
    ~AppDelegate() override;

    // Creates and shows the main window, sets its stored frame, builds the menus.
    // vorDemZeigen runs right before the window is first shown: what its first paint needs
    // and is made elsewhere is waited for there.
    void applicationDidFinishLaunching(const std::function<void()>& vorDemZeigen = {});
    // The new-configuration submenu: one entry per tablet-app variant, sorted.
    void anpassungMenue();
    // A report file opened with Velmora; whether the request was taken.
    bool applicationOpenFile(const QString& pfad);
    // Quit: write back, save, then tidy the per-configuration folders.
    void applicationWillTerminate();

    Hauptansicht* hauptansicht() const { return hauptansicht_.get(); }
    QMenu* menueApplikationskonfiguration() const { return menueApplikationskonfiguration_; }
    QMenu* menueApplikationskonfigurationNeu() const { return menueApplikationskonfigurationNeu_; }
    QMenu* menueBearbeiten() const { return menueBearbeiten_; }
    // A menu entry by its object name.
    QAction* aktion(const QString& name) const;

    // The configuration menu's commands; titel is the chosen entry's title.
    void aktionMenueApplikationskonfigurationNeu(const QString& applikationsname);
    void aktionMenueApplikationskonfigurationLoeschen();
    void aktionMenueApplikationskonfigurationUmbennen();
    void aktionMenueApplikationskonfigurationImFinderZeigen();
    void aktionMenueApplikationskonfigurationSpeichern(const QString& titel);
    void aktionMenueApplikationskonfigurationLadenAdressbuch(const QString& titel);
    void menueApplikationskonfigurationLaden(
        const QString& titel, const std::function<bool(DatenmodellApplikation&)>& sel);

    // Deletes every entry of "applikationen" that no current configuration names.
    static void aufraeumenApplikationen();
    // The alert's text when the quit's save could not write everything: which configuration,
    // which file and why.
    static QString beendenFehlertext(const QList<Datenmodell::Sicherungsfehler>& fehler);

  private:
    // The quit's save when the user closes the window: write-back and save of everything,
    // waited for; when a file could not be written the user chooses to stay (false) or to
    // quit all the same.
    bool beendenSichern();
    // A handed-over update that installed nothing: told, logged, and offered again.
    void aktualisierungsuebergabePruefen();
    void aktualisierungsuebergabeMelden(const QString& text);
    // The files opened while the start had not read the shown configuration yet.
    void ausstehendeDateienOeffnen();
    void menuesAufbauen();
    void bearbeitenAktualisieren();

    std::unique_ptr<Hauptansicht> hauptansicht_;
    QMenu* menueApplikationskonfiguration_ = nullptr;
    QMenu* menueApplikationskonfigurationNeu_ = nullptr;
    QMenu* menueBearbeiten_ = nullptr;
    QStringList dateienAusstehend_;
    bool beendet_ = false;
};
