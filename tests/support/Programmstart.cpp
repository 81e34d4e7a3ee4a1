/*
 * Starts the program as a separate process in a prepared environment, and reads back from disk
 * which work texts a configuration holds. velmoraStarten returns true with the process still
 * running, so ending it is then up to the caller. gespeicherteArbeiten loads a new object through
 * neuGelesen and so sees what was saved, not what a test holds in memory.
 */
#include "Programmstart.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcessEnvironment>
#include <QtTest/QTest>

#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtsliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "support/Neugelesen.h"

bool velmoraStarten(QProcess& programm, const QString& wurzel, const QStringList& befehl,
                    const QString& arbeitsordner) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("QT_QPA_PLATFORM", "offscreen");
    umgebung.insert("XDG_DATA_HOME", qEnvironmentVariable("XDG_DATA_HOME"));
    umgebung.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
    // The folder has to exist before the process uses it as TMPDIR.
    QDir().mkpath(wurzel + "/tmp");
    umgebung.insert("TMPDIR", wurzel + "/tmp");
    umgebung.insert("VELMORA_MELDUNG_GEZEIGT", "1");
    programm.setProcessEnvironment(umgebung);
    programm.setProcessChannelMode(QProcess::SeparateChannels);
    if (!arbeitsordner.isEmpty()) programm.setWorkingDirectory(arbeitsordner);
    // The first entry is the program and the rest its arguments, so befehl must not be empty.
    programm.start(befehl.first(), befehl.mid(1));
    if (!programm.waitForStarted(30000)) return false;
    QByteArray ausgabe;
    // Output is collected across reads because "gezeigt" may arrive in pieces. The wait also ends
    // when the process exits, which saves the full 60 seconds after a crash; the state is
    // therefore checked again below.
    const bool gezeigt = QTest::qWaitFor(
        [&] {
            programm.waitForReadyRead(50);
            ausgabe += programm.readAllStandardOutput();
            return ausgabe.contains("gezeigt") || programm.state() == QProcess::NotRunning;
        },
        60000);
    if (gezeigt && programm.state() == QProcess::Running) return true;
    programm.kill();
    programm.waitForFinished();
    return false;
}

QStringList gespeicherteArbeiten(const QString& name, const QString& pfad) {
    const auto gelesen = neuGelesen(name, pfad);
    if (!gelesen) {
        // Marks the test as failed, since the empty list alone would look like a configuration
        // without reports.
        ADD_FAILURE() << "nicht lesbar: " << pfad.toStdString();
        return {};
    }
    QStringList arbeiten;
    for (const auto& b : gelesen->datenmodell()->stundenberichte()->liste())
        if (b) arbeiten.append(b->arbeiten());
    return arbeiten;
}
