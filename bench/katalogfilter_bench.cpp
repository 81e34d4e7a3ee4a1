// Typing into the material catalogue's search and opening the employees' pages, in a large
// office held in memory: 100 configurations, the first with a catalogue of 100,000 articles
// (in no order, as an import leaves them) and the master data of a real one. The page router
// of the workspace (Applikationsansicht, 1366x740) creates and shows the pages as the
// navigation does.
// - Typing: ten characters typed into the catalogue page's search field, a key every 1 ms and
//   every 40 ms. The keys come from a thread of their own at their times, posted to the focus
//   widget as the platform hands them over: a key that comes while the window is busy waits
//   and goes in with the others that came meanwhile, all in one turn. Measured until the
//   last key is in and the table shows the rows of the whole text typed: the longest stretch
//   without event processing (a 1 ms timer's longest gap; target at most 100 ms) and the time.
// - Opening: "Datenbanken/Mitarbeiter" (the employees' list page) and the administration's
//   "Mitarbeiter" (the configurations' link page), the first time (page created), again
//   after another page, and (the list page) from the catalogue page, which writes its
//   articles back when it is left; beside a bare window with a table of the same employees.
// Medians of five, and the highest.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "Artikelkatalog.h"
#include "Listenmessung.h"
#include "Prozess.h"
#include "Seitenumgebung.h"
#include "Stammdatenfuellung.h"
#include "admin/KonfigurationDatenbankenMaterial.h"
#include "app/Applikationsansicht.h"
#include "app/Seiten.h"
#include "model/DatenmodellMaterial.h"
#include "model/Textbausteinzeilen.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "views/ApplikationBezeichnungAendern.h"

using namespace listenmessung;

