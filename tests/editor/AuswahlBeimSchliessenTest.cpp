/*
 * Ends time-entry, material and extra-field windows while a picker popup is open, and checks that
 * the popup goes with them. Each case brings a picker up by focus, click or direct call, makes
 * sure that one popup is visible, closes or destroys the window and counts again. Closed pickers
 * may be removed by deferred deletion, so aufraeumen() runs before the final counts. Other cases
 * replace one picker by another and check which field gets the value. The Escape cases either put
 * a hook into Alerts that answers with the alarm's own escape index, or remove the hook and press
 * Escape on the real message box.
 */
#include <QFrame>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include "FensterTestHilfe.h"
#include "ZeiterfassungTestHilfe.h"
#include "editor/MaterialerfassungController.h"
#include "editor/Texteingabe.h"
#include "editor/ZeiterfassungController.h"
#include "editor/ZeiterfassungErweitertController.h"
#include "editor/ZusatzfelderController.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "support/Tastatur.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

// Entry windows closed while one of their pickers is open, pickers opened over pickers, the
// material window without a configuration, and Escape on the windows' questions.

namespace {

// The pickers' popup frames that are still shown.
QList<QWidget*> offenePopups() {
    // Popups are top-level widgets of their own, so the search goes through the whole application
    // and not through a window's children. One left over from an earlier case would be counted
    // too.
    QList<QWidget*> offen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::Popup && w->isVisible()) offen.append(w);
    // The visibility test leaves out a picker that is hidden but not yet deleted.
    return offen;
}

// Gives a field the focus the way a click would, which is what makes the entry windows open its
// picker. The ASSERT leaves only this helper: after a missing field the caller goes on, and its
// own popup check has to stop it.
void fokus(QWidget& f, const char* name) {
    QApplication::setActiveWindow(&f);
    auto* feld = f.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(feld, nullptr) << name;
    // Qt sends no focus event to a widget that already has the focus, so the field gives it up
    // first; otherwise no picker would open.
    if (feld->hasFocus()) feld->clearFocus();
    feld->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// Runs pending deleteLater() requests, then whatever they set off. Outside a running event loop
// processEvents() alone can leave such deletions waiting, so they are sent explicitly.
void aufraeumen() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// How a window goes away with a picker open: the title bar or Alt+F4 (a close request to
// the widget or to its native window), then the window's end.
enum class Schliessen { Widget, Fenster };

void schliessen(QDialog& f, Schliessen wie) {
    // The native path needs a window handle, which exists only once the window has been shown:
    // call open() before this.
    if (wie == Schliessen::Widget)
        f.close();
    else
        f.windowHandle()->close();
    QApplication::processEvents();
}

// Takes the sample report and settings from ZeiterfassungTest; the tuple adds the object name of
// the field and the way the window is closed.
class ZeitfensterSchliessenTest
    : public ZeiterfassungTest,
      public ::testing::WithParamInterface<std::tuple<const char*, Schliessen>> {};

}  // namespace

TEST_P(ZeitfensterSchliessenTest, SchliessenMitOffenerAuswahl) {
    const auto [feld, wie] = GetParam();
    *modell->mitarbeiterauswahl() = {{"Meier", "45,00"}, {"Schulz"}};
    *modell->fahrtpauschalenauswahl() = {{"Zone 1", "10,00"}};
    auto f = std::make_unique<ZeiterfassungController>();
    f->open();
    // This control is clicked instead of focused, and no picker accessor is asserted for it; the
    // popup count below proves that something opened.
    if (QLatin1String(feld) == QLatin1String("terminanlage")) {
        klick(*f, "terminanlage");
    } else {
        fokus(*f, feld);
        EXPECT_TRUE(f->datumauswahl() || f->textauswahl()) << feld;
    }
    // Without this the later checks for no popup would also pass when none had ever opened.
    ASSERT_EQ(offenePopups().size(), 1) << feld;
    schliessen(*f, wie);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(offenePopups().isEmpty()) << feld;
    // The window object is still alive here, so this shows that closing made it let go of its
    // picker, not just hide it.
    EXPECT_EQ(f->datumauswahl(), nullptr);
    EXPECT_EQ(f->textauswahl(), nullptr);
    // Destroys the closed window before the deferred deletions run, so that a picker outliving it
    // would have to cope with its owner gone.
    f.reset();
    aufraeumen();
    EXPECT_TRUE(offenePopups().isEmpty());
    // Closing with a picker open must not write an entry. The list may be missing altogether or be
    // there and empty; both count as nothing saved.
    EXPECT_TRUE(bericht->taetigkeiten() == nullptr || bericht->taetigkeiten()->isEmpty());
}

