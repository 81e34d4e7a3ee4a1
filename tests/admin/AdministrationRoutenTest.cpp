/*
 * Opens each non-header row of the administration's navigation list in one view and checks that
 * the page shown has the expected class and is not a LeereSeite. Classes are compared by their Qt
 * meta-object names, so the page headers aren't needed here. The iPad switches are checked
 * separately in a view of type 0.
 */
#include "AdministrationTestHilfe.h"
#include "app/LeereSeite.h"
#include "store/Navigationseintraege.h"

namespace {

class AdministrationRoutenTest : public AdministrationTest {};

TEST_F(AdministrationRoutenTest, JedeZeileDerAdministrationZeigtIhreEchteSeite) {
    konfiguration("Alpha");
    // The keys must match the row paths exactly, including the three or five leading spaces.
    const QHash<QString, QString> klassen = {
        {"   Servereinstellungen/Administration", "AdministrationServereinstellungen"},
        {"   Softwareaktualisierung/Administration", "AdministrationAppAktualisierung"},
        {"   Internes Adressbuch/Administration", "AdministrationAdressbuchIntern"},
        {"   Zusatzfelder/Administration", "AdministrationZusatzfelder"},
        {"   Auswahleinträge/Administration", "AdministrationAuswahleintraege"},
        {"   Servereinstellungen/Administration/Anbindungen", "AdministrationServer"},
        {"   Archiv/Administration", "AdministrationArchiv"},
        {"     Ausgeführte Arbeiten/Administration", "AdministrationArbeiten"},
        {"     Material (Freitext)/Administration", "AdministrationMaterialFreitext"},
        {"     Material/Administration", "AdministrationMaterial"},
        {"     Mitarbeiter/Administration", "AdministrationMitarbeiter"},
        {"     Fahrtpauschalen/Administration", "AdministrationFahrtpauschalen"},
    };
    Applikationsansicht ansicht(1);
    int zeilen = 0;
    for (const auto& zeile : Navigationseintraege::administrationsliste()) {
        if (zeile.kopf()) continue;
        ++zeilen;
        ansicht.navigation(zeile.pfad);
        QWidget* seite = ansicht.aktiveDetailansicht();
        ASSERT_TRUE(seite) << zeile.pfad.toStdString();
        EXPECT_FALSE(qobject_cast<LeereSeite*>(seite)) << zeile.pfad.toStdString();
        // A path missing from the table yields an empty string, so a newly added row fails here
        // until it gets an entry.
        EXPECT_EQ(QString::fromLatin1(seite->metaObject()->className()), klassen.value(zeile.pfad))
            << zeile.pfad.toStdString();
    }
    // Catches the opposite case, a table entry whose row has gone from the navigation list.
    EXPECT_EQ(zeilen, klassen.size());

    // The tablet switches live in a configuration's workspace.
    Datenmodell::datenmodell().setAktiveApplikation(Datenmodell::datenmodell().applikationen()[0]);
    // From here on this local view hides the fixture's konfiguration() helper.
    Applikationsansicht konfiguration(0);
    konfiguration.navigation("   iPad-Freigaben");
    EXPECT_STREQ(konfiguration.aktiveDetailansicht()->metaObject()->className(),
                 "AdministrationiPadFreigaben");
}

}  // namespace
