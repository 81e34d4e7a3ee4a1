// Upload and download of a whole configuration against an FTP server on loopback: a material
// catalogue of 100,000 articles in 5 groups, full master data, and an archive of 2,000 reports
// (PDF, XML, CSV each) in 100 client folders, with the open reports (6,051 files on the
// server). Each is compared with lftp's mirror on the same server in the same run
// (scripts/setup.sh installs lftp): the download into empty folders, the same download again
// with nothing changed, and the upload; each should take at most 1.2 times as long as lftp.
// VELMORA_SYNC_RUNDEN and VELMORA_SYNC_NOCHMAL_RUNDEN set the rounds; VELMORA_SYNC_KUNDEN the
// client folders (100; 2 is the tablets' tree of one office, 171 files, 32 about 2,000 files)
// and VELMORA_SYNC_RUHE the seconds between full runs (61). VELMORA_SYNC_SERVER chooses the
// server: pyftpdlib (the default), or vsftpd (the guide's lines), proftpd or pure-ftpd as
// offices run them (tests/support/FTPServerprogramm; as root). VELMORA_SYNC_TLS=1 runs all of it
// against the server offering explicit TLS (pyftpdlib: TLS 1.3; the others at their defaults),
// with a self-signed certificate: this program pins its key on first contact, lftp is told to
// require TLS on both channels without checking the certificate. bench/synchronisierung.sh
// runs it against every server, on loopback or over an emulated office line. Beside the times,
// the CPU seconds (user and system) of a run: this process's during its own runs, lftp's as a
// child's (medians; Velmora_cpu_s, lftp_cpu_s, cpu_s), and the files the server sent in one of
// this program's download runs (Server_RETR, from the server's log; VELMORA_SYNC_SERVERLOG
// keeps that log), the control connections it opened (Velmora_neue_Verbindungen) and, in the
// label, which connection read how many files in each run (pure-ftpd's log names only
// connections that read files). The unchanged download starts from the targets the download before
// it filled, when it ran.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>
#include <thread>
#include <vector>

#include "FTPBenchmarklauf.h"
#include "Prozess.h"
#include "files/Adressbuch.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPServerprogramm.h"
#include "support/FTPTestServer.h"
#include "support/Synchronisierungsbestand.h"
#include "support/Testzertifikate.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"
#include "transfer/FTPVerbindung.h"

namespace {

int kunden() {
    return qEnvironmentVariableIsSet("VELMORA_SYNC_KUNDEN")
               ? qEnvironmentVariableIntValue("VELMORA_SYNC_KUNDEN")
               : 100;
}

// Whether the server offers TLS (VELMORA_SYNC_TLS=1).
bool tls() { return qEnvironmentVariableIntValue("VELMORA_SYNC_TLS") == 1; }

// The server of the run: pyftpdlib, or one of the servers offices run.
struct Server {
    std::unique_ptr<FTPTestServer> pyftpdlib;
    std::unique_ptr<FTPServerprogramm> programm;

