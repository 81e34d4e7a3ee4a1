// Imports a generated UGL file of 100,000 article records (ISO 8859-15, CR LF). Run with
// VELMORA_BENCH_KEEP=<folder> to keep the generated file (for a comparison with other
// readers of the same bytes).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "files/UGLImport.h"
#include "model/CSVTabelle.h"
#include "platform/Speicherverwaltung.h"

namespace {

constexpr int Artikel = 100000;

// Builds one record of 200 characters at fixed columns. For i = 7 that is number 00000007 at 3,
// ART-7 at 23, "Kupferrohr 17 mm" at 49, "Ring 12 m" at 89, price 00000000959 (7 * 137) at 129 and
// unit M at 183. When i is a multiple of 3, the second text stays blank.
QString poa(int i) {
    QString z(200, QLatin1Char(' '));
    // Overwrites as many characters as s has, so the length stays 200 as long as pos + s.size()
    // does not pass the end.
    const auto setze = [&](int pos, const QString& s) { z.replace(pos, s.size(), s); };
    setze(0, QStringLiteral("POA"));
    setze(3, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
    setze(23, QStringLiteral("ART-%1").arg(i));
    setze(49, QStringLiteral("Kupferrohr %1 mm, weichgeglüht").arg(10 + i % 40));
    if (i % 3 != 0) setze(89, QStringLiteral("Ring %1 m, Güteklasse A").arg(5 + i % 50));
    setze(129, QStringLiteral("%1").arg(qint64(i) * 137 % 100000000, 11, 10, QLatin1Char('0')));
    setze(183, i % 2 ? QStringLiteral("M") : QStringLiteral("STK"));
    return z;
}

struct Datei {
    QTemporaryDir dir;
    QString pfad;
    qint64 groesse = 0;

    Datei() {
        QString ordner = dir.path();
        const QByteArray keep = qgetenv("VELMORA_BENCH_KEEP");
        if (!keep.isEmpty()) {
            ordner = QString::fromLocal8Bit(keep);
            QDir().mkpath(ordner);
        }
        QString text = QStringLiteral("KOP Großhandel Süd\r\n");
        // 202 is a record and its CR LF; the 100 extra cover the KOP and END lines, so the text
        // grows without reallocation.
        text.reserve(Artikel * 202 + 100);
        for (int i = 0; i < Artikel; ++i) text += poa(i) + QLatin1String("\r\n");
        text += QLatin1String("END\r\n");
        pfad = ordner + QStringLiteral("/artikel.ugl");
        QFile f(pfad);
        if (f.open(QIODevice::WriteOnly))
            f.write(*CSVTabelle::codieren(text, CSVTabelle::CodierungISOLatin9));
        // Taken from the disk because the throughput counts encoded bytes, not the characters of
        // the QString.
        groesse = QFile(pfad).size();
    }
};

void BM_UGLImport(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the file is generated once, outside the timed loop.
    static Datei datei;
    for (auto _ : state) {
        UGLImport ugl;
        if (ugl.import(datei.pfad) != Artikel) state.SkipWithError("import");
        benchmark::DoNotOptimize(ugl.artikel().data());
    }
    state.SetBytesProcessed(state.iterations() * datei.groesse);
    state.SetItemsProcessed(state.iterations() * Artikel);
}

BENCHMARK(BM_UGLImport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    // Prices are written in the German currency style, as on the users' machines.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
