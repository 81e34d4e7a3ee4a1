/*
 * Builds the text of an iCalendar file from appointments and stores it under a new name. schreiben
 * prepares the folder, picks a free name and passes the bytes from text to the atomic write. text
 * puts each content line through falten, which also adds the line end, and free texts through
 * maskieren before that.
 */
#include "exchange/Kalenderdatei.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include "model/Termin.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"

namespace Kalenderdatei {

namespace {

// The conversion must come first, since the quoted Z is a mere letter in the format: 14:05 at two
// hours ahead of UTC becomes 120500Z.
QByteArray utc(const QDateTime& zeit) {
    return zeit.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// No conversion to UTC here: a plain date has no zone, and shifting it could move the event to
// another day.
QByteArray tag(const QDate& datum) { return datum.toString(QStringLiteral("yyyyMMdd")).toLatin1(); }

}  // namespace

// Only the clock time of zeit counts, read in local time; its own date is dropped.
QDateTime datumSynthese(const QDate& datum, const QDateTime& zeit) {
    const QTime t = zeit.toLocalTime().time();
    return QDateTime(datum, QTime(t.hour(), t.minute()));
}

QString maskieren(const QString& text) {
    QString aus;
    aus.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u';' || c == u',') {
            aus += u'\\';
            aus += c;
        } else if (c == u'\r') {
            aus += QStringLiteral("\\n");
            // CR and LF together are one line break, so the LF is skipped and does not give a
            // second one.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            aus += QStringLiteral("\\n");
        } else if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f) {
            // Other control characters are not allowed in a TEXT value; TAB is.
        } else {
            aus += c;
        }
    }
    return aus;
}

// The blank that opens a continuation counts towards the 75 octets, hence 74 for the later parts:
// 200 ASCII octets are cut into 75, 74 and 51. A line of exactly 75 stays whole.
QByteArray falten(const QByteArray& zeile) {
    QByteArray aus;
    qsizetype anfang = 0;
    qsizetype grenze = 75;  // octets of the first line; later lines start with a blank
    while (zeile.size() - anfang > grenze) {
        qsizetype ende = anfang + grenze;
        // Never cut inside a UTF-8 sequence: back up to the start of a character.
        while (ende > anfang && (quint8(zeile[ende]) & 0xC0) == 0x80) --ende;
        aus += zeile.mid(anfang, ende - anfang);
        aus += "\r\n ";
        anfang = ende;
        grenze = 74;
    }
    aus += zeile.mid(anfang);
    aus += "\r\n";
    return aus;
}

QByteArray text(const QList<Termin>& termine, const QDateTime& stempel) {
    QByteArray aus;
    const auto zeile = [&aus](const QByteArray& z) { aus += falten(z); };
    zeile("BEGIN:VCALENDAR");
    zeile("VERSION:2.0");
    zeile("PRODID:-//Velmora//Velmora//DE");
    zeile("CALSCALE:GREGORIAN");
    zeile("METHOD:PUBLISH");
    for (const Termin& t : termine) {
        zeile("BEGIN:VEVENT");
        // Newly made on each call, so a calendar sees a second export of the same appointment as
        // another event, not as an update.
        zeile("UID:" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@velmora");
        zeile("DTSTAMP:" + utc(stempel));
        // One missing time is enough for an all-day event. DTEND is exclusive, so an event on 1
        // May ends on 2 May.
        if (!t.start().isValid() || !t.ende().isValid()) {
            zeile("DTSTART;VALUE=DATE:" + tag(t.datum()));
            zeile("DTEND;VALUE=DATE:" + tag(t.datum().addDays(1)));
        } else {
            const QDateTime start = datumSynthese(t.datum(), t.start());
            QDateTime ende = datumSynthese(t.datum(), t.ende());
            // Both times were put on the same day, so an end before the start means past midnight:
            // 22:00 to 02:00 ends on the next day.
            if (start > ende) ende = ende.addDays(1);
            zeile("DTSTART:" + utc(start));
            // An event of no length has no end: it ends where it starts.
            if (ende != start) zeile("DTEND:" + utc(ende));
        }
        // Escaping and UTF-8 encoding come before folding, because the fold counts the octets
        // finally written.
        zeile("SUMMARY:" + maskieren(t.titel()).toUtf8());
        if (!t.beschreibung().isEmpty())
            zeile("DESCRIPTION:" + maskieren(t.beschreibung()).toUtf8());
        zeile("END:VEVENT");
    }
    zeile("END:VCALENDAR");
    return aus;
}

std::optional<QString> schreiben(const QList<Termin>& termine, const QString& datenordner,
                                 QString* fehler) {
    const auto scheitern = [fehler](const QString& grund) -> std::optional<QString> {
        if (fehler) *fehler = grund;
        qCWarning(lcExchange) << "Kalenderdatei:schreiben" << grund;
        return std::nullopt;
    };
    if (datenordner.isEmpty())
        return scheitern(QStringLiteral("Es gibt keinen Datenordner für die Kalenderdatei."));
    const QString ordner = datenordner + QStringLiteral("/Termine");
    if (!AtomicFile::ensureFolder(ordner))
        return scheitern(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.")
                             .arg(QDir::toNativeSeparators(ordner)));
    const QDateTime jetzt = QDateTime::currentDateTime();
    const QString basis =
        ordner + QStringLiteral("/termin-") + jetzt.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString pfad = basis + QStringLiteral(".ics");
    // If the name with milliseconds is taken, -2, -3 and so on are tried, so an existing file is
    // not chosen as the target.
    for (int n = 2; QFileInfo::exists(pfad); ++n) pfad = basis + QStringLiteral("-%1.ics").arg(n);
    QString grund;
    if (!AtomicFile::write(pfad, text(termine, jetzt), false, &grund)) return scheitern(grund);
    qCInfo(lcExchange) << "Kalenderdatei:schreiben" << termine.size() << "Termine";
    return pfad;
}

}  // namespace Kalenderdatei
