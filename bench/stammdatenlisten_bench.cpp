// The master-data list pages against a bare Qt view of the same rows, side by side in one
// run at two sizes: the material catalogue page with 10,000 and 100,000 articles (in no
// order, as an import leaves them), the employees, executed-work, free-text material and
// travel-allowance pages, the selection-entry and custom-field settings pages with 1,000 and
// 10,000 rows, and the text-module picker with 10,000 and 100,000. Steps: open (fill, sort,
// paint), re-sort (leave and show again, which sorts anew), filter (a search word), scroll
// (to the last row). Target: the rows beyond the smaller size cost at most twice what they
// cost the bare view, no stretch without event processing above 100 ms, the memory per row
// flat. Every page opens its rows sorted, so the bare view opens sorted as well.
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "Artikelkatalog.h"
#include "Listenmessung.h"
#include "Seitenumgebung.h"
#include "admin/KonfigurationDatenbankenArbeiten.h"
#include "admin/KonfigurationDatenbankenFahrtpauschalen.h"
#include "admin/KonfigurationDatenbankenMaterial.h"
#include "admin/KonfigurationDatenbankenMaterialFreitext.h"
#include "admin/KonfigurationDatenbankenMitarbeiter.h"
#include "editor/Editortabelle.h"
#include "model/Auswahleintrag.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Stammdatenliste.h"
#include "views/ApplikationBezeichnungAendern.h"
#include "views/Textbausteinauswahl.h"
#include "views/Zeilenlistenansicht.h"

using namespace artikelkatalog;
using namespace listenmessung;

namespace {

QList<QStringList> personenzeilen(int anzahl, int spalten) {
    QList<QStringList> zeilen;
    zeilen.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        const quint32 h = streuen(quint32(i));
        QStringList z{QStringLiteral("Müller-%1 Łukasz").arg(h % 1000003)};
        for (int s = 1; s < spalten; ++s) z.append(QStringLiteral("%1").arg((h >> s) % 97));
        zeilen.append(z);
    }
    return zeilen;
}

std::shared_ptr<Applikationskonfiguration> konfiguration() {
    auto k = Applikationskonfiguration::init();
    k->setName(QStringLiteral("Listen"));
    k->setApplikationsname(QStringLiteral("Velmora"));
    Datenmodell::datenmodell().setAktiveApplikation(k);
    return k;
}

// The page's steps over the rows the configuration holds, shown in its table below the
// new-entry row. The settings pages have no search: no filter step there.
template <typename Seite>
Ergebnis seiteMessen(qsizetype zeilen, const std::function<QTableView*(Seite&)>& tabelle,
                     const QString& filterwort = QString()) {
    Ergebnis e;
    Seite seite;
    seite.resize(900, 600);
    // A long list comes in slices: a step ends when its rows are in.
    const auto gefuellt = [&] {
        if constexpr (std::is_base_of_v<Textbausteinauswahl, Seite>) return !seite.fuellt();
        return true;
    };
    const long vorher = speicherKiB();
    e.oeffnen = messen(
        [&] {
            seite.aktualisieren();
            seite.show();
        },
        gefuellt);
    e.kibJeZeile = double(speicherKiB() - vorher) / double(zeilen);
    if (tabelle(seite)->model()->rowCount() != zeilen + 1) std::abort();
    e.sortieren = messen(
        [&] {
            seite.uebernehmen();
            seite.aktualisieren();
        },
        gefuellt);
    if constexpr (std::is_base_of_v<Textbausteinauswahl, Seite>) {
        e.filtern = messen([&] {
            seite.suche()->setText(filterwort);
            seite.aktionSuche();
        });
        seite.suche()->setText(QString());
        seite.aktionSuche();
    }
    e.scrollen = messen([&] { tabelle(seite)->scrollToBottom(); });
    seite.uebernehmen();
    return e;
}

// The table of a list page.
template <typename Seite>
QTableView* listentabelle(Seite& seite) {
    return seite.tabelle();
}

Ergebnis materialseite(int anzahl) {
    auto k = konfiguration();
    const QList<QStringList> zeilen = artikelzeilen(anzahl);
    k->datenmodell()->material()->materialauswahl() = {Zeilenspeicher(zeilen)};
    k->datenmodell()->material()->materialauswahlGruppen() = {QStringLiteral("Standard")};
    const Ergebnis e = seiteMessen<KonfigurationDatenbankenMaterial>(
        anzahl, listentabelle<KonfigurationDatenbankenMaterial>, "ventil 1");
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return e;
}

Ergebnis materialNackt(int anzahl) {
    auto k = konfiguration();
    k->datenmodell()->material()->materialauswahl() = {Zeilenspeicher(artikelzeilen(anzahl))};
    const auto material = k->datenmodell()->material();
    const Ergebnis e = nacktMessen([&] { return material->materialauswahl().value(0).zeilen(); }, 7,
                                   "ventil 1", QSize(900, 600), true);
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return e;
}

template <typename Seite>
Ergebnis listenseite(int anzahl, int spalten, Stammdatenliste::Art art) {
    auto k = konfiguration();
    *Stammdatenliste(art).tabelle(*k->datenmodell()) = personenzeilen(anzahl, spalten);
    const Ergebnis e = seiteMessen<Seite>(anzahl, listentabelle<Seite>, "łukasz 7");
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return e;
}

