#include "store/Datenmodell.h"

#include <QLocale>
#include <cmath>

#include "platform/LocaleDateFormat.h"
#include "platform/LocaleNumberFormat.h"
#include "platform/Logging.h"

namespace {

using Stil = LocaleDateFormat::Stil;

// Each operation keeps its own format, made on first use (thread-safe static init) with
// the locale of that moment; no two operations share one, not even a writer and its reader.
enum class Format {
    ZeitSchreiben,
    ZeitLesen,
    DatumSchreiben,
    DatumLesen,
    DatumZeitSchreiben,
    DatumZeitLesen,
    DatumZeitLangSchreiben
};

template <Format F>
const LocaleDateFormat& kept() {
    constexpr bool zeit = F == Format::ZeitSchreiben || F == Format::ZeitLesen;
    constexpr bool datum = F == Format::DatumSchreiben || F == Format::DatumLesen;
    constexpr bool lang = F == Format::DatumZeitLangSchreiben;
    static const LocaleDateFormat f(zeit ? Stil::Keiner : (lang ? Stil::Lang : Stil::Kurz),
                                    datum ? Stil::Keiner : (lang ? Stil::Lang : Stil::Kurz));
    return f;
}

bool gueltig(const std::optional<QDateTime>& datum) { return datum && datum->isValid(); }

// Scrambler constants: masks for the first and second half of the plain bytes and for the
// check sum. Stored files depend on them; never change them.
constexpr quint8 kMaskeErsteHaelfte = 0x6B;
constexpr quint8 kMaskeZweiteHaelfte = 0xD3;
constexpr quint16 kMaskePruefsumme = 0x9E37;

qint32 vorzeichenbehaftet(char byte) { return static_cast<qint32>(static_cast<qint8>(byte)); }

char maskiert(char byte, quint8 maske) {
    return static_cast<char>(static_cast<quint8>(byte) ^ maske);
}

QString ohneRaender(const QString& text) {
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    while (anfang < ende && text.at(anfang).isSpace()) ++anfang;
    while (ende > anfang && text.at(ende - 1).isSpace()) --ende;
    return text.mid(anfang, ende - anfang);
}

}  // namespace

Datenmodell& Datenmodell::datenmodell() {
    static Datenmodell instanz;
    return instanz;
}

Datenmodell::Datenmodell()
    : currencyFormatter_(std::make_unique<LocaleNumberFormat>(LocaleNumberFormat::Stil::Waehrung)),
      decimalFormatter_(std::make_unique<LocaleNumberFormat>(LocaleNumberFormat::Stil::Dezimal)) {}

Datenmodell::~Datenmodell() = default;

// ---- Date and time texts ----

QString Datenmodell::zeitstringFromDate(const std::optional<QDateTime>& datum) {
    if (!gueltig(datum)) return QStringLiteral("");
    return kept<Format::ZeitSchreiben>().format(*datum);
}

std::optional<QDateTime> Datenmodell::dateFromZeitstring(const QString& text) {
    return kept<Format::ZeitLesen>().parse(text);
}

std::optional<QString> Datenmodell::stringFromDate(const std::optional<QDateTime>& datum) {
    if (!gueltig(datum)) return std::nullopt;
    return kept<Format::DatumSchreiben>().format(*datum);
}

std::optional<QDateTime> Datenmodell::dateFromString(const QString& text) {
    return kept<Format::DatumLesen>().parse(text);
}

std::optional<QString> Datenmodell::stringFromDateTime(const std::optional<QDateTime>& datum) {
    if (!gueltig(datum)) return std::nullopt;
    return kept<Format::DatumZeitSchreiben>().format(*datum);
}

std::optional<QDateTime> Datenmodell::dateTimeFromString(const QString& text) {
    if (auto datum = kept<Format::DatumZeitLesen>().parse(text)) return datum;
    return dateFromString(text);
}

std::optional<QString> Datenmodell::stringFromDateTimeLang(const std::optional<QDateTime>& datum) {
    if (!gueltig(datum)) return std::nullopt;
    return kept<Format::DatumZeitLangSchreiben>().format(*datum);
}

