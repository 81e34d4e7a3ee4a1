#include "pdf/PDFGenerator.h"

#include <QIODevice>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "pdf/PdfZeichenflaeche.h"
#include "platform/Logging.h"

namespace {

// Blank or tab (no line breaks).
bool istLeerzeichen(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Blanks, tabs and every kind of line break.
bool istLeerzeichenOderUmbruch(QChar c) {
    const char16_t u = c.unicode();
    return istLeerzeichen(c) || (u >= 0x0A && u <= 0x0D) || u == 0x85 ||
           c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

}  // namespace

PDFGenerator::PDFGenerator()
    : fabrik_([](QIODevice* ziel, const QSizeF& seite) -> std::unique_ptr<Zeichenflaeche> {
          auto flaeche = std::make_unique<PdfZeichenflaeche>(ziel, seite);
          if (!flaeche->istBereit()) return nullptr;
          return flaeche;
      }) {}

PDFGenerator::~PDFGenerator() = default;

const Textmetrik& PDFGenerator::metrik() const { return flaeche_->metrik(); }

bool PDFGenerator::flaecheOeffnen(QIODevice* ziel, const QSizeF& seitengroesse) {
    flaeche_ = fabrik_ ? fabrik_(ziel, seitengroesse) : nullptr;
    seiteOffen_ = false;
    frischeSeite_ = false;
    return flaeche_ != nullptr;
}

void PDFGenerator::flaecheSchliessen(bool& ok) {
    if (flaeche_) ok = flaeche_->abschliessen() && ok;
    flaeche_.reset();
    seiteOffen_ = false;
}

// --- Pages ---------------------------------------------------------------------------------

void PDFGenerator::seiteBeenden() { seiteOffen_ = false; }

double PDFGenerator::neueSeite() {
    if (seite_ >= KMaxSeiten) {
        qCWarning(lcPdf) << "PDFGenerator:neueSeite page limit reached" << seite_;
        throw Seitenlimit{};
    }
    flaeche_->seiteBeginnen();
    seiteOffen_ = true;
    ++seite_;
    frischeSeite_ = false;
    const double y = seitenkopf();
    frischeSeite_ = true;
    return y;
}

double PDFGenerator::seitenkopf() { return seitenrandOben_; }

// --- Primitives ----------------------------------------------------------------------------

QRectF PDFGenerator::korrekturTextViewInset(const QRectF& rect) {
    return QRectF(rect.x() - 5, rect.y() - 1, rect.width() + 10, rect.height() + 2);
}

QSizeF PDFGenerator::skaliereBild(const QSizeF& bild, const QSizeF& maxgroesse) {
    if (bild.width() <= 0 || bild.height() <= 0) return QSizeF(0, 0);
    double breite = maxgroesse.width();
    double hoehe = bild.height() / bild.width() * maxgroesse.width();
    if (hoehe > maxgroesse.height()) {
        hoehe = maxgroesse.height();
        breite = bild.width() / bild.height() * maxgroesse.height();
    }
    return QSizeF(breite, hoehe);
}

QSizeF PDFGenerator::skaliereBild(const QImage& bild, const QSizeF& maxgroesse) {
    if (bild.isNull()) return QSizeF(0, 0);
    return skaliereBild(QSizeF(bild.size()), maxgroesse);
}

PDFGenerator::Einpassung PDFGenerator::einpassen(const QString& text, const QRectF& box,
                                                 const Schriftkonfiguration& schrift) const {
    Einpassung e;
    e.satz = metrik().setzen(text, schrift, box.width() - 10);
    e.rahmen = QRectF(box.x(), box.y(), e.satz.breite + 10, e.satz.hoehe);
    return e;
}

QString PDFGenerator::linkZiel(const QString& url) {
    if (url.isEmpty()) return {};
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.isEmpty()) return {};
    // The PDF writer puts the target into a literal string as it is: keep it plain ASCII
    // without the characters that would end or escape that string.
    QString ziel = QString::fromLatin1(u.toEncoded(QUrl::FullyEncoded));
    ziel.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    ziel.replace(QLatin1Char('('), QLatin1String("%28"));
    ziel.replace(QLatin1Char(')'), QLatin1String("%29"));
    return ziel;
}

void PDFGenerator::zeilenZeichnen(const QString& text, const Textsatz& satz, double x, double y,
                                  double breite, int ausrichtung,
                                  const Schriftkonfiguration& schrift, const QString& link) {
    for (const Satzzeile& z : satz.zeilen) {
        QString zeile = text.mid(z.start, z.laenge);
        while (!zeile.isEmpty() && istLeerzeichenOderUmbruch(zeile.back())) zeile.chop(1);
        if (zeile.isEmpty()) continue;
        double zx = x;
        if (ausrichtung == 1) {
            zx += breite - z.breite;
        } else if (ausrichtung == 2) {
            zx += (breite - z.breite) / 2;
        }
        flaeche_->text(zeile, QPointF(zx, y + z.grundlinie), schrift, link);
    }
}

double PDFGenerator::textOhneRahmen(const QString& textEingabe, const QRectF& rect,
                                    const Schriftkonfiguration& schriftkonfiguration,
                                    double resthoehe, int& len, int ausrichtung, const QString& url,
                                    double* maxBreite) {
    QString text = textEingabe;
    QRectF box = korrekturTextViewInset(rect);

    // Leading line feeds move the text down by the height of a line of "0" each.
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('\n')) ++i;
    double off = 0;
    if (i > 0) {
        const double h0 = einpassen(QStringLiteral("0"), box, schriftkonfiguration).rahmen.height();
        off = i * h0;
        box.translate(0, off);
        text = text.mid(i);
    }
    if (text.isEmpty()) text = QStringLiteral(" ");

