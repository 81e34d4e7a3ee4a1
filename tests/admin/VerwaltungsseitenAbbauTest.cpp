#include <QPlainTextEdit>

#include "StammdatenTestHilfe.h"
#include "admin/AdministrationAppAktualisierung.h"
#include "admin/AdministrationArchiv.h"
#include "admin/AdministrationMaterial.h"
#include "admin/AdministrationServereinstellungen.h"
#include "admin/AdministrationiPadFreigaben.h"
#include "admin/CSVImportController.h"
#include "admin/KonfigurationDatenbankenArbeiten.h"
#include "admin/KonfigurationDatenbankenFahrtpauschalen.h"
#include "admin/KonfigurationDatenbankenMaterial.h"
#include "admin/KonfigurationDatenbankenMaterialFreitext.h"
#include "admin/KonfigurationDatenbankenMitarbeiter.h"
#include "support/Abbauprobe.h"

namespace {

void fuellen(QWidget& seite) {
    if (auto* p = Applikationsansicht::protokoll(&seite)) p->aktualisieren();
}

const Seitenfall kFelderseiten[] = {
    {"AppAktualisierung", &neueSeite<AdministrationAppAktualisierung>},
    {"Archiv", &neueSeite<AdministrationArchiv>},
    {"Anbindung", &neueSeite<AdministrationMaterial>},
    {"Servereinstellungen", &neueSeite<AdministrationServereinstellungen>},
    {"iPadFreigaben", &neueSeite<AdministrationiPadFreigaben>},
    {"CSVImport", &neueSeite<CSVImportController>},
};

const Seitenfall kListen[] = {
    {"Arbeiten", &neueSeite<KonfigurationDatenbankenArbeiten>},
    {"Fahrtpauschalen", &neueSeite<KonfigurationDatenbankenFahrtpauschalen>},
    {"Material", &neueSeite<KonfigurationDatenbankenMaterial>},
    {"MaterialFreitext", &neueSeite<KonfigurationDatenbankenMaterialFreitext>},
    {"Mitarbeiter", &neueSeite<KonfigurationDatenbankenMitarbeiter>},
};

const auto kName = [](const auto& info) { return std::string(info.param.name); };

class Verwaltungsseitenabbau : public StammdatenTest,
                               public ::testing::WithParamInterface<Seitenfall> {};

// The page's window closed, or the page going while its window stays, with the cursor in
// each of its fields in turn.
TEST_P(Verwaltungsseitenabbau, MitFokusUndGetipptemTextInJedemFeld) {
    aufBeideArtenZerstoeren(GetParam().erzeugen, &fuellen);
}

INSTANTIATE_TEST_SUITE_P(Verwaltung, Verwaltungsseitenabbau, ::testing::ValuesIn(kFelderseiten),
                         kName);

class Listenabbau : public StammdatenTest, public ::testing::WithParamInterface<Seitenfall> {};

// A master-data list goes while a cell of it is being edited: the cell editor ending with
// the focus must not commit into the half-destroyed list.
TEST_P(Listenabbau, MitOffenemZelleneditor) {
    for (const Abbauart art : {Abbauart::EigenesFenster, Abbauart::ImFenster}) {
        QWidget* seite = GetParam().erzeugen();
        fuellen(*seite);
        const std::unique_ptr<QWidget> wirt = alsFensterZeigen(seite, art);
        auto* tabelle = seite->findChild<QTableView*>();
        ASSERT_TRUE(tabelle);
        const QModelIndex index = tabelle->model()->index(0, 0);
        tabelle->setCurrentIndex(index);
        tabelle->edit(index);
        auto* editor = qobject_cast<QPlainTextEdit*>(tabelle->indexWidget(index));
        ASSERT_TRUE(editor);
        editor->setFocus();
        QTest::keyClicks(editor, "A-100");
        ASSERT_TRUE(editor->hasFocus());
        delete seite;
        QApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Stammdaten, Listenabbau, ::testing::ValuesIn(kListen), kName);

}  // namespace
