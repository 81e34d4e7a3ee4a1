// The update as an office gets it: the maker's release script makes the update server's folder
// from the packages the package command built, a local HTTP server serves it, the update page
// of the running version finds the next one, loads it, verifies it against the key and
// fingerprint in the settings and hands the package in the Downloads folder to the installer;
// dpkg, standing in for the installer, installs exactly that file.

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextEdit>
#include <QThread>

#include "admin/AktualisierungsseiteHilfe.h"

namespace {

const QString kOrdner = QStringLiteral("files/velmora/velmoramac/");
const QString kAbgelehnt = QStringLiteral("Die Aktualisierung konnte nicht durchgeführt werden.");

struct Lauf {
    int code = -1;
    QString ausgabe;  // standard output and error
};

Lauf ausfuehren(const QString& programm, const QStringList& argumente, bool englisch = false) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (englisch) {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        p.setProcessEnvironment(umgebung);
    }
    p.start(programm, argumente);
    Lauf lauf;
    if (!p.waitForStarted(10000)) {
        lauf.ausgabe = programm + QStringLiteral(" startet nicht");
        return lauf;
    }
    p.closeWriteChannel();
    if (!p.waitForFinished(600000)) p.kill();
    lauf.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    lauf.ausgabe = QString::fromLocal8Bit(p.readAll());
    return lauf;
}

// dpkg does not wait for another package tool; this waits for it up to five minutes.
Lauf dpkg(const QStringList& argumente) {
    Lauf lauf;
    for (int versuch = 0; versuch < 300; ++versuch) {
        lauf = ausfuehren(QStringLiteral("dpkg"), argumente, true);
        if (lauf.code != 2 || !lauf.ausgabe.contains(QLatin1String("lock"))) break;
        QThread::sleep(1);
    }
    return lauf;
}

QString installierteVersion() {
    const Lauf lauf = ausfuehren(QStringLiteral("dpkg-query"),
                                 {QStringLiteral("-W"), QStringLiteral("-f=${Status} ${Version}"),
                                  QStringLiteral("velmora")});
    return lauf.code == 0 && lauf.ausgabe.startsWith(QLatin1String("install ok installed "))
               ? lauf.ausgabe.section(QLatin1Char(' '), 3)
               : QString();
}

// What the installed program says of its version.
QString versionsausgabe() {
    return ausfuehren(QStringLiteral("/usr/bin/velmora"), {QStringLiteral("--version")})
        .ausgabe.trimmed();
}

bool nennt(const QString& ausgabe, const QString& version) {
    return ausgabe.contains(QRegularExpression(
        QStringLiteral("(^|[^0-9.])%1($|[^0-9.])").arg(QRegularExpression::escape(version))));
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AktualisierungEndeZuEndeTest : public AktualisierungsseiteTest {
  protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "The update test installs packages with dpkg and runs only as root.";
        AktualisierungsseiteTest::SetUp();
        ASSERT_TRUE(schluessel_.ok());
        ASSERT_TRUE(fremderSchluessel_.ok());
        ASSERT_TRUE(downloads_.isValid());
        // The user's Downloads folder, as the desktop names it.
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        ASSERT_FALSE(config.isEmpty());
        QDir().mkpath(config);
        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write("XDG_DOWNLOAD_DIR=\"" + downloads_.path().toUtf8() + "\"\n");
        dirs.close();
        ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                  downloads_.path());
        // The job as the page makes it, from the settings; only the installer is the test's.
        seiteOeffnen(schluessel_, std::nullopt);
    }
    void TearDown() override {
        if (::geteuid() != 0) return;
        // Only what the test installed goes.
        if (installiertDurchTest && !installierteVersion().isEmpty()) {
            const Lauf weg = dpkg({QStringLiteral("-r"), QStringLiteral("velmora")});
            EXPECT_EQ(weg.code, 0) << weg.ausgabe.toStdString();
        }
        seiteSchliessen();
        AktualisierungsseiteTest::TearDown();
    }

    // The package of this version among those the package command made.
    static QString paket(const QString& version) {
        const QDir ordner(qEnvironmentVariable("VELMORA_PAKETE"));
        for (const QString& name : ordner.entryList({QStringLiteral("*.deb")}, QDir::Files)) {
            const Lauf lauf = ausfuehren(
                QStringLiteral("dpkg-deb"),
                {QStringLiteral("--field"), ordner.filePath(name), QStringLiteral("Version")});
            if (lauf.code == 0 && lauf.ausgabe.trimmed() == version) return ordner.filePath(name);
        }
        return {};
    }

    // The update server's folder from a package, as the maker makes it.
    void veroeffentlichen(const QString& deb, const Testschluessel& schluessel) {
        const Lauf lauf =
            ausfuehren(QStringLiteral("bash"),
                       {qEnvironmentVariable("VELMORA_RELEASE"), QStringLiteral("--out"),
                        server_.wurzel(), deb, schluessel.geheimerSchluessel()});
        ASSERT_EQ(lauf.code, 0) << lauf.ausgabe.toStdString();
        // The script shows the signing key's fingerprint, never more of the key.
        EXPECT_TRUE(lauf.ausgabe.contains(schluessel.fingerabdruck()))
            << lauf.ausgabe.toStdString();
        EXPECT_FALSE(lauf.ausgabe.contains(QLatin1String("PRIVATE")));
    }
    QString served(const QString& datei) const { return server_.wurzel() + "/" + kOrdner + datei; }

    // A look with the page's button, followed to its end; a question is answered "Ja".
    void suchen() {
        alarme.clear();
        antworten = {0};
        installiert.clear();
        beendet = 0;
        QDir(downloads_.path()).removeRecursively();
        QDir().mkpath(downloads_.path());
        QTest::mouseClick(c<QPushButton>("aktualisierungJetzt"), Qt::LeftButton);
        bisZumEnde(120000);
    }
    // Nothing reached the installer, the program goes on, and no package to install lies in
    // the Downloads folder.
    void nichtsUebergeben(const QString& version) const {
        EXPECT_TRUE(installiert.isEmpty()) << installiert.join(' ').toStdString();
        EXPECT_EQ(beendet, 0);
        EXPECT_FALSE(QFile::exists(downloads_.filePath(AppAktualisierung::installationsdatei)));
        EXPECT_EQ(installierteVersion(), version);
    }
    // The search refused the update with the page's notice naming why, and handed nothing on.
    void abgelehnt(const QString& grund, const QString& version) const {
        ASSERT_EQ(alarme.size(), 2) << status().toStdString();
        EXPECT_TRUE(alarme[1].text.startsWith(kAbgelehnt)) << alarme[1].text.toStdString();
        EXPECT_TRUE(alarme[1].text.contains(grund)) << alarme[1].text.toStdString();
        EXPECT_EQ(status(), QStringLiteral("Aktualisierung abgebrochen"));
        nichtsUebergeben(version);
    }

    Testschluessel schluessel_;
    Testschluessel fremderSchluessel_;
    QTemporaryDir downloads_;
    bool installiertDurchTest = false;
};

}  // namespace

