/*
 * Runs the address book window as one dialog with two modes that share the entry form, the working
 * copy and the closing path. A group selection or a search fills personenAuswahl_, a row selected
 * there becomes personAuswahl_, and eingabenUebernehmen carries the form's text back into that
 * entry. That has to happen before another entry is shown or the window closes, or the typed text
 * is lost. The working copy shares its entries with the configuration's book until eigenerEintrag
 * puts copies in their place; in list mode the edits reach the book when aktionUebernehmen writes
 * the list back.
 */
#include "addressbook/AdressbuchauswahlInternController.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include "addressbook/AdressbuchauswahlController.h"
#include "addressbook/Adressbucheingabe.h"
#include "files/Adressbuchsuche.h"
#include "model/Adressbucheintrag.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Popover.h"
#include "platform/widgets/Suchfeld.h"
#include "platform/widgets/Textlistenansicht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Verknuepfungshinweis.h"
#include "views/Fensterrahmen.h"

namespace {

// Looked up afresh at each call instead of being kept. The result is null when no model is active,
// so callers test it.
std::shared_ptr<Adressbuch> buchDerKonfiguration() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    return m ? m->adressbuch() : nullptr;
}

// The working copy holds the book's entries themselves: an entry is copied when it is shown,
// as only then can it change.
std::shared_ptr<Adressbuch> arbeitskopie() {
    auto kopie = std::make_shared<Adressbuch>();
    // This copies the list of pointers, not the entries: changing an entry before eigenerEintrag
    // has replaced it would change the configuration's book too. Without a book the working copy
    // starts empty.
    if (const auto buch = buchDerKonfiguration()) kopie->eintraege() = buch->eintraege();
    return kopie;
}

// Sets the rows' texts in place: the selection stays where the rows stay, and no selection
// signal is sent.
void zeilenSetzen(Textlistenansicht* liste, qsizetype anzahl, Textlistenmodell::Texte texte) {
    const QSignalBlocker sperre(liste);
    liste->setTexte(int(anzahl), std::move(texte));
}

// True for the first button alone, which has index 0; "Abbruch" is index 1, and a result other
// than 0 counts as a no. The last parameter retitles the first button, as aktionEintragAufnehmen
// does with "Ja".
bool bestaetigt(QWidget* eltern, const QString& nachricht, const QString& text,
                const QString& knopf = QStringLiteral("OK")) {
    return Alerts::zeigen(eltern, nachricht, text, {knopf, QStringLiteral("Abbruch")}) == 0;
}

const QString kVerwerfen = QStringLiteral("Verwerfen der Änderungen");
const QString kEingabenVerwerfen = QStringLiteral("Sollen die Eingaben verworfen werden?");

}  // namespace

AdressbuchauswahlInternController::AdressbuchauswahlInternController(QWidget* eltern)
    : QDialog(eltern) {
    // The order matters: the group names must be there before modusEinrichten loads the group
    // rows, and aufbauen must have made the widgets that modusEinrichten hides, fills and moves.
    adressbuch_ = arbeitskopie();
    gruppenGesamt_ = adressbuch_->getGruppen();
    aufbauen();
    modusEinrichten();
}

AdressbuchauswahlInternController::AdressbuchauswahlInternController(
    const std::shared_ptr<const Adressbucheintrag>& eintrag, bool aufnahmeInAdressbuch,
    QWidget* eltern)
    : QDialog(eltern), personInBearbeitung_(eintrag), aufnahmeInAdressbuch_(aufnahmeInAdressbuch) {
    adressbuch_ = arbeitskopie();
    gruppenGesamt_ = adressbuch_->getGruppen();
    // einzelmodus() is derived from this pointer. A null entry is therefore replaced by an empty
    // one, as the window would otherwise open in list mode.
    if (!personInBearbeitung_) personInBearbeitung_ = std::make_shared<Adressbucheintrag>();
    aufbauen();
    modusEinrichten();
}

AdressbuchauswahlInternController::~AdressbuchauswahlInternController() {
    if (popover_) popover_->close();
    // The lists' texts come from members that go before the lists do.
    for (Textlistenansicht* liste : {gruppen_, personen_}) liste->loesen();
}

