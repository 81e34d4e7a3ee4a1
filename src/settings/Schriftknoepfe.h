#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "settings/SchrifteinstellungenController.h"

class QAbstractButton;
class QToolButton;

// The font buttons of a settings page. Each button is bound, when the page is built, to the
// field it stands beside and to the one or two font settings it edits (names of the settings
// table). A click remembers the field (schrifteinstellungenKontext) and opens the font editor
// on the model's own settings; when the editor is finished the edited copies are stored with
// the settings' setters into the active configuration. The page's own fields keep their font.
class Schriftknoepfe : public QObject, public SchrifteinstellungenDelegat {
    Q_OBJECT
  public:
    // klasse names the page in log lines.
    Schriftknoepfe(QWidget* seite, QString klasse);

    // A new font button for the field; zweite empty for a field with one setting.
    QToolButton* knopf(QWidget* feld, const QString& erste, const QString& zweite = QString());

    // The action of every font button.
    void aktionSchrifteinstellungen(QAbstractButton* knopf);
    void schrifteinstellungFertig(SchrifteinstellungenController& editor) override;

    QWidget* schrifteinstellungenKontext() const { return kontext_; }

  private:
    struct Zeile {
        QPointer<QAbstractButton> knopf;
        QPointer<QWidget> feld;
        QString erste;
        QString zweite;
    };

    QWidget* seite_;
    QString klasse_;
    QList<Zeile> zeilen_;
    QPointer<QWidget> kontext_;
};
