/*
 * Drives the appointment form that a time entry opens, from the click on "terminanlage" to the
 * calendar file it hands over. Each test prepares the report and usually a time entry, opens the
 * ZeiterfassungController and finds the form among its children. The fixture's uebergeben holds
 * the paths of the files handed over and alarme the messages shown; ereignisse() reads such a file
 * back for comparison. Switches such as kalenderanwendung and uebergabeGelingt are set before the
 * click whose outcome they decide.
 */
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>

#include "ZeiterfassungTestHilfe.h"
#include "editor/Terminanlage.h"
#include "editor/ZeiterfassungController.h"
#include "platform/widgets/Popover.h"

namespace {

// The events of a calendar file: their lines unfolded, one map of property to value each.
QList<QMap<QString, QString>> ereignisse(const QString& pfad) {
    QFile datei(pfad);
    // EXPECT, since ASSERT cannot be used in a function that returns a value. An unopened file
    // reads as empty, so the list is empty and the caller's size check stops the test.
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << pfad.toStdString();
    // iCalendar folds a long line with CRLF and a space. The folds must go before the split, or
    // the rest of a long value would be cut off.
    const QString text =
        QString::fromUtf8(datei.readAll()).replace(QStringLiteral("\r\n "), QString());
    QList<QMap<QString, QString>> liste;
    // Lines before the first BEGIN:VEVENT are skipped because the list is still empty. The split
    // is at the first colon, so parameters stay in the key: "DTSTART;VALUE=DATE:20241231" is found
    // under "DTSTART;VALUE=DATE".
    for (const QString& zeile : text.split(QStringLiteral("\r\n"))) {
        if (zeile == QLatin1String("BEGIN:VEVENT"))
            liste.append(QMap<QString, QString>());
        else if (!liste.isEmpty() && zeile != QLatin1String("END:VEVENT") && zeile.contains(u':'))
            liste.last()[zeile.section(u':', 0, 0)] = zeile.section(u':', 1);
    }
    return liste;
}

}  // namespace

TEST_F(ZeiterfassungTest, OhneKalenderanwendungKeinFormular) {
    kalenderanwendung.reset();
    ZeiterfassungController f;
    f.open();
    klick(f, "terminanlage");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Termin anlegen"));
    EXPECT_TRUE(alarme[0].text.startsWith(
        QStringLiteral("Der Kalender kann nicht zugegriffen werden, es stehen keine Kalender zur "
                       "Termineintragung zur Verfügung.")));
    EXPECT_EQ(alarme[0].knoepfe, QStringList{QStringLiteral("OK")});
    // The message replaces the form: none was created under the controller.
    EXPECT_EQ(f.findChild<Terminanlage*>(), nullptr);
}

