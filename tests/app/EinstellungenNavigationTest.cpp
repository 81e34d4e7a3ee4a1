/*
 * Drives the settings page for navigation entries against a saved configuration and checks what it
 * writes back to the data model. The model holds one integer mask in which a set bit means the
 * entry is switched on. Each test sets the model first, then calls aktualisieren() to fill the
 * page, operates it by mouse or keys, and calls uebernehmen() to store the result. Filling must
 * come after setting, since the page shows the state it last read.
 */
#include <QCheckBox>
#include <QTest>

#include "AppTestHilfe.h"
#include "app/EinstellungenNavigation.h"
#include "app/Navigationstabelle.h"
#include "support/Tastatur.h"

namespace {

class EinstellungenNavigationTest : public AppTest {
  protected:
    // The page is a member, so it is constructed before this runs and before any configuration is
    // active; hence the tests fill it themselves.
    void SetUp() override {
        AppTest::SetUp();
        k = gespeicherteKonfiguration("A");
        Datenmodell::datenmodell().setAktiveApplikation(k);
        modell = k->datenmodell();
        seite.resize(500, 1200);
        seite.show();
    }
    // Scrolling first brings the row's rectangle inside the viewport, which is the widget that
    // receives the mouse events.
    void klick(int zeile) {
        auto* tabelle = seite.auswahl();
        tabelle->scrollTo(tabelle->model()->index(zeile, 0));
        QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, {},
                          tabelle->zeilenrechteck(zeile).center());
    }
    // The match is exact, including the leading spaces of the path; -1 when no row has it.
    int zeileZu(const QString& pfad) const {
        const auto& zeilen = seite.navigationseintraege();
        for (int i = 0; i < zeilen.size(); ++i)
            if (zeilen.at(i).pfad == pfad) return i;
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
    // Group rows count as not active even with all bits set, because they carry no switch of their
    // own.
    for (int i = 0; i < seite.navigationseintraege().size(); ++i)
        EXPECT_EQ(seite.auswahlAktiv(i), !seite.navigationseintraege().at(i).kopf())
            << seite.navigationseintraege().at(i).pfad.toStdString();
    seite.uebernehmen();
    EXPECT_EQ(modell->navigationseintraege(), -1);
}

TEST_F(EinstellungenNavigationTest, EinKlickLoeschtGenauSeinBitZweiKlicksNichts) {
    modell->setNavigationseintraege(-1);
    seite.aktualisieren();
    const int zusatzfelder = zeileZu("     Zusatzfelder");
    ASSERT_GE(zusatzfelder, 0);
    klick(zusatzfelder);
    EXPECT_FALSE(seite.auswahlAktiv(zusatzfelder));
    klick(0);  // a group row: refused
    klick(zeileZu("   Synchronisierung"));
    klick(zeileZu("   Synchronisierung"));
    seite.uebernehmen();
    // -8388609 is -1 - 2^23, all bits set except bit 23, the one of "     Zusatzfelder". The
    // refused group row and the row clicked twice leave no trace.
    EXPECT_EQ(modell->navigationseintraege(), -8388609);
    // Written back only once per filling.
    modell->setNavigationseintraege(5);
    seite.uebernehmen();
    EXPECT_EQ(modell->navigationseintraege(), 5);
}

// With the keys alone: the arrows and typed letters walk the list and switch nothing on the
// way; Space switches the row the arrows reached, and only that one.
TEST_F(EinstellungenNavigationTest, PfeiltastenSchaltenNichtsSpaceDieAktuelleZeile) {
    modell->setNavigationseintraege(-1);
    seite.aktualisieren();
    auto* tabelle = seite.auswahl();
    seite.activateWindow();
    // Without an active window the table would not get the focus, and the hasFocus() check below
    // would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&seite));
    tabelle->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabelle->hasFocus());
    const auto marker = [&] {
        QList<bool> an;
        for (int i = 0; i < seite.navigationseintraege().size(); ++i)
            an.append(seite.auswahlAktiv(i));
        return an;
    };
    const QList<bool> vorher = marker();
    for (int i = 0; i < 4; ++i) QTest::keyClick(tabelle, Qt::Key_Down);
    QTest::keyClick(tabelle, Qt::Key_Up);
    Tastatur::tippen(tabelle, QStringLiteral("Syn"));
    EXPECT_EQ(marker(), vorher);
    // Read from the table, since the arrows and the typed search decide together where the current
    // row ends up.
    const int zeile = tabelle->currentRow();
    ASSERT_GE(zeile, 0);
    ASSERT_FALSE(seite.navigationseintraege().at(zeile).kopf());
    QTest::keyClick(tabelle, Qt::Key_Space);
    QList<bool> erwartet = vorher;
    erwartet[zeile] = !erwartet[zeile];
    EXPECT_EQ(marker(), erwartet);
    QTest::keyClick(tabelle, Qt::Key_Space);
    EXPECT_EQ(marker(), vorher);
    // A click switches its row; the arrows going on from there switch nothing.
    klick(zeile);
    EXPECT_EQ(marker(), erwartet);
    QTest::keyClick(tabelle, Qt::Key_Down);
    QTest::keyClick(tabelle, Qt::Key_Up);
    EXPECT_EQ(marker(), erwartet);
    seite.uebernehmen();
    const quint32 bit =
        EinstellungenNavigation::enumZuNavigationseintrag(seite.navigationseintraege().at(zeile));
    // A zero bit would make the next check pass on an untouched mask, as ~0 is all bits set.
    ASSERT_NE(bit, 0u);
    EXPECT_EQ(quint32(modell->navigationseintraege()), ~bit);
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
    // The third state has to be stored as false, although isChecked() reports true for a partially
    // checked box.
    format->setTristate(true);
    format->setCheckState(Qt::PartiallyChecked);
    seite.uebernehmen();
    EXPECT_FALSE(modell->direktkonfigurationGesamt());
    EXPECT_TRUE(modell->direktkonfigurationUebernahmeBerichtnummer());
    EXPECT_FALSE(modell->direktkonfigurationBerichtnummerformat());
}

}  // namespace
