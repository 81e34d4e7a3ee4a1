#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include "platform/Speicherverwaltung.h"
#include "support/Xserver.h"

// Every test executable runs with a real QApplication (offscreen, on one 1366 x 768 screen,
// the smallest the program is made for), the German locale and its own XDG folders, so no
// test can touch the user's real data. With --x11 (or VELMORA_TEST_X11 set) it runs on an X
// server of its own instead (Xvfb, the same screen), for what the offscreen platform lacks: a
// drag's own event loop.
namespace {

// Every test starts with no key held. QTest's key functions leave the application's modifier
// state at their last event's (Shift after a Shift+Tab sent to a widget), and a later test's
// selection would then extend instead of select, depending on which test ran before.
class TastenLosgelassen : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (QGuiApplication::keyboardModifiers() != Qt::NoModifier)
            qt_handleKeyEvent(nullptr, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    }
};

}  // namespace

#ifdef VELMORA_SANITIZER
// Set in the program itself, so that every way of starting the tests has them: a connection
// cache the client drops stays allocated for the run, which is no leak worth a failure.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
#endif

int main(int argc, char** argv) {
#ifndef VELMORA_SANITIZER
    // Built with the sanitizers, their allocator is the process's.
    Speicherverwaltung::einrichten();
#endif
    bool x11 = qEnvironmentVariableIsSet("VELMORA_TEST_X11");
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--x11") == 0) {
            x11 = true;
            for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    Xserver x;
    if (x11 && !x.starten()) {
        fprintf(stderr, "Xvfb: %s\n", qPrintable(x.fehler()));
        return 1;
    }
    QTemporaryDir xdg;
    QTemporaryDir plattform;
    // Qt's runtime folder would otherwise be /tmp/runtime-<user>, one for every run.
    QTemporaryDir laufzeit;
    {
        QFile bildschirm(plattform.filePath(QStringLiteral("bildschirm.json")));
        if (bildschirm.open(QIODevice::WriteOnly))
            bildschirm.write(R"({"windowFrameMargins": false,
                "screens": [{"name": "Bildschirm", "x": 0, "y": 0,
                "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96,
                "dpr": 1}]})");
    }
    if (x.laeuft()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", x.anzeige().toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" +
                    plattform.filePath(QStringLiteral("bildschirm.json")).toLocal8Bit());
    }
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (xdg.path() + QStringLiteral("/config")).toUtf8());
    // The log and cache of the programs the tests start as well: runs at once share no file.
    qputenv("XDG_STATE_HOME", (xdg.path() + QStringLiteral("/state")).toUtf8());
    qputenv("XDG_CACHE_HOME", (xdg.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", laufzeit.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QString());
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TastenLosgelassen);
    return RUN_ALL_TESTS();
}
