/*
 * Runs a dialog in which the user searches the contacts, narrows them by group and picks one
 * person. Control flows one way: the search text sets suchergebnis_, which fills the group list;
 * selecting a group fills personenAuswahl_ and the person list; selecting a person sets
 * personAuswahl_. The last two hold indexes into adressbuch_.personen(), so they are valid only
 * for the address book they were made from. Each way of closing ends in schliessen(), which
 * derives the dialog's result from personAuswahl_.
 */
#include "addressbook/AdressbuchauswahlController.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgets/Suchfeld.h"
#include "platform/widgets/Textlistenansicht.h"
#include "store/Datenmodell.h"
#include "views/Fensterrahmen.h"

AdressbuchauswahlController::AdressbuchauswahlController(QWidget* eltern)
    : AdressbuchauswahlController(
          Systemadressbuch::laden(Datenmodell::datenmodell().kontaktePfad()), eltern) {}

// The order matters: aufbauen() creates the lists and connects their signals, gruppenLaden() fills
// the groups with signals blocked, and only selecting row 0 then triggers the first filling of the
// person list. The window frame comes from the rectangle that schliessen() stores.
AdressbuchauswahlController::AdressbuchauswahlController(Systemadressbuch adressbuch,
                                                         QWidget* eltern)
    : QDialog(eltern), adressbuch_(std::move(adressbuch)) {
    setObjectName(QStringLiteral("adressbuchauswahlController"));
    aufbauen();
    gruppenLaden();
    gruppen_->setCurrentRow(0);
    Fensterrahmen::setzen(this, Datenmodell::datenmodell().rectAdressbuchauswahl());
}

// Members are destroyed before the QWidget base deletes its child widgets, and the row callback of
// personen_ reads adressbuch_ and personenAuswahl_ through this. Without loesen() a list could
// still ask for a text in between.
AdressbuchauswahlController::~AdressbuchauswahlController() {
    // The lists' texts come from members that go before the lists do.
    for (Textlistenansicht* liste : {gruppen_, personen_}) liste->loesen();
}

// The result of exec() is not needed: cancelling clears personAuswahl_, so an empty return covers
// both cancelling and OK without a choice. The person is copied out before the local dialog is
// destroyed.
std::optional<VCard::Person> AdressbuchauswahlController::oeffnen(QWidget* eltern,
                                                                  const QString& titel) {
    AdressbuchauswahlController fenster(eltern);
    fenster.setWindowTitle(titel);
    fenster.exec();
    return fenster.personAuswahl();
}

