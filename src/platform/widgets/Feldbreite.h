#pragma once

#include <QObject>
#include <QStringList>

class QLineEdit;

// Keeps a one-line field at least as wide as the content it is made for (a report number, a
// date, an amount, a unit) needs, so that a caption or a neighbour beside it can never squeeze
// it to a digit. The width follows the field's font and style when they change.
class Feldbreite : public QObject {
    Q_OBJECT
  public:
    // The field's minimum width becomes what the widest of the texts needs; a text longer than
    // about 30 characters counts as that long, so a stored long text never widens a window.
    static void setzen(QLineEdit* feld, const QStringList& inhalte);

    // The width the field needs to show the text whole: the text, the field's inner margins
    // and its frame as the style draws it.
    static int benoetigt(const QLineEdit* feld, const QString& inhalt);

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    explicit Feldbreite(QLineEdit* feld);
    void anwenden();

    QLineEdit* feld_;
    QStringList inhalte_;
};
