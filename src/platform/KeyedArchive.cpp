#include "platform/KeyedArchive.h"

#include <cmath>
#include <limits>

namespace {
const QString kMagicKey = QStringLiteral("$velmora-archiv");
const QString kRootKey = QStringLiteral("$root");
constexpr qint64 kVersion = 1;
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
    QCborParserError error;
    const QCborValue doc = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError || !doc.isMap()) return std::nullopt;
    const QCborMap map = doc.toMap();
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
