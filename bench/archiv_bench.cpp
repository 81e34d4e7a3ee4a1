// The archive page's work on a large archive: 10,000 and 100,000 reports in client folders of
// 50 reports each, listed by client and all by date, and searched for two words. The listing
// from an empty cache (a fresh archive object over the folder, as after a start, with the
// index beside the archive) is compared with `find` with a stat per file, the page's search
// with `grep -rliF` for the first word over the same folder, each pair measured in turn in
// the same run. The first listing ever, which reads every report XML and fills the index, is
// shown besides, and compared with `find` as well when the index is removed before each run
// (the same target). While every report went through QXmlStreamReader, that took about twelve
// times find's time on the development machine.
// Besides: reserving 1,000 names for one client and date (with the growth exponent), and
// listing everything again after one new report.
//
// --berichte=10000,100000 chooses the archive sizes of the comparisons (the Google benchmarks
// use 10,000). The archives are written straight to disk from a few report XMLs of the real
// writer and removed at the end; 100,000 reports take about 1 GB.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

#include "exchange/Archiv.h"
#include "exchange/Archivsuche.h"
#include "exchange/XMLGenerator.h"
#include "model/Stundenbericht.h"
#include "platform/Speicherverwaltung.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

constexpr int kBerichteJeAuftraggeber = 50;
// Stands for the report's number in the report XMLs written once; no other text of them has
// seven digits.
constexpr int kNrPlatzhalter = 9876543;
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
                                        bool mitWort2,
                                        std::optional<qsizetype> art = std::nullopt) {
    auto b = std::make_shared<Stundenbericht>();
    b->setRechnungsadresse(
        QStringLiteral("Kunde %1\nStraße %2\n%3 Ort").arg(nr).arg(nr % 97).arg(nr % 89999 + 10000));
    b->setAusfuehrungsort(QStringLiteral("Baustelle %1").arg(nr));
    b->setBerichtNrAktuell(QString::number(nr));
    b->setBerichtNrOrig(nr);
    QString arbeiten = kArbeiten[art ? *art : zufall.bounded(kArbeiten.size())];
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

// Throws, so that a generated archive goes with its folder when the disk is full.
void schreibe(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        throw std::runtime_error(qPrintable(pfad + QStringLiteral(": ") + f.errorString()));
}

// The report XMLs of the real writer, one per kind of work and pair of search words, with
// kNrPlatzhalter where the report's number goes: an archive of 100,000 reports is written in
// seconds, not one atomic write (and sync) of the writer per report.
class Vorlagen {
  public:
    Vorlagen() {
        const auto konfiguration = Applikationskonfiguration::init();
        konfiguration->setApplikationsname(QStringLiteral("Handwerk"));
        konfiguration->datenmodell()->setAuftragnehmerAdresse(
            QStringLiteral("Velmora Haustechnik\nIndustriestraße 4\n12345 Musterstadt"));
        XMLGenerator generator(konfiguration->datenmodell());
        QRandomGenerator zufall(4711);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("vorlage.xml"));
        for (qsizetype art = 0; art < kArbeiten.size(); ++art)
            for (int woerter = 0; woerter < 4; ++woerter) {
                generator.setStundenbericht(
                    bericht(zufall, kNrPlatzhalter, woerter & 1, woerter & 2, art));
                if (!generator.generiereXML(pfad, std::nullopt)) std::abort();
                QFile f(pfad);
                if (!f.open(QIODevice::ReadOnly)) std::abort();
                xml_.append(f.readAll());
            }
    }
    QByteArray xml(QRandomGenerator& zufall, int nr, bool mitWort1, bool mitWort2) const {
        QByteArray x =
            xml_[zufall.bounded(kArbeiten.size()) * 4 + (mitWort1 ? 1 : 0) + (mitWort2 ? 2 : 0)];
        return x.replace(QByteArray::number(kNrPlatzhalter), QByteArray::number(nr));
    }

  private:
    QList<QByteArray> xml_;
};

// A generated archive of the given number of reports (a multiple of 50), in the layout and
// with the names the archive gives its reports; the first word is in every 50th report, the
// second in every 100th, so every 100th report is a hit of the two-word search.
struct Testarchiv {
    QTemporaryDir ordner;
    std::unique_ptr<Archiv> archiv;
    const int anzahl;

