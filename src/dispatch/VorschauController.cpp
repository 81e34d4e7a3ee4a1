/*
 * Shows the active report as a PDF in a modal window, takes up to two signatures with signer
 * names, and prints or sends the result. Changes to a pad or a name lead to pdfAktualisieren,
 * which runs one rendering at a time; renderingFertig stores the PDF and its drawing and displays
 * them. Printing and sending first call uebernehmen, which waits until the stored PDF contains the
 * latest input. The flags rendert_, ausstehend_ and geschlossen_ tie these steps together.
 * schliessen ends the dialog with 0 for closed, 1 for edit or 2 for sent.
 */
#include "dispatch/VorschauController.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "dispatch/ScratchPadView.h"
#include "exchange/Archiv.h"
#include "exchange/Vorschauversand.h"
#include "model/Stundenbericht.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "platform/Benachrichtigungen.h"
#include "platform/Logging.h"
#include "platform/Mailprogramm.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtsliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Vorschaulayout.h"
#include "views/Fensterrahmen.h"
#include "views/PDFDruck.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

namespace {

// Three to one, the same proportion frameDidChange gives the pads on screen.
constexpr QSizeF KUnterschriftgroesse(900, 300);

// An unsigned pad leaves its box empty (a null image) instead of a fully transparent one.
QImage unterschriftbild(const ScratchPadView& pad) {
    return pad.striche().leer() ? QImage() : pad.createImage(KUnterschriftgroesse);
}

}  // namespace

// The model may be null; the methods that need it test it, directly or through unterschriftAktiv.
VorschauController::VorschauController(QWidget* eltern)
    : QDialog(eltern), modell_(Datenmodell::datenmodell().aktivesModell()), ablage_(modell_) {
    setObjectName(QStringLiteral("vorschauController"));
    setWindowTitle(QStringLiteral("Vorschau"));
    setModal(true);
    setSizeGripEnabled(true);
    aufbauen();
    // While the view is still empty, page 1 of a longer report shows as soon as it is
    // rendered and the whole PDF follows; a report already shown stays until its successor is
    // complete.
    connect(&auftrag_, &PDFRenderauftrag::ersteSeite, this, [this](const QByteArray& pdf) {
        if (rendert_ && !geschlossen_ && dokument_->pageCount() == 0) dokumentZeigen(pdf);
    });
    connect(&auftrag_, &PDFRenderauftrag::fertig, this, &VorschauController::renderingFertig);
    // The handler captures this, so the registration must end before the object does; schliessen
    // and the destructor both remove it.
    Benachrichtigungen::zentrale().beobachten(
        Benachrichtigung::BecomeFirstResponder, this,
        [this](QObject* sender) { notificationBecomeFirstReponder(sender); });
}

VorschauController::~VorschauController() {
    Benachrichtigungen::zentrale().entfernen(this);
    // The view (and its renderer) before the document it shows.
    delete pdf_;
    // Done here while the members still exist: the picker's destroyed handler writes textauswahl_
    // and eingabekontext_. Deleting its window takes the picker along.
    if (textauswahl_) delete textauswahl_->window();
}

