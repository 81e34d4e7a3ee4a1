#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>
#include <future>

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
// nothing (told, with the command for the verified file, and logged as a failure), the running
// one itself did, an older one was overtaken by the running one (nothing to install). The
// record goes either way.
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
        {"3.0", false, "Aktualisierungsuebergabe:startpruefung 2.6 überholt, es läuft 3.0 - 1"},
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

    // Nothing recorded: nothing to tell.
    EXPECT_FALSE(Aktualisierungsuebergabe::startpruefung(ordner.path(), "2.5"));
}

namespace {

// What stands at the record's name, made by the test.
enum class Art { Datei, Ordner, Pipe, VerknuepfungZurPipe, VerknuepfungZumGeraet, Socket };

struct Vermerkfall {
    const char* name;
    Art art;
    QByteArray inhalt = {};
    const char* grund = "";
};

bool anlegen(const QString& pfad, const Vermerkfall& fall, QLocalServer& socket) {
    const QByteArray p = QFile::encodeName(pfad);
    const QByteArray pipe = p + QByteArray(".pipe");
    switch (fall.art) {
        case Art::Datei: {
            QFile f(pfad);
            return f.open(QIODevice::WriteOnly) && f.write(fall.inhalt) == fall.inhalt.size();
        }
        case Art::Ordner:
            return QDir().mkpath(pfad + QStringLiteral("/inhalt"));
        case Art::Pipe:
            return ::mkfifo(p.constData(), 0600) == 0;
        case Art::VerknuepfungZurPipe:
            return ::mkfifo(pipe.constData(), 0600) == 0 &&
                   ::symlink(pipe.constData(), p.constData()) == 0;
        case Art::VerknuepfungZumGeraet:
            return ::symlink("/dev/null", p.constData()) == 0;
        case Art::Socket:
            socket.setSocketOptions(QLocalServer::UserAccessOption);
            return socket.listen(pfad);
    }
    return false;
}

// The file type lstat gives (S_IFREG, S_IFIFO, ...), 0 for nothing.
mode_t dateiart(const QString& pfad) {
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// The start's check (running version 2.6) on a worker, so that a check that waits on what
// stands at the name fails the test instead of holding it: after ten seconds the test opens a
// pipe there for writing itself.
std::optional<QString> startpruefungMitFrist(const QString& ordner) {
    auto pruefung = std::async(std::launch::async, [&] {
        return Aktualisierungsuebergabe::startpruefung(ordner, QStringLiteral("2.6"));
    });
    const bool rechtzeitig = pruefung.wait_for(10s) == std::future_status::ready;
    EXPECT_TRUE(rechtzeitig) << "die Prüfung wartet";
    if (!rechtzeitig)
        for (const QString& pipe : QStringList{Aktualisierungsuebergabe::pfad(ordner),
                                               Aktualisierungsuebergabe::pfad(ordner) + ".pipe"}) {
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    return pruefung.get();
}

}  // namespace

// A record that names no version ("abc", "3", "drei.null"), or one that compares as the
// running version without being it, does not show the update installed: the start tells the
// office that it is not known, with the command for the verified file, and the record goes.
// Whatever stands at the record's name and is no readable record (an empty file, a folder, a
// pipe, a socket, links to a pipe and to a device, a file too large or of other content) is
// set aside as it is, never opened in a way that could wait, and the start tells the same
// promptly.
TEST_F(AktualisierungsuebergabeTest, UnbekanntesWirdGemeldetUndHaeltDenStartNicht) {
    QTemporaryDir ordner;
    const QString paket = ordner.filePath(QStringLiteral("Łukasz €/") + Z::installationsdatei);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(paket).path()));
    QFile datei(paket);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    const QString pfad = Aktualisierungsuebergabe::pfad(ordner.path());
    const QDateTime zeit(QDate(2026, 12, 14), QTime(7, 5), QTimeZone::utc());