    explicit Testarchiv(int berichte) : anzahl(berichte) {
        static const Vorlagen vorlagen;
        archiv = std::make_unique<Archiv>(ordner.path());
        QRandomGenerator zufall(4711);
        // The date parts of the names, as the archive makes them.
        const QDate anfang(2025, 1, 1);
        QStringList datumstexte;
        for (int tag = 0; tag < 700; ++tag)
            datumstexte.append(Archiv::stringToDateiname(
                *Datenmodell::stringFromDate(QDateTime(anfang.addDays(tag), QTime(9, 0)))));
        QByteArray pdf(3000, '\0');
        int nr = 1;
        for (int k = 0; k < berichte / kBerichteJeAuftraggeber; ++k) {
            const QString basis = archiv->getPfad(auftraggeber(k)) + QLatin1Char('/');
            if (!QDir().mkpath(basis)) throw std::runtime_error(qPrintable(basis));
            QHash<int, int> jeTag;
            for (int b = 0; b < kBerichteJeAuftraggeber; ++b, ++nr) {
                const int tag = zufall.bounded(700);
                const int index = ++jeTag[tag];
                const QString name =
                    index == 1 ? datumstexte[tag]
                               : datumstexte[tag] + QLatin1Char('_') + QString::number(index);
                zufall.fillRange(reinterpret_cast<quint32*>(pdf.data()), pdf.size() / 4);
                schreibe(basis + name + QStringLiteral(".NV.pdf"), "%PDF-1.4\n" + pdf);
                schreibe(basis + name + QStringLiteral(".xml"),
                         vorlagen.xml(zufall, nr, nr % 50 == 0, nr % 100 == 0));
                schreibe(basis + name + QStringLiteral(".csv"),
                         QByteArray("berichtNr,") + QByteArray::number(nr) + "\n");
            }
        }
    }

