/*
 * Builds the page for the mail subject, the two message texts and the attachment name, each with a
 * "?" button that opens help on the placeholders. The subject and attachment rows sit in an
 * ordinary layout, whereas the two text areas are free children of textbereich_ and get their
 * geometry from frameDidChange, which GeometrieManager receives as its callback. The four info
 * actions all end in info and differ only in introduction, anchor, edge and button. fuellen and
 * schreiben copy the four texts from and to the model.
 */
#include "settings/KonfigurationBeschriftungenNachrichtentexteController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgets/Einzeilenfeld.h"
#include "platform/widgets/Infopopover.h"
#include "store/DatenmodellApplikation.h"
#include "store/Platzhalterhilfe.h"
#include "views/Feldinhalt.h"
#include "views/GeometrieManager.h"

using Seite = KonfigurationBeschriftungenNachrichtentexteController;

// The slot comes in as a member pointer, so that one helper serves all four buttons. The parent is
// passed separately because the buttons of the text areas belong to their own view and move with
// it.
QToolButton* Seite::infoknopf(QWidget* eltern, const QString& name, void (Seite::*aktion)()) {
    auto* knopf = new QToolButton(eltern);
    knopf->setObjectName(name);
    knopf->setText(QStringLiteral("?"));
    knopf->setCheckable(true);
    knopf->setToolTip(QStringLiteral("Platzhalter"));
    // A QToolButton accepts the focus only by Tab unless told otherwise; StrongFocus adds the
    // mouse click.
    knopf->setFocusPolicy(Qt::StrongFocus);
    connect(knopf, &QToolButton::clicked, this, aktion);
    return knopf;
}

Seite::KonfigurationBeschriftungenNachrichtentexteController(QWidget* eltern)
    : Einstellungsseite(eltern) {
    setObjectName(QStringLiteral("konfigurationBeschriftungenNachrichtentexteController"));
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel(QStringLiteral("Nachrichtentexte")));

    auto* betreff = new QHBoxLayout;
    betreff->addWidget(new QLabel(QStringLiteral("Betreff:"), this));
    nachrichtenbetreffMail_ = new Einzeilenfeld(this);
    nachrichtenbetreffMail_->setObjectName(QStringLiteral("nachrichtenbetreffMail"));
    // Shown only while the field is empty and not part of its text, so schreiben hands over an
    // empty string and not this pattern.
    nachrichtenbetreffMail_->setPlaceholderText(QStringLiteral("%T %R %N vom %U"));
    betreff->addWidget(nachrichtenbetreffMail_, 1);
    nachrichtenbetreffInfo_ = infoknopf(this, QStringLiteral("nachrichtenbetreffInfo"),
                                        &Seite::aktionInfoNachrichtenbetreff);
    betreff->addWidget(nachrichtenbetreffInfo_);
    spalte->addLayout(betreff);

    // The two text areas are placed by frameDidChange.
    textbereich_ = new QWidget(this);
    textbereich_->setObjectName(QStringLiteral("textbereich"));
    // With no layout of its own the area cannot derive a minimum from its children, and the page
    // could squeeze it down to nothing.
    textbereich_->setMinimumHeight(240);
    // text and info are references to the member pointers, so each call also fills two members.
    // The object names and the Tab order below rely on that and have to come after the calls.
    const auto textView = [this](const char* name, const char* titel, QPlainTextEdit*& text,
                                 QToolButton*& info, const char* infoName,
                                 void (Seite::*aktion)()) {
        auto* view = new QWidget(textbereich_);
        view->setObjectName(QString::fromLatin1(name));
        auto* l = new QVBoxLayout(view);
        l->setContentsMargins(0, 4, 0, 4);
        auto* kopf = new QHBoxLayout;
        kopf->addWidget(new QLabel(QString::fromUtf8(titel), view));
        kopf->addStretch();
        info = infoknopf(view, QString::fromLatin1(infoName), aktion);
        kopf->addWidget(info);
        l->addLayout(kopf);
        text = new QPlainTextEdit(view);
        // Tab leaves the editor instead of inserting a tab character; otherwise the Tab chain set
        // below would end in the first text area.
        text->setTabChangesFocus(true);
        l->addWidget(text, 1);
        return view;
    };
    nachrichtentextView_ =
        textView("nachrichtentextView", "Nachrichtentext:", nachrichtentextMail_,
                 nachrichtentextInfo_, "nachrichtentextInfo", &Seite::aktionInfoNachrichtentext);
    nachrichtentextMail_->setObjectName(QStringLiteral("nachrichtentextMail"));
    nachrichtentextInternView_ =
        textView("nachrichtentextInternView",
                 "Nachrichtentext zum internen Versand:", nachrichtentextMailIntern_,
                 nachrichtentextInternInfo_, "nachrichtentextInternInfo",
                 &Seite::aktionInfoNachrichtentextIntern);
    nachrichtentextMailIntern_->setObjectName(QStringLiteral("nachrichtentextMailIntern"));
    spalte->addWidget(textbereich_, 1);

    auto* anhang = new QHBoxLayout;
    anhang->addWidget(new QLabel(QStringLiteral("Bezeichner des Anhangs:"), this));
    nachrichtenanhangMail_ = new Einzeilenfeld(this);
    nachrichtenanhangMail_->setObjectName(QStringLiteral("nachrichtenanhangMail"));
    nachrichtenanhangMail_->setPlaceholderText(QStringLiteral("%R"));
    anhang->addWidget(nachrichtenanhangMail_, 1);
    nachrichtenanhangInfo_ = infoknopf(this, QStringLiteral("nachrichtenanhangInfo"),
                                       &Seite::aktionInfoNachrichtenanhang);
    anhang->addWidget(nachrichtenanhangInfo_);
    spalte->addLayout(anhang);

    // By default Tab follows the order of creation, and textView creates the "?" button before its
    // editor. The chain puts each field before its button; every call links one pair, so they have
    // to run from front to back.
    setTabOrder(nachrichtenbetreffMail_, nachrichtenbetreffInfo_);
    setTabOrder(nachrichtenbetreffInfo_, nachrichtentextMail_);
    setTabOrder(nachrichtentextMail_, nachrichtentextInfo_);
    setTabOrder(nachrichtentextInfo_, nachrichtentextMailIntern_);
    setTabOrder(nachrichtentextMailIntern_, nachrichtentextInternInfo_);
    setTabOrder(nachrichtentextInternInfo_, nachrichtenanhangMail_);
    setTabOrder(nachrichtenanhangMail_, nachrichtenanhangInfo_);

    // Comes last because the callback works on both views, which have to exist by then. The direct
    // call after it places them at once, without waiting for the first callback.
    gm_ = new GeometrieManager(textbereich_, this, [this] { frameDidChange(); });
    frameDidChange();
}

