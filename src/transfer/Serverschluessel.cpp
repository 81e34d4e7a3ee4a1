/*
 * Derives what is pinned and shown for a server's key and turns a record into JSON and back. A
 * certificate, PEM or DER, is cut down to its key by stepping through the DER elements in front of
 * it; the key is then hashed into a fingerprint or a pin. Parsing gives a complete result or an
 * empty one, so damaged input never becomes a partial key or a half-filled record.
 */
#include "transfer/Serverschluessel.h"

#include <QCryptographicHash>

QString Serverschluessel::fingerabdruckVon(const QByteArray& schluessel) {
    // The hash of no bytes is still a digest: without this check an absent key would show a
    // fingerprint.
    if (schluessel.isEmpty()) return QString();
    // The bytes 0x0A 0xFF become "0A:FF"; a whole digest has 32 such pairs.
    const QByteArray hex =
        QCryptographicHash::hash(schluessel, QCryptographicHash::Sha256).toHex(':').toUpper();
    return QString::fromLatin1(hex);
}

namespace {

// One DER element at pos: its tag, where its content starts and where it ends; false when the
// bytes are no element (lengths beyond the data, forms DER does not allow).
bool element(const QByteArray& d, qsizetype pos, unsigned char& tag, qsizetype& inhalt,
             qsizetype& ende) {
    // Both the tag and the first length byte must exist before they are read.
    if (pos + 2 > d.size()) return false;
    tag = static_cast<unsigned char>(d[pos]);
    const auto erstes = static_cast<unsigned char>(d[pos + 1]);
    qsizetype laenge = 0;
    inhalt = pos + 2;
    // Below 0x80 the byte is the length itself, otherwise its low seven bits count the length
    // bytes that follow. 30 82 01 0A at pos 0: two length bytes, length 266, content at 4, end at
    // 270.
    if (erstes < 0x80) {
        laenge = erstes;
    } else {
        const int bytes = erstes & 0x7F;
        // A count of 0 is the indefinite form, which DER forbids; more than four length bytes are
        // refused, which keeps the length within 32 bits.
        if (bytes == 0 || bytes > 4 || inhalt + bytes > d.size()) return false;
        for (int i = 0; i < bytes; ++i)
            laenge = (laenge << 8) | static_cast<unsigned char>(d[inhalt + i]);
        inhalt += bytes;
    }
    ende = inhalt + laenge;
    return laenge >= 0 && ende <= d.size();
}

}  // namespace

QByteArray Serverschluessel::schluesselAusZertifikat(const QByteArray& zertifikat) {
    QByteArray der = zertifikat;
    const qsizetype anfang = zertifikat.indexOf("-----BEGIN CERTIFICATE-----");
    // Text before the marker is skipped and only the first certificate of a chain is used; without
    // a marker the input is taken as DER.
    if (anfang >= 0) {
        const qsizetype start = anfang + qsizetype(sizeof("-----BEGIN CERTIFICATE-----") - 1);
        const qsizetype schluss = zertifikat.indexOf("-----END CERTIFICATE-----", start);
        if (schluss < 0) return {};
        QByteArray text = zertifikat.mid(start, schluss - start);
        // Strict decoding stops at any character outside the alphabet, so line breaks and blanks
        // must go first.
        text.replace('\r', "").replace('\n', "").replace(' ', "");
        auto dekodiert =
            QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (!dekodiert) return {};
        der = *dekodiert;
    }
    // Certificate ::= SEQUENCE { tbsCertificate SEQUENCE { [0] version OPTIONAL, serialNumber,
    // signature, issuer, validity, subject, subjectPublicKeyInfo, ... }, ... }
    unsigned char tag = 0;
    qsizetype inhalt = 0;
    qsizetype ende = 0;
    if (!element(der, 0, tag, inhalt, ende) || tag != 0x30) return {};
    // Going on at inhalt enters an element, going on at ende steps over it. pos is passed by
    // value, so inhalt can be start and result at once.
    if (!element(der, inhalt, tag, inhalt, ende) || tag != 0x30) return {};
    qsizetype pos = inhalt;
    if (!element(der, pos, tag, inhalt, ende)) return {};
    // Without a version the element just read is the serial number; pos stays on it for the loop.
    if (tag == 0xA0) {
        pos = ende;
        if (!element(der, pos, tag, inhalt, ende)) return {};
    }
    // serialNumber, signature, issuer, validity, subject
    const unsigned char folge[] = {0x02, 0x30, 0x30, 0x30, 0x30};
    for (const unsigned char erwartet : folge) {
        if (!element(der, pos, tag, inhalt, ende) || tag != erwartet) return {};
        pos = ende;
    }
    if (!element(der, pos, tag, inhalt, ende) || tag != 0x30) return {};
    // Cut from pos, not inhalt: the pin covers the key's own tag and length too.
    return der.mid(pos, ende - pos);
}

