#pragma once

#include <QAbstractListModel>
#include <QList>

#include "store/Navigationseintraege.h"

// The rows of a navigation list for a view and its delegate: header rows (with a group image,
// never chosen) and entry rows, each with its height, the selection marker of the settings
// page and the one row drawn in the highlight colour. The rows have no display text, so that
// typed letters choose nothing; the label is the BeschriftungRolle.
class Navigationsmodell : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Rolle {
        BeschriftungRolle = Qt::UserRole + 1,
        PfadRolle,
        SymbolRolle,
        AuswahlAktivRolle,
        HervorgehobenRolle,
    };

    explicit Navigationsmodell(QObject* eltern = nullptr);

    // Replaces the rows; no marker is set and no row highlighted.
    void setZeilen(QList<Navigationseintraege::Zeile> zeilen);
    const QList<Navigationseintraege::Zeile>& zeilen() const { return zeilen_; }
    bool auswahlAktiv(int zeile) const;
    void setAuswahlAktiv(int zeile, bool aktiv);
    // The row drawn in the highlight colour (-1: none).
    void setHervorgehoben(int zeile);
    int hervorgehoben() const { return hervorgehoben_; }

    int rowCount(const QModelIndex& eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rolle) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    QList<Navigationseintraege::Zeile> zeilen_;
    QList<bool> auswahlAktiv_;
    int hervorgehoben_ = -1;
};
