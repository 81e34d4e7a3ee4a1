/*
 * Takes the time entry window through its life: opening with a new or an existing entry, typing,
 * the questions it asks and the way it closes. Answers are put into antworten as button indexes
 * before the click that raises the question, and alarme collects what was asked. "fertig" writes
 * the fields into the Taetigkeit, while cancelling leaves it as it was, with result 0 and a null
 * taetigkeit(); otherwise the result is 1, or 2 when a supplement was chosen. Windows that block
 * until closed are operated from a zero timer queued beforehand.
 */
#include <QTimer>

#include "ZeiterfassungTestHilfe.h"
#include "app/Applikationsansicht.h"
#include "app/Seiten.h"
#include "editor/Erfassungsfenster.h"
#include "editor/Terminanlage.h"
#include "editor/ZeiterfassungController.h"
#include "editor/ZeiterfassungErweitertController.h"
#include "model/Adressbucheintrag.h"
#include "model/Material.h"
#include "platform/widgets/Popover.h"
#include "support/Klartext.h"
#include "support/Tastatur.h"

namespace {

using U = ZeiterfassungController::U;
using D = ZeiterfassungController::D;

QString heute() { return *Datenmodell::stringFromDate(QDateTime::currentDateTime()); }

// Types a duration into its field and leaves it.
void dauerTippen(ZeiterfassungController& f, const char* name, const QString& text) {
    auto* feld = f.findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(feld, nullptr);
    QApplication::setActiveWindow(&f);
    feld->setFocus();
    QApplication::processEvents();
    // The focus opened the duration picker; closing it leaves the field for typing.
    ASSERT_NE(f.datumauswahl(), nullptr);
    // Escape has to go to the popover. Sent to the window it would cancel the whole entry, as
    // AbbrechenMitAenderungFragt does on purpose.
    QTest::keyClick(f.datumauswahl()->popover(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(f.datumauswahl(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), feld);
    // Typing then replaces a value that is already there, and the Tab afterwards ends the edit,
    // since QLineEdit reports it as finished when the focus leaves.
    feld->selectAll();
    Tastatur::tippen(feld, text);
    QTest::keyClick(feld, Qt::Key_Tab);
}

}  // namespace

TEST_F(ZeiterfassungTest, NeuerEintragLeerUndAbbruchOhneFrage) {
    ZeiterfassungController f;
    f.open();
    EXPECT_TRUE(f.neuanlage());
    EXPECT_EQ(text(f, "datum"), heute());
    for (const char* name :
         {"fahrzeit", "arbeitszeit", "pausenzeit", "pausenzeit2", "fahrzeit2", "fahrzeitAb",
          "arbeitszeitEnde", "pausenzeit2Beginn", "arbeitszeitStundensatz",
          "fahrstreckeStundensatz", "fahrstreckePauschale", "name"})
        EXPECT_EQ(text(f, name), QString()) << name;
    // The button is offered when the report's place of work has an address entry; here none was
    // set.
    EXPECT_FALSE(kind<QPushButton>(f, "uebernahmeAusAdressbuch")->isVisibleTo(&f));
    EXPECT_TRUE(kind<QPushButton>(f, "terminanlage")->isEnabled());
    EXPECT_EQ(kind<QLabel>(f, "ueberschriftFahrzeiterfassung")->text(),
              QStringLiteral("Erfassung Fahrzeit"));
    EXPECT_EQ(kind<QLabel>(f, "ueberschriftPausenzeiterfassung")->text(),
              QStringLiteral("Erfassung Pausenzeit"));
    EXPECT_EQ(kind<QLabel>(f, "ueberschriftFahrstreckePauschale")->text(),
              QStringLiteral("Km-Pauschale"));

    klick(f, "abbrechen");
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), 0);
    EXPECT_EQ(f.taetigkeit(), nullptr);
    EXPECT_TRUE(!bericht->taetigkeiten() || bericht->taetigkeiten()->isEmpty());
}

