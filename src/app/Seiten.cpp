#include "app/Seiten.h"

#include "app/Applikationsansicht.h"
#include "app/EinstellungenNavigation.h"
#include "editor/BearbeitenController.h"

void seitenRegistrieren() {
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("BearbeitenController"),
        [](const QString& nib) -> QWidget* { return new BearbeitenController(nib); });
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("EinstellungenNavigation"),
        [](const QString&) -> QWidget* { return new EinstellungenNavigation; });
}