void VorschauController::aufbauen() {
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    // The content is laid out by frameDidChange; the bottom bar by a layout of its own.
    inhalt_ = new QWidget(this);
    inhalt_->setObjectName(QStringLiteral("inhalt"));
    haupt->addWidget(inhalt_, 1);

    dokument_ = new QPdfDocument(this);
    pdf_ = new QPdfView(inhalt_);
    pdf_->setObjectName(QStringLiteral("pdf"));
    pdf_->setPageMode(QPdfView::PageMode::MultiPage);
    pdf_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    pdf_->setDocument(dokument_);
    pdf_->setFocusPolicy(Qt::StrongFocus);

    // Both signature blocks are built and hidden whatever the model says, so the index loops
    // elsewhere find valid widgets; frameDidChange shows those in use. Indexes count from 0,
    // object names from 1: index 0 is "unterschrift1".
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        auto* view = new QWidget(inhalt_);
        view->setObjectName(QStringLiteral("unterschrift%1View").arg(n));
        auto* ueberschrift = new QLabel(view);
        ueberschrift->setObjectName(QStringLiteral("ueberschriftUnterschrift%1").arg(n));
        ueberschrift->setText(i == 0 ? QStringLiteral("Unterschrift")
                                     : QStringLiteral("2. Unterschrift"));
        auto* pad = new ScratchPadView(view);
        pad->setObjectName(QStringLiteral("unterschrift%1").arg(n));
        auto* name = new TextFieldNotify(view);
        name->setObjectName(QStringLiteral("unterzeichner%1").arg(n));
        name->setPlaceholderText(QStringLiteral("Name"));
        ueberschrift->setBuddy(name);
        pad->setNamensfeld(name);
        // QLineEdit emits this on Return and again when the focus leaves. The second call finds
        // the name unchanged and starts no further rendering.
        connect(name, &QLineEdit::editingFinished, this,
                [this, i, name] { unterzeichnerAufnehmen(i, name->text()); });
        view->hide();
        unterschriftView_[i] = view;
        unterschrift_[i] = pad;
        unterzeichner_[i] = name;
        ueberschriftUnterschrift_[i] = ueberschrift;
    }

    viewUnten_ = new QWidget(this);
    viewUnten_->setObjectName(QStringLiteral("viewUnten"));
    auto* unten = new QHBoxLayout(viewUnten_);
    const auto knopf = [this](const QString& name, const QString& text) {
        auto* k = new QPushButton(text, viewUnten_);
        k->setObjectName(name);
        // Push buttons in a QDialog are auto-default otherwise, and Return in a name field would
        // press one of them.
        k->setAutoDefault(false);
        // A click leaves the focus where it is: ending a name's editing on the press would
        // start a rendering and disable the very button before its release.
        k->setFocusPolicy(Qt::TabFocus);
        return k;
    };
    unterschreiben_ = knopf(QStringLiteral("unterschreiben"), QStringLiteral("Unterschreiben"));
    bearbeiten_ = knopf(QStringLiteral("bearbeiten"), QStringLiteral("Bearbeiten"));
    drucken_ = knopf(QStringLiteral("drucken"), QStringLiteral("Drucken …"));
    absenden_ = knopf(QStringLiteral("absenden"), QStringLiteral("Absenden"));
    aktivitaetsanzeige_ = new QProgressBar(viewUnten_);
    aktivitaetsanzeige_->setObjectName(QStringLiteral("aktivitaetsanzeige"));
    aktivitaetsanzeige_->setTextVisible(false);
    aktivitaetsanzeige_->setRange(0, 0);
    aktivitaetsanzeige_->setMaximumWidth(80);
    // Shown only while a rendering runs (idle, it would look like an empty field); its place
    // stays, so that the buttons do not move.
    QSizePolicy platz = aktivitaetsanzeige_->sizePolicy();
    platz.setRetainSizeWhenHidden(true);
    aktivitaetsanzeige_->setSizePolicy(platz);
    aktivitaetsanzeige_->hide();
    unten->addWidget(bearbeiten_);
    unten->addWidget(unterschreiben_);
    unten->addStretch();
    unten->addWidget(aktivitaetsanzeige_);
    unten->addWidget(drucken_);
    unten->addWidget(absenden_);
    haupt->addWidget(viewUnten_);

    connect(unterschreiben_, &QPushButton::clicked, this,
            &VorschauController::aktionUnterschreiben);
    connect(bearbeiten_, &QPushButton::clicked, this, &VorschauController::aktionBearbeiten);
    connect(drucken_, &QPushButton::clicked, this, &VorschauController::aktionDrucken);
    connect(absenden_, &QPushButton::clicked, this, &VorschauController::aktionAbsenden);

    // Each call places its second widget right after its first, so the pairs must be chained in
    // this order. The tab key then goes from the PDF through pad and name of both signatures to
    // the buttons.
    setTabOrder(pdf_, unterschrift_[0]);
    setTabOrder(unterschrift_[0], unterzeichner_[0]);
    setTabOrder(unterzeichner_[0], unterschrift_[1]);
    setTabOrder(unterschrift_[1], unterzeichner_[1]);
    setTabOrder(unterzeichner_[1], bearbeiten_);
    setTabOrder(bearbeiten_, unterschreiben_);
    setTabOrder(unterschreiben_, drucken_);
    setTabOrder(drucken_, absenden_);
    resize(600, 800);
}

