/*
 * Edits the width and colour of a line setting on a private copy. The slider and the picker write
 * into strich_, and aktualisieren() brings label, slider and swatch back in line with it, so the
 * copy is the state the controls follow. Finishing or cancelling first tells the delegate, then
 * closes the popover.
 */
#include "settings/StricheinstellungenController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "model/Farbe.h"
#include "model/Stilanzeige.h"
#include "model/Strichkonfiguration.h"
#include "platform/widgets/Popover.h"
#include "settings/Farbknopf.h"

StricheinstellungenController::StricheinstellungenController(QWidget* eltern)
    : Stileditor(QStringLiteral("stricheinstellungenController"),
                 QStringLiteral("stricheinstellungenPopover"), eltern) {
    QWidget* seite = steuerung();
    auto* staerkeZeile = new QHBoxLayout;
    auto* staerkeTitel = new QLabel(QStringLiteral("Strichstärke:"), seite);
    strichstaerke_ = new QSlider(Qt::Horizontal, seite);
    strichstaerke_->setObjectName(QStringLiteral("strichstaerke"));
    // Hundredths of a millimetre.
    strichstaerke_->setRange(0, 300);
    // Page Up and Page Down move the width by 0.10 mm.
    strichstaerke_->setPageStep(10);
    strichstaerke_->setMinimumWidth(180);
    staerkeTitel->setBuddy(strichstaerke_);
    connect(strichstaerke_, &QSlider::valueChanged, this,
            &StricheinstellungenController::aktionStrichstaerkeGeaendert);
    strichstarkeAktuell_ = new QLabel(seite);
    strichstarkeAktuell_->setObjectName(QStringLiteral("strichstarkeAktuell"));
    strichstarkeAktuell_->setMinimumWidth(36);
    strichstarkeAktuell_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    staerkeZeile->addWidget(staerkeTitel);
    staerkeZeile->addWidget(strichstaerke_, 1);
    staerkeZeile->addWidget(strichstarkeAktuell_);
    staerkeZeile->addWidget(new QLabel(QStringLiteral("mm"), seite));
    steuerungLayout()->addLayout(staerkeZeile);
    farbzeileAnlegen();
    steuerungLayout()->addStretch();

    // The buttons sit below the tab view, not inside it, so they can also be pressed while the
    // colour page shows; aktionFertig() allows for that.
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(tab_);
    knopfleisteAnlegen(spalte);
    // The swatch was made before the slider: it follows it for Tab.
    setTabOrder(strichstaerke_, farbe_);
    setFocusProxy(strichstaerke_);
}

StricheinstellungenController* StricheinstellungenController::oeffnen(
    QWidget* knopf, std::shared_ptr<Strichkonfiguration> strich,
    StricheinstellungenDelegat* delegat) {
    // The editor starts without a parent and passes to the popover in createPopover(), so the
    // returned pointer is good for as long as the popover keeps it.
    auto* editor = new StricheinstellungenController;
    editor->setStrichkonfiguration(std::move(strich));
    editor->ansichtLaden();
    editor->setDelegate(delegat);
    editor->createPopover()->zeigen(knopf);
    return editor;
}

// Call it after setStrichkonfiguration(): a setting put in later would be edited in place.
void StricheinstellungenController::ansichtLaden() {
    // From here on the editor works on a copy; the model's object stays as it is.
    if (strich_) strich_ = std::make_shared<Strichkonfiguration>(*strich_);
    aktualisieren();
}

void StricheinstellungenController::aktualisieren() {
    if (!strich_) return;
    strichstarkeAktuell_->setText(Stilanzeige::strichstaerkeText(strich_->staerke()));
    {
        // Without the block, setValue() would call aktionStrichstaerkeGeaendert(), which writes
        // the slider's value into the copy: a width above 3.00 mm, clamped to 300, would change
        // just by being shown.
        const QSignalBlocker sperre(strichstaerke_);
        strichstaerke_->setValue(Stilanzeige::strichstaerkeSliderwert(strich_->staerke()));
    }
    farbe_->setFarbe(Farbe::ausQColor(strich_->farbe()));
    farbe_->update();
}

void StricheinstellungenController::aktionStrichstaerkeGeaendert() {
    if (!strich_) return;
    strich_->setStaerke(Stilanzeige::strichstaerkeAusSlider(strichstaerke_->value()));
    aktualisieren();
}

void StricheinstellungenController::farbeSetzen(const QColor& farbe) {
    if (strich_) strich_->setFarbe(farbe);
}

void StricheinstellungenController::aktionFertig() {
    // With the colour page still open the picked colour is not in the copy yet, and the delegate
    // is about to read it.
    if (farbseiteSichtbar()) farbeUebernehmen();
    if (delegate_) delegate_->stricheinstellungFertig(*this);
    schliessen();
}

void StricheinstellungenController::aktionAbbruch() {
    if (delegate_) delegate_->stricheinstellungAbbruch(*this);
    schliessen();
}
