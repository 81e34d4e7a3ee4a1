// The guide's way back after a move to an account with another name: the configurations'
// folders are restored under the new home folder, the data store still names the old one. The
// configuration is removed and added again with the restored folder and the same name, and
// comes back with what the program keeps under that name (its open reports).

#include "AppTestHilfe.h"
#include "model/Stundenbericht.h"
#include "store/Berichtsliste.h"
#include "support/Tastatur.h"
#include "views/ApplikationBezeichnungAendern.h"

namespace {

class UmzugUnterNeuemNamenTest : public HauptfensterTest {
  protected:
    static std::shared_ptr<Applikationskonfiguration> eintrag(const QString& ordner) {
        auto k = Applikationskonfiguration::init();
        k->setName(QStringLiteral("Musterbetrieb"));
        k->setApplikationsname(QStringLiteral("Velmora"));
        k->setPfad(ordner);
        return k;
    }
};

}  // namespace

TEST_F(UmzugUnterNeuemNamenTest, LoeschenUndNeuAnlegenHoltDieKonfigurationZurueck) {
    const QString alt = wurzel.path() + QStringLiteral("/home/anna/Dokumente/Velmora");
    const QString neu = wurzel.path() + QStringLiteral("/home/berta/Dokumente/Velmora");
    {
        // Saved on the old computer, with an open report.
        ASSERT_TRUE(QDir().mkpath(alt));
        auto k = eintrag(alt);
        auto bericht = std::make_shared<Stundenbericht>();
        bericht->setRechnungsadresse(QStringLiteral("Bauherr Sánchez"));
        k->datenmodell()->stundenberichte()->append(bericht);
        ASSERT_TRUE(k->datenmodell()->speichern(true));
    }
    // Restored under the new account's home.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(neu).path()));
    ASSERT_TRUE(QDir().rename(alt, neu));
    Datenmodell& dm = Datenmodell::datenmodell();
    auto k = eintrag(alt);
    dm.applikationen().append(k);
    starten();
    // "Fehler beim Laden …" with the folder under the old name.
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_TRUE(alarme[0].nachricht.startsWith(QStringLiteral("Fehler beim Laden")));
    EXPECT_TRUE(alarme[0].text.contains(alt)) << alarme[0].text.toStdString();

    // The tab chosen, "Löschen …" confirmed with OK.
    alarme.clear();
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItem(k.get()));
    antworten = {0};
    haupt->applikationLoeschen();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_FALSE(dm.applikationVorhanden(QStringLiteral("Musterbetrieb")));
    // "Neu" with the same tablet app, the restored folder and the same name.
    verzeichnis = neu;
    haupt->applikationHinzufuegen(QStringLiteral("Velmora"));
    auto* blatt = haupt->applikationsbezeichnungAendern();
    ASSERT_NE(blatt, nullptr);
    blatt->bezeichnung()->clear();
    Tastatur::tippen(blatt->bezeichnung(), QStringLiteral("Musterbetrieb"));
    QTest::mouseClick(blatt->findChild<QWidget*>("ok"), Qt::LeftButton);
    EXPECT_EQ(alarme.size(), 1);
    const auto zurueck = dm.applikationVorhanden(QStringLiteral("Musterbetrieb"));
    ASSERT_NE(zurueck, nullptr);
    EXPECT_EQ(zurueck->pfad(), neu);
    // The open report kept under the name is there again.
    bool gefunden = false;
    const auto liste = zurueck->datenmodell()->stundenberichte();
    for (qsizetype i = 0; i < liste->size(); ++i)
        gefunden =
            gefunden || liste->at(i)->rechnungsadresse() == QStringLiteral("Bauherr Sánchez");
    EXPECT_TRUE(gefunden);
}
