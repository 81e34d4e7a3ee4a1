#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <optional>

class QAbstractItemView;
class QTextEdit;

// The rows of a report-selection list, all drawn by this one delegate over the list's model
// (no widget per row): a row shows its title `eintrag` (several lines, each elided to the
// row's width, the whole title as tool tip) and its button `auswahl`. A click on the button
// asks for the row's action (auswahl); a click on the title edits it in place, with the
// caret where the click was, in a text field named "eintrag" that exists only while the
// title is edited. What is typed reaches the model at once and marks the row. In the title,
// Return ends the editing (Shift+Return breaks the line), Escape ends it with the title and
// mark it had when the editing began, the menu key acts as the row's button, and Tab leaves
// the list. Switching to a menu or another window does not end the editing.
class BerichtauswahleintragView : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit BerichtauswahleintragView(QAbstractItemView* liste);

    // The height of the row: its title's lines, at least the button.
    int hoehe(const QModelIndex& zeile) const;
    // The lines a row draws of its title: every line, an empty one too, each cut with an
    // ellipsis only where it is wider than breite.
    static QStringList titelzeilen(const QString& titel, const QFontMetrics& schrift, int breite);
    // Where the title and the button lie in a row drawn in zeile.
    QRect eintragRechteck(const QRect& zeile) const;
    QRect auswahlRechteck(const QRect& zeile) const;
    // Selects the row and edits its title; with a point of the list's viewport inside the
    // title, the caret goes there.
    void bearbeiten(const QModelIndex& zeile, std::optional<QPoint> klick = std::nullopt);
    // The title being edited now, or none.
    QTextEdit* eintrag() const { return bearbeitung_.feld; }
    // Ends all reactions to the editor's events: the list is being destroyed.
    void abbauen() { abbau_ = true; }

    void paint(QPainter* maler, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modell,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* ereignis, QAbstractItemModel* modell,
                     const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* ereignis, QAbstractItemView* liste,
                   const QStyleOptionViewItem& option, const QModelIndex& index) override;

  Q_SIGNALS:
    // The row's button was clicked, or the menu key pressed in its title.
    void auswahl(const QModelIndex& zeile);
    // Return, Escape or Tab ended the editing of the row's title.
    void bearbeitungBeendet(const QModelIndex& zeile);

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    QSize knopfgroesse() const;
    int hoehe(const QString& titel, const QFontMetrics& schrift) const;
    void knopfMalen(QPainter* maler, const QStyleOptionViewItem& option, const QRect& rechteck,
                    bool gedrueckt) const;
    // Leaves the editing; the model keeps what was typed.
    void beenden(QTextEdit* feld, bool zuruecksetzen);

    QAbstractItemView* liste_ = nullptr;
    // The row whose button is held down.
    QPersistentModelIndex gedrueckt_;
    // The editing under way, and what Escape puts back.
    struct Bearbeitung {
        QPointer<QTextEdit> feld;
        QPersistentModelIndex zeile;
        QString textVorher;
        bool geaendertVorher = false;
    };
    mutable Bearbeitung bearbeitung_;
    // The button's size and the font and style it was measured with.
    struct Knopf {
        QFont schrift;
        const QStyle* stil = nullptr;
        QSize groesse;
    };
    mutable Knopf knopf_;
    bool abbau_ = false;
};
