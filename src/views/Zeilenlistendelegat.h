#pragma once

#include <QStyledItemDelegate>

class Zeilenlistenansicht;

// The editor of a row of a Zeilenlistenansicht: a single-line field over the row's text,
// which goes into the row when the edit is committed. Return commits at once (not after the
// event loop's next turn, so nothing can come between the key and the row's new text); Tab
// commits and moves the focus on as Tab on the list does.
class Zeilenlistendelegat : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit Zeilenlistendelegat(Zeilenlistenansicht* ansicht);

    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modell,
                      const QModelIndex& index) const override;

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    Zeilenlistenansicht* ansicht_;
};
