/*
 * Finds out whether a table row contains all of several search words, ignoring case. The
 * constructor folds each word once. For each row, passt() takes the words in turn and has
 * enthaelt() look through the cells, which folds cell characters as it compares them. Words with
 * surrogates keep only their text and are searched by Qt.
 */
#include "model/Suchmuster.h"

#include <QChar>
#include <algorithm>

namespace {

// A character's case-folded form, as Qt compares it; surrogates stay as they are (a
// surrogate pair is folded by Qt as one character, which a word without one never matches).
inline char16_t falten(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    if (QChar::isSurrogate(c)) return c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

}  // namespace

Suchmuster::Suchmuster(const QStringList& woerter) {
    woerter_.reserve(std::size_t(woerter.size()));
    for (const QString& text : woerter) {
        Wort wort{text, {}};
        bool ebene0 = true;
        for (const QChar c : text) {
            ebene0 = ebene0 && !c.isSurrogate();
            wort.gefaltet.push_back(falten(c.unicode()));
        }
        if (!ebene0) wort.gefaltet.clear();
        woerter_.push_back(std::move(wort));
    }
}

bool Suchmuster::enthaelt(QStringView zelle, const Wort& wort) {
    // Empty words take this path too, so front() below has a character to read.
    if (wort.gefaltet.empty()) return zelle.contains(wort.text, Qt::CaseInsensitive);
    const qsizetype n = qsizetype(wort.gefaltet.size());
    // Negative when the word is longer than the cell; the loop then does not run.
    const qsizetype ende = zelle.size() - n;
    const char16_t* text = zelle.utf16();
    const char16_t erstes = wort.gefaltet.front();
    for (qsizetype i = 0; i <= ende; ++i) {
        if (falten(text[i]) != erstes) continue;
        qsizetype k = 1;
        while (k < n && falten(text[i + k]) == wort.gefaltet[std::size_t(k)]) ++k;
        if (k == n) return true;
    }
    return false;
}

// Different words may match in different cells, but one word cannot span two. The first word not
// found ends the search.
bool Suchmuster::passt(const QStringList& zeile, int nSpalten) const {
    const qsizetype n = nSpalten > 0 ? std::min<qsizetype>(nSpalten, zeile.size()) : zeile.size();
    for (const Wort& wort : woerter_) {
        bool gefunden = false;
        for (qsizetype i = 0; i < n && !gefunden; ++i) gefunden = enthaelt(zeile.at(i), wort);
        if (!gefunden) return false;
    }
    return true;
}
