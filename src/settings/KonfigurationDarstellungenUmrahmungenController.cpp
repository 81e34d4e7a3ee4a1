/*
 * Builds one row per framed report block from a constant table and ties it to the block's settings
 * by name. The check boxes follow the usual page cycle of fuellen and schreiben, with the value
 * inverted because the model stores the absence of a frame. Line settings take another path: the
 * button calls aktionStrichkonfiguration, which remembers the row in kontext_ and opens the
 * editor, and stricheinstellungFertig later writes the result for that row straight into the
 * model.
 */
#include "settings/KonfigurationDarstellungenUmrahmungenController.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/Strichkonfiguration.h"
#include "platform/Logging.h"
#include "store/DatenmodellApplikation.h"

namespace {

// steuerung is only an object name for the row's control, while entfall and strich must match the
// names of settings exactly, since they are looked up as strings at run time.
struct Zeilenangabe {
    const char* steuerung;
    const char* beschriftung;
    const char* entfall;  // none for the time table
    const char* strich;
};

// The table order is the order on the page. Setting names are spelled out because they follow two
// patterns, such as umrahmungEntfallArbeiten but auswahleintraege1UmrahmungEntfall.
constexpr Zeilenangabe kUmrahmungszeilen[] = {
    {"umrahmungRechnungsadresse", "Rechnungsadresse", "umrahmungEntfallRechnungsadresse",
     "umrahmungRechnungsadresseStrichkonfiguration"},
    {"umrahmungAusfuehrungsort", "Ausführungsort", "umrahmungEntfallAusfuehrungsort",
     "umrahmungAusfuehrungsortStrichkonfiguration"},
    {"umrahmungBerichtNr", "Berichtnummer", "umrahmungEntfallBerichtNr",
     "umrahmungBerichtNrStrichkonfiguration"},
    {"umrahmungAuswahleintraege", "Zusatzfelder", "umrahmungEntfallAuswahleintraege",
     "umrahmungAuswahleintraegeStrichkonfiguration"},
    {"umrahmungAuswahleintraege1", "Auswahleinträge 1", "auswahleintraege1UmrahmungEntfall",
     "auswahleintraege1UmrahmungStrichkonfiguration"},
    {"umrahmungAuswahleintraege2", "Auswahleinträge 2", "auswahleintraege2UmrahmungEntfall",
     "auswahleintraege2UmrahmungStrichkonfiguration"},
    {"umrahmungAuswahleintraege3", "Auswahleinträge 3", "auswahleintraege3UmrahmungEntfall",
     "auswahleintraege3UmrahmungStrichkonfiguration"},
    {"umrahmungArbeiten", "Ausgeführte Arbeiten", "umrahmungEntfallArbeiten",
     "umrahmungArbeitenStrichkonfiguration"},
    {"umrahmungZeiterfassung", "Zeiterfassung", nullptr,
     "umrahmungZeiterfassungStrichkonfiguration"},
    {"umrahmungMaterial", "Material", "umrahmungEntfallMaterial",
     "umrahmungMaterialStrichkonfiguration"},
    {"umrahmungMaterialFreitext", "Material (Freitext)", "umrahmungEntfallMaterialFreitext",
     "umrahmungMaterialFreitextStrichkonfiguration"},
    {"umrahmungUnterschrift", "Unterschrift", "umrahmungEntfallUnterschrift",
     "umrahmungUnterschriftStrichkonfiguration"},
};

using StrichWert = std::shared_ptr<Strichkonfiguration>;

// Finds a setting's typed accessor by name. The result is null for an unknown name, so callers
// test it before use; a misspelt name in the table therefore shows up as a control without effect,
// not as a crash.
template <typename T>
const EinstellungZugriff<T>* zugriff(const QString& name) {
    const Einstellung* e = DatenmodellApplikation::einstellung(name);
    return e ? e->zugriffAls<T>() : nullptr;
}

}  // namespace

