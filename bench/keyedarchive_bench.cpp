// Reading keyed archives whose data hold the bytes of U+FEFF (then the archive's own walk puts
// the character back into the texts Qt's parser gives without it), and unpacking a clipboard
// payload of such data, for maps of 16k, 32k and 64k entries. Both grow linearly with the
// data (Google Benchmark's complexity line says O(N)); a map rebuilt key by key took 18 s at
// 64k entries, a 0.9 MB payload 35 s.
#include <benchmark/benchmark.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <cstdlib>

#include "platform/KeyedArchive.h"
#include "store/Zwischenablagedaten.h"

namespace {

const QString kFEFF(QChar(0xFEFF));

// A map of that many entries, every other value a text beginning with U+FEFF, each key twice,
// written item by item (repeated keys stay).
void mapSchreiben(QCborStreamWriter& w, qsizetype anzahl) {
    w.startMap(anzahl);
    for (qsizetype i = 0; i < anzahl; ++i) {
        w.append(QStringLiteral("k%1").arg(i / 2));
        if (i % 2 == 0)
            w.append(QString(kFEFF + QStringLiteral("Wert %1").arg(i)));
        else
            w.append(qint64(i));
    }
    w.endMap();
}

// The archive document of such a map.
QByteArray archiv(qsizetype anzahl) {
    QByteArray daten;
    QCborStreamWriter w(&daten);
    w.startMap(2);
    w.append(QLatin1StringView("$velmora-archiv"));
    w.append(qint64(1));
    w.append(QLatin1StringView("$root"));
    mapSchreiben(w, anzahl);
    w.endMap();
    return daten;
}

// Reads daten with lesen, which gives the number of entries read, in every iteration.
template <typename Lesen>
void messen(benchmark::State& state, const QByteArray& daten, qsizetype erwartet, Lesen lesen) {
    for (auto _ : state)
        if (lesen(daten) != erwartet) std::abort();
    state.SetComplexityN(state.range(0));
    state.counters["MB"] = double(daten.size()) / 1e6;
}

void BM_UnarchiveMitFEFF(benchmark::State& state) {
    const qsizetype anzahl = state.range(0);
    messen(state, archiv(anzahl), anzahl, [](const QByteArray& daten) {
        const auto wurzel = KeyedArchive::unarchive(daten);
        return wurzel ? wurzel->toMap().size() : -1;
    });
}

// A payload of one item: a map of that many entries beside a nested archive of as many.
void BM_ZwischenablageEntpacken(benchmark::State& state) {
    const qsizetype anzahl = state.range(0);
    QByteArray map;
    QCborStreamWriter w(&map);
    mapSchreiben(w, anzahl);
    QCborMap eintrag = QCborValue::fromCbor(map).toMap();
    eintrag.insert(QStringLiteral("archiv"), archiv(anzahl));
    messen(state, Zwischenablagedaten::verpacken({eintrag}, false), 1, [](const QByteArray& d) {
        const auto eintraege = Zwischenablagedaten::entpacken(d, false);
        return eintraege ? eintraege->size() : -1;
    });
}

void groessen(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(2)->Range(16384, 65536)->Unit(benchmark::kMillisecond);
    b->Complexity(benchmark::oN);
}
BENCHMARK(BM_UnarchiveMitFEFF)->Apply(groessen);
BENCHMARK(BM_ZwischenablageEntpacken)->Apply(groessen);

}  // namespace

BENCHMARK_MAIN();
