/*
 * Walks UTF-16 text one character at a time and adds up the UTF-8 size of each, to the end or up
 * to a limit.
 */
#include "platform/Utf8Kuerzung.h"

namespace {

// The bytes of the character at i and the code units it takes.
struct Zeichen {
    qsizetype bytes;
    qsizetype einheiten;
};

Zeichen zeichenAn(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) return {1, 1};
    if (c < 0x800) return {2, 1};
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {4, 2};
    // A surrogate without its partner lands here too and counts three bytes, the size of U+FFFD.
    return {3, 1};
}

}  // namespace

namespace Utf8Kuerzung {

qsizetype bytes(QStringView text) {
    qsizetype summe = 0;
    for (qsizetype i = 0; i < text.size();) {
        const Zeichen z = zeichenAn(text, i);
        summe += z.bytes;
        i += z.einheiten;
    }
    return summe;
}

QString gekuerzt(QStringView text, qsizetype hoechstens) {
    qsizetype summe = 0;
    for (qsizetype i = 0; i < text.size();) {
        const Zeichen z = zeichenAn(text, i);
        // With "aä€" and a limit of 5, 1 + 2 bytes fit and 3 more do not: "aä" stays.
        if (summe + z.bytes > hoechstens) return text.left(i).toString();
        summe += z.bytes;
        i += z.einheiten;
    }
    return text.toString();
}

}  // namespace Utf8Kuerzung
