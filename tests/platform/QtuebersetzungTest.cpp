#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "platform/Qtuebersetzung.h"

// Qt's own texts (the folder choice's buttons, standard buttons) come in German once the
// translation is installed; the setup script installs its package.
TEST(Qtuebersetzung, QtsEigeneTexteAufDeutsch) {
    QCoreApplication& app = *QCoreApplication::instance();
    ASSERT_TRUE(Qtuebersetzung::einrichten(app));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Directory:"), "Verzeichnis:");
    // Other tests see Qt's texts as they were.
    for (QTranslator* t : app.findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}
