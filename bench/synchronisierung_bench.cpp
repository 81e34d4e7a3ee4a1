// Upload and download of a whole configuration against a pyftpdlib server on loopback: a
// material catalogue of 100,000 articles in 5 groups, full master data, and an archive of
// 2,000 reports (PDF, XML, CSV each) in 100 client folders, with the open reports.
// BM_LftpMirror uploads the same folder with `lftp -e "mirror -R"` (run
// bench/synchronisierung.sh, which installs lftp); the upload should take at most 1.2 times
// as long.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <thread>
#include <vector>

#include "Prozess.h"
#include "Stammdatenfuellung.h"
#include "files/Adressbuch.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "platform/Speicherverwaltung.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

namespace {

using stammdaten::tabelle;
using stammdaten::Zeilen;

void fuellen(DatenmodellApplikation& m, const QString& ordner) {
    m.setDateinamenkonventionTextbausteine(1);
    QStringList namen;
    QList<Zeilenspeicher> gruppen;
    for (int g = 0; g < 5; ++g) {
        namen.append(g == 0 ? QStringLiteral("Standard") : QStringLiteral("Gruppe %1").arg(g));
        gruppen.append(tabelle(QStringLiteral("Kupferrohr %1 mm").arg(g), 20000, 6));
    }
    m.material()->setMaterialauswahlGruppen(namen);
    m.material()->setMaterialauswahl(gruppen);
    stammdaten::fuellen(m, 20);

    // 2,000 archived reports in 100 client folders.
    QByteArray pdf(30000, '\0');
    for (char& c : pdf) c = char(QRandomGenerator::global()->bounded(256));
    const QByteArray xml =
        QByteArray("<stundenbericht>") + QByteArray(4000, 'x') + "</stundenbericht>";
    const QByteArray csv(1500, 'c');
    for (int k = 0; k < 100; ++k) {
        const QString kunde = ordner + QStringLiteral("/Archiv/Kunde %1 GmbH/").arg(k);
        QDir().mkpath(kunde);
        for (int r = 0; r < 20; ++r) {
            const QString basis = kunde + QStringLiteral("1.%1.26_%2").arg(1 + r % 12).arg(r);
            for (const auto& [endung, daten] :
                 {std::pair{".NV.pdf", pdf}, std::pair{".xml", xml}, std::pair{".csv", csv}}) {
                QFile f(basis + QLatin1String(endung));
                if (f.open(QIODevice::WriteOnly)) f.write(daten);
            }
        }
    }
}

struct Umgebung {
    QTemporaryDir dir;
    FTPTestServer server;
    std::shared_ptr<Applikationskonfiguration> quelle = Applikationskonfiguration::init();
    std::shared_ptr<Applikationskonfiguration> ziel = Applikationskonfiguration::init();

