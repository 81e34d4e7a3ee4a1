/*
 * Moves values between a page's controls and the active model, through the fuellen and schreiben
 * of the derived page. The weak pointer gefuellt_ links the two directions: aktualisieren sets it
 * after filling, and uebernehmen writes only while it still names the active model. The static
 * helpers cover choices without a valid index and text settings looked up by name.
 */
#include "settings/Einstellungsseite.h"

#include <QComboBox>
#include <QLabel>

#include "platform/widgets/Seitentitel.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "views/Segmentschalter.h"

Einstellungsseite::Einstellungsseite(QWidget* eltern) : QWidget(eltern) {}

std::shared_ptr<DatenmodellApplikation> Einstellungsseite::modell() {
    return Datenmodell::datenmodell().aktivesModell();
}

void Einstellungsseite::aktualisieren() {
    const auto m = modell();
    // Cleared before filling, so that uebernehmen writes nothing when there is no model or while
    // the controls are only partly filled.
    gefuellt_.reset();
    if (!m) return;
    fuellen(*m);
    gefuellt_ = m;
}

void Einstellungsseite::uebernehmen() {
    const auto m = modell();
    const auto gefuellt = gefuellt_.lock();
    // Only what this page showed, and only into the model it was filled from.
    if (!m || m != gefuellt) return;
    // Cleared before schreiben, so a call of uebernehmen from within it writes nothing.
    gefuellt_.reset();
    schreiben(*m);
}

void Einstellungsseite::segmentWaehlen(Segmentschalter* schalter, int index) {
    // With three segments, 2 selects the last, while 3 or -1 clears the selection.
    if (index >= 0 && index < schalter->segmentanzahl())
        schalter->setSelectedSegment(index);
    else
        schalter->auswahlAufheben();
}

void Einstellungsseite::eintragWaehlen(QComboBox* auswahl, int index) {
    auswahl->setCurrentIndex(index >= 0 && index < auswahl->count() ? index : -1);
}

namespace {
// Null when the name has no setting or the setting gives no text access, so callers need just one
// check.
const EinstellungZugriff<QString>* textzugriff(const QString& name) {
    const Einstellung* e = DatenmodellApplikation::einstellung(name);
    return e ? e->zugriffAls<QString>() : nullptr;
}
}  // namespace

QString Einstellungsseite::textLesen(const DatenmodellApplikation& modell, const QString& name) {
    const auto* z = textzugriff(name);
    return z && z->lesen ? z->lesen(modell) : QString();
}

void Einstellungsseite::textSchreiben(DatenmodellApplikation& modell, const QString& name,
                                      const QString& text) {
    if (const auto* z = textzugriff(name); z && z->schreiben) z->schreiben(modell, text);
}

std::shared_ptr<DatenmodellApplikation> Einstellungsseite::gefuelltesModell() const {
    // The locked pointer keeps the model alive for as long as the caller holds it.
    const auto gefuellt = gefuellt_.lock();
    return gefuellt && gefuellt == modell() ? gefuellt : nullptr;
}

QLabel* Einstellungsseite::titel(const QString& text) {
    auto* label = Seitentitel::erzeugen(text, this);
    label->setObjectName(QStringLiteral("seitentitel"));
    return label;
}
