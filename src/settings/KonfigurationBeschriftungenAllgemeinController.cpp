/*
 * Builds the report headings page from a table of rows and copies its texts between the line edits
 * and the model by name. The constructor creates one field per row of kZeilen and files it in
 * felder_ under its name. fuellen and schreiben walk the two name lists and use each name twice,
 * to find the field and to address the text in the model. A name therefore has to be spelled alike
 * in the table and in its list. The two signature check boxes stand apart: their click handlers
 * adjust each other through Layouteinstellungen.
 */
#include "settings/KonfigurationBeschriftungenAllgemeinController.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/widgets/Einzeilenfeld.h"
#include "settings/Schriftknoepfe.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/Layouteinstellungen.h"
#include "views/Feldinhalt.h"

namespace {

// feld is at once the object name, the key in felder_, the name of the text in the model and the
// stem of the first font's name. beschriftung holds umlauts and is read as UTF-8, while the other
// two are read as Latin-1 and have to stay plain ASCII.
struct Zeile {
    const char* feld;
    const char* beschriftung;
    const char* zweiteSchrift;  // the text under the heading, or none
};

// In the order of the page; each field's first font is its name + "Schriftkonfiguration".
constexpr Zeile kZeilen[] = {
    {"ueberschriftStundenbericht", "Berichttitel:", nullptr},
    {"ueberschriftRechnungsadresse",
     "Rechnungsadresse:", "beschriftungRechnungsadresseSchriftkonfiguration"},
    {"ueberschriftAusfuehrungsort",
     "Ausführungsort:", "beschriftungAusfuehrungsortSchriftkonfiguration"},
    {"ueberschriftArbeiten", "Ausgeführte Arbeiten:", "beschriftungArbeitenSchriftkonfiguration"},
    {"ueberschriftMaterial", "Material:", nullptr},
    {"ueberschriftMaterialFreitext",
     "Material (Freitext):", "beschriftungMaterialFreitextSchriftkonfiguration"},
    {"ueberschriftUnterschrift", "Unterschrift:", "beschriftungUnterschriftSchriftkonfiguration"},
    {"ueberschriftUnterschrift2",
     "2. Unterschrift:", "beschriftungUnterschrift2Schriftkonfiguration"},
    {"beschriftungDatum", "Beschriftung Datum:", nullptr},
    {"ueberschriftBerichtNr", "Berichtnummer:", nullptr},
    {"ueberschriftUSt", "USt:", nullptr},
    {"ueberschriftGesamtNetto", "Gesamt Netto:", nullptr},
    {"ueberschriftGesamtBrutto", "Gesamt Brutto:", nullptr},
    {"ueberschriftRabatt", "Rabatt:", nullptr},
};

// The heading texts in the order of loading and storing: the nine headings, then the labels.
constexpr const char* kUeberschriften[] = {
    "ueberschriftRechnungsadresse", "ueberschriftAusfuehrungsort",  "ueberschriftArbeiten",
    "ueberschriftMaterial",         "ueberschriftMaterialFreitext", "ueberschriftUnterschrift",
    "ueberschriftUnterschrift2",    "ueberschriftStundenbericht",   "ueberschriftBerichtNr"};
// Kept apart from the headings because the signature switches are loaded and stored between the
// two lists. Nine and five names together cover the 14 rows of kZeilen. A row missing from both
// lists would be shown but neither filled nor stored, and a name without a row makes feld return
// null, which schreiben dereferences.
constexpr const char* kBeschriftungen[] = {"beschriftungDatum", "ueberschriftUSt",
                                           "ueberschriftGesamtNetto", "ueberschriftGesamtBrutto",
                                           "ueberschriftRabatt"};

}  // namespace