// The text-module picker over one group of rows, as the report editor fills it: rows set,
// refreshed (sorted) and shown; re-sorting sets the rows anew.
Ergebnis auswahlMessen(int anzahl) {
    const QList<QStringList> zeilen = personenzeilen(anzahl, 1);
    Ergebnis e;
    Textbausteinauswahl auswahl;
    auswahl.resize(900, 600);
    const long vorher = speicherKiB();
    e.oeffnen = messen([&] {
        auswahl.setAuswahl({zeilen});
        auswahl.aktualisieren();
        auswahl.show();
    });
    e.kibJeZeile = double(speicherKiB() - vorher) / double(anzahl);
    if (auswahl.tabelle()->model()->rowCount() != anzahl) std::abort();
    e.sortieren = messen([&] {
        auswahl.setAuswahl(auswahl.getAuswahlGesamt());
        auswahl.aktualisieren();
    });
    e.filtern = messen([&] {
        auswahl.suche()->setText(QStringLiteral("łukasz 7"));
        auswahl.aktionSuche();
    });
    auswahl.suche()->setText(QString());
    auswahl.aktionSuche();
    e.scrollen = messen([&] { auswahl.tabelle()->scrollToBottom(); });
    return e;
}

// The two settings pages whose lists are rows of the configuration: the selection entries
// (list 1) and the custom fields (field 1's choices).
Ergebnis auswahleintraegeSeite(int anzahl) {
    auto k = konfiguration();
    QList<Auswahleintrag>& eintraege = k->datenmodell()->auswahleintraege()->auswahleintraege(1);
    for (const QStringList& zeile : personenzeilen(anzahl, 1)) {
        Auswahleintrag eintrag;
        eintrag.setBezeichnung(zeile.first());
        eintraege.append(eintrag);
    }
    const Ergebnis e = seiteMessen<KonfigurationAktiveElementeAuswahleintraegeController>(
        anzahl, [](auto& s) -> QTableView* { return s.eintraege(); });
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return e;
}

Ergebnis zusatzfelderSeite(int anzahl) {
    auto k = konfiguration();
    k->datenmodell()->zusatzfelder()->auswahlliste(1) = personenzeilen(anzahl, 1);
    const Ergebnis e = seiteMessen<KonfigurationAktiveElementeZusatzfelderController>(
        anzahl, [](auto& s) -> QTableView* {
            return s.template findChild<QTableView*>(QStringLiteral("auswahlliste"));
        });
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return e;
}

Ergebnis listeNackt(int anzahl, int spalten) {
    const QList<QStringList> quelle = personenzeilen(anzahl, spalten);
    return nacktMessen([&] { return quelle; }, spalten, "łukasz 7", QSize(900, 600), true);
}

}  // namespace

int main(int argc, char** argv) {
    seitenumgebungEinrichten();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // Warm-up: the first page and table pay for fonts and styles.
    materialNackt(1000);
    materialseite(1000);

    const Ergebnis nk = bestes([&] { return materialNackt(10000); });
    const Ergebnis sk = bestes([&] { return materialseite(10000); });
    const Ergebnis ng = bestes([&] { return materialNackt(100000); });
    const Ergebnis sg = bestes([&] { return materialseite(100000); });
    vergleichDrucken("Materialkatalog", 10000, 100000, sk, sg, nk, ng);

    // The lists of the configuration: their pages at 1,000 and 10,000 rows.
    const struct {
        const char* name;
        int spalten;
        Stammdatenliste::Art art;
        std::function<Ergebnis(int, int, Stammdatenliste::Art)> seite;
    } listen[] = {
        {"Mitarbeiter", 6, Stammdatenliste::Art::Mitarbeiter,
         listenseite<KonfigurationDatenbankenMitarbeiter>},
        {"Ausgeführte Arbeiten", 1, Stammdatenliste::Art::Arbeiten,
         listenseite<KonfigurationDatenbankenArbeiten>},
        {"Material (Freitext)", 1, Stammdatenliste::Art::MaterialFreitext,
         listenseite<KonfigurationDatenbankenMaterialFreitext>},
        {"Fahrtpauschalen", 2, Stammdatenliste::Art::Fahrtpauschalen,
         listenseite<KonfigurationDatenbankenFahrtpauschalen>},
    };
    for (const auto& l : listen) {
        const Ergebnis nk = bestes([&] { return listeNackt(1000, l.spalten); });
        const Ergebnis sk = bestes([&] { return l.seite(1000, l.spalten, l.art); });
        const Ergebnis ng = bestes([&] { return listeNackt(10000, l.spalten); });
        const Ergebnis sg = bestes([&] { return l.seite(10000, l.spalten, l.art); });
        vergleichDrucken(l.name, 1000, 10000, sk, sg, nk, ng);
    }

    const struct {
        const char* name;
        std::function<Ergebnis(int)> seite;
    } einstellungen[] = {{"Auswahleinträge", auswahleintraegeSeite},
                         {"Zusatzfelder", zusatzfelderSeite}};
    for (const auto& l : einstellungen) {
        const Ergebnis nk = bestes([&] { return listeNackt(1000, 1); });
        const Ergebnis sk = bestes([&] { return l.seite(1000); });
        const Ergebnis ng = bestes([&] { return listeNackt(10000, 1); });
        const Ergebnis sg = bestes([&] { return l.seite(10000); });
        vergleichDrucken(l.name, 1000, 10000, sk, sg, nk, ng);
    }

    const Ergebnis ank = bestes([&] { return listeNackt(10000, 1); });
    const Ergebnis ask = bestes([&] { return auswahlMessen(10000); });
    const Ergebnis ang = bestes([&] { return listeNackt(100000, 1); });
    const Ergebnis asg = bestes([&] { return auswahlMessen(100000); });
    vergleichDrucken("Textbausteinauswahl", 10000, 100000, ask, asg, ank, ang);
    return 0;
}
