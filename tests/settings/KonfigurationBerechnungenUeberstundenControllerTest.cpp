/*
 * Tests the settings page for working hours and overtime, whose time fields take their value from
 * a picker. Focusing such a field makes the page open a Datumauswahl; finishing it puts the value
 * into the field, cancelling leaves the field as it was, and uebernehmen() then stores the page in
 * the model. Opening and closing need the event loop, so the tests wait until datumauswahl() is
 * set or null again. Lengths of time are stored in seconds, and a time of day may be absent. One
 * shown page per test is shared by the fixture's helpers.
 */
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

#include "EinstellungsseitenTestHilfe.h"
#include "editor/Datumauswahl.h"
#include "platform/Benachrichtigungen.h"
#include "platform/widgets/Popover.h"
#include "settings/KonfigurationBerechnungenUeberstundenController.h"
#include "support/Tastatur.h"
#include "views/Segmentschalter.h"
#include "views/TextFieldNotify.h"

namespace {

using Seite = KonfigurationBerechnungenUeberstundenController;

class Ueberstunden : public EinstellungsseitenTest {
  protected:
    void SetUp() override {
        EinstellungsseitenTest::SetUp();
        seite = std::make_unique<Seite>();
        seite->show();
        // Qt gives keyboard focus only to widgets of the active window, and the focus is what
        // opens the pickers.
        QApplication::setActiveWindow(seite.get());
        seite->aktualisieren();
    }
    void TearDown() override {
        // The page goes first, while the data the base fixture provides for it still exists.
        seite.reset();
        EinstellungsseitenTest::TearDown();
    }
    // Focuses a time field and waits for its picker.
    Datumauswahl* fokus(const char* name) {
        auto* feld = kind<TextFieldNotify>(*seite, name);
        QApplication::setActiveWindow(seite.get());
        feld->setFocus(Qt::MouseFocusReason);
        // A picker that is still open would satisfy this wait at once, so the previous one has to
        // be closed before the next call. After 30 seconds without a picker the result is null,
        // which the tests check before using it.
        if (!QTest::qWaitFor([this] { return seite->datumauswahl() != nullptr; }, 30000))
            return nullptr;
        return seite->datumauswahl();
    }
    // Takes the picker's value and waits until the page has let go of it. The pointer may be
    // dangling afterwards and is not used again by the callers.
    void fertig(Datumauswahl* a) {
        a->aktionFertig();
        QTRY_VERIFY_WITH_TIMEOUT(!seite->datumauswahl(), 30000);
    }
    QString text(const char* name) const { return kind<QLineEdit>(*seite, name)->text(); }
    std::unique_ptr<Seite> seite;
};

TEST_F(Ueberstunden, DauerPicken) {
    // Covers hours with minutes, minutes alone and zero. 8 * 3600 + 30 * 60 gives 30600 seconds,
    // shown as "8h 30min". A length of zero shows an empty field and not "0min".
    const struct {
        int stunden, minuten;
        const char* text;
        double sekunden;
    } faelle[] = {{8, 30, "8h 30min", 30600}, {0, 45, "45min", 2700}, {0, 0, "", 0}};
    for (const auto& f : faelle) {
        Datumauswahl* a = fokus("regelarbeitszeitZeit");
        ASSERT_TRUE(a);
        EXPECT_EQ(a->layoutName(), "DatumauswahlNurZeit");
        a->setTimeInterval(f.stunden * 3600 + f.minuten * 60);
        fertig(a);
        EXPECT_EQ(text("regelarbeitszeitZeit"), f.text);
        seite->uebernehmen();
        EXPECT_EQ(m->regelarbeitszeitZeit(), f.sekunden);
        // Loads the page again from the stored value, so the next case starts from the model and
        // not from leftovers of this one.
        seite->aktualisieren();
    }
}

TEST_F(Ueberstunden, UhrzeitPickenUndOhneWertBleibtKeiner) {
    EXPECT_EQ(text("regelarbeitszeitVon"), "");
    EXPECT_EQ(text("regelarbeitszeitBis"), "");
    Datumauswahl* a = fokus("regelarbeitszeitBis");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->layoutName(), "DatumauswahlNurUhrzeit");
    // Without a value the picker starts at the current time.
    EXPECT_LE(qAbs(a->datum().secsTo(QDateTime::currentDateTime())), 120);
    // The date is arbitrary. The field shows only hours and minutes, and only the time is compared
    // below.
    a->setDatum(QDateTime(QDate(2026, 12, 15), QTime(16, 45)));
    fertig(a);
    EXPECT_EQ(text("regelarbeitszeitBis"), "16:45");
    EXPECT_FALSE(m->regelarbeitszeitBis());
    seite->uebernehmen();
    ASSERT_TRUE(m->regelarbeitszeitBis());
    EXPECT_EQ(m->regelarbeitszeitBis()->time(), QTime(16, 45));
    // The start time was never picked and must remain absent. It must not turn into midnight or
    // the current time.
    EXPECT_FALSE(m->regelarbeitszeitVon());
}

