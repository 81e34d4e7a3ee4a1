#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

// What the four master-data list pages (executed work, free-text material, employees,
// travel allowances) read and write: the table of the configuration model, the stored search
// text, the heading, the column captions and the link group. The pages differ only in this.
class Stammdatenliste {
  public:
    enum class Art { Arbeiten, MaterialFreitext, Mitarbeiter, Fahrtpauschalen };

    explicit Stammdatenliste(Art art) : art_(art) {}
    Art art() const { return art_; }

    // The navigation path of the page.
    QString pfad() const;
    // The model's table object itself (linked configurations hold the same one).
    std::shared_ptr<DatenmodellApplikation::Zeilenliste> tabelle(
        const DatenmodellApplikation& modell) const;
    QString suchtext(const DatenmodellApplikation& modell) const;
    void setSuchtext(DatenmodellApplikation& modell, const QString& text) const;
    // The heading as reports print it, or the variant's text.
    QString ueberschrift(const DatenmodellApplikation& modell) const;
    // The column captions; "%@" takes the currency symbol. None for one-text tables.
    QStringList spaltennamen(const DatenmodellApplikation& modell, const QString& waehrung) const;
    const Datenmodell::Applikationsliste& anbindung(const Datenmodell& dm) const;

  private:
    Art art_;
};
