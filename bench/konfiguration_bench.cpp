// Loads and saves a whole configuration whose material catalogue holds 100,000 articles in
// 5 groups, with full master data (employees, executed work, free-text materials, travel
// allowances, 16 selection lists, address book, logo, open reports and work orders).
//
// Baseline: the same table files read by the table reader alone, keeping the rows read
// like the load does (the rows of the previous pass are released when a table is read
// again), so both sides have the same allocation pattern. BM_LadenGegenTabellen takes
// both in turn in this process, BM_FrischLadenGegenTabellen in fresh processes (this
// program again, with --frisch), which also report their peak memory above the process
// before the load ("Spitze_MiB") and what the load still holds after it ("Gehalten_MiB",
// all resident memory, the pages of libraries it touched included). Targets: the load at
// most 1.5 times the tables alone, and the memory it holds at most 3 times the table
// files ("SpeicherFaktor").
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <sstream>

#include "Prozess.h"
#include "Stammdatenfuellung.h"

#include "files/Adressbuch.h"
#include "files/Konfigurationsspeicher.h"
#include "model/Adressbucheintrag.h"
#include "model/CSVTabelle.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "platform/Speicherverwaltung.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"

namespace {

constexpr int Gruppen = 5;
constexpr int ArtikelJeGruppe = 20000;

using stammdaten::tabelle;
using stammdaten::Zeilen;

void fuellen(DatenmodellApplikation& m) {
    m.setDatenformatTextbausteine(1);
    QStringList namen{QStringLiteral("Standard")};
    QList<Zeilenspeicher> gruppen{stammdaten::artikel(0, ArtikelJeGruppe)};
    for (int g = 1; g < Gruppen; ++g) {
        namen.append(QStringLiteral("Gruppe %1").arg(g));
        gruppen.append(stammdaten::artikel(g, ArtikelJeGruppe));
    }
    m.material()->setMaterialauswahlGruppen(namen);
    m.material()->setMaterialauswahl(gruppen);
    stammdaten::fuellen(m, 20);
    m.server()->setSynchronisierungFTPglobalPasswd(QStringLiteral("geheim"));
}

// The table files of a configuration folder, as the load reads them.
QStringList tabellendateien(const QString& ordner) {
    QStringList pfade;
    for (const QString& name : QDir(ordner).entryList(QDir::Files, QDir::Name))
        if (name != QLatin1String("einstellungen") && name != QLatin1String("logo") &&
            name != QLatin1String("adressbuch"))
            pfade.append(ordner + QLatin1Char('/') + name);
    return pfade;
}

Konfigurationsorte orte(const QString& ordner, const QString& anwendung) {
    return Konfigurationsorte{ordner, anwendung,
                              RessourcenManager::man()->applikationen().value(0)};
}

// The rows of every table file, kept between passes as the model keeps its lists.
struct Tabellenleser {
    QStringList pfade;
    QList<Zeilenspeicher> zeilen;

    explicit Tabellenleser(QStringList p) : pfade(std::move(p)), zeilen(pfade.size()) {}

    qsizetype lesen() {
        // The material catalogue is emptied before its groups are read; so is every list.
        for (Zeilenspeicher& z : zeilen) z.clear();
        qsizetype anzahl = 0;
        for (qsizetype i = 0; i < pfade.size(); ++i) {
            CSVTabelle t;
            t.ladenAusPfad(pfade.at(i));
            zeilen[i] = std::move(t.speicher());
            anzahl += zeilen.at(i).size();
        }
        return anzahl;
    }
};

struct Konfiguration {
    QTemporaryDir dir;
    QString ordner = dir.path() + QStringLiteral("/konfiguration");
    QString anwendung = dir.path() + QStringLiteral("/applikationen/Bench");
    DatenmodellApplikation modell{nullptr};
    Konfigurationsspeicher speicher{modell, [this] { return orte(ordner, anwendung); }};
    QStringList tabellendateien;

