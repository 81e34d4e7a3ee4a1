// Reads and writes a generated table file of 100,000 rows and 6 columns in UTF-8 and
// ISO 8859-15. Run with VELMORA_BENCH_KEEP=<folder> to keep the generated files (for a
// comparison with other readers of the same bytes).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/CSVTabelle.h"

namespace {

constexpr int Zeilen = 100000;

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

void lesen(benchmark::State& state, bool utf8) {
    const QString pfad = utf8 ? dateien().pfadUtf8 : dateien().pfadLatin9;
    const qint64 groesse = utf8 ? dateien().groesseUtf8 : dateien().groesseLatin9;
    for (auto _ : state) {
        CSVTabelle t;
        if (!t.ladenAusPfad(pfad) || t.zeilen().size() != Zeilen) state.SkipWithError("read");
        benchmark::DoNotOptimize(t.zeilen().data());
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

void BM_LesenUTF8(benchmark::State& s) { lesen(s, true); }
void BM_LesenISOLatin9(benchmark::State& s) { lesen(s, false); }
void BM_SchreibenUTF8(benchmark::State& s) { schreiben(s, true); }
void BM_SchreibenISOLatin9(benchmark::State& s) { schreiben(s, false); }

BENCHMARK(BM_LesenUTF8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LesenISOLatin9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchreibenUTF8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchreibenISOLatin9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The table logs every load; keep the timing free of log output.
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