std::shared_ptr<Adressbucheintrag> AdressbuchauswahlInternController::auswaehlen(
    QWidget* eltern, const QString& titel) {
    AdressbuchauswahlInternController fenster(eltern);
    // The navigation entry's text is indented with blanks; the window's title is not.
    fenster.setWindowTitle(titel.trimmed());
    fenster.exec();
    const auto e = fenster.personAuswahl();
    // After OK the chosen entry may also stand in the configuration's book, because
    // aktionUebernehmen hands over the window's own pointers. The copy keeps the caller's later
    // changes out of the book.
    return e ? e->copyWithZone() : nullptr;
}

std::shared_ptr<Adressbucheintrag> AdressbuchauswahlInternController::bearbeiten(
    QWidget* eltern, const QString& titel, const std::shared_ptr<const Adressbucheintrag>& eintrag,
    bool aufnahmeInAdressbuch) {
    if (!eintrag) return nullptr;
    AdressbuchauswahlInternController fenster(eintrag, aufnahmeInAdressbuch, eltern);
    fenster.setWindowTitle(titel);
    fenster.exec();
    // No further copy is needed here: in single-entry mode the form works on a copy made by
    // modusEinrichten or on a new entry made by aktionLoeschen. After Cancel the result is null.
    return fenster.personAuswahl();
}

// ---- Construction ----

