#pragma once

#include <QAbstractTableModel>

class Archivliste;

// The archive page's table over its list (one column): a row's title as its text, the
// subtitle and the state image's name in roles of their own, the state image as its icon;
// group rows set in bold.
class ArchivTabellenmodell : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int UntertitelRolle = Qt::UserRole + 1;
    static constexpr int BildRolle = Qt::UserRole + 2;
    static constexpr int GruppenRolle = Qt::UserRole + 3;

    explicit ArchivTabellenmodell(Archivliste& liste, QObject* eltern = nullptr);

    // The list's rows are rebuilt and shown anew.
    void neuLaden();
    // No rows until the next neuLaden().
    void leeren();
    // The rows' texts changed in place (a renamed PDF).
    void zeilenGeaendert();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    Archivliste& liste_;
};
