#pragma once

#include <QFrame>
#include <QPointer>

// A transient popover: a frameless Qt::Popup frame that shows one content widget beside an
// anchor and closes when the user clicks elsewhere or presses Escape in it.
//
// Ownership: the popover takes its content as a child and deletes itself, and so the
// content, after it has closed (deferred, so code running inside the content may finish).
// An owner that wants to keep the content takes it out again from geschlossen().
class Popover : public QFrame {
    Q_OBJECT
  public:
    // eltern (usually the owner's window) bounds the popover's lifetime; it may be none.
    explicit Popover(QWidget* inhalt, QWidget* eltern = nullptr);

    // A new popover for inhalt, parented like the one held in bisher (else like inhalt).
    // The popover held in bisher is released first: it no longer reports and closes
    // without the content. bisher then holds the new popover.
    static Popover* ersetzen(QWidget* inhalt, QPointer<Popover>& bisher);

    // Closes the popup that shows inhalt (a picker in a popover or popup frame; inhalt alone
    // when it is in none) without a word to besitzer: the connections of inhalt and of the
    // popup to besitzer are cut first. sofort deletes it now, for an owner that is being
    // destroyed; else it closes once the caller has returned and goes, as every popover does.
    static void stillSchliessen(QWidget* inhalt, QObject* besitzer, bool sofort = false);

    // Closed by stillSchliessen: nothing may answer the owner any more.
    bool stillGeschlossen() const;

    QWidget* inhalt() const;
    // The control the popover was last shown at (none before, or once it is gone).
    QWidget* anker() const;
    // Takes the content out (no parent, not deleted); the caller owns it from now on.
    QWidget* inhaltHerausnehmen();

    // Shows the popover below rechteck (in anker's coordinates; anker's own rectangle when
    // omitted), or above it when the screen has no room below (see Popoverlage).
    void zeigen(QWidget* anker);
    void zeigen(QWidget* anker, const QRect& rechteck);

  Q_SIGNALS:
    // Once each, whatever closes the popover: first wirdGeschlossen (still visible, the
    // owner may move the focus), then geschlossen (hidden; forget the picker now).
    void wirdGeschlossen();
    void geschlossen();

  protected:
    void closeEvent(QCloseEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;

  private:
    QPointer<QWidget> inhalt_;
    QPointer<QWidget> anker_;
    bool angekuendigt_ = false;
    bool gemeldet_ = false;
    bool still_ = false;
};