TEST_F(Ueberstunden, AbbruchBehaeltDenBisherigenWert) {
    m->setUeberstunden1Umfang(3600);
    seite->aktualisieren();
    Datumauswahl* a = fokus("ueberstunden1Umfang");
    ASSERT_TRUE(a);
    // Changes the picker before cancelling it, so the test would notice if the new value of 7200
    // seconds got through.
    a->setTimeInterval(7200);
    a->aktionAbbruch();
    QTRY_VERIFY_WITH_TIMEOUT(!seite->datumauswahl(), 30000);
    EXPECT_EQ(text("ueberstunden1Umfang"), "1h");
    seite->uebernehmen();
    EXPECT_EQ(m->ueberstunden1Umfang(), 3600.0);
}

TEST_F(Ueberstunden, KeinZweiterPickerUndKeinerFuerFremdeFelder) {
    Datumauswahl* a = fokus("regelarbeitszeitVon");
    ASSERT_TRUE(a);
    // Posts the notification directly, as if a second time field had received the focus while the
    // first picker is open. The page must keep the picker it has.
    Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder,
                                          kind(*seite, "ueberstunden2Umfang"));
    EXPECT_EQ(seite->datumauswahl(), a);
    a->aktionAbbruch();
    QTRY_VERIFY_WITH_TIMEOUT(!seite->datumauswahl(), 30000);
    // This field does not belong to the page. The notification goes through a central object, so
    // the page has to tell its own fields from others.
    TextFieldNotify fremd;
    Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder, &fremd);
    EXPECT_FALSE(seite->datumauswahl());
}

// After a picker closes, Tab goes on to the field after its time field, so that a keyboard
// user reaches every field of the page.
TEST_F(Ueberstunden, TabFuehrtNachDemPickerWeiter) {
    Datumauswahl* a = fokus("regelarbeitszeitVon");
    ASSERT_TRUE(a);
    fertig(a);
    QWidget* fokusiert = QApplication::focusWidget();
    ASSERT_TRUE(fokusiert);
    QTest::keyClick(fokusiert, Qt::Key_Tab);
    // Reaching the next time field by Tab opens its picker too, so each one is cancelled before
    // the next Tab is sent.
    EXPECT_EQ(QApplication::focusWidget(), kind(*seite, "regelarbeitszeitBis"));
    QTRY_VERIFY_WITH_TIMEOUT(seite->datumauswahl() != nullptr, 30000);
    seite->datumauswahl()->aktionAbbruch();
    QTRY_VERIFY_WITH_TIMEOUT(!seite->datumauswahl(), 30000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), kind(*seite, "regelarbeitszeitZeit"));
    QTRY_VERIFY_WITH_TIMEOUT(seite->datumauswahl() != nullptr, 30000);
    seite->datumauswahl()->aktionAbbruch();
    QTRY_VERIFY_WITH_TIMEOUT(!seite->datumauswahl(), 30000);
    // The criterion stands above the overtime lengths and comes before them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QApplication::focusWidget());
    // The focus lands on a part inside the segment control, so its parent is compared with the
    // control.
    EXPECT_EQ(QApplication::focusWidget()->parentWidget(),
              kind(*seite, "ueberstundenBerechnungskriterium"));
}

