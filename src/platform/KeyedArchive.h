#pragma once

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QString>
#include <optional>

// Keyed archives: a record codes its fields under names into a CBOR map; a whole archive
// is a CBOR document with a magic/version header whose root is any value (a map of a
// record, a list of coded records, ...). A nested archive is a complete document stored
// as a byte string. An absent key and a key holding "no value" (null) stay distinct.
// Reading a value of the wrong kind gives "absent" and never fails hard.

class KeyedArchiveWriter {
public:
    void encodeText(const QString& key, const std::optional<QString>& value);
    void encodeInt32(const QString& key, qint32 value);
    void encodeBool(const QString& key, bool value);
    void encodeDouble(const QString& key, double value);
    // Narrowed to a 32-bit float (NaN stays NaN).
    void encodeFloat(const QString& key, double value);
    void encodeDate(const QString& key, const std::optional<QDateTime>& value);
    void encodeData(const QString& key, const std::optional<QByteArray>& value);
    void encodeNull(const QString& key);
    // Lists, maps or any other prepared value.
    void encodeValue(const QString& key, const QCborValue& value);

    const QCborMap& map() const { return map_; }

private:
    QCborMap map_;
};

class KeyedArchiveReader {
public:
    KeyedArchiveReader() = default;
    explicit KeyedArchiveReader(QCborMap map) : map_(std::move(map)) {}
    // A value that is not a map reads as an archive without keys.
    explicit KeyedArchiveReader(const QCborValue& value) : map_(value.toMap()) {}

    bool containsKey(const QString& key) const;
    // The key is there and holds "no value".
    bool isNull(const QString& key) const;

    std::optional<QString> decodeText(const QString& key) const;
    std::optional<qint32> decodeInt32(const QString& key) const;
    std::optional<bool> decodeBool(const QString& key) const;
    // Accepts integers too (a double coded as a whole number stays readable).
    std::optional<double> decodeDouble(const QString& key) const;
    // The stored value narrowed to a 32-bit float and widened back.
    std::optional<double> decodeFloat(const QString& key) const;
    std::optional<QDateTime> decodeDate(const QString& key) const;
    std::optional<QByteArray> decodeData(const QString& key) const;
    std::optional<QCborArray> decodeList(const QString& key) const;
    std::optional<QCborMap> decodeMap(const QString& key) const;
    QCborValue value(const QString& key) const;

    const QCborMap& map() const { return map_; }

private:
    QCborMap map_;
};

namespace KeyedArchive {

// A complete archive document holding root.
QByteArray archivedData(const QCborValue& root);
// The root of an archive document, or nothing when data is no readable archive.
std::optional<QCborValue> unarchive(const QByteArray& data);

// Dates travel as epoch seconds (double) under the CBOR epoch tag.
QCborValue dateValue(const QDateTime& date);
std::optional<QDateTime> dateFromValue(const QCborValue& value);

// 32-bit float narrowing as the archive does it.
double narrowToFloat(double value);

}  // namespace KeyedArchive
