/*
 * Parses a restricted form of XML in one forward pass over a byte buffer, without building a tree.
 * lesen() drives the parsing steps, which share the cursor p_; a step that meets input outside the
 * grammar makes the whole read fail. Names of open elements lie on a stack against which end tags
 * are compared, and decoded text gathers as UTF-16 until an end tag hands it to the callback. The
 * names are views into the input, so the buffer must stay unchanged during the call.
 */
#include "exchange/BerichtXMLSchnellleser.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

bool istLeerzeichen(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Names of ASCII letters, digits, '_', '.' and '-' (a letter or '_' first).
constexpr auto kNamensanfang = [] {
    // One entry per byte value. Entries from 0x80 up stay false, so a name with other than ASCII
    // letters is refused.
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return t;
}();

// The colon is in neither table, so an element or attribute with a prefix ends the read with
// false.
constexpr auto kNamenszeichen = [] {
    std::array<bool, 256> t = kNamensanfang;
    for (int c = '0'; c <= '9'; ++c) t[c] = true;
    t['.'] = t['-'] = true;
    return t;
}();

bool namensanfang(unsigned char c) { return kNamensanfang[c]; }

// A character XML 1.0 allows in a document, without the C0 and C1 controls besides TAB, LF and
// CR (rare in reports; left to QXmlStreamReader).
bool zeichenErlaubt(char32_t c) {
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    if (c >= 0x7F && c <= 0x9F) return false;
    // The gaps are the surrogates 0xD800 to 0xDFFF and the two values 0xFFFE and 0xFFFF.
    return c <= 0xD7FF || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Only a is folded, so b has to be given in lower case: "UTF-8" matches "utf-8".
bool gleichOhneGrossschreibung(QByteArrayView a, const char* b) {
    const QByteArrayView bv(b);
    if (a.size() != bv.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + ('a' - 'A')) : a[i];
        if (c != bv[i]) return false;
    }
    return true;
}

// Character data that stands for itself: printable ASCII but markup, references and ']'.
constexpr auto kEinfach = [] {
    std::array<bool, 256> t{};
    // ']' is left out because zeichendaten() must check what follows it. TAB, LF and CR lie below
    // the range and are handled singly there too.
    for (int c = 0x20; c < 0x7F; ++c) t[c] = c != '<' && c != '&' && c != ']';
    return t;
}();

}  // namespace

bool BerichtXMLSchnellleser::lesen(QByteArrayView daten, const Blatt& blatt) {
    // A reader is kept per thread: the buffer of one huge text is not kept with it.
    struct Freigabe {
        // The destructor covers every return of lesen(). Capacity counts UTF-16 units, so the
        // limit of 2^20 means 2 MiB; the swap gives the memory back, which clear() would not do.
        std::u16string& text;
        ~Freigabe() {
            if (text.capacity() > (std::size_t(1) << 20)) std::u16string().swap(text);
        }
    } freigabe{text_};
    p_ = daten.data();
    ende_ = p_ + daten.size();
    // A read that failed midway leaves names here that point into its own buffer.
    offen_.clear();
    text_.clear();
    if (!deklaration() || !verschiedenes()) return false;
    // The root element must start here. This also sends the first pass of the loop into the start
    // tag branch, so offen_ holds a name whenever endtag() looks at its top.
    if (ende_ - p_ < 2 || *p_ != '<' || !namensanfang(static_cast<unsigned char>(p_[1])))
        return false;
    // Text is taken from an element's start tag to the next end tag: an element with children
    // reports nothing.
    bool aktiv = false;
    // Each pass begins with p_ on a '<': the test above ensures it for the first one,
    // zeichendaten() for the later ones, as it stops only there or at the end of the data.
    for (;;) {
        if (ende_ - p_ < 2) return false;
        if (p_[1] == '/') {
            if (!endtag()) return false;
            const QByteArrayView n = offen_.back();
            if (aktiv)
                blatt(QLatin1String(n.data(), n.size()),
                      QStringView(text_.data(), qsizetype(text_.size())));
            // The enclosing element now has a child, so its further text is checked but not kept,
            // and its end tag reports nothing.
            aktiv = false;
            offen_.pop_back();
            if (offen_.empty()) break;
        } else if (p_[1] == '!') {
            // A comment leaves text_ and aktiv alone, so "ab", a comment and "cd" are reported as
            // "abcd". CDATA sections and document types also start with '!' and fail here.
            if (!folgt("<!--") || !kommentar()) return false;
        } else if (namensanfang(static_cast<unsigned char>(p_[1]))) {
            bool leer = false;
            if (!starttag(leer)) return false;
            text_.clear();
            aktiv = true;
            // A tag that closes itself is start and end in one and reports an empty text.
            if (leer) {
                const QByteArrayView n = offen_.back();
                blatt(QLatin1String(n.data(), n.size()), QStringView(text_.data(), qsizetype(0)));
                aktiv = false;
                offen_.pop_back();
                if (offen_.empty()) break;
            }
        } else {
            return false;
        }
        // Reaching the end of the data here means that an element is still open.
        if (!zeichendaten(aktiv) || p_ >= ende_) return false;
    }
    // Only blanks and comments may follow the root; anything left over, such as a second root,
    // makes the read fail.
    return verschiedenes() && p_ == ende_;
}

