/*
 * Turns a report snapshot into PDF bytes by drawing it in several passes onto a surface made by a
 * factory. zweiDurchgaenge() runs generierePDFIntern() to count the pages, perhaps again for page
 * 1 alone, and then for the result. Within a pass, generierePDFStart() fixes page size, margins
 * and bottom limit, the report body calls back into neueSeite() and the text primitives, and the
 * signature boxes and footnote go onto the page left open last. Callers learn through len how much
 * text was consumed and through the returned height where to go on. Page count, fresh-page flag
 * and limits are shared state, and exceptions end a pass from any depth.
 */
#include "pdf/PDFGenerator.h"

#include <QBuffer>
#include <QIODevice>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "model/Stundenbericht.h"
#include "pdf/PDFBerichtskoerper.h"
#include "pdf/PdfZeichenflaeche.h"
#include "pdf/ProtokollierendeZeichenflaeche.h"
#include "platform/Logging.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

// Blank or tab (no line breaks).
bool istLeerzeichen(QChar c) {
    // The category covers more than the ordinary blank: a no-break space belongs to it too, so a
    // text can also be cut there.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Blanks, tabs and every kind of line break.
bool istLeerzeichenOderUmbruch(QChar c) {
    // 0x0A to 0x0D are line feed, vertical tab, form feed and carriage return; 0x85 is the
    // next-line control character.
    const char16_t u = c.unicode();
    return istLeerzeichen(c) || (u >= 0x0A && u <= 0x0D) || u == 0x85 ||
           c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

}  // namespace

PDFGenerator::PDFGenerator(std::shared_ptr<const PDFSchnappschuss> schnappschuss)
    : s_(std::move(schnappschuss)),
      fabrik_([](QIODevice* ziel, const QSizeF& seite) -> std::unique_ptr<Zeichenflaeche> {
          auto flaeche = std::make_unique<PdfZeichenflaeche>(ziel, seite);
          // A surface that is not ready becomes a null pointer, which flaecheOeffnen() reports as
          // false and which ends the pass before anything is measured or drawn.
          if (!flaeche->istBereit()) return nullptr;
          return flaeche;
      }) {}

PDFGenerator::~PDFGenerator() = default;

// Needs an open surface, so text can be measured between flaecheOeffnen() and flaecheSchliessen()
// but not outside a pass.
const Textmetrik& PDFGenerator::metrik() const { return flaeche_->metrik(); }

// Opens the surface of one pass. When this pass is to be recorded, the real surface is moved into
// a recording one that takes its place, while protokoll_ shares the recording and outlives the
// surface. Returns false when there is no factory or it delivers nothing.
bool PDFGenerator::flaecheOeffnen(QIODevice* ziel, const QSizeF& seitengroesse) {
    flaeche_ = fabrik_ ? fabrik_(ziel, seitengroesse) : nullptr;
    if (flaeche_ && diesenDurchgangProtokollieren_) {
        protokoll_ = std::make_shared<Zeichenprotokoll>(seitengroesse);
        flaeche_ =
            std::make_unique<ProtokollierendeZeichenflaeche>(std::move(flaeche_), protokoll_);
    }
    seiteOffen_ = false;
    frischeSeite_ = false;
    return flaeche_ != nullptr;
}

// ok can only be lowered here. abschliessen() stands on the left of the && so that it runs even
// when ok is already false.
void PDFGenerator::flaecheSchliessen(bool& ok) {
    if (flaeche_) ok = flaeche_->abschliessen() && ok;
    flaeche_.reset();
    seiteOffen_ = false;
}

// --- Pages ---------------------------------------------------------------------------------

void PDFGenerator::seiteBeenden() { seiteOffen_ = false; }

// Begins a page, draws its header and returns the y where the body starts. Both limits are checked
// before the page is begun, so a refused page leaves no trace in the output. With seitenGrenze_ at
// 1 the first call passes with seite_ at 0 and the second throws Teilende.
double PDFGenerator::neueSeite() {
    if (seitenGrenze_ > 0 && seite_ >= seitenGrenze_) throw Teilende{};
    if (seite_ >= KMaxSeiten) {
        qCWarning(lcPdf) << "PDFGenerator:neueSeite page limit reached" << seite_;
        // Ends the whole pass as failed; generierePDFIntern() catches it and closes the surface.
        throw Seitenlimit{};
    }
    flaeche_->seiteBeginnen();
    seiteOffen_ = true;
    // Counted before the header is drawn, because seitenkopf() prints this number and treats page
    // 1 differently.
    ++seite_;
    // While the header is drawn the page does not count as fresh, so header text that does not fit
    // is not forced onto it. The flag is set afterwards because drawing text clears it.
    frischeSeite_ = false;
    const double y = seitenkopf();
    frischeSeite_ = true;
    return y;
}

// --- Primitives ----------------------------------------------------------------------------

QRectF PDFGenerator::korrekturTextViewInset(const QRectF& rect) {
    // Widens the box by 5 at each side and 1 above and below. Callers take the 10 off the width
    // again: a rect at x 50 with width 100 becomes a box at 45 with width 110, yet the text wraps
    // at 100 and starts at 50.
    return QRectF(rect.x() - 5, rect.y() - 1, rect.width() + 10, rect.height() + 2);
}

// Fits the width first and switches to the height when that comes out too tall. Within 150 x 150,
// an image of 400 x 200 gives 150 x 75, while 200 x 400 would be 300 high and so gives 75 x 150.
// Small images are enlarged, unlike in display().
QSizeF PDFGenerator::skaliereBild(const QSizeF& bild, const QSizeF& maxgroesse) {
    // An image without extent gives an empty size and avoids the division by zero below.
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

// Wraps at the box width less the two insets of 5; the frame is as wide as the widest line plus
// those insets, not as wide as the box.
PDFGenerator::Einpassung PDFGenerator::einpassen(const QString& text, const QRectF& box,
                                                 const Schriftkonfiguration& schrift) const {
    Einpassung e;
    e.satz = metrik().setzen(text, schrift, box.width() - 10);
    e.rahmen = QRectF(box.x(), box.y(), e.satz.breite + 10, e.satz.hoehe);
    return e;
}

// An empty address, or one that strict parsing rejects, gives an empty target.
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

// Places each line by the baseline that the layout gave it, relative to y, and aligns it on its
// own within breite.
void PDFGenerator::zeilenZeichnen(const QString& text, const Textsatz& satz, double x, double y,
                                  double breite, int ausrichtung,
                                  const Schriftkonfiguration& schrift, const QString& link) {
    for (const Satzzeile& z : satz.zeilen) {
        QString zeile = text.mid(z.start, z.laenge);
        while (!zeile.isEmpty() && istLeerzeichenOderUmbruch(zeile.back())) zeile.chop(1);
        // A line of blanks or a bare line break draws nothing but keeps its room, since the other
        // lines have their own baselines.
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

// Gives the layout of the first ende characters without laying out all of them. fenster must be a
// layout of the beginning of the same text, in the same font and width, that reaches at least to
// ende.
Textsatz PDFGenerator::praefixsatz(const QString& text, const Textsatz& fenster, int ende,
                                   const Schriftkonfiguration& schrift, double breite) const {
    // The last window line that the prefix reaches into; a piece of it may still join the line
    // before, so the prefix is laid out again from that line's start.
    if (fenster.zeilen.isEmpty()) return metrik().setzen(text.left(ende), schrift, breite);
    int q = 0;
    while (q + 1 < fenster.zeilen.size() && fenster.zeilen[q + 1].start < ende) ++q;
    const int r = std::max(0, q - 1);
    Textsatz satz;
    satz.zeilen = fenster.zeilen.mid(0, r);
    // The window's total width may come from a line beyond the prefix, so it is taken anew from
    // the kept lines.
    for (const Satzzeile& z : satz.zeilen) satz.breite = std::max(satz.breite, z.breite);
    // The height accumulates line by line as in a layout of the whole prefix.
    satz.hoehe = fenster.zeilen[r].oben;
    const int start = fenster.zeilen[r].start;
    const Textsatz rest = metrik().setzen(text.mid(start, ende - start), schrift, breite);
    // The second layout counts characters and heights from its own start. Each line is shifted to
    // positions in the whole text and stacked below the kept lines, with its distance from top to
    // baseline preserved.
    for (Satzzeile z : rest.zeilen) {
        const double aufstieg = z.grundlinie - z.oben;
        z.start += start;
        z.oben = satz.hoehe;
        z.grundlinie = satz.hoehe + aufstieg;
        satz.hoehe += z.hoehe;
        satz.breite = std::max(satz.breite, z.breite);
        satz.zeilen.append(z);
    }
    return satz;
}

// Draws as much of the text as fits between rect's top and resthoehe above the page's lower edge.
// len receives the characters consumed, including leading line feeds and a blank used up at the
// cut, so the rest begins at len; callers take a len of 0 to mean that nothing was drawn. rect's
// height does not limit the text. Returns the height used, and through maxBreite the width of the
// widest line.
double PDFGenerator::textOhneRahmen(const QString& textEingabe, const QRectF& rect,
                                    const Schriftkonfiguration& schriftkonfiguration,
                                    double resthoehe, int& len, int ausrichtung, const QString& url,
                                    double* maxBreite) {
    // A position, width or limit that is no finite number makes every fit test false: the
    // search below would neither fit nor overflow. The pass ends instead.
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()) || !std::isfinite(resthoehe) ||
        !std::isfinite(KSeitenhoehe_)) {
        qCWarning(lcPdf) << "PDFGenerator:textOhneRahmen position or limit is not finite";
        // Caught in generierePDFIntern(), which then reports the pass as failed.
        throw UngueltigeGeometrie{};
    }
    QString text = textEingabe;
    QRectF box = korrekturTextViewInset(rect);
    const double umbruch = box.width() - 10;

    // Leading line feeds move the text down by the height of a line of "0" each.
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('\n')) ++i;
    double off = 0;
    if (i > 0) {
        // Two leading feeds with a line height of 12 move the box down by 24. They are taken off
        // the text here, so they must be added again to len and to the returned height at the end.
        const double h0 = einpassen(QStringLiteral("0"), box, schriftkonfiguration).rahmen.height();
        off = i * h0;
        box.translate(0, off);
        text = text.mid(i);
    }
    // An empty text, or one made of line feeds alone, still takes the height of one line. len
    // counts this blank too and can therefore exceed the input's length by one.
    if (text.isEmpty()) text = QStringLiteral(" ");

    // Longest prefix whose fitted box ends resthoehe above the page end. A prefix is laid out
    // as the text is up to its last line or two, so a window of the text is laid out once
    // (grown until it reaches past the page end) and every prefix is taken from it: only its
    // last lines are laid out again. The window starts at the size the last page took.
    const int n = static_cast<int>(text.size());
    // On a page 841 high with a resthoehe of 60 the limit is 781; a text that ends exactly there
    // still fits.
    const double grenze = KSeitenhoehe_ - resthoehe;
    auto passt = [&](const Textsatz& s) { return box.y() + s.hoehe <= grenze; };
    int cur = n;
    int lo = 0;  // longest prefix known to fit (0: none)
    int hi = n;  // shortest prefix known not to fit
    Textsatz fenster;
    int fensterLaenge = 0;
    bool alles = false;
    // The window grows fourfold up to the text's length: 10000 characters are tried with 4096 and
    // then with all 10000. The product is formed in 64 bits so that a long text cannot overflow
    // it. At full length the loop ends in each case, by a break or by the exception.
    for (int laenge = std::min(n, std::max(4096, fensterHinweis_));;
         laenge = static_cast<int>(std::min<qint64>(n, qint64(laenge) * 4))) {
        fenster = metrik().setzen(text.left(laenge), schriftkonfiguration, umbruch);
        fensterLaenge = laenge;
        if (laenge == n && passt(fenster)) {
            alles = true;
            break;
        }
        // Looks for the first line whose lower edge passes the limit; the cut must lie near its
        // start. If there is none, the window was too short and is enlarged.
        const Satzzeile* erste = nullptr;
        for (const Satzzeile& z : fenster.zeilen) {
            if (box.y() + z.oben + z.hoehe > grenze) {
                erste = &z;
                break;
            }
        }
        // The whole text does not fit while each line does by a rounding difference: its last
        // line is the one that does not.
        if (!erste && laenge == n && !fenster.zeilen.isEmpty()) erste = &fenster.zeilen.last();
        if (erste) {
            // A line that starts a paragraph appears with the line feed before it; a wrapped
            // line with its own characters.
            const bool absatzbeginn =
                erste->start == 0 || text.at(erste->start - 1) == QLatin1Char('\n');
            // For a paragraph starting at 50, the line feed is character 49. 49 characters fit and
            // 50 do not, because the feed already opens the line that is too low, so lo and hi are
            // neighbours and no search is needed.
            if (absatzbeginn) {
                lo = std::max(0, erste->start - 1);
                hi = std::max(1, erste->start);
            } else {
                // For a wrapped line that starts at 40 and holds 30 characters, the answer lies
                // between 40 and 70. A few characters of its first word may still join the line
                // before, so the start alone does not settle it.
                lo = erste->start;
                hi = erste->start + std::max(1, erste->laenge);
            }
            break;
        }
        if (laenge == n) throw UngueltigeGeometrie{};  // no lines at all
    }

    Textsatz satz;  // the lines of the fitted prefix
    QString boxText = text;
    int gepasst = n;  // length of the prefix satz holds
    if (alles) {
        satz = fenster;
    } else {
        // Halves the range while lo fits and hi does not; the search ends when they are
        // neighbours, and lo is then the longest prefix that fits.
        while (hi - lo > 1) {
            const int mitte = lo + (hi - lo) / 2;
            if (passt(praefixsatz(text, fenster, mitte, schriftkonfiguration, umbruch))) {
                lo = mitte;
            } else {
                hi = mitte;
            }
        }
        cur = lo;
        // A quarter more than this call took, plus 256: after 4000 fitted characters the next
        // window starts at 5256. Smaller hints have no effect because the window is at least 4096
        // long.
        fensterHinweis_ = static_cast<int>(std::min<qint64>(n, qint64(cur) * 5 / 4 + 256));
        // Nothing fits: the frame is that of the first character, which did not.
        gepasst = cur > 0 ? cur : 1;
        satz = praefixsatz(text, fenster, gepasst, schriftkonfiguration, umbruch);
        boxText = cur > 0 ? text.left(cur) : QString();
    }

    // Nothing fits on a page that has just begun: it will not fit the next one either, so
    // the first line is drawn here, cut by the page's edge.
    zuletztErzwungen_ = false;
    if (cur == 0 && frischeSeite_) {
        // textMitRahmen() reads this right after its call, to let the frame grow around text that
        // was forced. The flag describes the latest call and no earlier one.
        zuletztErzwungen_ = true;
        // The window's first line is whole when another line or the text's end follows it.
        const Textsatz ganz = fenster.zeilen.size() > 1 || fensterLaenge == n
                                  ? fenster
                                  : metrik().setzen(text, schriftkonfiguration, umbruch);
        // At least one character is consumed, so a text continued from page to page gets shorter
        // each time.
        cur = ganz.zeilen.isEmpty() ? 1 : std::max(1, ganz.zeilen.first().laenge);
        cur = std::min(cur, n);
        boxText = text.left(cur);
        satz = metrik().setzen(boxText, schriftkonfiguration, umbruch);
        gepasst = cur;
    }
    // Measured before the cut moves back to a word boundary, so height and alignment are those of
    // all that fitted, even if the last partial word is then left for later.
    const QRectF rahmen(box.x(), box.y(), satz.breite + 10, satz.hoehe);

    // Break at a word: a blank or line break at the cut is used up; otherwise back to the
    // last blank before it, unless a line feed comes first.
    if (cur < n) {
        // In "Montag Dienstag" a cut at 6 falls on the blank, which is skipped, and the rest
        // starts at 7. A cut at 10 falls inside the second word: the search goes back to the blank
        // at 6, draws "Montag" and again continues at 7.
        if (istLeerzeichenOderUmbruch(text.at(cur))) {
            ++cur;
        } else {
            for (int k = cur - 1; k >= 0; --k) {
                // A line feed met first means that the last line is a single word without a blank
                // before it. The cut then stays inside that word instead of dropping back into the
                // paragraph above.
                if (text.at(k) == QLatin1Char('\n')) break;
                if (istLeerzeichen(text.at(k))) {
                    boxText = text.left(k);
                    cur = k + 1;
                    break;
                }
            }
        }
    }
    // The leading line feeds removed at the start count as consumed.
    len = cur + i;

    double x = rahmen.x();
    // Moves the frame as a whole within the box: a box of 110 and a frame of 70 give 40 to the
    // right or 20 for the centre. zeilenZeichnen() then aligns the single lines inside the frame.
    if (ausrichtung == 1) {
        x += box.width() - rahmen.width();
    } else if (ausrichtung == 2) {
        x += (box.width() - rahmen.width()) / 2;
    }
    if (!boxText.isEmpty()) {
        // The drawn lines are those of the kept text in the box's (unchanged) frame.
        const Textsatz gezeichnet =
            boxText.size() == gepasst ? satz
                                      : praefixsatz(text, fenster, static_cast<int>(boxText.size()),
                                                    schriftkonfiguration, umbruch);
        zeilenZeichnen(boxText, gezeichnet, x + 5, rahmen.y(), rahmen.width() - 10, ausrichtung,
                       schriftkonfiguration, linkZiel(url));
        // Something now stands on the page, so the next unit that does not fit may move to another
        // one.
        frischeSeite_ = false;
    }
    if (maxBreite) *maxBreite = rahmen.width() - 10;
    // The box starts 1 above rect, so measured from rect's top the text ends 1 earlier than its
    // lines are high. Lines of 24 in total from y 100 reach from 99 to 123, and 23 is returned.
    return rahmen.height() - 1 + off;
}

// Uses the standard font; the size is cut to a whole number, so 9.7 becomes 9.
double PDFGenerator::textOhneRahmen(const QString& text, const QRectF& rect, double schriftgroesse,
                                    double resthoehe, int& len, int ausrichtung, const QString& url,
                                    double* maxBreite) {
    return textOhneRahmen(text, rect,
                          Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(
                              static_cast<qint32>(schriftgroesse)),
                          resthoehe, len, ausrichtung, url, maxBreite);
}

// Measures without a page limit and without drawing. The width includes the insets of 10, and the
// height is that of the lines, 1 more than textOhneRahmen() returns for a text that fits whole and
// has no leading line feeds.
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

// The text is laid out across the page width less 10, so a text that wraps there yields the width
// of its widest line and not its length on a single line.
double PDFGenerator::textBreite(const QString& text,
                                const Schriftkonfiguration& schriftkonfiguration) const {
    const QRectF box(0, 0, KSeitenbreite_, schriftkonfiguration.schriftgroesse());
    return einpassen(text, box, schriftkonfiguration).rahmen.width() - 10;
}

double PDFGenerator::textBreite(const QString& text, double schriftgroesse) const {
    return textBreite(text, Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(
                                static_cast<qint32>(schriftgroesse)));
}

// A stored width of 0.5 gives a line of about 1.38 points.
void PDFGenerator::rahmen(const QRectF& rect, const Strichkonfiguration& strichkonfiguration) {
    // 70 points per 25.4 mm, in single precision as the stored width is.
    const float breite = strichkonfiguration.staerke() / 25.4f * 70.0f;
    flaeche_->rechteck(rect, breite, strichkonfiguration.farbe());
}

// Shrinks an image that is larger than the frame, keeping its proportions, but does not enlarge a
// smaller one. The result is centred: 100 x 50 in a frame of 200 x 200 stands 50 from the left and
// 75 from the top.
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
    // The sign of the height carries its meaning: positive is a least height that may grow with
    // the text, 0 takes the text's height, and negative is a fixed height that does not grow.
    double h = rect.height();
    const bool fest = h < 0;
    if (fest) h = -h;
    // The text stands 5 inside the frame on each side. The same 5 is added to resthoehe so that
    // the frame's lower edge, and not just the text, stays above the limit.
    const double th = textOhneRahmen(text, QRectF(rect.x() + 5, rect.y() + 5, rect.width() - 10, h),
                                     schriftkonfiguration, resthoehe + 5, len, ausrichtung);
    // Without text there is no frame either; the 0 lets tabellenzelleAusgeben() try the cell again
    // on the next page.
    if (len == 0) return 0;
    double rahmenhoehe = h;
    const double gesamt = th + 10;
    // A text drawn cut on a fresh page does not fit by definition; its frame still
    // encloses what was drawn.
    if (gesamt > h && !fest &&
        (rect.y() + gesamt + resthoehe <= KSeitenhoehe_ || zuletztErzwungen_)) {
        rahmenhoehe = gesamt;
    }
    // Drawn after the text, because the frame's height is known only then.
    rahmen(QRectF(rect.x(), rect.y(), rect.width(), rahmenhoehe), strichkonfiguration);
    return rahmenhoehe;
}

