#include "dispatch/Transferanzeige.h"

#include <QTabWidget>

#include "app/Hauptansicht.h"
#include "app/Hintergrundplaner.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"

void Transferanzeige::tabFortschritt(const Applikationskonfiguration& k,
                                     std::optional<float> anteil) {
    Hauptansicht* haupt = Hauptansicht::hauptansicht();
    if (!haupt || !haupt->applikationsauswahl()) return;
    const int index = haupt->getTabViewItem(&k);
    if (index < 0) return;
    const QString text =
        anteil ? QStringLiteral("%1 (sync %2%)")
                     .arg(k.name(), QString::number(Hintergrundplaner::prozent(*anteil)))
               : k.name();
    if (haupt->applikationsauswahl()->tabText(index) != text)
        haupt->applikationsauswahl()->setTabText(index, text);
}

void Transferanzeige::ladefehlerMelden(QWidget* eltern, const QString& konfigurationsname) {
    Alerts::hinweis(eltern,
                    QStringLiteral("Fehler beim Laden der iPad-Applikationskonfigurationen"),
                    QStringLiteral("Folgende Konfigurationen der iPad-Applikationen konnten nicht "
                                   "geladen werden:\n\n%1\nBitte prüfen Sie die "
                                   "Verzeichnisinhalte im Dateimanager.")
                        .arg(konfigurationsname));
}

bool Transferanzeige::belegt(const Applikationskonfiguration& k, Transferbelegung::Art art,
                             const void* ausser) {
    if (Transferbelegung::belegt(&k, art, ausser)) return true;
    Hauptansicht* haupt = Hauptansicht::hauptansicht();
    return haupt && haupt->hintergrundplaner() && haupt->hintergrundplaner()->belegt(&k, art);
}
