#pragma once

#include <QAbstractListModel>
#include <QString>
#include <memory>
#include <vector>

#include "store/Berichtauswahlliste.h"

class DatenmodellApplikation;
class Stundenbericht;

// The rows of one list of the report-selection page, in display order. A row belongs to one
// report and shows its title text, which the user edits in place; geaendert tells that the
// title was edited since the row was made. A refill keeps the rows of the reports it still
// holds, by identity: their edited titles, and what views keep of them (selection, current
// row, an open editor) through moves rather than a reset. Sorting compares keys taken once
// per report, never texts.
class Berichtauswahlmodell : public QAbstractListModel {
    Q_OBJECT
  public:
    using Bericht = std::shared_ptr<Stundenbericht>;

    enum Rolle { GeaendertRolle = Qt::UserRole + 1 };

    struct Zeile {
        Bericht bericht;
        QString text;
        Berichtauswahlliste::Schluessel schluessel;
        bool geaendert = false;
    };

    // A new row for the report: its title text and its sort key.
    static Zeile zeile(const DatenmodellApplikation& modell, Bericht bericht,
                       const QCollator& ordnung);

    explicit Berichtauswahlmodell(QObject* eltern = nullptr);

    int rowCount(const QModelIndex& eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rolle) const override;
    // The title (Qt::EditRole): a changed text marks the row; GeaendertRolle sets the mark.
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int size() const { return int(zeilen_.size()); }
    const Zeile& at(int zeile) const { return zeilen_.at(size_t(zeile)); }
    // The row of this very report, -1 when none.
    int zeileVon(const Stundenbericht* bericht) const;

    // The given rows take the place of the present ones, sorted by sortierung. A row whose
    // report is already listed stays that row: it keeps an edited title and its mark, and
    // takes the new key; the others go, the new ones come.
    void setZeilen(std::vector<Zeile> zeilen, int sortierung);
    // Sorts by date (1) or by title (any other value); rows move, none is made anew.
    void sortieren(int sortierung);
    void entfernen(int zeile);

  private:
    std::vector<Zeile> zeilen_;
};
