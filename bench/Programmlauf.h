// The program's main window in a benchmark process of its own: offscreen, with the offscreen
// platform's notes on every window kept out of the figures.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "app/Hauptansicht.h"

// Before the application object.
inline void programmausgabeEinrichten() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
}

// Waits at most that long until every configuration is read: the milliseconds it took, or -1.
inline qint64 konfigurationenAbwarten(const Hauptansicht* haupt, int hoechstens) {
    QElapsedTimer warten;
    warten.start();
    while (haupt->ladenAusstehend() && warten.elapsed() < hoechstens)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    return haupt->ladenAusstehend() ? -1 : warten.elapsed();
}