    // Longest prefix whose fitted box ends resthoehe above the page end.
    const int n = static_cast<int>(text.size());
    int lo = 0;
    int hi = n;
    int cur = n;
    QString boxText = text;
    QString gepasst;  // the text f was fitted to
    Einpassung f;
    for (;;) {
        f = einpassen(boxText, box, schriftkonfiguration);
        gepasst = boxText;
        if (f.rahmen.y() + f.rahmen.height() + resthoehe <= KSeitenhoehe_) {
            if (cur == hi) break;
            lo = cur;
        } else {
            hi = (lo + 1 == hi) ? lo : cur;
        }
        cur = (lo + 1 == hi) ? hi : lo + (hi - lo) / 2;
        if (cur == 0) {
            boxText.clear();
            break;
        }
        boxText = text.left(cur);
    }

    // Nothing fits on a page that has just begun: it will not fit the next one either, so
    // the first line is drawn here, cut by the page's edge.
    zuletztErzwungen_ = false;
    if (cur == 0 && frischeSeite_) {
        zuletztErzwungen_ = true;
        const Einpassung ganz = einpassen(text, box, schriftkonfiguration);
        cur = ganz.satz.zeilen.isEmpty() ? 1 : std::max(1, ganz.satz.zeilen.first().laenge);
        cur = std::min(cur, n);
        boxText = text.left(cur);
        f = einpassen(boxText, box, schriftkonfiguration);
        gepasst = boxText;
    }

    // Break at a word: a blank or line break at the cut is used up; otherwise back to the
    // last blank before it, unless a line feed comes first.
    if (cur < n) {
        if (istLeerzeichenOderUmbruch(text.at(cur))) {
            ++cur;
        } else {
            for (int k = cur - 1; k >= 0; --k) {
                if (text.at(k) == QLatin1Char('\n')) break;
                if (istLeerzeichen(text.at(k))) {
                    boxText = text.left(k);
                    cur = k + 1;
                    break;
                }
            }
        }
    }
    len = cur + i;

    double x = f.rahmen.x();
    if (ausrichtung == 1) {
        x += box.width() - f.rahmen.width();
    } else if (ausrichtung == 2) {
        x += (box.width() - f.rahmen.width()) / 2;
    }
    if (!boxText.isEmpty()) {
        // The drawn lines are those of the kept text in the box's (unchanged) frame.
        const Textsatz satz =
            boxText == gepasst ? f.satz
                               : metrik().setzen(boxText, schriftkonfiguration, box.width() - 10);
        zeilenZeichnen(boxText, satz, x + 5, f.rahmen.y(), f.rahmen.width() - 10, ausrichtung,
                       schriftkonfiguration, linkZiel(url));
        frischeSeite_ = false;
    }
    if (maxBreite) *maxBreite = f.rahmen.width() - 10;
    return f.rahmen.height() - 1 + off;
}