// Seven controls times two ways of closing give 14 cases.
INSTANTIATE_TEST_SUITE_P(
    JedeAuswahl, ZeitfensterSchliessenTest,
    ::testing::Combine(::testing::Values("datum", "fahrzeitAb", "fahrzeit", "name",
                                         "anfahrtpauschale", "abfahrtpauschale", "terminanlage"),
                       ::testing::Values(Schliessen::Widget, Schliessen::Fenster)));

// Opens the picker of the field, ends the window (with a close request first, or destroyed
// at once) and checks that no picker stays.
template <class Fenster>
void mitOffenerAuswahlBeenden(const char* feld, std::optional<Schliessen> wie) {
    auto f = std::make_unique<Fenster>();
    f->open();
    fokus(*f, feld);
    EXPECT_TRUE(f->datumauswahl() || f->textauswahl()) << feld;
    ASSERT_EQ(offenePopups().size(), 1) << feld;
    // With std::nullopt no close request is sent, and the picker is still open when the window is
    // destroyed.
    if (wie) {
        schliessen(*f, *wie);
        EXPECT_TRUE(offenePopups().isEmpty()) << feld;
    }
    // In the case without a close request, the window's destruction alone has to take the visible
    // popup away.
    f.reset();
    aufraeumen();
    EXPECT_TRUE(offenePopups().isEmpty()) << feld;
}

// One field of each kind: "name" opens a list picker, "arbeitszeitBeginn" a clock picker.
TEST_F(ZeiterfassungTest, ZerstoertMitOffenerAuswahlOhneSchliessen) {
    *modell->mitarbeiterauswahl() = {{"Meier"}};
    for (const char* feld : {"name", "arbeitszeitBeginn"})
        mitOffenerAuswahlBeenden<ZeiterfassungController>(feld, std::nullopt);
}

// Three fields times three endings (widget closed, native window closed, destroyed at once) give
// nine rounds, each with a new window.
TEST_F(ZeiterfassungTest, ErweitertSchliessenMitOffenerAuswahl) {
    *modell->historieSpesen() = QStringList{"12,00", "8,50"};
    for (const char* feld : {"normalstunden", "ueberstunden2", "spesen"})
        for (const auto wie :
             {std::optional<Schliessen>(Schliessen::Widget),
              std::optional<Schliessen>(Schliessen::Fenster), std::optional<Schliessen>()})
            mitOffenerAuswahlBeenden<ZeiterfassungErweitertController>(feld, wie);
}

// Replaces an open picker by another in one window, for list after list, list after clock and
// duration after list. After each change one popup may be left, and the input context must name
// the new field.
TEST_F(ZeiterfassungTest, ZweiteAuswahlSchliesstDieErste) {
    *modell->mitarbeiterauswahl() = {{"Meier", "45,00"}};
    *modell->fahrtpauschalenauswahl() = {{"Zone 1", "10,00"}, {"Zone 2", "20,00"}};
    ZeiterfassungController f;
    f.open();
    fokus(f, "name");
    // A QPointer turns null when its picker is deleted, so the check after the change can accept a
    // picker that is gone as well as one that is only hidden.
    QPointer<Textbausteinauswahl> erste = f.textauswahl();
    ASSERT_NE(erste, nullptr);
    // Called directly while the first picker is still open, so the change does not depend on a
    // click that would close that one first. With true the target is "anfahrtpauschale", as the
    // input context shows below.
    f.fahrtpauschalenauswahlEinblenden(true);
    aufraeumen();
    EXPECT_TRUE(erste.isNull() || !erste->isVisible());
    ASSERT_NE(f.textauswahl(), nullptr);
    EXPECT_NE(f.textauswahl(), erste.data());
    EXPECT_EQ(offenePopups().size(), 1);
    EXPECT_EQ(f.eingabekontext(), kind(f, "anfahrtpauschale"));
    // The first picker's end has not taken the second one's place.
    f.textauswahl()->tabelle()->selectRow(1);
    // Rows count from 0, so row 1 is "Zone 2". The value must land in the second picker's field
    // and leave "name" empty.
    f.textauswahl()->aktionFertig();
    aufraeumen();
    EXPECT_EQ(text(f, "anfahrtpauschale"), QStringLiteral("Zone 2"));
    EXPECT_EQ(text(f, "name"), QString());

    // A clock picker replaced by a list picker, and the other way round.
    f.uhrzeitauswahlEinblenden(QDateTime(), kind<TextFieldNotify>(f, "arbeitszeitBeginn"));
    QPointer<Datumauswahl> uhr = f.datumauswahl();
    f.mitarbeiterauswahlEinblenden();
    aufraeumen();
    EXPECT_TRUE(uhr.isNull() || !uhr->isVisible());
    EXPECT_EQ(f.datumauswahl(), nullptr);
    EXPECT_EQ(offenePopups().size(), 1);
    EXPECT_EQ(f.eingabekontext(), kind(f, "name"));
    f.zeitauswahlEinblenden(3600, kind<TextFieldNotify>(f, "pausenzeit"));
    aufraeumen();
    EXPECT_EQ(f.textauswahl(), nullptr);
    EXPECT_EQ(offenePopups().size(), 1);
    // 1800 seconds replace the 3600 the picker was opened with, so "30min" proves that the value
    // set last is written, not the start value.
    f.datumauswahl()->setTimeInterval(1800);
    f.datumauswahl()->aktionFertig();
    aufraeumen();
    EXPECT_EQ(text(f, "pausenzeit"), QStringLiteral("30min"));
    EXPECT_TRUE(offenePopups().isEmpty());
}

