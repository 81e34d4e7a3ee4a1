#include "model/CSVTabelle.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <QStringDecoder>
#include <array>
#include <cstring>
#include <memory>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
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
// for UTF-8 the second byte after C3).
enum : unsigned char {
    ZaehltISOLatin9 = 1,
    ZaehltMacRoman = 2,
    ZaehltDOSLatin1 = 4,
    ZaehltUTF8 = 8,
};

constexpr std::array<unsigned char, 256> UmlautBytes = [] {
    std::array<unsigned char, 256> t{};
    for (unsigned char b : {0xE4, 0xC4, 0xF6, 0xD6, 0xFC, 0xDC, 0xDF}) t[b] |= ZaehltISOLatin9;
    for (unsigned char b : {0x8A, 0x80, 0x9A, 0x85, 0x9F, 0x86, 0xA7}) t[b] |= ZaehltMacRoman;
    for (unsigned char b : {0x84, 0x8E, 0x94, 0x99, 0x81, 0x9A, 0xE1}) t[b] |= ZaehltDOSLatin1;
    for (unsigned char b : {0xA4, 0x84, 0xB6, 0x96, 0xBC, 0x9C, 0x9F}) t[b] |= ZaehltUTF8;
    return t;
}();

// The 8-bit encodings map every byte to one UTF-16 unit; a table per encoding, taken
// once from ICU, decodes far faster than a converter call.
using Bytetabelle = std::array<char16_t, 256>;

const Bytetabelle* bytetabelle(quint32 codierung) {
    static const auto erzeugen = [](quint32 c) {
        std::optional<Bytetabelle> t;
        Converter conv = oeffnen(c);
        if (!conv) return t;
        char bytes[256];
        for (int i = 0; i < 256; ++i) bytes[i] = char(i);
        UChar units[512];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
        const int32_t n = ucnv_toUChars(conv.get(), units, 512, bytes, 256, &status);
        if (U_FAILURE(status) || n != 256) return t;
        t.emplace();
        std::copy(units, units + 256, t->begin());
        return t;
    };
    static const std::optional<Bytetabelle> macRoman = erzeugen(CSVTabelle::CodierungMacRoman);
    static const std::optional<Bytetabelle> dosLatin1 = erzeugen(CSVTabelle::CodierungDOSLatin1);
    static const std::optional<Bytetabelle> isoLatin9 = erzeugen(CSVTabelle::CodierungISOLatin9);
    switch (codierung) {
        case CSVTabelle::CodierungMacRoman:
            return macRoman ? &*macRoman : nullptr;
        case CSVTabelle::CodierungDOSLatin1:
            return dosLatin1 ? &*dosLatin1 : nullptr;
        case CSVTabelle::CodierungISOLatin9:
            return isoLatin9 ? &*isoLatin9 : nullptr;
        default:
            return nullptr;
    }
}

}  // namespace

CSVTabelle::CSVTabelle() : spaltentrenner_(QStringLiteral(";")) {}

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
        // Runs of ASCII count for nothing; skip them eight bytes at a time.
        if (i + 8 <= n) {
            quint64 wort;
            std::memcpy(&wort, b + i, 8);
            if ((wort & 0x8080808080808080ULL) == 0) {
                i += 8;
                vorher_ = b[i - 1];
                continue;
            }
        }
        const unsigned char flags = UmlautBytes[b[i]];
        if (flags) {
            nISOLatin9_ += (flags & ZaehltISOLatin9) != 0;
            nMacRoman_ += (flags & ZaehltMacRoman) != 0;
            nDOSLatin1_ += (flags & ZaehltDOSLatin1) != 0;
            nUTF8_ += (flags & ZaehltUTF8) != 0 && vorher_ == 0xC3;
        }
        vorher_ = b[i];
        ++i;
    }
}

