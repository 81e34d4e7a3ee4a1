#include "platform/widgets/Popover.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/Popoverlage.h"
#include "platform/widgets/Popupweiterleitung.h"

Popover::Popover(QWidget* inhalt, QWidget* eltern)
    : QFrame(eltern, Qt::Popup | Qt::FramelessWindowHint), inhalt_(inhalt) {
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    if (inhalt) {
        layout->addWidget(inhalt);
        inhalt->show();
    }
}

Popover* Popover::ersetzen(QWidget* inhalt, QPointer<Popover>& bisher) {
    QWidget* eltern = inhalt ? inhalt->parentWidget() : nullptr;
    if (bisher) {
        eltern = bisher->parentWidget();
        bisher->inhaltHerausnehmen();
        QObject::disconnect(bisher, nullptr, nullptr, nullptr);
        bisher->close();
    }
    bisher = new Popover(inhalt, eltern);
    return bisher;
}

void Popover::stillSchliessen(QWidget* inhalt, QObject* besitzer, bool sofort) {
    if (!inhalt) return;
    QObject::disconnect(inhalt, nullptr, besitzer, nullptr);
    QWidget* rahmen = inhalt->window();
    if (rahmen == inhalt || rahmen->windowType() != Qt::Popup)
        rahmen = inhalt;
    else
        QObject::disconnect(rahmen, nullptr, besitzer, nullptr);
    if (auto* popover = qobject_cast<Popover*>(rahmen)) popover->still_ = true;
    if (sofort)
        delete rahmen;
    else if (rahmen == inhalt)
        inhalt->deleteLater();
    else
        // Once the code that asked returns: a picker opened in its place is shown by then,
        // and closing the last popup would reactivate the window, which closes every popup.
        QMetaObject::invokeMethod(rahmen, &QWidget::close, Qt::QueuedConnection);
}

bool Popover::stillGeschlossen() const { return still_; }

QWidget* Popover::inhalt() const { return inhalt_; }

QWidget* Popover::anker() const { return anker_; }

QWidget* Popover::inhaltHerausnehmen() {
    QWidget* w = inhalt_;
    if (w) {
        layout()->removeWidget(w);
        w->hide();
        w->setParent(nullptr);
    }
    inhalt_.clear();
    return w;
}

void Popover::zeigen(QWidget* anker) { zeigen(anker, anker ? anker->rect() : QRect()); }

void Popover::zeigen(QWidget* anker, const QRect& rechteck) {
    anker_ = anker;
    // A popover without a parent lives no longer than its anchor's window.
    if (!parentWidget() && anker) setParent(anker->window(), windowFlags());
    adjustSize();
    QRect ankerGlobal(rechteck);
    QScreen* bildschirm = QGuiApplication::primaryScreen();
    if (anker) {
        ankerGlobal.moveTopLeft(anker->mapToGlobal(rechteck.topLeft()));
        if (anker->screen()) bildschirm = anker->screen();
    }
    const QRect flaeche = bildschirm ? bildschirm->availableGeometry() : QRect();
    move(Popoverlage::position(ankerGlobal, size(), flaeche));
    show();
    // The content chooses its first control through its focus proxy.
    if (inhalt_) inhalt_->setFocus(Qt::PopupFocusReason);
    Popupweiterleitung::einrichten(this, anker);
}

void Popover::closeEvent(QCloseEvent* ereignis) {
    if (!angekuendigt_) {
        angekuendigt_ = true;
        Q_EMIT wirdGeschlossen();
    }
    QFrame::closeEvent(ereignis);
}

void Popover::hideEvent(QHideEvent* ereignis) {
    QFrame::hideEvent(ereignis);
    if (ereignis->spontaneous() || gemeldet_) return;
    if (!angekuendigt_) {
        angekuendigt_ = true;
        Q_EMIT wirdGeschlossen();
    }
    gemeldet_ = true;
    Q_EMIT geschlossen();
    // Made for one use: gone once closed, after the code that closed it has returned.
    deleteLater();
}