double PDFGenerator::textOhneRahmenMitUeberschrift(
    const QString& text, const QString& ueberschrift, const QRectF& rect, double resthoehe,
    int& len, int ausrichtungUeberschrift, int ausrichtungInhalt,
    const Schriftkonfiguration& schriftkonfiguration,
    const Schriftkonfiguration& schriftkonfigurationUeberschrift) {
    // The font sizes stand for line heights in the test below: a heading of 10 and content of 8
    // ask for 10 + 2 * 8 + 5 = 31 points.
    const double c = schriftkonfiguration.schriftgroesse();
    const double u = schriftkonfigurationUeberschrift.schriftgroesse();
    double y = rect.y();
    // Room for the heading and two lines of content above the bottom limit; a fresh page
    // gets the block anyway, cut.
    if (y + u + 2 * c + 5 > KSeitenhoehe_ - seitenbegrenzungUnten_ && !frischeSeite_) {
        len = 0;
        return 0;
    }
    // The heading leaves room for the gap and the lower inset. Its len serves only the test that
    // follows; the content's call overwrites it, so the caller learns how much of the content was
    // consumed.
    y += textOhneRahmen(ueberschrift, rect, schriftkonfigurationUeberschrift, resthoehe + 5 + c,
                        len, ausrichtungUeberschrift);
    if (len == 0) return 0;
    y += c;
    y += textOhneRahmen(text, QRectF(rect.x(), y, rect.width(), rect.height()),
                        schriftkonfiguration, resthoehe + 5, len, ausrichtungInhalt);
    const double gesamt = y - rect.y();
    // rect's height is a least height here: a shorter block still reports it, so boxes side by
    // side can be made equally high.
    return gesamt > rect.height() ? gesamt : rect.height();
}

