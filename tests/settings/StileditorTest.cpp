/*
 * Tests the colour picker, the font editor and the line editor, first on their own and then by
 * keyboard inside their popover. Both editors work on copies: the owner hands in its object, the
 * editor changes its own, and the delegate receives that copy on "fertig" or just a notice on
 * "abbruch". The colour picker appears as a second tab page, and its colour is taken over when the
 * user goes back, finishes or switches to the other font. Antworten plays the owner and records
 * what it is told, without storing anything in the handed-in object, which is why the tests can
 * expect that object unchanged throughout.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"
#include "platform/widgets/Popover.h"
#include "settings/FarbauswahlController.h"
#include "settings/Farbknopf.h"
#include "settings/SchrifteinstellungenController.h"
#include "settings/StricheinstellungenController.h"
#include "support/Tastatur.h"

namespace {

// ist() reads the label with the displayed value, soll() the slider's position. The name must
// belong to an existing child, as the result of the search is used directly.
QString ist(const QWidget& w, const char* name) {
    return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
}
int soll(const QWidget& w, const char* name) {
    return w.findChild<QSlider*>(QString::fromLatin1(name))->value();
}
void druecken(QWidget* knopf) {
    // A failed ASSERT returns from this helper only; the calling test goes on and reports its own
    // checks as well.
    ASSERT_TRUE(knopf);
    QTest::mouseClick(knopf, Qt::LeftButton);
}

// ---- Colour picker ----

class FarbauswahlTest : public ::testing::Test {
  protected:
    // The start colour is set before ansichtLaden(), so the controls are filled from it when they
    // are built.
    void laden(const Farbe& start) {
        auswahl.setFarbauswahl(start);
        auswahl.ansichtLaden();
        auswahl.show();
    }
    FarbauswahlController auswahl;
};

TEST_F(FarbauswahlTest, SchwarzZeigtDreimalNullUndHundert) {
    laden(Farbe(0, 0, 0, 1));
    EXPECT_EQ(ist(auswahl, "Rist"), "0%");
    EXPECT_EQ(ist(auswahl, "Gist"), "0%");
    EXPECT_EQ(ist(auswahl, "Bist"), "0%");
    EXPECT_EQ(ist(auswahl, "alphaIst"), "100%");
    EXPECT_EQ(soll(auswahl, "Rsoll"), 0);
    EXPECT_EQ(soll(auswahl, "alphaSoll"), 100);
    // The second colour arrives without building the view again; the labels must follow.
    auswahl.aktualisieren(Farbe(1, 1, 1, 1));
    for (const char* n : {"Rist", "Gist", "Bist", "alphaIst"}) EXPECT_EQ(ist(auswahl, n), "100%");
}

TEST_F(FarbauswahlTest, FesteFarbeZweimalGleichUndDrittelGrau) {
    laden(Farbe(0, 0, 0, 1));
    auto* dunkelgrau = auswahl.findChild<Farbknopf*>("dunkelgrau");
    // Pressed twice, because a second press on the same swatch must not change the result.
    for (int mal = 0; mal < 2; ++mal) {
        druecken(dunkelgrau);
        EXPECT_EQ(ist(auswahl, "Rist"), "33%");
        EXPECT_EQ(soll(auswahl, "Gsoll"), 33);
        // The display shows 33 but the colour keeps the exact third; had it been read back from
        // the slider, it would be 0.33.
        EXPECT_EQ(auswahl.farbauswahl().blau(), 1.0 / 3.0);
    }
    druecken(auswahl.findChild<Farbknopf*>("hellgrau"));
    EXPECT_EQ(ist(auswahl, "Gist"), "66%");
}

TEST_F(FarbauswahlTest, ReglerAendertNurSeineKomponente) {
    laden(Farbe(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1));
    auto* alpha = auswahl.findChild<QSlider*>("alphaSoll");
    alpha->setValue(40);
    EXPECT_EQ(auswahl.farbauswahl().deckkraft(), 0.4);
    EXPECT_EQ(alpha->value(), 40);
    EXPECT_EQ(ist(auswahl, "alphaIst"), "40%");
    // 0.29 x 100 is just below 29.
    alpha->setValue(29);
    EXPECT_EQ(auswahl.farbauswahl().deckkraft(), 0.29);
    EXPECT_EQ(ist(auswahl, "alphaIst"), "28%");
    EXPECT_EQ(alpha->value(), 28);
    // Moving red keeps green and blue at exactly a third.
    auto* rot = auswahl.findChild<QSlider*>("Rsoll");
    rot->setFocus();
    // One step moves the slider from 33 to 34, so red becomes 0.34. Only the moved component is
    // taken from its slider.
    QTest::keyClick(rot, Qt::Key_Right);
    EXPECT_EQ(auswahl.farbauswahl().rot(), 0.34);
    EXPECT_EQ(auswahl.farbauswahl().gruen(), 1.0 / 3.0);
    EXPECT_EQ(auswahl.farbauswahl().blau(), 1.0 / 3.0);
    EXPECT_EQ(ist(auswahl, "Rist"), "34%");
    EXPECT_EQ(auswahl.findChild<Farbknopf*>("aktuelleFarbe")->farbe(), auswahl.farbauswahl());
}

TEST(Farbknopf, OhneZielBleibtDerDruckFolgenlos) {
    Farbknopf knopf;
    EXPECT_EQ(knopf.farbe(), Farbe(1, 1, 1, 1));
    knopf.show();
    QTest::mouseClick(&knopf, Qt::LeftButton);  // nothing connected: nothing happens
    int gedrueckt = 0;
    QObject::connect(&knopf, &QAbstractButton::pressed, [&] { ++gedrueckt; });
    QTest::mousePress(&knopf, Qt::LeftButton);
    // The count rises before the mouse button is released and does not rise again on release, so
    // whoever listens to pressed acts once per click.
    EXPECT_EQ(gedrueckt, 1);  // at once on the press
    QTest::mouseRelease(&knopf, Qt::LeftButton);
    EXPECT_EQ(gedrueckt, 1);
}

// ---- Font editor ----

struct Antworten : SchrifteinstellungenDelegat, StricheinstellungenDelegat {
    // Both fonts are recorded on each "fertig", so the same index in fertig and fertig2 belongs to
    // the same event.
    void schrifteinstellungFertig(SchrifteinstellungenController& e) override {
        fertig.append(e.schriftkonfiguration());
        fertig2.append(e.schriftkonfiguration2());
    }
    // Both editors count their cancellations in the same number; a test that looks at it opens
    // only one of them.
    void schrifteinstellungAbbruch(SchrifteinstellungenController&) override { ++abbruch; }
    void stricheinstellungFertig(StricheinstellungenController& e) override {
        striche.append(e.strichkonfiguration());
    }
    void stricheinstellungAbbruch(StricheinstellungenController&) override { ++abbruch; }
    QList<std::shared_ptr<Schriftkonfiguration>> fertig, fertig2;
    QList<std::shared_ptr<Strichkonfiguration>> striche;
    int abbruch = 0;
};

class SchrifteditorTest : public ::testing::Test {
  protected:
    // The owner's steps, the popover not shown.
    SchrifteinstellungenController* editor(std::shared_ptr<Schriftkonfiguration> zweite = {}) {
        // The layout is chosen from zweite here, before the pointer is moved on below. The fonts
        // are set before ansichtLaden(), which builds the controls from them, and the delegate
        // follows once the view is loaded.
        e = new SchrifteinstellungenController(zweite ? SchrifteinstellungenController::kLayout2
                                                      : SchrifteinstellungenController::kLayout,
                                               &fenster);
        e->setSchriftkonfiguration(modell);
        e->setSchriftkonfiguration2(std::move(zweite));
        e->ansichtLaden();
        e->setDelegate(&antworten);
        fenster.show();
        e->show();
        return e;
    }
    QWidget fenster;
    std::shared_ptr<Schriftkonfiguration> modell = std::make_shared<Schriftkonfiguration>();
    SchrifteinstellungenController* e = nullptr;
    Antworten antworten;
};

TEST_F(SchrifteditorTest, GroesseAchtZeigtAchtUndProbeSechzehnPunkt) {
    editor();
    EXPECT_EQ(ist(*e, "schriftgroesseAktuell"), "8");
    EXPECT_EQ(soll(*e, "schriftgroesse"), 8);
    auto* probe = e->findChild<QLineEdit*>("schriftprobe");
    // The sample is drawn at twice the stored size: 8 gives 16 points, and after two steps of the
    // slider 10 gives 20.
    EXPECT_EQ(probe->font().pointSizeF(), 16.0);
    auto* schriftart = e->findChild<QComboBox*>("schriftart");
    EXPECT_EQ(schriftart->currentText(), "Helvetica");
    EXPECT_EQ(schriftart->itemText(0), "Helvetica");
    EXPECT_GE(schriftart->findText("Times-Roman"), 0);
    auto* groesse = e->findChild<QSlider*>("schriftgroesse");
    groesse->setFocus();
    QTest::keyClick(groesse, Qt::Key_Right);
    QTest::keyClick(groesse, Qt::Key_Right);
    EXPECT_EQ(ist(*e, "schriftgroesseAktuell"), "10");
    EXPECT_EQ(probe->font().pointSizeF(), 20.0);
    // The slider writes to the editor's copy at once, without waiting for "fertig".
    EXPECT_EQ(e->schriftkonfiguration()->schriftgroesse(), 10);
}

TEST_F(SchrifteditorTest, AbbruchLaesstDasObjektDesModellsUnveraendert) {
    const Schriftkonfiguration* vorher = modell.get();
    editor();
    EXPECT_NE(e->schriftkonfiguration().get(), vorher);
    auto* schriftart = e->findChild<QComboBox*>("schriftart");
    // Selecting everything first makes the typed name replace the current one instead of adding to
    // it.
    schriftart->lineEdit()->selectAll();
    Tastatur::tippen(schriftart->lineEdit(), "Gibt Es Nicht");
    e->findChild<QSlider*>("schriftgroesse")->setValue(30);
    EXPECT_EQ(e->schriftkonfiguration()->schriftart(), "Gibt Es Nicht");  // stored as typed
    druecken(e->findChild<QPushButton*>("abbruch"));
    EXPECT_EQ(antworten.abbruch, 1);
    EXPECT_TRUE(antworten.fertig.isEmpty());
    // The owner's pointer and the values behind it are both checked: neither was the object
    // exchanged nor edited in place.
    EXPECT_EQ(modell.get(), vorher);
    EXPECT_EQ(modell->schriftart(), "Helvetica");
    EXPECT_EQ(modell->schriftgroesse(), 8);
}

TEST_F(SchrifteditorTest, FertigAufDerFarbseiteNimmtDieFarbe) {
    editor();
    druecken(e->findChild<Farbknopf*>("farbe"));
    ASSERT_TRUE(e->farbauswahlController());
    EXPECT_EQ(e->tab()->currentIndex(), 1);
    druecken(e->farbauswahlController()->findChild<Farbknopf*>("rot"));
    // Pressed while the colour page is still open. Red must be taken over although the user did
    // not go back to the first page before.
    druecken(e->findChild<QPushButton*>("fertig"));
    ASSERT_EQ(antworten.fertig.size(), 1);
    EXPECT_EQ(Farbe::ausQColor(antworten.fertig.first()->farbe()), Farbe(1, 0, 0, 1));
    EXPECT_EQ(modell->farbe(), Schriftkonfiguration::schwarz());  // the owner stores it
}

TEST_F(SchrifteditorTest, FarbseiteZweimalGibtZweiSeitenUndZurueckNimmtDieFarbe) {
    editor();
    auto* swatch = e->findChild<Farbknopf*>("farbe");
    // The picker is asked for again after each opening, so the test does not rely on it being the
    // same object the second time.
    druecken(swatch);
    druecken(e->farbauswahlController()->zurueck());
    EXPECT_EQ(e->tab()->currentIndex(), 0);
    druecken(swatch);
    // Opening the page again must not add a third tab.
    EXPECT_EQ(e->tab()->count(), 2);
    druecken(e->farbauswahlController()->findChild<Farbknopf*>("blau"));
    druecken(e->farbauswahlController()->zurueck());
    EXPECT_EQ(e->tab()->count(), 2);
    EXPECT_EQ(e->tab()->currentIndex(), 0);
    // Going back takes the blue over into the swatch and the sample text, while the editor stays
    // open.
    EXPECT_EQ(swatch->farbe(), Farbe(0, 0, 1, 1));
    EXPECT_EQ(e->findChild<QLineEdit*>("schriftprobe")->palette().color(QPalette::Text),
              QColor(0, 0, 255));
}

TEST_F(SchrifteditorTest, ZweiEinstellungenBehaltenIhreFarben) {
    auto zweite = std::make_shared<Schriftkonfiguration>(
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(10));
    // A colour and a size unlike those of the first font, so a mix-up of the two shows in the
    // checks below.
    zweite->setFarbe(QColor(0, 255, 0));
    const Schriftkonfiguration* zweiteVorher = zweite.get();
    editor(zweite);
    ASSERT_TRUE(e->tab2());
    druecken(e->findChild<Farbknopf*>("farbe"));
    druecken(e->farbauswahlController()->findChild<Farbknopf*>("rot"));
    // The switch takes red into the first copy and reopens the page on the second's colour.
    e->tab2()->setCurrentIndex(1);
    EXPECT_EQ(e->aktuelleSchriftkonfiguration(), e->schriftkonfiguration2());
    ASSERT_TRUE(e->farbauswahlController());
    EXPECT_EQ(e->tab()->currentIndex(), 1);
    // Full green and no red: the page shows the second font's own colour and not the red just
    // chosen for the first.
    EXPECT_EQ(ist(*e->farbauswahlController(), "Gist"), "100%");
    EXPECT_EQ(ist(*e->farbauswahlController(), "Rist"), "0%");
    EXPECT_EQ(ist(*e, "schriftgroesseAktuell"), "10");
    druecken(e->farbauswahlController()->findChild<Farbknopf*>("blau"));
    druecken(e->findChild<QPushButton*>("fertig"));
    ASSERT_EQ(antworten.fertig.size(), 1);
    EXPECT_EQ(Farbe::ausQColor(antworten.fertig.first()->farbe()), Farbe(1, 0, 0, 1));
    EXPECT_EQ(Farbe::ausQColor(antworten.fertig2.first()->farbe()), Farbe(0, 0, 1, 1));
    // The second font is a copy as well; the owner's object keeps its green.
    EXPECT_NE(antworten.fertig2.first().get(), zweiteVorher);
    EXPECT_EQ(zweite->farbe(), QColor(0, 255, 0));
}

TEST_F(SchrifteditorTest, OeffnenZeigtDenPopoverAmKnopf) {
    QPushButton knopf("A", &fenster);
    fenster.show();
    auto* editor = SchrifteinstellungenController::oeffnen(&knopf, modell, nullptr, &antworten);
    ASSERT_TRUE(editor->popover());
    EXPECT_TRUE(editor->popover()->isVisible());
    EXPECT_EQ(editor->layoutName(), SchrifteinstellungenController::kLayout);
    EXPECT_FALSE(editor->tab2());
    // A click outside (the popover closes itself) tells the owner nothing.
    QPointer<SchrifteinstellungenController> zeiger(editor);
    editor->popover()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return zeiger.isNull(); }, 30000));
    EXPECT_TRUE(antworten.fertig.isEmpty());
    EXPECT_EQ(antworten.abbruch, 0);
}

// ---- Line editor ----

class StricheditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The same order as for the font editor: object first, then the view, then the delegate.
        // The editor copies modell, which therefore still holds 0.36 in the tests below.
        e = new StricheinstellungenController(&fenster);
        e->setStrichkonfiguration(modell);
        e->ansichtLaden();
        e->setDelegate(&antworten);
        fenster.show();
        e->show();
    }
    QWidget fenster;
    std::shared_ptr<Strichkonfiguration> modell = std::make_shared<Strichkonfiguration>();
    StricheinstellungenController* e = nullptr;
    Antworten antworten;
};

TEST_F(StricheditorTest, StandardZeigtNullKomma36UndRegler36) {
    // The slider counts in hundredths, so 0.36 stands at 36, and the label writes it with a comma.
    // The label is named strichstarkeAktuell and the slider strichstaerke; the lookup needs both
    // spellings as they are.
    EXPECT_EQ(ist(*e, "strichstarkeAktuell"), "0,36");
    EXPECT_EQ(soll(*e, "strichstaerke"), 36);
    auto* regler = e->findChild<QSlider*>("strichstaerke");
    regler->setFocus();
    QTest::keyClick(regler, Qt::Key_Right);
    // One step to 37 must give exactly the float 0.37f, without a rounding error from adding up
    // steps.
    EXPECT_EQ(e->strichkonfiguration()->staerke(), 0.37f);
    EXPECT_EQ(ist(*e, "strichstarkeAktuell"), "0,37");
}

TEST_F(StricheditorTest, AbbruchLaesstDasObjekt) {
    const Strichkonfiguration* vorher = modell.get();
    e->findChild<QSlider*>("strichstaerke")->setValue(120);
    druecken(e->findChild<QPushButton*>("abbruch"));
    EXPECT_EQ(antworten.abbruch, 1);
    EXPECT_TRUE(antworten.striche.isEmpty());
    EXPECT_EQ(modell.get(), vorher);
    EXPECT_EQ(modell->staerke(), 0.36f);
}

TEST_F(StricheditorTest, FertigAufDerFarbseiteNimmtDieFarbeUndZweiFarbseiten) {
    auto* swatch = e->findChild<Farbknopf*>("farbe");
    druecken(swatch);
    druecken(e->farbauswahlController()->zurueck());
    druecken(swatch);
    // As in the font editor, the colour page exists once however often it is opened.
    EXPECT_EQ(e->tab()->count(), 2);
    druecken(e->farbauswahlController()->findChild<Farbknopf*>("orange"));
    e->findChild<QSlider*>("strichstaerke")->setValue(50);  // on the hidden first page
    // Both changes must arrive together, the thickness of 50 / 100 = 0.5 and the orange, though
    // "fertig" is pressed with the colour page in front.
    druecken(e->findChild<QPushButton*>("fertig"));
    ASSERT_EQ(antworten.striche.size(), 1);
    EXPECT_EQ(antworten.striche.first()->staerke(), 0.5f);
    EXPECT_EQ(antworten.striche.first()->farbe(), QColor::fromRgbF(1, 0.5f, 0));
    EXPECT_EQ(modell->staerke(), 0.36f);
}

// ---- Keyboard ----

// The object names the focus meets while Tab is pressed from where it is, until the swatch
// has it or the round is over.
QStringList tabben(int mal) {
    QStringList namen;
    for (int i = 0; i < mal; ++i) {
        // Asked for anew in each round, because every Tab moves the focus and the next key must go
        // to the widget that has it now. Without a focus there is nowhere to send the key, and the
        // round ends.
        QWidget* fokus = QApplication::focusWidget();
        if (!fokus) break;
        QTest::keyClick(fokus, Qt::Key_Tab);
        fokus = QApplication::focusWidget();
        namen << (fokus ? fokus->objectName() : QStringLiteral("<keiner>"));
        if (namen.last() == QLatin1String("farbe")) break;
    }
    return namen;
}

TEST(StileditorTastatur, FarbfeldWirdMitTabErreichtUndOeffnetMitDerLeertaste) {
    // 0 is the font editor with one font, 1 the one with two and 2 the line editor. The path to
    // the swatch is walked for each of them.
    for (int art = 0; art < 3; ++art) {
        QWidget fenster;
        QPushButton knopf(QStringLiteral("A"), &fenster);
        fenster.resize(300, 200);
        fenster.show();
        fenster.activateWindow();
        // Focus is given only within an active window; without this wait focusWidget() could still
        // be null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        Antworten antworten;
        Stileditor* editor = nullptr;
        if (art == 2) {
            editor = StricheinstellungenController::oeffnen(
                &knopf, std::make_shared<Strichkonfiguration>(), &antworten);
        } else {
            editor = SchrifteinstellungenController::oeffnen(
                &knopf, std::make_shared<Schriftkonfiguration>(),
                art == 1 ? std::make_shared<Schriftkonfiguration>() : nullptr, &antworten);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->popover()->isVisible(); }, 30000));
        QApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget()) << art;
        // Twelve is an upper limit: tabben() stops as soon as the swatch has the focus, so its
        // last name must be "farbe".
        const QStringList weg = tabben(12);
        ASSERT_FALSE(weg.isEmpty()) << art;
        EXPECT_EQ(weg.last(), "farbe") << art << ": " << weg.join(", ").toStdString();
        auto* swatch = editor->findChild<Farbknopf*>("farbe");
        ASSERT_EQ(QApplication::focusWidget(), swatch) << art;
        QTest::keyClick(swatch, Qt::Key_Space);
        EXPECT_EQ(editor->tab()->currentIndex(), 1) << art;
        EXPECT_TRUE(editor->farbauswahlController()) << art;
        // Closed within the round because the window, the button and the delegate handed to the
        // editor end with it.
        editor->popover()->close();
        QApplication::processEvents();
    }
}

}  // namespace
