#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A signing key made for the tests in a GnuPG home of its own (gpg, no passphrase): its public
// key as binary and armored file, its fingerprint, and detached signatures made with it.
class Testschluessel {
  public:
    Testschluessel();
    ~Testschluessel();
    Testschluessel(const Testschluessel&) = delete;
    Testschluessel& operator=(const Testschluessel&) = delete;

    bool ok() const { return ok_; }
    QString fingerabdruck() const { return fingerabdruck_; }
    QString schluessel() const { return home_.filePath(QStringLiteral("schluessel.gpg")); }
    QString schluesselArmored() const { return home_.filePath(QStringLiteral("schluessel.asc")); }
    // The secret key as a file (gpg --export-secret-keys, no passphrase), as a maker signs with.
    QString geheimerSchluessel() const { return home_.filePath(QStringLiteral("geheim.gpg")); }

    // A detached binary signature over the data; empty when gpg failed.
    QByteArray signieren(const QByteArray& daten) const;

  private:
    QStringList basis() const;
    bool gpg(const QStringList& argumente) const;
    QByteArray ausgabe(const QStringList& argumente) const;

    QTemporaryDir home_;
    bool ok_ = false;
    QString fingerabdruck_;
};