bool BerichtXMLSchnellleser::folgt(QByteArrayView text) const {
    return ende_ - p_ >= text.size() && QByteArrayView(p_, text.size()) == text;
}

bool BerichtXMLSchnellleser::leerzeichen() {
    // Blanks are skipped in any case; the result matters to callers that need a separator at this
    // place.
    const char* anfang = p_;
    while (p_ < ende_ && istLeerzeichen(static_cast<unsigned char>(*p_))) ++p_;
    return p_ != anfang;
}

bool BerichtXMLSchnellleser::name(QByteArrayView& ergebnis) {
    // Works on a copy of the cursor, so p_ moves only when a name was found.
    const char* q = p_;
    if (q >= ende_ || !namensanfang(static_cast<unsigned char>(*q))) return false;
    ++q;
    while (q < ende_ && kNamenszeichen[static_cast<unsigned char>(*q)]) ++q;
    ergebnis = QByteArrayView(p_, q - p_);
    p_ = q;
    return true;
}

// A quoted value of the XML declaration (plain ASCII only).
bool BerichtXMLSchnellleser::quotiert(QByteArrayView& wert) {
    if (p_ >= ende_ || (*p_ != '"' && *p_ != '\'')) return false;
    const char quote = *p_++;
    const char* anfang = p_;
    while (p_ < ende_ && *p_ != quote) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c < 0x20 || c >= 0x7F || c == '<' || c == '&') return false;
        ++p_;
    }
    if (p_ >= ende_) return false;
    wert = QByteArrayView(anfang, p_ - anfang);
    ++p_;
    return true;
}

// The XML declaration, if any: version 1.0, encoding UTF-8 if named, standalone yes or no.
bool BerichtXMLSchnellleser::deklaration() {
    if (!folgt("<?xml")) return true;
    p_ += 5;
    const auto gleich = [this] {
        leerzeichen();
        if (p_ >= ende_ || *p_ != '=') return false;
        ++p_;
        leerzeichen();
        return true;
    };
    QByteArrayView wert;
    // The blank demanded after the first five characters tells the declaration from a processing
    // instruction whose name merely begins alike, such as xml-stylesheet.
    if (!leerzeichen() || !folgt("version")) return false;
    p_ += 7;
    if (!gleich() || !quotiert(wert) || wert != QByteArrayView("1.0")) return false;
    // Remembers whether a blank stands before the next part, as encoding and standalone each need
    // one. They are tested in this order, so a declaration naming standalone first fails at the
    // closing test.
    bool trenner = leerzeichen();
    if (trenner && folgt("encoding")) {
        p_ += 8;
        if (!gleich() || !quotiert(wert) || !gleichOhneGrossschreibung(wert, "utf-8")) return false;
        trenner = leerzeichen();
    }
    if (trenner && folgt("standalone")) {
        p_ += 10;
        if (!gleich() || !quotiert(wert) ||
            (wert != QByteArrayView("yes") && wert != QByteArrayView("no")))
            return false;
        leerzeichen();
    }
    if (!folgt("?>")) return false;
    p_ += 2;
    return true;
}

// Blanks and comments before and after the root element.
bool BerichtXMLSchnellleser::verschiedenes() {
    for (;;) {
        leerzeichen();
        if (!folgt("<!--")) return true;
        if (!kommentar()) return false;
    }
}

bool BerichtXMLSchnellleser::kommentar() {
    // Both callers have already matched the four opening characters.
    p_ += 4;
    while (p_ < ende_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '-' && ende_ - p_ >= 2 && p_[1] == '-') {
            // "--" only as the end of the comment.
            if (ende_ - p_ < 3 || p_[2] != '>') return false;
            p_ += 3;
            return true;
        }
        // The decoded value is not used; utf8() is called to check the sequence and step over it.
        if (c >= 0x80) {
            char32_t zeichen;
            if (!utf8(zeichen)) return false;
        } else if (c < 0x20 && !istLeerzeichen(c)) {
            return false;
        } else if (c == 0x7F) {
            return false;
        } else {
            ++p_;
        }
    }
    return false;
}