void AdressbuchauswahlInternController::aufbauen() {
    setObjectName(QStringLiteral("adressbuchauswahlInternController"));
    auto* layout = new QVBoxLayout(this);

    splitView_ = new QSplitter(Qt::Horizontal, this);
    splitView_->setObjectName(QStringLiteral("splitView"));
    splitView_->setChildrenCollapsible(false);

    listenbereich_ = new QWidget(splitView_);
    auto* links = new QVBoxLayout(listenbereich_);
    links->setContentsMargins(0, 0, 0, 0);
    suche_ = new Suchfeld(listenbereich_);
    suche_->setObjectName(QStringLiteral("suche"));
    gruppen_ = new Textlistenansicht(listenbereich_);
    gruppen_->setObjectName(QStringLiteral("gruppen"));
    personen_ = new Textlistenansicht(listenbereich_);
    personen_->setObjectName(QStringLiteral("personen"));
    links->addWidget(suche_);
    links->addWidget(gruppen_, 1);
    links->addWidget(personen_, 2);
    const auto knopf = [this](QWidget* eltern, const QString& name, const QString& titel) {
        auto* k = new QPushButton(titel, eltern);
        k->setObjectName(name);
        // In a dialog, push buttons are auto-default unless told otherwise, and a focused one
        // would then take the Enter key. With this off, Enter stays with the OK button set as
        // default below.
        k->setAutoDefault(false);
        return k;
    };
    auto* listenknoepfe = new QGridLayout;
    neuanlage_ =
        knopf(listenbereich_, QStringLiteral("neuanlage"), QStringLiteral("Neuer Eintrag"));
    ausKontakten_ = knopf(listenbereich_, QStringLiteral("aktionEintragAusKontakten"),
                          QStringLiteral("Aus Kontakten …"));
    personLoeschen_ = knopf(listenbereich_, QStringLiteral("aktionPersonLoeschen"),
                            QStringLiteral("Eintrag löschen"));
    gruppeLoeschen_ = knopf(listenbereich_, QStringLiteral("aktionGruppeLoeschen"),
                            QStringLiteral("Gruppe löschen"));
    listenknoepfe->addWidget(neuanlage_, 0, 0);
    listenknoepfe->addWidget(ausKontakten_, 0, 1);
    listenknoepfe->addWidget(personLoeschen_, 1, 0);
    listenknoepfe->addWidget(gruppeLoeschen_, 1, 1);
    links->addLayout(listenknoepfe);

    formularbereich_ = new QWidget(splitView_);
    formularbereich_->setObjectName(QStringLiteral("formularbereich"));
    auto* rechts = new QVBoxLayout(formularbereich_);
    rechts->setContentsMargins(0, 0, 0, 0);
    scrollView_ = new QScrollArea(formularbereich_);
    scrollView_->setObjectName(QStringLiteral("scrollView"));
    scrollView_->setWidgetResizable(true);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No Tab stop of its own between the form's fields, where typed keys would be lost; it
    // scrolls to the field Tab reaches.
    scrollView_->setFocusPolicy(Qt::NoFocus);
    // Made without a parent, since setWidget passes the ownership to the scroll area.
    eingabe_ = new Adressbucheingabe(Datenmodell::datenmodell().aktivesModell().get());
    scrollView_->setWidget(eingabe_);
    rechts->addWidget(scrollView_);
    splitView_->addWidget(listenbereich_);
    splitView_->addWidget(formularbereich_);
    splitView_->setStretchFactor(1, 1);
    layout->addWidget(splitView_, 1);

    auto* knoepfe = new QHBoxLayout;
    verknuepftMit_ =
        knopf(this, QStringLiteral("verknuepftMit"), QStringLiteral("Verknüpft mit …"));
    aufnehmen_ =
        knopf(this, QStringLiteral("aufnehmen"), QStringLiteral("In Adressbuch aufnehmen"));
    verwerfen_ =
        knopf(this, QStringLiteral("aktionLoeschen"), QStringLiteral("Eingaben verwerfen"));
    abbrechen_ = knopf(this, QStringLiteral("aktionAbbrechen"), QStringLiteral("Abbrechen"));
    uebernehmen_ = knopf(this, QStringLiteral("aktionUebernehmen"), QStringLiteral("OK"));
    uebernehmen_->setDefault(true);
    // The single-entry mode's own buttons stand in a row above the others, so that every
    // title shows whole in its narrow window (the row is empty in list mode).
    auto* einzelknoepfe = new QHBoxLayout;
    einzelknoepfe->addWidget(aufnehmen_);
    einzelknoepfe->addWidget(verwerfen_);
    einzelknoepfe->addStretch(1);
    layout->addLayout(einzelknoepfe);
    knoepfe->addWidget(verknuepftMit_);
    knoepfe->addStretch(1);
    knoepfe->addWidget(abbrechen_);
    knoepfe->addWidget(uebernehmen_);
    layout->addLayout(knoepfe);

    // The search runs at each change of the text, also when the field is cleared, which ends the
    // search.
    connect(suche_, &QLineEdit::textChanged, this, [this] { aktionSuchen(); });
    connect(gruppen_, &Textlistenansicht::auswahlGeaendert, this,
            [this] { gruppenauswahlGeaendert(); });
    connect(personen_, &Textlistenansicht::auswahlGeaendert, this,
            [this] { personenauswahlGeaendert(); });
    connect(neuanlage_, &QPushButton::clicked, this, [this] { aktionEintragAnlegen(); });
    connect(ausKontakten_, &QPushButton::clicked, this, [this] { aktionEintragAusKontakten(); });
    connect(personLoeschen_, &QPushButton::clicked, this, [this] { aktionPersonLoeschen(); });
    connect(gruppeLoeschen_, &QPushButton::clicked, this, [this] { aktionGruppeLoeschen(); });
    connect(verwerfen_, &QPushButton::clicked, this, [this] { aktionLoeschen(); });
    connect(aufnehmen_, &QPushButton::clicked, this, [this] { aktionEintragAufnehmen(); });
    connect(verknuepftMit_, &QPushButton::clicked, this, [this] { aktionVerknuepftMit(); });
    connect(abbrechen_, &QPushButton::clicked, this, [this] { aktionAbbrechen(); });
    connect(uebernehmen_, &QPushButton::clicked, this, [this] { aktionUebernehmen(); });
    // The Delete key on a list deletes its selected group or entry.
    for (Textlistenansicht* liste : {gruppen_, personen_}) {
        auto* loeschen = new QAction(liste);
        loeschen->setShortcut(QKeySequence::Delete);
        // The shortcut fires while the list itself has the focus, so Delete keeps its usual
        // meaning in the search field and in the form's fields.
        loeschen->setShortcutContext(Qt::WidgetShortcut);
        connect(loeschen, &QAction::triggered, this, [this] {
            if (loeschenMoeglich()) loeschenBefehl();
        });
        liste->addAction(loeschen);
    }

    setTabOrder(suche_, gruppen_);
    setTabOrder(gruppen_, personen_);
    setTabOrder(personen_, neuanlage_);
    setTabOrder(neuanlage_, ausKontakten_);
    setTabOrder(ausKontakten_, personLoeschen_);
    setTabOrder(personLoeschen_, gruppeLoeschen_);
    setTabOrder(gruppeLoeschen_, eingabe_->feld(QStringLiteral("eingabeNummer")));
}