// Runs the dialog modally and returns the code given to schliessen. The signature mode has to be
// set before exec, because windowDidLoad reads it at the first show.
int VorschauController::ausfuehren(const QString& nib, bool mitUnterschrift, const QString& titel) {
    Q_UNUSED(nib)  // one layout serves every variant
    VorschauController fenster(QApplication::activeWindow());
    fenster.setMitUnterschrift(mitUnterschrift);
    if (!titel.isEmpty()) fenster.setWindowTitle(titel);
    return fenster.exec();
}

bool VorschauController::unterschriftAktiv() const {
    return modell_ && modell_->unterschriftAktiv();
}

bool VorschauController::unterschrift2Aktiv() const {
    // unterschriftAktiv comes first because it also guards against a null model. The second
    // signature counts only together with the first.
    return unterschriftAktiv() && modell_->unterschrift2aktiv();
}

void VorschauController::showEvent(QShowEvent* ereignis) {
    // Runs before the base class handles the event, so that the stored geometry and the layout are
    // in place by then.
    windowDidLoad();
    QDialog::showEvent(ereignis);
}

void VorschauController::windowDidLoad() {
    // Show events can come again, for instance after the window was minimised; the setup and the
    // first rendering must run once.
    if (geladen_) return;
    geladen_ = true;
    // This changes the model itself, not just the window: without a first signature the second is
    // switched off for other readers too.
    if (modell_ && !modell_->unterschriftAktiv()) modell_->setUnterschrift2aktiv(false);
    unterschreiben_->setVisible(!mitUnterschrift_);
    if (mitUnterschrift_) setWindowTitle(QStringLiteral("Unterschreiben"));
    if (unterschriftAktiv()) {
        ueberschriftUnterschrift_[0]->setText(modell_->ueberschriftUnterschriftAusgabe());
        // The pad calls back here so that a written signature gets into the PDF. The second pad is
        // connected only when the model uses it.
        unterschrift_[0]->setSelector([this] { pdfAktualisieren(); });
        if (unterschrift2Aktiv()) {
            ueberschriftUnterschrift_[1]->setText(modell_->ueberschriftUnterschrift2Ausgabe());
            unterschrift_[1]->setSelector([this] { pdfAktualisieren(); });
        }
    }
    pdfAktualisieren();
    setGeometry(Fensterrahmen::oeffnen(Datenmodell::datenmodell().rectVorschau(),
                                       Fensterrahmen::startwertVorschau(),
                                       Fensterrahmen::KVorschau));
    // Called directly because setGeometry brings no resize event when the size stays the same.
    frameDidChange();
    // The first focus must not land in a signer-name field (it would open the picker).
    pdf_->setFocus(Qt::OtherFocusReason);
}

void VorschauController::resizeEvent(QResizeEvent* ereignis) {
    QDialog::resizeEvent(ereignis);
    frameDidChange();
}