bool BerichtXMLSchnellleser::starttag(bool& leer) {
    ++p_;
    QByteArrayView n;
    if (!name(n)) return false;
    offen_.push_back(n);
    // Serves only to find duplicates within this tag; the vector is kept to reuse its memory.
    attribute_.clear();
    for (;;) {
        // A blank is required before an attribute but not before the end of the tag, so two
        // attributes without a gap between them are refused.
        const bool trenner = leerzeichen();
        if (p_ >= ende_) return false;
        if (*p_ == '>') {
            ++p_;
            leer = false;
            return true;
        }
        if (*p_ == '/') {
            if (ende_ - p_ < 2 || p_[1] != '>') return false;
            p_ += 2;
            leer = true;
            return true;
        }
        QByteArrayView attribut;
        if (!trenner || !name(attribut)) return false;
        // xml and xmlns attributes mean something to a reader: left to QXmlStreamReader.
        if (attribut.size() >= 3 && gleichOhneGrossschreibung(attribut.first(3), "xml"))
            return false;
        // A repeated attribute is not well-formed XML. Each name is compared with all earlier
        // ones, so the cost grows with the square of their number.
        for (const QByteArrayView& frueher : attribute_)
            if (frueher == attribut) return false;
        attribute_.push_back(attribut);
        leerzeichen();
        if (p_ >= ende_ || *p_ != '=') return false;
        ++p_;
        leerzeichen();
        if (!attributwert()) return false;
    }
}

// The value is checked but not stored, since only element texts are reported.
bool BerichtXMLSchnellleser::attributwert() {
    if (p_ >= ende_ || (*p_ != '"' && *p_ != '\'')) return false;
    const char quote = *p_++;
    while (p_ < ende_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == static_cast<unsigned char>(quote)) {
            ++p_;
            return true;
        }
        char32_t zeichen;
        if (c == '&') {
            if (!referenz(zeichen)) return false;
        } else if (c >= 0x80) {
            if (!utf8(zeichen)) return false;
        } else if (c == '<' || c == 0x7F || (c < 0x20 && !istLeerzeichen(c))) {
            return false;
        } else {
            ++p_;
        }
    }
    return false;
}

bool BerichtXMLSchnellleser::endtag() {
    p_ += 2;
    // The name of the open element, and no longer one.
    const QByteArrayView n = offen_.back();
    // The "<=" leaves at least one byte after the name, which the last test reads. That test keeps
    // an end tag "abc" from closing an open "ab".
    if (ende_ - p_ <= n.size() || std::memcmp(p_, n.data(), size_t(n.size())) != 0 ||
        kNamenszeichen[static_cast<unsigned char>(p_[n.size()])])
        return false;
    p_ += n.size();
    leerzeichen();
    if (p_ >= ende_ || *p_ != '>') return false;
    ++p_;
    return true;
}

// Character data up to the next markup; taken into text_ when aufnehmen.
bool BerichtXMLSchnellleser::zeichendaten(bool aufnehmen) {
    while (p_ < ende_) {
        // Runs of plain ASCII, the bulk of a report, at once.
        const char* lauf = p_;
        while (p_ < ende_ && kEinfach[static_cast<unsigned char>(*p_)]) ++p_;
        if (aufnehmen && p_ != lauf) {
            const size_t alt = text_.size();
            text_.resize(alt + size_t(p_ - lauf));
            std::copy(lauf, p_, text_.begin() + qsizetype(alt));
        }
        if (p_ >= ende_) break;
        const auto c = static_cast<unsigned char>(*p_);
        // Preset to the byte itself, which already is the right value for ']', TAB and LF; the
        // other cases overwrite it.
        char32_t zeichen = c;
        switch (c) {
            case '<':
                return true;
            case '&':
                if (!referenz(zeichen)) return false;
                break;
            case ']':
                // Two ']' followed by '>' are forbidden in character data; any other ']' is
                // ordinary text.
                if (ende_ - p_ >= 3 && p_[1] == ']' && p_[2] == '>') return false;
                ++p_;
                break;
            case '\t':
            case '\n':
                ++p_;
                break;
            case '\r':
                // CR LF and a lone CR read as LF.
                ++p_;
                // For CR LF nothing is appended now, because the next pass takes the LF; otherwise
                // the CR is replaced by one.
                if (p_ < ende_ && *p_ == '\n') continue;
                zeichen = '\n';
                break;
            default:
                // What arrives here below 0x80 is a control character and is refused.
                if (c < 0x80 || !utf8(zeichen)) return false;
                break;
        }
        // Text that is not kept has still been decoded above, so a bad reference between child
        // elements fails the read as well.
        if (aufnehmen) anhaengen(zeichen);
    }
    return true;
}

