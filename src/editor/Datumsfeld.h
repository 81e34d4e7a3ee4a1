#pragma once

#include <QDateTimeEdit>
#include <QList>
#include <optional>

// The date and clock line of the date picker. Every digit typed stays in the line as typed, also
// one that makes a day or time that does not exist ("29.02.2025", "31.04.2026", "25:99"): Qt's
// field would cut the day to the month's last one while it is typed, or drop the digit, and
// put back its previous value when the caret leaves the section. Such a line reads as no value;
// whoever finishes it says so. Digits going beyond a full section move on to the next one.
class Datumsfeld : public QDateTimeEdit {
    Q_OBJECT
  public:
    explicit Datumsfeld(QWidget* eltern = nullptr);

    // The line shows digits that Qt's field would replace or refuse (a day the month has not,
    // an hour of 25): it is held as typed.
    bool gehalten() const;
    // Selects a section, so that typed digits replace it; for a held line without letting the
    // field read the line (which would replace it).
    void abschnittWaehlen(int abschnitt);

    QValidator::State validate(QString& text, int& position) const override;

  protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    struct Abschnitt {
        int anfang;
        int laenge;
        int hoechstens;
    };
    // The sections of a line that has the form of the display format (separators as there,
    // only digits between them, no more than a section holds); none for any other line.
    std::optional<QList<Abschnitt>> abschnitte(const QString& text) const;
    // The line's section at a position; -1 when there is none.
    int abschnittBei(int position) const;
};