double PDFGenerator::textOhneRahmen(const QString& text, const QRectF& rect, double schriftgroesse,
                                    double resthoehe, int& len, int ausrichtung, const QString& url,
                                    double* maxBreite) {
    return textOhneRahmen(text, rect,
                          Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(
                              static_cast<qint32>(schriftgroesse)),
                          resthoehe, len, ausrichtung, url, maxBreite);
}

QSizeF PDFGenerator::textGeometrie(const QString& text, const QRectF& rect,
                                   const Schriftkonfiguration& schriftkonfiguration,
                                   int /*ausrichtung*/) const {
    const QRectF box = korrekturTextViewInset(rect);
    const Einpassung f =
        einpassen(text.isEmpty() ? QStringLiteral(" ") : text, box, schriftkonfiguration);
    return f.rahmen.size();
}

double PDFGenerator::textHoehe(const QString& text, const QRectF& rect,
                               const Schriftkonfiguration& schriftkonfiguration,
                               int ausrichtung) const {
    return textGeometrie(text, rect, schriftkonfiguration, ausrichtung).height();
}

double PDFGenerator::textHoehe(const QString& text, const QRectF& rect, double schriftgroesse,
                               int ausrichtung) const {
    return textHoehe(text, rect,
                     Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(
                         static_cast<qint32>(schriftgroesse)),
                     ausrichtung);
}

double PDFGenerator::textBreite(const QString& text,
                                const Schriftkonfiguration& schriftkonfiguration) const {
    const QRectF box(0, 0, KSeitenbreite_, schriftkonfiguration.schriftgroesse());
    return einpassen(text, box, schriftkonfiguration).rahmen.width() - 10;
}

double PDFGenerator::textBreite(const QString& text, double schriftgroesse) const {
    return textBreite(text, Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(
                                static_cast<qint32>(schriftgroesse)));
}

void PDFGenerator::rahmen(const QRectF& rect, const Strichkonfiguration& strichkonfiguration) {
    // 70 points per 25.4 mm, in single precision as the stored width is.
    const float breite = strichkonfiguration.staerke() / 25.4f * 70.0f;
    flaeche_->rechteck(rect, breite, strichkonfiguration.farbe());
}

void PDFGenerator::display(const QImage& bild, const QRectF& rahmen) {
    if (bild.isNull() || rahmen.width() <= 0 || rahmen.height() <= 0) return;
    QSizeF groesse(bild.size());
    if (groesse.width() > rahmen.width() || groesse.height() > rahmen.height()) {
        groesse.scale(rahmen.size(), Qt::KeepAspectRatio);
    }
    const QRectF ziel(rahmen.x() + (rahmen.width() - groesse.width()) / 2,
                      rahmen.y() + (rahmen.height() - groesse.height()) / 2, groesse.width(),
                      groesse.height());
    flaeche_->bild(ziel, bild);
}

// --- Framed and headed blocks --------------------------------------------------------------

double PDFGenerator::textMitRahmen(const QString& text,
                                   const Schriftkonfiguration& schriftkonfiguration,
                                   const QRectF& rect, double resthoehe, int& len, int ausrichtung,
                                   const Strichkonfiguration& strichkonfiguration) {
    double h = rect.height();
    const bool fest = h < 0;
    if (fest) h = -h;
    const double th = textOhneRahmen(text, QRectF(rect.x() + 5, rect.y() + 5, rect.width() - 10, h),
                                     schriftkonfiguration, resthoehe + 5, len, ausrichtung);
    if (len == 0) return 0;
    double rahmenhoehe = h;
    const double gesamt = th + 10;
    // A text drawn cut on a fresh page does not fit by definition; its frame still
    // encloses what was drawn.
    if (gesamt > h && !fest &&
        (rect.y() + gesamt + resthoehe <= KSeitenhoehe_ || zuletztErzwungen_)) {
        rahmenhoehe = gesamt;
    }
    rahmen(QRectF(rect.x(), rect.y(), rect.width(), rahmenhoehe), strichkonfiguration);
    return rahmenhoehe;
}

