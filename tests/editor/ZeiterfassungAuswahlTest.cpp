/*
 * Exercises the pickers that open when a field of the time entry windows gets the focus: clock
 * time, duration, date and text lists. A pick runs from the focus to the window's picker accessor;
 * then a value is set on the picker and aktionFertig hands it to the field, from where it reaches
 * the calculation and, after the window's own "fertig", the stored entry. Settings and lists go
 * into the shared modell before the window is built. The accessors return null while no picker is
 * open, so the tests read them afresh after a close.
 */
#include <QTableView>

#include "ZeiterfassungTestHilfe.h"
#include "editor/ZeiterfassungController.h"
#include "editor/ZeiterfassungErweitertController.h"
#include "platform/widgets/Popover.h"
#include "support/Tastatur.h"

namespace {

using U = ZeiterfassungController::U;

// Gives the field the focus as a click would; the window opens its picker.
void fokus(QDialog& f, const char* name) {
    // Qt gives the keyboard focus to a widget once its window is active; without this line the
    // field would get no focus event and no picker would open.
    QApplication::setActiveWindow(&f);
    auto* feld = f.findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(feld, nullptr) << name;
    // A field that kept the focus after its picker closed opens it again on a click.
    if (feld->hasFocus())
        QTest::mouseClick(feld, Qt::LeftButton);
    else
        feld->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// Picks a clock time (or a date) in the open picker.
void uhrzeitWaehlen(ZeiterfassungController& f, const char* name, int h, int m) {
    fokus(f, name);
    Datumauswahl* a = f.datumauswahl();
    ASSERT_NE(a, nullptr) << name;
    // The pick carries today's date whatever the field stands for, so two picks around midnight
    // arrive with the end before the start.
    a->setDatum(QDateTime(QDate::currentDate(), QTime(h, m)));
    a->aktionFertig();
    QApplication::processEvents();
}

void dauerWaehlen(ZeiterfassungController& f, const char* name, double sekunden) {
    fokus(f, name);
    Datumauswahl* a = f.datumauswahl();
    ASSERT_NE(a, nullptr) << name;
    a->setTimeInterval(sekunden);
    a->aktionFertig();
    QApplication::processEvents();
}

}  // namespace

TEST_F(ZeiterfassungTest, UhrzeitauswahlStartUndSchritt) {
    modell->setZeiterfassungMinutenintervall(15);
    auto t = std::make_shared<Taetigkeit>();
    // With a step of 15 minutes, 17:38 must open at 17:30. The nearest step would be 17:45, seven
    // minutes away against eight, so the value tells rounding down from rounding to the nearest.
    t->setArbeitszeitBeginn(QDateTime(QDate(2020, 2, 2), QTime(17, 38)));
    ZeiterfassungController f;
    f.setTaetigkeit(t);
    f.open();
    fokus(f, "arbeitszeitBeginn");
    ASSERT_NE(f.datumauswahl(), nullptr);
    EXPECT_EQ(f.datumauswahl()->layoutName(), QStringLiteral("DatumauswahlNurUhrzeit"));
    EXPECT_EQ(f.datumauswahl()->dtmin(), 900.0);
    EXPECT_EQ(f.datumauswahl()->datum().time(), QTime(17, 30));
    EXPECT_TRUE(f.datumauswahl()->popover()->isVisible());
    // A second focus while the picker is open opens nothing further.
    Datumauswahl* erste = f.datumauswahl();
    f.notificationBecomeFirstReponder(f.findChild<QLineEdit*>("arbeitszeitEnde"));
    EXPECT_EQ(f.datumauswahl(), erste);
    // Closed without a value: nothing changes, the focus returns to the clock field.
    f.datumauswahl()->popover()->close();
    QApplication::processEvents();
    EXPECT_EQ(f.datumauswahl(), nullptr);
    EXPECT_EQ(f.eingabekontext(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("arbeitszeitBeginn"));
    // The rounded start value 17:30 was shown in the picker alone; without "Fertig" the field
    // keeps its 17:38.
    EXPECT_EQ(text(f, "arbeitszeitBeginn"), QStringLiteral("17:38"));

    // An empty field starts at the window's reference time.
    fokus(f, "arbeitszeitEnde");
    ASSERT_NE(f.datumauswahl(), nullptr);
    EXPECT_EQ(f.datumauswahl()->datum(), f.berechnung().referenzdatum());
    EXPECT_EQ(f.berechnung().referenzdatum().time().minute() % 15, 0);
}

// The end is picked first and the start last, to show that the total waits for both and then takes
// in the breaks chosen before. 8:00 to 17:00 gives 9h, and breaks of 30min and 15min leave 8h
// 15min. The regular time takes 8h of that, and the other 15min fit into the first overtime band
// of 3600 seconds.
TEST_F(ZeiterfassungTest, GewaehlteZeitenRechnen) {
    modell->setZeiterfassungMinutenintervall(5);
    modell->setArbeitszeitberechnung(1);
    modell->setUeberstundenberechnung(true);
    modell->setUeberstundenBerechnungskriterium(1);
    modell->setRegelarbeitszeitZeit(8 * 3600.0);
    modell->setUeberstunden1Umfang(3600.0);
    ZeiterfassungController f;
    f.open();
    uhrzeitWaehlen(f, "arbeitszeitEnde", 17, 0);
    EXPECT_EQ(text(f, "arbeitszeitEnde"), QStringLiteral("17:00"));
    EXPECT_EQ(text(f, "arbeitszeit"), QString());  // no start yet
    dauerWaehlen(f, "pausenzeit", 30 * 60);
    EXPECT_EQ(text(f, "pausenzeit"), QStringLiteral("30min"));
    uhrzeitWaehlen(f, "pausenzeit2Beginn", 23, 30);
    // 23:30 to 0:15 has to be read as running past midnight: 30 minutes to the end of the day plus
    // 15 after it give 45.
    uhrzeitWaehlen(f, "pausenzeit2Ende", 0, 15);
    EXPECT_EQ(text(f, "pausenzeit2"), QStringLiteral("45min"));
    // Correcting one end must replace the 45min rather than add to it; with the old value the
    // total below would be 7h 45min.
    uhrzeitWaehlen(f, "pausenzeit2Ende", 23, 45);
    EXPECT_EQ(text(f, "pausenzeit2"), QStringLiteral("15min"));
    fokus(f, "arbeitszeitBeginn");
    ASSERT_NE(f.datumauswahl(), nullptr);
    EXPECT_EQ(f.datumauswahl()->dtmin(), 300.0);
    f.datumauswahl()->setDatum(QDateTime(QDate::currentDate(), QTime(8, 0)));
    f.datumauswahl()->aktionFertig();
    QApplication::processEvents();
    EXPECT_EQ(text(f, "arbeitszeit"), QStringLiteral("8h 15min"));
    EXPECT_EQ(*f.berechnung().erweitert().normalstunden, QStringLiteral("8h"));
    EXPECT_EQ(*f.berechnung().erweitert().ueberstunden1, QStringLiteral("15min"));

    // The outward trip measures its travel time.
    uhrzeitWaehlen(f, "fahrzeitAb", 7, 10);
    uhrzeitWaehlen(f, "fahrzeitAn", 7, 55);
    EXPECT_EQ(text(f, "fahrzeit"), QStringLiteral("45min"));

    klick(f, "fertig");
    const auto t = bericht->taetigkeiten()->at(0);
    EXPECT_EQ(t->arbeitszeit(), 8.25 * 3600);
    EXPECT_EQ(t->pausenzeit2(), 15 * 60.0);
    EXPECT_EQ(t->fahrzeit(), 45 * 60.0);
    EXPECT_EQ(t->ueberstunden1(), QStringLiteral("15min"));
}

TEST_F(ZeiterfassungTest, DatumsauswahlStartetAmGezeigtenTag) {
    ZeiterfassungController f;
    f.open();
    fokus(f, "datum");
    ASSERT_NE(f.datumauswahl(), nullptr);
    EXPECT_EQ(f.datumauswahl()->layoutName(), QStringLiteral("DatumauswahlNurDatum"));
    EXPECT_EQ(f.datumauswahl()->datum().date(), QDate::currentDate());
    f.datumauswahl()->setDatum(QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
    f.datumauswahl()->aktionFertig();
    QApplication::processEvents();
    EXPECT_EQ(text(f, "datum"),
              *Datenmodell::stringFromDate(QDateTime(QDate(2024, 2, 29), QTime())));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("datum"));
    // The field still has the focus here, so fokus takes its click branch. The picker must start
    // on the day picked before and not on today.
    fokus(f, "datum");
    ASSERT_NE(f.datumauswahl(), nullptr);
    EXPECT_EQ(f.datumauswahl()->datum().date(), QDate(2024, 2, 29));
}

// Rows of the staff list are read by position: name, hourly rate for work, rate for travel, rate
// per kilometre, personnel number. The second row stops after the name, so picking it must not
// leave the first row's values standing next to another name.
TEST_F(ZeiterfassungTest, MitarbeiterUndPauschalen) {
    *modell->mitarbeiterauswahl() = {{"Meier", "45,00", "30,00", "0,50", "P-7", "m@x.de"},
                                     {"Schulz"}};
    *modell->fahrtpauschalenauswahl() = {{"Zone 1", "10,00"}};
    modell->setSuchtextMitarbeiter(QStringLiteral("alt"));
    ZeiterfassungController f;
    f.open();
    fokus(f, "name");
    Textbausteinauswahl* a = f.textauswahl();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ueberschrift()->text(), QStringLiteral("Name"));
    EXPECT_EQ(a->suche()->text(), QStringLiteral("alt"));
    // Closed without a pick: the search text is not stored.
    a->suche()->setText(QStringLiteral("Mei"));
    a->popover()->close();
    QApplication::processEvents();
    EXPECT_EQ(modell->suchtextMitarbeiter(), QStringLiteral("alt"));
    EXPECT_EQ(f.textauswahl(), nullptr);

    f.notificationBecomeFirstReponder(f.findChild<QLineEdit*>("name"));
    a = f.textauswahl();
    ASSERT_NE(a, nullptr);
    a->suche()->setText(QStringLiteral("Mei"));
    a->aktionSuche();
    a->tabelle()->selectRow(0);
    a->aktionFertig();
    QApplication::processEvents();
    EXPECT_EQ(modell->suchtextMitarbeiter(), QStringLiteral("Mei"));
    EXPECT_EQ(text(f, "name"), QStringLiteral("Meier"));
    EXPECT_EQ(text(f, "arbeitszeitStundensatz"), QStringLiteral("45,00"));
    EXPECT_EQ(text(f, "fahrstreckeStundensatz"), QStringLiteral("30,00"));
    EXPECT_EQ(text(f, "fahrstreckePauschale"), QStringLiteral("0,50"));
    EXPECT_EQ(*f.berechnung().erweitert().personalnummer, QStringLiteral("P-7"));
    EXPECT_EQ(f.textauswahl(), nullptr);

    // A row with a name only clears the rates and the personnel number.
    f.notificationBecomeFirstReponder(f.findChild<QLineEdit*>("name"));
    a = f.textauswahl();
    ASSERT_NE(a, nullptr);
    a->suche()->setText(QStringLiteral("Schulz"));
    a->aktionSuche();
    // "Schulz" stands second in the list, so row 0 means this entry once aktionSuche has narrowed
    // the table; without that call it would be the first name.
    a->tabelle()->selectRow(0);
    a->aktionFertig();
    QApplication::processEvents();
    EXPECT_EQ(text(f, "name"), QStringLiteral("Schulz"));
    EXPECT_EQ(text(f, "arbeitszeitStundensatz"), QString());
    EXPECT_EQ(*f.berechnung().erweitert().personalnummer, QString());

    f.notificationBecomeFirstReponder(f.findChild<QLineEdit*>("abfahrtpauschale"));
    a = f.textauswahl();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ueberschrift()->text(), QStringLiteral("Abfahrtpauschalen"));
    // No search is run here: the rows must not be narrowed by "Schulz", the text last used for the
    // names.
    a->tabelle()->selectRow(0);
    a->aktionFertig();
    QApplication::processEvents();
    EXPECT_EQ(text(f, "abfahrtpauschale"), QStringLiteral("Zone 1"));
    EXPECT_EQ(text(f, "anfahrtpauschale"), QString());

