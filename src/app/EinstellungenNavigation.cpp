/*
 * Lets the user choose which direct-configuration options and which navigation entries the active
 * configuration shows. The page works on a copy: aktualisieren() fills the check boxes and the
 * table from the active model, clicks change only these widgets, and uebernehmen() writes them
 * back. A flag ties the two together, so each write needs a fill before it. The table holds both
 * the rows and their on/off states, and the row index links one to the other.
 */
#include "app/EinstellungenNavigation.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/Navigationstabelle.h"
#include "platform/widgets/Seitenende.h"
#include "platform/widgets/Seitentitel.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Navigationseintraege.h"
#include "store/Navigationsmodell.h"
#include "store/RessourcenManager.h"

EinstellungenNavigation::EinstellungenNavigation(QWidget* eltern) : QWidget(eltern) {
    setObjectName(QStringLiteral("einstellungenNavigationController"));
    auto* layout = new QVBoxLayout(this);
    auto* titel = Seitentitel::erzeugen(QStringLiteral("Navigation"), this);
    layout->addWidget(titel);

    auto* panel = new QGroupBox(QStringLiteral("Direktkonfiguration"), this);
    auto* panellayout = new QVBoxLayout(panel);
    // Makes a check box, names it and appends it to the panel, so the order of the calls below is
    // the order on screen. The text is read as UTF-8 because of its umlauts.
    const auto box = [panel, panellayout](const char* name, const char* text) {
        auto* b = new QCheckBox(QString::fromUtf8(text), panel);
        b->setObjectName(QString::fromLatin1(name));
        panellayout->addWidget(b);
        return b;
    };
    direktkonfigurationGesamt_ = box("direktkonfigurationGesamt", "Direktkonfiguration anzeigen");
    direktkonfigurationDatum_ = box("direktkonfigurationDatum", "Datum beim Import");
    direktkonfigurationBerichtnummer_ = box("direktkonfigurationBerichtnummer", "Berichtnummer");
    direktkonfigurationUebernahmeBerichtnummer_ = box("direktkonfigurationUebernahmeBerichtnummer",
                                                      "Übernahme der Berichtnummer beim Import");
    direktkonfigurationBerichtnummerformat_ =
        box("direktkonfigurationBerichtnummerformat", "Formatvorlage der Berichtnummer");
    layout->addWidget(panel);

    auto* hinweis =
        new QLabel(QStringLiteral("Angezeigte Einträge der Navigation (Klick schaltet um):"), this);
    layout->addWidget(hinweis);
    auswahl_ = new Navigationstabelle(this);
    auswahl_->setObjectName(QStringLiteral("auswahl"));
    auswahl_->setMinimumWidth(320);
    auswahl_->setUmschaltliste(true);
    layout->addWidget(auswahl_, 1);
    // A click flips the row's state in the table's model only; the configuration sees it at the
    // next uebernehmen(). An index outside the rows is ignored.
    connect(auswahl_, &Navigationstabelle::zeileGewaehlt, this, [this](int zeile) {
        if (zeile < 0 || zeile >= navigationseintraege().size()) return;
        auswahl_->modell()->setAuswahlAktiv(zeile, !auswahlAktiv(zeile));
    });
}

// The page-end handling gets the Tab key first; Qt's own focus order applies only when that
// returns false.
bool EinstellungenNavigation::focusNextPrevChild(bool vor) {
    return Seitenende::tab(this, vor) || QWidget::focusNextPrevChild(vor);
}

// The bit comes from the row's path, not from its position in the list. A result of 0 means the
// row has no bit, and aktualisieren() then leaves its state alone.
quint32 EinstellungenNavigation::enumZuNavigationseintrag(
    const Navigationseintraege::Zeile& zeile) {
    return Navigationseintraege::bitZuPfad(zeile.pfad);
}

const QList<Navigationseintraege::Zeile>& EinstellungenNavigation::navigationseintraege() const {
    return auswahl_->zeilen();
}

bool EinstellungenNavigation::auswahlAktiv(int zeile) const {
    return auswahl_->modell()->auswahlAktiv(zeile);
}

// Without an active model the widgets and the fill flag stay as they are.
void EinstellungenNavigation::aktualisieren() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    direktkonfigurationGesamt_->setChecked(modell->direktkonfigurationGesamt());
    direktkonfigurationDatum_->setChecked(modell->direktkonfigurationDatum());
    direktkonfigurationBerichtnummer_->setChecked(modell->direktkonfigurationBerichtnummer());
    direktkonfigurationUebernahmeBerichtnummer_->setChecked(
        modell->direktkonfigurationUebernahmeBerichtnummer());
    direktkonfigurationBerichtnummerformat_->setChecked(
        modell->direktkonfigurationBerichtnummerformat());
    const quint32 maske = static_cast<quint32>(modell->navigationseintraege());
    const auto zeilen = Navigationseintraege::einstellungsliste(
        [](const QString& id) { return RessourcenManager::man()->textZuIdentifizierer(id); });
    // The rows must be in place before the loop, since it sets the states by index into this same
    // list.
    auswahl_->setZeilen(zeilen);
    // A row is on when its bit is set in the mask: with mask 6, a row of bit 4 is on and a row of
    // bit 1 is off.
    for (int i = 0; i < zeilen.size(); ++i)
        if (const quint32 bit = enumZuNavigationseintrag(zeilen.at(i)))
            auswahl_->modell()->setAuswahlAktiv(i, maske & bit);
    gefuellt_ = true;
}

void EinstellungenNavigation::uebernehmen() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    // Only what this page showed is written back.
    if (!modell || !gefuellt_) return;
    // Cleared before the first setter, so a second call writes nothing until aktualisieren() has
    // filled the page again.
    gefuellt_ = false;
    modell->setDirektkonfigurationGesamt(direktkonfigurationGesamt_->checkState() == Qt::Checked);
    modell->setDirektkonfigurationDatum(direktkonfigurationDatum_->checkState() == Qt::Checked);
    modell->setDirektkonfigurationBerichtnummer(direktkonfigurationBerichtnummer_->checkState() ==
                                                Qt::Checked);
    modell->setDirektkonfigurationUebernahmeBerichtnummer(
        direktkonfigurationUebernahmeBerichtnummer_->checkState() == Qt::Checked);
    modell->setDirektkonfigurationBerichtnummerformat(
        direktkonfigurationBerichtnummerformat_->checkState() == Qt::Checked);
    // Each state is paired with its path, so the mask is built without regard to row numbers.
    QList<std::pair<QString, bool>> zeilen;
    for (int i = 0; i < navigationseintraege().size(); ++i)
        zeilen.append({navigationseintraege().at(i).pfad, auswahlAktiv(i)});
    // The model's mask is read afresh here, not kept from the time the page was filled.
    modell->setNavigationseintraege(
        Navigationseintraege::maskeUebernehmen(modell->navigationseintraege(), zeilen));
}