// The same exchange in the extended window, from duration to list and back to duration. The empty
// "normalstunden" at the end shows that the replaced first picker wrote nothing.
TEST_F(ZeiterfassungTest, ErweitertZweiteAuswahlSchliesstDieErste) {
    *modell->historieSpesen() = QStringList{"12,00"};
    ZeiterfassungErweitertController f;
    f.open();
    f.zeitauswahlEinblenden(kind(f, "normalstunden"));
    QPointer<Datumauswahl> erste = f.datumauswahl();
    f.spesenauswahlEinblenden();
    aufraeumen();
    EXPECT_TRUE(erste.isNull() || !erste->isVisible());
    EXPECT_EQ(offenePopups().size(), 1);
    ASSERT_NE(f.textauswahl(), nullptr);
    f.zeitauswahlEinblenden(kind(f, "ueberstunden1"));
    aufraeumen();
    EXPECT_EQ(offenePopups().size(), 1);
    EXPECT_EQ(f.textauswahl(), nullptr);
    f.datumauswahl()->setTimeInterval(2 * 3600);
    f.datumauswahl()->aktionFertig();
    aufraeumen();
    EXPECT_EQ(text(f, "ueberstunden1"), QStringLiteral("2h"));
    EXPECT_EQ(text(f, "normalstunden"), QString());
}

namespace {

// Adds nothing to FensterTest; it only gives the tests below a suite name of their own.
class FensterSchliessenTest : public FensterTest {};

}  // namespace

// Three kinds of popup, each closed once through the native window and once destroyed while open:
// six rounds, each on a new window.
TEST_F(FensterSchliessenTest, MaterialfensterMitOffenerAuswahl) {
    *k->historieMaterialmengeneinheiten() = QStringList{"m", "Stk"};
    enum Auswahl { Liste, Texteingabe_, Info };
    for (Auswahl auswahl : {Liste, Texteingabe_, Info}) {
        for (bool zerstoeren : {false, true}) {
            auto f = zeigen(std::make_unique<MaterialerfassungController>(nullptr));
            if (auswahl == Liste) {
                fokus(*f, "einheit");
                EXPECT_TRUE(f->auswahlOffen());
            } else if (auswahl == Texteingabe_) {
                // The text input is expected only after the second call with the same argument,
                // once auswahlSchliessen() has run between the two. The count below allows a
                // single popup.
                f->aktionTeilmengeAuswahl(5);
                auswahlSchliessen(*f);
                f->aktionTeilmengeAuswahl(5);
                ASSERT_NE(f->findChild<Texteingabe*>("texteingabe"), nullptr);
            } else {
                QTest::mouseClick(f->findChild<QPushButton*>("infoMengeneinheit"), Qt::LeftButton);
            }
            ASSERT_EQ(offenePopups().size(), 1) << auswahl;
            if (!zerstoeren) {
                schliessen(*f, Schliessen::Fenster);
                EXPECT_FALSE(f->isVisible());
            }
            f.reset();
            aufraeumen();
            EXPECT_TRUE(offenePopups().isEmpty()) << auswahl;
        }
    }
}

