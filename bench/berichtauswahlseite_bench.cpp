// The report-selection page with 200 and 2,000 open reports (and half as many new work
// orders), side by side with a bare Qt view of the same rows in the page's order: two
// QTableViews over QStandardItemModels holding the same title texts. Measured offscreen, the
// page and the bare views in turns, each the median of five runs: opening (filled until both
// lists hold every row, then painted), re-sorting (the other order, painted) and scrolling
// (twenty positions across the list, each painted); the longest stretch without event
// processing while the page opens; and the memory the filled page holds per row (the bytes
// in use on the main thread's heap, counted by the allocator). Target: the rows beyond 200
// cost the page at most twice what they cost the bare views, no stretch longer than 100 ms,
// and the memory per row flat.
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>  // the page's lists before they became models

#include <mimalloc.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "Prozess.h"
#include "Seitenumgebung.h"
#include "dispatch/BerichtauswahlController.h"
#include "model/Stundenbericht.h"
#include "platform/Speicherverwaltung.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtauswahlliste.h"
#include "store/Berichtsliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "views/Segmentschalter.h"

namespace {

using Bericht = std::shared_ptr<Stundenbericht>;

constexpr int kLaeufe = 5;
constexpr int kScrollpositionen = 20;

// Reports as an office has them: some titled, most shown by address, number and date.
QList<Bericht> berichte(int anzahl, int start) {
    QList<Bericht> liste;
    liste.reserve(anzahl);
    quint32 zufall = 12345u + quint32(start);
    for (int i = 0; i < anzahl; ++i) {
        zufall = zufall * 1103515245u + 12345u;
        auto b = std::make_shared<Stundenbericht>();
        const int nr = start + i;
        b->setBerichtNrAktuell(QStringLiteral("2026-%1").arg(nr, 5, 10, QLatin1Char('0')));
        if (i % 4 == 0)
            b->setBezeichnung(QStringLiteral("Wartung Heizung %1\nKeller, Raum %2")
                                  .arg(zufall % 997)
                                  .arg(i % 13));
        b->setRechnungsadresse(QStringLiteral("Müller & Söhne %1 GmbH\nHauptstraße %2\n%3 Ort")
                                   .arg(zufall % 211)
                                   .arg(i % 90 + 1)
                                   .arg(10000 + zufall % 80000));
        if (i % 3 != 2)
            b->setDatum(QDateTime(QDate(2026, 1, 1).addDays(int(zufall % 365)),
                                  QTime(7 + int(zufall % 10), int(zufall % 60))));
        liste.append(b);
    }
    return liste;
}

struct Messung {
    double oeffnen = 0;
    double sortieren = 0;
    double scrollen = 0;
    double strecke = 0;  // the longest stretch without event processing while opening
    double bytesJeZeile = 0;
};

// The bytes of the blocks in use on this thread's heap (all of the page's work is on it).
double belegtBytes() {
    size_t bytes = 0;
    mi_heap_visit_blocks(
        mi_heap_get_default(), false,
        [](const mi_heap_t*, const mi_heap_area_t* bereich, void*, size_t, void* summe) {
            *static_cast<size_t*>(summe) += bereich->used * bereich->block_size;
            return true;
        },
        &bytes);
    return double(bytes);
}

long belegtKiB() {
    Speicherverwaltung::freigeben();
    return prozess::statusKiB("VmRSS");
}

double ms(const QElapsedTimer& uhr) { return double(uhr.nsecsElapsed()) / 1e6; }

// Scrolls each list to evenly spread positions, painting the window at each.
double scrollen(QWidget& fenster, const std::vector<QTableView*>& tabellen) {
    QElapsedTimer uhr;
    uhr.start();
    for (int p = 1; p <= kScrollpositionen; ++p) {
        for (QTableView* t : tabellen) {
            QScrollBar* leiste = t->verticalScrollBar();
            leiste->setValue(leiste->maximum() * p / kScrollpositionen);
        }
        fenster.repaint();
    }
    const double dauer = ms(uhr);
    for (QTableView* t : tabellen) t->scrollToTop();
    return dauer;
}

// Runs the event loop until fertig() holds; the longest single turn goes into strecke.
void warten(const std::function<bool()>& fertig, double& strecke) {
    QElapsedTimer gesamt;
    gesamt.start();
    while (!fertig()) {
        QElapsedTimer uhr;
        uhr.start();
        QApplication::processEvents();
        strecke = std::max(strecke, ms(uhr));
        if (gesamt.elapsed() > 60000) std::abort();
    }
}

// One run of the page; its memory in the first run.
Messung seiteMessen(int offen, int auftraege, int lauf) {
    Messung e;
    std::vector<double> oeffnen, sortieren, scroll, strecke;
    {
        const long vorher = belegtKiB();
        auto seite = std::make_unique<BerichtauswahlController>();
        seite->resize(1100, 700);
        seite->show();
        QApplication::processEvents();
        seite->repaint();
        const double leer = belegtBytes();
        const auto gefuellt = [&] {
            return seite->offeneBerichte()->model()->rowCount() == offen &&
                   seite->arbeitsauftraegeNeu()->model()->rowCount() == auftraege;
        };
        QElapsedTimer uhr;
        uhr.start();
        seite->aktualisieren();
        double laengste = ms(uhr);
        warten(gefuellt, laengste);
        QElapsedTimer malen;
        malen.start();
        seite->repaint();
        laengste = std::max(laengste, ms(malen));
        oeffnen.push_back(ms(uhr));
        strecke.push_back(laengste);
        if (lauf == 0) {
            QApplication::processEvents();
            e.bytesJeZeile = (belegtBytes() - leer) / (offen + auftraege);
        }

        auto* sortierung = seite->findChild<Segmentschalter*>(QStringLiteral("sortierung"));
        uhr.restart();
        sortierung->setSelectedSegment(1 - sortierung->selectedSegment());
        seite->aktionSortierungGeaendert();
        double ohne = 0;
        warten(gefuellt, ohne);
        seite->repaint();
        sortieren.push_back(ms(uhr));

        scroll.push_back(scrollen(*seite, {seite->offeneBerichte(), seite->arbeitsauftraegeNeu()}));
        seite->uebernehmen();
        seite.reset();
        QApplication::processEvents();
        if (lauf == 0 && belegtKiB() - vorher > 64 * 1024) std::abort();
    }
    e.oeffnen = prozess::median(oeffnen);
    e.sortieren = prozess::median(sortieren);
    e.scrollen = prozess::median(scroll);
    e.strecke = *std::max_element(strecke.begin(), strecke.end());
    return e;
}

// One run of the same rows in two bare table views beside each other, shown in order as
// the page shows them.
Messung nacktMessen(const DatenmodellApplikation& m, const QList<Bericht>& offen,
                    const QList<Bericht>& auftraege, int lauf) {
    Messung e;
    std::vector<double> oeffnen, sortieren, scroll;
    {
        QWidget fenster;
        auto* layout = new QHBoxLayout(&fenster);
        std::vector<QTableView*> tabellen;
        std::vector<std::unique_ptr<QStandardItemModel>> modelle;
        for (int i = 0; i < 2; ++i) {
            auto* t = new QTableView(&fenster);
            t->horizontalHeader()->hide();
            t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
            t->verticalHeader()->hide();
            t->setSelectionBehavior(QAbstractItemView::SelectRows);
            layout->addWidget(t);
            tabellen.push_back(t);
            modelle.push_back(std::make_unique<QStandardItemModel>());
        }
        fenster.resize(1100, 700);
        fenster.show();
        QApplication::processEvents();
        fenster.repaint();
        const double leer = belegtBytes();
        QElapsedTimer uhr;
        uhr.start();
        const QList<Bericht>* listen[] = {&offen, &auftraege};
        for (int i = 0; i < 2; ++i) {
            QStandardItemModel& modell = *modelle[size_t(i)];
            modell.setColumnCount(1);
            QList<QStandardItem*> zeilen;
            zeilen.reserve(listen[i]->size());
            for (const Bericht& b : *listen[i])
                zeilen.append(new QStandardItem(Berichtauswahlliste::berichttitel(m, *b)));
            modell.insertColumn(0, zeilen);
            modell.sort(0);
            tabellen[size_t(i)]->setModel(&modell);
        }
        QApplication::processEvents();
        fenster.repaint();
        oeffnen.push_back(ms(uhr));
        if (lauf == 0)
            e.bytesJeZeile = (belegtBytes() - leer) / double(offen.size() + auftraege.size());

        uhr.restart();
        for (auto& modell : modelle)
            modell->sort(0, lauf % 2 == 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
        QApplication::processEvents();
        fenster.repaint();
        sortieren.push_back(ms(uhr));

        scroll.push_back(scrollen(fenster, tabellen));
        for (QTableView* t : tabellen) t->setModel(nullptr);
    }
    e.oeffnen = prozess::median(oeffnen);
    e.sortieren = prozess::median(sortieren);
    e.scrollen = prozess::median(scroll);
    return e;
}

// The medians of the runs, the longest stretch of all, the memory of the first run.
Messung zusammenfassen(const std::vector<Messung>& laeufe) {
    Messung e = laeufe.front();
    const auto median = [&laeufe](double Messung::*feld) {
        std::vector<double> werte;
        for (const Messung& l : laeufe) werte.push_back(l.*feld);
        return prozess::median(werte);
    };
    e.oeffnen = median(&Messung::oeffnen);
    e.sortieren = median(&Messung::sortieren);
    e.scrollen = median(&Messung::scrollen);
    for (const Messung& l : laeufe) e.strecke = std::max(e.strecke, l.strecke);
    return e;
}

double verhaeltnis(double seiteKlein, double seiteGross, double nacktKlein, double nacktGross) {
    return (seiteGross - seiteKlein) / std::max(nacktGross - nacktKlein, 0.1);
}

}  // namespace

int main(int argc, char** argv) {
    seitenumgebungEinrichten();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    auto k = Applikationskonfiguration::init();
    k->setName(QStringLiteral("Auswahl"));
    k->setApplikationsname(QStringLiteral("Velmora"));
    Datenmodell::datenmodell().setAktiveApplikation(k);
    DatenmodellApplikation& m = *k->datenmodell();
    m.setUeberschriftStundenbericht(QStringLiteral("Arbeitsbericht"));

    const int groessen[] = {200, 2000};
    Messung seite[2], nackt[2];
    const auto messen = [&m](int offen, Messung& s, Messung& n) {
        const int auftraege = offen / 2;
        const QList<Bericht> offene = berichte(offen, 1);
        const QList<Bericht> neue = berichte(auftraege, 50000);
        m.stundenberichte()->setListe(offene);
        m.setAktuellerBericht(offene.value(0));
        m.arbeitsauftraegeNeu()->setListe(neue);
        // The page and the bare views in turns, so that what else the machine does meanwhile
        // falls on both alike.
        std::vector<Messung> seiten, nackte;
        for (int lauf = 0; lauf < kLaeufe; ++lauf) {
            seiten.push_back(seiteMessen(offen, auftraege, lauf));
            nackte.push_back(nacktMessen(m, offene, neue, lauf));
        }
        s = zusammenfassen(seiten);
        n = zusammenfassen(nackte);
    };
    // A first round warms the fonts, the style and the collator up for both; not reported.
    messen(groessen[0], seite[0], nackt[0]);
    for (int g = 0; g < 2; ++g) messen(groessen[g], seite[g], nackt[g]);

    std::printf("%-34s %12s %12s %12s %12s %10s\n", "", "Seite 200", "Seite 2000", "nackt 200",
                "nackt 2000", "Mehrzeilen");
    const auto zeile = [&](const char* name, double Messung::*feld) {
        std::printf("%-34s %9.1f ms %9.1f ms %9.1f ms %9.1f ms %9.1fx\n", name, seite[0].*feld,
                    seite[1].*feld, nackt[0].*feld, nackt[1].*feld,
                    verhaeltnis(seite[0].*feld, seite[1].*feld, nackt[0].*feld, nackt[1].*feld));
    };
    zeile("Öffnen (gefüllt und gemalt)", &Messung::oeffnen);
    zeile("Umsortieren", &Messung::sortieren);
    zeile("Scrollen (20 Positionen)", &Messung::scrollen);
    std::printf("%-34s %9.1f ms %9.1f ms   (Ziel < 100 ms)\n", "Längste Strecke ohne Ereignisse",
                seite[0].strecke, seite[1].strecke);
    std::printf("%-34s %9.0f B  %9.0f B  %9.0f B  %9.0f B\n", "Speicher je Zeile",
                seite[0].bytesJeZeile, seite[1].bytesJeZeile, nackt[0].bytesJeZeile,
                nackt[1].bytesJeZeile);
    std::printf(
        "Mehrzeilen: was die Zeilen über 200 hinaus die Seite kosten, geteilt durch "
        "dasselbe beim nackten QTableView (Ziel <= 2).\n");
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return 0;
}
