/*
 * Checks that nurModifikator accepts keys such as Shift or Caps Lock, and refuses keys that type,
 * move or edit, Tab and Return included.
 */
#include <gtest/gtest.h>

#include "platform/widgets/Popupweiterleitung.h"

TEST(Popupweiterleitung, NurModifikatortasten) {
    for (const int taste : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr,
                            Qt::Key_Meta, Qt::Key_CapsLock})
        EXPECT_TRUE(Popupweiterleitung::nurModifikator(taste)) << taste;
    for (const int taste : {Qt::Key_Colon, Qt::Key_Period, Qt::Key_1, Qt::Key_A, Qt::Key_Tab,
                            Qt::Key_Return, Qt::Key_Right, Qt::Key_Backspace})
        EXPECT_FALSE(Popupweiterleitung::nurModifikator(taste)) << taste;
}
