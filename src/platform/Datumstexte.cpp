/*
 * Writes and reads dates and times through LocaleDateFormat objects. kept() picks the styles from
 * its template argument, builds the object on the first call and hands out the same one
 * afterwards; stringFromDateLang() alone builds one per call. The writers first ask gueltig() and
 * format only a real date, while the readers pass on what parse() gives.
 */
#include "platform/Datumstexte.h"

#include "platform/LocaleDateFormat.h"

namespace {

using Stil = LocaleDateFormat::Stil;

// Each operation keeps its own format, made on first use (thread-safe static init) with
// the locale of that moment.
enum class Format {
    ZeitSchreiben,
    ZeitLesen,
    DatumSchreiben,
    DatumLesen,
    DatumZeitSchreiben,
    DatumZeitLesen,
    DatumZeitLangSchreiben
};

// Each template argument has its own static object. The first style is for the date, the second
// for the time: ZeitLesen gives Keiner and Kurz, DatumLesen gives Kurz and Keiner,
// DatumZeitLangSchreiben gives Lang twice, and the other two give Kurz twice.
template <Format F>
const LocaleDateFormat& kept() {
    constexpr bool zeit = F == Format::ZeitSchreiben || F == Format::ZeitLesen;
    constexpr bool datum = F == Format::DatumSchreiben || F == Format::DatumLesen;
    constexpr bool lang = F == Format::DatumZeitLangSchreiben;
    static const LocaleDateFormat f(zeit ? Stil::Keiner : (lang ? Stil::Lang : Stil::Kurz),
                                    datum ? Stil::Keiner : (lang ? Stil::Lang : Stil::Kurz));
    return f;
}

// An optional that is set may still hold an invalid QDateTime; both cases count as no date.
bool gueltig(const std::optional<QDateTime>& datum) { return datum && datum->isValid(); }

}  // namespace

QString Datumstexte::zeitstringFromDate(const std::optional<QDateTime>& datum) {
    if (!gueltig(datum)) return QStringLiteral("");
    return kept<Format::ZeitSchreiben>().format(*datum);
}

std::optional<QDateTime> Datumstexte::dateFromZeitstring(const QString& text) {
    return kept<Format::ZeitLesen>().parse(text);
}

std::optional<QString> Datumstexte::stringFromDate(const std::optional<QDateTime>& datum) {
    if (!gueltig(datum)) return std::nullopt;
    return kept<Format::DatumSchreiben>().format(*datum);
}

std::optional<QDateTime> Datumstexte::dateFromString(const QString& text) {
    return kept<Format::DatumLesen>().parse(text);
}

std::optional<QString> Datumstexte::stringFromDateTime(const std::optional<QDateTime>& datum) {
    if (!gueltig(datum)) return std::nullopt;
    return kept<Format::DatumZeitSchreiben>().format(*datum);
}

std::optional<QDateTime> Datumstexte::dateTimeFromString(const QString& text) {
    // A text that does not parse as date and time gets a second try as a date alone, and only if
    // that fails too is there no result.
    if (auto datum = kept<Format::DatumZeitLesen>().parse(text)) return datum;
    return dateFromString(text);
}

std::optional<QString> Datumstexte::stringFromDateTimeLang(const std::optional<QDateTime>& datum) {
    if (!gueltig(datum)) return std::nullopt;
    return kept<Format::DatumZeitLangSchreiben>().format(*datum);
}

std::optional<QString> Datumstexte::stringFromDateLang(const std::optional<QDateTime>& datum) {
    if (!gueltig(datum)) return std::nullopt;
    // Follows the locale of the moment: a new format per call.
    return LocaleDateFormat(Stil::Mittel, Stil::Keiner).format(*datum);
}
