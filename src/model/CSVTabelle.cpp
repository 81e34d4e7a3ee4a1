#include "model/CSVTabelle.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Logging.h"

namespace {

constexpr char16_t Quote = u'"';

inline bool istZeilenende(char16_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

const char* icuName(quint32 codierung) {
    switch (codierung) {
        case CSVTabelle::CodierungMacRoman:
            return "macintosh";
        case CSVTabelle::CodierungDOSLatin1:
            return "ibm-850";
        case CSVTabelle::CodierungUTF8:
            return "UTF-8";
        case CSVTabelle::CodierungISOLatin9:
            return "iso-8859-15";
        default:
            return nullptr;
    }
}

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter oeffnen(quint32 codierung) {
    const char* name = icuName(codierung);
    if (!name) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    Converter conv(ucnv_open(name, &status));
    if (U_FAILURE(status)) return nullptr;
    return conv;
}

// Which counters of the encoding guess a byte raises (ä Ä ö Ö ü Ü ß in each encoding;
// for UTF-8 the second byte after C3). The Mac Roman and DOS "ß" are counted apart: they
// are "§" and "á" in ISO 8859-15.
enum : unsigned char {
    ZaehltISOLatin9 = 1,
    ZaehltMacRoman = 2,
    ZaehltDOSLatin1 = 4,
    ZaehltUTF8 = 8,
    ZaehltMacRomanSz = 16,
    ZaehltDOSLatin1Sz = 32,
};

constexpr std::array<unsigned char, 256> UmlautBytes = [] {
    std::array<unsigned char, 256> t{};
    for (unsigned char b : {0xE4, 0xC4, 0xF6, 0xD6, 0xFC, 0xDC, 0xDF}) t[b] |= ZaehltISOLatin9;
    for (unsigned char b : {0x8A, 0x80, 0x9A, 0x85, 0x9F, 0x86}) t[b] |= ZaehltMacRoman;
    t[0xA7] |= ZaehltMacRomanSz;
    for (unsigned char b : {0x84, 0x8E, 0x94, 0x99, 0x81, 0x9A}) t[b] |= ZaehltDOSLatin1;
    t[0xE1] |= ZaehltDOSLatin1Sz;
    for (unsigned char b : {0xA4, 0x84, 0xB6, 0x96, 0xBC, 0x9C, 0x9F}) t[b] |= ZaehltUTF8;
    return t;
}();

// The 8-bit encodings map every byte to one UTF-16 unit; a table per encoding, taken
// once from ICU, decodes far faster than a converter call.
using Bytetabelle = std::array<char16_t, 256>;

std::optional<Bytetabelle> bytetabelleErzeugen(quint32 codierung) {
    std::optional<Bytetabelle> t;
    Converter conv = oeffnen(codierung);
    if (!conv) return t;
    char bytes[256];
    for (int i = 0; i < 256; ++i) bytes[i] = char(i);
    UChar units[512];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const int32_t n = ucnv_toUChars(conv.get(), units, 512, bytes, 256, &status);
    if (U_FAILURE(status) || n != 256) return t;
    t.emplace();
    std::copy(units, units + 256, t->begin());
    return t;
}

// Room for the rows and cells of a file of the given size, judged from the line ends and
// separators in the first 64 KiB of its bytes.
struct Schaetzung {
    qsizetype zeilen = 0;
    qsizetype zellen = 0;
};

Schaetzung schaetzung(QByteArrayView data, qint64 groesse, char16_t trenner) {
    const QByteArrayView probe = data.first(std::min<qsizetype>(data.size(), 64 * 1024));
    if (probe.isEmpty()) return {};
    qsizetype lf = 0, cr = 0, getrennt = 0;
    for (const char c : probe) {
        lf += c == '\n';
        cr += c == '\r';
        getrennt += trenner < 0x80 && c == char(trenner);
    }
    const qsizetype zeilen = std::max(lf, cr) + 1;
    const auto hochrechnen = [&](qsizetype n) {
        const double jeByte = double(n) / double(probe.size());
        return qsizetype(std::min(jeByte * double(groesse) * 1.05 + 16, double(groesse) + 16));
    };
    return {hochrechnen(zeilen), hochrechnen(zeilen + getrennt)};
}

// A character of an 8-bit encoding as UTF-8: its bytes (padded) and how many.
struct Utf8Zeichen {
    char bytes[4];
    qsizetype laenge;
};

std::array<Utf8Zeichen, 256> utf8Tabelle(const Bytetabelle& zeichen) {
    std::array<Utf8Zeichen, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const QByteArray u = QString(QChar(zeichen[b])).toUtf8();
        std::copy_n(u.constData(), u.size(), t[b].bytes);
        t[b].laenge = u.size();
    }
    return t;
}

// Each table is taken from ICU when first needed (a UTF-8 file needs none of them).
template <quint32 Codierung>
const Bytetabelle* bytetabelleFuer() {
    static const auto t = bytetabelleErzeugen(Codierung);
    return t ? &*t : nullptr;
}

const Bytetabelle* bytetabelle(quint32 codierung) {
    switch (codierung) {
        case CSVTabelle::CodierungMacRoman:
            return bytetabelleFuer<CSVTabelle::CodierungMacRoman>();
        case CSVTabelle::CodierungDOSLatin1:
            return bytetabelleFuer<CSVTabelle::CodierungDOSLatin1>();
        case CSVTabelle::CodierungISOLatin9:
            return bytetabelleFuer<CSVTabelle::CodierungISOLatin9>();
        default:
            return nullptr;
    }
}

// The way back: the byte of each character an 8-bit encoding holds, -1 for the others.
using Rueckwaertstabelle = std::array<qint16, 0x10000>;

std::unique_ptr<Rueckwaertstabelle> rueckwaertstabelleErzeugen(const Bytetabelle* zeichen) {
    if (!zeichen) return nullptr;
    auto t = std::make_unique<Rueckwaertstabelle>();
    t->fill(-1);
    // From the top, so that a character two bytes decode to is written as the lower one.
    for (int b = 255; b >= 0; --b) (*t)[(*zeichen)[b]] = qint16(b);
    return t;
}

template <quint32 Codierung>
const Rueckwaertstabelle* rueckwaertstabelleFuer() {
    static const auto t = rueckwaertstabelleErzeugen(bytetabelleFuer<Codierung>());
    return t.get();
}

const Rueckwaertstabelle* rueckwaertstabelle(quint32 codierung) {
    switch (codierung) {
        case CSVTabelle::CodierungMacRoman:
            return rueckwaertstabelleFuer<CSVTabelle::CodierungMacRoman>();
        case CSVTabelle::CodierungDOSLatin1:
            return rueckwaertstabelleFuer<CSVTabelle::CodierungDOSLatin1>();
        case CSVTabelle::CodierungISOLatin9:
            return rueckwaertstabelleFuer<CSVTabelle::CodierungISOLatin9>();
        default:
            return nullptr;
    }
}

// The plain form of a typographic character, for encodings that cannot hold it: quotes,
// dashes, the ellipsis and the common fractions. Empty for any other character.
QLatin1StringView schlichteForm(char16_t c) {
    switch (c) {
        case 0x201E:  // „
        case 0x201C:  // “
        case 0x201D:  // ”
        case 0x201F:  // ‟
        case 0x00AB:  // «
        case 0x00BB:  // »
            return QLatin1StringView("\"");
        case 0x201A:  // ‚
        case 0x2018:  // ‘
        case 0x2019:  // ’
        case 0x201B:  // ‛
        case 0x2039:  // ‹
        case 0x203A:  // ›
            return QLatin1StringView("'");
        case 0x2010:  // hyphen
        case 0x2011:  // non-breaking hyphen
        case 0x2012:  // figure dash
        case 0x2013:  // –
        case 0x2014:  // —
        case 0x2015:  // horizontal bar
        case 0x2212:  // minus sign
            return QLatin1StringView("-");
        case 0x2026:  // …
            return QLatin1StringView("...");
        case 0x00BC:
            return QLatin1StringView("1/4");
        case 0x00BD:
            return QLatin1StringView("1/2");
        case 0x00BE:
            return QLatin1StringView("3/4");
        case 0x2153:
            return QLatin1StringView("1/3");
        case 0x2154:
            return QLatin1StringView("2/3");
        case 0x215B:
            return QLatin1StringView("1/8");
        case 0x215C:
            return QLatin1StringView("3/8");
        case 0x215D:
            return QLatin1StringView("5/8");
        case 0x215E:
            return QLatin1StringView("7/8");
        default:
            return QLatin1StringView();
    }
}

bool istBruch(char16_t c) { return (c >= 0x00BC && c <= 0x00BE) || (c >= 0x2153 && c <= 0x215E); }

// The text with the characters the encoding lacks in their plain forms where they have
// one ("3½" becomes "3 1/2", not "31/2").
QString schlichteFormen(QStringView text, const Rueckwaertstabelle& bytes) {
    const char16_t* t = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (bytes[t[i]] >= 0 || schlichteForm(t[i]).isEmpty())) ++i;
    if (i == n) return text.toString();
    QString ergebnis = text.first(i).toString();
    for (; i < n; ++i) {
        const char16_t c = t[i];
        const QLatin1StringView schlicht = bytes[c] >= 0 ? QLatin1StringView() : schlichteForm(c);
        if (schlicht.isEmpty()) {
            ergebnis += QChar(c);
            continue;
        }
        if (istBruch(c) && i > 0 && t[i - 1] >= u'0' && t[i - 1] <= u'9')
            ergebnis += QLatin1Char(' ');
        ergebnis += schlicht;
    }
    return ergebnis;
}

