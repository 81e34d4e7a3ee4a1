/*
 * Drives the main view by navigation paths and looks at the page it shows. One test walks the
 * configuration list and expects a real settings page, a different one for each row, in three of
 * its groups. The other follows a value from a page into the model, the files and back, and
 * expects that a page already left does not write its old field text over values loaded later.
 * Both depend on the page classes being registered in SetUp() before the view is asked to
 * navigate.
 */
#include <QLineEdit>

#include "SeitenTestHilfe.h"
#include "app/LeereSeite.h"
#include "app/Seiten.h"
#include "settings/KonfigurationStammdatenMailController.h"
#include "store/Navigationseintraege.h"

namespace {

class SeitenroutenTest : public SeitenTest {
  protected:
    void SetUp() override {
        SeitenTest::SetUp();
        // The real pages are registered first and the replacement for "BearbeitenController" after
        // them, so the replacement is the later entry under that name.
        seitenRegistrieren();
        // The editor page is not what these tests are about.
        Applikationsansicht::seitenklasseRegistrieren(
            "BearbeitenController",
            [](const QString&) -> QWidget* { return new TestSeite("BearbeitenController"); });
    }
};

TEST_F(SeitenroutenTest, JedeZeileDerDreiGruppenZeigtIhreSeite) {
    Applikationsansicht ansicht(0);
    ansicht.resize(1200, 900);
    ansicht.show();
    // The last argument returns each id unchanged, so the captions can be compared with fixed
    // words below.
    const auto zeilen = Navigationseintraege::konfigurationsliste(
        "A", -1, false, [](const QString& id) { return id; });
    QString gruppe;
    QStringList gesehen;
    for (const auto& z : zeilen) {
        // A heading row has no page of its own; it sets the group that the following rows belong
        // to until the next heading.
        if (z.kopf()) {
            gruppe = z.beschriftung.trimmed();
            continue;
        }
        if (gruppe != "Stammdaten" && gruppe != "Beschriftungen" && gruppe != "Darstellungen")
            continue;
        ansicht.navigation(z.pfad);
        QWidget* seite = ansicht.aktiveDetailansicht();
        ASSERT_TRUE(seite) << z.pfad.toStdString();
        // A LeereSeite is a widget too and would satisfy the check for null, so it is ruled out
        // separately.
        EXPECT_FALSE(qobject_cast<LeereSeite*>(seite)) << z.pfad.toStdString();
        EXPECT_TRUE(dynamic_cast<Einstellungsseite*>(seite)) << z.pfad.toStdString();
        EXPECT_TRUE(seite->objectName().startsWith("konfiguration")) << z.pfad.toStdString();
        EXPECT_FALSE(seite->findChildren<QWidget*>().isEmpty());
        gesehen << seite->objectName();
    }
    // Nine rows must have been visited, and still nine after duplicates are removed: two rows
    // leading to the same page would give 9 and then 8. The first count also fails when a group
    // name no longer matches and its rows are skipped.
    EXPECT_EQ(gesehen.size(), 9);
    gesehen.removeDuplicates();
    EXPECT_EQ(gesehen.size(), 9);
}

TEST_F(SeitenroutenTest, NachVerlassenUndNeuLadenSichertBeendenDieGeladenenWerte) {
    Applikationsansicht ansicht(0);
    ansicht.show();
    ansicht.navigation("     E-Mail");
    auto* seite =
        qobject_cast<KonfigurationStammdatenMailController*>(ansicht.aktiveDetailansicht());
    ASSERT_TRUE(seite);
    auto* feld = seite->findChild<QLineEdit*>("auftragnehmerMailBcc");
    feld->setText("seite@x.de");
    // Leaving the page is what carries the field text into the model; the test does not call
    // uebernehmen() before this point.
    ansicht.navigation("Bearbeiten");
    EXPECT_EQ(modell->auftragnehmerMailBcc(), "seite@x.de");
    ASSERT_TRUE(modell->speichern(true));

    // The files change (another program, a download) and the configuration is read again.
    {
        // A second configuration on the same folder changes the files while the first model still
        // holds the old value in memory. It reads them first, so that saving keeps the other
        // settings.
        auto andere = Applikationskonfiguration::init();
        andere->setName("A");
        andere->setApplikationsname("Velmora");
        andere->setPfad(k->pfad());
        ASSERT_TRUE(andere->datenmodell()->laden());
        andere->datenmodell()->setAuftragnehmerMailBcc("datei@x.de");
        ASSERT_TRUE(andere->datenmodell()->speichern(true));
    }
    ASSERT_TRUE(modell->ladenEinstellungen());
    EXPECT_EQ(modell->auftragnehmerMailBcc(), "datei@x.de");

    // Quitting asks every page to write back; the page left before writes nothing.
    ansicht.uebernehmen();
    // The page left earlier is also called directly. Its field was last set to the older text, so
    // if it still wrote back, that text would replace the loaded one.
    seite->uebernehmen();
    ASSERT_TRUE(modell->speichern(true));
    // Saving and loading once more makes the last check speak for the file and not just for the
    // value in memory.
    ASSERT_TRUE(modell->ladenEinstellungen());
    EXPECT_EQ(modell->auftragnehmerMailBcc(), "datei@x.de");
}

}  // namespace
