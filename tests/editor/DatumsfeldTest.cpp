#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "editor/Datumsfeld.h"
#include "support/Tastatur.h"

namespace {

// The picker's line in a window of its own, and a second window to switch to.
struct ZweiFenster {
    ZweiFenster() : zeile(new Datumsfeld(DatumauswahlZeile(DatumauswahlZeile::Art::NurUhrzeit))) {
        auto* layout = new QVBoxLayout(&fenster);
        layout->addWidget(new QLineEdit);
        layout->addWidget(zeile);
        fenster.show();
        anderes.move(400, 400);
        anderes.show();
    }
    void aktivieren(QWidget& w) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QWidget fenster;
    Datumsfeld* zeile;
    QWidget anderes;
};

}  // namespace

// Tab into the line offers its whole text; the user types part of a time, looks at another
// window and comes back: the next keys go on where the typing was, nothing typed is replaced.
TEST(Datumsfeld, NachEinemFensterwechselGehtDasTippenWeiter) {
    ZweiFenster f;
    f.zeile->setText(QStringLiteral("08:00"));
    f.aktivieren(f.fenster);
    f.zeile->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.zeile->selectedText(), QStringLiteral("08:00"));
    Tastatur::tippen(f.zeile, QStringLiteral("7:"));
    EXPECT_EQ(f.zeile->text(), QStringLiteral("7:"));

    f.aktivieren(f.anderes);
    f.aktivieren(f.fenster);
    ASSERT_TRUE(f.zeile->hasFocus());
    Tastatur::tippen(static_cast<QWidget*>(nullptr), QStringLiteral("30"));
    EXPECT_EQ(f.zeile->text(), QStringLiteral("7:30"));

    // Leaving by Tab and coming back by Tab offers the whole text again.
    QTest::keyClick(f.zeile, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_FALSE(f.zeile->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(f.zeile->hasFocus());
    EXPECT_EQ(f.zeile->selectedText(), QStringLiteral("7:30"));
}
