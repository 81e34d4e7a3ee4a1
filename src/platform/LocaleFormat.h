#pragma once

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <QLocale>
#include <QString>

// Glue between Qt's and ICU's view of texts and locales, shared by the ICU-based date and
// number formats. Only their sources include this header (it pulls in ICU).
namespace LocaleFormat {

// Texts longer than this (blanks at the ends aside) are no number and no date: far longer
// than any of them, and they never reach ICU's parsers, which are slow on long digit runs.
constexpr qsizetype kLaengsterText = 64;

// The ICU locale for a Qt locale ("C" reads as POSIX English, as ICU does for LANG=C).
icu::Locale icuLocale(const QLocale& locale);

icu::UnicodeString toIcu(const QString& text);
QString fromIcu(const icu::UnicodeString& text);

// The text with every kind of blank (tab, no-break space, narrow no-break space, ...) turned
// into a plain space and the ends trimmed: ICU writes U+00A0/U+202F, users type spaces.
QString plainBlanks(const QString& text);

}  // namespace LocaleFormat
