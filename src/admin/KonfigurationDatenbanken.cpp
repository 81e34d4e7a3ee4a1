#include "admin/KonfigurationDatenbanken.h"

#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/widgets/Infopopover.h"
#include "store/Applikationskonfiguration.h"
#include "store/Verknuepfungshinweis.h"
#include "views/Feldinhalt.h"

KonfigurationDatenbanken::KonfigurationDatenbanken(std::optional<Stammdatenliste> liste,
                                                   QWidget* eltern)
    : Textbausteinauswahl(eltern), liste_(liste) {
    setEditierbar(true);
    setLoeschbar(true);
    verknuepftMit()->setText(QStringLiteral("Verknüpft mit …"));
    verknuepftMit()->setIcon(QIcon::fromTheme(QStringLiteral("emblem-shared")));
    connect(verknuepftMit(), &QPushButton::clicked, this,
            &KonfigurationDatenbanken::aktionVerknuepftMit);
}

const Datenmodell::Applikationsliste& KonfigurationDatenbanken::anbindung() const {
    Datenmodell& dm = Datenmodell::datenmodell();
    return liste_ ? liste_->anbindung(dm) : dm.anbindungenMaterial();
}

void KonfigurationDatenbanken::aktualisieren() {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto modell = dm.aktivesModell();
    if (!liste_ || !modell) return;
    const auto tabelle = liste_->tabelle(*modell);
    const QList<Zeilenliste> zeilen{tabelle ? *tabelle : DatenmodellApplikation::Zeilenliste()};
    const QStringList spalten = liste_->spaltennamen(*modell, dm.getCurrency());
    const QString suchtext = liste_->suchtext(*modell);
    // The refresh after a save finds what the page wrote back: its rows are sorted and the
    // search dropped where they stand, so that an open cell editor goes with its row, caret,
    // undo history and the keys typed meanwhile.
    const bool unveraendert = nachSichern() && gruppen() == QStringList{QString()} &&
                              spaltennamen() == spalten && suche()->text() == suchtext &&
                              zeilenZumZurueckschreiben() == zeilen;
    if (unveraendert) {
        aktualisierenOhneNeufuellung();
    } else {
        setGruppen({});
        setSpaltennamen(spalten);
        setAuswahl(zeilen);
        Feldinhalt::setzen(suche(), suchtext);
        Textbausteinauswahl::aktualisieren();
    }
    ueberschrift()->setText(liste_->ueberschrift(*modell));
    verknuepfungZeigen();
    gefuelltAus(tabelle);
}

void KonfigurationDatenbanken::uebernehmen() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!liste_ || !modell) return;
    const auto tabelle = liste_->tabelle(*modell);
    if (!tabelle || !zurueckschreiben(tabelle)) return;
    sichtbarUebernommen();
    // The editor stays open: a save refreshes the page, and the keys typed after Ctrl+S
    // belong in the cell.
    offenenEditorUebernehmen();
    // In place: every configuration of the link group holds this list.
    *tabelle = zeilenZumZurueckschreiben().value(0);
    liste_->setSuchtext(*modell, suche()->text());
}

void KonfigurationDatenbanken::gefuelltAus(const std::shared_ptr<const void>& objekt) {
    gelesen_ = objekt;
    konfiguration_ = Datenmodell::datenmodell().aktiveApplikation();
    gefuellt_ = bool(objekt);
}

bool KonfigurationDatenbanken::zurueckschreiben(const std::shared_ptr<const void>& objekt) {
    const bool erlaubt = gefuellt_ && objekt == gelesen_ &&
                         konfiguration_.lock() == Datenmodell::datenmodell().aktiveApplikation();
    gefuellt_ = false;
    gelesen_.reset();
    return erlaubt;
}

void KonfigurationDatenbanken::hideEvent(QHideEvent* ereignis) {
    Textbausteinauswahl::hideEvent(ereignis);
    // Minimising the window hides nothing of the page itself.
    if (!ereignis->spontaneous()) sichtbarUebernommen_ = false;
}

void KonfigurationDatenbanken::verknuepfungZeigen() {
    verknuepftMit()->setVisible(Verknuepfungshinweis::sichtbar(
        anbindung(), Datenmodell::datenmodell().aktiveApplikation()));
}

void KonfigurationDatenbanken::aktionVerknuepftMit() {
    if (info_) info_->close();
    info_ = Infopopover::zeigen(Verknuepfungshinweis::text(anbindung()), verknuepftMit(),
                                QSize(300, 250), 1, true, this);
}
