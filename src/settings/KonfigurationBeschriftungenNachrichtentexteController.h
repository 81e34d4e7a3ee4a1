#pragma once

#include "settings/Einstellungsseite.h"

class GeometrieManager;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The message texts page: the templates of the mail subject, the message text, the text of
// the internal mail of the direct dispatch and the base name of the attached files, with an
// info button each listing the placeholders. The two text areas share the height.
class KonfigurationBeschriftungenNachrichtentexteController : public Einstellungsseite {
    Q_OBJECT
  public:
    explicit KonfigurationBeschriftungenNachrichtentexteController(QWidget* eltern = nullptr);

    void frameDidChange();
    void aktionInfoNachrichtentext();
    void aktionInfoNachrichtentextIntern();
    void aktionInfoNachrichtenbetreff();
    void aktionInfoNachrichtenanhang();

  protected:
    void fuellen(DatenmodellApplikation& modell) override;
    void schreiben(DatenmodellApplikation& modell) override;

  private:
    // The placeholder help at the field, the button that asked set on.
    void info(QWidget* feld, const QString& einleitung, int kante, QToolButton* knopf);
    QToolButton* infoknopf(QWidget* eltern, const QString& name,
                           void (KonfigurationBeschriftungenNachrichtentexteController::*aktion)());

    QLineEdit* nachrichtenbetreffMail_ = nullptr;
    QPlainTextEdit* nachrichtentextMail_ = nullptr;
    QPlainTextEdit* nachrichtentextMailIntern_ = nullptr;
    QLineEdit* nachrichtenanhangMail_ = nullptr;
    QToolButton* nachrichtenbetreffInfo_ = nullptr;
    QToolButton* nachrichtentextInfo_ = nullptr;
    QToolButton* nachrichtentextInternInfo_ = nullptr;
    QToolButton* nachrichtenanhangInfo_ = nullptr;
    QWidget* textbereich_ = nullptr;
    QWidget* nachrichtentextView_ = nullptr;
    QWidget* nachrichtentextInternView_ = nullptr;
    GeometrieManager* gm_ = nullptr;
};