// Turns the widgets common to both modes into one of the two windows. It runs once, at the end of
// the constructors, and each mode has its own stored window rectangle, which schliessen writes
// back.
void AdressbuchauswahlInternController::modusEinrichten() {
    Datenmodell& dm = Datenmodell::datenmodell();
    if (!einzelmodus()) {
        verwerfen_->hide();
        aufnehmen_->hide();
        const auto& gruppe = dm.anbindungenAdressbuchIntern();
        verknuepftMit_->setVisible(Verknuepfungshinweis::sichtbar(gruppe, dm.aktiveApplikation()));
        gruppenNeuLaden();
        // No group row is selected yet, which lists every entry: an empty list would look
        // like an empty book, and a new entry would show only in the form.
        gruppenauswahlGeaendert();
        Fensterrahmen::setzen(this, dm.rectAdressbuchauswahlIntern());
        return;
    }
    // The form edits a copy, so that personInBearbeitung_ keeps the values the window was opened
    // with; istGeaendert compares against them.
    aktualisierungPersonenauswahl(personInBearbeitung_->copyWithZone());
    neuanlage_->hide();
    suche_->hide();
    verknuepftMit_->hide();
    aufnehmen_->setVisible(aufnahmeInAdressbuch_);
    // The form alone: its pane leaves the split view, which is hidden.
    formularbereich_->setParent(this);
    // The cast relies on aufbauen having installed a QVBoxLayout as the window's layout. Index 0
    // puts the form above both rows of buttons.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, formularbereich_, 1);
    splitView_->hide();
    setMinimumWidth(300);
    Fensterrahmen::setzen(this, dm.rectAdressbuchauswahlBearbeitungIntern());
    eingabe_->feld(QStringLiteral("eingabeNummer"))->setFocus();
}

// ---- Lists ----

const QStringList& AdressbuchauswahlInternController::gruppenzeilen() const {
    // An active search without hits gives an empty list here, not the full one: what counts is
    // whether the optional is set, not whether it has rows.
    return suchergebnisGruppen_ ? *suchergebnisGruppen_ : gruppenGesamt_;
}

void AdressbuchauswahlInternController::gruppenNeuLaden() {
    // The list keeps this function and asks it for texts later, so it reads the members as they
    // are then. The range check covers the time between a change of the group names and the next
    // reload. An empty group name stands for all entries.
    zeilenSetzen(gruppen_, gruppenzeilen().size(), [this](int zeile) {
        const QStringList& zeilen = gruppenzeilen();
        if (zeile >= zeilen.size()) return QString();
        const QString& g = zeilen.at(zeile);
        return g.isEmpty() ? QStringLiteral("Alle Einträge") : g;
    });
}

void AdressbuchauswahlInternController::personenNeuLaden() {
    // With personenAuswahl_ unset the list has no rows. Names are read from the entries when asked
    // for, which is why a changed name needs just a notice that its row changed.
    zeilenSetzen(personen_, personenAuswahl_ ? personenAuswahl_->size() : 0, [this](int zeile) {
        return personenAuswahl_ && zeile < personenAuswahl_->size()
                   ? personenAuswahl_->at(zeile)->nameZusammenfassung()
                   : QString();
    });
}

// Returns an empty string both when no row is selected and when the "Alle Einträge" row is.
// aktionGruppeLoeschen tells the two apart by asking for the row first.
QString AdressbuchauswahlInternController::aktuelleGruppenauswahl() const {
    const int zeile = gruppen_->ausgewaehlteZeile();
    const QStringList& zeilen = gruppenzeilen();
    return zeile >= 0 && zeile < zeilen.size() ? zeilen.at(zeile) : QString();
}

// Rebuilds the entry list for the selected group, then saves the form into the entry shown so far,
// and only then empties the form. With the last two swapped, personAuswahl_ would already be null
// and the typed text would be dropped.
void AdressbuchauswahlInternController::gruppenauswahlGeaendert() {
    const int zeile = gruppen_->ausgewaehlteZeile();
    const bool gewaehlt = zeile >= 0 && zeile < gruppenzeilen().size();
    const QString gruppe = gewaehlt ? gruppenzeilen().at(zeile) : QString();
    Adressbuch::Eintraege liste;
    // During a search the hits are filtered instead of the book. With three hits in the groups A,
    // A and B, selecting A lists two of them; the row with the empty name, or no selected row,
    // lists all three.
    if (sucheAktiv()) {
        for (const auto& e : std::as_const(suchergebnisPersonen_))
            if (!gewaehlt || gruppe.isEmpty() || e->gruppe() == gruppe) liste.append(e);
    } else {
        liste = adressbuch_->getEintraegeZuGruppe(gruppe, QString());
    }
    personenAuswahl_ = liste;
    eingabenUebernehmen();
    aktualisierungPersonenauswahl(nullptr);
    {
        // Form and personAuswahl_ are already cleared, so the list drops its selection without
        // calling personenauswahlGeaendert again.
        const QSignalBlocker sperre(personen_);
        personen_->clearSelection();
    }
    personenNeuLaden();
}

