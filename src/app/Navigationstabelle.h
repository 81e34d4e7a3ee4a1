#pragma once

#include <QList>
#include <QTableWidget>

class NavigationEintragView;

// The one-column table of navigation rows: each row shows its row view at the view's own
// height; header rows cannot be selected. Choosing a row reports it and deselects it at once,
// so choosing the same row again reports it again.
class Navigationstabelle : public QTableWidget {
    Q_OBJECT
  public:
    explicit Navigationstabelle(QWidget* eltern = nullptr);
    // Replaces the rows (the table takes the views).
    void setZeilen(const QList<NavigationEintragView*>& zeilen);
    NavigationEintragView* zeile(int i) const;
    // The background colour of the list (also behind the count badges).
    static QColor hintergrundfarbe();

  Q_SIGNALS:
    void zeileGewaehlt(int zeile);
};
