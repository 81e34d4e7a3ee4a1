/*
 * Collects the sentences of a run in one list and counts the refusals among them, so that the mix
 * can be judged at the end without marking each sentence. The static functions only build the
 * German text and return it; a sentence counts only once it is passed to one of the two adding
 * methods.
 */
#include "transfer/Fehlersaetze.h"

void Fehlersaetze::fehler(const QString& satz) { saetze_.append(satz); }

void Fehlersaetze::verweigerung(const QString& satz) {
    saetze_.append(satz);
    ++verweigerungen_;
}

// List and count go back together: a count of 2 left over an emptied list would make the next two
// plain failures pass for refusals.
void Fehlersaetze::leeren() {
    saetze_.clear();
    verweigerungen_ = 0;
}

// One refusal and one failure give 1 against 2, so false. An empty list would match its count of
// 0, hence the first test.
bool Fehlersaetze::nurVerweigerungen() const {
    return !saetze_.isEmpty() && verweigerungen_ == saetze_.size();
}

// Joined by a single blank, so unvollstaendig has to bring its own full stop.
QString Fehlersaetze::abschluss(const QString& unvollstaendig, bool nurVerweigert) {
    return unvollstaendig + QLatin1Char(' ') +
           (nurVerweigert ? QStringLiteral("Bitte beachten Sie die Hinweise oben.")
                          : QStringLiteral("Bitte versuchen Sie den Vorgang zu wiederholen und "
                                           "prüfen Sie ggf. die ftp-Servereinstellungen."));
}

QString Fehlersaetze::schluesselGeaendert(const QString& server, const QString& bisher,
                                          const QString& jetzt) {
    // A certificate the system vouched for had no key of its own remembered.
    const QString vorher =
        bisher.isEmpty() ? QStringLiteral("von einer Zertifizierungsstelle bestätigt") : bisher;
    return QStringLiteral(
               "Der Server %1 zeigt einen anderen Schlüssel als bisher (bisher %2, jetzt %3). "
               "Jemand könnte die Verbindung mithören. Es wurde nichts übertragen. Vergleichen "
               "Sie den Fingerabdruck mit dem des Servers und vertrauen Sie dem neuen Schlüssel "
               "in den Servereinstellungen.")
        .arg(server, vorher, jetzt);
}

QString Fehlersaetze::klartextAbgelehnt(const QString& server) {
    return QStringLiteral(
               "Der Server %1 bietet keine Verschlüsselung mehr an, obwohl er bisher "
               "verschlüsselt hat. Jemand könnte die Verbindung mithören. Es wurde nichts "
               "übertragen.")
        .arg(server);
}

QString Fehlersaetze::schluesselUnbekannt(const QString& server, const QString& grund) {
    return QStringLiteral(
               "Der Schlüssel des Servers %1 kann nicht mit den bekannten Schlüsseln verglichen "
               "oder gemerkt werden (%2). Es wurde nichts übertragen.")
        .arg(server, grund);
}

// Unlike the other refusals here, this one does not claim that nothing was transferred, only that
// the transfer ended.
QString Fehlersaetze::sitzungNichtFortgesetzt(const QString& server) {
    return QStringLiteral(
               "Der Server %1 hat die Datenverbindung abgelehnt, weil sie die TLS-Sitzung der "
               "Steuerverbindung nicht fortgesetzt hat. Die Übertragung zu diesem Server wurde "
               "beendet.")
        .arg(server);
}

QString Fehlersaetze::vermerkNichtGeschrieben(const QString& datei, const QString& grund) {
    // Both values go into one arg call: chained calls would put grund into a file name holding
    // "%2".
    return QStringLiteral(
               "Der Vermerk der temporären Uploaddateien '%1' kann nicht geschrieben werden "
               "(%2). Es wurde nichts übertragen.")
        .arg(datei, grund);
}

QString Fehlersaetze::unverschluesseltHinweis() {
    return QStringLiteral(
        "Die Verbindung zu diesem Server ist nicht verschlüsselt: Benutzername, Kennwort und "
        "Berichte gehen im Klartext über das Netz.");
}
