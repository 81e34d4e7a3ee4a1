/*
 * Checks how texts and nib names are chosen per application variant. The first tests use a small
 * table made here; the later ones read the compiled table through man(). The header row names the
 * variants, a variant's column gives the text, and the first variant's column fills gaps. Lookups
 * without a variant argument take the name from the active configuration in the shared
 * Datenmodell, so the test that sets it must put the old one back.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "model/CSVTabelle.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/RessourcenManager.h"

namespace {

// "Voll" appears twice on purpose: the lookup must stop at the first row, so "spaeter" is never
// returned. The rows differ in length to reach columns that a row does not have.
RessourcenManager beispiel() {
    return RessourcenManager({
        {"Text", "Velmora", "Horalis", "Dritte"},
        {"NurErste", "erste"},
        {"Voll", "v1", "v2", "v3"},
        {"Luecke", "l1", "", "l3"},
        {"OhneText"},
        {"Voll", "spaeter"},
    });
}

// Every identifier the application looks up in the text table.
const QStringList kIdentifizierer = {
    "TextDateinameMitarbeiter",
    "TextDateinameArbeiten",
    "TextDateinameMaterial",
    "TextDateinameMaterialFreitext",
    "TextDateinameFahrtpauschalen",
    "TextUeberschriftRechnungsadresse",
    "TextUeberschriftAusfuehrungsort",
    "TextUeberschriftAusgefuehrteArbeiten",
    "TextUeberschriftMaterial",
    "TextUeberschriftMaterialFreitext",
    "TextUeberschriftBerichtnr",
    "TextUeberschriftMenge",
    "TextUeberschriftArtikelnummer",
    "TextUeberschriftArtikelbezeichnung",
    "TextUeberschriftMaterialeintragOrt",
    "TextUeberschriftPosition",
    "TextformatUeberschriftEinzelpreisMitWaehrung",
    "TextformatUeberschriftGesamtpreisMitWaehrung",
    "TextUeberschriftSteuersatz",
    "TextUeberschriftFahrtpauschalen",
    "TextUeberschriftMitarbeiter",
    "TextMaterialerfassung",
    "TextUeberschriftVerpackungseinheit",
};

}  // namespace

TEST(RessourcenManager, VariantsAreTheHeaderCellsAfterTheLabel) {
    EXPECT_EQ(beispiel().applikationen(), QStringList({"Velmora", "Horalis", "Dritte"}));
}

TEST(RessourcenManager, TextLookupFallsBackToFirstVariant) {
    const RessourcenManager m = beispiel();
    struct Fall {
        const char* id;
        const char* variante;
        const char* erwartet;
    };
    // For "NurErste" and "Dritte" the column is 3 but the row has only cells 0 and 1, so the
    // lookup goes back to column 1 and gives "erste". An unknown variant has no column and gets no
    // such fallback.
    const Fall faelle[] = {
        {"Voll", "Velmora", "v1"},
        {"Voll", "Horalis", "v2"},
        {"Voll", "Dritte", "v3"},
        // only the first variant's cell: every variant gets it
        {"NurErste", "Velmora", "erste"},
        {"NurErste", "Horalis", "erste"},
        // column beyond the end of a short row counts as empty
        {"NurErste", "Dritte", "erste"},
        {"Luecke", "Horalis", "l1"},
        {"Luecke", "Dritte", "l3"},
        // unknown variant, no variant: empty even with a first-variant text
        {"Voll", "Unbekannt", ""},
        {"Voll", "", ""},
        {"Voll", "velmora", ""},
        // unknown identifier, case-sensitive, row without text cells
        {"Fehlt", "Velmora", ""},
        {"voll", "Velmora", ""},
        {"OhneText", "Velmora", ""},
        // the header row takes part in the search
        {"Text", "Horalis", "Horalis"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(m.textZuIdentifizierer(f.id, f.variante), QString::fromUtf8(f.erwartet))
            << f.id << " / " << f.variante;
    }
}

TEST(RessourcenManager, EmptyTableHasNoVariantsAndNoTexts) {
    const RessourcenManager m({});
    EXPECT_TRUE(m.applikationen().isEmpty());
    // QString's comparison treats null and empty as equal, so this asks only for no text, not for
    // a particular kind of empty string.
    EXPECT_EQ(m.textZuIdentifizierer("Text", "Velmora"), QString());
}

TEST(RessourcenManager, NibVariantOnlyWhenRegistered) {
    RessourcenManager m = beispiel();
    // The variant's name is appended to the base name, and the result is used only if it is
    // registered. The base name itself needs no registration: it is returned here before any nib
    // is known.
    EXPECT_EQ(m.nibNameZuBasisXIB("Bearbeiten", "Horalis"), "Bearbeiten");
    m.nibRegistrieren("Bearbeiten");
    m.nibRegistrieren("BearbeitenHoralis");
    EXPECT_TRUE(m.nibVorhanden("BearbeitenHoralis"));
    EXPECT_EQ(m.nibNameZuBasisXIB("Bearbeiten", "Horalis"), "BearbeitenHoralis");
    EXPECT_EQ(m.nibNameZuBasisXIB("Bearbeiten", "Velmora"), "Bearbeiten");
    EXPECT_EQ(m.nibNameZuBasisXIB("Navigation", "Horalis"), "Navigation");
    EXPECT_EQ(m.nibNameZuBasisXIB("Bearbeiten", ""), "Bearbeiten");
}

TEST(RessourcenManager, LookupsWithoutVariantFollowTheActiveConfiguration) {
    Datenmodell& dm = Datenmodell::datenmodell();
    // The Datenmodell is one object for the whole test process. The checks below are EXPECT, not
    // ASSERT, because an early return would skip the restore at the end and leave this
    // configuration active for later tests.
    const auto vorher = dm.aktiveApplikation();
    RessourcenManager m = beispiel();
    m.nibRegistrieren("BearbeitenHoralis");

    dm.setAktiveApplikation(nullptr);
    EXPECT_EQ(m.textZuIdentifizierer("Voll"), QString());
    EXPECT_EQ(m.nibNameZuBasisXIB("Bearbeiten"), "Bearbeiten");

    const auto konf = Applikationskonfiguration::init();
    konf->setApplikationsname("Horalis");
    dm.setAktiveApplikation(konf);
    EXPECT_EQ(m.textZuIdentifizierer("Voll"), "v2");
    EXPECT_EQ(m.textZuIdentifizierer("Fehlt"), QString());
    EXPECT_EQ(m.nibNameZuBasisXIB("Bearbeiten"), "BearbeitenHoralis");
    // No variant version of this base name: the base name, also while one is active.
    EXPECT_EQ(m.nibNameZuBasisXIB("Navigation"), "Navigation");

    // Only the name changes, with no new setAktiveApplikation: the lookup must read the
    // configuration's name each time and not keep the one it saw first.
    konf->setApplikationsname("Velmora");
    EXPECT_EQ(m.textZuIdentifizierer("Voll"), "v1");
    EXPECT_EQ(m.nibNameZuBasisXIB("Bearbeiten"), "Bearbeiten");

    dm.setAktiveApplikation(vorher);
}

TEST(RessourcenManager, CompiledTableNamesTheVariants) {
    const QStringList app = RessourcenManager::man()->applikationen();
    // ASSERT, because first() must not be called on an empty list.
    ASSERT_FALSE(app.isEmpty());
    EXPECT_EQ(app.first(), "Velmora");
    EXPECT_TRUE(app.contains("Horalis"));
    EXPECT_EQ(RessourcenManager::man(), RessourcenManager::man());
}

TEST(RessourcenManager, CompiledTableHoldsEveryTextInEveryVariant) {
    const RessourcenManager* m = RessourcenManager::man();
    for (const QString& variante : m->applikationen()) {
        for (const QString& id : kIdentifizierer) {
            // trimmed() makes a cell of blanks count as missing. The lookup's fallback applies
            // here too, so a variant's empty cell passes as long as the first variant has a text.
            EXPECT_FALSE(m->textZuIdentifizierer(id, variante).trimmed().isEmpty())
                << id.toStdString() << " / " << variante.toStdString();
        }
    }
    // Each identifier has one row only, so no row hides another.
    const QList<QStringList> zeilen = RessourcenManager::texteLaden();
    QStringList ids;
    for (const QStringList& z : zeilen) ids.append(z.value(0));
    // removeDuplicates returns how many items it removed, so 0 means that all identifiers differ.
    EXPECT_EQ(ids.removeDuplicates(), 0);
    // The table is read with an encoding guess: its umlauts must make it count as UTF-8.
    QFile datei(":/Texte.csv");
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(CSVTabelle::zeichensatzcodierung(datei.readAll()), CSVTabelle::CodierungUTF8);
    EXPECT_EQ(m->textZuIdentifizierer("TextUeberschriftAusgefuehrteArbeiten", "Velmora"),
              QString::fromUtf8("Ausgeführte Arbeiten"));
}

TEST(RessourcenManager, CompiledFormatsHoldOneCurrencyPlaceholder) {
    const RessourcenManager* m = RessourcenManager::man();
    for (const QString& variante : m->applikationen()) {
        for (const char* id : {"TextformatUeberschriftEinzelpreisMitWaehrung",
                               "TextformatUeberschriftGesamtpreisMitWaehrung"}) {
            const QString format = m->textZuIdentifizierer(id, variante);
            EXPECT_EQ(format.count("%@"), 1) << id;
            // Together with the check above, this rules out any other percent sign, even a doubled
            // one: the only % is that of the %@.
            EXPECT_EQ(format.count('%'), 1) << id;
        }
    }
}

TEST(RessourcenManager, CompiledFileNamesAreSafeAndDistinct) {
    const RessourcenManager* m = RessourcenManager::man();
    // Allows ASCII letters, digits and underscore, and at least one of them, so an empty name
    // fails, as do umlauts, blanks, dots and slashes.
    const QRegularExpression sicher(QStringLiteral("^[A-Za-z0-9_]+$"));
    for (const QString& variante : m->applikationen()) {
        QStringList namen;
        for (const char* id :
             {"TextDateinameMitarbeiter", "TextDateinameArbeiten", "TextDateinameMaterial",
              "TextDateinameMaterialFreitext", "TextDateinameFahrtpauschalen"}) {
            const QString name = m->textZuIdentifizierer(id, variante);
            EXPECT_TRUE(sicher.match(name).hasMatch()) << id;
            namen.append(name);
        }
        // Names need to differ within one variant only; the list starts afresh for each, so two
        // variants may share a name.
        EXPECT_EQ(namen.removeDuplicates(), 0);
        // Material-group files are "<material>-<group>": the free-text table must never
        // look like one.
        const QString material = m->textZuIdentifizierer("TextDateinameMaterial", variante);
        const QString freitext = m->textZuIdentifizierer("TextDateinameMaterialFreitext", variante);
        // The pattern above already keeps hyphens out of the name; this check states the rule
        // itself and still holds it if the pattern is ever widened.
        EXPECT_FALSE(freitext.startsWith(material + '-'));
    }
}
