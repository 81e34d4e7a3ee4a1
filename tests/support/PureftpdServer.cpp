/*
 * Supplies what FTPServerprogramm needs to run pure-ftpd: the program, its configuration file, and
 * the reading of its transfer log. That log is the sole source for both queries: transfers()
 * splits it into records, abrufe counts the sent ones and abrufeJeVerbindung groups them by
 * session. The field positions in transfers() depend on the "stats" form chosen in the AltLog
 * line.
 */
#include "support/PureftpdServer.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

PureftpdServer::PureftpdServer(bool tls) : FTPServerprogramm(Art::Pureftpd, tls) {}

QString PureftpdServer::programm() const {
    const QString eigen = entpackt() + QStringLiteral("/usr/sbin/pure-ftpd");
    return QFileInfo(eigen).isExecutable() ? eigen : QStringLiteral("/usr/sbin/pure-ftpd");
}

QStringList PureftpdServer::konfigurieren() {
    QStringList zeilen = {
        // Debian's settings (pure-ftpd-common's conf folder).
        QStringLiteral("UnixAuthentication yes"),
        QStringLiteral("NoAnonymous yes"),
        QStringLiteral("MinUID 1000"),
        QStringLiteral("ChrootEveryone yes"),
        // Here: one address only (127.0.0.1 or the line's), the test's ports and log.
        QStringLiteral("IPV4Only yes"),
        QStringLiteral("Bind %1,%2").arg(hostadresse()).arg(port()),
        QStringLiteral("PassivePortRange %1 %2").arg(passivVon()).arg(passivBis()),
        QStringLiteral("DontResolve yes"),
        QStringLiteral("PIDFile ") + ordner(QStringLiteral("pure-ftpd.pid")),
        QStringLiteral("AltLog stats:") + befehlsdatei(),
    };
    if (tls()) {
        zeilen += {
            QStringLiteral("TLS 1"),
            QStringLiteral("CertFileAndKey \"%1\" \"%2\"")
                .arg(zertifikat().zertifikat, zertifikat().schluessel),
        };
    }
    const QString datei = ordner(QStringLiteral("pure-ftpd.conf"));
    dateiSchreiben(datei, zeilen);
    // pure-ftpd takes the path of its configuration file as its single argument.
    return {datei};
}

namespace {
// "1766052000 6943A2B0.1F3A name 127.0.0.1 D 1234 0 /path": time, session, account, client,
// U (received) or D (sent), size, seconds, file.
struct Transfer {
    QByteArray sitzung;
    bool gesendet = false;
    QString name;
};
QList<Transfer> transfers(const QByteArray& log) {
    QList<Transfer> liste;
    for (const QByteArray& zeile : log.split('\n')) {
        const QList<QByteArray> teile = zeile.split(' ');
        // Skips incomplete lines and the empty piece after the last line break.
        if (teile.size() < 8) continue;
        // The path is the eighth field and may itself contain spaces, so everything from there on
        // is joined again: "/a/b" and "c.txt" become "/a/b c.txt", and the name kept is "b c.txt".
        const QByteArray pfad = teile.mid(7).join(' ');
        liste.append({teile[1], teile[4] == "D", QString::fromUtf8(pfad).section(u'/', -1)});
    }
    return liste;
}
}  // namespace

int PureftpdServer::abrufe() const {
    const QList<Transfer> liste = transfers(protokoll());
    return int(
        std::count_if(liste.cbegin(), liste.cend(), [](const Transfer& t) { return t.gesendet; }));
}

// One list of sent file names per session, sessions in the order of their first sent file. Uploads
// are passed over, so a session that only uploaded does not appear.
QList<QStringList> PureftpdServer::abrufeJeVerbindung() const {
    QList<QByteArray> reihenfolge;
    QHash<QByteArray, QStringList> abrufe;
    for (const Transfer& t : transfers(protokoll())) {
        if (!t.gesendet) continue;
        // Must come before the next line, whose operator[] creates the entry and would make every
        // session look known.
        if (!abrufe.contains(t.sitzung)) reihenfolge.append(t.sitzung);
        abrufe[t.sitzung].append(t.name);
    }
    QList<QStringList> liste;
    for (const QByteArray& s : std::as_const(reihenfolge)) liste.append(abrufe.value(s));
    return liste;
}
