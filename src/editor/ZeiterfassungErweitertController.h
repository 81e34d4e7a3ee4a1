#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "editor/Datumauswahl.h"
#include "views/Textbausteinauswahl.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TextFieldNotify;

// The extended part of one time entry: normal hours, overtime 1 to 4, expenses and the
// personnel number. The time-entry window lends it its seven text holders (setXxxText);
// the window edits copies in its fields and writes them into the very holders only on
// "Fertig". Durations come from the duration picker or are typed, expenses from the
// expenses history.
//
// Use (modal): create it, set the seven holders, exec(). Afterwards the holders hold what
// the user confirmed; cancelling leaves them as they were.
class ZeiterfassungErweitertController : public QDialog,
                                         public DatumauswahlDelegat,
                                         public TextbausteinauswahlDelegat {
    Q_OBJECT
  public:
    using Text = std::shared_ptr<QString>;

    explicit ZeiterfassungErweitertController(QWidget* eltern = nullptr);
    ~ZeiterfassungErweitertController() override;

    Text normalstundenText() const { return holder_[0]; }
    void setNormalstundenText(Text t) { holder_[0] = std::move(t); }
    Text ueberstunden1Text() const { return holder_[1]; }
    void setUeberstunden1Text(Text t) { holder_[1] = std::move(t); }
    Text ueberstunden2Text() const { return holder_[2]; }
    void setUeberstunden2Text(Text t) { holder_[2] = std::move(t); }
    Text ueberstunden3Text() const { return holder_[3]; }
    void setUeberstunden3Text(Text t) { holder_[3] = std::move(t); }
    Text ueberstunden4Text() const { return holder_[4]; }
    void setUeberstunden4Text(Text t) { holder_[4] = std::move(t); }
    Text spesenText() const { return holder_[5]; }
    void setSpesenText(Text t) { holder_[5] = std::move(t); }
    Text personalnummerText() const { return holder_[6]; }
    void setPersonalnummerText(Text t) { holder_[6] = std::move(t); }

    // Fills the fields from the holders and the captions from the headings (once; showing
    // the window does it when it has not been done).
    void windowDidLoad();

    // Opens the picker that belongs to a field that took the focus.
    void notificationBecomeFirstReponder(QObject* feld);
    void zeitauswahlEinblenden(QLineEdit* feld);
    void spesenauswahlEinblenden();
    // Picker answers.
    void datumauswahlFertig(Datumauswahl& auswahl) override;
    void textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                   const QStringList& eintrag) override;
    void dauerGewaehlt(double sekunden);
    void spesenGewaehlt(const QString& suchtext, const QStringList& eintrag);
    Datumauswahl* datumauswahl() const { return datumauswahl_; }
    Textbausteinauswahl* textauswahl() const { return textauswahl_; }

  public Q_SLOTS:
    void aktionFertig();
    void aktionAbbrechen();
    // Escape cancels as the cancel button does, and so does the title bar's close button
    // (QDialog::closeEvent rejects and keeps the window open when it stays).
    void reject() override;

  protected:
    void showEvent(QShowEvent* ereignis) override;

  private:
    // Closes the open pickers without their answers (sofort: deleted now, for the
    // destructor).
    void auswahlenSchliessen(bool sofort);
    // Stops observing, closes the pickers, stores the frame and ends the modal run.
    void schliessen();

    Text holder_[7];
    QLineEdit* feld_[7] = {};
    QLabel* ueberschrift_[7] = {};
    QPushButton* fertig_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
    void popoverDidClose();

    QPointer<Datumauswahl> datumauswahl_;
    QPointer<Textbausteinauswahl> textauswahl_;
    QPointer<QLineEdit> eingabekontext_;
    bool geladen_ = false;
    bool geschlossen_ = false;
};