void AdressbuchauswahlInternController::personenauswahlGeaendert() {
    // Saves the form into the entry shown before, as personAuswahl_ still points to it. The new
    // row is read afterwards; if none is selected, the form is emptied.
    eingabenUebernehmen();
    const int zeile = personen_->ausgewaehlteZeile();
    std::shared_ptr<Adressbucheintrag> eintrag;
    if (personenAuswahl_ && zeile >= 0 && zeile < personenAuswahl_->size())
        eintrag = personenAuswahl_->at(zeile);
    aktualisierungPersonenauswahl(eintrag);
}

void AdressbuchauswahlInternController::gleichenEintragAuswaehlen(
    const Adressbucheintrag& eintrag) {
    if (!personenAuswahl_) return;
    for (qsizetype i = 0; i < personenAuswahl_->size(); ++i) {
        // Compares the entries' contents, not the pointers, so the first of several equal entries
        // is taken.
        if (!personenAuswahl_->at(i)->isEqual(eintrag)) continue;
        personen_->clearSelection();
        personen_->setCurrentRow(int(i), QItemSelectionModel::ClearAndSelect);
        return;
    }
}

// ---- Form ----

std::shared_ptr<Adressbucheintrag> AdressbuchauswahlInternController::eigenerEintrag(
    const std::shared_ptr<Adressbucheintrag>& eintrag) {
    // The single-entry mode shows copies only.
    if (!eintrag || einzelmodus() || eigene_.contains(eintrag.get())) return eintrag;
    // The set holds the addresses of entries the window may change. An entry not in it still
    // belongs to the configuration's book as well, so it is copied once, and a second showing
    // finds the copy and returns it as it is.
    auto kopie = eintrag->copyWithZone();
    eigene_.insert(kopie.get());
    // The copy takes the entry's place wherever the window lists it.
    for (Adressbuch::Eintraege* liste : {&adressbuch_->eintraege(), &suchergebnisPersonen_,
                                         personenAuswahl_ ? &*personenAuswahl_ : nullptr}) {
        if (!liste) continue;
        // Lists that kept the old pointer would miss later edits, and indexOf and the deletion by
        // pointer would not find the entry. The argument must not refer to an element of these
        // lists, as the assignment would change it in the middle of the loop; callers pass a
        // pointer of their own.
        for (auto& e : *liste)
            if (e == eintrag) e = kopie;
    }
    return kopie;
}

// Without an entry the form shows empty fields and personAuswahl_ is null, so eingabenUebernehmen
// does not store what is typed then.
void AdressbuchauswahlInternController::aktualisierungPersonenauswahl(
    const std::shared_ptr<Adressbucheintrag>& gezeigt) {
    const auto eintrag = eigenerEintrag(gezeigt);
    personAuswahl_ = eintrag;
    if (eintrag) {
        eingabe_->fuellen(*eintrag, gruppenGesamt_);
    } else {
        const Adressbucheintrag leer;
        eingabe_->fuellen(leer, gruppenGesamt_);
    }
}

