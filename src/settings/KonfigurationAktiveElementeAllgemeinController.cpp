/*
 * Builds one checkbox per row of a static table and moves its state to and from the active
 * configuration through member function pointers. The constructor creates the boxes without
 * reading the model; aktualisieren fills them, and uebernehmen writes them back only after such a
 * fill. The stored flags mean "leave out", so both directions invert them.
 */
#include "settings/KonfigurationAktiveElementeAllgemeinController.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

struct Abschnitt {
    const char* name;
    const char* titel;
    bool (DatenmodellApplikation::*lesen)() const;
    void (DatenmodellApplikation::*schreiben)(bool);
};

// Row i belongs to schalter_[i], and the loops run over schalter_.size(), so this table and the
// array of four in the header must change together; a shorter table would be read past its end.
const Abschnitt kAbschnitte[] = {
    {"darstellungArbeitenView", "Ausgeführte Arbeiten",
     &DatenmodellApplikation::darstellungEntfallArbeitenView,
     &DatenmodellApplikation::setDarstellungEntfallArbeitenView},
    {"darstellungTaetigkeitenView", "Zeiterfassung",
     &DatenmodellApplikation::darstellungEntfallTaetigkeitenView,
     &DatenmodellApplikation::setDarstellungEntfallTaetigkeitenView},
    {"darstellungMaterialView", "Material", &DatenmodellApplikation::darstellungEntfallMaterialView,
     &DatenmodellApplikation::setDarstellungEntfallMaterialView},
    {"darstellungMaterialFreitextView", "Material (Freitext)",
     &DatenmodellApplikation::darstellungEntfallMaterialFreitextView,
     &DatenmodellApplikation::setDarstellungEntfallMaterialFreitextView},
};

}  // namespace

KonfigurationAktiveElementeAllgemeinController::KonfigurationAktiveElementeAllgemeinController(
    QWidget* eltern)
    : QWidget(eltern) {
    setObjectName(QStringLiteral("konfigurationAktiveElementeAllgemeinController"));
    auto* layout = new QVBoxLayout(this);
    auto* hinweis = new QLabel(QStringLiteral("Angebotene Abschnitte des Berichts:"), this);
    layout->addWidget(hinweis);
    for (size_t i = 0; i < schalter_.size(); ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kAbschnitte[i].titel), this);
        box->setObjectName(QString::fromLatin1(kAbschnitte[i].name));
        layout->addWidget(box);
        schalter_[i] = box;
    }
    layout->addStretch(1);
}

void KonfigurationAktiveElementeAllgemeinController::aktualisieren() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    // The inversion on reading: a flag of true (section left out) gives an unchecked box, false a
    // checked one.
    for (size_t i = 0; i < schalter_.size(); ++i)
        schalter_[i]->setCheckState(((*modell).*kAbschnitte[i].lesen)() ? Qt::Unchecked
                                                                        : Qt::Checked);
    gefuellt_ = true;
}

void KonfigurationAktiveElementeAllgemeinController::uebernehmen() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    // Boxes that were never filled are all unchecked and would mark all four sections as left out,
    // so nothing is written before a refresh. Clearing the flag below makes each refresh good for
    // one write-back.
    if (!modell || !gefuellt_) return;
    gefuellt_ = false;
    // Only a switch that is off leaves its section out; a mixed one counts as on.
    for (size_t i = 0; i < schalter_.size(); ++i)
        ((*modell).*kAbschnitte[i].schreiben)(schalter_[i]->checkState() == Qt::Unchecked);
}
