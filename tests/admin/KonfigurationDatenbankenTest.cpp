#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include "StammdatenTestHilfe.h"
#include "admin/KonfigurationDatenbanken.h"
#include "app/LeereSeite.h"
#include "store/Navigationseintraege.h"
#include "store/RessourcenManager.h"

namespace {

using Zeilen = DatenmodellApplikation::Zeilenliste;

class KonfigurationDatenbankenTest : public StammdatenTest {
  protected:
    // The page a workspace shows for a navigation path.
    static KonfigurationDatenbanken* seite(Applikationsansicht& ansicht, const QString& pfad) {
        ansicht.navigation(pfad);
        return dynamic_cast<KonfigurationDatenbanken*>(ansicht.aktiveDetailansicht());
    }
};

TEST_F(KonfigurationDatenbankenTest, JedeZeileDerGruppeDatenbankenZeigtIhreSeite) {
    Applikationsansicht ansicht(0);
    const auto zeilen = Navigationseintraege::konfigurationsliste(
        "Nord", -1, true,
        [](const QString& id) { return RessourcenManager::man()->textZuIdentifizierer(id); });
    bool inGruppe = false;
    QStringList pfade;
    for (const auto& z : zeilen) {
        if (z.kopf()) {
            inGruppe = z.beschriftung == QStringLiteral("Datenbanken");
            continue;
        }
        if (inGruppe) pfade.append(z.pfad);
    }
    ASSERT_EQ(pfade.size(), 5);
    QSet<QWidget*> gesehen;
    for (const QString& pfad : pfade) {
        ansicht.navigation(pfad);
        QWidget* s = ansicht.aktiveDetailansicht();
        ASSERT_TRUE(s) << pfad.toStdString();
        EXPECT_FALSE(dynamic_cast<LeereSeite*>(s)) << pfad.toStdString();
        EXPECT_TRUE(dynamic_cast<KonfigurationDatenbanken*>(s)) << pfad.toStdString();
        gesehen.insert(s);
    }
    EXPECT_EQ(gesehen.size(), 5);
}

TEST_F(KonfigurationDatenbankenTest, UeberschriftenUndSpalten) {
    a->datenmodell()->mitarbeiterauswahl()->append(
        {"Bauer", "45,00", "30,00", "0,30", "17", "b@x.de", "frei"});
    Applikationsansicht ansicht(0);
    auto* mitarbeiter = seite(ansicht, "Datenbanken/Mitarbeiter");
    ASSERT_TRUE(mitarbeiter);
    EXPECT_EQ(mitarbeiter->ueberschrift()->text(), "Mitarbeiter");
    EXPECT_EQ(kopfzeile(mitarbeiter->tabelle()),
              QStringList({"Name", "Arbeitszeitstunden-/AE-Satz/€", "Fahrzeitstunden-/AE-Satz/€",
                           "Fahrstreckenpauschale/€/km", "Personalnummer", "Mail"}));
    EXPECT_EQ(spalte(mitarbeiter->tabelle(), 5), QStringList{"b@x.de"});
    auto* fahrt = seite(ansicht, "Datenbanken/Fahrtpauschalen");
    ASSERT_TRUE(fahrt);
    EXPECT_EQ(fahrt->ueberschrift()->text(), "Fahrtpauschalen");
    EXPECT_EQ(kopfzeile(fahrt->tabelle()), QStringList({"Bezeichnung", "Pauschale/€"}));
    auto* arbeiten = seite(ansicht, "Datenbanken/Ausgeführte Arbeiten");
    ASSERT_TRUE(arbeiten);
    EXPECT_EQ(arbeiten->ueberschrift()->text(), a->datenmodell()->ueberschriftArbeitenAusgabe());
    EXPECT_EQ(arbeiten->tabelle()->model()->columnCount(), 1);
    // Surplus cells stay in the row.
    seite(ansicht, "Datenbanken/Material (Freitext)");
    EXPECT_EQ(a->datenmodell()->mitarbeiterauswahl()->first().size(), 7);
}

TEST_F(KonfigurationDatenbankenTest, VerlassenWaehrendDerSucheSpeichertAlleZeilenUndDenSuchtext) {
    const auto liste = a->datenmodell()->arbeitenauswahl();
    *liste = Zeilen{{"Zaun streichen"}, {"Dach decken"}, {"Rinne reinigen"}};
    a->datenmodell()->setSuchtextArbeiten("alt");
    Applikationsansicht ansicht(0);
    auto* s = seite(ansicht, "Datenbanken/Ausgeführte Arbeiten");
    ASSERT_TRUE(s);
    // The stored text is shown, not applied; the rows are sorted.
    EXPECT_EQ(s->suche()->text(), "alt");
    EXPECT_EQ(spalte(s->tabelle()),
              QStringList({"Dach decken", "Rinne reinigen", "Zaun streichen"}));
    s->suche()->clear();
    QTest::keyClicks(s->suche(), "DACH");
    EXPECT_EQ(spalte(s->tabelle()), QStringList({"Dach decken"}));
    zelleEditieren(s->tabelle(), 1, 0, "Dach neu decken");
    ansicht.navigation("Datenbanken/Mitarbeiter");
    EXPECT_EQ(a->datenmodell()->arbeitenauswahl(), liste);
    EXPECT_EQ(*liste, Zeilen({{"Dach neu decken"}, {"Rinne reinigen"}, {"Zaun streichen"}}));
    EXPECT_EQ(a->datenmodell()->suchtextArbeiten(), "DACH");

    // Deleting every row stores an empty table.
    s = seite(ansicht, "Datenbanken/Ausgeführte Arbeiten");
    s->tabelle()->setFocus();
    s->tabelle()->selectAll();
    ASSERT_TRUE(ansicht.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    ansicht.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    ansicht.navigation("Datenbanken/Mitarbeiter");
    EXPECT_TRUE(liste->isEmpty());
}

TEST_F(KonfigurationDatenbankenTest, LeererNeuerEintragWirdEineLeereZelle) {
    *a->datenmodell()->fahrtpauschalenauswahl() = Zeilen{{"Zone 1", "10,00"}};
    Applikationsansicht ansicht(0);
    auto* s = seite(ansicht, "Datenbanken/Fahrtpauschalen");
    ASSERT_TRUE(s);
    auto* neu = s->tabelle()->findChild<QToolButton*>("neu");
    ASSERT_TRUE(neu);
    QTest::mouseClick(neu, Qt::LeftButton);
    EXPECT_EQ(spalte(s->tabelle()), QStringList({"", "Zone 1"}));
    ansicht.navigation("Datenbanken/Mitarbeiter");
    EXPECT_EQ(*a->datenmodell()->fahrtpauschalenauswahl(), Zeilen({{""}, {"Zone 1", "10,00"}}));
    // Shown again, the rows are sorted anew.
    s = seite(ansicht, "Datenbanken/Fahrtpauschalen");
    zelleEditieren(s->tabelle(), 1, 0, "Zone 2");
    s = seite(ansicht, "Datenbanken/Fahrtpauschalen");
    EXPECT_EQ(spalte(s->tabelle()), QStringList({"Zone 1", "Zone 2"}));
}

TEST_F(KonfigurationDatenbankenTest, VerknuepfteKonfigurationenBehaltenIhreEineListe) {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto geteilt = a->datenmodell()->mitarbeiterauswahl();
    *geteilt = Zeilen{{"Bauer"}};
    b->datenmodell()->setMitarbeiterauswahl(geteilt);
    dm.anbindungenMitarbeiter() = {b, a};

    Applikationsansicht ansichtA(0);
    auto* seiteA = seite(ansichtA, "Datenbanken/Mitarbeiter");
    ASSERT_TRUE(seiteA);
    EXPECT_FALSE(seiteA->verknuepftMit()->isHidden());
    QTest::mouseClick(seiteA->verknuepftMit(), Qt::LeftButton);
    ASSERT_TRUE(seiteA->popoverInfo());
    auto* text = seiteA->popoverInfo()->findChild<QTextEdit*>("infotext");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->toPlainText().endsWith("Dies sind:\n\nSüd\nNord\n"));
    // The page of Nord is left (its tab is left, the page stays its workspace's page) ...
    ansichtA.uebernehmen();

    // ... Süd edits the shared employees ...
    aktiv(b);
    Applikationsansicht ansichtB(0);
    auto* seiteB = seite(ansichtB, "Datenbanken/Mitarbeiter");
    ASSERT_TRUE(seiteB);
    EXPECT_EQ(spalte(seiteB->tabelle()), QStringList{"Bauer"});
    zelleEditieren(seiteB->tabelle(), 1, 0, "Becker");
    ansichtB.uebernehmen();

    // ... and at quit every workspace writes back: Nord's old rows must not come back.
    aktiv(b);
    ansichtB.uebernehmen();
    aktiv(a);
    ansichtA.uebernehmen();
    ansichtA.uebernehmen();
    EXPECT_EQ(*geteilt, Zeilen{{"Becker"}});
    EXPECT_EQ(a->datenmodell()->mitarbeiterauswahl(), geteilt);
    EXPECT_EQ(b->datenmodell()->mitarbeiterauswahl(), geteilt);

    // Not in the group, or alone in it: no indicator.
    dm.anbindungenMitarbeiter() = {b};
    seiteA = seite(ansichtA, "Datenbanken/Mitarbeiter");
    EXPECT_TRUE(seiteA->verknuepftMit()->isHidden());
}

TEST_F(KonfigurationDatenbankenTest, NachAustrittSchreibtDieSeiteNichtInDieGruppe) {
    const auto geteilt = a->datenmodell()->arbeitenauswahl();
    *geteilt = Zeilen{{"Dach decken"}};
    b->datenmodell()->setArbeitenauswahl(geteilt);
    Datenmodell::datenmodell().anbindungenAusgefuehrteArbeiten() = {a, b};
    Applikationsansicht ansicht(0);
    auto* s = seite(ansicht, "Datenbanken/Ausgeführte Arbeiten");
    ASSERT_TRUE(s);
    zelleEditieren(s->tabelle(), 1, 0, "Alt");
    // Nord leaves the group while its page is shown: it gets a copy of its own.
    Datenmodell::datenmodell().anbindungenAusgefuehrteArbeiten() = {b};
    a->datenmodell()->setArbeitenauswahl(std::make_shared<Zeilen>(*geteilt));
    ansicht.uebernehmen();
    EXPECT_EQ(*geteilt, Zeilen{{"Dach decken"}});
    EXPECT_EQ(*a->datenmodell()->arbeitenauswahl(), Zeilen{{"Dach decken"}});
}

}  // namespace
