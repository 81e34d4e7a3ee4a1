/*
 * Destroys the dispatch pages and the preview window while one of their fields has the focus, to
 * show that teardown copes with it. Each test hands aufBeideArtenZerstoeren a factory for the
 * widget and, where needed, a step that brings it into the state to be destroyed. Data goes into
 * the model before the factory runs, because the widgets are built without arguments.
 */
#include <QTableView>

#include "DispatchTestHilfe.h"
#include "app/Seiten.h"
#include "dispatch/ArchivController.h"
#include "dispatch/BerichtauswahlController.h"
#include "dispatch/BerichtauswahleintragView.h"
#include "dispatch/DirektversandController.h"
#include "dispatch/EinstellungenServer.h"
#include "dispatch/VorschauController.h"
#include "store/DatenmodellServereinstellungen.h"
#include "support/Abbauprobe.h"
#include "views/Textbausteinauswahl.h"

namespace {

class VersandAbbau : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        // Clearing comes before registering, so that the pages start from this fixture's
        // registration and not from what an earlier test in the same process left.
        Applikationsansicht::registerLeeren();
        seitenRegistrieren();
    }
    static void aktualisieren(QWidget& seite) {
        // A page without a protocol entry is left as built.
        if (auto* p = Applikationsansicht::protokoll(&seite)) p->aktualisieren();
    }
};

// The preview goes with the cursor in a signer's name, its rendering done.
TEST_F(VersandAbbau, VorschauMitFokusImUnterschriftsnamen) {
    auto b = bericht("R-1");
    b->setRechnungsadresse("Bauherr GmbH");
    m->stundenberichte()->append(b);
    m->setAktuellerBericht(b);
    // Both switches are needed for the second signer's field: with signature 1 off, the preview
    // turns signature 2 off in the model.
    m->setUnterschriftAktiv(true);
    m->setUnterschrift2aktiv(true);
    aufBeideArtenZerstoeren(
        [] {
            auto* f = new VorschauController;
            f->setMitUnterschrift(true);
            return f;
        },
        [](QWidget& f) {
            auto& vorschau = static_cast<VorschauController&>(f);
            // Waits up to 60 seconds, so that the window is destroyed idle and not in the middle
            // of a rendering.
            EXPECT_TRUE(QTest::qWaitFor([&vorschau] { return !vorschau.rendertGerade(); }, 60000));
        });
}

// The server settings go with the cursor in an account's password cell or another field.
TEST_F(VersandAbbau, ServereinstellungenMitFokusInJedemFeld) {
    *m->server()->mitarbeiterauswahlFTP() = {{"anna", "ftp://a/", "u", "p"}};
    // The refresh brings the account set above into the page; without a row there would be no
    // password cell to focus.
    aufBeideArtenZerstoeren([] { return new EinstellungenServer; }, &aktualisieren);
}

TEST_F(VersandAbbau, VersandseitenMitFokusInJedemFeld) {
    {
        SCOPED_TRACE("Direktversand");
        aufBeideArtenZerstoeren([] { return new DirektversandController; });
    }
    {
        SCOPED_TRACE("Archiv");
        aufBeideArtenZerstoeren([] { return new ArchivController; }, &aktualisieren);
    }
    {
        SCOPED_TRACE("Berichtauswahl");
        // A title is a text field while it is edited: the page goes with one open.
        aufBeideArtenZerstoeren([] { return new BerichtauswahlController; },
                                [](QWidget& s) {
                                    auto& seite = static_cast<BerichtauswahlController&>(s);
                                    // Fills the list first, since the edit below opens on row 0.
                                    seite.aktualisieren();
                                    QTableView* liste = seite.offeneBerichte();
                                    seite.zeilen(liste)->bearbeiten(liste->model()->index(0, 0));
                                });
    }
}

}  // namespace