// An entity or character reference; p_ at its '&'.
bool BerichtXMLSchnellleser::referenz(char32_t& zeichen) {
    ++p_;
    if (p_ < ende_ && *p_ == '#') {
        ++p_;
        const bool hex = p_ < ende_ && *p_ == 'x';
        if (hex) ++p_;
        char32_t wert = 0;
        int ziffern = 0;
        for (; p_ < ende_ && *p_ != ';'; ++p_, ++ziffern) {
            const char c = *p_;
            int ziffer;
            if (c >= '0' && c <= '9')
                ziffer = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                ziffer = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                ziffer = c - 'A' + 10;
            else
                return false;
            // With the hexadecimal digits 4 and 1, wert becomes 4 and then 4 * 16 + 1 = 65, the
            // letter A. Testing the limit after each digit keeps a long run of digits from
            // overflowing 32 bits.
            wert = wert * (hex ? 16 : 10) + char32_t(ziffer);
            if (wert > 0x10FFFF) return false;
        }
        // Refuses a reference without digits, one cut off before its ';' and one to a character
        // that may not occur.
        if (ziffern == 0 || p_ >= ende_ || !zeichenErlaubt(wert)) return false;
        ++p_;
        zeichen = wert;
        return true;
    }
    // The ';' is part of each entry, so a name without it does not match.
    static const struct {
        const char* name;
        char16_t zeichen;
    } kVordefiniert[] = {
        {"amp;", u'&'}, {"lt;", u'<'}, {"gt;", u'>'}, {"quot;", u'"'}, {"apos;", u'\''}};
    for (const auto& e : kVordefiniert) {
        if (folgt(e.name)) {
            p_ += qsizetype(std::char_traits<char>::length(e.name));
            zeichen = e.zeichen;
            return true;
        }
    }
    // Any other entity would need a declaration, and a document type is not accepted.
    return false;
}

// One UTF-8 sequence, strictly (no overlong forms, no surrogates); p_ at its first byte.
bool BerichtXMLSchnellleser::utf8(char32_t& zeichen) {
    const auto* b = reinterpret_cast<const unsigned char*>(p_);
    const qsizetype rest = ende_ - p_;
    int laenge;
    // Bounds for the second byte; some first bytes narrow them below.
    unsigned char min = 0x80, max = 0xBF;
    if (b[0] >= 0xC2 && b[0] <= 0xDF) {
        laenge = 2;
        zeichen = b[0] & 0x1F;
    } else if (b[0] >= 0xE0 && b[0] <= 0xEF) {
        laenge = 3;
        zeichen = b[0] & 0x0F;
        // After 0xE0 a second byte under 0xA0 would encode a value below 0x800, which belongs in
        // two bytes; after 0xED one above 0x9F would give a surrogate.
        if (b[0] == 0xE0) min = 0xA0;
        if (b[0] == 0xED) max = 0x9F;
    } else if (b[0] >= 0xF0 && b[0] <= 0xF4) {
        laenge = 4;
        zeichen = b[0] & 0x07;
        // Likewise 0xF0 with less than 0x90 would stay below 0x10000, and 0xF4 with more than 0x8F
        // would exceed 0x10FFFF.
        if (b[0] == 0xF0) min = 0x90;
        if (b[0] == 0xF4) max = 0x8F;
    } else {
        return false;
    }
    // The length is tested first, so no byte past the end of the data is read.
    if (rest < laenge || b[1] < min || b[1] > max) return false;
    for (int i = 1; i < laenge; ++i) {
        if ((b[i] & 0xC0) != 0x80) return false;
        // Each further byte adds six bits: C3 A4 starts with 3 and gives 3 * 64 + 0x24 = 0xE4, the
        // letter ä.
        zeichen = (zeichen << 6) | (b[i] & 0x3F);
    }
    if (!zeichenErlaubt(zeichen)) return false;
    p_ += laenge;
    return true;
}

void BerichtXMLSchnellleser::anhaengen(char32_t zeichen) {
    if (zeichen < 0x10000) {
        text_.push_back(char16_t(zeichen));
    } else {
        // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 of the surrogate formula in the
        // same step. 0x1F600 gives 0xD7C0 + 0x7D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        text_.push_back(char16_t(0xD7C0 + (zeichen >> 10)));
        text_.push_back(char16_t(0xDC00 + (zeichen & 0x3FF)));
    }
}
