/*
 * Checks which focus changes make a text field and a text view send BecomeFirstResponder, and when
 * they send it. Fenster supplies a real active window, while Mitschrift subscribes to the
 * notification center and logs what arrives. Notifications come from the event loop and not from
 * inside the focus event, so the tests run processEvents before they compare the log. Mitschrift
 * is created after the setup focus changes have been drained, or those would appear in the log
 * too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Benachrichtigungen.h"
#include "views/TextFieldNotify.h"
#include "views/TextViewNotify.h"

namespace {

// Records the objects of the focus notifications, and whether a modal window was active.
struct Mitschrift : QObject {
    Mitschrift() {
        Benachrichtigungen::zentrale().beobachten(
            Benachrichtigung::BecomeFirstResponder, this, [this](QObject* sender) {
                objekte.append(sender);
                // Appended together with the sender, so both lists share an index. The entry is
                // null when no modal window is active.
                modal.append(QApplication::activeModalWidget());
            });
    }
    QList<QObject*> objekte;
    QList<QWidget*> modal;
};

// A window with two fields and a text view in tab order, active.
struct Fenster {
    Fenster() {
        auto* spalte = new QVBoxLayout(&fenster);
        a = new TextFieldNotify(&fenster);
        b = new TextViewNotify(&fenster);
        // Without this, Tab would insert a tab character into the text and the focus would stay in
        // b.
        b->setTabChangesFocus(true);
        c = new TextFieldNotify(&fenster);
        spalte->addWidget(a);
        spalte->addWidget(b);
        spalte->addWidget(c);
        fenster.show();
        fenster.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&fenster));
        QCoreApplication::processEvents();
    }
    QWidget fenster;
    TextFieldNotify* a;
    TextViewNotify* b;
    TextFieldNotify* c;
};

}  // namespace

TEST(TextFieldNotify, TabulatorMeldetJedenFokusInDerReihenfolge) {
    Fenster f;
    // Puts the focus on c first, so that the later click on a is a real focus change.
    f.c->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    Mitschrift m;
    QTest::mouseClick(f.a, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::keyClick(f.a, Qt::Key_Tab);
    // Posted only after the event that moved the focus has been handled.
    EXPECT_EQ(m.objekte, QList<QObject*>{f.a});
    EXPECT_TRUE(f.b->hasFocus());
    QCoreApplication::processEvents();
    QTest::keyClick(f.b, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(m.objekte, (QList<QObject*>{f.a, f.b, f.c}));
    EXPECT_TRUE(f.c->hasFocus());
}

TEST(TextFieldNotify, KlickInDasFokussierteFeldMeldetNichts) {
    Fenster f;
    f.a->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    Mitschrift m;
    QTest::mouseClick(f.a, Qt::LeftButton);
    // Mouse events of a scrolling text widget go to its viewport, so the click is aimed there.
    QTest::mouseClick(f.b->viewport(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Only the view, which took the focus with its click.
    EXPECT_EQ(m.objekte, QList<QObject*>{f.b});
    QTest::mouseClick(f.b->viewport(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(m.objekte, QList<QObject*>{f.b});
}

TEST(TextFieldNotify, FokusGruende) {
    const struct {
        Qt::FocusReason grund;
        bool meldet;
    } faelle[] = {
        {Qt::MouseFocusReason, true},   {Qt::TabFocusReason, true},
        {Qt::BacktabFocusReason, true}, {Qt::ShortcutFocusReason, true},
        {Qt::OtherFocusReason, true},   {Qt::ActiveWindowFocusReason, false},
        {Qt::PopupFocusReason, false},  {Qt::MenuBarFocusReason, true},
    };
    for (const auto& f : faelle) {
        TextFieldNotify feld;
        TextViewNotify ansicht;
        Mitschrift m;
        for (QWidget* w : {static_cast<QWidget*>(&feld), static_cast<QWidget*>(&ansicht)}) {
            QFocusEvent ereignis(QEvent::FocusIn, f.grund);
            // Delivered synchronously and without a window, so the reason alone decides the
            // outcome.
            QApplication::sendEvent(w, &ereignis);
        }
        QCoreApplication::processEvents();
        // One notification from each of the two widgets, so a Tab reason gives 2 and a popup
        // reason gives 0.
        EXPECT_EQ(m.objekte.size(), f.meldet ? 2 : 0) << f.grund;
    }
}

TEST(TextFieldNotify, ZerstoertVorDemTimerMeldetNichts) {
    Mitschrift m;
    auto* feld = new TextFieldNotify;
    QFocusEvent ereignis(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(feld, &ereignis);
    // Deleted while its notification is still pending; the event loop turn below must then deliver
    // nothing.
    delete feld;
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.objekte.isEmpty());
}

TEST(TextFieldNotify, MeldungImModalenFensterWaehrendEsModalLaeuft) {
    QDialog dialog;
    auto* spalte = new QVBoxLayout(&dialog);
    auto* erstes = new TextFieldNotify(&dialog);
    auto* feld = new TextFieldNotify(&dialog);
    spalte->addWidget(erstes);
    spalte->addWidget(feld);
    Mitschrift m;
    // Queued before exec() blocks, so the body runs inside the dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QCoreApplication::processEvents();
        feld->setFocus(Qt::TabFocusReason);
        // Accepting in a further timer lets the notification from setFocus arrive while the dialog
        // is still modal.
        QTimer::singleShot(0, &dialog, [&] { dialog.accept(); });
    });
    dialog.exec();
    ASSERT_FALSE(m.objekte.isEmpty());
    // Only the last entry counts, so notifications from opening the dialog do not matter.
    EXPECT_EQ(m.objekte.last(), feld);
    EXPECT_EQ(m.modal.last(), &dialog);
}