void AdressbuchauswahlController::aufbauen() {
    auto* layout = new QVBoxLayout(this);
    suche_ = new Suchfeld(this);
    suche_->setObjectName(QStringLiteral("suche"));
    layout->addWidget(suche_);

    auto* teilung = new QSplitter(Qt::Horizontal, this);
    gruppen_ = new Textlistenansicht(teilung);
    gruppen_->setObjectName(QStringLiteral("gruppen"));
    auto* rechts = new QWidget(teilung);
    auto* rechtsLayout = new QVBoxLayout(rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    personen_ = new Textlistenansicht(rechts);
    personen_->setObjectName(QStringLiteral("personen"));
    info_ = new QLabel(rechts);
    // Addresses come from the user's contact files: never rich text.
    info_->setTextFormat(Qt::PlainText);
    info_->setObjectName(QStringLiteral("info"));
    info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    info_->setMinimumHeight(90);
    rechtsLayout->addWidget(personen_, 1);
    rechtsLayout->addWidget(info_);
    teilung->addWidget(gruppen_);
    teilung->addWidget(rechts);
    teilung->setStretchFactor(1, 2);
    layout->addWidget(teilung, 1);

    auto* knoepfe = new QHBoxLayout;
    // Where the contacts are read from: a vCard file (an export) or a folder of them.
    kontaktquelle_ = new QToolButton(this);
    kontaktquelle_->setObjectName(QStringLiteral("kontaktquelle"));
    kontaktquelle_->setText(QStringLiteral("Kontakte aus …"));
    kontaktquelle_->setPopupMode(QToolButton::InstantPopup);
    kontaktquelle_->setFocusPolicy(Qt::StrongFocus);
    auto* quellen = new QMenu(kontaktquelle_);
    quellen->addAction(QStringLiteral("vCard-Datei …"), this, [this] {
        const QString pfad = QFileDialog::getOpenFileName(
            this, QStringLiteral("vCard-Datei wählen"), Datenmodell::datenmodell().kontaktePfad(),
            QStringLiteral("vCard (*.vcf *.vcard);;Alle Dateien (*)"));
        // A cancelled file dialog returns an empty path; the present source then stays.
        if (!pfad.isEmpty()) kontaktquelleSetzen(pfad);
    });
    quellen->addAction(QStringLiteral("Ordner mit vCard-Dateien …"), this, [this] {
        const QString pfad = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Ordner mit vCard-Dateien wählen"),
            Datenmodell::datenmodell().kontaktePfad());
        if (!pfad.isEmpty()) kontaktquelleSetzen(pfad);
    });
    kontaktquelle_->setMenu(quellen);
    kontaktquelle_->setToolTip(QDir::toNativeSeparators(Datenmodell::datenmodell().kontaktePfad()));
    knoepfe->addWidget(kontaktquelle_);
    knoepfe->addStretch(1);
    abbrechen_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen_->setObjectName(QStringLiteral("aktionAbbrechen"));
    // Push buttons in a QDialog are auto-default and become the default when focused. Switching
    // this off keeps Return on OK even while this button has the focus.
    abbrechen_->setAutoDefault(false);
    uebernehmen_ = new QPushButton(QStringLiteral("OK"), this);
    uebernehmen_->setObjectName(QStringLiteral("aktionUebernehmen"));
    uebernehmen_->setDefault(true);
    knoepfe->addWidget(abbrechen_);
    knoepfe->addWidget(uebernehmen_);
    layout->addLayout(knoepfe);

    connect(suche_, &QLineEdit::textChanged, this, [this] { aktionSuchen(); });
    connect(gruppen_, &Textlistenansicht::auswahlGeaendert, this,
            [this] { gruppenauswahlGeaendert(); });
    connect(personen_, &Textlistenansicht::auswahlGeaendert, this,
            [this] { personenauswahlGeaendert(); });
    // The handler gets no row: it takes over whatever person the selection signal has already
    // stored.
    connect(personen_, &Textlistenansicht::doubleClicked, this, [this] { aktionUebernehmen(); });
    connect(uebernehmen_, &QPushButton::clicked, this, [this] { aktionUebernehmen(); });
    connect(abbrechen_, &QPushButton::clicked, this, [this] { aktionAbbrechen(); });
    setTabOrder(suche_, gruppen_);
    setTabOrder(gruppen_, personen_);
    setTabOrder(personen_, kontaktquelle_);
    setTabOrder(kontaktquelle_, abbrechen_);
    setTabOrder(abbrechen_, uebernehmen_);
}

void AdressbuchauswahlController::gruppenLaden() {
    // Replacing the rows must not trigger a refill of the person list halfway; the callers select
    // row 0 afterwards and trigger it once.
    const QSignalBlocker sperre(gruppen_);
    const QStringList& gruppen = suchergebnis_ ? suchergebnis_->gruppen : adressbuch_.gruppen();
    // Row 0 is the entry for everybody, so 3 groups give 4 rows and row 2 shows gruppen.value(1).
    // The lambda holds its own copy of the list and does not depend on a later change of
    // suchergebnis_.
    gruppen_->ersetzen(int(gruppen.size()) + 1, [gruppen](int zeile) {
        return zeile == 0 ? QStringLiteral("Alle Einträge") : gruppen.value(zeile - 1);
    });
}

// Collects person indexes from the selected group, limited to the search result if there is one.
// Row 0 and no selection (a negative row) both mean all groups. With found persons 4, 7 and 9 and
// a group holding only 7 of them, the list becomes {7}.
void AdressbuchauswahlController::gruppenauswahlGeaendert() {
    const int zeile = gruppen_->ausgewaehlteZeile();
    QList<int> liste;
    if (zeile > 0) {
        const QString gruppe = gruppen_->text(zeile);
        if (suchergebnis_) {
            for (int p : std::as_const(suchergebnis_->personen))
                if (adressbuch_.istMitglied(p, gruppe)) liste.append(p);
        } else {
            liste = adressbuch_.mitglieder(gruppe);
        }
    } else if (suchergebnis_) {
        liste = suchergebnis_->personen;
    } else {
        for (int i = 0; i < adressbuch_.personen().size(); ++i) liste.append(i);
    }
    // Sorting has to come before the list is stored, since a row number is used directly as the
    // position in personenAuswahl_.
    adressbuch_.sortieren(liste);
    personenAuswahl_ = liste;
    // The old choice may not be in the new list, so it is dropped together with its address text;
    // OK would otherwise return a person who is no longer shown.
    personAuswahl_.reset();
    info_->clear();
    const QSignalBlocker sperre(personen_);
    // The callback reads the members anew on each call. The range check covers the moment when
    // personenAuswahl_ is already replaced but the list still has its former rows, such as 10 rows
    // for 3 persons.
    personen_->ersetzen(int(personenAuswahl_.size()), [this](int zeile) {
        return zeile < personenAuswahl_.size()
                   ? getPersonenname(adressbuch_.personen().at(personenAuswahl_.at(zeile)))
                   : QString();
    });
}

