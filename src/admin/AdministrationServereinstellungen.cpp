/*
 * Keeps an accounts table and the data store in step. aktualisieren() hands the table a copy of
 * the stored accounts, the table reports changes through geaendert, and the handler then writes
 * the whole list back. Editing commands go straight on to the table.
 */
#include "admin/AdministrationServereinstellungen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "dispatch/Kontentabelle.h"
#include "dispatch/Verbindungsschutzanzeige.h"
#include "platform/widgets/Seitentitel.h"
#include "store/Datenmodell.h"

AdministrationServereinstellungen::AdministrationServereinstellungen(QWidget* eltern)
    : QWidget(eltern) {
    auto* layout = new QVBoxLayout(this);
    auto* titel = Seitentitel::erzeugen(QStringLiteral("Servereinstellungen"), this);
    layout->addWidget(titel);
    layout->addWidget(new QLabel(
        QStringLiteral("ftp-Zugänge der Mitarbeiter für die Archivzusammenfassung:"), this));
    // Above the table, which ends the page's Tab order.
    verbindungsschutz_ = new Verbindungsschutzanzeige(this);
    verbindungsschutz_->setObjectName(QStringLiteral("verbindungsschutzKonto"));
    layout->addWidget(verbindungsschutz_);
    tabelle_ = new Kontentabelle(this);
    layout->addWidget(tabelle_, 1);
    verbindungsschutz_->folgen(tabelle_);
    connect(tabelle_, &Kontentabelle::geaendert, this, [this] {
        // The table may have no list; the stored accounts are then left alone instead of being
        // replaced by nothing.
        if (const auto konten = tabelle_->konten())
            Datenmodell::datenmodell().setMitarbeiterauswahlFTP(*konten);
    });
}

void AdministrationServereinstellungen::aktualisieren() {
    // The table works on its own list, so edits reach the store only through the geaendert
    // handler.
    tabelle_->setKonten(
        std::make_shared<QList<QStringList>>(Datenmodell::datenmodell().mitarbeiterauswahlFTP()));
    verbindungsschutz_->aktualisieren();
}

void AdministrationServereinstellungen::aktionMitarbeiterFTPNeu() { tabelle_->kontoNeu(); }

bool AdministrationServereinstellungen::respondsToSelector(Bearbeitungsbefehl befehl) const {
    return tabelle_->respondsToSelector(befehl);
}

void AdministrationServereinstellungen::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    tabelle_->bearbeitungsbefehl(befehl);
}
