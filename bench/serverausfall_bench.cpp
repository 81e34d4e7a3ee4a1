// How soon a synchronisation fails once its FTP server is gone, with the pages' settings (five
// retries per file, 20 s for the FTP lock): the server is killed in the middle of a download of
// an archive of 600 files, and a download is started against a server that is not running.
// Each run should end within a few seconds of the server's death, whatever the number of files
// left: the time reported is from the kill (or the start) to the run's end.
//
// Before, every remaining file was tried six times with pauses of 3 to 8 s: a killed download
// kept its progress bar still for minutes, and a download against a stopped server took 26 s.
// Measured on the development machine (8 cores shared, loopback), server killed with 63 of 630
// files left:
//   BM_ServerStirbtImDownload   1.25 s from the kill to the run's end (failed, as it must)
//   BM_ServerAus                0.013 s
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "FTPBenchmarklauf.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

namespace {

using A = FTPServerablage;
using namespace std::chrono_literals;

// A saved configuration in a folder of its own that synchronises with the server.
struct Konfiguration {
    QTemporaryDir wurzel;
    std::shared_ptr<Applikationskonfiguration> k = Applikationskonfiguration::init();

    explicit Konfiguration(const FTPTestServer& server) {
        k->setName(QStringLiteral("Ausfall"));
        k->setApplikationsname(RessourcenManager::man()->applikationen().value(0));
        k->setPfad(wurzel.path() + QStringLiteral("/konfiguration"));
        QDir().mkpath(k->pfad());
        auto s = k->datenmodell()->server();
        s->setSynchronisierungFTPlokal(server.adresse());
        s->setSynchronisierungFTPlokalUser(FTPTestServer::kUser);
        s->setSynchronisierungFTPlokalPasswd(FTPTestServer::kPasswd);
        k->datenmodellApplikationSpeichern();
    }
};

// The server's copy of a configuration whose archive holds 200 reports in 20 client folders.
void serverFuellen(FTPTestServer& server) {
    Konfiguration quelle(server);
    const QByteArray pdf(20000, 'p');
    for (int c = 0; c < 20; ++c) {
        const QString kunde = quelle.k->pfad() + QStringLiteral("/Archiv/Kunde %1/").arg(c);
        QDir().mkpath(kunde);
        for (int r = 0; r < 10; ++r)
            for (const char* endung : {".pdf", ".xml", ".csv"}) {
                QFile f(kunde + QStringLiteral("1.%1.26").arg(r + 1) + QLatin1String(endung));
                if (f.open(QIODevice::WriteOnly)) f.write(pdf);
            }
    }
    auto job = FTPSynchronisierung::init();
    job->startTransfer(true, false, A::kLokal, quelle.k);
    job->warten(600s);
}

std::shared_ptr<FTPSynchronisierung> seitenjob() {
    auto job = FTPSynchronisierung::init();
    job->ftp().setNWiederholungenGet(5);
    job->ftp().setTimeout(20.0);
    return job;
}

void BM_ServerStirbtImDownload(benchmark::State& state) {
    FTPTestServer server;
    serverFuellen(server);
    for (auto _ : state) {
        if (!server.starten()) {
            state.SkipWithError("Server startet nicht");
            break;
        }
        Konfiguration ziel(server);
        auto job = seitenjob();
        job->startTransfer(true, true, A::kLokal, ziel.k);
        while (!job->fertig() && job->dateianzahlTransferiert() * 2 < job->dateianzahlGesamt())
            std::this_thread::sleep_for(1ms);
        // Killed while the run waits for the lock (it pauses for a waiter after each client
        // folder), so that it is surely in the middle.
        FTPClient sperre;
        sperre.setTimeout(30);
        sperre.lockAnfordern();
        server.stoppen();
        QElapsedTimer uhr;
        uhr.start();
        sperre.lockFreigeben();
        job->warten(600s);
        state.SetIterationTime(double(uhr.nsecsElapsed()) / 1e9);
        state.counters["dateien"] = job->dateianzahlTransferiert();
        state.counters["gesamt"] = job->dateianzahlGesamt();
        state.counters["fehlgeschlagen"] = job->synchronisierungFTPlokalAustausch() != 0;
    }
}
BENCHMARK(BM_ServerStirbtImDownload)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

void BM_ServerAus(benchmark::State& state) {
    FTPTestServer server;
    server.stoppen();
    for (auto _ : state) {
        Konfiguration ziel(server);
        auto job = seitenjob();
        QElapsedTimer uhr;
        uhr.start();
        job->startTransfer(true, true, A::OffeneBerichte, ziel.k);
        job->warten(600s);
        state.SetIterationTime(double(uhr.nsecsElapsed()) / 1e9);
        state.counters["fehlgeschlagen"] = job->synchronisierungFTPlokalAustausch() != 0;
    }
}
BENCHMARK(BM_ServerAus)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return ftpbenchmark::ausfuehren(argc, argv); }