QByteArray Serverschluessel::pinVon(const QByteArray& schluessel) {
    return "sha256//" + QCryptographicHash::hash(schluessel, QCryptographicHash::Sha256).toBase64();
}

QJsonObject Serverschluessel::json() const {
    QJsonObject o;
    o.insert(QStringLiteral("server"), server);
    o.insert(QStringLiteral("tls"), tls);
    o.insert(QStringLiteral("systemGeprueft"), systemGeprueft);
    o.insert(QStringLiteral("schluessel"), QString::fromLatin1(schluessel.toBase64()));
    o.insert(QStringLiteral("abgelehnterSchluessel"),
             QString::fromLatin1(abgelehnterSchluessel.toBase64()));
    o.insert(QStringLiteral("klartextAbgelehnt"), klartextAbgelehnt);
    // ISODate drops the milliseconds, so a record read back may differ from the saved one in
    // zuletzt.
    o.insert(QStringLiteral("zuletzt"), zuletzt.toUTC().toString(Qt::ISODate));
    return o;
}

std::optional<Serverschluessel> Serverschluessel::ausJson(const QJsonObject& o) {
    // A missing value or one of another type gives none instead of a default, and one such field
    // rejects the record.
    const auto text = [&o](const char* name) -> std::optional<QString> {
        const QJsonValue v = o.value(QLatin1String(name));
        if (!v.isString()) return std::nullopt;
        return v.toString();
    };
    const auto wahr = [&o](const char* name) -> std::optional<bool> {
        const QJsonValue v = o.value(QLatin1String(name));
        if (!v.isBool()) return std::nullopt;
        return v.toBool();
    };
    const auto server = text("server");
    const auto tls = wahr("tls");
    const auto system = wahr("systemGeprueft");
    const auto schluessel = text("schluessel");
    const auto abgelehnt = text("abgelehnterSchluessel");
    const auto klartext = wahr("klartextAbgelehnt");
    const auto zuletzt = text("zuletzt");
    if (!server || server->isEmpty() || !tls || !system || !schluessel || !abgelehnt || !klartext ||
        !zuletzt)
        return std::nullopt;
    Serverschluessel s;
    s.server = *server;
    s.tls = *tls;
    s.systemGeprueft = *system;
    // Strict: a damaged key must not read as another key.
    auto k = QByteArray::fromBase64Encoding(schluessel->toLatin1(),
                                            QByteArray::AbortOnBase64DecodingErrors);
    auto a = QByteArray::fromBase64Encoding(abgelehnt->toLatin1(),
                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!k || !a) return std::nullopt;
    s.schluessel = *k;
    s.abgelehnterSchluessel = *a;
    s.klartextAbgelehnt = *klartext;
    s.zuletzt = QDateTime::fromString(*zuletzt, Qt::ISODate);
    // A TLS server is either vouched for by the system or has a key: never neither.
    if (s.tls && !s.systemGeprueft && s.schluessel.isEmpty()) return std::nullopt;
    return s;
}
