/*
 * Collects pen strokes from mouse and touch and decides when a signature is finished. Both inputs
 * end in beginnen(), fortsetzen() and beenden(), which keep striche_, the active flag and the
 * single-shot timer in step. A press or movement restarts the timer; its expiry, or abschliessen()
 * before it, goes through timerAktivitaetsueberwachung(), which deactivates the pad and calls
 * selector_. The strokes stay on show afterwards, until a press into the inactive pad starts anew.
 */
#include "dispatch/ScratchPadView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include "platform/widgets/Popupweiterleitung.h"

ScratchPadView::ScratchPadView(QWidget* eltern) : QWidget(eltern) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(60, 20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(QStringLiteral(
        "Zur Unterzeichnung bitte das Unterschriftfeld anklicken. Dann im Feld mit Maus, Stift "
        "oder Finger unterschreiben. Nach 2s Inaktivität wird die Unterzeichnung abgeschlossen."));
    timer_.setSingleShot(true);
    timer_.setInterval(KInaktivitaetMs);
    connect(&timer_, &QTimer::timeout, this, &ScratchPadView::timerAktivitaetsueberwachung);
}

void ScratchPadView::loeschen() {
    striche_.loeschen();
    update();
}

void ScratchPadView::undo() {
    if (striche_.undo()) update();
}

QPointF ScratchPadView::punkt(const QPointF& position) const {
    return Unterschriftstriche::normalisieren(position, QSizeF(size()));
}

void ScratchPadView::beginnen(const QPointF& position) {
    if (!aktiv_) {
        aktiv_ = true;
        striche_.loeschen();
    }
    setFocus(Qt::MouseFocusReason);
    timer_.start();
    striche_.strichBeginnen(punkt(position));
    update();
}

void ScratchPadView::fortsetzen(const QPointF& position) {
    // After a loss of focus aktiv_ is false, so further movement of a pressed pointer adds
    // nothing, and movement without a begun stroke is dropped too.
    if (!aktiv_ || !striche_.offenerStrich()) return;
    timer_.start();
    striche_.strichFortsetzen(punkt(position));
    update();
}

void ScratchPadView::beenden(const std::optional<QPointF>& position) {
    if (!aktiv_ || !striche_.offenerStrich()) return;
    // The timer is not restarted here: with the last movement at 0 s and the release at 0.3 s, the
    // signature still ends at 1.6 s.
    striche_.strichBeenden(position ? std::optional<QPointF>(punkt(*position)) : std::nullopt);
    update();
}

void ScratchPadView::timerAktivitaetsueberwachung() {
    // Needed when abschliessen() comes here early: a timer left running would call back a second
    // time.
    timer_.stop();
    aktiv_ = false;
    update();
    if (selector_) selector_();
}

void ScratchPadView::abschliessen() {
    if (timer_.isActive()) timerAktivitaetsueberwachung();
}

void ScratchPadView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    beginnen(e->position());
    e->accept();
}

void ScratchPadView::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) fortsetzen(e->position());
    e->accept();
}

void ScratchPadView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) beenden(e->position());
    e->accept();
}

bool ScratchPadView::event(QEvent* ereignis) {
    switch (ereignis->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* e = static_cast<QTouchEvent*>(ereignis);
            const auto& punkte = e->points();
            if (ereignis->type() == QEvent::TouchCancel) {
                // No position comes with a cancel: the stroke ends at its last point.
                beenden(std::nullopt);
            } else if (!punkte.isEmpty()) {
                // Only the first point in the event is looked at; a stationary one changes
                // nothing.
                const QEventPoint& p = punkte.first();
                if (p.state() == QEventPoint::Pressed) {
                    beginnen(p.position());
                } else if (p.state() == QEventPoint::Released) {
                    beenden(p.position());
                } else if (p.state() == QEventPoint::Updated) {
                    fortsetzen(p.position());
                }
            }
            // Accepted, so Qt does not send the same touch again as mouse events, which would draw
            // it twice.
            ereignis->accept();
            return true;
        }
        default:
            return QWidget::event(ereignis);
    }
}

void ScratchPadView::focusOutEvent(QFocusEvent* ereignis) {
    QWidget::focusOutEvent(ereignis);
    // A stroke the pointer still draws stays open; the timer keeps running.
    aktiv_ = false;
    update();
}

void ScratchPadView::keyPressEvent(QKeyEvent* ereignis) {
    QWidget* feld = namensfeld_;
    if (!Popupweiterleitung::tipptText(*ereignis) || !feld || !feld->isVisible() ||
        !feld->isEnabled())
        return QWidget::keyPressEvent(ereignis);
    // A popup's reason: the field opens no picker of earlier names, the user is typing one.
    // Nor does it select its text, which the key would then replace.
    feld->setFocus(Qt::PopupFocusReason);
    // sendEvent() delivers before it returns, so a copy on the stack is enough. The first
    // character typed thus reaches the field instead of being lost with the change of focus.
    QKeyEvent kopie(QEvent::KeyPress, ereignis->key(), ereignis->modifiers(), ereignis->text(),
                    ereignis->isAutoRepeat(), ereignis->count());
    QCoreApplication::sendEvent(feld, &kopie);
    ereignis->accept();
}

void ScratchPadView::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    // The half-pixel offset puts the 1 px line on whole pixels. The 5 px ring of an active pad is
    // centred on the same line: 2.5 px go inwards, and most of the outer half is clipped at the
    // widget's edge.
    const QRectF rahmen(QPointF(0.5, 0.5), QSizeF(width() - 1.0, height() - 1.0));
    maler.fillRect(rect(), palette().base());
    if (aktiv_ || hasFocus()) {
        QPen ring(palette().highlight().color(), aktiv_ ? 5.0 : 2.0);
        ring.setCapStyle(Qt::RoundCap);
        maler.setPen(ring);
        maler.drawRect(rahmen);
    }
    maler.setPen(QPen(Qt::black, 1.0));
    maler.drawRect(rahmen);
    striche_.zeichnen(maler, QSizeF(size()));
}
