/*
 * Reads numbers from the front of a text in a fixed form that ignores the locale, and writes them
 * with six significant digits. Both readers skip blanks, take one optional sign and stop at the
 * first character that doesn't fit, so "12abc" gives 12 and a text without digits 0. Out of range,
 * integers clamp to the nearest limit, while floating-point values become 0.
 */
#include "platform/NumberText.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace NumberText {

namespace {

// ASCII digits only, unlike QChar::isDigit; the subtraction of '0' and the casts to char rely on
// that.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

qsizetype skipBlanks(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    return i;
}

}  // namespace

qint32 intValue(QStringView text) {
    qsizetype i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate in 64 bits and stop growing once past the 32-bit range.
    qint64 value = 0;
    // One above the maximum, so "-2147483648" is still read exactly. For "99999999999" growth
    // stops at 9999999999, which fits 64 bits and then clamps to 2147483647.
    constexpr qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        if (value <= limit) value = value * 10 + (text[i].unicode() - u'0');
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (value < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

double doubleValue(QStringView text) {
    qsizetype i = skipBlanks(text);
    // The sign is kept apart because std::from_chars accepts no leading plus.
    std::string number;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool digits = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        number.push_back(static_cast<char>(text[i].unicode()));
        digits = true;
    }
    // ".5" and "5." both count; a lone "." has no digit and gives 0.
    if (i < text.size() && text[i] == u'.') {
        number.push_back('.');
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            number.push_back(static_cast<char>(text[i].unicode()));
            digits = true;
        }
    }
    if (!digits) return 0.0;
    // An exponent counts only when at least one digit follows its letter and sign.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        // Collected separately so that an incomplete exponent can be dropped: "2e3" gives 2000,
        // "2em" gives 2.
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) {
            exponent.push_back(static_cast<char>(text[j].unicode()));
            ++j;
        }
        bool exponentDigits = false;
        for (; j < text.size() && isDigit(text[j]); ++j) {
            exponent.push_back(static_cast<char>(text[j].unicode()));
            exponentDigits = true;
        }
        if (exponentDigits) number += exponent;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    // Out of range either way: too small is 0, too large spells no finite number, so no
    // number (an infinity would spread through every sum and layout it reaches).
    if (error != std::errc() || !std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

float toFloat(double value) {
    // Negated so that NaN, which fails every comparison, also becomes 0, like 1e39 and the
    // infinities.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return 0.0f;
    return static_cast<float>(value);
}

QString formatG(double value) { return QString::number(value, 'g', 6); }

QString formatGLokal(double value) {
    QString text = formatG(value);
    // Only the decimal point changes and no grouping is added: 1234.5 reads "1234,5" under a
    // German default locale.
    text.replace(u'.', QLocale().decimalPoint());
    return text;
}

}  // namespace NumberText
