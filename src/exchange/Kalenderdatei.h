#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Termin;

// Calendar events as an iCalendar file (RFC 5545) for the desktop's calendar application:
// one VEVENT per appointment, each with its own UID; times in UTC, an appointment without
// start or end as an all-day event on its day. Texts are escaped and lines folded at 75
// octets without splitting a UTF-8 sequence; lines end with CRLF.
namespace Kalenderdatei {

// The date-time with the day of datum and hour and minute of zeit, seconds 0, in the
// user's time zone.
QDateTime datumSynthese(const QDate& datum, const QDateTime& zeit);

// The calendar text of the appointments; stempel is the creation time (DTSTAMP).
QByteArray text(const QList<Termin>& termine, const QDateTime& stempel);

// A TEXT value escaped: backslash, semicolon, comma and line breaks; TAB kept, other control
// characters dropped.
QString maskieren(const QString& text);
// One content line folded at 75 octets, CRLF after each part.
QByteArray falten(const QByteArray& zeile);

// Writes the calendar text of the appointments atomically as a new file in the folder
// "Termine" of the data folder. The file's path, or none with a German reason in fehler.
std::optional<QString> schreiben(const QList<Termin>& termine, const QString& datenordner,
                                 QString* fehler = nullptr);

}  // namespace Kalenderdatei
