#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QMouseEvent;
class QWidget;

// What a picker's popup does not take goes on to where the user meant it, so that nothing
// typed or clicked while a picker is open is lost:
// - the left click outside the popup that closes it also acts where it lands (the focus
//   moves there and the press reaches the control), except on the popup's own read-only
//   field, where it only closes the picker;
// - text typed into a picker shown at an editable text field, before the user turned to the
//   picker itself (clicked into it, moved its focus or stepped its value), closes the picker
//   without an answer and goes to that field, and so does all typing after it; when the
//   picker showed its value selected, the first key replaces the field's value; a line marked
//   with eingabeBehalten keeps what is typed into it.
// Keys and clicks that the picker handles (Return, Escape, Tab, arrows, typing into its own
// search or entry field) stay with it.
class Popupweiterleitung : public QObject {
    Q_OBJECT
  public:
    // For a popup (a Qt::Popup window) that is shown with its focus set, beside anker (its
    // field; may be none). Owned by the popup; a second call updates the anchor.
    static void einrichten(QWidget* popup, QWidget* anker);

    // Hands a key that reached feld before the popup shown at feld opened (it opened on that
    // key, or on the focus that came just before it) to the popup, which takes it as if it had
    // been typed there: into its own field, or back to feld by the rules above. False, and
    // nothing done, when no popup is shown at feld.
    static bool nachreichen(QWidget* feld, const QKeyEvent& taste);

    // Marks the text line of a picker whose typing is the picker's own: the keys typed into it
    // stay there, also before the user turned to the picker.
    static void eingabeBehalten(QWidget* zeile);

    // Whether typing into the widget edits text (an editable line, spin box or text view).
    static bool nimmtText(const QWidget* w);
    // Whether the key types text: printable, without a command modifier.
    static bool tipptText(const QKeyEvent& taste);
    // Whether a key only modifies others (Shift, AltGr, Control, ...): a keyboard sends it as a
    // press of its own before the character, which must not end what the keys before began.
    static bool nurModifikator(int taste);

    ~Popupweiterleitung() override;

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    Popupweiterleitung(QWidget* popup, QWidget* anker);

    bool imPopup(const QObject* objekt) const;
    bool klickAusserhalb(const QMouseEvent& klick);
    bool tasteAnsFeld(QWidget* empfaenger, const QKeyEvent& taste);

    QPointer<QWidget> popup_;
    QPointer<QWidget> anker_;
    // The control the popup gave the focus to when it opened.
    QPointer<QWidget> erstesFokusfeld_;
    // The user clicked into the picker, moved its focus or stepped its value.
    bool zugewandt_ = false;
};
