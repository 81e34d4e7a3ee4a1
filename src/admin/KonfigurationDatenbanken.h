#pragma once

#include <QPointer>
#include <memory>
#include <optional>
#include <utility>

#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Stammdatenliste.h"
#include "views/DetailansichtProtokoll.h"
#include "views/Textbausteinauswahl.h"

#include "platform/widgets/Popover.h"

// The common form of the master-data list pages: the list editor used as a page, with the
// new-entry row, editable and deletable rows, the word search and the link indicator. A list
// page fills the editor from one table of the active configuration and writes the rows back
// into that very table object when it is left. The material catalogue page builds on it.
class KonfigurationDatenbanken : public Textbausteinauswahl, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    // liste: the table the page edits; none for a page that fills the editor itself.
    explicit KonfigurationDatenbanken(std::optional<Stammdatenliste> liste,
                                      QWidget* eltern = nullptr);

    void aktualisieren() override;
    void uebernehmen() override;
    bool respondsToSelector(Bearbeitungsbefehl befehl) const override {
        return Textbausteinauswahl::respondsToSelector(befehl);
    }
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl) override {
        Textbausteinauswahl::bearbeitungsbefehl(befehl);
    }

    void aktionVerknuepftMit();
    Popover* popoverInfo() const { return info_; }

  protected:
    // The link group of the page's data.
    virtual const Datenmodell::Applikationsliste& anbindung() const;
    void verknuepfungZeigen();
    // Remembers what a refresh filled from; gefuellt() tells whether the page may write back
    // into the active configuration now: it was filled since its last write-back, from this
    // configuration, and the object read is still the configuration's (a join or leave of a
    // link group meanwhile gives it another one).
    void gefuelltAus(const std::shared_ptr<const void>& objekt);
    bool zurueckschreiben(const std::shared_ptr<const void>& objekt);
    // A write-back while the page is shown: the refresh that follows before the page is hidden
    // (the one after a save) may refresh the rows where they stand, with an open cell editor
    // and what is typed into it. nachSichern() tells it once; hiding the page forgets it.
    void sichtbarUebernommen() { sichtbarUebernommen_ = isVisible(); }
    bool nachSichern() { return std::exchange(sichtbarUebernommen_, false); }
    void hideEvent(QHideEvent* ereignis) override;

  private:
    std::optional<Stammdatenliste> liste_;
    bool gefuellt_ = false;
    bool sichtbarUebernommen_ = false;
    std::shared_ptr<const void> gelesen_;
    std::weak_ptr<Applikationskonfiguration> konfiguration_;
    QPointer<Popover> info_;
};
