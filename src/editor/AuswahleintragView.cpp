/*
 * Binds one table cell to an entry addressed by list and index, looked up anew at each use. Being
 * given a parent triggers the binding, so the entry has to be set before the cell is placed.
 * Clicks write the tick at once, while typed text reaches the entry when editing ends.
 */
#include "editor/AuswahleintragView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

#include "platform/widgets/Einzeilenfeld.h"

AuswahleintragView::AuswahleintragView(QWidget* eltern) : QWidget(eltern) {
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(2, 0, 2, 0);
    zeile->setSpacing(4);
    auswahl_ = new QToolButton(this);
    auswahl_->setObjectName(QStringLiteral("auswahl"));
    auswahl_->setAutoRaise(true);
    auswahl_->setIconSize(QSize(16, 16));
    textField_ = new Einzeilenfeld(this);
    textField_->setObjectName(QStringLiteral("textField"));
    textField_->setFrame(false);
    zeile->addWidget(auswahl_);
    zeile->addWidget(textField_, 1);
    // textEdited reports typing but not setText, so a refresh starts no edit. Only the first
    // keystroke records the target.
    connect(textField_, &QLineEdit::textEdited, this, [this] {
        if (!bearbeitetListe_) {
            bearbeitetListe_ = liste_;
            bearbeitetIndex_ = index_;
        }
    });
    // Return, and leaving the field even unchanged, end the edit.
    connect(textField_, &QLineEdit::editingFinished, this,
            &AuswahleintragView::textShouldEndEditing);
    textField_->installEventFilter(this);
}

void AuswahleintragView::setAuswahleintrag(QList<Auswahleintrag>* liste, qsizetype index) {
    liste_ = liste;
    index_ = liste ? index : -1;
}

// The bounds check covers a list that has shrunk. The pointer is for immediate use, since growing
// the list may move its elements.
Auswahleintrag* AuswahleintragView::auswahleintrag() const {
    if (!liste_ || index_ < 0 || index_ >= liste_->size()) return nullptr;
    return &(*liste_)[index_];
}

QToolButton* AuswahleintragView::auswahl() const { return auswahl_; }
QLineEdit* AuswahleintragView::textField() const { return textField_; }

void AuswahleintragView::aktualisieren() {
    const Auswahleintrag* eintrag = auswahleintrag();
    if (!eintrag) return;
    textField_->setText(eintrag->bezeichnung());
    auswahl_->setIcon(QIcon(QPixmap::fromImage(eintrag->getAuswahldarstellung())));
}

void AuswahleintragView::viewDidMoveToSuperview() {
    if (!auswahleintrag()) return;
    aktualisieren();
    // The button's action is ours alone: an add action set while the cell showed the add
    // row must not stay.
    disconnect(auswahl_, &QToolButton::clicked, nullptr, nullptr);
    // The disconnect also drops this cell's own earlier connection; with two of them, one click
    // would invert the tick twice and leave it unchanged.
    connect(auswahl_, &QToolButton::clicked, this, &AuswahleintragView::aktionAuswahl);
    textField_->setReadOnly(false);
}

void AuswahleintragView::aktionAuswahl() {
    Auswahleintrag* eintrag = auswahleintrag();
    if (!eintrag) return;
    eintrag->setAusgewaehlt(!eintrag->ausgewaehlt());
    aktualisieren();
}

void AuswahleintragView::textShouldEndEditing() {
    // If typing began on index 2 and the cell was then given index 5, the target is still 2. The
    // record is cleared before the checks below, so a dropped edit is forgotten too.
    QList<Auswahleintrag>* liste = bearbeitetListe_ ? bearbeitetListe_ : liste_;
    const qsizetype index = bearbeitetListe_ ? bearbeitetIndex_ : index_;
    bearbeitetListe_ = nullptr;
    bearbeitetIndex_ = -1;
    if (textField_->isReadOnly() || !liste || index < 0 || index >= liste->size()) return;
    Auswahleintrag& eintrag = (*liste)[index];
    eintrag.setBezeichnung(textField_->text());
    eintrag.setInitialeBearbeitung(false);
}

bool AuswahleintragView::event(QEvent* ereignis) {
    const bool ergebnis = QWidget::event(ereignis);
    // ParentChange also arrives when the cell loses its parent; nothing is bound then.
    if (ereignis->type() == QEvent::ParentChange && parentWidget()) viewDidMoveToSuperview();
    return ergebnis;
}

bool AuswahleintragView::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == textField_ && ereignis->type() == QEvent::FocusOut) textShouldEndEditing();
    // The focus event is passed on, so the field still handles it itself.
    return QWidget::eventFilter(objekt, ereignis);
}

void AuswahleintragView::alsNeuzeile() {
    // Without an entry, a later placing returns early and leaves the owner's click action
    // connected.
    setAuswahleintrag(nullptr, -1);
    auswahl_->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    if (auswahl_->icon().isNull()) auswahl_->setText(QStringLiteral("+"));
    auswahl_->setToolTip(QStringLiteral("Neuer Eintrag"));
    textField_->clear();
    textField_->setReadOnly(true);
    // The adding row's empty text is no Tab stop.
    textField_->setFocusPolicy(Qt::NoFocus);
}
