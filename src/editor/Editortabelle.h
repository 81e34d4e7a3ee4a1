#pragma once

#include <QPersistentModelIndex>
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

    // Puts the text of a cell editor that is open into its cell; the editor stays open with
    // its caret where it was (a save takes what is typed there, as from any text line).
    void offenenEditorUebernehmen();

  protected:
    void ziehdatenFuellen(QMimeData& daten) const override;
    bool edit(const QModelIndex& index, EditTrigger ausloeser, QEvent* ereignis) override;

  private:
    // The cell whose editor was opened last.
    QPersistentModelIndex bearbeitet_;
};
