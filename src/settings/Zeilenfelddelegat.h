#pragma once

#include <QMap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

class QKeyEvent;
class QTableWidget;

// The delegate of a one-column table whose rows are fields (text fields, buttons): a row's
// field is its editor, made by the page, and editors are open on the rows in view only, so
// that a list of thousands costs what the screen holds. An editor behaves as a field of its
// own: keys, Tab and the focus reach it as any widget, and it writes what is typed itself, so
// the delegate leaves the table's model alone. The field with the focus stays open while its
// row is out of view, so that nothing typed in it is lost. Text typed while the table itself
// or a control of a row that takes no text (a tick) has the keys goes into the text of that
// row (else the current row, else the first), whatever the first key. The table holds rows
// without items.
class Zeilenfelddelegat : public QStyledItemDelegate {
    Q_OBJECT
  public:
    // The field of a row, made without a parent (the table places it).
    using Erzeugen = std::function<QWidget*(int zeile)>;
    // Shows another row in a field made before.
    using Fuellen = std::function<void(QWidget* feld, int zeile)>;

    // With fuellen the fields of rows that leave the view are kept, as many as the view holds,
    // and given to rows that come into view: scrolling then makes no fields. Only for fields
    // that keep nothing of their row but what fuellen sets.
    Zeilenfelddelegat(QTableWidget* tabelle, Erzeugen erzeugen, Fuellen fuellen = {});

    // The table now holds zeilen rows, all fields anew. A field with the focus loses it first,
    // which ends its edit while the rows are still those it began on.
    void neuLaden(int zeilen);
    // The row's field, opened and its row scrolled into view when needed; none past the rows.
    QWidget* feld(int zeile);
    // The rows whose fields are open, in row order: a page that changes what its rows show
    // updates these, the others take it when they open.
    QList<int> offeneZeilen() const;
    // The row whose field is or holds the widget; -1 for none.
    int zeile(const QWidget* widget) const;
    // Tab (vor) or Shift+Tab from the window's focus widget among the rows: to the next Tab stop
    // in row order, from the table itself to the first row's, from the first row's back to the
    // table; past the last row's last Tab stop, or Tab from ende (a field that ends the list as
    // its last one does), runs dahinter. Returns false when the focus is neither the table nor
    // in a row, or Shift+Tab leaves the table.
    bool tab(bool vor, const std::function<void()>& dahinter, const QWidget* ende = nullptr);

    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modell,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    // Opens the fields of the rows in view and closes those of the rows out of view.
    void abgleichen();
    // Puts the open rows' focusable widgets into the focus chain in row order.
    void ordnen();
    void oeffnen(int zeile);
    void schliessen(int zeile);
    // The field of the row when it is open.
    QWidget* offen(int zeile) const;
    // The Tab stops of the row's field, in Tab order.
    QList<QWidget*> tabstopps(int zeile);
    bool hatFokus(const QWidget* feld) const;
    // Scrolls the row into view and gives its Tab stop the focus.
    void fokussieren(QWidget* ziel, int zeile, Qt::FocusReason grund);
    // A key that reached the table: typed text goes into a row's text (see above). False
    // when it is no text or no row takes it.
    bool textInDieZeile(const QKeyEvent& taste);

    QTableWidget* tabelle_;
    Erzeugen erzeugen_;
    Fuellen fuellen_;
    QMap<int, QPointer<QWidget>> offen_;
    // Closed fields kept for rows to come (with fuellen), hidden; at most vorratGrenze_.
    mutable QList<QPointer<QWidget>> vorrat_;
    qsizetype vorratGrenze_ = 0;
    // A key handed to a row's text is under way.
    bool weiterreichen_ = false;
};
