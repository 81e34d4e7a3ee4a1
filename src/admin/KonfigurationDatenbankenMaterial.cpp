#include "admin/KonfigurationDatenbankenMaterial.h"

#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

#include "admin/CSVImportController.h"
#include "files/Kategoriebezeichnung.h"
#include "files/UGLImport.h"
#include "model/DatenmodellMaterial.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Dateiauswahl.h"
#include "store/RessourcenManager.h"
#include "views/ApplikationBezeichnungAendern.h"
#include "views/Feldinhalt.h"
#include "views/Hauptmenue.h"

namespace {

const QString kStandard = QStringLiteral("Standard");

}  // namespace

KonfigurationDatenbankenMaterial::KonfigurationDatenbankenMaterial(QWidget* eltern)
    : KonfigurationDatenbanken(std::nullopt, eltern) {
    gruppenmenue_ = new QMenu(QStringLiteral("Kategorie"), this);
    gruppenmenue_->setObjectName(QStringLiteral("menueGruppe"));
    const auto eintrag = [this](const char* name, const QString& titel, auto aktion) {
        QAction* a = gruppenmenue_->addAction(titel);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, aktion);
        return a;
    };
    eintrag("aktionGruppeNeu", QStringLiteral("Neue Kategorie …"),
            &KonfigurationDatenbankenMaterial::aktionGruppeNeu);
    eintrag("aktionGruppeUmbenennen", QStringLiteral("Kategorie umbenennen …"),
            &KonfigurationDatenbankenMaterial::aktionGruppeUmbenennen);
    eintrag("aktionGruppeLoeschen", QStringLiteral("Kategorie löschen …"),
            &KonfigurationDatenbankenMaterial::aktionGruppeLoeschen);
    gruppenmenue_->addSeparator();
    menueUGLImport_ = eintrag("menueUGLImport", QStringLiteral("Import aus UGL-Datei …"),
                              &KonfigurationDatenbankenMaterial::aktionEintraegeImportierenAusUGL);
    menueCSVImport_ = eintrag("menueCSVImport", QStringLiteral("Import aus CSV-Datei …"),
                              &KonfigurationDatenbankenMaterial::aktionEintraegeImportierenAusCSV);
    menueGruppe_ = gruppenmenue_->menuAction();
}

KonfigurationDatenbankenMaterial::~KonfigurationDatenbankenMaterial() {
    Hauptmenue::entfernen(menueGruppe_);
}

const Datenmodell::Applikationsliste& KonfigurationDatenbankenMaterial::anbindung() const {
    return Datenmodell::datenmodell().anbindungenMaterial();
}

QMenuBar* KonfigurationDatenbankenMaterial::hauptmenue() const {
    return hauptmenue_ ? hauptmenue_.data() : Hauptmenue::leiste();
}

void KonfigurationDatenbankenMaterial::aktualisieren() {
    // Refreshed while rows are still being made and the user has added rows meanwhile (the
    // configuration menu's commands, the workspace filling its page anew): they go back into
    // the model as when the page is left, rather than going with the rows being dropped.
    if (fuelltMitNeuenZeilen()) uebernehmen();
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    const auto material = modell ? modell->material() : nullptr;
    if (!material) return;
    QStringList namen = material->materialauswahlGruppen();
    // A catalogue without categories shows the one every new catalogue has.
    if (namen.isEmpty()) namen.append(kStandard);
    QList<DatenmodellMaterial::Gruppe> katalog;
    for (qsizetype i = 0; i < namen.size(); ++i)
        katalog.append(material->materialauswahl().value(i));
    const QStringList spalten{modell->ueberschriftArtikelbezeichnungAusgabe(),
                              modell->ueberschriftArtikelnummerAusgabe(),
                              RessourcenManager::man()->textZuIdentifizierer(
                                  QStringLiteral("TextUeberschriftVerpackungseinheit")),
                              modell->ueberschriftEinzelpreisAusgabe(),
                              modell->ueberschriftGesamtpreisAusgabe(),
                              modell->ueberschriftSteuersatzAusgabe(),
                              QStringLiteral("Aufschlag [%]")};
    // The refresh after a save finds what the page wrote back: its rows are sorted and the
    // search dropped where they stand, so that an open cell editor goes with its row, caret,
    // undo history and the keys typed meanwhile. The rows are what the page last filled in
    // whole or wrote back, unchanged since: a catalogue still sharing those bytes is the same,
    // found without encoding every article.
    const bool unveraendert = nachSichern() && !fuellt() && !geaendert() && abgleich_ &&
                              gruppen() == namen && spaltennamen() == spalten &&
                              suche()->text() == modell->suchtextMaterial() &&
                              gruppe() == modell->materialauswahlGruppe() && katalog == *abgleich_;
    if (unveraendert) {
        aktualisierenOhneNeufuellung();
    } else {
        abgleich_ = katalog;
        setGruppen(namen);
        setSpaltennamen(spalten);
        Feldinhalt::setzen(suche(), modell->suchtextMaterial());
        // A large catalogue comes in slices; the page is written back only once it is all
        // shown.
        aktualisierenAus(katalog);
        setGruppe(modell->materialauswahlGruppe());
    }
    ueberschrift()->setText(modell->ueberschriftMaterialAusgabe());
    Hauptmenue::einfuegen(hauptmenue(), menueGruppe_);
    menueUGLImport_->setEnabled(true);
    menueCSVImport_->setEnabled(true);
    verknuepfungZeigen();
    gefuelltAus(material);
}

