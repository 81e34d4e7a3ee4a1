#pragma once

#include <QSpinBox>
#include <optional>

// A duration shown and typed as the clock time of the same hours and minutes ("02:30"),
// hours not limited to a day ("25:00"). The value is in whole minutes; the arrows step the
// hours when the caret stands in them, else the minutes. As in a time field, a click or the
// focus selects a section (hours or minutes) and typed digits replace it, two hour digits
// going on into the minutes; Left and Right, and the colon, move between the sections.
// Every key typed stays in the line, also one that makes it read as no duration ("abc",
// "25:99"); such a text is never replaced unseen by the previous value or a clamped one: it
// stays as typed when the focus leaves, and Return leaves it to the owner (gelesen).
class Dauerfeld : public QSpinBox {
    Q_OBJECT
  public:
    explicit Dauerfeld(QWidget* eltern = nullptr);

    void stepBy(int schritte) override;
    // The duration in seconds that the text shown reads as, when the field can hold it.
    std::optional<double> gelesen() const;
    bool textLesbar() const { return gelesen().has_value(); }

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
    // The colon counts with whatever modifier a keyboard types it (Shift), not as a shortcut.
    static int abschnittNachTaste(const QKeyEvent& taste);
    // A digit typed into the selected section: replaces it, the other section kept as shown.
    void zifferImAbschnitt(const QString& ziffer);

    // The selected section digits go into (-1: none, typing edits the text as it stands;
    // always none while the text has no colon),
    // and the digits typed into it so far.
    int abschnitt_ = -1;
    QString getippt_;
};
