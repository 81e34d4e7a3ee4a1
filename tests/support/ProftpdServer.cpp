/*
 * Supplies what FTPServerprogramm needs to run proftpd: the program, a configuration file with the
 * arguments that name it, and the reading of its logs. The configuration sets up two logs, and
 * their LogFormat lines are an agreement with the two readers below. befehleLesen gets the bytes
 * of the "%m %s" log, while abrufeJeVerbindung opens the "%P %m %f" log itself. A change to either
 * format needs the same change in its reader.
 */
#include "support/ProftpdServer.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

ProftpdServer::ProftpdServer(bool tls) : FTPServerprogramm(Art::Proftpd, tls) {}

QString ProftpdServer::programm() const {
    // An unpacked package wins over the installed one, but only if its program can be executed.
    const QString eigen = entpackt() + QStringLiteral("/usr/sbin/proftpd");
    return QFileInfo(eigen).isExecutable() ? eigen : QStringLiteral("/usr/sbin/proftpd");
}

QString ProftpdServer::modulordner() const {
    // Follows the choice made in programm(), so that program and modules come from the same
    // package; proftpd refuses modules built for another version.
    return programm().startsWith(entpackt()) ? entpackt() + QStringLiteral("/usr/lib/proftpd")
                                             : QStringLiteral("/usr/lib/proftpd");
}

QStringList ProftpdServer::konfigurieren() {
    QStringList zeilen = {
        // Debian's proftpd.conf (what applies to one plain server).
        QStringLiteral("ServerName \"Velmora-Test\""),
        QStringLiteral("ServerType standalone"),
        QStringLiteral("DeferWelcome off"),
        QStringLiteral("MultilineRFC2228 on"),
        QStringLiteral("DefaultServer on"),
        QStringLiteral("ShowSymlinks on"),
        QStringLiteral("TimeoutNoTransfer 600"),
        QStringLiteral("TimeoutStalled 600"),
        QStringLiteral("TimeoutIdle 1200"),
        QStringLiteral("DisplayLogin welcome.msg"),
        QStringLiteral("DisplayChdir .message true"),
        QStringLiteral("ListOptions \"-l\""),
        QStringLiteral("DenyFilter \\*.*/"),
        QStringLiteral("MaxInstances 30"),
        QStringLiteral("Group nogroup"),
        QStringLiteral("Umask 022 022"),
        QStringLiteral("AllowOverwrite on"),
        // An office locks the tablets' account into its folder.
        QStringLiteral("DefaultRoot ~"),
        // Here: one address only (127.0.0.1 or the line's), the test's ports and files, accounts
        // of the system.
        QStringLiteral("User nobody"),
        QStringLiteral("UseIPv6 off"),
        QStringLiteral("DefaultAddress ") + hostadresse(),
        QStringLiteral("SocketBindTight on"),
        QStringLiteral("Port %1").arg(port()),
        QStringLiteral("PassivePorts %1 %2").arg(passivVon()).arg(passivBis()),
        QStringLiteral("UseReverseDNS off"),
        QStringLiteral("WtmpLog off"),
        QStringLiteral("AuthOrder mod_auth_unix.c"),
        QStringLiteral("PidFile ") + ordner(QStringLiteral("proftpd.pid")),
        QStringLiteral("ScoreboardFile ") + ordner(QStringLiteral("proftpd.scoreboard")),
        QStringLiteral("DelayTable ") + ordner(QStringLiteral("proftpd.delay")),
        QStringLiteral("SystemLog ") + ordner(QStringLiteral("proftpd.log")),
        QStringLiteral("TransferLog ") + ordner(QStringLiteral("xferlog")),
        QStringLiteral("LogFormat befehle \"%m %s\""),
        QStringLiteral("ExtendedLog ") + befehlsdatei() + QStringLiteral(" ALL befehle"),
        // Each connection is a process of its own: its commands by its process id.
        QStringLiteral("LogFormat sitzungen \"%P %m %f\""),
        QStringLiteral("ExtendedLog ") + ordner(QStringLiteral("sitzungen.log")) +
            QStringLiteral(" ALL sitzungen"),
        QStringLiteral("ModulePath ") + modulordner(),
    };
    if (tls()) {
        // These lines must stay behind ModulePath, because proftpd reads the file from top to
        // bottom and LoadModule searches that folder. mod_tls has to be loaded before its own
        // directives are known. With TLSRequired off, plain connections are still accepted.
        zeilen += {
            QStringLiteral("LoadModule mod_tls.c"),
            QStringLiteral("TLSEngine on"),
            QStringLiteral("TLSLog ") + ordner(QStringLiteral("tls.log")),
            QStringLiteral("TLSECCertificateFile ") + zertifikat().zertifikat,
            QStringLiteral("TLSECCertificateKeyFile ") + zertifikat().schluessel,
            QStringLiteral("TLSVerifyClient off"),
            QStringLiteral("TLSRequired off"),
        };
    }
    const QString datei = ordner(QStringLiteral("proftpd.conf"));
    dateiSchreiben(datei, zeilen);
    // In the foreground, its log of the start on its output.
    return {QStringLiteral("-n"), QStringLiteral("-c"), datei};
}

QList<FTPServerprogramm::Befehl> ProftpdServer::befehleLesen(const QByteArray& log) const {
    // "MLSD 226": the command and the code of the server's last answer to it.
    QList<Befehl> liste;
    for (const QByteArray& zeile : log.split('\n')) {
        const QList<QByteArray> teile = zeile.trimmed().split(' ');
        // Lines that don't have exactly two parts are dropped, among them the empty piece that
        // split() leaves after the last line break. "MLSD 226" becomes the command MLSD with the
        // code 226.
        if (teile.size() == 2)
            liste.append({QString::fromLatin1(teile[0]).toUpper(), teile[1].toInt()});
    }
    return liste;
}

// Groups the RETR commands by server process and gives one list of file names per connection, in
// the order in which the connections first appear in the log. The log format has no answer code,
// so a name here means that the file was asked for, not that it arrived.
QList<QStringList> ProftpdServer::abrufeJeVerbindung() const {
    // "812 RETR /Velmora/einstellungen": the process, the command, its file ("-" for none).
    QFile log(ordner(QStringLiteral("sitzungen.log")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    // QHash keeps no order, so the process ids are also listed as they first appear.
    QList<QByteArray> reihenfolge;
    QHash<QByteArray, QStringList> abrufe;
    for (const QByteArray& zeile : log.readAll().split('\n')) {
        const QList<QByteArray> teile = zeile.trimmed().split(' ');
        if (teile.size() < 3) continue;
        // Entered at its first command of any kind, so a connection that fetched nothing still
        // appears, with an empty list.
        if (!abrufe.contains(teile[0])) {
            reihenfolge.append(teile[0]);
            abrufe.insert(teile[0], {});
        }
        if (teile[1].toUpper() == "RETR") {
            // Cut by length and not taken from teile, because a path may contain spaces. For "812
            // RETR /Velmora/a b" it skips 3 + 4 + 2 = 9 characters, leaving "/Velmora/a b", of
            // which "a b" is kept.
            const QByteArray pfad = zeile.trimmed().mid(teile[0].size() + teile[1].size() + 2);
            abrufe[teile[0]].append(QString::fromUtf8(pfad).section(u'/', -1));
        }
    }
    QList<QStringList> liste;
    for (const QByteArray& pid : std::as_const(reihenfolge)) liste.append(abrufe.value(pid));
    return liste;
}
