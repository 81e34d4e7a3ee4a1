// The internal address book's search: 2,000, 4,000 and 8,000 entries in half as many
// groups, a word that every other entry holds, searched over every group (the search
// itself) and typed into the window's search field (search, group list, entry list and
// form). The peer is each at a quarter of the size: the search must grow linearly with the
// entries (exponent <= 1.1); the window also fills its lists and the form's group choice.
//
// Then the window against a bare Qt view of its entry list, side by side at 1,000 and 10,000
// entries in a tenth as many groups: open (the window built, filled and painted), list every
// entry (the group row "Alle Einträge" chosen, which sorts them), filter (a search word),
// scroll (to the last entry). Target: the entries beyond 1,000 cost at most twice what they
// cost the bare view, no stretch without event processing above 100 ms, the memory per
// entry flat. The window opens with its entries sorted by name, so the bare view opens
// sorted as well.
//
// The same four steps for the picker over the desktop's contacts, at the same sizes against
// the same bare view of its person list.
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "Listenmessung.h"
#include "Prozess.h"
#include "Seitenumgebung.h"
#include "addressbook/AdressbuchauswahlController.h"
#include "addressbook/AdressbuchauswahlInternController.h"
#include "files/Adressbuch.h"
#include "files/Adressbuchsuche.h"
#include "files/Systemadressbuch.h"
#include "model/Adressbucheintrag.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

// A row of a list view becomes the current and the selected one, as a click does.
void zeileWaehlen(QAbstractItemView* liste, int zeile) {
    liste->selectionModel()->setCurrentIndex(liste->model()->index(zeile, 0),
                                             QItemSelectionModel::ClearAndSelect);
}

int zeilen(const QAbstractItemView* liste) { return liste->model()->rowCount(); }

struct Zeiten {
    double suche = 0;
    double fenster = 0;
};

Zeiten suchenMs(int eintraege) {
    auto k = Applikationskonfiguration::init();
    k->setName(QStringLiteral("Adressen"));
    k->setApplikationsname(QStringLiteral("Velmora"));
    auto& buch = k->datenmodell()->adressbuch()->eintraege();
    for (int i = 0; i < eintraege; ++i) {
        auto e = std::make_shared<Adressbucheintrag>();
        e->setNachname(QStringLiteral("Kunde %1").arg(i));
        e->setFirma(QStringLiteral("Bau %1 GmbH").arg(i % 97));
        e->setOrt(i % 2 ? QStringLiteral("Hamburg") : QStringLiteral("Bremen"));
        e->setGruppe(QStringLiteral("Gruppe %1").arg(i / 2));
        buch.append(e);
    }
    Datenmodell::datenmodell().setAktiveApplikation(k);
    Zeiten ms;
    {
        const QStringList gruppen = k->datenmodell()->adressbuch()->getGruppen();
        QElapsedTimer uhr;
        uhr.start();
        const auto ergebnis =
            Adressbuchsuche::suchen(*k->datenmodell()->adressbuch(), gruppen, "hamburg");
        ms.suche = uhr.nsecsElapsed() / 1e6;
        if (ergebnis.treffer.size() != eintraege / 2) std::abort();
    }
    {
        AdressbuchauswahlInternController fenster;
        auto* suche = fenster.findChild<QLineEdit*>(QStringLiteral("suche"));
        if (!suche) std::abort();
        QElapsedTimer uhr;
        uhr.start();
        suche->setText(QStringLiteral("hamburg"));
        ms.fenster = uhr.nsecsElapsed() / 1e6;
        if (fenster.gruppenGesamt().size() != eintraege / 2 + 1 || !fenster.sucheAktiv())
            std::abort();
    }
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return ms;
}

// ---- The window against a bare view ----

std::shared_ptr<Applikationskonfiguration> buchMit(int eintraege) {
    auto k = Applikationskonfiguration::init();
    k->setName(QStringLiteral("Adressen"));
    k->setApplikationsname(QStringLiteral("Velmora"));
    auto& buch = k->datenmodell()->adressbuch()->eintraege();
    for (int i = 0; i < eintraege; ++i) {
        const quint32 h = quint32(i) * 2654435761U;
        auto e = std::make_shared<Adressbucheintrag>();
        e->setNachname(QStringLiteral("Kunde %1").arg(h % 1000003));
        e->setVorname(QStringLiteral("Łukasz"));
        e->setFirma(QStringLiteral("Bau %1 GmbH").arg(i % 97));
        e->setOrt(i % 2 ? QStringLiteral("Hamburg") : QStringLiteral("Bremen"));
        e->setGruppe(QStringLiteral("Gruppe %1").arg(i % (eintraege / 10)));
        buch.append(e);
    }
    Datenmodell::datenmodell().setAktiveApplikation(k);
    return k;
}

