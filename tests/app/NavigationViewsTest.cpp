/*
 * Pins down the layout and texts of two small navigation widgets, built directly without a main
 * window. Row tests cover the image, the tag and the selection mark; badge tests cover the width
 * calculation first and then the widget that grows by it.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QPixmap>

#include "app/BadgeIconView.h"
#include "app/NavigationEintragView.h"

namespace {

TEST(NavigationEintragViewTest, ZeileMitBildIstKopfOhneBildEintrag) {
    NavigationEintragView kopf(QRect(0, 0, 100, 40), "Organisation",
                               NavigationEintragView::symbolbild("Organisation"));
    EXPECT_FALSE(kopf.selektierbar());
    EXPECT_EQ(kopf.stag(), "Organisation");
    ASSERT_NE(kopf.symbol(), nullptr);
    // The image sits at the lower left corner.
    EXPECT_EQ(kopf.symbol()->geometry(), QRect(0, 10, 30, 30));

    // Without a separate path the caption doubles as the tag, leading spaces included.
    NavigationEintragView eintrag(QRect(0, 0, 100, 30), "   Archiv");
    EXPECT_TRUE(eintrag.selektierbar());
    EXPECT_EQ(eintrag.stag(), "   Archiv");
    EXPECT_EQ(eintrag.beschriftung()->text(), "   Archiv");
    EXPECT_EQ(eintrag.symbol(), nullptr);

    NavigationEintragView mitPfad(QRect(0, 0, 100, 30), "   Material", "Datenbanken/Material");
    EXPECT_EQ(mitPfad.stag(), "Datenbanken/Material");
    mitPfad.setStag("x");
    EXPECT_EQ(mitPfad.stag(), "x");
}

TEST(NavigationEintragViewTest, MarkeAmRechtenRandAuchNachVerbreitern) {
    NavigationEintragView zeile(QRect(0, 0, 100, 30), "     Layout");
    // Qt holds back a hidden widget's resize event until it is shown, so the row must be visible
    // for the later resize to take effect at once.
    zeile.show();
    EXPECT_FALSE(zeile.auswahlAktiv());
    EXPECT_TRUE(zeile.auswahl()->isHidden());
    zeile.setAuswahlAktiv(true);
    EXPECT_FALSE(zeile.auswahl()->isHidden());
    // The mark is 20 wide and stays 5 short of the right edge: 100 - 20 - 5 = 75, and 275 at width
    // 300.
    EXPECT_EQ(zeile.auswahl()->geometry(), QRect(75, 0, 20, 30));
    zeile.resize(300, 30);
    EXPECT_EQ(zeile.auswahl()->geometry(), QRect(275, 0, 20, 30));
    EXPECT_EQ(zeile.beschriftung()->geometry().width(), 260);
    zeile.setAuswahlAktiv(false);
    EXPECT_TRUE(zeile.auswahl()->isHidden());
}

TEST(BadgeIconViewTest, MittelteilAusDerLabelbreite) {
    const struct {
        double breite;
        // Expected is the width less 16 without its fraction, never below 0; but 16.3 gives 1, not
        // 0.
        qint32 mitte;
    } faelle[] = {{22.0, 6}, {15.9, 0}, {15.3, 0}, {0.0, 0}, {16.3, 1}, {40.2, 24}};
    for (const auto& f : faelle) EXPECT_EQ(BadgeIconView::berechneBMitte(f.breite), f.mitte);
}

TEST(BadgeIconViewTest, NullIstLeerUndKreisgross) {
    BadgeIconView badge(Qt::red, Qt::white, Qt::black);
    badge.move(50, 0);
    badge.setN(0);
    EXPECT_TRUE(badge.label()->text().isEmpty());
    EXPECT_EQ(badge.geometry(), QRect(50, 0, 18, 18));
    badge.setN(7);
    EXPECT_EQ(badge.label()->text(), "7");
    EXPECT_EQ(badge.height(), 18);
    EXPECT_EQ(badge.width(), badge.bMitte() + 18);
    EXPECT_EQ(badge.x(), 50);
    badge.setN(12345);
    EXPECT_GT(badge.bMitte(), 0);
    EXPECT_EQ(badge.width(), badge.bMitte() + 18);
    // Only zero blanks the text; a negative number is still shown.
    badge.setN(-3);
    EXPECT_EQ(badge.label()->text(), "-3");
}

}  // namespace
