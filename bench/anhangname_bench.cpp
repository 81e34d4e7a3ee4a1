// Names of attachment copies and client folders made from a first invoice-address line of
// 512k characters (found by fuzzing: cutting the attachment name a character at a time took
// 23 s on the main thread when resending). Both cut in one pass: the times grow linearly with
// the line (the exponent between 64k and 512k characters is printed after the benchmarks;
// linear is 1).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "exchange/Archiv.h"
#include "exchange/Vorschauversand.h"

namespace {

QString adresszeile(qsizetype zeichen) { return QString(zeichen, QChar(0x00E4)); }

void BM_Anhangname512k(benchmark::State& state) {
    const QString basis = adresszeile(512 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Vorschauversand::anhangname(basis, QStringLiteral("14.12.26.pdf")));
}
BENCHMARK(BM_Anhangname512k)->Unit(benchmark::kMillisecond);

void BM_Auftraggeberordner512k(benchmark::State& state) {
    const QString zeile = adresszeile(512 * 1024);
    for (auto _ : state) benchmark::DoNotOptimize(Archiv::auftraggeberordnername(zeile));
}
BENCHMARK(BM_Auftraggeberordner512k)->Unit(benchmark::kMillisecond);

// Median milliseconds of making the attachment name from a line of that many characters.
double millisekunden(qsizetype zeichen) {
    const QString basis = adresszeile(zeichen);
    QList<double> zeiten;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer uhr;
        uhr.start();
        benchmark::DoNotOptimize(Vorschauversand::anhangname(basis, QStringLiteral("a.pdf")));
        zeiten.append(double(uhr.nsecsElapsed()) / 1e6);
    }
    std::sort(zeiten.begin(), zeiten.end());
    return zeiten[zeiten.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double klein = millisekunden(64 * 1024);
    const double gross = millisekunden(512 * 1024);
    const double exponent = std::log(gross / klein) / std::log(8.0);
    std::printf(
        "Anhangname aus 64k / 512k Zeichen: %.2f / %.2f ms, Exponent %.2f (Ziel <= 1.2: %s)\n",
        klein, gross, exponent, exponent <= 1.2 ? "erreicht" : "verfehlt");
    return 0;
}
