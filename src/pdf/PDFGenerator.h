#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"
#include "pdf/PDFSchnappschuss.h"
#include "pdf/Zeichenflaeche.h"
#include "pdf/Zeichenprotokoll.h"

class QIODevice;

// Renders one report as PDF. Made fresh for every PDF and used by one thread only.
//
// Page coordinates are points from the top-left corner, y growing downwards. The running y
// (where the next block of the body starts) is returned by neueSeite and carried by the body.
// All drawing goes through a Zeichenflaeche; the metrics are the surface's.
class PDFGenerator {
  public:
    // Makes the surface of one pass over the buffer that receives the PDF; null when it
    // cannot be created. The default is a PdfZeichenflaeche.
    using Flaechenfabrik =
        std::function<std::unique_ptr<Zeichenflaeche>(QIODevice* ziel, const QSizeF& seite)>;

    // Pages one pass may begin before it gives up: no input may keep rendering busy forever.
    static constexpr int KMaxSeiten = 5000;

    // Renders from the snapshot (taken on the main thread); without one only the primitives
    // can be used.
    explicit PDFGenerator(std::shared_ptr<const PDFSchnappschuss> schnappschuss = nullptr);
    virtual ~PDFGenerator();
    PDFGenerator(const PDFGenerator&) = delete;
    PDFGenerator& operator=(const PDFGenerator&) = delete;

    void setFlaechenfabrik(Flaechenfabrik fabrik) { fabrik_ = std::move(fabrik); }

    // Called (on the rendering thread) with a PDF of the first page alone, as soon as that
    // page is rendered, when the report has more than one page: a preview can show it while
    // the rest is rendered. The page is the same as page 1 of the whole PDF.
    using ErsteSeite = std::function<void(const QByteArray& pdf)>;
    void setErsteSeite(ErsteSeite ersteSeite) { ersteSeite_ = std::move(ersteSeite); }

    // With this set, the entry points also record the drawing of the PDF they return, so
    // that it can be drawn again onto a printer (protokoll()).
    void setProtokollieren(bool protokollieren) { protokollieren_ = protokollieren; }
    // The drawing of the last PDF an entry point returned; null when none was recorded.
    std::shared_ptr<const Zeichenprotokoll> protokoll() const { return protokoll_; }

    // --- Entry points: two passes, the second knows the page count -------------------------

    // The PDF of the report without signature box, with one, or with two; none when it could
    // not be rendered. A null image or name leaves its place empty.
    std::optional<QByteArray> generierePDF();
    std::optional<QByteArray> generierePDF(const QImage& unterschrift,
                                           const QString& unterzeichner);
    std::optional<QByteArray> generierePDF(const QImage& unterschrift1,
                                           const QString& unterzeichner1,
                                           const QImage& unterschrift2,
                                           const QString& unterzeichner2);

    // --- Page geometry -----------------------------------------------------------------------

    // Page size in points of a paper format: 1 gives 611 x 791, any other 595 x 841.
    static QSizeF seitengroesse(qint32 papierformat);
    // Page size of the active configuration's paper format (printing sets its paper to it);
    // without an active configuration the default format.
    static QSizeF seitengroesse();
    // Margin in points of a margin text in centimetres (841 / 29.7 points per cm); 25 when the
    // text is no finite number.
    static double seitenrand(const QString& zentimeter);

    // --- Text measuring and drawing primitives --------------------------------------------

    // The box rect of a caller's text rect: the text starts at x and wraps at the width.
    static QRectF korrekturTextViewInset(const QRectF& rect);
    // The largest size of the image's proportions within maxgroesse, width first.
    static QSizeF skaliereBild(const QSizeF& bild, const QSizeF& maxgroesse);
    static QSizeF skaliereBild(const QImage& bild, const QSizeF& maxgroesse);