double PDFGenerator::textOhneRahmenMitUeberschrift(const QString& text, const QString& ueberschrift,
                                                   const QRectF& rect, double resthoehe, int& len,
                                                   int ausrichtungUeberschrift,
                                                   int ausrichtungInhalt) {
    // Without fonts from the caller, the content is set at 8 and the heading at 10.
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
    // A positive height is reduced by the insets and gets them back below: 100 becomes 90 inside,
    // the inner block returns at least 90, and the frame is 100 high again. Zero must stay as it
    // is, or it would turn negative.
    const QRectF innen(rect.x() + 5, rect.y() + 5, rect.width() - 10, h > 0 ? h - 10 : h);
    double gesamt = textOhneRahmenMitUeberschrift(
        text, ueberschrift, innen, resthoehe, len, ausrichtungUeberschrift, ausrichtungInhalt,
        schriftkonfiguration, schriftkonfigurationUeberschrift);
    // A height of 0 means that the block did not start, so no frame is drawn around it.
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
    // For a positive height, r is the room below the cell: on a page 841 high, a cell of 40 at y
    // 700 leaves 101. If the bottom limit needs 60, it stays; at y 770 only 31 are left and it
    // moves. Zero and negative heights take the limit itself, so the test below does not move
    // them.
    const double r = h > 0 ? KSeitenhoehe_ - rect.y() - h : seitenbegrenzungUnten_;
    int len = 0;
    if (seitenbegrenzungUnten_ > r) {
        seiteBeenden();
        // y is the caller's running position: it must follow the cell to the new page, as rect
        // does, or the next cells of the row would be drawn at the old height.
        y = neueSeite();
        rect.moveTop(y);
        return textMitRahmen(text, schriftkonfiguration, rect, r, len, ausrichtung,
                             strichkonfiguration);
    }
    const double hoehe =
        textMitRahmen(text, schriftkonfiguration, rect, r, len, ausrichtung, strichkonfiguration);
    // Whether a cell of height 0 fits is known only after trying. When nothing was consumed it is
    // repeated on a new page, where at least one line is forced. A negative height stays on its
    // page in any case.
    if (h == 0 && len == 0) {
        seiteBeenden();
        y = neueSeite();
        rect.moveTop(y);
        return textMitRahmen(text, schriftkonfiguration, rect, r, len, ausrichtung,
                             strichkonfiguration);
    }
    return hoehe;
}

