// The upload of the open reports alone against the tests' FTP server on loopback, at 200 and
// 2,000 open reports side by side in one run: the first upload (an empty server folder and
// records that know none of the reports) and the same upload again with nothing changed. What
// an upload does once per report must not grow with the number of reports. Targets: the first
// upload of 2,000 costs at most 1.5 times per report what that of 200 costs
// (Wachstum_je_Bericht), and its ratio to the unchanged upload is at most 1.5 times that ratio
// at 200 (Wachstum_Verhaeltnis). VELMORA_OFFENE_RUNDEN sets the rounds (3), medians.
// erster_Fortschritt<n>_ms: from the start of the first upload until the progress it shows (as
// the pages and the scheduler compute it, in whole percent) first leaves 0 %; target: within
// the first second at both sizes.
//
// BM_OffeneBerichteHerunterladen: the download of 200 and 2,000 open reports that an upload
// just put, into a configuration that knows none of them: erster_Fortschritt<n>_ms as above,
// laengster_Stillstand<n>_ms the longest time the shown percentage stood still, and
// uebernehmen<n>_ms the taking over of the result on the main thread after the end.
//
// BM_Vormerken: the uploads' journal step alone, one put's entry added to the journal of an
// upload of that many reports that has put half of them.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <thread>
#include <vector>

#include "FTPBenchmarklauf.h"
#include "Prozess.h"
#include "files/OffeneBerichteVermerke.h"
#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtsliste.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

namespace {

int runden() {
    const int n = qEnvironmentVariableIntValue("VELMORA_OFFENE_RUNDEN");
    return n > 0 ? n : 3;
}

FTPTestServer& server() {
    static FTPTestServer s;
    return s;
}

// A configuration of its own (its own folders, so its own records and journal) with that
// many open reports, saved.
std::shared_ptr<Applikationskonfiguration> konfiguration(const QTemporaryDir& dir, int berichte) {
    static int nummer = 0;
    auto k = Applikationskonfiguration::init();
    const QString name = QStringLiteral("Offen%1").arg(++nummer);
    k->setName(name);
    k->setApplikationsname(RessourcenManager::man()->applikationen().value(0));
    k->setPfad(dir.path() + QLatin1Char('/') + name);
    QDir().mkpath(k->pfad());
    auto s = k->datenmodell()->server();
    s->setSynchronisierungFTPlokal(server().adresse());
    s->setSynchronisierungFTPlokalUser(FTPTestServer::kUser);
    s->setSynchronisierungFTPlokalPasswd(FTPTestServer::kPasswd);
    QList<std::shared_ptr<Stundenbericht>> liste;
    for (int i = 0; i < berichte; ++i) {
        auto b = std::make_shared<Stundenbericht>();
        b->setBerichtNrAktuell(QStringLiteral("2026-%1").arg(i, 5, 10, QLatin1Char('0')));
        b->setArbeiten(
            QStringLiteral("Heizung gewartet, Brenner gereinigt, Abgas gemessen %1").arg(i));
        liste.append(b);
    }
    k->datenmodell()->stundenberichte()->setListe(liste);
    k->datenmodell()->setAktuellerBericht(liste.value(0));
    k->datenmodellApplikationSpeichern();
    return k;
}

// One upload of the open reports as the owner runs it (saved just before); its wall time in
// milliseconds, negative when it failed. fortschritt: the milliseconds until the progress
// first showed 1 % or more (looked at every millisecond, as a timer would).
double hochladen(const std::shared_ptr<Applikationskonfiguration>& k, QString& fehler,
                 double* fortschritt = nullptr) {
    k->datenmodellApplikationSpeichern();
    FTPSynchronisierung job;
    QElapsedTimer uhr;
    uhr.start();
    job.startTransfer(true, false, FTPServerablage::OffeneBerichte, k);
    if (fortschritt) {
        *fortschritt = -1;
        while (!job.warten(std::chrono::milliseconds(1))) {
            const qint64 gesamt = job.dateianzahlGesamt();
            if (gesamt > 0 && job.dateianzahlTransferiert() * 100 / gesamt >= 1) {
                *fortschritt = uhr.nsecsElapsed() / 1e6;
                break;
            }
        }
    }
    job.warten(std::chrono::hours(1));
    const double ms = uhr.nsecsElapsed() / 1e6;
    job.ergebnisUebernehmen();
    if (job.synchronisierungFTPlokalAustausch() == 0) return ms;
    fehler = job.fehler().join(QLatin1Char(' '));
    return -1;
}

// Samples a running job every millisecond: when its shown percentage first left 0 %, and the
// longest time it stood still.
struct Fortschrittsverlauf {
    double erster = -1;
    double laengsterStillstand = 0;

