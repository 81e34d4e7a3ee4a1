// The archive page's lists over 10,000 reports in 200 client folders: the rows by client
// and by date as the page builds them, from a cold archive (folders read, each report's
// number taken from its XML) and from the archive's listing cache, and the page's search on
// its worker. The page must show its list of such an archive in under a second.
//
// Then the page itself against a bare Qt view of the same rows, side by side at 10,000 and
// 100,000 archived reports (100 per client folder; the archives are kept in the temporary
// folder between runs): open from a cold listing (the folders read again; the archive's
// index beside it as a used archive has it) and from the listing cache, re-sort (the list by
// date), filter (the search), scroll. Target: the rows beyond 10,000 cost at most twice what
// they cost the bare view, no stretch without event processing above 100 ms, the memory per
// row flat.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Listenmessung.h"
#include "Seitenumgebung.h"
#include "dispatch/ArchivController.h"
#include "exchange/Archiv.h"
#include "exchange/Archivliste.h"
#include "exchange/Archivsuche.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

constexpr int kAuftraggeber = 200;
constexpr int kBerichteJeAuftraggeber = 50;

void schreibe(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size()) std::abort();
}

// A report's XML: the client, the work (every 50th holds the words searched for), the number.
QByteArray berichtXml(const QString& auftraggeber, int nr) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<stundenbericht><rechnungsadresse>" +
           auftraggeber.toUtf8() + "\nStraße 1</rechnungsadresse><arbeiten>" +
           (nr % 50 == 0 ? "Kesselhaus Dichtung" : "Heizung entlüftet") + "</arbeiten><berichtNr>" +
           QByteArray::number(nr) + "</berichtNr></stundenbericht>\n";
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
                schreibe(basis + Archiv::getXMLName(*name), berichtXml(auftraggeber, nr));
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

// ---- The page against a bare view ----

constexpr int kJeOrdner = 100;

// An archive of anzahl reports in the temporary folder, written once and kept: the files as
// the archive names them (date, "_" and an index for later reports of one day), every tenth
// sent, every seventh printed, every 50th holding the searched words.
QString grossesArchiv(int anzahl) {
    const QString ordner = QDir::tempPath() + QStringLiteral("/velmora-archivseite-%1").arg(anzahl);
    const QString fertig = ordner + QStringLiteral("/fertig");
    if (QFile::exists(fertig)) return ordner;
    QDir(ordner).removeRecursively();
    const QDate anfang(2016, 1, 1);
    for (int k = 0, nr = 1; k < anzahl / kJeOrdner; ++k) {
        const QString auftraggeber =
            QStringLiteral("Kunde %1 GmbH").arg(k, 4, 10, QLatin1Char('0'));
        const QString pfad = ordner + QStringLiteral("/Archiv/") + auftraggeber + QLatin1Char('/');
        QDir().mkpath(pfad);
        QHash<QString, int> jeTag;
        for (int b = 0; b < kJeOrdner; ++b, ++nr) {
            const QString datum = Archiv::stringToDateiname(
                *Datenmodell::stringFromDate(QDateTime(anfang.addDays((nr * 37) % 3650), {})));
            const int index = ++jeTag[datum];
            const QString basis =
                index == 1 ? datum : datum + QLatin1Char('_') + QString::number(index);
            const QString zustand = nr % 10 == 0  ? (nr % 7 == 0 ? ".D.pdf" : ".pdf")
                                    : nr % 7 == 0 ? ".NV-D.pdf"
                                                  : ".NV.pdf";
            schreibe(pfad + basis + zustand, QByteArray("%PDF-1.4\n"));
            schreibe(pfad + basis + QStringLiteral(".xml"), berichtXml(auftraggeber, nr));
        }
    }
    schreibe(fertig, "");
    return ordner;
}

struct Seitenumgebung {
    std::shared_ptr<Applikationskonfiguration> k;
    explicit Seitenumgebung(const QString& ordner) {
        k = Applikationskonfiguration::init();
        k->setName(QStringLiteral("Archivseite"));
        k->setApplikationsname(QStringLiteral("Velmora"));
        k->setPfad(ordner);
        Datenmodell::datenmodell().setAktiveApplikation(k);
    }
    ~Seitenumgebung() { Datenmodell::datenmodell().setAktiveApplikation(nullptr); }
    std::shared_ptr<Archiv> archiv() const { return k->datenmodell()->archiv(); }
};

