#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <memory>
#include <optional>

#include "exchange/Vorschauablage.h"
#include "pdf/PDFRenderauftrag.h"
#include "platform/widgets/Abbauschutz.h"
#include "views/TextbausteinauswahlDelegat.h"

class DatenmodellApplikation;
class QLabel;
class QPdfDocument;
class QPdfView;
class QProgressBar;
class QPushButton;
class ScratchPadView;
class Textbausteinauswahl;
class TextFieldNotify;

// The modal preview of the active configuration's current report: renders it to PDF on a
// worker thread and shows it; in signing mode it shows one or two signature pads with their
// headings and signer-name fields and renders again when a signature is finished or a name
// changes. Its buttons switch to signing, go back to editing, print and send. Result: 0
// closed, 1 edit, 2 sent.
class VorschauController : public QDialog, public TextbausteinauswahlDelegat {
    Q_OBJECT
  public:
    explicit VorschauController(QWidget* eltern = nullptr);
    ~VorschauController() override;

    // The router's and the editor's opener: runs the window modally and gives its result.
    static int ausfuehren(const QString& nib, bool mitUnterschrift, const QString& titel);

    bool mitUnterschrift() const { return mitUnterschrift_; }
    // Set by the opener before the window is shown.
    void setMitUnterschrift(bool wert) { mitUnterschrift_ = wert; }

    // Sets the window up from the configuration (once; showing the window does it).
    void windowDidLoad();
    void frameDidChange();

    // Requests a rendering; a request while one runs is remembered and one more follows.
    void pdfAktualisieren();
    bool rendertGerade() const { return rendert_; }

    bool unterzeichner1Aufnehmen(const QString& name);
    bool unterzeichner2Aufnehmen(const QString& name);
    const QString& unterzeichner1Text() const { return unterzeichner1Text_; }
    const QString& unterzeichner2Text() const { return unterzeichner2Text_; }
    // Names into the histories and, when they changed, a rendering; returns when no rendering
    // runs or is pending.
    void uebernehmen();

    void notificationBecomeFirstReponder(QObject* sender);
    void textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                   const QStringList& eintrag) override;
    Textbausteinauswahl* textauswahl() const { return textauswahl_; }

    // The PDF of the last finished rendering.
    const std::optional<QByteArray>& bericht() const { return bericht_; }
    QPdfDocument* dokument() const { return dokument_; }
    const Vorschauablage& ablage() const { return ablage_; }
    const PDFRenderauftrag& auftrag() const { return auftrag_; }

  public Q_SLOTS:
    void aktionUnterschreiben();
    void aktionBearbeiten();
    void aktionDrucken();
    void aktionAbsenden();
    void reject() override;

  protected:
    void showEvent(QShowEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;

  private:
    void aufbauen();
    bool unterzeichnerAufnehmen(int i, const QString& name);
    bool unterschriftAktiv() const;
    bool unterschrift2Aktiv() const;
    // Print and send only while no rendering runs.
    void bedienbar(bool frei);
    // Moves the focus of a button about to be disabled or hidden to the PDF view.
    void fokusVomKnopf(QWidget* knopf);
    void renderingStarten();
    // The end of a rendering (the render job's signal): shows its PDF.
    void renderingFertig();
    // Shows a PDF in the view: the finished one, or page 1 while the rest is rendered.
    void dokumentZeigen(const std::optional<QByteArray>& pdf);
    // bereich: the rectangle, in the field's coordinates, that the picker keeps off.
    void historienauswahlEinblenden(TextFieldNotify* feld, const QRect& bereich,
                                    const QStringList& historie, const QString& suchtext,
                                    const QString& ueberschrift);
    void archivierungsfehler();
    void schliessen(int ergebnis);

    std::shared_ptr<DatenmodellApplikation> modell_;
    bool mitUnterschrift_ = false;
    bool geladen_ = false;
    bool geschlossen_ = false;
    QString unterzeichner1Text_;
    QString unterzeichner2Text_;

    PDFRenderauftrag auftrag_;
    bool rendert_ = false;
    bool ausstehend_ = false;
    std::optional<QByteArray> bericht_;
    // The drawing of bericht_, which printing draws onto the printer.
    std::shared_ptr<const Zeichenprotokoll> protokoll_;
    Vorschauablage ablage_;

    QPdfDocument* dokument_ = nullptr;
    QPdfView* pdf_ = nullptr;
    QWidget* inhalt_ = nullptr;
    QWidget* viewUnten_ = nullptr;
    QWidget* unterschriftView_[2] = {};
    ScratchPadView* unterschrift_[2] = {};
    TextFieldNotify* unterzeichner_[2] = {};
    QLabel* ueberschriftUnterschrift_[2] = {};
    QPushButton* unterschreiben_ = nullptr;
    QPushButton* bearbeiten_ = nullptr;
    QPushButton* drucken_ = nullptr;
    QPushButton* absenden_ = nullptr;
    QProgressBar* aktivitaetsanzeige_ = nullptr;
    QPointer<Textbausteinauswahl> textauswahl_;
    QPointer<QWidget> eingabekontext_;
    Abbauschutz abbauschutz_{this};
};
