/*
 * Exercises the pickers of the report page: lists for custom fields, text blocks for the work
 * done, and the date popover. Tests open a picker by focus, by typing or by an action, then call
 * the page's own handlers for a pick or a deletion with a row of their choice. A custom field's
 * pick reaches the report through uebernehmen(), whereas the date is written at once. Search texts
 * and histories live in the shared model m, so the checks read them there.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include "EditorTestHilfe.h"
#include "editor/Datumauswahl.h"
#include "platform/widgets/Popover.h"
#include "support/Tastatur.h"
#include "views/Textbausteinauswahl.h"

namespace {

class EditorAuswahlTest : public EditorseitenTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        seiteErzeugen();
        seite->resize(900, 800);
        // Shown because a hidden widget cannot take the keyboard focus, and the insertion place of
        // a text block depends on it.
        seite->show();
    }
    // n is the position among the active fields, not the slot number: with slots 4 and 6 active,
    // field 2 belongs to slot 6.
    QLineEdit* zusatzfeld(int n) const {
        return seite->findChild<QLineEdit*>(QStringLiteral("zusatzfeld%1").arg(n));
    }
    // Rows under key or index 0; value() gives an empty list if there is none, so a comparison
    // fails instead of crashing.
    static QList<QStringList> zeilen(const Textbausteinauswahl* a) { return a->auswahl().value(0); }
};

TEST_F(EditorAuswahlTest, BreiteDerZusatzfeldauswahl) {
    // The width is the field's plus a tenth, but at least 200: 150 gives 165 and is raised to 200,
    // 250 gives 275. For 300.5 the result 330.55 loses its fraction.
    EXPECT_EQ(BearbeitenController::zusatzfeldAuswahlBreite(150), 200);
    EXPECT_EQ(BearbeitenController::zusatzfeldAuswahlBreite(250), 275);
    EXPECT_EQ(BearbeitenController::zusatzfeldAuswahlBreite(300.5), 330);
    EXPECT_EQ(BearbeitenController::zusatzfeldAuswahlBreite(0), 200);
}

TEST_F(EditorAuswahlTest, ZusatzfeldAusDerHistorie) {
    aktiveSlots({4, 6});
    *m->historieAuswahlliste6() = QStringList{"neu", "mittel", "alt", "mittel"};
    seite->aktualisieren();
    seite->notificationBecomeFirstReponder(zusatzfeld(1));  // no list, no history
    EXPECT_EQ(seite->zusatzfeldAuswahl(), nullptr);

    seite->notificationBecomeFirstReponder(zusatzfeld(2));
    Textbausteinauswahl* auswahl = seite->zusatzfeldAuswahl();
    ASSERT_NE(auswahl, nullptr);
    EXPECT_EQ(seite->zusatzfeldAuswahlN(), 2);
    // Duplicates in the history are kept in the list, so "mittel" shows twice.
    EXPECT_EQ(zeilen(auswahl),
              (QList<QStringList>{{"alt"}, {"mittel"}, {"mittel"}, {"neu"}}));  // sorted
    EXPECT_EQ(auswahl->ueberschrift()->text(), QStringLiteral("Feld 6"));

    // While it is open, focusing another custom field opens nothing more.
    seite->notificationBecomeFirstReponder(zusatzfeld(1));
    EXPECT_EQ(seite->zusatzfeldAuswahl(), auswahl);

    // One deletion removes both occurrences of "mittel" and leaves the order of the others alone.
    seite->loeschungStarten(auswahl, {"mittel"});
    EXPECT_EQ(*m->historieAuswahlliste6(), (QStringList{"neu", "alt"}));

    // A pick goes into the field the picker serves and stores its search text.
    zusatzfeld(1)->setFocus();
    auswahl->suche()->setText(QStringLiteral("al"));
    // Only the first column of the picked row is entered; the second is dropped.
    seite->textbausteinauswahlFertig(auswahl, {"alt", "zweite Spalte"});
    EXPECT_EQ(zusatzfeld(2)->text(), QStringLiteral("alt"));
    EXPECT_EQ(zusatzfeld(1)->text(), QStringLiteral("Wert 4"));
    EXPECT_EQ(m->suchtextAuswahlliste6(), QStringLiteral("al"));

    auswahl->popover()->close();
    EXPECT_EQ(seite->zusatzfeldAuswahl(), nullptr);
    seite->uebernehmen();
    EXPECT_EQ(bericht->auswahleintrag(6), QStringLiteral("alt"));
}

TEST_F(EditorAuswahlTest, ZeileDerAuswahllisteLoeschen) {
    aktiveSlots({3});
    m->zusatzfelder()->setAuswahlliste(3, {{"Wartung", "W"}, {"Reparatur", "R"}});
    *m->historieAuswahlliste3() = QStringList{"Reparatur", "anders"};
    m->setSuchtextAuswahlliste3(QStringLiteral("Rep"));
    seite->aktualisieren();
    seite->eingabeZusatzfeld(1);
    Textbausteinauswahl* auswahl = seite->zusatzfeldAuswahl();
    ASSERT_NE(auswahl, nullptr);
    EXPECT_EQ(auswahl->suche()->text(), QStringLiteral("Rep"));
    EXPECT_TRUE(auswahl->loeschbar());
    // The row goes from the list of slot 3, and its first column, "Reparatur", also from that
    // slot's history.
    seite->loeschungStarten(auswahl, {"Reparatur", "R"});
    EXPECT_EQ(m->zusatzfelder()->auswahlliste(3), (QList<QStringList>{{"Wartung", "W"}}));
    EXPECT_EQ(*m->historieAuswahlliste3(), QStringList{"anders"});
    // Closed without a pick: the stored search text stays.
    auswahl->suche()->setText(QStringLiteral("x"));
    // Without a pick the "x" is discarded and "Rep" remains stored.
    auswahl->popover()->close();
    EXPECT_EQ(m->suchtextAuswahlliste3(), QStringLiteral("Rep"));
}

TEST_F(EditorAuswahlTest, TextbausteinAnDerEinfuegestelleOderAmEnde) {
    m->arbeitenauswahl()->append({"Dose gesetzt"});
    m->setSuchtextArbeiten(QStringLiteral("alt"));
    seite->aktualisieren();
    auto* arbeiten = seite->findChild<QPlainTextEdit*>("ausgefuehrteArbeiten");
    arbeiten->setPlainText(QStringLiteral("AnfangEnde"));

    // Focus elsewhere: appended on a line of its own.
    seite->findChild<QLineEdit*>("berichtnummer")->setFocus();
    seite->aktionAusgefuehrteArbeitenAuswahl();
    Textbausteinauswahl* auswahl = seite->ausgefuehrteArbeitenAuswahl();
    ASSERT_NE(auswahl, nullptr);
    EXPECT_EQ(auswahl->suche()->text(), QStringLiteral("alt"));
    // Emptied before the pick, to show that an empty search text replaces the stored "alt" too.
    auswahl->suche()->setText(QString());
    seite->textbausteinauswahlFertig(auswahl, {"Dose gesetzt"});
    EXPECT_EQ(arbeiten->toPlainText(), QStringLiteral("AnfangEnde\nDose gesetzt"));
    EXPECT_EQ(m->suchtextArbeiten(), QString());
    // Closed so that the next action starts without an open picker.
    auswahl->popover()->close();

    // With the focus in the text view: at the caret.
    arbeiten->setPlainText(QStringLiteral("AnfangEnde"));
    arbeiten->setFocus();
    QTextCursor cursor = arbeiten->textCursor();
    // Position 6 lies right after "Anfang", so "-" lands between the two words, with no line break
    // added.
    cursor.setPosition(6);
    arbeiten->setTextCursor(cursor);
    seite->aktionAusgefuehrteArbeitenAuswahl();
    ASSERT_NE(seite->ausgefuehrteArbeitenAuswahl(), nullptr);
    seite->textbausteinauswahlFertig(seite->ausgefuehrteArbeitenAuswahl(), {"-"});
    EXPECT_EQ(arbeiten->toPlainText(), QStringLiteral("Anfang-Ende"));
}

TEST_F(EditorAuswahlTest, DatumSofortInDenBericht) {
    seite->aktualisieren();
    auto* datum = seite->findChild<QLineEdit*>("datum");
    Tastatur::tippen(datum, QStringLiteral("1"));  // typing opens the popover, enters nothing
    Datumauswahl* auswahl = seite->datumauswahl();
    ASSERT_NE(auswahl, nullptr);
    EXPECT_EQ(datum->text(), QStringLiteral("05.03.26, 09:30"));
    EXPECT_EQ(auswahl->datum(), QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    auswahl->setDatum(QDateTime(QDate(2026, 4, 1), QTime(14, 15)));
    // Accepting writes the date into the report without uebernehmen().
    auswahl->aktionFertig();
    EXPECT_EQ(bericht->datum(), QDateTime(QDate(2026, 4, 1), QTime(14, 15)));
    EXPECT_EQ(datum->text(), QStringLiteral("01.04.26, 14:15"));
    // Pending events get a turn before the page is expected to have let go of the popover.
    QApplication::processEvents();
    EXPECT_EQ(seite->datumauswahl(), nullptr);
    // A later uebernehmen() must not alter the date already stored.
    seite->uebernehmen();
    EXPECT_EQ(bericht->datum(), QDateTime(QDate(2026, 4, 1), QTime(14, 15)));

    // Without a date the popover starts now; cancelling changes nothing.
    bericht->setDatum(QDateTime());
    seite->aktualisieren();
    seite->notificationBecomeFirstReponder(datum);
    ASSERT_NE(seite->datumauswahl(), nullptr);
    // The two minutes allow for the clock moving on between opening the popover and this check.
    EXPECT_LE(std::abs(seite->datumauswahl()->datum().secsTo(QDateTime::currentDateTime())), 120);
    seite->datumauswahl()->aktionAbbruch();
    EXPECT_FALSE(bericht->datum().isValid());
}

TEST_F(EditorAuswahlTest, EscapeImDatumOeffnetKeineAuswahl) {
    seite->aktualisieren();
    auto* datum = seite->findChild<QLineEdit*>("datum");
    datum->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Focusing may already have opened the popover; it is cancelled here so that the Escape check
    // starts with none open.
    if (seite->datumauswahl()) seite->datumauswahl()->aktionAbbruch();
    QApplication::processEvents();
    ASSERT_EQ(seite->datumauswahl(), nullptr);
    // Escape after the popover closed leaves the field alone; a typed key still opens it.
    QTest::keyClick(datum, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(seite->datumauswahl(), nullptr);
    // Counter-check: without it, a field that had stopped opening the popover altogether would
    // pass the Escape check.
    Tastatur::tippen(datum, QStringLiteral("1"));
    EXPECT_NE(seite->datumauswahl(), nullptr);
}

}  // namespace