// Text in an 8-bit encoding: plain forms first, then any character the encoding still
// lacks as "?", noted in ersetzt, each once.
QByteArray achtbitCodieren(QStringView roh, const Rueckwaertstabelle& bytes, QString* ersetzt) {
    const QString text = schlichteFormen(roh, bytes);
    QByteArray ergebnis;
    ergebnis.reserve(text.size());
    const char16_t* t = QStringView(text).utf16();
    const qsizetype n = text.size();
    const char fragezeichen = char(bytes[u'?']);
    QSet<char32_t> gesehen;
    if (ersetzt)
        for (const char32_t u : ersetzt->toUcs4()) gesehen.insert(u);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i];
        if (const qint16 b = bytes[c]; b >= 0) {
            ergebnis += char(b);
            continue;
        }
        // A pair of surrogates is one character and one "?".
        const qsizetype laenge =
            QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(t[i + 1]) ? 2 : 1;
        const char32_t zeichen = laenge == 2 ? QChar::surrogateToUcs4(c, t[i + 1]) : char32_t(c);
        if (ersetzt && !gesehen.contains(zeichen)) {
            gesehen.insert(zeichen);
            *ersetzt += QStringView(t + i, laenge);
        }
        ergebnis += fragezeichen;
        i += laenge - 1;
    }
    return ergebnis;
}

}  // namespace

CSVTabelle::CSVTabelle() : spaltentrenner_(QStringLiteral(";")) {}

void CSVTabelle::inListe() const {
    if (alsListe_) return;
    liste_ = speicher_.zeilen();
    speicher_.clear();
    alsListe_ = true;
}

