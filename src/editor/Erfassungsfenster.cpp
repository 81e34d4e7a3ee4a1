/*
 * Keeps one function per editing window in a single registry, so that the code opening a window
 * need not know its class. A slot is filled by its setter and read by its getter; until then it
 * holds an empty std::function, which must be tested before the call, as calling it throws. The
 * two address helpers use no registry and pass straight on to Systemadressbuch.
 */
#include "editor/Erfassungsfenster.h"

#include "files/Systemadressbuch.h"

namespace {

struct Register {
    Erfassungsfenster::Zeiterfassung zeiterfassung;
    Erfassungsfenster::Materialerfassung materialerfassung;
    Erfassungsfenster::Zusatzfelder zusatzfelder;
    Erfassungsfenster::AdressbuchIntern adressbuchIntern;
    Erfassungsfenster::AdressbuchInternBearbeitung adressbuchInternBearbeitung;
    Erfassungsfenster::AdressbuchSystem adressbuchSystem;
};

Register& reg() {
    // Built on the first call, so registering works however early in the program start it happens.
    static Register r;
    return r;
}

}  // namespace

void Erfassungsfenster::setZeiterfassung(Zeiterfassung fenster) {
    reg().zeiterfassung = std::move(fenster);
}
const Erfassungsfenster::Zeiterfassung& Erfassungsfenster::zeiterfassung() {
    return reg().zeiterfassung;
}
void Erfassungsfenster::setMaterialerfassung(Materialerfassung fenster) {
    reg().materialerfassung = std::move(fenster);
}
const Erfassungsfenster::Materialerfassung& Erfassungsfenster::materialerfassung() {
    return reg().materialerfassung;
}
void Erfassungsfenster::setZusatzfelder(Zusatzfelder fenster) {
    reg().zusatzfelder = std::move(fenster);
}
const Erfassungsfenster::Zusatzfelder& Erfassungsfenster::zusatzfelder() {
    return reg().zusatzfelder;
}
void Erfassungsfenster::setAdressbuchIntern(AdressbuchIntern fenster) {
    reg().adressbuchIntern = std::move(fenster);
}
const Erfassungsfenster::AdressbuchIntern& Erfassungsfenster::adressbuchIntern() {
    return reg().adressbuchIntern;
}
void Erfassungsfenster::setAdressbuchInternBearbeitung(AdressbuchInternBearbeitung fenster) {
    reg().adressbuchInternBearbeitung = std::move(fenster);
}
const Erfassungsfenster::AdressbuchInternBearbeitung&
Erfassungsfenster::adressbuchInternBearbeitung() {
    return reg().adressbuchInternBearbeitung;
}
void Erfassungsfenster::setAdressbuchSystem(AdressbuchSystem fenster) {
    reg().adressbuchSystem = std::move(fenster);
}
const Erfassungsfenster::AdressbuchSystem& Erfassungsfenster::adressbuchSystem() {
    return reg().adressbuchSystem;
}

// Assigning a fresh Register empties the slots in place: references handed out by the getters stay
// valid but then refer to empty functions.
void Erfassungsfenster::leeren() { reg() = Register{}; }

QString Erfassungsfenster::postadresseZu(const VCard::Person& person) {
    return Systemadressbuch::postadresseZu(person);
}

std::optional<QString> Erfassungsfenster::mailadresseZu(const VCard::Person& person) {
    return Systemadressbuch::mailadresseZu(person);
}