quint32 CSVTabelle::Codierungszaehler::ergebnis() const {
    // A byte-order mark says UTF-8 outright.
    if (kopf_ == "\xEF\xBB\xBF") return CodierungUTF8;
    if (nMacRoman_ > 0 || nDOSLatin1_ > 0 || nUTF8_ > 0) {
        qCInfo(lcModel).noquote()
            << QStringLiteral(
                   "CSVTabelle:zeichensatzcodierung nISOLatin9=%1, nMacRoman=%2, nDOSLatin1=%3, "
                   "nUTF8=%4")
                   .arg(nISOLatin9_)
                   .arg(nMacRoman_)
                   .arg(nDOSLatin1_)
                   .arg(nUTF8_);
    }
    if (nMacRoman_ > nISOLatin9_ && nMacRoman_ > nDOSLatin1_ && nMacRoman_ > nUTF8_)
        return CodierungMacRoman;
    if (nDOSLatin1_ > nISOLatin9_ && nDOSLatin1_ > nMacRoman_ && nDOSLatin1_ > nUTF8_)
        return CodierungDOSLatin1;
    if (nUTF8_ > nISOLatin9_ && nUTF8_ > nMacRoman_ && nUTF8_ > nDOSLatin1_) return CodierungUTF8;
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

std::optional<QByteArray> CSVTabelle::codieren(QStringView text, quint32 codierung) {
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

bool CSVTabelle::ladenAusPfad(const QString& pfad) {
    return ladenAusPfad(pfad, FileBytes::read(pfad));
}

bool CSVTabelle::ladenAusPfad(const QString& pfad, const std::optional<QByteArray>& data) {
    const quint32 codierung = data ? zeichensatzcodierung(*data) : CodierungMacRoman;
    return ladenAusPfad(pfad, data, codierung);
}

bool CSVTabelle::ladenAusPfad(const QString& pfad, const std::optional<QByteArray>& data,
                              quint32 codierung) {
    zeilen_.clear();
    std::optional<QString> inhalt;
    if (data) inhalt = decodieren(*data, codierung);
    if (!inhalt) {
        if (!pfad.isEmpty())
            qCWarning(lcModel).noquote()
                << QStringLiteral("CSVTabelle:ladenAusPfad CSV laden Fehler: %1").arg(pfad);
        return false;
    }
    return ladenAusPfad(pfad, QStringView(*inhalt));
}

bool CSVTabelle::ladenAusPfad(const QString& pfad, QStringView inhalt) {
    if (spaltentrenner_.isEmpty()) spaltentrenner_ = QStringLiteral(";");
    const char16_t trenner = spaltentrenner_.at(0).unicode();
    const char16_t* t = inhalt.utf16();
    const qsizetype n = inhalt.size();

    bool quotierung = false;
    qsizetype start = 0;
    // Rows of one table mostly have the same width: size each new row like the last.
    qsizetype breite = 8;
    QStringList zeile;
    zeile.reserve(breite);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i];
        if (quotierung) {
            if (c == Quote) {
                // A doubled quote inside quotes stays part of the field.
                if (i + 1 < n && t[i + 1] == Quote)
                    ++i;
                else
                    quotierung = false;
            }
            continue;
        }
        if (istZeilenende(c)) {
            QString feld = extrahiereOhneQuotierung(inhalt, start, i - 1);
            if (!feld.isEmpty() || !zeile.isEmpty()) {
                zeile.append(std::move(feld));
                ladenZeileAufnehmen(std::move(zeile));
            }
            if (zeilen_.size() > 0) breite = qMax<qsizetype>(zeilen_.constLast().size(), 1);
            zeile = QStringList();
            zeile.reserve(breite);
            start = i + 1;
        } else if (c == trenner) {
            zeile.append(extrahiereOhneQuotierung(inhalt, start, i - 1));
            start = i + 1;
        } else if (c == Quote) {
            quotierung = true;
        }
    }
    if (!zeile.isEmpty() || start < n) {
        if (start < n) {
            QString feld = extrahiereOhneQuotierung(inhalt, start, n - 1);
            if (!feld.isEmpty()) zeile.append(std::move(feld));
        }
        if (!zeile.isEmpty()) ladenZeileAufnehmen(std::move(zeile));
    }
    if (!pfad.isEmpty())
        qCInfo(lcModel).noquote() << QStringLiteral("CSVTabelle:ladenAusPfad CSV laden: %1, %2")
                                         .arg(pfad)
                                         .arg(zeilen_.size());
    return true;
}

QString CSVTabelle::extrahiereOhneQuotierung(QStringView text, qsizetype startPos,
                                             qsizetype endPos) const {
    if (endPos < 0 || startPos > endPos) return QString();
    QStringView feld = text.sliced(startPos, endPos - startPos + 1);
    bool quotiert = false;
    if (feld.front() == Quote) {
        feld = feld.sliced(1);
        quotiert = true;
    }
    if (!feld.isEmpty() && feld.back() == Quote) feld.chop(1);
    if (!quotiert) return feld.toString();
    QString ergebnis = feld.toString();
    // Left to right without overlap: """" becomes "".
    if (ergebnis.contains(QLatin1Char('"')))
        ergebnis.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return ergebnis;
}

void CSVTabelle::ladenZeileAufnehmen(QStringList zeile) {
    while (zeile.size() > 1 && zeile.constLast().isEmpty()) zeile.removeLast();
    zeilen_.append(std::move(zeile));
}

QString CSVTabelle::speichern() const {
    QString text;
    text.reserve(5000);
    const bool mitTrenner = !spaltentrenner_.isEmpty();
    for (const QStringList& zeile : zeilen_) {
        for (qsizetype f = 0; f < zeile.size(); ++f) {
            if (f > 0) text += spaltentrenner_;
            const QString& feld = zeile.at(f);
            bool quotieren = mitTrenner && feld.contains(spaltentrenner_);
            if (!quotieren) {
                for (const QChar ch : feld) {
                    const char16_t c = ch.unicode();
                    if (c == Quote || istZeilenende(c)) {
                        quotieren = true;
                        break;
                    }
                }
            }
            if (!quotieren) {
                text += feld;
                continue;
            }
            text += QLatin1Char('"');
            for (const QChar ch : feld) {
                if (ch.unicode() == Quote) text += QLatin1Char('"');
                text += ch;
            }
            text += QLatin1Char('"');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QByteArray CSVTabelle::speichernMitCodierung(quint32 codierung) const {
    return codieren(speichern(), codierung).value_or(QByteArray());
}

bool CSVTabelle::speichernInPfad(const QString& pfad, quint32 codierung) const {
    // An unknown encoding code must not replace the file with nothing.
    const std::optional<QByteArray> bytes = codieren(speichern(), codierung);
    const bool ok = bytes && AtomicFile::write(pfad, *bytes);
    if (!ok) qCWarning(lcModel) << "CSVTabelle:speichernInPfad CSV speichern Fehler";
    qCInfo(lcModel).noquote() << QStringLiteral("CSVTabelle:speichernInPfad CSV speichern: %1, %2")
                                     .arg(pfad)
                                     .arg(zeilen_.size());
    return ok;
}