void CSVTabelle::inSpeicher() const {
    if (!alsListe_) return;
    speicher_ = Zeilenspeicher(liste_);
    liste_.clear();
    alsListe_ = false;
}

QList<QStringList>& CSVTabelle::zeilen() {
    inListe();
    return liste_;
}

const QList<QStringList>& CSVTabelle::zeilen() const {
    inListe();
    return liste_;
}

Zeilenspeicher& CSVTabelle::speicher() {
    inSpeicher();
    return speicher_;
}

const Zeilenspeicher& CSVTabelle::speicher() const {
    inSpeicher();
    return speicher_;
}

qsizetype CSVTabelle::anzahl() const { return alsListe_ ? liste_.size() : speicher_.size(); }

void CSVTabelle::leeren() {
    liste_.clear();
    speicher_.clear();
    alsListe_ = false;
}

const QHash<quint32, QString>& CSVTabelle::zeichensatzcodierungen() {
    // A function-local static is built once, also when two threads ask at once.
    static const QHash<quint32, QString> tabelle{
        {CodierungMacRoman, QStringLiteral("Mac Roman")},
        {CodierungDOSLatin1, QStringLiteral("DOS Latin 1 (Code page 850, Multilingual)")},
        {CodierungUTF8, QStringLiteral("Unicode/UTF 8")},
        {CodierungISOLatin9, QStringLiteral("ISO Latin 1 (ISO 8859-1)")},
    };
    return tabelle;
}

quint32 CSVTabelle::zeichensatzcodierung(const QByteArray& data) {
    Codierungszaehler zaehler;
    zaehler.zaehlen(data);
    return zaehler.ergebnis();
}

void CSVTabelle::Codierungszaehler::zaehlen(QByteArrayView data) {
    // The first three bytes decide whether there is a byte-order mark.
    if (kopf_.size() < 3) kopf_ += data.first(std::min<qsizetype>(3 - kopf_.size(), data.size()));
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII count for nothing; skip them up to eight bytes at a time.
        if (i + 8 <= n) {
            quint64 wort;
            std::memcpy(&wort, b + i, 8);
            const quint64 hoch = wort & 0x8080808080808080ULL;
            const int ascii = hoch ? std::countr_zero(hoch) / 8 : 8;
            if (ascii > 0) {
                const quint64 maske = ascii == 8 ? ~0ULL : (1ULL << (8 * ascii)) - 1;
                // A zero byte among them (the borrow only runs upwards from one).
                if (((wort - 0x0101010101010101ULL) & 0x8080808080808080ULL & maske) != 0)
                    nul_ = true;
                // ASCII in the middle of a multi-byte sequence.
                if (utf8Offen_ > 0) utf8Gueltig_ = false;
                i += ascii;
                vorher_ = b[i - 1];
                continue;
            }
        }
        if (b[i] == 0) nul_ = true;
        if (b[i] >= 0x80 && b[i] <= 0x9F) bytes80bis9F_ = true;
        if (utf8Gueltig_) utf8Pruefen(b[i]);
        const unsigned char flags = UmlautBytes[b[i]];
        if (flags) {
            nISOLatin9_ += (flags & ZaehltISOLatin9) != 0;
            nMacRoman_ += (flags & ZaehltMacRoman) != 0;
            nDOSLatin1_ += (flags & ZaehltDOSLatin1) != 0;
            nMacRomanSz_ += (flags & ZaehltMacRomanSz) != 0;
            nDOSLatin1Sz_ += (flags & ZaehltDOSLatin1Sz) != 0;
            nUTF8_ += (flags & ZaehltUTF8) != 0 && vorher_ == 0xC3;
        }
        vorher_ = b[i];
        ++i;
    }
}

// Well-formed UTF-8 as the decoder demands it: no overlong forms, no surrogates, nothing
// above U+10FFFF.
void CSVTabelle::Codierungszaehler::utf8Pruefen(unsigned char b) {
    if (utf8Offen_ > 0) {
        if (b < utf8Min_ || b > utf8Max_) {
            utf8Gueltig_ = false;
            return;
        }
        --utf8Offen_;
        utf8Min_ = 0x80;
        utf8Max_ = 0xBF;
        return;
    }
    if (b < 0x80) return;
    utf8Mehrbyte_ = true;
    if (b >= 0xC2 && b <= 0xDF) {
        utf8Offen_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        utf8Offen_ = 2;
        if (b == 0xE0) utf8Min_ = 0xA0;
        if (b == 0xED) utf8Max_ = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        utf8Offen_ = 3;
        if (b == 0xF0) utf8Min_ = 0x90;
        if (b == 0xF4) utf8Max_ = 0x8F;
    } else {
        utf8Gueltig_ = false;
    }
}