    Server(const QString& dir) {
        const QString name = qEnvironmentVariable("VELMORA_SYNC_SERVER");
        for (const auto art : {FTPServerprogramm::Art::Vsftpd, FTPServerprogramm::Art::Proftpd,
                               FTPServerprogramm::Art::Pureftpd}) {
            if (name != FTPServerprogramm::name(art)) continue;
            const QString hindernis = FTPServerprogramm::hindernis(art);
            if (!hindernis.isEmpty()) qFatal("%s", qPrintable(hindernis));
            programm = FTPServerprogramm::erzeugen(art, tls());
            // On an emulated office line (bench/synchronisierung.sh sets it up): the server in
            // the line's namespace, at its far end.
            if (qEnvironmentVariableIsSet("VELMORA_SYNC_NAMENSRAUM"))
                programm->setLeitung(qEnvironmentVariable("VELMORA_SYNC_NAMENSRAUM"),
                                     qEnvironmentVariable("VELMORA_SYNC_ADRESSE"));
            if (!programm->starten()) qFatal("%s", qPrintable(programm->fehlerbericht()));
            return;
        }
        if (!name.isEmpty() && name != QLatin1String("pyftpdlib"))
            qFatal("VELMORA_SYNC_SERVER: pyftpdlib, vsftpd, proftpd oder pure-ftpd");
        if (qEnvironmentVariableIsSet("VELMORA_SYNC_NAMENSRAUM"))
            qFatal("Über die Büroleitung nur vsftpd, proftpd oder pure-ftpd");
        pyftpdlib = std::make_unique<FTPTestServer>();
        if (tls()) {
            // The same server, restarted with TLS on its port and folder.
            const auto paar = Testzertifikate::selbstsigniert(dir, QStringLiteral("server"));
            pyftpdlib->stoppen();
            if (paar)
                pyftpdlib->setTLS(FTPTestServer::TLS::TLS13, paar->zertifikat, paar->schluessel);
            if (!paar || !pyftpdlib->starten()) qFatal("TLS-Server startet nicht");
        }
    }
    QString adresse() const { return programm ? programm->adresse() : pyftpdlib->adresse(); }
    QString user() const { return programm ? programm->user() : FTPTestServer::kUser; }
    QString passwd() const { return programm ? programm->passwd() : FTPTestServer::kPasswd; }
    QString wurzel() const { return programm ? programm->wurzel() : pyftpdlib->wurzel(); }
    QString name() const {
        return (programm ? FTPServerprogramm::name(programm->art()) : QStringLiteral("pyftpdlib")) +
               (tls() ? QStringLiteral(" TLS") : QStringLiteral(" Klartext"));
    }
    // The files the server sent so far, as its log tells (pure-ftpd: its transfer log's
    // "GET" lines); -1 for pyftpdlib.
    int abrufe() const {
        if (!programm) return -1;
        return programm->abrufe();
    }
    // The files each control connection read so far (the server's log tells which connection
    // read which file).
    QList<int> abrufeJeVerbindung() const {
        QList<int> anzahl;
        for (const QStringList& namen :
             programm ? programm->abrufeJeVerbindung() : pyftpdlib->abrufeJeVerbindung())
            anzahl.append(int(namen.size()));
        return anzahl;
    }
    // Keeps the server's log so far at the path VELMORA_SYNC_SERVERLOG names (its own folder
    // goes with the server).
    void protokollSichern() const {
        const QString pfad = qEnvironmentVariable("VELMORA_SYNC_SERVERLOG");
        if (pfad.isEmpty() || !programm) return;
        QFile f(pfad);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(programm->protokoll());
    }
    // Against a TLS server: whether a login or a file crossed in clear so far (pyftpdlib's log
    // tells).
    bool klartext() const {
        return tls() && pyftpdlib &&
               pyftpdlib->klartextAnmeldungen() + pyftpdlib->klartextDaten() > 0;
    }
};

void zugang(Applikationskonfiguration& k, const Server& server) {
    auto s = k.datenmodell()->server();
    s->setSynchronisierungFTPlokal(server.adresse());
    s->setSynchronisierungFTPlokalUser(server.user());
    s->setSynchronisierungFTPlokalPasswd(server.passwd());
}

struct Umgebung {
    QTemporaryDir dir;
    Server server{dir.path()};
    std::shared_ptr<Applikationskonfiguration> quelle = Applikationskonfiguration::init();
    std::shared_ptr<Applikationskonfiguration> ziel = Applikationskonfiguration::init();

