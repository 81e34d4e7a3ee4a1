/*
 * Lets the user confirm or drop a single line of text and reports a confirmation to a delegate.
 * Both buttons, Return and Escape end in one of two slots, and these differ only in whether the
 * delegate is called before the popover closes.
 */
#include "editor/Texteingabe.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/GekuerzteBeschriftung.h"
#include "platform/widgets/Popover.h"

Texteingabe::Texteingabe(QWidget* eltern) : QWidget(eltern) {
    setObjectName(QStringLiteral("Texteingabe"));
    auto* spalte = new QVBoxLayout(this);
    titel_ = new GekuerzteBeschriftung(this);
    titel_->setObjectName(QStringLiteral("titel"));
    titel_->setTextFormat(Qt::PlainText);
    eingabe_ = new QLineEdit(this);
    eingabe_->setObjectName(QStringLiteral("eingabe"));
    eingabe_->setMinimumWidth(220);
    connect(eingabe_, &QLineEdit::returnPressed, this, &Texteingabe::aktionFertig);
    spalte->addWidget(titel_);
    spalte->addWidget(eingabe_);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    auto* abbruch = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbruch->setObjectName(QStringLiteral("abbruch"));
    // Keeps Return from pressing the cancel button.
    abbruch->setAutoDefault(false);
    connect(abbruch, &QPushButton::clicked, this, &Texteingabe::aktionAbbruch);
    auto* fertig = new QPushButton(QStringLiteral("Fertig"), this);
    fertig->setObjectName(QStringLiteral("fertig"));
    fertig->setDefault(true);
    connect(fertig, &QPushButton::clicked, this, &Texteingabe::aktionFertig);
    knoepfe->addWidget(abbruch);
    knoepfe->addWidget(fertig);
    spalte->addLayout(knoepfe);
    // Giving the focus to the whole widget puts the cursor into the entry.
    setFocusProxy(eingabe_);
}

QLabel* Texteingabe::titel() const { return titel_; }
QLineEdit* Texteingabe::eingabe() const { return eingabe_; }
TexteingabeDelegat* Texteingabe::delegate() const { return delegate_; }
void Texteingabe::setDelegate(TexteingabeDelegat* delegat) { delegate_ = delegat; }

Popover* Texteingabe::createPopover() {
    Popover* neu = Popover::ersetzen(this, popover_);
    neu->setObjectName(QStringLiteral("texteingabePopover"));
    return neu;
}

Popover* Texteingabe::popover() const { return popover_; }

void Texteingabe::aktionFertig() {
    // The delegate reads eingabe(), so it is called while the popover still stands; closing
    // releases this widget. The pointer is tested afterwards because the delegate may have closed
    // the popover itself.
    if (delegate_) delegate_->texteingabeFertig(*this);
    if (popover_) popover_->close();
}

void Texteingabe::aktionAbbruch() {
    if (popover_) popover_->close();
}

// Escape reaches this widget because the line entry leaves it unhandled; other keys take the usual
// way.
void Texteingabe::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_Escape) {
        aktionAbbruch();
        return;
    }
    QWidget::keyPressEvent(ereignis);
}
