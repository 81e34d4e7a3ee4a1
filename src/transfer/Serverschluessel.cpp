#include "transfer/Serverschluessel.h"

#include <QCryptographicHash>

QString Serverschluessel::fingerabdruckVon(const QByteArray& schluessel) {
    if (schluessel.isEmpty()) return QString();
    const QByteArray hex =
        QCryptographicHash::hash(schluessel, QCryptographicHash::Sha256).toHex(':').toUpper();
    return QString::fromLatin1(hex);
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
    o.insert(QStringLiteral("zuletzt"), zuletzt.toUTC().toString(Qt::ISODate));
    return o;
}

std::optional<Serverschluessel> Serverschluessel::ausJson(const QJsonObject& o) {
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
