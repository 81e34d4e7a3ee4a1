/*
 * Maps each kind of master-data list to the parts of the model its page works on, so that the page
 * needs no case distinction of its own. The object holds nothing but art_; every method branches
 * on it and passes the call on to the model given as an argument. A new kind therefore needs a
 * case in each switch here.
 */
#include "store/Stammdatenliste.h"

#include "store/Applikationskonfiguration.h"
#include "store/RessourcenManager.h"

namespace {

// Looks the text up under the application name of the model's configuration; a model without a
// configuration asks with an empty name.
QString variantentext(const DatenmodellApplikation& modell, const QString& id) {
    const Applikationskonfiguration* k = modell.applikation();
    return RessourcenManager::man()->textZuIdentifizierer(id,
                                                          k ? k->applikationsname() : QString());
}

// "%@" filled as a format fills it, by our own replacement (captions are no templates).
QString mitWaehrung(QString text, const QString& waehrung) {
    // Replaces every occurrence in the by-value copy: "Pauschale/%@" with "EUR" becomes
    // "Pauschale/EUR".
    return text.replace(QStringLiteral("%@"), waehrung);
}

}  // namespace

QString Stammdatenliste::pfad() const {
    switch (art_) {
        case Art::Arbeiten:
            return QStringLiteral("Datenbanken/Ausgeführte Arbeiten");
        case Art::MaterialFreitext:
            return QStringLiteral("Datenbanken/Material (Freitext)");
        case Art::Mitarbeiter:
            return QStringLiteral("Datenbanken/Mitarbeiter");
        case Art::Fahrtpauschalen:
            return QStringLiteral("Datenbanken/Fahrtpauschalen");
    }
    // Reached only if art_ holds none of the four values; the switch has no default, so a compiler
    // can warn about a kind that was left out.
    return {};
}

// Hands out shared ownership of the table, so changes made through the pointer reach whoever else
// holds the same table. The result is null only for an art_ outside the enum or if the model
// itself returns null.
std::shared_ptr<DatenmodellApplikation::Zeilenliste> Stammdatenliste::tabelle(
    const DatenmodellApplikation& modell) const {
    switch (art_) {
        case Art::Arbeiten:
            return modell.arbeitenauswahl();
        case Art::MaterialFreitext:
            return modell.materialfreitextauswahl();
        case Art::Mitarbeiter:
            return modell.mitarbeiterauswahl();
        case Art::Fahrtpauschalen:
            return modell.fahrtpauschalenauswahl();
    }
    return nullptr;
}

QString Stammdatenliste::suchtext(const DatenmodellApplikation& modell) const {
    switch (art_) {
        case Art::Arbeiten:
            return modell.suchtextArbeiten();
        case Art::MaterialFreitext:
            return modell.suchtextMaterialFreitext();
        case Art::Mitarbeiter:
            return modell.suchtextMitarbeiter();
        case Art::Fahrtpauschalen:
            return modell.suchtextFahrtpauschale();
    }
    return {};
}

// Const because only the model changes, not this object.
void Stammdatenliste::setSuchtext(DatenmodellApplikation& modell, const QString& text) const {
    switch (art_) {
        case Art::Arbeiten:
            modell.setSuchtextArbeiten(text);
            break;
        case Art::MaterialFreitext:
            modell.setSuchtextMaterialFreitext(text);
            break;
        case Art::Mitarbeiter:
            modell.setSuchtextMitarbeiter(text);
            break;
        case Art::Fahrtpauschalen:
            modell.setSuchtextFahrtpauschale(text);
            break;
    }
}

// The two one-text tables take their heading from the model, the other two look it up by
// identifier through variantentext.
QString Stammdatenliste::ueberschrift(const DatenmodellApplikation& modell) const {
    switch (art_) {
        case Art::Arbeiten:
            return modell.ueberschriftArbeitenAusgabe();
        case Art::MaterialFreitext:
            return modell.ueberschriftMaterialFreitextAusgabe();
        case Art::Mitarbeiter:
            return variantentext(modell, QStringLiteral("TextUeberschriftMitarbeiter"));
        case Art::Fahrtpauschalen:
            return variantentext(modell, QStringLiteral("TextUeberschriftFahrtpauschalen"));
    }
    return {};
}

QStringList Stammdatenliste::spaltennamen(const DatenmodellApplikation& modell,
                                          const QString& waehrung) const {
    switch (art_) {
        case Art::Arbeiten:
        case Art::MaterialFreitext:
            return {};
        case Art::Mitarbeiter:
            // The first five captions follow the cell order in which
            // Zeiterfassungsberechnung::mitarbeiterUebernehmen reads an employee row: 0 name, 1
            // and 2 hourly rates, 3 distance rate, 4 personnel number. Reordering them here alone
            // would put captions over the wrong cells.
            return {QStringLiteral("Name"),
                    mitWaehrung(QStringLiteral("Arbeitszeitstunden-/AE-Satz/%@"), waehrung),
                    mitWaehrung(QStringLiteral("Fahrzeitstunden-/AE-Satz/%@"), waehrung),
                    mitWaehrung(QStringLiteral("Fahrstreckenpauschale/%@/km"), waehrung),
                    modell.ueberschriftPersonalnummerAusgabe(),
                    QStringLiteral("Mail")};
        case Art::Fahrtpauschalen:
            return {QStringLiteral("Bezeichnung"),
                    mitWaehrung(QStringLiteral("Pauschale/%@"), waehrung)};
    }
    return {};
}

const Datenmodell::Applikationsliste& Stammdatenliste::anbindung(const Datenmodell& dm) const {
    switch (art_) {
        case Art::Arbeiten:
            return dm.anbindungenAusgefuehrteArbeiten();
        case Art::MaterialFreitext:
            return dm.anbindungenMaterialFreitext();
        case Art::Mitarbeiter:
            return dm.anbindungenMitarbeiter();
        case Art::Fahrtpauschalen:
            // Leaves the switch for the return below it: the method returns a reference, so every
            // path has to end at a list that exists in dm.
            break;
    }
    return dm.anbindungenFahrtpauschalen();
}
