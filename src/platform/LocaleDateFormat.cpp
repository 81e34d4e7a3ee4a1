/*
 * Wraps one ICU date format for writing and a short list of strict ones for reading. The
 * constructor asks ICU for the writer, takes its pattern, loosens that pattern for typed input and
 * compiles a reader from it; with both a date and a time it adds a second reader. Formatting uses
 * the writer alone, while parsing tries the readers in order until one consumes the whole text.
 * ICU's format objects change their inner calendar as they work, so one mutex guards all calls on
 * them after construction.
 */
#include "platform/LocaleDateFormat.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <mutex>
#include <vector>

#include "platform/LocaleFormat.h"
#include "platform/Logging.h"

namespace {

icu::DateFormat::EStyle icuStil(LocaleDateFormat::Stil stil) {
    switch (stil) {
        case LocaleDateFormat::Stil::Kurz:
            return icu::DateFormat::kShort;
        case LocaleDateFormat::Stil::Mittel:
            return icu::DateFormat::kMedium;
        case LocaleDateFormat::Stil::Lang:
            return icu::DateFormat::kLong;
        // kNone leaves that half out, so a date alone or a time alone comes from the same factory
        // call.
        case LocaleDateFormat::Stil::Keiner:
            break;
    }
    return icu::DateFormat::kNone;
}

// The cast yields null for a null format as well as for another format class, so muster() returns
// an empty text when ICU gave no writer.
QString musterVon(const icu::DateFormat* format) {
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format);
    if (!simple) return {};
    icu::UnicodeString muster;
    simple->toPattern(muster);
    return LocaleFormat::fromIcu(muster);
}

// The reading form of a pattern: two-letter numeric fields become one letter (ICU's strict
// calendar refuses "1.2.26" against "dd.MM.yy") and every blank a plain space (input is
// normalised the same way). Year and minute fields stay as they are: "yy" carries the
// two-digit year window.
QString lesemuster(const QString& muster) {
    QString ergebnis;
    bool zitat = false;
    for (qsizetype i = 0; i < muster.size();) {
        const QChar c = muster.at(i);
        if (c == QLatin1Char('\'')) {
            // A doubled quote flips the flag twice and leaves it as it was. Quotes are copied too,
            // so literal words stay literal in the reader.
            zitat = !zitat;
            ergebnis += c;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ergebnis += QLatin1Char(' ');
            ++i;
            continue;
        }
        if (zitat || !(c.isLetter() && c.unicode() < 128)) {
            ergebnis += c;
            ++i;
            continue;
        }
        // A run of one letter is one field: "dd.MM.yy" becomes "d.M.yy" and "HH:mm" becomes
        // "H:mm", while "MMM" keeps its length because it stands for a month name.
        qsizetype lauf = 1;
        while (i + lauf < muster.size() && muster.at(i + lauf) == c) ++lauf;
        const bool numerisch = QStringLiteral("dMLHhkK").contains(c);
        ergebnis += QString(numerisch && lauf == 2 ? 1 : lauf, c);
        i += lauf;
    }
    return ergebnis;
}

}  // namespace

struct LocaleDateFormat::Impl {
    mutable std::mutex sperre;
    std::unique_ptr<icu::DateFormat> schreiber;
    std::vector<std::unique_ptr<icu::SimpleDateFormat>> leser;
};

LocaleDateFormat::LocaleDateFormat(Stil datum, Stil zeit, const QLocale& locale)
    : d(std::make_unique<Impl>()) {
    const icu::Locale loc = LocaleFormat::icuLocale(locale);
    d->schreiber.reset(icu::DateFormat::createDateTimeInstance(icuStil(datum), icuStil(zeit), loc));
    if (!d->schreiber) {
        qCWarning(lcPlatform) << "LocaleDateFormat:init no ICU format for" << locale.name();
        // Without a writer there are no readers either: format() then gives "" and parse()
        // nothing.
        return;
    }
    QStringList muster{musterVon(d->schreiber.get())};
    if (datum != Stil::Keiner && zeit != Stil::Keiner) {
        // The same date and time joined by a blank instead of the locale's glue.
        std::unique_ptr<icu::DateFormat> nurDatum(
            icu::DateFormat::createDateInstance(icuStil(datum), loc));
        std::unique_ptr<icu::DateFormat> nurZeit(
            icu::DateFormat::createTimeInstance(icuStil(zeit), loc));
        if (nurDatum && nurZeit)
            muster << musterVon(nurDatum.get()) + QLatin1Char(' ') + musterVon(nurZeit.get());
    }
    for (const QString& m : muster) {
        if (m.isEmpty()) continue;
        UErrorCode status = U_ZERO_ERROR;
        auto leser = std::make_unique<icu::SimpleDateFormat>(LocaleFormat::toIcu(lesemuster(m)),
                                                             loc, status);
        // A pattern ICU rejects costs only its own reader; the others still work.
        if (U_FAILURE(status)) continue;
        // ICU's calendar is lenient by default and would turn 29.02.26 into 1 March.
        leser->setCalendarLenient(false);
        d->leser.push_back(std::move(leser));
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
LocaleDateFormat::~LocaleDateFormat() = default;

QString LocaleDateFormat::format(const QDateTime& datum) const {
    if (!datum.isValid() || !d->schreiber) return QString(QLatin1String(""));
    icu::UnicodeString text;
    {
        std::lock_guard lock(d->sperre);
        // UDate counts milliseconds since the epoch as well, so the value needs no scaling.
        d->schreiber->format(static_cast<UDate>(datum.toMSecsSinceEpoch()), text);
    }
    return LocaleFormat::fromIcu(text);
}

std::optional<QDateTime> LocaleDateFormat::parse(const QString& text) const {
    const QString eingabe = LocaleFormat::plainBlanks(text);
    // ICU's parser takes quadratic time on long digit runs; no date is that long.
    if (eingabe.isEmpty() || eingabe.size() > LocaleFormat::kLaengsterText) return std::nullopt;
    const icu::UnicodeString u = LocaleFormat::toIcu(eingabe);
    std::lock_guard lock(d->sperre);
    for (const auto& leser : d->leser) {
        icu::ParsePosition pos(0);
        const UDate datum = leser->parse(u, pos);
        // A reader may succeed on the front of the text alone, so the end position must also equal
        // the length.
        if (pos.getErrorIndex() < 0 && pos.getIndex() == u.length())
            return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(datum));
    }
    return std::nullopt;
}

QString LocaleDateFormat::muster() const {
    std::lock_guard lock(d->sperre);
    return musterVon(d->schreiber.get());
}
