#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QSize>

#include "store/Navigationsmodell.h"

namespace {

QList<Navigationseintraege::Zeile> zeilen() {
    Navigationseintraege::Zeile kopf;
    kopf.beschriftung = QStringLiteral("Organisation");
    kopf.pfad = kopf.beschriftung;
    kopf.symbol = QStringLiteral("Organisation");
    kopf.hoehe = 40;
    Navigationseintraege::Zeile eintrag;
    eintrag.beschriftung = QStringLiteral("   Archiv");
    eintrag.pfad = eintrag.beschriftung;
    return {kopf, eintrag};
}

// A header takes no choice; the label is no display text (typed letters choose nothing); each
// row has its height.
TEST(NavigationsmodellTest, KopfUndEintrag) {
    Navigationsmodell m;
    m.setZeilen(zeilen());
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.flags(m.index(0)), Qt::NoItemFlags);
    EXPECT_EQ(m.flags(m.index(1)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    EXPECT_FALSE(m.data(m.index(1), Qt::DisplayRole).isValid());
    EXPECT_EQ(m.data(m.index(1), Navigationsmodell::BeschriftungRolle), "   Archiv");
    EXPECT_EQ(m.data(m.index(0), Navigationsmodell::SymbolRolle), "Organisation");
    EXPECT_EQ(m.data(m.index(0), Qt::SizeHintRole).toSize().height(), 40);
    EXPECT_EQ(m.data(m.index(1), Qt::SizeHintRole).toSize().height(), 30);
}

// Marker and highlight change only their rows; a refill clears both.
TEST(NavigationsmodellTest, MarkeUndHervorhebung) {
    Navigationsmodell m;
    m.setZeilen(zeilen());
    QSignalSpy geaendert(&m, &QAbstractItemModel::dataChanged);
    m.setAuswahlAktiv(1, true);
    m.setAuswahlAktiv(1, true);
    EXPECT_EQ(geaendert.size(), 1);
    EXPECT_TRUE(m.auswahlAktiv(1));
    EXPECT_TRUE(m.data(m.index(1), Navigationsmodell::AuswahlAktivRolle).toBool());
    m.setHervorgehoben(1);
    EXPECT_TRUE(m.data(m.index(1), Navigationsmodell::HervorgehobenRolle).toBool());
    m.setHervorgehoben(0);
    EXPECT_EQ(geaendert.size(), 4);  // the row left and the row reached
    m.setHervorgehoben(7);
    EXPECT_EQ(m.hervorgehoben(), -1);
    m.setHervorgehoben(1);
    m.setZeilen(zeilen());
    EXPECT_EQ(m.hervorgehoben(), -1);
    EXPECT_FALSE(m.auswahlAktiv(1));
}

}  // namespace