TEST_F(ZeiterfassungTest, FuenfTermineAusDerZeiterfassung) {
    bericht->setAusfuehrungsort(QStringLiteral("Musterbau GmbH\nHauptstr. 1"));
    bericht->setArbeiten(QStringLiteral("Heizung gewartet"));
    auto t = std::make_shared<Taetigkeit>();
    const QDate tag(2024, 4, 2);
    t->setDatum(QDateTime(tag, QTime(6, 0)));
    // The clock times carry another day than the entry (2020-01-01 against 2024-04-02), so the
    // expected events hold only if the day comes from the entry's date.
    const auto uhr = [](int h, int m) { return QDateTime(QDate(2020, 1, 1), QTime(h, m)); };
    t->setFahrzeitAbfahrt(uhr(7, 0));
    t->setFahrzeitAnkunft(uhr(7, 45));
    t->setArbeitszeitBeginn(uhr(8, 0));
    t->setArbeitszeitEnde(uhr(17, 0));
    t->setPausenzeitBeginn(uhr(12, 0));
    t->setPausenzeitEnde(uhr(12, 30));
    // This break runs past midnight, so its end belongs to the following day.
    t->setPausenzeit2Beginn(uhr(23, 30));
    t->setPausenzeit2Ende(uhr(0, 15));
    t->setFahrzeitAbAbfahrt(uhr(17, 5));
    t->setFahrzeitAbAnkunft(uhr(17, 50));
    t->setName(QStringLiteral("Meier"));

    ZeiterfassungController f;
    f.setTaetigkeit(t);
    f.open();
    klick(f, "terminanlage");
    auto* form = f.findChild<Terminanlage*>();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->popover(), nullptr);
    EXPECT_TRUE(form->popover()->isVisible());
    // One event each for the trip out, the work, both breaks and the trip back.
    EXPECT_EQ(form->termine().size(), 5);
    EXPECT_EQ(form->kalender(), QStringLiteral("Meier"));
    EXPECT_EQ(form->titelzeile()->text(), *Datenmodell::stringFromDate(QDateTime(tag, QTime())) +
                                              QStringLiteral("  08:00-17:00"));
    // Name and first line of the place of work; the street on the second line is left out.
    EXPECT_EQ(form->titelEingabe()->text(), QStringLiteral("Meier: Musterbau GmbH"));
    EXPECT_EQ(form->beschreibungEingabe()->toPlainText(), QStringLiteral("Heizung gewartet"));
    EXPECT_EQ(form->kalenderAuswahl()->currentText(), QStringLiteral("Kalender"));

    // The comma and the line break are there because iCalendar text must escape both, which the
    // file checks below expect.
    form->titelEingabe()->setText(QStringLiteral("Wartung, Meier"));
    form->beschreibungEingabe()->setPlainText(QStringLiteral("Brenner\nDüse"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("fertig")), Qt::LeftButton);

    ASSERT_EQ(uebergeben.size(), 1);
    EXPECT_TRUE(uebergeben[0].startsWith(Datenmodell::datenmodell().pfad() + "/Termine/"));
    const auto e = ereignisse(uebergeben[0]);
    ASSERT_EQ(e.size(), 5);
    // The events come in this order, and only the working time takes the description typed in the
    // form; the others have fixed texts.
    const QStringList beschreibungen = {"Anfahrt", "Brenner\\nDüse", "Pausenzeit 1", "Pausenzeit 2",
                                        "Abfahrt"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(e[i]["SUMMARY"], QStringLiteral("Wartung\\, Meier"));
        EXPECT_EQ(e[i]["DESCRIPTION"], beschreibungen[i]);
    }
    // Expected times are built in local time and converted, so the test holds in whatever time
    // zone it runs.
    const auto utc = [&tag](int h, int m, int tage = 0) {
        return QDateTime(tag.addDays(tage), QTime(h, m)).toUTC().toString("yyyyMMdd'T'HHmmss'Z'");
    };
    EXPECT_EQ(e[1]["DTSTART"], utc(8, 0));
    EXPECT_EQ(e[1]["DTEND"], utc(17, 0));
    EXPECT_EQ(e[3]["DTSTART"], utc(23, 30));
    // 0:15 lies before the start at 23:30, so the end is on April 3.
    EXPECT_EQ(e[3]["DTEND"], utc(0, 15, 1));
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Termin anlegen"));
    EXPECT_EQ(alarme[0].text,
              QStringLiteral("Der Termin 'Wartung, Meier' wurde erfolgreich angelegt."));
    // The time entry itself is untouched: nothing to discard.
    alarme.clear();
    klick(f, "abbrechen");
    EXPECT_TRUE(alarme.isEmpty());
}

// A start without an end gives no timed event, so a single all-day event remains. The handover is
// made to fail, yet the file is still written and can be checked.
TEST_F(ZeiterfassungTest, GanztaegigerTerminUndFehlschlag) {
    bericht->setAusfuehrungsort(QStringLiteral("Baustelle Nord"));
    auto t = std::make_shared<Taetigkeit>();
    t->setDatum(QDateTime(QDate(2024, 12, 31), QTime(9, 0)));
    t->setArbeitszeitBeginn(QDateTime::currentDateTime());  // start without end
    ZeiterfassungController f;
    f.setTaetigkeit(t);
    f.open();
    uebergabeGelingt = false;
    klick(f, "terminanlage");
    auto* form = f.findChild<Terminanlage*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->termine().size(), 1);
    EXPECT_EQ(form->titelzeile()->text(),
              *Datenmodell::stringFromDate(t->datum()) + QStringLiteral(" (ganztägig)"));
    EXPECT_EQ(form->titelEingabe()->text(), QStringLiteral("Baustelle Nord"));  // no name, no ": "
    EXPECT_EQ(form->kalender(), QString());
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("fertig")), Qt::LeftButton);
    ASSERT_EQ(uebergeben.size(), 1);
    const auto e = ereignisse(uebergeben[0]);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0]["DTSTART;VALUE=DATE"], QStringLiteral("20241231"));
    // The end date of an all-day event is exclusive in iCalendar: December 31 ends on January 1,
    // here across the turn of the year.
    EXPECT_EQ(e[0]["DTEND;VALUE=DATE"], QStringLiteral("20250101"));
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_TRUE(alarme[0].text.startsWith(
        QStringLiteral("Bei der Anlage des Termins ist ein Fehler aufgetreten:\n")));
}

// No time entry is set here and the form opens all the same; cancelling it hands over no file and
// shows no message.
TEST_F(ZeiterfassungTest, TerminanlageAbbrechenLegtNichtsAn) {
    ZeiterfassungController f;
    f.open();
    klick(f, "terminanlage");
    auto* form = f.findChild<Terminanlage*>();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("abbruch")), Qt::LeftButton);
    EXPECT_TRUE(uebergeben.isEmpty());
    EXPECT_TRUE(alarme.isEmpty());
}
