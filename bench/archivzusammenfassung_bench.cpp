// The archive summary's identical-content check on one client folder: 300 local reports and
// 300 reports on an employee's server (pyftpdlib on loopback), every PDF of the same size so
// that each is a candidate for every comparison; 30 of the server's reports equal local ones
// under another dispatch state. Every read of a local PDF is counted from outside the program
// through inotify (a close of a file opened without writing). Target: each PDF is read at
// most once per run, where comparing every download with every local PDF read D·R files.
#include <benchmark/benchmark.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "FTPBenchmarklauf.h"
#include "store/Applikationskonfiguration.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPArchivzusammenfassung.h"
#include "transfer/FTPArchivzusammenfassungAuftrag.h"
#include "transfer/FTPClient.h"

namespace {

using namespace std::chrono_literals;

constexpr int kLokal = 300;
constexpr int kServer = 300;
constexpr int kGleich = 30;
constexpr int kPdfGroesse = 20000;

void schreibe(const QString& pfad, const QByteArray& daten) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(daten) != daten.size()) std::abort();
}

QByteArray pdf(QRandomGenerator& zufall) {
    QByteArray daten(kPdfGroesse, '\0');
    zufall.fillRange(reinterpret_cast<quint32*>(daten.data()), daten.size() / 4);
    return daten;
}

// The reads of the files of one folder, by name, from inotify's events.
class Lesezaehler {
  public:
    explicit Lesezaehler(const QString& ordner) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0 ||
            inotify_add_watch(fd_, QFile::encodeName(ordner).constData(), IN_CLOSE_NOWRITE) < 0)
            std::abort();
    }
    ~Lesezaehler() { close(fd_); }
    // Takes the events that came meanwhile.
    void abholen() {
        alignas(inotify_event) char puffer[64 * 1024];
        ssize_t n = 0;
        while ((n = read(fd_, puffer, sizeof puffer)) > 0) {
            for (char* p = puffer; p < puffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->mask & IN_Q_OVERFLOW) std::abort();
                if (e->len > 0 && !(e->mask & IN_ISDIR)) ++lesungen_[QFile::decodeName(e->name)];
                p += sizeof(inotify_event) + e->len;
            }
        }
    }
    const QHash<QString, int>& lesungen() const { return lesungen_; }

  private:
    int fd_ = -1;
    QHash<QString, int> lesungen_;
};

struct Ergebnis {
    double sekunden = 0;
    int gelesen = 0;
    int pdfs = 0;
    int lesungen = 0;
    int hoechstens = 0;
    qint64 ohneCache = 0;
};
std::optional<Ergebnis> ergebnis;

