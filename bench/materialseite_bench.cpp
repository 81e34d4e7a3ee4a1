// The material catalogue page with 100,000 articles, visited ten times (filled when shown,
// written back when left, as the page router does). Prints the resident memory above the
// start after each visit, and its growth over the first visit (the median of the nine
// later ones, as the allocator's reuse makes single visits vary): it must not grow from one
// visit to the next (target: within 5 MiB).
#include <QApplication>
#include <QMenuBar>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Prozess.h"
#include "Seitenumgebung.h"
#include "Stammdatenfuellung.h"
#include "admin/KonfigurationDatenbankenMaterial.h"
#include "model/DatenmodellMaterial.h"
#include "platform/Speicherverwaltung.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "views/ApplikationBezeichnungAendern.h"

int main(int argc, char** argv) {
    seitenumgebungEinrichten();
    QApplication app(argc, argv);
    auto k = Applikationskonfiguration::init();
    k->setName(QStringLiteral("Material"));
    k->setApplikationsname(QStringLiteral("Velmora"));
    Datenmodell::datenmodell().setAktiveApplikation(k);
    {
        KonfigurationDatenbankenMaterial aufwaermen;
        aufwaermen.aktualisieren();
        aufwaermen.uebernehmen();
    }
    Speicherverwaltung::freigeben();
    const long start = prozess::statusKiB("VmRSS");
    const auto material = k->datenmodell()->material();
    material->materialauswahl() = {stammdaten::artikel(0, 100000)};
    Speicherverwaltung::freigeben();
    const long katalog = prozess::statusKiB("VmRSS") - start;
    std::printf("Katalog mit 100.000 Artikeln: %.1f MiB\n", katalog / 1024.0);

    KonfigurationDatenbankenMaterial seite;
    seite.resize(900, 600);
    std::vector<long> nachBesuch;
    for (int besuch = 1; besuch <= 10; ++besuch) {
        seite.aktualisieren();
        seite.show();
        // A large catalogue comes in slices between event-loop turns.
        while (seite.fuellt()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QApplication::processEvents();
        const long gezeigt = prozess::statusKiB("VmRSS") - start;
        if (seite.tabelle()->model()->rowCount() != 100001) std::abort();
        seite.uebernehmen();
        seite.hide();
        while (seite.gibtFrei()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QApplication::processEvents();
        Speicherverwaltung::freigeben();
        nachBesuch.push_back(prozess::statusKiB("VmRSS") - start);
        std::printf("Besuch %2d: gezeigt %.1f MiB, verlassen %.1f MiB über dem Start\n", besuch,
                    gezeigt / 1024.0, nachBesuch.back() / 1024.0);
    }
    if (material->materialauswahl().value(0).size() != 100000) std::abort();
    const std::vector<double> spaeter(nachBesuch.begin() + 1, nachBesuch.end());
    std::printf("Zuwachs über den 1. Besuch (Median der Besuche 2 bis 10): %.1f MiB (Ziel <= 5)\n",
                (prozess::median(spaeter) - double(nachBesuch[0])) / 1024.0);
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return 0;
}