listenmessung::Ergebnis seiteMessen(int anzahl, listenmessung::Schritt& kalt) {
    using namespace listenmessung;
    Seitenumgebung u(grossesArchiv(anzahl));
    const int zeilen = anzahl + anzahl / kJeOrdner;
    Ergebnis e;
    {
        // Cold: the listing read again (the index beside the archive answers for the XML).
        u.archiv()->invalidate();
        ArchivController seite;
        seite.resize(900, 600);
        auto* tabelle = seite.findChild<QTableView*>(QStringLiteral("archiv"));
        const long vorher = speicherKiB();
        kalt = messen(
            [&] {
                seite.aktualisieren();
                seite.show();
            },
            [&] { return tabelle->model()->rowCount() == zeilen; });
        e.kibJeZeile = double(speicherKiB() - vorher) / anzahl;
        seite.uebernehmen();
    }
    ArchivController seite;
    seite.resize(900, 600);
    auto* tabelle = seite.findChild<QTableView*>(QStringLiteral("archiv"));
    e.oeffnen = messen(
        [&] {
            seite.aktualisieren();
            seite.show();
        },
        [&] { return tabelle->model()->rowCount() == zeilen; });
    auto* datum = seite.findChild<QCheckBox*>(QStringLiteral("sortierungChronologisch"));
    e.sortieren = messen([&] { datum->setChecked(true); },
                         [&] { return tabelle->model()->rowCount() == anzahl; });
    datum->setChecked(false);
    auto* suche = seite.findChild<QLineEdit*>(QStringLiteral("suche"));
    e.filtern = messen(
        [&] {
            suche->setText(QStringLiteral("kesselhaus dichtung"));
            seite.aktionSuche();
        },
        [&] { return !seite.sucheLaeuft(); });
    if (tabelle->model()->rowCount() != anzahl / 50 + anzahl / kJeOrdner) std::abort();
    suche->setText(QString());
    e.scrollen = messen([&] { tabelle->scrollToBottom(); });
    seite.uebernehmen();
    return e;
}

listenmessung::Ergebnis nacktMessen(int anzahl) {
    Seitenumgebung u(grossesArchiv(anzahl));
    // The bare view's rows: the cells' texts from the listing cache.
    Archivliste(u.archiv()).alleEintraege();
    return listenmessung::nacktMessen(
        [&] {
            Archivliste liste(u.archiv());
            liste.zeilenAufbauen();
            QList<QStringList> zeilen;
            zeilen.reserve(liste.zeilenanzahl());
            for (int i = 0; i < liste.zeilenanzahl(); ++i) {
                const auto z = liste.zelle(i);
                zeilen.append({z->titel, z->untertitel});
            }
            return zeilen;
        },
        1, QStringLiteral("kesselhaus"));
}

void seitenvergleich() {
    using namespace listenmessung;
    // Warm-up: fonts, styles, the archives written and indexed.
    for (const int n : {10000, 100000}) {
        Schritt s;
        seiteMessen(n, s);
    }
    Schritt kaltKlein{1e9, 1e9}, kaltGross{1e9, 1e9};
    const auto kaltBestes = [](Schritt& bisher, const Schritt& neu) {
        bisher.ms = std::min(bisher.ms, neu.ms);
        bisher.strecke = std::min(bisher.strecke, neu.strecke);
    };
    const Ergebnis nk = bestes([&] { return nacktMessen(10000); });
    const Ergebnis sk = bestes([&] {
        Schritt kalt;
        const Ergebnis e = seiteMessen(10000, kalt);
        kaltBestes(kaltKlein, kalt);
        return e;
    });
    const Ergebnis ng = bestes([&] { return nacktMessen(100000); });
    const Ergebnis sg = bestes([&] {
        Schritt kalt;
        const Ergebnis e = seiteMessen(100000, kalt);
        kaltBestes(kaltGross, kalt);
        return e;
    });
    vergleichDrucken("Archivseite", 10000, 100000, sk, sg, nk, ng);
    std::printf("  öffnen ohne Listing-Cache: %.1f (%.1f) / %.1f (%.1f) ms\n", kaltKlein.ms,
                kaltKlein.strecke, kaltGross.ms, kaltGross.strecke);
}

}  // namespace

int main(int argc, char** argv) {
    seitenumgebungEinrichten();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    if (qEnvironmentVariableIsSet("NUR_SEITENVERGLEICH")) {
        seitenvergleich();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    seitenvergleich();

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
