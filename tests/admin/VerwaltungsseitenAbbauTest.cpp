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

struct Seitenfall {
    const char* name;
    QWidget* (*erzeugen)();
};

void PrintTo(const Seitenfall& fall, std::ostream* aus) { *aus << fall.name; }

template <class S>
QWidget* neu() {
    return new S;
}

void fuellen(QWidget& seite) {
    if (auto* p = Applikationsansicht::protokoll(&seite)) p->aktualisieren();
}

const Seitenfall kFelderseiten[] = {
    {"AppAktualisierung", &neu<AdministrationAppAktualisierung>},
    {"Archiv", &neu<AdministrationArchiv>},
    {"Anbindung", &neu<AdministrationMaterial>},
    {"Servereinstellungen", &neu<AdministrationServereinstellungen>},
    {"iPadFreigaben", &neu<AdministrationiPadFreigaben>},
    {"CSVImport", &neu<CSVImportController>},
};

const Seitenfall kListen[] = {
    {"Arbeiten", &neu<KonfigurationDatenbankenArbeiten>},
    {"Fahrtpauschalen", &neu<KonfigurationDatenbankenFahrtpauschalen>},
    {"Material", &neu<KonfigurationDatenbankenMaterial>},
    {"MaterialFreitext", &neu<KonfigurationDatenbankenMaterialFreitext>},
    {"Mitarbeiter", &neu<KonfigurationDatenbankenMitarbeiter>},
};

const auto kName = [](const auto& info) { return std::string(info.param.name); };

class Verwaltungsseitenabbau : public StammdatenTest,
                               public ::testing::WithParamInterface<Seitenfall> {};

// The page's window closed, or the page going while its window stays, with the cursor in
// each of its fields in turn.
TEST_P(Verwaltungsseitenabbau, MitFokusUndGetipptemTextInJedemFeld) {
    for (const Abbauart art : {Abbauart::EigenesFenster, Abbauart::ImFenster}) {
        const QStringList felder = mitFokusZerstoeren(GetParam().erzeugen, art, &fuellen);
        EXPECT_FALSE(felder.isEmpty()) << GetParam().name;
    }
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
        QPlainTextEdit* editor = nullptr;
        for (auto* e : tabelle->findChildren<QPlainTextEdit*>(QStringLiteral("zelleneditor")))
            if (!e->isHidden()) editor = e;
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
