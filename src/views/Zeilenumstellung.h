#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QModelIndex>
#include <algorithm>
#include <functional>

// A list model whose rows a page puts into a new order, or shows more of, in one step (the
// sort and the dropped search of a refresh) instead of a reset. The view's open editor keeps
// its caret, selection and undo history and goes with its row, as do the current row, the
// selection and the rows' heights, wherever the rows stand afterwards: a reset would close
// the editor, and the keys typed next would reach no row, or another one.
template <typename Basis>
class Zeilenumstellung : public Basis {
  public:
    using Basis::Basis;

    // umstellen changes the rows. It is given the rows that something of the view stands on
    // (ascending, each once) and answers, for each of them in that order, the row it stands
    // at afterwards (-1: gone).
    void zeilenUmstellen(const std::function<QList<int>(const QList<int>& zeilen)>& umstellen) {
        Q_EMIT this->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Only now: the views and the selection hold their rows as persistent indexes from the
        // signal on.
        const QModelIndexList alt = this->persistentIndexList();
        QList<int> zeilen;
        zeilen.reserve(alt.size());
        for (const QModelIndex& i : alt) zeilen.append(i.row());
        std::sort(zeilen.begin(), zeilen.end());
        zeilen.erase(std::unique(zeilen.begin(), zeilen.end()), zeilen.end());
        const QList<int> neu = umstellen(zeilen);
        QModelIndexList neueIndizes;
        neueIndizes.reserve(alt.size());
        for (const QModelIndex& i : alt) {
            const auto stelle = std::lower_bound(zeilen.cbegin(), zeilen.cend(), i.row());
            const int zeile = neu.value(stelle - zeilen.cbegin(), -1);
            neueIndizes.append(zeile >= 0 && zeile < this->rowCount(i.parent())
                                   ? this->index(zeile, i.column(), i.parent())
                                   : QModelIndex());
        }
        this->changePersistentIndexList(alt, neueIndizes);
        Q_EMIT this->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
};
