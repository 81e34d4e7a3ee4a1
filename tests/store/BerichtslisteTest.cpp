#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "model/Stundenbericht.h"
#include "store/Berichtsliste.h"

namespace {

std::shared_ptr<Stundenbericht> bericht(const QString& nr) {
    auto b = std::make_shared<Stundenbericht>();
    b->setBerichtNrAktuell(nr);
    return b;
}

QStringList nummern(const Berichtsliste& liste) {
    QStringList n;
    for (const auto& b : liste.liste()) n << b->berichtNrAktuell();
    return n;
}

TEST(Berichtsliste, ChangesInPlaceByIdentityAndIgnoresBadPositions) {
    Berichtsliste liste;
    const auto a = bericht("1");
    const auto b = bericht("2");
    const auto zwilling = bericht("1");  // same number, another report
    liste.append(a);
    liste.append(b);
    liste.insert(99, bericht("3"));
    liste.insert(-5, bericht("0"));
    EXPECT_EQ(nummern(liste), QStringList({"0", "1", "2", "3"}));

    EXPECT_EQ(liste.indexOf(zwilling.get()), -1);
    EXPECT_FALSE(liste.removeOne(zwilling.get()));
    EXPECT_TRUE(liste.removeOne(a.get()));
    EXPECT_FALSE(liste.removeAt(3));
    EXPECT_FALSE(liste.replace(-1, a));
    EXPECT_FALSE(liste.move(0, 3));
    EXPECT_EQ(liste.at(3), nullptr);
    EXPECT_TRUE(liste.move(0, 2));
    EXPECT_EQ(nummern(liste), QStringList({"2", "3", "0"}));
    EXPECT_EQ(liste.indexOf(b.get()), 0);

    const auto erster =
        liste.findeErsten([](const Stundenbericht& s) { return s.berichtNrAktuell() != "2"; });
    ASSERT_TRUE(erster);
    EXPECT_EQ(erster->berichtNrAktuell(), "3");
    EXPECT_EQ(liste.findeErsten([](const Stundenbericht&) { return false; }), nullptr);
    liste.clear();
    EXPECT_TRUE(liste.isEmpty());
}

// The main thread changes the list while a worker looks a report up by its number: the
// worker sees the list before or after each change, so the one report numbered "7" is
// always there.
TEST(Berichtsliste, LookupOnAnotherThreadNeverSeesAHalfChangedList) {
    Berichtsliste liste;
    for (int i = 0; i < 8; ++i) liste.append(bericht(QString::number(i)));
    std::atomic<bool> fertig = false;
    std::atomic<int> verfehlt = 0;
    std::thread arbeiter([&] {
        while (!fertig) {
            const auto b = liste.findeErsten(
                [](const Stundenbericht& s) { return s.berichtNrAktuell() == "7"; });
            if (!b) ++verfehlt;
        }
    });
    for (int runde = 0; runde < 20000; ++runde) {
        liste.insert(0, bericht("neu"));
        liste.replace(liste.indexOf(liste
                                        .findeErsten([](const Stundenbericht& s) {
                                            return s.berichtNrAktuell() == "7";
                                        })
                                        .get()),
                      bericht("7"));
        liste.move(0, liste.size() - 1);
        liste.removeAt(liste.size() - 1);
        if (runde % 100 == 0) liste.setListe(liste.liste());
    }
    fertig = true;
    arbeiter.join();
    EXPECT_EQ(verfehlt, 0);
    EXPECT_EQ(liste.size(), 8);
}

}  // namespace

// A lookup walks a const snapshot that shares the list's storage: a non-const copy would
// detach, copying every element outside the lock while the main thread changes the list.
// A detached copy shows as one more owner of each report during the walk.
TEST(Berichtsliste, LookupWalksASharedSnapshotWithoutCopyingTheElements) {
    Berichtsliste liste;
    const auto a = bericht("1");
    const auto b = bericht("2");
    liste.setListe({a, b});
    std::vector<long> eigentuemer;
    const auto gefunden = liste.findeErsten([&](const Stundenbericht& r) {
        eigentuemer.push_back((&r == a.get() ? a : b).use_count());
        return &r == b.get();
    });
    EXPECT_EQ(gefunden, b);
    // The test's own pointer and the list's: nothing else.
    EXPECT_EQ(eigentuemer, (std::vector<long>{2, 2}));
}
