// Time until the preview can show a report: the render job's first signal (page 1 of a longer
// report, or the whole PDF of a one-page report) and its end, for reports of about 1, 5 and
// 20 pages. The job reports through signals; the measured times contain no polling step.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>

#include "model/Stundenbericht.h"
#include "pdf/PDFRenderauftrag.h"
#include "platform/Speicherverwaltung.h"
#include "store/DatenmodellApplikation.h"

namespace {

std::shared_ptr<const PDFSchnappschuss> schnappschuss(int saetze) {
    const auto m = std::make_shared<DatenmodellApplikation>(nullptr);
    Stundenbericht bericht;
    bericht.setRechnungsadresse(QStringLiteral("Firma Muster\nHauptstr. 1\n12345 Musterstadt"));
    bericht.setBerichtNrAktuell(QStringLiteral("2026-17"));
    QString text;
    for (int i = 0; i < saetze; ++i)
        text += QStringLiteral("Leitung verlegt, Dose gesetzt und geprüft (%1). ").arg(i);
    bericht.setArbeiten(text);
    return PDFSchnappschuss::erstellen(*m, bericht);
}

void BM_ZeitBisZurErstenSeite(benchmark::State& state) {
    const auto s = schnappschuss(static_cast<int>(state.range(0)));
    using Uhr = std::chrono::steady_clock;
    double ersteMs = 0, ganzMs = 0;
    int seitenVorab = 0;
    for (auto _ : state) {
        PDFRenderauftrag auftrag;
        QEventLoop schleife;
        Uhr::time_point start, erste, ende;
        bool gezeigt = false;
        QObject::connect(&auftrag, &PDFRenderauftrag::ersteSeite, &schleife, [&] {
            if (!gezeigt) erste = Uhr::now();
            gezeigt = true;
            ++seitenVorab;
        });
        QObject::connect(&auftrag, &PDFRenderauftrag::fertig, &schleife, [&] {
            ende = Uhr::now();
            if (!gezeigt) erste = ende;
            schleife.quit();
        });
        PDFRenderauftrag::Eingaben e;
        e.schnappschuss = s;
        start = Uhr::now();
        auftrag.starten(std::move(e));
        schleife.exec();
        if (!auftrag.ergebnis()) {
            state.SkipWithError("no PDF");
            return;
        }
        ersteMs += std::chrono::duration<double, std::milli>(erste - start).count();
        ganzMs += std::chrono::duration<double, std::milli>(ende - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    // Milliseconds until the preview shows page 1, and until the whole PDF is there.
    state.counters["first_page_ms"] = ersteMs / n;
    state.counters["whole_pdf_ms"] = ganzMs / n;
    state.counters["early_page"] = seitenVorab > 0 ? 1 : 0;
}
// Sentences of running text: about 1, 5 and 20 pages.
BENCHMARK(BM_ZeitBisZurErstenSeite)
    ->Arg(10)
    ->Arg(300)
    ->Arg(1400)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
