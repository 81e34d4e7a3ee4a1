#include "EinstellungsseitenTestHilfe.h"
#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"
#include "settings/KonfigurationAktiveElementeMaterialerfassungController.h"
#include "settings/KonfigurationAktiveElementeZeiterfassungController.h"
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"
#include "settings/KonfigurationBerechnungenMaterialZeitController.h"
#include "settings/KonfigurationBerechnungenUeberstundenController.h"
#include "settings/KonfigurationBeschriftungenAllgemeinController.h"
#include "settings/KonfigurationBeschriftungenNachrichtentexteController.h"
#include "settings/KonfigurationBeschriftungenSpaltenController.h"
#include "settings/KonfigurationDarstellungenPositionierungenController.h"
#include "settings/KonfigurationStammdatenAllgemeinController.h"
#include "settings/KonfigurationStammdatenLayoutController.h"
#include "settings/KonfigurationStammdatenMailController.h"
#include "support/Abbauprobe.h"
#include "support/Tastatur.h"

namespace {

// The pages with text fields.
const Seitenfall kSeiten[] = {
    {"AktiveElementeAuswahleintraege",
     &neueSeite<KonfigurationAktiveElementeAuswahleintraegeController>},
    {"AktiveElementeMaterialerfassung",
     &neueSeite<KonfigurationAktiveElementeMaterialerfassungController>},
    {"AktiveElementeZeiterfassung", &neueSeite<KonfigurationAktiveElementeZeiterfassungController>},
    {"AktiveElementeZusatzfelder", &neueSeite<KonfigurationAktiveElementeZusatzfelderController>},
    {"BerechnungenMaterialZeit", &neueSeite<KonfigurationBerechnungenMaterialZeitController>},
    {"BerechnungenUeberstunden", &neueSeite<KonfigurationBerechnungenUeberstundenController>},
    {"BeschriftungenAllgemein", &neueSeite<KonfigurationBeschriftungenAllgemeinController>},
    {"BeschriftungenNachrichtentexte",
     &neueSeite<KonfigurationBeschriftungenNachrichtentexteController>},
    {"BeschriftungenSpalten", &neueSeite<KonfigurationBeschriftungenSpaltenController>},
    {"DarstellungenPositionierungen",
     &neueSeite<KonfigurationDarstellungenPositionierungenController>},
    {"StammdatenAllgemein", &neueSeite<KonfigurationStammdatenAllgemeinController>},
    {"StammdatenLayout", &neueSeite<KonfigurationStammdatenLayoutController>},
    {"StammdatenMail", &neueSeite<KonfigurationStammdatenMailController>},
};

class Seitenabbau : public EinstellungsseitenTest,
                    public ::testing::WithParamInterface<Seitenfall> {
  protected:
    void SetUp() override {
        EinstellungsseitenTest::SetUp();
        // The width fields are shown only while widths may be changed.
        m->setZeiterfassungSpaltenbreitenAenderungAktiv(true);
        m->setMaterialerfassungSpaltenbreitenAenderungAktiv(true);
    }
    static void fuellen(QWidget& seite) { Applikationsansicht::protokoll(&seite)->aktualisieren(); }
};

// Closing the page's window, or the page going while its window stays (a configuration
// removed), with the cursor in each of its fields in turn.
TEST_P(Seitenabbau, MitFokusUndGetipptemTextInJedemFeld) {
    aufBeideArtenZerstoeren(GetParam().erzeugen, &fuellen);
}

INSTANTIATE_TEST_SUITE_P(Einstellungsseiten, Seitenabbau, ::testing::ValuesIn(kSeiten),
                         [](const auto& info) { return std::string(info.param.name); });

// The columns page closed with a width typed into its field: the teardown neither crashes nor
// writes the width (ending an edit is the page's work while it is whole, uebernehmen before
// it goes, not its destructor's).
TEST_F(EinstellungsseitenTest, SpaltenseiteGehtMitDemCursorImBreitenfeld) {
    m->setZeiterfassungSpaltenbreitenAenderungAktiv(true);
    auto* seite = new KonfigurationAktiveElementeZeiterfassungController;
    seite->aktualisieren();
    aktivZeigen(*seite);
    const QList<qint32> vorher = *m->zeiterfassungSpaltenbreiten();
    auto* feld = kind<QLineEdit>(*seite, "spaltenbreiteDatum");
    QTest::mouseClick(feld, Qt::LeftButton);
    ASSERT_TRUE(feld->hasFocus());
    feld->selectAll();
    Tastatur::tippen(feld, "12");
    delete seite;
    QApplication::processEvents();
    EXPECT_EQ(*m->zeiterfassungSpaltenbreiten(), vorher);
    EXPECT_TRUE(alarme.isEmpty());
}

}  // namespace
