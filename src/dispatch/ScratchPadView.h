#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/Unterschriftstriche.h"

// The signature pad: the signer writes with the mouse, a pen or a finger. A press into an
// inactive pad starts a new signature (erases the strokes, activates the pad) and its first
// stroke; a press into an active pad begins another stroke; the release ends it. 1.6 s
// without a press or movement end the signature: the pad becomes inactive and calls back.
// Losing the focus makes it inactive at once (the call-back still follows). The pad takes no
// text: what is typed while it has the focus goes, with the focus, to its name field.
class ScratchPadView : public QWidget {
    Q_OBJECT
  public:
    explicit ScratchPadView(QWidget* eltern = nullptr);

    // Called when a signature is finished; none: no call-back.
    void setSelector(std::function<void()> selector) { selector_ = std::move(selector); }
    // The field that takes the text typed on the pad; none: such keys are ignored.
    void setNamensfeld(QWidget* feld) { namensfeld_ = feld; }
    // The strokes scaled to the size on a transparent ground; none (null) when no bitmap could
    // be made.
    QImage createImage(const QSizeF& groesse) const { return striche_.bild(groesse); }
    void loeschen();
    void undo();

    bool aktiv() const { return aktiv_; }
    const Unterschriftstriche& striche() const { return striche_; }
    // The inactivity timer's action: ends the signature and calls back.
    void timerAktivitaetsueberwachung();
    // Ends a signature whose inactivity time is still running at once (with its call-back), so
    // that what is on screen is taken before the report leaves; otherwise nothing.
    void abschliessen();

    static constexpr int KInaktivitaetMs = 1600;

  protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    bool event(QEvent* ereignis) override;

  private:
    void beginnen(const QPointF& position);
    void fortsetzen(const QPointF& position);
    void beenden(const std::optional<QPointF>& position);
    QPointF punkt(const QPointF& position) const;

    Unterschriftstriche striche_;
    bool aktiv_ = false;
    QTimer timer_;
    std::function<void()> selector_;
    QPointer<QWidget> namensfeld_;
};