void VorschauController::frameDidChange() {
    const bool unterschreiben = mitUnterschrift_ && unterschriftAktiv();
    // Zero containers leave the whole area to the PDF. Signature blocks need both the signing mode
    // of this window and an active signature in the model.
    const int anzahl = unterschreiben ? (unterschrift2Aktiv() ? 2 : 1) : 0;
    // The 4 extra pixels are the vertical margin around the label, taken off again below: a hint
    // of 17 gives kopf 21, and the label sits at y 2 with height 17. fuss works the same way for
    // the name field.
    const int kopf = ueberschriftUnterschrift_[0]->sizeHint().height() + 4;
    const int fuss = unterzeichner_[0]->sizeHint().height() + 4;
    const Vorschaulayout::Ergebnis e =
        Vorschaulayout::berechnen(inhalt_->size(), 0, kopf, fuss, anzahl);
    pdf_->setGeometry(e.pdf);
    for (int i = 0; i < 2; ++i) {
        QWidget* view = unterschriftView_[i];
        // The layout returns one container per requested signature, so blocks beyond that number
        // are hidden.
        if (i >= e.container.size()) {
            view->hide();
            continue;
        }
        view->setGeometry(e.container[i]);
        // Pad positions are relative to the container, the parent of these three widgets. A layout
        // pad 308 wide shrinks to 300 by the side margins, the signature becomes 300 by 100, and
        // the name field starts 102 below the pad's top.
        const QRect pad = e.pad[i].adjusted(4, 0, -4, 0);
        ueberschriftUnterschrift_[i]->setGeometry(4, 2, pad.width(), kopf - 4);
        unterschrift_[i]->setGeometry(QRect(pad.x(), pad.y(), pad.width(), pad.width() / 3));
        unterzeichner_[i]->setGeometry(pad.x(), pad.y() + pad.width() / 3 + 2, pad.width(),
                                       fuss - 4);
        view->show();
    }
}

// ---- Rendering ----

void VorschauController::bedienbar(bool frei) {
    // The name fields stay usable: a rendering never takes the field the user types in, and a
    // name typed meanwhile is rendered afterwards.
    if (!frei) {
        fokusVomKnopf(drucken_);
        fokusVomKnopf(absenden_);
    }
    drucken_->setEnabled(frei);
    absenden_->setEnabled(frei);
    aktivitaetsanzeige_->setVisible(!frei);
}

void VorschauController::fokusVomKnopf(QWidget* knopf) {
    // Left to Qt, the focus of a button that is disabled or hidden passes to the next one, and
    // the next blank typed would press a button the user never went to.
    if (knopf->hasFocus()) pdf_->setFocus(Qt::OtherFocusReason);
}

// Asks for a rendering of the current state. ausstehend_ is a flag and not a counter: three
// changes during a running rendering cause one follow-up, which reads the inputs as they are when
// it starts.
void VorschauController::pdfAktualisieren() {
    if (rendert_) {
        // A signature finished or a name changed meanwhile: one more rendering follows.
        ausstehend_ = true;
        return;
    }
    rendert_ = true;
    bedienbar(false);
    renderingStarten();
}

// Expects rendert_ to be set already, both on a first start and on a follow-up. The names come
// from the accepted texts, not from the fields, so a half-typed name does not get into the PDF.
void VorschauController::renderingStarten() {
    PDFRenderauftrag::Eingaben e;
    e.schnappschuss = PDFSchnappschuss::aktuellerBericht();
    if (unterschriftAktiv()) {
        e.unterschriften = 1;
        e.unterschrift1 = unterschriftbild(*unterschrift_[0]);
        e.unterzeichner1 = unterzeichner1Text_;
        if (unterschrift2Aktiv()) {
            e.unterschriften = 2;
            e.unterschrift2 = unterschriftbild(*unterschrift_[1]);
            e.unterzeichner2 = unterzeichner2Text_;
        }
    }
    auftrag_.starten(std::move(e));
}

