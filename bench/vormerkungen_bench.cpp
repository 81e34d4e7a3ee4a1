// Reading the uploads' journal whose end cannot be read: twenty entries, then 16 KiB, 64 KiB,
// 256 KiB and 1 MiB of text with blanks and no line end (what a tool that wrote into the
// file, or a lost write, may leave), with nothing before it (BM_JournalMitBeschaedigtemEnde)
// or behind a damaged last line whose checksum stands in front of it
// (BM_JournalMitBeschaedigterZeileVorText: that line's checksum is tried at every length up
// to the line end). The load, every setting of the records and every synchronisation's start
// read it whole; the time must grow with the size of the rest, not with its square (four
// times the size taking sixteen times as long).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "files/OffeneBerichteVermerke.h"

namespace {

QByteArray text(qsizetype groesse) {
    static const QByteArrayList woerter{"Bericht", "vom",     "14.12.26", "Montage",
                                        "der",     "Heizung", "Sánchez",  "§",
                                        "Łukasz",  "€",       "fertig."};
    QByteArray t;
    t.reserve(groesse + 16);
    for (qsizetype i = 0; t.size() < groesse; ++i) t += woerter.at(i % woerter.size()) + ' ';
    t.truncate(groesse);
    return t;
}

void journalLesen(benchmark::State& state, bool zeileDavor) {
    QTemporaryDir ordner;
    QList<OffeneBerichteVermerke::Vormerkung> eintraege;
    for (int i = 0; i < 20; ++i)
        eintraege.append({QStringLiteral("büro@ftp://127.0.0.1/v"), QStringLiteral("%1.xml").arg(i),
                          OffeneBerichteVermerke::pruefsumme(QByteArray::number(i))});
    if (!OffeneBerichteVermerke::vormerken(ordner.path(), eintraege)) {
        state.SkipWithError("vormerken");
        return;
    }
    QFile datei(ordner.filePath(OffeneBerichteVermerke::dateinameVormerkungen));
    // A line whose checksum does not hold and whose line end was lost.
    const QByteArray zeile =
        zeileDavor ? QByteArray(OffeneBerichteVermerke::pruefsumme("anders").left(16) + " AAAA")
                   : QByteArray();
    if (!datei.open(QIODevice::Append) || datei.write(zeile + text(state.range(0) * 1024)) <= 0) {
        state.SkipWithError("anhaengen");
        return;
    }
    datei.close();
    for (auto _ : state) {
        const auto gelesen = OffeneBerichteVermerke::vormerkungen(ordner.path());
        if (!gelesen || gelesen->size() != eintraege.size()) state.SkipWithError("gelesen");
        benchmark::DoNotOptimize(gelesen);
    }
    state.counters["KiB"] = double(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024);
}

void BM_JournalMitBeschaedigtemEnde(benchmark::State& state) { journalLesen(state, false); }
void BM_JournalMitBeschaedigterZeileVorText(benchmark::State& state) { journalLesen(state, true); }

}  // namespace

BENCHMARK(BM_JournalMitBeschaedigtemEnde)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalMitBeschaedigterZeileVorText)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_LOGGING_RULES", "velmora.*=false");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