void AdressbuchauswahlInternController::eingabenUebernehmen() {
    if (!personAuswahl_) return;
    // Both group names are read before the form is written into the entry, as the comparison needs
    // the old value. A null name is tested separately because Qt treats a null and an empty string
    // as equal: with null before and "" now, the comparison alone would report no change.
    const QString neu = eingabe_->gruppentext();
    const QString alt = personAuswahl_->gruppe();
    const bool geaendert = alt.isNull() || alt != neu;
    eingabe_->uebernehmen(*personAuswahl_);
    // Its row shows the name as taken over (a new entry's name typed in the form); only the
    // text changes, so a selection change under way is not disturbed.
    if (personenAuswahl_) {
        const auto zeile = personenAuswahl_->indexOf(personAuswahl_);
        // The row is checked against the view's count as well: gruppenauswahlGeaendert replaces
        // personenAuswahl_ before it reloads the rows, so the view may still have fewer rows than
        // the list.
        if (zeile >= 0 && zeile < personen_->count()) {
            const QSignalBlocker sperre(personen_);
            personen_->modell()->zeileGeaendert(int(zeile));
        }
    }
    if (!geaendert) return;
    // A group typed in the form joins the known groups here. If an entry moves from A to a new
    // group B, B is appended and A stays, even when no entry is left in it. Appending at the end
    // leaves the numbers of the other rows as they were.
    if (!gruppenGesamt_.contains(neu)) gruppenGesamt_.append(neu);
    if (suchergebnisGruppen_ && !suchergebnisGruppen_->contains(neu))
        suchergebnisGruppen_->append(neu);
    gruppenNeuLaden();
    personenNeuLaden();
}

// ---- Actions ----

void AdressbuchauswahlInternController::aktionSuchen() {
    // The old result goes first, because sucheAktiv() and gruppenzeilen() depend on it. With an
    // empty text it stays unset and the lists show the whole working copy again.
    suchergebnisGruppen_.reset();
    suchergebnisPersonen_.clear();
    const QString text = suche_->text();
    if (!text.isEmpty()) {
        Adressbuchsuche::Ergebnis e = Adressbuchsuche::suchen(*adressbuch_, gruppenGesamt_, text);
        suchergebnisGruppen_ = std::move(e.gruppen);
        suchergebnisPersonen_ = std::move(e.treffer);
    }
    gruppenNeuLaden();
    // Selecting the first row makes gruppenauswahlGeaendert fill the entry list. Clearing
    // beforehand makes this a change even if row 0 was selected before.
    gruppen_->clearSelection();
    if (gruppen_->count() > 0)
        gruppen_->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    else
        // The rows went without a selection signal: the entry list empties all the same.
        gruppenauswahlGeaendert();
}

void AdressbuchauswahlInternController::aktionEintragAnlegen() {
    auto eintrag = std::make_shared<Adressbucheintrag>();
    // Marked as the window's own before it is shown. Otherwise eigenerEintrag would put a copy
    // into the working copy while neuenEintragZeigen lists the original, and edits would reach
    // just one of the two.
    eigene_.insert(eintrag.get());
    eintrag->setGruppe(aktuelleGruppenauswahl());
    adressbuch_->eintraege().append(eintrag);
    neuenEintragZeigen(eintrag);
}

void AdressbuchauswahlInternController::neuenEintragZeigen(
    const std::shared_ptr<Adressbucheintrag>& eintrag) {
    // The entry shown so far gets the form's text before the new entry fills the form.
    eingabenUebernehmen();
    aktualisierungPersonenauswahl(eintrag);
    // Listed last, unsorted, and not among the search hits.
    if (personenAuswahl_) {
        personenAuswahl_->append(eintrag);
        personenNeuLaden();
        gleichenEintragAuswaehlen(*eintrag);
    }
    eingabe_->feld(QStringLiteral("eingabeNummer"))->setFocus();
}

void AdressbuchauswahlInternController::aktionEintragAusKontakten() {
    AdressbuchauswahlController auswahl(this);
    auswahl.setWindowTitle(ausKontakten_->text());
    auswahl.move(frameGeometry().topLeft() + QPoint(50, 50));
    auswahl.exec();
    const auto person = auswahl.personAuswahl();
    // Cancelling the picker, or an import that yields no entry, leaves the lists and the form as
    // they were.
    if (!person) return;
    const auto eintrag = adressbuch_->import(*person);
    if (!eintrag) return;
    eigene_.insert(eintrag.get());
    eintrag->setGruppe(aktuelleGruppenauswahl());
    neuenEintragZeigen(eintrag);
}

