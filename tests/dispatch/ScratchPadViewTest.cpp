#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

#include "dispatch/ScratchPadView.h"

namespace {

void maus(QWidget* pad, QEvent::Type typ, QPoint p, Qt::MouseButtons knoepfe) {
    QMouseEvent e(typ, QPointF(p), pad->mapToGlobal(QPointF(p)), Qt::LeftButton, knoepfe,
                  Qt::NoModifier);
    QApplication::sendEvent(pad, &e);
}

class ScratchPadViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fenster.resize(400, 200);
        pad = new ScratchPadView(&fenster);
        pad->setGeometry(0, 0, 300, 100);
        pad->setSelector([this] { ++rueckrufe; });
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    }
    QWidget fenster;
    ScratchPadView* pad = nullptr;
    int rueckrufe = 0;
};

}  // namespace

TEST_F(ScratchPadViewTest, DruckBeginntUnterschriftUndStrich) {
    EXPECT_FALSE(pad->aktiv());
    maus(pad, QEvent::MouseButtonPress, {0, 100}, Qt::LeftButton);
    EXPECT_TRUE(pad->aktiv());
    maus(pad, QEvent::MouseMove, {150, 25}, Qt::LeftButton);
    // Outside the pad: held to its edge.
    maus(pad, QEvent::MouseButtonRelease, {600, -40}, Qt::NoButton);
    ASSERT_EQ(pad->striche().striche().size(), 1);
    EXPECT_EQ(pad->striche().striche()[0],
              (Unterschriftstriche::Strich{{0, 0}, {0.5, 0.75}, {1, 1}}));
    // A press into the active pad keeps the strokes.
    maus(pad, QEvent::MouseButtonPress, {30, 50}, Qt::LeftButton);
    maus(pad, QEvent::MouseButtonRelease, {60, 50}, Qt::NoButton);
    EXPECT_EQ(pad->striche().striche().size(), 2);
    pad->timerAktivitaetsueberwachung();
    EXPECT_FALSE(pad->aktiv());
    EXPECT_EQ(rueckrufe, 1);
    // A press into the inactive pad erases and starts again.
    maus(pad, QEvent::MouseButtonPress, {30, 50}, Qt::LeftButton);
    EXPECT_TRUE(pad->striche().striche().isEmpty());
    EXPECT_TRUE(pad->striche().offenerStrich());
    maus(pad, QEvent::MouseButtonRelease, {90, 50}, Qt::NoButton);
    EXPECT_EQ(pad->striche().striche().size(), 1);
}

TEST_F(ScratchPadViewTest, InaktivitaetBeendetDieUnterschrift) {
    maus(pad, QEvent::MouseButtonPress, {30, 50}, Qt::LeftButton);
    maus(pad, QEvent::MouseButtonRelease, {90, 50}, Qt::NoButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return rueckrufe == 1; }, 30000));
    EXPECT_FALSE(pad->aktiv());
    EXPECT_EQ(pad->striche().striche().size(), 1);
    // A click and no stroke: the signature ends empty, the call-back still comes.
    maus(pad, QEvent::MouseButtonPress, {30, 50}, Qt::LeftButton);
    pad->timerAktivitaetsueberwachung();
    EXPECT_EQ(rueckrufe, 2);
    // Without a call-back only the state changes.
    pad->setSelector(nullptr);
    pad->timerAktivitaetsueberwachung();
    EXPECT_EQ(rueckrufe, 2);
}

TEST_F(ScratchPadViewTest, FokusverlustMachtInaktiv) {
    auto* anderes = new QWidget(&fenster);
    anderes->setFocusPolicy(Qt::StrongFocus);
    anderes->setGeometry(0, 150, 50, 20);
    anderes->show();
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    maus(pad, QEvent::MouseButtonPress, {30, 50}, Qt::LeftButton);
    ASSERT_TRUE(pad->hasFocus());
    anderes->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(pad->aktiv());
    // The stroke that the pointer still draws is ignored from now on and stays open.
    maus(pad, QEvent::MouseMove, {60, 50}, Qt::LeftButton);
    maus(pad, QEvent::MouseButtonRelease, {60, 50}, Qt::NoButton);
    EXPECT_TRUE(pad->striche().offenerStrich());
    EXPECT_EQ(pad->striche().offenerStrich()->size(), 1);
}

TEST_F(ScratchPadViewTest, FingerUndAbbruch) {
    QPointingDevice* geraet = QTest::createTouchDevice();
    QTest::touchEvent(&fenster, geraet).press(0, QPoint(30, 50), pad);
    QTest::touchEvent(&fenster, geraet).move(0, QPoint(150, 50), pad);
    EXPECT_TRUE(pad->aktiv());
    ASSERT_TRUE(pad->striche().offenerStrich());
    // A cancelled touch ends the stroke at its last point.
    QTouchEvent abbruch(QEvent::TouchCancel, geraet);
    QApplication::sendEvent(pad, &abbruch);
    ASSERT_EQ(pad->striche().striche().size(), 1);
    EXPECT_EQ(pad->striche().striche()[0].last(), QPointF(0.5, 0.5));
    QTest::touchEvent(&fenster, geraet).press(0, QPoint(30, 50), pad);
    QTest::touchEvent(&fenster, geraet).release(0, QPoint(90, 50), pad);
    EXPECT_EQ(pad->striche().striche().size(), 2);
}

