#pragma once

#include <QList>
#include <QWidget>

#include "model/Auswahleintrag.h"
#include "platform/widgets/Abbauschutz.h"

class QLineEdit;
class QToolButton;

// The table cell of one selection entry: a tick button ("auswahl") and an editable text
// ("textField") that write straight into the entry of the owner's list, no copy.
//
// Owner contract, for each row: set the entry (list and index) or, for the row that adds
// an entry, none (then give auswahl() your own image and action, empty the text and make it
// read-only); place the cell into the row (QTableWidget::setCellWidget or
// QAbstractItemView::setIndexWidget). Placing an entry cell binds it: it shows the entry,
// its button ticks the entry and its text is editable. A cell without an entry is left as
// the owner set it up. The entry is named by its list and index, so appending to the list
// never leaves the cell pointing at freed memory; reload the cells after changing the list.
class AuswahleintragView : public QWidget {
    Q_OBJECT
  public:
    explicit AuswahleintragView(QWidget* eltern = nullptr);

    // Sets the entry shown (none: liste null); does not refresh the cell.
    void setAuswahleintrag(QList<Auswahleintrag>* liste, qsizetype index);
    // The entry shown, or none (also when its index has left the list).
    Auswahleintrag* auswahleintrag() const;

    QToolButton* auswahl() const;
    QLineEdit* textField() const;

    // Sets a cell without an entry up as the row that adds an entry: an add button, an
    // empty read-only text. The owner connects auswahl() to its action.
    void alsNeuzeile();

    // Shows the entry's text and tick image; without an entry nothing happens.
    void aktualisieren();
    // Binds an entry cell (refresh, own tick action, editable text); run when the cell is
    // placed into a row, callable by owners that reuse a cell in place.
    void viewDidMoveToSuperview();

  public Q_SLOTS:
    // Inverts the entry's tick.
    void aktionAuswahl();

  protected:
    bool event(QEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    // Editing ended: the text goes to the entry that was being edited.
    void textShouldEndEditing();

    QToolButton* auswahl_ = nullptr;
    QLineEdit* textField_ = nullptr;
    QList<Auswahleintrag>* liste_ = nullptr;
    qsizetype index_ = -1;
    // The entry an edit began on, so that a cell given another entry meanwhile does not
    // move the typed text there.
    QList<Auswahleintrag>* bearbeitetListe_ = nullptr;
    qsizetype bearbeitetIndex_ = -1;
    Abbauschutz abbauschutz_{this};
};
