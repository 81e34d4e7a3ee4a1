#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <string>

#include "model/Sortierschluessel.h"

namespace {

int vorzeichen(int x) { return (x > 0) - (x < 0); }

}  // namespace

// The keys order texts as QCollator orders them for the same locale, in locales with their
// own rules (Swedish puts "ä" after "z") and in the C locale; a text that is the start of
// another comes first, empty texts first of all.
TEST(Sortierschluessel, OrdnetWieDerCollatorDesGebietsschemas) {
    const QStringList texte = {
        "Ärger", "arger", "Zulauf", "zulauf",  "Łukasz",      "Lukas", "Sánchez", "Sanchez", "10",
        "9",     "",      "§ 3",    "€-Preis", "A\u0308rger", "Muffe", "muffe 2", "Muffe",   "zz",
        "äa",    "Åsa",   "O'Neil", "Oneil",   "x-y",         "xy",    "Straße",  "Strasse"};
    for (const char* name : {"de_DE", "sv_SE", "en_US", "C"}) {
        SCOPED_TRACE(name);
        const QLocale gebiet(QString::fromLatin1(name));
        const QCollator collator(gebiet);
        std::vector<QStringView> sichten(texte.cbegin(), texte.cend());
        sichten.push_back(QStringView());  // no text: the empty one
        const Sortierschluessel schluessel(sichten, gebiet);
        ASSERT_EQ(schluessel.size(), qsizetype(sichten.size()));
        for (qsizetype i = 0; i < schluessel.size(); ++i)
            for (qsizetype j = 0; j < schluessel.size(); ++j)
                EXPECT_EQ(vorzeichen(schluessel.vergleichen(i, j)),
                          vorzeichen(collator.compare(sichten[size_t(i)], sichten[size_t(j)])))
                    << sichten[size_t(i)].toString().toStdString() << " / "
                    << sichten[size_t(j)].toString().toStdString();

        std::vector<qsizetype> erwartet(sichten.size());
        for (size_t i = 0; i < erwartet.size(); ++i) erwartet[i] = qsizetype(i);
        std::stable_sort(erwartet.begin(), erwartet.end(), [&](qsizetype a, qsizetype b) {
            return collator.compare(sichten[size_t(a)], sichten[size_t(b)]) < 0;
        });
        const auto folge = schluessel.folge();
        ASSERT_TRUE(folge);
        EXPECT_EQ(*folge, erwartet);
        // The quick look at the order: the sorted texts stand in order, the given ones not
        // (in the C locale it leaves the answer to the keys).
        std::vector<QStringView> sortiert;
        for (const qsizetype i : erwartet) sortiert.push_back(sichten[size_t(i)]);
        EXPECT_EQ(Sortierschluessel::geordnet(sortiert, gebiet), std::string(name) != "C");
        EXPECT_FALSE(Sortierschluessel::geordnet(sichten, gebiet));
    }
}

// Texts already in order need no new order; a list too short to sort has none either.
TEST(Sortierschluessel, GeordneteTexteBrauchenKeineFolge) {
    const QStringList geordnet = {"", "Abzweig", "bogen", "Bogen", "Übergang", "Zulauf"};
    std::vector<QStringView> sichten(geordnet.cbegin(), geordnet.cend());
    EXPECT_FALSE(Sortierschluessel(sichten, QLocale("de_DE")).folge());
    EXPECT_TRUE(Sortierschluessel::geordnet(sichten, QLocale("de_DE")));
    EXPECT_TRUE(Sortierschluessel::geordnet({}, QLocale("de_DE")));
    EXPECT_FALSE(Sortierschluessel({}, QLocale("de_DE")).folge());
    EXPECT_FALSE(Sortierschluessel({QStringView(u"x")}, QLocale("de_DE")).folge());
}
