#pragma once

#include <QTableWidget>

#include "views/Zeilenziehtabelle.h"

// A table of the editor page (time entries or material lines): whole rows selected, rows
// moved by dragging within this very table (the page decides, see Zeilenziehtabelle).
class Editortabelle : public Zeilenziehtabelle<QTableWidget> {
    Q_OBJECT
  public:
    // mimeTyp: the table's own drag type; its payload is never read back.
    Editortabelle(const QString& mimeTyp, QWidget* eltern = nullptr);

    QStringList mimeTypes() const override;

  protected:
    void ziehdatenFuellen(QMimeData& daten) const override;
};