    Konfiguration() {
        QDir().mkpath(ordner);
        fuellen(modell);
        speicher.speichern();
        tabellendateien = ::tabellendateien(ordner);
    }
};

std::string selbst;  // this program, for the fresh processes

Konfiguration& konfiguration() {
    static Konfiguration k;
    return k;
}

void BM_Laden(benchmark::State& state) {
    Konfiguration& k = konfiguration();
    for (auto _ : state) {
        k.speicher.laden();
        if (k.modell.material()->materialauswahl().size() != Gruppen)
            state.SkipWithError("Gruppen fehlen");
    }
}

void BM_Speichern(benchmark::State& state) {
    Konfiguration& k = konfiguration();
    for (auto _ : state)
        if (!k.speicher.speichern()) state.SkipWithError("speichern");
}

// The table files of the same configuration, read by the table reader and nothing else.
void BM_TabellenAllein(benchmark::State& state) {
    Konfiguration& k = konfiguration();
    Tabellenleser leser(k.tabellendateien);
    qsizetype zeilen = 0;
    for (auto _ : state) zeilen = leser.lesen();
    state.counters["Dateien"] = double(k.tabellendateien.size());
    state.counters["Zeilen"] = double(zeilen);
}

// Load and tables alone in turn, medians of each.
void BM_LadenGegenTabellen(benchmark::State& state) {
    Konfiguration& k = konfiguration();
    Tabellenleser leser(k.tabellendateien);
    leser.lesen();
    k.speicher.laden();
    for (auto _ : state) {
        std::vector<double> laden, tabellen;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer uhr;
            uhr.start();
            leser.lesen();
            tabellen.push_back(uhr.nsecsElapsed() / 1e6);
            uhr.restart();
            k.speicher.laden();
            laden.push_back(uhr.nsecsElapsed() / 1e6);
        }
        const double l = prozess::median(laden), t = prozess::median(tabellen);
        state.SetIterationTime(l / 1000);
        state.counters["Laden_ms"] = l;
        state.counters["Tabellen_ms"] = t;
        state.counters["Faktor"] = l / t;
    }
}

// One fresh process per pass, load and tables alone in turn; each reports its time and
// its peak memory above the process before it began.
void BM_FrischLadenGegenTabellen(benchmark::State& state) {
    Konfiguration& k = konfiguration();
    std::vector<double> gehalten;  // the load's resident memory after it
    const auto lauf = [&](const char* art, std::vector<double>& ms, std::vector<double>& mib) {
        const auto ausgabe = prozess::ausfuehren(
            {selbst, "--frisch", art, k.ordner.toStdString(), k.anwendung.toStdString()});
        if (!ausgabe) return false;
        std::istringstream werte(*ausgabe);
        double zeit = 0, kib = 0, danach = 0;
        if (!(werte >> zeit >> kib >> danach)) return false;
        ms.push_back(zeit);
        mib.push_back(kib / 1024);
        if (std::strcmp(art, "laden") == 0) gehalten.push_back(danach / 1024);
        return true;
    };
    double dateien = 0;
    for (const QString& pfad : k.tabellendateien) dateien += double(QFileInfo(pfad).size());
    dateien /= 1024 * 1024;
    for (auto _ : state) {
        std::vector<double> ladenMs, ladenMiB, tabellenMs, tabellenMiB;
        for (int i = 0; i < 5; ++i) {
            if (!lauf("tabellen", tabellenMs, tabellenMiB) || !lauf("laden", ladenMs, ladenMiB)) {
                state.SkipWithError("process");
                return;
            }
        }
        const double l = prozess::median(ladenMs), t = prozess::median(tabellenMs);
        state.SetIterationTime(l / 1000);
        state.counters["Laden_ms"] = l;
        state.counters["Tabellen_ms"] = t;
        state.counters["Faktor"] = l / t;
        state.counters["Spitze_MiB"] = prozess::median(ladenMiB);
        state.counters["SpitzeTabellen_MiB"] = prozess::median(tabellenMiB);
        // The memory target: the loaded configuration at most 3 times its table files.
        state.counters["Tabellendateien_MiB"] = dateien;
        state.counters["Gehalten_MiB"] = prozess::median(gehalten);
        state.counters["SpeicherFaktor"] = prozess::median(gehalten) / dateien;
        state.counters["SpitzeFaktor"] = prozess::median(ladenMiB) / dateien;
    }
}

