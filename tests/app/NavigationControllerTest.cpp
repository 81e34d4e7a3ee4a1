/*
 * Exercises a workspace's navigation list and its direct-configuration panel through a real main
 * window. The tests change the model, then call a refresh method of the controller or send mouse
 * and key events, and read back rows, badges, fields and a log of calls. Two refreshes carry most
 * of the work: autoAktualisierung() rebuilds the rows, while
 * aktualisierungBerichtanzahlDirektkonfiguration() brings badges, fields and group visibility in
 * line with the model. A changed model does not alter the rows by itself, so the order is change,
 * refresh, check. Tests that compare the whole log clear it just before the step they look at.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include "AppTestHilfe.h"
#include "app/BadgeIconView.h"
#include "app/Hauptansicht.h"
#include "app/NavigationController.h"
#include "app/NavigationEintragView.h"
#include "app/Navigationsdelegat.h"
#include "app/Navigationstabelle.h"
#include "model/Stundenbericht.h"
#include "platform/Benachrichtigungen.h"
#include "store/Berichtsliste.h"
#include "store/Navigationseintraege.h"
#include "support/Tastatur.h"
#include "views/Segmentschalter.h"

namespace {

// Gives each test one stored configuration in a window of its own. k, haupt and modell hold
// ownership; ansicht and nav are plain pointers to objects owned elsewhere and are valid only as
// long as the window's content is.
class NavigationControllerTest : public AppTest {
  protected:
    // The configuration is made active before the window is built, so the window already finds it
    // when it loads. The view is asked for only after loading has finished. If it is missing, the
    // fatal assertion ends SetUp and googletest skips the test body, so no test runs with nav
    // still null.
    void SetUp() override {
        AppTest::SetUp();
        k = gespeicherteKonfiguration("Baustelle");
        Datenmodell::datenmodell().setAktiveApplikation(k);
        haupt = std::make_unique<Hauptansicht>();
        haupt->resize(1000, 700);
        haupt->show();
        EXPECT_TRUE(allesGeladen(*haupt));
        ansicht = qobject_cast<Applikationsansicht*>(k->ansicht());
        ASSERT_NE(ansicht, nullptr);
        nav = ansicht->navigationController();
        modell = k->datenmodell();
    }
    void TearDown() override {
        // The window goes before the base fixture cleans up, so its views never outlive what the
        // base class provides. ansicht and nav must not be used after this.
        haupt.reset();
        AppTest::TearDown();
    }
    // Reads the labels in row order. Leading spaces belong to the label and express the
    // indentation, so expected strings have to repeat them exactly.
    QStringList zeilen() const {
        QStringList liste;
        for (const auto& z : nav->navigationseintraege()) liste.append(z.beschriftung);
        return liste;
    }

    std::shared_ptr<Applikationskonfiguration> k;
    std::unique_ptr<Hauptansicht> haupt;
    Applikationsansicht* ansicht = nullptr;
    NavigationController* nav = nullptr;
    std::shared_ptr<DatenmodellApplikation> modell;
};

// The row list is a snapshot: changing the bits or the address source leaves it alone until
// autoAktualisierung() compares and rebuilds. That is why the count is still 41 directly after the
// bits are set to 0.
TEST_F(NavigationControllerTest, ListeFolgtDenBitsUndDerAdressquelleErstImTakt) {
    EXPECT_EQ(nav->navigationseintraege().size(), 41);  // all bits, system address book
    modell->setNavigationseintraege(0);
    EXPECT_EQ(nav->navigationseintraege().size(), 41);
    nav->autoAktualisierung();
    // With no bit set, 12 rows remain. These do not depend on the bits, so this is the shortest
    // list a configuration can show with this address source.
    EXPECT_EQ(zeilen(),
              QStringList({"Baustelle", "Bearbeiten", "     Neu", "     Berichtauswahl", "Vorschau",
                           "Unterschreiben", "Organisation", "   Archiv", "Einstellungen",
                           "   Navigation", "   Server", "   iPad-Freigaben"}));
    // The other address source brings in one more row, directly behind "   Archiv" at index 7. It
    // takes index 8, where "Einstellungen" stood before.
    modell->setApplikationsanbindung(1);
    nav->autoAktualisierung();
    EXPECT_EQ(zeilen().at(8), "   Internes Adressbuch");
    modell->setApplikationsanbindung(0);
    // -8388609 is the complement of 8388608 (2 to the power of 23), so every bit is set except bit
    // 23. Exactly one row drops out of the 41, which leaves 40, and the missing one is "
    // Zusatzfelder".
    modell->setNavigationseintraege(-8388609);
    nav->autoAktualisierung();
    EXPECT_EQ(zeilen().size(), 40);
    EXPECT_FALSE(zeilen().contains("     Zusatzfelder"));
}

// One tick for the window: every workspace shares one running timer, and its tick reaches
// the selected workspace.
TEST_F(NavigationControllerTest, EinTaktFuerDasFenster) {
    // The administration workspace has its own controller, so comparing the two pointers shows
    // that the timer is shared and not merely set up alike.
    auto* admin = haupt->administration()->navigationController();
    ASSERT_NE(nav->timer(), nullptr);
    EXPECT_EQ(admin->timer(), nav->timer());
    EXPECT_TRUE(nav->timer()->isActive());
    EXPECT_EQ(nav->timer()->interval(), 2000);
    modell->setNavigationseintraege(0);
    // Nothing calls the refresh here: only the running timer can bring the list down to its 12
    // fixed rows. One interval is 2000 ms, so the limit of 30 s leaves room for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(nav->navigationseintraege().size(), 12, 30000);
}

// The guard in autoAktualisierung() depends on the selected tab, not on which configuration is
// active. Bits of 0 would shrink the list to 12 rows, so a count that stays at 41 shows that the
// call returned without rebuilding.
TEST_F(NavigationControllerTest, TaktEinesNichtGewaehltenReitersTutNichts) {
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItemAdministration());
    Datenmodell::datenmodell().setAktiveApplikation(k);  // even with the model at hand
    modell->setNavigationseintraege(0);
    nav->autoAktualisierung();
    EXPECT_EQ(nav->navigationseintraege().size(), 41);
    // The administration list is fixed.
    auto* admin = haupt->administration()->navigationController();
    // The administration list ignores the bits and has no direct-configuration panel to show.
    EXPECT_EQ(admin->navigationseintraege().size(), 15);
    EXPECT_TRUE(admin->direktkonfiguration()->isHidden());
}

// A click on a page's row shows that page, a click on a header does nothing at all, and neither
// leaves a selection behind in the table's selection model.
TEST_F(NavigationControllerTest, KlickAufEintragNavigiertAufKopfNicht) {
    auto* tabelle = nav->auswahl();
    protokollListe().clear();
    // Clicks the middle of a row through the viewport, since that is the widget that receives a
    // table's mouse events and zeilenrechteck() is used in its coordinates.
    const auto klick = [tabelle](int zeile) {
        const QRect r = tabelle->zeilenrechteck(zeile);
        QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, {}, r.center());
    };
    klick(0);  // the configuration's header
    // An empty log means more than an unchanged page: the header click did not even make the
    // current page take over its input.
    EXPECT_TRUE(protokollListe().isEmpty());
    klick(7);  // "   Archiv"
    EXPECT_EQ(ansicht->aktiveDetailansicht(), ansicht->archivController());
    EXPECT_TRUE(tabelle->selectionModel()->selectedIndexes().isEmpty());
    protokollListe().clear();
    // Clicking the row of the page already shown is not ignored. The page first takes over its
    // input and is then refreshed. The order matters: a refresh first would reload the fields
    // before the input was taken over.
    klick(7);
    EXPECT_EQ(protokollListe(),
              QStringList({"uebernehmen:ArchivController", "aktualisieren:ArchivController"}));
}

// Tab moves the focus out of the list instead of on to the next row. The log stays empty, so
// leaving by keyboard neither stores nor refreshes a page.
TEST_F(NavigationControllerTest, TabVerlaesstDieListeOhneZuNavigieren) {
    auto* tabelle = nav->auswahl();
    tabelle->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(tabelle->hasFocus(), 30000);
    protokollListe().clear();
    QTest::keyClick(tabelle, Qt::Key_Tab);
    EXPECT_FALSE(tabelle->hasFocus());
    EXPECT_TRUE(protokollListe().isEmpty());
}

// The two badges follow different thresholds. Open reports count from two upwards, so a single one
// shows no badge, while new work orders show from the first one on.
TEST_F(NavigationControllerTest, ZaehlerAufDerBerichtauswahl) {
    const auto bericht = [] { return std::make_shared<Stundenbericht>(); };
    modell->stundenberichte()->setListe({bericht()});
    // Emptied explicitly so that the second badge starts from zero, whatever the loaded
    // configuration holds.
    modell->arbeitsauftraegeNeu()->clear();
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    // isHidden() asks for the widget's own hidden state. isVisible() would also be false when a
    // parent is not shown and so could not tell the two cases apart.
    EXPECT_TRUE(nav->badgeIconOffeneBerichte()->isHidden());
    EXPECT_TRUE(nav->badgeIconArbeitsauftraegeNeu()->isHidden());

    modell->stundenberichte()->setListe({bericht(), bericht()});
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    auto* gelb = nav->badgeIconOffeneBerichte();
    const int breite = nav->navigationBerichtauswahl()->width();
    EXPECT_FALSE(gelb->isHidden());
    EXPECT_EQ(gelb->label()->text(), "2");
    // QRect::right() is the last column inside the rectangle, x + width - 1, hence the + 1. In a
    // row 218 wide the badge ends at 208, which leaves a margin of 10.
    EXPECT_EQ(gelb->geometry().right() + 1, breite - 10);

    modell->arbeitsauftraegeNeu()->setListe({bericht(), bericht(), bericht()});
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    auto* rot = nav->badgeIconArbeitsauftraegeNeu();
    EXPECT_FALSE(rot->isHidden());
    EXPECT_EQ(rot->label()->text(), "3");
    EXPECT_EQ(rot->geometry().right() + 1, breite - 10);
    // The badge for new orders takes the place at the right edge and the one for open reports
    // moves to its left with a gap of 5. Both positions therefore depend on whether the other
    // badge is shown, and have to be computed together.
    EXPECT_EQ(gelb->geometry().right() + 1, rot->x() - 5);
}

// The badges never cover the word "Berichtauswahl", with counts of two and of four digits, in
// the usual column (230, rows of about 218) and the narrowest one a drag leaves (170, rows of
// about 158).
TEST_F(NavigationControllerTest, ZaehlerLassenDasWortBerichtauswahlFrei) {
    auto* splitter = ansicht->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    QWidget* spalte = splitter->widget(0);
    auto* tabelle = nav->auswahl();
    // The row's own widget, not the table, is the frame of reference for the badges, so the checks
    // below are all in its coordinates.
    QWidget* zeile = nav->navigationBerichtauswahl();
    ASSERT_NE(zeile, nullptr);
    const int index = navigationszeile(*nav, "     Berichtauswahl");
    ASSERT_GE(index, 0);
    // Builds n separate empty reports. The badges depend on the length of the list alone, so the
    // content does not matter.
    const auto berichte = [](int n) {
        QList<std::shared_ptr<Stundenbericht>> liste;
        for (int i = 0; i < n; ++i) liste.append(std::make_shared<Stundenbericht>());
        return liste;
    };
    // The pairs cover both badges together with short and with four-digit counts, and each badge
    // alone: 2000/0 has no new orders, and in 1/1000 the single open report stays below the
    // threshold of two.
    const struct {
        int offen;
        int neu;
    } zahlen[] = {{12, 3}, {2000, 1000}, {2000, 0}, {1, 1000}};
    for (const auto& z : zahlen) {
        modell->stundenberichte()->setListe(berichte(z.offen));
        modell->arbeitsauftraegeNeu()->setListe(berichte(z.neu));
        for (const int breite : {170, 172, 230, 232}) {
            SCOPED_TRACE(
                QStringLiteral("%1/%2 bei %3").arg(z.offen).arg(z.neu).arg(breite).toStdString());
            // A splitter does not shrink a child below its minimum width, so the minimum is set to
            // the narrowest width tested. Otherwise setSizes() could stop short of 170.
            spalte->setMinimumWidth(170);
            splitter->setSizes({breite, 1000 - breite});
            // The new width arrives through layout events, first at the column and then at the row
            // widget. Both are awaited, since placing the badges against a row that still has its
            // old width would make the checks below meaningless.
            QTRY_COMPARE_WITH_TIMEOUT(spalte->width(), breite, 30000);
            QTRY_COMPARE_WITH_TIMEOUT(zeile->width(), tabelle->zeilenrechteck(index).width(),
                                      30000);
            nav->aktualisierungBerichtanzahlDirektkonfiguration();
            // Uses the delegate's own calculation for the area of the text, with the table's font,
            // so the test measures the same place the label is painted in instead of repeating the
            // formula.
            const QRect text = Navigationsdelegat::textbereich(
                zeile->rect(), nav->navigationseintraege().at(index).beschriftung, tabelle->font());
            // The whole word lies in the row: nothing of it is cut off.
            EXPECT_GT(text.width(), 40);
            // right() is inclusive, so the last column that still lies in the row is width - 1.
            EXPECT_LE(text.right(), zeile->width() - 1);
            QList<BadgeIconView*> gezeigt;
            for (BadgeIconView* badge :
                 {nav->badgeIconOffeneBerichte(), nav->badgeIconArbeitsauftraegeNeu()}) {
                if (badge->isHidden()) continue;
                gezeigt << badge;
                // geometry() is relative to the parent. The badges lie on the row widget, so it
                // can be compared with the text area and with the row's rect() without mapping.
                const QRect r = badge->geometry();
                EXPECT_FALSE(r.intersects(text)) << badge->objectName().toStdString();
                EXPECT_TRUE(zeile->rect().contains(r)) << badge->objectName().toStdString();
                // The count shows whole in its badge.
                const QLabel* l = badge->label();
                // Measured with the label's own font: a count wider or taller than the badge would
                // be cut off even though the badge itself is placed correctly.
                EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), r.width())
                    << l->text().toStdString();
                EXPECT_LE(l->fontMetrics().height(), r.height()) << l->text().toStdString();
            }
            // Each condition adds 0 or 1: 12/3 gives 2, 2000/0 gives 1, 1/1000 gives 1. Without
            // this check a badge that is wrongly hidden would be skipped by the loop and go
            // unnoticed.
            EXPECT_EQ(gezeigt.size(), int(z.offen >= 2) + int(z.neu > 0));
            if (gezeigt.size() == 2) {
                EXPECT_FALSE(gezeigt[0]->geometry().intersects(gezeigt[1]->geometry()));
            }
        }
    }
}

// Pressing the button on "     Neu" brings up a question while the press is still being handled.
// Answering with Escape must create no report and must leave the current one in place, even though
// the button's release arrives while the question is open.
TEST_F(NavigationControllerTest, EscapeAufDieFrageNachDemKlickAufNeu) {
    modell->stundenberichte()->clear();
    modell->neuerBericht(false);
    const auto vorher = modell->aktuellerBericht();
    auto* tabelle = nav->auswahl();
    // -1 stands for not found, so the assertion below catches a missing row before its rectangle
    // is used.
    int neu = -1;
    for (int i = 0; i < nav->navigationseintraege().size(); ++i)
        if (nav->navigationseintraege().at(i).pfad == "     Neu") neu = i;
    ASSERT_GE(neu, 0);
    // With no automatic answer set, the question comes up as a real message box, which the timer
    // below looks for.
    Alerts::setBeantworter(nullptr);
    // The events go to the native window and not to the viewport, so the point has to be mapped
    // into the main window's coordinates.
    const QPoint punkt =
        tabelle->viewport()->mapTo(haupt.get(), tabelle->zeilenrechteck(neu).center());
    QString gesehen;
    // mousePress() does not return until the question is closed, so whatever answers it must
    // already be waiting. The timer keeps firing in the question's event loop and does that.
    QTimer druecker;
    druecker.setInterval(20);
    QObject::connect(&druecker, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Waits until the box is really shown and acts only once: as soon as gesehen holds a text,
        // later ticks return at once and send no second release or Escape.
        if (!box || !box->isVisible() || !gesehen.isEmpty()) return;
        gesehen = box->text();
        // The button comes up while the question is open, then Escape, as the window system
        // delivers them.
        QTest::mouseRelease(haupt->windowHandle(), Qt::LeftButton, {}, punkt);
        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
    });
    druecker.start();
    QTest::mousePress(haupt->windowHandle(), Qt::LeftButton, {}, punkt);
    druecker.stop();
    EXPECT_EQ(gesehen, QStringLiteral("Neuen Bericht erstellen"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Still the one report from the start, and below it the same object, not an equal copy.
    EXPECT_EQ(modell->stundenberichte()->size(), 1);
    EXPECT_EQ(modell->aktuellerBericht(), vorher);
}

// ---- The direct-configuration panel ----

TEST_F(NavigationControllerTest, BerichtnummerFeldNummeriertDenAktuellenBerichtUm) {
    modell->setBerichtNrFormatvorlage("%05d");
    modell->neuerBericht(false);
    // The counter holds the next number to be given, and the field shows the last one given: 118
    // in the model appears as 117. Setting it after neuerBericht() keeps the value from being
    // counted on.
    modell->setBerichtNr(118);
    auto* feld = nav->findChild<QLineEdit*>("berichtNr");
    ASSERT_NE(feld, nullptr);
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    EXPECT_EQ(feld->text(), "117");

    // Each case builds on the state the one before it left. An entry n sets the counter to n + 1
    // and formats n with the template: 120 gives 121 and "00120". From "  +7x" only the digit is
    // used, so the counter becomes 8 and the number "00007".
    const struct {
        const char* eingabe;
        qint32 zaehler;
        const char* nummer;
    } faelle[] = {
        {"120", 121, "00120"},
        {"120", 121, "00120"},  // the number shown: nothing changes
        {"abc", 121, "00120"},  // no digits: nothing changes
        {"  +7x", 8, "00007"},
    };
    for (const auto& f : faelle) {
        feld->setText(f.eingabe);
        // Called directly, as if the field had just lost the focus, so this test needs no keyboard
        // focus.
        nav->textShouldEndEditing(feld);
        EXPECT_EQ(modell->berichtNr(), f.zaehler) << f.eingabe;
        EXPECT_EQ(modell->aktuellerBericht()->berichtNrAktuell(), f.nummer) << f.eingabe;
    }
    EXPECT_TRUE(protokollListe().contains("berichtnummer:BearbeitenController"));
}

// Leaving the template field renumbers the open reports only when its text changed: numbers
// kept from the tablet, or given under an earlier template, survive a Tab through the field.
TEST_F(NavigationControllerTest, FormatvorlageNummeriertNurNachAenderungNeu) {
    // Starting from counter 41, two new reports take 41 and 42 and leave the counter at 43. The
    // renumbering below has to arrive at the same numbers again.
    modell->setBerichtNrFormatvorlage("%d");
    modell->stundenberichte()->clear();
    modell->setBerichtNr(41);
    modell->neuerBericht(false);
    modell->neuerBericht(false);
    const auto berichte = modell->stundenberichte()->liste();
    ASSERT_EQ(berichte.size(), 2);
    // These numbers do not fit the template "%d", so any renumbering that should not happen
    // becomes visible at once.
    berichte.at(0)->setBerichtNrAktuell("T-7");   // kept from the tablet on import
    berichte.at(1)->setBerichtNrAktuell("A-42");  // given under an earlier template
    const auto nummern = [this] {
        QStringList liste;
        for (const auto& b : modell->stundenberichte()->liste())
            liste.append(b->berichtNrAktuell());
        return liste;
    };
    auto* feld = nav->findChild<QLineEdit*>("berichtNrFormatvorlage");
    ASSERT_NE(feld, nullptr);
    // Only the second case changes the template. The open reports are then numbered again from the
    // counter less their count, 43 - 2 = 41, which gives "00041" and "00042". The counter itself
    // stays at 43, as no number has been used up.
    const struct {
        QString eingabe;  // null: the text is left as it is
        QString vorlage;
        QStringList nummern;
    } faelle[] = {
        {QString(), "%d", {"T-7", "A-42"}},
        {"%05d", "%05d", {"00041", "00042"}},
        {QString(), "%05d", {"00041", "00042"}},
    };
    for (const auto& f : faelle) {
        QTest::mouseClick(feld, Qt::LeftButton, {}, feld->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(feld->hasFocus(), 30000);
        // isNull() and not isEmpty(): an empty but non-null text would count as input and clear
        // the field, while null means that the field is only passed through.
        if (!f.eingabe.isNull()) {
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            Tastatur::tippen(feld, f.eingabe);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_FALSE(feld->hasFocus()) << f.eingabe.toStdString();
        EXPECT_EQ(modell->berichtNrFormatvorlage(), f.vorlage) << f.eingabe.toStdString();
        EXPECT_EQ(nummern(), f.nummern) << f.eingabe.toStdString();
        EXPECT_EQ(modell->berichtNr(), 43) << f.eingabe.toStdString();
    }

    // Another window taking the focus halfway (an alert) does not end the edit: nothing is
    // renumbered with the half-typed template, and the template typed on is taken with Tab.
    QTest::mouseClick(feld, Qt::LeftButton, {}, feld->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(feld->hasFocus(), 30000);
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    // Replaces the selected text, but the template is still incomplete. Were it taken now, the
    // numbers checked below would be formatted with "A-%".
    Tastatur::tippen(feld, QStringLiteral("A-%"));
    {
        // Lives only in this block, so the second window is gone again before the main window is
        // activated.
        QWidget alarm;
        alarm.show();
        alarm.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&alarm));
        EXPECT_EQ(modell->berichtNrFormatvorlage(), "%05d");
        EXPECT_EQ(nummern(), QStringList({"00041", "00042"}));
    }
    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
    // The window gives the focus back to the field it was in before. Typing may only go on after
    // that, or the key would be sent to a field that is not being edited.
    QTRY_VERIFY_WITH_TIMEOUT(feld->hasFocus(), 30000);
    // Adds to the "A-%" already there. The result "A-%d" also shows that coming back neither reset
    // the text nor selected it, since a selection would have been replaced by the "d".
    Tastatur::tippen(feld, QStringLiteral("d"));
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_EQ(modell->berichtNrFormatvorlage(), "A-%d");
    EXPECT_EQ(nummern(), QStringList({"A-41", "A-42"}));
}

// A row with one column is a name entered by hand, and a longer one comes from the picker with
// rates and personnel number. Missing columns set their values to 0 or empty, so nothing of an
// earlier employee stays with a new name.
TEST_F(NavigationControllerTest, MitarbeiterVonHandOderAusDerAuswahl) {
    nav->textbausteinauswahlFertig({"Meier"}, "Me");
    EXPECT_EQ(modell->vorbelegungMitarbeiterName(), "Meier");
    EXPECT_EQ(modell->vorbelegungMitarbeiterArbeitszeitstundensatz(), 0.0);
    EXPECT_EQ(modell->vorbelegungMitarbeiterPersonalnummer(), "");
    EXPECT_EQ(modell->suchtextMitarbeiter(), "Me");

    // The amounts are texts with a decimal comma: "45,50" becomes 45.5 and "0,30" becomes 0.3. The
    // columns after the name are read in the order hourly rate, travel rate, distance rate,
    // personnel number.
    nav->textbausteinauswahlFertig({"Schulz", "45,50", "30,00", "0,30", "P-17", "s@x.de"}, "");
    EXPECT_EQ(modell->vorbelegungMitarbeiterArbeitszeitstundensatz(), 45.5);
    EXPECT_EQ(modell->vorbelegungMitarbeiterFahrzeitstundensatz(), 30.0);
    EXPECT_EQ(modell->vorbelegungMitarbeiterFahrstreckenpauschale(), 0.3);
    EXPECT_EQ(modell->vorbelegungMitarbeiterPersonalnummer(), "P-17");
    auto* name = nav->findChild<QLineEdit*>("name");
    EXPECT_EQ(name->text(), "Schulz");

    // Leaving the field with the picked name keeps the rates; another name clears them.
    nav->textShouldEndEditing(name);
    EXPECT_EQ(modell->vorbelegungMitarbeiterArbeitszeitstundensatz(), 45.5);
    name->setText("Neumann");
    nav->textShouldEndEditing(name);
    EXPECT_EQ(modell->vorbelegungMitarbeiterName(), "Neumann");
    EXPECT_EQ(modell->vorbelegungMitarbeiterArbeitszeitstundensatz(), 0.0);
    EXPECT_EQ(modell->vorbelegungMitarbeiterPersonalnummer(), "");
}

TEST_F(NavigationControllerTest, SchalterUndSichtbarkeitDerGruppen) {
    auto* datum = nav->findChild<Segmentschalter*>("datumAktuellBeiImport");
    auto* uebernahme = nav->findChild<Segmentschalter*>("uebernahmeBerichtnummer");
    // The two switches run in opposite directions: segment1 means false for the date but true for
    // taking over the report number. Swapping the segments of one to match the other would reverse
    // its setting.
    QTest::mouseClick(datum->findChild<QWidget*>("segment1"), Qt::LeftButton);
    EXPECT_FALSE(modell->datumAktuellBeiImport());
    QTest::mouseClick(datum->findChild<QWidget*>("segment0"), Qt::LeftButton);
    EXPECT_TRUE(modell->datumAktuellBeiImport());
    QTest::mouseClick(uebernahme->findChild<QWidget*>("segment1"), Qt::LeftButton);
    EXPECT_TRUE(modell->berichtnummerUebernehmenBeiImport());

    auto* importgruppe = nav->findChild<QWidget*>("direktkonfigurationUebernahmeBeiImport");
    // The import group disappears only when both of its parts are switched off. With one part on,
    // the group stays and just the other part is hidden.
    modell->setDirektkonfigurationDatum(false);
    modell->setDirektkonfigurationUebernahmeBerichtnummer(false);
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    EXPECT_TRUE(importgruppe->isHidden());
    modell->setDirektkonfigurationUebernahmeBerichtnummer(true);
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    EXPECT_FALSE(importgruppe->isHidden());
    EXPECT_TRUE(datum->isHidden());
    EXPECT_FALSE(uebernahme->isHidden());

    modell->setDirektkonfigurationBerichtnummerformat(false);
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    EXPECT_TRUE(nav->findChild<QWidget*>("direktkonfigurationBerichtnummerformat")->isHidden());

    // The overall switch removes the handle as well, so the user cannot unfold a panel that the
    // configuration has turned off. Folding by the handle leaves the handle in place.
    modell->setDirektkonfigurationGesamt(false);
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    EXPECT_TRUE(nav->direktkonfiguration()->isHidden());
    EXPECT_TRUE(nav->direktkonfigurationGriff()->isHidden());
    modell->setDirektkonfigurationGesamt(true);
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    EXPECT_FALSE(nav->direktkonfiguration()->isHidden());
    EXPECT_FALSE(nav->direktkonfigurationGriff()->isHidden());
}

// Folding is a state of the view, apart from the model's switches. A refresh must respect it and
// not bring the panel back, although the model still allows it.
TEST_F(NavigationControllerTest, GriffKlapptDasPanelUndEsBleibtGeklappt) {
    nav->aktionDirektkonfiguration();
    // Folding does not finish within the call, so this polls up to 100 times 20 ms, about 2 s.
    // Unfolding further down needs no wait, as the panel is no longer hidden when the call
    // returns.
    for (int i = 0; i < 100 && !nav->direktkonfiguration()->isHidden(); ++i) QTest::qWait(20);
    EXPECT_TRUE(nav->direktkonfiguration()->isHidden());
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    EXPECT_TRUE(nav->direktkonfiguration()->isHidden());
    EXPECT_FALSE(nav->direktkonfigurationGriff()->isHidden());
    nav->aktionDirektkonfiguration();
    EXPECT_FALSE(nav->direktkonfiguration()->isHidden());
}

// The periodic refresh also writes the number field. It has to leave the field alone while the
// user is in it, or the typed digits would be replaced by the counter's value.
TEST_F(NavigationControllerTest, TippenImNummernfeldWirdNichtUeberschrieben) {
    auto* feld = nav->findChild<QLineEdit*>("berichtNr");
    haupt->activateWindow();
    feld->setFocus();
    QApplication::processEvents();
    // The protection depends on the focus. Without it the refresh would be right to overwrite the
    // text, so the test is skipped instead of failing.
    if (QApplication::focusWidget() != feld) GTEST_SKIP() << "no keyboard focus offscreen";
    feld->setText("99");
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    EXPECT_EQ(feld->text(), "99");
}

}  // namespace

// Focus on the default-employee field opens the employee picker once; a picked row fills the
// panel; without employees no picker opens.
TEST_F(NavigationControllerTest, MitarbeiterauswahlOeffnetBeimFokus) {
    auto* name = nav->findChild<QLineEdit*>("name");
    // Starts with an empty list of employees. Events are processed before the check, so a picker
    // whose opening was merely queued would show up too.
    modell->setMitarbeiterauswahl(std::make_shared<DatenmodellApplikation::Zeilenliste>());
    Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder, name);
    QApplication::processEvents();
    EXPECT_EQ(nav->textauswahl(), nullptr);

    // The second row has only two columns, so the picker has to cope with rows of different
    // length.
    modell->setMitarbeiterauswahl(
        std::make_shared<DatenmodellApplikation::Zeilenliste>(DatenmodellApplikation::Zeilenliste{
            {"Schulz", "45,50", "30,00", "0,30", "P-17"}, {"Adam", "40,00"}}));
    // The last search text is kept in the model and put into the picker's search field when it
    // opens.
    modell->setSuchtextMitarbeiter("Sch");
    Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder, name);
    QApplication::processEvents();
    Textbausteinauswahl* auswahl = nav->textauswahl();
    ASSERT_NE(auswahl, nullptr);
    EXPECT_EQ(auswahl->suche()->text(), "Sch");
    EXPECT_FALSE(auswahl->loeschbar());
    // Another notice while it is open opens no second picker; other senders are ignored.
    Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder, name);
    Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder, nav);
    QApplication::processEvents();
    EXPECT_EQ(nav->textauswahl(), auswahl);

    ASSERT_NE(auswahl->delegate(), nullptr);
    // Hands over the picked row through the delegate, the same way back the picker itself uses.
    // The search text goes along with it, so "Sch" is still in the model at the end.
    auswahl->delegate()->textbausteinauswahlFertig(auswahl,
                                                   {"Schulz", "45,50", "30,00", "0,30", "P-17"});
    EXPECT_EQ(name->text(), "Schulz");
    EXPECT_EQ(modell->vorbelegungMitarbeiterArbeitszeitstundensatz(), 45.5);
    EXPECT_EQ(modell->vorbelegungMitarbeiterPersonalnummer(), "P-17");
    EXPECT_EQ(modell->suchtextMitarbeiter(), "Sch");
}

// Each row has a name of its own, made from its navigation path; the badges lie over the
// report-selection row.
TEST_F(NavigationControllerTest, JedeZeileHatIhrenNamen) {
    auto* berichtauswahl = haupt->findChild<QWidget*>("navigationBerichtauswahl");
    ASSERT_NE(berichtauswahl, nullptr);
    EXPECT_EQ(berichtauswahl, nav->navigationBerichtauswahl());
    // Found by searching below the row's widget, which shows that the badge is a child of that row
    // and moves with it.
    EXPECT_EQ(berichtauswahl->findChild<BadgeIconView*>("badgeIconOffeneBerichte"),
              nav->badgeIconOffeneBerichte());
    const int zeile = navigationszeile(*nav, "     Berichtauswahl");
    ASSERT_GE(zeile, 0);
    EXPECT_EQ(nav->navigationseintraege().at(zeile).beschriftung, "     Berichtauswahl");
    auto* admin = haupt->administration()->navigationController();
    for (const NavigationController* liste : {nav, admin}) {
        // Starts anew for each list: names have to be unique within one list, while both lists may
        // use the same one.
        QStringList namen;
        for (const auto& z : liste->navigationseintraege()) {
            const QString name = NavigationEintragView::objektname(z.pfad);
            EXPECT_TRUE(name.startsWith("navigation")) << z.pfad.toStdString();
            EXPECT_FALSE(namen.contains(name)) << name.toStdString();
            namen.append(name);
        }
    }
    struct Fall {
        const char* pfad;
        const char* name;
    };
    // The name joins the words of the path, each with a capital first letter, and drops spaces,
    // slashes, hyphens and brackets. Umlauts are written out: "Ausgeführte" becomes "Ausgefuehrte"
    // and "Überstunden" becomes "Ueberstunden". "   iPad-Freigaben" turns into
    // "navigationIPadFreigaben".
    const Fall faelle[] = {
        {"Bearbeiten", "navigationBearbeiten"},
        {"Datenbanken/Ausgeführte Arbeiten", "navigationDatenbankenAusgefuehrteArbeiten"},
        {"Datenbanken/Material (Freitext)", "navigationDatenbankenMaterialFreitext"},
        {"   Stammdaten     Allgemein", "navigationStammdatenAllgemein"},
        {"   Beschriftungen     Allgemein", "navigationBeschriftungenAllgemein"},
        {"AktiveElemente/Materialerfassung", "navigationAktiveElementeMaterialerfassung"},
        {"   Überstunden", "navigationUeberstunden"},
        {"   iPad-Freigaben", "navigationIPadFreigaben"},
        {"   Servereinstellungen/Administration", "navigationServereinstellungenAdministration"},
        {"   Servereinstellungen/Administration/Anbindungen",
         "navigationServereinstellungenAdministrationAnbindungen"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(NavigationEintragView::objektname(QString::fromUtf8(f.pfad)).toStdString(),
                  f.name);
    EXPECT_GE(navigationszeile(*admin, "   Servereinstellungen/Administration/Anbindungen"), 0);
}

namespace {

// The list's mark follows the page shown, seen without the list's focus: after the
// report-selection page opened the editor, the archive reopened a report, or a window closed
// onto the editor or the page before; a click on a group header leaves it where it is.
TEST_F(NavigationControllerTest, MarkierungFolgtDerGezeigtenSeite) {
    auto* tabelle = nav->auswahl();
    const auto zeile = [this](const QString& pfad) { return navigationszeile(*nav, pfad); };
    const auto klick = [tabelle](int z) {
        const QRect r = tabelle->zeilenrechteck(z);
        QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, {}, r.center());
    };
    // The mark as the user sees it, with the focus on the page (not on the list).
    const auto markiert = [this, tabelle](const QString& pfad) {
        if (tabelle->hasFocus()) ansicht->aktiveDetailansicht()->setFocus();
        EXPECT_FALSE(tabelle->hasFocus());
        EXPECT_EQ(markierteZeilen(*nav), QList<int>{navigationszeile(*nav, pfad)})
            << pfad.toStdString();
        EXPECT_EQ(tabelle->currentRow(), navigationszeile(*nav, pfad)) << pfad.toStdString();
        EXPECT_TRUE(tabelle->selectionModel()->selectedIndexes().isEmpty());
    };
    // Captured by reference in the function registered below, so a value set before a click
    // decides how the window opened by that click ends.
    int antwort = 0;
    Applikationsansicht::fensterklasseRegistrieren(
        "VorschauController", [&antwort](const QString&, bool, const QString&) { return antwort; });
    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));

    markiert("Bearbeiten");
    klick(zeile("     Berichtauswahl"));
    EXPECT_EQ(ansicht->aktiveDetailansicht(), ansicht->berichtauswahlController());
    markiert("     Berichtauswahl");
    // The report-selection page opens a report in the editor.
    ansicht->navigation("Bearbeiten");
    markiert("Bearbeiten");

    // A group header takes no mark: the page shown keeps it.
    klick(zeile("Organisation"));
    EXPECT_EQ(ansicht->aktiveDetailansicht(), ansicht->bearbeitenController());
    markiert("Bearbeiten");

    klick(zeile("   Archiv"));
    markiert("   Archiv");
    antwort = 0;  // the preview closed: the archive page stays
    klick(zeile("Vorschau"));
    EXPECT_EQ(ansicht->aktiveDetailansicht(), ansicht->archivController());
    markiert("   Archiv");
    // The archive reopens a report in the editor of its configuration.
    haupt->navigation(k, QStringLiteral("Bearbeiten"));
    EXPECT_EQ(ansicht->aktiveDetailansicht(), ansicht->bearbeitenController());
    markiert("Bearbeiten");
    // Goes back to the archive first. If the editor were still shown, the checks below would pass
    // even when the window's result was ignored.
    klick(zeile("   Archiv"));
    antwort = 2;  // sent from the preview: the editor
    klick(zeile("Vorschau"));
    EXPECT_EQ(ansicht->aktiveDetailansicht(), ansicht->bearbeitenController());
    markiert("Bearbeiten");
    klick(zeile("   Archiv"));
    antwort = 1;  // "Bearbeiten" in the preview: the editor
    // Signing opens the same registered window class as the preview, so the result set above
    // applies here too.
    klick(zeile("Unterschreiben"));
    EXPECT_EQ(ansicht->aktiveDetailansicht(), ansicht->bearbeitenController());
    markiert("Bearbeiten");
    // A rebuilt list keeps the mark on the page shown.
    modell->setNavigationseintraege(0);
    nav->autoAktualisierung();
    markiert("Bearbeiten");
}

}  // namespace

namespace {

// A window with 50 configurations: each workspace's list holds its own rows; in one of them
// the mouse and the keys choose and walk rows as in a single one, the badges sit on that
// list's report-selection row, and a rebuild of the list while the user types in the panel
// leaves the typed text and the focus where they are.
class NavigationVieleKonfigurationenTest : public AppTest {};

TEST_F(NavigationVieleKonfigurationenTest, ListenTastaturMarkierungUndEingabe) {
    Datenmodell& dm = Datenmodell::datenmodell();
    QList<std::shared_ptr<Applikationskonfiguration>> liste;
    // Two digits filled up with zeros give K01 to K50. Index 36 below is therefore K37, a
    // workspace well away from both ends.
    for (int i = 1; i <= 50; ++i)
        liste.append(gespeicherteKonfiguration(QStringLiteral("K%1").arg(i, 2, 10, QChar('0'))));
    const auto k = liste.at(36);
    dm.setAktiveApplikation(k);
    auto haupt = std::make_unique<Hauptansicht>();
    haupt->resize(1000, 700);
    haupt->show();
    ASSERT_TRUE(allesGeladen(*haupt));
    // The tab has to be selected as well as the configuration active, because autoAktualisierung()
    // does nothing for a workspace whose tab is not selected.
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItem(k.get()));
    QApplication::processEvents();
    auto* ansicht = qobject_cast<Applikationsansicht*>(k->ansicht());
    ASSERT_NE(ansicht, nullptr);
    NavigationController* nav = ansicht->navigationController();
    // Counts the workspaces really looked at. The cast skips a configuration without a view
    // silently, and the comparison with 50 below brings that to light.
    int listen = 0;
    for (const auto& andere : liste)
        if (auto* a = qobject_cast<Applikationsansicht*>(andere->ansicht())) {
            EXPECT_EQ(a->navigationController()->navigationseintraege().size(), 41);
            ++listen;
        }
    EXPECT_EQ(listen, 50);

    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
    auto* tabelle = nav->auswahl();
    const int allgemein = navigationszeile(*nav, Navigationseintraege::pfadStammdatenAllgemein());
    ASSERT_GE(allgemein, 0);
    // The row may lie below the visible part of the list, and a click outside the viewport would
    // not reach it.
    tabelle->scrollTo(tabelle->model()->index(allgemein, 0));
    QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, {},
                      tabelle->zeilenrechteck(allgemein).center());
    EXPECT_EQ(ansicht->pfadGezeigt(), Navigationseintraege::pfadStammdatenAllgemein());
    EXPECT_EQ(tabelle->currentRow(), allgemein);
    EXPECT_TRUE(tabelle->selectionModel()->selectedIndexes().isEmpty());

    // The arrow key goes on to the next row and shows its page; Tab leaves the list.
    tabelle->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(tabelle->hasFocus(), 30000);
    QTest::keyClick(tabelle, Qt::Key_Down);
    // Kept as a path and not as an index, because the rebuild at the end of the test may move the
    // row.
    const QString naechste = nav->navigationseintraege().at(allgemein + 1).pfad;
    EXPECT_EQ(tabelle->currentRow(), allgemein + 1);
    EXPECT_EQ(ansicht->pfadGezeigt(), naechste);
    protokollListe().clear();
    QTest::keyClick(tabelle, Qt::Key_Tab);
    EXPECT_FALSE(tabelle->hasFocus());
    EXPECT_TRUE(protokollListe().isEmpty());
    // The other workspaces' lists keep their own marks.
    auto* erste = qobject_cast<Applikationsansicht*>(liste.first()->ansicht());
    EXPECT_EQ(erste->navigationController()->auswahl()->currentRow(),
              navigationszeile(*erste->navigationController(), "Bearbeiten"));

    // The badges on this list's report-selection row.
    k->datenmodell()->stundenberichte()->setListe(
        {std::make_shared<Stundenbericht>(), std::make_shared<Stundenbericht>()});
    nav->aktualisierungBerichtanzahlDirektkonfiguration();
    ASSERT_NE(nav->badgeIconOffeneBerichte(), nullptr);
    EXPECT_FALSE(nav->badgeIconOffeneBerichte()->isHidden());
    EXPECT_EQ(nav->badgeIconOffeneBerichte()->label()->text(), "2");
    EXPECT_TRUE(tabelle->isAncestorOf(nav->navigationBerichtauswahl()));

    // Typing in the panel while the tick rebuilds the list.
    auto* feld = nav->findChild<QLineEdit*>("berichtNrFormatvorlage");
    ASSERT_NE(feld, nullptr);
    QTest::mouseClick(feld, Qt::LeftButton);
    feld->selectAll();
    Tastatur::tippen(feld, QStringLiteral("A-%d"));
    // The other address source adds a row, so the following tick has a reason to rebuild the list
    // while the field is still being edited.
    k->datenmodell()->setApplikationsanbindung(1);
    nav->autoAktualisierung();
    EXPECT_GE(navigationszeile(*nav, "   Internes Adressbuch"), 0);
    EXPECT_EQ(feld->text(), QStringLiteral("A-%d"));
    // New rows must not take the focus. Losing it would end the edit and renumber the open reports
    // in the middle of typing.
    EXPECT_EQ(QApplication::focusWidget(), feld);
    EXPECT_EQ(markierteZeilen(*nav), QList<int>{navigationszeile(*nav, naechste)});
}

}  // namespace
