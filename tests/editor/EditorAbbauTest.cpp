/*
 * Hands factories for the report page and several entry windows to aufBeideArtenZerstoeren, so
 * that teardown runs while a field holds the focus. Each factory returns a new heap object per
 * call, because one instance could not be destroyed in more than one way.
 */
#include <QMenuBar>

#include "EditorTestHilfe.h"
#include "editor/MaterialerfassungController.h"
#include "editor/ZeiterfassungController.h"
#include "editor/ZeiterfassungErweitertController.h"
#include "editor/ZusatzfelderController.h"
#include "support/Abbauprobe.h"

namespace {

class EditorAbbau : public EditorTest {
  protected:
    // A fixture member, not a local of the factory: the page receives its address, so the bar has
    // to outlive that lambda.
    QMenuBar leiste;
};

TEST_F(EditorAbbau, BearbeitenSeiteMitFokusInJedemFeld) {
    aktiveSlots({1, 2});
    leiste.addMenu(QStringLiteral("Bearbeiten"))->setObjectName("menueBearbeiten");
    aufBeideArtenZerstoeren(
        [this] {
            auto* seite = new BearbeitenController;
            seite->setHauptmenue(&leiste);
            return seite;
        },
        [](QWidget& seite) { static_cast<BearbeitenController&>(seite).aktualisieren(); });
}

TEST_F(EditorAbbau, ErfassungsfensterMitFokusInJedemFeld) {
    aufBeideArtenZerstoeren([] { return new ZeiterfassungController; });
    aufBeideArtenZerstoeren([] { return new ZeiterfassungErweitertController; });
    aufBeideArtenZerstoeren(
        [this] { return new MaterialerfassungController(material(QStringLiteral("Kabel"))); });
    aktiveSlots({1, 2});
    aufBeideArtenZerstoeren([] { return new ZusatzfelderController; });
}

}  // namespace