    for (const char* version : {"abc", "3", "drei.null", "2.6.1", "2.6 beta", " 2.6"}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE((Aktualisierungsuebergabe{QString::fromUtf8(version), paket, zeit}.schreiben(
            ordner.path())));
        Protokoll protokoll;
        const auto text = startpruefungMitFrist(ordner.path());
        EXPECT_TRUE(text);
        if (!text) continue;
        EXPECT_TRUE(text->startsWith(
            QStringLiteral("Ob die übergebene Aktualisierung installiert wurde, ist nicht "
                           "bekannt: Ihr Vermerk nennt die Version '%1', es läuft Version 2.6.")
                .arg(QString::fromUtf8(version))))
            << text->toStdString();
        EXPECT_TRUE(text->contains(u"\n\n" + Installationsprogramm::befehl(paket) + u"\n\n"))
            << text->toStdString();
        EXPECT_TRUE(text->endsWith(QStringLiteral(
            "Ist sie nicht installiert, bietet Velmora sie bei der nächsten Suche wieder an.")));
        // Never logged as installed.
        EXPECT_EQ(Protokoll::zeilen().filter(QStringLiteral("installiert (")).size(), 0);
        EXPECT_EQ(Protokoll::zeilen()
                      .filter(QStringLiteral("Aktualisierungsuebergabe:startpruefung %1 ob "
                                             "installiert unbekannt, es läuft 2.6")
                                  .arg(QString::fromUtf8(version)))
                      .size(),
                  1)
            << Protokoll::zeilen().join('\n').toStdString();
        EXPECT_EQ(dateiart(pfad), 0u);
    }

    const Vermerkfall faelle[] = {
        {"leer", Art::Datei, QByteArray(), "leer"},
        {"abgeschnitten", Art::Datei, QByteArray("{\"version\": "), "kein Vermerk"},
        {"kein JSON", Art::Datei, QByteArray("Sánchez § €\n"), "kein Vermerk"},
        {"zu groß", Art::Datei, QByteArray(64 * 1024 + 1, ' '), "zu groß"},
        {"Ordner", Art::Ordner, {}, "ein Ordner"},
        {"Pipe", Art::Pipe, {}, "keine gewöhnliche Datei"},
        {"Socket", Art::Socket, {}, "keine gewöhnliche Datei"},
        {"Verknüpfung zur Pipe", Art::VerknuepfungZurPipe, {}, "eine Verknüpfung"},
        {"Verknüpfung zum Gerät", Art::VerknuepfungZumGeraet, {}, "eine Verknüpfung"},
    };
    for (const Vermerkfall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QDir(pfad + ".unlesbar").removeRecursively();
        QFile::remove(pfad + ".unlesbar");
        QFile::remove(pfad + ".pipe");
        QLocalServer socket;
        ASSERT_TRUE(anlegen(pfad, fall, socket));
        const mode_t art = dateiart(pfad);
        Protokoll protokoll;
        const auto text = startpruefungMitFrist(ordner.path());
        EXPECT_TRUE(text);
        if (!text) continue;
        EXPECT_TRUE(text->startsWith(
            QStringLiteral("Ob die zuletzt übergebene Aktualisierung installiert wurde, ist nicht "
                           "bekannt: Der Vermerk der Übergabe '%1' kann nicht gelesen werden (%2")
                .arg(pfad, QString::fromUtf8(fall.grund))))
            << text->toStdString();
        EXPECT_TRUE(text->contains(QStringLiteral("Es läuft Version 2.6. Er liegt jetzt unter "
                                                  "'%1.unlesbar'.")
                                       .arg(pfad)))
            << text->toStdString();
        EXPECT_EQ(Protokoll::zeilen().filter(QStringLiteral("unlesbar")).size(), 1);
        EXPECT_EQ(Protokoll::zeilen().filter(QStringLiteral("installiert (")).size(), 0);
        // Set aside as it was, nothing left at the name.
        EXPECT_EQ(dateiart(pfad + ".unlesbar"), art);
        EXPECT_EQ(dateiart(pfad), 0u);
    }
}
