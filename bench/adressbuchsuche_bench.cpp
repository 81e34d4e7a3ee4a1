// The internal address book's search: 2,000, 4,000 and 8,000 entries in half as many
// groups, a word that every other entry holds, searched over every group (the search
// itself) and typed into the window's search field (search, group list, entry list and
// form). The peer is each at a quarter of the size: the search must grow linearly with the
// entries (exponent <= 1.1); the window also fills its lists and the form's group choice.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Prozess.h"
#include "addressbook/AdressbuchauswahlInternController.h"
#include "files/Adressbuch.h"
#include "files/Adressbuchsuche.h"
#include "model/Adressbucheintrag.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    QApplication app(argc, argv);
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
    return 0;
}