TEST_F(FensterSchliessenTest, ZusatzfelderMitOffenerAuswahl) {
    // Sets each of the 16 slots, counted from 1, so that slot 5 is the only one with an active
    // list, whatever the settings held before.
    for (int slot = 1; slot <= 16; ++slot) k->zusatzfelder()->setAuswahllisteAktiv(slot, slot == 5);
    k->zusatzfelder()->setAuswahlliste(5, {{"rot"}, {"grün"}});
    for (bool zerstoeren : {false, true}) {
        auto f = zeigen(std::make_unique<ZusatzfelderController>());
        fokus(*f, "zusatzfeld1");
        ASSERT_EQ(offenePopups().size(), 1);
        if (!zerstoeren) schliessen(*f, Schliessen::Fenster);
        f.reset();
        aufraeumen();
        EXPECT_TRUE(offenePopups().isEmpty());
    }
}

// The window is not ready without an active configuration, and also not with one that has no
// current report. The second round puts the configuration back, so the call after the loop runs
// with a configuration but still without a report.
TEST_F(FensterSchliessenTest, MaterialfensterOhneAktiveKonfiguration) {
    for (bool mitKonfiguration : {false, true}) {
        alarme.clear();
        if (mitKonfiguration) {
            Datenmodell::datenmodell().setAktiveApplikation(app);
            k->setAktuellerBericht(nullptr);
        } else {
            Datenmodell::datenmodell().setAktiveApplikation(nullptr);
        }
        // The constructor itself raises the alarm, as the count is checked before open() is
        // called.
        MaterialerfassungController f(nullptr);
        EXPECT_FALSE(f.bereit());
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Materialerfassung nicht möglich"));
        // It opens nothing, and ends at once when run.
        f.open();
        EXPECT_FALSE(f.isVisible());
        // exec() has to return 0 by itself: nothing here would close the window, and a modal loop
        // would hang the test.
        EXPECT_EQ(f.exec(), 0);
        EXPECT_FALSE(f.isVisible());
    }
    // The editor's way in says why as well and answers 0.
    alarme.clear();
    EXPECT_EQ(MaterialerfassungController::oeffnen(nullptr, "MaterialerfassungController", nullptr),
              0);
    // One alarm, so the reason is given once and not again by a second step on the way in.
    EXPECT_EQ(alarme.size(), 1);
}

// ---- Escape on the questions ----

TEST(AlertsEscape, KnopfFuerEscape) {
    // Button indexes count from 0; -1 in `genannt` means that the caller names no button.
    struct Fall {
        QStringList knoepfe;
        int genannt;
        int escape;
    };
    // The rows fix an order of precedence. "Abbruch" wins even over a named button: Ja/Abbruch
    // with 0 gives 1. A named button wins over "Nein": Ja/Nein gives 0 with 0 named, but 1 with
    // -1. An index past the end counts as none: a lone "Fertig" with 5 gives 0.
    const QList<Fall> faelle = {
        {{"OK"}, -1, 0},
        {{"Ja", "Nein"}, -1, 1},
        {{"Ja", "Abbruch", "Nein"}, -1, 1},
        // "Nein" may discard: a cancel button goes before it.
        {{"Ja", "Nein", "Abbruch"}, -1, 2},
        {{"Später", "Abbruch", "Ja"}, -1, 1},
        {{"OK", "Abbruch"}, -1, 1},
        // Without a cancelling button: the one the caller names, else the first.
        {{"Fertig", "Eintrag hinzufügen", "Fertig, Ergänzung Arbeiten"}, 0, 0},
        {{"Fertig", "Eintrag hinzufügen", "Fertig, Ergänzung Arbeiten"}, -1, 0},
        {{"Fertig", "Eintrag hinzufügen"}, 1, 1},
        {{"Ja", "Nein"}, 0, 0},
        {{"Ja", "Abbruch"}, 0, 1},
        {{"Fertig"}, 5, 0},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Alerts::escapeKnopf(f.knoepfe, f.genannt), f.escape)
            << f.knoepfe.join('/').toStdString();
}

