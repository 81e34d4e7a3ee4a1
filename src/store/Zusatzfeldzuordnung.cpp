/*
 * Translates the gapless display numbers of the active custom fields into fixed slot numbers and
 * reads or writes the data kept under those slots. The accessors fetch the active model, let slot
 * find the number, and then go to one of three places: the model's custom fields for lists,
 * headings and templates, the model itself for search texts and histories, or its current report
 * for values. No state is kept between calls, so a display number is valid only as long as the
 * same fields stay active.
 */
#include "store/Zusatzfeldzuordnung.h"

#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

// The search texts and histories of the sixteen slots, by slot number.
struct Slotzugriff {
    QString (DatenmodellApplikation::*suchtext)() const;
    void (DatenmodellApplikation::*setSuchtext)(QString);
    std::shared_ptr<QStringList> (DatenmodellApplikation::*historie)() const;
};

// The ## operator pastes a literal slot number into the member names, so a slot known only at run
// time has to go through the table below.
#define VELMORA_SLOT(k)                                          \
    Slotzugriff {                                                \
        &DatenmodellApplikation::suchtextAuswahlliste##k,        \
            &DatenmodellApplikation::setSuchtextAuswahlliste##k, \
            &DatenmodellApplikation::historieAuswahlliste##k     \
    }

// Entry k - 1 belongs to slot k, so the order matters. If anzahl grew beyond the sixteen
// initialisers, the added entries would be null member pointers without a compile error.
const Slotzugriff kSlots[DatenmodellZusatzfelder::anzahl] = {
    VELMORA_SLOT(1),  VELMORA_SLOT(2),  VELMORA_SLOT(3),  VELMORA_SLOT(4),
    VELMORA_SLOT(5),  VELMORA_SLOT(6),  VELMORA_SLOT(7),  VELMORA_SLOT(8),
    VELMORA_SLOT(9),  VELMORA_SLOT(10), VELMORA_SLOT(11), VELMORA_SLOT(12),
    VELMORA_SLOT(13), VELMORA_SLOT(14), VELMORA_SLOT(15), VELMORA_SLOT(16)};
#undef VELMORA_SLOT

}  // namespace

int Zusatzfeldzuordnung::aktiveZusatzfelder() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto felder = m ? m->zusatzfelder() : nullptr;
    if (!felder) return 0;
    int anzahl = 0;
    for (int k = 1; k <= DatenmodellZusatzfelder::anzahl; ++k)
        if (felder->auswahllisteAktiv(k)) ++anzahl;
    return anzahl;
}

std::optional<int> Zusatzfeldzuordnung::slot(int n) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m) return std::nullopt;
    return slot(*m, n);
}

// Takes the model as a parameter so that callers find the slot and read its data on the same model
// object.
std::optional<int> Zusatzfeldzuordnung::slot(const DatenmodellApplikation& modell, int n) {
    const auto felder = modell.zusatzfelder();
    if (!felder || n < 1) return std::nullopt;
    int zaehler = n;
    for (int k = 1; k <= DatenmodellZusatzfelder::anzahl; ++k) {
        // The counter drops only at active slots, because && skips the decrement for the others.
        // With slots 2, 5 and 9 active, n = 2 falls to 1 at slot 2 and to 0 at slot 5, so 5 is
        // returned.
        if (felder->auswahllisteAktiv(k) && --zaehler == 0) return k;
    }
    return std::nullopt;
}

std::shared_ptr<Zusatzfeldzuordnung::Zeilenliste> Zusatzfeldzuordnung::zusatzfeldAuswahlliste(
    int n) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    // A set k implies a model with custom fields, which is why the code below dereferences both
    // without another test.
    const auto k = m ? slot(*m, n) : std::nullopt;
    if (!k) return nullptr;
    auto felder = m->zusatzfelder();
    // Shares ownership with the configuration's custom fields: the list is theirs.
    return std::shared_ptr<Zeilenliste>(felder, &felder->auswahlliste(*k));
}

QString Zusatzfeldzuordnung::zusatzfeldUeberschrift(int n) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto k = m ? slot(*m, n) : std::nullopt;
    return k ? m->zusatzfelder()->auswahllisteBezeichnung(*k) : QString();
}

QString Zusatzfeldzuordnung::zusatzfeldSchablone(int n) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto k = m ? slot(*m, n) : std::nullopt;
    return k ? m->zusatzfelder()->auswahllisteSchablone(*k) : QString();
}

std::optional<QString> Zusatzfeldzuordnung::zusatzfeldSuchtext(int n) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto k = m ? slot(*m, n) : std::nullopt;
    if (!k) return std::nullopt;
    // Slots count from 1 and the table from 0, hence the - 1.
    return ((*m).*kSlots[*k - 1].suchtext)();
}

void Zusatzfeldzuordnung::zusatzfeldSuchtext(int n, const QString& neu) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto k = m ? slot(*m, n) : std::nullopt;
    if (k) ((*m).*kSlots[*k - 1].setSuchtext)(neu);
}

std::shared_ptr<QStringList> Zusatzfeldzuordnung::zusatzfeldHistorie(int n) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto k = m ? slot(*m, n) : std::nullopt;
    if (!k) return nullptr;
    return ((*m).*kSlots[*k - 1].historie)();
}

std::shared_ptr<Zusatzfeldzuordnung::Zeilenliste>
Zusatzfeldzuordnung::createZusatzfeldHistorieAuswahlliste(int n) {
    const auto historie = zusatzfeldHistorie(n);
    if (!historie || historie->isEmpty()) return nullptr;
    auto zeilen = std::make_shared<Zeilenliste>();
    zeilen->reserve(20);
    // The rows hold their own texts, so editing the returned list leaves the history unchanged.
    for (const QString& text : *historie) zeilen->append(QStringList{text});
    return zeilen;
}

QString Zusatzfeldzuordnung::zusatzfeldInhalt(int n) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto k = m ? slot(*m, n) : std::nullopt;
    const auto bericht = m ? m->aktuellerBericht() : nullptr;
    return k && bericht ? bericht->auswahleintrag(*k) : QString();
}

void Zusatzfeldzuordnung::zusatzfeldInhalt(int n, const QString& neu) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto k = m ? slot(*m, n) : std::nullopt;
    const auto bericht = m ? m->aktuellerBericht() : nullptr;
    // The value is stored under the slot, not the display number: if slot 2 is switched off, slot
    // 5 may move from display number 2 to 1 and still finds its value.
    if (k && bericht) bericht->setAuswahleintrag(*k, neu);
}