// Typed into the picker's own line as a keyboard sends it (the colon with Shift): the time the
// line shows is taken, or the picker says that it reads as none and sets nothing ("1:15" had
// become 15:00, "07", Backspace had gone back to the previous time unseen).
// The line of a freshly opened picker is plain text, read once on Return: "130" is 1h 30min and
// "915" 09:15 (the hours had been filled first: 13h, "91:5").
TEST_F(Ueberstunden, InDieZeileDerAuswahlGetippt) {
    // Start time and length get a value, so the refused inputs below have something that must
    // survive. The end time stays empty, and its picker therefore starts at the current time.
    m->setRegelarbeitszeitVon(QDateTime(QDate(1970, 1, 1), QTime(7, 0)));
    m->setRegelarbeitszeitZeit(28800);
    seite->aktualisieren();
    const struct {
        const char* feld;
        const char* tasten;
        const char* gezeigt;  // none: the notice, nothing set
    } faelle[] = {
        {"regelarbeitszeitZeit", "1:15", "1h 15min"}, {"regelarbeitszeitZeit", "130", "1h 30min"},
        {"regelarbeitszeitZeit", "2", "2h"},          {"regelarbeitszeitZeit", "0:45", "45min"},
        {"regelarbeitszeitBis", "915", "09:15"},      {"regelarbeitszeitBis", "16:45", "16:45"},
        {"regelarbeitszeitZeit", "25:99", nullptr},   {"regelarbeitszeitVon", "08\b", nullptr},
    };
    // The cases run on one page without a refresh, so each starts with what the previous one left.
    // "25:99" meets the "45min" set by "0:45" and must leave it standing.
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.feld) + " " + f.tasten);
        const QString vorher = text(f.feld);
        // A QPointer turns null when the picker is deleted, so the check further down can tell
        // safely whether it is still there after a refused input.
        const QPointer<Datumauswahl> a = fokus(f.feld);
        ASSERT_TRUE(a);
        // The carriage return ends the entry like the Return key. The cast states the type of the
        // null pointer, since tippen() is also called with windows elsewhere.
        Tastatur::tippen(static_cast<QWidget*>(nullptr), QString::fromLatin1(f.tasten) + u'\r');
        if (f.gezeigt) {
            QTRY_VERIFY_WITH_TIMEOUT(!seite->datumauswahl(), 30000);
            EXPECT_EQ(text(f.feld), QString::fromUtf8(f.gezeigt));
            continue;
        }
        // A refused entry must leave the picker open with its notice visible. It is then
        // cancelled, and the field has to show its earlier text.
        ASSERT_FALSE(a.isNull());
        const auto* hinweis = a->findChild<QLabel*>(QStringLiteral("hinweis"));
        ASSERT_TRUE(hinweis);
        EXPECT_TRUE(hinweis->isVisible());
        EXPECT_TRUE(hinweis->text().startsWith(QStringLiteral("Zeitangabe nicht erkannt")))
            << hinweis->text().toStdString();
        a->aktionAbbruch();
        QTRY_VERIFY_WITH_TIMEOUT(!seite->datumauswahl(), 30000);
        EXPECT_EQ(text(f.feld), vorher);
    }
    seite->uebernehmen();
    // 45 minutes from the last accepted length, so neither "25:99" nor its cancelling changed it.
    EXPECT_EQ(m->regelarbeitszeitZeit(), 2700.0);
    ASSERT_TRUE(m->regelarbeitszeitBis());
    // Started from the current time: its seconds, which no picker shows, are kept.
    EXPECT_EQ(m->regelarbeitszeitBis()->time().hour(), 16);
    EXPECT_EQ(m->regelarbeitszeitBis()->time().minute(), 45);
    ASSERT_TRUE(m->regelarbeitszeitVon());
    EXPECT_EQ(m->regelarbeitszeitVon()->time(), QTime(7, 0));
}

TEST_F(Ueberstunden, ZeitfelderNehmenKeineEingabe) {
    for (const char* n : {"regelarbeitszeitVon", "regelarbeitszeitBis", "regelarbeitszeitZeit",
                          "ueberstunden1Umfang", "ueberstunden2Umfang"}) {
        auto* feld = kind<QLineEdit>(*seite, n);
        Tastatur::tippen(feld, "12");
        EXPECT_EQ(feld->text(), "") << n;
    }
    // Counter-check with an ordinary field: the same typing works here, so the empty time fields
    // above are not due to keys that got lost.
    auto* zuschlag = kind<QLineEdit>(*seite, "ueberstunden3Zuschlag");
    Tastatur::tippen(zuschlag, "12");
    EXPECT_EQ(zuschlag->text(), "12");
}

