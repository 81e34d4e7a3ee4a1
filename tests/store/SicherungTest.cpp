// Saves through the save writer: each save writes the copy taken when it was asked for, in
// the order asked, every file atomically and only when its bytes change; a damaged file is
// never written over by an automatic save.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <future>

#include "files/Persistenzdaten.h"
#include "model/Stundenbericht.h"
#include "platform/AtomicFile.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtsliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Konfigurationsablage.h"
#include "store/Speicherwarteschlange.h"
#include "support/Speicherriegel.h"

namespace {

using Anlass = Konfigurationsablage::Anlass;
using Ergebnis = Konfigurationsablage::Sicherungsergebnis;

class SicherungTest : public ::testing::Test {
  protected:
    void SetUp() override {
        k = Applikationskonfiguration::init();
        k->setName(QStringLiteral("Sicherung %1").arg(++nummer));
        k->setApplikationsname("Velmora");
        k->setPfad(wurzel.path());
        auto bericht = std::make_shared<Stundenbericht>();
        bericht->setBerichtNrAktuell("1");
        bericht->setArbeiten("Anfang");
        modell().stundenberichte()->setListe({bericht});
        modell().setAktuellerBericht(bericht);
        ASSERT_TRUE(modell().speichern(true));
    }
    void TearDown() override { AtomicFile::setBeforeReplace({}); }
    DatenmodellApplikation& modell() { return *k->datenmodell(); }
    QString persistenzdaten() const {
        return Datenmodell::datenmodell().pfad() + "/applikationen/" + k->name() + "/" +
               Persistenzdaten::dateiname;
    }
    static inline int nummer = 0;
    QTemporaryDir wurzel;
    std::shared_ptr<Applikationskonfiguration> k;
};

// A later save lands after the one running and writes what the model held when it was asked
// for; the follow-ups run in the same order.
TEST_F(SicherungTest, SpaeteresSpeichernLandetNachDemLaufendenMitSeinemStand) {
    QStringList reihenfolge;
    // What is on disk when the writer comes to the second save.
    QByteArray vorDemZweiten;
    int arbeiten = 0;
    {
        // The first save waits until both are asked for.
        Speicherriegel riegel;
        Speicherwarteschlange::zentrale().setVorDerArbeit([&, offen = riegel.offen()] {
            if (++arbeiten == 1) offen.wait();
            if (arbeiten == 2) vorDemZweiten = Speicherriegel::inhalt(persistenzdaten());
        });
        modell().aktuellerBericht()->setArbeiten("Erster Stand");
        modell().ablage().sichern(Anlass::Automatisch, [&](const Ergebnis& e) {
            reihenfolge.append("erste");
            EXPECT_TRUE(e.ok);
        });
        modell().aktuellerBericht()->setArbeiten("Zweiter Stand");
        modell().ablage().sichern(Anlass::Automatisch, [&](const Ergebnis& e) {
            reihenfolge.append("zweite");
            EXPECT_TRUE(e.ok);
        });
        EXPECT_TRUE(Speicherwarteschlange::zentrale().beschaeftigt());
    }
    EXPECT_EQ(arbeiten, 2);
    EXPECT_TRUE(vorDemZweiten.contains("Erster Stand"));
    EXPECT_FALSE(vorDemZweiten.contains("Zweiter Stand"));
    EXPECT_EQ(reihenfolge, QStringList({"erste", "zweite"}));
    EXPECT_TRUE(Speicherriegel::inhalt(persistenzdaten()).contains("Zweiter Stand"));
    EXPECT_FALSE(Speicherwarteschlange::zentrale().beschaeftigt());
}

// Each file is replaced whole: right before the rename the old file is still there as it was
// and the new bytes wait complete beside it. A save with nothing changed replaces nothing.
TEST_F(SicherungTest, AtomarUndNurWasSichAendert) {
    const QByteArray alt = Speicherriegel::inhalt(persistenzdaten());
    QStringList ersetzt;
    AtomicFile::setBeforeReplace([&](const QString& pfad) {
        ersetzt.append(pfad);
        if (pfad != persistenzdaten()) return;
        EXPECT_EQ(Speicherriegel::inhalt(pfad), alt);
        const QStringList daneben = QDir(QFileInfo(pfad).absolutePath())
                                        .entryList({Persistenzdaten::dateiname + ".velmora-*"});
        ASSERT_EQ(daneben.size(), 1);
        EXPECT_TRUE(Speicherriegel::inhalt(QFileInfo(pfad).absolutePath() + "/" + daneben.first())
                        .contains("Neu geschrieben"));
    });
    ASSERT_TRUE(modell().speichern());
    EXPECT_EQ(ersetzt, QStringList());
    modell().aktuellerBericht()->setArbeiten("Neu geschrieben");
    ASSERT_TRUE(modell().speichern());
    EXPECT_EQ(ersetzt, QStringList{persistenzdaten()});
    EXPECT_TRUE(Speicherriegel::inhalt(persistenzdaten()).contains("Neu geschrieben"));
}

// A file that exists but could not be read stays as it is: the automatic save writes nothing
// and says so, naming no file it failed to write.
TEST_F(SicherungTest, BeschaedigteDateiWirdNichtUeberschrieben) {
    const QString einstellungen = wurzel.path() + "/einstellungen";
    {
        QFile f(einstellungen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<einstellungen><kaputt");
    }
    EXPECT_FALSE(modell().laden());
    const QByteArray vorher = Speicherriegel::inhalt(persistenzdaten());
    modell().aktuellerBericht()->setArbeiten("Darf nicht hinaus");
    std::optional<Ergebnis> ergebnis;
    modell().ablage().sichern(Anlass::Automatisch, [&](const Ergebnis& e) { ergebnis = e; });
    Speicherwarteschlange::zentrale().warten();
    ASSERT_TRUE(ergebnis);
    EXPECT_FALSE(ergebnis->ok);
    EXPECT_TRUE(ergebnis->fehler.isEmpty());
    EXPECT_EQ(Speicherriegel::inhalt(einstellungen), "<einstellungen><kaputt");
    EXPECT_EQ(Speicherriegel::inhalt(persistenzdaten()), vorher);
    EXPECT_EQ(QDir(wurzel.path()).entryList({"einstellungen.defekt-*"}), QStringList());
}

// A write that fails is reported with its file and cause, never taken as success.
TEST_F(SicherungTest, FehlschlagMitDateiUndUrsache) {
    QFile::remove(persistenzdaten());
    QDir().mkpath(persistenzdaten() + "/darin");
    modell().aktuellerBericht()->setArbeiten("Kommt nicht an");
    std::optional<Ergebnis> ergebnis;
    modell().ablage().sichern(Anlass::Bewusst, [&](const Ergebnis& e) { ergebnis = e; });
    Speicherwarteschlange::zentrale().warten();
    ASSERT_TRUE(ergebnis);
    EXPECT_FALSE(ergebnis->ok);
    EXPECT_TRUE(ergebnis->fehler.contains(persistenzdaten() + ": An ihrer Stelle steht ein Ordner"))
        << ergebnis->fehler.join('\n').toStdString();
    QDir(persistenzdaten()).removeRecursively();
}

}  // namespace
