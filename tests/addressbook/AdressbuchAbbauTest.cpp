#include "platform/widgets/Textlistenansicht.h"

#include "AdressbuchTestHilfe.h"
#include "addressbook/AdressbuchauswahlController.h"
#include "addressbook/AdressbuchauswahlInternController.h"
#include "support/Abbauprobe.h"

namespace {

using AdressbuchAbbau = AdressbuchFensterTest;

// The internal address book goes with the cursor in its search field or in a field of the
// entry being edited (its form shown by choosing an entry).
TEST_F(AdressbuchAbbau, InternesAdressbuchMitFokusInJedemFeld) {
    auto e = eintrag(QStringLiteral("Zeller"), QStringLiteral("Kunden"));
    m->adressbuch()->eintraege().append(e);
    aufBeideArtenZerstoeren(
        [] { return new AdressbuchauswahlInternController; },
        [](QWidget& f) {
            auto* gruppen = f.findChild<Textlistenansicht*>(QStringLiteral("gruppen"));
            gruppen->setCurrentRow(0);
            auto* personen = f.findChild<Textlistenansicht*>(QStringLiteral("personen"));
            personen->setCurrentRow(0);
            QApplication::processEvents();
        });
}

TEST_F(AdressbuchAbbau, KontakteMitFokusImSuchfeld) {
    aufBeideArtenZerstoeren([] { return new AdressbuchauswahlController; });
}

}  // namespace
