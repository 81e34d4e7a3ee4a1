/*
 * Checks that navigation paths lead to real settings pages and not to the empty placeholder. The
 * fixture registers the pages before each test builds its Applikationsansicht, whose navigation()
 * takes a path and whose aktiveDetailansicht() then gives the page shown. One test pairs fixed
 * paths with the expected page class; the other takes its paths from the generated navigation
 * list, so a renamed row is caught there.
 */
#include "EinstellungsseitenTestHilfe.h"
#include "app/LeereSeite.h"
#include "settings/KonfigurationAktiveElementeAllgemeinController.h"
#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"
#include "settings/KonfigurationAktiveElementeMaterialerfassungController.h"
#include "settings/KonfigurationAktiveElementeZeiterfassungController.h"
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"
#include "settings/KonfigurationBerechnungenMaterialZeitController.h"
#include "settings/KonfigurationBerechnungenUeberstundenController.h"
#include "store/Navigationseintraege.h"
#include "store/RessourcenManager.h"

namespace {

using Einstellungsrouten = EinstellungsseitenTest;

// Yields false for a null widget too, since qobject_cast passes null through. Each instantiation
// has the same signature, which lets the table below hold a different page class per row.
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
        {"   Überstunden", &ist<KonfigurationBerechnungenUeberstundenController>},
    };
    for (const auto& f : faelle) {
        // The paths hold UTF-8 umlauts and leading spaces, and both reach navigation() unchanged.
        // One view serves all cases, so each page is also reached from the one before.
        ansicht.navigation(QString::fromUtf8(f.pfad));
        QWidget* seite = ansicht.aktiveDetailansicht();
        EXPECT_FALSE(qobject_cast<LeereSeite*>(seite)) << f.pfad;
        EXPECT_TRUE(f.pruefen(seite)) << f.pfad;
    }
}

// The rows as the configuration's navigation list has them, every entry switched on.
TEST_F(Einstellungsrouten, KeineZeileDerGruppenZeigtDieLeereSeite) {
    Applikationsansicht ansicht(0);
    const auto zeilen = Navigationseintraege::konfigurationsliste(
        QStringLiteral("Baustelle"), -1, true,
        [](const QString& id) { return RessourcenManager::man()->textZuIdentifizierer(id); });
    const quint32 gruppen =
        Navigationseintraege::MaskeAktiveElemente | Navigationseintraege::MaskeBerechnungen;
    int geprueft = 0;
    for (const auto& z : zeilen) {
        const quint32 bit = Navigationseintraege::bitZuPfad(z.pfad);
        // A row whose bit lies in neither group gives 0 here and is skipped.
        if (!(bit & gruppen)) continue;
        ansicht.navigation(z.pfad);
        EXPECT_FALSE(qobject_cast<LeereSeite*>(ansicht.aktiveDetailansicht()))
            << z.pfad.toStdString();
        EXPECT_TRUE(Applikationsansicht::protokoll(ansicht.aktiveDetailansicht()))
            << z.pfad.toStdString();
        ++geprueft;
    }
    // Without this count the test would pass even if the mask matched no row; 7 equals the number
    // of cases in the test above.
    EXPECT_EQ(geprueft, 7);
}

}  // namespace
