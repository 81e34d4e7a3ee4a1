#pragma once

#include <QPersistentModelIndex>
#include <QTableView>
#include <functional>
#include <vector>

#include "views/Zeilenziehtabelle.h"

class QKeyEvent;
class Zeilenlistenmodell;

// The view of a one-column list (Zeilenlistenmodell): whole rows, one selected at a time, no
// headers. Editing is the view's own: typing on a row, F2, a double click or a click on the
// selected row opens that row's editor with its whole text selected; Return commits, Escape
// reverts, and the editor is committed and closed when the current row moves, so a key never
// reaches a row the user left. Space ticks the current row; a click on a row's tick ticks
// that row. The list is one Tab stop: Tab in an editor commits it and moves on as Tab on the
// list does. Below the rows an optional new-entry widget, made anew whenever the rows are.
// Typing, F2, Space, Return or a double click on the new-entry row starts a new entry with
// what is typed; Escape in a new entry's editor while it is still empty drops it again.
// Home and End go to the first and last row. After a row is removed the row that took its
// place is current (at the end the one before), and no editor opens by itself; after a drop
// the moved row is.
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
    // Puts an open editor's text into its row; the editor stays open with its caret where it
    // was (a save takes what is typed there, and the keys after it go on in the row).
    // Neither puts it anywhere when the list's rows changed under the view (a reload read
    // them anew): the row at the editor's place may be another one now.
    void offenenEditorUebernehmen();
    // Reloads the rows when the list's texts or ticks differ from those shown, closing an
    // open editor (its text already taken); rows that stay the same keep an open editor.
    // andereZeilen: the list shows other rows now (another field's or list's), reloaded even
    // where their texts are the same, with no row current, from the first row on.
    void zeilenNeuLaden(bool andereZeilen = false);
    // The page put its rows into a new order (umstellen): the row now at i stood at folge[i].
    // An open editor keeps its caret, selection and undo history and goes with its row, as do
    // the current row and the selection; that row is scrolled into view.
    void zeilenUmordnen(const std::vector<qsizetype>& folge,
                        const std::function<void()>& umstellen);
    // Opens the row's editor (the row made current and selected).
    void bearbeiten(int zeile);
    // Tab or Shift+Tab from the list, as Qt moves the focus (the page's rule included).
    void tab(bool vor);

    // The page's answers: append one empty entry to its list (the rows reloaded), and remove
    // the entry of a row (the rows reloaded).
    std::function<void()> anfuegen;
    std::function<void(int zeile)> entfernen;
    // Starts a new entry: appended by the page, its editor open, and the key that started it
    // (if any) typed into the editor. False when the page added none.
    bool eintragBeginnen(QKeyEvent* taste = nullptr);
    // Removes the entry of the row through the page; the row that takes its place, or at the
    // end the one before, becomes current and selected, with no editor open.
    void zeileEntfernen(int zeile);

  public Q_SLOTS:
    void reset() override;

  protected Q_SLOTS:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hinweis) override;

  protected:
    bool edit(const QModelIndex& index, EditTrigger ausloeser, QEvent* ereignis) override;
    QModelIndex moveCursor(CursorAction aktion, Qt::KeyboardModifiers modifikatoren) override;
    void keyboardSearch(const QString& suche) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void dropEvent(QDropEvent* ereignis) override;
    void ziehdatenFuellen(QMimeData& daten) const override;

  private:
    // Whether the list's rows are still those the view shows.
    bool zeilenWieGezeigt() const;
    // The editor open on a row (not the new-entry widget), if any.
    QWidget* offenerEditor() const;
    void neuzeileSetzen();
    void aktuelleZeileSetzen(int zeile);

    Zeilenlistenmodell* zeilen_ = nullptr;
    std::function<QWidget*()> neuzeile_;
    QString editorname_;
    // The entry begun on the new-entry row while its first editor is open.
    QPersistentModelIndex neuerEintrag_;
};
