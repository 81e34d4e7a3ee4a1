#pragma once

#include <QWidget>
#include <memory>

#include "store/Anbindungsgruppe.h"
#include "store/Datenmodell.h"
#include "views/DetailansichtProtokoll.h"

class Applikationskonfiguration;
class AuswahleintragView;
class QLabel;
class QTableWidget;
class QVBoxLayout;
class Zeilenfelddelegat;

// The base of the administration tab's link pages: a table of the configurations, one row
// each with a check button that shows whether the configuration belongs to the page's link
// group. A click joins or leaves at once (Anbindungsgruppe); nothing waits for uebernehmen.
// Tab past the page's last field goes back to its first one (Seitenende): the rows are fixed,
// so there is no new row to start. A row's cell is the editor of its row, open on the rows in
// view only (Zeilenfelddelegat): Tab walks the rows' buttons in row order and scrolls.
// Subclasses name the group and, for shared data, the question and the hand-over of objects.
class AdministrationAnbindungen : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    AdministrationAnbindungen(const QString& titel, const QString& hinweis,
                              QWidget* eltern = nullptr);

    void aktualisieren() override;
    void uebernehmen() override {}

    // The check button of a row was clicked (sender: the button).
    void aktionAuswahl(QWidget* sender);
    // The configuration of the row that holds the view, or none.
    std::shared_ptr<Applikationskonfiguration> applikationskonfigurationZuZeile(
        const QWidget* view) const;

    QTableWidget* auswahl() const { return auswahl_; }
    const Datenmodell::Applikationsliste& applikationen() const { return applikationen_; }

  protected:
    // The configurations shown, a list of their own; all of the data store's by default.
    virtual Datenmodell::Applikationsliste datenmodellApplikationen() const;
    // The data store's own list of the page's group.
    virtual Datenmodell::Applikationsliste& datenmodellAnbindungen() const = 0;
    // What joining and leaving do besides the membership; nothing by default.
    virtual Anbindungsgruppe::Haken haken() const { return {}; }

    bool focusNextPrevChild(bool vor) override;

    // Where subclasses add their controls below the table.
    QVBoxLayout* seitenlayout() const { return layout_; }
    // Shows the rows again with the group's membership.
    void tabelleNeuLaden();

  private:
    // The cell of a row, made when the row comes into view.
    QWidget* zelle(int zeile);
    // Shows the row's configuration and membership in its cell.
    void zelleZeigen(AuswahleintragView& zelle, int zeile,
                     const Datenmodell::Applikationsliste& gruppe) const;
    // The page's own fields with a Tab stop (not the rows), in Tab order: they come before
    // the rows.
    QList<QWidget*> seitenfelder() const;
    // Gives the first row's button the focus; false when it takes none.
    bool ersteZeile();

    QVBoxLayout* layout_ = nullptr;
    QTableWidget* auswahl_ = nullptr;
    Zeilenfelddelegat* zellen_ = nullptr;
    Datenmodell::Applikationsliste applikationen_;
    // The configurations the rows were made for: the same ones refill their cells in place.
    Datenmodell::Applikationsliste gezeigt_;
};
