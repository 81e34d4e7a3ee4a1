/*
 * Edits the custom fields through working copies, so that nothing but the caption font reaches the
 * model before uebernehmen. fuellen copies the model into auswahlen_, and feldAnzeigen puts one
 * copy into the widgets. letztesAuswahlelement_ names that copy, and the list view reads and
 * writes its rows through liste(), which follows the same index. Caption, template and active flag
 * stay in the widgets until aktuellesAuswahlelementUebernehmen collects them, so that call has to
 * come before the index moves on. quelle_ and gefuellt_ tie a write-back to the fields that were
 * read and to one refresh.
 */
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/Textbausteinzeilen.h"
#include "platform/widgets/Einzeilenfeld.h"
#include "platform/widgets/Infopopover.h"
#include "platform/widgets/Seitenende.h"
#include "settings/SenkrechteBeschriftung.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Verknuepfungshinweis.h"
#include "views/Feldinhalt.h"
#include "views/Segmentschalter.h"
#include "views/Zeilenlistenansicht.h"
#include "views/Zeilenlistenmodell.h"

namespace {

const QColor kAktiv = Qt::black;
const QColor kInaktiv = Qt::darkGray;

// zeilenfolge wants a function that yields the cells of a row. A row here is already its list of
// cells, so it is passed through by reference without a copy.
const QStringList& zeileSelbst(const QStringList& zeile) { return zeile; }

}  // namespace

