#pragma once

#include <QStyledItemDelegate>

// The cell editors of an editor table: as the default, except that putting the cell's text
// into an open line editor leaves an editor that already shows that text alone (caret,
// selection and undo history stay). Committing the editor's text into its cell, as a save
// does while the editor stays open, makes the view hand that same text back to the editor.
class Zelleneditordelegat : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
};
