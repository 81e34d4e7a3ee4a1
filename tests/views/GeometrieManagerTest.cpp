/*
 * Checks when a GeometrieManager calls its layout function and what the static setDyn functions
 * compute inside it. The manager watches a page and calls back once from the event loop, then
 * directly within each resize that changes the size. The setDyn functions work on the current
 * geometry of the widgets passed in, with a null neighbour standing for the page's edge, so
 * neighbours have to be placed before whatever depends on them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "views/GeometrieManager.h"

TEST(GeometrieManager, ErsterAufrufNachDerEinrichtungDannJedeRahmenaenderung) {
    QWidget seite;
    seite.resize(300, 200);
    seite.show();
    QCoreApplication::processEvents();
    int aufrufe = 0;
    new GeometrieManager(&seite, &seite, [&] { aufrufe++; });
    EXPECT_EQ(aufrufe, 0) << "not during the owner's set-up";
    QCoreApplication::processEvents();
    EXPECT_EQ(aufrufe, 1);
    seite.resize(400, 200);
    EXPECT_EQ(aufrufe, 2) << "at once, before the change is drawn";
    seite.resize(400, 200);
    EXPECT_EQ(aufrufe, 2) << "no change, no call";
}

TEST(GeometrieManager, ZerstoerterManagerRuftNichtMehr) {
    QWidget seite;
    seite.resize(300, 200);
    seite.show();
    QCoreApplication::processEvents();
    int aufrufe = 0;
    auto* manager = new GeometrieManager(&seite, nullptr, [&] { aufrufe++; });
    // Deleted before the event loop has run, so the first call is still outstanding: this covers
    // that call as well as those a later resize would cause.
    delete manager;
    QCoreApplication::processEvents();
    seite.resize(350, 250);
    EXPECT_EQ(aufrufe, 0);
}

TEST(GeometrieManager, SteuerelementeFolgenDerSeite) {
    // A field between two labels, a row of three buttons and two boxes spread over the height.
    QWidget seite;
    auto* links = new QWidget(&seite);
    auto* feld = new QWidget(&seite);
    auto* rechts = new QWidget(&seite);
    QList<QWidget*> knoepfe;
    for (int i = 0; i < 3; ++i) knoepfe.append(new QWidget(&seite));
    auto* kasten1 = new QWidget(&seite);
    auto* kasten2 = new QWidget(&seite);
    links->setGeometry(10, 10, 50, 20);
    feld->setGeometry(0, 10, 10, 20);
    rechts->setGeometry(250, 10, 40, 20);
    for (QWidget* k : knoepfe) k->setGeometry(0, 170, 10, 20);
    kasten1->setGeometry(400, 0, 50, 40);
    kasten2->setGeometry(460, 0, 50, 60);
    new GeometrieManager(&seite, &seite, [&] {
        // The right label stays 40 wide at the right edge less 10.
        rechts->move(seite.width() - 50, 10);
        // Needs the right label already moved: at width 331 it starts at 281, and the field fills
        // 60 to 281, 221 wide. Called before the move, it would still see the label at 250.
        GeometrieManager::setDynBreite(feld, links, rechts);
        GeometrieManager::setDynBreiteMulti(knoepfe, nullptr, nullptr, 10, 0);
        GeometrieManager::setDynPosYMulti({kasten1, kasten2}, nullptr, nullptr);
    });
    seite.resize(331, 200);
    seite.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(feld->geometry(), QRect(60, 10, 221, 20));
    // 311 / 3 = 103.67: x at 0, 113.67, 227.33.
    EXPECT_EQ(knoepfe[0]->geometry(), QRect(0, 170, 103, 20));
    // Positions come from the unrounded step and are cut only at the end: the third button is at
    // 227, while adding up cut steps of 113 would give 226.
    EXPECT_EQ(knoepfe[1]->geometry(), QRect(113, 170, 103, 20));
    EXPECT_EQ(knoepfe[2]->geometry(), QRect(227, 170, 103, 20));
    // 100 free in 200: 33 above, 33 between, 34 below (top-down on screen).
    EXPECT_EQ(kasten1->geometry(), QRect(400, 33, 50, 40));
    // 33 above, 40 for the first box and 33 between give 106; heights and x stay as set.
    EXPECT_EQ(kasten2->geometry(), QRect(460, 106, 50, 60));

    seite.resize(500, 300);
    // No event processing is needed here, as the resize has already run the layout: the label is
    // at 450, less 60 leaves 390.
    EXPECT_EQ(feld->geometry(), QRect(60, 10, 390, 20));
    EXPECT_EQ(kasten1->geometry(), QRect(400, 66, 50, 40)) << "200 free: gap 66";
}

TEST(GeometrieManager, StapelVonObenOhneLuecken) {
    QWidget seite;
    seite.resize(120, 100);
    auto* oben = new QWidget(&seite);
    oben->setGeometry(0, 0, 120, 10);
    QList<QWidget*> kaesten;
    for (int i = 0; i < 3; ++i) {
        kaesten.append(new QWidget(&seite));
        kaesten.last()->setGeometry(5 * i, 0, 30, 5);
    }
    GeometrieManager::setDynHoeheMulti(kaesten, oben, nullptr);
    // 90 below the upper neighbour, 30 each, first at the top.
    EXPECT_EQ(kaesten[0]->geometry(), QRect(0, 10, 30, 30));
    EXPECT_EQ(kaesten[1]->geometry(), QRect(5, 40, 30, 30));
    EXPECT_EQ(kaesten[2]->geometry(), QRect(10, 70, 30, 30));
    // Only the neighbours named count: the box reaches from 10 down to the third one at 70, across
    // the second.
    GeometrieManager::setDynHoehe(kaesten[0], oben, kaesten[2]);
    EXPECT_EQ(kaesten[0]->geometry(), QRect(0, 10, 30, 60));
}