// --- Page geometry and set-up --------------------------------------------------------------

QSizeF PDFGenerator::seitengroesse(qint32 papierformat) {
    // An unknown format value falls back to the A4-sized page.
    return papierformat == 1 ? QSizeF(611, 791) : QSizeF(595, 841);
}

// Reads the active application's current setting, while a running pass uses the format kept in its
// snapshot. Without an active application or its data the format is 0.
QSizeF PDFGenerator::seitengroesse() {
    const auto konfiguration = Datenmodell::datenmodell().aktiveApplikation();
    const auto modell = konfiguration ? konfiguration->datenmodell() : nullptr;
    return seitengroesse(modell ? modell->papierformat() : 0);
}

// Converts centimetres to points: "2" gives about 56.6. Text that is no number gives a margin of
// 25.
double PDFGenerator::seitenrand(const QString& zentimeter) {
    bool ok = false;
    const double wert = Datenmodell::datenmodell().getDoubleValue(zentimeter, &ok);
    // 841 points for the 29.7 cm of an A4 page. "NaN" or "inf" is no margin either.
    const double punkte = wert * 28.31649831649832;
    return ok && std::isfinite(punkte) ? punkte : 25;
}

// Sets up one pass. The order matters: the surface must be open before the page number can be
// measured, and the margins must be known before the bottom limit is formed.
bool PDFGenerator::generierePDFStart(QIODevice* ziel) {
    const qint32 papierformat = s_ ? s_->papierformat : 0;
    const QSizeF groesse = seitengroesse(papierformat);
    KSeitenbreite_ = groesse.width();
    KSeitenhoehe_ = groesse.height();
    KSeitenrandAdressfeldFensterumschlagY_ = papierformat == 1 ? 105 : 135;
    const bool ok = flaecheOeffnen(ziel, groesse);
    // The same generator runs several passes. Page count, indent and window hint return to their
    // starting values so that each pass breaks its pages alike and numbering starts at 1 again.
    seite_ = 0;
    xEinrueckung_ = 0;
    fensterHinweis_ = 0;
    if (s_) {
        seitenrandOben_ = seitenrand(s_->seitenrandOben);
        seitenrandUnten_ = seitenrand(s_->seitenrandUnten);
        seitenrandRechts_ = seitenrand(s_->seitenrandRechts);
        seitenrandLinks_ = seitenrand(s_->seitenrandLinks);
    }
    // Returns before measuring, because metrik() would dereference the missing surface.
    if (!ok) return false;
    // Measured for "page 0 of 0" so that both passes get the same bottom limit.
    const double h = s_ ? textHoehe(s_->seitenzahlAusgabe(0, 0), QRectF(0, 0, KSeitenbreite_, 0),
                                    s_->seitenzahlSchriftkonfiguration, 0)
                        : 0;
    // Content ends 15 above the page number: a lower margin of 25 and a number 12 high give a
    // limit 52 above the page's edge.
    seitenbegrenzungUnten_ = seitenrandUnten_ + h + 15;
    return true;
}