KonfigurationBeschriftungenAllgemeinController::KonfigurationBeschriftungenAllgemeinController(
    QWidget* eltern)
    : Einstellungsseite(eltern) {
    setObjectName(QStringLiteral("konfigurationBeschriftungenAllgemeinController"));
    // Has to exist before the loop below, which asks it for a button in every row.
    schriftknoepfe_ =
        new Schriftknoepfe(this, QStringLiteral("KonfigurationBeschriftungenAllgemeinController"));
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel(QStringLiteral("Beschriftungen")));
    labelStundenbericht_ = new QLabel(this);
    // As plain text, a name with angle brackets is shown as typed instead of being read as rich
    // text.
    labelStundenbericht_->setTextFormat(Qt::PlainText);  // the configuration's name
    labelStundenbericht_->setObjectName(QStringLiteral("labelStundenbericht"));
    spalte->addWidget(labelStundenbericht_);

    auto* raster = new QGridLayout;
    int r = 0;
    for (const Zeile& z : kZeilen) {
        const QString name = QString::fromLatin1(z.feld);
        auto* f = new Einzeilenfeld(this);
        f->setObjectName(name);
        auto* label = new QLabel(QString::fromUtf8(z.beschriftung), this);
        label->setBuddy(f);
        raster->addWidget(label, r, 0);
        raster->addWidget(f, r, 1);
        // For ueberschriftMaterial the first font is ueberschriftMaterialSchriftkonfiguration and
        // the second a null string, as the table names none; ueberschriftArbeiten also passes
        // beschriftungArbeitenSchriftkonfiguration.
        raster->addWidget(schriftknoepfe_->knopf(
                              f, name + QStringLiteral("Schriftkonfiguration"),
                              z.zweiteSchrift ? QString::fromLatin1(z.zweiteSchrift) : QString()),
                          r, 2);
        felder_.insert(name, f);
        // Only the two signature rows, 6 and 7 counted from 0, get a check box in the fourth
        // column.
        if (name == QLatin1String("ueberschriftUnterschrift")) {
            unterschriftAktiv_ = new QCheckBox(QStringLiteral("Unterschrift aktiv"), this);
            unterschriftAktiv_->setObjectName(QStringLiteral("unterschriftAktiv"));
            // clicked and not toggled: setChecked does not emit clicked, so neither filling the
            // page nor one handler setting the other box starts the coupling again. Stored values
            // are therefore shown as they are.
            connect(unterschriftAktiv_, &QCheckBox::clicked, this,
                    &KonfigurationBeschriftungenAllgemeinController::aktionUnterschriftAktiv);
            raster->addWidget(unterschriftAktiv_, r, 3);
        } else if (name == QLatin1String("ueberschriftUnterschrift2")) {
            unterschrift2aktiv_ = new QCheckBox(QStringLiteral("2. Unterschrift aktiv"), this);
            unterschrift2aktiv_->setObjectName(QStringLiteral("unterschrift2aktiv"));
            connect(unterschrift2aktiv_, &QCheckBox::clicked, this,
                    &KonfigurationBeschriftungenAllgemeinController::aktionUnterschrift2aktiv);
            raster->addWidget(unterschrift2aktiv_, r, 3);
        }
        ++r;
    }
    raster->setColumnStretch(1, 1);
    spalte->addLayout(raster);
    auto* hinweis = new QLabel(
        QStringLiteral("Leere Felder werden im Bericht durch die Standardbeschriftung ersetzt."),
        this);
    hinweis->setWordWrap(true);
    spalte->addWidget(hinweis);
    spalte->addStretch();
}

void KonfigurationBeschriftungenAllgemeinController::fuellen(DatenmodellApplikation& m) {
    const auto applikation = m.applikation();
    // Without an application object the label is emptied, so that no earlier name remains.
    labelStundenbericht_->setText(applikation ? applikation->name() : QString());
    for (const char* name : kUeberschriften)
        Feldinhalt::setzen(feld(name), textLesen(m, QLatin1String(name)));
    unterschriftAktiv_->setChecked(m.unterschriftAktiv());
    unterschrift2aktiv_->setChecked(m.unterschrift2aktiv());
    for (const char* name : kBeschriftungen)
        Feldinhalt::setzen(feld(name), textLesen(m, QLatin1String(name)));
}

// Passes every text on as it stands in the field. An emptied field is not skipped but handed over
// as empty text, which is how a user returns to the standard heading announced at the foot of the
// page.
void KonfigurationBeschriftungenAllgemeinController::schreiben(DatenmodellApplikation& m) {
    for (const char* name : kUeberschriften)
        textSchreiben(m, QLatin1String(name), feld(name)->text());
    m.setUnterschriftAktiv(unterschriftAktiv_->checkState() == Qt::Checked);
    m.setUnterschrift2aktiv(unterschrift2aktiv_->checkState() == Qt::Checked);
    for (const char* name : kBeschriftungen)
        textSchreiben(m, QLatin1String(name), feld(name)->text());
}

// The box has already changed when clicked arrives, so isChecked gives the new state. Only the
// other box is set, as this one holds the user's choice: switching the first signature off while
// both are on takes the second off too.
void KonfigurationBeschriftungenAllgemeinController::aktionUnterschriftAktiv() {
    const auto neu = Layouteinstellungen::ersteGeklickt(unterschriftAktiv_->isChecked(),
                                                        unterschrift2aktiv_->isChecked());
    unterschrift2aktiv_->setChecked(neu.zweite);
}

// The opposite direction: switching the second signature on while the first is off brings the
// first on as well.
void KonfigurationBeschriftungenAllgemeinController::aktionUnterschrift2aktiv() {
    const auto neu = Layouteinstellungen::zweiteGeklickt(unterschriftAktiv_->isChecked(),
                                                         unterschrift2aktiv_->isChecked());
    unterschriftAktiv_->setChecked(neu.erste);
}
