#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

// One row of a navigation list as a view of its own: a white label, an optional group image
// (a row with an image is a group header and cannot be selected), the navigation path it
// stands for (`stag`) and a selection marker at its right edge. The lists themselves draw
// their rows in this layout with Navigationsdelegat, without a view per row.
class NavigationEintragView : public QWidget {
    Q_OBJECT
  public:
    NavigationEintragView(const QRect& rahmen, const QString& beschriftung, const QString& tag,
                          const QPixmap& symbol, QWidget* eltern = nullptr);
    // Label and path the same text, no image.
    NavigationEintragView(const QRect& rahmen, const QString& beschriftung,
                          QWidget* eltern = nullptr);
    // Label and path, no image.
    NavigationEintragView(const QRect& rahmen, const QString& beschriftung, const QString& tag,
                          QWidget* eltern = nullptr);
    // Label and image; the path is the label.
    NavigationEintragView(const QRect& rahmen, const QString& beschriftung, const QPixmap& symbol,
                          QWidget* eltern = nullptr);

    bool selektierbar() const { return selektierbar_; }
    void setSelektierbar(bool s) { selektierbar_ = s; }
    QLabel* beschriftung() const { return beschriftung_; }
    QLabel* symbol() const { return symbol_; }
    QLabel* auswahl() const { return auswahl_; }
    QString stag() const { return stag_; }
    // The path names the row too (objektname).
    void setStag(const QString& stag);
    bool auswahlAktiv() const { return auswahlAktiv_; }
    void setAuswahlAktiv(bool aktiv);

    // The row's object name for a navigation path: "navigation" and the path's words, each
    // begun with a capital, umlauts spelt out ("Datenbanken/Ausgeführte Arbeiten" gives
    // navigationDatenbankenAusgefuehrteArbeiten, "     Berichtauswahl"
    // navigationBerichtauswahl).
    static QString objektname(const QString& pfad);

    // The group image of a name, 30 x 30 (desktop theme, else a built-in fallback).
    static QPixmap symbolbild(const QString& name);
    // The selection marker, 16 x 16.
    static QPixmap auswahlbild();

  protected:
    void resizeEvent(QResizeEvent* ereignis) override;

  private:
    void anordnen();

    bool selektierbar_ = true;
    QLabel* beschriftung_ = nullptr;
    QLabel* symbol_ = nullptr;
    QString stag_;
    bool auswahlAktiv_ = false;
    QLabel* auswahl_ = nullptr;
};
