#include <QCheckBox>
#include <QTest>

#include "AppTestHilfe.h"
#include "app/EinstellungenNavigation.h"
#include "app/NavigationEintragView.h"
#include "app/Navigationstabelle.h"

namespace {

class EinstellungenNavigationTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        k = gespeicherteKonfiguration("A");
        Datenmodell::datenmodell().setAktiveApplikation(k);
        modell = k->datenmodell();
        seite.resize(500, 1200);
        seite.show();
    }
    void klick(int zeile) {
        auto* tabelle = seite.auswahl();
        tabelle->scrollToItem(tabelle->item(zeile, 0));
        QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, {},
                          tabelle->visualItemRect(tabelle->item(zeile, 0)).center());
    }
    int zeileZu(const QString& pfad) const {
        const auto& zeilen = seite.navigationseintraege();
        for (int i = 0; i < zeilen.size(); ++i)
            if (zeilen.at(i)->stag() == pfad) return i;
        return -1;
    }
    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellApplikation> modell;
    EinstellungenNavigation seite;
};

TEST_F(EinstellungenNavigationTest, StandardmaskeUnveraendertZurueck) {
    modell->setNavigationseintraege(-1);
    seite.aktualisieren();
    ASSERT_EQ(seite.navigationseintraege().size(), 30);
    for (const auto* z : seite.navigationseintraege())
        EXPECT_EQ(z->auswahlAktiv(), z->selektierbar()) << z->stag().toStdString();
    seite.uebernehmen();
    EXPECT_EQ(modell->navigationseintraege(), -1);
}

TEST_F(EinstellungenNavigationTest, EinKlickLoeschtGenauSeinBitZweiKlicksNichts) {
    modell->setNavigationseintraege(-1);
    seite.aktualisieren();
    const int zusatzfelder = zeileZu("     Zusatzfelder");
    ASSERT_GE(zusatzfelder, 0);
    klick(zusatzfelder);
    EXPECT_FALSE(seite.navigationseintraege().at(zusatzfelder)->auswahlAktiv());
    klick(0);  // a group row: refused
    klick(zeileZu("   Synchronisierung"));
    klick(zeileZu("   Synchronisierung"));
    seite.uebernehmen();
    EXPECT_EQ(modell->navigationseintraege(), -8388609);
    // Written back only once per filling.
    modell->setNavigationseintraege(5);
    seite.uebernehmen();
    EXPECT_EQ(modell->navigationseintraege(), 5);
}

TEST_F(EinstellungenNavigationTest, KontrollkaestchenDerDirektkonfiguration) {
    modell->setDirektkonfigurationGesamt(true);
    modell->setDirektkonfigurationUebernahmeBerichtnummer(false);
    seite.aktualisieren();
    auto* gesamt = seite.findChild<QCheckBox*>("direktkonfigurationGesamt");
    auto* uebernahme = seite.findChild<QCheckBox*>("direktkonfigurationUebernahmeBerichtnummer");
    auto* format = seite.findChild<QCheckBox*>("direktkonfigurationBerichtnummerformat");
    EXPECT_TRUE(gesamt->isChecked());
    EXPECT_FALSE(uebernahme->isChecked());
    gesamt->click();
    uebernahme->click();
    format->setTristate(true);
    format->setCheckState(Qt::PartiallyChecked);
    seite.uebernehmen();
    EXPECT_FALSE(modell->direktkonfigurationGesamt());
    EXPECT_TRUE(modell->direktkonfigurationUebernahmeBerichtnummer());
    EXPECT_FALSE(modell->direktkonfigurationBerichtnummerformat());
}

}  // namespace
