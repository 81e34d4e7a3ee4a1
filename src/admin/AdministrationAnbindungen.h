#pragma once

#include <QWidget>
#include <memory>

#include "store/Anbindungsgruppe.h"
#include "store/Datenmodell.h"
#include "views/DetailansichtProtokoll.h"

class Applikationskonfiguration;
class QLabel;
class QVBoxLayout;
class Zeilenlistenansicht;
class Zeilenlistenmodell;

// The base of the administration tab's link pages: a table of the configurations, one row
// each with a check button that shows whether the configuration belongs to the page's link
// group. A click joins or leaves at once (Anbindungsgruppe); nothing waits for uebernehmen.
// The table is a list model with a tick per row (no widget per row): a click on a row's tick or
// Space on the current row joins or leaves. Tab takes the page's own fields first, then the
// table, and past it back to the page's first field (Seitenende): the rows are fixed, so there
// is no new row to start.
// Subclasses name the group and, for shared data, the question and the hand-over of objects.
class AdministrationAnbindungen : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    AdministrationAnbindungen(const QString& titel, const QString& hinweis,
                              QWidget* eltern = nullptr);

    void aktualisieren() override;
    void uebernehmen() override {}

    // The tick of a row was clicked.
    void aktionAuswahl(int zeile);
    // The configuration of the row, or none.
    std::shared_ptr<Applikationskonfiguration> applikationskonfigurationZuZeile(int zeile) const;

    Zeilenlistenansicht* auswahl() const { return auswahl_; }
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
    // The page's own fields with a Tab stop (not the table), in Tab order: they come before
    // the table.
    QList<QWidget*> seitenfelder() const;

    QVBoxLayout* layout_ = nullptr;
    Zeilenlistenansicht* auswahl_ = nullptr;
    Zeilenlistenmodell* zeilen_ = nullptr;
    Datenmodell::Applikationsliste applikationen_;
    // The configurations the rows were made for: the same ones are shown again in place.
    Datenmodell::Applikationsliste gezeigt_;
};
