/*
 * Exercises joining and leaving a group of configurations that share one part of their data model,
 * then the titles, questions and row lists belonging to each kind of part. All but one of the
 * group tests click through a small helper whose list carries the state from one click to the
 * next, so the order of clicks decides whether a click joins or leaves. Sharing is shown by two
 * configurations returning the same object, or by a change made through one being seen through the
 * other. The remaining tests call titel, frage and zeilen directly, with no group.
 */
#include <gtest/gtest.h>

#include "files/Anbindungsart.h"
#include "model/DatenmodellMaterial.h"
#include "store/Anbindungsgruppe.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"

namespace {

using A = Anbindungsart;
using K = std::shared_ptr<Applikationskonfiguration>;

// The variant is stored as the Applikationsname; the title and row list tests depend on it, the
// group tests run with the default.
K konfiguration(const QString& name, const QString& variante = QStringLiteral("Velmora")) {
    K k = Applikationskonfiguration::init();
    k->setName(name);
    k->setApplikationsname(variante);
    return k;
}

// Joins or leaves with the kind's hooks; fragen records the question and answers.
struct Gruppe {
    explicit Gruppe(A::Art a) : art(a) {}
    A::Art art;
    // umschalten changes this list in place, so a second klick with the same configuration leaves
    // the group instead of joining it.
    Datenmodell::Applikationsliste liste;
    QStringList fragen;
    // Read at the moment a question is asked, so set it before klick.
    bool ja = true;

