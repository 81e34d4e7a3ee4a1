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

  private:
    static bool openssl(const QStringList& argumente);
};
