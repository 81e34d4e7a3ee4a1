// Parses FTP listings: one line of n blanks between the time and the size of an MS-DOS entry
// (a form that once took time quadratic in n), listings of n ordinary Unix entries, and n bare
// line feeds after an entry (16 MiB of them once took 15 s and 572 MB). All should grow
// linearly, the line feeds without memory beyond the text; a line beyond 64 KiB fails at once.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "platform/Speicherverwaltung.h"
#include "transfer/FTPClient.h"

namespace {

void BM_LeerzeichenZeile(benchmark::State& state) {
    const QByteArray text = "12-14-26  01:00" + QByteArray(state.range(0), ' ') + "x\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(FTPClient::listingParsen(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_LeerzeichenZeile)
    ->RangeMultiplier(2)
    ->Range(4 << 10, 64 << 10)
    ->Arg(320 << 10)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

void BM_UnixEintraege(benchmark::State& state) {
    QByteArray text;
    for (qint64 i = 0; i < state.range(0); ++i)
        text += "-rw-r--r--   1 owner    group       12345 Dec 14 13:00 Bericht " +
                QByteArray::number(i) + ".xml\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(FTPClient::listingParsen(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_UnixEintraege)
    ->RangeMultiplier(4)
    ->Range(256, 64 << 10)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_Zeilenumbrueche(benchmark::State& state) {
    const QByteArray text = "-rw-r--r--   1 owner    group  12345 Dec 14 13:00 Bericht.xml\n" +
                            QByteArray(state.range(0), '\n');
    for (auto _ : state) benchmark::DoNotOptimize(FTPClient::listingParsen(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Zeilenumbrueche)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 16 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
