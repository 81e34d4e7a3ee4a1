#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Date and time texts in the user's locale. Each operation keeps one ICU format made with the
// locale of its first use; no two operations share one, not even a writer and its reader.
// Safe from any thread.
class Datumstexte {
  public:
    // Short time of day; "" for no date.
    static QString zeitstringFromDate(const std::optional<QDateTime>& datum);
    // A short time of day, read as that time on 1 January 1970.
    static std::optional<QDateTime> dateFromZeitstring(const QString& text);
    // Short date; no text for no date.
    static std::optional<QString> stringFromDate(const std::optional<QDateTime>& datum);
    // A short date, read as its midnight.
    static std::optional<QDateTime> dateFromString(const QString& text);
    // Short date and short time ("14.12.26, 07:05"); no text for no date.
    static std::optional<QString> stringFromDateTime(const std::optional<QDateTime>& datum);
    // Short date and time, with or without the locale's glue; falls back to a date alone.
    static std::optional<QDateTime> dateTimeFromString(const QString& text);
    // Long date and long time (status lines, the date-and-time placeholder).
    static std::optional<QString> stringFromDateTimeLang(const std::optional<QDateTime>& datum);
    // Medium date without time, in the locale of the moment of the call (PDF).
    static std::optional<QString> stringFromDateLang(const std::optional<QDateTime>& datum);
};
