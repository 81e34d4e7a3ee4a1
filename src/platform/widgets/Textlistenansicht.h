#pragma once

#include <QListView>

#include "platform/Textlistenmodell.h"

// A list of texts with single selection over a Textlistenmodell of its own: rows of one
// height, texts asked for only where rows are shown. Rows are addressed by number as in a
// plain list widget.
class Textlistenansicht : public QListView {
    Q_OBJECT
  public:
    explicit Textlistenansicht(QWidget* eltern = nullptr);

    Textlistenmodell* modell() const { return modell_; }
    void setTexte(int anzahl, Textlistenmodell::Texte texte) {
        modell_->setTexte(anzahl, std::move(texte));
    }
    void ersetzen(int anzahl, Textlistenmodell::Texte texte) {
        modell_->ersetzen(anzahl, std::move(texte));
    }
    int count() const { return modell_->rowCount(); }
    QString text(int zeile) const { return modell_->text(zeile); }
    int currentRow() const;
    // The row becomes the current one and the selection (-1: none), as a click does.
    void setCurrentRow(
        int zeile, QItemSelectionModel::SelectionFlags wie = QItemSelectionModel::ClearAndSelect);
    // The one selected row, -1 when none is.
    int ausgewaehlteZeile() const;
    QRect zeilenrechteck(int zeile) const;
    // No rows and no texts any more, without a selection signal: for an owner being destroyed,
    // whose texts the rows would read.
    void loesen();

  Q_SIGNALS:
    void auswahlGeaendert();

  private:
    Textlistenmodell* modell_;
};
