#include <gtest/gtest.h>
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include "platform/Speicherverwaltung.h"

// Every test executable runs with a real QApplication (offscreen), the German locale and
// its own XDG data folder, so no test can touch the user's real data.
int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir xdg;
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (xdg.path() + QStringLiteral("/config")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QString());
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
