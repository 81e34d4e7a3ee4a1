/*
 * Lets the user tune how a CSV file is split into fields while a preview table shows the result.
 * The caller sets the path and column names, then windowDidLoad() reads the file into vorschau_
 * and fills the controls from the data store. Each control passes its value to vorschau_ and calls
 * neuLaden(), which resets the table model so that the view asks for its cells again.
 * "Importieren" stores the settings and completes the preview; cancelling stores nothing.
 */
#include "admin/CSVImportController.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "model/Textbausteinzeilen.h"
#include "platform/FileBytes.h"
#include "store/Datenmodell.h"
#include "views/Fensterrahmen.h"

// The preview's cells: the column at visual position c shows field c, so a moved column
// shows the field of its new place under its own header.
class CSVImportController::Modell : public QAbstractTableModel {
  public:
    Modell(CSVImportController* c) : QAbstractTableModel(c), c_(c) {}
    int rowCount(const QModelIndex& eltern = {}) const override {
        // There are no rows until windowDidLoad() has created the preview, and none below a cell,
        // since the table is flat.
        return eltern.isValid() || !c_->vorschau_ ? 0 : c_->vorschau_->zeilenanzahl();
    }
    int columnCount(const QModelIndex& eltern = {}) const override {
        // At least one column remains, so the file's content can be seen even without column
        // names; headerData() then titles it "Spalte".
        return eltern.isValid() ? 0 : int(std::max<qsizetype>(1, c_->spaltennamen_.size()));
    }
    QVariant data(const QModelIndex& index, int rolle) const override {
        if (rolle != Qt::DisplayRole || !c_->vorschau_) return {};
        // With the second column dragged to the front, logical column 1 has visual index 0 and
        // shows field 0, while column 0 now shows field 1. On screen the fields keep their places
        // and only the headers change above them.
        const int position = c_->tabelle_->horizontalHeader()->visualIndex(index.column());
        return c_->vorschau_->zelle(index.row(), position);
    }
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override {
        if (richtung == Qt::Horizontal && rolle == Qt::DisplayRole)
            return abschnitt < c_->spaltennamen_.size() ? c_->spaltennamen_.at(abschnitt)
                                                        : QStringLiteral("Spalte");
        return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    void neu() {
        beginResetModel();
        endResetModel();
    }

  private:
    CSVImportController* c_;
};

CSVImportController::CSVImportController(QWidget* eltern) : QDialog(eltern) {
    setObjectName(QStringLiteral("csvImportController"));
    setWindowTitle(QStringLiteral("Import aus CSV-Datei"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);

    tabelle_ = new QTableView(this);
    tabelle_->setObjectName(QStringLiteral("tabelle"));
    modell_ = new Modell(this);
    tabelle_->setModel(modell_);
    tabelle_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One Tab stop: Tab walking the cells would wrap round at the last one and never reach the
    // window's other controls.
    tabelle_->setTabKeyNavigation(false);
    tabelle_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabelle_->verticalHeader()->hide();
    tabelle_->horizontalHeader()->setSectionsMovable(true);
    tabelle_->horizontalHeader()->setStretchLastSection(true);
    // Moving a section changes which field each cell shows without any signal from the model, so
    // the cells are repainted here.
    connect(tabelle_->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this] { tabelle_->viewport()->update(); });
    layout->addWidget(tabelle_, 1);

    auto* formular = new QFormLayout;
    auto* trennerZeile = new QHBoxLayout;
    spaltentrenner_ = new QButtonGroup(this);
    // Takes the member pointer by reference, so one call creates the button, stores it and adds it
    // to the exclusive group.
    const auto wahl = [&](QRadioButton*& knopf, const char* name, const QString& titel) {
        knopf = new QRadioButton(titel, this);
        knopf->setObjectName(QString::fromLatin1(name));
        spaltentrenner_->addButton(knopf);
        trennerZeile->addWidget(knopf);
    };
    wahl(spaltentrennerSemikolon_, "spaltentrennerSemikolon", QStringLiteral("Semikolon"));
    wahl(spaltentrennerTabulator_, "spaltentrennerTabulator", QStringLiteral("Tabulator"));
    wahl(spaltentrennerKomma_, "spaltentrennerKomma", QStringLiteral("Komma"));
    wahl(spaltentrennerAndere_, "spaltentrennerAndere", QStringLiteral("Andere:"));
    spaltentrennerAndereText_ = new QLineEdit(this);
    spaltentrennerAndereText_->setObjectName(QStringLiteral("spaltentrennerAndereText"));
    spaltentrennerAndereText_->setMaximumWidth(60);
    trennerZeile->addWidget(spaltentrennerAndereText_);
    trennerZeile->addStretch(1);
    formular->addRow(QStringLiteral("Spaltentrenner:"), trennerZeile);

    zeichensatzcodierung_ = new QComboBox(this);
    zeichensatzcodierung_->setObjectName(QStringLiteral("zeichensatzcodierung"));
    formular->addRow(QStringLiteral("Zeichensatzcodierung:"), zeichensatzcodierung_);
    ersteZeileUeberschrift_ = new QCheckBox(QStringLiteral("Erste Zeile ist Überschrift"), this);
    ersteZeileUeberschrift_->setObjectName(QStringLiteral("ersteZeileUeberschrift"));
    formular->addRow(QString(), ersteZeileUeberschrift_);
    standardeinstellungen_ = new QComboBox(this);
    standardeinstellungen_->setObjectName(QStringLiteral("standardeinstellungen"));
    // aktionStandardeinstellungen() passes the position in this list to voreinstellungCodierung(),
    // so the order of the entries must match that function.
    standardeinstellungen_->addItems({QStringLiteral("Tabellenkalkulation (Mac)"),
                                      QStringLiteral("Tabellenkalkulation (DOS/Windows)"),
                                      QStringLiteral("Unicode (UTF-8)"),
                                      QStringLiteral("Unicode (UTF-8), Tabellenexport")});
    standardeinstellungen_->setPlaceholderText(QStringLiteral("Voreinstellung wählen"));
    formular->addRow(QStringLiteral("Voreinstellungen:"), standardeinstellungen_);
    layout->addLayout(formular);

    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* fertig =
        knoepfe->addButton(QStringLiteral("Importieren"), QDialogButtonBox::AcceptRole);
    fertig->setObjectName(QStringLiteral("fertig"));
    fertig->setDefault(true);
    QPushButton* abbrechen =
        knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("abbrechen"));
    layout->addWidget(knoepfe);

