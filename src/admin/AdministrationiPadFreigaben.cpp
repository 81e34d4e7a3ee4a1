/*
 * Maps four check boxes to the active configuration: two to bits of its options number through
 * Freigabemaske, two to separate settings. uebernehmen() writes only after aktualisieren() has
 * filled the boxes, and once per fill.
 */
#include "admin/AdministrationiPadFreigaben.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/widgets/Seitentitel.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Freigabemaske.h"

AdministrationiPadFreigaben::AdministrationiPadFreigaben(QWidget* eltern) : QWidget(eltern) {
    auto* layout = new QVBoxLayout(this);
    auto* titel = Seitentitel::erzeugen(QStringLiteral("iPad-Freigaben"), this);
    layout->addWidget(titel);
    const auto box = [this, layout](const char* name, const char* text) {
        auto* b = new QCheckBox(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        return b;
    };
    terminanlage_ = box("terminanlage", "Anlage von Kalenderterminen auf dem iPad");
    inkrementellerArchivUpload_ =
        box("inkrementellerArchivUpload", "Inkrementeller Upload des Archivs");
    server_ = box("server", "Servereinstellungen auf dem iPad verfügbar");
    navigation_ = box("navigation", "Navigationseinstellungen auf dem iPad verfügbar");
    layout->addStretch(1);
}

void AdministrationiPadFreigaben::aktualisieren() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    // Without an active configuration the boxes and gefuellt_ stay as they were.
    if (!modell) return;
    const qint32 optionen = modell->optionen();
    terminanlage_->setChecked(Freigabemaske::terminanlage(optionen));
    inkrementellerArchivUpload_->setChecked(Freigabemaske::inkrementellerArchivUpload(optionen));
    server_->setChecked(modell->einstellungenServerVerfuegbar());
    navigation_->setChecked(modell->einstellungenNavigationVerfuegbar());
    gefuellt_ = true;
}

void AdministrationiPadFreigaben::uebernehmen() {
    // The active configuration is looked up again here, so this call has to come before a switch
    // to another one; otherwise the boxes would be written to the newly active configuration.
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    // Only what this page showed is written back.
    if (!modell || !gefuellt_) return;
    gefuellt_ = false;
    // Starts from the options value as it is now, not from one remembered at the fill, so changes
    // made to other bits in the meantime survive.
    modell->setOptionen(Freigabemaske::uebernehmen(modell->optionen(), terminanlage_->isChecked(),
                                                   inkrementellerArchivUpload_->isChecked()));
    modell->setEinstellungenServerVerfuegbar(server_->isChecked());
    modell->setEinstellungenNavigationVerfuegbar(navigation_->isChecked());
}