quint32 CSVTabelle::Codierungszaehler::ergebnis() const {
    // A byte-order mark says UTF-8 outright.
    if (kopf_ == "\xEF\xBB\xBF") return CodierungUTF8;
    // The tables this program writes in 8 bits are ISO 8859-15, whose text never holds the
    // bytes 80-9F; Mac Roman and code page 850 keep their umlauts and most accented letters
    // there. Without such a byte the file may be ours, and its "§" (A7) and "á" (E1) must
    // not be taken for a Mac Roman or DOS "ß": such a file is read as ISO 8859-15.
    const qint64 nMacRoman = nMacRoman_ + (bytes80bis9F_ ? nMacRomanSz_ : 0);
    const qint64 nDOSLatin1 = nDOSLatin1_ + (bytes80bis9F_ ? nDOSLatin1Sz_ : 0);
    if (nMacRoman > 0 || nDOSLatin1 > 0 || nUTF8_ > 0) {
        qCInfo(lcModel).noquote()
            << QStringLiteral(
                   "CSVTabelle:zeichensatzcodierung nISOLatin9=%1, nMacRoman=%2, nDOSLatin1=%3, "
                   "nUTF8=%4")
                   .arg(nISOLatin9_)
                   .arg(nMacRoman)
                   .arg(nDOSLatin1)
                   .arg(nUTF8_);
    }
    // 8-bit German text is practically never valid UTF-8; letters beyond the umlauts
    // ("José", "Łukasz") and a lone "ß" would otherwise be read in an 8-bit encoding.
    if (utf8Gueltig_ && utf8Mehrbyte_ && utf8Offen_ == 0) return CodierungUTF8;
    if (nMacRoman > nISOLatin9_ && nMacRoman > nDOSLatin1 && nMacRoman > nUTF8_)
        return CodierungMacRoman;
    if (nDOSLatin1 > nISOLatin9_ && nDOSLatin1 > nMacRoman && nDOSLatin1 > nUTF8_)
        return CodierungDOSLatin1;
    if (nUTF8_ > nISOLatin9_ && nUTF8_ > nMacRoman && nUTF8_ > nDOSLatin1) return CodierungUTF8;
    return CodierungISOLatin9;
}