void AdressbuchauswahlInternController::aktionPersonLoeschen() {
    const int zeile = personen_->ausgewaehlteZeile();
    if (!personenAuswahl_ || zeile < 0 || zeile >= personenAuswahl_->size()) return;
    // The pointer is held by value, so the entry lives on after its removal from the lists;
    // personAuswahl_ may still refer to it until the selection is cleared.
    const auto eintrag = personenAuswahl_->at(zeile);
    if (!bestaetigt(
            this, QStringLiteral("Löschung des Eintrags '%1'").arg(eintrag->nameZusammenfassung()),
            QStringLiteral("Soll der ausgewählte Adressbucheintrag entfernt werden?")))
        return;
    // Matches by pointer, so another entry with the same contents stays. All three lists must drop
    // the entry, or it would come back with the next change of group or search.
    const auto gleich = [&](const std::shared_ptr<Adressbucheintrag>& e) { return e == eintrag; };
    adressbuch_->eintraege().removeIf(gleich);
    personenAuswahl_->removeIf(gleich);
    suchergebnisPersonen_.removeIf(gleich);
    personen_->clearSelection();
    personenNeuLaden();
}

// Deletes the entries together with their group. Under "Alle Einträge" the name is empty, which
// means every entry, or every hit during a search; that row itself stays, as an empty name is not
// removed from the group lists.
void AdressbuchauswahlInternController::aktionGruppeLoeschen() {
    if (gruppen_->ausgewaehlteZeile() < 0) return;
    const QString name = aktuelleGruppenauswahl();
    if (!bestaetigt(this, QStringLiteral("Löschung der Gruppe '%1'").arg(name),
                    QStringLiteral("Soll die ausgewählte Gruppe entfernt werden?")))
        return;
    auto& eintraege = adressbuch_->eintraege();
    // During a search just the hits go. If 2 of 5 entries in group A match, those 2 are removed
    // from the working copy and the other 3 stay in it.
    if (sucheAktiv()) {
        if (!name.isEmpty()) suchergebnisGruppen_->removeAll(name);
        Adressbuch::Eintraege weg;
        suchergebnisPersonen_.removeIf([&](const std::shared_ptr<Adressbucheintrag>& e) {
            const bool treffer = name.isEmpty() || e->gruppe() == name;
            if (treffer) weg.append(e);
            return treffer;
        });
        // Entries are matched by content here, and for each hit at most one is erased, so two
        // equal hits remove two entries, not all that are equal.
        for (const auto& w : std::as_const(weg)) {
            const auto it = std::find_if(eintraege.begin(), eintraege.end(),
                                         [&](const auto& e) { return e->isEqual(*w); });
            if (it != eintraege.end()) eintraege.erase(it);
        }
    } else {
        eintraege.removeIf([&](const std::shared_ptr<Adressbucheintrag>& e) {
            return name.isEmpty() || e->gruppe() == name;
        });
    }
    if (!name.isEmpty()) gruppenGesamt_.removeAll(name);
    // Book, hits and group names must be trimmed by now, as gruppenauswahlGeaendert builds the new
    // entry list from them when the selection is cleared.
    personenAuswahl_.reset();
    // Losing the selection refills the entry list with every entry (or hit).
    gruppen_->clearSelection();
    gruppenNeuLaden();
}

void AdressbuchauswahlInternController::aktionLoeschen() {
    // The form gets a new empty entry, not none: OK then returns an empty entry, and istGeaendert
    // compares it with the one the window was opened with.
    if (einzelmodus()) {
        if (bestaetigt(this, kVerwerfen, kEingabenVerwerfen))
            aktualisierungPersonenauswahl(std::make_shared<Adressbucheintrag>());
        return;
    }
    loeschenBefehl();
}

// Asks for the dialog's own focus widget, which is remembered even while the window is inactive.
// With the focus outside both lists the answer is true, and loeschenBefehl then does nothing.
bool AdressbuchauswahlInternController::loeschenMoeglich() const {
    const QWidget* fokus = focusWidget();
    if (fokus == gruppen_) return gruppen_->ausgewaehlteZeile() >= 0;
    if (fokus == personen_) return personen_->ausgewaehlteZeile() >= 0;
    return true;
}

void AdressbuchauswahlInternController::loeschenBefehl() {
    const QWidget* fokus = focusWidget();
    if (fokus == gruppen_)
        aktionGruppeLoeschen();
    else if (fokus == personen_)
        aktionPersonLoeschen();
}

void AdressbuchauswahlInternController::aktionEintragAufnehmen() {
    if (!bestaetigt(this, QStringLiteral("Adressbucheintrag anlegen"),
                    QStringLiteral("Soll der vorliegende Eintrag in das Adressbuch aufgenommen "
                                   "werden?"),
                    QStringLiteral("Ja")))
        return;
    // The form's current text must be in the entry before it is copied. The copy goes straight
    // into the configuration's book, not into the working copy, so it stays there even if the
    // window is then cancelled; later edits in the form do not reach it.
    eingabenUebernehmen();
    if (const auto buch = buchDerKonfiguration(); buch && personAuswahl_)
        buch->eintraege().append(personAuswahl_->copyWithZone());
    // Prevents adding the entry a second time from the same window.
    aufnehmen_->setEnabled(false);
}

