// The archive page's work on a large archive: 10,000 reports in 200 client folders, listed
// by client and all by date, and searched for two words. The search is compared with
// `grep -rliF` for the first word over the same folder. Besides: reserving 1,000 names for
// one client and date, and listing everything again after one new report.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "exchange/Archiv.h"
#include "exchange/XMLGenerator.h"
#include "model/Stundenbericht.h"
#include "platform/Speicherverwaltung.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

constexpr int kAuftraggeber = 200;
constexpr int kBerichteJeAuftraggeber = 50;
const QString kWort1 = QStringLiteral("Kesselhaus");
const QString kWort2 = QStringLiteral("Dichtung");

const QStringList kArbeiten = {
    QStringLiteral("Heizung entlüftet, Thermostatventile getauscht"),
    QStringLiteral("Wasserschaden im Keller begutachtet, Trocknung aufgestellt"),
    QStringLiteral("Dachrinne gereinigt und Fallrohr erneuert"),
    QStringLiteral("Elektroinstallation im Bad, FI-Schalter geprüft"),
    QStringLiteral("Wartung der Lüftungsanlage, Filter gewechselt")};

// A report of a usual size: six material lines, two time entries, a selection entry.
std::shared_ptr<Stundenbericht> bericht(QRandomGenerator& zufall, int nr, bool mitWort1,
                                        bool mitWort2) {
    auto b = std::make_shared<Stundenbericht>();
    b->setRechnungsadresse(
        QStringLiteral("Kunde %1\nStraße %2\n%3 Ort").arg(nr).arg(nr % 97).arg(nr % 89999 + 10000));
    b->setAusfuehrungsort(QStringLiteral("Baustelle %1").arg(nr));
    b->setBerichtNrAktuell(QString::number(nr));
    b->setBerichtNrOrig(nr);
    QString arbeiten = kArbeiten[zufall.bounded(kArbeiten.size())];
    if (mitWort1) arbeiten += QStringLiteral(" im ") + kWort1;
    b->setArbeiten(arbeiten);
    b->setDatum(QDateTime(QDate(2026, 12, 14), QTime(7, 5)));
    auto materialien = std::make_shared<MaterialListe>();
    for (int m = 0; m < 6; ++m) {
        auto zeile = std::make_shared<Material>(true);
        zeile->setBezeichnung(m == 2 && mitWort2 ? kWort2 + QStringLiteral(" 3/4 Zoll")
                                                 : QStringLiteral("Kupferrohr 15 mm"));
        zeile->setArtikelnr(QString::number(100000 + zufall.bounded(900000)));
        zeile->setMenge(2.5);
        zeile->setVerpackungseinheit(QStringLiteral("m"));
        zeile->setEinzelpreis(QStringLiteral("12,40"));
        zeile->setGesamtpreis(QStringLiteral("31,00"));
        materialien->append(zeile);
    }
    b->setMaterialien(materialien);
    auto taetigkeiten = std::make_shared<TaetigkeitListe>();
    for (int t = 0; t < 2; ++t) {
        auto eintrag = std::make_shared<Taetigkeit>();
        eintrag->setDatum(b->datum());
        eintrag->setFahrzeit(2700);
        eintrag->setArbeitszeit(27000);
        eintrag->setName(QStringLiteral("Hans Meister"));
        taetigkeiten->append(eintrag);
    }
    b->setTaetigkeiten(taetigkeiten);
    Auswahleintrag a;
    a.setBezeichnung(QStringLiteral("Reinigung"));
    b->auswahleintraege1().append(a);
    return b;
}

void schreibe(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size()) std::abort();
}

// The generated archive, made once per run.
struct Testarchiv {
    QTemporaryDir ordner;
    std::unique_ptr<Archiv> archiv;