void VorschauController::renderingFertig() {
    // A completion that no longer belongs to a running rendering is ignored.
    if (!rendert_) return;
    bericht_ = auftrag_.ergebnis();
    protokoll_ = auftrag_.protokoll();
    // The window is closed: release the flag, but start no follow-up and leave the widgets alone.
    if (geschlossen_) {
        rendert_ = false;
        return;
    }
    dokumentZeigen(bericht_);
    // rendert_ stays true across the follow-up and the buttons stay disabled. Clearing it in
    // between would let uebernehmen leave its loop with an outdated PDF.
    if (ausstehend_) {
        ausstehend_ = false;
        renderingStarten();
        return;
    }
    rendert_ = false;
    bedienbar(true);
}

void VorschauController::dokumentZeigen(const std::optional<QByteArray>& pdf) {
    // A new document with its own copy of the data: the view's renderer may still read the
    // old one, which goes only after the view has let it go.
    auto* neu = new QPdfDocument(this);
    // Without data the new document stays empty. Its page count is then 0, so the first page of
    // the next rendering is displayed early again.
    if (pdf && !pdf->isEmpty()) {
        // A child of the document, so the device lives as long as the document that reads from it
        // and goes with it.
        auto* puffer = new QBuffer(neu);
        puffer->setData(*pdf);
        puffer->open(QIODevice::ReadOnly);
        neu->load(puffer);
    }
    QPdfDocument* alt = dokument_;
    dokument_ = neu;
    // The order matters: the view must point to the new document before the old one is deleted.
    pdf_->setDocument(neu);
    delete alt;
}

// Common path for a name from the field and from the picker. It returns false and renders nothing
// when the name equals the accepted one; otherwise it sets the field, stores the name and asks for
// a new PDF.
bool VorschauController::unterzeichnerAufnehmen(int i, const QString& name) {
    QString& bisher = i == 0 ? unterzeichner1Text_ : unterzeichner2Text_;
    if (name == bisher) return false;
    unterzeichner_[i]->setText(name);
    bisher = name;
    pdfAktualisieren();
    return true;
}

bool VorschauController::unterzeichner1Aufnehmen(const QString& name) {
    return unterzeichnerAufnehmen(0, name);
}

bool VorschauController::unterzeichner2Aufnehmen(const QString& name) {
    return unterzeichnerAufnehmen(1, name);
}

