/*
 * Builds the picker in its constructor and keeps all it shows in step with one colour,
 * farbauswahl_. Changes by the user go through aktualisieren: a pressed swatch passes its own
 * colour, a moved slider the current colour with one component replaced. aktualisieren stores the
 * colour and sets the display with the sliders' signals blocked, so no change comes back round.
 * setFarbauswahl only stores, which is why ansichtLaden has to follow it.
 */
#include "settings/FarbauswahlController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "settings/Farbknopf.h"

namespace {
// The order must match the rows built in the constructor: the same index picks the slider, its
// label and its component. With two entries swapped, a slider would change the wrong component.
constexpr Farbe::Komponente kKomponenten[] = {Farbe::Komponente::Rot, Farbe::Komponente::Gruen,
                                              Farbe::Komponente::Blau,
                                              Farbe::Komponente::Deckkraft};
}  // namespace

FarbauswahlController::FarbauswahlController(QWidget* eltern) : QWidget(eltern) {
    setObjectName(QStringLiteral("farbauswahlController"));
    auto* spalte = new QVBoxLayout(this);

    auto* raster = new QGridLayout;
    raster->setSpacing(4);
    int i = 0;
    for (const Farbe::Fest& fest : Farbe::festeFarben()) {
        auto* knopf = new Farbknopf(this);
        knopf->setObjectName(QString::fromLatin1(fest.name));
        knopf->setToolTip(QString::fromLatin1(fest.name));
        knopf->setFixedSize(24, 24);
        // Picks on the press already, without waiting for the release.
        connect(knopf, &QAbstractButton::pressed, this,
                [this, knopf] { aktionFarbauswahl(knopf); });
        // Seven swatches to a row: index 8 lands in row 1, column 1.
        raster->addWidget(knopf, i / 7, i % 7);
        feste_.append(knopf);
        ++i;
    }
    spalte->addLayout(raster);

    auto* aktuell = new QHBoxLayout;
    aktuell->addWidget(new QLabel(QStringLiteral("Aktuelle Farbe:"), this));
    aktuelleFarbe_ = new Farbknopf(this);
    aktuelleFarbe_->setObjectName(QStringLiteral("aktuelleFarbe"));
    aktuelleFarbe_->setFixedSize(60, 24);
    // This swatch only displays, so Tab and clicks leave the focus where it is.
    aktuelleFarbe_->setFocusPolicy(Qt::NoFocus);
    aktuell->addWidget(aktuelleFarbe_);
    aktuell->addStretch();
    spalte->addLayout(aktuell);

    auto* regler = new QGridLayout;
    const char* titel[] = {"Rot", "Grün", "Blau", "Deckkraft"};
    const char* sollNamen[] = {"Rsoll", "Gsoll", "Bsoll", "alphaSoll"};
    const char* istNamen[] = {"Rist", "Gist", "Bist", "alphaIst"};
    for (int k = 0; k < 4; ++k) {
        auto* beschriftung = new QLabel(QString::fromUtf8(titel[k]), this);
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QString::fromLatin1(sollNamen[k]));
        slider->setRange(0, 100);
        slider->setMinimumWidth(140);
        beschriftung->setBuddy(slider);
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(istNamen[k]));
        label->setMinimumWidth(40);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(slider, &QSlider::valueChanged, this,
                [this, slider] { aktionFarbeGeaendert(slider); });
        regler->addWidget(beschriftung, k, 0);
        regler->addWidget(slider, k, 1);
        regler->addWidget(label, k, 2);
        soll_.append(slider);
        ist_.append(label);
    }
    spalte->addLayout(regler);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    zurueck_ = new QPushButton(QStringLiteral("Zurück"), this);
    zurueck_->setObjectName(QStringLiteral("zurueck"));
    // Otherwise Return in a dialog could press this button.
    zurueck_->setAutoDefault(false);
    knoepfe->addWidget(zurueck_);
    spalte->addLayout(knoepfe);
    // Focus given to the picker goes to the first swatch; this needs at least one fixed colour, as
    // first() must not be called on an empty list.
    setFocusProxy(feste_.first());
}

void FarbauswahlController::ansichtLaden() {
    const auto& feste = Farbe::festeFarben();
    // feste_ was filled from the same list in the same order, so one index serves both.
    for (int i = 0; i < feste_.size(); ++i) {
        feste_.at(i)->setFarbe(feste.at(i).farbe);
        feste_.at(i)->update();
    }
    aktualisieren(farbauswahl_);
}

void FarbauswahlController::aktualisieren(const Farbe& farbe) {
    farbauswahl_ = farbe;
    aktuelleFarbe_->setFarbe(farbe);
    aktuelleFarbe_->update();
    for (int k = 0; k < 4; ++k) {
        const double wert = farbe.komponente(kKomponenten[k]);
        ist_.at(k)->setText(Farbe::prozentText(wert));
        // Showing the value is no move of the slider.
        const QSignalBlocker sperre(soll_.at(k));
        // Unblocked, setValue would call aktionFarbeGeaendert and put a component of 0.333 back as
        // 0.33, though the user moved nothing.
        soll_.at(k)->setValue(Farbe::prozent(wert));
    }
}

void FarbauswahlController::aktionFarbauswahl(Farbknopf* knopf) {
    if (knopf) aktualisieren(knopf->farbe());
}

void FarbauswahlController::aktionFarbeGeaendert(QSlider* regler) {
    // Gives -1 for a slider that is not one of the four, which is then ignored.
    const int k = int(soll_.indexOf(regler));
    if (k < 0) return;
    // A slider at 40 sets its component to 0.4; the others keep their exact values, since they
    // come from farbauswahl_ and not from their sliders.
    aktualisieren(farbauswahl_.mitKomponente(kKomponenten[k], regler->value() / 100.0));
}