    Anbindungsgruppe::Ergebnis klick(const K& k) {
        return Anbindungsgruppe::umschalten(
            liste, k, A::haken(art, [](const QString& id, const QString& v) { return id + v; }),
            [this](const QString& t, const QString& f) {
                // Recorded before the answer is returned, so refused questions count too.
                fragen << t + "|" + f;
                return ja;
            });
    }
};

TEST(AnbindungsgruppeTest, LeereGruppeFragtNichtsUndAendertKeineDaten) {
    Gruppe g(A::Material);
    const K a = konfiguration("A");
    const auto eigenes = a->datenmodell()->material();
    EXPECT_EQ(g.klick(a), Anbindungsgruppe::Ergebnis::Beigetreten);
    EXPECT_TRUE(g.fragen.isEmpty());
    // The first to join has nobody to take data from and keeps its own object.
    EXPECT_EQ(a->datenmodell()->material(), eigenes);
    // The only member leaves: no copy, the group is empty.
    EXPECT_EQ(g.klick(a), Anbindungsgruppe::Ergebnis::Ausgetreten);
    EXPECT_EQ(a->datenmodell()->material(), eigenes);
    EXPECT_TRUE(g.liste.isEmpty());
}

TEST(AnbindungsgruppeTest, NeinAendertNichtsJaTeiltDasObjektDesErsten) {
    Gruppe g(A::Material);
    const K a = konfiguration("A"), b = konfiguration("B");
    g.klick(a);
    const auto eigenesB = b->datenmodell()->material();
    g.ja = false;
    EXPECT_EQ(g.klick(b), Anbindungsgruppe::Ergebnis::Abgelehnt);
    // A refusal must leave both the list and b's data as they were, so that the next click is a
    // fresh attempt to join.
    EXPECT_EQ(g.liste, Datenmodell::Applikationsliste{a});
    EXPECT_EQ(b->datenmodell()->material(), eigenesB);
    g.ja = true;
    EXPECT_EQ(g.klick(b), Anbindungsgruppe::Ergebnis::Beigetreten);
    EXPECT_EQ(g.liste, (Datenmodell::Applikationsliste{a, b}));
    EXPECT_EQ(b->datenmodell()->material(), a->datenmodell()->material());
    // An article added through either is seen by both.
    b->datenmodell()->material()->materialauswahl()[0].append(QStringList{"Rohr"});
    EXPECT_EQ(a->datenmodell()->material()->materialauswahl()[0].size(), 1);
    // One question for b's refused click and one for its accepted click; a joined an empty group
    // and was not asked.
    ASSERT_EQ(g.fragen.size(), 2);
}

TEST(AnbindungsgruppeTest, DerErsteVonDreienGehtMitEinerKopieDieAnderenTeilenWeiter) {
    const A::Art arten[] = {A::AdressbuchIntern, A::Zusatzfelder, A::Auswahleintraege,
                            A::Server,           A::Material,     A::Arbeiten,
                            A::MaterialFreitext, A::Mitarbeiter,  A::Fahrtpauschalen};
    // The parts have different types, so their addresses are returned as const void* to be
    // compared in one loop.
    const auto objekt = [](A::Art art, const K& k) -> const void* {
        const auto m = k->datenmodell();
        switch (art) {
            case A::AdressbuchIntern:
                return m->adressbuch().get();
            case A::Zusatzfelder:
                return m->zusatzfelder().get();
            case A::Auswahleintraege:
                return m->auswahleintraege().get();
            case A::Server:
                return m->server().get();
            case A::Material:
                return m->material().get();
            case A::Arbeiten:
                return m->arbeitenauswahl().get();
            case A::MaterialFreitext:
                return m->materialfreitextauswahl().get();
            case A::Mitarbeiter:
                return m->mitarbeiterauswahl().get();
            case A::Fahrtpauschalen:
                return m->fahrtpauschalenauswahl().get();
        }
        return nullptr;
    };
    for (const A::Art art : arten) {
        Gruppe g(art);
        const K a = konfiguration("A"), b = konfiguration("B"), c = konfiguration("C");
        g.klick(a);
        g.klick(b);
        g.klick(c);
        // b and c go on holding this object after a has left, so a's copy cannot turn up at the
        // same address.
        const void* geteilt = objekt(art, a);
        EXPECT_EQ(objekt(art, b), geteilt) << art;
        EXPECT_EQ(objekt(art, c), geteilt) << art;
        // a is the one whose object the others took over. Its leaving must give the new copy to a
        // and not disturb b and c.
        g.klick(a);
        EXPECT_NE(objekt(art, a), geteilt) << art;
        EXPECT_NE(objekt(art, a), nullptr) << art;
        EXPECT_EQ(objekt(art, b), geteilt) << art;
        EXPECT_EQ(objekt(art, c), geteilt) << art;
        EXPECT_EQ(g.liste, (Datenmodell::Applikationsliste{b, c})) << art;
    }
}

TEST(AnbindungsgruppeTest, EineAusgetreteneListeBehaeltDieZeilenUndTeiltNichtsMehr) {
    Gruppe g(A::Mitarbeiter);
    const K a = konfiguration("A"), b = konfiguration("B");
    a->datenmodell()->mitarbeiterauswahl()->append(QStringList{"Meier", "45,00"});
    a->datenmodell()->mitarbeiterauswahl()->append(QStringList{"Alt", "40,00"});
    g.klick(a);
    g.klick(b);
    g.klick(b);
    // Fetched only after b has left, because leaving replaces b's object; a pointer taken earlier
    // would still be the shared one.
    const auto eigene = b->datenmodell()->mitarbeiterauswahl();
    // Compares the rows, not the pointers: the copy holds both of them, Meier and Alt.
    EXPECT_EQ(*eigene, *a->datenmodell()->mitarbeiterauswahl());
    (*eigene)[0][1] = "50,00";
    EXPECT_EQ(a->datenmodell()->mitarbeiterauswahl()->at(0).at(1), "45,00");
    a->datenmodell()->mitarbeiterauswahl()->append(QStringList{"Neu"});
    // Independence is checked both ways: b's changed rate did not reach a, and a's new row does
    // not reach b, which stays at two rows.
    EXPECT_EQ(eigene->size(), 2);
}

// Case 0 sets only the title, case 1 only the question, case 2 neither.
TEST(AnbindungsgruppeTest, OhneTitelOderFrageKeineFrage) {
    for (int fall = 0; fall < 3; ++fall) {
        Datenmodell::Applikationsliste liste;
        const K a = konfiguration("A"), b = konfiguration("B");
        // One member must already be in the list, since joining an empty group asks nothing anyway
        // and would prove nothing here.
        liste.append(a);
        Anbindungsgruppe::Haken h;
        if (fall == 0) h.titel = [](const Applikationskonfiguration&) { return QString("T"); };
        if (fall == 1) h.frage = [](const Applikationskonfiguration&) { return QString("F"); };
        int gefragt = 0;
        Anbindungsgruppe::umschalten(liste, b, h, [&](const QString&, const QString&) {
            ++gefragt;
            // Were the question asked, this refusal would keep the list at one entry; a size of
            // two therefore shows that b joined unasked.
            return false;
        });
        EXPECT_EQ(gefragt, 0) << fall;
        EXPECT_EQ(liste.size(), 2) << fall;
    }
}

TEST(AnbindungsartTest, TitelMitDerUeberschriftDerVarianteDesBeitretenden) {
    const K h = konfiguration("Bau", "Horalis");
    // ueberschrift is what the lookup returns. It is added in brackets unless it equals the kind's
    // own wording: "Artikel" gives "Material (Artikel)", "Material" gives plain "Material". An
    // empty heading still gets its brackets, and the last two kinds ignore the heading.
    const struct {
        A::Art art;
        QString ueberschrift;
        QString titel;
    } faelle[] = {
        {A::Material, "Artikel", "Anbindung Material (Artikel)"},
        {A::Material, "Material", "Anbindung Material"},
        {A::Material, "", "Anbindung Material ()"},
        {A::Mitarbeiter, "Monteure", "Anbindung Mitarbeiter (Monteure)"},
        {A::Arbeiten, "ausgeführte Arbeiten", "Anbindung ausgeführte Arbeiten"},
        {A::Server, "egal", "Anbindung Servereinstellungen"},
        {A::Auswahleintraege, "egal", "Anbindung Auswahleinträge"},
    };
    for (const auto& f : faelle) {
        QStringList gefragt;
        const QString titel = A::titel(f.art, *h, [&](const QString& id, const QString& variante) {
            gefragt << id + "/" + variante;
            return f.ueberschrift;
        });
        EXPECT_EQ(titel, f.titel) << f.ueberschrift.toStdString();
        // Checks the variant of each lookup made, but does not demand one, so kinds that never ask
        // for a heading pass as well.
        for (const QString& g : gefragt) EXPECT_TRUE(g.endsWith("/Horalis")) << g.toStdString();
    }
}

TEST(AnbindungsartTest, FrageMitDemNamenInZweiZeilen) {
    // The %1 belongs to the name and must come out literally; with chained QString::arg calls, a
    // later argument could be put in its place.
    const K k = konfiguration("Meier %1 GmbH");
    EXPECT_EQ(A::frage(A::Mitarbeiter, *k),
              "Soll die Applikationskonfiguration 'Meier %1 GmbH' die Mitarbeiterkonfiguration "
              "der bereits ausgewählten Applikationen verwenden?\nIn diesem Fall wird die "
              "derzeitige Mitarbeiterkonfiguration verworfen und eine dauerhafte Verknüpfung mit "
              "der Mitarbeiterkonfiguration der bereits ausgewählten Applikationen hergestellt.");
    EXPECT_TRUE(
        A::frage(A::Server, *k)
            .startsWith(
                "Soll die Applikationskonfiguration 'Meier %1 GmbH' die Servereinstellungen"));
}

// Two configurations share the variant Horalis, to show that just the first in the list is
// dropped, not the variant as a whole: a, h1, h2 becomes a, h2.
TEST(AnbindungsartTest, NurDieErsteHoralisKonfigurationFehltInDenListen) {
    const K a = konfiguration("A"), h1 = konfiguration("H1", "Horalis"),
            h2 = konfiguration("H2", "Horalis");
    const Datenmodell::Applikationsliste alle{a, h1, h2};
    for (const A::Art art :
         {A::Arbeiten, A::MaterialFreitext, A::Material, A::Mitarbeiter, A::Fahrtpauschalen})
        EXPECT_EQ(A::zeilen(art, alle), (Datenmodell::Applikationsliste{a, h2})) << art;
    // For these four kinds the list comes back complete and in the same order, h1 included.
    for (const A::Art art : {A::AdressbuchIntern, A::Zusatzfelder, A::Auswahleintraege, A::Server})
        EXPECT_EQ(A::zeilen(art, alle), alle) << art;
}

}  // namespace
