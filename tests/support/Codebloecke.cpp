/*
 * Goes through the lines with at most one open block: a fence opens it, the next one closes and
 * stores it, and a block still open at the end is left out.
 */
#include "support/Codebloecke.h"

#include <optional>

QList<Codeblock> codebloecke(const QString& text) {
    QList<Codeblock> bloecke;
    std::optional<Codeblock> offen;
    for (const QString& roh : text.split(u'\n')) {
        const QString zeile = roh.trimmed();
        if (zeile.startsWith(QLatin1String("```"))) {
            if (offen) {
                bloecke.append(*offen);
                offen.reset();
            } else {
                // A fence followed by "sh" gives the language "sh", a bare one an empty string.
                offen = Codeblock{zeile.mid(3).trimmed(), {}};
            }
        } else if (offen && !zeile.isEmpty()) {
            offen->zeilen.append(zeile);
        }
    }
    return bloecke;
}