// Brings pads, name histories and accepted names up to date and then waits for the PDF. On return
// rendert_ is false and bericht_ holds the result of the last rendering, which printing and
// sending rely on.
void VorschauController::uebernehmen() {
    // A signature just written whose pad has not yet timed out is rendered before sending or
    // printing, not lost with the window.
    if (unterschriftAktiv()) unterschrift_[0]->abschliessen();
    if (unterschrift2Aktiv()) unterschrift_[1]->abschliessen();
    // The histories take the text as it stands in the field, even if its editing has not ended. A
    // model without a history list is skipped.
    if (unterschriftAktiv())
        if (const auto h = modell_->historieUnterzeichner1())
            DatenmodellApplikation::historieAktualisieren(*h, unterzeichner_[0]->text());
    if (unterschrift2Aktiv())
        if (const auto h = modell_->historieUnterzeichner2())
            DatenmodellApplikation::historieAktualisieren(*h, unterzeichner_[1]->text());
    const QString name1 = unterzeichner_[0]->text();
    const QString name2 = unterzeichner_[1]->text();
    // Both names are stored before one request. Going through unterzeichnerAufnehmen twice would
    // render once with the first name and again with the second.
    if (name1 != unterzeichner1Text_ || name2 != unterzeichner2Text_) {
        unterzeichner1Text_ = name1;
        unterzeichner2Text_ = name2;
        pdfAktualisieren();
    }
    // Until no rendering runs or waits, so that the archived PDF is the one on screen. User
    // input waits meanwhile; the pads' timers and the render job's signals go on.
    while (rendert_) {
        // Waiting alone is not enough: rendert_ is cleared in renderingFertig, so the loop has to
        // process events for the job's signal to arrive.
        auftrag_.warten(50);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
}

// ---- Signer-name picker ----

void VorschauController::notificationBecomeFirstReponder(QObject* sender) {
    // One picker at a time: a further focus message is ignored while textauswahl_ is set, as it is
    // after closing.
    if (geschlossen_ || textauswahl_ || !modell_) return;
    for (int i = 0; i < 2; ++i) {
        // The notification is not tied to this window, so a sender other than the two name fields
        // is passed over.
        if (sender != unterzeichner_[i]) continue;
        if (!unterzeichner_[i]->isEnabled()) return;
        const auto historie =
            i == 0 ? modell_->historieUnterzeichner1() : modell_->historieUnterzeichner2();
        // An empty history reads back from the settings file as one empty line: nothing to
        // pick, so no picker takes the keys meant for the field.
        QStringList namen = historie ? *historie : QStringList();
        namen.removeAll(QString());
        if (namen.isEmpty()) return;
        // The pad and its name field: the picker keeps off both, so the signature stays in
        // sight while a name is picked.
        TextFieldNotify* feld = unterzeichner_[i];
        // The pad's top in the field's coordinates, negative because the pad lies above. With a
        // pad 100 high and a gap of 2 it is -102; a field 20 high then gives an area from -102
        // down to 20, which is 122 high.
        const int padOben = unterschrift_[i]->mapTo(feld->window(), QPoint(0, 0)).y() -
                            feld->mapTo(feld->window(), QPoint(0, 0)).y();
        const QRect bereich(0, padOben, feld->width(), feld->height() - padOben);
        historienauswahlEinblenden(
            feld, bereich, namen,
            i == 0 ? modell_->suchtextUnterzeichner1() : modell_->suchtextUnterzeichner2(),
            ueberschriftUnterschrift_[i]->text());
        return;
    }
}

void VorschauController::historienauswahlEinblenden(TextFieldNotify* feld, const QRect& bereich,
                                                    const QStringList& historie,
                                                    const QString& suchtext,
                                                    const QString& ueberschrift) {
    QList<QStringList> zeilen;
    for (const QString& name : historie) zeilen.append(QStringList{name});
    auto* auswahl = new Textbausteinauswahl;
    auswahl->setObjectName(QStringLiteral("textauswahl"));
    // A single group whose rows have one column, the name. That is why textbausteinauswahlFertig
    // reads value(0).
    auswahl->setAuswahl({zeilen});
    // The history's own order, newest first.
    auswahl->setReihenfolgeBehalten(true);
    auswahl->aktualisieren();
    auswahl->setDelegate(this);
    auswahl->setLoeschbar(false);
    auswahl->ueberschrift()->setText(ueberschrift);
    auswahl->suche()->setText(suchtext);
    // Both are set before the popover opens: textauswahl_ blocks a second picker, and
    // eingabekontext_ records which field the pick is for.
    textauswahl_ = auswahl;
    eingabekontext_ = feld;
    // The picker can go without this window's doing, so its end resets both pointers. A later
    // focus message can then open a new one.
    connect(auswahl, &QObject::destroyed, this, [this] {
        textauswahl_ = nullptr;
        eingabekontext_ = nullptr;
    });
    // A tenth wider than the field, but at least 230: a field of 300 gives 330, one of 200 would
    // give 220 and gets 230. The height is capped at 300 and by what hoeheUeber returns.
    const int breite = feld->width() * 1.1 > 230 ? int(feld->width() * 1.1) : 230;
    auswahl->popoverZeigen(feld, bereich,
                           std::min(300, Textbausteinauswahl::hoeheUeber(feld, bereich)), breite);
}

void VorschauController::textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                                   const QStringList& eintrag) {
    if (!modell_ || !auswahl) return;
    const QString suchtext = auswahl->suche()->text();
    // eingabekontext_ decides which signer gets the name; if it is null, neither branch runs. The
    // search text goes to the model first and is offered again when the picker next opens for that
    // signer. An empty entry yields an empty name and so clears the signer.
    if (eingabekontext_ == unterzeichner_[0]) {
        modell_->setSuchtextUnterzeichner1(suchtext);
        unterzeichner1Aufnehmen(eintrag.value(0));
    } else if (eingabekontext_ == unterzeichner_[1]) {
        modell_->setSuchtextUnterzeichner2(suchtext);
        unterzeichner2Aufnehmen(eintrag.value(0));
    }
}