double PDFGenerator::textOhneRahmenMitUeberschrift(
    const QString& text, const QString& ueberschrift, const QRectF& rect, double resthoehe,
    int& len, int ausrichtungUeberschrift, int ausrichtungInhalt,
    const Schriftkonfiguration& schriftkonfiguration,
    const Schriftkonfiguration& schriftkonfigurationUeberschrift) {
    const double c = schriftkonfiguration.schriftgroesse();
    const double u = schriftkonfigurationUeberschrift.schriftgroesse();
    double y = rect.y();
    // Room for the heading and two lines of content above the bottom limit; a fresh page
    // gets the block anyway, cut.
    if (y + u + 2 * c + 5 > KSeitenhoehe_ - seitenbegrenzungUnten_ && !frischeSeite_) {
        len = 0;
        return 0;
    }
    y += textOhneRahmen(ueberschrift, rect, schriftkonfigurationUeberschrift, resthoehe + 5 + c,
                        len, ausrichtungUeberschrift);
    if (len == 0) return 0;
    y += c;
    y += textOhneRahmen(text, QRectF(rect.x(), y, rect.width(), rect.height()),
                        schriftkonfiguration, resthoehe + 5, len, ausrichtungInhalt);
    const double gesamt = y - rect.y();
    return gesamt > rect.height() ? gesamt : rect.height();
}

double PDFGenerator::textOhneRahmenMitUeberschrift(const QString& text, const QString& ueberschrift,
                                                   const QRectF& rect, double resthoehe, int& len,
                                                   int ausrichtungUeberschrift,
                                                   int ausrichtungInhalt) {
    return textOhneRahmenMitUeberschrift(
        text, ueberschrift, rect, resthoehe, len, ausrichtungUeberschrift, ausrichtungInhalt,
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(8),
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(10));
}

double PDFGenerator::textMitRahmenUndUeberschrift(
    const QString& text, const QString& ueberschrift, const QRectF& rect, double resthoehe,
    int& len, int ausrichtungUeberschrift, int ausrichtungInhalt,
    const Schriftkonfiguration& schriftkonfiguration,
    const Schriftkonfiguration& schriftkonfigurationUeberschrift,
    const Strichkonfiguration& strichkonfiguration) {
    const double h = rect.height();
    const QRectF innen(rect.x() + 5, rect.y() + 5, rect.width() - 10, h > 0 ? h - 10 : h);
    double gesamt = textOhneRahmenMitUeberschrift(
        text, ueberschrift, innen, resthoehe, len, ausrichtungUeberschrift, ausrichtungInhalt,
        schriftkonfiguration, schriftkonfigurationUeberschrift);
    if (gesamt == 0) return 0;
    gesamt += 10;
    const double rahmenhoehe = gesamt > h ? gesamt : h;
    rahmen(QRectF(rect.x(), rect.y(), rect.width(), rahmenhoehe), strichkonfiguration);
    return rahmenhoehe;
}

// --- Table cell ----------------------------------------------------------------------------

double PDFGenerator::tabellenzelleAusgeben(QRectF rect, const QString& text, double& y,
                                           int ausrichtung,
                                           const Schriftkonfiguration& schriftkonfiguration,
                                           const Strichkonfiguration& strichkonfiguration) {
    const double h = rect.height();
    const double r = h > 0 ? KSeitenhoehe_ - rect.y() - h : seitenbegrenzungUnten_;
    int len = 0;
    if (seitenbegrenzungUnten_ > r) {
        seiteBeenden();
        y = neueSeite();
        rect.moveTop(y);
        return textMitRahmen(text, schriftkonfiguration, rect, r, len, ausrichtung,
                             strichkonfiguration);
    }
    const double hoehe =
        textMitRahmen(text, schriftkonfiguration, rect, r, len, ausrichtung, strichkonfiguration);
    if (h == 0 && len == 0) {
        seiteBeenden();
        y = neueSeite();
        rect.moveTop(y);
        return textMitRahmen(text, schriftkonfiguration, rect, r, len, ausrichtung,
                             strichkonfiguration);
    }
    return hoehe;
}
