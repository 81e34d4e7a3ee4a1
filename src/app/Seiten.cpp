#include "app/Seiten.h"

#include "app/Applikationsansicht.h"
#include "app/EinstellungenNavigation.h"
#include "editor/BearbeitenController.h"
#include "editor/Erfassungsfenster.h"
#include "editor/MaterialerfassungController.h"
#include "editor/ZeiterfassungController.h"
#include "editor/ZusatzfelderController.h"
#include "settings/KonfigurationBeschriftungenAllgemeinController.h"
#include "settings/KonfigurationBeschriftungenNachrichtentexteController.h"
#include "settings/KonfigurationBeschriftungenSpaltenController.h"
#include "settings/KonfigurationDarstellungenPositionierungenController.h"
#include "settings/KonfigurationDarstellungenUmrahmungenController.h"
#include "settings/KonfigurationStammdatenAllgemeinController.h"
#include "settings/KonfigurationStammdatenDatenformatController.h"
#include "settings/KonfigurationStammdatenLayoutController.h"
#include "settings/KonfigurationStammdatenMailController.h"

namespace {
// A page class whose pages need nothing but their class.
template <typename Seite>
void seiteRegistrieren(const char* klasse) {
    Applikationsansicht::seitenklasseRegistrieren(
        QString::fromLatin1(klasse), [](const QString&) -> QWidget* { return new Seite; });
}
}  // namespace

void seitenRegistrieren() {
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("BearbeitenController"),
        [](const QString& nib) -> QWidget* { return new BearbeitenController(nib); });
    // The windows the editor page opens with what they edit.
    Erfassungsfenster::setMaterialerfassung(&MaterialerfassungController::oeffnen);
    Erfassungsfenster::setZeiterfassung(&ZeiterfassungController::ausfuehren);
    Erfassungsfenster::setZusatzfelder(&ZusatzfelderController::oeffnen);
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("EinstellungenNavigation"),
        [](const QString&) -> QWidget* { return new EinstellungenNavigation; });
    // The report-layout settings pages.
    seiteRegistrieren<KonfigurationStammdatenAllgemeinController>(
        "KonfigurationStammdatenAllgemeinController");
    seiteRegistrieren<KonfigurationStammdatenMailController>(
        "KonfigurationStammdatenMailController");
    seiteRegistrieren<KonfigurationStammdatenLayoutController>(
        "KonfigurationStammdatenLayoutController");
    seiteRegistrieren<KonfigurationStammdatenDatenformatController>(
        "KonfigurationStammdatenDatenformatController");
    seiteRegistrieren<KonfigurationBeschriftungenAllgemeinController>(
        "KonfigurationBeschriftungenAllgemeinController");
    seiteRegistrieren<KonfigurationBeschriftungenNachrichtentexteController>(
        "KonfigurationBeschriftungenNachrichtentexteController");
    seiteRegistrieren<KonfigurationBeschriftungenSpaltenController>(
        "KonfigurationBeschriftungenSpaltenController");
    seiteRegistrieren<KonfigurationDarstellungenUmrahmungenController>(
        "KonfigurationDarstellungenUmrahmungenController");
    seiteRegistrieren<KonfigurationDarstellungenPositionierungenController>(
        "KonfigurationDarstellungenPositionierungenController");
}