void KonfigurationDatenbankenMaterial::uebernehmen() {
    Hauptmenue::entfernen(menueGruppe_);
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    const auto material = modell ? modell->material() : nullptr;
    // Rows added during the fill ("Neu" and what was typed into it) go back with the whole
    // catalogue: the rest is made now.
    if (fuelltMitNeuenZeilen()) fuellungAbwarten();
    // Left before all rows were in, with nothing added: the page showed part of the catalogue,
    // which stays as it is.
    const bool ganz = !fuellt();
    fuellungAbbrechen();
    // Part of the catalogue shown: the rows are not what the page was filled from.
    if (!ganz) abgleich_.reset();
    if (material && zurueckschreiben(material) && ganz) {
        // The editor stays open: a save refreshes the page, and the keys typed after Ctrl+S
        // belong in the cell.
        offenenEditorUebernehmen();
        // A catalogue the page did not change stays as it is: written back anew, 100,000
        // articles held the window for a tenth of a second on every leave.
        if (geaendert() || material->materialauswahlGruppen() != gruppen() ||
            material->materialauswahl().size() != gruppen().size()) {
            katalogZurueckschreiben(*material);
            abgleich_ = material->materialauswahl();
            alsZurueckgeschriebenMerken();
        }
        modell->setSuchtextMaterial(suche()->text());
        modell->setMaterialauswahlGruppe(gruppe());
    }
    // The catalogue is held compactly by the model; the page's row lists would be a second
    // copy of every article from one visit to the next. aktualisieren fills them anew. A save
    // refreshes the page it wrote back right away: the rows shown go only when the page is
    // hidden, as it is when left.
    sichtbarUebernommen();
    if (!isVisible()) freigeben();
}

void KonfigurationDatenbankenMaterial::freigeben() {
    abgleich_.reset();
    zeilenFreigeben();
}

void KonfigurationDatenbankenMaterial::hideEvent(QHideEvent* ereignis) {
    // Minimising the window hides nothing of the page itself; a window that closes (or goes
    // with the program) takes the rows along, and the page must not rebuild its table then.
    const bool frei =
        !ereignis->spontaneous() && nachSichern() && window() && window()->isVisible();
    KonfigurationDatenbanken::hideEvent(ereignis);
    if (frei) freigeben();
}

void KonfigurationDatenbankenMaterial::katalogZurueckschreiben(DatenmodellMaterial& material) {
    // Rows edited in a few cells since the page was filled or wrote back: only those are
    // encoded, the rest is taken as the catalogue held it.
    QList<Zeilenspeicher> alle =
        zeilenZumZurueckschreibenKompakt(abgleich_ ? &*abgleich_ : nullptr);
    // In place: every configuration of the link group holds this catalogue.
    material.materialauswahl().clear();
    material.materialauswahlGruppen().clear();
    for (qsizetype i = 0; i < gruppen().size(); ++i) {
        material.materialauswahl().append(i < alle.size() ? std::move(alle[i]) : Zeilenspeicher());
        material.materialauswahlGruppen().append(gruppen().at(i));
    }
}

// ---- Categories ----

ApplikationBezeichnungAendern* KonfigurationDatenbankenMaterial::namensblattOeffnen(
    const QString& text) {
    if (namensblatt_) namensblatt_->deleteLater();
    namensblatt_ = new ApplikationBezeichnungAendern(window());
    namensblatt_->titel()->setText(QStringLiteral("Bezeichnung der Kategorie"));
    namensblatt_->bezeichnung()->setPlaceholderText(kStandard);
    namensblatt_->bezeichnung()->setText(text);
    return namensblatt_;
}

void KonfigurationDatenbankenMaterial::aktionGruppeNeu() {
    // Group steps and imports work on every row of the catalogue.
    fuellungAbwarten();
    auto* blatt = namensblattOeffnen(QString());
    connect(blatt, &QDialog::finished, this,
            &KonfigurationDatenbankenMaterial::gruppeNeuSheetDidEnd);
    blatt->open();
}

void KonfigurationDatenbankenMaterial::aktionGruppeUmbenennen() {
    fuellungAbwarten();
    auto* blatt = namensblattOeffnen(gruppen().value(gruppe()));
    connect(blatt, &QDialog::finished, this,
            &KonfigurationDatenbankenMaterial::gruppeUmbennenenSheetDidEnd);
    blatt->open();
}

