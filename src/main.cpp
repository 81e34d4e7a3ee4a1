#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "app/AppDelegate.h"
#include "app/Einzelinstanz.h"
#include "app/Hauptansicht.h"
#include "app/Seiten.h"
#include "platform/Beendigungssignale.h"
#include "platform/Protokolldatei.h"
#include "platform/Qtuebersetzung.h"
#include "platform/Speicherverwaltung.h"

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    Qtuebersetzung::einrichten(app);
    if (QApplication::style() && QApplication::style()->name() == QLatin1String("windows"))
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QStringList dateien = QApplication::arguments().mid(1);
    Einzelinstanz einzelinstanz;
    if (einzelinstanz.anAndereInstanzSenden(dateien)) return 0;
    // Started from the menu, the terminal's output is seen by nobody: the log goes to a file.
    const Protokolldatei protokoll;

    seitenRegistrieren();
    AppDelegate delegate;
    // A logout, shutdown or closed terminal (SIGTERM, SIGHUP) and the end of the desktop
    // session quit the way the user's quit does: the loops end, then the quit steps save.
    Beendigungssignale signale([] { QCoreApplication::exit(0); });
    delegate.applicationDidFinishLaunching();
    // Files named on the command line ("Open with Velmora") are part of the start: they are
    // opened once the window with its configurations is shown.
    if (!dateien.isEmpty())
        QTimer::singleShot(0, &delegate, [&delegate, dateien] {
            for (const QString& datei : dateien) delegate.applicationOpenFile(datei);
        });
    // The start-up benchmark waits for this line.
    if (qEnvironmentVariableIsSet("VELMORA_MELDUNG_GEZEIGT"))
        QTimer::singleShot(0, [] {
            std::fputs("gezeigt\n", stdout);
            std::fflush(stdout);
        });
    QObject::connect(&einzelinstanz, &Einzelinstanz::dateienOeffnen, &delegate,
                     [&delegate](const QStringList& pfade) {
                         if (Hauptansicht* haupt = delegate.hauptansicht()) {
                             haupt->raise();
                             haupt->activateWindow();
                         }
                         for (const QString& pfad : pfade) delegate.applicationOpenFile(pfad);
                     });
    QObject::connect(&app, &QApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.applicationWillTerminate(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate, [] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    // A signal that came before the main loop ran (during the start) quits here.
    if (signale.ausgeloest()) {
        delegate.applicationWillTerminate();
        return 0;
    }
    return QApplication::exec();
}
