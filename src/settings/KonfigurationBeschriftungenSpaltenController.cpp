/*
 * Builds the column headings page from two constant tables, one row of label, field and font
 * button per entry, and moves the heading texts between fields and model. Setting names are put
 * together from a suffix in the table, so a new table row only works if settings of the matching
 * names exist. While building, the constructor collects the editable fields with their setting
 * names in texte_; fuellen and schreiben walk that list and never look at the tables. Fonts do not
 * pass through these two methods but through the shared Schriftknoepfe object, which has to exist
 * before the first row is built.
 */
#include "settings/KonfigurationBeschriftungenSpaltenController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/widgets/Einzeilenfeld.h"
#include "settings/Schriftknoepfe.h"
#include "store/DatenmodellApplikation.h"
#include "views/Feldinhalt.h"
#include "views/GeometrieManager.h"
#include "views/Segmentschalter.h"

namespace {

// One row of a group. erste and zweite replace the derived font setting names where a setting does
// not follow the pattern. Because a null zweite already means "derive it", a row without a second
// font needs the separate flag ohneZweite.
struct Zeile {
    const char* x;  // field `ueberschrift` + x
    const char* beschriftung;
    bool text;           // has a heading text setting
    const char* erste;   // none: `ueberschrift` + x + `Schriftkonfiguration`
    const char* zweite;  // none: `tabelleninhalt` + x + `Schriftkonfiguration`
    bool ohneZweite = false;
};

// These rows all use derived names: "Datum" gives the text setting ueberschriftDatum and the font
// settings ueberschriftDatumSchriftkonfiguration and tabelleninhaltDatumSchriftkonfiguration.
constexpr Zeile kLinks[] = {
    {"Datum", "Datum", true, nullptr, nullptr},
    {"FahrzeitUhrzeit", "Fahrzeit (Uhrzeit)", true, nullptr, nullptr},
    {"FahrzeitZeit", "Fahrzeit", true, nullptr, nullptr},
    {"Strecke", "Strecke", true, nullptr, nullptr},
    {"ArbeitszeitUhrzeit", "Arbeitszeit (Uhrzeit)", true, nullptr, nullptr},
    {"ArbeitszeitZeit", "Arbeitszeit", true, nullptr, nullptr},
    {"PausenzeitUhrzeit", "Pausenzeit (Uhrzeit)", true, nullptr, nullptr},
    {"Pausenzeit", "Pausenzeit", true, nullptr, nullptr},
    {"Name", "Mitarbeiter", true, nullptr, nullptr},
    {"Normalstunden", "Normalstunden", true, nullptr, nullptr},
    {"Ueberstunden1", "Überstunden 1", true, nullptr, nullptr},
    {"Ueberstunden2", "Überstunden 2", true, nullptr, nullptr},
    {"Ueberstunden3", "Überstunden 3", true, nullptr, nullptr},
    {"Ueberstunden4", "Überstunden 4", true, nullptr, nullptr},
    {"Spesen", "Spesen/Zone", true, nullptr, nullptr},
    {"Personalnummer", "Personalnummer", true, nullptr, nullptr},
};

// The last three rows leave the pattern. Teilmengenkommentar keeps its suffix for the heading text
// while its font names use Teilmengen; Materialueberschrift has no text, and its only font is a
// tabelleninhalt setting passed as the first; Zwischensumme has a text and one font.
constexpr Zeile kRechts[] = {
    {"Menge", "Menge", true, nullptr, nullptr},
    {"Position", "Position", true, nullptr, nullptr},
    {"Artikelnummer", "Artikelnummer", true, nullptr, nullptr},
    {"Artikelbezeichnung", "Artikelbezeichnung", true, nullptr, nullptr},
    {"Ort", "Ort", true, nullptr, nullptr},
    {"Einzelpreis", "Einzelpreis", true, nullptr, nullptr},
    {"Gesamtpreis", "Gesamtpreis", true, nullptr, nullptr},
    {"Steuersatz", "Steuersatz", true, nullptr, nullptr},
    {"Teilmengenkommentar", "Teilmengen", true, "ueberschriftTeilmengenSchriftkonfiguration",
     "tabelleninhaltTeilmengenSchriftkonfiguration"},
    {"Materialueberschrift", "Überschriftzeilen", false,
     "tabelleninhaltMaterialueberschriftSchriftkonfiguration", nullptr, true},
    {"Zwischensumme", "Zwischensumme", true, "ueberschriftZwischensummeSchriftkonfiguration",
     nullptr, true},
};

}  // namespace

