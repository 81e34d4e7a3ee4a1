/*
 * Splits a search text in one pass, gathering characters into a word until a blank or tab ends it.
 */
#include "platform/Suchwoerter.h"

namespace Suchwoerter {

QStringList zerlegen(const QString& text) {
    QStringList woerter;
    QString wort;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t') {
            if (!wort.isEmpty()) woerter.append(std::exchange(wort, QString()));
        } else {
            wort += c;
        }
    }
    // The last word has no separator after it.
    if (!wort.isEmpty()) woerter.append(wort);
    return woerter;
}

}  // namespace Suchwoerter
