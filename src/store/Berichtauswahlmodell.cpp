/*
 * Holds the rows of a report list for Qt's views and keeps them through refills and sorts. New
 * rows come from zeile and go to setZeilen, which matches them to the present rows by report
 * pointer, removes what is gone and puts the rest in order; edits reach the rows through setData.
 * Rows enter, leave and move in zeilen_ only between the matching signals of QAbstractItemModel,
 * so that persistent indexes follow their rows.
 */
#include "store/Berichtauswahlmodell.h"

#include <QHash>
#include <algorithm>
#include <numeric>

#include "model/Stundenbericht.h"

Berichtauswahlmodell::Zeile Berichtauswahlmodell::zeile(const DatenmodellApplikation& modell,
                                                        Bericht bericht, const QCollator& ordnung) {
    QString text = Berichtauswahlliste::berichttitel(modell, *bericht);
    auto schluessel = Berichtauswahlliste::schluessel(*bericht, text, ordnung);
    return {std::move(bericht), std::move(text), std::move(schluessel), false};
}

Berichtauswahlmodell::Berichtauswahlmodell(QObject* eltern) : QAbstractListModel(eltern) {}

int Berichtauswahlmodell::rowCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : size();
}

QVariant Berichtauswahlmodell::data(const QModelIndex& index, int rolle) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const Zeile& z = at(index.row());
    switch (rolle) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return z.text;
        case GeaendertRolle:
            return z.geaendert;
        default:
            return {};
    }
}

bool Berichtauswahlmodell::setData(const QModelIndex& index, const QVariant& wert, int rolle) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
    Zeile& z = zeilen_[size_t(index.row())];
    if (rolle == Qt::EditRole) {
        const QString text = wert.toString();
        // An editor closed without a change must not mark the row as edited; true still tells the
        // view that the value was taken.
        if (text == z.text) return true;
        z.text = text;
        z.geaendert = true;
    } else if (rolle == GeaendertRolle) {
        if (z.geaendert == wert.toBool()) return true;
        z.geaendert = wert.toBool();
    } else {
        return false;
    }
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, GeaendertRolle});
    return true;
}

Qt::ItemFlags Berichtauswahlmodell::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

int Berichtauswahlmodell::zeileVon(const Stundenbericht* bericht) const {
    for (int r = 0; r < size(); ++r)
        if (zeilen_[size_t(r)].bericht.get() == bericht) return r;
    return -1;
}