// One run over the prepared folders; none when it failed.
std::optional<Ergebnis> messen() {
    FTPTestServer server;
    if (!server.laeuft()) {
        std::fprintf(stderr, "FTP-Server startet nicht\n");
        return std::nullopt;
    }
    QTemporaryDir ordner;
    auto konfiguration = Applikationskonfiguration::init();
    konfiguration->setApplikationsname(QStringLiteral("Handwerk"));
    konfiguration->setName(QStringLiteral("Betrieb"));
    konfiguration->setPfad(ordner.path());
    const QString lokal = ordner.filePath(QStringLiteral("Archiv/Kunde"));
    if (!QDir().mkpath(lokal)) return std::nullopt;

    QRandomGenerator zufall(4711);
    QList<QByteArray> lokalePdfs;
    for (int i = 0; i < kLokal; ++i) {
        const QString basis = lokal + QStringLiteral("/01-12-26_%1").arg(i + 2);
        lokalePdfs.append(pdf(zufall));
        schreibe(basis + QStringLiteral(".pdf"), lokalePdfs.last());
        schreibe(basis + QStringLiteral(".xml"), "<stundenbericht/>");
    }
    const QString serverordner = QStringLiteral("Handwerk/Archiv/Kunde/");
    if (!server.schreiben(serverordner + QStringLiteral("_name_"), "Kunde")) return std::nullopt;
    for (int i = 0; i < kServer; ++i) {
        // The first ones equal local reports, sent since.
        const bool gleich = i < kGleich;
        const QString basis = gleich ? QStringLiteral("01-12-26_%1").arg(i + 2)
                                     : QStringLiteral("02-12-26_%1").arg(i + 2);
        if (!server.schreiben(serverordner + basis + (gleich ? ".int.pdf" : ".pdf"),
                              gleich ? lokalePdfs[i] : pdf(zufall)) ||
            !server.schreiben(serverordner + basis + QStringLiteral(".xml"), "<stundenbericht/>"))
            return std::nullopt;
    }

    Lesezaehler zaehler(lokal);
    FTPArchivzusammenfassung lauf;
    lauf.setPause(0ms);
    lauf.ftp().setPausenEinheit(1ms);
    QElapsedTimer uhr;
    uhr.start();
    const QStringList konto = {QStringLiteral("Anna"), server.adresse(), FTPTestServer::kUser,
                               FTPTestServer::kPasswd};
    if (!lauf.startTransfer({konto}, {konfiguration})) return std::nullopt;
    while (!lauf.warten(20ms)) zaehler.abholen();
    zaehler.abholen();
    Ergebnis e;
    e.sekunden = uhr.nsecsElapsed() / 1e9;

    const auto auftrag = lauf.auftraege().value(0);
    if (!auftrag || !auftrag->fehler().isEmpty() ||
        auftrag->dateianzahlNeu() != 2 * (kServer - kGleich)) {
        std::fprintf(stderr, "Lauf unvollständig: %d neu, Fehler: %s\n",
                     auftrag ? auftrag->dateianzahlNeu() : -1,
                     auftrag ? qPrintable(auftrag->fehler().join(QLatin1Char(' '))) : "");
        return std::nullopt;
    }
    for (auto it = zaehler.lesungen().cbegin(); it != zaehler.lesungen().cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".pdf"))) continue;
        e.lesungen += it.value();
        e.hoechstens = std::max(e.hoechstens, it.value());
        ++e.gelesen;
    }
    e.pdfs = int(QDir(lokal).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
    // Without the kept hashes: each downloaded report compared with every local PDF of the
    // folder as it was then (the local ones and those stored before it), at most.
    for (int i = 0; i < kServer; ++i) e.ohneCache += kLokal + std::max(0, i - kGleich);
    return e;
}

void BM_Archivzusammenfassung(benchmark::State& state) {
    for (auto _ : state) {
        ergebnis = messen();
        if (!ergebnis) {
            state.SkipWithError("Lauf fehlgeschlagen");
            return;
        }
        state.SetIterationTime(ergebnis->sekunden);
        state.counters["Lesungen"] = ergebnis->lesungen;
        state.counters["HoechstensJePDF"] = ergebnis->hoechstens;
        state.counters["OhneCacheBisZu"] = double(ergebnis->ohneCache);
    }
}
BENCHMARK(BM_Archivzusammenfassung)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (ftpbenchmark::ausfuehren(argc, argv) != 0 || !ergebnis) return 1;
    const Ergebnis& e = *ergebnis;
    std::printf(
        "Archivzusammenfassung, %d lokale und %d neue Berichte eines Kunden (%d gleich): %.1f s\n"
        "Lesungen lokaler PDFs: %d von %d PDFs gelesen, %d Lesungen, höchstens %d je PDF "
        "(Ziel <= 1: %s); jeder Bericht mit jeder lokalen PDF verglichen: bis zu %lld "
        "Lesungen\n",
        kLokal, kServer, kGleich, e.sekunden, e.gelesen, e.pdfs, e.lesungen, e.hoechstens,
        e.hoechstens <= 1 ? "erreicht" : "VERFEHLT", static_cast<long long>(e.ohneCache));
    return e.hoechstens <= 1 ? 0 : 1;
}
