#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "platform/Installationsprogramm.h"
#include "support/Desktopumgebung.h"
#include "support/HTTPTestServer.h"
#include "support/Protokoll.h"
#include "support/Testschluessel.h"
#include "transfer/AppAktualisierung.h"

namespace {

using namespace std::chrono_literals;
using Z = AppAktualisierung;

const QString kOrdner = QStringLiteral("files/velmora/velmoramac/");

class AppAktualisierungTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { schluessel_ = new Testschluessel(); }
    static void TearDownTestSuite() {
        delete schluessel_;
        schluessel_ = nullptr;
    }

    Z::Einstellungen einstellungen(const QString& laufend = QStringLiteral("2.5")) const {
        return {server_.adresse(), schluessel_->schluessel(), schluessel_->fingerabdruck(),
                laufend};
    }
    std::unique_ptr<Z> pruefen(const Z::Einstellungen& e) const {
        auto a = std::make_unique<Z>(e);
        EXPECT_FALSE(a->fertig());
        a->start();
        EXPECT_TRUE(a->warten(30s));
        EXPECT_TRUE(a->fertig());
        return a;
    }
    void info(const QByteArray& text) const {
        ASSERT_TRUE(server_.schreiben(kOrdner + Z::infodatei, text));
    }

    static inline Testschluessel* schluessel_ = nullptr;
    HTTPTestServer server_;
    QTemporaryDir downloads_;
};

}  // namespace

TEST_F(AppAktualisierungTest, VersionenWerdenAlsZahlenVerglichen) {
    ASSERT_TRUE(server_.laeuft());
    const struct {
        const char* datei;
        const char* laufend;
        qint32 zustand;
    } faelle[] = {
        {"Version 2.10\nx\n", "2.9", Z::PaketFehlt},  // newer; no package on the server
        {"Version 3\nx\n", "2.9", Z::VersionUnlesbar},
        {"Version 2.5\nx\n", "2.5.1", Z::KeineNeuereVersion},
        {"Version 1.9\nx\n", "2.0", Z::KeineNeuereVersion},
        {"version 2.9\nx\n", "1.0", Z::VersionUnlesbar},
        {"Version 9.9", "1.0", Z::VersionUnlesbar},  // one line
        {"Version 9.9\nx\n", "2", Z::VersionUnlesbar},
        {"Version 3.0\nx\n", "2.9", Z::PaketFehlt},
        {"Version 2.6\nx\n", "2.5", Z::PaketFehlt},
        {"Version\xff 9.9\nx\n", "1.0", Z::VersionUnlesbar},  // no UTF-8
    };
    for (const auto& fall : faelle) {
        info(fall.datei);
        const auto a = pruefen(einstellungen(QLatin1String(fall.laufend)));
        EXPECT_EQ(a->zustand(), fall.zustand) << fall.datei << " / " << fall.laufend;
    }
    info("Version 2.5\nx\n");
    const auto a = pruefen(einstellungen());
    EXPECT_EQ(a->versionServer(), QStringLiteral("2.5"));  // no blank before it
    EXPECT_EQ(a->versionAktuell(), QStringLiteral("2.5"));
    EXPECT_EQ(a->versionInfo(), QString());
    EXPECT_FALSE(a->applikationAktualisieren());  // no package
}

