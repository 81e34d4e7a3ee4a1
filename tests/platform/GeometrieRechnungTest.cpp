#include <gtest/gtest.h>

#include <limits>

#include "platform/GeometrieRechnung.h"

using GeometrieRechnung::Rahmen;

TEST(GeometrieRechnung, GanzePunkteSchneidenGegenNull) {
    const struct {
        double wert;
        qint32 erwartet;
    } faelle[] = {
        {10.9, 10},
        {-0.5, 0},
        {-1.5, -1},
        {99.9, 99},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e20, std::numeric_limits<qint32>::max()},
        {-1e20, std::numeric_limits<qint32>::min()},
    };
    for (const auto& f : faelle) EXPECT_EQ(GeometrieRechnung::ganz(f.wert), f.erwartet) << f.wert;
}

TEST(GeometrieRechnung, StreckenZwischenNachbarn) {
    const QRectF view(5, 7, 20, 30);
    const struct {
        Rahmen links;
        Rahmen rechts;
        double superBreite;
        QRectF erwartet;
    } breiten[] = {
        {std::nullopt, std::nullopt, 300, QRectF(0, 7, 300, 30)},
        {QRectF(10, 0, 50.7, 10), QRectF(250.9, 0, 40, 10), 300, QRectF(60, 7, 190, 30)},
        // A superview of width 99.9 counts as 99.
        {QRectF(10, 0, 20, 10), std::nullopt, 99.9, QRectF(30, 7, 69, 30)},
        // Overlapping neighbours: width 0 at the left neighbour's right edge.
        {QRectF(100, 0, 60, 10), QRectF(120, 0, 40, 10), 300, QRectF(160, 7, 0, 30)},
    };
    for (const auto& f : breiten)
        EXPECT_EQ(GeometrieRechnung::dynBreite(view, f.links, f.rechts, f.superBreite), f.erwartet);

    const struct {
        Rahmen oben;
        Rahmen unten;
        double superHoehe;
        QRectF erwartet;
    } hoehen[] = {
        {std::nullopt, std::nullopt, 200, QRectF(5, 0, 20, 200)},
        // The upper neighbour has the larger y: from the lower one's top to its bottom.
        {QRectF(0, 150, 10, 20), QRectF(0, 10, 10, 30.5), 200, QRectF(5, 40, 20, 110)},
        {QRectF(0, 30, 10, 20), QRectF(0, 10, 10, 30), 200, QRectF(5, 40, 20, 0)},
    };
    for (const auto& f : hoehen)
        EXPECT_EQ(GeometrieRechnung::dynHoehe(view, f.oben, f.unten, f.superHoehe), f.erwartet);
}

TEST(GeometrieRechnung, NebeneinanderMitAbstandUndHoechstbreite) {
    const QList<QRectF> drei{QRectF(0, 5, 1, 10), QRectF(0, 6, 1, 11), QRectF(0, 7, 1, 12)};
    const QRectF links(0, 0, 10, 10);
    const QRectF rechts(331, 0, 10, 10);
    // 301 / 3 = 100.33: x cut from the running sum 10, 120.33, 230.67.
    EXPECT_EQ(
        GeometrieRechnung::dynBreiteMulti(drei, links, rechts, 500, 10, 0),
        (QList<QRectF>{QRectF(10, 5, 100, 10), QRectF(120, 6, 100, 11), QRectF(230, 7, 100, 12)}));
    // A cap of 330 where 400 each would fit: the row starts at L, the rest stays empty.
    const QList<QRectF> zwei{QRectF(0, 0, 1, 1), QRectF(0, 0, 1, 1)};
    EXPECT_EQ(GeometrieRechnung::dynBreiteMulti(zwei, std::nullopt, std::nullopt, 810, 10, 330),
              (QList<QRectF>{QRectF(0, 0, 330, 1), QRectF(340, 0, 330, 1)}));
    EXPECT_EQ(GeometrieRechnung::dynBreiteMulti(zwei, std::nullopt, std::nullopt, 810, 10, 0),
              (QList<QRectF>{QRectF(0, 0, 400, 1), QRectF(410, 0, 400, 1)}));
    // One view: dx counts only between views.
    EXPECT_EQ(
        GeometrieRechnung::dynBreiteMulti({QRectF(3, 4, 5, 6)}, links, std::nullopt, 200, 10, 0),
        QList<QRectF>{QRectF(10, 4, 190, 6)});
    // No room: width 0, positions still dx apart.
    EXPECT_EQ(GeometrieRechnung::dynBreiteMulti(zwei, std::nullopt, std::nullopt, 5, 10, 0),
              (QList<QRectF>{QRectF(0, 0, 0, 1), QRectF(10, 0, 0, 1)}));
    EXPECT_TRUE(GeometrieRechnung::dynBreiteMulti({}, links, rechts, 500, 10, 0).isEmpty());
}

