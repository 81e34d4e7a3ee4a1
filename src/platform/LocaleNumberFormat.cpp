/*
 * Wraps one ICU number format that serves both writing and parsing under a shared mutex. The
 * constructor either obtains a format or leaves the pointer null, and the other methods check for
 * that null themselves. Input has its blanks normalised before ICU sees it, and a result counts
 * only if ICU used the whole text and the value is finite.
 */
#include "platform/LocaleNumberFormat.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <cmath>
#include <mutex>

#include "platform/LocaleFormat.h"
#include "platform/Logging.h"

struct LocaleNumberFormat::Impl {
    mutable std::mutex sperre;
    std::unique_ptr<icu::NumberFormat> format;
};

LocaleNumberFormat::LocaleNumberFormat(Stil stil, const QLocale& locale)
    : d(std::make_unique<Impl>()) {
    const icu::Locale loc = LocaleFormat::icuLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    d->format.reset(stil == Stil::Waehrung ? icu::NumberFormat::createCurrencyInstance(loc, status)
                                           : icu::NumberFormat::createInstance(loc, status));
    if (U_FAILURE(status)) {
        qCWarning(lcPlatform) << "LocaleNumberFormat:init no ICU format for" << locale.name()
                              << u_errorName(status);
        // Dropping the pointer makes null the one sign of failure that the later calls test.
        d->format.reset();
    }
}

LocaleNumberFormat::~LocaleNumberFormat() = default;

QString LocaleNumberFormat::format(double wert) const {
    // The fallback ignores the locale and keeps six significant digits: 1234567 becomes
    // "1.23457e+06".
    if (!d->format) return QString::number(wert, 'g', 6);
    icu::UnicodeString text;
    {
        std::lock_guard lock(d->sperre);
        d->format->format(wert, text);
    }
    return LocaleFormat::fromIcu(text);
}

std::optional<double> LocaleNumberFormat::parse(const QString& text) const {
    const QString eingabe = LocaleFormat::plainBlanks(text);
    // ICU's parser takes quadratic time on long digit runs; no number is that long.
    if (eingabe.isEmpty() || eingabe.size() > LocaleFormat::kLaengsterText || !d->format)
        return std::nullopt;
    const icu::UnicodeString u = LocaleFormat::toIcu(eingabe);
    icu::Formattable ergebnis;
    icu::ParsePosition pos(0);
    {
        std::lock_guard lock(d->sperre);
        d->format->parse(u, ergebnis, pos);
    }
    // ICU stops at the first character it can't use and still reports success, so "12abc" ends at
    // index 2 of 5 and is refused here.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // ICU may hand back a whole number as an integer; getDouble converts it.
    const double wert = ergebnis.getDouble(status);
    // "NaN", "∞" and "1E400" parse, but a value that is no finite number is no number.
    if (U_FAILURE(status) || !std::isfinite(wert)) return std::nullopt;
    return wert;
}

QString LocaleNumberFormat::waehrungssymbol() const {
    std::lock_guard lock(d->sperre);
    // Null for a missing format too, which then gives an empty symbol.
    const auto* dezimal = dynamic_cast<const icu::DecimalFormat*>(d->format.get());
    if (!dezimal) return {};
    return LocaleFormat::fromIcu(
        dezimal->getDecimalFormatSymbols()->getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol));
}