KonfigurationBeschriftungenSpaltenController::KonfigurationBeschriftungenSpaltenController(
    QWidget* eltern)
    : Einstellungsseite(eltern) {
    setObjectName(QStringLiteral("konfigurationBeschriftungenSpaltenController"));
    schriftknoepfe_ =
        new Schriftknoepfe(this, QStringLiteral("KonfigurationBeschriftungenSpaltenController"));
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel(QStringLiteral("Spalten")));

    // The two groups are placed by frameDidChange.
    spalten_ = new QWidget(this);
    spalten_->setObjectName(QStringLiteral("spalten"));
    // Generic in zeilen because the two tables are arrays of different lengths, hence different
    // types.
    const auto gruppe = [this](const char* name, const char* titel, const auto& zeilen) {
        auto* view = new QWidget(spalten_);
        view->setObjectName(QString::fromLatin1(name));
        auto* raster = new QGridLayout(view);
        raster->setContentsMargins(0, 0, 8, 0);
        auto* kopf = new QLabel(QString::fromUtf8(titel), view);
        QFont f = kopf->font();
        f.setBold(true);
        kopf->setFont(f);
        raster->addWidget(kopf, 0, 0, 1, 3);
        int r = 1;
        for (const Zeile& z : zeilen) {
            const QString x = QString::fromLatin1(z.x);
            auto* feld = new Einzeilenfeld(view);
            feld->setObjectName(QStringLiteral("ueberschrift") + x);
            auto* label = new QLabel(QString::fromUtf8(z.beschriftung) + QLatin1Char(':'), view);
            label->setBuddy(feld);
            if (z.text) {
                // The same string is the field's object name and the setting's name. Rows without
                // a text stay out of the list, so their read-only field is neither filled nor
                // written back.
                texte_.append({QStringLiteral("ueberschrift") + x, feld});
            } else {
                // Only the place of the heading rows' font button.
                feld->setReadOnly(true);
                feld->setFocusPolicy(Qt::NoFocus);
                feld->setPlaceholderText(QStringLiteral("(Schrift der Überschriftzeilen)"));
            }
            const QString erste = z.erste
                                      ? QString::fromLatin1(z.erste)
                                      : QStringLiteral("ueberschrift%1Schriftkonfiguration").arg(x);
            // ohneZweite is tested first and yields a null string; otherwise an explicit name wins
            // over the derived one.
            const QString zweite =
                z.ohneZweite ? QString()
                : z.zweite   ? QString::fromLatin1(z.zweite)
                             : QStringLiteral("tabelleninhalt%1Schriftkonfiguration").arg(x);
            raster->addWidget(label, r, 0);
            raster->addWidget(feld, r, 1);
            raster->addWidget(schriftknoepfe_->knopf(feld, erste, zweite), r, 2);
            ++r;
        }
        raster->setColumnStretch(1, 1);
        // After the loop r is the first unused row, 17 on the left and 12 on the right. Giving it
        // the stretch keeps the rows together at the top when a group is taller than its content.
        raster->setRowStretch(r, 1);
        return view;
    };
    linksView_ = gruppe("linksView", "Zeiterfassung", kLinks);
    rechtsView_ = gruppe("rechtsView", "Materialerfassung", kRechts);
    // No layout manages the groups inside spalten_, so their size hints would not reach the outer
    // layout; the taller group sets the minimum by hand.
    spalten_->setMinimumHeight(
        std::max(linksView_->sizeHint().height(), rechtsView_->sizeHint().height()));
    spalte->addWidget(spalten_, 1);

    auto* einheit = new QHBoxLayout;
    einheit->addWidget(new QLabel(QStringLiteral("Einheit der Strecke:"), this));
    einheitStrecke_ =
        new Segmentschalter(QStringList{QStringLiteral("km"), QStringLiteral("Meilen")}, this);
    einheitStrecke_->setObjectName(QStringLiteral("einheitStrecke"));
    einheit->addWidget(einheitStrecke_);
    einheit->addStretch();
    spalte->addLayout(einheit);

    gm_ = new GeometrieManager(spalten_, this, [this] { frameDidChange(); });
    // Places the groups once now, which needs both views to exist already.
    frameDidChange();
}

void KonfigurationBeschriftungenSpaltenController::frameDidChange() {
    for (QWidget* view : {linksView_, rechtsView_})
        GeometrieManager::setDynHoehe(view, nullptr, nullptr);
    GeometrieManager::setDynBreiteMulti({linksView_, rechtsView_}, nullptr, nullptr, 0, 0);
}

// Overwrites whatever the fields hold with the model's values; font settings are not touched here.
void KonfigurationBeschriftungenSpaltenController::fuellen(DatenmodellApplikation& m) {
    for (const Textfeld& t : std::as_const(texte_))
        Feldinhalt::setzen(t.feld, textLesen(m, t.einstellung));
    segmentWaehlen(einheitStrecke_, m.einheitStrecke());
}

// The texts are stored exactly as typed, an empty heading included.
void KonfigurationBeschriftungenSpaltenController::schreiben(DatenmodellApplikation& m) {
    for (const Textfeld& t : std::as_const(texte_)) textSchreiben(m, t.einstellung, t.feld->text());
    m.setEinheitStrecke(einheitStrecke_->selectedSegment());
}