void AdressbuchauswahlInternController::aktionVerknuepftMit() {
    infoPopover(
        Verknuepfungshinweis::text(Datenmodell::datenmodell().anbindungenAdressbuchIntern()),
        verknuepftMit_);
}

void AdressbuchauswahlInternController::infoPopover(const QString& text, QWidget* view) {
    auto* inhalt = new QPlainTextEdit;
    inhalt->setObjectName(QStringLiteral("infoPopover"));
    inhalt->setReadOnly(true);
    inhalt->setPlainText(text);
    inhalt->setFixedSize(300, 250);
    inhalt->setFrameShape(QFrame::NoFrame);
    // Neither the viewport nor the style sheet paints a background, so that of the popover shows
    // behind the text.
    inhalt->viewport()->setAutoFillBackground(false);
    inhalt->setStyleSheet(QStringLiteral("background: transparent;"));
    Popover* p = Popover::ersetzen(inhalt, popover_);
    p->zeigen(view);
}

// Looks at the entries, not at the form, so callers run eingabenUebernehmen first. Without a book
// in the configuration, the working copy counts as changed as soon as it has an entry.
bool AdressbuchauswahlInternController::istGeaendert() const {
    if (einzelmodus()) return !personAuswahl_ || !personInBearbeitung_->isEqual(*personAuswahl_);
    const auto buch = buchDerKonfiguration();
    return buch ? !adressbuch_->isEqual(*buch) : !adressbuch_->eintraege().isEmpty();
}

void AdressbuchauswahlInternController::aktionUebernehmen() {
    eingabenUebernehmen();
    // An unchanged book is not written. Otherwise the list is assigned into the existing object;
    // putting a new book object in its place would cut the link between configurations that share
    // it.
    if (!einzelmodus() && istGeaendert())
        // The book object stays: linked configurations see the new entries.
        if (const auto buch = buchDerKonfiguration()) buch->eintraege() = adressbuch_->eintraege();
    schliessen();
}

void AdressbuchauswahlInternController::aktionAbbrechen() {
    // Text still standing in the form has to count as a change, or it would be dropped without a
    // question. If the user declines, the window goes on with that text already in the entry.
    eingabenUebernehmen();
    if (istGeaendert() &&
        !bestaetigt(this, kVerwerfen,
                    einzelmodus()
                        ? kEingabenVerwerfen
                        : QStringLiteral("Sollen die Änderungen im Adressbuch verworfen werden?")))
        return;
    // Callers take a null entry as cancelled, and schliessen derives the dialog's result code from
    // it.
    personAuswahl_.reset();
    schliessen();
}

// ---- Closing ----

void AdressbuchauswahlInternController::reject() { aktionAbbrechen(); }

void AdressbuchauswahlInternController::closeEvent(QCloseEvent* ereignis) {
    // Once geschlossen_ is set, a further close event is accepted without asking again.
    if (!geschlossen_) aktionAbbrechen();
    // A declined confirmation keeps the window open.
    if (geschlossen_)
        ereignis->accept();
    else
        ereignis->ignore();
}

void AdressbuchauswahlInternController::schliessen() {
    if (geschlossen_) return;
    // Set before anything else, so that a call arriving while the window closes returns at once.
    geschlossen_ = true;
    if (popover_) popover_->close();
    Datenmodell& dm = Datenmodell::datenmodell();
    // The window's rectangle is stored after Cancel as well as after OK.
    if (einzelmodus())
        dm.setRectAdressbuchauswahlBearbeitungIntern(QRectF(geometry()));
    else
        dm.setRectAdressbuchauswahlIntern(QRectF(geometry()));
    // The code is Accepted only if an entry is shown. OK without a selected entry gives Rejected
    // although aktionUebernehmen has already written the book, so the code does not tell whether
    // changes were kept. Calling done directly also avoids reject(), which would start the Cancel
    // path.
    QDialog::done(personAuswahl_ ? QDialog::Accepted : QDialog::Rejected);
}