// ---- Buttons ----

void VorschauController::aktionUnterschreiben() {
    // Switches the open preview to signing. frameDidChange makes room for the pads; no rendering
    // is needed, since nothing has been signed yet.
    mitUnterschrift_ = true;
    // Before hiding, while the button still has the focus that is to be moved.
    fokusVomKnopf(unterschreiben_);
    unterschreiben_->hide();
    setWindowTitle(QStringLiteral("Unterschreiben"));
    frameDidChange();
}

void VorschauController::aktionBearbeiten() { schliessen(1); }

// QDialog calls this for Escape, so that key takes the same path as closing the window.
void VorschauController::reject() { schliessen(0); }

void VorschauController::closeEvent(QCloseEvent* ereignis) {
    // When schliessen has already run, its result must stand; the event is then just accepted.
    if (!geschlossen_) schliessen(0);
    ereignis->accept();
}

// Common end for every way out. The flag is set first, so a further call returns at once and the
// first result stays. It also stops later renderings from touching the view and keeps the picker
// from opening again.
void VorschauController::schliessen(int ergebnis) {
    if (geschlossen_) return;
    geschlossen_ = true;
    Benachrichtigungen::zentrale().entfernen(this);
    // Stored while the window is still open; windowDidLoad passes this rectangle to Fensterrahmen
    // at the next opening.
    Datenmodell::datenmodell().setRectVorschau(QRectF(geometry()));
    if (textauswahl_) textauswahl_->window()->close();
    QDialog::done(ergebnis);
}

// Serves both a failed filing and a failed marking as printed or sent.
void VorschauController::archivierungsfehler() {
    Alerts::zeigen(this, QStringLiteral("Fehler bei der Archivierung"),
                   QStringLiteral("Der Bericht konnte nicht im Archiv abgelegt werden. Bitte "
                                  "prüfen Sie, dass das Verzeichnis '%1' beschrieben werden kann.")
                       .arg(ablage_.ordner()),
                   {QStringLiteral("OK")});
}

// Prints first and archives afterwards, so a print that does not go through leaves neither an
// archive entry nor a mark.
void VorschauController::aktionDrucken() {
    if (geschlossen_ || !modell_) return;
    uebernehmen();
    // The report as its PDF is drawn; the shown document's pages as images only when its
    // drawing is missing.
    const QSizeF papier = PDFGenerator::seitengroesse();
    const bool gedruckt = protokoll_ ? PDFDruck::drucken(this, *protokoll_, papier)
                                     : PDFDruck::drucken(this, dokument_, papier);
    if (!gedruckt) return;
    // The mark is tried only after successful filing, and the file name dereferenced below also
    // depends on that success.
    if (!ablage_.archivieren(bericht_) || !ablage_.alsGedrucktMarkieren()) {
        archivierungsfehler();
        return;
    }
    qCInfo(lcGui) << "VorschauController:aktionDrucken archiviert" << *ablage_.dateinamePDF();
}

