#include <gtest/gtest.h>

#include "platform/Unterschriftstriche.h"

namespace {

// The element kinds of a path: M move, L line, C curve (its two data elements left out).
QString form(const QPainterPath& p) {
    QString s;
    for (int i = 0; i < p.elementCount(); ++i) {
        switch (p.elementAt(i).type) {
            case QPainterPath::MoveToElement:
                s += u'M';
                break;
            case QPainterPath::LineToElement:
                s += u'L';
                break;
            case QPainterPath::CurveToElement:
                s += u'C';
                break;
            default:
                break;
        }
    }
    return s;
}

int deckendePixel(const QImage& bild) {
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) n += qAlpha(bild.pixel(x, y)) > 0;
    return n;
}

}  // namespace

TEST(Unterschriftstriche, PunkteWerdenLinienUndKurven) {
    struct Fall {
        int punkte;
        QString form;
    };
    const Fall faelle[] = {{0, ""},   {1, ""},    {2, "ML"},   {3, "MLL"},
                           {4, "MC"}, {5, "MCL"}, {6, "MCLL"}, {7, "MCC"}};
    for (const Fall& f : faelle) {
        Unterschriftstriche::Strich strich;
        for (int i = 0; i < f.punkte; ++i) strich.append(QPointF(0.1 * i, 0.05 * i));
        EXPECT_EQ(form(Unterschriftstriche::pfad(strich, {900, 300})), f.form) << f.punkte;
    }
    // Curve control points are the two points before its end; y turns downwards.
    const QPainterPath p =
        Unterschriftstriche::pfad({{0, 0}, {0.1, 0.5}, {0.2, 1.0}, {1.0, 1.0}}, {900, 300});
    EXPECT_EQ(QPointF(p.elementAt(0)), QPointF(0, 300));
    EXPECT_EQ(QPointF(p.elementAt(1)), QPointF(90, 150));
    EXPECT_EQ(QPointF(p.elementAt(2)), QPointF(180, 0));
    EXPECT_EQ(QPointF(p.elementAt(3)), QPointF(900, 0));
}

TEST(Unterschriftstriche, Normalisieren) {
    const QSizeF flaeche(300, 100);
    EXPECT_EQ(Unterschriftstriche::normalisieren({0, 100}, flaeche), QPointF(0, 0));
    EXPECT_EQ(Unterschriftstriche::normalisieren({300, 0}, flaeche), QPointF(1, 1));
    EXPECT_EQ(Unterschriftstriche::normalisieren({150, 25}, flaeche), QPointF(0.5, 0.75));
    // Outside the pad: held to its edges.
    EXPECT_EQ(Unterschriftstriche::normalisieren({-50, 400}, flaeche), QPointF(0, 0));
    EXPECT_EQ(Unterschriftstriche::normalisieren({900, -3}, flaeche), QPointF(1, 1));
    EXPECT_EQ(Unterschriftstriche::normalisieren({5, 5}, QSizeF(0, 0)), QPointF(0.5, 0.5));
}

TEST(Unterschriftstriche, StricheOeffnenSchliessenLoeschen) {
    Unterschriftstriche s;
    EXPECT_FALSE(s.strichFortsetzen({0.1, 0.1}));
    EXPECT_FALSE(s.strichBeenden(QPointF(0.1, 0.1)));
    s.strichBeginnen({0.1, 0.1});
    s.strichFortsetzen({0.2, 0.2});
    // A second finger drops the open stroke.
    s.strichBeginnen({0.5, 0.5});
    EXPECT_TRUE(s.strichBeenden(std::nullopt));  // cancelled: ends at its last point
    ASSERT_EQ(s.striche().size(), 1);
    EXPECT_EQ(s.striche()[0], (Unterschriftstriche::Strich{{0.5, 0.5}}));
    s.strichBeginnen({0.3, 0.3});
    s.loeschen();  // the open stroke stays
    EXPECT_TRUE(s.striche().isEmpty());
    EXPECT_TRUE(s.offenerStrich());
    s.strichBeenden(QPointF(0.4, 0.4));
    EXPECT_TRUE(s.undo());
    EXPECT_FALSE(s.undo());
    EXPECT_TRUE(s.leer());
}

TEST(Unterschriftstriche, Bild) {
    Unterschriftstriche s;
    const QImage leer = s.bild({900, 300});
    ASSERT_FALSE(leer.isNull());
    EXPECT_EQ(leer.size(), QSize(900, 300));
    EXPECT_TRUE(leer.hasAlphaChannel());
    EXPECT_EQ(deckendePixel(leer), 0);
    // One point (a touch that has only begun) is a dot; two a line.
    s.strichBeginnen({0.1, 0.5});
    EXPECT_GT(qAlpha(s.bild({900, 300}).pixel(90, 150)), 0);
    s.strichBeenden(QPointF(0.9, 0.5));
    const QImage linie = s.bild({900.7, 300.2});
    EXPECT_EQ(linie.size(), QSize(900, 300));
    EXPECT_GT(deckendePixel(linie), 700 * 3);
    EXPECT_GT(qAlpha(linie.pixel(450, 150)), 0);
    EXPECT_EQ(qAlpha(linie.pixel(450, 20)), 0);
    EXPECT_TRUE(s.bild({0, 300}).isNull());
}

// A tap or a click without movement leaves a dot of the pen's width, whether its stroke has
// one point (a cancelled touch) or two equal ones (press and release at one place); strokes
// that move stay lines.
TEST(Unterschriftstriche, EinTippIstEinPunkt) {
    const struct {
        Unterschriftstriche::Strich strich;
        bool offen;
    } faelle[] = {
        {{{0.5, 0.5}}, false},
        {{{0.5, 0.5}, {0.5, 0.5}}, false},
        {{{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}}, false},
        {{{0.5, 0.5}}, true},
    };
    for (const auto& fall : faelle) {
        Unterschriftstriche s;
        s.strichBeginnen(fall.strich.first());
        for (qsizetype i = 1; i < fall.strich.size(); ++i) s.strichFortsetzen(fall.strich[i]);
        if (!fall.offen) s.strichBeenden(std::nullopt);
        EXPECT_TRUE(Unterschriftstriche::istPunkt(fall.strich));
        const QImage bild = s.bild({900, 300});
        EXPECT_GT(qAlpha(bild.pixel(450, 150)), 200) << fall.strich.size();
        // About the pen's area (3.5 pixels wide): a dot, no more.
        EXPECT_GT(deckendePixel(bild), 4);
        EXPECT_LT(deckendePixel(bild), 40);
    }
    EXPECT_FALSE(Unterschriftstriche::istPunkt({}));
    EXPECT_FALSE(Unterschriftstriche::istPunkt({{0.5, 0.5}, {0.6, 0.5}}));
}