TEST_F(AppAktualisierungTest, HinweiseMitCRLFUndKeineAntwort) {
    info("Version 2.5\r\nx\r\nNeu: Archiv schneller\r\nBehoben: Druck");
    auto a = pruefen(einstellungen());
    EXPECT_EQ(a->zustand(), Z::KeineNeuereVersion);
    EXPECT_EQ(a->versionInfo(), QStringLiteral("x\n\nNeu: Archiv schneller\n\nBehoben: Druck"));

    // A 404 page is no information file.
    ASSERT_TRUE(QFile::remove(server_.wurzel() + QLatin1Char('/') + kOrdner + Z::infodatei));
    a = pruefen(einstellungen());
    EXPECT_EQ(a->zustand(), Z::InfodateiFehlt);

    // No base URL: no request.
    auto e = einstellungen();
    e.basisURL.clear();
    a = pruefen(e);
    EXPECT_EQ(a->zustand(), Z::InfodateiFehlt);
    EXPECT_EQ(Z(e).getURL(Z::infodatei), QStringLiteral("/files/velmora/velmoramac/velmora.upd"));
    e.basisURL = QStringLiteral("ftp://127.0.0.1/");
    EXPECT_EQ(pruefen(e)->zustand(), Z::InfodateiFehlt);

    EXPECT_EQ(Z(einstellungen()).getURL(Z::paketdatei),
              server_.adresse() + QStringLiteral("/files/velmora/velmoramac/Velmora.pkg"));
    qint32 major = -1, minor = -1;
    EXPECT_TRUE(Z::extrahiereVersion(QStringLiteral(" 12.07b.3"), major, minor));
    EXPECT_EQ(major, 12);
    EXPECT_EQ(minor, 7);
    EXPECT_FALSE(Z::extrahiereVersion(QStringLiteral("x"), major, minor));
    EXPECT_EQ(major, 0);
    EXPECT_EQ(Z::laufendeVersion().count(QLatin1Char('.')), 1);
}

TEST_F(AppAktualisierungTest, NurEinVerifiziertesPaketWirdInstalliert) {
    ASSERT_TRUE(schluessel_->ok());
    const QByteArray paket("!<arch>\ndebian-binary   Velmora 2.6");
    info("Version 2.6\nx\nNeu");
    ASSERT_TRUE(server_.schreiben(kOrdner + Z::paketdatei, paket));

    struct Lauf {
        bool installiert = false;
        QStringList gestartet;
        QString grund;
    };
    const auto installieren = [&](const Z::Einstellungen& e) {
        Lauf lauf;
        auto a = pruefen(e);
        EXPECT_EQ(a->zustand(), Z::PaketGeladen);
        a->setDownloadordner(downloads_.path());
        a->setInstallierer([&](const QString& pfad) {
            lauf.gestartet << pfad;
            return true;
        });
        lauf.installiert = a->applikationAktualisieren(&lauf.grund);
        return lauf;
    };
    const QString pkg = downloads_.filePath(Z::paketdatei);
    const QString deb = downloads_.filePath(Z::installationsdatei);

    // No signature on the server: saved, not installed.
    Lauf lauf = installieren(einstellungen());
    EXPECT_FALSE(lauf.installiert);
    EXPECT_TRUE(lauf.gestartet.isEmpty());
    EXPECT_TRUE(QFile::exists(pkg));

    // A signature over other data, and one by a key that is not the configured one: each
    // refused with its reason.
    const Testschluessel fremder;
    ASSERT_TRUE(fremder.ok());
    const struct {
        QByteArray signatur;
        const char* grund;
    } falsche[] = {
        {schluessel_->signieren("anders"), "(Signatur passt nicht zum Paket)"},
        {fremder.signieren(paket), "(Signatur von einem anderen Schlüssel)"},
    };
    for (const auto& fall : falsche) {
        ASSERT_TRUE(server_.schreiben(kOrdner + Z::signaturdatei, fall.signatur));
        lauf = installieren(einstellungen());
        EXPECT_FALSE(lauf.installiert);
        EXPECT_TRUE(lauf.gestartet.isEmpty());
        EXPECT_FALSE(QFile::exists(deb));
        EXPECT_TRUE(lauf.grund.contains(QString::fromUtf8(fall.grund))) << lauf.grund.toStdString();
    }

    // A good signature, but the configured fingerprint names another key.
    ASSERT_TRUE(server_.schreiben(kOrdner + Z::signaturdatei, schluessel_->signieren(paket)));
    auto e = einstellungen();
    e.fingerabdruck = QString(40, QLatin1Char('A'));
    lauf = installieren(e);
    EXPECT_FALSE(lauf.installiert);
    e.fingerabdruck.clear();
    EXPECT_FALSE(installieren(e).installiert);

    // Good signature by the configured key (armored key file, fingerprint typed with blanks).
    e = einstellungen();
    e.schluesseldatei = schluessel_->schluesselArmored();
    QString getippt = schluessel_->fingerabdruck().toLower();
    for (int i = 36; i > 0; i -= 4) getippt.insert(i, QLatin1Char(' '));
    e.fingerabdruck = getippt;
    lauf = installieren(e);
    EXPECT_TRUE(lauf.installiert);
    EXPECT_EQ(lauf.gestartet, QStringList{deb});
    QFile f(deb);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), paket);

    // A file of the user's under the installer's name stays; the package takes the next name.
    QFile eigene(deb);
    ASSERT_TRUE(eigene.open(QIODevice::WriteOnly | QIODevice::Truncate));
    eigene.write("meins");
    eigene.close();
    lauf = installieren(e);
    EXPECT_TRUE(lauf.installiert);
    const QString frei = downloads_.filePath(QStringLiteral("Velmora-2.deb"));
    EXPECT_EQ(lauf.gestartet, QStringList{frei});
    ASSERT_TRUE(eigene.open(QIODevice::ReadOnly));
    EXPECT_EQ(eigene.readAll(), QByteArray("meins"));
    QFile zweite(frei);
    ASSERT_TRUE(zweite.open(QIODevice::ReadOnly));
    EXPECT_EQ(zweite.readAll(), paket);

    // The installer could not be started: no success, the caller must not quit.
    auto a = pruefen(einstellungen());
    a->setDownloadordner(downloads_.path());
    a->setInstallierer([](const QString&) { return false; });
    EXPECT_FALSE(a->applikationAktualisieren());
}

