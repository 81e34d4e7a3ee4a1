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

namespace {

template <typename Seite>
void seiteRegistrieren(const char* klasse) {
    Applikationsansicht::seitenklasseRegistrieren(
        QString::fromLatin1(klasse), [](const QString&) -> QWidget* { return new Seite; });
}

// The administration tab's pages and the tablet feature switches.
void administrationsseitenRegistrieren() {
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

void seitenRegistrieren() {
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("BearbeitenController"),
        [](const QString& nib) -> QWidget* { return new BearbeitenController(nib); });
    // The windows the editor page opens with what they edit.
    Erfassungsfenster::setMaterialerfassung(&MaterialerfassungController::oeffnen);
    Erfassungsfenster::setZeiterfassung(&ZeiterfassungController::ausfuehren);
    Erfassungsfenster::setZusatzfelder(&ZusatzfelderController::oeffnen);
    // The address-book windows: the editor's address pickers and the workspace's entry.
    Erfassungsfenster::setAdressbuchIntern(&AdressbuchauswahlInternController::auswaehlen);
    Erfassungsfenster::setAdressbuchInternBearbeitung(
        &AdressbuchauswahlInternController::bearbeiten);
    Erfassungsfenster::setAdressbuchSystem(&AdressbuchauswahlController::oeffnen);
    Applikationsansicht::fensterklasseRegistrieren(
        QStringLiteral("AdressbuchauswahlInternController"),
        [](const QString&, bool, const QString& titel) {
            AdressbuchauswahlInternController::auswaehlen(Hauptansicht::hauptansicht(), titel);
            return 0;
        });
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("ArchivController"),
        [](const QString& nib) -> QWidget* { return new ArchivController(nib); });
    Applikationsansicht::fensterklasseRegistrieren(QStringLiteral("VorschauController"),
                                                   &VorschauController::ausfuehren);
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("EinstellungenNavigation"),
        [](const QString&) -> QWidget* { return new EinstellungenNavigation; });
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("EinstellungenServer"),
        [](const QString&) -> QWidget* { return new EinstellungenServer; });
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("BerichtauswahlController"),
        [](const QString&) -> QWidget* { return new BerichtauswahlController; });
    Applikationsansicht::seitenklasseRegistrieren(
        QStringLiteral("SynchronisierungController"),
        [](const QString&) -> QWidget* { return new SynchronisierungController; });
    Applikationsansicht::fensterklasseRegistrieren(
        QStringLiteral("DirektversandController"), [](const QString&, bool, const QString&) {
            return DirektversandController::ausfuehren(QApplication::activeWindow());
        });
    administrationsseitenRegistrieren();
}