TEST_F(AktualisierungEndeZuEndeTest, VonDerGebautenZurNaechstenVersion) {
    // The running version and the next one, both made by the package command.
    const QString laufend = AppAktualisierung::laufendeVersion();
    qint32 major = 0, minor = 0;
    ASSERT_TRUE(AppAktualisierung::extrahiereVersion(laufend, major, minor));
    const QString naechste = QStringLiteral("%1.%2").arg(major).arg(minor + 1);
    const QString alt = paket(laufend);
    const QString neu = paket(naechste);
    ASSERT_FALSE(alt.isEmpty()) << "no package of version " << laufend.toStdString() << " in "
                                << qEnvironmentVariable("VELMORA_PAKETE").toStdString();
    ASSERT_FALSE(neu.isEmpty()) << "no package of version " << naechste.toStdString();

    // The office runs the current version.
    ASSERT_TRUE(installierteVersion().isEmpty()) << "velmora is installed already";
    installiertDurchTest = true;
    const Lauf vorher = dpkg({QStringLiteral("-i"), alt});
    ASSERT_EQ(vorher.code, 0) << vorher.ausgabe.toStdString();
    ASSERT_EQ(installierteVersion(), laufend);
    EXPECT_TRUE(nennt(versionsausgabe(), laufend)) << versionsausgabe().toStdString();

    // Refused, each with the page's notice, and nothing handed to the installer.
    // A package changed by one byte.
    veroeffentlichen(neu, schluessel_);
    {
        QFile f(served(AppAktualisierung::paketdatei));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray daten = f.readAll();
        daten[daten.size() / 2] = char(daten[daten.size() / 2] ^ 0x01);
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(daten), daten.size());
    }
    suchen();
    abgelehnt(QStringLiteral("Signatur passt nicht zum Paket"), laufend);

    // A signature by another key than the one in the settings.
    veroeffentlichen(neu, fremderSchluessel_);
    suchen();
    abgelehnt(QStringLiteral("Signatur von einem anderen Schlüssel"), laufend);

    // An information file that offers no newer version: no question at all.
    veroeffentlichen(alt, schluessel_);
    suchen();
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(status(), QStringLiteral("Version %1 ist bereits aktuell").arg(laufend));
    nichtsUebergeben(laufend);

    // The next version, as released: found, loaded, verified, asked, handed over.
    veroeffentlichen(neu, schluessel_);
    const QStringList info =
        QString::fromUtf8(lesen(served(AppAktualisierung::infodatei))).split(QLatin1Char('\n'));
    ASSERT_GE(info.size(), 2);
    EXPECT_EQ(info[0], QStringLiteral("Version ") + naechste);
    suchen();
    ASSERT_EQ(alarme.size(), 1) << status().toStdString();
    EXPECT_TRUE(alarme[0].text.startsWith(
        QStringLiteral("Soll die Aktualisierung von %1 auf %2 jetzt durchgeführt werden?")
            .arg(laufend, naechste)))
        << alarme[0].text.toStdString();
    const QString hinweise = info.mid(2).join(QLatin1Char('\n'));
    if (!hinweise.isEmpty()) {
        EXPECT_EQ(c<QTextEdit>("versionInfo")->toPlainText(), hinweise);
    }
    const QString deb = downloads_.filePath(AppAktualisierung::installationsdatei);
    ASSERT_EQ(installiert, QStringList{deb});
    EXPECT_EQ(beendet, 1);
    EXPECT_EQ(QCryptographicHash::hash(lesen(deb), QCryptographicHash::Sha256),
              QCryptographicHash::hash(lesen(neu), QCryptographicHash::Sha256));

    // The installer installs exactly the file it was handed.
    const Lauf aktualisiert = dpkg({QStringLiteral("-i"), installiert[0]});
    ASSERT_EQ(aktualisiert.code, 0) << aktualisiert.ausgabe.toStdString();
    EXPECT_EQ(installierteVersion(), naechste);
    EXPECT_TRUE(nennt(versionsausgabe(), naechste)) << versionsausgabe().toStdString();

    const Lauf entfernt = dpkg({QStringLiteral("-r"), QStringLiteral("velmora")});
    EXPECT_EQ(entfernt.code, 0) << entfernt.ausgabe.toStdString();
    EXPECT_TRUE(installierteVersion().isEmpty());
}
