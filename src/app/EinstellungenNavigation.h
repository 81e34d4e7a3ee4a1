#pragma once

#include <QList>
#include <QWidget>

#include "store/Navigationseintraege.h"
#include "views/DetailansichtProtokoll.h"

class Navigationstabelle;
class QCheckBox;

// The navigation settings page: one row with a selection marker per optional navigation
// entry (clicking a row toggles it) and the five switches of the direct-configuration panel.
// Leaving the page writes the mask and the switches back. Tab past the list, the page's last
// field, goes back to the first switch (Seitenende): the rows are fixed, so there is no new
// row to start.
class EinstellungenNavigation : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    explicit EinstellungenNavigation(QWidget* eltern = nullptr);
    void aktualisieren() override;
    void uebernehmen() override;
    // The bit of a row's path, 0 for none.
    static quint32 enumZuNavigationseintrag(const Navigationseintraege::Zeile& zeile);

    Navigationstabelle* auswahl() const { return auswahl_; }
    // The rows, in display order, and whether a row's marker is set.
    const QList<Navigationseintraege::Zeile>& navigationseintraege() const;
    bool auswahlAktiv(int zeile) const;

  protected:
    bool focusNextPrevChild(bool vor) override;

  private:
    QCheckBox* direktkonfigurationGesamt_ = nullptr;
    QCheckBox* direktkonfigurationDatum_ = nullptr;
    QCheckBox* direktkonfigurationBerichtnummer_ = nullptr;
    QCheckBox* direktkonfigurationUebernahmeBerichtnummer_ = nullptr;
    QCheckBox* direktkonfigurationBerichtnummerformat_ = nullptr;
    Navigationstabelle* auswahl_ = nullptr;
    bool gefuellt_ = false;
};
