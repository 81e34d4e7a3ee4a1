// Reads vCard data: a malformed file of about 480 KB whose lines are folded on and on
// without a ":" (once each line was searched again for every piece), and an ordinary file
// of 2,000 cards of the same size class.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "platform/Speicherverwaltung.h"
#include "platform/VCard.h"

namespace {

QByteArray gefaltetOhneDoppelpunkt() {
    QByteArray daten = "BEGIN:VCARD\r\nN:Vorne;Anna;;;\r\nKAPUTT=";
    while (daten.size() < 480 * 1024) daten += "\r\n =";
    daten += "\r\nEND:VCARD\r\n";
    return daten;
}

QByteArray gewoehnlich() {
    QByteArray daten;
    for (int i = 0; i < 2000; ++i)
        daten += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xC3\xBCller " + QByteArray::number(i) +
                 ";Anna;;Frau;\r\nFN:Anna M\xC3\xBCller\r\nORG:Haustechnik GmbH\r\n"
                 "TEL;TYPE=WORK,VOICE:+49 89 1234-0\r\nEMAIL;TYPE=INTERNET:anna@example.org\r\n"
                 "ADR;TYPE=WORK:;;Lindwurmstr. 12;M\xC3\xBCnchen;Bayern;80337;Deutschl\r\n and\r\n"
                 "END:VCARD\r\n";
    return daten;
}

void lesen(benchmark::State& state, const QByteArray& daten) {
    for (auto _ : state) benchmark::DoNotOptimize(VCard::parse(daten));
    state.SetBytesProcessed(state.iterations() * daten.size());
}

void BM_GefaltetOhneDoppelpunkt(benchmark::State& state) {
    lesen(state, gefaltetOhneDoppelpunkt());
}
BENCHMARK(BM_GefaltetOhneDoppelpunkt)->Unit(benchmark::kMillisecond);

void BM_Gewoehnlich(benchmark::State& state) { lesen(state, gewoehnlich()); }
BENCHMARK(BM_Gewoehnlich)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