    Umgebung() {
        for (const auto& [k, name] : {std::pair{quelle, "Quelle"}, std::pair{ziel, "Ziel"}}) {
            k->setName(QLatin1String(name));
            k->setApplikationsname(RessourcenManager::man()->applikationen().value(0));
            k->setPfad(dir.path() + QLatin1Char('/') + QLatin1String(name));
            QDir().mkpath(k->pfad());
            auto s = k->datenmodell()->server();
            s->setSynchronisierungFTPlokal(server.adresse());
            s->setSynchronisierungFTPlokalUser(FTPTestServer::kUser);
            s->setSynchronisierungFTPlokalPasswd(FTPTestServer::kPasswd);
        }
        fuellen(*quelle->datenmodell(), quelle->pfad());
        quelle->datenmodellApplikationSpeichern();
    }
    void serverLeeren() {
        QDir(server.wurzel()).removeRecursively();
        QDir().mkpath(server.wurzel());
    }
};

// Runs one lftp mirror command against the server; true when it succeeded.
bool lftpSpiegeln(const QString& lftp, const QString& adresse, const QString& befehl) {
    QProcess p;
    p.start(lftp,
            {QStringLiteral("-u"), FTPTestServer::kUser + QLatin1Char(',') + FTPTestServer::kPasswd,
             QStringLiteral("-e"), QStringLiteral("set ftp:passive-mode on; %1; quit").arg(befehl),
             adresse});
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

void lauf(benchmark::State& state, bool download) {
    Umgebung& u = umgebung();
    FTPSynchronisierung job;
    if (download) {
        // What the download reads: the server as this program's upload leaves it.
        u.serverLeeren();
        job.startTransfer(true, false, FTPServerablage::kLokal, u.quelle);
        job.warten(std::chrono::hours(1));
    }
    for (auto _ : state) {
        if (!download) {
            state.PauseTiming();
            u.serverLeeren();
            state.ResumeTiming();
        }
        job.startTransfer(true, download, FTPServerablage::kLokal, download ? u.ziel : u.quelle);
        job.warten(std::chrono::hours(1));
        if (job.synchronisierungFTPlokalAustausch() != 0)
            state.SkipWithError(job.fehler().join(QLatin1Char('\n')).toUtf8().constData());
    }
    state.counters["Dateien"] = job.dateianzahlTransferiert();
}

void BM_Upload(benchmark::State& state) { lauf(state, false); }
void BM_Download(benchmark::State& state) { lauf(state, true); }

void BM_LftpMirror(benchmark::State& state) {
    Umgebung& u = umgebung();
    const QString lftp = QStandardPaths::findExecutable(QStringLiteral("lftp"));
    if (lftp.isEmpty()) {
        state.SkipWithError("lftp fehlt (bench/synchronisierung.sh installiert es)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        u.serverLeeren();
        state.ResumeTiming();
        if (!lftpSpiegeln(lftp, u.server.adresse(),
                          QStringLiteral("mirror -R \"%1\" Velmora").arg(u.quelle->pfad())))
            state.SkipWithError("lftp");
    }
}

// The same download again with nothing changed on the server, against lftp mirroring the
// server into a folder that holds it already (it compares sizes and times as well), in turn;
// target: at most 1.2 times lftp.
void BM_DownloadNochmalGegenLftp(benchmark::State& state) {
    Umgebung& u = umgebung();
    const QString lftp = QStandardPaths::findExecutable(QStringLiteral("lftp"));
    if (lftp.isEmpty()) {
        state.SkipWithError("lftp fehlt (bench/synchronisierung.sh installiert es)");
        return;
    }
    u.serverLeeren();
    FTPSynchronisierung job;
    job.startTransfer(true, false, FTPServerablage::kLokal, u.quelle);
    job.warten(std::chrono::hours(1));
    // Server times within two seconds of now are never trusted: let them age first. The
    // server binds a fresh passive port for every file, and the thousands of them a full run
    // leaves in TIME_WAIT for a minute can exhaust the loopback's ports for the next full run:
    // each full run starts after that minute.
    const auto ruhe = [] { std::this_thread::sleep_for(std::chrono::seconds(61)); };
    ruhe();
    const QString spiegel = u.dir.path() + QStringLiteral("/lftp");
    const auto lftpLauf = [&] {
        QElapsedTimer uhr;
        uhr.start();
        return lftpSpiegeln(lftp, u.server.adresse(),
                            QStringLiteral("mirror Velmora \"%1\"").arg(spiegel))
                   ? uhr.nsecsElapsed() / 1e6
                   : -1.0;
    };
    const auto velmoraLauf = [&] {
        QElapsedTimer uhr;
        uhr.start();
        job.startTransfer(true, true, FTPServerablage::kLokal, u.ziel);
        job.warten(std::chrono::hours(1));
        return job.synchronisierungFTPlokalAustausch() == 0 ? uhr.nsecsElapsed() / 1e6 : -1.0;
    };
    // The first runs fetch everything (as every run did before); the measured ones find
    // nothing changed.
    const double ersterLftp = lftpLauf();
    ruhe();
    const double erster = velmoraLauf();
    if (ersterLftp < 0 || erster < 0) {
        const QString grund =
            ersterLftp < 0 ? QStringLiteral("lftp") : job.fehler().join(QLatin1Char(' '));
        state.SkipWithError(("erster Lauf: " + grund).toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        std::vector<double> v, l;
        for (int i = 0; i < 3; ++i) {
            v.push_back(velmoraLauf());
            l.push_back(lftpLauf());
        }
        const double vm = prozess::median(v), lm = prozess::median(l);
        state.SetIterationTime(vm / 1000);
        state.counters["Velmora_ms"] = vm;
        state.counters["lftp_ms"] = lm;
        state.counters["Verhaeltnis"] = vm / lm;
        state.counters["ErsterLauf_ms"] = erster;
        state.counters["ErsterLftp_ms"] = ersterLftp;
        state.counters["Dateien"] = job.dateianzahlTransferiert();
    }
}

BENCHMARK(BM_Upload)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_LftpMirror)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Download)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_DownloadNochmalGegenLftp)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    QTemporaryDir daten;
    qputenv("XDG_DATA_HOME", daten.path().toLocal8Bit());
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
