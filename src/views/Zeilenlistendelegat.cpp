/*
 * Supplies the line editor for a list row and carries its text between model and editor. The view
 * triggers opening and loading; on Return, Enter or Tab the key filter has the text committed
 * before the editor closes. Other keys, such as Escape, go on to the base class.
 */
#include "views/Zeilenlistendelegat.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/widgets/Einzeilenfeld.h"
#include "views/Zeilenlistenansicht.h"

Zeilenlistendelegat::Zeilenlistendelegat(Zeilenlistenansicht* ansicht)
    : QStyledItemDelegate(ansicht), ansicht_(ansicht) {}

QWidget* Zeilenlistendelegat::createEditor(QWidget* eltern, const QStyleOptionViewItem&,
                                           const QModelIndex&) const {
    auto* feld = new Einzeilenfeld(eltern);
    feld->setObjectName(ansicht_->editorname());
    feld->setFrame(false);
    return feld;
}

// An edited field keeps its text and caret when the row's data changes while it is open, as after
// a commit that leaves the editor open.
void Zeilenlistendelegat::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Set once when the editor opens; the view selects the whole text.
    if (auto* feld = qobject_cast<QLineEdit*>(editor); feld && !feld->isModified())
        feld->setText(index.data(Qt::EditRole).toString());
}

void Zeilenlistendelegat::setModelData(QWidget* editor, QAbstractItemModel* modell,
                                       const QModelIndex& index) const {
    if (auto* feld = qobject_cast<QLineEdit*>(editor))
        modell->setData(index, feld->text(), Qt::EditRole);
}

bool Zeilenlistendelegat::eventFilter(QObject* objekt, QEvent* ereignis) {
    auto* editor = qobject_cast<QWidget*>(objekt);
    if (editor && ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        switch (taste->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Q_EMIT commitData(editor);
                // NoHint keeps the view from opening another row's editor.
                Q_EMIT closeEditor(editor, NoHint);
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab: {
                if (taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
                // Tab gives true; Backtab, or Tab with Shift held, gives false.
                const bool vor =
                    taste->key() == Qt::Key_Tab && !(taste->modifiers() & Qt::ShiftModifier);
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, NoHint);
                // Comes after the close, so that the focus moves on from the list, not from the
                // editor.
                ansicht_->tab(vor);
                return true;
            }
            default:
                break;
        }
    }
    return QStyledItemDelegate::eventFilter(objekt, ereignis);
}
