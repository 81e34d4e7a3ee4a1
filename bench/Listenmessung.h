// Side-by-side measurement of a page that lists rows against a bare Qt view of the same rows:
// a plain table model over lists of texts in a QTableView, sorted and filtered through a
// QSortFilterProxyModel. Each step runs through the event loop, and besides its time the
// longest stretch without event processing is taken (a 1 ms timer's longest gap). The
// figures of two sizes give the cost of the rows beyond the smaller size; the target is at
// most twice the bare view's cost for the same rows.
#pragma once

#include <malloc.h>
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Prozess.h"

namespace listenmessung {

// One step: its time and its longest stretch without event processing, in milliseconds.
struct Schritt {
    double ms = 0;
    double strecke = 0;
};

// Runs start from the event loop, then lets the loop run until fertig() holds (and once more,
// so that what the step changed is painted).
inline Schritt messen(
    const std::function<void()>& start, const std::function<bool()>& fertig = [] { return true; }) {
    QApplication::processEvents();
    QElapsedTimer uhr;
    QElapsedTimer takt;
    double strecke = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        strecke = std::max(strecke, takt.nsecsElapsed() / 1e6);
        takt.restart();
    });
    bool gestartet = false;
    QTimer::singleShot(0, [&] {
        takt.restart();
        start();
        gestartet = true;
    });
    uhr.start();
    takt.start();
    ticker.start();
    while (!gestartet || !fertig()) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (uhr.elapsed() > 600000) break;
    }
    QApplication::processEvents();
    strecke = std::max(strecke, takt.nsecsElapsed() / 1e6);
    Schritt s;
    s.ms = uhr.nsecsElapsed() / 1e6;
    s.strecke = strecke;
    return s;
}

// The resident memory in KiB after giving back what the allocator holds free.
inline long speicherKiB() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    return prozess::statusKiB("VmRSS");
}

// The plain model of the bare view: rows of texts, nothing else.
class Nacktmodell : public QAbstractTableModel {
  public:
    Nacktmodell(QList<QStringList> zeilen, int spalten)
        : zeilen_(std::move(zeilen)), spalten_(spalten) {}
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(zeilen_.size());
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : spalten_; }
    QVariant data(const QModelIndex& i, int rolle) const override {
        if (rolle != Qt::DisplayRole || !i.isValid()) return {};
        return zeilen_.at(i.row()).value(i.column());
    }

  private:
    QList<QStringList> zeilen_;
    int spalten_;
};

// The bare view: model, sort-and-filter proxy and table, shown at the page's size.
struct Nacktansicht {
    std::unique_ptr<Nacktmodell> modell;
    QSortFilterProxyModel proxy;
    QTableView tabelle;
};

// The steps both sides go through.
struct Ergebnis {
    Schritt oeffnen, sortieren, filtern, scrollen;
    double kibJeZeile = 0;
};

// The least of several runs, step by step: other work on the machine only ever adds.
inline Ergebnis bestes(const std::function<Ergebnis()>& lauf, int laeufe = 3) {
    Ergebnis b = lauf();
    for (int i = 1; i < laeufe; ++i) {
        const Ergebnis e = lauf();
        for (auto [x, y] :
             {std::pair{&b.oeffnen, &e.oeffnen}, std::pair{&b.sortieren, &e.sortieren},
              std::pair{&b.filtern, &e.filtern}, std::pair{&b.scrollen, &e.scrollen}}) {
            x->ms = std::min(x->ms, y->ms);
            x->strecke = std::min(x->strecke, y->strecke);
        }
        b.kibJeZeile = std::min(b.kibJeZeile, e.kibJeZeile);
    }
    return b;
}

