/*
 * Ties the names by which the workspace opens things to the code that creates them. A page name
 * gets a factory that returns a new widget, while a window name gets a function that runs the
 * window and returns an int. The editor's own windows take another path: Erfassungsfenster
 * receives the addresses of the static functions that open them. Nothing is built or opened during
 * registration; the lambdas and functions run when a page or window is asked for.
 */
#include "app/Seiten.h"

#include <QApplication>

#include "addressbook/AdressbuchauswahlController.h"
#include "addressbook/AdressbuchauswahlInternController.h"
#include "admin/AdministrationAdressbuchIntern.h"
#include "admin/AdministrationAppAktualisierung.h"
#include "admin/AdministrationArbeiten.h"
#include "admin/AdministrationArchiv.h"
#include "admin/AdministrationAuswahleintraege.h"
#include "admin/AdministrationFahrtpauschalen.h"
#include "admin/AdministrationMaterial.h"
#include "admin/AdministrationMaterialFreitext.h"
#include "admin/AdministrationMitarbeiter.h"
#include "admin/AdministrationServer.h"
#include "admin/AdministrationServereinstellungen.h"
#include "admin/AdministrationZusatzfelder.h"
#include "admin/AdministrationiPadFreigaben.h"
#include "admin/KonfigurationDatenbankenArbeiten.h"
#include "admin/KonfigurationDatenbankenFahrtpauschalen.h"
#include "admin/KonfigurationDatenbankenMaterial.h"
#include "admin/KonfigurationDatenbankenMaterialFreitext.h"
#include "admin/KonfigurationDatenbankenMitarbeiter.h"
#include "app/Applikationsansicht.h"
#include "app/EinstellungenNavigation.h"
#include "app/Hauptansicht.h"
#include "dispatch/ArchivController.h"
#include "dispatch/BerichtauswahlController.h"
#include "dispatch/DirektversandController.h"
#include "dispatch/EinstellungenServer.h"
#include "dispatch/SynchronisierungController.h"
#include "dispatch/VorschauController.h"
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

#include "settings/KonfigurationAktiveElementeAllgemeinController.h"
#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"
#include "settings/KonfigurationAktiveElementeMaterialerfassungController.h"
#include "settings/KonfigurationAktiveElementeZeiterfassungController.h"
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"
#include "settings/KonfigurationBerechnungenMaterialZeitController.h"
#include "settings/KonfigurationBerechnungenUeberstundenController.h"

namespace {

// A page class whose pages need nothing but their class.
template <typename Seite>
void seiteRegistrieren(const char* klasse) {
    // The lambda ignores the string it is handed and makes a new page with the constructor's
    // default arguments on each call, so Seite must derive from QWidget and be constructible
    // without arguments. Seite cannot be deduced from the parameter and has to be written out at
    // each call. The compiler does not compare the class with the name beside it: a mismatched
    // pair still builds and opens the wrong page, so rename both together.
    Applikationsansicht::seitenklasseRegistrieren(
        QString::fromLatin1(klasse), [](const QString&) -> QWidget* { return new Seite; });
}

// The administration tab's pages and the tablet feature switches.
void administrationsseitenRegistrieren() {
    // Each key repeats its class name letter for letter, including the lower-case i in
    // AdministrationiPadFreigaben. A route has to use the same spelling to reach the page.
    seiteRegistrieren<AdministrationAdressbuchIntern>("AdministrationAdressbuchIntern");
    seiteRegistrieren<AdministrationZusatzfelder>("AdministrationZusatzfelder");
    seiteRegistrieren<AdministrationAuswahleintraege>("AdministrationAuswahleintraege");
    seiteRegistrieren<AdministrationServer>("AdministrationServer");
    seiteRegistrieren<AdministrationArbeiten>("AdministrationArbeiten");
    seiteRegistrieren<AdministrationMaterialFreitext>("AdministrationMaterialFreitext");
    seiteRegistrieren<AdministrationMaterial>("AdministrationMaterial");
    seiteRegistrieren<AdministrationMitarbeiter>("AdministrationMitarbeiter");
    seiteRegistrieren<AdministrationFahrtpauschalen>("AdministrationFahrtpauschalen");
    seiteRegistrieren<AdministrationArchiv>("AdministrationArchiv");
    seiteRegistrieren<AdministrationAppAktualisierung>("AdministrationAppAktualisierung");
    seiteRegistrieren<AdministrationServereinstellungen>("AdministrationServereinstellungen");
    seiteRegistrieren<AdministrationiPadFreigaben>("AdministrationiPadFreigaben");
}

}  // namespace

