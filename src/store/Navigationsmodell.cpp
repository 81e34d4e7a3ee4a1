/*
 * Keeps a flat list of navigation rows for a view, along with a marker list of the same length and
 * the index of one highlighted row. setZeilen replaces all three inside one model reset, so the
 * view never sees rows and markers that do not match. Afterwards the two setters change single
 * rows and report just the role concerned, while data() and flags() answer from this state by row
 * number.
 */
#include "store/Navigationsmodell.h"

#include <QSize>

Navigationsmodell::Navigationsmodell(QObject* eltern) : QAbstractListModel(eltern) {}

void Navigationsmodell::setZeilen(QList<Navigationseintraege::Zeile> zeilen) {
    beginResetModel();
    zeilen_ = std::move(zeilen);
    auswahlAktiv_ = QList<bool>(zeilen_.size(), false);
    hervorgehoben_ = -1;
    endResetModel();
}

bool Navigationsmodell::auswahlAktiv(int zeile) const { return auswahlAktiv_.value(zeile, false); }

void Navigationsmodell::setAuswahlAktiv(int zeile, bool aktiv) {
    // An unchanged value returns early too, so the view gets no needless repaint.
    if (zeile < 0 || zeile >= auswahlAktiv_.size() || auswahlAktiv_.at(zeile) == aktiv) return;
    auswahlAktiv_[zeile] = aktiv;
    Q_EMIT dataChanged(index(zeile), index(zeile), {AuswahlAktivRolle});
}

void Navigationsmodell::setHervorgehoben(int zeile) {
    // A row outside the list counts as -1, which clears the highlight.
    if (zeile < 0 || zeile >= zeilen_.size()) zeile = -1;
    if (zeile == hervorgehoben_) return;
    // The member changes before the signals, because a view may call data() while it handles them.
    // Going from row 2 to row 5 reports 2, then 5; going from 2 to -1 reports 2 alone.
    const int vorher = std::exchange(hervorgehoben_, zeile);
    for (const int z : {vorher, zeile})
        if (z >= 0) Q_EMIT dataChanged(index(z), index(z), {HervorgehobenRolle});
}

int Navigationsmodell::rowCount(const QModelIndex& eltern) const {
    // A valid parent is itself a row, and rows of a flat list have no children.
    return eltern.isValid() ? 0 : int(zeilen_.size());
}

QVariant Navigationsmodell::data(const QModelIndex& index, int rolle) const {
    if (!index.isValid() || index.row() >= zeilen_.size()) return {};
    const Navigationseintraege::Zeile& z = zeilen_.at(index.row());
    switch (rolle) {
        case BeschriftungRolle:
            return z.beschriftung;
        case PfadRolle:
            return z.pfad;
        case SymbolRolle:
            return z.symbol;
        case AuswahlAktivRolle:
            return auswahlAktiv_.value(index.row(), false);
        case HervorgehobenRolle:
            return index.row() == hervorgehoben_;
        case Qt::SizeHintRole:
            return QSize(100, z.hoehe);
        default:
            return {};
    }
}

Qt::ItemFlags Navigationsmodell::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= zeilen_.size()) return Qt::NoItemFlags;
    // A header takes neither a click nor the arrow keys, so it never becomes the current row
    // while another page is shown.
    return zeilen_.at(index.row()).kopf() ? Qt::NoItemFlags
                                          : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
