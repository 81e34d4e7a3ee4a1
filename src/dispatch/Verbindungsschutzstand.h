#pragma once

#include <QString>
#include <optional>

#include "transfer/FTPClient.h"
#include "transfer/Serverschluessel.h"

// What a page shows of the protection of one FTP server, worked out from what this office
// knows of the server's encryption: the state in a word or two, the sentence under it, the
// fingerprints to compare, and the one step the user may take.
struct Verbindungsschutzstand {
    enum class Angebot {
        Keines,
        // The server shows a key other than the remembered one.
        NeuemSchluesselVertrauen,
        // A server that spoke TLS answered without it.
        KlartextZulassen,
    };

    // The store's key of the server ("host:port"); empty without a usable address.
    QString server;
    QString zustand;
    QString hinweis;
    // The remembered key's fingerprint (the old one when a new key was refused).
    QString fingerabdruck;
    // The refused key's fingerprint.
    QString neuerFingerabdruck;
    Angebot angebot = Angebot::Keines;

    bool operator==(const Verbindungsschutzstand&) const = default;

    // adresse: the server address as typed (a URL text); eintrag: the store's record of it;
    // geprueft: what a check of this address found, when one ran.
    static Verbindungsschutzstand berechne(
        const QString& adresse, const std::optional<Serverschluessel>& eintrag,
        std::optional<FTPClient::Verbindungsschutz> geprueft = std::nullopt);
    // The store's key of an address as typed; empty when it names no FTP server.
    static QString serverZuAdresse(const QString& adresse);
};