std::optional<QString> KonfigurationDatenbankenMaterial::gepruefterName(const QStringList& andere) {
    if (!namensblatt_) return std::nullopt;
    const auto e =
        Kategoriebezeichnung::pruefen(namensblatt_->bezeichnung()->text(),
                                      namensblatt_->bezeichnung()->placeholderText(), andere);
    if (e.vergeben) {
        Alerts::hinweis(window(), QStringLiteral("Bezeichnung Kategorie"),
                        Kategoriebezeichnung::hinweisVergeben(e.name));
        return std::nullopt;
    }
    if (e.geaendert)
        Alerts::hinweis(window(), QStringLiteral("Bezeichnung Kategorie"),
                        Kategoriebezeichnung::hinweisGeaendert(e.name));
    return e.name;
}

void KonfigurationDatenbankenMaterial::gruppeNeuSheetDidEnd(int returnCode) {
    if (returnCode != 1) return;
    const auto name = gepruefterName(gruppen());
    if (!name) return;
    gruppeNeu(*name);
    tabsAnpassen();
}

void KonfigurationDatenbankenMaterial::gruppeUmbennenenSheetDidEnd(int returnCode) {
    if (returnCode != 1) return;
    QStringList andere = gruppen();
    if (gruppe() >= 0 && gruppe() < andere.size()) andere.removeAt(gruppe());
    const auto name = gepruefterName(andere);
    if (name) gruppeUmbenennen(*name);
}

void KonfigurationDatenbankenMaterial::aktionGruppeLoeschen() {
    fuellungAbwarten();
    const QString name = gruppen().value(gruppe());
    const int antwort = Alerts::zeigen(
        window(), QStringLiteral("Kategorie löschen"),
        QStringLiteral("Soll die Kategorie '%1' mit allen Einträgen gelöscht werden?").arg(name),
        {QStringLiteral("Ja"), QStringLiteral("Nein")});
    if (antwort != 0) return;
    gruppeLoeschen(kStandard);
    tabsAnpassen();
}

void KonfigurationDatenbankenMaterial::tabsAnpassen() {
    // The tabs show as soon as there is a second category, not only after the next refresh.
    const bool mehrere = gruppen().size() > 1;
    // The tab widget sizes its bar when the mode is set, so the bar's visibility comes first.
    gruppenauswahl()->tabBar()->setVisible(mehrere);
    gruppenauswahl()->setDocumentMode(!mehrere);
}

// ---- Imports ----

void KonfigurationDatenbankenMaterial::importiert(const QString& nachricht, const QString& datei,
                                                  qsizetype anzahl) {
    Alerts::information(
        window(), nachricht,
        QStringLiteral("Der ausgewählten %1-Datei wurden %2 Einträge entnommen und der "
                       "Materialkategorie '%3' hinzugefügt.")
            .arg(datei)
            .arg(anzahl)
            .arg(gruppen().value(gruppe())));
}

void KonfigurationDatenbankenMaterial::aktionEintraegeImportierenAusUGL() {
    fuellungAbwarten();
    const QString titel = QStringLiteral("Import aus UGL-Datei");
    const auto pfad = Dateiauswahl::oeffnen(
        window(), titel,
        QStringLiteral("Auswahl der UGL-Datei zur Einfügung von Artikeleinträgen in die "
                       "Materialkategorie '%1'.")
            .arg(gruppen().value(gruppe())));
    if (!pfad) return;
    UGLImport import;
    const int anzahl = import.import(*pfad);
    if (anzahl < 0) {
        Alerts::hinweis(window(), titel,
                        QStringLiteral("Die ausgewählte Datei konnte nicht als UGL-Datei geöffnet "
                                       "werden. Bitte stellen Sie sicher, dass es sich tatsächlich "
                                       "um eine Datei in gültigem UGL-Format handelt."));
        return;
    }
    zeilenAnhaengen(import.artikel());
    importiert(titel, QStringLiteral("UGL"), anzahl);
}

void KonfigurationDatenbankenMaterial::aktionEintraegeImportierenAusCSV() {
    fuellungAbwarten();
    const QString titel = QStringLiteral("Import aus CSV-Datei");
    const auto pfad = Dateiauswahl::oeffnen(
        window(), titel,
        QStringLiteral("Auswahl der CSV-Datei zur Einfügung von Artikeleinträgen in die "
                       "Materialkategorie '%1'.")
            .arg(gruppen().value(gruppe())));
    if (!pfad) return;
    CSVImportController dialog(window());
    dialog.setPfad(*pfad);
    dialog.setSpaltennamen(spaltennamen());
    if (!dialog.windowDidLoad()) {
        Alerts::hinweis(window(), titel,
                        QStringLiteral("Die ausgewählte Datei konnte nicht gelesen werden."));
        return;
    }
    const int ergebnis = dialog.exec();
    if (ergebnis != 1) return;
    const auto& zeilen = dialog.csv().zeilen();
    zeilenAnhaengen(zeilen);
    importiert(titel, QStringLiteral("CSV"), zeilen.size());
}
