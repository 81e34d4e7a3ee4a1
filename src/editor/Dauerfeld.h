#pragma once

#include <QSpinBox>

// A duration shown and typed as the clock time of the same hours and minutes ("02:30"),
// hours not limited to a day ("25:00"). The value is in whole minutes; the arrows step the
// hours when the caret stands in them, else the minutes. As in a time field, a click or the
// focus selects a section (hours or minutes) and typed digits replace it, two hour digits
// going on into the minutes; Left and Right, and the colon, move between the sections.
// A text that reads as no duration is never replaced unseen by the previous value: it stays
// as typed when the focus leaves, and Return leaves it to the owner (textLesbar).
class Dauerfeld : public QSpinBox {
    Q_OBJECT
  public:
    explicit Dauerfeld(QWidget* eltern = nullptr);

    void stepBy(int schritte) override;
    // Whether the text shown reads as a duration the field holds.
    bool textLesbar() const;

  protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void focusInEvent(QFocusEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    QString textFromValue(int minuten) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;

  private:
    // 0 hours, 1 minutes: the section the caret stands in.
    int abschnittBeiCursor() const;
    void abschnittWaehlen(int abschnitt);
    // Left, Right or the colon: the section it goes to (0 hours, 1 minutes); -1 for other keys.
    static int abschnittNachTaste(const QKeyEvent& taste);

    // The selected section digits go into (-1: none, typing edits the text as it stands),
    // and the digits typed into it so far.
    int abschnitt_ = -1;
    QString getippt_;
};
