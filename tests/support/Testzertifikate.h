#pragma once

#include <QString>
#include <optional>

// Certificates for TLS test servers on 127.0.0.1, made with the openssl command.
class Testzertifikate {
  public:
    struct Paar {
        QString zertifikat;  // PEM
        QString schluessel;  // PEM, private key
    };
    // A self-signed certificate for 127.0.0.1 with a new key, as name.crt and name.key in the
    // folder.
    static std::optional<Paar> selbstsigniert(const QString& ordner, const QString& name);
    // A test authority (stelle.crt, its key stelle.key) and a certificate for 127.0.0.1 it
    // signed (name.crt, name.key). The authority's certificate file is stelle.crt.
    static std::optional<Paar> vonStelle(const QString& ordner, const QString& name,
                                         QString* stelle);

    // The fingerprint of a certificate's key as the store of servers' keys shows it.
    static QString fingerabdruck(const Paar& paar);
    // A server's key before and after a change: two self-signed certificates for 127.0.0.1
    // ("erst" and "neu") in the folder.
    struct Wechsel {
        Paar erst;
        Paar neu;
        // The refusal sentence of the change for the server ("host:port").
        QString satz(const QString& server) const;
    };
    static std::optional<Wechsel> wechsel(const QString& ordner);

  private:
    static bool openssl(const QStringList& argumente);
};