TEST_F(ZeiterfassungTest, FertigFortsetzenUndErgaenzung) {
    modell->setZeiterfassungUebernahmeMaterialliste(true);
    ZeiterfassungController f;
    f.open();
    Tastatur::tippen(kind(f, "name"), QStringLiteral("Meier"));
    Tastatur::tippen(kind(f, "fahrstrecke"), QStringLiteral("12"));
    dauerTippen(f, "arbeitszeit", QStringLiteral("8h"));
    EXPECT_EQ(text(f, "arbeitszeit"), QStringLiteral("8h"));

    antworten = {1};  // "Eintrag hinzufügen"
    klick(f, "fertig");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Erfassung fortsetzen?"));
    EXPECT_EQ(alarme[0].knoepfe,
              QStringList({"Fertig", "Eintrag hinzufügen",
                           "Fertig, Ergänzung " + modell->ueberschriftArbeitenAusgabe()}));
    EXPECT_FALSE(modell->ueberschriftArbeitenAusgabe().isEmpty());
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(bericht->taetigkeiten()->size(), 1);
    const auto erste = bericht->taetigkeiten()->at(0);
    EXPECT_EQ(erste->name(), QStringLiteral("Meier"));
    EXPECT_EQ(erste->fahrstrecke(), QStringLiteral("12"));
    EXPECT_EQ(erste->arbeitszeit(), 8 * 3600.0);
    EXPECT_FALSE(bericht->materialien()->isEmpty());  // derived lines regenerated
    // Going on must use a fresh Taetigkeit. With the first object reused, the second "fertig"
    // would overwrite the entry already in the report. The fields keep their values, so a similar
    // entry needs few changes.
    EXPECT_NE(f.taetigkeit(), erste);
    EXPECT_TRUE(f.neuanlage());
    EXPECT_EQ(text(f, "name"), QStringLiteral("Meier"));

    // A further entry with the same values, then the line for the work text.
    antworten = {2};
    klick(f, "fertig");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), 2);
    ASSERT_EQ(bericht->taetigkeiten()->size(), 2);
    EXPECT_EQ(f.taetigkeit()->name(), QStringLiteral("Meier"));
    EXPECT_EQ(f.taetigkeit()->datum(), erste->datum());
}

// The fields still show 2h, but that value is already in the report, so the follow-up entry counts
// as unchanged and cancelling asks nothing. The result is 0 although one entry was added: 0 speaks
// for the last entry and not for everything done since the window was opened.
TEST_F(ZeiterfassungTest, NachEintragHinzufuegenSchliesstAbbrechenOhneFrage) {
    ZeiterfassungController f;
    f.open();
    dauerTippen(f, "arbeitszeit", QStringLiteral("2h"));
    antworten = {1};
    klick(f, "fertig");
    alarme.clear();
    klick(f, "abbrechen");
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(f.result(), 0);
    EXPECT_EQ(bericht->taetigkeiten()->size(), 1);
}

// When the work area is switched off, the third button is left out and the first two keep their
// indexes. The result is not the index: "Fertig" is answer 0 and ends with 1.
TEST_F(ZeiterfassungTest, OhneArbeitenbereichZweiKnoepfe) {
    modell->setDarstellungEntfallArbeitenView(true);
    ZeiterfassungController f;
    f.open();
    antworten = {0};
    klick(f, "fertig");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].knoepfe, QStringList({"Fertig", "Eintrag hinzufügen"}));
    EXPECT_EQ(f.result(), 1);
}

TEST_F(ZeiterfassungTest, VorhandenerEintragWirdGeschrieben) {
    auto t = std::make_shared<Taetigkeit>();
    const QDate frueher(2023, 5, 4);
    t->setDatum(QDateTime(frueher, QTime(0, 0)));
    t->setArbeitszeitBeginn(QDateTime(frueher, QTime(8, 0)));
    t->setArbeitszeitEnde(QDateTime(frueher, QTime(12, 0)));
    t->setArbeitszeit(4 * 3600.0);
    t->setArbeitszeitStundensatz(42);
    // The report holds the same object the window edits, so "fertig" must change it in place; a
    // second element would be a duplicate.
    bericht->setTaetigkeiten(std::make_shared<TaetigkeitListe>(TaetigkeitListe{t}));

    ZeiterfassungController f;
    f.setTaetigkeit(t);
    f.open();
    EXPECT_FALSE(f.neuanlage());
    EXPECT_EQ(text(f, "arbeitszeitBeginn"), QStringLiteral("08:00"));
    EXPECT_EQ(text(f, "arbeitszeit"), QStringLiteral("4h"));
    EXPECT_EQ(text(f, "arbeitszeitStundensatz"), QStringLiteral("42,00"));
    EXPECT_EQ(text(f, "datum"), *Datenmodell::stringFromDate(t->datum()));

    // Date and clock fields take no typing; duration fields do.
    Tastatur::tippen(kind(f, "arbeitszeitBeginn"), QStringLiteral("9"));
    Tastatur::tippen(kind(f, "datum"), QStringLiteral("1"));
    EXPECT_EQ(text(f, "arbeitszeitBeginn"), QStringLiteral("08:00"));
    dauerTippen(f, "pausenzeit", QStringLiteral("1h 30min"));
    EXPECT_EQ(text(f, "pausenzeit"), QStringLiteral("1h 30min"));
    EXPECT_EQ(text(f, "arbeitszeit"), QStringLiteral("4h"));  // typed breaks change nothing

    klick(f, "fertig");
    // The question whether to go on comes with new entries; an existing one closes at once.
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(f.result(), 1);
    EXPECT_EQ(t->pausenzeit(), 5400.0);
    EXPECT_EQ(bericht->taetigkeiten()->size(), 1);
    // The clock times now lie on the day the window was opened.
    EXPECT_EQ(t->arbeitszeitBeginn().date(), QDate::currentDate());
    EXPECT_EQ(t->arbeitszeitBeginn().time(), QTime(8, 0));
    EXPECT_EQ(t->datum().date(), frueher);
}

