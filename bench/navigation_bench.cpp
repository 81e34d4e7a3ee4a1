// The navigation tick with 100 configurations: how often a second the navigation wakes the
// program up (the number of distinct running navigation timers over their interval). The
// peer is the same count with one configuration, in the same run: the target is the same
// figure whatever the number of configurations (one timer for the window).
//
// Then the navigation lists against bare Qt views of the same rows, side by side with 10 and
// 100 configurations (one navigation list per configuration's workspace, the first one shown,
// as in the main window's tabs): open (every list built and the shown one painted), refill
// (every list rebuilt, as after a change of the navigation entries), scroll (the shown list
// to its end). Target: the lists beyond 10 cost at most twice what bare lists of the same
// rows cost, no stretch without event processing above 100 ms, the memory per list flat.
//
// Then the internal address book's link page (a row with a check button per configuration)
// with 10 and 100 configurations against a bare table of their names: open, refill, scroll.
#include <QApplication>
#include <QSet>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

#include <QFrame>
#include <QTableWidget>
#include "Listenmessung.h"
#include "Seitenumgebung.h"

#include "admin/AdministrationAdressbuchIntern.h"
#include "app/Applikationsansicht.h"
#include "app/NavigationController.h"
#include "app/Navigationstabelle.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/Navigationseintraege.h"
#include "views/Zeilenlistenansicht.h"

namespace {

double weckrufeJeSekunde(const std::vector<std::unique_ptr<NavigationController>>& liste) {
    QSet<QTimer*> timer;
    for (const auto& n : liste)
        if (n->timer() && n->timer()->isActive()) timer.insert(n->timer());
    double je = 0;
    for (QTimer* t : timer) je += 1000.0 / t->interval();
    return je;
}

// ---- The lists against bare views ----

struct Listen {
    QWidget fenster;
    std::vector<std::unique_ptr<QWidget>> seiten;
};

listenmessung::Ergebnis navigationMessen(int konfigurationen) {
    using namespace listenmessung;
    auto k = Applikationskonfiguration::init();
    k->setName(QStringLiteral("Navigation"));
    k->setApplikationsname(QStringLiteral("Velmora"));
    Datenmodell::datenmodell().setAktiveApplikation(k);
    std::vector<std::unique_ptr<NavigationController>> liste;
    Ergebnis e;
    const long vorher = speicherKiB();
    e.oeffnen = messen([&] {
        for (int i = 0; i < konfigurationen; ++i) {
            liste.push_back(std::make_unique<NavigationController>(nullptr));
            liste.back()->resize(260, 700);
            liste.back()->aktualisieren();
        }
        liste.front()->show();
    });
    e.kibJeZeile = double(speicherKiB() - vorher) / konfigurationen;
    e.sortieren = messen([&] {
        for (auto& n : liste) n->aktualisieren();
    });
    e.scrollen = messen([&] { liste.front()->auswahl()->scrollToBottom(); });
    liste.clear();
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return e;
}

listenmessung::Ergebnis nacktMessen(int konfigurationen) {
    using namespace listenmessung;
    QList<QStringList> zeilen;
    for (const auto& z : Navigationseintraege::konfigurationsliste(
             QStringLiteral("Navigation"), -1, false, [](const QString& id) { return id; }))
        zeilen.append({z.beschriftung});
    std::vector<std::unique_ptr<Nacktansicht>> liste;
    Ergebnis e;
    const long vorher = speicherKiB();
    const auto fuellen = [&](Nacktansicht& a) {
        a.modell = std::make_unique<Nacktmodell>(zeilen, 1);
        a.proxy.setSourceModel(a.modell.get());
        a.tabelle.setModel(&a.proxy);
    };
    e.oeffnen = messen([&] {
        for (int i = 0; i < konfigurationen; ++i) {
            liste.push_back(std::make_unique<Nacktansicht>());
            liste.back()->tabelle.resize(260, 700);
            fuellen(*liste.back());
        }
        liste.front()->tabelle.show();
    });
    e.kibJeZeile = double(speicherKiB() - vorher) / konfigurationen;
    e.sortieren = messen([&] {
        for (auto& a : liste) fuellen(*a);
    });
    e.scrollen = messen([&] { liste.front()->tabelle.scrollToBottom(); });
    return e;
}

// ---- The link page against a bare table ----

Datenmodell::Applikationsliste konfigurationenAnlegen(int anzahl) {
    Datenmodell::Applikationsliste liste;
    for (int i = 0; i < anzahl; ++i) {
        auto k = Applikationskonfiguration::init();
        k->setName(QStringLiteral("Konfiguration %1").arg(i));
        k->setApplikationsname(QStringLiteral("Velmora"));
        liste.append(k);
    }
    return liste;
}

listenmessung::Ergebnis anbindungsseiteMessen(int konfigurationen) {
    using namespace listenmessung;
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.applikationen() = konfigurationenAnlegen(konfigurationen);
    std::unique_ptr<AdministrationAdressbuchIntern> seite;
    Ergebnis e;
    const long vorher = speicherKiB();
    e.oeffnen = messen([&] {
        seite = std::make_unique<AdministrationAdressbuchIntern>();
        seite->resize(700, 600);
        seite->aktualisieren();
        seite->show();
    });
    e.kibJeZeile = double(speicherKiB() - vorher) / konfigurationen;
    e.sortieren = messen([&] { seite->aktualisieren(); });
    e.scrollen = messen([&] { seite->auswahl()->scrollToBottom(); });
    seite.reset();
    dm.applikationen().clear();
    return e;
}

listenmessung::Ergebnis anbindungenNacktMessen(int konfigurationen) {
    const Datenmodell::Applikationsliste liste = konfigurationenAnlegen(konfigurationen);
    return listenmessung::nacktMessen(
        [&] {
            QList<QStringList> zeilen;
            for (const auto& k : liste) zeilen.append({k->name()});
            return zeilen;
        },
        1, QStringLiteral("9"), QSize(700, 600));
}

}  // namespace

int main(int argc, char** argv) {
    seitenumgebungEinrichten();
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<NavigationController>> liste;
    liste.push_back(std::make_unique<NavigationController>(nullptr));
    const double eine = weckrufeJeSekunde(liste);
    while (liste.size() < 100) liste.push_back(std::make_unique<NavigationController>(nullptr));
    const double hundert = weckrufeJeSekunde(liste);
    std::printf(
        "Navigationstakt: %.1f Weckrufe/s mit 100 Konfigurationen, %.1f mit einer, "
        "Verhältnis %.2f (Ziel 1)\n",
        hundert, eine, hundert / eine);
    liste.clear();
    listenmessung::vergleichen(
        "Navigation (Zeilen: Konfigurationen, je eine Liste; 'sortieren': neu füllen; Speicher "
        "je Liste)",
        10, 100, navigationMessen, nacktMessen);
    listenmessung::vergleichen(
        "Anbindung Internes Adressbuch (Zeilen: Konfigurationen; 'sortieren': neu füllen)", 10, 100,
        anbindungsseiteMessen, anbindungenNacktMessen);
    return 0;
}
