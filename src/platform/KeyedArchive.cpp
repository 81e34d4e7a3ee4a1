#include "platform/KeyedArchive.h"

#include <QCborStreamReader>
#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace {
const QString kMagicKey = QStringLiteral("$velmora-archiv");
const QString kRootKey = QStringLiteral("$root");
constexpr qint64 kVersion = 1;
constexpr int kGroessteTiefe = 1024;

// Qt's CBOR parser takes a U+FEFF at the start of a text for a byte-order mark and drops it,
// so a name beginning with one (a server file's, say) would not read back as written. Data
// holding that character's bytes is read by this reader instead, which keeps every character
// and otherwise gives what Qt's parser gives.
std::optional<QByteArray> zeichenfolge(QCborStreamReader& r, qsizetype rest) {
    QByteArray daten;
    QCborStreamReader::StringResult<qsizetype> teil;
    do {
        const qsizetype laenge = r.currentStringChunkSize();
        if (laenge < 0 || laenge > rest) return std::nullopt;
        const qsizetype bisher = daten.size();
        daten.resize(bisher + laenge);
        teil = r.readStringChunk(daten.data() + bisher, laenge);
        if (teil.status == QCborStreamReader::Ok) daten.resize(bisher + teil.data);
    } while (teil.status == QCborStreamReader::Ok);
    if (teil.status == QCborStreamReader::Error) return std::nullopt;
    return daten;
}

// rest: the size of the whole data, which no string can exceed.
std::optional<QCborValue> lesen(QCborStreamReader& r, qsizetype rest, int tiefe) {
    if (tiefe > kGroessteTiefe || r.lastError() != QCborError::NoError) return std::nullopt;
    QCborValue wert;
    if (r.isSimpleType()) {  // also false, true, null and undefined
        wert = QCborValue(r.toSimpleType());
        r.next();
        return r.lastError() == QCborError::NoError ? std::optional(wert) : std::nullopt;
    }
    switch (r.type()) {
        case QCborStreamReader::UnsignedInteger: {
            const quint64 u = r.toUnsignedInteger();
            wert = u > quint64(std::numeric_limits<qint64>::max()) ? QCborValue(double(u))
                                                                   : QCborValue(qint64(u));
            r.next();
            break;
        }
        case QCborStreamReader::NegativeInteger: {
            const quint64 betrag = quint64(r.toNegativeInteger());  // -1 - n is stored as n
            wert = betrag - 1 <= quint64(std::numeric_limits<qint64>::max())
                       ? QCborValue(-qint64(betrag - 1) - 1)
                       : QCborValue(-double(betrag));
            r.next();
            break;
        }
        case QCborStreamReader::ByteArray: {
            const auto daten = zeichenfolge(r, rest);
            if (!daten) return std::nullopt;
            wert = QCborValue(*daten);
            break;
        }
        case QCborStreamReader::String: {
            const auto daten = zeichenfolge(r, rest);
            if (!daten) return std::nullopt;
            QStringDecoder decoder(
                QStringDecoder::Utf8,
                QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            const QString text = decoder.decode(*daten);
            if (decoder.hasError()) return std::nullopt;
            wert = QCborValue(text);
            break;
        }
        case QCborStreamReader::Array:
        case QCborStreamReader::Map: {
            // A map's entries come as key, value, key, value, ...
            const bool istMap = r.isMap();
            QCborArray liste;
            QCborMap map;
            if (!r.enterContainer()) return std::nullopt;
            while (r.lastError() == QCborError::NoError && r.hasNext()) {
                const auto element = lesen(r, rest, tiefe + 1);
                if (!element) return std::nullopt;
                if (!istMap) {
                    liste.append(*element);
                    continue;
                }
                const auto zugehoerig = lesen(r, rest, tiefe + 1);
                if (!zugehoerig) return std::nullopt;
                map.insert(*element, *zugehoerig);
            }
            if (!r.leaveContainer()) return std::nullopt;
            wert = istMap ? QCborValue(map) : QCborValue(liste);
            break;
        }
        case QCborStreamReader::Tag: {
            const QCborTag tag = r.toTag();
            r.next();
            const auto innen = lesen(r, rest, tiefe + 1);
            if (!innen) return std::nullopt;
            wert = QCborValue(tag, *innen);
            break;
        }
        case QCborStreamReader::Float16:
            wert = QCborValue(double(r.toFloat16()));
            r.next();
            break;
        case QCborStreamReader::Float:
            wert = QCborValue(double(r.toFloat()));
            r.next();
            break;
        case QCborStreamReader::Double:
            wert = QCborValue(r.toDouble());
            r.next();
            break;
        default:
            return std::nullopt;
    }
    if (r.lastError() != QCborError::NoError) return std::nullopt;
    return wert;
}

// The document, each text as written.
std::optional<QCborValue> dokumentLesen(const QByteArray& data) {
    QCborParserError error;
    const QCborValue doc = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError) return std::nullopt;
    if (!data.contains("\xEF\xBB\xBF")) return doc;
    QCborStreamReader r(data);
    return lesen(r, data.size(), 0);
}
}  // namespace