TEST_F(ZeiterfassungTest, AbbrechenMitAenderungFragt) {
    auto t = std::make_shared<Taetigkeit>();
    t->setFahrstrecke(QStringLiteral("5"));
    ZeiterfassungController f;
    f.setTaetigkeit(t);
    f.open();
    // The 0 lands behind the stored 5 and makes "50", a change against the state at opening. The
    // fields are a copy until "fertig", so t still holds "5" after the discard.
    Tastatur::tippen(kind(f, "fahrstrecke"), QStringLiteral("0"));
    antworten = {1};  // "Nein"
    klick(f, "abbrechen");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Verwerfen der Änderungen"));
    EXPECT_EQ(alarme[0].text, QStringLiteral("Sollen die Eingaben verworfen werden?"));
    EXPECT_EQ(alarme[0].knoepfe, QStringList({"Ja", "Nein"}));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(text(f, "fahrstrecke"), QStringLiteral("50"));
    antworten = {0};
    QTest::keyClick(&f, Qt::Key_Escape);  // Escape cancels like the button
    EXPECT_EQ(alarme.size(), 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), 0);
    EXPECT_EQ(f.taetigkeit(), nullptr);
    EXPECT_EQ(t->fahrstrecke(), QStringLiteral("5"));
}

// Field and model names differ: the field fahrstreckeStundensatz shows fahrzeitStundensatz, 30 as
// "30,00", and the field fahrstrecke2 shows fahrstreckeAb. Values set in the address entry replace
// what the fields hold, while unset ones leave it, here the 7.
TEST_F(ZeiterfassungTest, UebernahmeAusDemAusfuehrungsort) {
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setFahrstrecke(QStringLiteral("25"));
    eintrag->setFahrzeitStundensatz(30);
    bericht->setAusfuehrungsortAdressbucheintrag(eintrag);
    auto t = std::make_shared<Taetigkeit>();
    t->setFahrstreckeAb(QStringLiteral("7"));
    ZeiterfassungController f;
    f.setTaetigkeit(t);
    f.open();
    EXPECT_TRUE(kind<QPushButton>(f, "uebernahmeAusAdressbuch")->isVisible());

    antworten = {1};
    klick(f, "uebernahmeAusAdressbuch");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Adresseintragübernahme"));
    EXPECT_EQ(text(f, "fahrstrecke"), QString());

    antworten = {0};
    klick(f, "uebernahmeAusAdressbuch");
    EXPECT_EQ(text(f, "fahrstrecke"), QStringLiteral("25"));
    EXPECT_EQ(text(f, "fahrstrecke2"), QStringLiteral("7"));  // not set in the entry: kept
    EXPECT_EQ(text(f, "fahrstreckeStundensatz"), QStringLiteral("30,00"));

    // Nothing would change now: no question.
    alarme.clear();
    klick(f, "uebernahmeAusAdressbuch");
    EXPECT_TRUE(alarme.isEmpty());
    klick(f, "fertig");
    EXPECT_EQ(t->fahrstrecke(), QStringLiteral("25"));
    EXPECT_EQ(t->fahrzeitStundensatz(), 30.0);
}

TEST_F(ZeiterfassungTest, ZeitgruppeLoeschen) {
    auto t = std::make_shared<Taetigkeit>();
    // Start and end are practically the same moment, while the stored duration is one hour. "1h"
    // in the field shows that opening takes the stored value and does not work it out again.
    t->setArbeitszeitBeginn(QDateTime::currentDateTime());
    t->setArbeitszeitEnde(QDateTime::currentDateTime());
    t->setArbeitszeit(3600);
    t->setPausenzeit(600);
    t->setNormalstunden(QStringLiteral("1h"));
    ZeiterfassungController f;
    f.setTaetigkeit(t);
    f.open();
    antworten = {1};
    klick(f, "arbeitszeitLoeschen");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Zeitangaben löschen"));
    EXPECT_EQ(alarme[0].text, QStringLiteral("Sollen die Angaben verworfen werden?"));
    EXPECT_EQ(text(f, "arbeitszeit"), QStringLiteral("1h"));
    antworten = {0};
    klick(f, "arbeitszeitLoeschen");
    for (const char* name : {"arbeitszeitBeginn", "arbeitszeitEnde", "arbeitszeit"})
        EXPECT_EQ(text(f, name), QString()) << name;
    EXPECT_EQ(text(f, "pausenzeit"), QStringLiteral("10min"));
    klick(f, "fertig");
    // Emptied fields go back as an invalid time and a duration of 0. The break and the regular
    // hours lie outside the deleted group and keep their values.
    EXPECT_FALSE(t->arbeitszeitBeginn().isValid());
    EXPECT_EQ(t->arbeitszeit(), 0.0);
    EXPECT_EQ(t->normalstunden(), QStringLiteral("1h"));
}

