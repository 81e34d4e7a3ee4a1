// The archive page's lists over 10,000 reports in 200 client folders: the rows by client
// and by date as the page builds them, from a cold archive (folders read, each report's
// number taken from its XML) and from the archive's listing cache, and the page's search on
// its worker. The page must show its list of such an archive in under a second.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "exchange/Archiv.h"
#include "exchange/Archivliste.h"
#include "exchange/Archivsuche.h"

namespace {

constexpr int kAuftraggeber = 200;
constexpr int kBerichteJeAuftraggeber = 50;

void schreibe(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size()) std::abort();
}

struct Seitenarchiv {
    QTemporaryDir ordner;
    std::shared_ptr<Archiv> archiv;

    Seitenarchiv() {
        archiv = std::make_shared<Archiv>(ordner.path());
        const QDate anfang(2025, 1, 1);
        int nr = 1;
        for (int k = 0; k < kAuftraggeber; ++k) {
            for (int b = 0; b < kBerichteJeAuftraggeber; ++b, ++nr) {
                QString auftraggeber =
                    QStringLiteral("Kunde %1 GmbH").arg(k, 3, 10, QLatin1Char('0'));
                const auto name = archiv->neuerStundenzettel(
                    auftraggeber, QDateTime(anfang.addDays((nr * 37) % 700), QTime(9, 0)));
                if (!name) std::abort();
                const QString basis = archiv->getPfad(auftraggeber) + QLatin1Char('/');
                schreibe(basis + *name, QByteArray("%PDF-1.4\n") + QByteArray(3000, 'x'));
                schreibe(basis + Archiv::getXMLName(*name),
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<stundenbericht>"
                         "<rechnungsadresse>" +
                             auftraggeber.toUtf8() + "\nStraße 1</rechnungsadresse><arbeiten>" +
                             (nr % 50 == 0 ? "Kesselhaus Dichtung" : "Heizung entlüftet") +
                             "</arbeiten><berichtNr>" + QByteArray::number(nr) +
                             "</berichtNr></stundenbericht>\n");
            }
        }
    }
};

Seitenarchiv& seitenarchiv() {
    static Seitenarchiv a;
    return a;
}

void BM_SeiteNachAuftraggeberKalt(benchmark::State& state) {
    Seitenarchiv& a = seitenarchiv();
    for (auto _ : state) {
        a.archiv->invalidate();
        Archivliste liste(a.archiv);
        liste.zeilenAufbauen();
        benchmark::DoNotOptimize(liste.zeilenanzahl());
    }
}
BENCHMARK(BM_SeiteNachAuftraggeberKalt)->Unit(benchmark::kMillisecond);

void BM_SeiteNachDatumKalt(benchmark::State& state) {
    Seitenarchiv& a = seitenarchiv();
    for (auto _ : state) {
        a.archiv->invalidate();
        Archivliste liste(a.archiv);
        liste.setChronologisch(true);
        liste.datumslisteAufbauen();
        liste.zeilenAufbauen();
        benchmark::DoNotOptimize(liste.zeilenanzahl());
    }
}
BENCHMARK(BM_SeiteNachDatumKalt)->Unit(benchmark::kMillisecond);

void BM_SeiteAusCache(benchmark::State& state) {
    Seitenarchiv& a = seitenarchiv();
    Archivliste(a.archiv).alleEintraege();
    for (auto _ : state) {
        Archivliste liste(a.archiv);
        liste.zeilenAufbauen();
        liste.setChronologisch(true);
        liste.datumslisteAufbauen();
        liste.zeilenAufbauen();
        benchmark::DoNotOptimize(liste.zeilenanzahl());
    }
}
BENCHMARK(BM_SeiteAusCache)->Unit(benchmark::kMillisecond);

void BM_SeitensucheZweiWoerter(benchmark::State& state) {
    Seitenarchiv& a = seitenarchiv();
    const QList<Archiveintrag> alle = Archivliste(a.archiv).alleEintraege();
    qsizetype treffer = 0;
    for (auto _ : state) {
        Archivsuche suche(a.ordner.path(), alle, QStringLiteral("kesselhaus dichtung"));
        suche.starten();
        while (!suche.fertig()) QThread::usleep(200);
        treffer = suche.treffer().size();
    }
    state.counters["treffer"] = double(treffer);
}
BENCHMARK(BM_SeitensucheZweiWoerter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The target: the page's list of a cold archive in under a second.
    Seitenarchiv& a = seitenarchiv();
    a.archiv->invalidate();
    QElapsedTimer uhr;
    uhr.start();
    Archivliste liste(a.archiv);
    liste.zeilenAufbauen();
    const double ms = uhr.nsecsElapsed() / 1e6;
    std::printf("Archivseite, %d Berichte nach Auftraggeber (kalt): %.1f ms (Ziel < 1000)\n",
                liste.zeilenanzahl() - kAuftraggeber, ms);
    return ms < 1000 ? 0 : 1;
}
