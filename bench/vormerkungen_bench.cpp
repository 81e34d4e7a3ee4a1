// Reading the uploads' journal whose end cannot be read: twenty entries, then 16 KiB, 64 KiB,
// 256 KiB and 1 MiB of text with blanks and no line end (what a tool that wrote into the
// file, or a lost write, may leave), with nothing before it (BM_JournalMitBeschaedigtemEnde)
// or behind a damaged last line whose checksum stands in front of it
// (BM_JournalMitBeschaedigterZeileVorText: that line's checksum is tried at every length up
// to the line end). The load, every setting of the records and every synchronisation's start
// read it whole; the time must grow with the size of the rest, not with its square (four
// times the size taking sixteen times as long). Two rests are nothing but places where a line
// could begin: 16 hex digits and a blank repeated (BM_JournalMitHexUndBlanks), and lines like
// the journal's own with wrong checksums joined by carriage returns instead of line feeds
// (BM_JournalMitZeilenDurchCR).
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

// "0123456789abcdef " over and over.
QByteArray hexUndBlanks(qsizetype groesse) {
    QByteArray t;
    t.reserve(groesse + 17);
    while (t.size() < groesse) t += "0123456789abcdef ";
    t.truncate(groesse);
    return t;
}

// Lines as the journal holds them (a checksum, a blank, an archive in Base64), each with a
// checksum that does not hold, joined by carriage returns.
QByteArray zeilenDurchCR(qsizetype groesse) {
    QByteArray t;
    t.reserve(groesse + 256);
    for (int i = 0; t.size() < groesse; ++i) {
        const QByteArray inhalt =
            QByteArray("büro@ftp://127.0.0.1/v ") + QByteArray::number(i) + ".xml " +
            OffeneBerichteVermerke::pruefsumme(QByteArray::number(i)) +
            OffeneBerichteVermerke::pruefsumme("mit " + QByteArray::number(i));
        t += OffeneBerichteVermerke::pruefsumme("anders " + QByteArray::number(i)).left(16) + ' ' +
             inhalt.toBase64() + '\r';
    }
    t.truncate(groesse);
    return t;
}

void journalLesen(benchmark::State& state, const QByteArray& zeile, QByteArray (*rest)(qsizetype)) {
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
    if (!datei.open(QIODevice::Append) || datei.write(zeile + rest(state.range(0) * 1024)) <= 0) {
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

void BM_JournalMitBeschaedigtemEnde(benchmark::State& state) { journalLesen(state, {}, text); }
void BM_JournalMitBeschaedigterZeileVorText(benchmark::State& state) {
    // A line whose checksum does not hold and whose line end was lost.
    journalLesen(state, OffeneBerichteVermerke::pruefsumme("anders").left(16) + " AAAA", text);
}
void BM_JournalMitHexUndBlanks(benchmark::State& state) { journalLesen(state, {}, hexUndBlanks); }
void BM_JournalMitZeilenDurchCR(benchmark::State& state) { journalLesen(state, {}, zeilenDurchCR); }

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

BENCHMARK(BM_JournalMitHexUndBlanks)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalMitZeilenDurchCR)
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
