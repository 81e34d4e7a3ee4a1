#pragma once

#include <QTableWidget>
#include <functional>

// A table of the editor page (time entries or material lines): whole rows selected, rows
// moved by dragging within this very table. The page decides whether a drag may start,
// whether a drop is valid and performs it; the table only translates the pointer into
// "above row r" (a drop on a row has no r).
class Editortabelle : public QTableWidget {
    Q_OBJECT
  public:
    // mimeTyp: the table's own drag type; its payload is never read back.
    Editortabelle(const QString& mimeTyp, QWidget* eltern = nullptr);

    const QString& mimeTyp() const { return mimeTyp_; }

    // The page's answers: drag start for the selected rows (true: may start), validation
    // and drop above row r from a drag whose source is quelle.
    std::function<bool(const QList<int>& zeilen)> dragStart;
    std::function<bool(QObject* quelle, int r)> dropPruefen;
    std::function<bool(QObject* quelle, int r)> dropAusfuehren;

    QStringList mimeTypes() const override;
    // The selected rows in ascending order.
    QList<int> ausgewaehlteZeilen() const;

  protected:
    void startDrag(Qt::DropActions aktionen) override;
    void dragEnterEvent(QDragEnterEvent* ereignis) override;
    void dragMoveEvent(QDragMoveEvent* ereignis) override;
    void dropEvent(QDropEvent* ereignis) override;

  private:
    QString mimeTyp_;
};