// Closes the surface; the result is false when the surface could not be completed.
bool PDFGenerator::generierePDFEnde() {
    seiteBeenden();
    bool ok = true;
    flaecheSchliessen(ok);
    return ok;
}

// --- Page header ---------------------------------------------------------------------------

double PDFGenerator::kastenMitUeberschrift(const QString& text, const QString& ueberschrift,
                                           const QRectF& rect, bool ohneRahmen,
                                           const Schriftkonfiguration& schrift,
                                           const Schriftkonfiguration& schriftUeberschrift,
                                           const Strichkonfiguration& strich) {
    // len is not passed on: boxes in the page header are not continued on another page, and text
    // below the limit is left out.
    int len = 0;
    if (ohneRahmen) {
        return textOhneRahmenMitUeberschrift(text, ueberschrift, rect, seitenbegrenzungUnten_, len,
                                             0, 0, schrift, schriftUeberschrift);
    }
    return textMitRahmenUndUeberschrift(text, ueberschrift, rect, seitenbegrenzungUnten_, len, 0, 0,
                                        schrift, schriftUeberschrift, strich);
}

// Heading and number are one text in one font, so they share a frame. With an empty heading the
// text starts with the line feed, and one line's height stays free above the number.
double PDFGenerator::berichtNrAusgeben(double x, double y) {
    const QString text = s_->ueberschriftBerichtNrAusgabe + QLatin1Char('\n') +
                         (s_->bericht ? s_->bericht->berichtNrAktuell() : QString());
    const QRectF rect(x, y, 80, 0);
    int len = 0;
    if (s_->umrahmungEntfallBerichtNr) {
        return textOhneRahmen(text, rect, s_->ueberschriftBerichtNrSchriftkonfiguration,
                              seitenbegrenzungUnten_, len, 0);
    }
    return textMitRahmen(text, s_->ueberschriftBerichtNrSchriftkonfiguration, rect,
                         seitenbegrenzungUnten_, len, 0, s_->umrahmungBerichtNrStrichkonfiguration);
}

void PDFGenerator::seitenzahlAusgeben() {
    const QString text = s_->seitenzahlAusgabe(seite_, seitenGesamt_);
    const Schriftkonfiguration& schrift = s_->seitenzahlSchriftkonfiguration;
    // Measured for the text really printed, so that its last line ends at the lower margin.
    const double h = textGeometrie(text, QRectF(0, 0, KSeitenbreite_, 0), schrift, 0).height();
    // The setting counts left, centre, right as 0, 1, 2, while the text primitives take 0, 2, 1;
    // an unknown setting is centred.
    int ausrichtung = 2;
    if (s_->seitenzahlPositionierung == 0) {
        ausrichtung = 0;
    } else if (s_->seitenzahlPositionierung == 2) {
        ausrichtung = 1;
    }
    int len = 0;
    textOhneRahmen(text,
                   QRectF(seitenrandLinks_, KSeitenhoehe_ - seitenrandUnten_ - h,
                          KSeitenbreite_ - seitenrandLinks_ - seitenrandRechts_, h),
                   schrift, seitenrandUnten_, len, ausrichtung);
}

