/*
 * Fills an open cell editor from the model, line edits through Feldinhalt::setzen() and other
 * editors through the base class.
 */
#include "editor/Zelleneditordelegat.h"

#include <QLineEdit>

#include "views/Feldinhalt.h"

void Zelleneditordelegat::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* zeile = qobject_cast<QLineEdit*>(editor)) {
        Feldinhalt::setzen(zeile, index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}
