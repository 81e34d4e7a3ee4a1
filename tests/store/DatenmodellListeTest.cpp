// The list of configurations written alone (Datenmodell::listeSichern): only when it differs
// from the one on disk, and not while a configuration it would name in a new folder cannot
// have its files written there first.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include "files/Konfigurationsspeicher.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Speicherwarteschlange.h"

namespace {

class DatenmodellListe : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(wurzel.isValid());
        QDir(Datenmodell::datenmodell().pfad() + QStringLiteral("/applikationen"))
            .removeRecursively();
        dm = Datenmodell::init(ablage());
        for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")}) {
            auto k = Applikationskonfiguration::init();
            k->setName(name);
            k->setApplikationsname(QStringLiteral("Velmora"));
            k->setPfad(wurzel.path() + QLatin1Char('/') + name);
            QDir().mkpath(k->pfad());
            dm->applikationen().append(k);
        }
        dm->setAktiveApplikation(dm->applikationen().first());
        ASSERT_TRUE(dm->store());
    }

    QString ablage() const { return wurzel.path() + QStringLiteral("/ablage"); }
    QString archiv() const { return ablage() + QStringLiteral("/datenmodell"); }
    // The archive file's identity: a write replaces it by a new file.
    ino_t kennung() const {
        struct stat st {};
        ::stat(QFile::encodeName(archiv()).constData(), &st);
        return st.st_ino;
    }
    Datenmodell::Sicherungsergebnis listeSichern() {
        Datenmodell::Sicherungsergebnis ergebnis;
        dm->listeSichern([&](const Datenmodell::Sicherungsergebnis& e) { ergebnis = e; });
        Speicherwarteschlange::zentrale().warten();
        return ergebnis;
    }
    QStringList gelesen() const {
        QStringList namen;
        const auto gelesen = Datenmodell::init(ablage());
        for (const auto& k : gelesen->applikationen()) namen.append(k->name());
        return namen;
    }

    QTemporaryDir wurzel;
    std::unique_ptr<Datenmodell> dm;
};

TEST_F(DatenmodellListe, NurWennSieSichVonDerGespeichertenUnterscheidet) {
    const ino_t vorher = kennung();
    ASSERT_NE(vorher, ino_t(0));
    EXPECT_TRUE(listeSichern().ok);
    EXPECT_EQ(kennung(), vorher);
    // Another tab shown: the list on disk says so after the next write.
    dm->setAktiveApplikation(dm->applikationen().last());
    EXPECT_TRUE(listeSichern().ok);
    EXPECT_NE(kennung(), vorher);
    EXPECT_EQ(Datenmodell::init(ablage())->aktiveApplikation()->name(), "B");
}

TEST_F(DatenmodellListe, UmbenannteOhneGeschriebeneDateienHaeltDieListe) {
    auto a = dm->applikationen().first();
    // Its files not read yet: no save may write them, so nothing is written under the new
    // name, and the list keeps the old one.
    a->datenmodell()->speicher().setWartetAufLesen(true);
    a->setName(QStringLiteral("A neu"));
    const ino_t vorher = kennung();
    EXPECT_FALSE(listeSichern().ok);
    EXPECT_EQ(kennung(), vorher);
    EXPECT_EQ(gelesen(), QStringList({"A", "B"}));
    // Read, its files go under the new name first, then the list names it.
    a->datenmodell()->speicher().setWartetAufLesen(false);
    EXPECT_TRUE(listeSichern().ok);
    EXPECT_EQ(gelesen(), QStringList({"A neu", "B"}));
    EXPECT_TRUE(QFile::exists(Datenmodell::datenmodell().pfad() +
                              QStringLiteral("/applikationen/A neu/persistenzdaten")));
}

}  // namespace
