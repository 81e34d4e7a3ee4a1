/*
 * Makes key and certificate files by running the openssl command, either self-signed or signed by
 * an authority made in the same call. A failed command ends the method with nullopt, so a caller
 * holds a Paar only when the commands behind it succeeded. wechsel() combines two self-signed
 * pairs, and satz() turns their fingerprints into the message for a changed key. The files stay in
 * the caller's folder, which has to exist beforehand.
 */
#include "support/Testzertifikate.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include "transfer/Fehlersaetze.h"
#include "transfer/Serverschluessel.h"

namespace {
// Makes each req call create a new P-256 key, so a server's key and its authority's are never the
// same.
const QStringList kSchluesselart = {QStringLiteral("-newkey"), QStringLiteral("ec"),
                                    QStringLiteral("-pkeyopt"),
                                    QStringLiteral("ec_paramgen_curve:prime256v1")};
}  // namespace

bool Testzertifikate::openssl(const QStringList& argumente) {
    QProcess p;
    // openssl's messages reach the test's own error output, so that a failure shows its reason.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("openssl"), argumente);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::optional<Testzertifikate::Paar> Testzertifikate::selbstsigniert(const QString& ordner,
                                                                     const QString& name) {
    const QDir d(ordner);
    Paar paar{d.filePath(name + QStringLiteral(".crt")), d.filePath(name + QStringLiteral(".key"))};
    // Clients compare an IP address with the subjectAltName, so the address has to stand there and
    // not just in the CN. -nodes leaves the key unencrypted, so it loads without a passphrase.
    if (!openssl(
            QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-nodes")} +
            kSchluesselart +
            QStringList{QStringLiteral("-keyout"), paar.schluessel, QStringLiteral("-out"),
                        paar.zertifikat, QStringLiteral("-days"), QStringLiteral("2"),
                        QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                        QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")}))
        return std::nullopt;
    return paar;
}

std::optional<Testzertifikate::Paar> Testzertifikate::vonStelle(const QString& ordner,
                                                                const QString& name,
                                                                QString* stelle) {
    const QDir d(ordner);
    const QString stelleCrt = d.filePath(QStringLiteral("stelle.crt"));
    const QString stelleKey = d.filePath(QStringLiteral("stelle.key"));
    // The authority's file names do not depend on name: a second call in the same folder replaces
    // them, and a certificate from the first call no longer fits stelle.crt.
    if (!openssl(
            QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-nodes")} +
            kSchluesselart +
            QStringList{QStringLiteral("-keyout"), stelleKey, QStringLiteral("-out"), stelleCrt,
                        QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                        QStringLiteral("/CN=Velmora Teststelle")}))
        return std::nullopt;
    Paar paar{d.filePath(name + QStringLiteral(".crt")), d.filePath(name + QStringLiteral(".key"))};
    const QString antrag = d.filePath(name + QStringLiteral(".csr"));
    const QString erweiterung = d.filePath(name + QStringLiteral(".ext"));
    QFile ext(erweiterung);
    // x509 -req does not copy extensions from the request by default, so they are handed over in a
    // file of their own.
    if (!ext.open(QIODevice::WriteOnly) ||
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n") <= 0)
        return std::nullopt;
    // Closed before openssl reads it, since the lines may still sit in the buffer.
    ext.close();
    // First the server's key and request, then the authority's signature on it; the second command
    // runs only if the first succeeded.
    if (!openssl(
            QStringList{QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-nodes")} +
            kSchluesselart +
            QStringList{QStringLiteral("-keyout"), paar.schluessel, QStringLiteral("-out"), antrag,
                        QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")}) ||
        !openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), antrag,
                  QStringLiteral("-CA"), stelleCrt, QStringLiteral("-CAkey"), stelleKey,
                  QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), paar.zertifikat,
                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                  erweiterung}))
        return std::nullopt;
    // Set only on success; a caller that does not need the authority's path passes nullptr.
    if (stelle) *stelle = stelleCrt;
    return paar;
}

QString Testzertifikate::fingerabdruck(const Paar& paar) {
    QFile f(paar.zertifikat);
    return Serverschluessel::fingerabdruckVon(Serverschluessel::schluesselAusZertifikat(
        f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()));
}

QString Testzertifikate::Wechsel::satz(const QString& server) const {
    // Both certificate files are read at this moment, so they must still exist when the sentence
    // is asked for.
    return Fehlersaetze::schluesselGeaendert(server, fingerabdruck(erst), fingerabdruck(neu));
}

std::optional<Testzertifikate::Wechsel> Testzertifikate::wechsel(const QString& ordner) {
    const auto erst = selbstsigniert(ordner, QStringLiteral("erst"));
    // A second call makes a second key, so the fingerprints differ although both certificates name
    // the same address.
    const auto neu = selbstsigniert(ordner, QStringLiteral("neu"));
    if (!erst || !neu) return std::nullopt;
    return Wechsel{*erst, *neu};
}