// A page that opens its rows sorted is compared with a bare view that opens sorted too
// (sortiertOeffnen); its re-sort then takes the other order, as the proxy skips a sort by
// the order it already has.
inline Ergebnis nacktMessen(const std::function<QList<QStringList>()>& zeilen, int spalten,
                            const QString& filterwort, QSize groesse = QSize(900, 600),
                            bool sortiertOeffnen = false) {
    Ergebnis e;
    auto ansicht = std::make_unique<Nacktansicht>();
    ansicht->tabelle.resize(groesse);
    ansicht->proxy.setFilterKeyColumn(-1);
    ansicht->proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    ansicht->tabelle.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const long vorher = speicherKiB();
    qsizetype n = 0;
    e.oeffnen = messen([&] {
        QList<QStringList> z = zeilen();
        n = z.size();
        ansicht->modell = std::make_unique<Nacktmodell>(std::move(z), spalten);
        ansicht->proxy.setSourceModel(ansicht->modell.get());
        if (sortiertOeffnen) ansicht->proxy.sort(0, Qt::AscendingOrder);
        ansicht->tabelle.setModel(&ansicht->proxy);
        ansicht->tabelle.show();
    });
    e.kibJeZeile = double(speicherKiB() - vorher) / double(std::max<qsizetype>(1, n));
    e.sortieren = messen([&] {
        ansicht->proxy.sort(0, sortiertOeffnen ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    e.filtern = messen([&] { ansicht->proxy.setFilterFixedString(filterwort); });
    ansicht->proxy.setFilterFixedString(QString());
    e.scrollen = messen([&] { ansicht->tabelle.scrollToBottom(); });
    return e;
}

// A row of the closing table: each step at both sizes for page and bare view, and the ratio
// of the extra rows' costs.
inline void vergleichDrucken(const char* seite, int klein, int gross, const Ergebnis& sk,
                             const Ergebnis& sg, const Ergebnis& nk, const Ergebnis& ng) {
    std::printf(
        "\n%s: %d und %d Zeilen, Seite gegen nackte Tabelle (ms, das Beste von drei Läufen; "
        "längste Strecke ohne Ereignisse in Klammern)\n",
        seite, klein, gross);
    std::printf("  %-10s %16s %16s %16s %16s %9s\n", "Schritt", "Seite klein", "Seite groß",
                "nackt klein", "nackt groß", "Faktor");
    const auto zeile = [&](const char* name, const Schritt& a, const Schritt& b, const Schritt& c,
                           const Schritt& d) {
        const double seiteMehr = b.ms - a.ms;
        const double nacktMehr = d.ms - c.ms;
        // A bare view whose extra rows cost next to nothing: the page's extra cost in ms
        // is then the figure that counts (below 1 ms per 10,000 rows is noise).
        char faktor[32];
        if (nacktMehr > 0.5)
            std::snprintf(faktor, sizeof faktor, "%.2f", seiteMehr / nacktMehr);
        else
            std::snprintf(faktor, sizeof faktor, "(%+.1f ms)", seiteMehr - nacktMehr);
        std::printf("  %-10s %8.1f (%5.1f) %8.1f (%5.1f) %8.1f (%5.1f) %8.1f (%5.1f) %9s\n", name,
                    a.ms, a.strecke, b.ms, b.strecke, c.ms, c.strecke, d.ms, d.strecke, faktor);
    };
    zeile("öffnen", sk.oeffnen, sg.oeffnen, nk.oeffnen, ng.oeffnen);
    zeile("sortieren", sk.sortieren, sg.sortieren, nk.sortieren, ng.sortieren);
    zeile("filtern", sk.filtern, sg.filtern, nk.filtern, ng.filtern);
    zeile("scrollen", sk.scrollen, sg.scrollen, nk.scrollen, ng.scrollen);
    std::printf("  Speicher je Zeile: Seite %.2f / %.2f KiB, nackt %.2f / %.2f KiB\n",
                sk.kibJeZeile, sg.kibJeZeile, nk.kibJeZeile, ng.kibJeZeile);
    std::fflush(stdout);
}

// The page against its bare twin at both sizes, after one warm-up run of each, printed as
// vergleichDrucken does.
inline void vergleichen(const char* seite, int klein, int gross,
                        const std::function<Ergebnis(int)>& messenSeite,
                        const std::function<Ergebnis(int)>& messenNackt) {
    messenSeite(klein);
    messenNackt(klein);
    const Ergebnis nk = bestes([&] { return messenNackt(klein); });
    const Ergebnis sk = bestes([&] { return messenSeite(klein); });
    const Ergebnis ng = bestes([&] { return messenNackt(gross); });
    const Ergebnis sg = bestes([&] { return messenSeite(gross); });
    vergleichDrucken(seite, klein, gross, sk, sg, nk, ng);
}

}  // namespace listenmessung
