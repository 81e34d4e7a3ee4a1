// Kill trials of the list of configurations: a child process reads the store, changes the list
// (adds a configuration on an empty folder, renames, deletes, moves one) and writes it, and is
// killed (SIGKILL) right before its n-th file replacement, for every n. The next start lists
// the configurations as before the step or as after it, never one whose files are not yet
// where it looks for them: every one it lists loads, the renamed one with its open reports.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtsliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Speicherwarteschlange.h"
#include "support/Abbruchversuch.h"

namespace {

struct Listenaenderung {
    const char* name;
    std::function<void(Datenmodell&, const QString& wurzel)> schritt;
    QStringList nachher;
};

void PrintTo(const Listenaenderung& fall, std::ostream* aus) { *aus << fall.name; }

const QStringList kVorher = {QStringLiteral("A"), QStringLiteral("B")};

// The open reports' work texts a configuration holds.
QStringList offeneArbeiten(const Applikationskonfiguration& k) {
    QStringList arbeiten;
    for (const auto& b : k.datenmodell()->stundenberichte()->liste())
        if (b) arbeiten.append(b->arbeiten());
    return arbeiten;
}

class DatenmodellListeAbbruch : public ::testing::TestWithParam<Listenaenderung> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(wurzel.isValid());
        ASSERT_TRUE(stand.isValid());
        anwendungsordner = Datenmodell::datenmodell().pfad() + QStringLiteral("/applikationen");
        ASSERT_FALSE(Datenmodell::datenmodell().pfad().isEmpty());
        QDir(anwendungsordner).removeRecursively();
        // A and B saved and listed, each with an open report of its own.
        QDir().mkpath(ablage());
        auto dm = Datenmodell::init(ablage());
        for (const QString& name : kVorher) {
            auto k = Applikationskonfiguration::init();
            k->setName(name);
            k->setApplikationsname(QStringLiteral("Velmora"));
            k->setPfad(wurzel.path() + QStringLiteral("/ordner/") + name);
            QDir().mkpath(k->pfad());
            // An empty folder read: the defaults with a new report.
            k->datenmodellApplikationLaden();
            ASSERT_NE(k->datenmodell()->aktuellerBericht(), nullptr);
            k->datenmodell()->aktuellerBericht()->setArbeiten(name + QStringLiteral(" offen"));
            dm->applikationen().append(k);
        }
        dm->setAktiveApplikation(dm->applikationen().first());
        ASSERT_TRUE(dm->store());
        Abbruchversuch::kopieren(wurzel.path(), stand.path() + QStringLiteral("/w"));
        Abbruchversuch::kopieren(anwendungsordner, stand.path() + QStringLiteral("/a"));
    }

    QString ablage() const { return wurzel.path() + QStringLiteral("/ablage"); }

    void herstellen() {
        QDir(wurzel.path()).removeRecursively();
        QDir(anwendungsordner).removeRecursively();
        Abbruchversuch::kopieren(stand.path() + QStringLiteral("/w"), wurzel.path());
        Abbruchversuch::kopieren(stand.path() + QStringLiteral("/a"), anwendungsordner);
    }

    // The start: the store read, every configuration read.
    std::unique_ptr<Datenmodell> starten(bool* geladen) const {
        auto dm = Datenmodell::init(ablage());
        *geladen = true;
        for (const auto& k : dm->applikationen())
            if (!k->datenmodellApplikationLaden()) *geladen = false;
        return dm;
    }

    QTemporaryDir wurzel{Abbruchversuch::schnellerOrdner()};
    QTemporaryDir stand{Abbruchversuch::schnellerOrdner()};
    QString anwendungsordner;
};

TEST_P(DatenmodellListeAbbruch, NachJedemAbbruchVorherOderNachherUndAllesLaedt) {
    const Listenaenderung& fall = GetParam();
    int versuche = 0;
    for (int n = 1;; ++n) {
        herstellen();
        const bool abgebrochen = Abbruchversuch::abgebrochen(n, [&] {
            bool geladen = false;
            auto dm = starten(&geladen);
            fall.schritt(*dm, wurzel.path());
            dm->listeSichern();
            // Follow-ups that queue the next pass run until nothing is left.
            while (Speicherwarteschlange::zentrale().beschaeftigt())
                Speicherwarteschlange::zentrale().warten();
        });
        const std::string hier =
            std::string(fall.name) + " " + (abgebrochen ? std::to_string(n) : std::string("-"));
        bool geladen = false;
        const auto dm = starten(&geladen);
        QStringList namen;
        for (const auto& k : dm->applikationen()) namen.append(k->name());
        if (abgebrochen) {
            EXPECT_TRUE(namen == kVorher || namen == fall.nachher)
                << hier << ": " << namen.join('|').toStdString();
        } else {
            EXPECT_EQ(namen, fall.nachher) << hier;
        }
        EXPECT_TRUE(geladen) << hier << ": " << namen.join('|').toStdString();
        for (const auto& k : dm->applikationen()) {
            const QString eigener = k->name().left(1) + QStringLiteral(" offen");
            if (k->name() == QLatin1String("C")) continue;
            EXPECT_TRUE(offeneArbeiten(*k).contains(eigener))
                << hier << ": " << k->name().toStdString() << " "
                << offeneArbeiten(*k).join('|').toStdString();
        }
        ++versuche;
        if (::testing::Test::HasFailure() || !abgebrochen) break;
    }
    // The step writes files before the list: more than one kill point.
    EXPECT_GT(versuche, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Schritte, DatenmodellListeAbbruch,
    ::testing::Values(Listenaenderung{"Hinzufuegen",
                                      [](Datenmodell& dm, const QString& wurzel) {
                                          auto k = Applikationskonfiguration::init();
                                          k->setName(QStringLiteral("C"));
                                          k->setApplikationsname(QStringLiteral("Velmora"));
                                          k->setPfad(wurzel + QStringLiteral("/ordner/C"));
                                          QDir().mkpath(k->pfad());
                                          // An empty folder: the configuration starts from its
                                          // defaults.
                                          k->datenmodellApplikationLaden();
                                          dm.applikationen().append(k);
                                      },
                                      {"A", "B", "C"}},
                      Listenaenderung{"Umbenennen",
                                      [](Datenmodell& dm, const QString&) {
                                          dm.applikationVorhanden(QStringLiteral("A"))
                                              ->setName(QStringLiteral("A neu"));
                                      },
                                      {"A neu", "B"}},
                      Listenaenderung{"Loeschen",
                                      [](Datenmodell& dm, const QString&) {
                                          dm.applikationen().removeAll(
                                              dm.applikationVorhanden(QStringLiteral("B")));
                                      },
                                      {"A"}},
                      Listenaenderung{"Verschieben",
                                      [](Datenmodell& dm, const QString&) {
                                          dm.applikationen().swapItemsAt(0, 1);
                                      },
                                      {"B", "A"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
