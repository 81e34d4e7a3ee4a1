#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "AppTestHilfe.h"
#include "app/Hauptansicht.h"
#include "app/Seiten.h"
#include "support/Tastatur.h"

namespace {

enum class Ende { Beenden, KonfigurationEntfernen };

// Where the cursor stands: a page reached by its navigation path in the configuration's tab
// (or the administration tab), and the field; an empty path: a field of the navigation.
struct Fokusfall {
    const char* name;
    const char* pfad;
    bool administration;
    const char* feld;
    Ende ende;
};
void PrintTo(const Fokusfall& fall, std::ostream* aus) { *aus << fall.name; }

const Fokusfall kFaelle[] = {
    {"SpaltenbreiteBeenden", "     Zeiterfassung", false, "spaltenbreiteDatum", Ende::Beenden},
    {"SpaltenbreiteEntfernen", "     Zeiterfassung", false, "spaltenbreiteDatum",
     Ende::KonfigurationEntfernen},
    {"SeitenrandBeenden", "     Positionierungen", false, "seitenrandOben", Ende::Beenden},
    {"SeitenrandEntfernen", "     Positionierungen", false, "seitenrandOben",
     Ende::KonfigurationEntfernen},
    {"BerichtnummerBeenden", "", false, "berichtNr", Ende::Beenden},
    {"BerichtnummerEntfernen", "", false, "berichtNr", Ende::KonfigurationEntfernen},
    // The administration tab holds no configuration to remove.
    {"AktualisierungsadresseBeenden", "   Softwareaktualisierung/Administration", true,
     "appAktualisierungURL", Ende::Beenden},
};

class HauptfensterAbbau : public HauptfensterTest, public ::testing::WithParamInterface<Fokusfall> {
  protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        Applikationsansicht::registerLeeren();
        seitenRegistrieren();
    }
};

// The main window quits, or the configuration is removed, with the cursor in a field and
// text typed into it that no end of the edit took yet.
TEST_P(HauptfensterAbbau, MitFokusUndGetipptemTextImFeld) {
    const Fokusfall& fall = GetParam();
    Datenmodell& dm = Datenmodell::datenmodell();
    auto k = gespeicherteKonfiguration("A");
    dm.setAktiveApplikation(k);
    starten();
    k->datenmodell()->setZeiterfassungSpaltenbreitenAenderungAktiv(true);
    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
    QTabWidget* reiter = haupt->applikationsauswahl();
    if (fall.administration) reiter->setCurrentIndex(reiter->count() - 1);
    QApplication::processEvents();
    auto* ansicht = qobject_cast<Applikationsansicht*>(reiter->currentWidget());
    ASSERT_TRUE(ansicht);
    if (*fall.pfad) ansicht->navigation(QString::fromUtf8(fall.pfad));
    QApplication::processEvents();
    QLineEdit* feld = nullptr;
    for (auto* f : ansicht->findChildren<QLineEdit*>(QString::fromLatin1(fall.feld)))
        if (f->isVisible()) feld = f;
    ASSERT_TRUE(feld) << fall.feld;
    QTest::mouseClick(feld, Qt::LeftButton);
    ASSERT_TRUE(feld->hasFocus());
    Tastatur::tippen(feld, "7");

    if (fall.ende == Ende::Beenden) {
        haupt->applicationWillTerminate();
        haupt.reset();
    } else {
        haupt->applikationLoeschen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(dm.applikationen().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Felder, HauptfensterAbbau, ::testing::ValuesIn(kFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
