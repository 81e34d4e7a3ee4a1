/*
 * Links font buttons to named settings of the active configuration. A click looks up the button's
 * row in zeilen_, reads its settings by name and opens the editor with this object as delegate;
 * the finish call finds the row again through kontext_ and writes the edited copies back.
 * Cancelling needs no code here, as the inherited empty answer leaves the model untouched.
 */
#include "settings/Schriftknoepfe.h"

#include <QToolButton>

#include "model/Schriftkonfiguration.h"
#include "platform/Logging.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

using SchriftWert = std::shared_ptr<Schriftkonfiguration>;

const EinstellungZugriff<SchriftWert>* zugriff(const QString& name) {
    const Einstellung* e = name.isEmpty() ? nullptr : DatenmodellApplikation::einstellung(name);
    return e ? e->zugriffAls<SchriftWert>() : nullptr;
}

SchriftWert lesen(const DatenmodellApplikation& modell, const QString& name) {
    const auto* z = zugriff(name);
    return z && z->lesen ? z->lesen(modell) : nullptr;
}

// A null value is dropped, so a setting the editor did not have is not overwritten.
void schreiben(DatenmodellApplikation& modell, const QString& name, SchriftWert wert) {
    const auto* z = zugriff(name);
    if (z && z->schreiben && wert) z->schreiben(modell, std::move(wert));
}

}  // namespace

Schriftknoepfe::Schriftknoepfe(QWidget* seite, QString klasse)
    : QObject(seite), seite_(seite), klasse_(std::move(klasse)) {}

QToolButton* Schriftknoepfe::knopf(QWidget* feld, const QString& erste, const QString& zweite) {
    auto* k = new QToolButton(seite_);
    k->setObjectName(QStringLiteral("schrift_") + (feld ? feld->objectName() : QString()));
    k->setIcon(QIcon::fromTheme(QStringLiteral("preferences-desktop-font")));
    if (k->icon().isNull()) k->setText(QStringLiteral("Aa"));
    k->setToolTip(zweite.isEmpty()
                      ? QStringLiteral("Schrifteinstellungen")
                      : QStringLiteral("Schrifteinstellungen (Überschrift und Inhalt)"));
    k->setAccessibleName(k->toolTip());
    k->setFocusPolicy(Qt::StrongFocus);
    // The row ties button, field and names together; both later lookups go through it.
    zeilen_.append({k, feld, erste, zweite});
    connect(k, &QToolButton::clicked, this, [this, k] { aktionSchrifteinstellungen(k); });
    return k;
}

void Schriftknoepfe::aktionSchrifteinstellungen(QAbstractButton* knopf) {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    for (const Zeile& z : std::as_const(zeilen_)) {
        if (z.knopf != knopf || !modell) continue;
        SchriftWert erste = lesen(*modell, z.erste);
        // Without a first setting there is nothing to edit: the search ends in the log line and
        // kontext_ keeps its earlier value.
        if (!erste) break;
        kontext_ = z.feld;
        SchrifteinstellungenController::oeffnen(
            knopf, std::move(erste), z.zweite.isEmpty() ? nullptr : lesen(*modell, z.zweite), this);
        return;
    }
    qCInfo(lcGui).noquote() << klasse_ + QStringLiteral(":aktionSchrifteinstellungen")
                            << "Kein Eingabefeldkontext zur Schrifteinstellung vorhanden";
}

// Stores into the configuration active now, not the one active at the click. Nothing is stored if
// the field has been destroyed meanwhile, since kontext_ is then null. The first row with the
// field wins, so a field should have one button.
void Schriftknoepfe::schrifteinstellungFertig(SchrifteinstellungenController& editor) {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell || !kontext_) return;
    for (const Zeile& z : std::as_const(zeilen_)) {
        if (z.feld != kontext_) continue;
        schreiben(*modell, z.erste, editor.schriftkonfiguration());
        if (!z.zweite.isEmpty()) schreiben(*modell, z.zweite, editor.schriftkonfiguration2());
        return;
    }
}
