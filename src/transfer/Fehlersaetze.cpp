#include "transfer/Fehlersaetze.h"

void Fehlersaetze::fehler(const QString& satz) { saetze_.append(satz); }

void Fehlersaetze::verweigerung(const QString& satz) {
    saetze_.append(satz);
    ++verweigerungen_;
}

void Fehlersaetze::leeren() {
    saetze_.clear();
    verweigerungen_ = 0;
}

bool Fehlersaetze::nurVerweigerungen() const {
    return !saetze_.isEmpty() && verweigerungen_ == saetze_.size();
}

QString Fehlersaetze::abschluss(const QString& unvollstaendig, bool nurVerweigert) {
    return unvollstaendig + QLatin1Char(' ') +
           (nurVerweigert ? QStringLiteral("Bitte beachten Sie die Hinweise oben.")
                          : QStringLiteral("Bitte versuchen Sie den Vorgang zu wiederholen und "
                                           "prüfen Sie ggf. die ftp-Servereinstellungen."));
}