    Umgebung() {
        for (const auto& [k, name] : {std::pair{quelle, "Quelle"}, std::pair{ziel, "Ziel"}}) {
            k->setName(QLatin1String(name));
            k->setApplikationsname(RessourcenManager::man()->applikationen().value(0));
            k->setPfad(dir.path() + QLatin1Char('/') + QLatin1String(name));
            QDir().mkpath(k->pfad());
            zugang(*k, server);
        }
        Synchronisierungsbestand::fuellen(*quelle->datenmodell(), quelle->pfad(), kunden());
        quelle->datenmodellApplikationSpeichern();
    }
    // Empties the server's folder (the folder itself belongs to the server's account).
    void serverLeeren() {
        const QDir wurzel(server.wurzel());
        for (const QFileInfo& eintrag :
             wurzel.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (eintrag.isDir())
                QDir(eintrag.filePath()).removeRecursively();
            else
                QFile::remove(eintrag.filePath());
        }
    }
};

// Runs one lftp mirror command against the server; true when it succeeded. Against the TLS
// server lftp requires TLS on the control and the data channel (its certificate is the test's
// own).
bool lftpSpiegeln(const QString& lftp, const Server& server, const QString& befehl) {
    const QString schutz = tls() ? QStringLiteral(
                                       "set ftp:ssl-force true; "
                                       "set ftp:ssl-protect-data true; "
                                       "set ssl:verify-certificate no; ")
                                 : QString();
    QProcess p;
    p.start(lftp, {QStringLiteral("-u"), server.user() + QLatin1Char(',') + server.passwd(),
                   QStringLiteral("-e"),
                   schutz + QStringLiteral("set ftp:passive-mode on; %1; quit").arg(befehl),
                   server.adresse()});
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

bool klartext() { return umgebung().server.klartext(); }

// The server binds a fresh passive port for every file, and the thousands of them a full run
// leaves in TIME_WAIT for a minute can exhaust the loopback's ports for the next full run:
// each full run starts a minute after the one before (for both sides alike).
std::optional<std::chrono::steady_clock::time_point> letzterVollerLauf;
void ruhe() {
    if (letzterVollerLauf)
        std::this_thread::sleep_until(
            *letzterVollerLauf +
            std::chrono::seconds(qEnvironmentVariableIsSet("VELMORA_SYNC_RUHE")
                                     ? qEnvironmentVariableIntValue("VELMORA_SYNC_RUHE")
                                     : 61));
}
void vollerLaufVorbei() { letzterVollerLauf = std::chrono::steady_clock::now(); }

// Rounds of a comparison: the environment variable, else the default.
int runden(const char* variable, int vorgabe) {
    const int n = qEnvironmentVariableIntValue(variable);
    return n > 0 ? n : vorgabe;
}

// The server as this program's upload leaves it: what every download reads.
void serverBefuellen() {
    static bool befuellt = false;
    if (befuellt) return;
    Umgebung& u = umgebung();
    u.serverLeeren();
    ruhe();
    FTPSynchronisierung job;
    job.startTransfer(true, false, FTPServerablage::kLokal, u.quelle);
    job.warten(std::chrono::hours(1));
    vollerLaufVorbei();
    befuellt = job.synchronisierungFTPlokalAustausch() == 0;
}

qsizetype dateienUnter(const QString& ordner) {
    qsizetype n = 0;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

// A download's target: a configuration of its own (its own folder and its own kept state of
// what was fetched) and lftp's folder, both empty.
struct Ziel {
    std::shared_ptr<Applikationskonfiguration> k = Applikationskonfiguration::init();
    QString lftpOrdner;
    explicit Ziel(int nummer) {
        Umgebung& u = umgebung();
        const QString name = QStringLiteral("Ziel%1").arg(nummer);
        k->setName(name);
        k->setApplikationsname(RessourcenManager::man()->applikationen().value(0));
        k->setPfad(u.dir.path() + QLatin1Char('/') + name);
        QDir().mkpath(k->pfad());
        zugang(*k, u.server);
        lftpOrdner = u.dir.path() + QStringLiteral("/lftp%1").arg(nummer);
    }
    ~Ziel() {
        QDir(k->pfad()).removeRecursively();
        QDir(lftpOrdner).removeRecursively();
    }
};

// One side of a comparison; wall time in milliseconds, negative when it failed.
struct Seiten {
    QString lftp = QStandardPaths::findExecutable(QStringLiteral("lftp"));
    FTPSynchronisierung job;
    QString fehler;
    // CPU seconds (user and system) of each side's runs.
    std::vector<double> velmoraCpu, lftpCpu;
    // The files the server sent in each of this program's runs (its log tells).
    std::vector<double> velmoraAbrufe;
    // Per run: the control connections this program opened, and how many files each
    // connection read (the server's log).
    std::vector<double> velmoraVerbindungen;
    std::vector<QList<int>> abrufeJeVerbindung;

    double velmora(const Ziel& z) {
        const int abrufe = umgebung().server.abrufe();
        const QList<int> vorher = umgebung().server.abrufeJeVerbindung();
        const long verbindungen = FTPVerbindung::angelegteVerbindungen();
        QElapsedTimer uhr;
        uhr.start();
        const double cpu = prozess::cpuSekunden(RUSAGE_SELF);
        job.startTransfer(true, true, FTPServerablage::kLokal, z.k);
        job.warten(std::chrono::hours(1));
        const double ms = uhr.nsecsElapsed() / 1e6;
        velmoraCpu.push_back(prozess::cpuSekunden(RUSAGE_SELF) - cpu);
        velmoraAbrufe.push_back(umgebung().server.abrufe() - abrufe);
        velmoraVerbindungen.push_back(
            double(FTPVerbindung::angelegteVerbindungen() - verbindungen));
        const QList<int> nachher = umgebung().server.abrufeJeVerbindung();
        QList<int> lauf;
        for (qsizetype i = 0; i < nachher.size(); ++i) {
            // Connections of this run: new ones (even without a file), and older ones that
            // read files in it.
            const int n = nachher.at(i) - vorher.value(i);
            if (i >= vorher.size() || n > 0) lauf.append(n);
        }
        abrufeJeVerbindung.push_back(lauf);
        if (klartext()) {
            fehler = QStringLiteral("unverschlüsselt übertragen");
            return -1;
        }
        if (job.synchronisierungFTPlokalAustausch() == 0) return ms;
        fehler = job.fehler().join(QLatin1Char(' '));
        return -1;
    }
    double lftpMirror(const Ziel& z) {
        QElapsedTimer uhr;
        uhr.start();
        const double cpu = prozess::cpuSekunden(RUSAGE_CHILDREN);
        const bool ok = lftpSpiegeln(lftp, umgebung().server,
                                     QStringLiteral("mirror Velmora \"%1\"").arg(z.lftpOrdner));
        const double ms = uhr.nsecsElapsed() / 1e6;
        lftpCpu.push_back(prozess::cpuSekunden(RUSAGE_CHILDREN) - cpu);
        if (ok) return ms;
        fehler = QStringLiteral("lftp");
        return -1;
    }
};

void vergleichMelden(benchmark::State& state, const std::vector<double>& v,
                     const std::vector<double>& l, const Seiten& seiten, const Ziel& ziel) {
    const double vm = prozess::median(v), lm = prozess::median(l);
    state.SetIterationTime(vm / 1000);
    state.counters["Velmora_ms"] = vm;
    state.counters["lftp_ms"] = lm;
    state.counters["Verhaeltnis"] = vm / lm;
    state.counters["Velmora_max"] = *std::max_element(v.begin(), v.end()) / lm;
    state.counters["Runden"] = double(v.size());
    state.counters["Dateien"] = seiten.job.dateianzahlTransferiert();
    state.counters["lftp_Dateien"] = double(dateienUnter(ziel.lftpOrdner));
    state.counters["Velmora_cpu_s"] = prozess::median(seiten.velmoraCpu);
    state.counters["lftp_cpu_s"] = prozess::median(seiten.lftpCpu);
    state.counters["Server_RETR"] = prozess::median(seiten.velmoraAbrufe);
    state.counters["Velmora_neue_Verbindungen"] = prozess::median(seiten.velmoraVerbindungen);
    // Which control connection read how many files, per run ("RETR je Verbindung": one run's
    // connections joined by "+", runs by "/"); a connection that read nothing shows as 0.
    QStringList laeufe;
    for (const QList<int>& lauf : seiten.abrufeJeVerbindung) {
        QStringList teile;
        for (const int n : lauf) teile.append(QString::number(n));
        laeufe.append(teile.join(u'+'));
    }
    state.SetLabel(QString(umgebung().server.name() + QStringLiteral(", RETR je Verbindung ") +
                           laeufe.join(u'/'))
                       .toStdString());
    umgebung().server.protokollSichern();
}

// The targets the last download filled (this program's and lftp's), for the unchanged
// download that follows it in the same run.
std::unique_ptr<Ziel>& geladenesZiel() {
    static std::unique_ptr<Ziel> ziel;
    return ziel;
}

// The whole configuration downloaded into empty folders (ours: a configuration that never
// fetched anything, so nothing is skipped) against `lftp mirror` of the same server folder
// into an empty folder, in turn (the order alternating), medians of the rounds; target: at
// most 1.2 times lftp.
void BM_DownloadGegenLftp(benchmark::State& state) {
    Seiten seiten;
    if (seiten.lftp.isEmpty()) {
        state.SkipWithError("lftp fehlt (scripts/setup.sh installiert es)");
        return;
    }
    serverBefuellen();
    static int nummer = 0;
    for (auto _ : state) {
        std::vector<double> v, l;
        std::unique_ptr<Ziel> letztes;
        for (int r = 0; r < runden("VELMORA_SYNC_RUNDEN", 3); ++r) {
            letztes.reset();
            letztes = std::make_unique<Ziel>(++nummer);
            for (int seite = 0; seite < 2; ++seite) {
                const bool velmoraZuerst = r % 2 == 0;
                ruhe();
                const double ms = (seite == 0) == velmoraZuerst ? seiten.velmora(*letztes)
                                                                : seiten.lftpMirror(*letztes);
                vollerLaufVorbei();
                if (ms < 0) {
                    state.SkipWithError(seiten.fehler.toUtf8().constData());
                    return;
                }
                ((seite == 0) == velmoraZuerst ? v : l).push_back(ms);
            }
        }
        vergleichMelden(state, v, l, seiten, *letztes);
        geladenesZiel() = std::move(letztes);
    }
}

// The same download again with nothing changed on the server, against lftp mirroring the
// server into a folder that holds it already (it compares sizes and times as well), in turn
// (the order alternating), medians; target: at most 1.2 times lftp.
void BM_DownloadNochmalGegenLftp(benchmark::State& state) {
    Seiten seiten;
    if (seiten.lftp.isEmpty()) {
        state.SkipWithError("lftp fehlt (scripts/setup.sh installiert es)");
        return;
    }
    serverBefuellen();
    // The targets of the download before it in this run, else both filled here first. Server
    // times within two seconds of now are never trusted; the rests let them age.
    std::unique_ptr<Ziel> gehalten = std::move(geladenesZiel());
    if (!gehalten) {
        gehalten = std::make_unique<Ziel>(1000);
        for (int seite = 0; seite < 2; ++seite) {
            ruhe();
            const double ms = seite == 0 ? seiten.velmora(*gehalten) : seiten.lftpMirror(*gehalten);
            vollerLaufVorbei();
            if (ms < 0) {
                state.SkipWithError(("erster Lauf: " + seiten.fehler).toUtf8().constData());
                return;
            }
        }
        seiten.velmoraCpu.clear();
        seiten.lftpCpu.clear();
        seiten.velmoraAbrufe.clear();
        seiten.velmoraVerbindungen.clear();
        seiten.abrufeJeVerbindung.clear();
    }
    const Ziel& ziel = *gehalten;
    for (auto _ : state) {
        std::vector<double> v, l;
        for (int r = 0; r < runden("VELMORA_SYNC_NOCHMAL_RUNDEN", 7); ++r) {
            const bool velmoraZuerst = r % 2 == 0;
            for (int seite = 0; seite < 2; ++seite) {
                const double ms =
                    (seite == 0) == velmoraZuerst ? seiten.velmora(ziel) : seiten.lftpMirror(ziel);
                if (ms < 0) {
                    state.SkipWithError(seiten.fehler.toUtf8().constData());
                    return;
                }
                ((seite == 0) == velmoraZuerst ? v : l).push_back(ms);
            }
        }
        vergleichMelden(state, v, l, seiten, ziel);
    }
}

void BM_Upload(benchmark::State& state) {
    Umgebung& u = umgebung();
    FTPSynchronisierung job;
    std::vector<double> cpu;
    for (auto _ : state) {
        state.PauseTiming();
        u.serverLeeren();
        ruhe();
        state.ResumeTiming();
        const double vorher = prozess::cpuSekunden(RUSAGE_SELF);
        job.startTransfer(true, false, FTPServerablage::kLokal, u.quelle);
        job.warten(std::chrono::hours(1));
        state.PauseTiming();
        cpu.push_back(prozess::cpuSekunden(RUSAGE_SELF) - vorher);
        vollerLaufVorbei();
        state.ResumeTiming();
        // The loop must end at an error (the next round's pause would stop the benchmark).
        if (klartext()) {
            state.SkipWithError("unverschlüsselt übertragen");
            break;
        }
        if (job.synchronisierungFTPlokalAustausch() != 0) {
            state.SkipWithError(job.fehler().join(QLatin1Char('\n')).toUtf8().constData());
            break;
        }
    }
    state.counters["Dateien"] = job.dateianzahlTransferiert();
    state.counters["cpu_s"] = prozess::median(cpu);
    state.SetLabel(umgebung().server.name().toStdString());
    umgebung().server.protokollSichern();
}

// lftp's upload of the same folder (`mirror -R`), the peer of BM_Upload.
void BM_LftpMirror(benchmark::State& state) {
    Umgebung& u = umgebung();
    const QString lftp = QStandardPaths::findExecutable(QStringLiteral("lftp"));
    if (lftp.isEmpty()) {
        state.SkipWithError("lftp fehlt (scripts/setup.sh installiert es)");
        return;
    }
    std::vector<double> cpu;
    for (auto _ : state) {
        state.PauseTiming();
        u.serverLeeren();
        ruhe();
        state.ResumeTiming();
        const double vorher = prozess::cpuSekunden(RUSAGE_CHILDREN);
        const bool ok = lftpSpiegeln(
            lftp, u.server, QStringLiteral("mirror -R \"%1\" Velmora").arg(u.quelle->pfad()));
        state.PauseTiming();
        cpu.push_back(prozess::cpuSekunden(RUSAGE_CHILDREN) - vorher);
        vollerLaufVorbei();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("lftp");
            break;
        }
    }
    state.counters["cpu_s"] = prozess::median(cpu);
    state.SetLabel(umgebung().server.name().toStdString());
    umgebung().server.protokollSichern();
}

BENCHMARK(BM_DownloadGegenLftp)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_DownloadNochmalGegenLftp)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_Upload)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_LftpMirror)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return ftpbenchmark::ausfuehren(argc, argv); }