// Draws the header of page seite_ and returns the y where the body may begin. The settings choose
// the columns in stages: first by the logo's place, then without a logo, then by the address
// window, and later stages overwrite x1, b1, x2, b2 and y of earlier ones, so their order must
// stay.
double PDFGenerator::seitenkopf() {
    if (!s_) return seitenrandOben_;
    const PDFSchnappschuss& k = *s_;
    const double W = KSeitenbreite_;
    const double H = KSeitenhoehe_;
    const double L = seitenrandLinks_;
    const double R = seitenrandRechts_;
    const double T = seitenrandOben_;
    const double YF = KSeitenrandAdressfeldFensterumschlagY_;
    const QString rechnungsadresse = k.bericht ? k.bericht->rechnungsadresse() : QString();
    const QString ausfuehrungsort = k.bericht ? k.bericht->ausfuehrungsort() : QString();
    double y = T;
    int len = 0;

    // Logo box.
    double f = 1;
    // Later pages show the logo at 120 instead of 150, unless the image serves as a page
    // background. In an envelope layout this is replaced by the room above the address window:
    // with a top margin of 25 and the window at 135 the logo measures 95.
    if (seite_ > 1 && k.logoverwendung != 1) f = 0.8;
    if (k.layoutFensterumschlag != 0) f = (YF - T - 15) / 150;
    // A top margin reaching down to the envelope's address window leaves no room for a logo
    // (a negative size would move the title off the page).
    double s = std::max(0.0, f * 150);
    // Two equal columns beside the logo, with gaps of 15. For W 595, margins of 25 and s 150 this
    // is (595 - 50 - 150 - 30) / 2 = 182.5.
    const double halb = (W - L - R - s - 30) / 2;
    double titelX, titelBreite, x1, b1, x2, b2, logoX;
    // Logo on the right: with the numbers above it starts at 25 + 365 + 30 = 420 and ends at 570,
    // exactly at the right margin.
    if (k.logodarstellung == 2) {
        titelX = L;
        titelBreite = W - L - R - s - 15;
        x1 = L;
        b1 = halb;
        x2 = L + halb + 15;
        b2 = halb;
        logoX = L + 2 * halb + 30;
    } else if (k.logodarstellung == 1) {
        titelX = L;
        titelBreite = halb;
        x1 = L;
        b1 = halb;
        x2 = L + s + 30 + halb;
        b2 = halb;
        logoX = (W - s) / 2;
    } else {
        titelX = L + s + 15;
        titelBreite = W - L - R - s - 15;
        x1 = L + s + 15;
        b1 = halb;
        x2 = L + s + 30 + halb;
        b2 = halb;
        logoX = L;
    }

    // Logo or background.
    const bool mitLogo = !k.auftragnehmerLogo.isNull();
    // The whole width is free: columns of (595 - 50 - 15) / 2 = 265 each. s becomes 0 so that no
    // height is kept for a logo further down.
    if (!mitLogo) {
        titelX = L;
        titelBreite = W - L - R;
        x1 = L;
        b1 = (W - L - R - 15) / 2;
        x2 = L + b1 + 15;
        b2 = b1;
        s = 0;
    } else if (k.logoverwendung == 1) {
        // The background fills the page from its upper left corner. s keeps its value, so the
        // columns still leave the logo's place free.
        const QImage& bild = seite_ == 1 || k.hintergrundFolgeseiten.isNull()
                                 ? k.auftragnehmerLogo
                                 : k.hintergrundFolgeseiten;
        const QSizeF groesse = skaliereBild(bild, QSizeF(W, H));
        display(bild, QRectF(QPointF(0, 0), groesse));
    } else {
        const QSizeF groesse = skaliereBild(k.auftragnehmerLogo, QSizeF(s, s));
        // The logo sits in a square of side s. A tall one, 75 wide in a square of 150, moves by 75
        // to the right edge or by 37.5 to the middle.
        if (k.logodarstellung == 2) {
            logoX += s - groesse.width();
        } else if (k.logodarstellung == 1) {
            logoX += (s - groesse.width()) / 2;
        }
        display(k.auftragnehmerLogo, QRectF(QPointF(logoX, T), groesse));
    }

    // Drawn after the logo or background, which would otherwise cover it.
    seitenzahlAusgeben();

    // Title: at 8 points on later pages, in the title's font name and colour.
    Schriftkonfiguration titelSchrift = k.ueberschriftStundenberichtSchriftkonfiguration;
    if (seite_ > 1) {
        titelSchrift = Schriftkonfiguration();
        titelSchrift.setSchriftart(k.ueberschriftStundenberichtSchriftkonfiguration.schriftart());
        titelSchrift.setFarbe(k.ueberschriftStundenberichtSchriftkonfiguration.farbe());
    }
    y += textOhneRahmen(k.ueberschriftStundenberichtAusgabe, QRectF(titelX, y, titelBreite, 0),
                        titelSchrift, seitenbegrenzungUnten_, len, 0) +
         15;

    // Fold marks of the window envelope.
    if (k.layoutFensterumschlag != 0 && seite_ == 1) {
        const QColor schwarz = Schriftkonfiguration::schwarz();
        flaeche_->linie(QPointF(0, H / 3), QPointF(10, H / 3), 0.1, schwarz);
        flaeche_->linie(QPointF(0, 2 * H / 3), QPointF(10, 2 * H / 3), 0.1, schwarz);
    }

    // Without a place of work the invoice address takes the whole width.
    if (ausfuehrungsort.isEmpty() && !(k.logodarstellung == 1 && mitLogo)) {
        // A centred logo is left out here, because the wider box would run through it.
        b1 = mitLogo ? W - L - R - s - 15 : W - L - R;
    }
    // The height from below the title to the logo's lower edge: with T 25, s 150 and y 60 it is
    // 115. The address box gets it as least height, so the content below clears the logo.
    double m = std::max(0.0, s + T - y);

    // Address window of a window envelope.
    if (k.layoutFensterumschlag == 1 && (seite_ == 1 || k.logoverwendung == 1)) {
        // The window has a fixed place on the paper, so x, width and y replace the values found so
        // far, including the y below the title. Later pages come here only with a background and
        // then respect a left margin beyond 65.
        x1 = 65;
        b1 = 230;
        if (seite_ == 1) {
            m = 135;
        } else if (L > 65) {
            x1 = L;
        }
        x2 = x1 + 230 + 15;
        b2 = W - x2 - R;
        y = YF;
        // Lines the date and the body up with the window: a left margin of 25 gives an indent of
        // 40. PDFBlockkontext::links() reads it, and it stays in force until another header sets
        // it or a new pass starts.
        xEinrueckung_ = std::max(0.0, x1 - L);
    }
    if (k.layoutFensterumschlag == 2 && (seite_ == 1 || k.logoverwendung == 1)) {
        // The mirrored case: on a page 595 wide the window starts at 300, and the place of work
        // takes the 260 to its left when the margin is 25. The body gets no indent.
        x1 = W - 230 - 65;
        b1 = 230;
        if (seite_ == 1) {
            m = 135;
        } else if (L > x1) {
            x1 = L;
        }
        x2 = L;
        b2 = x1 - 15 - L;
        y = YF;
    }

    // Invoice address.
    double hRechnung = 0;
    if (k.layoutFensterumschlag != 0 && seite_ == 1 &&
        !k.auftragnehmerAdresseSichtfenster.isEmpty()) {
        // Two empty lines leave room for the sender line above the address.
        const QString inhalt = QStringLiteral("\n\n") + rechnungsadresse;
        double d = 0;
        if (k.umrahmungEntfallRechnungsadresse) {
            textOhneRahmen(inhalt, QRectF(x1, y, b1, m),
                           k.beschriftungRechnungsadresseSchriftkonfiguration,
                           seitenbegrenzungUnten_, len, 0);
        } else {
            textMitRahmen(inhalt, k.beschriftungRechnungsadresseSchriftkonfiguration,
                          QRectF(x1, y, b1, m), seitenbegrenzungUnten_, len, 0,
                          k.umrahmungRechnungsadresseStrichkonfiguration);
            // The frame holds its text 5 inside; the sender line must start at the same inset.
            d = 5;
        }
        double breite = 0;
        const Schriftkonfiguration& absender =
            k.auftragnehmerAdresseSichtfensterSchriftkonfiguration;
        // The limit H - y - m is the lower edge of the address box, so a long sender text cannot
        // run out of it. breite receives the widest line for the underline that follows.
        const double h =
            textOhneRahmen(k.auftragnehmerAdresseSichtfenster, QRectF(x1 + d, y + d, b1 - 2 * d, 0),
                           absender, H - y - m, len, 0, QString(), &breite);
        flaeche_->linie(QPointF(x1 + d, y + d + h), QPointF(x1 + d + breite, y + d + h), 0.5,
                        absender.farbe());
        // The window box counts with its fixed height, however short or long the address is.
        hRechnung = m;
    } else {
        hRechnung = kastenMitUeberschrift(rechnungsadresse, k.ueberschriftRechnungsadresseAusgabe,
                                          QRectF(x1, y, b1, m), k.umrahmungEntfallRechnungsadresse,
                                          k.beschriftungRechnungsadresseSchriftkonfiguration,
                                          k.ueberschriftRechnungsadresseSchriftkonfiguration,
                                          k.umrahmungRechnungsadresseStrichkonfiguration);
    }

    // Place of work, at least as high as the invoice box.
    double hOrt = 0;
    if (!ausfuehrungsort.isEmpty()) {
        hOrt = kastenMitUeberschrift(
            ausfuehrungsort, k.ueberschriftAusfuehrungsortAusgabe, QRectF(x2, y, b2, hRechnung),
            k.umrahmungEntfallAusfuehrungsort, k.beschriftungAusfuehrungsortSchriftkonfiguration,
            k.ueberschriftAusfuehrungsortSchriftkonfiguration,
            k.umrahmungAusfuehrungsortStrichkonfiguration);
    }
    // The date starts below the taller of the two boxes.
    y += std::max(hRechnung, hOrt) + 15;

    // Date line, and the report number beside it or below it.
    QDateTime datum = k.bericht ? k.bericht->datum() : QDateTime();
    // A report without a valid date is printed with the current one.
    if (!datum.isValid()) datum = QDateTime::currentDateTime();
    QString datumText = Datenmodell::stringFromDateLang(datum).value_or(QString());
    if (!k.beschriftungDatum.isEmpty())
        datumText = k.beschriftungDatum + QLatin1Char(' ') + datumText;
    int ausrichtung = 0;
    double nrX = W - R - 80;
    // Date and number take opposite sides: a right-aligned date puts the number at the body's left
    // edge, otherwise its box of 80 ends at the right margin.
    if (k.datumplatzierung == 1) {
        ausrichtung = 1;
        nrX = L + xEinrueckung_;
    }
    const double hDatum = textOhneRahmen(
        datumText, QRectF(L + xEinrueckung_, y, W - L - R - xEinrueckung_, 0),
        k.beschriftungDatumSchriftkonfiguration, seitenbegrenzungUnten_, len, ausrichtung);
    const QString nummer = k.bericht ? k.bericht->berichtNrAktuell() : QString();
    double hNummer = 0;
    bool nummerDaneben = false;
    // Placement 1 puts the number beside the date on each page. Placement 0 does so on later pages
    // when the date stands right; otherwise the number follows below the date there, and the
    // header of page 1 leaves it out.
    if (!nummer.isEmpty() &&
        (k.platzierungBerichtnr == 1 ||
         (seite_ > 1 && k.platzierungBerichtnr == 0 && k.datumplatzierung == 1))) {
        hNummer = berichtNrAusgeben(nrX, y);
        nummerDaneben = true;
    }
    y += std::max(hDatum, hNummer) + 15;
    if (!nummerDaneben && seite_ > 1 && !nummer.isEmpty() && k.platzierungBerichtnr == 0) {
        y += berichtNrAusgeben(L + xEinrueckung_, y) + 15;
    }
    return y;
}