std::optional<QString> CSVTabelle::decodieren(QByteArrayView data, quint32 codierung,
                                              bool bomUeberspringen) {
    if (const Bytetabelle* tabelle = bytetabelle(codierung)) {
        QString text(data.size(), Qt::Uninitialized);
        auto* ziel = reinterpret_cast<char16_t*>(text.data());
        const auto* quelle = reinterpret_cast<const unsigned char*>(data.data());
        for (qsizetype i = 0; i < data.size(); ++i) ziel[i] = (*tabelle)[quelle[i]];
        return text;
    }
    if (codierung != CodierungUTF8) return std::nullopt;
    // Qt's decoder gives the same text as ICU's and is several times faster on long
    // ASCII runs; it flags every invalid sequence and drops a leading byte-order mark.
    QStringDecoder::Flags flags = QStringDecoder::Flag::Stateless;
    if (!bomUeberspringen) flags |= QStringDecoder::Flag::ConvertInitialBom;
    QStringDecoder decoder(QStringDecoder::Utf8, flags);
    QString text = decoder.decode(data);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

std::optional<QByteArray> CSVTabelle::codieren(QStringView text, quint32 codierung,
                                               QString* ersetzt) {
    if (const Rueckwaertstabelle* bytes = rueckwaertstabelle(codierung))
        return achtbitCodieren(text, *bytes, ersetzt);
    if (codierung != CodierungUTF8) return std::nullopt;
    Converter conv = oeffnen(codierung);
    if (!conv) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(conv.get(), "?", 1, &status);
    status = U_ZERO_ERROR;
    const auto* quelle = reinterpret_cast<const UChar*>(text.utf16());
    const qsizetype laenge = text.size();
    QByteArray bytes(laenge * ucnv_getMaxCharSize(conv.get()) + 8, Qt::Uninitialized);
    const int32_t n = ucnv_fromUChars(conv.get(), bytes.data(), int32_t(bytes.size()), quelle,
                                      int32_t(laenge), &status);
    if (U_FAILURE(status)) return std::nullopt;
    bytes.truncate(n);
    return bytes;
}

namespace {

// What the row scanner looks for.
enum Klasse : unsigned char {
    Gewoehnlich,
    Trenner,
    Anfuehrung,
    Zeilenende,
    Mehrbyte,  // a UTF-8 lead byte that may begin a line end (U+0085, U+2028, U+2029)
};

using Klassentabelle = std::array<unsigned char, 256>;

Klasse klasseVon(char16_t c, char16_t trenner) {
    if (istZeilenende(c)) return Zeilenende;
    if (c == trenner) return Trenner;
    if (c == Quote) return Anfuehrung;
    return Gewoehnlich;
}

// Each source gives the scanner the class and length of the character at a position,
// skips ordinary characters, finds the next quote and cuts a field [start, ende) out,
// unquoted, as text.

// In a quoted cell (its enclosing quotes already taken off) every pair of quotes inside
// becomes one, from the left without overlap, in place. Gives the new end.
template <typename Zeichen>
Zeichen* anfuehrungenAufloesen(Zeichen* anfang, Zeichen* ende, bool quotiert) {
    if (!quotiert) return ende;
    Zeichen* ziel = std::find(anfang, ende, Zeichen(Quote));
    for (Zeichen* p = ziel; p < ende; ++p) {
        *ziel++ = *p;
        if (*p == Quote && p + 1 < ende && p[1] == Quote) ++p;
    }
    return ziel;
}

// Text already decoded (pasted rows, and separators a byte source cannot look for).
struct Textquelle {
    QStringView text;
    char16_t trenner;

    qsizetype groesse() const { return text.size(); }
    qsizetype gewoehnlicheUeberspringen(qsizetype i) const {
        const char16_t* t = text.utf16();
        while (i < text.size() && klasseVon(t[i], trenner) == Gewoehnlich) ++i;
        return i;
    }
    Klasse klasse(qsizetype i, qsizetype& laenge) const {
        laenge = 1;
        return klasseVon(text.utf16()[i], trenner);
    }
    bool istAnfuehrung(qsizetype i) const { return text.utf16()[i] == Quote; }
    qsizetype naechsteAnfuehrung(qsizetype i) const {
        const qsizetype f = text.indexOf(QChar(Quote), i);
        return f < 0 ? text.size() : f;
    }
    void feldAnfuegen(Zeilenspeicher& ziel, qsizetype start, qsizetype ende) const {
        const bool quotiert = start < ende && istAnfuehrung(start);
        if (quotiert) ++start;
        if (start < ende && istAnfuehrung(ende - 1)) --ende;
        const QStringView feld = text.sliced(start, std::max<qsizetype>(ende - start, 0));
        if (!quotiert || !feld.contains(QChar(Quote))) return ziel.zelleAnfuegen(feld);
        QString kopie = feld.toString();
        kopie.truncate(anfuehrungenAufloesen(kopie.data(), kopie.data() + kopie.size(), true) -
                       kopie.data());
        ziel.zelleAnfuegen(kopie);
    }
};

// Bytes read in place, classified byte by byte.
struct Bytequelle {
    const unsigned char* p;
    qsizetype n;
    Klassentabelle klassen{};

    explicit Bytequelle(QByteArrayView data)
        : p(reinterpret_cast<const unsigned char*>(data.data())), n(data.size()) {}

    qsizetype groesse() const { return n; }
    qsizetype gewoehnlicheUeberspringen(qsizetype i) const {
        while (i < n && klassen[p[i]] == Gewoehnlich) ++i;
        return i;
    }
};

// Well-formed UTF-8 bytes. The quote, the separator and the line ends U+000A to U+000D
// are single bytes that never occur inside a multi-byte sequence.
struct Utf8Quelle : Bytequelle {
    Utf8Quelle(QByteArrayView data, char trenner) : Bytequelle(data) {
        for (int c = 0x0A; c <= 0x0D; ++c) klassen[c] = Zeilenende;
        klassen[0xC2] = klassen[0xE2] = Mehrbyte;
        if (klassen[uchar(trenner)] == Gewoehnlich) klassen[uchar(trenner)] = Trenner;
        if (klassen['"'] == Gewoehnlich) klassen['"'] = Anfuehrung;
    }

    Klasse klasse(qsizetype i, qsizetype& laenge) const {
        laenge = 1;
        const auto k = Klasse(klassen[p[i]]);
        if (k != Mehrbyte) return k;
        if (p[i] == 0xC2 && i + 1 < n && p[i + 1] == 0x85) {
            laenge = 2;
            return Zeilenende;
        }
        if (p[i] == 0xE2 && i + 2 < n && p[i + 1] == 0x80 &&
            (p[i + 2] == 0xA8 || p[i + 2] == 0xA9)) {
            laenge = 3;
            return Zeilenende;
        }
        return Gewoehnlich;
    }
    bool istAnfuehrung(qsizetype i) const { return p[i] == '"'; }
    qsizetype naechsteAnfuehrung(qsizetype i) const {
        const void* f = std::memchr(p + i, '"', size_t(n - i));
        return f ? static_cast<const unsigned char*>(f) - p : n;
    }
    void feldAnfuegen(Zeilenspeicher& ziel, qsizetype start, qsizetype ende) const {
        const bool quotiert = start < ende && p[start] == '"';
        if (quotiert) ++start;
        if (start < ende && p[ende - 1] == '"') --ende;
        const qsizetype n = std::max<qsizetype>(ende - start, 0);
        // Well-formed UTF-8 already: the bytes go into the table as they are.
        char* z = ziel.platz(n);
        std::memcpy(z, p + start, size_t(n));
        ziel.zelleSchliessen(anfuehrungenAufloesen(z, z + n, quotiert));
    }
};

// Bytes of an 8-bit encoding: one character per byte, through the encoding's table.
struct Achtbitquelle : Bytequelle {
    const Bytetabelle& zeichen;

    Achtbitquelle(QByteArrayView data, const Bytetabelle& tabelle,
                  const std::array<Utf8Zeichen, 256>& alsUtf8, char16_t trenner)
        : Bytequelle(data), zeichen(tabelle), utf8(alsUtf8) {
        for (int b = 0; b < 256; ++b) klassen[b] = klasseVon(zeichen[b], trenner);
    }

    Klasse klasse(qsizetype i, qsizetype& laenge) const {
        laenge = 1;
        return Klasse(klassen[p[i]]);
    }
    bool istAnfuehrung(qsizetype i) const { return zeichen[p[i]] == Quote; }
    qsizetype naechsteAnfuehrung(qsizetype i) const {
        while (i < n && zeichen[p[i]] != Quote) ++i;
        return i;
    }
    void feldAnfuegen(Zeilenspeicher& ziel, qsizetype start, qsizetype ende) const {
        const bool quotiert = start < ende && istAnfuehrung(start);
        if (quotiert) ++start;
        if (start < ende && istAnfuehrung(ende - 1)) --ende;
        const qsizetype n = std::max<qsizetype>(ende - start, 0);
        // Each byte's character as UTF-8, from the table made for the encoding.
        char* anfang = ziel.platz(3 * n);
        char* z = anfang;
        for (qsizetype i = start; i < ende; ++i) {
            const Utf8Zeichen& u = utf8[p[i]];
            std::memcpy(z, u.bytes, 4);
            z += u.laenge;
        }
        ziel.zelleSchliessen(anfuehrungenAufloesen(anfang, z, quotiert));
    }
    const std::array<Utf8Zeichen, 256>& utf8;
};

}  // namespace

bool CSVTabelle::ladenAusPfad(const QString& pfad) { return dateiLaden(pfad, Vorgabe{}); }

bool CSVTabelle::ladenWieGeschrieben(const QString& pfad, quint32 codierung) {
    return dateiLaden(pfad, Vorgabe{codierung, true});
}

bool CSVTabelle::ladenWieGeschrieben(const QString& pfad, const std::optional<QByteArray>& data,
                                     quint32 codierung) {
    return bytesLaden(pfad, data, Vorgabe{codierung, true});
}

bool CSVTabelle::ladenAusPfad(const QString& pfad, const std::optional<QByteArray>& data) {
    return bytesLaden(pfad, data, Vorgabe{});
}

bool CSVTabelle::ladenAusPfad(const QString& pfad, const std::optional<QByteArray>& data,
                              quint32 codierung) {
    return bytesLaden(pfad, data, Vorgabe{codierung, false});
}

std::optional<quint32> CSVTabelle::lesecodierung(const QString& pfad,
                                                 const Codierungszaehler& zaehler,
                                                 Vorgabe vorgabe) {
    // No encoding puts a NUL byte into text: a table holding one is damaged (zero-filled
    // after a crash, or not a table at all), and must not be read as rows and saved back.
    if (zaehler.enthaeltNul()) return std::nullopt;
    const auto lesbar = [&](quint32 c) { return c != CodierungUTF8 || zaehler.utf8Gueltig(); };
    if (vorgabe.codierung && lesbar(*vorgabe.codierung)) return vorgabe.codierung;
    if (vorgabe.codierung && !vorgabe.sonstErkennen) return std::nullopt;
    const quint32 erkannt = zaehler.ergebnis();
    if (!lesbar(erkannt)) return std::nullopt;
    // Bytes the program cannot have written in that encoding: the file changed in a way its
    // identity does not show (or the record was edited), and is read as one from elsewhere.
    if (vorgabe.codierung && !pfad.isEmpty())
        qCInfo(lcModel).noquote()
            << QStringLiteral(
                   "CSVTabelle:ladenAusPfad nicht in der geschriebenen Codierung %1 "
                   "lesbar, erkannt %2: %3")
                   .arg(*vorgabe.codierung)
                   .arg(erkannt)
                   .arg(pfad);
    return erkannt;
}

bool CSVTabelle::dateiLaden(const QString& pfad, Vorgabe vorgabe) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return ladenFehler(pfad);
    if (datei.size() <= Blockgroesse) {
        const QByteArray data = datei.readAll();
        if (datei.error() != QFileDevice::NoError) return ladenFehler(pfad);
        return bytesLaden(pfad, std::optional<QByteArray>(data), vorgabe);
    }
    // A large file is read block by block, twice (encoding, then rows), and never held
    // whole in memory.
    QByteArray block(Blockgroesse, Qt::Uninitialized);
    Codierungszaehler zaehler;
    qint64 gelesen = 0;
    while ((gelesen = datei.read(block.data(), block.size())) > 0)
        zaehler.zaehlen(QByteArrayView(block.constData(), gelesen));
    if (gelesen < 0 || !datei.seek(0)) return ladenFehler(pfad);
    const std::optional<quint32> codierung = lesecodierung(pfad, zaehler, vorgabe);
    if (!codierung) return ladenFehler(pfad);
    return ladenAusBytes(pfad, QByteArrayView(), *codierung, &datei);
}