TEST_F(ZeiterfassungTest, ErweiterteErfassungUndVerwerfenpruefung) {
    auto t = std::make_shared<Taetigkeit>();
    ZeiterfassungController f;
    f.setTaetigkeit(t);
    f.open();
    // Queued before the click, because the value is checked as soon as klick returns: the timer
    // runs while the extended window is open, fills it and closes it with "fertig".
    QTimer::singleShot(0, &f, [&f] {
        auto* e = f.findChild<ZeiterfassungErweitertController*>();
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->isVisible());
        Tastatur::tippen(e->findChild<QLineEdit*>(QStringLiteral("ueberstunden3")),
                         QStringLiteral("2h"));
        QTest::mouseClick(e->findChild<QPushButton*>(QStringLiteral("fertig")), Qt::LeftButton);
    });
    klick(f, "zeiterfassungErweitert");
    EXPECT_EQ(*f.berechnung().erweitert().ueberstunden3, QStringLiteral("2h"));
    antworten = {1};
    klick(f, "abbrechen");
    ASSERT_EQ(alarme.size(), 1);  // the extended value counts as a change
    klick(f, "fertig");
    EXPECT_EQ(t->ueberstunden3(), QStringLiteral("2h"));
}

TEST_F(ZeiterfassungTest, FensterrahmenWirdGespeichert) {
    // A frame that fits the 1366 x 768 test screen comes back as it was stored.
    Datenmodell::datenmodell().setRectZeiterfassung(QRectF(100, 50, 640, 700));
    ZeiterfassungController f;
    f.open();
    EXPECT_EQ(f.geometry(), QRect(100, 50, 640, 700));
    // All four values differ from the stored ones. The lower edge, 130 + 710 = 840, lies beyond
    // the screen height of 768, yet the frame is stored as it stands, and cancelling stores it
    // too.
    f.setGeometry(110, 130, 650, 710);
    klick(f, "abbrechen");
    EXPECT_EQ(Datenmodell::datenmodell().rectZeiterfassung(), QRectF(110, 130, 650, 710));
}

TEST_F(ZeiterfassungTest, DieEditorseiteOeffnetDasFenster) {
    seitenRegistrieren();
    // Registering the pages supplies the function that opens the window. The reference may point
    // to the registered function itself, so it has to be used before leeren().
    const auto& oeffnen = Erfassungsfenster::zeiterfassung();
    ASSERT_TRUE(oeffnen);
    auto t = std::make_shared<Taetigkeit>();
    t->setName(QStringLiteral("Meier"));
    bericht->setTaetigkeiten(std::make_shared<TaetigkeitListe>(TaetigkeitListe{t}));
    QWidget eltern;
    QTimer::singleShot(0, &eltern, [&eltern] {
        // The window is found as a child of the parent handed to the opener, and the click ends
        // the call below, which returns the window's result.
        auto* f = eltern.findChild<ZeiterfassungController*>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("name"))->text(),
                  QStringLiteral("Meier"));
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("fertig")), Qt::LeftButton);
    });
    // The entry goes in and out through this pointer: it stays t after "fertig" and becomes null
    // after a cancel. t keeps the object alive for the comparison.
    std::shared_ptr<Taetigkeit> gewaehlt = t;
    EXPECT_EQ(oeffnen(&eltern, QStringLiteral("ZeiterfassungController"), gewaehlt), 1);
    EXPECT_EQ(gewaehlt, t);
    QTimer::singleShot(0, &eltern, [&eltern] {
        auto* f = eltern.findChild<ZeiterfassungController*>();
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("abbrechen")), Qt::LeftButton);
    });
    EXPECT_EQ(oeffnen(&eltern, QStringLiteral("ZeiterfassungController"), gewaehlt), 0);
    EXPECT_EQ(gewaehlt, nullptr);
    // The registrations are reached through static calls and outlive the test, so they are removed
    // to let the next one start without them.
    Erfassungsfenster::leeren();
    Applikationsansicht::registerLeeren();
}

TEST_F(ZeiterfassungTest, UeberschriftenBleibenText) {
    ZeiterfassungController f;
    f.open();
    EXPECT_EQ(labelsMitRichText(f), "");
    // Declared after its parent f and so destroyed first. The other way round, f would delete a
    // child that lives on the stack.
    Terminanlage form(&f);
    EXPECT_EQ(labelsMitRichText(form), "");
}
