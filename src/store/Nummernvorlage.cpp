/*
 * Puts a number into a template by means of a small parser for a subset of the printf syntax.
 * formatieren first returns templates with certain markers untouched, then alsFormat scans the
 * rest once, copying plain text and passing its single conversion to zahlText. If the scan gives
 * up, its partial text is dropped and the template itself is the result.
 */
#include "store/Nummernvorlage.h"

#include <optional>

namespace {

struct Umwandlung {
    bool links = false, plus = false, blank = false, null = false;
    int breite = 0;
};

// The number as "%d" with the conversion's flags and width.
QString zahlText(qint32 n, const Umwandlung& u) {
    // Widened to 64 bits before the sign is turned, since -(-2147483648) does not fit into 32
    // bits.
    QString ziffern = QString::number(static_cast<qint64>(n) < 0 ? -static_cast<qint64>(n)
                                                                 : static_cast<qint64>(n));
    QString vorzeichen;
    if (n < 0)
        vorzeichen = QStringLiteral("-");
    else if (u.plus)
        vorzeichen = QStringLiteral("+");
    else if (u.blank)
        vorzeichen = QStringLiteral(" ");
    // For -42 and width 5 two characters are missing: '-' gives "-42" and two blanks, '0' gives
    // "-0042", no flag gives two blanks and "-42".
    const int fehlend = u.breite - static_cast<int>(vorzeichen.size() + ziffern.size());
    if (fehlend <= 0) return vorzeichen + ziffern;
    // Tested before the zero flag, so '-' wins when both are given, as in printf.
    if (u.links) return vorzeichen + ziffern + QString(fehlend, u' ');
    if (u.null) return vorzeichen + QString(fehlend, u'0') + ziffern;
    return QString(fehlend, u' ') + vorzeichen + ziffern;
}

// The formatted text, or nothing when the template is no format we accept.
std::optional<QString> alsFormat(const QString& vorlage, qint32 n) {
    QString text;
    bool umgewandelt = false;
    for (qsizetype i = 0; i < vorlage.size(); ++i) {
        const QChar c = vorlage.at(i);
        if (c != u'%') {
            text += c;
            continue;
        }
        ++i;
        if (i < vorlage.size() && vorlage.at(i) == u'%') {
            text += u'%';
            continue;
        }
        Umwandlung u;
        // Flags may come in any order and repeat; '#' is accepted without effect. Zeros are used
        // up here, so "%05d" means zero padding with width 5.
        for (; i < vorlage.size(); ++i) {
            const char16_t f = vorlage.at(i).unicode();
            if (f == u'-')
                u.links = true;
            else if (f == u'+')
                u.plus = true;
            else if (f == u' ')
                u.blank = true;
            else if (f == u'0')
                u.null = true;
            else if (f != u'#')
                break;
        }
        // isDigit() also accepts digits of other scripts; the bound at '9' leaves just the ASCII
        // ones. A third digit rejects the template.
        for (int stellen = 0;
             i < vorlage.size() && vorlage.at(i).isDigit() && vorlage.at(i).unicode() <= u'9';
             ++i, ++stellen) {
            if (stellen == 2) return std::nullopt;
            u.breite = u.breite * 10 + (vorlage.at(i).unicode() - u'0');
        }
        // The length test catches a template that ends inside a conversion, such as "%" or "%5".
        if (i >= vorlage.size() || (vorlage.at(i) != u'd' && vorlage.at(i) != u'i'))
            return std::nullopt;
        if (umgewandelt) return std::nullopt;  // a second number would be read
        umgewandelt = true;
        text += zahlText(n, u);
    }
    // Without a conversion the number does not appear, but "%%" has still become "%".
    return text;
}

}  // namespace

namespace Nummernvorlage {

QString formatieren(const QString& vorlage, qint32 nummer) {
    // This plain search knows no escapes: "%%s" contains "%s" and so comes back with both percent
    // signs.
    for (const char* zeichen : {"%@", "%$", "%s", "%S"})
        if (vorlage.contains(QLatin1String(zeichen))) return vorlage;
    if (const auto text = alsFormat(vorlage, nummer)) return *text;
    return vorlage;
}

}  // namespace Nummernvorlage
