#include <gtest/gtest.h>

#include <QComboBox>
#include <cmath>

#include "store/Aktualisierungsintervall.h"

namespace {
// Any list-like target will do; this one records what it was given.
struct Liste {
    QStringList eintraege{QStringLiteral("alt")};
    void clear() { eintraege.clear(); }
    void addItem(const QString& text) { eintraege.append(text); }
};
}  // namespace

TEST(Aktualisierungsintervall, TableAndWholeOffer) {
    const auto& t = Aktualisierungsintervall::tabelle();
    ASSERT_EQ(t.size(), 16);
    EXPECT_EQ(t[0].text, "Nein");
    EXPECT_EQ(t[0].sekunden, 0);
    EXPECT_EQ(t[1].text, "alle 15 min");
    EXPECT_EQ(t[1].sekunden, 900);
    EXPECT_EQ(t[9].text, "alle 24 h");
    EXPECT_EQ(t[9].sekunden, 86400);
    EXPECT_EQ(t[15].text, "alle 7 d");
    EXPECT_EQ(t[15].sekunden, 604800);

    const Aktualisierungsintervall neu;
    EXPECT_EQ(neu.aktualisierungsintervalle().size(), 16);
    EXPECT_EQ(neu.aktualisierungsintervalleText()[3], "alle 1 h");
}

TEST(Aktualisierungsintervall, FillingForAMinimum) {
    struct Fall {
        double mindestzeit;
        QStringList texte;
    };
    QStringList ganz;
    for (const auto& e : Aktualisierungsintervall::tabelle()) ganz.append(e.text);
    const Fall faelle[] = {
        {10800,
         {"Nein", "alle 3 h", "alle 6 h", "alle 8 h", "alle 12 h", "alle 24 h", "alle 2 d",
          "alle 3 d", "alle 4 d", "alle 5 d", "alle 6 d", "alle 7 d"}},
        {1, ganz},
        {900, ganz},
        {0, ganz},
        {-5, ganz},
        {604801, {"Nein", "alle 7 d"}},
    };
    for (const auto& f : faelle) {
        Aktualisierungsintervall a;
        Liste liste;
        a.setAuswahl(liste, f.mindestzeit);
        EXPECT_EQ(liste.eintraege, f.texte) << f.mindestzeit;
        EXPECT_EQ(a.aktualisierungsintervalleText(), f.texte) << f.mindestzeit;
        EXPECT_EQ(a.aktualisierungsintervalle().size(), f.texte.size()) << f.mindestzeit;
    }
}

TEST(Aktualisierungsintervall, StoredIntervalShowsAsItsItem) {
    Aktualisierungsintervall ganz;
    struct Fall {
        double sekunden;
        qint32 position;
    };
    const Fall faelle[] = {
        {0, 0},       {3600, 3},     {3601, 3}, {7199, 3}, {7200, 4},
        {604800, 15}, {9999999, 15}, {-1, 0},   {899, 0},  {NAN, 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ganz.aktualisierungsintervallIdxZuIntervall(f.sekunden), f.position)
            << f.sekunden;

    Aktualisierungsintervall ab3h;
    Liste liste;
    ab3h.setAuswahl(liste, 10800);
    EXPECT_EQ(ab3h.aktualisierungsintervallIdxZuIntervall(7200), 0);
    EXPECT_EQ(ab3h.aktualisierungsintervallIdxZuIntervall(10800), 1);
    EXPECT_EQ(ab3h.aktualisierungsintervalle()[ab3h.aktualisierungsintervallIdxZuIntervall(86400)],
              86400);
}

TEST(Aktualisierungsintervall, PositionOfText) {
    Aktualisierungsintervall a;
    EXPECT_EQ(a.aktualisierungsintervallIdxZuText(QStringLiteral("alle 2 h")), 4);
    EXPECT_EQ(a.aktualisierungsintervallIdxZuText(QStringLiteral("alle 2 H")), 0);
    EXPECT_EQ(a.aktualisierungsintervallIdxZuText(QStringLiteral("nie")), 0);
}

TEST(Aktualisierungsintervall, FillsAComboBox) {
    QComboBox box;
    box.addItem(QStringLiteral("alt"));
    Aktualisierungsintervall a;
    a.setAuswahl(box, 10800);
    ASSERT_EQ(box.count(), 12);
    EXPECT_EQ(box.itemText(0), "Nein");
    EXPECT_EQ(box.itemText(1), "alle 3 h");
    box.setCurrentIndex(a.aktualisierungsintervallIdxZuIntervall(43200));
    EXPECT_EQ(box.currentText(), "alle 12 h");
    EXPECT_EQ(a.aktualisierungsintervalle()[box.currentIndex()], 43200);
}
