#pragma once

#include <QAbstractListModel>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "views/Zeilenumstellung.h"

// The rows of a one-column list read straight from the page's own list: a text per row, and
// a tick when the page gives one. Below the rows an optional new-entry row that shows nothing
// and takes no edit (the page puts its button there). Nothing is copied: a reload only tells
// the view that the list changed.
class Zeilenlistenmodell : public Zeilenumstellung<QAbstractListModel> {
    Q_OBJECT
  public:
    // How the rows are reached. setzeText empty: the text is not editable; haken empty: the
    // rows have no tick; setzeHaken empty: the tick is shown only.
    struct Zugriff {
        std::function<int()> anzahl;
        std::function<QString(int zeile)> text;
        std::function<void(int zeile, const QString& text)> setzeText;
        std::function<bool(int zeile)> haken;
        std::function<void(int zeile, bool an)> setzeHaken;
    };

    Zeilenlistenmodell(Zugriff zugriff, bool neuzeile, QObject* eltern = nullptr);

    // The rows of the list, without the new-entry row.
    int anzahl() const;
    bool istNeuzeile(const QModelIndex& index) const;
    // The list changed as a whole (other list, rows added, removed or moved).
    void neuLaden();
    // umstellen put the rows into a new order: the row now at i stood at folge[i]. The view's
    // open editor, current row and selection go with their rows (see Zeilenumstellung).
    void umordnen(const std::vector<qsizetype>& folge, const std::function<void()>& umstellen);
    // Whether the rows' texts or ticks differ from those the view was last told of (always
    // before the first reload).
    bool geaendert() const;
    // A row's text or tick changed from outside the view.
    void zeilenGeaendert(int von, int bis);
    // The title of the list's one column (for a shown header).
    void setUeberschrift(const QString& text) { ueberschrift_ = text; }
    // The drag type of rows moved within the list's view; empty: the rows are not dragged.
    // The view starts a drag only from rows that say they may be dragged, and takes one in
    // only when the model offers the move and names the drag's type.
    void setZiehtyp(const QString& typ) { ziehtyp_ = typ; }

    int rowCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;

  private:
    bool istZeile(const QModelIndex& index) const;
    // Each row's text and tick (-1: none) as the list holds them now.
    QList<std::pair<QString, int>> stand() const;

    Zugriff zugriff_;
    bool neuzeile_;
    QString ueberschrift_;
    QString ziehtyp_;
    std::optional<QList<std::pair<QString, int>>> gezeigt_;
};
