/*
 * Checks the message text page: its help popovers, the unchanged storage of its texts, and the
 * layout of its two text areas. The help tests click a button and read the popover that opens
 * through infotext(). The storage test edits between aktualisieren() and uebernehmen(), then fills
 * the page again to compare. The geometry tests let pending events run before they measure.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include "SeitenTestHilfe.h"
#include "model/Schriftkonfiguration.h"
#include "settings/KonfigurationBeschriftungenNachrichtentexteController.h"

namespace {

using NachrichtentexteSeiteTest = SeitenTest;

TEST_F(NachrichtentexteSeiteTest, AnhangInfoGenauUndBisZumEndeRollbar) {
    auto& s = seite<KonfigurationBeschriftungenNachrichtentexteController>();
    s.aktualisieren();
    klick(kind<QToolButton>(s, "nachrichtenanhangInfo"));
    const QString text = infotext();
    EXPECT_TRUE(text.startsWith(
        "Der Bezeichner des Nachrichtenanhangs kann ergänzend mit Platzhaltern versehen werden. "
        "Ersetzt werden folgende Platzhalter:\n\n%D - Datum\n"));
    EXPECT_TRUE(text.contains("\n%Afax - Fay\n"));
    EXPECT_TRUE(text.contains("\n%Ofax - Fay\n"));
    EXPECT_TRUE(text.endsWith("%Zsp - Spesen/Zone\n%Zp - Personalnummer\n\n"));
    EXPECT_TRUE(kind<QToolButton>(s, "nachrichtenanhangInfo")->isChecked());
    Popover* p = popover("infoPopover");
    ASSERT_TRUE(p);
    auto* ansicht = p->findChild<QTextEdit*>("infotext");
    // The view has a fixed size and the list of placeholders is longer than it, so the scroll bar
    // must have a range above 0. Otherwise the end of the text could not be reached.
    EXPECT_EQ(ansicht->size(), QSize(400, 300));
    QScrollBar* rollbalken = ansicht->verticalScrollBar();
    EXPECT_GT(rollbalken->maximum(), 0);
    // infotext() reads a visible popover of this name, so the first help is closed before the next
    // one opens.
    allePopoverSchliessen();

    klick(kind<QToolButton>(s, "nachrichtentextInternInfo"));
    EXPECT_TRUE(infotext().startsWith("Der Nachrichtentext zum internen Versand kann ergänzend"));
}

// The message text's help opens at its "?" button, not below the tall text area.
TEST_F(NachrichtentexteSeiteTest, NachrichtentextHilfeAmKnopf) {
    auto& s = seite<KonfigurationBeschriftungenNachrichtentexteController>();
    // Within the test screen, as a page is within a desktop's.
    s.move(0, 0);
    s.resize(700, 560);
    s.aktualisieren();
    // Lets the move and resize take effect, as the button's position on the screen is compared
    // below.
    QApplication::processEvents();
    auto* knopf = kind<QToolButton>(s, "nachrichtentextInfo");
    klick(knopf);
    EXPECT_TRUE(infotext().startsWith("Der Nachrichtentext kann ergänzend"));
    Popover* p = popover("infoPopover");
    ASSERT_TRUE(p);
    // The button's rectangle in screen coordinates, the same system as the popover's
    // frameGeometry().
    const QRect k(knopf->mapToGlobal(QPoint(0, 0)), knopf->size());
    const QRect r = p->frameGeometry();
    // The popover may open below or above the button, and the gap is taken on the side where it
    // lies. With the button's bottom at 300 and the popover's top at 306 it is 6; with the
    // button's top at 280 and the popover's bottom at 273 it is 7.
    const int abstand = r.top() >= k.bottom() ? r.top() - k.bottom() : k.top() - r.bottom();
    EXPECT_LE(abstand, 10) << "Knopf " << k.y() << ", Popover " << r.y();
    // Together with the next check this demands that popover and button overlap horizontally, so a
    // popover at the right height but off to one side fails.
    EXPECT_LT(r.left(), k.right());
    EXPECT_GT(r.right(), k.left());
    allePopoverSchliessen();
}

TEST_F(NachrichtentexteSeiteTest, AbsaetzeUndLeerzeilenBleiben) {
    auto& s = seite<KonfigurationBeschriftungenNachrichtentexteController>();
    s.aktualisieren();
    // The three line ends at the close would be lost to trimming, and %T must be stored as typed,
    // not replaced.
    const QString text = "Sehr geehrte Damen und Herren,\n\nanbei %T.\n\n\n";
    kind<QPlainTextEdit>(s, "nachrichtentextMail")->setPlainText(text);
    kind<QPlainTextEdit>(s, "nachrichtentextMailIntern")->setPlainText("Intern %N");
    // An emptied subject has to arrive as an empty string; it is not skipped as if nothing had
    // been entered.
    kind<QLineEdit>(s, "nachrichtenbetreffMail")->clear();
    kind<QLineEdit>(s, "nachrichtenanhangMail")->setText("Bericht %N");
    s.uebernehmen();
    EXPECT_EQ(modell->nachrichtentextMail(), text);
    EXPECT_EQ(modell->nachrichtentextMailIntern(), "Intern %N");
    EXPECT_EQ(modell->nachrichtenbetreffMail(), "");
    EXPECT_EQ(modell->nachrichtenanhangMail(), "Bericht %N");
    s.aktualisieren();
    EXPECT_EQ(kind<QPlainTextEdit>(s, "nachrichtentextMail")->toPlainText(), text);
}

TEST_F(NachrichtentexteSeiteTest, TextbereicheTeilenSichDieHoehe) {
    auto& s = seite<KonfigurationBeschriftungenNachrichtentexteController>();
    s.resize(800, 1000);
    auto* bereich = kind<QWidget>(s, "textbereich");
    // Waits until the layout has followed the resize, since the halves below are compared with the
    // area's final height.
    QTRY_VERIFY_WITH_TIMEOUT(bereich->height() > 600, 30000);
    QApplication::processEvents();
    auto* oben = kind<QWidget>(s, "nachrichtentextView");
    auto* unten = kind<QWidget>(s, "nachrichtentextInternView");
    // One pixel of tolerance covers odd heights: 701 gives 350.5, so 350 and 351 both pass.
    EXPECT_NEAR(oben->height(), bereich->height() / 2.0, 1.0);
    EXPECT_NEAR(unten->height(), bereich->height() / 2.0, 1.0);
    EXPECT_EQ(oben->y(), 0);
    // The lower area starts exactly where the upper one ends, with neither gap nor overlap.
    EXPECT_EQ(unten->y(), oben->height());
    EXPECT_EQ(oben->width(), bereich->width());
}

}  // namespace
