#pragma once

#include <QList>
#include <QPointer>

#include "settings/Einstellungsseite.h"
#include "settings/StricheinstellungenController.h"

class QAbstractButton;

// The frames page: one row per framed report block with a switch (on = framed; the model
// keeps no-frame flags) and a line button that opens the line editor on the block's line
// setting. The time table's row has the line button only.
class KonfigurationDarstellungenUmrahmungenController : public Einstellungsseite,
                                                        public StricheinstellungenDelegat {
    Q_OBJECT
  public:
    explicit KonfigurationDarstellungenUmrahmungenController(QWidget* eltern = nullptr);

    // The action of every line button.
    void aktionStrichkonfiguration(QAbstractButton* knopf);
    void stricheinstellungFertig(StricheinstellungenController& editor) override;
    QWidget* stricheinstellungenKontext() const { return kontext_; }

  protected:
    void fuellen(DatenmodellApplikation& modell) override;
    void schreiben(DatenmodellApplikation& modell) override;

  private:
    struct Zeile {
        QWidget* steuerung;  // the row's check box (a label for the time table)
        QAbstractButton* knopf;
        QString entfall;  // the no-frame flag; empty for the time table
        QString strich;
    };
    QList<Zeile> zeilen_;
    QPointer<QWidget> kontext_;
};