std::optional<QString> Datenmodell::stringFromDateLang(const std::optional<QDateTime>& datum) {
    if (!gueltig(datum)) return std::nullopt;
    // Follows the locale of the moment: a new format per call.
    return LocaleDateFormat(Stil::Mittel, Stil::Keiner).format(*datum);
}

// ---- Names ----

QString Datenmodell::transformationDateiname(const QString& name) {
    QString form = name;
    return form.replace(QLatin1Char('/'), QLatin1Char('_'));
}

// ---- Scrambler ----

std::optional<QByteArray> Datenmodell::absicherung(int richtung, const QByteArray& daten) {
    const qsizetype laenge = daten.size();
    if (laenge == 0) return daten;
    if (richtung != 0) {
        const qsizetype n = laenge;
        QByteArray s(n + 2, '\0');
        qint32 summe = 0;
        if (n % 2 == 1) s[n / 2 + 1] = daten[n / 2];
        for (qsizetype i = 0; i < n / 2; ++i) {
            const char a = daten[i];
            const char b = daten[n - 1 - i];
            summe += vorzeichenbehaftet(a) - vorzeichenbehaftet(b);
            s[i + 1] = maskiert(b, kMaskeZweiteHaelfte);
            s[n - i] = maskiert(a, kMaskeErsteHaelfte);
        }
        const quint16 pruefung = static_cast<quint16>(summe) ^ kMaskePruefsumme;
        s[0] = static_cast<char>(pruefung >> 8);
        s[n + 1] = static_cast<char>(pruefung & 0xFF);
        return s;
    }
    const qsizetype m = laenge;
    if (m < 2) return std::nullopt;
    QByteArray p(m - 2, '\0');
    qint32 summe = 0;
    if (m % 2 == 1) p[m / 2 - 1] = daten[m / 2];
    for (qsizetype j = 0; j <= m / 2 - 2; ++j) {
        const char x = maskiert(daten[m - 2 - j], kMaskeErsteHaelfte);
        const char y = maskiert(daten[j + 1], kMaskeZweiteHaelfte);
        summe += vorzeichenbehaftet(x) - vorzeichenbehaftet(y);
        p[j] = x;
        p[m - 3 - j] = y;
    }
    const quint16 pruefung = static_cast<quint16>(summe) ^ kMaskePruefsumme;
    if (static_cast<quint8>(daten[0]) != (pruefung >> 8) ||
        static_cast<quint8>(daten[m - 1]) != (pruefung & 0xFF))
        return std::nullopt;
    return p;
}

// ---- Amounts ----

QString Datenmodell::getCurrencyText(double betrag, bool mitWaehrung) const {
    const bool negativ = betrag < 0;  // -0 and NaN are not negative
    QString text = currencyFormatter_->format(std::fabs(betrag));
    if (!mitWaehrung) {
        const QString symbol = currencyFormatter_->waehrungssymbol();
        if (!symbol.isEmpty()) {
            if (text.endsWith(symbol))
                text.chop(symbol.size());
            else if (text.startsWith(symbol))
                text.remove(0, symbol.size());
        }
    }
    text = ohneRaender(text);
    if (negativ) text.prepend(QLatin1Char('-'));
    return text;
}

QString Datenmodell::getCurrencyText(double betrag) const { return getCurrencyText(betrag, false); }

QString Datenmodell::getCurrency() const { return currencyFormatter_->waehrungssymbol(); }

double Datenmodell::getDoubleValue(const QString& text, bool* ok) const {
    const std::optional<double> wert = decimalFormatter_->parse(text);
    if (ok) *ok = wert.has_value();
    return wert.value_or(0.0);
}

double Datenmodell::getCurrencyValue(const QString& text, bool* ok) const {
    return getDoubleValue(text, ok);
}

// ---- Active configuration ----

std::shared_ptr<Applikationskonfiguration> Datenmodell::aktiveApplikation() const {
    std::lock_guard lock(sperre_);
    return aktiveApplikation_;
}

void Datenmodell::setAktiveApplikation(std::shared_ptr<Applikationskonfiguration> applikation) {
    std::lock_guard lock(sperre_);
    std::swap(aktiveApplikation_, applikation);
}