    connect(fertig, &QPushButton::clicked, this, &CSVImportController::aktionFertig);
    connect(abbrechen, &QPushButton::clicked, this, &CSVImportController::aktionAbbrechen);
    // The signals connected from here on come from the user's actions, not from setChecked(),
    // setText() or setCurrentIndex(). The code can therefore set the controls without running
    // their handlers.
    connect(spaltentrenner_, &QButtonGroup::buttonClicked, this,
            &CSVImportController::aktionSpaltentrenner);
    connect(spaltentrennerAndereText_, &QLineEdit::textEdited, this,
            &CSVImportController::aktionSpaltentrennerAndere);
    connect(zeichensatzcodierung_, &QComboBox::activated, this,
            &CSVImportController::aktionZeichensatzcodierung);
    connect(ersteZeileUeberschrift_, &QCheckBox::clicked, this,
            &CSVImportController::aktionErsteZeileUeberschrift);
    connect(standardeinstellungen_, &QComboBox::activated, this,
            &CSVImportController::aktionStandardeinstellungen);
}

CSVImportController::~CSVImportController() {
    // The preview must not ask for cells once the parsed table is gone.
    tabelle_->setModel(nullptr);
}

// Before windowDidLoad() there is no parsed table, so leer_ stands in and the caller still gets a
// valid reference.
const CSVTabelle& CSVImportController::csv() const { return vorschau_ ? vorschau_->csv() : leer_; }

quint32 CSVImportController::codierung() const {
    return vorschau_ ? vorschau_->codierung() : CSVTabelle::CodierungISOLatin9;
}

// Must run after the path and the column names are set and before the dialog is used, since the
// handlers that change the preview return at once without one. The result tells whether the file
// could be read as a table.
bool CSVImportController::windowDidLoad() {
    Datenmodell& dm = Datenmodell::datenmodell();
    vorschau_ =
        std::make_unique<CSVImportvorschau>(FileBytes::read(pfad_), dm.csvImportTrennzeichen());
    // The preview already got this separator in its constructor, so this call mainly sets the
    // radio buttons and the text field.
    anpassungSpaltentrenner(dm.csvImportTrennzeichen());
    ersteZeileUeberschrift_->setChecked(dm.csvImportErsteZeileUeberschrift() != 0);
    vorschau_->setErsteZeileUeberschrift(ersteZeileUeberschrift_->isChecked());
    // Clearing first keeps a repeated load from listing the encodings twice. The entries must be
    // in place before codierungZeigen() searches them.
    zeichensatzcodierung_->clear();
    zeichensatzcodierung_->addItems(CSVImportvorschau::codierungstitel());
    codierungZeigen();
    standardeinstellungen_->setCurrentIndex(-1);
    Fensterrahmen::setzen(this, dm.rectCSVImport());
    // Applies the layout at the restored window size now, because spaltenAufbauen() reads the
    // table's width before the window is necessarily shown.
    layout()->activate();
    spaltenAufbauen();
    neuLaden();
    return vorschau_->lesbar();
}

void CSVImportController::spaltenAufbauen() {
    modell_->neu();
    const qsizetype n = spaltennamen_.size();
    // Without names the single "Spalte" column keeps stretching across the table.
    if (n == 0) return;
    const double breite = tabelle_->width();
    // From two columns on, stretching would override the width calculated for the last one. A
    // single column stays stretched.
    if (n >= 2) tabelle_->horizontalHeader()->setStretchLastSection(false);
    for (qsizetype i = 0; i < n; ++i)
        tabelle_->setColumnWidth(int(i), int(Textbausteinzeilen::spaltenbreite(i, n, breite)));
}