    void verfolgen(const FTPSynchronisierung& job, const QElapsedTimer& uhr) {
        qint64 zuletzt = -1;
        double seit = 0;
        while (!job.warten(std::chrono::milliseconds(1))) {
            const qint64 gesamt = job.dateianzahlGesamt();
            const qint64 prozent = gesamt > 0 ? job.dateianzahlTransferiert() * 100 / gesamt : 0;
            const double jetzt = uhr.nsecsElapsed() / 1e6;
            if (prozent >= 1 && erster < 0) erster = jetzt;
            if (prozent != zuletzt) {
                laengsterStillstand = std::max(laengsterStillstand, jetzt - seit);
                zuletzt = prozent;
                seit = jetzt;
            }
        }
        laengsterStillstand = std::max(laengsterStillstand, uhr.nsecsElapsed() / 1e6 - seit);
    }
};

struct Messung {
    double erst = 0;
    double unveraendert = 0;
    double fortschritt = 0;
};

void BM_OffeneBerichteHochladen(benchmark::State& state) {
    const std::vector<int> groessen{200, 2000};
    for (auto _ : state) {
        std::vector<std::vector<double>> erst(groessen.size()), unveraendert(groessen.size()),
            fortschritt(groessen.size());
        for (int r = 0; r < runden(); ++r) {
            for (size_t g = 0; g < groessen.size(); ++g) {
                QTemporaryDir dir;
                QDir(server().wurzel()).removeRecursively();
                QDir().mkpath(server().wurzel());
                const auto k = konfiguration(dir, groessen[g]);
                QString fehler;
                double f = -1;
                const double e = hochladen(k, fehler, &f);
                const double u = e < 0 ? -1 : hochladen(k, fehler);
                if (e < 0 || u < 0) {
                    state.SkipWithError(fehler.toUtf8().constData());
                    return;
                }
                erst[g].push_back(e);
                unveraendert[g].push_back(u);
                // A run that ended before showing 1 % counts with its whole time.
                fortschritt[g].push_back(f < 0 ? e : f);
                // The puts' passive ports leave TIME_WAIT behind; a short rest between uploads.
                std::this_thread::sleep_for(std::chrono::seconds(2));
            }
        }
        std::vector<Messung> m;
        for (size_t g = 0; g < groessen.size(); ++g) {
            m.push_back({prozess::median(erst[g]), prozess::median(unveraendert[g]),
                         prozess::median(fortschritt[g])});
            const std::string n = std::to_string(groessen[g]);
            state.counters["erster_Fortschritt" + n + "_ms"] = m[g].fortschritt;
            state.counters["erst" + n + "_ms"] = m[g].erst;
            state.counters["erst" + n + "_ms_je_Bericht"] = m[g].erst / groessen[g];
            state.counters["unveraendert" + n + "_ms"] = m[g].unveraendert;
            state.counters["unveraendert" + n + "_ms_je_Bericht"] = m[g].unveraendert / groessen[g];
            state.counters["Verhaeltnis" + n] = m[g].erst / m[g].unveraendert;
        }
        state.counters["Wachstum_je_Bericht"] =
            (m[1].erst / groessen[1]) / (m[0].erst / groessen[0]);
        state.counters["Wachstum_Verhaeltnis"] =
            (m[1].erst / m[1].unveraendert) / (m[0].erst / m[0].unveraendert);
        state.counters["Runden"] = runden();
        state.SetIterationTime((m[0].erst + m[1].erst) / 1000);
    }
}

void BM_OffeneBerichteHerunterladen(benchmark::State& state) {
    const std::vector<int> groessen{200, 2000};
    for (auto _ : state) {
        std::vector<std::vector<double>> erster(groessen.size()), still(groessen.size()),
            uebernehmen(groessen.size());
        for (int r = 0; r < runden(); ++r) {
            for (size_t g = 0; g < groessen.size(); ++g) {
                QTemporaryDir dir;
                QDir(server().wurzel()).removeRecursively();
                QDir().mkpath(server().wurzel());
                QString fehler;
                if (hochladen(konfiguration(dir, groessen[g]), fehler) < 0) {
                    state.SkipWithError(fehler.toUtf8().constData());
                    return;
                }
                std::this_thread::sleep_for(std::chrono::seconds(2));
                const auto ziel = konfiguration(dir, 0);
                FTPSynchronisierung job;
                QElapsedTimer uhr;
                uhr.start();
                job.startTransfer(true, true, FTPServerablage::OffeneBerichte, ziel);
                Fortschrittsverlauf verlauf;
                verlauf.verfolgen(job, uhr);
                const double ende = uhr.nsecsElapsed() / 1e6;
                QElapsedTimer u;
                u.start();
                job.ergebnisUebernehmen();
                if (job.synchronisierungFTPlokalAustausch() != 0 ||
                    ziel->datenmodell()->stundenberichte()->liste().size() < groessen[g]) {
                    state.SkipWithError(job.fehler().join(QLatin1Char(' ')).toUtf8().constData());
                    return;
                }
                uebernehmen[g].push_back(u.nsecsElapsed() / 1e6);
                erster[g].push_back(verlauf.erster < 0 ? ende : verlauf.erster);
                still[g].push_back(verlauf.laengsterStillstand);
                std::this_thread::sleep_for(std::chrono::seconds(2));
            }
        }
        for (size_t g = 0; g < groessen.size(); ++g) {
            const std::string n = std::to_string(groessen[g]);
            state.counters["erster_Fortschritt" + n + "_ms"] = prozess::median(erster[g]);
            state.counters["laengster_Stillstand" + n + "_ms"] = prozess::median(still[g]);
            state.counters["uebernehmen" + n + "_ms"] = prozess::median(uebernehmen[g]);
        }
        state.SetIterationTime(prozess::median(erster.back()) / 1000);
    }
}

// The journal of an upload of range(0) reports that has put half of them: all intents, the
// entries of the first half's puts; each iteration records one more put.
void BM_Vormerken(benchmark::State& state) {
    const int n = int(state.range(0));
    QTemporaryDir dir;
    const QString schluessel = QStringLiteral("tester@ftp://127.0.0.1/Velmora/OffeneBerichte/");
    QList<OffeneBerichteVermerke::Vormerkung> absichten;
    for (int i = 0; i < n; ++i) {
        const QByteArray summe = OffeneBerichteVermerke::pruefsumme(QByteArray::number(i));
        absichten.append(
            {schluessel, QStringLiteral("2026-%1.xml").arg(i, 5, 10, QLatin1Char('0')), summe});
    }
    const auto gesetzt = [&](int i) {
        OffeneBerichteVermerke::Vormerkung v = absichten.at(i % n);
        v.stand = {OffeneBerichteVermerke::pruefsumme("mit" + v.summe),
                   OffeneBerichteVermerke::pruefsumme("ohne" + v.summe)};
        v.datum = QDateTime(QDate(2026, 12, 16), QTime(9, 0));
        return v;
    };
    OffeneBerichteVermerke::vormerken(dir.path(), absichten);
    for (int i = 0; i < n / 2; ++i) OffeneBerichteVermerke::vormerken(dir.path(), {gesetzt(i)});
    int i = n / 2;
    for (auto _ : state)
        if (!OffeneBerichteVermerke::vormerken(dir.path(), {gesetzt(i++)}))
            state.SkipWithError("nicht vorgemerkt");
    state.counters["Eintraege"] = n;
}

BENCHMARK(BM_OffeneBerichteHochladen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_OffeneBerichteHerunterladen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_Vormerken)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) { return ftpbenchmark::ausfuehren(argc, argv); }
