#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "files/Konfigurationsleser.h"
#include "files/Konfigurationsspeicher.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"

namespace {

// Configurations saved in folders of their own, each with one employee named after it.
class KonfigurationsleserTest : public ::testing::Test {
  protected:
    std::shared_ptr<Applikationskonfiguration> konfiguration(const QString& name) {
        auto k = Applikationskonfiguration::init();
        k->setName(name);
        k->setApplikationsname(QStringLiteral("Velmora"));
        k->setPfad(wurzel.path() + QLatin1Char('/') + name);
        QDir().mkpath(k->pfad());
        mitarbeiterSpeichern(*k, QStringLiteral("Mitarbeiter ") + name);
        // As the store lists it at start: a fresh model, not read yet.
        auto gelistet = Applikationskonfiguration::init();
        gelistet->setName(name);
        gelistet->setApplikationsname(QStringLiteral("Velmora"));
        gelistet->setPfad(k->pfad());
        return gelistet;
    }
    // Writes the configuration's files with one employee, as another program would.
    void mitarbeiterSpeichern(const Applikationskonfiguration& k, const QString& mitarbeiter) {
        auto schreiber = Applikationskonfiguration::init();
        schreiber->setName(k.name());
        schreiber->setApplikationsname(QStringLiteral("Velmora"));
        schreiber->setPfad(k.pfad());
        schreiber->datenmodell()->setMitarbeiterauswahl(
            std::make_shared<DatenmodellApplikation::Zeilenliste>(
                DatenmodellApplikation::Zeilenliste{{mitarbeiter, "52,00", "", "", "17", ""}}));
        ASSERT_TRUE(schreiber->datenmodell()->speichern(true));
    }
    static QString mitarbeiter(const Konfigurationsleser::Ergebnis& e) {
        const auto zeilen = e.modell->mitarbeiterauswahl();
        return zeilen && !zeilen->isEmpty() ? zeilen->first().value(0) : QString();
    }
    static bool bereit(Konfigurationsleser& leser,
                       const Konfigurationsleser::Applikationsliste& l) {
        return QTest::qWaitFor([&] { return leser.bereit(l); }, 30000);
    }

    QTemporaryDir wurzel;
};

// Read on workers into models of their own: the configurations' models in use stay as they
// were until the main thread puts the readings in place, and each reading belongs to its
// configuration.
TEST_F(KonfigurationsleserTest, LiestInEigeneModelle) {
    Konfigurationsleser::Applikationsliste liste;
    for (int i = 1; i <= 12; ++i) liste.append(konfiguration(QStringLiteral("K%1").arg(i)));
    QList<std::shared_ptr<DatenmodellApplikation>> vorher;
    for (const auto& k : liste) vorher.append(k->datenmodell());

    Konfigurationsleser leser;
    QSignalSpy gelesen(&leser, &Konfigurationsleser::gelesen);
    for (const auto& k : liste) leser.anfordern(k);
    ASSERT_TRUE(bereit(leser, liste));
    const auto ergebnisse = leser.abholen(liste);
    ASSERT_TRUE(ergebnisse.has_value());
    ASSERT_EQ(ergebnisse->size(), liste.size());
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const auto& e = ergebnisse->at(i);
        EXPECT_EQ(e.applikation, liste.at(i));
        EXPECT_TRUE(e.ok);
        EXPECT_NE(e.modell, vorher.at(i));
        EXPECT_EQ(e.modell->applikation(), liste.at(i).get());
        EXPECT_EQ(mitarbeiter(e), "Mitarbeiter " + liste.at(i)->name());
        EXPECT_TRUE(e.modell->geladen());
        // The model in use is untouched: still waiting, nothing read into it.
        EXPECT_EQ(liste.at(i)->datenmodell(), vorher.at(i));
        EXPECT_TRUE(liste.at(i)->datenmodell()->mitarbeiterauswahl()->isEmpty());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return gelesen.size() == liste.size(); }, 30000));
    // Taken: asked again, it is read anew.
    EXPECT_FALSE(leser.bereit({liste.first()}));

    // Put in place, a reading keeps the status texts of the last runs, which no file holds,
    // as a reload does.
    const auto& k = liste.first();
    k->datenmodell()->setLetzteSynchronisierungStatus(QStringLiteral("Übertragung beendet."));
    k->datenmodell()->setLetzterAbgleichArbeitsauftraegeStatus(QStringLiteral("Łukasz: 2 €"));
    k->setDatenmodell(ergebnisse->first().modell);
    EXPECT_EQ(k->datenmodell(), ergebnisse->first().modell);
    EXPECT_EQ(k->datenmodell()->letzteSynchronisierungStatus(), "Übertragung beendet.");
    EXPECT_EQ(k->datenmodell()->letzterAbgleichArbeitsauftraegeStatus(), "Łukasz: 2 €");
}

// Files that change after a reading (written, added, removed) make it be read again, both
// for the step that waits for nothing and for the one that waits.
TEST_F(KonfigurationsleserTest, GeaenderteOrdnerWerdenNeuGelesen) {
    const auto a = konfiguration(QStringLiteral("A"));
    const auto b = konfiguration(QStringLiteral("B"));
    Konfigurationsleser leser;
    leser.anfordern(a);
    leser.anfordern(b);
    ASSERT_TRUE(bereit(leser, {a, b}));

    mitarbeiterSpeichern(*b, QStringLiteral("Geändert B"));
    // Taken together or not at all: A waits with B, which is read again.
    EXPECT_FALSE(leser.abholen({a, b}).has_value());
    ASSERT_TRUE(bereit(leser, {a, b}));
    const auto ergebnisse = leser.abholen({a, b});
    ASSERT_TRUE(ergebnisse.has_value());
    EXPECT_EQ(mitarbeiter(ergebnisse->at(0)), "Mitarbeiter A");
    EXPECT_EQ(mitarbeiter(ergebnisse->at(1)), "Geändert B");

    leser.anfordern(a);
    ASSERT_TRUE(bereit(leser, {a}));
    mitarbeiterSpeichern(*a, QStringLiteral("Geändert A"));
    const auto gewartet = leser.abwarten({a});
    ASSERT_EQ(gewartet.size(), 1);
    EXPECT_EQ(mitarbeiter(gewartet.first()), "Geändert A");

    // A file that appears beside the others counts as a change too.
    leser.anfordern(a);
    ASSERT_TRUE(bereit(leser, {a}));
    QFile neu(a->pfad() + QStringLiteral("/neu.txt"));
    ASSERT_TRUE(neu.open(QIODevice::WriteOnly));
    neu.close();
    EXPECT_FALSE(leser.abholen({a}).has_value());
    ASSERT_TRUE(bereit(leser, {a}));
    EXPECT_TRUE(leser.abholen({a}).has_value());
}

// A configuration whose files cannot be read gives a reading that says so; the files stay.
TEST_F(KonfigurationsleserTest, UnlesbareKonfigurationBleibtUngeladen) {
    const auto k = konfiguration(QStringLiteral("Kaputt"));
    QFile f(k->pfad() + QStringLiteral("/einstellungen"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<einstellungen><kaputt");
    f.close();
    Konfigurationsleser leser;
    const auto ergebnisse = leser.abwarten({k});
    ASSERT_EQ(ergebnisse.size(), 1);
    EXPECT_FALSE(ergebnisse.first().ok);
    EXPECT_FALSE(ergebnisse.first().modell->geladen());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "<einstellungen><kaputt");
}

}  // namespace
