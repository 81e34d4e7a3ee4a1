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
    // Every field of the page or window in turn, its window closed and inside a host window.
    void pruefen(const std::function<QWidget*()>& erzeugen,
                 const std::function<void(QWidget&)>& fuellen = {}) {
        for (const Abbauart art : {Abbauart::EigenesFenster, Abbauart::ImFenster})
            EXPECT_FALSE(mitFokusZerstoeren(erzeugen, art, fuellen).isEmpty());
    }
    QMenuBar leiste;
};

TEST_F(EditorAbbau, BearbeitenSeiteMitFokusInJedemFeld) {
    aktiveSlots({1, 2});
    leiste.addMenu(QStringLiteral("Bearbeiten"))->setObjectName("menueBearbeiten");
    pruefen(
        [this] {
            auto* seite = new BearbeitenController;
            seite->setHauptmenue(&leiste);
            return seite;
        },
        [](QWidget& seite) { static_cast<BearbeitenController&>(seite).aktualisieren(); });
}

TEST_F(EditorAbbau, ErfassungsfensterMitFokusInJedemFeld) {
    pruefen([] { return new ZeiterfassungController; });
    pruefen([] { return new ZeiterfassungErweitertController; });
    pruefen([this] { return new MaterialerfassungController(material(QStringLiteral("Kabel"))); });
    aktiveSlots({1, 2});
    pruefen([] { return new ZusatzfelderController; });
}

}  // namespace