// --- Footnote ------------------------------------------------------------------------------

double PDFGenerator::generiereFussnote(bool ausgabe) {
    // Measures the footnote, and with ausgabe also draws it. Both uses share one calculation, so
    // the room kept free before the body is drawn equals the room taken at the end.
    if (!s_) return 0;
    const PDFSchnappschuss& k = *s_;
    const double breite = KSeitenbreite_ - seitenrandLinks_ - seitenrandRechts_;
    double gesamt = 0;
    if (!k.fussnote.isEmpty()) {
        gesamt = textHoehe(k.fussnote, QRectF(0, 0, breite, 0), k.fussnoteSchriftkonfiguration, 0);
    }
    struct Spalte {
        // The pointers refer to members of the snapshot, which outlives this list.
        const QString* text;
        const Schriftkonfiguration* schrift;
    };
    QList<Spalte> spalten;
    if (!k.fussnoteZusatz1.isEmpty()) {
        spalten.append({&k.fussnoteZusatz1, &k.fussnoteZusatz1Schriftkonfiguration});
    }
    if (!k.fussnoteZusatz2.isEmpty()) {
        spalten.append({&k.fussnoteZusatz2, &k.fussnoteZusatz2Schriftkonfiguration});
    }
    if (!k.fussnoteZusatz3.isEmpty()) {
        spalten.append({&k.fussnoteZusatz3, &k.fussnoteZusatz3Schriftkonfiguration});
    }
    double spaltenbreite = 0;
    double spaltenhoehe = 0;
    if (!spalten.isEmpty()) {
        // The gap is needed only between main text and columns.
        if (gesamt > 0) gesamt += 15;
        const auto n = spalten.size();
        // The filled columns share the width with gaps of 15 between them: 545 for three columns
        // gives (545 - 30) / 3, about 171.7 each. An empty column takes no place.
        spaltenbreite = (breite - 15 * (n - 1)) / n;
        for (const Spalte& sp : spalten) {
            spaltenhoehe = std::max(
                spaltenhoehe, textHoehe(*sp.text, QRectF(0, 0, spaltenbreite, 0), *sp.schrift, 0));
        }
        gesamt += spaltenhoehe;
    }
    if (ausgabe) {
        // The footnote is built upwards from the bottom limit: the columns share one top edge at
        // the height of the tallest, and the main text starts above them at the full height.
        const double grenze = KSeitenhoehe_ - seitenbegrenzungUnten_;
        int len = 0;
        if (!k.fussnote.isEmpty()) {
            textOhneRahmen(k.fussnote, QRectF(seitenrandLinks_, grenze - gesamt, breite, 0),
                           k.fussnoteSchriftkonfiguration, 0, len, 0);
        }
        double x = seitenrandLinks_;
        for (const Spalte& sp : spalten) {
            textOhneRahmen(*sp.text, QRectF(x, grenze - spaltenhoehe, spaltenbreite, 0),
                           *sp.schrift, 0, len, 0);
            x += spaltenbreite + 15;
        }
    }
    return gesamt;
}

// --- Entry points and signature boxes ------------------------------------------------------

void PDFGenerator::kontextFuellen() {
    // The body dereferences report and configuration, so without either one a page with just its
    // header is produced.
    if (!s_ || !s_->konfiguration || !s_->bericht) {
        neueSeite();
        return;
    }
    PDFBerichtskoerper(*this, *s_).ausgeben();
}

// Draws zero, one or two boxes on the open page at the position that generierePDFIntern()
// calculated. The widths here and the x values there belong together: 192 + 10 for one box, and
// twice 185 + 10 for two, which then touch each other.
void PDFGenerator::unterschriftenAusgeben(const QList<Unterschrift>& unterschriften) {
    const PDFSchnappschuss& k = *s_;
    const double W = KSeitenbreite_;
    const double R = seitenrandRechts_;
    const qint32 u1 = k.ueberschriftUnterschriftSchriftkonfiguration.schriftgroesse();
    const qint32 u2 = k.ueberschriftUnterschrift2Schriftkonfiguration.schriftgroesse();
    struct Kasten {
        double x, breite, bildBreite, bildHoehe, kopf;
        const QString* ueberschrift;
        const Schriftkonfiguration* schriftUeberschrift;
        const Schriftkonfiguration* schriftName;
    };
    QList<Kasten> kaesten;
    if (unterschriften.size() == 1) {
        kaesten.append({xUnterschrift_, 202, 192, 64, double(u1),
                        &k.ueberschriftUnterschriftAusgabe,
                        &k.ueberschriftUnterschriftSchriftkonfiguration,
                        &k.beschriftungUnterschriftSchriftkonfiguration});
    } else if (unterschriften.size() == 2) {
        // The larger heading counts for both boxes, so the two pictures and names stand at equal
        // heights.
        const double kopf = std::max(u1, u2);
        kaesten.append({xUnterschrift_, 195, 185, 61, kopf, &k.ueberschriftUnterschriftAusgabe,
                        &k.ueberschriftUnterschriftSchriftkonfiguration,
                        &k.beschriftungUnterschriftSchriftkonfiguration});
        kaesten.append({W - R - 185 - 10, 195, 185, 61, kopf, &k.ueberschriftUnterschrift2Ausgabe,
                        &k.ueberschriftUnterschrift2Schriftkonfiguration,
                        &k.beschriftungUnterschrift2Schriftkonfiguration});
    }
    for (int i = 0; i < kaesten.size(); ++i) {
        const Kasten& kasten = kaesten[i];
        const Unterschrift& u = unterschriften[i];
        const double y = yUnterschrift_;
        if (!u.bild.isNull()) {
            display(u.bild,
                    QRectF(kasten.x + 5, y + 5 + kasten.kopf, kasten.bildBreite, kasten.bildHoehe));
        }
        // Just the heading is passed as text, but the box's full height is its least height, so
        // the frame also encloses picture and name.
        const QRectF box(kasten.x, y, kasten.breite, hUnterschrift_);
        int len = 0;
        if (k.umrahmungEntfallUnterschrift) {
            textOhneRahmen(*kasten.ueberschrift, box, *kasten.schriftUeberschrift, 0, len, 0);
        } else {
            textMitRahmen(*kasten.ueberschrift, *kasten.schriftUeberschrift, box, 0, len, 0,
                          k.umrahmungUnterschriftStrichkonfiguration);
        }
        if (!u.unterzeichner.isEmpty()) {
            // The name follows directly below the picture's area, even when there is no picture.
            textOhneRahmen(
                u.unterzeichner,
                QRectF(kasten.x + 5, y + 5 + kasten.kopf + kasten.bildHoehe, kasten.bildBreite, 0),
                *kasten.schriftName, 0, len, 0);
        }
    }
}