// A version information file beyond any real one (1 MiB) is not read: nothing is offered.
TEST_F(AppAktualisierungTest, RiesigeVersionsinfoWirdNichtGelesen) {
    ASSERT_TRUE(server_.schreiben(kOrdner + Z::paketdatei, "paket"));
    info("Version 9.9\nx\n" + QByteArray((1 << 20) + 10, 'n'));
    EXPECT_EQ(pruefen(einstellungen())->zustand(), Z::InfodateiFehlt);
    info("Version 9.9\nx\n" + QByteArray((1 << 20) - 100, 'n'));
    EXPECT_EQ(pruefen(einstellungen())->zustand(), Z::PaketGeladen);
}

namespace {

// The resident set of this process in bytes (0 when unreadable).
qint64 rss() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& zeile : status.readAll().split('\n'))
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// The package's temporary files left in the cache folder.
QStringList reste() {
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    return cache.entryList({Z::paketdatei + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

class EndlosesPaketTest : public ::testing::Test {
  protected:
    Z::Einstellungen einstellungen() const {
        return {server_.adresse(), QString(), QString(), QStringLiteral("2.5")};
    }
    HTTPTestServer server_{kOrdner + Z::paketdatei};
};

}  // namespace

// A server that never ends the package's body: the package goes to a file as it comes, never
// into memory, and the download stops at the largest package there can be, saying so.
TEST_F(EndlosesPaketTest, WirdInEineDateiGeladenUndBegrenzt) {
    ASSERT_TRUE(server_.laeuft());
    ASSERT_TRUE(server_.schreiben(kOrdner + Z::infodatei, "Version 2.6\nx\n"));
    const QStringList vorher = reste();
    const qint64 anfang = rss();
    ASSERT_GT(anfang, 0);
    qint64 hoechstens = anfang;
    {
        Z a(einstellungen());
        a.start();
        // Sampled while it loads: an answer held in memory would show here for seconds.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                hoechstens = std::max(hoechstens, rss());
                return a.fertig();
            },
            300000));
        ASSERT_TRUE(a.warten(60s));
        EXPECT_EQ(a.zustand(), Z::PaketFehlt);
        EXPECT_GT(a.geladen(), Z::groesstesPaket - (qint64(1) << 20));
        EXPECT_LE(a.geladen(), Z::groesstesPaket);
        EXPECT_EQ(a.erwartet(), -1);
        EXPECT_EQ(a.fehler(), QStringLiteral("Das Paket der neuen Version ist größer als 256 MB "
                                             "und wurde nicht geladen."));
        EXPECT_FALSE(a.applikationAktualisieren());
    }
    EXPECT_LT(hoechstens - anfang, qint64(50) << 20) << hoechstens - anfang << " bytes more";
    EXPECT_EQ(reste(), vorher);
}

