/*
 * Checks that a Stammdatenliste, built from nothing but an Art, picks the table, path, search
 * text, heading, column names and link group of that Art out of the model passed to each call. The
 * object gets the model anew with every call, so state such as the search text lives in
 * DatenmodellApplikation or Datenmodell and not in the list. The last two tests cover linked
 * configurations: when the hint about a link is visible, what its text lists, and which group a
 * page uses.
 */
#include <gtest/gtest.h>

#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Stammdatenliste.h"
#include "store/Verknuepfungshinweis.h"

namespace {

using Art = Stammdatenliste::Art;

// Callers keep the returned pointer for the whole test, because the model they take from it is a
// bare reference that keeps nothing alive. The name matters to the link hint, which lists
// configurations by it.
std::shared_ptr<Applikationskonfiguration> konfiguration(const QString& name) {
    auto k = Applikationskonfiguration::init();
    k->setName(name);
    k->setApplikationsname(QStringLiteral("Velmora"));
    return k;
}

TEST(StammdatenlisteTest, JedeSeiteLiestIhreTabelleUndIhrenSuchtext) {
    const auto k = konfiguration("Nord");
    DatenmodellApplikation& m = *k->datenmodell();
    const struct {
        Art art;
        std::shared_ptr<DatenmodellApplikation::Zeilenliste> tabelle;
        const char* pfad;
    } faelle[] = {
        {Art::Arbeiten, m.arbeitenauswahl(), "Datenbanken/Ausgeführte Arbeiten"},
        {Art::MaterialFreitext, m.materialfreitextauswahl(), "Datenbanken/Material (Freitext)"},
        {Art::Mitarbeiter, m.mitarbeiterauswahl(), "Datenbanken/Mitarbeiter"},
        {Art::Fahrtpauschalen, m.fahrtpauschalenauswahl(), "Datenbanken/Fahrtpauschalen"},
    };
    for (const auto& f : faelle) {
        const Stammdatenliste liste(f.art);
        EXPECT_EQ(liste.pfad(), QString::fromUtf8(f.pfad));
        // Two null pointers would compare equal, so the table must exist before the identity check
        // below means anything.
        ASSERT_TRUE(f.tabelle);
        // The object itself, so linked configurations see every change.
        EXPECT_EQ(liste.tabelle(m), f.tabelle) << f.pfad;
        liste.setSuchtext(m, QString::fromUtf8(f.pfad) + " suche");
    }
    // All four texts are written before the first is read, and each contains its own path, so two
    // pages sharing one field would show up here. Reading through the model's getters also catches
    // a setter and getter that are swapped in the same way, which the round trip below would miss.
    EXPECT_EQ(m.suchtextArbeiten(), "Datenbanken/Ausgeführte Arbeiten suche");
    EXPECT_EQ(m.suchtextMaterialFreitext(), "Datenbanken/Material (Freitext) suche");
    EXPECT_EQ(m.suchtextMitarbeiter(), "Datenbanken/Mitarbeiter suche");
    EXPECT_EQ(m.suchtextFahrtpauschale(), "Datenbanken/Fahrtpauschalen suche");
    for (const auto& f : faelle)
        EXPECT_EQ(Stammdatenliste(f.art).suchtext(m), QString::fromUtf8(f.pfad) + " suche");
}

TEST(StammdatenlisteTest, UeberschriftenUndSpaltennamen) {
    const auto k = konfiguration("Nord");
    DatenmodellApplikation& m = *k->datenmodell();
    // Values other than the defaults show that the fifth employee column and the first heading
    // come from the model and are not fixed texts.
    m.setUeberschriftPersonalnummer(QStringLiteral("Pers.-Nr."));
    m.setUeberschriftArbeiten(QStringLiteral("Leistungen"));
    const struct {
        Art art;
        QString ueberschrift;
        QStringList spalten;
    } faelle[] = {
        {Art::Arbeiten, "Leistungen", {}},
        {Art::MaterialFreitext, m.ueberschriftMaterialFreitextAusgabe(), {}},
        {Art::Mitarbeiter,
         "Mitarbeiter",
         {"Name", "Arbeitszeitstunden-/AE-Satz/€", "Fahrzeitstunden-/AE-Satz/€",
          "Fahrstreckenpauschale/€/km", "Pers.-Nr.", "Mail"}},
        {Art::Fahrtpauschalen, "Fahrtpauschalen", {"Bezeichnung", "Pauschale/€"}},
    };
    for (const auto& f : faelle) {
        const Stammdatenliste liste(f.art);
        EXPECT_EQ(liste.ueberschrift(m), f.ueberschrift);
        EXPECT_EQ(liste.spaltennamen(m, QStringLiteral("€")), f.spalten);
    }
    // The expected heading above comes from the same getter, so two empty strings would have
    // matched.
    EXPECT_FALSE(m.ueberschriftMaterialFreitextAusgabe().isEmpty());
    // The amount captions hold what the locale's currency is, whatever it is.
    EXPECT_EQ(Stammdatenliste(Art::Fahrtpauschalen).spaltennamen(m, "%1 $").at(1),
              "Pauschale/%1 $");
}

TEST(StammdatenlisteTest, VerknuepfungNurMitZweiMitgliedernUndDerAktivenKonfiguration) {
    const auto a = konfiguration("Nord");
    const auto b = konfiguration("Süd");
    const auto c = konfiguration("West");
    const struct {
        Datenmodell::Applikationsliste gruppe;
        std::shared_ptr<Applikationskonfiguration> aktiv;
        bool sichtbar;
    } faelle[] = {
        {{}, a, false},     {{a}, a, false},   {{a, b}, a, true},
        {{a, b}, c, false}, {{b, a}, a, true}, {{a, b}, nullptr, false},
    };
    // The hint needs at least two members, the active configuration among them in whatever
    // position, so {b, a} with a is visible while {a, b} with c or with no active configuration is
    // not.
    for (const auto& f : faelle)
        EXPECT_EQ(Verknuepfungshinweis::sichtbar(f.gruppe, f.aktiv), f.sichtbar);
    // Names appear in the order passed, not sorted, each followed by a line break.
    EXPECT_TRUE(Verknuepfungshinweis::text({b, a, c}).endsWith("Dies sind:\n\nSüd\nNord\nWest\n"));
}

TEST(StammdatenlisteTest, JedeSeiteHatIhreVerknuepfungsgruppe) {
    Datenmodell& dm = Datenmodell::datenmodell();
    // Addresses are compared because two empty groups would be equal by value and hide a mix-up.
    EXPECT_EQ(&Stammdatenliste(Art::Arbeiten).anbindung(dm), &dm.anbindungenAusgefuehrteArbeiten());
    EXPECT_EQ(&Stammdatenliste(Art::MaterialFreitext).anbindung(dm),
              &dm.anbindungenMaterialFreitext());
    EXPECT_EQ(&Stammdatenliste(Art::Mitarbeiter).anbindung(dm), &dm.anbindungenMitarbeiter());
    EXPECT_EQ(&Stammdatenliste(Art::Fahrtpauschalen).anbindung(dm),
              &dm.anbindungenFahrtpauschalen());
}

}  // namespace