TEST(AlertsEscape, EscapeImEchtenAlarm) {
    // Without the answering hook Alerts shows a real message box, which blocks until a button is
    // chosen.
    Alerts::setBeantworter(nullptr);
    QTimer druecker;
    druecker.setInterval(20);
    // Alerts::zeigen() does not return while its box is open, so the key must come from a timer
    // running in the box's own event loop. The timer repeats and does nothing while no message box
    // is modal, so one timer serves all three questions.
    QObject::connect(&druecker, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QTest::keyClick(box, Qt::Key_Escape);
    });
    druecker.start();
    EXPECT_EQ(Alerts::zeigen(nullptr, "Erfassung fortsetzen?", QString(),
                             {"Fertig", "Eintrag hinzufügen", "Fertig, Ergänzung Arbeiten"}, 0),
              0);
    EXPECT_EQ(Alerts::zeigen(nullptr, "Sichern?", QString(), {"Ja", "Nein", "Abbruch"}), 2);
    EXPECT_EQ(Alerts::zeigen(nullptr, "Verwerfen der Änderungen", QString(), {"Ja", "Nein"}), 1);
}

TEST_F(ZeiterfassungTest, EscapeAufDieFragenAendertNichts) {
    // Every question is answered as Escape answers it.
    Alerts::setBeantworter([this](const Alarm& a) {
        // Records the alarm, then returns the button index that Alerts worked out for Escape, so
        // the windows react as to the real key.
        alarme.append(a);
        return a.escape;
    });
    bericht->setArbeiten(QStringLiteral("Leitung"));
    {
        // "Erfassung fortsetzen?": done, no line for the work text.
        ZeiterfassungController f;
        f.open();
        klick(f, "fertig");
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Erfassung fortsetzen?"));
        EXPECT_EQ(alarme[0].knoepfe.size(), 3);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.ergebnis(), 1);
        EXPECT_EQ(bericht->taetigkeiten()->size(), 1);
    }
    // The entry saved by the first window is used again, now with 3600 seconds, so that there is a
    // time ("1h") to clear.
    auto eintrag = bericht->taetigkeiten()->at(0);
    eintrag->setArbeitszeit(3600);
    {
        // Clearing a time group and discarding the entries: neither happens.
        ZeiterfassungController f;
        f.setTaetigkeit(eintrag);
        f.open();
        klick(f, "arbeitszeitLoeschen");
        EXPECT_EQ(text(f, "arbeitszeit"), QStringLiteral("1h"));
        kind(f, "fahrstrecke")->setText(QStringLiteral("12"));
        Tastatur::tippen(kind(f, "fahrstrecke"), QStringLiteral("3"));
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(alarme.last().nachricht, QStringLiteral("Verwerfen der Änderungen"));
        // Escape left the window open, so it is ended directly with result 0; the checks after it
        // show that neither the clearing nor the typed distance reached the entry.
        f.done(0);
    }
    EXPECT_EQ(eintrag->arbeitszeit(), 3600.0);
    EXPECT_EQ(bericht->arbeiten(), QStringLiteral("Leitung"));
}

TEST_F(FensterSchliessenTest, EscapeAufDieFragenDesMaterialfensters) {
    Alerts::setBeantworter([this](const Alarm& a) {
        alarme.append(a);
        return a.escape;
    });
    // The sample report may already have material lines or no list at all, so later counts are
    // relative to this number.
    const qsizetype zeilen = bericht->materialien() ? bericht->materialien()->size() : 0;
    const auto katalog = k->material()->materialauswahl();
    {
        // "Erfassung fortsetzen?": done, the window closes with the one line.
        auto f = zeigen(std::make_unique<MaterialerfassungController>(nullptr));
        f->findChild<QPlainTextEdit*>("artikelbezeichnung")->setPlainText("Rohr");
        QTest::mouseClick(f->findChild<QPushButton*>("fertig"), Qt::LeftButton);
        ASSERT_EQ(nachrichten(), QStringList{"Erfassung fortsetzen?"});
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->result(), 1);
        ASSERT_NE(bericht->materialien(), nullptr);
        EXPECT_EQ(bericht->materialien()->size(), zeilen + 1);
    }
    // The second window's alarms are compared as a complete list in order, so the first window's
    // question must not be in it.
    alarme.clear();
    auto f = zeigen(std::make_unique<MaterialerfassungController>(nullptr));
    f->findChild<QPlainTextEdit*>("artikelbezeichnung")->setPlainText("Kabel");
    // Adding to the material database: not done.
    f->aktionEintragAnlegen();
    EXPECT_EQ(k->material()->materialauswahl(), katalog);
    // Discarding the entries: not done, the window stays.
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(nachrichten(),
              QStringList({"Eintrag in Datenbank hinzufügen", "Verwerfen der Änderungen"}));
    EXPECT_TRUE(f->isVisible());
    // Still the one line from the first window ("Rohr"): "Kabel" was not added to the report by
    // either question.
    EXPECT_EQ(bericht->materialien()->size(), zeilen + 1);
}
