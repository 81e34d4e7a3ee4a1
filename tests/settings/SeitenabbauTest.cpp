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

namespace {

struct Seitenfall {
    const char* name;
    QWidget* (*erzeugen)();
};

void PrintTo(const Seitenfall& fall, std::ostream* aus) { *aus << fall.name; }

template <class S>
QWidget* neu() {
    return new S;
}

// The pages with text fields.
const Seitenfall kSeiten[] = {
    {"AktiveElementeAuswahleintraege", &neu<KonfigurationAktiveElementeAuswahleintraegeController>},
    {"AktiveElementeMaterialerfassung",
     &neu<KonfigurationAktiveElementeMaterialerfassungController>},
    {"AktiveElementeZeiterfassung", &neu<KonfigurationAktiveElementeZeiterfassungController>},
    {"AktiveElementeZusatzfelder", &neu<KonfigurationAktiveElementeZusatzfelderController>},
    {"BerechnungenMaterialZeit", &neu<KonfigurationBerechnungenMaterialZeitController>},
    {"BerechnungenUeberstunden", &neu<KonfigurationBerechnungenUeberstundenController>},
    {"BeschriftungenAllgemein", &neu<KonfigurationBeschriftungenAllgemeinController>},
    {"BeschriftungenNachrichtentexte", &neu<KonfigurationBeschriftungenNachrichtentexteController>},
    {"BeschriftungenSpalten", &neu<KonfigurationBeschriftungenSpaltenController>},
    {"DarstellungenPositionierungen", &neu<KonfigurationDarstellungenPositionierungenController>},
    {"StammdatenAllgemein", &neu<KonfigurationStammdatenAllgemeinController>},
    {"StammdatenLayout", &neu<KonfigurationStammdatenLayoutController>},
    {"StammdatenMail", &neu<KonfigurationStammdatenMailController>},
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
    for (const Abbauart art : {Abbauart::EigenesFenster, Abbauart::ImFenster}) {
        const QStringList felder = mitFokusZerstoeren(GetParam().erzeugen, art, &fuellen);
        EXPECT_FALSE(felder.isEmpty()) << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Einstellungsseiten, Seitenabbau, ::testing::ValuesIn(kSeiten),
                         [](const auto& info) { return std::string(info.param.name); });

// The width being typed is not written back by the teardown: ending an edit is the page's
// work while it is whole (uebernehmen before it goes), not its destructor's.
TEST_F(EinstellungsseitenTest, SpaltenseiteGehtMitDemCursorImBreitenfeld) {
    m->setZeiterfassungSpaltenbreitenAenderungAktiv(true);
    QWidget fenster;
    auto* seite = new KonfigurationAktiveElementeZeiterfassungController(&fenster);
    (new QVBoxLayout(&fenster))->addWidget(seite);
    seite->aktualisieren();
    aktivZeigen(fenster);
    const QList<qint32> vorher = *m->zeiterfassungSpaltenbreiten();
    auto* feld = kind<QLineEdit>(*seite, "spaltenbreiteDatum");
    QTest::mouseClick(feld, Qt::LeftButton);
    ASSERT_TRUE(feld->hasFocus());
    feld->selectAll();
    QTest::keyClicks(feld, "12");
    delete seite;
    QApplication::processEvents();
    EXPECT_EQ(*m->zeiterfassungSpaltenbreiten(), vorher);
    EXPECT_TRUE(alarme.isEmpty());
}

}  // namespace