    // Draws as much of text as fits above KSeitenhoehe - resthoehe; len receives the UTF-16
    // units used (leading line feeds and the blank at a break included). Returns the distance
    // from rect's y to the bottom of the drawn lines. maxBreite (optional) receives the width
    // of the widest drawn line. url: the drawn lines link there when it is a valid URL.
    // A position, width, reserve or page height that is no finite number ends the pass as a
    // failure (UngueltigeGeometrie).
    double textOhneRahmen(const QString& text, const QRectF& rect,
                          const Schriftkonfiguration& schriftkonfiguration, double resthoehe,
                          int& len, int ausrichtung, const QString& url = QString(),
                          double* maxBreite = nullptr);
    double textOhneRahmen(const QString& text, const QRectF& rect, double schriftgroesse,
                          double resthoehe, int& len, int ausrichtung,
                          const QString& url = QString(), double* maxBreite = nullptr);
    // Size of the whole text's fitted box (width: widest line + 10).
    QSizeF textGeometrie(const QString& text, const QRectF& rect,
                         const Schriftkonfiguration& schriftkonfiguration, int ausrichtung) const;
    double textHoehe(const QString& text, const QRectF& rect,
                     const Schriftkonfiguration& schriftkonfiguration, int ausrichtung) const;
    double textHoehe(const QString& text, const QRectF& rect, double schriftgroesse,
                     int ausrichtung) const;
    // Widest line of the text wrapped at the page width less 10.
    double textBreite(const QString& text, const Schriftkonfiguration& schriftkonfiguration) const;
    double textBreite(const QString& text, double schriftgroesse) const;
    // Strokes rect with the line setting (mm at 70 points per 25.4 mm).
    void rahmen(const QRectF& rect, const Strichkonfiguration& strichkonfiguration);
    // Draws an image as an image view in frame: scaled down proportionally, never up, centred.
    void display(const QImage& bild, const QRectF& rahmen);

    // --- Framed and headed blocks ----------------------------------------------------------

    // A text 5 points inside a frame. rect height > 0: least frame height; < 0: fixed.
    // Returns the frame height, 0 when no text fitted.
    double textMitRahmen(const QString& text, const Schriftkonfiguration& schriftkonfiguration,
                         const QRectF& rect, double resthoehe, int& len, int ausrichtung,
                         const Strichkonfiguration& strichkonfiguration);
    // A heading with the text one content font size below it. Returns the block height (at
    // least rect's height), 0 when the heading did not fit; len counts the content.
    double textOhneRahmenMitUeberschrift(
        const QString& text, const QString& ueberschrift, const QRectF& rect, double resthoehe,
        int& len, int ausrichtungUeberschrift, int ausrichtungInhalt,
        const Schriftkonfiguration& schriftkonfiguration,
        const Schriftkonfiguration& schriftkonfigurationUeberschrift);
    double textOhneRahmenMitUeberschrift(const QString& text, const QString& ueberschrift,
                                         const QRectF& rect, double resthoehe, int& len,
                                         int ausrichtungUeberschrift, int ausrichtungInhalt);
    double textMitRahmenUndUeberschrift(
        const QString& text, const QString& ueberschrift, const QRectF& rect, double resthoehe,
        int& len, int ausrichtungUeberschrift, int ausrichtungInhalt,
        const Schriftkonfiguration& schriftkonfiguration,
        const Schriftkonfiguration& schriftkonfigurationUeberschrift,
        const Strichkonfiguration& strichkonfiguration);

    // A framed table cell; when it cannot stand on this page it ends the page, begins the next
    // and moves y (the caller's running y) and the cell to the new page's body start.
    double tabellenzelleAusgeben(QRectF rect, const QString& text, double& y, int ausrichtung,
                                 const Schriftkonfiguration& schriftkonfiguration,
                                 const Strichkonfiguration& strichkonfiguration);

    // --- Pages -----------------------------------------------------------------------------

    // Ends the page that is open; the next neueSeite begins the following one.
    void seiteBeenden();
    // Begins a page, draws its header and returns the running y where the body starts.
    double neueSeite();

    // The page number of the current page in the bottom band.
    void seitenzahlAusgeben();
    // The report-number box ("heading\nnumber", 80 wide) at x, y; returns its height.
    double berichtNrAusgeben(double x, double y);
    // The footnote's height; with ausgabe it is also drawn above the bottom limit.
    double generiereFussnote(bool ausgabe);

    // --- Page state ------------------------------------------------------------------------

    int seite() const { return seite_; }
    // True from the start of a page's body until text was drawn on it: a unit that does not
    // fit such a page would not fit the next one either.
    bool frischeSeite() const { return frischeSeite_; }
    int seitenGesamt() const { return seitenGesamt_; }
    double yUnterschrift() const { return yUnterschrift_; }
    double xUnterschrift() const { return xUnterschrift_; }
    double hUnterschrift() const { return hUnterschrift_; }
    double xEinrueckung() const { return xEinrueckung_; }
    double seitenrandOben() const { return seitenrandOben_; }
    double seitenrandUnten() const { return seitenrandUnten_; }
    double seitenrandRechts() const { return seitenrandRechts_; }
    double seitenrandLinks() const { return seitenrandLinks_; }
    double seitenbegrenzungUnten() const { return seitenbegrenzungUnten_; }
    double KSeitenbreite() const { return KSeitenbreite_; }
    double KSeitenhoehe() const { return KSeitenhoehe_; }
    double KSeitenrandAdressfeldFensterumschlagY() const {
        return KSeitenrandAdressfeldFensterumschlagY_;
    }

