// Reads and writes a generated table file of 100,000 rows and 6 columns in UTF-8 and
// ISO 8859-15. Run with VELMORA_BENCH_KEEP=<folder> to keep the generated files (for a
// comparison with other readers of the same bytes).
//
// Baseline: Debian's /usr/bin/python3 with its csv module reading the same file into a list
// of rows. BM_VergleichPythonWarm compares a read in a warm process (medians of repeated
// reads, each side in its own process), BM_VergleichPythonFrisch a whole fresh process that
// reads the file once (ours started as this program with --nur-lesen, pairs run in turn,
// medians). Targets: warm at least 6 times, fresh at least 3 times as fast ("Faktor").
// The allocator's huge pages are off here and in the fresh processes (VELMORA_HUGEPAGES=0
// unless set otherwise), so the figures are the reader's own work.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Prozess.h"
#include "model/CSVTabelle.h"
#include "platform/Speicherverwaltung.h"

namespace {

constexpr int Zeilen = 100000;
constexpr int Wiederholungen = 7;

const char* const PythonSkript = R"(import csv, sys, time
pfad, kodierung, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
def lesen():
    with open(pfad, encoding=kodierung, newline='') as f:
        return list(csv.reader(f, delimiter=';'))
if n == 0:
    sys.exit(0 if len(lesen()) == 100000 else 1)
lesen()
zeiten = []
for _ in range(n):
    t = time.perf_counter()
    zeilen = lesen()
    zeiten.append(time.perf_counter() - t)
    del zeilen
zeiten.sort()
print(zeiten[len(zeiten) // 2])
)";

QList<QStringList> erzeugeZeilen() {
    QList<QStringList> zeilen;
    zeilen.reserve(Zeilen);
    for (int i = 0; i < Zeilen; ++i) {
        zeilen.append({QString::number(100000 + i),
                       QStringLiteral("Kupferrohr %1 mm, weichgeglüht").arg(10 + i % 40),
                       i % 7 == 0 ? QStringLiteral("Übergang \"%1\"; Größe").arg(i % 13)
                                  : QStringLiteral("Muffe Messing"),
                       i % 3 == 0 ? QStringLiteral("Stück") : QStringLiteral("m"),
                       QStringLiteral("%1,%2").arg(i % 500).arg(i % 100, 2, 10, QLatin1Char('0')),
                       QStringLiteral("Sanitär")});
    }
    return zeilen;
}

struct Dateien {
    QTemporaryDir dir;
    QString pfadUtf8;
    QString pfadLatin9;
    qint64 groesseUtf8 = 0;
    qint64 groesseLatin9 = 0;

    Dateien() {
        QString ordner = dir.path();
        const QByteArray keep = qgetenv("VELMORA_BENCH_KEEP");
        if (!keep.isEmpty()) {
            ordner = QString::fromLocal8Bit(keep);
            QDir().mkpath(ordner);
        }
        CSVTabelle t;
        t.zeilen() = erzeugeZeilen();
        pfadUtf8 = ordner + QStringLiteral("/tabelle-utf8.csv");
        pfadLatin9 = ordner + QStringLiteral("/tabelle-latin9.csv");
        t.speichernInPfad(pfadUtf8, CSVTabelle::CodierungUTF8);
        t.speichernInPfad(pfadLatin9, CSVTabelle::CodierungISOLatin9);
        groesseUtf8 = QFile(pfadUtf8).size();
        groesseLatin9 = QFile(pfadLatin9).size();
    }
};

Dateien& dateien() {
    static Dateien d;
    return d;
}

std::string selbst;  // this program, for the fresh-process reads

void lesen(benchmark::State& state, bool utf8) {
    const QString pfad = utf8 ? dateien().pfadUtf8 : dateien().pfadLatin9;
    const qint64 groesse = utf8 ? dateien().groesseUtf8 : dateien().groesseLatin9;
    for (auto _ : state) {
        CSVTabelle t;
        if (!t.ladenAusPfad(pfad) || t.anzahl() != Zeilen) state.SkipWithError("read");
        benchmark::DoNotOptimize(t.speicher().zelle(0, 0).data());
    }
    state.SetBytesProcessed(state.iterations() * groesse);
}

void schreiben(benchmark::State& state, bool utf8) {
    CSVTabelle t;
    t.zeilen() = erzeugeZeilen();
    const quint32 codierung = utf8 ? CSVTabelle::CodierungUTF8 : CSVTabelle::CodierungISOLatin9;
    const QString pfad = dateien().dir.filePath(QStringLiteral("geschrieben.csv"));
    for (auto _ : state) {
        if (!t.speichernInPfad(pfad, codierung)) state.SkipWithError("write");
    }
    state.SetBytesProcessed(state.iterations() *
                            (utf8 ? dateien().groesseUtf8 : dateien().groesseLatin9));
}

// Warm: the median of repeated reads in one process, here and in Python.
void vergleichWarm(benchmark::State& state, bool utf8) {
    const QString pfad = utf8 ? dateien().pfadUtf8 : dateien().pfadLatin9;
    const std::string kodierung = utf8 ? "utf-8" : "iso-8859-15";
    for (auto _ : state) {
        const auto python =
            prozess::ausfuehren({"/usr/bin/python3", "-c", PythonSkript, pfad.toStdString(),
                                 kodierung, std::to_string(Wiederholungen)});
        if (!python) {
            state.SkipWithError("python3");
            return;
        }
        const double pythonMs = std::stod(*python) * 1000;
        std::vector<double> zeiten;
        {
            CSVTabelle t;
            t.ladenAusPfad(pfad);
        }
        for (int i = 0; i < Wiederholungen; ++i) {
            QElapsedTimer uhr;
            uhr.start();
            CSVTabelle t;
            if (!t.ladenAusPfad(pfad) || t.anzahl() != Zeilen) state.SkipWithError("read");
            zeiten.push_back(uhr.nsecsElapsed() / 1e6);
        }
        const double eigeneMs = prozess::median(zeiten);
        state.SetIterationTime(eigeneMs / 1000);
        state.counters["Tabelle_ms"] = eigeneMs;
        state.counters["Python_ms"] = pythonMs;
        state.counters["Faktor"] = pythonMs / eigeneMs;
    }
}

// Fresh: whole processes that start, read the file once and end; pairs run in turn.
void vergleichFrisch(benchmark::State& state, bool utf8) {
    const std::string pfad = (utf8 ? dateien().pfadUtf8 : dateien().pfadLatin9).toStdString();
    const std::string kodierung = utf8 ? "utf-8" : "iso-8859-15";
    for (auto _ : state) {
        std::vector<double> eigene, python;
        for (int i = 0; i < Wiederholungen; ++i) {
            eigene.push_back(prozess::zeit({selbst, "--nur-lesen", pfad}));
            python.push_back(
                prozess::zeit({"/usr/bin/python3", "-c", PythonSkript, pfad, kodierung, "0"}));
            if (eigene.back() < 0 || python.back() < 0) {
                state.SkipWithError("process");
                return;
            }
        }
        const double eigeneMs = prozess::median(eigene), pythonMs = prozess::median(python);
        state.SetIterationTime(eigeneMs / 1000);
        state.counters["Tabelle_ms"] = eigeneMs;
        state.counters["Python_ms"] = pythonMs;
        state.counters["Faktor"] = pythonMs / eigeneMs;
    }
}

void BM_LesenUTF8(benchmark::State& s) { lesen(s, true); }
void BM_LesenISOLatin9(benchmark::State& s) { lesen(s, false); }
void BM_SchreibenUTF8(benchmark::State& s) { schreiben(s, true); }
void BM_SchreibenISOLatin9(benchmark::State& s) { schreiben(s, false); }
void BM_VergleichPythonWarmUTF8(benchmark::State& s) { vergleichWarm(s, true); }
void BM_VergleichPythonWarmISOLatin9(benchmark::State& s) { vergleichWarm(s, false); }
void BM_VergleichPythonFrischUTF8(benchmark::State& s) { vergleichFrisch(s, true); }
void BM_VergleichPythonFrischISOLatin9(benchmark::State& s) { vergleichFrisch(s, false); }

BENCHMARK(BM_LesenUTF8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LesenISOLatin9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchreibenUTF8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchreibenISOLatin9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VergleichPythonWarmUTF8)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VergleichPythonWarmISOLatin9)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VergleichPythonFrischUTF8)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VergleichPythonFrischISOLatin9)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("VELMORA_HUGEPAGES", "0", 0);
    Speicherverwaltung::einrichten();
    // A fresh process that reads one file and ends: the other side of the comparison.
    if (argc == 3 && std::strcmp(argv[1], "--nur-lesen") == 0) {
        CSVTabelle t;
        return t.ladenAusPfad(QString::fromLocal8Bit(argv[2])) && t.anzahl() == Zeilen ? 0 : 1;
    }
    // The table logs every load; keep the timing free of log output.
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    selbst = prozess::selbst(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