KonfigurationDarstellungenUmrahmungenController::KonfigurationDarstellungenUmrahmungenController(
    QWidget* eltern)
    : Einstellungsseite(eltern) {
    setObjectName(QStringLiteral("konfigurationDarstellungenUmrahmungenController"));
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel(QStringLiteral("Umrahmungen")));
    auto* raster = new QGridLayout;
    int r = 0;
    for (const Zeilenangabe& z : kUmrahmungszeilen) {
        const QString text = QString::fromUtf8(z.beschriftung);
        QWidget* steuerung = nullptr;
        if (z.entfall) {
            steuerung = new QCheckBox(text, this);
        } else {
            auto* label = new QLabel(text, this);
            label->setIndent(24);  // in line with the check boxes' texts
            steuerung = label;
        }
        steuerung->setObjectName(QString::fromLatin1(z.steuerung));
        auto* knopf = new QToolButton(this);
        knopf->setObjectName(QStringLiteral("strich_") + QString::fromLatin1(z.steuerung));
        knopf->setText(QStringLiteral("Linie…"));
        knopf->setToolTip(QStringLiteral("Strichstärke und Farbe: ") + text);
        knopf->setAccessibleName(knopf->toolTip());
        knopf->setFocusPolicy(Qt::StrongFocus);
        // knopf is captured by value and later identifies the row, as the slot itself gets no row
        // number.
        connect(knopf, &QToolButton::clicked, this,
                [this, knopf] { aktionStrichkonfiguration(knopf); });
        raster->addWidget(steuerung, r, 0);
        raster->addWidget(knopf, r, 1);
        // A null entfall becomes an empty string here, which is what fuellen and schreiben test
        // for.
        zeilen_.append({steuerung, knopf, z.entfall ? QString::fromLatin1(z.entfall) : QString(),
                        QString::fromLatin1(z.strich)});
        ++r;
    }
    // Column 2 holds nothing and takes the spare width, which keeps the line buttons next to their
    // labels.
    raster->setColumnStretch(2, 1);
    spalte->addLayout(raster);
    spalte->addStretch();
}

void KonfigurationDarstellungenUmrahmungenController::fuellen(DatenmodellApplikation& m) {
    for (const Zeile& z : std::as_const(zeilen_)) {
        // Box and flag are opposites: a stored no-frame flag of true leaves the box unchecked. The
        // label row has neither a flag nor a check box and is passed over.
        const auto* flag = z.entfall.isEmpty() ? nullptr : zugriff<bool>(z.entfall);
        if (auto* box = qobject_cast<QCheckBox*>(z.steuerung); box && flag)
            box->setChecked(!flag->lesen(m));
    }
}

void KonfigurationDarstellungenUmrahmungenController::schreiben(DatenmodellApplikation& m) {
    for (const Zeile& z : std::as_const(zeilen_)) {
        const auto* flag = z.entfall.isEmpty() ? nullptr : zugriff<bool>(z.entfall);
        // A mixed state counts as framed.
        if (auto* box = qobject_cast<QCheckBox*>(z.steuerung); box && flag)
            flag->schreiben(m, box->checkState() == Qt::Unchecked);
    }
}

void KonfigurationDarstellungenUmrahmungenController::aktionStrichkonfiguration(
    QAbstractButton* knopf) {
    // Cleared first, so that an attempt that fails below does not leave the previous button's row
    // as the target for stricheinstellungFertig.
    kontext_ = nullptr;
    const auto m = modell();
    for (const Zeile& z : std::as_const(zeilen_)) {
        // Without a model every row is skipped and the method ends at the log message, as it does
        // for an unknown button.
        if (z.knopf != knopf || !m) continue;
        const auto* strich = zugriff<StrichWert>(z.strich);
        StrichWert wert = strich ? strich->lesen(*m) : nullptr;
        // Leaves the loop for the log message; the editor is not opened without a line to edit.
        if (!wert) break;
        // Set before the editor opens, so the row is already known whenever the editor reports
        // back.
        kontext_ = z.steuerung;
        StricheinstellungenController::oeffnen(knopf, std::move(wert), this);
        return;
    }
    qCInfo(lcGui) << "KonfigurationDarstellungenUmrahmungenController:aktionStrichkonfiguration"
                  << "Kein Schalterkontext zur Stricheinstellung vorhanden";
}

void KonfigurationDarstellungenUmrahmungenController::stricheinstellungFertig(
    StricheinstellungenController& editor) {
    // The model is fetched again, not kept from the opening, because it may be gone by now.
    // kontext_ is a QPointer and turns null if the row's control has been destroyed; in both cases
    // the result is dropped.
    const auto m = modell();
    if (!m || !kontext_) return;
    for (const Zeile& z : std::as_const(zeilen_)) {
        // The row is found by its control, which is unique per row. kontext_ stays set afterwards,
        // so a further report from the editor reaches the same row.
        if (z.steuerung != kontext_) continue;
        const auto* strich = zugriff<StrichWert>(z.strich);
        if (strich && strich->schreiben && editor.strichkonfiguration())
            strich->schreiben(*m, editor.strichkonfiguration());
        return;
    }
}