// "Abbrechen" while the package loads ends the download at once; nothing is offered.
TEST_F(EndlosesPaketTest, AbbrechenBeendetDasLaden) {
    ASSERT_TRUE(server_.laeuft());
    ASSERT_TRUE(server_.schreiben(kOrdner + Z::infodatei, "Version 2.6\nx\n"));
    Z a(einstellungen());
    a.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.geladen() > (qint64(1) << 20); }, 60000));
    EXPECT_EQ(a.zustand(), Z::PaketWirdGeladen);
    EXPECT_FALSE(a.abgebrochen());
    a.abbrechen();
    ASSERT_TRUE(a.warten(60s));
    EXPECT_TRUE(a.abgebrochen());
    EXPECT_EQ(a.zustand(), Z::PaketFehlt);
    EXPECT_LT(a.geladen(), Z::groesstesPaket);
}

// A package that states a size beyond the largest one is not loaded at all.
TEST_F(AppAktualisierungTest, AngekuendigteUebergroesseWirdNichtGeladen) {
    info("Version 2.6\nx\n");
    QFile paket(server_.wurzel() + QLatin1Char('/') + kOrdner + Z::paketdatei);
    ASSERT_TRUE(paket.open(QIODevice::WriteOnly));
    ASSERT_TRUE(paket.resize(Z::groesstesPaket + 1));  // sparse: no disk is used
    paket.close();
    const auto a = pruefen(einstellungen());
    EXPECT_EQ(a->zustand(), Z::PaketFehlt);
    EXPECT_EQ(a->geladen(), 0);
    EXPECT_TRUE(a->fehler().contains(QStringLiteral("größer als 256 MB")))
        << a->fehler().toStdString();
}

// An armored key file (as makers publish keys) is read where only gpgv is installed, not gpg:
// a correctly signed package is accepted, a wrong signature still refused.
TEST_F(AppAktualisierungTest, ArmierterSchluesselNurMitGpgv) {
    ASSERT_TRUE(schluessel_->ok());
    const Testschluessel fremder;
    ASSERT_TRUE(fremder.ok());
    const QByteArray paket("!<arch>\ndebian-binary   Velmora 2.6 armored");
    info("Version 2.6\nx\n");
    ASSERT_TRUE(server_.schreiben(kOrdner + Z::paketdatei, paket));

    const struct {
        QByteArray signatur;
        bool installiert;
        const char* grund;
    } faelle[] = {
        {schluessel_->signieren(paket), true, ""},
        {schluessel_->signieren("anders"), false, "(Signatur passt nicht zum Paket)"},
        {fremder.signieren(paket), false, "(Signatur von einem anderen Schlüssel)"},
    };
    // A PATH with gpgv alone (the signatures above were made with gpg before).
    QTemporaryDir programme;
    const QString gpgv = QStandardPaths::findExecutable(QStringLiteral("gpgv"));
    ASSERT_FALSE(gpgv.isEmpty());
    ASSERT_TRUE(QFile::link(gpgv, programme.filePath(QStringLiteral("gpgv"))));
    struct PfadZurueck {
        QByteArray vorher = qgetenv("PATH");
        ~PfadZurueck() { qputenv("PATH", vorher); }
    } pfadZurueck;
    qputenv("PATH", programme.path().toUtf8());
    ASSERT_TRUE(QStandardPaths::findExecutable(QStringLiteral("gpg")).isEmpty());

    for (const auto& fall : faelle) {
        ASSERT_FALSE(fall.signatur.isEmpty());
        ASSERT_TRUE(server_.schreiben(kOrdner + Z::signaturdatei, fall.signatur));
        auto e = einstellungen();
        e.schluesseldatei = schluessel_->schluesselArmored();
        auto a = pruefen(e);
        ASSERT_EQ(a->zustand(), Z::PaketGeladen);
        a->setDownloadordner(downloads_.path());
        QStringList gestartet;
        a->setInstallierer([&gestartet](const QString& pfad) {
            gestartet << pfad;
            return true;
        });
        QString grund;
        EXPECT_EQ(a->applikationAktualisieren(&grund), fall.installiert) << grund.toStdString();
        EXPECT_EQ(gestartet.size(), fall.installiert ? 1 : 0);
        EXPECT_TRUE(grund.contains(QString::fromUtf8(fall.grund))) << grund.toStdString();
    }
}

