#include <gtest/gtest.h>
#include <QDir>

#include "KonfigurationTestHilfe.h"
#include "files/Adressbuch.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"

namespace {

using Zeilen = QList<QStringList>;

QStringList dateienIn(const QString& ordner) {
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The check asked before the quit names, writing nothing, exactly what the save then writes as
// "?" in every kind of table file (selection lists, the master-data tables, each material
// group, the address book in CSV form), also characters told before; with UTF-8 nothing.
TEST(ErsetzungsvorschauTest, NenntVorherWasDasSpeichernErsetzt) {
    Testkonfiguration k;
    DatenmodellApplikation& m = *k.modell;
    *m.mitarbeiterauswahl() = Zeilen{{"Łucja", "45,00"}, {"Bernd"}};
    *m.arbeitenauswahl() = Zeilen{{"Dach ✓"}};
    *m.materialfreitextauswahl() = Zeilen{{"Ω-Ring"}};
    // "€" and the typographic quotes the encoding holds or writes in plain form.
    *m.fahrtpauschalenauswahl() = Zeilen{{"Zone „A“ €", "10,00"}};
    m.material()->materialauswahlGruppen() = {"Standard", "Extra"};
    m.material()->materialauswahl() = {DatenmodellMaterial::Gruppe(Zeilen{{"Schraube ☂"}}),
                                       DatenmodellMaterial::Gruppe(Zeilen{{"Nagel ♥"}})};
    m.zusatzfelder()->auswahlliste(3) = Zeilen{{"Ölwanne ✈"}};
    m.setAdressbuchSpeicherformat(Adressbuch::SpeicherformatCSV);
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setNachname(QStringLiteral("Dvořák"));
    m.adressbuch()->eintraege().append(eintrag);

    const QStringList vorschau = k.speicher->ersetzungenVorschau();
    EXPECT_EQ(dateienIn(k.ordner), QStringList());
    EXPECT_EQ(vorschau.size(), 7) << vorschau.join('\n').toStdString();
    EXPECT_TRUE(vorschau.contains("Mitarbeiter: Ł")) << vorschau.join('\n').toStdString();
    ASSERT_TRUE(k.speicher->speichern());
    EXPECT_EQ(k.speicher->ersetzteZeichenAbholen(), vorschau);
    EXPECT_EQ(k.speicher->ersetzungenVorschau(), vorschau);

    m.setDatenformatTextbausteine(1);
    EXPECT_EQ(k.speicher->ersetzungenVorschau(), QStringList());
}

}  // namespace
