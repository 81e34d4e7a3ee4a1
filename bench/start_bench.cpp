// From process start to the main window shown (offscreen): Velmora with 20 configurations of
// realistic size (2 material groups of 2,000 articles, 50 employees, 500 executed-work texts,
// 16 selection lists, 300 address-book entries, a logo and 10 open reports each) against a
// bare Qt program that shows an empty main window. Target: at most 3 times the bare program.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "Stammdatenfuellung.h"
#include "files/Adressbuch.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "platform/Speicherverwaltung.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtsliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

using stammdaten::tabelle;
using stammdaten::Zeilen;

Zeilen artikel(int gruppe) {
    Zeilen zeilen;
    for (int i = 0; i < 2000; ++i) {
        const int n = gruppe * 2000 + i;
        zeilen.append({QString::number(100000 + n),
                       QStringLiteral("Kupferrohr %1 mm, weichgeglüht").arg(10 + n % 40),
                       QStringLiteral("Muffe Messing"), QStringLiteral("Stück"),
                       QStringLiteral("%1,%2").arg(n % 500).arg(n % 100, 2, 10, QLatin1Char('0')),
                       QStringLiteral("Sanitär")});
    }
    return zeilen;
}

void fuellen(DatenmodellApplikation& m) {
    m.material()->setMaterialauswahlGruppen(
        {QStringLiteral("Standard"), QStringLiteral("Heizung")});
    m.material()->setMaterialauswahl({artikel(0), artikel(1)});
    stammdaten::fuellen(m, 10);
}

QTemporaryDir& daten() {
    static QTemporaryDir d;
    return d;
}

// Writes the 20 configurations and the data store once.
void vorbereiten() {
    static bool fertig = false;
    if (fertig) return;
    fertig = true;
    Datenmodell& dm = Datenmodell::datenmodell();
    for (int i = 0; i < 20; ++i) {
        const QString ordner = daten().path() + QStringLiteral("/konfigurationen/%1").arg(i);
        QDir().mkpath(ordner);
        auto k = Applikationskonfiguration::init();
        k->setName(QStringLiteral("Konfiguration %1").arg(i + 1));
        k->setApplikationsname(QStringLiteral("Velmora"));
        k->setPfad(ordner);
        fuellen(*k->datenmodell());
        dm.applikationen().append(k);
        if (i == 0) dm.setAktiveApplikation(k);
    }
    dm.store();
}

// Starts the program and waits until it says its window is shown; the time to that moment.
void starten(benchmark::State& state, const QString& programm) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("XDG_DATA_HOME"), daten().path() + QStringLiteral("/xdg"));
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), daten().path() + QStringLiteral("/config"));
    // Its own folder for the single-instance socket: never a running Velmora of the user.
    umgebung.insert(QStringLiteral("TMPDIR"), daten().path());
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    umgebung.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.*.info=false"));
    umgebung.insert(QStringLiteral("VELMORA_MELDUNG_GEZEIGT"), QStringLiteral("1"));
    for (auto _ : state) {
        QProcess prozess;
        prozess.setProcessEnvironment(umgebung);
        prozess.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer uhr;
        uhr.start();
        prozess.start(programm, {});
        bool gezeigt = false;
        while (!gezeigt && prozess.waitForReadyRead(30000))
            gezeigt = prozess.readAllStandardOutput().contains("gezeigt");
        const double sekunden = double(uhr.nsecsElapsed()) / 1e9;
        prozess.kill();
        prozess.waitForFinished(5000);
        if (!gezeigt) {
            state.SkipWithError("Fenster nicht gezeigt");
            break;
        }
        state.SetIterationTime(sekunden);
    }
}

void BM_LeeresFenster(benchmark::State& state) { starten(state, QStringLiteral(LEERES_FENSTER)); }

void BM_VelmoraStart20Konfigurationen(benchmark::State& state) {
    vorbereiten();
    starten(state, QStringLiteral(VELMORA_PROGRAMM));
}

BENCHMARK(BM_LeeresFenster)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_VelmoraStart20Konfigurationen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    qputenv("XDG_DATA_HOME", (daten().path() + QStringLiteral("/xdg")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (daten().path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