// The verified package goes to the program the desktop registered for Debian packages. Velmora
// may quit only when that program's process really started: with none registered, or one that
// cannot run, the answer is no, and the reason names the package and the command that
// installs it.
TEST_F(AppAktualisierungTest, UebergabeNurAnEinGestartetesInstallationsprogramm) {
    ASSERT_TRUE(schluessel_->ok());
    const QByteArray paket("!<arch>\ndebian-binary   Velmora 2.6 desktop");
    info("Version 2.6\nx\n");
    ASSERT_TRUE(server_.schreiben(kOrdner + Z::paketdatei, paket));
    ASSERT_TRUE(server_.schreiben(kOrdner + Z::signaturdatei, schluessel_->signieren(paket)));
    // A folder with a blank, as a Downloads folder may have.
    const QString ordner = downloads_.filePath(QStringLiteral("Meine Downloads"));
    const QString deb = ordner + QLatin1Char('/') + Z::installationsdatei;

    Desktopumgebung desktop;
    ASSERT_TRUE(desktop.ok());
    const auto versuch = [&](QString* grund) {
        auto a = pruefen(einstellungen());
        EXPECT_EQ(a->zustand(), Z::PaketGeladen);
        a->setDownloadordner(ordner);
        Protokoll protokoll;
        const bool ok = a->applikationAktualisieren(grund);
        // The log says what happened, never success for a failure.
        EXPECT_TRUE(Protokoll::zeilen().contains(
            QStringLiteral("AppAktualisierung:uebergabe %1 an das Installationsprogramm - %2")
                .arg(deb)
                .arg(int(ok))))
            << Protokoll::zeilen().join('\n').toStdString();
        return ok;
    };
    const QString befehl =
        QStringLiteral("sudo apt-get install ") + Installationsprogramm::shellform(deb);
    const struct {
        const char* fall;
        QString exec;  // empty: nothing registered
        const char* ursache;
    } faelle[] = {
        {"keines", QString(), "kein Programm zum Installieren von Debian-Paketen eingerichtet"},
        {"fehlt", QStringLiteral("/nicht/vorhanden/installer %f"),
         "Das Installationsprogramm 'Testinstallation' kann nicht gestartet werden."},
        {"ohne Datei", desktop.aufzeichner(),
         "Das Installationsprogramm 'Testinstallation' kann nicht gestartet werden."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        if (!fall.exec.isEmpty()) {
            ASSERT_TRUE(desktop.registrieren(QStringLiteral("velmora-test-installation.desktop"),
                                             fall.exec, Installationsprogramm::mimeTypen));
        }
        QString grund;
        EXPECT_FALSE(versuch(&grund));
        EXPECT_TRUE(grund.contains(QString::fromUtf8(fall.ursache))) << grund.toStdString();
        EXPECT_TRUE(grund.contains(QStringLiteral("Das geprüfte Paket liegt unter '%1'.").arg(deb)))
            << grund.toStdString();
        EXPECT_TRUE(grund.endsWith(QStringLiteral("\n\n") + befehl + QLatin1Char('\n')))
            << grund.toStdString();
        EXPECT_TRUE(QFile::exists(deb));
        EXPECT_FALSE(QFile::exists(desktop.protokoll()));
    }
    EXPECT_TRUE(befehl.endsWith(QStringLiteral("'Meine Downloads/Velmora.deb'")) ||
                befehl.endsWith(QStringLiteral("'") + deb + QStringLiteral("'")))
        << befehl.toStdString();

    // Registered and runnable: started on the verified package, and only then a yes.
    ASSERT_TRUE(desktop.registrieren(QStringLiteral("velmora-test-installation.desktop"),
                                     QStringLiteral("\"%1\" --datei %f").arg(desktop.aufzeichner()),
                                     {Installationsprogramm::mimeTypen.first()}));
    QString grund;
    EXPECT_TRUE(versuch(&grund)) << grund.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(desktop.protokoll()); }, 30000));
    QFile aufgerufen(desktop.protokoll());
    ASSERT_TRUE(aufgerufen.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(aufgerufen.readAll()), QStringLiteral("--datei\n") + deb + '\n');
}
