#include "model/Sortierschluessel.h"

#include <unicode/ucol.h>
#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "platform/Parallelteile.h"

namespace {

using Kollator = std::unique_ptr<UCollator, decltype(&ucol_close)>;

// The collator QCollator uses for a locale, set up as it sets it up: canonical equivalents
// equal, the locale's own strength (case counts), digits one by one, punctuation counting.
// None for the C locale, where QCollator orders by the UTF-8 bytes.
Kollator kollatorOeffnen(const QByteArray& name) {
    if (name.isEmpty()) return {nullptr, &ucol_close};
    UErrorCode status = U_ZERO_ERROR;
    Kollator c(ucol_open(name.constData(), &status), &ucol_close);
    if (U_FAILURE(status)) return {nullptr, &ucol_close};
    ucol_setAttribute(c.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(c.get(), UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
    ucol_setAttribute(c.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(c.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    return c;
}

// The ICU name of a locale; none for the C locale.
QByteArray kollatorname(const QLocale& gebiet) {
    if (gebiet.language() == QLocale::C) return {};
    return gebiet.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
}

const UChar* zeichenVon(QStringView text) {
    static const char16_t leer[] = u"";
    return text.isEmpty() ? reinterpret_cast<const UChar*>(leer)
                          : reinterpret_cast<const UChar*>(text.utf16());
}

// The keys of one slice of the texts, back to back, and where each ends.
struct Teil {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> enden;
};

void schluesselMachen(const QByteArray& name, const QStringView* texte, qsizetype n, Teil& teil) {
    const Kollator c = kollatorOeffnen(name);
    teil.enden.reserve(std::size_t(n));
    teil.bytes.reserve(std::size_t(n) * 32);
    for (qsizetype i = 0; i < n; ++i) {
        const QStringView text = texte[i];
        const std::size_t anfang = teil.bytes.size();
        if (!c) {
            const QByteArray utf8 = text.toUtf8();
            teil.bytes.insert(teil.bytes.end(), utf8.cbegin(), utf8.cend());
        } else {
            const UChar* zeichen = zeichenVon(text);
            const auto laenge = int32_t(text.size());
            // A key rarely takes more than two bytes a character; a longer one is made twice.
            std::size_t platz = std::size_t(laenge) * 3 + 16;
            teil.bytes.resize(anfang + platz);
            auto noetig = std::size_t(ucol_getSortKey(c.get(), zeichen, laenge,
                                                      teil.bytes.data() + anfang, int32_t(platz)));
            if (noetig > platz) {
                teil.bytes.resize(anfang + noetig);
                noetig = std::size_t(ucol_getSortKey(c.get(), zeichen, laenge,
                                                     teil.bytes.data() + anfang, int32_t(noetig)));
            }
            // Without the closing 0: a key that is the start of another sorts first either way.
            teil.bytes.resize(anfang + (noetig > 0 ? noetig - 1 : 0));
        }
        teil.enden.push_back(teil.bytes.size());
    }
}

}  // namespace

bool Sortierschluessel::geordnet(const std::vector<QStringView>& texte, const QLocale& gebiet) {
    const QByteArray name = kollatorname(gebiet);
    if (name.isEmpty()) return false;
    const auto n = qsizetype(texte.size());
    std::atomic<bool> ungeordnet = false;
    // Each slice also compares its first text with the one before it.
    Parallelteile::bearbeiten(n, MindestteilProFaden, [&](qsizetype, qsizetype a, qsizetype b) {
        const Kollator c = kollatorOeffnen(name);
        if (!c) {
            ungeordnet = true;
            return;
        }
        for (qsizetype i = std::max<qsizetype>(a, 1); i < b && !ungeordnet; ++i) {
            const QStringView x = texte[std::size_t(i - 1)], y = texte[std::size_t(i)];
            if (ucol_strcoll(c.get(), zeichenVon(x), int32_t(x.size()), zeichenVon(y),
                             int32_t(y.size())) == UCOL_GREATER)
                ungeordnet = true;
        }
    });
    return !ungeordnet;
}

Sortierschluessel::Sortierschluessel(const std::vector<QStringView>& texte, const QLocale& gebiet) {
    const QByteArray name = kollatorname(gebiet);
    const auto n = qsizetype(texte.size());
    std::vector<Teil> teile(std::size_t(Parallelteile::anzahl(n, MindestteilProFaden)));
    Parallelteile::bearbeiten(n, MindestteilProFaden, [&](qsizetype t, qsizetype a, qsizetype b) {
        schluesselMachen(name, texte.data() + a, b - a, teile[std::size_t(t)]);
    });
    std::size_t gesamt = 0;
    for (const Teil& t : teile) gesamt += t.bytes.size();
    bytes_.reserve(gesamt);
    anfaenge_.reserve(std::size_t(n) + 1);
    anfaenge_.push_back(0);
    for (const Teil& t : teile) {
        const std::size_t versatz = bytes_.size();
        bytes_.insert(bytes_.end(), t.bytes.cbegin(), t.bytes.cend());
        for (const std::size_t ende : t.enden) anfaenge_.push_back(versatz + ende);
    }
}

int Sortierschluessel::vergleichen(qsizetype a, qsizetype b) const {
    const std::size_t a0 = anfaenge_[std::size_t(a)], a1 = anfaenge_[std::size_t(a) + 1];
    const std::size_t b0 = anfaenge_[std::size_t(b)], b1 = anfaenge_[std::size_t(b) + 1];
    const std::size_t la = a1 - a0, lb = b1 - b0;
    if (const int r = std::memcmp(bytes_.data() + a0, bytes_.data() + b0, std::min(la, lb)))
        return r;
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

std::optional<std::vector<qsizetype>> Sortierschluessel::folge() const {
    const qsizetype n = size();
    bool geordnet = true;
    for (qsizetype i = 1; i < n && geordnet; ++i) geordnet = vergleichen(i - 1, i) <= 0;
    if (geordnet) return std::nullopt;
    // The first key bytes as numbers decide most comparisons without a look into the buffer;
    // equal keys are ordered by their place, which keeps the sort stable.
    constexpr std::size_t Woerter = 3;
    struct Eintrag {
        std::uint64_t anfang[Woerter];
        qsizetype index;
    };
    const auto kleiner = [this](const Eintrag& x, const Eintrag& y) {
        for (std::size_t w = 0; w < Woerter; ++w)
            if (x.anfang[w] != y.anfang[w]) return x.anfang[w] < y.anfang[w];
        const int r = vergleichen(x.index, y.index);
        return r != 0 ? r < 0 : x.index < y.index;
    };
    std::vector<Eintrag> eintraege(static_cast<std::size_t>(n));
    // Slices are filled and sorted on threads of their own and then merged.
    const qsizetype faeden = Parallelteile::anzahl(n, MindestteilProFaden);
    const auto grenze = [&](qsizetype f) { return eintraege.begin() + n * f / faeden; };
    Parallelteile::bearbeiten(n, MindestteilProFaden, [&](qsizetype, qsizetype a, qsizetype b) {
        for (qsizetype i = a; i < b; ++i) {
            Eintrag* e = &eintraege[std::size_t(i)];
            const std::size_t a0 = anfaenge_[std::size_t(i)];
            const std::size_t l = anfaenge_[std::size_t(i) + 1] - a0;
            e->index = i;
            for (std::size_t h = 0; h < Woerter; ++h) {
                std::uint64_t wert = 0;
                for (std::size_t k = 8 * h; k < 8 * h + 8; ++k)
                    wert = (wert << 8) | (k < l ? bytes_[a0 + k] : 0);
                e->anfang[h] = wert;
            }
        }
        std::sort(eintraege.begin() + a, eintraege.begin() + b, kleiner);
    });
    for (qsizetype breite = 1; breite < faeden; breite *= 2)
        for (qsizetype f = 0; f + breite < faeden; f += 2 * breite)
            std::inplace_merge(grenze(f), grenze(f + breite),
                               grenze(std::min(f + 2 * breite, faeden)), kleiner);
    std::vector<qsizetype> ergebnis;
    ergebnis.reserve(std::size_t(n));
    for (const Eintrag& e : eintraege) ergebnis.push_back(e.index);
    return ergebnis;
}