// Runs one complete pass into puffer. On false the buffer's content is not to be used.
bool PDFGenerator::generierePDFIntern(QByteArray& puffer,
                                      const QList<Unterschrift>& unterschriften) {
    QBuffer ziel(&puffer);
    ziel.open(QIODevice::WriteOnly);
    try {
        if (!generierePDFStart(&ziel)) {
            bool ok = false;
            flaecheSchliessen(ok);
            qCWarning(lcPdf) << "PDFGenerator:generierePDFStart failed";
            return false;
        }
        const PDFSchnappschuss& k = *s_;
        // Font sizes come from the settings file and may be absurd: summed as doubles, so
        // no size overflows.
        const double u1 = k.ueberschriftUnterschriftSchriftkonfiguration.schriftgroesse();
        const double u2 = k.ueberschriftUnterschrift2Schriftkonfiguration.schriftgroesse();
        const double b1 = k.beschriftungUnterschriftSchriftkonfiguration.schriftgroesse();
        const double b2 = k.beschriftungUnterschrift2Schriftkonfiguration.schriftgroesse();
        const double rechts = KSeitenbreite_ - seitenrandRechts_;
        if (unterschriften.size() == 1) {
            // Insets of 5 above and below, the picture's 64, and the heading and name sizes: 5 +
            // u1 + 64 + b1 + 5. For two boxes the picture is 61 high, which gives the 71.
            hUnterschrift_ = u1 + 74 + b1;
            xUnterschrift_ = rechts - 192 - 10;
        } else if (unterschriften.size() == 2) {
            hUnterschrift_ = std::max(u1, u2) + std::max(b1, b2) + 71;
            xUnterschrift_ = rechts - 370 - 20;
        } else {
            hUnterschrift_ = 0;
            xUnterschrift_ = rechts;
        }
        yUnterschrift_ = KSeitenhoehe_ - seitenbegrenzungUnten_ - hUnterschrift_;
        const double fussnote = generiereFussnote(false);
        // The boxes stand above the footnote: one 40 high lifts them by 55. Measuring it needs the
        // surface opened above.
        if (fussnote > 0) yUnterschrift_ -= fussnote + 15;

        kontextFuellen();
        // Signature boxes and footnote need an open page, even if the body began none.
        if (seite_ == 0) neueSeite();
        unterschriftenAusgeben(unterschriften);
        generiereFussnote(true);
        return generierePDFEnde();
    } catch (const Teilende&) {
        // The pass was limited on purpose: the page drawn so far is closed as a valid document.
        // Signatures and footnote are skipped, since they belong to the last page.
        return generierePDFEnde();
    } catch (const Seitenlimit&) {
        // The surface is closed, but its result no longer matters because the pass counts as
        // failed.
        bool ok = false;
        flaecheSchliessen(ok);
        return false;
    } catch (const UngueltigeGeometrie&) {
        bool ok = false;
        flaecheSchliessen(ok);
        return false;
    }
}

// Produces the finished document or nothing. The number of pages is needed on page 1 but known
// only at the end, hence the counting pass; the passes must break pages alike for that number to
// be right.
std::optional<QByteArray> PDFGenerator::zweiDurchgaenge(const QList<Unterschrift>& unterschriften) {
    protokoll_.reset();
    if (!s_) return std::nullopt;
    // The first pass only counts the pages; the second prints "page n of m".
    seitenGesamt_ = 0;
    QByteArray erster;
    erster.reserve(300000);
    if (!generierePDFIntern(erster, unterschriften)) return std::nullopt;
    // seite_ still holds the last page number here; the next pass sets it back to 0.
    seitenGesamt_ = seite_;
    // Releases the first result before the next one is built.
    erster = QByteArray();
    // For a single page the preview would equal the result, so it is left out.
    if (ersteSeite_ && seitenGesamt_ > 1) {
        // Page 1 alone first, so that it can be shown before the rest is rendered.
        QByteArray seite1;
        seitenGrenze_ = 1;
        const bool ok = generierePDFIntern(seite1, unterschriften);
        // Back to 0, which means no limit; otherwise the final pass would stop after page 1 too. A
        // failed preview is not reported and the final pass still runs.
        seitenGrenze_ = 0;
        if (ok) ersteSeite_(seite1);
    }
    QByteArray zweiter;
    zweiter.reserve(300000);
    // Recording is limited to the final pass, so the protocol holds the pages with their true
    // total.
    diesenDurchgangProtokollieren_ = protokollieren_;
    const bool ok = generierePDFIntern(zweiter, unterschriften);
    diesenDurchgangProtokollieren_ = false;
    if (!ok) {
        // A recording of a failed pass would be incomplete, so it is dropped with the result.
        protokoll_.reset();
        return std::nullopt;
    }
    return zweiter;
}

std::optional<QByteArray> PDFGenerator::generierePDF() { return zweiDurchgaenge({}); }

// One signature box is drawn even if picture and name are empty; it then shows its heading alone.
std::optional<QByteArray> PDFGenerator::generierePDF(const QImage& unterschrift,
                                                     const QString& unterzeichner) {
    return zweiDurchgaenge({Unterschrift{unterschrift, unterzeichner}});
}

// The first signature takes the left box and the second the right one.
std::optional<QByteArray> PDFGenerator::generierePDF(const QImage& unterschrift1,
                                                     const QString& unterzeichner1,
                                                     const QImage& unterschrift2,
                                                     const QString& unterzeichner2) {
    return zweiDurchgaenge(
        {Unterschrift{unterschrift1, unterzeichner1}, Unterschrift{unterschrift2, unterzeichner2}});
}