KonfigurationAktiveElementeZusatzfelderController::
    KonfigurationAktiveElementeZusatzfelderController(QWidget* eltern)
    : QWidget(eltern) {
    setObjectName(QStringLiteral("konfigurationAktiveElementeZusatzfelderController"));
    auto* haupt = new QHBoxLayout(this);

    auto* links = new QWidget(this);
    links->setObjectName(QStringLiteral("auswahlLinks"));
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    auto* beschriftungszeile = new QHBoxLayout;
    // No spacing and the same stretch for each label divide the width evenly, so that a caption
    // can stand above its segment of the selector below.
    beschriftungszeile->setSpacing(0);
    for (int k = 0; k < kAnzahl; ++k) {
        auto* label = new SenkrechteBeschriftung(links);
        // Object names count from 1 while the arrays count from 0: k = 0 gives lblBezeichnung1.
        label->setObjectName(QStringLiteral("lblBezeichnung%1").arg(k + 1));
        label->setMinimumHeight(110);
        beschriftungszeile->addWidget(label, 1);
        beschriftungen_[size_t(k)] = label;
        auswahlen_[size_t(k)].setLblBezeichnung(label);
    }
    linksLayout->addLayout(beschriftungszeile);
    // The segments are titled from 1, but selectedSegment counts from 0: the segment titled 5 is
    // index 4 and stands for auswahlen_[4].
    QStringList nummern;
    for (int k = 1; k <= kAnzahl; ++k) nummern.append(QString::number(k));
    aktuellesAuswahlelement_ = new Segmentschalter(nummern, links);
    aktuellesAuswahlelement_->setObjectName(QStringLiteral("aktuellesAuswahlelement"));
    connect(aktuellesAuswahlelement_, &Segmentschalter::geaendert, this,
            &KonfigurationAktiveElementeZusatzfelderController::aktionAktuellesAuswahlelement);
    linksLayout->addWidget(aktuellesAuswahlelement_);
    haupt->addWidget(links, 1);

    auto* rechts = new QWidget(this);
    rechts->setObjectName(QStringLiteral("auswahlRechts"));
    auto* rechtsLayout = new QVBoxLayout(rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    verknuepftMit_ = new QPushButton(QStringLiteral("Verknüpft mit …"), rechts);
    verknuepftMit_->setObjectName(QStringLiteral("verknuepftMit"));
    // Hidden until fuellen has looked at the linked applications; a page not yet filled offers no
    // link.
    verknuepftMit_->hide();
    connect(verknuepftMit_, &QPushButton::clicked, this,
            &KonfigurationAktiveElementeZusatzfelderController::aktionVerknuepftMit);
    rechtsLayout->addWidget(verknuepftMit_, 0, Qt::AlignRight);
    auswahlAktiv_ = new QCheckBox(QStringLiteral("Zusatzfeld aktiv"), rechts);
    auswahlAktiv_->setObjectName(QStringLiteral("auswahlAktiv"));
    // clicked and not toggled: feldAnzeigen calls setChecked after the index has moved but before
    // the two text fields are set. With toggled, the handler would run at that moment and store
    // the previous field's caption and template in the new field.
    connect(auswahlAktiv_, &QCheckBox::clicked, this,
            &KonfigurationAktiveElementeZusatzfelderController::aktionAktivierungAuswahlelement);
    rechtsLayout->addWidget(auswahlAktiv_);
    auto* form = new QFormLayout;
    auto* bezeichnungszeile = new QHBoxLayout;
    auswahlBezeichnung_ = new Einzeilenfeld(rechts);
    auswahlBezeichnung_->setObjectName(QStringLiteral("auswahlBezeichnung"));
    bezeichnungszeile->addWidget(auswahlBezeichnung_, 1);
    schrift_ = new QPushButton(QStringLiteral("Schrift …"), rechts);
    schrift_->setObjectName(QStringLiteral("aktionSchrifteinstellungen"));
    connect(schrift_, &QPushButton::clicked, this,
            &KonfigurationAktiveElementeZusatzfelderController::aktionSchrifteinstellungen);
    bezeichnungszeile->addWidget(schrift_);
    form->addRow(QStringLiteral("Bezeichnung:"), bezeichnungszeile);
    auto* schablonenzeile = new QHBoxLayout;
    auswahlSchablone_ = new Einzeilenfeld(rechts);
    auswahlSchablone_->setObjectName(QStringLiteral("auswahlSchablone"));
    schablonenzeile->addWidget(auswahlSchablone_, 1);
    schabloneInfo_ = new QPushButton(QStringLiteral("?"), rechts);
    schabloneInfo_->setObjectName(QStringLiteral("schabloneInfo"));
    schabloneInfo_->setFixedWidth(28);
    schabloneInfo_->setCheckable(true);
    connect(schabloneInfo_, &QPushButton::clicked, this,
            &KonfigurationAktiveElementeZusatzfelderController::aktionInfoAuswahlSchablone);
    schablonenzeile->addWidget(schabloneInfo_);
    form->addRow(QStringLiteral("Schablone:"), schablonenzeile);
    // One setting for the custom fields together, not part of the working copies: fuellen and
    // uebernehmen pass it without a field number. Index 0 is Raster, 1 is Liste.
    auswahlelementanzeige_ =
        new Segmentschalter(QStringLiteral("Raster"), QStringLiteral("Liste"), rechts);
    auswahlelementanzeige_->setObjectName(QStringLiteral("auswahlelementanzeige"));
    form->addRow(QStringLiteral("Darstellung im Bericht:"), auswahlelementanzeige_);
    rechtsLayout->addLayout(form);
    rechtsLayout->addStretch(1);
    haupt->addWidget(rechts, 1);

    // Made after the right column: the list below the field selector ends the page's Tab
    // order, so that Tab reaches the field's settings beside it before the list and past the
    // list starts a new row.
    auswahlliste_ = new Zeilenlistenansicht(links);
    auswahlliste_->setObjectName(QStringLiteral("auswahlliste"));
    auswahlliste_->setEditorname(QStringLiteral("Inhalt"));
    // Only the first column is shown and edited; the others stay.
    zeilen_ = new Zeilenlistenmodell({[this] { return int(liste().size()); },
                                      [this](int r) { return liste().at(r).value(0); },
                                      [this](int r, const QString& text) {
                                          // liste() is evaluated at each call and not captured, so
                                          // these callbacks work on whichever field
                                          // letztesAuswahlelement_ names. Switching fields
                                          // therefore needs no new model, just a reload of the
                                          // rows.
                                          QStringList& zeile = liste()[r];
                                          // A row without cells has no index 0 to assign to, so
                                          // the text becomes its first cell. Otherwise the further
                                          // cells survive: "a", "b" edited to "c" becomes "c",
                                          // "b".
                                          if (zeile.isEmpty())
                                              zeile.append(text);
                                          else
                                              zeile[0] = text;
                                      },
                                      {},
                                      {}},
                                     true, this);
    auswahlliste_->setModel(zeilen_);
    auswahlliste_->setNeuzeile([this] { return neuzeile(); });
    // The list starts new rows (button, Return, typing on the new-entry row, Tab past it)
    // and removes rows (Delete, Escape in a new row) through the page.
    auswahlliste_->anfuegen = [this] {
        // The new row holds one empty cell. tabHinterDieListe recognises a begun row by this empty
        // first cell. The row is in the list before the reload, so that the view finds it when it
        // asks for the count.
        liste().append(QStringList{QString()});
        tabelleLaden();
    };
    auswahlliste_->entfernen = [this](int zeile) {
        // With three entries, rows 0 to 2 can be removed; -1 (no current row) and 3 (just past the
        // entries) are ignored.
        if (zeile < 0 || zeile >= liste().size()) return;
        liste().removeAt(zeile);
        tabelleLaden();
    };
    // Created last for the Tab order but placed in the left column, where the stretch gives it the
    // height left over by the captions and the selector.
    linksLayout->addWidget(auswahlliste_, 1);
}

void KonfigurationAktiveElementeZusatzfelderController::aktualisieren() { fuellen(false); }

void KonfigurationAktiveElementeZusatzfelderController::aktualisierenNachSichern() {
    fuellen(true);
}

// Reloads the working copies and then shows one field. Without an active model or its custom
// fields nothing is touched. After a save with the fifth field shown, feld is 4 and the page stays
// there; an ordinary refresh, or fields from a different model object, leads to feld 0.
void KonfigurationAktiveElementeZusatzfelderController::fuellen(bool nachSichern) {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    const auto felder = modell ? modell->zusatzfelder() : nullptr;
    if (!felder) return;
    // An edit still open goes into the working list it began on.
    auswahlliste_->offenenEditorUebernehmen();
    // Compared before quelle_ is replaced below. On the first fill, or when the former fields are
    // gone, lock() gives null and the result is false, so that rows of a former source are not
    // taken for current ones.
    const bool gleicheFelder = quelle_.lock() == felder;
    // Field 1, but after a save the field shown: the keys typed after it belong there (in
    // field 1 they would go into its caption or its rows).
    const int feld = nachSichern && gleicheFelder ? letztesAuswahlelement_ : 0;
    // The rows shown stay in the list, sorted where they stand, when the model holds them as
    // shown (the save wrote them): an open row's editor goes with its row.
    const bool zeilenBleiben = gleicheFelder && feld == letztesAuswahlelement_ &&
                               felder->auswahlliste(feld + 1) == liste();
    // Otherwise an open editor belongs to rows that go now.
    if (!zeilenBleiben) auswahlliste_->bearbeitungBeenden();
    // Held weakly: the page does not keep the fields alive, and the later lock() calls notice when
    // they have gone.
    quelle_ = felder;
    // Gets a value only when the shown rows stay. It then describes how they have to be
    // rearranged, and the rearranging waits until after the loop.
    std::optional<std::vector<qsizetype>> folge;
    for (int k = 0; k < kAnzahl; ++k) {
        KonfigurationZusatzfeld& f = auswahlen_[size_t(k)];
        if (zeilenBleiben && k == feld) {
            // Computes the order without moving a row. The list must not be replaced or sorted
            // here, since the view may have an editor open on one of its rows.
            folge = Textbausteinzeilen::zeilenfolge(f.auswahlliste(), zeileSelbst);
        } else {
            // A local copy, which hides the member liste() inside this block. Sorting it leaves
            // the model's own order alone until uebernehmen writes the list back.
            QList<QStringList> liste = felder->auswahlliste(k + 1);
            Textbausteinzeilen::sortieren(liste);
            f.setAuswahlliste(liste);
        }
        // Flag, caption and template are taken from the model even for the field whose rows stay,
        // because they are not bound to an open row editor.
        f.setAktiv(felder->auswahllisteAktiv(k + 1));
        f.setBezeichnung(felder->auswahllisteBezeichnung(k + 1));
        f.setSchablone(felder->auswahllisteSchablone(k + 1));
        auswahlelementUeberschriftAnpassen(k);
    }
    // The view receives the order together with the function that applies it to the data, so that
    // rows on screen and rows in liste() change in one operation. liste() is the right list here
    // because zeilenBleiben requires feld to be the field already shown.
    if (folge)
        auswahlliste_->zeilenUmordnen(
            *folge, [this, &folge] { Textbausteinzeilen::folgeAnwenden(liste(), *folge); });
    aktuellesAuswahlelement_->setSelectedSegment(feld);
    // Comes after the loop, because it reads the working copies, and after the reordering, because
    // it reloads the rows from liste().
    feldAnzeigen(feld);
    auswahlelementanzeige_->setSelectedSegment(felder->auswahlelementanzeige());
    const auto& gruppe = Datenmodell::datenmodell().anbindungenZusatzfelder();
    verknuepftMit_->setVisible(
        Verknuepfungshinweis::sichtbar(gruppe, Datenmodell::datenmodell().aktiveApplikation()));
    // Allows one write-back. uebernehmen takes the flag away again.
    gefuellt_ = true;
}

// Writes the working copies back to the fields they were read from, even if another model has
// become active since. If those fields no longer exist, nothing is written.
void KonfigurationAktiveElementeZusatzfelderController::uebernehmen() {
    const auto felder = quelle_.lock();
    // Working copies of an earlier refresh must not overwrite what another page stored.
    if (!felder || !gefuellt_) return;
    // A second call without a refresh in between ends at the check above and so cannot write these
    // copies again.
    gefuellt_ = false;
    // A row being typed into keeps its text (the program quits, or saves and the typing goes
    // on in it).
    auswahlliste_->offenenEditorUebernehmen();
    // The shown field's caption and template may have been typed without a change of field since;
    // without this step the loop below would store their old texts.
    aktuellesAuswahlelementUebernehmen();
    // No selected segment (-1) is stored as 0, the Raster display.
    felder->setAuswahlelementanzeige(qMax(0, auswahlelementanzeige_->selectedSegment()));
    // The model numbers the fields from 1: copy 0 goes to field 1, the last copy to field kAnzahl.
    // The caption font is missing here because schrifteinstellungFertig has already stored it.
    for (int k = 0; k < kAnzahl; ++k) {
        const KonfigurationZusatzfeld& f = auswahlen_[size_t(k)];
        felder->setAuswahlliste(k + 1, f.auswahlliste());
        felder->setAuswahllisteAktiv(k + 1, f.aktiv());
        felder->setAuswahllisteBezeichnung(k + 1, f.bezeichnung());
        felder->setAuswahllisteSchablone(k + 1, f.schablone());
    }
}

// Fills the widgets from copy k and overwrites what they held. A caller that wants to keep the
// input of the previous field runs aktuellesAuswahlelementUebernehmen first.
void KonfigurationAktiveElementeZusatzfelderController::feldAnzeigen(int k) {
    const bool anderesFeld = k != letztesAuswahlelement_;
    // Set before the rows are reloaded, since the list model reaches its rows through this index;
    // the comparison above needs the old value.
    letztesAuswahlelement_ = k;
    const KonfigurationZusatzfeld& f = auswahlen_[size_t(k)];
    auswahlAktiv_->setChecked(f.aktiv());
    Feldinhalt::setzen(auswahlBezeichnung_, f.bezeichnung());
    Feldinhalt::setzen(auswahlSchablone_, f.schablone());
    // Another field's rows: no row of the field left stays current, even where the texts are
    // the same, so that no key reaches a row the user did not choose.
    auswahlliste_->zeilenNeuLaden(anderesFeld);
}

// Collects the widgets into the copy named by letztesAuswahlelement_, so it has to run while that
// index still matches what is on screen. The list rows are absent because the list model edits
// them in the copy directly.
void KonfigurationAktiveElementeZusatzfelderController::aktuellesAuswahlelementUebernehmen() {
    KonfigurationZusatzfeld& f = auswahlen_[size_t(letztesAuswahlelement_)];
    f.setAktiv(auswahlAktiv_->isChecked());
    f.setBezeichnung(auswahlBezeichnung_->text());
    f.setSchablone(auswahlSchablone_->text());
    auswahlelementUeberschriftAnpassen(letztesAuswahlelement_);
}

void KonfigurationAktiveElementeZusatzfelderController::auswahlelementUeberschriftAnpassen(int k) {
    // The method is public and takes a plain index; one outside the arrays is ignored.
    if (k < 0 || k >= kAnzahl) return;
    SenkrechteBeschriftung* label = beschriftungen_[size_t(k)];
    label->setText(auswahlen_[size_t(k)].bezeichnung());
    // Caption and colour come from the working copy, not from the widgets, so a copy has to be
    // updated before its label.
    label->setFarbe(auswahlen_[size_t(k)].aktiv() ? kAktiv : kInaktiv);
}

// The selector has already moved while letztesAuswahlelement_ still names the old field. Going
// from field 2 to field 7, the widgets are first stored in copy 1, then copy 6 is shown. In the
// reverse order field 2 would lose its input.
void KonfigurationAktiveElementeZusatzfelderController::aktionAktuellesAuswahlelement() {
    const int neu = aktuellesAuswahlelement_->selectedSegment();
    if (neu < 0 || neu >= kAnzahl) return;
    // A row being edited belongs to the field shown so far.
    auswahlliste_->bearbeitungBeenden();
    aktuellesAuswahlelementUebernehmen();
    feldAnzeigen(neu);
}

// Besides the flag this stores the caption and template as typed so far, and the rotated label
// changes its colour and text at once.
void KonfigurationAktiveElementeZusatzfelderController::aktionAktivierungAuswahlelement() {
    aktuellesAuswahlelementUebernehmen();
}

void KonfigurationAktiveElementeZusatzfelderController::tabelleLaden() {
    // Rows that stay the same keep an editor open on them.
    auswahlliste_->zeilenNeuLaden();
}

// Handed to the list view as a factory through setNeuzeile. The button is made without a parent
// here.
QWidget* KonfigurationAktiveElementeZusatzfelderController::neuzeile() {
    auto* neu = new QPushButton(QStringLiteral("Neu"));
    neu->setObjectName(QStringLiteral("auswahl"));
    // Tab past the list starts a new row: the button is no Tab stop of its own.
    neu->setFocusPolicy(Qt::NoFocus);
    connect(neu, &QPushButton::clicked, this,
            &KonfigurationAktiveElementeZusatzfelderController::aktionEintragNeu);
    return neu;
}

// Seitenende decides first whether this Tab leaves the end of the page and runs tabHinterDieListe
// if so. When it returns false, Qt's normal focus movement applies, in either direction.
bool KonfigurationAktiveElementeZusatzfelderController::focusNextPrevChild(bool vor) {
    return Seitenende::tab(this, vor, [this] { tabHinterDieListe(); }) ||
           QWidget::focusNextPrevChild(vor);
}

void KonfigurationAktiveElementeZusatzfelderController::tabHinterDieListe() {
    // Ended before the rows are counted, so that the test below sees the list as the edit left it.
    auswahlliste_->bearbeitungBeenden();
    const int n = int(liste().size());
    // Rows "A", "B" lead to a third row; rows "A", "" lead back to editing row 1. An empty list
    // has no last() to ask, hence the test for 0 first.
    if (n == 0 || !liste().last().value(0).isEmpty()) {
        aktionEintragNeu();
        return;
    }
    // A row begun and still empty takes what is typed instead of a second one.
    auswahlliste_->bearbeiten(n - 1);
}

// The row is not appended here. The view starts the entry and comes back through anfuegen, so the
// button and Tab take the same way as the list's own keys.
void KonfigurationAktiveElementeZusatzfelderController::aktionEintragNeu() {
    auswahlliste_->eintragBeginnen();
}

bool KonfigurationAktiveElementeZusatzfelderController::respondsToSelector(
    Bearbeitungsbefehl befehl) const {
    if (befehl != Bearbeitungsbefehl::Loeschen) return false;
    // Offered only where it acts: on a selected entry row of the focused list (a row's
    // editor counts as the list).
    if (!auswahlliste_->hatFokus()) return false;
    // The current row can remain set without a selection, and it can lie outside the entries, for
    // instance on the row for new entries. Both cases are excluded below.
    const int zeile = auswahlliste_->currentRow();
    return auswahlliste_->selectionModel()->hasSelection() && zeile >= 0 &&
           zeile < auswahlen_[size_t(letztesAuswahlelement_)].auswahlliste().size();
}

void KonfigurationAktiveElementeZusatzfelderController::bearbeitungsbefehl(
    Bearbeitungsbefehl befehl) {
    // Focus and selection are tested again, so the command has no effect when it arrives without
    // respondsToSelector having been asked. The row's range is checked in the entfernen callback.
    if (befehl != Bearbeitungsbefehl::Loeschen || !auswahlliste_->hatFokus()) return;
    if (!auswahlliste_->selectionModel()->hasSelection()) return;
    auswahlliste_->zeileEntfernen(auswahlliste_->currentRow());
}

void KonfigurationAktiveElementeZusatzfelderController::aktionSchrifteinstellungen() {
    const auto felder = quelle_.lock();
    if (!felder) return;
    // The font editor works on its own copy, so the model keeps the old font until
    // schrifteinstellungFertig is called.
    auto schrift = std::make_shared<Schriftkonfiguration>(
        felder->auswahllisteBezeichnungSchriftkonfiguration(letztesAuswahlelement_ + 1));
    // Remembered separately, because the user may select another field before the editor finishes;
    // the font still goes to the field it was opened for.
    schriftfeld_ = letztesAuswahlelement_;
    SchrifteinstellungenController::oeffnen(schrift_, schrift, nullptr, this);
}

// Stores the font in the model directly, without a working copy and without waiting for
// uebernehmen. If the fields have gone or the editor has no font, the result is dropped.
void KonfigurationAktiveElementeZusatzfelderController::schrifteinstellungFertig(
    SchrifteinstellungenController& editor) {
    const auto felder = quelle_.lock();
    if (!felder || !editor.schriftkonfiguration()) return;
    felder->setAuswahllisteBezeichnungSchriftkonfiguration(schriftfeld_ + 1,
                                                           *editor.schriftkonfiguration());
}

// Help text only; nothing is replaced here. A placeholder added to or dropped from the expansion
// has to be changed in this list by hand.
QString KonfigurationAktiveElementeZusatzfelderController::schabloneInfotext() {
    return QStringLiteral(
        "Das Zusatzfeld kann mit Platzhaltern versehen werden. Ersetzt werden folgende "
        "Platzhalter:\n"
        "\n"
        "%D - Datum\n"
        "%U - Datum mit Uhrzeit\n"
        "%T - Titel\n"
        "%N - Berichtnummer des aktuellen Berichts\n"
        "%Z1..16 - Ausgefüllte Zusatzfelder des aktuellen Berichts\n"
        "%R - Rechnungsadressat/Auftraggeber des aktuellen Berichts\n"
        "%% - Prozentzeichen\n"
        "\n"
        "Aus dem internen Adressbucheintrag des Rechnungsadressaten/Auftraggebers:\n"
        "\n"
        "%An - Nummer\n"
        "%Ag - Gruppe\n"
        "%Ak - Kürzel\n"
        "%Af - Firma\n"
        "%Aan - Anrede\n"
        "%Avn - Vorname\n"
        "%Ann - Nachname\n"
        "%Ast - Straße/Hausnr.\n"
        "%Aplz - PLZ\n"
        "%Aort - Ort\n"
        "%Aln - Land\n"
        "%Atel - Telefon\n"
        "%Afax - Fay\n"
        "%Amail - Mail\n"
        "%Awww - WWW\n"
        "%As+ - Tage mit Skonto\n"
        "%As- - Tage ohne Skonto\n"
        "%As - Skontosatz [%]\n"
        "%Ar - Rabatt [%]\n"
        "%Astnr - Steuernr.\n"
        "%Az1 - Zusatz 1\n"
        "%Az2 - Zusatz 2\n"
        "%Az3 - Zusatz 3\n"
        "%Az4 - Zusatz 4\n"
        "%Az5 - Zusatz 5\n"
        "\n"
        "Aus dem internen Adressbucheintrag des Ausführungsorts:\n"
        "\n"
        "%On - Nummer\n"
        "%Og - Gruppe\n"
        "%Ok - Kürzel\n"
        "%Of - Firma\n"
        "%Oan - Anrede\n"
        "%Ovn - Vorname\n"
        "%Onn - Nachname\n"
        "%Ost - Straße/Hausnr.\n"
        "%Oplz - PLZ\n"
        "%Oort - Ort\n"
        "%Oln - Land\n"
        "%Otel - Telefon\n"
        "%Ofax - Fay\n"
        "%Omail - Mail\n"
        "%Owww - WWW\n"
        "%Os+ - Tage mit Skonto\n"
        "%Os- - Tage ohne Skonto\n"
        "%Os - Skontosatz [%]\n"
        "%Or - Rabatt [%]\n"
        "%Ostnr - Steuernr.\n"
        "%Oz1 - Zusatz 1\n"
        "%Oz2 - Zusatz 2\n"
        "%Oz3 - Zusatz 3\n"
        "%Oz4 - Zusatz 4\n"
        "%Oz5 - Zusatz 5\n"
        "\n"
        "Aus der Zeiterfassung:\n"
        "\n"
        "%Znm - Mitarbeitername\n"
        "%Zas - Arbeitszeitstunden-/AE-Satz\n"
        "%Zfs - Fahrzeitstunden-/AE-Satz\n"
        "%Zkm - Km-Pauschale\n"
        "%Zn - Normalstunden\n"
        "%Zü1 - Überstunden 1\n"
        "%Zü2 - Überstunden 2\n"
        "%Zü3 - Überstunden 3\n"
        "%Zü4 - Überstunden 4\n"
        "%Zsp - Spesen/Zone\n"
        "%Zp - Personalnummer\n"
        "\n");
}

void KonfigurationAktiveElementeZusatzfelderController::aktionInfoAuswahlSchablone() {
    Infopopover::zeigen(schabloneInfotext(), auswahlSchablone_, QSize(400, 300));
    // The click has already toggled the checkable button, so a second click would have switched it
    // off. Setting it explicitly leaves it on after either click.
    schabloneInfo_->setChecked(true);
}

// The text is built at the click, so it names the links as they stand then and not as they stood
// at the last refresh.
void KonfigurationAktiveElementeZusatzfelderController::aktionVerknuepftMit() {
    Infopopover::zeigen(
        Verknuepfungshinweis::text(Datenmodell::datenmodell().anbindungenZusatzfelder()),
        verknuepftMit_, QSize(300, 250));
}
