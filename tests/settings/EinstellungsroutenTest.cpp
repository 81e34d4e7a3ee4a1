#include "EinstellungsseitenTestHilfe.h"
#include "app/LeereSeite.h"
#include "settings/KonfigurationAktiveElementeAllgemeinController.h"
#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"
#include "settings/KonfigurationAktiveElementeMaterialerfassungController.h"
#include "settings/KonfigurationAktiveElementeZeiterfassungController.h"
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"
#include "settings/KonfigurationBerechnungenMaterialZeitController.h"

namespace {

using Einstellungsrouten = EinstellungsseitenTest;

template <class T>
bool ist(QWidget* w) {
    return qobject_cast<T*>(w) != nullptr;
}

// Each navigation row of the groups "Aktive Elemente" and "Berechnungen" shows its page.
TEST_F(Einstellungsrouten, JedeZeileZeigtIhreSeite) {
    Applikationsansicht ansicht(0);
    const struct {
        const char* pfad;
        bool (*pruefen)(QWidget*);
    } faelle[] = {
        {"   Aktive Elemente     Allgemein", &ist<KonfigurationAktiveElementeAllgemeinController>},
        {"     Zeiterfassung", &ist<KonfigurationAktiveElementeZeiterfassungController>},
        {"AktiveElemente/Materialerfassung",
         &ist<KonfigurationAktiveElementeMaterialerfassungController>},
        {"     Zusatzfelder", &ist<KonfigurationAktiveElementeZusatzfelderController>},
        {"     Auswahleinträge", &ist<KonfigurationAktiveElementeAuswahleintraegeController>},
        {"   Material / Zeit", &ist<KonfigurationBerechnungenMaterialZeitController>},
    };
    for (const auto& f : faelle) {
        ansicht.navigation(QString::fromUtf8(f.pfad));
        QWidget* seite = ansicht.aktiveDetailansicht();
        EXPECT_FALSE(qobject_cast<LeereSeite*>(seite)) << f.pfad;
        EXPECT_TRUE(f.pruefen(seite)) << f.pfad;
    }
}

}  // namespace
