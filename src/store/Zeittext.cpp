#include "store/Zeittext.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/NumberText.h"

namespace {

// Digit runs longer than this only saturate; nobody types a duration of 10^15 hours.
constexpr double kGrenze = 1e15;

bool istLeerraum(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f';
}

bool istZiffer(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// A small forward scanner over the text; every pattern is anchored at the start.
class Leser {
  public:
    explicit Leser(QStringView text) : text_(text) {}

    bool ende() const { return pos_ >= text_.size(); }
    QChar zeichen() const { return ende() ? QChar() : text_.at(pos_); }

    // One or more digits as a number (saturating); false when there is no digit.
    bool zahl(double& wert) {
        if (ende() || !istZiffer(zeichen())) return false;
        wert = 0;
        while (!ende() && istZiffer(zeichen())) {
            wert = std::min(wert * 10 + (zeichen().unicode() - u'0'), kGrenze);
            ++pos_;
        }
        return true;
    }

    // Zero or more digits as the numerator of a decimal fraction: the digits d_1..d_n give
    // zaehler = d_1..d_n (at most 30 digits kept) and stellen = n.
    void bruch(__int128& zaehler, int& stellen) {
        zaehler = 0;
        stellen = 0;
        while (!ende() && istZiffer(zeichen())) {
            if (stellen < 30) {
                zaehler = zaehler * 10 + (zeichen().unicode() - u'0');
                ++stellen;
            }
            ++pos_;
        }
    }

    void leerraum() {
        while (!ende() && istLeerraum(zeichen())) ++pos_;
    }

    bool wort(QStringView w) {
        if (text_.mid(pos_).startsWith(w)) {
            pos_ += w.size();
            return true;
        }
        return false;
    }

    bool zeichen(char16_t c) {
        if (!ende() && zeichen().unicode() == c) {
            ++pos_;
            return true;
        }
        return false;
    }

  private:
    QStringView text_;
    qsizetype pos_ = 0;
};

// Pattern 1 "(\d+)\s*h\s*(\d+)\s*min". Blanks between the h and the minutes are optional:
// "1h30min" means one and a half hours.
bool stundenMinuten(QStringView text, double& sekunden) {
    Leser l(text);
    double h = 0, m = 0;
    if (!l.zahl(h)) return false;
    l.leerraum();
    if (!l.zeichen(u'h')) return false;
    l.leerraum();
    if (!l.zahl(m)) return false;
    l.leerraum();
    if (!l.wort(u"min")) return false;
    sekunden = h * 3600 + m * 60;
    return true;
}

// Pattern 2 "(\d+)\s*min".
bool minuten(QStringView text, double& sekunden) {
    Leser l(text);
    double m = 0;
    if (!l.zahl(m)) return false;
    l.leerraum();
    if (!l.wort(u"min")) return false;
    sekunden = m * 60;
    return true;
}

// A decimal number: digits, then optionally "." with zero or more digits or "," with one
// or more, then optional blanks and the unit.
struct Dezimal {
    double ganz = 0;
    __int128 zaehler = 0;
    int stellen = 0;
};

bool dezimalMitEinheit(QStringView text, QStringView einheit, Dezimal& d) {
    Leser l(text);
    if (!l.zahl(d.ganz)) return false;
    if (l.zeichen(u'.')) {
        l.bruch(d.zaehler, d.stellen);
    } else if (l.zeichen(u',')) {
        l.bruch(d.zaehler, d.stellen);
        if (d.stellen == 0) return false;
    }
    l.leerraum();
    return l.wort(einheit);
}

__int128 zehnHoch(int n) {
    __int128 z = 1;
    for (int i = 0; i < n; ++i) z *= 10;
    return z;
}

// "%g" in the user's locale, but never with an exponent: from just below 10^6 on "%g" writes
// "1e+06" or "3,33333e+06", which no duration reader takes. The value is rounded to 1/100
// already; beyond the longest digit run the reader takes it is that bound.
QString zahlOhneExponent(double wert) {
    wert = std::clamp(wert, -kGrenze, kGrenze);
    const QString g = NumberText::formatGLokal(wert);
    if (!g.contains(u'e')) return g;
    QString text = QString::number(wert, 'f', 2);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text.replace(u'.', QLocale().decimalPoint());
}

QString mitEinheit(double wert, const char* einheit) {
    return zahlOhneExponent(wert) % u' ' % QLatin1String(einheit);
}

}  // namespace

namespace Zeittext {

QString text(double s, qint32 zeitdarstellung, double sekundenProAE) {
    if (!(s > 0) || !std::isfinite(s)) return QStringLiteral("");
    if (zeitdarstellung == 1) return mitEinheit(std::round(s / 36) / 100, "h");
    if (zeitdarstellung == 2 && sekundenProAE > 0)
        return mitEinheit(std::round(s / sekundenProAE * 100) / 100, "AE");
    // Whole seconds, saturated to 32 bits; seconds below a minute are dropped.
    const qint32 n = s >= std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max()
                                                             : static_cast<qint32>(s);
    QString text;
    if (s >= 3600) text = QString::number(n / 3600) % u'h';
    if (const qint32 m = (n % 3600) / 60; m > 0) {
        if (!text.isEmpty()) text += u' ';
        text += QString::number(m) % u"min";
    }
    return text.isNull() ? QStringLiteral("") : text;
}

double sekunden(QStringView text, double sekundenProAE) {
    return gelesen(text, sekundenProAE).value_or(0);
}

std::optional<double> gelesen(QStringView text, double sekundenProAE) {
    double s = 0;
    if (stundenMinuten(text, s) || minuten(text, s)) return s;
    Dezimal d;
    if (dezimalMitEinheit(text, u"h", d)) {
        // The fraction of an hour as whole minutes, halves away from zero, in integers.
        const __int128 nenner = zehnHoch(d.stellen);
        const __int128 minuten = (d.zaehler * 60 * 2 + nenner) / (2 * nenner);
        return d.ganz * 3600 + static_cast<double>(minuten) * 60;
    }
    if (sekundenProAE > 0 && dezimalMitEinheit(text, u"AE", d))
        return (d.ganz +
                static_cast<double>(d.zaehler) / static_cast<double>(zehnHoch(d.stellen))) *
               sekundenProAE;
    return std::nullopt;
}

double rundungAE(double s, double sekundenProAE, bool gerundet) {
    if (!gerundet || !(sekundenProAE > 0)) return s;
    return std::ceil(s / sekundenProAE) * sekundenProAE;
}

}  // namespace Zeittext
