#pragma once

#include "admin/AdministrationAnbindungen.h"
#include "files/Anbindungsart.h"

// A link page of one kind of shared master data: its group, join question, hand-over of the
// shared object and rows come from Anbindungsart. The nine pages differ only in their kind.
class AdministrationAnbindungsart : public AdministrationAnbindungen {
    Q_OBJECT
  public:
    AdministrationAnbindungsart(Anbindungsart::Art art, const QString& titel,
                                QWidget* eltern = nullptr);
    Anbindungsart::Art art() const { return art_; }

  protected:
    Datenmodell::Applikationsliste datenmodellApplikationen() const override;
    Datenmodell::Applikationsliste& datenmodellAnbindungen() const override;
    Anbindungsgruppe::Haken haken() const override;

  private:
    Anbindungsart::Art art_;
};
