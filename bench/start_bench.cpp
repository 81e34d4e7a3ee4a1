// From process start to the main window painted (offscreen, or on the X display named in
// DISPLAY when VELMORA_BENCH_X is set, as a user sees it): Velmora with 1, 20 and 100
// configurations of realistic size (2 material groups of 2,000 articles, 50 employees, 500
// executed-work texts, 16 selection lists, 300 address-book entries, a logo and 10 open
// reports each) against two bare Qt programs, side by side in one run: one that paints an
// empty main window, and one whose window has a menu bar and tabs with text (what of the gap
// any text costs: fonts). All announce the first paint of their window the same way
// (Startmeldung).
// Velmora also says when every configuration is read; that time is the counter
// "Gelesen_ms". Targets: the first paint at most 1.5 times the bare program at each size,
// every configuration read within 1 s at 100.
// A last line times what the system's font configuration costs on its own (fontconfig reading
// its files from scratch, in this process): the least any program that shows text waits for
// before its first text can be laid out.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <map>

#include "Prozess.h"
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

std::string programmSelbst;

// In a process of its own (the data store is one per process): writes anzahl configurations
// and the data store below wurzel; the first one is the active one.
int vorbereitenHier(int anzahl, const QString& wurzel) {
    Datenmodell& dm = Datenmodell::datenmodell();
    for (int i = 0; i < anzahl; ++i) {
        const QString ordner = wurzel + QStringLiteral("/konfigurationen/%1").arg(i);
        QDir().mkpath(ordner);
        auto k = Applikationskonfiguration::init();
        k->setName(QStringLiteral("Konfiguration %1").arg(i + 1));
        k->setApplikationsname(QStringLiteral("Velmora"));
        k->setPfad(ordner);
        fuellen(*k->datenmodell());
        dm.applikationen().append(k);
        if (i == 0) dm.setAktiveApplikation(k);
    }
    return dm.store() ? 0 : 1;
}

QString wurzelFuer(int anzahl) { return daten().path() + QStringLiteral("/%1").arg(anzahl); }

// The data store with anzahl configurations, written once per size.
bool vorbereiten(int anzahl) {
    static std::map<int, bool> fertig;
    if (auto it = fertig.find(anzahl); it != fertig.end()) return it->second;
    const QString wurzel = wurzelFuer(anzahl);
    QDir().mkpath(wurzel);
    const bool ok = prozess::ausfuehren({programmSelbst, "--vorbereiten", std::to_string(anzahl),
                                         wurzel.toStdString()})
                        .has_value();
    fertig[anzahl] = ok;
    return ok;
}

struct Zeiten {
    double gezeigt = -1;  // seconds to the first paint
    double gelesen = -1;  // seconds to every configuration read; -1 when not told
};

// Starts the program and waits until it says its window is painted (and, when asked, that
// every configuration is read).
Zeiten starten(const QString& programm, const QString& wurzel, bool bisGelesen,
               const QStringList& argumente = {}) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("XDG_DATA_HOME"), wurzel + QStringLiteral("/xdg"));
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), wurzel + QStringLiteral("/config"));
    // Its own folder for the single-instance socket: never a running Velmora of the user.
    umgebung.insert(QStringLiteral("TMPDIR"), wurzel);
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariableIsSet("VELMORA_BENCH_X")
                                                           ? QStringLiteral("xcb")
                                                           : QStringLiteral("offscreen"));
    umgebung.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.*.info=false"));
    umgebung.insert(QStringLiteral("VELMORA_MELDUNG_GEZEIGT"), QStringLiteral("1"));
    QProcess prozess;
    prozess.setProcessEnvironment(umgebung);
    prozess.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer uhr;
    uhr.start();
    prozess.start(programm, argumente);
    Zeiten zeiten;
    QByteArray ausgabe;
    while (prozess.waitForReadyRead(60000)) {
        ausgabe += prozess.readAllStandardOutput();
        const double jetzt = double(uhr.nsecsElapsed()) / 1e9;
        if (zeiten.gezeigt < 0 && ausgabe.contains("gezeigt")) zeiten.gezeigt = jetzt;
        if (zeiten.gelesen < 0 && ausgabe.contains("gelesen")) zeiten.gelesen = jetzt;
        if (zeiten.gezeigt >= 0 && (!bisGelesen || zeiten.gelesen >= 0)) break;
    }
    prozess.kill();
    prozess.waitForFinished(5000);
    return zeiten;
}

// The program measured: the build's, or another build named in VELMORA_BENCH_PROGRAMM (an
// earlier version, to compare both on the same machine state).
QString programm() {
    const QString anderes = qEnvironmentVariable("VELMORA_BENCH_PROGRAMM");
    return anderes.isEmpty() ? QStringLiteral(VELMORA_PROGRAMM) : anderes;
}

void BM_LeeresFenster(benchmark::State& state) {
    for (auto _ : state) {
        const Zeiten z = starten(QStringLiteral(LEERES_FENSTER), wurzelFuer(0), false);
        if (z.gezeigt < 0) {
            state.SkipWithError("Fenster nicht gezeigt");
            break;
        }
        state.SetIterationTime(z.gezeigt);
    }
}

void BM_FensterMitText(benchmark::State& state) {
    for (auto _ : state) {
        const Zeiten z = starten(QStringLiteral(LEERES_FENSTER), wurzelFuer(0), false,
                                 {QStringLiteral("--mit-text")});
        if (z.gezeigt < 0) {
            state.SkipWithError("Fenster nicht gezeigt");
            break;
        }
        state.SetIterationTime(z.gezeigt);
    }
}

void BM_VelmoraStart(benchmark::State& state) {
    const int anzahl = int(state.range(0));
    if (!vorbereiten(anzahl)) {
        state.SkipWithError("Daten nicht geschrieben");
        return;
    }
    double gelesen = 0;
    for (auto _ : state) {
        const Zeiten z = starten(programm(), wurzelFuer(anzahl), true);
        if (z.gezeigt < 0 || z.gelesen < 0) {
            state.SkipWithError("Fenster nicht gezeigt oder Konfigurationen nicht gelesen");
            break;
        }
        state.SetIterationTime(z.gezeigt);
        gelesen += z.gelesen * 1000;
    }
    state.counters["Gelesen_ms"] = benchmark::Counter(gelesen, benchmark::Counter::kAvgIterations);
}

void BM_Schriftkonfiguration(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        FcConfig* konfiguration = FcInitLoadConfigAndFonts();
        const double sekunden = double(uhr.nsecsElapsed()) / 1e9;
        if (!konfiguration) {
            state.SkipWithError("Schriftkonfiguration nicht gelesen");
            break;
        }
        FcConfigDestroy(konfiguration);
        state.SetIterationTime(sekunden);
    }
}

// The bare programs between Velmora's sizes, so that all meet the same machine state.
BENCHMARK(BM_LeeresFenster)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FensterMitText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_VelmoraStart)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LeeresFenster)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FensterMitText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_VelmoraStart)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LeeresFenster)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FensterMitText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_VelmoraStart)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Schriftkonfiguration)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    if (argc == 4 && std::strcmp(argv[1], "--vorbereiten") == 0) {
        const QString wurzel = QString::fromLocal8Bit(argv[3]);
        qputenv("XDG_DATA_HOME", (wurzel + QStringLiteral("/xdg")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (wurzel + QStringLiteral("/config")).toLocal8Bit());
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
        return vorbereitenHier(std::atoi(argv[2]), wurzel);
    }
    programmSelbst = prozess::selbst(argv[0]);
    QDir().mkpath(wurzelFuer(0));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
