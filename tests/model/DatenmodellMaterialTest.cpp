/*
 * Checks a material catalogue made of one table per group and a list of group names: its initial
 * content, the separation of copies and a reset.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/DatenmodellMaterial.h"

TEST(DatenmodellMaterial, NewCatalogueHasOneEmptyStandardGroup) {
    const DatenmodellMaterial m;
    ASSERT_EQ(m.materialauswahl().size(), 1);
    EXPECT_TRUE(m.materialauswahl()[0].isEmpty());
    EXPECT_EQ(m.materialauswahlGruppen(), QStringList{QStringLiteral("Standard")});
    // This factory leaves out the standard group, so code that takes its result cannot rely on
    // index 0 existing.
    const DatenmodellMaterial leer = DatenmodellMaterial::initOhneInhalt();
    EXPECT_TRUE(leer.materialauswahl().isEmpty());
    EXPECT_TRUE(leer.materialauswahlGruppen().isEmpty());
}

TEST(DatenmodellMaterial, CopyIsDeepAndResetRestoresTheStandardGroup) {
    auto original = std::make_shared<DatenmodellMaterial>();
    original->materialauswahl()[0].append({QStringLiteral("4711"), QStringLiteral("Kabel")});
    original->materialauswahl().append({{QStringLiteral("0815"), QStringLiteral("Rohr")}});
    original->materialauswahlGruppen().append(QStringLiteral("Sanitär"));

    auto kopie = std::make_shared<DatenmodellMaterial>(*original);
    kopie->materialauswahl()[0].append({QStringLiteral("1"), QStringLiteral("Dübel")});
    kopie->materialauswahl()[1] = {{QStringLiteral("0815"), QStringLiteral("Kupferrohr")}};
    kopie->materialauswahlGruppen().append(QStringLiteral("Heizung"));

    EXPECT_EQ(original->materialauswahl()[0].size(), 1);
    // text(0, 1) reads row 0, column 1, the name beside number 0815. It is still Rohr because the
    // copy replaced its own second table.
    EXPECT_EQ(original->materialauswahl()[1].text(0, 1), "Rohr");
    EXPECT_EQ(original->materialauswahlGruppen().size(), 2);
    EXPECT_EQ(kopie->materialauswahl()[1].text(0, 1), "Kupferrohr");

    // A second pointer to the same object shows that reset works in place and that other holders
    // see the result.
    auto geteilt = original;
    original->reset();
    EXPECT_EQ(geteilt->materialauswahl().size(), 1);
    EXPECT_EQ(geteilt->materialauswahlGruppen(), QStringList{QStringLiteral("Standard")});
}
