#include "StammdatenTestHilfe.h"
#include "admin/KonfigurationDatenbanken.h"
#include "app/Hauptansicht.h"

namespace {

using Zeilen = DatenmodellApplikation::Zeilenliste;

// The whole way through the main window: linked configurations, a list page left in one
// tab, the other tab's edits, quit, and what the files hold afterwards.
class StammdatenBeendenTest : public StammdatenTest {
  protected:
    void TearDown() override {
        haupt.reset();
        StammdatenTest::TearDown();
    }
    Applikationsansicht* ansicht(const std::shared_ptr<Applikationskonfiguration>& k) const {
        return qobject_cast<Applikationsansicht*>(k->ansicht());
    }
    void reiter(const std::shared_ptr<Applikationskonfiguration>& k) {
        for (int i = 0; i < haupt->applikationsauswahl()->count(); ++i)
            if (haupt->applikationsauswahl()->widget(i) == k->ansicht())
                haupt->applikationsauswahl()->setCurrentIndex(i);
        QApplication::processEvents();
        ASSERT_EQ(Datenmodell::datenmodell().aktiveApplikation(), k);
    }
    std::unique_ptr<Hauptansicht> haupt;
};

TEST_F(StammdatenBeendenTest,
       VerlasseneSeiteUeberschreibtBeimBeendenNichtDieAenderungenDerAnderen) {
    *a->datenmodell()->mitarbeiterauswahl() = Zeilen{{"Bauer", "40"}};
    ASSERT_TRUE(a->datenmodell()->speichern(true));
    ASSERT_TRUE(b->datenmodell()->speichern(true));
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.anbindungenMitarbeiter() = {a, b};
    haupt = std::make_unique<Hauptansicht>();
    haupt->resize(1000, 700);
    haupt->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !haupt->ladenAusstehend(); }, 10000));
    QApplication::processEvents();
    // Started, the members share the first member's table.
    ASSERT_EQ(a->datenmodell()->mitarbeiterauswahl(), b->datenmodell()->mitarbeiterauswahl());

    reiter(a);
    ansicht(a)->navigation("Datenbanken/Mitarbeiter");
    reiter(b);
    ansicht(b)->navigation("Datenbanken/Mitarbeiter");
    auto* seite = dynamic_cast<KonfigurationDatenbanken*>(ansicht(b)->aktiveDetailansicht());
    ASSERT_TRUE(seite);
    EXPECT_EQ(spalte(seite->tabelle()), QStringList{"Bauer"});
    zelleEditieren(seite->tabelle(), 1, 0, "Becker");
    ansicht(b)->navigation("Datenbanken/Fahrtpauschalen");

    haupt->applicationWillTerminate();
    ASSERT_TRUE(a->datenmodell()->speichern());
    ASSERT_TRUE(b->datenmodell()->speichern());
    for (const auto& k : {a, b}) {
        auto gelesen = Applikationskonfiguration::init();
        gelesen->setName(k->name());
        gelesen->setApplikationsname(k->applikationsname());
        gelesen->setPfad(k->pfad());
        ASSERT_TRUE(gelesen->datenmodellApplikationLaden());
        EXPECT_EQ(*gelesen->datenmodell()->mitarbeiterauswahl(), Zeilen({{"Becker", "40"}}))
            << k->name().toStdString();
    }
}

}  // namespace