    Testarchiv() {
        archiv = std::make_unique<Archiv>(ordner.path());
        const auto konfiguration = Applikationskonfiguration::init();
        konfiguration->setApplikationsname(QStringLiteral("Handwerk"));
        konfiguration->datenmodell()->setAuftragnehmerAdresse(
            QStringLiteral("Velmora Haustechnik\nIndustriestraße 4\n12345 Musterstadt"));
        XMLGenerator generator(konfiguration->datenmodell());
        QRandomGenerator zufall(4711);
        const QDate anfang(2025, 1, 1);
        int nr = 1;
        QByteArray pdf(3000, '\0');
        for (int k = 0; k < kAuftraggeber; ++k) {
            for (int b = 0; b < kBerichteJeAuftraggeber; ++b, ++nr) {
                QString auftraggeber =
                    QStringLiteral("Kunde %1 GmbH").arg(k, 3, 10, QLatin1Char('0'));
                const QDateTime datum(anfang.addDays(zufall.bounded(700)), QTime(9, 0));
                const auto name = archiv->neuerStundenzettel(auftraggeber, datum);
                if (!name) std::abort();
                const QString basis = archiv->getPfad(auftraggeber) + QLatin1Char('/');
                for (char& c : pdf) c = static_cast<char>(zufall.bounded(256));
                schreibe(basis + *name, "%PDF-1.4\n" + pdf);
                generator.setStundenbericht(bericht(zufall, nr, nr % 50 == 0, nr % 100 == 0));
                if (!generator.generiereXML(basis + Archiv::getXMLName(*name), std::nullopt))
                    std::abort();
                schreibe(basis + Archiv::getCSVName(*name),
                         QByteArray("berichtNr,") + QByteArray::number(nr) + "\n");
            }
        }
    }

    QList<Archiveintrag> alle() {
        QList<Archiveintrag> liste;
        for (const QString& k : archiv->getAuftraggeberverzeichnisse())
            liste += archiv->getStundenzettel(k);
        return liste;
    }

    int suche() {
        int treffer = 0;
        for (const Archiveintrag& e : alle())
            if (archiv->suchtextVorhanden(kWort1, e.dateiname(), e.auftraggeber()) &&
                archiv->suchtextVorhanden(kWort2, e.dateiname(), e.auftraggeber()))
                ++treffer;
        return treffer;
    }

    double grepMillisekunden() {
        QElapsedTimer uhr;
        uhr.start();
        QProcess grep;
        grep.start(QStringLiteral("grep"), {QStringLiteral("-rliF"), kWort1, archiv->getPfad()});
        grep.waitForFinished(-1);
        grep.readAllStandardOutput();
        return uhr.nsecsElapsed() / 1e6;
    }
};

Testarchiv& testarchiv() {
    static Testarchiv t;
    return t;
}

void BM_ListingNachAuftraggeber(benchmark::State& state) {
    Testarchiv& t = testarchiv();
    for (auto _ : state) {
        t.archiv->invalidate();
        qsizetype n = 0;
        for (const QString& k : t.archiv->getAuftraggeberverzeichnisse())
            n += t.archiv->getStundenzettel(k).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ListingNachAuftraggeber)->Unit(benchmark::kMillisecond);

void BM_ListingNachDatum(benchmark::State& state) {
    Testarchiv& t = testarchiv();
    for (auto _ : state) {
        t.archiv->invalidate();
        QList<Archiveintrag> liste = t.alle();
        Archiv::sortiereNachDateizeitstempel(liste);
        benchmark::DoNotOptimize(liste.size());
    }
}
BENCHMARK(BM_ListingNachDatum)->Unit(benchmark::kMillisecond);

void BM_ListingAusCache(benchmark::State& state) {
    Testarchiv& t = testarchiv();
    t.alle();
    for (auto _ : state) {
        QList<Archiveintrag> liste = t.alle();
        Archiv::sortiereNachDateizeitstempel(liste);
        benchmark::DoNotOptimize(liste.size());
    }
}
BENCHMARK(BM_ListingAusCache)->Unit(benchmark::kMillisecond);

void BM_SucheZweiWoerter(benchmark::State& state) {
    Testarchiv& t = testarchiv();
    t.alle();
    int treffer = 0;
    for (auto _ : state) treffer = t.suche();
    state.counters["treffer"] = treffer;
}
BENCHMARK(BM_SucheZweiWoerter)->Unit(benchmark::kMillisecond);

void BM_GrepErstesWort(benchmark::State& state) {
    Testarchiv& t = testarchiv();
    for (auto _ : state) benchmark::DoNotOptimize(t.grepMillisekunden());
}
BENCHMARK(BM_GrepErstesWort)->Unit(benchmark::kMillisecond);

// Reserving 1,000 names for one client and date in an empty archive: each reservation looks
// at the names the earlier ones took. While each reservation probed every earlier index
// against each sibling name, this took 26.9 s on the development machine.
double reservierungMillisekunden(int anzahl = 1000) {
    QTemporaryDir ordner;
    Archiv archiv(ordner.path());
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 0; i < anzahl; ++i) {
        QString auftraggeber = QStringLiteral("Kunde 001 GmbH");
        if (!archiv.neuerStundenzettel(auftraggeber, QStringLiteral("14.12.26"))) std::abort();
    }
    return uhr.nsecsElapsed() / 1e6;
}