    static QString auftraggeber(int k) {
        return QStringLiteral("Kunde %1 GmbH").arg(k, 4, 10, QLatin1Char('0'));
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

    // The archive page's search: on its worker, through an archive of its own over the
    // folder, over the entries the page lists.
    double seitensucheMillisekunden(const QList<Archiveintrag>& eintraege) {
        QElapsedTimer uhr;
        uhr.start();
        Archivsuche suche(ordner.path(), eintraege, kWort1 + QLatin1Char(' ') + kWort2);
        suche.starten();
        while (!suche.fertig()) QThread::usleep(100);
        const double ms = uhr.nsecsElapsed() / 1e6;
        // Every 100th report holds both words.
        if (suche.treffer().size() != anzahl / 100) std::abort();
        return ms;
    }

    // Each peer writes to /dev/null, as the archive keeps its listing in memory.
    double peerMillisekunden(const QString& programm, const QStringList& argumente) {
        QElapsedTimer uhr;
        uhr.start();
        QProcess peer;
        peer.setStandardOutputFile(QProcess::nullDevice());
        peer.start(programm, argumente);
        if (!peer.waitForStarted(-1)) {
            std::fprintf(stderr, "%s fehlt (Debian: findutils, grep)\n", qPrintable(programm));
            std::exit(1);
        }
        if (!peer.waitForFinished(-1) || peer.exitStatus() != QProcess::NormalExit) std::abort();
        return uhr.nsecsElapsed() / 1e6;
    }

    // A fresh archive object with the index removed: every report XML is read (and the index
    // filled again), as at the first start.
    double ersteListingMillisekunden() {
        archiv.reset();
        for (const QString& name :
             QDir(ordner.path())
                 .entryList({QStringLiteral(".Archivindex*")}, QDir::Files | QDir::Hidden))
            if (!QFile::remove(ordner.filePath(name))) std::abort();
        archiv = std::make_unique<Archiv>(ordner.path());
        QElapsedTimer uhr;
        uhr.start();
        QList<Archiveintrag> liste = alle();
        Archiv::sortiereNachDateizeitstempel(liste);
        const double ms = uhr.nsecsElapsed() / 1e6;
        if (liste.size() != anzahl) std::abort();
        return ms;
    }

    double findMillisekunden() {
        return peerMillisekunden(QStringLiteral("find"),
                                 {archiv->getPfad(), QStringLiteral("-type"), QStringLiteral("f"),
                                  QStringLiteral("-printf"), QStringLiteral("%s %T@ %p\n")});
    }

    double grepMillisekunden() {
        return peerMillisekunden(QStringLiteral("grep"),
                                 {QStringLiteral("-rliF"), kWort1, archiv->getPfad()});
    }
};

// The archive of the Google benchmarks.
Testarchiv& testarchiv() {
    static Testarchiv t(10000);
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
    QString auftraggeber = Testarchiv::auftraggeber(7);
    const auto name = t.archiv->neuerStundenzettel(auftraggeber, QStringLiteral("14.12.26"));
    if (!name) std::abort();
    const QString basis = t.archiv->getPfad(auftraggeber) + QLatin1Char('/');
    schreibe(basis + *name, "%PDF-1.4\n");
    generator.setStundenbericht(bericht(zufall, 99999, false, false));
    if (!generator.generiereXML(basis + Archiv::getXMLName(*name), std::nullopt)) std::abort();
    QList<Archiveintrag> liste = t.alle();
    Archiv::sortiereNachDateizeitstempel(liste);
    if (liste.size() != t.anzahl + 1) std::abort();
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

const char* bewertung(bool erreicht) { return erreicht ? "erreicht" : "VERFEHLT"; }

// Targets at each size: from an empty cache (a fresh archive object over the same folder,
// as after a start, with the index beside the archive), the listing of every report at most
// twice `find` with a stat per file, and the page's two-word search at most half grep's time
// for the first word. Each pair is measured in turn, seven times; medians.
struct Messung {
    int berichte = 0;
    double listing = 0;
    double suche = 0;
};

// A listing's median against find's, with the target of at most twice find's time.
void gegenFind(const char* was, int berichte, const QList<double>& listing,
               const QList<double>& find) {
    const double verhaeltnis = median(listing) / median(find);
    std::printf(
        "%s (%d Berichte): %.1f ms, find mit stat: %.1f ms, Verhältnis %.2f (Ziel <= 2: %s)\n", was,
        berichte, median(listing), median(find), verhaeltnis, bewertung(verhaeltnis <= 2));
}

std::optional<Messung> vergleiche(int berichte) {
    // About 10 kB per report, and room to spare.
    const qint64 frei = QStorageInfo(QDir::tempPath()).bytesAvailable();
    if (frei < qint64(berichte) * 20000) {
        std::printf("\n%d Berichte: übersprungen, nur %lld MB frei in %s\n", berichte,
                    static_cast<long long>(frei >> 20), qPrintable(QDir::tempPath()));
        return std::nullopt;
    }
    QElapsedTimer uhr;
    uhr.start();
    std::unique_ptr<Testarchiv> archiv;
    try {
        archiv = std::make_unique<Testarchiv>(berichte);
    } catch (const std::runtime_error& fehler) {
        std::printf("\n%d Berichte: nicht erzeugt (%s)\n", berichte, fehler.what());
        return std::nullopt;
    }
    Testarchiv& t = *archiv;
    std::printf("\n%d Berichte in %d Ordnern erzeugt: %.1f s\n", berichte,
                berichte / kBerichteJeAuftraggeber, uhr.nsecsElapsed() / 1e9);
    // The first listing ever reads every report XML and fills the index.
    uhr.restart();
    QList<Archiveintrag> alle = t.alle();
    std::printf("Erstes Listing (liest jede XML, legt den Index an): %.1f ms\n",
                uhr.nsecsElapsed() / 1e6);
    if (alle.size() != berichte) std::abort();

    // The first listing without an index (first start, or the index lost), in turn with find.
    QList<double> ohneIndex, findOhneIndex;
    for (int i = 0; i < 5; ++i) {
        ohneIndex.append(t.ersteListingMillisekunden());
        findOhneIndex.append(t.findMillisekunden());
    }
    gegenFind("Erstes Listing ohne Index", berichte, ohneIndex, findOhneIndex);

    QList<double> liste, find, suche, grep;
    for (int i = 0; i < 7; ++i) {
        t.archiv = std::make_unique<Archiv>(t.ordner.path());
        uhr.restart();
        alle = t.alle();
        QList<Archiveintrag> nachDatum = alle;
        Archiv::sortiereNachDateizeitstempel(nachDatum);
        liste.append(uhr.nsecsElapsed() / 1e6);
        find.append(t.findMillisekunden());
        // Over the entries folder by folder, as the page hands them to its search.
        suche.append(t.seitensucheMillisekunden(alle));
        grep.append(t.grepMillisekunden());
    }
    gegenFind("Listing aus leerem Cache", berichte, liste, find);
    const double sucheVerhaeltnis = median(suche) / median(grep);
    std::printf(
        "Suche (2 Wörter, %d Berichte): %.1f ms, grep -rliF ein Wort: %.1f ms, "
        "Verhältnis %.2f (Ziel <= 0.5: %s)\n",
        berichte, median(suche), median(grep), sucheVerhaeltnis,
        bewertung(sucheVerhaeltnis <= 0.5));
    return Messung{berichte, median(liste), median(suche)};
}

// "--berichte=10000,100000" taken out of the arguments.
QList<int> groessen(int& argc, char** argv) {
    QList<int> ergebnis = {10000, 100000};
    const char* praefix = "--berichte=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], praefix, std::strlen(praefix)) != 0) continue;
        ergebnis.clear();
        for (const QByteArray& zahl : QByteArray(argv[i] + std::strlen(praefix)).split(',')) {
            const int n = zahl.toInt();
            if (n < 100 || n % 100 != 0) {
                std::fprintf(stderr, "--berichte: Vielfache von 100 erwartet\n");
                std::exit(1);
            }
            ergebnis.append(n);
        }
        std::memmove(argv + i, argv + i + 1, sizeof(char*) * (argc - i));
        --argc;
        --i;
    }
    return ergebnis;
}

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const QList<int> berichte = groessen(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Testarchiv& t = testarchiv();
    QList<double> neu, ohneCache;
    for (int i = 0; i < 7; ++i) {
        neu.append(listingNachNeuemBerichtMillisekunden(t));
        ohneCache.append(listingOhneCacheMillisekunden(t));
    }
    std::printf(
        "Listing nach einem neuen Bericht (%d Berichte): %.1f ms, ohne Cache: %.1f ms, "
        "Verhältnis %.3f\n",
        t.anzahl, median(neu), median(ohneCache), median(neu) / median(ohneCache));

    // Growth of the reservations: the exponent of the time over the number of names, from
    // 250 to 2,000 names (medians of 5); linear is 1.
    QList<double> klein, tausend, gross;
    for (int i = 0; i < 5; ++i) {
        klein.append(reservierungMillisekunden(250));
        tausend.append(reservierungMillisekunden(1000));
        gross.append(reservierungMillisekunden(2000));
    }
    const double exponent = std::log(median(gross) / median(klein)) / std::log(8.0);
    std::printf(
        "Reservierung von 1000 Namen (ein Kunde, ein Datum): %.1f ms; 250 / 2000 Namen: "
        "%.1f / %.1f ms, Exponent %.2f (Ziel <= 1.1: %s)\n",
        median(tausend), median(klein), median(gross), exponent, bewertung(exponent <= 1.1));

    QList<Messung> messungen;
    for (const int n : berichte)
        if (const auto m = vergleiche(n)) messungen.append(*m);
    // How the times grow with the archive: the exponent between the smallest and the largest
    // size; linear is 1.
    if (messungen.size() >= 2 && messungen.first().berichte < messungen.last().berichte) {
        const double faktor =
            std::log(double(messungen.last().berichte) / messungen.first().berichte);
        std::printf(
            "\nWachstum von %d auf %d Berichte: Listing Exponent %.2f, Suche Exponent %.2f\n",
            messungen.first().berichte, messungen.last().berichte,
            std::log(messungen.last().listing / messungen.first().listing) / faktor,
            std::log(messungen.last().suche / messungen.first().suche) / faktor);
    }
    return 0;
}