namespace KeyedArchive {

double narrowToFloat(double value) {
    if (std::isnan(value)) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(static_cast<float>(value));
}

QCborValue dateValue(const QDateTime& date) {
    return QCborValue(QCborKnownTags::UnixTime_t,
                      QCborValue(static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0));
}

std::optional<QDateTime> dateFromValue(const QCborValue& value) {
    // The parser turns the epoch tag into a date value itself.
    if (value.isDateTime()) {
        const QDateTime d = value.toDateTime();
        if (d.isValid()) return d;
        return std::nullopt;
    }
    if (!value.isTag() || value.tag() != QCborTag(QCborKnownTags::UnixTime_t)) return std::nullopt;
    const QCborValue seconds = value.taggedValue();
    double s = 0;
    if (seconds.isDouble())
        s = seconds.toDouble();
    else if (seconds.isInteger())
        s = static_cast<double>(seconds.toInteger());
    else
        return std::nullopt;
    if (!std::isfinite(s) || std::fabs(s) > 1e13) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(s * 1000.0)));
}

QByteArray archivedData(const QCborValue& root) {
    QCborMap doc;
    doc.insert(kMagicKey, kVersion);
    doc.insert(kRootKey, root);
    return doc.toCborValue().toCbor();
}

std::optional<QCborValue> unarchive(const QByteArray& data) {
    const auto doc = dokumentLesen(data);
    if (!doc || !doc->isMap()) return std::nullopt;
    const QCborMap map = doc->toMap();
    const QCborValue magic = map.value(kMagicKey);
    if (!magic.isInteger() || magic.toInteger() < 1 || magic.toInteger() > kVersion)
        return std::nullopt;
    if (!map.contains(kRootKey)) return std::nullopt;
    return map.value(kRootKey);
}

}  // namespace KeyedArchive

void KeyedArchiveWriter::encodeText(const QString& key, const std::optional<QString>& value) {
    map_.insert(key, value ? QCborValue(*value) : QCborValue(nullptr));
}

void KeyedArchiveWriter::encodeInt32(const QString& key, qint32 value) {
    map_.insert(key, QCborValue(static_cast<qint64>(value)));
}

void KeyedArchiveWriter::encodeBool(const QString& key, bool value) {
    map_.insert(key, QCborValue(value));
}

void KeyedArchiveWriter::encodeDouble(const QString& key, double value) {
    map_.insert(key, QCborValue(value));
}

void KeyedArchiveWriter::encodeFloat(const QString& key, double value) {
    map_.insert(key, QCborValue(KeyedArchive::narrowToFloat(value)));
}

void KeyedArchiveWriter::encodeDate(const QString& key, const std::optional<QDateTime>& value) {
    map_.insert(key,
                value && value->isValid() ? KeyedArchive::dateValue(*value) : QCborValue(nullptr));
}

void KeyedArchiveWriter::encodeData(const QString& key, const std::optional<QByteArray>& value) {
    map_.insert(key, value ? QCborValue(*value) : QCborValue(nullptr));
}

void KeyedArchiveWriter::encodeNull(const QString& key) { map_.insert(key, QCborValue(nullptr)); }

void KeyedArchiveWriter::encodeValue(const QString& key, const QCborValue& value) {
    map_.insert(key, value);
}

bool KeyedArchiveReader::containsKey(const QString& key) const { return map_.contains(key); }

bool KeyedArchiveReader::isNull(const QString& key) const {
    return map_.contains(key) && map_.value(key).isNull();
}

QCborValue KeyedArchiveReader::value(const QString& key) const { return map_.value(key); }

std::optional<QString> KeyedArchiveReader::decodeText(const QString& key) const {
    const QCborValue v = map_.value(key);
    if (!v.isString()) return std::nullopt;
    // Qt reads an empty text as its null string, which writers store as "no value": an empty
    // text stays empty, so a file read and saved again holds the same bytes.
    const QString text = v.toString();
    return text.isNull() ? QString(QLatin1String("")) : text;
}

std::optional<qint32> KeyedArchiveReader::decodeInt32(const QString& key) const {
    const QCborValue v = map_.value(key);
    if (!v.isInteger()) return std::nullopt;
    const qint64 i = v.toInteger();
    if (i < std::numeric_limits<qint32>::min() || i > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(i);
}

std::optional<bool> KeyedArchiveReader::decodeBool(const QString& key) const {
    const QCborValue v = map_.value(key);
    if (!v.isBool()) return std::nullopt;
    return v.toBool();
}

std::optional<double> KeyedArchiveReader::decodeDouble(const QString& key) const {
    const QCborValue v = map_.value(key);
    if (v.isDouble()) return v.toDouble();
    if (v.isInteger()) return static_cast<double>(v.toInteger());
    return std::nullopt;
}

std::optional<double> KeyedArchiveReader::decodeFloat(const QString& key) const {
    const auto d = decodeDouble(key);
    if (!d) return std::nullopt;
    return KeyedArchive::narrowToFloat(*d);
}

std::optional<QDateTime> KeyedArchiveReader::decodeDate(const QString& key) const {
    return KeyedArchive::dateFromValue(map_.value(key));
}

std::optional<QByteArray> KeyedArchiveReader::decodeData(const QString& key) const {
    const QCborValue v = map_.value(key);
    if (!v.isByteArray()) return std::nullopt;
    return v.toByteArray();
}

std::optional<QCborArray> KeyedArchiveReader::decodeList(const QString& key) const {
    const QCborValue v = map_.value(key);
    if (!v.isArray()) return std::nullopt;
    return v.toArray();
}

std::optional<QCborMap> KeyedArchiveReader::decodeMap(const QString& key) const {
    const QCborValue v = map_.value(key);
    if (!v.isMap()) return std::nullopt;
    return v.toMap();
}
