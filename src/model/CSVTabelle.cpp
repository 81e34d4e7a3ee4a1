#include "model/CSVTabelle.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <QFile>
#include <memory>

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

const QByteArray Bom("\xEF\xBB\xBF", 3);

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
    // A byte-order mark says UTF-8 outright.
    if (data.startsWith(Bom)) return CodierungUTF8;
    qint32 nISOLatin9 = 0, nMacRoman = 0, nDOSLatin1 = 0, nUTF8 = 0;
    unsigned char vorher = 0;
    for (const char ch : data) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80) {
            switch (b) {
                case 0xE4:
                case 0xC4:
                case 0xF6:
                case 0xD6:
                case 0xFC:
                case 0xDC:
                case 0xDF:
                    ++nISOLatin9;
                    break;
                default:
                    break;
            }
            switch (b) {
                case 0x8A:
                case 0x80:
                case 0x9A:
                case 0x85:
                case 0x9F:
                case 0x86:
                case 0xA7:
                    ++nMacRoman;
                    break;
                default:
                    break;
            }
            switch (b) {
                case 0x84:
                case 0x8E:
                case 0x94:
                case 0x99:
                case 0x81:
                case 0x9A:
                case 0xE1:
                    ++nDOSLatin1;
                    break;
                default:
                    break;
            }
            if (vorher == 0xC3) {
                switch (b) {
                    case 0xA4:
                    case 0x84:
                    case 0xB6:
                    case 0x96:
                    case 0xBC:
                    case 0x9C:
                    case 0x9F:
                        ++nUTF8;
                        break;
                    default:
                        break;
                }
            }
        }
        vorher = b;
    }
    if (nMacRoman > 0 || nDOSLatin1 > 0 || nUTF8 > 0) {
        qCInfo(lcModel).noquote()
            << QStringLiteral(
                   "CSVTabelle:zeichensatzcodierung nISOLatin9=%1, nMacRoman=%2, nDOSLatin1=%3, "
                   "nUTF8=%4")
                   .arg(nISOLatin9)
                   .arg(nMacRoman)
                   .arg(nDOSLatin1)
                   .arg(nUTF8);
    }
    if (nMacRoman > nISOLatin9 && nMacRoman > nDOSLatin1 && nMacRoman > nUTF8)
        return CodierungMacRoman;
    if (nDOSLatin1 > nISOLatin9 && nDOSLatin1 > nMacRoman && nDOSLatin1 > nUTF8)
        return CodierungDOSLatin1;
    if (nUTF8 > nISOLatin9 && nUTF8 > nMacRoman && nUTF8 > nDOSLatin1) return CodierungUTF8;
    return CodierungISOLatin9;
}

std::optional<QString> CSVTabelle::decodieren(const QByteArray& data, quint32 codierung) {
    Converter conv = oeffnen(codierung);
    if (!conv) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Invalid bytes are an error, not a replacement character.
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;

    const char* quelle = data.constData();
    const char* quelleEnde = quelle + data.size();
    if (codierung == CodierungUTF8 && data.startsWith(Bom)) quelle += Bom.size();

    // Every encoding here gives at most one UTF-16 unit per byte.
    QString text(quelleEnde - quelle, Qt::Uninitialized);
    auto* ziel = reinterpret_cast<UChar*>(text.data());
    UChar* zielStart = ziel;
    ucnv_toUnicode(conv.get(), &ziel, zielStart + text.size(), &quelle, quelleEnde, nullptr, true,
                   &status);
    if (U_FAILURE(status)) return std::nullopt;
    text.truncate(ziel - zielStart);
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
    std::optional<QByteArray> data;
    QFile datei(pfad);
    if (datei.open(QIODevice::ReadOnly)) {
        data = datei.readAll();
        if (datei.error() != QFileDevice::NoError) data.reset();
    }
    return ladenAusPfad(pfad, data);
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
    QStringList zeile;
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
            zeile = QStringList();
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