// The four steps on a window with a group list and an entry list: open (built, filled and
// painted), list every row (the group row "Alle Einträge" chosen, which sorts them), filter
// (a search word) and scroll (to the last row).
listenmessung::Ergebnis fensterSchritte(const std::function<std::unique_ptr<QDialog>()>& bauen,
                                        QSize groesse, int eintraege) {
    using namespace listenmessung;
    Ergebnis e;
    std::unique_ptr<QDialog> fenster;
    const long vorher = speicherKiB();
    e.oeffnen = messen([&] {
        fenster = bauen();
        fenster->resize(groesse);
        fenster->show();
    });
    e.kibJeZeile = double(speicherKiB() - vorher) / eintraege;
    auto* gruppen = fenster->findChild<QAbstractItemView*>(QStringLiteral("gruppen"));
    auto* personen = fenster->findChild<QAbstractItemView*>(QStringLiteral("personen"));
    if (!gruppen || !personen) std::abort();
    zeileWaehlen(gruppen, 1);
    e.sortieren = messen([&] { zeileWaehlen(gruppen, 0); });
    if (zeilen(personen) != eintraege) std::abort();
    auto* suche = fenster->findChild<QLineEdit*>(QStringLiteral("suche"));
    e.filtern = messen([&] { suche->setText(QStringLiteral("hamburg")); });
    suche->setText(QString());
    zeileWaehlen(gruppen, 0);
    e.scrollen = messen([&] { personen->scrollToBottom(); });
    fenster.reset();
    return e;
}

listenmessung::Ergebnis fensterMessen(int eintraege) {
    const auto k = buchMit(eintraege);
    // The group row "Alle Einträge" is the first: the empty group sorts first.
    const auto e =
        fensterSchritte([] { return std::make_unique<AdressbuchauswahlInternController>(); },
                        QSize(1000, 650), eintraege);
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return e;
}

listenmessung::Ergebnis nacktMessen(int eintraege) {
    const auto k = buchMit(eintraege);
    const auto buch = k->datenmodell()->adressbuch();
    const auto e = listenmessung::nacktMessen(
        [&] {
            QList<QStringList> zeilen;
            for (const auto& eintrag : buch->eintraege())
                zeilen.append({eintrag->nameZusammenfassung()});
            return zeilen;
        },
        1, QStringLiteral("hamburg"), QSize(300, 500), true);
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    return e;
}

// ---- The contacts picker against a bare view ----

QList<VCard::Person> kontakte(int personen) {
    QList<VCard::Person> liste;
    liste.reserve(personen);
    for (int i = 0; i < personen; ++i) {
        const quint32 h = quint32(i) * 2654435761U;
        VCard::Person p;
        p.nachname = QStringLiteral("Kunde %1").arg(h % 1000003);
        p.vorname = QStringLiteral("Łukasz");
        p.organisation = QStringLiteral("Bau %1 GmbH").arg(i % 97);
        VCard::Adresse a;
        a.ort = i % 2 ? QStringLiteral("Hamburg") : QStringLiteral("Bremen");
        p.adressen.append(a);
        p.kategorien.append(QStringLiteral("Gruppe %1").arg(i % (personen / 10)));
        liste.append(p);
    }
    return liste;
}

listenmessung::Ergebnis kontaktauswahlMessen(int personen) {
    const QList<VCard::Person> liste = kontakte(personen);
    return fensterSchritte(
        [&] {
            return std::make_unique<AdressbuchauswahlController>(Systemadressbuch(liste), nullptr);
        },
        QSize(800, 600), personen);
}

listenmessung::Ergebnis kontakteNacktMessen(int personen) {
    const QList<VCard::Person> liste = kontakte(personen);
    return listenmessung::nacktMessen(
        [&] {
            QList<QStringList> zeilen;
            for (const auto& p : liste) zeilen.append({Systemadressbuch::getPersonenname(p)});
            return zeilen;
        },
        1, QStringLiteral("hamburg"), QSize(300, 500), true);
}

void fenstervergleich() {
    listenmessung::vergleichen("Internes Adressbuch", 1000, 10000, fensterMessen, nacktMessen);
    listenmessung::vergleichen("Kontaktauswahl", 1000, 10000, kontaktauswahlMessen,
                               kontakteNacktMessen);
}

}  // namespace

int main(int argc, char** argv) {
    seitenumgebungEinrichten();
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("NUR_SEITENVERGLEICH")) {
        fenstervergleich();
        return 0;
    }
    std::vector<double> suche, fenster;
    for (const int eintraege : {2000, 4000, 8000}) {
        std::vector<double> s, f;
        for (int i = 0; i < 5; ++i) {
            const Zeiten z = suchenMs(eintraege);
            s.push_back(z.suche);
            f.push_back(z.fenster);
        }
        suche.push_back(prozess::median(s));
        fenster.push_back(prozess::median(f));
        std::printf(
            "Internes Adressbuch: %d Einträge, %d Gruppen: Suche %.1f ms, im Fenster %.1f ms\n",
            eintraege, eintraege / 2, suche.back(), fenster.back());
    }
    std::printf("Exponent 2.000 -> 8.000 Einträge: Suche %.2f (Ziel <= 1.1), Fenster %.2f\n",
                std::log(suche[2] / suche[0]) / std::log(4.0),
                std::log(fenster[2] / fenster[0]) / std::log(4.0));
    fenstervergleich();
    return 0;
}
