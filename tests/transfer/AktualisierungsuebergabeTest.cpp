#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/Installationsprogramm.h"
#include "store/Datenmodell.h"
#include "support/Aktualisierungsangebot.h"
#include "support/HTTPTestServer.h"
#include "support/Protokoll.h"
#include "support/Testschluessel.h"
#include "transfer/Aktualisierungsuebergabe.h"
#include "transfer/AppAktualisierung.h"

namespace {

using namespace std::chrono_literals;
using Z = AppAktualisierung;

class AktualisierungsuebergabeTest : public ::testing::Test {
  protected:
    void TearDown() override { aktualisierungseinstellungenLeeren(); }
    QString neuereVersion() const {
        const QString neu = neuereVersionAnbieten(server_, schluessel_);
        EXPECT_FALSE(neu.isEmpty());
        return neu;
    }

    const Testschluessel* schluessel_ = &herstellerschluessel();
    HTTPTestServer server_;
    QTemporaryDir downloads_;
};

}  // namespace

// The check started as soon as the address was there, before the key file and fingerprint
// were entered (as the scheduler does while the settings are filled in): the package is
// verified with the key as set when it is verified.
TEST_F(AktualisierungsuebergabeTest, SchluesselNachDemStartDerSucheGilt) {
    ASSERT_TRUE(schluessel_->ok());
    ASSERT_TRUE(server_.laeuft());
    neuereVersion();
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.setAppAktualisierungURL(server_.adresse());
    Z a;
    a.start();
    dm.setAppAktualisierungSchluesseldatei(schluessel_->schluessel());
    dm.setAppAktualisierungFingerabdruck(schluessel_->fingerabdruck());
    ASSERT_TRUE(a.warten(30s));
    ASSERT_EQ(a.zustand(), Z::PaketGeladen);
    a.setDownloadordner(downloads_.path());
    QStringList gestartet;
    a.setInstallierer([&](const QString& pfad) {
        gestartet << pfad;
        return true;
    });
    QString grund;
    EXPECT_TRUE(a.applikationAktualisieren(&grund)) << grund.toStdString();
    EXPECT_EQ(gestartet, QStringList{downloads_.filePath(Z::installationsdatei)});
}

// The hand-over is recorded (version, file, time) before the installer starts; without the
// record nothing is handed over, and a hand-over that started nothing leaves no record.
TEST_F(AktualisierungsuebergabeTest, UebergabeWirdVorherVermerkt) {
    ASSERT_TRUE(schluessel_->ok());
    const QString neu = neuereVersion();
    Datenmodell& dm = Datenmodell::datenmodell();
    const QString ordner = dm.pfad();
    const QString deb = downloads_.filePath(Z::installationsdatei);
    const auto laden = [&] {
        auto a = std::make_unique<Z>(Z::Einstellungen{server_.adresse(), schluessel_->schluessel(),
                                                      schluessel_->fingerabdruck(),
                                                      Z::laufendeVersion()});
        a->start();
        EXPECT_TRUE(a->warten(30s));
        EXPECT_EQ(a->zustand(), Z::PaketGeladen);
        a->setDownloadordner(downloads_.path());
        return a;
    };

    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-1);
    std::optional<Aktualisierungsuebergabe> beimStart;
    auto a = laden();
    a->setInstallierer([&](const QString&) {
        beimStart = Aktualisierungsuebergabe::lesen(ordner);
        return true;
    });
    EXPECT_TRUE(a->applikationAktualisieren());
    ASSERT_TRUE(beimStart);
    EXPECT_EQ(beimStart->version, neu);
    EXPECT_EQ(beimStart->paket, deb);
    EXPECT_GE(beimStart->zeit, vorher);
    EXPECT_LE(beimStart->zeit, QDateTime::currentDateTime().addSecs(1));

    // The installer did not start: no record of a hand-over.
    a = laden();
    a->setInstallierer([](const QString&) { return false; });
    EXPECT_FALSE(a->applikationAktualisieren());
    EXPECT_FALSE(Aktualisierungsuebergabe::lesen(ordner));

    // The record cannot be written (a folder stands where it goes): nothing is handed over.
    ASSERT_TRUE(QDir().mkpath(Aktualisierungsuebergabe::pfad(ordner)));
    a = laden();
    bool uebergeben = false;
    a->setInstallierer([&](const QString&) {
        uebergeben = true;
        return true;
    });
    QString grund;
    EXPECT_FALSE(a->applikationAktualisieren(&grund));
    EXPECT_FALSE(uebergeben);
    EXPECT_TRUE(
        grund.startsWith(QStringLiteral("Die Übergabe des Pakets konnte nicht vermerkt "
                                        "werden")))
        << grund.toStdString();
    EXPECT_TRUE(grund.endsWith(Installationsprogramm::befehl(deb) + u'\n')) << grund.toStdString();
    ASSERT_TRUE(QDir(Aktualisierungsuebergabe::pfad(ordner)).removeRecursively());
}

