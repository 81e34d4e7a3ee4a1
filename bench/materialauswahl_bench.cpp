// The report editor's material picker over the catalogue against a bare Qt view of the same
// rows, side by side in one run with 10,000 and 100,000 articles (in no order, as an import
// leaves them). Steps: open (the click into the article number field until the picker shows
// all rows), re-sort (the picker closed and opened again, which sorts anew), filter (a search
// word), scroll (to the last row). Target: the rows beyond the smaller size cost at most
// twice what they cost the bare view, no stretch without event processing above 100 ms.
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cstdlib>

#include "Artikelkatalog.h"
#include "Listenmessung.h"
#include "Seitenumgebung.h"
#include "editor/MaterialerfassungController.h"
#include "model/DatenmodellMaterial.h"
#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "views/Textbausteinauswahl.h"

using namespace artikelkatalog;
using namespace listenmessung;

namespace {

// An active configuration with a current report and the catalogue of anzahl articles.
std::shared_ptr<Applikationskonfiguration> konfiguration(int anzahl) {
    auto app = std::make_shared<Applikationskonfiguration>();
    app->setApplikationsname(QStringLiteral("Velmora"));
    Datenmodell::datenmodell().setAktiveApplikation(app);
    app->datenmodell()->setAktuellerBericht(std::make_shared<Stundenbericht>());
    app->datenmodell()->material()->materialauswahl() = {Zeilenspeicher(artikelzeilen(anzahl))};
    app->datenmodell()->material()->materialauswahlGruppen() = {QStringLiteral("Standard")};
    return app;
}

Ergebnis editorMessen(int anzahl) {
    auto app = konfiguration(anzahl);
    Ergebnis e;
    {
        MaterialerfassungController fenster(nullptr);
        fenster.open();
        fenster.activateWindow();
        if (!QTest::qWaitForWindowActive(&fenster)) std::abort();
        auto* feld = fenster.findChild<QLineEdit*>(QStringLiteral("artikelnummer"));
        auto* bezeichnung = fenster.findChild<QWidget*>(QStringLiteral("artikelbezeichnung"));
        const auto picker = [&] {
            return fenster.findChild<Textbausteinauswahl*>(QStringLiteral("textauswahl"));
        };
        const auto offen = [&] { return picker() && picker()->isVisible() && !picker()->fuellt(); };
        const auto schliessen = [&] {
            if (auto* p = fenster.findChild<QFrame*>(QStringLiteral("textbausteinauswahlPopover")))
                p->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        };
        bezeichnung->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        schliessen();
        const long vorher = speicherKiB();
        e.oeffnen = messen([&] { feld->setFocus(Qt::TabFocusReason); }, offen);
        e.kibJeZeile = double(speicherKiB() - vorher) / double(anzahl);
        if (picker()->tabelle()->model()->rowCount() != anzahl) std::abort();
        schliessen();
        bezeichnung->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        schliessen();
        e.sortieren = messen([&] { feld->setFocus(Qt::TabFocusReason); }, offen);
        e.filtern = messen([&] {
            picker()->suche()->setText(QStringLiteral("ventil 1"));
            picker()->aktionSuche();
        });
        picker()->suche()->setText(QString());
        picker()->aktionSuche();
        e.scrollen = messen([&] { picker()->tabelle()->scrollToBottom(); });
        schliessen();
    }
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return e;
}

Ergebnis nackt(int anzahl) {
    auto app = konfiguration(anzahl);
    const auto material = app->datenmodell()->material();
    const Ergebnis e = nacktMessen([&] { return material->materialauswahl().value(0).zeilen(); }, 7,
                                   "ventil 1", QSize(900, 600), true);
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return e;
}

}  // namespace

int main(int argc, char** argv) {
    seitenumgebungEinrichten();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    vergleichen("Materialauswahl im Bericht", 10000, 100000, editorMessen, nackt);
    return 0;
}
