#include "platform/Textabweichung.h"

#include <algorithm>

Textabweichung::Textabweichung(const QString& alt, const QString& neu, qsizetype einfuegemarke) {
    const qsizetype kuerzer = std::min(alt.size(), neu.size());
    qsizetype anfang = 0;
    while (anfang < kuerzer && alt.at(anfang) == neu.at(anfang)) ++anfang;
    qsizetype ende = 0;
    while (ende < kuerzer && alt.at(alt.size() - 1 - ende) == neu.at(neu.size() - 1 - ende)) ++ende;
    // The shared start as long as it goes, the shared end with what is left; but where the
    // caret would then lie inside the replaced part and the shared end, taken first, holds
    // all that follows the caret, the part goes before the caret.
    qsizetype a = anfang;
    qsizetype e = std::min(ende, kuerzer - anfang);
    if (einfuegemarke > a && alt.size() - ende <= einfuegemarke) {
        e = ende;
        a = std::min(anfang, kuerzer - ende);
    }
    // Never between the halves of a character.
    if (a > 0 && alt.at(a - 1).isHighSurrogate()) --a;
    if (e > 0 && alt.at(alt.size() - e).isLowSurrogate()) --e;
    anfang_ = a;
    altEnde_ = alt.size() - e;
    neuEnde_ = neu.size() - e;
}

qsizetype Textabweichung::position(qsizetype alt) const {
    if (alt <= anfang_) return std::max<qsizetype>(alt, 0);
    if (alt >= altEnde_) return alt - altEnde_ + neuEnde_;
    return neuEnde_;
}
