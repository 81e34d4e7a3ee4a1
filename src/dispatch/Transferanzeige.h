#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "store/Konfigurationsablage.h"
#include "store/Transferbelegung.h"

class Applikationskonfiguration;
class QBoxLayout;
class QProgressBar;
class QWidget;

// What the pages that run manual transfers share with the main window: the progress in the
// configuration's tab label, the alert after a failed reload, and whether a run of the same
// kind already works on the configuration (another page's or the scheduler's).
class Transferanzeige {
  public:
    // "name (sync n%)" in the configuration's tab while anteil is given, else the name.
    static void tabFortschritt(const Applikationskonfiguration& k, std::optional<float> anteil);
    static void ladefehlerMelden(QWidget* eltern, const QString& konfigurationsname);
    // Why the save before a manual transfer failed: the files the configuration could not
    // read and the way out, else "Fehler beim Speichern der aktuellen Einstellungen" with
    // each file that could not be written and its cause.
    static QString speicherfehler(const Applikationskonfiguration& k,
                                  const Konfigurationsablage::Sicherungsergebnis& e);
    static bool belegt(const Applikationskonfiguration& k, Transferbelegung::Art art,
                       const void* ausser);
    // A server address as typed, without a user name and password written into it.
    static QString adresseOhneZugang(const QString& adresse);

    // The pages' two progress bars: the busy indicator `synchronisierungAktiv` and the share
    // `fortschrittsanzeige`, added to zeile in that order.
    struct Fortschrittsbalken {
        QProgressBar* aktiv = nullptr;
        QProgressBar* anteil = nullptr;
    };
    static Fortschrittsbalken fortschrittsbalken(QWidget* eltern, QBoxLayout* zeile);
    // Transferred of total files as a share from 0 to 1 (0 without a total).
    static double anteil(qint64 transferiert, qint64 gesamt);
    static void anteilZeigen(QProgressBar* balken, double anteil);
};