    klick(f, "fertig");
    const auto t = bericht->taetigkeiten()->at(0);
    EXPECT_EQ(t->name(), QStringLiteral("Schulz"));
    EXPECT_EQ(t->abfahrtpauschale(), QStringLiteral("Zone 1"));
    EXPECT_EQ(t->arbeitszeitStundensatz(), 0.0);
}

// With no staff entries in the model there is nothing to pick, so the name field must keep the
// focus and accept typing as a plain field.
TEST_F(ZeiterfassungTest, LeereListeOeffnetNichts) {
    ZeiterfassungController f;
    f.open();
    fokus(f, "name");
    EXPECT_EQ(f.textauswahl(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), f.findChild<QLineEdit*>("name"));
    Tastatur::tippen(kind(f, "name"), QStringLiteral("Neu"));
    klick(f, "fertig");
    EXPECT_EQ(bericht->taetigkeiten()->at(0)->name(), QStringLiteral("Neu"));
}

TEST_F(ZeiterfassungTest, ErweitertAuswahlen) {
    // The work unit is 1800 seconds. The 100 minutes picked below are 6000 seconds or 3.33 units,
    // which round up to 4 and give 7200 seconds, shown as "2h".
    modell->setZeiterfassungUebernahmeAE(1800);
    modell->setZeiterfassungAEgerundet(true);
    modell->historieSpesen()->append(QStringLiteral("Zone 3"));
    // The window hands its value back through this shared string. The picker's aktionFertig fills
    // the field and the window's own "fertig" writes the holder, so the test keeps a reference to
    // tell the two moments apart.
    auto h = std::make_shared<QString>();
    ZeiterfassungErweitertController f;
    f.setUeberstunden1Text(h);
    f.open();
    fokus(f, "ueberstunden1");
    ASSERT_NE(f.datumauswahl(), nullptr);
    EXPECT_EQ(f.datumauswahl()->layoutName(), QStringLiteral("DatumauswahlNurZeit"));
    EXPECT_EQ(f.datumauswahl()->getTimeInterval(), 0.0);
    f.datumauswahl()->setTimeInterval(100 * 60);
    f.datumauswahl()->aktionFertig();
    QApplication::processEvents();
    EXPECT_EQ(text(f, "ueberstunden1"), QStringLiteral("2h"));  // rounded up to work units
    EXPECT_EQ(*h, QString());                                   // not before "Fertig"

    // Personnel number and fields of other windows open nothing.
    fokus(f, "personalnummer");
    EXPECT_EQ(f.datumauswahl(), nullptr);
    EXPECT_EQ(f.textauswahl(), nullptr);

    fokus(f, "spesen");
    Textbausteinauswahl* a = f.textauswahl();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ueberschrift()->text(), QStringLiteral("Spesen/Zone"));
    a->suche()->setText(QStringLiteral("Zo"));
    a->aktionSuche();
    a->tabelle()->selectRow(0);
    a->aktionFertig();
    QApplication::processEvents();
    EXPECT_EQ(text(f, "spesen"), QStringLiteral("Zone 3"));
    EXPECT_EQ(modell->suchtextSpesen(), QStringLiteral("Zo"));
    klick(f, "fertig");
    EXPECT_EQ(*h, QStringLiteral("2h"));
}