// The fresh process: loads the configuration (or reads its tables alone) once and prints
// the milliseconds it took and its peak memory above the process before, in KiB.
int frisch(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString art = QString::fromLocal8Bit(argv[2]);
    const QString ordner = QString::fromLocal8Bit(argv[3]);
    const QString anwendung = QString::fromLocal8Bit(argv[4]);
    const QStringList pfade = tabellendateien(ordner);
    Tabellenleser leser(pfade);
    DatenmodellApplikation modell{nullptr};
    Konfigurationsspeicher speicher{modell, [&] { return orte(ordner, anwendung); }};
    orte(ordner, anwendung);  // the resources are read once per program, not per load
    prozess::spitzeZuruecksetzen();
    const long vorher = prozess::statusKiB("VmRSS");
    QElapsedTimer uhr;
    uhr.start();
    bool ok = true;
    if (art == QLatin1String("laden"))
        ok = speicher.laden() && modell.material()->materialauswahl().size() == Gruppen;
    else
        ok = leser.lesen() >= Gruppen * ArtikelJeGruppe;
    const double ms = uhr.nsecsElapsed() / 1e6;
    const long spitze = prozess::statusKiB("VmHWM");
    const long danach = prozess::statusKiB("VmRSS");
    if (!ok || vorher < 0 || spitze < 0 || danach < 0) return 1;
    std::printf("%f %ld %ld\n", ms, spitze - vorher, danach - vorher);
    return 0;
}

// A save where nothing changed (what a quit does for most configurations) against a save
// that writes every file (its files removed before, outside the measured time), in turn.
// Target: the unchanged save writes nothing and takes at most 0.1 s.
void BM_SpeichernUnveraendertGegenAlles(benchmark::State& state) {
    Konfiguration& k = konfiguration();
    k.speicher.laden();
    const auto alleEntfernen = [&] {
        for (const QString& ordner : {k.ordner, k.anwendung})
            for (const QString& name : QDir(ordner).entryList(QDir::Files))
                QFile::remove(ordner + QLatin1Char('/') + name);
    };
    for (auto _ : state) {
        std::vector<double> unveraendert, alles;
        for (int i = 0; i < 5; ++i) {
            alleEntfernen();
            QElapsedTimer uhr;
            uhr.start();
            if (!k.speicher.speichern()) state.SkipWithError("speichern");
            alles.push_back(uhr.nsecsElapsed() / 1e6);
            uhr.restart();
            if (!k.speicher.speichern()) state.SkipWithError("speichern");
            unveraendert.push_back(uhr.nsecsElapsed() / 1e6);
        }
        const double u = prozess::median(unveraendert), a = prozess::median(alles);
        state.SetIterationTime(u / 1000);
        state.counters["Unveraendert_ms"] = u;
        state.counters["Alles_ms"] = a;
        state.counters["Verhaeltnis"] = u / a;
    }
}

BENCHMARK(BM_TabellenAllein)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Laden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Speichern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeichernUnveraendertGegenAlles)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LadenGegenTabellen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrischLadenGegenTabellen)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    if (argc == 5 && std::strcmp(argv[1], "--frisch") == 0) return frisch(argc, argv);
    selbst = prozess::selbst(argv[0]);
    // Keep the user's data folder out of it, and the timing free of log output.
    QTemporaryDir daten;
    qputenv("XDG_DATA_HOME", daten.path().toLocal8Bit());
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
