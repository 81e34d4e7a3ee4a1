#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <future>
#include <thread>

#include "app/AppDelegate.h"
#include "app/Einzelinstanz.h"
#include "app/Hauptansicht.h"
#include "app/Seiten.h"
#include "platform/Beendigungssignale.h"
#include "platform/Befehlszeile.h"
#include "platform/Protokolldatei.h"
#include "platform/Qtuebersetzung.h"
#include "platform/Schriftenvorbereitung.h"
#include "platform/Speicherverwaltung.h"
#include "store/Datenmodell.h"

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    // Read before the application object: --version and --help answer without a display,
    // and Qt takes its own options out of argv when it starts.
    QStringList argumente;
    for (int i = 0; i < argc; ++i) argumente.append(QString::fromLocal8Bit(argv[i]));
    const Befehlszeile befehl = Befehlszeile::auswerten(argumente);
    if (befehl.aktion() != Befehlszeile::Aktion::Starten) {
        std::FILE* ziel = befehl.aktion() == Befehlszeile::Aktion::Fehler ? stderr : stdout;
        std::fputs(befehl.ausgabe().toLocal8Bit().constData(), ziel);
        return std::fflush(ziel) == 0 ? befehl.status() : 1;
    }

    // Font configuration first: the window's first text waits for it, and nothing else does.
    const Schriftenvorbereitung schriften;
    QApplication app(argc, argv);
    const std::jthread schriftenliste = schriften.listeLesen();
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    QApplication::setApplicationVersion(Befehlszeile::version());
    // The installed icon; the desktop's generic one where Velmora runs from its build.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("velmora")));
    Qtuebersetzung::einrichten(app);
    if (QApplication::style() && QApplication::style()->name() == QLatin1String("windows"))
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const QStringList dateien = befehl.dateien();
    Einzelinstanz einzelinstanz;
    if (einzelinstanz.anAndereInstanzSenden(dateien)) return 0;
    // Started from the menu, the terminal's output is seen by nobody: the log goes to a file.
    const Protokolldatei protokoll;
    // The data store's list of configurations is read on a thread while the window's parts
    // are made; the window waits for it where it first asks for it.
    const auto datenmodell = std::async(std::launch::async, [] { Datenmodell::datenmodell(); });

    seitenRegistrieren();
    AppDelegate delegate;
    // A logout, shutdown or closed terminal (SIGTERM, SIGHUP) and the end of the desktop
    // session quit the way the user's quit does: the loops end, then the quit steps save.
    Beendigungssignale signale([] { QCoreApplication::exit(0); });
    delegate.applicationDidFinishLaunching([&schriften] { schriften.konfigurationAbwarten(); });
    // Closing the window ends the program, whatever else is open: a loop that outlived its
    // window would hold the single instance with nothing on screen. Queued, so that the
    // window is taken off the screen first.
    QObject::connect(delegate.hauptansicht(), &Hauptansicht::geschlossen, &app, [] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    // Requests of later starts are taken while the window is shown; once it has gone the
    // instance is ending, and a later start waits for it to go and then runs itself.
    einzelinstanz.setAnnahme([haupt = QPointer<Hauptansicht>(delegate.hauptansicht())] {
        return haupt && haupt->isVisible();
    });
    // Files named on the command line ("Open with Velmora") are part of the start: they are
    // opened once the window with its configurations is shown.
    if (!dateien.isEmpty())
        QTimer::singleShot(0, &delegate, [&delegate, dateien] {
            for (const QString& datei : dateien) delegate.applicationOpenFile(datei);
        });
    QObject::connect(&einzelinstanz, &Einzelinstanz::dateienOeffnen, &delegate,
                     [&delegate](const QStringList& pfade) {
                         if (Hauptansicht* haupt = delegate.hauptansicht()) {
                             // A later start brings the window up, also a minimised one.
                             haupt->setWindowState(haupt->windowState() & ~Qt::WindowMinimized);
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
