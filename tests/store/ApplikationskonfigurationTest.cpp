/*
 * Checks a configuration and its data model from creation through archiving to loading and saving
 * on disk. The first tests stay in memory: start values, the identifier derived from the variant,
 * a round trip through the keyed archive, reading with missing or mistyped keys, and the reference
 * to the view. The last two save a model, load it again into the same object and compare, which
 * shows what comes back from the files and what the load keeps or makes anew.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "model/Stundenbericht.h"
#include "platform/KeyedArchive.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/RessourcenManager.h"
#include "support/Protokoll.h"

TEST(Applikationskonfiguration, StartValuesAndOwnModel) {
    const auto k = Applikationskonfiguration::init();
    EXPECT_TRUE(k->applikationsname().isEmpty());
    EXPECT_TRUE(k->name().isEmpty());
    EXPECT_TRUE(k->pfad().isEmpty());
    EXPECT_EQ(k->breiteNavigation(), 0);
    EXPECT_EQ(k->ansicht(), nullptr);
    // Without a variant set there is no identifier at all, whereas an empty variant does yield
    // one, as the reading test further down shows.
    EXPECT_FALSE(k->bundleIdentifier().has_value());
    ASSERT_TRUE(k->datenmodell());
    EXPECT_EQ(k->datenmodell()->applikation(), k.get());
    // The temporary configuration lives until the comparison is done, so both models exist at once
    // and unequal pointers really mean two models.
    EXPECT_NE(Applikationskonfiguration::init()->datenmodell(), k->datenmodell());
}

TEST(Applikationskonfiguration, TabletIdentifierFromTheVariant) {
    struct Fall {
        const char* eigener;
        const char* variante;
        const char* ergebnis;
    };
    // Only what follows the last dot is replaced by the variant: "a.b.c.d" with "X" gives
    // "a.b.c.X". An empty variant leaves the dot at the end, and an identifier without a dot comes
    // back unchanged.
    const Fall faelle[] = {
        {"de.velmora.Velmora", "Horalis", "de.velmora.Horalis"},
        {"de.velmora.Velmora", "", "de.velmora."},
        {"velmora", "Horalis", "velmora"},
        {"a.b.c.d", "X", "a.b.c.X"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Applikationskonfiguration::bundleIdentifierZuApplikationsname(
                      QString::fromUtf8(f.eigener), QString::fromUtf8(f.variante)),
                  QString::fromUtf8(f.ergebnis))
            << f.eigener << " " << f.variante;
    }
    const auto k = Applikationskonfiguration::init();
    k->setApplikationsname(QStringLiteral("Horalis"));
    EXPECT_EQ(k->applikationsname(), "Horalis");
    EXPECT_EQ(k->bundleIdentifier(), QStringLiteral("de.velmora.Horalis"));
}

TEST(Applikationskonfiguration, KeyedArchiveRoundTrip) {
    const auto k = Applikationskonfiguration::init();
    k->setApplikationsname(QStringLiteral("Velmora"));
    k->setName(QStringLiteral("Büro/Nord"));
    k->setPfad(QStringLiteral("/home/büro/velmora"));
    k->setBreiteNavigation(170);
    QObject ansicht;
    k->setAnsicht(&ansicht);

    KeyedArchiveWriter w;
    k->encodeWithCoder(w);
    // The four entries are variant, name, path and width. The view set above, the identifier and
    // the model are not stored, so another stored field would raise this count.
    EXPECT_EQ(w.map().size(), 4);
    const auto root = KeyedArchive::unarchive(KeyedArchive::archivedData(w.map()));
    ASSERT_TRUE(root);
    const auto gelesen = Applikationskonfiguration::initWithCoder(KeyedArchiveReader(*root));
    EXPECT_EQ(gelesen->applikationsname(), "Velmora");
    EXPECT_EQ(gelesen->name(), "Büro/Nord");
    EXPECT_EQ(gelesen->pfad(), "/home/büro/velmora");
    EXPECT_EQ(gelesen->breiteNavigation(), 170);
    EXPECT_EQ(gelesen->bundleIdentifier(), QStringLiteral("de.velmora.Velmora"));
    EXPECT_EQ(gelesen->ansicht(), nullptr);
    ASSERT_TRUE(gelesen->datenmodell());
    EXPECT_NE(gelesen->datenmodell(), k->datenmodell());
}

TEST(Applikationskonfiguration, MissingOrWrongKeysReadAsStartValues) {
    const auto leer = Applikationskonfiguration::initWithCoder(KeyedArchiveReader(QCborMap{}));
    EXPECT_TRUE(leer->name().isEmpty());
    // QString tells null from empty: a missing key must give "" and not a null string.
    EXPECT_FALSE(leer->name().isNull());
    EXPECT_EQ(leer->breiteNavigation(), 0);
    // The variant is set (to "") on reading, so an identifier is derived.
    EXPECT_EQ(leer->bundleIdentifier(), QStringLiteral("de.velmora."));

    // Each key is there with a value of the wrong type, and none is converted: the text "170"
    // gives width 0, not 170.
    const QCborMap falsch{{QStringLiteral("name"), 5},
                          {QStringLiteral("breiteNavigation"), QStringLiteral("170")},
                          {QStringLiteral("pfad"), QCborValue(nullptr)}};
    const auto f = Applikationskonfiguration::initWithCoder(KeyedArchiveReader(falsch));
    EXPECT_TRUE(f->name().isEmpty());
    EXPECT_TRUE(f->pfad().isEmpty());
    EXPECT_EQ(f->breiteNavigation(), 0);
}

TEST(Applikationskonfiguration, ForgetsAGoneWorkspace) {
    const auto k = Applikationskonfiguration::init();
    {
        // The view is destroyed at the end of this block while k lives on, so k must then return
        // null instead of a dangling pointer.
        QObject ansicht;
        k->setAnsicht(&ansicht);
        EXPECT_EQ(k->ansicht(), &ansicht);
    }
    EXPECT_EQ(k->ansicht(), nullptr);
}

TEST(Applikationskonfiguration, LoadAndSaveAreLoggedWithTheirResult) {
    const auto k = Applikationskonfiguration::init();
    k->setApplikationsname(QStringLiteral("Velmora"));
    // The "%1" must reach the log unchanged; a message built with chained arg() calls could put a
    // later argument in its place.
    k->setName(QStringLiteral("Test %1"));
    k->setPfad(QStringLiteral("/gibt/es/nicht"));
    Protokoll protokoll;
    // Whether these succeed for this path is left open; the test only requires that the logged 1
    // or 0 matches the returned value.
    const bool geladen = k->datenmodellApplikationLaden();
    const bool gespeichert = k->datenmodellApplikationSpeichern();
    const QStringList& zeilen = Protokoll::zeilen();
    EXPECT_TRUE(
        zeilen.contains(QStringLiteral("Datenmodell Test %1/Velmora laden (/gibt/es/nicht)=") +
                        QString::number(geladen ? 1 : 0)))
        << zeilen.join(u'\n').toStdString();
    EXPECT_TRUE(
        zeilen.contains(QStringLiteral("Datenmodell Test %1/Velmora speichern (/gibt/es/nicht)=") +
                        QString::number(gespeichert ? 1 : 0)))
        << zeilen.join(u'\n').toStdString();
}

// The status texts of the last runs live in memory only: a reload from the files, as every
// download and work-order exchange does at its end, keeps them; what the files hold comes back.
TEST(Applikationskonfiguration, ReloadKeepsTheStatusTextsOfTheLastRuns) {
    QTemporaryDir ordner;
    const auto k = Applikationskonfiguration::init();
    k->setApplikationsname(RessourcenManager::man()->applikationen().value(0));
    k->setName(QStringLiteral("Statustexte"));
    k->setPfad(ordner.path());
    const auto m = k->datenmodell();
    m->setBerichtNr(12);
    ASSERT_TRUE(k->datenmodellApplikationSpeichern());
    // Set after saving, like the two texts below, so the files know only the counter 12, and texts
    // that survive the load cannot have come from them.
    m->setBerichtNr(40);
    m->setLetzteSynchronisierungStatus(QStringLiteral("Synchronisierung gestartet: …"));
    m->setLetzterAbgleichArbeitsauftraegeStatus(QStringLiteral("Abgleich: 3 Dateien"));
    ASSERT_TRUE(k->datenmodellApplikationLaden());
    // The stored counter came back (and numbered the new current report: 12, next 13).
    EXPECT_EQ(m->berichtNr(), 13);
    EXPECT_EQ(m->letzteSynchronisierungStatus(), QStringLiteral("Synchronisierung gestartet: …"));
    EXPECT_EQ(m->letzterAbgleichArbeitsauftraegeStatus(), QStringLiteral("Abgleich: 3 Dateien"));
}

// A stored counter behind the open reports, with a current report that is not among them:
// the load makes a new current report, and it never takes the number of an open report.
TEST(Applikationskonfiguration, LoadNumbersTheNewReportPastTheOpenOnes) {
    QTemporaryDir ordner;
    const auto k = Applikationskonfiguration::init();
    k->setApplikationsname(RessourcenManager::man()->applikationen().value(0));
    k->setName(QStringLiteral("Zaehler"));
    k->setPfad(ordner.path());
    const auto m = k->datenmodell();
    m->setBerichtNrFormatvorlage(QStringLiteral("%05d"));
    auto offen = std::make_shared<Stundenbericht>();
    m->getNeueBerichtNr(*offen, 1);
    m->stundenberichte()->setListe({offen});
    m->setAktuellerBericht(std::make_shared<Stundenbericht>());
    // Set after the number was handed out, so that the stored counter is 1 whatever that call did
    // to it: the number the open report already has.
    m->setBerichtNr(1);
    ASSERT_TRUE(k->datenmodellApplikationSpeichern());

    ASSERT_TRUE(k->datenmodellApplikationLaden());
    // The load adds the new current report behind the open one. The stored 1 is taken, so the new
    // report gets 2 and the counter moves on to 3.
    ASSERT_EQ(m->stundenberichte()->size(), 2);
    EXPECT_EQ(m->stundenberichte()->at(0)->berichtNrAktuell(), QStringLiteral("00001"));
    EXPECT_EQ(m->aktuellerBericht(), m->stundenberichte()->at(1));
    EXPECT_EQ(m->aktuellerBericht()->berichtNrOrig(), 2);
    EXPECT_EQ(m->aktuellerBericht()->berichtNrAktuell(), QStringLiteral("00002"));
    EXPECT_EQ(m->berichtNr(), 3);
}
