/*
 * Declares the material variant of the column page, which adds no state of its own: it overrides
 * just the preview's columns, row count and cell contents and leaves the rest to the base.
 */
#pragma once

#include "settings/Spaltenbreitenseite.h"

// The material-table columns page: the eight material columns and their widths.
class KonfigurationAktiveElementeMaterialerfassungController : public Spaltenbreitenseite {
    Q_OBJECT
  public:
    explicit KonfigurationAktiveElementeMaterialerfassungController(QWidget* eltern = nullptr);

  protected:
    void vorschauspaltenErzeugen(QTableWidget* tabelle) const override;
    int vorschauzeilen(const Stundenbericht& bericht) const override;
    void vorschauzelleFuellen(QTableWidgetItem* zelle, int col, const Stundenbericht& bericht,
                              int zeile) const override;
};
