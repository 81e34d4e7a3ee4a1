#include "StammdatenTestHilfe.h"
#include "admin/AdministrationAppAktualisierung.h"
#include "admin/CSVImportController.h"
#include "support/Abbauprobe.h"

namespace {

void fuellen(QWidget& seite) {
    if (auto* p = Applikationsansicht::protokoll(&seite)) p->aktualisieren();
}

// The administration pages with text fields of their own.
const Seitenfall kFelderseiten[] = {
    {"AppAktualisierung", &neueSeite<AdministrationAppAktualisierung>},
    {"CSVImport", &neueSeite<CSVImportController>},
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

}  // namespace
