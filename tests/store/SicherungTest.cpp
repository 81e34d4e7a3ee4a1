// Saves through the save writer: each save writes the copy taken when it was asked for, in
// the order asked, every file atomically and only when its bytes change; a damaged file is
// never written over by an automatic save.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <future>

#include <QDirIterator>

#include "files/Adressbuch.h"
#include "files/Konfigurationsspeicher.h"
#include "files/Persistenzdaten.h"
#include "model/Adressbucheintrag.h"
#include "model/Auswahleintrag.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "model/Teilmenge.h"
#include "platform/AtomicFile.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtsliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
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
    // The writer counts its saves in arbeiten and holds the first until riegel opens, telling
    // genommen once it has it; danach runs before each save's work.
    static void ersteHalten(const Speicherriegel& riegel, int& arbeiten,
                            std::promise<void>& genommen, std::function<void()> danach) {
        Speicherwarteschlange::zentrale().setVorDerArbeit(
            [&arbeiten, &genommen, offen = riegel.offen(), danach = std::move(danach)] {
                if (++arbeiten == 1) {
                    genommen.set_value();
                    offen.wait();
                }
                danach();
            });
    }
    // Whether any file of the configuration (in its folder or in the application's) holds text.
    bool aufDerPlatte(const Applikationskonfiguration& konfiguration,
                      const QByteArray& text) const {
        const QString anwendung =
            Datenmodell::datenmodell().pfad() + "/applikationen/" + konfiguration.name();
        for (const QString& ordner : {konfiguration.pfad(), anwendung}) {
            QDirIterator it(ordner, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                if (Speicherriegel::inhalt(it.next()).contains(text)) return true;
        }
        return false;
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
    std::promise<void> genommen;
    {
        // The first save waits until both are asked for.
        Speicherriegel riegel;
        ersteHalten(riegel, arbeiten, genommen, [&] {
            if (arbeiten == 2) vorDemZweiten = Speicherriegel::inhalt(persistenzdaten());
        });
        modell().aktuellerBericht()->setArbeiten("Erster Stand");
        modell().ablage().sichern(Anlass::Automatisch, [&](const Ergebnis& e) {
            reihenfolge.append("erste");
            EXPECT_TRUE(e.ok);
        });
        // The first is being written (a save still waiting would take the second in).
        genommen.get_future().wait();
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

// Saves asked for while one is written and another waits do not pile up: the waiting one
// takes in the newest state, the disk gets the first and then the newest state (never an
// older one after a newer), and every asker's follow-up runs once, in the order asked.
TEST_F(SicherungTest, WartendesSpeichernNimmtDenNeuestenStandAuf) {
    QStringList reihenfolge;
    QList<QByteArray> ersetzt;
    AtomicFile::setBeforeReplace([&](const QString& pfad) {
        if (pfad != persistenzdaten()) return;
        // The new bytes lie beside the file right before the rename.
        const QStringList daneben = QDir(QFileInfo(pfad).absolutePath())
                                        .entryList({Persistenzdaten::dateiname + ".velmora-*"});
        ASSERT_EQ(daneben.size(), 1);
        ersetzt.append(
            Speicherriegel::inhalt(QFileInfo(pfad).absolutePath() + "/" + daneben.first()));
    });
    int arbeiten = 0;
    std::promise<void> genommen;
    {
        Speicherriegel riegel;
        ersteHalten(riegel, arbeiten, genommen, [] {});
        const auto sichern = [&](const char* stand, const QString& name) {
            modell().aktuellerBericht()->setArbeiten(stand);
            modell().ablage().sichern(Anlass::Automatisch, [&reihenfolge, name](const Ergebnis& e) {
                reihenfolge.append(name);
                EXPECT_TRUE(e.ok);
            });
        };
        sichern("Erster Stand", "erste");
        genommen.get_future().wait();
        sichern("Zweiter Stand", "zweite");
        sichern("Dritter Stand", "dritte");
        EXPECT_TRUE(reihenfolge.isEmpty());
    }
    EXPECT_EQ(arbeiten, 2);
    EXPECT_EQ(reihenfolge, QStringList({"erste", "zweite", "dritte"}));
    ASSERT_EQ(ersetzt.size(), 2);
    EXPECT_TRUE(ersetzt.at(0).contains("Erster Stand"));
    EXPECT_TRUE(ersetzt.at(1).contains("Dritter Stand"));
    EXPECT_TRUE(Speicherriegel::inhalt(persistenzdaten()).contains("Dritter Stand"));
    EXPECT_FALSE(Speicherwarteschlange::zentrale().beschaeftigt());
}

// A change made by any path that changes the model reaches the disk with the next save; a
// save with nothing changed copies nothing and writes nothing.
struct Aenderungsweg {
    const char* name;
    // What is there before (saved first), then the change that must be saved.
    void (*vorbereiten)(DatenmodellApplikation& m);
    void (*aendern)(DatenmodellApplikation& m, const QString& text);
};

class AenderungswegTest : public SicherungTest,
                          public ::testing::WithParamInterface<Aenderungsweg> {};

TEST_P(AenderungswegTest, WirdGespeichertUndOhneAenderungNichtsKopiert) {
    const Aenderungsweg& weg = GetParam();
    weg.vorbereiten(modell());
    ASSERT_TRUE(modell().speichern());
    ASSERT_TRUE(modell().speichern());
    EXPECT_EQ(modell().speicher().zuletztKopiert().berichte, 0);
    EXPECT_FALSE(modell().speicher().zuletztKopiert().adressbuch);
    const QString text = QStringLiteral("Markierung %1").arg(weg.name);
    ASSERT_FALSE(aufDerPlatte(*k, text.toUtf8()));
    weg.aendern(modell(), text);
    ASSERT_TRUE(modell().speichern());
    EXPECT_TRUE(aufDerPlatte(*k, text.toUtf8())) << weg.name;
    // Saved again with nothing changed: nothing is copied and no file replaced.
    QStringList ersetzt;
    AtomicFile::setBeforeReplace([&](const QString& pfad) { ersetzt.append(pfad); });
    ASSERT_TRUE(modell().speichern());
    EXPECT_EQ(modell().speicher().zuletztKopiert().berichte, 0);
    EXPECT_FALSE(modell().speicher().zuletztKopiert().adressbuch);
    EXPECT_EQ(ersetzt, QStringList());
}

void nichts(DatenmodellApplikation&) {}
std::shared_ptr<Stundenbericht> auftrag(const QString& text) {
    auto b = std::make_shared<Stundenbericht>();
    b->setBerichtNrAktuell("9");
    b->setArbeiten(text);
    b->setArbeitsauftrag(true);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Wege, AenderungswegTest,
    ::testing::Values(
        Aenderungsweg{"Berichtsfeld", nichts,
                      [](DatenmodellApplikation& m, const QString& t) {
                          m.aktuellerBericht()->setMaterial(t);
                      }},
        Aenderungsweg{"Taetigkeit",
                      [](DatenmodellApplikation& m) {
                          m.aktuellerBericht()->taetigkeiten()->append(
                              std::make_shared<Taetigkeit>());
                      },
                      [](DatenmodellApplikation& m, const QString& t) {
                          m.aktuellerBericht()->taetigkeiten()->first()->setName(t);
                      }},
        Aenderungsweg{
            "Teilmenge",
            [](DatenmodellApplikation& m) {
                auto material = std::make_shared<Material>(true);
                material->teilmengen()->append(std::make_shared<Teilmenge>());
                m.aktuellerBericht()->materialien()->append(material);
            },
            [](DatenmodellApplikation& m, const QString& t) {
                m.aktuellerBericht()->materialien()->first()->teilmengen()->first()->setKommentar(
                    t);
            }},
        Aenderungsweg{"Auswahleintrag",
                      [](DatenmodellApplikation& m) {
                          Auswahleintrag a;
                          a.setBezeichnung("Dach");
                          m.aktuellerBericht()->auswahleintraege(1).append(a);
                      },
                      [](DatenmodellApplikation& m, const QString& t) {
                          m.aktuellerBericht()->auswahleintraege(1)[0].setBezeichnung(t);
                      }},
        Aenderungsweg{"Arbeitsauftrag", nichts,
                      [](DatenmodellApplikation& m, const QString& t) {
                          m.arbeitsauftraegeNeu()->append(auftrag(t));
                      }},
        Aenderungsweg{"BearbeiteterAuftrag",
                      [](DatenmodellApplikation& m) {
                          m.arbeitsauftraegeBearbeitet()->append(auftrag("Alt"));
                      },
                      [](DatenmodellApplikation& m, const QString& t) {
                          m.arbeitsauftraegeBearbeitet()->at(0)->setBezeichnung(t);
                      }},
        Aenderungsweg{"OffeneBerichteErsetzt", nichts,
                      [](DatenmodellApplikation& m, const QString& t) {
                          auto b = auftrag(t);
                          b->setArbeitsauftrag(false);
                          m.stundenberichte()->setListe({b});
                          m.setAktuellerBericht(b);
                      }},
        Aenderungsweg{"Adressbuch",
                      [](DatenmodellApplikation& m) {
                          m.adressbuch()->eintraege().append(std::make_shared<Adressbucheintrag>());
                      },
                      [](DatenmodellApplikation& m, const QString& t) {
                          m.adressbuch()->eintraege().first()->setFirma(t);
                      }},
        Aenderungsweg{"Stammdatentabelle", nichts,
                      [](DatenmodellApplikation& m, const QString& t) {
                          m.mitarbeiterauswahl()->append({t, "55", "40", "0,30", "7", ""});
                      }},
        Aenderungsweg{"Materialkatalog",
                      [](DatenmodellApplikation& m) {
                          m.material()->setMaterialauswahlGruppen({"Standard"});
                          m.material()->setMaterialauswahl({Zeilenspeicher{{"1", "Rohr"}}});
                      },
                      [](DatenmodellApplikation& m, const QString& t) {
                          m.material()->materialauswahl()[0].append({"2", t});
                      }},
        Aenderungsweg{"Zusatzfeldliste", nichts,
                      [](DatenmodellApplikation& m, const QString& t) {
                          m.zusatzfelder()->auswahlliste(1).append({t});
                      }},
        Aenderungsweg{
            "Einstellung", nichts,
            [](DatenmodellApplikation& m, const QString& t) { m.setAuftragnehmerAdresse(t); }},
        Aenderungsweg{"Servereinstellung", nichts,
                      [](DatenmodellApplikation& m, const QString& t) {
                          m.server()->setSynchronisierungFTPlokalUser(t);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// Linked configurations share sub-objects: a change made through one of them is saved with
// the other too.
TEST_F(SicherungTest, GeteiltesTeilobjektWirdMitJederKonfigurationGespeichert) {
    QTemporaryDir zweiterOrdner;
    auto zweite = Applikationskonfiguration::init();
    zweite->setName(QStringLiteral("Sicherung %1").arg(++nummer));
    zweite->setApplikationsname("Velmora");
    zweite->setPfad(zweiterOrdner.path());
    zweite->datenmodell()->setAdressbuch(modell().adressbuch());
    zweite->datenmodell()->setZusatzfelder(modell().zusatzfelder());
    modell().adressbuch()->eintraege().append(std::make_shared<Adressbucheintrag>());
    ASSERT_TRUE(modell().speichern());
    ASSERT_TRUE(zweite->datenmodell()->speichern(true));
    ASSERT_TRUE(zweite->datenmodell()->speichern());

    modell().adressbuch()->eintraege().first()->setFirma("Geteilt Łukasz");
    modell().zusatzfelder()->auswahlliste(2).append({"Geteilte Zeile"});
    ASSERT_TRUE(zweite->datenmodell()->speichern());
    EXPECT_TRUE(zweite->datenmodell()->speicher().zuletztKopiert().adressbuch);
    EXPECT_TRUE(aufDerPlatte(*zweite, QString("Geteilt Łukasz").toUtf8()));
    EXPECT_TRUE(aufDerPlatte(*zweite, "Geteilte Zeile"));
}

// A configuration read from its files starts with the copies a save needs: its first save
// copies no report and no address book, yet a report changed after the reading is saved, and
// only it is copied.
TEST_F(SicherungTest, ErstesSpeichernNachDemLesenKopiertNurAenderungen) {
    modell().adressbuch()->eintraege().append(std::make_shared<Adressbucheintrag>());
    modell().adressbuch()->eintraege().first()->setFirma("Sánchez");
    auto zweiter = std::make_shared<Stundenbericht>();
    zweiter->setBerichtNrAktuell("2");
    zweiter->setArbeiten("Zweiter");
    modell().stundenberichte()->append(zweiter);
    ASSERT_TRUE(modell().speichern());
    bool ok = false;
    const auto gelesen = k->datenmodellLesen(ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(gelesen->stundenberichte()->size(), 2);
    ASSERT_TRUE(gelesen->speichern());
    EXPECT_EQ(gelesen->speicher().zuletztKopiert().berichte, 0);
    EXPECT_FALSE(gelesen->speicher().zuletztKopiert().adressbuch);

    gelesen->stundenberichte()->at(1)->setArbeiten("Nach dem Lesen §");
    ASSERT_TRUE(gelesen->speichern());
    EXPECT_EQ(gelesen->speicher().zuletztKopiert().berichte, 1);
    EXPECT_FALSE(gelesen->speicher().zuletztKopiert().adressbuch);
    EXPECT_TRUE(aufDerPlatte(*k, QString("Nach dem Lesen §").toUtf8()));
}

}  // namespace
