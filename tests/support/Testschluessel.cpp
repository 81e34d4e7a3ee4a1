/*
 * Runs gpg in a temporary home to make a signing key, export it to files and sign data. The
 * constructor does the whole set-up and leaves its outcome in ok_; signieren() later signs in the
 * same home. The file paths handed out are valid only while the object lives, since the folder
 * goes with it.
 */
#include "support/Testschluessel.h"

#include <QFile>
#include <QProcess>

Testschluessel::Testschluessel() {
    // The empty passphrase works without a prompt because basis() selects the loopback pinentry.
    ok_ = gpg({QStringLiteral("--passphrase"), QString(), QStringLiteral("--quick-gen-key"),
               QStringLiteral("Velmora Test <test@velmora.invalid>"), QStringLiteral("ed25519"),
               QStringLiteral("sign"), QStringLiteral("never")});
    const QByteArray liste =
        ausgabe({QStringLiteral("--with-colons"), QStringLiteral("--list-keys")});
    for (const QByteArray& zeile : liste.split('\n'))
        if (zeile.startsWith("fpr:")) {
            // Field 10 of an fpr record is the fingerprint; the first such record belongs to the
            // primary key.
            fingerabdruck_ = QString::fromLatin1(zeile.split(':').value(9));
            break;
        }
    // Stops at the first failure, so ok_ stays true only with a fingerprint and all three exports.
    ok_ = ok_ && !fingerabdruck_.isEmpty() &&
          gpg({QStringLiteral("--output"), schluessel(), QStringLiteral("--export")}) &&
          gpg({QStringLiteral("--armor"), QStringLiteral("--output"), schluesselArmored(),
               QStringLiteral("--export")}) &&
          gpg({QStringLiteral("--output"), geheimerSchluessel(),
               QStringLiteral("--export-secret-keys")});
}

Testschluessel::~Testschluessel() {
    // The agent gpg started outlives its command; it is ended here while home_ still exists, as
    // members are destroyed after this body.
    QProcess::execute(QStringLiteral("gpgconf"),
                      {QStringLiteral("--homedir"), home_.path(), QStringLiteral("--kill"),
                       QStringLiteral("gpg-agent")});
}

QByteArray Testschluessel::signieren(const QByteArray& daten) const {
    const QString datei = home_.filePath(QStringLiteral("daten"));
    const QString sig = home_.filePath(QStringLiteral("daten.sig"));
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    f.write(daten);
    f.close();
    // In batch mode gpg refuses to overwrite an output file, so a second signature would fail
    // without this.
    QFile::remove(sig);
    if (!gpg({QStringLiteral("--passphrase"), QString(), QStringLiteral("--output"), sig,
              QStringLiteral("--detach-sign"), datei}))
        return {};
    QFile s(sig);
    return s.open(QIODevice::ReadOnly) ? s.readAll() : QByteArray();
}

QStringList Testschluessel::basis() const {
    return {QStringLiteral("--batch"), QStringLiteral("--homedir"), home_.path(),
            QStringLiteral("--pinentry-mode"), QStringLiteral("loopback")};
}

bool Testschluessel::gpg(const QStringList& argumente) const {
    QProcess p;
    p.start(QStringLiteral("gpg"), basis() + argumente);
    // False as well when gpg cannot be started or runs longer than 60 seconds.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray Testschluessel::ausgabe(const QStringList& argumente) const {
    QProcess p;
    p.start(QStringLiteral("gpg"), basis() + argumente);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}