// Call this before the first route is opened, since a name not yet registered leads to an empty
// page. A new page whose constructor needs no arguments takes one seiteRegistrieren line; one that
// needs the nib name or other arguments takes its own lambda, as the editor and the archive do.
void seitenRegistrieren() {
    // The helper template does not fit here, because this constructor is given the nib name, a
    // null parent and the mode that delays building the page.
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("BearbeitenController"), [](const QString& nib) -> QWidget* {
            // A tab's editor page is made on screen only once its tab is chosen.
            return new BearbeitenController(nib, nullptr, BearbeitenController::Aufbau::BeimZeigen);
        });
    // The windows the editor page opens with what they edit.
    Erfassungsfenster::setMaterialerfassung(&MaterialerfassungController::oeffnen);
    // Just the address of the static function is passed, so its parameters and result have to suit
    // the setter. Changing the signature of one of these functions breaks the build here, not in
    // the editor.
    Erfassungsfenster::setZeiterfassung(&ZeiterfassungController::ausfuehren);
    Erfassungsfenster::setZusatzfelder(&ZusatzfelderController::oeffnen);
    // The address-book windows: the editor's address pickers and the workspace's entry.
    Erfassungsfenster::setAdressbuchIntern(&AdressbuchauswahlInternController::auswaehlen);
    // One controller class serves two purposes: auswaehlen for picking an address and bearbeiten
    // for the editing entry. Swapping them could go unnoticed until the window is opened.
    Erfassungsfenster::setAdressbuchInternBearbeitung(
        &AdressbuchauswahlInternController::bearbeiten);
    Erfassungsfenster::setAdressbuchSystem(&AdressbuchauswahlController::oeffnen);
    // Of the three arguments of a window function this one uses the title alone. The main view is
    // looked up inside the lambda, when the window is opened, so it need not exist yet at
    // registration. The result is 0 however the window was left.
    Applikationsansicht::fensterklasseRegistrieren(
        QStringLiteral("AdressbuchauswahlInternController"),
        [](const QString&, bool, const QString& titel) {
            AdressbuchauswahlInternController::auswaehlen(Hauptansicht::hauptansicht(), titel);
            return 0;
        });
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("ArchivController"),
        [](const QString& nib) -> QWidget* { return new ArchivController(nib); });
    // Passed without a lambda, so ausfuehren itself must accept the three arguments of a window
    // function, a string, a flag and a title, and return its int result.
    Applikationsansicht::fensterklasseRegistrieren(QStringLiteral("VorschauController"),
                                                   &VorschauController::ausfuehren);
    // These pages get no nib name: the string the factory receives is dropped by the helper.
    seiteRegistrieren<EinstellungenNavigation>("EinstellungenNavigation");
    seiteRegistrieren<EinstellungenServer>("EinstellungenServer");
    seiteRegistrieren<BerichtauswahlController>("BerichtauswahlController");
    seiteRegistrieren<SynchronisierungController>("SynchronisierungController");
    // All three arguments are ignored. The parent is whichever window is active when the dispatch
    // window opens, which may be another one than the main view, and it is null while no window of
    // the program is active. Unlike the address-book entry above, the result of ausfuehren is
    // passed on to the caller.
    Applikationsansicht::fensterklasseRegistrieren(
        QStringLiteral("DirektversandController"), [](const QString&, bool, const QString&) {
            return DirektversandController::ausfuehren(QApplication::activeWindow());
        });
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
    // Entry and calculation settings.
    seiteRegistrieren<KonfigurationAktiveElementeAllgemeinController>(
        "KonfigurationAktiveElementeAllgemeinController");
    // The names in this group differ in their middle part alone, so compare class and string
    // closely when adding or copying an entry.
    seiteRegistrieren<KonfigurationAktiveElementeZeiterfassungController>(
        "KonfigurationAktiveElementeZeiterfassungController");
    seiteRegistrieren<KonfigurationAktiveElementeMaterialerfassungController>(
        "KonfigurationAktiveElementeMaterialerfassungController");
    seiteRegistrieren<KonfigurationAktiveElementeZusatzfelderController>(
        "KonfigurationAktiveElementeZusatzfelderController");
    seiteRegistrieren<KonfigurationAktiveElementeAuswahleintraegeController>(
        "KonfigurationAktiveElementeAuswahleintraegeController");
    seiteRegistrieren<KonfigurationBerechnungenMaterialZeitController>(
        "KonfigurationBerechnungenMaterialZeitController");
    seiteRegistrieren<KonfigurationBerechnungenUeberstundenController>(
        "KonfigurationBerechnungenUeberstundenController");
    // The master-data list pages.
    seiteRegistrieren<KonfigurationDatenbankenArbeiten>("KonfigurationDatenbankenArbeiten");
    // Material and MaterialFreitext are two separate pages with separate keys, here as in the
    // administration group; one does not stand in for the other.
    seiteRegistrieren<KonfigurationDatenbankenMaterialFreitext>(
        "KonfigurationDatenbankenMaterialFreitext");
    seiteRegistrieren<KonfigurationDatenbankenMitarbeiter>("KonfigurationDatenbankenMitarbeiter");
    seiteRegistrieren<KonfigurationDatenbankenFahrtpauschalen>(
        "KonfigurationDatenbankenFahrtpauschalen");
    seiteRegistrieren<KonfigurationDatenbankenMaterial>("KonfigurationDatenbankenMaterial");
    // The order of the registrations carries no meaning, as each name is entered once and no entry
    // relies on an earlier one.
    administrationsseitenRegistrieren();
}