bool CSVTabelle::bytesLaden(const QString& pfad, const std::optional<QByteArray>& data,
                            Vorgabe vorgabe) {
    if (!data) return ladenFehler(pfad);
    // In a given 8-bit encoding every byte but NUL is a character: no counting needed.
    if (vorgabe.codierung && *vorgabe.codierung != CodierungUTF8) {
        if (data->contains('\0')) return ladenFehler(pfad);
        return ladenAusBytes(pfad, *data, *vorgabe.codierung);
    }
    // One pass over the bytes tells the encoding, and whether they hold NUL or are
    // well-formed UTF-8.
    Codierungszaehler zaehler;
    zaehler.zaehlen(*data);
    const std::optional<quint32> codierung = lesecodierung(pfad, zaehler, vorgabe);
    if (!codierung) return ladenFehler(pfad);
    return ladenAusBytes(pfad, *data, *codierung);
}

bool CSVTabelle::ladenFehler(const QString& pfad) {
    leeren();
    if (!pfad.isEmpty())
        qCWarning(lcModel).noquote()
            << QStringLiteral("CSVTabelle:ladenAusPfad CSV laden Fehler: %1").arg(pfad);
    return false;
}

bool CSVTabelle::ladenAusBytes(const QString& pfad, QByteArrayView data, quint32 codierung,
                               QFile* weitere) {
    const Bytetabelle* tabelle = bytetabelle(codierung);
    if (!tabelle && codierung != CodierungUTF8) return ladenFehler(pfad);
    leeren();
    if (spaltentrenner_.isEmpty()) spaltentrenner_ = QStringLiteral(";");
    const char16_t trenner = spaltentrenner_.at(0).unicode();
    const QByteArrayView bom("\xEF\xBB\xBF");

    if (!tabelle && trenner >= 0x80) {
        // A separator beyond ASCII is several bytes in UTF-8: look for it in the text.
        QByteArray alles;
        if (weitere) {
            alles = weitere->readAll();
            if (weitere->error() != QFileDevice::NoError) return ladenFehler(pfad);
            data = alles;
        }
        if (data.startsWith(bom)) data = data.sliced(bom.size());
        const QString text = Zeilenspeicher::alsText(QUtf8StringView(data));
        zerlegen(Textquelle{text, trenner}, true);
        ladenProtokollieren(pfad);
        return true;
    }

    Zeilenspeicher& ziel = speicher();
    const std::array<Utf8Zeichen, 256> alsUtf8 =
        tabelle ? utf8Tabelle(*tabelle) : std::array<Utf8Zeichen, 256>{};
    const auto fensterZerlegen = [&](QByteArrayView fenster, bool letztes) {
        if (tabelle) return zerlegen(Achtbitquelle(fenster, *tabelle, alsUtf8, trenner), letztes);
        return zerlegen(Utf8Quelle(fenster, char(trenner)), letztes);
    };
    const auto anfangen = [&](QByteArrayView& fenster, qint64 groesse) {
        if (!tabelle && fenster.startsWith(bom)) fenster = fenster.sliced(bom.size());
        // German text in UTF-8 takes about the bytes of its file in any of the encodings;
        // the rows and cells are judged from the beginning of the file. Growing by steps
        // would leave the memory of every smaller step behind.
        ziel.reservieren(qsizetype(groesse));
        const Schaetzung s = schaetzung(fenster, groesse, trenner);
        ziel.zellenReservieren(s.zellen, s.zeilen);
    };

    if (!weitere) {
        anfangen(data, data.size());
        fensterZerlegen(data, true);
    } else {
        // Window by window; the unfinished last row of a window begins the next one.
        QByteArray puffer;
        qsizetype behalten = 0;
        bool erstes = true;
        for (;;) {
            const qsizetype neu = std::max(Blockgroesse, behalten);
            if (puffer.size() < behalten + neu) puffer.resize(behalten + neu);
            const qint64 gelesen = weitere->read(puffer.data() + behalten, neu);
            if (gelesen < 0) return ladenFehler(pfad);
            QByteArrayView fenster(puffer.constData(), behalten + gelesen);
            if (erstes) anfangen(fenster, weitere->size());
            erstes = false;
            if (gelesen == 0) {
                fensterZerlegen(fenster, true);
                break;
            }
            const qsizetype rest = fensterZerlegen(fenster, false);
            behalten = fenster.size() - rest;
            std::memmove(puffer.data(), fenster.data() + rest, size_t(behalten));
        }
    }
    // What the reservation left unused is given back.
    ziel.squeeze();
    ladenProtokollieren(pfad);
    return true;
}

