#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "model/Zeilenspeicher.h"

// The configuration's material catalogue: named groups of article rows (each row the
// column texts of a material-group table file). The two lists always have the same
// length: group name i belongs to group i. Linked configurations share one object; a
// copy is deep (own groups and rows).
class DatenmodellMaterial {
  public:
    // Compact: a catalogue may hold 100,000 articles.
    using Gruppe = Zeilenspeicher;

    // The reset state: one group without rows, named "Standard".
    DatenmodellMaterial();
    // No groups and no names.
    static DatenmodellMaterial initOhneInhalt();

    void reset();

    QList<Gruppe>& materialauswahl() { return materialauswahl_; }
    const QList<Gruppe>& materialauswahl() const { return materialauswahl_; }
    void setMaterialauswahl(const QList<Gruppe>& materialauswahl) {
        materialauswahl_ = materialauswahl;
    }
    QStringList& materialauswahlGruppen() { return materialauswahlGruppen_; }
    const QStringList& materialauswahlGruppen() const { return materialauswahlGruppen_; }
    void setMaterialauswahlGruppen(const QStringList& gruppen) {
        materialauswahlGruppen_ = gruppen;
    }

  private:
    struct OhneInhalt {};
    explicit DatenmodellMaterial(OhneInhalt) {}

    QList<Gruppe> materialauswahl_;
    QStringList materialauswahlGruppen_;
};
