#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// The rounded count badge over the report-selection row: a pill of one colour with the number
// in it, as wide as the number needs, drawn only while it has a number.
class BadgeIconView : public QWidget {
    Q_OBJECT
  public:
    BadgeIconView(const QColor& farbe, const QColor& schriftfarbe, const QColor& hintergrundfarbe,
                  QWidget* eltern = nullptr);
    // Shows the count (0: empty, nothing drawn) and sizes the badge to it.
    void setN(qint32 n);
    // A smaller badge (14 high, a smaller figure) for a row too narrow for the full ones beside
    // its word; keeps the count.
    void setKompakt(bool kompakt);
    bool kompakt() const { return kompakt_; }
    static constexpr int kHoehe = 18;
    static constexpr int kHoeheKompakt = 14;
    QLabel* label() const { return label_; }
    qint32 bMitte() const { return bMitte_; }
    // The straight middle part for a fitted label width: w - 15.3 cut towards zero, at least 0.
    static qint32 berechneBMitte(double labelbreite);

  protected:
    void paintEvent(QPaintEvent* ereignis) override;

  private:
    QColor farbe_;
    QColor hintergrundfarbe_;
    QLabel* label_ = nullptr;
    qint32 bMitte_ = 0;
    bool kompakt_ = false;

    void groesseAnpassen();
};
