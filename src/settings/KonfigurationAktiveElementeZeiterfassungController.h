#pragma once

#include "settings/Spaltenbreitenseite.h"

// The time-table columns page: the 16 time columns (nine row columns with widths, seven
// printed in the extra line under an entry) and the widths of the row columns.
class KonfigurationAktiveElementeZeiterfassungController : public Spaltenbreitenseite {
    Q_OBJECT
  public:
    explicit KonfigurationAktiveElementeZeiterfassungController(QWidget* eltern = nullptr);

  protected:
    void vorschauspaltenErzeugen(QTableWidget* tabelle) const override;
    int vorschauzeilen(const Stundenbericht& bericht) const override;
    void vorschauzelleFuellen(QTableWidgetItem* zelle, int col, const Stundenbericht& bericht,
                              int zeile) const override;
};