void Seite::frameDidChange() {
    // Between the subject row above and the attachment row below, equal heights.
    const QList<QWidget*> views{nachrichtentextView_, nachrichtentextInternView_};
    // The widths are set view by view, the heights in one call for the whole list, as they depend
    // on each other. Without these calls the views would keep the geometry they were created with.
    for (QWidget* view : views) GeometrieManager::setDynBreite(view, nullptr, nullptr);
    GeometrieManager::setDynHoeheMulti(views, nullptr, nullptr);
}

// feld is where the popover is anchored and knopf the button that stays pressed; they may be
// different widgets. The button is set after showing because the click has already toggled it and
// may have switched it off.
void Seite::info(QWidget* feld, const QString& einleitung, int kante, QToolButton* knopf) {
    Infopopover::zeigen(Platzhalterhilfe::nachricht(einleitung), feld, QSize(400, 300), kante);
    knopf->setChecked(true);
}

void Seite::aktionInfoNachrichtentext() {
    // At the button: the text area reaches far below it, and a popover under the area would
    // open far from where the user clicked.
    info(nachrichtentextInfo_, Platzhalterhilfe::einleitungNachrichtentext(), 1,
         nachrichtentextInfo_);
}

// Anchored at the text area itself and with another edge than the message text above; only the
// pressed state goes to the button.
void Seite::aktionInfoNachrichtentextIntern() {
    info(nachrichtentextMailIntern_, Platzhalterhilfe::einleitungNachrichtentextIntern(), 3,
         nachrichtentextInternInfo_);
}

void Seite::aktionInfoNachrichtenbetreff() {
    info(nachrichtenbetreffMail_, Platzhalterhilfe::einleitungNachrichtenbetreff(), 1,
         nachrichtenbetreffInfo_);
}

void Seite::aktionInfoNachrichtenanhang() {
    info(nachrichtenanhangMail_, Platzhalterhilfe::einleitungNachrichtenanhang(), 3,
         nachrichtenanhangInfo_);
}

void Seite::fuellen(DatenmodellApplikation& m) {
    Feldinhalt::setzen(nachrichtentextMail_, m.nachrichtentextMail());
    Feldinhalt::setzen(nachrichtentextMailIntern_, m.nachrichtentextMailIntern());
    Feldinhalt::setzen(nachrichtenbetreffMail_, m.nachrichtenbetreffMail());
    Feldinhalt::setzen(nachrichtenanhangMail_, m.nachrichtenanhangMail());
}

// Texts are stored with their placeholders unreplaced, exactly as entered. The two editors are
// read with toPlainText, which keeps the line breaks and drops any formatting.
void Seite::schreiben(DatenmodellApplikation& m) {
    m.setNachrichtentextMail(nachrichtentextMail_->toPlainText());
    m.setNachrichtentextMailIntern(nachrichtentextMailIntern_->toPlainText());
    m.setNachrichtenbetreffMail(nachrichtenbetreffMail_->text());
    m.setNachrichtenanhangMail(nachrichtenanhangMail_->text());
}
