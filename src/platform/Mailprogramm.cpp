/*
 * Turns a message into an argument list and runs the desktop's mail command with it. Recipients of
 * all three kinds pass the same address filter, and attachments are checked on disk, before
 * anything reaches the list. The command is then started as a child process, and a local event
 * loop waits for its end, an error or the timeout, whichever comes first. The state at that moment
 * decides both the result and who deletes the process object.
 */
#include "platform/Mailprogramm.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "platform/Logging.h"

namespace {

// Checks the text before trimming, so an address with a line break at its end is refused, not
// repaired.
bool adresseZulaessig(const QString& adresse) {
    if (adresse.trimmed().isEmpty()) return false;
    for (const QChar c : adresse) {
        if (c.category() == QChar::Other_Control) return false;
    }
    return true;
}

// Blank entries vanish silently; the warning for refused ones leaves the address itself out of the
// log.
QStringList zulaessigeAdressen(const QStringList& adressen) {
    QStringList ergebnis;
    for (const QString& adresse : adressen) {
        if (adresseZulaessig(adresse)) {
            ergebnis.append(adresse.trimmed());
        } else if (!adresse.trimmed().isEmpty()) {
            qCWarning(lcPlatform) << "Mailprogramm:argumente Adresse mit Steuerzeichen ausgelassen";
        }
    }
    return ergebnis;
}

}  // namespace

QString Mailprogramm::mailtoAdresse(const QStringList& an) {
    QStringList teile;
    // The commas added by join stay bare and separate recipients, while one inside an address is
    // encoded: "a,b" becomes "a%2Cb". With no usable address the result is a plain "mailto:".
    for (const QString& adresse : zulaessigeAdressen(an)) {
        // Everything but the address characters is encoded, so "?", "&", "," or "%" in an
        // address can neither add header fields nor split it.
        teile.append(QString::fromLatin1(QUrl::toPercentEncoding(adresse, "@+")));
    }
    return QStringLiteral("mailto:") + teile.join(u',');
}

QStringList Mailprogramm::argumente(const Mailnachricht& nachricht) {
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), nachricht.betreff,
                     QStringLiteral("--body"), nachricht.inhalt};
    for (const QString& adresse : zulaessigeAdressen(nachricht.kopie))
        args << QStringLiteral("--cc") << adresse;
    for (const QString& adresse : zulaessigeAdressen(nachricht.blindkopie))
        args << QStringLiteral("--bcc") << adresse;
    for (const QString& pfad : nachricht.anhaenge) {
        const QFileInfo info(pfad);
        // Relative paths are dropped as well, with the same warning as missing files.
        if (info.isAbsolute() && info.isFile()) {
            args << QStringLiteral("--attach") << info.absoluteFilePath();
        } else {
            qCWarning(lcPlatform) << "Mailprogramm:argumente Anhang fehlt:" << pfad;
        }
    }
    args << mailtoAdresse(nachricht.an);
    return args;
}

bool Mailprogramm::uebergeben(const Mailnachricht& nachricht, int wartezeitMs) {
    const QString befehl = QStandardPaths::findExecutable(QString::fromLatin1(KBefehl));
    if (befehl.isEmpty()) {
        qCWarning(lcPlatform) << "Mailprogramm:uebergeben" << KBefehl << "nicht gefunden";
        return false;
    }
    // Owned by itself: a mail program that stays open outlives this call and is deleted when
    // it ends (destroying a running QProcess would kill it).
    auto* prozess = new QProcess;
    prozess->setProgram(befehl);
    prozess->setArguments(argumente(nachricht));
    prozess->setProcessChannelMode(QProcess::ForwardedChannels);
    // The child reads end of file at once instead of waiting for terminal input.
    prozess->setStandardInputFile(QProcess::nullDevice());

    enum class Stand { Laeuft, Fertig, Fehler } stand = Stand::Laeuft;
    QEventLoop schleife;
    // The loop is the context object of both connections. They end with it on return, so a process
    // that lives on can't call lambdas holding references to dead locals.
    QObject::connect(prozess, &QProcess::errorOccurred, &schleife,
                     [&stand, &schleife](QProcess::ProcessError fehler) {
                         // Other errors don't mean the process has ended, so the wait goes on.
                         if (fehler == QProcess::FailedToStart || fehler == QProcess::Crashed) {
                             stand = Stand::Fehler;
                             schleife.quit();
                         }
                     });
    QObject::connect(prozess, &QProcess::finished, &schleife,
                     [&stand, &schleife](int code, QProcess::ExitStatus status) {
                         // After a crash, finished follows errorOccurred; the test keeps the error
                         // already recorded.
                         if (stand == Stand::Laeuft)
                             stand = (status == QProcess::NormalExit && code == 0) ? Stand::Fertig
                                                                                   : Stand::Fehler;
                         schleife.quit();
                     });
    QTimer::singleShot(std::max(0, wartezeitMs), &schleife, &QEventLoop::quit);
    prozess->start();
    // A start can fail inside start() already. A quit() sent before exec() has no effect, so
    // without this test the loop would run until the timer.
    if (stand == Stand::Laeuft) schleife.exec(QEventLoop::ExcludeUserInputEvents);

    // Catches an end that neither handler has recorded. A process that never started also shows a
    // normal exit with code 0, hence the look at error().
    if (stand == Stand::Laeuft && prozess->state() == QProcess::NotRunning)
        stand = (prozess->exitStatus() == QProcess::NormalExit && prozess->exitCode() == 0 &&
                 prozess->error() == QProcess::UnknownError)
                    ? Stand::Fertig
                    : Stand::Fehler;
    const bool laeuftNoch = stand == Stand::Laeuft;
    if (laeuftNoch) {
        QObject::connect(prozess, &QProcess::finished, prozess, &QObject::deleteLater);
    } else {
        // Deletion waits for the event loop, so the log lines below may still read the process.
        prozess->deleteLater();
    }
    const bool erfolg = stand == Stand::Fertig || laeuftNoch;
    if (erfolg) {
        qCInfo(lcPlatform) << "Mailprogramm:uebergeben" << nachricht.anhaenge.size() << "Anhaenge";
    } else {
        qCWarning(lcPlatform) << "Mailprogramm:uebergeben fehlgeschlagen:" << prozess->errorString()
                              << prozess->exitCode();
    }
    return erfolg;
}