bool CSVTabelle::ladenAusPfad(const QString& pfad, QStringView inhalt) {
    if (spaltentrenner_.isEmpty()) spaltentrenner_ = QStringLiteral(";");
    speicher();  // the rows parsed are appended to those in the table
    zerlegen(Textquelle{inhalt, spaltentrenner_.at(0).unicode()}, true);
    ladenProtokollieren(pfad);
    return true;
}

void CSVTabelle::ladenProtokollieren(const QString& pfad) const {
    if (!pfad.isEmpty())
        qCInfo(lcModel).noquote()
            << QStringLiteral("CSVTabelle:ladenAusPfad CSV laden: %1, %2").arg(pfad).arg(anzahl());
}

template <typename Quelle>
qsizetype CSVTabelle::zerlegen(const Quelle& quelle, bool letztes) {
    // In a window that more bytes follow, the last two bytes are only looked at as the
    // rest of a line end or a doubled quote that begins before them.
    const qsizetype n = letztes ? quelle.groesse() : quelle.groesse() - 2;
    Zeilenspeicher& ziel = speicher_;
    qsizetype start = 0;
    qsizetype zeilenanfang = 0;
    qsizetype i = 0;
    while (i < n) {
        i = quelle.gewoehnlicheUeberspringen(i);
        if (i >= n) break;
        qsizetype laenge = 1;
        switch (quelle.klasse(i, laenge)) {
            case Zeilenende:
                quelle.feldAnfuegen(ziel, start, i);
                zeileAufnehmen(true);
                start = zeilenanfang = i + laenge;
                break;
            case Trenner:
                quelle.feldAnfuegen(ziel, start, i);
                start = i + laenge;
                break;
            case Anfuehrung:
                // Quoted: everything up to the closing quote; a doubled quote stays inside.
                for (++i;;) {
                    i = quelle.naechsteAnfuehrung(i);
                    if (i + 1 < quelle.groesse() && quelle.istAnfuehrung(i + 1)) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                break;
            default:
                break;
        }
        i += laenge;
    }
    // The unfinished row begins the next window.
    if (!letztes) {
        ziel.offeneZellenVerwerfen();
        return zeilenanfang;
    }
    if (start < n) {
        quelle.feldAnfuegen(ziel, start, n);
        if (ziel.letzteOffeneZelleLeer()) ziel.offeneZelleEntfernen();
    }
    if (ziel.offeneZellen() > 0) zeileAufnehmen(false);
    return n;
}

void CSVTabelle::zeileAufnehmen(bool leereZeileUeberspringen) {
    Zeilenspeicher& ziel = speicher_;
    // A line holding nothing is no row; trailing empty cells are dropped.
    if (leereZeileUeberspringen && ziel.offeneZellen() == 1 && ziel.letzteOffeneZelleLeer()) {
        ziel.offeneZelleEntfernen();
        return;
    }
    while (ziel.offeneZellen() > 1 && ziel.letzteOffeneZelleLeer()) ziel.offeneZelleEntfernen();
    ziel.zeileSchliessen();
}

QString CSVTabelle::zellentext(QString text) {
    text.remove(QChar(0));
    return text;
}

namespace {

// No cell is written with a NUL: the reader refuses a file holding one.
void feldSchreiben(QString& text, QStringView feld, const QString& trenner) {
    if (feld.contains(QChar(0)))
        return feldSchreiben(text, CSVTabelle::zellentext(feld.toString()), trenner);
    bool quotieren = !trenner.isEmpty() && feld.contains(trenner);
    if (!quotieren)
        quotieren = std::any_of(feld.begin(), feld.end(), [](QChar ch) {
            return ch.unicode() == Quote || istZeilenende(ch.unicode());
        });
    if (!quotieren) {
        text += feld;
        return;
    }
    text += QLatin1Char('"');
    for (const QChar ch : feld) {
        if (ch.unicode() == Quote) text += QLatin1Char('"');
        text += ch;
    }
    text += QLatin1Char('"');
}

}  // namespace

namespace {

// Whether a cell's UTF-8 bytes must be quoted: they hold the separator, a quote or a
// line end (U+000A to U+000D, U+0085, U+2028, U+2029).
bool mussQuotieren(QByteArrayView feld, QByteArrayView trenner) {
    const auto* b = reinterpret_cast<const unsigned char*>(feld.data());
    const qsizetype n = feld.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = b[i];
        if (c == '"' || (c >= 0x0A && c <= 0x0D)) return true;
        if (c == 0xC2 && i + 1 < n && b[i + 1] == 0x85) return true;
        if (c == 0xE2 && i + 2 < n && b[i + 1] == 0x80 && (b[i + 2] == 0xA8 || b[i + 2] == 0xA9))
            return true;
    }
    return !trenner.isEmpty() &&
           std::search(feld.begin(), feld.end(), trenner.begin(), trenner.end()) != feld.end();
}

}  // namespace

