/*
 * Finds a table's selected rows and passes typed bytes to and from the system clipboard, holding
 * no state of its own.
 */
#include "views/Zwischenablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <memory>

namespace zwischenablage {

QList<int> selektierteZeilen(const QAbstractItemView* tabelle) {
    QList<int> zeilen;
    if (!tabelle || !tabelle->selectionModel()) return zeilen;
    // Each selected cell brings its row along, so three cells of one row must still count once.
    for (const QModelIndex& i : tabelle->selectionModel()->selectedIndexes())
        if (!zeilen.contains(i.row())) zeilen.append(i.row());
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
}

void setzen(const QString& typ, const QByteArray& daten) {
    auto mime = std::make_unique<QMimeData>();
    mime->setData(typ, daten);
    // The clipboard takes ownership of the object, hence release().
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

std::optional<QByteArray> lesen(const QString& typ) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // A missing type gives nullopt, which stays distinct from data of that type that is empty.
    if (!mime || !mime->hasFormat(typ)) return std::nullopt;
    return mime->data(typ);
}

bool hatTyp(const QString& typ) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasFormat(typ);
}

}  // namespace zwischenablage