namespace {

constexpr int Durchgaenge = 5;
const QString kGetippt = QStringLiteral("kupfer 3 m");

struct Reihe {
    std::vector<double> strecke, ms;
    void add(const Schritt& s) {
        strecke.push_back(s.strecke);
        ms.push_back(s.ms);
    }
    void drucken(const char* name) const {
        std::printf(
            "  %-44s längste Strecke ohne Ereignisse %6.1f ms (Median; höchste %6.1f ms), "
            "bis fertig %6.1f ms\n",
            name, prozess::median(strecke), *std::max_element(strecke.begin(), strecke.end()),
            prozess::median(ms));
        std::fflush(stdout);
    }
};

// The office: the large configuration first.
void buero() {
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.applikationen().clear();
    for (int n = 0; n < 100; ++n) {
        auto k = Applikationskonfiguration::init();
        k->setName(n == 0 ? QStringLiteral("Großbetrieb") : QStringLiteral("Betrieb %1").arg(n));
        k->setApplikationsname(QStringLiteral("Velmora"));
        stammdaten::fuellen(*k->datenmodell(), 5);
        if (n == 0) {
            auto* material = k->datenmodell()->material().get();
            material->materialauswahl() = {Zeilenspeicher(artikelkatalog::artikelzeilen(100000))};
            material->materialauswahlGruppen() = {QStringLiteral("Standard")};
        }
        dm.applikationen().append(k);
    }
    dm.setAktiveApplikation(dm.applikationen().value(0));
}

int tastencode(QChar c) {
    if (c == QLatin1Char(' ')) return Qt::Key_Space;
    if (c.isDigit()) return Qt::Key_0 + c.digitValue();
    return Qt::Key_A + (c.toLatin1() - 'a');
}

// The rows the table must show for the text (the new-entry row besides).
int erwarteteZeilen(const QString& text) {
    const QStringList woerter = Textbausteinzeilen::suchwoerter(text);
    const auto material = Datenmodell::datenmodell().aktiveApplikation()->datenmodell()->material();
    const Zeilenspeicher& zeilen = material->materialauswahl().value(0);
    int n = 0;
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        if (woerter.isEmpty() || Textbausteinzeilen::passt(zeilen.at(i), woerter, 0)) ++n;
    return n + 1;
}

// Types the text into the focus widget, a key every abstand, from a thread of its own.
Schritt tippen(QWidget* ziel, const QTableView* tabelle, std::chrono::milliseconds abstand,
               int erwartet) {
    std::atomic<bool> fertig{false};
    std::thread tipper;
    const Schritt s = messen(
        [&] {
            tipper = std::thread([&, ziel] {
                const auto start = std::chrono::steady_clock::now();
                for (qsizetype i = 0; i < kGetippt.size(); ++i) {
                    std::this_thread::sleep_until(start + i * abstand);
                    const QChar c = kGetippt.at(i);
                    QCoreApplication::postEvent(
                        ziel, new QKeyEvent(QEvent::KeyPress, tastencode(c), Qt::NoModifier, c));
                    QCoreApplication::postEvent(
                        ziel, new QKeyEvent(QEvent::KeyRelease, tastencode(c), Qt::NoModifier, c));
                }
                fertig = true;
            });
        },
        [&] {
            auto* feld = qobject_cast<QLineEdit*>(ziel);
            return fertig && feld && feld->text() == kGetippt &&
                   tabelle->model()->rowCount() == erwartet;
        });
    tipper.join();
    return s;
}

// A bare window: a table of the employees' rows.
Schritt nacktesFenster() {
    const auto zeilen =
        *Datenmodell::datenmodell().aktiveApplikation()->datenmodell()->mitarbeiterauswahl();
    std::unique_ptr<Nacktansicht> ansicht;
    const Schritt s = messen([&] {
        ansicht = std::make_unique<Nacktansicht>();
        ansicht->modell = std::make_unique<Nacktmodell>(zeilen, 6);
        ansicht->proxy.setSourceModel(ansicht->modell.get());
        ansicht->tabelle.setModel(&ansicht->proxy);
        ansicht->tabelle.resize(1100, 700);
        ansicht->tabelle.show();
    });
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    seitenumgebungEinrichten();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    seitenRegistrieren();
    buero();
    nacktesFenster();

    // Opening the employees' pages.
    Reihe nackt, listeErst, listeWieder, vomKatalog, anbindungErst, anbindungWieder;
    for (int d = 0; d < Durchgaenge; ++d) {
        nackt.add(nacktesFenster());
        Applikationsansicht ansicht(0);
        ansicht.resize(1366, 740);
        ansicht.show();
        QApplication::processEvents();
        // The page of the path stands shown in the workspace given (the configuration's one).
        const auto gezeigt = [&](const QString& pfad, const Applikationsansicht* in = nullptr) {
            if (!in) in = &ansicht;
            return [in, pfad] {
                QWidget* s = in->aktiveDetailansicht();
                return in->pfadGezeigt() == pfad && s && s->isVisible();
            };
        };
        const QString mitarbeiter = QStringLiteral("Datenbanken/Mitarbeiter");
        const QString fahrt = QStringLiteral("Datenbanken/Fahrtpauschalen");
        listeErst.add(messen([&] { ansicht.navigation(mitarbeiter); }, gezeigt(mitarbeiter)));
        messen([&] { ansicht.navigation(fahrt); }, gezeigt(fahrt));
        listeWieder.add(messen([&] { ansicht.navigation(mitarbeiter); }, gezeigt(mitarbeiter)));
        // From the catalogue page, which writes its articles back when it is left.
        const QString katalog = QStringLiteral("Datenbanken/Material");
        messen([&] { ansicht.navigation(katalog); },
               [&] {
                   auto* m = qobject_cast<KonfigurationDatenbankenMaterial*>(
                       ansicht.aktiveDetailansicht());
                   return gezeigt(katalog)() && m && !m->fuellt();
               });
        vomKatalog.add(messen([&] { ansicht.navigation(mitarbeiter); }, gezeigt(mitarbeiter)));

        Applikationsansicht verwaltung(1);
        verwaltung.resize(1366, 740);
        verwaltung.show();
        QApplication::processEvents();
        const QString anbindung = QStringLiteral("     Mitarbeiter/Administration");
        const QString andere = QStringLiteral("     Fahrtpauschalen/Administration");
        anbindungErst.add(
            messen([&] { verwaltung.navigation(anbindung); }, gezeigt(anbindung, &verwaltung)));
        messen([&] { verwaltung.navigation(andere); }, gezeigt(andere, &verwaltung));
        anbindungWieder.add(
            messen([&] { verwaltung.navigation(anbindung); }, gezeigt(anbindung, &verwaltung)));
        Datenmodell::datenmodell().setAktiveApplikation(
            Datenmodell::datenmodell().applikationen().value(0));
    }
    std::printf("Öffnen, 100 Konfigurationen, 50 Mitarbeiter:\n");
    nackt.drucken("nacktes Fenster mit Tabelle:");
    listeErst.drucken("\"Datenbanken/Mitarbeiter\" zum ersten Mal:");
    listeWieder.drucken("\"Datenbanken/Mitarbeiter\" wieder:");
    vomKatalog.drucken("\"Datenbanken/Mitarbeiter\" vom Katalog aus:");
    anbindungErst.drucken("Verwaltung \"Mitarbeiter\" zum ersten Mal:");
    anbindungWieder.drucken("Verwaltung \"Mitarbeiter\" wieder:");

    // Typing into the catalogue's search.
    Applikationsansicht ansicht(0);
    ansicht.resize(1366, 740);
    ansicht.show();
    const QString pfad = QStringLiteral("Datenbanken/Material");
    ansicht.navigation(pfad);
    auto* seite = qobject_cast<KonfigurationDatenbankenMaterial*>(ansicht.aktiveDetailansicht());
    if (!seite) return 2;
    while (seite->fuellt()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QApplication::processEvents();
    ansicht.activateWindow();
    QTest::mouseClick(seite->suche(), Qt::LeftButton);
    QApplication::processEvents();
    if (QApplication::focusWidget() != seite->suche()) seite->suche()->setFocus();
    const int erwartet = erwarteteZeilen(kGetippt);
    const int alle = erwarteteZeilen(QString());
    Reihe schnell, langsam;
    for (int d = 0; d < Durchgaenge; ++d) {
        for (auto [abstand, reihe] : {std::pair{std::chrono::milliseconds(1), &schnell},
                                      std::pair{std::chrono::milliseconds(40), &langsam}}) {
            // The search emptied as the user does: all selected, Backspace.
            seite->suche()->selectAll();
            QTest::keyClick(seite->suche(), Qt::Key_Backspace);
            while (seite->tabelle()->model()->rowCount() != alle)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            QApplication::processEvents();
            reihe->add(tippen(seite->suche(), seite->tabelle(), abstand, erwartet));
        }
    }
    std::printf("Tippen von \"%s\" in die Suche des Katalogs mit 100.000 Artikeln (%d Treffer):\n",
                qPrintable(kGetippt), erwartet - 1);
    schnell.drucken("eine Taste jede 1 ms:");
    langsam.drucken("eine Taste alle 40 ms:");
    seite->suche()->selectAll();
    QTest::keyClick(seite->suche(), Qt::Key_Backspace);
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return 0;
}