TEST_F(ScratchPadViewTest, BildUndHinweis) {
    const QImage leer = pad->createImage({900, 300});
    EXPECT_EQ(leer.size(), QSize(900, 300));
    EXPECT_EQ(qAlpha(leer.pixel(450, 150)), 0);
    EXPECT_EQ(pad->toolTip(),
              QStringLiteral("Zur Unterzeichnung bitte das Unterschriftfeld anklicken. Dann im "
                             "Feld mit Maus, Stift oder Finger unterschreiben. Nach 2s "
                             "Inaktivität wird die Unterzeichnung abgeschlossen."));
    maus(pad, QEvent::MouseButtonPress, {30, 50}, Qt::LeftButton);
    maus(pad, QEvent::MouseButtonRelease, {270, 50}, Qt::NoButton);
    pad->undo();
    EXPECT_TRUE(pad->striche().leer());
}

// A click without movement (an i-dot, a full stop) is seen on the pad.
TEST_F(ScratchPadViewTest, EinKlickHinterlaesstEinenPunkt) {
    // The darkest pixel around the click (the pen is little more than a pixel wide here).
    const auto dunkelstes = [this] {
        const QImage bild = pad->grab().toImage();
        int hell = 255;
        for (int y = 46; y <= 54; ++y)
            for (int x = 146; x <= 154; ++x)
                hell = std::min(hell, bild.pixelColor(x, y).lightness());
        return hell;
    };
    EXPECT_GT(dunkelstes(), 245);
    maus(pad, QEvent::MouseButtonPress, {150, 50}, Qt::LeftButton);
    maus(pad, QEvent::MouseButtonRelease, {150, 50}, Qt::NoButton);
    pad->timerAktivitaetsueberwachung();
    ASSERT_EQ(pad->striche().striche().size(), 1);
    EXPECT_LT(dunkelstes(), 220);
}

// The pad takes no text: typed on the pad, it goes with the focus to the pad's name field and
// is added to what the field holds (the signature in progress ends as on any loss of focus).
// Keys that type nothing stay with the pad; without a name field, nothing moves.
TEST_F(ScratchPadViewTest, GetippterTextGehtInsNamensfeld) {
    struct Fall {
        const char* name;
        bool mitNamensfeld;
        Qt::Key taste;
        Qt::KeyboardModifiers modifikatoren;
        QString text;
        QString namensfeldDanach;  // null: the key stays with the pad
    };
    for (const Fall& fall :
         {Fall{"Buchstabe", true, Qt::Key_H, Qt::ShiftModifier, "H", "AnnaH"},
          Fall{"Leerzeichen", true, Qt::Key_Space, Qt::NoModifier, " ", "Anna "},
          Fall{"Umlaut", true, Qt::Key_Odiaeresis, Qt::NoModifier, "ö", "Annaö"},
          Fall{"Tastenkürzel", true, Qt::Key_C, Qt::ControlModifier, "\x03", QString()},
          Fall{"Pfeil", true, Qt::Key_Left, Qt::NoModifier, QString(), QString()},
          Fall{"ohne Namensfeld", false, Qt::Key_H, Qt::ShiftModifier, "H", QString()}}) {
        SCOPED_TRACE(fall.name);
        QLineEdit namensfeld(QStringLiteral("Anna"), &fenster);
        namensfeld.setGeometry(0, 110, 300, 24);
        namensfeld.show();
        pad->setNamensfeld(fall.mitNamensfeld ? &namensfeld : nullptr);
        fenster.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        maus(pad, QEvent::MouseButtonPress, {30, 50}, Qt::LeftButton);
        maus(pad, QEvent::MouseButtonRelease, {90, 50}, Qt::NoButton);
        ASSERT_TRUE(pad->hasFocus());

        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), fall.taste, fall.text,
                            fall.modifikatoren);
        if (fall.namensfeldDanach.isNull()) {
            EXPECT_TRUE(pad->hasFocus());
            EXPECT_TRUE(pad->aktiv());
            EXPECT_EQ(namensfeld.text(), QStringLiteral("Anna"));
        } else {
            EXPECT_TRUE(namensfeld.hasFocus());
            EXPECT_EQ(namensfeld.text(), fall.namensfeldDanach);
            EXPECT_FALSE(pad->aktiv());
            EXPECT_EQ(pad->striche().striche().size(), 1);
        }
        const int bisher = rueckrufe;
        pad->timerAktivitaetsueberwachung();
        EXPECT_EQ(rueckrufe, bisher + 1);
    }
}
