#pragma once

#include <QList>
#include <QTableView>

#include "store/Navigationseintraege.h"

class Navigationsmodell;

// The one-column table of navigation rows: a model of the rows and a delegate that draws
// them, each row at its own height; header rows cannot be selected. Choosing a row reports it
// and deselects it at once, so choosing the same row again reports it again.
class Navigationstabelle : public QTableView {
    Q_OBJECT
  public:
    explicit Navigationstabelle(QWidget* eltern = nullptr);
    // Replaces the rows.
    void setZeilen(const QList<Navigationseintraege::Zeile>& zeilen);
    const QList<Navigationseintraege::Zeile>& zeilen() const;
    Navigationsmodell* modell() const { return modell_; }
    int rowCount() const;
    int currentRow() const;
    // Where the row is drawn, in the viewport.
    QRect zeilenrechteck(int zeile) const;
    // The mark of the page shown (-1: none): the row is drawn in the highlight colour whether
    // or not the list has the focus, and is the current row the arrow keys start from. It is
    // no selection, as choosing a row is what navigates.
    void setMarkierung(int zeile);
    int markierung() const { return markierung_; }
    // The background colour of the list (also behind the count badges).
    static QColor hintergrundfarbe();
    // A list whose rows are switched on and off by choosing them: the arrow keys only move
    // the current row (marked while the list has the focus), and Space chooses it, so that
    // walking the list with the keys switches nothing on the way.
    void setUmschaltliste(bool umschaltliste);

  Q_SIGNALS:
    void zeileGewaehlt(int zeile);

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* ereignis) const override;
    void keyboardSearch(const QString& suche) override;
    void currentChanged(const QModelIndex& aktuell, const QModelIndex& vorher) override;
    void focusInEvent(QFocusEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;

  private:
    // Draws the row in the highlight colour (-1: none).
    void hervorheben(int zeile);

    Navigationsmodell* modell_;
    int markierung_ = -1;
    bool umschaltliste_ = false;
};
