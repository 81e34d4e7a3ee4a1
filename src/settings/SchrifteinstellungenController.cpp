/*
 * Builds one set of font controls, with name list, size slider, colour swatch and sample line, and
 * uses it for one or two settings. A control's signal writes into aktuelle_, which shares one of
 * the two copies, and aktualisieren() then shows that copy in the controls while the signals of
 * name list and slider are blocked, so a refresh does not count as input. Until ansichtLaden() has
 * set aktuelle_, the handlers for name, size and colour change nothing. Finish and cancel both
 * report to the delegate first and close afterwards.
 */
#include "settings/SchrifteinstellungenController.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/Farbe.h"
#include "model/Schriftkonfiguration.h"
#include "model/Stilanzeige.h"
#include "pdf/Schriftaufloesung.h"
#include "platform/widgets/Popover.h"
#include "settings/Farbknopf.h"
#include "views/Feldinhalt.h"

// Any layout name other than kLayout2 falls back to kLayout, so layout_ holds one of these two.
// tab2_ is created only for kLayout2 and otherwise stays null, which tabViewDidSelect() tests.
SchrifteinstellungenController::SchrifteinstellungenController(const QString& layout,
                                                               QWidget* eltern)
    : Stileditor(QStringLiteral("schrifteinstellungenController"),
                 QStringLiteral("schrifteinstellungenPopover"), eltern),
      layout_(layout == kLayout2 ? kLayout2 : kLayout) {
    QWidget* seite = steuerung();
    auto* artZeile = new QHBoxLayout;
    auto* artTitel = new QLabel(QStringLiteral("Schriftart:"), seite);
    schriftart_ = new QComboBox(seite);
    schriftart_->setObjectName(QStringLiteral("schriftart"));
    schriftart_->setEditable(true);
    schriftart_->setInsertPolicy(QComboBox::NoInsert);
    schriftart_->setMinimumWidth(220);
    schriftart_->setMaxVisibleItems(20);
    artTitel->setBuddy(schriftart_);
    // The signal also comes while a name is being typed, so a half-typed name already reaches the
    // copy and the sample.
    connect(schriftart_, &QComboBox::currentTextChanged, this,
            &SchrifteinstellungenController::aktionSchriftartGeaendert);
    artZeile->addWidget(artTitel);
    artZeile->addWidget(schriftart_, 1);
    steuerungLayout()->addLayout(artZeile);

    auto* groesseZeile = new QHBoxLayout;
    auto* groesseTitel = new QLabel(QStringLiteral("Größe:"), seite);
    schriftgroesse_ = new QSlider(Qt::Horizontal, seite);
    schriftgroesse_->setObjectName(QStringLiteral("schriftgroesse"));
    schriftgroesse_->setRange(4, 72);
    schriftgroesse_->setPageStep(2);
    groesseTitel->setBuddy(schriftgroesse_);
    connect(schriftgroesse_, &QSlider::valueChanged, this,
            &SchrifteinstellungenController::aktionSchriftgroesseGeaendert);
    schriftgroesseAktuell_ = new QLabel(seite);
    schriftgroesseAktuell_->setObjectName(QStringLiteral("schriftgroesseAktuell"));
    schriftgroesseAktuell_->setMinimumWidth(24);
    schriftgroesseAktuell_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    groesseZeile->addWidget(groesseTitel);
    groesseZeile->addWidget(schriftgroesse_, 1);
    groesseZeile->addWidget(schriftgroesseAktuell_);
    groesseZeile->addWidget(new QLabel(QStringLiteral("pt"), seite));
    steuerungLayout()->addLayout(groesseZeile);
    farbzeileAnlegen();

    schriftprobe_ = new QLineEdit(QStringLiteral("Schriftprobe AaBbCc 123"), seite);
    schriftprobe_->setObjectName(QStringLiteral("schriftprobe"));
    schriftprobe_->setReadOnly(true);
    schriftprobe_->setFocusPolicy(Qt::NoFocus);
    schriftprobe_->setFrame(false);
    schriftprobe_->setMinimumHeight(60);
    steuerungLayout()->addWidget(schriftprobe_);

    auto* spalte = new QVBoxLayout(this);
    if (layout_ == kLayout2) {
        // One item per setting; the inner tab view moves into the selected one.
        tab2_ = new QTabWidget(this);
        tab2_->setObjectName(QStringLiteral("tab2"));
        for (const QString& titel : {QStringLiteral("Überschrift"), QStringLiteral("Inhalt")}) {
            auto* item = new QWidget;
            auto* l = new QVBoxLayout(item);
            l->setContentsMargins(4, 4, 4, 4);
            tab2_->addTab(item, titel);
        }
        tab2_->widget(0)->layout()->addWidget(tab_);
        // Connected after the tabs are in place: adding the first one already emits
        // currentChanged, and tab_ was put into the first item by hand.
        connect(tab2_, &QTabWidget::currentChanged, this,
                &SchrifteinstellungenController::tabViewDidSelect);
        spalte->addWidget(tab2_);
    } else {
        spalte->addWidget(tab_);
    }
    knopfleisteAnlegen(spalte);
    // The swatch was made before the controls above it: it follows them for Tab.
    setTabOrder(schriftgroesse_, farbe_);
    setFocusProxy(schriftart_);
}

