#pragma once

#include <QTableView>
#include <functional>

#include "views/Zeilenziehtabelle.h"

class Zeilenlistenmodell;

// The view of a one-column list (Zeilenlistenmodell): whole rows, one selected at a time, no
// headers. Editing is the view's own: typing on a row, F2, a double click or a click on the
// selected row opens that row's editor with its whole text selected; Return commits, Escape
// reverts, and the editor is committed and closed when the current row moves, so a key never
// reaches a row the user left. Space ticks the current row; a click on a row's tick ticks
// that row. The list is one Tab stop: Tab in an editor commits it and moves on as Tab on the
// list does. Below the rows an optional new-entry widget, made anew whenever the rows are.
class Zeilenlistenansicht : public Zeilenziehtabelle<QTableView> {
    Q_OBJECT
  public:
    // mimeTyp: the drag type of rows moved within this very list; empty: no dragging.
    explicit Zeilenlistenansicht(QWidget* eltern = nullptr, const QString& mimeTyp = {});

    void setModel(QAbstractItemModel* modell) override;
    void scrollTo(const QModelIndex& index, ScrollHint hinweis = EnsureVisible) override;
    Zeilenlistenmodell* zeilen() const { return zeilen_; }

    // The widget of the new-entry row (below the rows), made without a parent.
    void setNeuzeile(std::function<QWidget*()> erzeugen);
    // The editor's object name, so that tests and the page find it.
    void setEditorname(const QString& name) { editorname_ = name; }
    const QString& editorname() const { return editorname_; }

    int rowCount() const;
    int currentRow() const;
    // The widget in a row: the new-entry widget, or the editor open on the row; else none.
    QWidget* cellWidget(int zeile) const;
    // Where a row's tick is drawn, in the viewport's coordinates.
    QRect hakenRechteck(int zeile) const;
    // Whether the focus is the list or lies in it (its editor, the new-entry widget).
    bool hatFokus() const;
    // Commits an open editor into its row and closes it: before the page writes back, the
    // rows change or another list is shown.
    void bearbeitungBeenden();
    // Opens the row's editor (the row made current and selected).
    void bearbeiten(int zeile);
    // Tab or Shift+Tab from the list, as Qt moves the focus (the page's rule included).
    void tab(bool vor);

    QStringList mimeTypes() const;

  public Q_SLOTS:
    void reset() override;

  protected:
    bool edit(const QModelIndex& index, EditTrigger ausloeser, QEvent* ereignis) override;
    void keyboardSearch(const QString& suche) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void ziehdatenFuellen(QMimeData& daten) const override;

  private:
    void neuzeileSetzen();

    Zeilenlistenmodell* zeilen_ = nullptr;
    std::function<QWidget*()> neuzeile_;
    QString editorname_;
};
