#pragma once

#include <QAbstractListModel>
#include <functional>

// A one-column list of texts. The texts come from a function of the row and are asked for
// only where a view shows rows, so a list of thousands costs what the screen holds. A refill
// changes the rows in place and adds or removes them only at the end: a view's current row
// and selection stay where the rows stay.
class Textlistenmodell : public QAbstractListModel {
    Q_OBJECT
  public:
    using Texte = std::function<QString(int zeile)>;

    explicit Textlistenmodell(QObject* eltern = nullptr);

    // The list now holds anzahl rows with the given texts, changed in place.
    void setTexte(int anzahl, Texte texte);
    // A list anew: no row stays current or selected.
    void ersetzen(int anzahl, Texte texte);
    // The text of the row changed.
    void zeileGeaendert(int zeile);
    QString text(int zeile) const;

    int rowCount(const QModelIndex& eltern = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rolle) const override;

  private:
    int anzahl_ = 0;
    Texte texte_;
};
