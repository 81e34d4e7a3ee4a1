#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>

#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtauswahlmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

using Bericht = std::shared_ptr<Stundenbericht>;

class BerichtauswahlmodellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        k = Applikationskonfiguration::init();
    }
    static Bericht bericht(const QString& titel, int tag = 0) {
        auto b = std::make_shared<Stundenbericht>();
        b->setBezeichnung(titel);
        if (tag > 0) b->setDatum(QDateTime(QDate(2026, 3, tag), QTime(8, 0)));
        return b;
    }
    std::vector<Berichtauswahlmodell::Zeile> zeilen(const QList<Bericht>& berichte) const {
        const QCollator ordnung = Berichtauswahlliste::titelordnung();
        std::vector<Berichtauswahlmodell::Zeile> z;
        for (const Bericht& b : berichte)
            z.push_back(Berichtauswahlmodell::zeile(*k->datenmodell(), b, ordnung));
        return z;
    }
    static QStringList texte(const Berichtauswahlmodell& modell) {
        QStringList t;
        for (int r = 0; r < modell.size(); ++r) t << modell.at(r).text;
        return t;
    }
    std::shared_ptr<Applikationskonfiguration> k;
};

// A refill keeps the row of a report it still lists: a persistent index (what a view keeps
// of its selection, current row and open editor) follows it to its new place, and its edited
// title stays; rows of reports no longer listed go, new ones come, all in order.
TEST_F(BerichtauswahlmodellTest, NeuesFuellenBehaeltZeilenNachIdentitaet) {
    auto a = bericht("alpha");
    auto b = bericht("Beta");
    auto c = bericht("gamma");
    auto d = bericht("delta");
    auto e = bericht("epsilon");
    Berichtauswahlmodell modell;
    QAbstractItemModelTester pruefer(&modell,
                                     QAbstractItemModelTester::FailureReportingMode::Fatal);
    modell.setZeilen(zeilen({c, a, e, b}), 0);
    EXPECT_EQ(texte(modell), (QStringList{"alpha", "Beta", "epsilon", "gamma"}));
    const QPersistentModelIndex beta = modell.index(1);
    const QPersistentModelIndex gamma = modell.index(3);
    ASSERT_TRUE(modell.setData(beta, QStringLiteral("Beta neu"), Qt::EditRole));
    EXPECT_TRUE(modell.at(1).geaendert);

    // alpha and epsilon go (not next to each other), delta comes; Beta keeps what was typed
    // and sorts by its report's title.
    b->setBezeichnung("zeta");
    modell.setZeilen(zeilen({d, b, c}), 0);
    EXPECT_EQ(texte(modell), (QStringList{"delta", "gamma", "Beta neu"}));
    ASSERT_TRUE(beta.isValid());
    EXPECT_EQ(beta.row(), 2);
    EXPECT_EQ(modell.at(beta.row()).bericht, b);
    EXPECT_TRUE(modell.at(beta.row()).geaendert);
    ASSERT_TRUE(gamma.isValid());
    EXPECT_EQ(modell.at(gamma.row()).bericht, c);
    EXPECT_FALSE(modell.at(0).geaendert);

    // An unedited row takes its report's new title.
    c->setBezeichnung("Gamma 2");
    modell.setZeilen(zeilen({d, b, c}), 0);
    EXPECT_EQ(texte(modell), (QStringList{"delta", "Gamma 2", "Beta neu"}));
    EXPECT_EQ(modell.zeileVon(c.get()), gamma.row());

    // Nothing listed: no row; the same report twice: two rows.
    modell.setZeilen({}, 0);
    EXPECT_EQ(modell.size(), 0);
    EXPECT_FALSE(beta.isValid());
    modell.setZeilen(zeilen({a, a}), 0);
    EXPECT_EQ(texte(modell), (QStringList{"alpha", "alpha"}));
}

// Sorting by date puts the dated reports first, earliest first, then the others by title
// without regard to case; rows move with their persistent indexes, and an order that does
// not change tells the views nothing.
TEST_F(BerichtauswahlmodellTest, SortierenVerschiebtZeilen) {
    auto a = bericht("beta", 0);
    auto b = bericht("Alpha", 0);
    auto c = bericht("gamma", 5);
    auto d = bericht("delta", 2);
    Berichtauswahlmodell modell;
    QAbstractItemModelTester pruefer(&modell,
                                     QAbstractItemModelTester::FailureReportingMode::Fatal);
    modell.setZeilen(zeilen({a, b, c, d}), 0);
    EXPECT_EQ(texte(modell), (QStringList{"Alpha", "beta", "delta", "gamma"}));
    const QPersistentModelIndex alpha = modell.index(0);
    QSignalSpy umordnung(&modell, &QAbstractItemModel::layoutChanged);
    modell.sortieren(1);
    EXPECT_EQ(texte(modell), (QStringList{"delta", "gamma", "Alpha", "beta"}));
    EXPECT_EQ(alpha.row(), 2);
    EXPECT_EQ(umordnung.size(), 1);
    modell.sortieren(1);
    EXPECT_EQ(umordnung.size(), 1);
    modell.sortieren(0);
    EXPECT_EQ(texte(modell), (QStringList{"Alpha", "beta", "delta", "gamma"}));
    EXPECT_EQ(alpha.row(), 0);
}

// A changed title marks its row; the same text does not; the mark can be set back (Escape).
TEST_F(BerichtauswahlmodellTest, GetippterTitelMarkiertDieZeile) {
    Berichtauswahlmodell modell;
    modell.setZeilen(zeilen({bericht("alpha"), bericht("beta")}), 0);
    QSignalSpy geaendert(&modell, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(modell.setData(modell.index(0), QStringLiteral("alpha"), Qt::EditRole));
    EXPECT_FALSE(modell.at(0).geaendert);
    EXPECT_EQ(geaendert.size(), 0);
    ASSERT_TRUE(modell.setData(modell.index(0), QStringLiteral("alpha\nzwei"), Qt::EditRole));
    EXPECT_TRUE(modell.at(0).geaendert);
    EXPECT_EQ(modell.index(0).data().toString(), "alpha\nzwei");
    EXPECT_TRUE(modell.index(0).data(Berichtauswahlmodell::GeaendertRolle).toBool());
    ASSERT_TRUE(modell.setData(modell.index(0), false, Berichtauswahlmodell::GeaendertRolle));
    EXPECT_FALSE(modell.at(0).geaendert);
    EXPECT_EQ(geaendert.size(), 2);
    EXPECT_FALSE(modell.setData(modell.index(0), QStringLiteral("x"), Qt::ToolTipRole));
    EXPECT_TRUE(modell.flags(modell.index(1)) & Qt::ItemIsEditable);
}

}  // namespace
