#include "app/Seiten.h"

#include "app/Applikationsansicht.h"
#include "app/EinstellungenNavigation.h"
#include "dispatch/VorschauController.h"
#include "editor/BearbeitenController.h"
#include "editor/Erfassungsfenster.h"
#include "editor/MaterialerfassungController.h"
#include "editor/ZeiterfassungController.h"
#include "editor/ZusatzfelderController.h"

void seitenRegistrieren() {
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("BearbeitenController"),
        [](const QString& nib) -> QWidget* { return new BearbeitenController(nib); });
    // The windows the editor page opens with what they edit.
    Erfassungsfenster::setMaterialerfassung(&MaterialerfassungController::oeffnen);
    Erfassungsfenster::setZeiterfassung(&ZeiterfassungController::ausfuehren);
    Erfassungsfenster::setZusatzfelder(&ZusatzfelderController::oeffnen);
    Applikationsansicht::fensterklasseRegistrieren(QStringLiteral("VorschauController"),
                                                   &VorschauController::ausfuehren);
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("EinstellungenNavigation"),
        [](const QString&) -> QWidget* { return new EinstellungenNavigation; });
}