void AdressbuchauswahlController::personenauswahlGeaendert() {
    const int zeile = personen_->ausgewaehlteZeile();
    // A list that loses its selection keeps the chosen person.
    if (zeile < 0) return;
    if (zeile < 0 || zeile >= personenAuswahl_.size()) return;
    // Translates the row into a person index: with personenAuswahl_ = {7, 2, 5}, row 1 gives
    // person 2.
    personAuswahl_ = personenAuswahl_.at(zeile);
    const VCard::Person& p = adressbuch_.personen().at(*personAuswahl_);
    QString text = postadresseZu(p);
    for (const VCard::Wert& mail : p.emails) text += mail.wert + QLatin1Char('\n');
    info_->setText(text);
}

// Stores the path, so the next dialog opened without a given address book loads from it too. From
// the replacement of adressbuch_ until aktionSuchen() has refilled the lists, the stored indexes
// still belong to the old book; nothing may use them in between.
void AdressbuchauswahlController::kontaktquelleSetzen(const QString& pfad) {
    Datenmodell::datenmodell().setKontaktePfad(pfad);
    kontaktquelle_->setToolTip(QDir::toNativeSeparators(pfad));
    adressbuch_ = Systemadressbuch::laden(pfad);
    {
        // Clearing the field would start a search by itself, but only if it held text. Blocking
        // the signal and calling aktionSuchen() afterwards gives exactly one refill in both cases.
        const QSignalBlocker sperre(suche_);
        suche_->clear();
    }
    aktionSuchen();
}

void AdressbuchauswahlController::aktionSuchen() {
    // Must be set first, as gruppenLaden() and gruppenauswahlGeaendert() both choose their source
    // by it.
    suchergebnis_ = adressbuch_.suchen(suche_->text());
    gruppenLaden();
    // The new rows hold no selection: selecting row 0 refills the person list.
    gruppen_->setCurrentRow(0);
}

std::optional<VCard::Person> AdressbuchauswahlController::personAuswahl() const {
    if (!personAuswahl_) return std::nullopt;
    return adressbuch_.personen().at(*personAuswahl_);
}

// Leaves personAuswahl_ as it is; with nobody chosen, OK therefore closes the dialog as rejected.
void AdressbuchauswahlController::aktionUebernehmen() { schliessen(); }

void AdressbuchauswahlController::aktionAbbrechen() {
    // Cleared before closing, because schliessen() reads it to choose between Accepted and
    // Rejected.
    personAuswahl_.reset();
    schliessen();
}

// QDialog calls this on Escape; the override sends that key through the same path as the button,
// so the choice is cleared and the geometry stored.
void AdressbuchauswahlController::reject() { aktionAbbrechen(); }

void AdressbuchauswahlController::closeEvent(QCloseEvent* ereignis) {
    // After OK the flag is already set, so a close event arriving then does not clear the chosen
    // person.
    if (!geschlossen_) aktionAbbrechen();
    ereignis->accept();
}

void AdressbuchauswahlController::schliessen() {
    if (geschlossen_) return;
    // Set before QDialog::done(), so that a close event or a second call during closing finds the
    // dialog already finished.
    geschlossen_ = true;
    Datenmodell::datenmodell().setRectAdressbuchauswahl(QRectF(geometry()));
    QDialog::done(personAuswahl_ ? QDialog::Accepted : QDialog::Rejected);
}

QString AdressbuchauswahlController::postadresseZu(const VCard::Person& person) {
    return Systemadressbuch::postadresseZu(person);
}

// Gives one address or none, whereas the info text lists every entry of p.emails.
std::optional<QString> AdressbuchauswahlController::mailadresseZu(const VCard::Person& person) {
    return Systemadressbuch::mailadresseZu(person);
}

QString AdressbuchauswahlController::getPersonenname(const VCard::Person& person) {
    return Systemadressbuch::getPersonenname(person);
}
