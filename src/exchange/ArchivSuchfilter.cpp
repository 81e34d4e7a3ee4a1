#include "exchange/ArchivSuchfilter.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <functional>

namespace {

char kleinbuchstabe(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// ASCII characters that some other character equals when case is ignored (the Kelvin sign
// and "k", the long s and "s", ...): a byte test on them could miss a hit.
const std::array<bool, 128>& mehrdeutigeZeichen() {
    static const std::array<bool, 128> tabelle = [] {
        std::array<bool, 128> t{};
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const char32_t gefaltet = QChar::toCaseFolded(c);
            if (gefaltet < 0x80) t[gefaltet] = true;
        }
        for (char c = 'A'; c <= 'Z'; ++c)
            if (t[static_cast<unsigned char>(kleinbuchstabe(c))])
                t[static_cast<unsigned char>(c)] = true;
        return t;
    }();
    return tabelle;
}

bool literalesZeichen(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u > 0x7E) return false;
    // Escaped by writers; their raw form may differ from the text.
    if (u == u'&' || u == u'<' || u == u'>' || u == u'\'' || u == u'"') return false;
    return !mehrdeutigeZeichen()[u];
}

// The declared encoding keeps ASCII characters as their own bytes.
bool asciiKompatibel(const QByteArray& dokument) {
    if (dokument.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(dokument[0]);
        const auto b1 = static_cast<unsigned char>(dokument[1]);
        if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE)) return false;
    }
    if (dokument.left(4).contains('\0')) return false;
    if (!dokument.startsWith("<?xml") && !dokument.startsWith("\xEF\xBB\xBF<?xml")) return true;
    const qsizetype ende = dokument.indexOf("?>");
    const QByteArray deklaration = dokument.left(ende < 0 ? 200 : ende).toLower();
    qsizetype i = deklaration.indexOf("encoding");
    if (i < 0) return true;
    i += 8;
    while (i < deklaration.size() &&
           (deklaration[i] == ' ' || deklaration[i] == '=' || deklaration[i] == '\t' ||
            deklaration[i] == '\n' || deklaration[i] == '\r'))
        ++i;
    if (i >= deklaration.size() || (deklaration[i] != '"' && deklaration[i] != '\'')) return false;
    const QByteArray name = deklaration.mid(i + 1);
    for (const char* form : {"utf-8", "utf8", "us-ascii", "ascii", "iso-8859-", "iso8859-", "latin",
                             "windows-125", "cp125"})
        if (name.startsWith(form)) return true;
    return false;
}

// Comments, processing instructions and CDATA sections may stand inside a word: the reading
// joins the element's text around them, so the raw bytes need not show the word in one piece.
// Only the XML declaration at the very start is harmless.
bool unterbrichtText(const QByteArray& dokument) {
    if (dokument.contains("<!")) return true;
    qsizetype anweisung = dokument.indexOf("<?");
    if (anweisung == 0 || (anweisung == 3 && dokument.startsWith("\xEF\xBB\xBF"))) {
        const qsizetype ende = dokument.indexOf("?>", anweisung + 2);
        if (ende < 0) return true;
        anweisung = dokument.indexOf("<?", ende + 2);
    }
    return anweisung >= 0;
}

}  // namespace

ArchivSuchfilter::ArchivSuchfilter(const QString& suchtext) {
    qsizetype bestAnfang = 0;
    qsizetype bestLaenge = 0;
    for (qsizetype i = 0; i < suchtext.size();) {
        if (!literalesZeichen(suchtext.at(i))) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < suchtext.size() && literalesZeichen(suchtext.at(j))) ++j;
        if (j - i > bestLaenge) {
            bestAnfang = i;
            bestLaenge = j - i;
        }
        i = j;
    }
    anker_ = suchtext.mid(bestAnfang, bestLaenge).toLatin1();
}

bool ArchivSuchfilter::vielleichtEnthalten(const QByteArray& dokument) const {
    if (anker_.isEmpty() || dokument.isEmpty()) return true;
    // A character reference can spell any character.
    if (dokument.contains("&#")) return true;
    if (!asciiKompatibel(dokument)) return true;
    if (unterbrichtText(dokument)) return true;
    const auto gleich = [](char a, char b) { return kleinbuchstabe(a) == kleinbuchstabe(b); };
    const auto hash = [](char c) { return std::hash<char>()(kleinbuchstabe(c)); };
    const std::boyer_moore_horspool_searcher sucher(anker_.cbegin(), anker_.cend(), hash, gleich);
    return std::search(dokument.cbegin(), dokument.cend(), sucher) != dokument.cend();
}