// Archives first, because the attachments are copies of the archived files. The report is marked
// as sent only after the mail program has taken the message. The error exits return without
// schliessen, so the window stays open and the user can try again.
void VorschauController::aktionAbsenden() {
    if (geschlossen_ || !modell_) return;
    uebernehmen();
    if (!ablage_.archivieren(bericht_)) {
        archivierungsfehler();
        return;
    }
    // Fetched before naechsterBericht moves the model on. It may be null; the two addresses are
    // then empty and the bookkeeping after sending is skipped.
    const auto bericht = modell_->aktuellerBericht();
    const QString anhangordner =
        Vorschauversand::anhangordnerVorbereiten(Datenmodell::datenmodell().pfad());
    const QString basis = modell_->nachrichtenanhangMailAusgabe();
    const QString pdfName = *ablage_.dateinamePDF();
    // Copies one archived file into the attachment folder under a name built from the model's
    // attachment name and the archive name. An empty result means there is no copy, which the
    // checks below rely on.
    const auto kopie = [&](const QString& quelle, const QString& archivname) {
        return Vorschauversand::kopieren(quelle, anhangordner,
                                         Vorschauversand::anhangname(basis, archivname));
    };
    const QString pdfKopie = kopie(ablage_.pdfPfad(), pdfName);
    const QString xmlKopie = kopie(ablage_.xmlPfad(), Archiv::getXMLName(pdfName));
    const QString csvKopie = kopie(ablage_.csvPfad(), Archiv::getCSVName(pdfName));

    Mailnachricht nachricht;
    nachricht.betreff = modell_->nachrichtenbetreffMailAusgabe();
    nachricht.inhalt = modell_->nachrichtentextMailAusgabe();
    Vorschauversand::empfaengerSetzen(
        nachricht, modell_->mailEmpfaenger(), modell_->getAuftragnehmerMailsIntern(),
        modell_->getAuftragnehmerMailsBcc(), bericht ? bericht->rechnungsadresseMail() : QString(),
        bericht ? bericht->ausfuehrungsortMail() : QString());
    nachricht.anhaenge.append(pdfKopie);
    // XML and CSV are optional and go along when the model asks for them and their copy exists.
    // The PDF is required: its empty path is caught below before the message is handed over.
    if (modell_->versandXML() && !xmlKopie.isEmpty()) nachricht.anhaenge.append(xmlKopie);
    if (modell_->versandCSV() && !csvKopie.isEmpty()) nachricht.anhaenge.append(csvKopie);
    if (modell_->versandZusatzanhang() && modell_->applikation())
        nachricht.anhaenge.append(Vorschauversand::zusatzanhaenge(modell_->applikation()->pfad()));

    // The path test comes first, so without a PDF copy the mail program is not called.
    if (pdfKopie.isEmpty() || !Mailprogramm::uebergeben(nachricht)) {
        Alerts::zeigen(this, QStringLiteral("Fehler beim Mailversand"),
                       QStringLiteral("Die Nachricht konnte nicht an das E-Mail-Programm "
                                      "übergeben werden. Der Bericht wird nicht als versendet "
                                      "markiert."),
                       {QStringLiteral("OK")});
        return;
    }
    if (!ablage_.alsVersendetMarkieren()) {
        archivierungsfehler();
        return;
    }
    qCInfo(lcGui) << "VorschauController:aktionAbsenden versendet" << *ablage_.dateinamePDF();
    if (bericht) {
        modell_->setLetzteVersendeteBerichtNr(bericht->berichtNrAktuell());
        // Only a report with a work order is added to the list of processed orders.
        if (bericht->arbeitsauftrag())
            if (const auto bearbeitet = modell_->arbeitsauftraegeBearbeitet())
                bearbeitet->append(bericht);
    }
    const auto offen = modell_->stundenberichte();
    bool neu = true;
    // The question appears only with two or more open reports. With one, or without a list, neu
    // stays true and a new report follows unasked. "Ja" is button 0 and gives true; "Nein" is
    // button 1 and gives false.
    if (offen && offen->size() > 1)
        neu = Alerts::zeigen(this, QStringLiteral("Fortsetzung der Bearbeitung"),
                             QStringLiteral("Anlegen eines neuen Berichts?"),
                             {QStringLiteral("Ja"), QStringLiteral("Nein")}) == 0;
    // The model moves on before the dialog ends with 2, so the caller of ausfuehren finds the next
    // report already in place.
    Vorschauversand::naechsterBericht(*modell_, neu);
    schliessen(2);
}
