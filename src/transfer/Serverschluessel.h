#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// What this office knows of one FTP server's encryption: whether it has spoken TLS to us (from
// then on clear text is refused), whether its certificate was vouched for by the system's
// authorities, and otherwise the public key remembered on first contact.
class Serverschluessel {
  public:
    // "host:port", host lower-case: the record's key.
    QString server;
    // The server has spoken TLS to us; clear text is refused from then on.
    bool tls = false;
    // The last TLS contact's certificate was vouched for by the system's authorities: nothing
    // pinned.
    bool systemGeprueft = false;
    // The pinned public key (DER SubjectPublicKeyInfo); empty when systemGeprueft.
    QByteArray schluessel;
    // A different key the server showed and that was refused; empty if none.
    QByteArray abgelehnterSchluessel;
    // The server once spoke TLS, later answered without it and was refused.
    bool klartextAbgelehnt = false;
    // The last contact.
    QDateTime zuletzt;

    // SHA-256 of the key as upper-case hex pairs joined by ":"; empty for no key.
    QString fingerabdruck() const { return fingerabdruckVon(schluessel); }
    QString abgelehnterFingerabdruck() const { return fingerabdruckVon(abgelehnterSchluessel); }
    static QString fingerabdruckVon(const QByteArray& schluessel);
    // libcurl's pin form "sha256//<base64>" of a key.
    static QByteArray pinVon(const QByteArray& schluessel);

    // The SubjectPublicKeyInfo (DER) of a certificate, DER or PEM; empty when it is none.
    static QByteArray schluesselAusZertifikat(const QByteArray& zertifikat);

    // The record as stored; none for an object that is no record.
    QJsonObject json() const;
    static std::optional<Serverschluessel> ausJson(const QJsonObject& objekt);

    bool operator==(const Serverschluessel&) const = default;
};
