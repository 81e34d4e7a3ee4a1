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

// Qt's CBOR parser takes a U+FEFF at the start of a text for a byte-order mark and drops it
// when the text is read, so a name beginning with one (a server file's, say) would not read
// back as written. For data holding that character's bytes, the document Qt's parser gives
// (every entry of a map kept, repeated keys too, in linear time) is walked together with the
// bytes, and each text value that began with U+FEFF is put back whole. A map key keeps the
// form Qt's parser gives it: looking it up by the text with U+FEFF finds it.
class Textergaenzung {
  public:
    explicit Textergaenzung(const QByteArray& data) : r_(data) {}

    // The document with its texts put back; nothing when the bytes and Qt's document
    // disagree.
    std::optional<QCborValue> dokument(const QCborValue& doc) {
        const auto neu = ergaenzen(doc, 0);
        if (fehler_) return std::nullopt;
        return neu.value_or(doc);
    }

  private:
    // The value of the item at the reader when it differs from Qt's value of it.
    std::optional<QCborValue> ergaenzen(const QCborValue& wert, int tiefe) {
        if (fehler_ || tiefe > kGroessteTiefe || r_.lastError() != QCborError::NoError)
            return fehlschlag();
        switch (r_.type()) {
            case QCborStreamReader::String:
                return wert.isString() ? text() : fehlschlag();
            case QCborStreamReader::Array:
                return wert.isArray() ? liste(wert.toArray(), tiefe) : fehlschlag();
            case QCborStreamReader::Map:
                return wert.isMap() ? map(wert.toMap(), tiefe) : fehlschlag();
            case QCborStreamReader::Tag:
                return tag(wert, tiefe);
            default:
                // Numbers, byte strings and simple values hold no text.
                return weiter();
        }
    }

    std::optional<QCborValue> fehlschlag() {
        fehler_ = true;
        return std::nullopt;
    }

    // Steps over the whole item at the reader.
    std::optional<QCborValue> weiter() {
        if (!ueberspringen()) fehler_ = true;
        return std::nullopt;
    }

    // next() passes a text, a number or a whole container (tags inside it too), but of a tag
    // only its head: the item it tags follows as one of its own.
    bool ueberspringen() {
        while (r_.lastError() == QCborError::NoError && r_.isTag())
            if (!r_.next()) return false;
        return r_.lastError() == QCborError::NoError && r_.next();
    }

    std::optional<QCborValue> text() {
        // One buffer serves every text.
        QByteArray& daten = puffer_;
        daten.resize(0);
        QCborStreamReader::StringResult<qsizetype> teil;
        do {
            const qsizetype laenge = r_.currentStringChunkSize();
            if (laenge < 0) return fehlschlag();
            const qsizetype bisher = daten.size();
            daten.resize(bisher + laenge);
            teil = r_.readStringChunk(daten.data() + bisher, laenge);
            if (teil.status == QCborStreamReader::Ok) daten.resize(bisher + teil.data);
        } while (teil.status == QCborStreamReader::Ok);
        if (teil.status == QCborStreamReader::Error) return fehlschlag();
        if (!daten.startsWith("\xEF\xBB\xBF")) return std::nullopt;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        const QString ganz = decoder.decode(daten);
        if (decoder.hasError()) return fehlschlag();
        return QCborValue(ganz);
    }

    std::optional<QCborValue> liste(QCborArray werte, int tiefe) {
        if (!r_.enterContainer()) return fehlschlag();
        bool geaendert = false;
        for (qsizetype i = 0; !fehler_ && r_.lastError() == QCborError::NoError && r_.hasNext();
             ++i) {
            if (i >= werte.size()) return fehlschlag();
            // Only a changed element is written: the list is copied at most once.
            if (const auto neu = ergaenzen(werte.at(i), tiefe + 1)) {
                werte[i] = *neu;
                geaendert = true;
            }
        }
        if (fehler_ || !r_.leaveContainer()) return fehlschlag();
        return geaendert ? std::optional(QCborValue(werte)) : std::nullopt;
    }

    std::optional<QCborValue> map(QCborMap werte, int tiefe) {
        if (!r_.enterContainer()) return fehlschlag();
        QList<std::pair<qsizetype, QCborValue>> geaendert;
        auto it = werte.cbegin();
        for (qsizetype i = 0; !fehler_ && r_.lastError() == QCborError::NoError && r_.hasNext();
             ++i, ++it) {
            // The key, whatever it is (tagged, a container, ...), stays as Qt's parser has it.
            if (it == werte.cend() || !ueberspringen()) return fehlschlag();
            if (const auto neu = ergaenzen(it.value(), tiefe + 1)) geaendert.append({i, *neu});
        }
        if (fehler_ || !r_.leaveContainer() || it != werte.cend()) return fehlschlag();
        if (geaendert.isEmpty()) return std::nullopt;
        // Values are replaced where they stand: repeated keys and the order stay as read.
        for (const auto& [i, neu] : std::as_const(geaendert)) (werte.begin() + i).value() = neu;
        return QCborValue(werte);
    }

    std::optional<QCborValue> tag(const QCborValue& wert, int tiefe) {
        if (!r_.next()) return fehlschlag();
        // Qt's parser turns some tags into values of their own (dates, URLs, ...): taken as
        // it gives them.
        if (!wert.isTag()) return weiter();
        const auto neu = ergaenzen(wert.taggedValue(), tiefe + 1);
        return neu ? std::optional(QCborValue(wert.tag(), *neu)) : std::nullopt;
    }

    QCborStreamReader r_;
    QByteArray puffer_;
    bool fehler_ = false;
};

// The document, each text value as written.
std::optional<QCborValue> dokumentLesen(const QByteArray& data) {
    QCborParserError error;
    const QCborValue doc = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError) return std::nullopt;
    if (!data.contains("\xEF\xBB\xBF")) return doc;
    return Textergaenzung(data).dokument(doc);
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