TEST(GeometrieRechnung, UntereinanderUndGleicheAbstaende) {
    const QList<QRectF> drei{QRectF(1, 0, 5, 1), QRectF(2, 0, 5, 1), QRectF(3, 0, 5, 1)};
    EXPECT_EQ(GeometrieRechnung::dynHoeheMulti(drei, std::nullopt, std::nullopt, 100),
              (QList<QRectF>{QRectF(1, 66, 5, 33), QRectF(2, 33, 5, 33), QRectF(3, 0, 5, 33)}));
    // Between neighbours: from 150 down to 30.
    EXPECT_EQ(
        GeometrieRechnung::dynHoeheMulti(drei, QRectF(0, 150, 1, 1), QRectF(0, 0, 1, 30), 100),
        (QList<QRectF>{QRectF(1, 110, 5, 40), QRectF(2, 70, 5, 40), QRectF(3, 30, 5, 40)}));
    // Crossed neighbours: height 0.
    EXPECT_EQ(GeometrieRechnung::dynHoeheMulti({QRectF(0, 0, 1, 1)}, QRectF(0, 10, 1, 1),
                                               QRectF(0, 0, 1, 50), 100),
              QList<QRectF>{QRectF(0, 10, 1, 0)});

    const QList<QRectF> zwei{QRectF(4, 0, 9, 40), QRectF(5, 0, 9, 60)};
    // 100 free: 33 above, 33 between, 34 below.
    EXPECT_EQ(GeometrieRechnung::dynPosYMulti(zwei, std::nullopt, std::nullopt, 200),
              (QList<QRectF>{QRectF(4, 127, 9, 40), QRectF(5, 34, 9, 60)}));
    // Higher together than the span: gap 0, stacked down from the top, below the bottom.
    EXPECT_EQ(GeometrieRechnung::dynPosYMulti(zwei, std::nullopt, std::nullopt, 80),
              (QList<QRectF>{QRectF(4, 40, 9, 40), QRectF(5, -20, 9, 60)}));
    // A lower neighbour bounds the span from below.
    EXPECT_EQ(GeometrieRechnung::dynPosYMulti(zwei, QRectF(0, 230, 1, 1), QRectF(0, 0, 1, 30), 500),
              (QList<QRectF>{QRectF(4, 157, 9, 40), QRectF(5, 64, 9, 60)}));
    EXPECT_TRUE(GeometrieRechnung::dynPosYMulti({}, std::nullopt, std::nullopt, 80).isEmpty());
}

TEST(GeometrieRechnung, FensterrahmenAufDenBildschirm) {
    const QRect links(0, 0, 1366, 768);
    const QRect rechts(1366, 0, 1920, 1080);
    const struct {
        QRect rahmen;
        QRect erwartet;
    } faelle[] = {
        // Fits: stays.
        {QRect(100, 40, 700, 600), QRect(100, 40, 700, 600)},
        // Wider than the screen and off its left edge: the screen's width, at its left edge.
        {QRect(-1908, 20, 3000, 700), QRect(0, 20, 1366, 700)},
        // Over both screens, mostly the second one: that one's width.
        {QRect(-1908, 20, 32767, 700), QRect(1366, 20, 1920, 700)},
        // Taller than the screen, its bottom off the screen.
        {QRect(300, 40, 532, 767), QRect(300, 1, 532, 767)},
        {QRect(300, 40, 532, 5000), QRect(300, 0, 532, 768)},
        // Hanging off the right edge: moved inside.
        {QRect(1000, 100, 700, 500), QRect(666, 100, 700, 500)},
        // Mostly on the second screen: cut to that one.
        {QRect(1300, 50, 800, 1200), QRect(1366, 0, 800, 1080)},
        // On no screen: on the first one.
        {QRect(9000, 9000, 700, 600), QRect(666, 168, 700, 600)},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(GeometrieRechnung::aufBildschirm(f.rahmen, {links, rechts}), f.erwartet)
            << f.rahmen.x() << "," << f.rahmen.y() << " " << f.rahmen.width() << "x"
            << f.rahmen.height();
    EXPECT_EQ(GeometrieRechnung::aufBildschirm(QRect(5, 5, 9000, 9000), {}),
              QRect(5, 5, 9000, 9000));
}
