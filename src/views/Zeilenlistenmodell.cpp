/*
 * Serves the rows of a list owned by the page to Qt's views, asking the hooks in zugriff_ for
 * count, text and tick whenever they are needed. The one copy kept is gezeigt_, a snapshot taken
 * by stand(): neuLaden() creates it, edits, reorderings and reported row changes renew it, and
 * geaendert() compares it with the list as it is now. The page changes its list first and then
 * calls neuLaden() or zeilenGeaendert(); a reordering runs inside umordnen() instead.
 */
#include "views/Zeilenlistenmodell.h"

Zeilenlistenmodell::Zeilenlistenmodell(Zugriff zugriff, bool neuzeile, QObject* eltern)
    : Zeilenumstellung<QAbstractListModel>(eltern),
      zugriff_(std::move(zugriff)),
      neuzeile_(neuzeile) {}

int Zeilenlistenmodell::anzahl() const { return zugriff_.anzahl ? zugriff_.anzahl() : 0; }

// The count is asked anew, so an index whose row has since dropped off the end of the list is
// refused, as is the new-entry row at anzahl().
bool Zeilenlistenmodell::istZeile(const QModelIndex& index) const {
    return index.isValid() && index.model() == this && index.row() < anzahl();
}

bool Zeilenlistenmodell::istNeuzeile(const QModelIndex& index) const {
    return neuzeile_ && index.isValid() && index.model() == this && index.row() == anzahl();
}

void Zeilenlistenmodell::neuLaden() {
    beginResetModel();
    // Taken before endResetModel(), so that whatever answers the reset already finds geaendert()
    // false.
    gezeigt_ = stand();
    endResetModel();
}

void Zeilenlistenmodell::umordnen(const std::vector<qsizetype>& folge,
                                  const std::function<void()>& umstellen) {
    zeilenUmstellen([&](const QList<int>& zeilen) {
        umstellen();
        // folge gives the old row for each new place, but the views need the new place for each
        // old row, so it is inverted: folge {2, 0, 1} gives wohin {1, 2, 0}. folge must hold each
        // of 0 to size - 1 exactly once.
        std::vector<int> wohin(folge.size());
        for (size_t i = 0; i < folge.size(); ++i) wohin[size_t(folge[i])] = int(i);
        QList<int> nachher;
        nachher.reserve(zeilen.size());
        // The new-entry row below the rows stays where it is.
        for (const int z : zeilen) nachher.append(size_t(z) < wohin.size() ? wohin[size_t(z)] : z);
        return nachher;
    });
    // Without a first neuLaden() there is no snapshot and none is made here, so geaendert() stays
    // true until then.
    if (gezeigt_) gezeigt_ = stand();
}

bool Zeilenlistenmodell::geaendert() const { return !gezeigt_ || *gezeigt_ != stand(); }

QList<std::pair<QString, int>> Zeilenlistenmodell::stand() const {
    QList<std::pair<QString, int>> zeilen;
    const int n = anzahl();
    zeilen.reserve(n);
    for (int i = 0; i < n; ++i)
        zeilen.append({zugriff_.text ? zugriff_.text(i) : QString(),
                       zugriff_.haken ? int(zugriff_.haken(i)) : -1});
    return zeilen;
}

void Zeilenlistenmodell::zeilenGeaendert(int von, int bis) {
    // The snapshot covers the whole list, so it is renewed even when the range is empty and no
    // signal follows.
    if (gezeigt_) gezeigt_ = stand();
    if (von > bis || rowCount() == 0) return;
    // With four rows, -1 to 9 is reported as 0 to 3.
    Q_EMIT dataChanged(index(qMax(0, von)), index(qMin(rowCount() - 1, bis)));
}

int Zeilenlistenmodell::rowCount(const QModelIndex& eltern) const {
    if (eltern.isValid()) return 0;
    return anzahl() + (neuzeile_ ? 1 : 0);
}

QVariant Zeilenlistenmodell::data(const QModelIndex& index, int rolle) const {
    if (!istZeile(index)) return {};
    switch (rolle) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::ToolTipRole:
            return zugriff_.text(index.row());
        case Qt::CheckStateRole:
            if (!zugriff_.haken) return {};
            return zugriff_.haken(index.row()) ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
    }
}

bool Zeilenlistenmodell::setData(const QModelIndex& index, const QVariant& wert, int rolle) {
    if (!istZeile(index)) return false;
    const int zeile = index.row();
    if (rolle == Qt::EditRole && zugriff_.setzeText) {
        zugriff_.setzeText(zeile, wert.toString());
    } else if (rolle == Qt::CheckStateRole && zugriff_.setzeHaken) {
        zugriff_.setzeHaken(zeile, wert.toInt() == Qt::Checked);
    } else {
        return false;
    }
    // The view made this edit itself, so geaendert() must not report it afterwards.
    if (gezeigt_) gezeigt_ = stand();
    // The hook may have changed the list (a configuration gone): only a row still there.
    if (zeile < rowCount()) Q_EMIT dataChanged(this->index(zeile), this->index(zeile));
    return true;
}

Qt::ItemFlags Zeilenlistenmodell::flags(const QModelIndex& index) const {
    const bool ziehen = !ziehtyp_.isEmpty();
    // Rows are dropped between rows (the list itself takes the drop), never onto one.
    if (!index.isValid()) return ziehen ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    // The new-entry row can be selected but neither dragged nor edited, whatever the hooks allow.
    if (istNeuzeile(index)) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!istZeile(index)) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (ziehen) f |= Qt::ItemIsDragEnabled;
    if (zugriff_.setzeText) f |= Qt::ItemIsEditable;
    if (zugriff_.haken && zugriff_.setzeHaken) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant Zeilenlistenmodell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const {
    if (richtung == Qt::Horizontal && abschnitt == 0 && rolle == Qt::DisplayRole)
        return ueberschrift_;
    return QAbstractListModel::headerData(abschnitt, richtung, rolle);
}

Qt::DropActions Zeilenlistenmodell::supportedDragActions() const {
    // An empty ziehtyp_ switches dragging off here, in supportedDropActions(), in mimeTypes() and
    // in flags(); the four must agree.
    return ziehtyp_.isEmpty() ? Qt::IgnoreAction : Qt::MoveAction;
}

Qt::DropActions Zeilenlistenmodell::supportedDropActions() const {
    return ziehtyp_.isEmpty() ? Qt::IgnoreAction : Qt::MoveAction;
}

QStringList Zeilenlistenmodell::mimeTypes() const {
    return ziehtyp_.isEmpty() ? QStringList{} : QStringList{ziehtyp_};
}