// Both settings must be set before ansichtLaden(), which copies what it finds. zweite is tested
// for the layout before it is moved from. The delegate is kept as a plain pointer, so it must live
// as long as the editor can still report to it.
SchrifteinstellungenController* SchrifteinstellungenController::oeffnen(
    QWidget* knopf, std::shared_ptr<Schriftkonfiguration> erste,
    std::shared_ptr<Schriftkonfiguration> zweite, SchrifteinstellungenDelegat* delegat) {
    auto* editor = new SchrifteinstellungenController(zweite ? kLayout2 : kLayout);
    editor->setSchriftkonfiguration(std::move(erste));
    editor->setSchriftkonfiguration2(std::move(zweite));
    editor->ansichtLaden();
    editor->setDelegate(delegat);
    editor->createPopover()->zeigen(knopf);
    return editor;
}

void SchrifteinstellungenController::ansichtLaden() {
    // From here on the editor works on copies; the model's objects stay as they are.
    if (erste_) erste_ = std::make_shared<Schriftkonfiguration>(*erste_);
    if (zweite_) zweite_ = std::make_shared<Schriftkonfiguration>(*zweite_);
    // Shares the first copy, so edits through aktuelle_ show up in schriftkonfiguration(). Without
    // a first setting it is null and the controls write nothing.
    aktuelle_ = erste_;
    {
        // Filling an empty combo box selects its first entry; unblocked, that signal would write
        // the first font name of the list into the copy.
        const QSignalBlocker sperre(schriftart_);
        schriftart_->clear();
        schriftart_->addItems(Schriftaufloesung::verfuegbareSchriftnamen());
    }
    aktualisieren();
}

void SchrifteinstellungenController::aktualisieren() {
    if (!aktuelle_) return;
    const Schriftkonfiguration& s = *aktuelle_;
    {
        // Typing goes on undisturbed: the text is set only when it differs.
        const QSignalBlocker sperre(schriftart_);
        Feldinhalt::setzen(schriftart_, s.schriftart());
    }
    schriftgroesseAktuell_->setText(Stilanzeige::schriftgroesseText(s.schriftgroesse()));
    {
        // The slider clamps to 4..72: a stored size of 80 shows as 72, and with the signal blocked
        // the copy keeps 80 until the slider is moved.
        const QSignalBlocker sperre(schriftgroesse_);
        schriftgroesse_->setValue(s.schriftgroesse());
    }
    farbe_->setFarbe(Farbe::ausQColor(s.farbe()));
    farbe_->update();
    schriftprobe_->setFont(Schriftaufloesung::schrift(
        s.schriftart(), Stilanzeige::schriftprobeGroesse(s.schriftgroesse())));
    QPalette palette = schriftprobe_->palette();
    palette.setColor(QPalette::Text, s.farbe());
    schriftprobe_->setPalette(palette);
}

void SchrifteinstellungenController::aktionSchriftartGeaendert() {
    if (!aktuelle_) return;
    aktuelle_->setSchriftart(schriftart_->currentText());
    aktualisieren();
}

void SchrifteinstellungenController::aktionSchriftgroesseGeaendert() {
    if (!aktuelle_) return;
    aktuelle_->setSchriftgroesse(schriftgroesse_->value());
    aktualisieren();
}

// Changes only the copy on show and draws nothing; swatch and sample follow at the next
// aktualisieren().
void SchrifteinstellungenController::farbeSetzen(const QColor& farbe) {
    if (aktuelle_) aktuelle_->setFarbe(farbe);
}

void SchrifteinstellungenController::aktionFertig() {
    // Taken over before the report, because the delegate reads the copies during the call and the
    // editor closes right after it.
    if (farbseiteSichtbar()) farbeUebernehmen();
    if (delegate_) delegate_->schrifteinstellungFertig(*this);
    schliessen();
}

void SchrifteinstellungenController::aktionAbbruch() {
    if (delegate_) delegate_->schrifteinstellungAbbruch(*this);
    schliessen();
}

void SchrifteinstellungenController::tabViewDidSelect(int index) {
    if (!tab2_ || index < 0) return;
    const bool farbseite = farbseiteSichtbar();
    // The colour picked so far belongs to the setting that was shown.
    if (farbseite) farbeUebernehmen();
    // aktuelle_ changes only after the open colour has been taken over. If the chosen setting is
    // missing, the previous one stays current, so aktuelle_ does not become null here.
    const auto neu = index == 0 ? erste_ : zweite_;
    if (neu) aktuelle_ = neu;
    // One set of controls serves both settings.
    if (QWidget* item = tab2_->widget(index)) item->layout()->addWidget(tab_);
    aktualisieren();
    // Runs after the refresh, when farbe_ already carries the colour of the setting now shown.
    if (farbseite) aktionFarbauswahl();
}
