/*
 * Converts locales and texts between Qt and ICU; both hold UTF-16, so texts are copied unit by
 * unit without recoding.
 */
#include "platform/LocaleFormat.h"

namespace LocaleFormat {

icu::Locale icuLocale(const QLocale& locale) {
    if (locale.language() == QLocale::C) return icu::Locale("en_US_POSIX");
    return icu::Locale(locale.name().toLatin1().constData());
}

icu::UnicodeString toIcu(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
    // The length is passed along because getBuffer() promises no terminating zero.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString plainBlanks(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (c.isSpace()) c = QLatin1Char(' ');
    return result.trimmed();
}

}  // namespace LocaleFormat
