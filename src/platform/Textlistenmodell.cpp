/*
 * Serves a view from a row count and a text function, which are replaced together so that no row
 * is asked of a function not meant for it.
 */
#include "platform/Textlistenmodell.h"

Textlistenmodell::Textlistenmodell(QObject* eltern) : QAbstractListModel(eltern) {}

void Textlistenmodell::setTexte(int anzahl, Texte texte) {
    anzahl = std::max(0, anzahl);
    const int vorher = anzahl_;
    if (anzahl < vorher) {
        // Count and function change between begin and end, as the model protocol demands: going
        // from 5 rows to 3 removes rows 3 to 4.
        beginRemoveRows(QModelIndex(), anzahl, vorher - 1);
        anzahl_ = anzahl;
        texte_ = std::move(texte);
        endRemoveRows();
    } else if (anzahl > vorher) {
        beginInsertRows(QModelIndex(), vorher, anzahl - 1);
        anzahl_ = anzahl;
        texte_ = std::move(texte);
        endInsertRows();
    } else {
        texte_ = std::move(texte);
    }
    // Only rows present before and after need this signal; inserted ones are read by the view
    // anyway.
    const int bleibend = std::min(vorher, anzahl);
    if (bleibend > 0) Q_EMIT dataChanged(index(0), index(bleibend - 1), {Qt::DisplayRole});
}

void Textlistenmodell::ersetzen(int anzahl, Texte texte) {
    beginResetModel();
    anzahl_ = std::max(0, anzahl);
    texte_ = std::move(texte);
    endResetModel();
}

void Textlistenmodell::zeileGeaendert(int zeile) {
    if (zeile >= 0 && zeile < anzahl_) Q_EMIT dataChanged(index(zeile), index(zeile));
}

QString Textlistenmodell::text(int zeile) const {
    // An empty std::function would throw when called, so it counts as no text.
    return zeile >= 0 && zeile < anzahl_ && texte_ ? texte_(zeile) : QString();
}

int Textlistenmodell::rowCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : anzahl_;
}

QVariant Textlistenmodell::data(const QModelIndex& index, int rolle) const {
    if (!index.isValid() || (rolle != Qt::DisplayRole && rolle != Qt::EditRole)) return {};
    return text(index.row());
}