// At start, a recorded hand-over is compared with the running version: a newer one installed
// nothing (told, with the command for the verified file, and logged as a failure), the same or
// an older one did. The record goes either way; an unreadable one is set aside, never taken as
// installed.
TEST_F(AktualisierungsuebergabeTest, StartpruefungVergleichtMitDerLaufendenVersion) {
    QTemporaryDir ordner;
    // Letters beyond German in the path: written and read back as written.
    const QString paket =
        ordner.filePath(QStringLiteral("Sánchez § Łukasz €/") + Z::installationsdatei);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(paket).path()));
    QFile datei(paket);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    const QDateTime zeit(QDate(2026, 12, 14), QTime(7, 5), QTimeZone::utc());
    const Aktualisierungsuebergabe u{QStringLiteral("2.6"), paket, zeit};
    ASSERT_TRUE(u.schreiben(ordner.path()));
    const auto gelesen = Aktualisierungsuebergabe::lesen(ordner.path());
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(gelesen->version, u.version);
    EXPECT_EQ(gelesen->paket, paket);
    EXPECT_EQ(gelesen->zeit, zeit);

    const struct {
        const char* laufend;
        bool gemeldet;
        const char* protokoll;
    } faelle[] = {
        {"2.5", true, "Aktualisierungsuebergabe:startpruefung 2.6 nicht installiert, es läuft 2.5"},
        {"1.9", true, "Aktualisierungsuebergabe:startpruefung 2.6 nicht installiert, es läuft 1.9"},
        {"2.6", false, "Aktualisierungsuebergabe:startpruefung 2.6 installiert (2.6) - 1"},
        {"3.0", false, "Aktualisierungsuebergabe:startpruefung 2.6 installiert (3.0) - 1"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.laufend);
        ASSERT_TRUE(u.schreiben(ordner.path()));
        Protokoll protokoll;
        const auto text =
            Aktualisierungsuebergabe::startpruefung(ordner.path(), QLatin1String(fall.laufend));
        EXPECT_EQ(bool(text), fall.gemeldet);
        EXPECT_EQ(Protokoll::zeilen().filter(QString::fromUtf8(fall.protokoll)).size(), 1)
            << Protokoll::zeilen().join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(Aktualisierungsuebergabe::pfad(ordner.path())));
        if (!text) continue;
        EXPECT_TRUE(text->startsWith(
            QStringLiteral("Die Aktualisierung auf 2.6 wurde nicht installiert; es läuft "
                           "weiterhin Version %1.")
                .arg(QLatin1String(fall.laufend))))
            << text->toStdString();
        EXPECT_TRUE(text->contains(u"\n\n" + Installationsprogramm::befehl(paket) + u"\n\n"))
            << text->toStdString();
        EXPECT_TRUE(text->endsWith(
            QStringLiteral("Velmora bietet die Aktualisierung bei der nächsten Suche wieder an.")));
    }

    // The package is gone meanwhile: no command that would fail.
    ASSERT_TRUE(u.schreiben(ordner.path()));
    ASSERT_TRUE(QFile::remove(paket));
    const auto ohnePaket = Aktualisierungsuebergabe::startpruefung(ordner.path(), "2.5");
    ASSERT_TRUE(ohnePaket);
    EXPECT_FALSE(ohnePaket->contains(QStringLiteral("apt-get"))) << ohnePaket->toStdString();
    EXPECT_TRUE(ohnePaket->contains(QStringLiteral("nicht mehr vorhanden")));

    // Nothing recorded: nothing to tell. A damaged record is set aside and logged.
    EXPECT_FALSE(Aktualisierungsuebergabe::startpruefung(ordner.path(), "2.5"));
    QFile kaputt(Aktualisierungsuebergabe::pfad(ordner.path()));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("{\"version\": ");
    kaputt.close();
    Protokoll protokoll;
    EXPECT_FALSE(Aktualisierungsuebergabe::startpruefung(ordner.path(), "2.5"));
    EXPECT_EQ(Protokoll::zeilen().filter(QStringLiteral("unlesbar")).size(), 1);
    EXPECT_TRUE(QFile::exists(Aktualisierungsuebergabe::pfad(ordner.path()) + ".unlesbar"));
    EXPECT_FALSE(QFile::exists(Aktualisierungsuebergabe::pfad(ordner.path())));
}
