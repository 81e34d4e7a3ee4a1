#pragma once

#include <memory>
#include <optional>

#include "store/Transferbelegung.h"

class Applikationskonfiguration;
class Arbeitsbereich;
class QMenuBar;
class QString;

// What pages ask of the main window, which implements it and registers itself while it exists.
// A page shown without a main window (alone in a dialog or a test) finds none and does without.
class Shellzugang {
  public:
    // The main window's access; none before it is created and once it is being destroyed.
    static Shellzugang* zugang();

    // The menu bar that pages add their menus to while they are shown.
    virtual QMenuBar* hauptmenueleiste() = 0;
    // The workspace of the tab shown; none before the first.
    virtual Arbeitsbereich* aktiverArbeitsbereich() const = 0;
    // Shows a configuration's tab and, when given, one of its pages.
    virtual void navigation(const std::shared_ptr<Applikationskonfiguration>& k,
                            const std::optional<QString>& eintrag) = 0;
    // A manual transfer's progress in the configuration's tab label: "name (sync n%)" while
    // anteil is given, else the name.
    virtual void reiterFortschritt(const Applikationskonfiguration& k,
                                   std::optional<float> anteil) = 0;
    // Whether the background scheduler runs a transfer of this kind on the configuration.
    virtual bool hintergrundBelegt(const Applikationskonfiguration& k,
                                   Transferbelegung::Art art) const = 0;
    // The archive summary: requested (true) or stopped (false), and whether one is held.
    virtual void archivzusammenfassung(bool starten) = 0;
    virtual bool archivzusammenfassungAktiv() const = 0;
    // Closes the main window: the program quits once the user agreed.
    virtual void hauptfensterSchliessen() = 0;

  protected:
    Shellzugang() = default;
    ~Shellzugang() = default;
    Shellzugang(const Shellzugang&) = delete;
    Shellzugang& operator=(const Shellzugang&) = delete;
    // The main window registers itself once built far enough to answer, and withdraws before
    // its pages go.
    static void anmelden(Shellzugang* zugang);
    static void abmelden(const Shellzugang* zugang);
};
