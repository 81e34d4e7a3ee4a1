/*
 * Puts a shell script named xdg-email into a temporary folder and that folder at the front of
 * PATH, so that a program looked up by this name reaches the script. Each call is appended to the
 * file "aufrufe", which aufrufe() takes apart again. PATH belongs to the whole process: objects
 * that overlap have to go in reverse order of their creation, or an old value comes back too
 * early.
 */
#include "support/Mailattrappe.h"

#include <QDir>
#include <QFile>

Mailattrappe::Mailattrappe(int exitCode, int wartenSekunden, int ersteFehlschlaege)
    : alterPfad_(qgetenv("PATH")) {
    const QString skript = ordner_.filePath(QStringLiteral("xdg-email"));
    QFile datei(skript);
    // The call is recorded before it is counted, so failing and still sleeping calls show up in
    // aufrufe() too. With ersteFehlschlaege 2, calls 1 and 2 exit with 1; the third counts 3,
    // sleeps if asked to and exits with exitCode.
    if (datei.open(QIODevice::WriteOnly)) {
        // One record per call: the arguments NUL-separated, the record ended by a line "\x1e".
        const QString inhalt =
            QStringLiteral(
                "#!/bin/sh\n"
                "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '%1'; done\n"
                "printf '\\036' >> '%1'\n"
                "n=$(tr -cd '\\036' < '%1' | wc -c)\n"
                "[ \"$n\" -le %4 ] && exit 1\n"
                "%2"
                "exit %3\n")
                .arg(ordner_.filePath(QStringLiteral("aufrufe")),
                     wartenSekunden > 0 ? QStringLiteral("sleep %1\n").arg(wartenSekunden)
                                        : QString(),
                     QString::number(exitCode), QString::number(ersteFehlschlaege));
        datei.write(inhalt.toUtf8());
        datei.close();
        // Without the execute bit the PATH search would pass the script over and go on to a real
        // xdg-email.
        datei.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", QDir::toNativeSeparators(ordner_.path()).toUtf8() + ':' + alterPfad_);
}

Mailattrappe::~Mailattrappe() { qputenv("PATH", alterPfad_); }

QList<QStringList> Mailattrappe::aufrufe() const {
    QFile datei(ordner_.filePath(QStringLiteral("aufrufe")));
    QList<QStringList> ergebnis;
    if (!datei.open(QIODevice::ReadOnly)) return ergebnis;
    const QList<QByteArray> saetze = datei.readAll().split('\x1e');
    // The part after the last record mark is empty or a call still being written, so it is left
    // out.
    for (qsizetype i = 0; i + 1 < saetze.size(); ++i) {
        QStringList argumente;
        QList<QByteArray> teile = saetze[i].split('\0');
        if (!teile.isEmpty()) teile.removeLast();  // after the last NUL
        for (const QByteArray& teil : teile) argumente.append(QString::fromUtf8(teil));
        ergebnis.append(argumente);
    }
    return ergebnis;
}

QStringList Mailattrappe::letzterAufruf() const {
    const QList<QStringList> alle = aufrufe();
    return alle.isEmpty() ? QStringList() : alle.last();
}

QStringList Mailattrappe::werte(const QStringList& argumente, const QString& option) {
    QStringList ergebnis;
    // ["--attach", "a", "--attach", "b"] gives ["a", "b"] for "--attach"; an option at the very
    // end has no value and is passed over.
    for (qsizetype i = 0; i + 1 < argumente.size(); ++i) {
        if (argumente[i] == option) ergebnis.append(argumente[i + 1]);
    }
    return ergebnis;
}
