#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Velmora as a process of its own, started as the desktop starts it: offscreen, with the
// test's data folders and a single-instance socket below `wurzel`, apart from any other.
// Waits until its window is shown; false (and the process gone) if it never is.
bool velmoraStarten(QProcess& programm, const QString& wurzel, const QStringList& befehl,
                    const QString& arbeitsordner = {});

// The work texts of the reports the configuration `name` stored at `pfad` holds, read as the
// next start reads them.
QStringList gespeicherteArbeiten(const QString& name, const QString& pfad);
