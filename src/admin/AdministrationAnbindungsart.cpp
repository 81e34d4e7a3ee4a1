/*
 * Supplies the base page's rows, group and hooks by handing the stored kind to Anbindungsart each
 * time the base asks.
 */
#include "admin/AdministrationAnbindungsart.h"

AdministrationAnbindungsart::AdministrationAnbindungsart(Anbindungsart::Art art,
                                                         const QString& titel, QWidget* eltern)
    : AdministrationAnbindungen(
          titel,
          QStringLiteral("Die ausgewählten Applikationskonfigurationen verwenden gemeinsame Daten. "
                         "Eine hinzukommende Konfiguration übernimmt die Daten der ersten."),
          eltern),
      art_(art) {}

Datenmodell::Applikationsliste AdministrationAnbindungsart::datenmodellApplikationen() const {
    return Anbindungsart::zeilen(art_, Datenmodell::datenmodell().applikationen());
}

Datenmodell::Applikationsliste& AdministrationAnbindungsart::datenmodellAnbindungen() const {
    return Anbindungsart::gruppe(art_, Datenmodell::datenmodell());
}

// After a change of membership the base discards the affected configurations' open pages only if
// anwahl or abwahl is set here.
Anbindungsgruppe::Haken AdministrationAnbindungsart::haken() const {
    return Anbindungsart::haken(art_);
}