namespace {

// The rows (in the form the table holds) as text, each cell given through zelle first.
template <typename Zelle>
QString tabellentext(const QList<QStringList>& liste, const Zeilenspeicher& speicher, bool alsListe,
                     const QString& trenner, Zelle zelle) {
    QString text;
    text.reserve(5000);
    const auto zeileSchreiben = [&](const auto& zellen, qsizetype n) {
        for (qsizetype f = 0; f < n; ++f) {
            if (f > 0) text += trenner;
            feldSchreiben(text, zelle(zellen(f)), trenner);
        }
        text += QLatin1Char('\n');
    };
    if (alsListe) {
        for (const QStringList& zeile : liste)
            zeileSchreiben([&](qsizetype f) { return QStringView(zeile.at(f)); }, zeile.size());
    } else {
        for (qsizetype z = 0; z < speicher.size(); ++z)
            zeileSchreiben([&](qsizetype f) { return speicher.text(z, f); }, speicher.spalten(z));
    }
    return text;
}

}  // namespace

QByteArray CSVTabelle::speichernUtf8() const {
    const QByteArray trenner = spaltentrenner_.toUtf8();
    QByteArray text;
    for (qsizetype z = 0; z < speicher_.size(); ++z) {
        for (qsizetype f = 0; f < speicher_.spalten(z); ++f) {
            if (f > 0) text += trenner;
            const QUtf8StringView zelle = speicher_.zelle(z, f);
            QByteArrayView feld(zelle.data(), zelle.size());
            // No cell is written with a NUL: the reader refuses a file holding one.
            QByteArray ohneNul;
            if (feld.contains('\0')) {
                ohneNul = feld.toByteArray();
                ohneNul.replace(QByteArrayView("\0", 1), QByteArrayView());
                feld = ohneNul;
            }
            if (!mussQuotieren(feld, trenner)) {
                text += feld;
                continue;
            }
            text += '"';
            for (const char c : feld) {
                if (c == '"') text += '"';
                text += c;
            }
            text += '"';
        }
        text += '\n';
    }
    return text;
}

std::optional<QByteArray> CSVTabelle::dateiinhalt(quint32 codierung, QString* ersetzt) const {
    // Compact rows are UTF-8 already.
    std::optional<QByteArray> bytes;
    if (codierung == CodierungUTF8)
        bytes = alsListe_ ? codieren(speichern(), codierung) : speichernUtf8();
    else if (const Rueckwaertstabelle* tabelle = rueckwaertstabelle(codierung))
        // Cells in their plain forms before they are quoted: a "„" that becomes a quote must
        // be quoted as one.
        bytes = achtbitCodieren(
            tabellentext(liste_, speicher_, alsListe_, spaltentrenner_,
                         [tabelle](QStringView zelle) { return schlichteFormen(zelle, *tabelle); }),
            *tabelle, ersetzt);
    // The reader takes a byte-order mark at the start for no text: a first cell that begins
    // with U+FEFF gets one in front of it.
    const QByteArrayView bom("\xEF\xBB\xBF");
    if (bytes && codierung == CodierungUTF8 && bytes->startsWith(bom)) bytes->prepend(bom);
    return bytes;
}

QString CSVTabelle::speichern() const {
    if (!alsListe_) return Zeilenspeicher::alsText(QUtf8StringView(speichernUtf8()));
    return tabellentext(liste_, speicher_, true, spaltentrenner_,
                        [](QStringView zelle) { return zelle.toString(); });
}

QByteArray CSVTabelle::speichernMitCodierung(quint32 codierung, QString* ersetzt) const {
    return dateiinhalt(codierung, ersetzt).value_or(QByteArray());
}

bool CSVTabelle::speichernInPfad(const QString& pfad, quint32 codierung, QString* ersetzt) const {
    // An unknown encoding code must not replace the file with nothing.
    const std::optional<QByteArray> bytes = dateiinhalt(codierung, ersetzt);
    const bool ok = bytes && AtomicFile::write(pfad, *bytes);
    if (!ok) qCWarning(lcModel) << "CSVTabelle:speichernInPfad CSV speichern Fehler";
    qCInfo(lcModel).noquote() << QStringLiteral("CSVTabelle:speichernInPfad CSV speichern: %1, %2")
                                     .arg(pfad)
                                     .arg(anzahl());
    return ok;
}