TEST_F(Ueberstunden, Zuschlaege) {
    m->setUeberstunden1Zuschlag(25);
    m->setUeberstunden2Zuschlag(12.5);
    // A negative surcharge is shown as an empty field, and the write-back then stores 0 in place
    // of -3.
    m->setUeberstunden4Zuschlag(-3);
    seite->aktualisieren();
    EXPECT_EQ(text("ueberstunden1Zuschlag"), "25");
    EXPECT_EQ(text("ueberstunden2Zuschlag"), "12,5");
    EXPECT_EQ(text("ueberstunden3Zuschlag"), "");
    EXPECT_EQ(text("ueberstunden4Zuschlag"), "");
    // Text that is no number is stored as 0 as well.
    eintippen(*seite, "ueberstunden3Zuschlag", "abc", false);
    seite->uebernehmen();
    EXPECT_EQ(m->ueberstunden1Zuschlag(), 25.0);
    EXPECT_EQ(m->ueberstunden2Zuschlag(), 12.5);
    EXPECT_EQ(m->ueberstunden3Zuschlag(), 0.0);
    EXPECT_EQ(m->ueberstunden4Zuschlag(), 0.0);
}

TEST_F(Ueberstunden, RuecksetzenNachAntwort) {
    m->setRegelarbeitszeitVon(QDateTime(QDate(1970, 1, 1), QTime(7, 0)));
    m->setRegelarbeitszeitBis(QDateTime(QDate(1970, 1, 1), QTime(16, 0)));
    m->setRegelarbeitszeitZeit(28800);
    m->setUeberstunden1Umfang(3600);
    m->setUeberstunden2Umfang(7200);
    m->setUeberstundenberechnung(true);
    m->setUeberstundenBerechnungskriterium(1);
    m->setUeberstunden1Zuschlag(25);
    seite->aktualisieren();
    EXPECT_EQ(text("regelarbeitszeitVon"), "07:00");
    // The answers are indexes into the buttons "Ja" and "Nein": 1 declines and 0 agrees.
    antworten = {1};
    klicken(*seite, "aktionUeberstundenberechnungRuecksetzen");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Zeitangaben löschen");
    EXPECT_EQ(alarme.first().text,
              "Sollen die Angaben zur Überstundenberechnung verworfen werden?");
    EXPECT_EQ(alarme.first().knoepfe, (QStringList{"Ja", "Nein"}));
    // After "Nein" the page is unchanged.
    EXPECT_EQ(text("regelarbeitszeitZeit"), "8h");
    antworten = {0};
    klicken(*seite, "aktionUeberstundenberechnungRuecksetzen");
    for (const char* n : {"regelarbeitszeitVon", "regelarbeitszeitBis", "regelarbeitszeitZeit",
                          "ueberstunden1Umfang", "ueberstunden2Umfang"})
        EXPECT_EQ(text(n), "") << n;
    // Resetting empties only the fields of the page. The model keeps its 28800 seconds until
    // uebernehmen().
    EXPECT_EQ(m->regelarbeitszeitZeit(), 28800.0);
    seite->uebernehmen();
    EXPECT_FALSE(m->regelarbeitszeitVon());
    EXPECT_FALSE(m->regelarbeitszeitBis());
    EXPECT_EQ(m->regelarbeitszeitZeit(), 0.0);
    EXPECT_EQ(m->ueberstunden1Umfang(), 0.0);
    EXPECT_EQ(m->ueberstunden2Umfang(), 0.0);
    // The reset concerns the times alone. The overtime switch, the criterion and the surcharges
    // keep their values.
    EXPECT_TRUE(m->ueberstundenberechnung());
    EXPECT_EQ(m->ueberstundenBerechnungskriterium(), 1);
    EXPECT_EQ(m->ueberstunden1Zuschlag(), 25.0);
}

TEST_F(Ueberstunden, Info) {
    klicken(*seite, "fahrzeitAlsArbeitszeitInfo");
    QTextEdit* info = nullptr;
    // The info text opens in a window of its own, so the search runs over the visible top-level
    // widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "infoPopover" && w->isVisible())
            info = w->findChild<QTextEdit*>("infotext");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->toPlainText(), Seite::fahrzeitInfotext());
    EXPECT_TRUE(Seite::fahrzeitInfotext().startsWith(
        "Bei Aktivierung der Option \"Fahrzeiten als Arbeitszeit\" werden die Fahrzeiten"));
    EXPECT_TRUE(kind<QPushButton>(*seite, "fahrzeitAlsArbeitszeitInfo")->isChecked());
    // Leaves no open popover behind for the tests that follow.
    info->window()->close();
}

}  // namespace
