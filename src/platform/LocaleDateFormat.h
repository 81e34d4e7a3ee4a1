#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <memory>
#include <optional>

// One ICU date/time format in the locale's styles, made with the locale given at
// construction (by default the user's locale, QLocale()) and kept unchanged afterwards.
// Formatting and parsing are safe from several threads at once.
//
// Parsing takes the whole text (surrounding blanks aside) or nothing: impossible dates
// (32.12.26, 29.02.26) are refused, not rolled over. Two-digit years read into ICU's
// window around today (80 years back, 20 ahead), so "26" is 2026, never 1926. A format
// with both a date and a time also reads the two joined by a blank instead of the
// locale's glue ("14.12.26 07:05" as well as "14.12.26, 07:05").
class LocaleDateFormat {
  public:
    enum class Stil { Keiner, Kurz, Mittel, Lang };

    LocaleDateFormat(Stil datum, Stil zeit, const QLocale& locale = QLocale());
    ~LocaleDateFormat();
    LocaleDateFormat(const LocaleDateFormat&) = delete;
    LocaleDateFormat& operator=(const LocaleDateFormat&) = delete;

    // "" for an invalid date.
    QString format(const QDateTime& datum) const;
    // A time without a date reads as that time on 1 January 1970 (local time); a date
    // without a time as its midnight. A text longer than any date reads as nothing.
    std::optional<QDateTime> parse(const QString& text) const;

    // The ICU pattern of the written form (for tests and diagnostics).
    QString muster() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