    // The link target as written into the PDF, or empty when text is no acceptable URL.
    static QString linkZiel(const QString& url);

  protected:
    // The report body (PDFBerichtskoerper). It begins the first page with neueSeite and
    // leaves its last page open; the signature boxes and the footnote follow on that page.
    virtual void kontextFuellen();

    // One pass into puffer. False when the PDF could not be made or the page limit was hit.
    struct Unterschrift {
        QImage bild;
        QString unterzeichner;
    };
    bool generierePDFIntern(QByteArray& puffer, const QList<Unterschrift>& unterschriften);
    // Sets up the pass: page size, margins, bottom limit; opens the surface over ziel.
    bool generierePDFStart(QIODevice* ziel);
    // Ends the last page and closes the document.
    bool generierePDFEnde();

    const PDFSchnappschuss* schnappschuss() const { return s_.get(); }
    // Thrown by neueSeite past KMaxSeiten; ends the pass as a failure.
    struct Seitenlimit {};
    // Thrown by neueSeite when a pass that renders only the first pages has them all; ends
    // that pass with the pages so far.
    struct Teilende {};
    // Thrown by the text primitive when a position, width or limit is not a finite number;
    // ends the pass as a failure.
    struct UngueltigeGeometrie {};

    Zeichenflaeche* flaeche() const { return flaeche_.get(); }
    const Textmetrik& metrik() const;

    // Opens the surface of a pass over ziel with the given page size.
    bool flaecheOeffnen(QIODevice* ziel, const QSizeF& seitengroesse);
    void flaecheSchliessen(bool& ok);

    int seite_ = 0;
    int seitenGesamt_ = 0;
    double yUnterschrift_ = 0;
    double xUnterschrift_ = 0;
    double hUnterschrift_ = 0;
    double xEinrueckung_ = 0;
    double seitenrandOben_ = 25;
    double seitenrandUnten_ = 25;
    double seitenrandRechts_ = 25;
    double seitenrandLinks_ = 25;
    double seitenbegrenzungUnten_ = 0;
    double KSeitenbreite_ = 595;
    double KSeitenhoehe_ = 841;
    double KSeitenrandAdressfeldFensterumschlagY_ = 135;

  private:
    std::optional<QByteArray> zweiDurchgaenge(const QList<Unterschrift>& unterschriften);
    double seitenkopf();
    void unterschriftenAusgeben(const QList<Unterschrift>& unterschriften);
    double kastenMitUeberschrift(const QString& text, const QString& ueberschrift,
                                 const QRectF& rect, bool ohneRahmen,
                                 const Schriftkonfiguration& schrift,
                                 const Schriftkonfiguration& schriftUeberschrift,
                                 const Strichkonfiguration& strich);
    struct Einpassung {
        QRectF rahmen;  // fitted box
        Textsatz satz;
    };
    Einpassung einpassen(const QString& text, const QRectF& box,
                         const Schriftkonfiguration& schrift) const;
    // The lines of text.left(ende) from those of a window, a longer prefix of text laid out at
    // breite: only the last line or two are laid out again.
    Textsatz praefixsatz(const QString& text, const Textsatz& fenster, int ende,
                         const Schriftkonfiguration& schrift, double breite) const;
    void zeilenZeichnen(const QString& text, const Textsatz& satz, double x, double y,
                        double breite, int ausrichtung, const Schriftkonfiguration& schrift,
                        const QString& link);

    std::shared_ptr<const PDFSchnappschuss> s_;
    Flaechenfabrik fabrik_;
    ErsteSeite ersteSeite_;
    // Pages a pass renders before it ends (0: all).
    int seitenGrenze_ = 0;
    bool protokollieren_ = false;
    // The pass that opens its surface now records into protokoll_.
    bool diesenDurchgangProtokollieren_ = false;
    std::shared_ptr<Zeichenprotokoll> protokoll_;
    std::unique_ptr<Zeichenflaeche> flaeche_;
    // True from neueSeite until something of the body was drawn: a unit that does not fit
    // such a fresh page is drawn cut instead of waiting for a page with more room.
    bool frischeSeite_ = false;
    bool seiteOffen_ = false;
    // The last textOhneRahmen drew its first line cut because nothing fitted a fresh page.
    bool zuletztErzwungen_ = false;
    // Characters the text primitive lays out first: a little more than the last page took,
    // so that a text continued from page to page is mostly laid out once per page.
    int fensterHinweis_ = 0;
};
