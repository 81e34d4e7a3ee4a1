#include "pdf/PDFSchnappschuss.h"

QString PDFSchnappschuss::seitenzahlAusgabe(qint32 seite, qint32 seitenGesamt) const {
    const QString vorlage = seitenzahlFormatvorlage.isEmpty() ? QStringLiteral("Seite %s von %S")
                                                              : seitenzahlFormatvorlage;
    QString text;
    text.reserve(vorlage.size() + 8);
    for (qsizetype i = 0; i < vorlage.size(); ++i) {
        if (vorlage.at(i) == QLatin1Char('%') && i + 1 < vorlage.size()) {
            const QChar art = vorlage.at(i + 1);
            if (art == QLatin1Char('s') || art == QLatin1Char('S')) {
                text += QString::number(art == QLatin1Char('s') ? seite : seitenGesamt);
                ++i;
                continue;
            }
        }
        text += vorlage.at(i);
    }
    return text;
}
