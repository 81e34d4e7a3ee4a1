/*
 * Checks how a Teilmenge turns up to three lengths into a kind, a product and a stored total, with
 * NaN standing for a value that is not set. getTyp and getGesamtmenge work from the current
 * lengths, whereas gesamt returns what berechneGesamt last stored, so the two can differ after a
 * setter. Equality, copying and archiving include that stored total. The archive round trip also
 * rounds lengths to single precision.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/ArchivTestHilfe.h"
#include "model/Teilmenge.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(Teilmenge, ArtUndGesamt) {
    struct Fall {
        double x, y, z;
        int typ;
        double gesamt;
    };
    // The kind counts the lengths filled without a gap from x on: 2 and 3 give kind 2 and 2 * 3 =
    // 6, while 2, NaN, 4 has a gap and gives kind 0 with a NaN total.
    const Fall faelle[] = {
        {kNaN, kNaN, kNaN, 0, kNaN}, {2, kNaN, kNaN, 1, 2}, {2, 3, kNaN, 2, 6}, {2, 3, 4, 3, 24},
        {2, kNaN, 4, 0, kNaN},       {kNaN, 3, 4, 0, kNaN},
    };
    for (const Fall& f : faelle) {
        Teilmenge t;
        t.setLaengeX(f.x);
        t.setLaengeY(f.y);
        t.setLaengeZ(f.z);
        EXPECT_EQ(t.getTyp(), f.typ);
        if (std::isnan(f.gesamt))
            EXPECT_TRUE(std::isnan(t.getGesamtmenge()));
        else
            EXPECT_EQ(t.getGesamtmenge(), f.gesamt);
        EXPECT_TRUE(std::isnan(t.gesamt()));  // nothing stored
    }
}

TEST(Teilmenge, GespeichertesGesamtBleibtBisZurNeuberechnung) {
    Teilmenge t;
    EXPECT_TRUE(std::isnan(t.berechneGesamt()));
    EXPECT_TRUE(std::isnan(t.gesamt()));
    t.setLaengeX(2);
    EXPECT_TRUE(std::isnan(t.gesamt()));
    EXPECT_EQ(t.berechneGesamt(), 2.0);
    // The product is now 6, yet the stored total stays at 2 because a setter does not touch it.
    t.setLaengeY(3);
    EXPECT_EQ(t.gesamt(), 2.0);
    t.resetGesamt();
    EXPECT_TRUE(std::isnan(t.gesamt()));
}

TEST(Teilmenge, GleichheitUndHash) {
    Teilmenge a, b;
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_EQ(a.hash(), quint64(1) << 63);
    b.setKommentar(QStringLiteral("Flur"));
    EXPECT_FALSE(a.isEqual(b));
    b.setKommentar(QStringLiteral(""));
    a.setLaengeX(2);
    a.setLaengeY(3);
    b.setLaengeX(2);
    b.setLaengeY(3);
    a.berechneGesamt();
    EXPECT_FALSE(a.isEqual(b));  // total 6 against NaN
    b.berechneGesamt();
    EXPECT_TRUE(a.isEqual(b));
    // 0.0 and -0.0 compare equal, so both hashes must match although the products are 0.0 and
    // -0.0.
    b.setLaengeX(-0.0);
    a.setLaengeX(0.0);
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_EQ(a.hash(), b.hash());

    Teilmenge c;
    c.setLaengeX(2.5);
    c.setLaengeY(3);
    // The hash is the product cut to an integer, 2.5 * 3 = 7.5 to 7, and needs no berechneGesamt
    // beforehand.
    EXPECT_EQ(c.hash(), 7u);
    // Out of range saturates instead of being undefined.
    c.setLaengeY(1e300);
    EXPECT_EQ(c.hash(), std::numeric_limits<quint64>::max());
    c.setLaengeY(-1e300);
    EXPECT_EQ(c.hash(), quint64(1) << 63);
}

TEST(Teilmenge, ArchivMit32BitUndNaN) {
    Teilmenge t;
    t.setLaengeX(0.1);
    t.setKommentar(QStringLiteral("Küche"));
    const auto d = Teilmenge::initWithCoder(durchArchiv(t));
    EXPECT_EQ(d->laengeX(), static_cast<double>(0.1f));
    EXPECT_NEAR(d->laengeX(), 0.100000001490116, 1e-15);
    EXPECT_TRUE(std::isnan(d->laengeY()));
    EXPECT_TRUE(std::isnan(d->laengeZ()));
    EXPECT_TRUE(std::isnan(d->gesamt()));
    EXPECT_EQ(d->kommentar(), QStringLiteral("Küche"));

    // A missing length reads as 0 and so turns a length into an area of 0.
    const auto ohneY = Teilmenge::initWithCoder(ohneSchluessel(durchArchiv(t), {"laengeY"}));
    EXPECT_EQ(ohneY->laengeY(), 0.0);
    EXPECT_EQ(ohneY->getTyp(), 2);
    EXPECT_EQ(ohneY->getGesamtmenge(), 0.0);

    const auto leer = Teilmenge::initWithCoder(KeyedArchiveReader());
    EXPECT_EQ(leer->laengeX(), 0.0);
    EXPECT_EQ(leer->gesamt(), 0.0);
    EXPECT_FALSE(leer->kommentar().isNull());
}

// Lengths the editor takes (single precision) give totals far beyond it: the archive keeps
// them as they are instead of making them infinite.
TEST(Teilmenge, ArchivBehaeltGesamtJenseitsVon32Bit) {
    Teilmenge t;
    t.setLaengeX(3e38);
    t.setLaengeY(-3e38);
    t.setLaengeZ(1e30);
    t.berechneGesamt();
    ASSERT_TRUE(std::isfinite(t.gesamt()));
    const auto d = Teilmenge::initWithCoder(durchArchiv(t));
    // The total of about -9e106 fits a double but not a float, so it must come back exactly while
    // the lengths are rounded.
    EXPECT_EQ(d->gesamt(), t.gesamt());
    EXPECT_EQ(d->laengeX(), double(3e38f));
    EXPECT_EQ(d->laengeZ(), double(1e30f));
    EXPECT_TRUE(d->isEqual(*Teilmenge::initWithCoder(durchArchiv(*d))));
    // 1e39 lies above the float maximum of about 3.4e38 and is therefore returned unrounded.
    EXPECT_EQ(Teilmenge::einfacheGenauigkeit(1e39), 1e39);
    EXPECT_EQ(Teilmenge::einfacheGenauigkeit(0.1), double(0.1f));
    EXPECT_TRUE(std::isnan(Teilmenge::einfacheGenauigkeit(kNaN)));
}

TEST(Teilmenge, Kopie) {
    Teilmenge t;
    t.setLaengeX(2);
    t.berechneGesamt();
    // Leaves a stored total of 2 beside a length of 5, so a copy that recomputed the total would
    // give 5 and fail.
    t.setLaengeX(5);
    t.setKommentar(QStringLiteral("Flur"));
    const auto k = t.copyWithZone();
    EXPECT_TRUE(k->isEqual(t));
    EXPECT_EQ(k->gesamt(), 2.0);
    k->setLaengeX(1);
    EXPECT_EQ(t.laengeX(), 5.0);
}