void BM_Reservierung1000(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(reservierungMillisekunden() / 1e3);
}
BENCHMARK(BM_Reservierung1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The archive page lists everything again after one new report was archived (reserved, PDF
// and XML written) in the archive of 10,000 reports; the report is taken back afterwards,
// outside the measured time. The baseline is the listing without a cache, which is what
// every new report caused before a reservation marked only its own client stale.
double listingNachNeuemBerichtMillisekunden(Testarchiv& t) {
    static QRandomGenerator zufall(815);
    static const auto konfiguration = Applikationskonfiguration::init();
    static XMLGenerator generator(konfiguration->datenmodell());
    t.alle();
    QElapsedTimer uhr;
    uhr.start();
    QString auftraggeber = QStringLiteral("Kunde 007 GmbH");
    const auto name = t.archiv->neuerStundenzettel(auftraggeber, QStringLiteral("14.12.26"));
    if (!name) std::abort();
    const QString basis = t.archiv->getPfad(auftraggeber) + QLatin1Char('/');
    schreibe(basis + *name, "%PDF-1.4\n");
    generator.setStundenbericht(bericht(zufall, 99999, false, false));
    if (!generator.generiereXML(basis + Archiv::getXMLName(*name), std::nullopt)) std::abort();
    QList<Archiveintrag> liste = t.alle();
    Archiv::sortiereNachDateizeitstempel(liste);
    if (liste.size() != kAuftraggeber * kBerichteJeAuftraggeber + 1) std::abort();
    const double ms = uhr.nsecsElapsed() / 1e6;
    bool loeschen = false;
    if (!t.archiv->entferneStundenzettel(*name, auftraggeber, loeschen)) std::abort();
    return ms;
}

double listingOhneCacheMillisekunden(Testarchiv& t) {
    QElapsedTimer uhr;
    uhr.start();
    t.archiv->invalidate();
    QList<Archiveintrag> liste = t.alle();
    Archiv::sortiereNachDateizeitstempel(liste);
    benchmark::DoNotOptimize(liste.size());
    return uhr.nsecsElapsed() / 1e6;
}

void BM_ListingNachNeuemBericht(benchmark::State& state) {
    Testarchiv& t = testarchiv();
    for (auto _ : state) state.SetIterationTime(listingNachNeuemBerichtMillisekunden(t) / 1e3);
}
BENCHMARK(BM_ListingNachNeuemBericht)->Unit(benchmark::kMillisecond)->UseManualTime();

double median(QList<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The target: the two-word search at most three times grep's time for the first word.
    Testarchiv& t = testarchiv();
    t.alle();
    QList<double> suche, grep;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer uhr;
        uhr.start();
        t.suche();
        suche.append(uhr.nsecsElapsed() / 1e6);
        grep.append(t.grepMillisekunden());
    }
    std::printf("Suche (2 Wörter): %.1f ms, grep -rliF: %.1f ms, Verhältnis %.2f (Ziel <= 3)\n",
                median(suche), median(grep), median(suche) / median(grep));

    QList<double> neu, ohneCache;
    for (int i = 0; i < 7; ++i) {
        neu.append(listingNachNeuemBerichtMillisekunden(t));
        ohneCache.append(listingOhneCacheMillisekunden(t));
    }
    std::printf("Listing nach einem neuen Bericht: %.1f ms, ohne Cache: %.1f ms, Verhältnis %.3f\n",
                median(neu), median(ohneCache), median(neu) / median(ohneCache));
    // Growth of the reservations: the exponent of the time over the number of names, from
    // 250 to 2,000 names (medians of 5); linear is 1.
    QList<double> klein, gross;
    for (int i = 0; i < 5; ++i) {
        klein.append(reservierungMillisekunden(250));
        gross.append(reservierungMillisekunden(2000));
    }
    std::printf(
        "Reservierung von 250 / 2000 Namen (ein Kunde, ein Datum): %.1f / %.1f ms, "
        "Exponent %.2f (Ziel <= 1.1)\n",
        median(klein), median(gross), std::log(median(gross) / median(klein)) / std::log(8.0));
    return 0;
}
