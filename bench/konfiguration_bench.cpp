// Loads and saves a whole configuration whose material catalogue holds 100,000 articles in
// 5 groups, with full master data (employees, executed work, free-text materials, travel
// allowances, 16 selection lists, address book, logo, open reports and work orders).
// BM_TabellenAllein reads the same table files with the table reader alone: the load should
// take at most 1.5 times as long.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "files/Adressbuch.h"
#include "files/Konfigurationsspeicher.h"
#include "model/Adressbucheintrag.h"
#include "model/CSVTabelle.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"

namespace {

constexpr int Gruppen = 5;
constexpr int ArtikelJeGruppe = 20000;

using Zeilen = QList<QStringList>;

Zeilen artikel(int gruppe) {
    Zeilen zeilen;
    zeilen.reserve(ArtikelJeGruppe);
    for (int i = 0; i < ArtikelJeGruppe; ++i) {
        const int n = gruppe * ArtikelJeGruppe + i;
        zeilen.append({QString::number(100000 + n),
                       QStringLiteral("Kupferrohr %1 mm, weichgeglüht").arg(10 + n % 40),
                       n % 7 == 0 ? QStringLiteral("Übergang \"%1\"; Größe").arg(n % 13)
                                  : QStringLiteral("Muffe Messing"),
                       n % 3 == 0 ? QStringLiteral("Stück") : QStringLiteral("m"),
                       QStringLiteral("%1,%2").arg(n % 500).arg(n % 100, 2, 10, QLatin1Char('0')),
                       QStringLiteral("Sanitär")});
    }
    return zeilen;
}

Zeilen tabelle(const QString& praefix, int anzahl, int spalten) {
    Zeilen zeilen;
    for (int i = 0; i < anzahl; ++i) {
        QStringList zeile;
        for (int s = 0; s < spalten; ++s)
            zeile.append(QStringLiteral("%1 %2/%3 ä").arg(praefix).arg(i).arg(s));
        zeilen.append(zeile);
    }
    return zeilen;
}

void fuellen(DatenmodellApplikation& m) {
    m.setDatenformatTextbausteine(1);
    QStringList namen{QStringLiteral("Standard")};
    QList<Zeilen> gruppen{artikel(0)};
    for (int g = 1; g < Gruppen; ++g) {
        namen.append(QStringLiteral("Gruppe %1").arg(g));
        gruppen.append(artikel(g));
    }
    m.material()->setMaterialauswahlGruppen(namen);
    m.material()->setMaterialauswahl(gruppen);
    *m.mitarbeiterauswahl() = tabelle(QStringLiteral("Mitarbeiter"), 50, 6);
    *m.arbeitenauswahl() = tabelle(QStringLiteral("Arbeit"), 500, 1);
    *m.materialfreitextauswahl() = tabelle(QStringLiteral("Freitext"), 200, 1);
    *m.fahrtpauschalenauswahl() = tabelle(QStringLiteral("Zone"), 20, 2);
    for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n)
        m.zusatzfelder()->setAuswahlliste(n, tabelle(QStringLiteral("Wert"), 50, 1));
    for (int i = 0; i < 300; ++i) {
        auto e = std::make_shared<Adressbucheintrag>();
        e->setFirma(QStringLiteral("Firma %1 GmbH & Co. KG").arg(i));
        e->setNachname(QStringLiteral("Müller %1").arg(i));
        e->setStrasseHausnr(QStringLiteral("Hauptstraße %1").arg(i));
        e->setOrt(QStringLiteral("Köln"));
        m.adressbuch()->eintraege().append(e);
    }
    QImage logo(400, 200, QImage::Format_ARGB32);
    logo.fill(Qt::darkBlue);
    m.setAuftragnehmerLogo(logo);
    QList<std::shared_ptr<Stundenbericht>> berichte;
    for (int i = 0; i < 20; ++i) {
        auto b = std::make_shared<Stundenbericht>();
        b->setBerichtNrAktuell(QString::number(1000 + i));
        b->setArbeiten(QStringLiteral("Heizung gewartet, Ventile getauscht."));
        berichte.append(b);
    }
    m.stundenberichte()->setListe(berichte);
    m.setAktuellerBericht(berichte.first());
    m.server()->setSynchronisierungFTPglobalPasswd(QStringLiteral("geheim"));
}

struct Konfiguration {
    QTemporaryDir dir;
    QString ordner = dir.path() + QStringLiteral("/konfiguration");
    QString anwendung = dir.path() + QStringLiteral("/applikationen/Bench");
    DatenmodellApplikation modell{nullptr};
    Konfigurationsspeicher speicher{modell, [this] {
                                        return Konfigurationsorte{
                                            ordner, anwendung,
                                            RessourcenManager::man()->applikationen().value(0)};
                                    }};
    QStringList tabellendateien;

    Konfiguration() {
        QDir().mkpath(ordner);
        fuellen(modell);
        speicher.speichern();
        for (const QString& name : QDir(ordner).entryList(QDir::Files))
            if (name != QLatin1String("einstellungen") && name != QLatin1String("logo") &&
                name != QLatin1String("adressbuch"))
                tabellendateien.append(ordner + QLatin1Char('/') + name);
    }
};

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
    qsizetype zeilen = 0;
    for (auto _ : state) {
        zeilen = 0;
        for (const QString& pfad : k.tabellendateien) {
            CSVTabelle t;
            t.ladenAusPfad(pfad);
            zeilen += t.zeilen().size();
            benchmark::DoNotOptimize(t.zeilen().data());
        }
    }
    state.counters["Dateien"] = double(k.tabellendateien.size());
    state.counters["Zeilen"] = double(zeilen);
}

BENCHMARK(BM_TabellenAllein)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Laden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Speichern)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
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