void Berichtauswahlmodell::setZeilen(std::vector<Zeile> zeilen, int sortierung) {
    // Where each report stands among the new rows; a report listed twice has two rows.
    QHash<const Stundenbericht*, QList<size_t>> neu;
    neu.reserve(qsizetype(zeilen.size()));
    // Filled from the last index to the first, so that takeLast hands out a report's first row
    // before its second: a report at 1 and 4 gives the list 4, 1, and 1 is taken first.
    for (size_t i = zeilen.size(); i-- > 0;) neu[zeilen[i].bericht.get()].append(i);
    std::vector<bool> vergeben(zeilen.size(), false);

    // Rows whose report the new rows still hold take the new key and, unless edited, the new
    // text; the others leave, in blocks from the end.
    bool textGeaendert = false;
    std::vector<bool> bleibt(zeilen_.size(), false);
    for (size_t r = 0; r < zeilen_.size(); ++r) {
        const auto treffer = neu.find(zeilen_[r].bericht.get());
        if (treffer == neu.end() || treffer->isEmpty()) continue;
        const size_t i = treffer->takeLast();
        vergeben[i] = true;
        bleibt[r] = true;
        Zeile& z = zeilen_[r];
        // The key is replaced even when the title was edited, so an edited row is sorted by the
        // key that came with the new row, not by the text it shows.
        z.schluessel = std::move(zeilen[i].schluessel);
        if (!z.geaendert && z.text != zeilen[i].text) {
            z.text = std::move(zeilen[i].text);
            textGeaendert = true;
        }
    }
    // Going from the end leaves the indexes in bleibt valid for the rows not yet looked at. When
    // 1, 2 and 4 of the rows 0 to 4 have to go, 4 goes first, then 1 to 2 in one step.
    for (int r = size() - 1; r >= 0;) {
        if (bleibt[size_t(r)]) {
            --r;
            continue;
        }
        const int ende = r;
        while (r > 0 && !bleibt[size_t(r - 1)]) --r;
        beginRemoveRows(QModelIndex(), r, ende);
        zeilen_.erase(zeilen_.begin() + r, zeilen_.begin() + ende + 1);
        endRemoveRows();
        --r;
    }
    if (textGeaendert && size() > 0)
        Q_EMIT dataChanged(index(0), index(size() - 1), {Qt::DisplayRole, Qt::EditRole});

    std::vector<Zeile> hinzu;
    for (size_t i = 0; i < zeilen.size(); ++i)
        if (!vergeben[i]) hinzu.push_back(std::move(zeilen[i]));
    const auto vor = [sortierung](const Zeile& a, const Zeile& b) {
        return Berichtauswahlliste::kleiner(a.schluessel, b.schluessel, sortierung);
    };
    std::stable_sort(hinzu.begin(), hinzu.end(), vor);
    // While the rows that stay are in order, each new row goes straight to its place: the
    // views then only hear of rows coming, not of all rows moving.
    if (std::is_sorted(zeilen_.begin(), zeilen_.end(), vor)) {
        size_t quelle = 0;
        while (quelle < hinzu.size()) {
            // The insert below makes ort invalid, so the place is searched anew for each block.
            const auto ort = std::upper_bound(zeilen_.begin(), zeilen_.end(), hinzu[quelle], vor);
            const int zeile = int(ort - zeilen_.begin());
            // The new rows that come before the next row that stays go in as one block.
            size_t ende = quelle + 1;
            while (ende < hinzu.size() && (ort == zeilen_.end() || !vor(*ort, hinzu[ende]))) ++ende;
            beginInsertRows(QModelIndex(), zeile, zeile + int(ende - quelle) - 1);
            zeilen_.insert(ort, std::make_move_iterator(hinzu.begin() + qsizetype(quelle)),
                           std::make_move_iterator(hinzu.begin() + qsizetype(ende)));
            endInsertRows();
            quelle = ende;
        }
        return;
    }
    // The rows that stay are out of order, for example after a change of sortierung. The new rows
    // are appended and sortieren then moves all of them together.
    if (!hinzu.empty()) {
        beginInsertRows(QModelIndex(), size(), size() + int(hinzu.size()) - 1);
        zeilen_.insert(zeilen_.end(), std::make_move_iterator(hinzu.begin()),
                       std::make_move_iterator(hinzu.end()));
        endInsertRows();
    }
    sortieren(sortierung);
}

void Berichtauswahlmodell::sortieren(int sortierung) {
    std::vector<int> ordnung(zeilen_.size());
    std::iota(ordnung.begin(), ordnung.end(), 0);
    std::stable_sort(ordnung.begin(), ordnung.end(), [this, sortierung](int a, int b) {
        return Berichtauswahlliste::kleiner(zeilen_[size_t(a)].schluessel,
                                            zeilen_[size_t(b)].schluessel, sortierung);
    });
    // ordnung holds the numbers from 0 to n-1, so it is sorted only when no row has to move; the
    // views then hear nothing.
    if (std::is_sorted(ordnung.begin(), ordnung.end())) return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> neuePosition(ordnung.size());
    std::vector<Zeile> sortiert;
    sortiert.reserve(zeilen_.size());
    for (size_t i = 0; i < ordnung.size(); ++i) {
        // ordnung[i] is the old row that comes to place i, and neuePosition is the inverse:
        // ordnung 2, 0, 1 gives neuePosition 1, 2, 0.
        neuePosition[size_t(ordnung[i])] = int(i);
        sortiert.push_back(std::move(zeilen_[size_t(ordnung[i])]));
    }
    zeilen_ = std::move(sortiert);
    // The persistent indexes still carry the old row numbers here, which is what neuePosition
    // translates. They have to be changed before layoutChanged tells the views to look again.
    const QModelIndexList alt = persistentIndexList();
    QModelIndexList nachher;
    nachher.reserve(alt.size());
    for (const QModelIndex& i : alt) nachher.append(index(neuePosition[size_t(i.row())]));
    changePersistentIndexList(alt, nachher);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void Berichtauswahlmodell::entfernen(int zeile) {
    // A number outside the list, such as the -1 of zeileVon, is ignored.
    if (zeile < 0 || zeile >= size()) return;
    beginRemoveRows(QModelIndex(), zeile, zeile);
    zeilen_.erase(zeilen_.begin() + zeile);
    endRemoveRows();
}
