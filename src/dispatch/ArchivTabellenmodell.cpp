/*
 * Puts the archive list behind Qt's model interface, so that a view can show its rows without a
 * second copy of them. Questions about a row go straight to the list, to which the model holds
 * only a reference. neuLaden() and leeren() wrap the change of the rows in a model reset, while
 * zeilenGeaendert() reports new texts in rows that stay. Rows changed outside these calls would
 * leave the view working with outdated indexes.
 */
#include "dispatch/ArchivTabellenmodell.h"

#include <QFont>
#include <QHash>
#include <QIcon>

#include "exchange/Archivliste.h"

namespace {

// The few state images, loaded once rather than for every row drawn.
QIcon symbol(const QString& bild) {
    static QHash<QString, QIcon> geladen;
    auto it = geladen.constFind(bild);
    // An image is built at its first use and kept until the program ends, one entry per image
    // name.
    if (it == geladen.constEnd())
        it = geladen.insert(bild, QIcon(QStringLiteral(":/images/") + bild));
    return *it;
}

}  // namespace

// The list is held by reference and must outlive the model.
ArchivTabellenmodell::ArchivTabellenmodell(Archivliste& liste, QObject* eltern)
    : QAbstractTableModel(eltern), liste_(liste) {}

void ArchivTabellenmodell::neuLaden() {
    beginResetModel();
    liste_.zeilenAufbauen();
    endResetModel();
}

void ArchivTabellenmodell::leeren() {
    beginResetModel();
    liste_.zeilenVerwerfen();
    endResetModel();
}

void ArchivTabellenmodell::zeilenGeaendert() {
    // An empty list has no last row to name, so nothing is sent. With five rows the range runs
    // from row 0 to row 4.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

int ArchivTabellenmodell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : liste_.zeilenanzahl();
}

int ArchivTabellenmodell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant ArchivTabellenmodell::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto zelle = liste_.zelle(index.row());
    if (!zelle) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return zelle->titel;
        case UntertitelRolle:
            return zelle->untertitel;
        case BildRolle:
            return zelle->bild;
        case GruppenRolle:
            return liste_.istGruppenzeile(index.row());
        case Qt::DecorationRole:
            if (zelle->bild.isEmpty()) return {};
            return symbol(zelle->bild);
        case Qt::FontRole:
            if (liste_.istGruppenzeile(index.row())) {
                static const QFont fett = [] {
                    QFont f;
                    f.setBold(true);
                    return f;
                }();
                return fett;
            }
            return {};
        default:
            return {};
    }
}
