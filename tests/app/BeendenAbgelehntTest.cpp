// A quit that does not happen (the user keeps the program open at the question about
// characters, or the quit's save failed and the user stays): the page shown is filled again as
// after a save, so an open row's editor in a list stays where it is with what was typed, and
// the keys typed after go on there.
#include <QLineEdit>
#include <QTest>

#include "AppTestHilfe.h"
#include "app/Seiten.h"
#include "model/DatenmodellZusatzfelder.h"
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"
#include "support/Tastatur.h"
#include "views/Segmentschalter.h"
#include "views/Zeilenlistenansicht.h"

namespace {

struct Abgelehnt {
    const char* name;
    bool sicherungFehlgeschlagen;  // else: "Nein" to the question about characters
};

void PrintTo(const Abgelehnt& fall, std::ostream* aus) { *aus << fall.name; }

class BeendenAbgelehntTest : public HauptfensterTest,
                             public ::testing::WithParamInterface<Abgelehnt> {};

TEST_P(BeendenAbgelehntTest, OffenerZeileneditorBleibtMitDemGetippten) {
    const Abgelehnt& fall = GetParam();
    seitenRegistrieren();
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    haupt->activateWindow();
    QApplication::setActiveWindow(haupt.get());
    auto m = a->datenmodell();
    m->zusatzfelder()->setAuswahlliste(7, {{"Kran"}});
    if (fall.sicherungFehlgeschlagen)
        haupt->setBeendenSichern([] { return false; });
    else
        *m->mitarbeiterauswahl() = {{"Łukasz", "40"}};  // ISO 8859-15 lacks "Ł"

    auto* ansicht = haupt->aktiveApplikationsansicht();
    ASSERT_NE(ansicht, nullptr);
    ansicht->navigation("     Zusatzfelder");
    auto* seite = dynamic_cast<KonfigurationAktiveElementeZusatzfelderController*>(
        ansicht->aktiveDetailansicht());
    ASSERT_NE(seite, nullptr);
    auto* schalter = seite->findChild<Segmentschalter*>("aktuellesAuswahlelement");
    ASSERT_NE(schalter, nullptr);
    QTest::mouseClick(schalter->findChild<QWidget*>("segment6"), Qt::LeftButton);
    auto* liste = seite->findChild<Zeilenlistenansicht*>("auswahlliste");
    ASSERT_NE(liste, nullptr);
    const QModelIndex kran = liste->model()->index(0, 0);
    ASSERT_EQ(kran.data().toString(), "Kran");
    // The row clicked, its editor opened with F2, the caret sent to the end, keys typed.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(kran).center());
    QTest::keyClick(haupt->windowHandle(), Qt::Key_F2);
    QTest::keyClick(haupt->windowHandle(), Qt::Key_End);
    Tastatur::tippen(haupt->windowHandle(), "wagen");
    auto* editor = qobject_cast<QLineEdit*>(liste->cellWidget(0));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->text(), "Kranwagen");

    antworten = {0};  // "Nein": Velmora stays open
    haupt->close();
    QApplication::processEvents();
    ASSERT_TRUE(haupt->isVisible());
    if (fall.sicherungFehlgeschlagen) {
        EXPECT_TRUE(alarme.isEmpty());
    } else {
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme.first().nachricht, "Zeichen werden beim Speichern ersetzt");
    }
    // Field 7 shown, its row's editor open with what was typed, the keys going on there.
    EXPECT_EQ(seite->letztesAuswahlelement(), 6);
    EXPECT_EQ(schalter->selectedSegment(), 6);
    ASSERT_EQ(liste->cellWidget(0), editor);
    EXPECT_EQ(editor->text(), "Kranwagen");
    EXPECT_EQ(QApplication::focusWidget(), editor);
    Tastatur::tippen(haupt->windowHandle(), "s");
    QTest::keyClick(haupt->windowHandle(), Qt::Key_Return);
    ansicht->uebernehmen();
    EXPECT_EQ(m->zusatzfelder()->auswahlliste(7), (QList<QStringList>{{"Kranwagens"}}));
}

INSTANTIATE_TEST_SUITE_P(Wege, BeendenAbgelehntTest,
                         ::testing::Values(Abgelehnt{"ZeichenfrageNein", false},
                                           Abgelehnt{"SicherungFehlgeschlagen", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