void CSVImportController::codierungZeigen() {
    // A title that is not in the list gives index -1, which leaves the box without a selection.
    zeichensatzcodierung_->setCurrentIndex(zeichensatzcodierung_->findText(
        CSVImportvorschau::titelZuCodierung(codierung()), Qt::MatchExactly));
}

// Callers set the separator or encoding before this call; the header choice is read from its check
// box here.
void CSVImportController::neuLaden() {
    if (vorschau_) vorschau_->setErsteZeileUeberschrift(ersteZeileUeberschrift_->isChecked());
    modell_->neu();
}

void CSVImportController::deselectSpaltentrenner() {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all are cleared.
    spaltentrenner_->setExclusive(false);
    for (QAbstractButton* knopf : spaltentrenner_->buttons()) knopf->setChecked(false);
    spaltentrenner_->setExclusive(true);
}

// Shows a separator in the controls and passes it to the preview, but leaves the reload to the
// caller. The text field is emptied first, so it holds text only when the separator counts as
// "Andere".
void CSVImportController::anpassungSpaltentrenner(const QString& trenner) {
    spaltentrennerAndereText_->clear();
    deselectSpaltentrenner();
    switch (CSVImportvorschau::wahlZuTrenner(trenner)) {
        case CSVImportvorschau::Trennerwahl::Semikolon:
            spaltentrennerSemikolon_->setChecked(true);
            break;
        case CSVImportvorschau::Trennerwahl::Tabulator:
            spaltentrennerTabulator_->setChecked(true);
            break;
        case CSVImportvorschau::Trennerwahl::Komma:
            spaltentrennerKomma_->setChecked(true);
            break;
        case CSVImportvorschau::Trennerwahl::Andere:
            spaltentrennerAndere_->setChecked(true);
            spaltentrennerAndereText_->setText(trenner);
            break;
    }
    // A separator the preview already has is not set again.
    if (vorschau_ && vorschau_->trennzeichen() != trenner) vorschau_->setTrennzeichen(trenner);
}

void CSVImportController::aktionSpaltentrenner() {
    if (!vorschau_) return;
    using W = CSVImportvorschau::Trennerwahl;
    // "Andere" is the fallback when none of the three fixed buttons is checked; the typed text
    // then serves as the separator.
    W wahl = W::Andere;
    if (spaltentrennerSemikolon_->isChecked()) wahl = W::Semikolon;
    if (spaltentrennerTabulator_->isChecked()) wahl = W::Tabulator;
    if (spaltentrennerKomma_->isChecked()) wahl = W::Komma;
    vorschau_->setTrennzeichen(
        CSVImportvorschau::trennerZuWahl(wahl, spaltentrennerAndereText_->text()));
    neuLaden();
}

void CSVImportController::aktionSpaltentrennerAndere() {
    // Text typed while another button is chosen has no effect yet. It is picked up by
    // aktionSpaltentrenner() once "Andere" is clicked.
    if (!vorschau_ || !spaltentrennerAndere_->isChecked()) return;
    vorschau_->setTrennzeichen(spaltentrennerAndereText_->text());
    neuLaden();
}

void CSVImportController::aktionZeichensatzcodierung() {
    if (!vorschau_) return;
    const auto codierung =
        CSVImportvorschau::codierungZuTitel(zeichensatzcodierung_->currentText());
    // A title without a known encoding leaves the preview unchanged.
    if (!codierung) return;
    vorschau_->setCodierung(*codierung);
    neuLaden();
}

void CSVImportController::aktionErsteZeileUeberschrift() { neuLaden(); }

void CSVImportController::aktionStandardeinstellungen(int position) {
    if (!vorschau_) return;
    // All presets use the semicolon and differ only in their encoding. The separator buttons and
    // the encoding box are updated too, so they match what the preview uses.
    anpassungSpaltentrenner(QStringLiteral(";"));
    vorschau_->setCodierung(CSVImportvorschau::voreinstellungCodierung(position));
    codierungZeigen();
    neuLaden();
}

// Window geometry and header choice are stored even without a preview, the separator only with
// one. Result 1 equals QDialog::Accepted.
void CSVImportController::aktionFertig() {
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.setRectCSVImport(QRectF(geometry()));
    if (vorschau_) {
        dm.setCsvImportTrennzeichen(vorschau_->trennzeichen());
        // The header choice is handed over before abschliessen(), so the completed table is built
        // on the box's final state.
        vorschau_->setErsteZeileUeberschrift(ersteZeileUeberschrift_->isChecked());
        vorschau_->abschliessen();
    }
    dm.setCsvImportErsteZeileUeberschrift(ersteZeileUeberschrift_->isChecked() ? 1 : 0);
    done(1);
}

// Nothing is stored, not even the window geometry. Result 0 equals QDialog::Rejected, the same
// result the Escape key gives.
void CSVImportController::aktionAbbrechen() { done(0); }
