/*
 * Tests the iCalendar export of appointments by reading the output back. A small parser written
 * for these tests checks the line format, joins folded lines and returns the properties of each
 * event, so the tests can compare unescaped values instead of raw text. Covered are timed and
 * all-day appointments, folding of long lines, escaping of text, and writing to a new file with an
 * error message on failure. The helpers report format errors through EXPECT, so a test goes on
 * after one and may show further failures.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include "exchange/Kalenderdatei.h"
#include "model/Termin.h"

namespace {

// One property of a parsed event: its parameters and its value, unescaped for text.
struct Eigenschaft {
    // What stands between the first semicolon and the colon: for DTSTART;VALUE=DATE:20241231 it is
    // VALUE=DATE. Empty when the property has no parameters.
    QString parameter;
    QString wert;
};
using Ereignis = QMap<QString, Eigenschaft>;

// Undoes the escaping of text values: a backslash followed by n or N becomes a line break, and
// before another character the backslash is dropped. A lone backslash at the end is kept.
QString demaskieren(const QString& text) {
    QString aus;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            // The escaped character is consumed together with its backslash. Otherwise an escaped
            // backslash followed by the letter n would be read as a line break.
            const QChar n = text[++i];
            aus += (n == u'n' || n == u'N') ? QChar(u'\n') : n;
        } else {
            aus += text[i];
        }
    }
    return aus;
}

// A small reader: every physical line ends with CRLF and has at most 75 octets; folded lines
// are joined; the events' properties are collected.
QList<Ereignis> lesen(const QByteArray& daten) {
    EXPECT_TRUE(daten.endsWith("\r\n"));
    QByteArray entfaltet;
    const QList<QByteArray> zeilen = daten.split('\n');
    QList<QByteArray> logisch;
    // The data ends with a line feed, so split() gives an empty last piece; the loop leaves it
    // out.
    for (qsizetype i = 0; i + 1 < zeilen.size(); ++i) {
        QByteArray z = zeilen[i];
        EXPECT_TRUE(z.endsWith('\r')) << z.constData();
        // The CR is removed before measuring, as the limit of 75 octets doesn't include the line
        // break.
        z.chop(1);
        EXPECT_LE(z.size(), 75) << z.constData();
        if (z.startsWith(' ')) {
            EXPECT_FALSE(logisch.isEmpty());
            // Exactly one space marks the fold; further spaces belong to the text and stay.
            logisch.last() += z.mid(1);
        } else {
            logisch.append(z);
        }
    }
    // value() returns an empty array when the index is out of range, so output that is too short
    // fails the check instead of reading past the end.
    EXPECT_EQ(logisch.value(0), "BEGIN:VCALENDAR");
    EXPECT_EQ(logisch.value(1), "VERSION:2.0");
    EXPECT_EQ(logisch.last(), "END:VCALENDAR");
    QList<Ereignis> ereignisse;
    bool drin = false;
    for (const QByteArray& z : logisch) {
        const QString zeile = QString::fromUtf8(z);
        EXPECT_FALSE(zeile.contains(QChar::ReplacementCharacter));  // no cut UTF-8 sequence
        if (zeile == QLatin1String("BEGIN:VEVENT")) {
            drin = true;
            ereignisse.append(Ereignis());
        } else if (zeile == QLatin1String("END:VEVENT")) {
            drin = false;
        } else if (drin) {
            // The first colon ends the name and parameters. Later ones belong to the value, as in
            // the title "Meier: Müller".
            const qsizetype doppelpunkt = zeile.indexOf(u':');
            const QString kopf = zeile.left(doppelpunkt);
            const QString name = kopf.section(u';', 0, 0);
            // If a property occurs twice in one event, the later one replaces the earlier.
            ereignisse.last()[name] = {kopf.section(u';', 1),
                                       demaskieren(zeile.mid(doppelpunkt + 1))};
        }
    }
    return ereignisse;
}

// The quoted Z in the format is matched as a plain letter and sets no time zone, so the parsed
// value counts as local time at first. setTimeSpec then keeps the clock time and declares it UTC:
// 20240401T093000Z becomes 09:30 UTC. Without that step the comparisons would be wrong by the
// local offset.
QDateTime utcZeit(const QString& text) {
    QDateTime z = QDateTime::fromString(text, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    z.setTimeSpec(Qt::UTC);
    return z;
}

// Builds an appointment for the tests. A negative hour leaves the start or the end unset, which is
// how the all-day cases are made.
Termin termin(const QDate& tag, int vonH, int vonM, int bisH, int bisM, const QString& titel,
              const QString& beschreibung) {
    Termin t;
    t.setDatum(tag);
    // The clock times come on another day: only hour and minute count.
    if (vonH >= 0) t.setStart(QDateTime(QDate(2020, 1, 1), QTime(vonH, vonM)));
    if (bisH >= 0) t.setEnde(QDateTime(QDate(2020, 1, 1), QTime(bisH, bisM)));
    t.setTitel(titel);
    t.setBeschreibung(beschreibung);
    return t;
}

}  // namespace

TEST(Kalenderdatei, FuenfTermineFeldFuerFeld) {
    const QDate tag(2024, 4, 2);
    const QString titel = QStringLiteral("Meier: Müller; Söhne, Bau \\ Co");
    // Mixes both kinds of line break with characters that need escaping. The 60 umlauts take 120
    // bytes in UTF-8, so the line has to be folded.
    const QString arbeiten =
        QStringLiteral("Heizung gewartet,\nBrenner gereinigt; Düse getauscht.\r\n") +
        QString(60, u'ä');
    const QList<Termin> termine = {
        termin(tag, 7, 0, 7, 45, titel, QStringLiteral("Anfahrt")),
        termin(tag, 8, 0, 17, 0, titel, arbeiten),
        termin(tag, 12, 0, 12, 30, titel, QStringLiteral("Pausenzeit 1")),
        termin(tag, 22, 0, 6, 0, titel, QStringLiteral("Pausenzeit 2")),
        termin(tag, 17, 5, 17, 5, titel, QStringLiteral("Abfahrt")),
    };
    // Given in UTC so that the expected DTSTAMP doesn't depend on the time zone of the machine.
    const QDateTime stempel(QDate(2024, 4, 1), QTime(9, 30), Qt::UTC);
    const QList<Ereignis> e = lesen(Kalenderdatei::text(termine, stempel));
    ASSERT_EQ(e.size(), 5);

    QSet<QString> uids;
    for (const Ereignis& ereignis : e) {
        EXPECT_FALSE(ereignis["UID"].wert.isEmpty());
        uids.insert(ereignis["UID"].wert);
        EXPECT_EQ(ereignis["DTSTAMP"].wert, QStringLiteral("20240401T093000Z"));
        EXPECT_EQ(ereignis["SUMMARY"].wert, titel);
    }
    EXPECT_EQ(uids.size(), 5);

    // Expected times are built in local time. QDateTime compares points in time, so they can be
    // checked against the UTC values of the file in whatever zone the test runs.
    const auto lokal = [&tag](int h, int m, int tage = 0) {
        return QDateTime(tag.addDays(tage), QTime(h, m));
    };
    EXPECT_EQ(utcZeit(e[0]["DTSTART"].wert), lokal(7, 0));
    EXPECT_EQ(utcZeit(e[0]["DTEND"].wert), lokal(7, 45));
    EXPECT_EQ(e[0]["DESCRIPTION"].wert, QStringLiteral("Anfahrt"));
    EXPECT_EQ(utcZeit(e[1]["DTSTART"].wert), lokal(8, 0));
    // The CR LF of the input comes back as a single line break.
    EXPECT_EQ(e[1]["DESCRIPTION"].wert,
              QStringLiteral("Heizung gewartet,\nBrenner gereinigt; Düse getauscht.\n") +
                  QString(60, u'ä'));
    // Start after end: the end lies on the next day.
    EXPECT_EQ(utcZeit(e[3]["DTSTART"].wert), lokal(22, 0));
    EXPECT_EQ(utcZeit(e[3]["DTEND"].wert), lokal(6, 0, 1));
    // Same start and end: no length.
    EXPECT_EQ(utcZeit(e[4]["DTSTART"].wert), lokal(17, 5));
    EXPECT_FALSE(e[4].contains(QStringLiteral("DTEND")));
}

TEST(Kalenderdatei, GanztaegigerTermin) {
    // The last day of a year, so the following day also changes month and year.
    const QDate tag(2024, 12, 31);
    // Without a start, without an end or without both, the result is the same all-day event.
    for (const Termin& t : {termin(tag, -1, 0, -1, 0, QStringLiteral("Ort"), QString()),
                            termin(tag, 8, 0, -1, 0, QStringLiteral("Ort"), QString()),
                            termin(tag, -1, 0, 9, 0, QStringLiteral("Ort"), QString())}) {
        const QList<Ereignis> e = lesen(Kalenderdatei::text({t}, QDateTime::currentDateTime()));
        ASSERT_EQ(e.size(), 1);
        EXPECT_EQ(e[0]["DTSTART"].parameter, QStringLiteral("VALUE=DATE"));
        EXPECT_EQ(e[0]["DTSTART"].wert, QStringLiteral("20241231"));
        EXPECT_EQ(e[0]["DTEND"].parameter, QStringLiteral("VALUE=DATE"));
        // In iCalendar the end date is exclusive: an event that fills 31 December ends on 1
        // January.
        EXPECT_EQ(e[0]["DTEND"].wert, QStringLiteral("20250101"));
        EXPECT_FALSE(e[0].contains(QStringLiteral("DESCRIPTION")));
    }
}

TEST(Kalenderdatei, FaltenTrenntKeineZeichen) {
    // The euro sign has three bytes, and the prefix shifts where the 75-octet limit falls inside
    // it. After the 12 bytes of "DESCRIPTION:" 63 bytes are left, exactly 21 signs; with one x it
    // is 62, so the 21st sign would be cut after two bytes.
    for (int vorlauf = 0; vorlauf < 4; ++vorlauf) {
        const QByteArray zeile =
            "DESCRIPTION:" + QByteArray(vorlauf, 'x') + QString(100, u'€').toUtf8();
        const QByteArray gefaltet = Kalenderdatei::falten(zeile);
        QByteArray zusammen;
        for (QByteArray teil : gefaltet.split('\n')) {
            if (teil.isEmpty()) continue;
            teil.chop(1);
            EXPECT_LE(teil.size(), 75);
            // Each piece is decoded on its own before joining, because joining the bytes would
            // mend a character that was cut.
            EXPECT_FALSE(QString::fromUtf8(teil).contains(QChar::ReplacementCharacter));
            // The unfolded line begins with D, so a leading space can only come from folding.
            zusammen += teil.startsWith(' ') ? teil.mid(1) : teil;
        }
        EXPECT_EQ(zusammen, zeile);
    }
    EXPECT_EQ(Kalenderdatei::falten("KURZ"), QByteArray("KURZ\r\n"));
}

TEST(Kalenderdatei, SchreibenLegtEineNeueDateiAn) {
    QTemporaryDir ordner;
    const QList<Termin> termine = {
        termin(QDate(2024, 4, 2), 8, 0, 9, 0, QStringLiteral("A"), QStringLiteral("B"))};
    QString fehler;
    const auto erste = Kalenderdatei::schreiben(termine, ordner.path(), &fehler);
    ASSERT_TRUE(erste) << fehler.toStdString();
    // The same appointments in the same folder must give a second file, not overwrite the first.
    const auto zweite = Kalenderdatei::schreiben(termine, ordner.path(), &fehler);
    ASSERT_TRUE(zweite);
    EXPECT_NE(*erste, *zweite);
    EXPECT_TRUE(erste->startsWith(ordner.path() + QStringLiteral("/Termine/")));
    EXPECT_TRUE(erste->endsWith(QStringLiteral(".ics")));
    QFile datei(*erste);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QList<Ereignis> e = lesen(datei.readAll());
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0]["SUMMARY"].wert, QStringLiteral("A"));

    EXPECT_FALSE(Kalenderdatei::schreiben(termine, QString(), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    // A data folder that is a file: refused, reason given.
    QFile blockiert(ordner.path() + QStringLiteral("/datei"));
    ASSERT_TRUE(blockiert.open(QIODevice::WriteOnly));
    blockiert.close();
    // Emptied so that the message of the previous failure can't satisfy the check below.
    fehler.clear();
    EXPECT_FALSE(Kalenderdatei::schreiben(termine, blockiert.fileName(), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

TEST(Kalenderdatei, TabBleibtAndereSteuerzeichenFallenWeg) {
    // TAB is allowed in a TEXT value; the other controls are not.
    const struct {
        // The raw text; aus is its escaped form. Literals are split after a hex escape where the
        // next letter, B or C, would count as a hex digit.
        QString ein;
        QString aus;
    } faelle[] = {
        {QStringLiteral("A\tB"), QStringLiteral("A\tB")},
        {QStringLiteral("\tEingerückt\t"), QStringLiteral("\tEingerückt\t")},
        {QStringLiteral("A\x01"
                        "B\x1f"
                        "C\x7f"),
         QStringLiteral("ABC")},
        {QStringLiteral("A\x0b"
                        "B\x0c"
                        "C"),
         QStringLiteral("ABC")},
        {QStringLiteral("Z1\r\nZ2\tx"), QStringLiteral("Z1\\nZ2\tx")},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(Kalenderdatei::maskieren(fall.ein), fall.aus) << fall.ein.toStdString();

    // The same rule through the whole path: written as an event, folded, parsed and unescaped
    // again.
    const QList<Termin> termine = {termin(QDate(2024, 4, 2), 8, 0, 9, 0,
                                          QStringLiteral("Titel\tmit Tab"),
                                          QStringLiteral("Notiz\tA\x02"))};
    const QList<Ereignis> e = lesen(Kalenderdatei::text(termine, QDateTime::currentDateTime()));
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0]["SUMMARY"].wert, QStringLiteral("Titel\tmit Tab"));
    EXPECT_EQ(e[0]["DESCRIPTION"].wert, QStringLiteral("Notiz\tA"));
}
