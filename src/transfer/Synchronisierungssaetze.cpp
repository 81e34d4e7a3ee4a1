/*
 * Turns the failures of a synchronisation run into German sentences for its user. The functions
 * keep no state and only return text; where a client is passed, the sentence depends on what that
 * client reports when asked, so ask it before it is used for something else. Specific causes are
 * tried first, and the general advice on URL, login or permissions is the fallback. Server paths
 * arrive as finished text, which the two url functions make, and ordnerfehler supplies a reason
 * that fits the description argument of the local folder sentences.
 */
#include "transfer/Synchronisierungssaetze.h"

#include <QFileInfo>

#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"

QString Synchronisierungssaetze::ordnerNichtLesbar(const FTPClient& ftp, const QString& url) {
    // A connection refused for its protection says why, and that nothing went out.
    if (const QString satz = ftp.ablehnungssatz(); !satz.isEmpty()) return satz;
    // Comes after the refusal and before the general sentence: a reply over the limit is no sign
    // of a wrong URL or login, so that advice would mislead.
    if (const auto grenze = ftp.zuGross()) return FTPServerablage::zuGross(url, *grenze);
    return QStringLiteral(
               "Der ftp-Inhalt '%1' kann nicht gelesen werden. Bitte prüfen Sie die verwendete "
               "URL sowie Zugangskennung und -kennwort.")
        .arg(url);
}

QString Synchronisierungssaetze::ordnerNichtAngelegt(const QString& url) {
    return QStringLiteral(
               "Das ftp-Verzeichnis '%1' kann nicht angelegt werden. Bitte prüfen Sie die "
               "verwendete URL sowie die Schreibberechtigung im übergeordneten Verzeichnis.")
        .arg(url);
}

// Same order of causes as ordnerNichtLesbar, but the fallback leaves out the advice on URL and
// login.
QString Synchronisierungssaetze::nichtLesbar(const FTPClient& ftp, const QString& url) {
    if (const QString satz = ftp.ablehnungssatz(); !satz.isEmpty()) return satz;
    if (const auto grenze = ftp.zuGross()) return FTPServerablage::zuGross(url, *grenze);
    return QStringLiteral("Der ftp-Inhalt '%1' kann nicht gelesen werden.").arg(url);
}

QString Synchronisierungssaetze::lokalNichtGespeichert(const QString& pfad) {
    return QStringLiteral("Die lokale Speicherung der Datei '%1' ist fehlgeschlagen.").arg(pfad);
}

QString Synchronisierungssaetze::einstellungenDefekt(const QString& beschreibung) {
    return QStringLiteral(
               "Der Inhalt der Einstellungen konnte nicht verarbeitet werden. Möglicherweise ist "
               "die Datei am ftp-Server beschädigt: %1")
        .arg(beschreibung);
}

QString Synchronisierungssaetze::lokalNichtGeladen(const QString& pfad) {
    return QStringLiteral("Der lokale Dateiinhalt '%1' konnte nicht geladen werden.").arg(pfad);
}

QString Synchronisierungssaetze::nichtGeschrieben(const FTPClient& ftp, const QString& url) {
    // Refused for the connection's protection or its TLS session, or not made because its
    // temporary name could not be recorded: the sentence says so, not the permissions.
    if (const QString satz = ftp.ablehnungssatz(); !satz.isEmpty()) return satz;
    // Asked second, so a refusal wins if the client reports both.
    if (const QString satz = ftp.vermerkfehler(); !satz.isEmpty()) return satz;
    return QStringLiteral(
               "Der ftp-Inhalt '%1' konnte nicht geschrieben werden. Bitte prüfen Sie die "
               "verwendete URL sowie die Schreibberechtigung im Verzeichnis.")
        .arg(url);
}

QString Synchronisierungssaetze::nichtGeloescht(const QString& url) {
    return QStringLiteral(
               "Der ftp-Inhalt '%1' konnte nicht gelöscht werden. Bitte prüfen Sie die "
               "verwendete URL sowie die Schreibberechtigung im Verzeichnis.")
        .arg(url);
}

QString Synchronisierungssaetze::lokalerOrdnerNichtLesbar(const QString& pfad,
                                                          const QString& beschreibung) {
    // Both values go into one arg call, which fills the markers in a single pass. With chained
    // calls, a folder named "a%2b" would have its own "%2" replaced by the description.
    return QStringLiteral("Der lokale Verzeichnisinhalt '%1' konnte nicht geladen werden: %2")
        .arg(pfad, beschreibung);
}

QString Synchronisierungssaetze::lokalerOrdnerNichtAngelegt(const QString& pfad,
                                                            const QString& beschreibung) {
    return QStringLiteral("Die lokale Anlage des Verzeichnisses '%1' ist fehlgeschlagen: %2")
        .arg(pfad, beschreibung);
}

QString Synchronisierungssaetze::berichtNichtLesbar(const QString& url, const QString& text) {
    // One arg call here too: an encoded slash, "%2F", in the URL would otherwise be taken for the
    // marker of the text.
    return QStringLiteral(
               "Bei der Verarbeitung des importierten Berichts aus '%1' ist ein Fehler "
               "aufgetreten: '%2'")
        .arg(url, text);
}

QString Synchronisierungssaetze::url(const std::optional<QUrl>& u) { return FTPClient::anzeige(u); }

QString Synchronisierungssaetze::url(const QUrl& ordner, const QString& name) {
    if (const auto u = FTPClient::dateiURL(ordner, name)) return FTPClient::anzeige(u);
    // No separator is inserted, so the folder's URL has to end in a slash for the name to stand
    // apart.
    return FTPClient::anzeige(ordner) + name;
}

QString Synchronisierungssaetze::ordnerfehler(const QString& pfad) {
    const QFileInfo info(pfad);
    if (!info.exists()) return QStringLiteral("Das Verzeichnis existiert nicht.");
    if (!info.isDir()) return QStringLiteral("Der Eintrag ist kein Verzeichnis.");
    // Deduced, not read from a system error: the path exists and is a directory, so denied access
    // is what remains. The checks run after the failure and describe the folder as it is now.
    return QStringLiteral("Der Zugriff wurde verweigert.");
}
