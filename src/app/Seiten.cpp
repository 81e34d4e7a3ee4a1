#include "app/Seiten.h"

#include "app/Applikationsansicht.h"
#include "app/EinstellungenNavigation.h"

void seitenRegistrieren() {
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("EinstellungenNavigation"),
        [](const QString&) -> QWidget* { return new EinstellungenNavigation; });
}
