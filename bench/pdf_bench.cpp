// Both passes of a generated report of about 20 pages: header on every page, a long text
// continued from page to page, table rows of framed cells with page breaks, signature box
// and footnote. Reports milliseconds per page.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <chrono>

#include "model/Stundenbericht.h"
#include "pdf/PDFGenerator.h"
#include "platform/Speicherverwaltung.h"
#include "store/DatenmodellApplikation.h"

namespace {

class Beispielbericht : public PDFGenerator {
  public:
    using PDFGenerator::PDFGenerator;

  protected:
    // Everything is built from locals and the same fixed loops, so each call lays out the same
    // content. y is the running vertical position: neueSeite() supplies the start on a page, and
    // the height returned by each output moves it down.
    void kontextFuellen() override {
        double y = neueSeite();
        const auto schrift = Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(9);
        const Strichkonfiguration strich;
        const double links = seitenrandLinks() + xEinrueckung();
        // Measured from the indented left edge, so that text and table both end at the right
        // margin.
        const double breite = KSeitenbreite() - seitenrandRechts() - links;
        // About ten pages of running text.
        QString rest;
        // The running number makes each sentence differ; with 46 fixed characters plus its digits,
        // the text comes to 68,890 characters.
        for (int i = 0; i < 1400; ++i) {
            rest += QStringLiteral("Leitung verlegt, Dose gesetzt und geprüft (%1). ").arg(i);
        }
        while (!rest.isEmpty()) {
            // len comes back as the number of characters that fitted above the lower page limit.
            // Cutting them off leaves the remainder for the next page, so the loop ends only if
            // every page takes at least one character.
            int len = 0;
            y += textOhneRahmen(rest, QRectF(links, y, breite, 0), schrift, seitenbegrenzungUnten(),
                                len, 0);
            rest = rest.mid(len);
            // A new page is opened only while text is left, so the table starts 15 units below the
            // last line, on the same page.
            if (!rest.isEmpty()) {
                seiteBeenden();
                y = neueSeite();
            }
        }
        y += 15;
        // About ten pages of table rows.
        for (int zeile = 0; zeile < 260; ++zeile) {
            double x = links;
            double hoehe = 0;
            for (int spalte = 0; spalte < 6; ++spalte) {
                const double w = breite / 6;
                // The row takes the height of its tallest cell, so the next row starts below all
                // six. No page is opened in this loop; breaks between rows are left to
                // tabellenzelleAusgeben().
                hoehe = std::max(hoehe, tabellenzelleAusgeben(
                                            QRectF(x, y, w, 24),
                                            QStringLiteral("Zelle %1/%2").arg(zeile).arg(spalte), y,
                                            spalte == 5 ? 1 : 0, schrift, strich));
                x += w;
            }
            y += hoehe;
        }
    }
};

std::shared_ptr<PDFSchnappschuss> schnappschuss() {
    auto s = std::make_shared<PDFSchnappschuss>();
    auto bericht = std::make_shared<Stundenbericht>();
    bericht->setRechnungsadresse(QStringLiteral("Firma Muster\nHauptstr. 1\n12345 Musterstadt"));
    bericht->setAusfuehrungsort(QStringLiteral("Baustelle Nord\nWeg 7"));
    bericht->setBerichtNrAktuell(QStringLiteral("2024-17"));
    s->bericht = bericht;
    s->ueberschriftStundenberichtAusgabe = QStringLiteral("Stundenbericht");
    s->ueberschriftRechnungsadresseAusgabe = QStringLiteral("Rechnungsadresse");
    s->ueberschriftAusfuehrungsortAusgabe = QStringLiteral("Ausführungsort");
    s->ueberschriftBerichtNrAusgabe = QStringLiteral("Bericht-Nr.");
    s->platzierungBerichtnr = 1;
    QImage logo(300, 150, QImage::Format_RGB32);
    // A QImage made from a size has uninitialised pixels, so it is filled before use.
    logo.fill(Qt::darkBlue);
    s->auftragnehmerLogo = logo;
    s->fussnote = QStringLiteral("Es gelten unsere Allgemeinen Geschäftsbedingungen.");
    s->fussnoteZusatz1 = QStringLiteral("Bank\nIBAN DE00 0000 0000 0000");
    s->fussnoteZusatz2 = QStringLiteral("Amtsgericht\nHRB 0000");
    // The page-number template is the configuration's.
    s->konfiguration = std::make_shared<DatenmodellApplikation>(nullptr);
    return s;
}

// The snapshot and signature are prepared once outside the timed loop, while each iteration builds
// a new generator, whose construction counts towards ms. Page count and size are those of the last
// iteration.
void BM_ZweiDurchgaenge(benchmark::State& state) {
    const auto s = schnappschuss();
    QImage unterschrift(900, 300, QImage::Format_ARGB32);
    unterschrift.fill(Qt::transparent);
    int seiten = 0;
    std::size_t bytes = 0;
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Beispielbericht g(s);
        const auto pdf = g.generierePDF(unterschrift, QStringLiteral("Max Muster"));
        if (!pdf) {
            state.SkipWithError("no PDF");
            return;
        }
        seiten = g.seitenGesamt();
        bytes = pdf->size();
        benchmark::DoNotOptimize(pdf);
        // The clock stops before pdf and g are destroyed, so their release is not in ms.
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
    }
    state.counters["pages"] = seiten;
    state.counters["bytes"] = static_cast<double>(bytes);
    // Milliseconds per page of the finished PDF, both passes together.
    if (seiten > 0 && state.iterations() > 0) {
        // For example, 10 iterations taking 4,000 ms in total for 20 pages give 4000 / 10 / 20 =
        // 20 ms per page.
        state.counters["ms_per_page"] = ms / static_cast<double>(state.iterations()) / seiten;
    }
}
BENCHMARK(BM_ZweiDurchgaenge)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    // Qt picks its platform plugin when the application object is constructed, so this must be set
    // before; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
