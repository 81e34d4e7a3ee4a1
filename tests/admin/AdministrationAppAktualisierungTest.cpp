#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>

#include "AktualisierungsseiteHilfe.h"
#include "platform/Installationsprogramm.h"
#include "support/Aktualisierungsangebot.h"
#include "support/Desktopumgebung.h"
#include "transfer/FTPServerablage.h"

namespace {

const QString kOrdner = QStringLiteral("files/velmora/velmoramac/");

class AdministrationAppAktualisierungTest : public AktualisierungsseiteTest {
  protected:
    static void SetUpTestSuite() { schluessel_ = new Testschluessel(); }
    static void TearDownTestSuite() {
        delete schluessel_;
        schluessel_ = nullptr;
    }
    void SetUp() override {
        AktualisierungsseiteTest::SetUp();
        seiteOeffnen(*schluessel_, downloads_.path());
    }
    void TearDown() override {
        seiteSchliessen();
        AktualisierungsseiteTest::TearDown();
    }
    // Looks now and ticks until the page stops following the job.
    void suchen() {
        QTest::mouseClick(c<QPushButton>("aktualisierungJetzt"), Qt::LeftButton);
        EXPECT_EQ(status(), "Suche gestartet...");
        EXPECT_FALSE(c<QPushButton>("aktualisierungJetzt")->isEnabled());
        EXPECT_FALSE(c<QProgressBar>("aktualisierungFortschrittSuche")->isHidden());
        bisZumEnde(30000);
        EXPECT_TRUE(c<QPushButton>("aktualisierungJetzt")->isEnabled());
        EXPECT_TRUE(c<QProgressBar>("aktualisierungFortschrittSuche")->isHidden());
    }
    // A newer version on the server with its package and, when asked, a good signature.
    QString neuereVersion(const QByteArray& info, bool signiert) {
        const QString neu = neuereVersionAnbieten(server_, signiert ? schluessel_ : nullptr, info);
        EXPECT_FALSE(neu.isEmpty());
        return neu;
    }

    static inline Testschluessel* schluessel_ = nullptr;
    QTemporaryDir downloads_;
};

TEST_F(AdministrationAppAktualisierungTest, InRuheUndEinstellungen) {
    Datenmodell& dm = Datenmodell::datenmodell();
    EXPECT_EQ(c<QLabel>("aktualisierungLetzteSuche")->text(), "noch nicht erfolgt");
    EXPECT_TRUE(c<QCheckBox>("aktualisierungAutomatisch")->isChecked());
    EXPECT_TRUE(c<QLabel>("aktualisierungAktuelleSuche")->isHidden());
    EXPECT_TRUE(c<QWidget>("versionInfoView")->isHidden());
    EXPECT_TRUE(c<QLabel>("aktualisierungServerHinweis")->isHidden());

    // Manual looks once a week, taken over when the page is left.
    c<QCheckBox>("aktualisierungAutomatisch")->setChecked(false);
    c<QComboBox>("aktualisierungIntervall")->setCurrentIndex(1);
    ansicht->navigation("   Archiv/Administration");
    EXPECT_TRUE(dm.appAktualisierungManuell());
    EXPECT_EQ(dm.appAktualisierungModus(), 1);
    ansicht->navigation("   Softwareaktualisierung/Administration");
    EXPECT_FALSE(c<QCheckBox>("aktualisierungAutomatisch")->isChecked());
    EXPECT_EQ(c<QComboBox>("aktualisierungIntervall")->currentIndex(), 1);

    // An address that is no http(s) URL is refused; nothing is stored.
    auto* url = c<QLineEdit>("appAktualisierungURL");
    EXPECT_EQ(url->text(), server_.adresse());
    url->setText("ftp://updates.example/");
    Q_EMIT url->editingFinished();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].knoepfe, QStringList{"OK"});
    EXPECT_EQ(dm.appAktualisierungURL(), server_.adresse());
    EXPECT_EQ(url->text(), server_.adresse());
    // Emptied: no update server, and the page says so.
    url->clear();
    Q_EMIT url->editingFinished();
    EXPECT_EQ(dm.appAktualisierungURL(), QString());
    EXPECT_FALSE(c<QLabel>("aktualisierungServerHinweis")->isHidden());
    EXPECT_EQ(c<QLabel>("aktualisierungServerHinweis")->text(),
              "Es ist kein Aktualisierungsserver eingestellt.");

    // The key file from the chooser; cancelled, nothing changes.
    QStringList gefragt;
    QString antwort = "/schluessel/hersteller.asc";
    AdministrationAppAktualisierung::setDateiwahl([&](QWidget*, const QString& start) {
        gefragt << start;
        return antwort;
    });
    QTest::mouseClick(c<QPushButton>("aktionSchluesseldateiAuswahl"), Qt::LeftButton);
    EXPECT_EQ(gefragt, QStringList{schluessel_->schluessel()});
    EXPECT_EQ(dm.appAktualisierungSchluesseldatei(), "/schluessel/hersteller.asc");
    antwort.clear();
    QTest::mouseClick(c<QPushButton>("aktionSchluesseldateiAuswahl"), Qt::LeftButton);
    EXPECT_EQ(c<QLineEdit>("appAktualisierungSchluesseldatei")->text(),
              "/schluessel/hersteller.asc");
    AdministrationAppAktualisierung::setDateiwahl(nullptr);

    auto* fingerabdruck = c<QLineEdit>("appAktualisierungFingerabdruck");
    fingerabdruck->setText("ABCD");
    Q_EMIT fingerabdruck->editingFinished();
    EXPECT_EQ(alarme.size(), 2);
    EXPECT_EQ(dm.appAktualisierungFingerabdruck(), schluessel_->fingerabdruck());
    fingerabdruck->setText(QString(40, QLatin1Char('a')));
    Q_EMIT fingerabdruck->editingFinished();
    EXPECT_EQ(alarme.size(), 2);
    EXPECT_EQ(dm.appAktualisierungFingerabdruck(), QString(40, QLatin1Char('A')));
}

TEST_F(AdministrationAppAktualisierungTest, AktuelleVersionUndVerlassenWaehrendDerSuche) {
    const QString laufend = AppAktualisierung::laufendeVersion();
    ASSERT_TRUE(server_.schreiben(kOrdner + AppAktualisierung::infodatei,
                                  "Version " + laufend.toUtf8() + "\nx\n"));
    suchen();
    EXPECT_EQ(status(), QStringLiteral("Version %1 ist bereits aktuell").arg(laufend));
    EXPECT_TRUE(alarme.isEmpty());
    ASSERT_TRUE(Datenmodell::datenmodell().appAktualisierungLetztePruefung());
    ansicht->navigation("   Archiv/Administration");
    ansicht->navigation("   Softwareaktualisierung/Administration");
    EXPECT_NE(c<QLabel>("aktualisierungLetzteSuche")->text(), "noch nicht erfolgt");

    // Left during a look: no longer followed; back, the controls are at rest.
    QTest::mouseClick(c<QPushButton>("aktualisierungJetzt"), Qt::LeftButton);
    ansicht->navigation("   Archiv/Administration");
    EXPECT_FALSE(seite->timer()->isActive());
    EXPECT_FALSE(seite->appAktualisierung());
    ansicht->navigation("   Softwareaktualisierung/Administration");
    EXPECT_TRUE(c<QPushButton>("aktualisierungJetzt")->isEnabled());
    EXPECT_TRUE(c<QLabel>("aktualisierungAktuelleSuche")->isHidden());
}

TEST_F(AdministrationAppAktualisierungTest, NeinUndJaOhnePruefbareSignatur) {
    const QString neu = neuereVersion("", false);
    antworten = {1};
    suchen();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht,
              QStringLiteral("Aktualisierung %1").arg(FTPServerablage::anzeigename()));
    EXPECT_EQ(alarme[0].text,
              QStringLiteral("Soll die Aktualisierung von %1 auf %2 jetzt durchgeführt werden? "
                             "Falls ja, wird Velmora jetzt automatisch beendet und durch die neue "
                             "Version ersetzt.")
                  .arg(AppAktualisierung::laufendeVersion(), neu));
    EXPECT_EQ(alarme[0].knoepfe, QStringList({"Ja", "Nein"}));
    EXPECT_EQ(status(), "Aktualisierung abgebrochen");
    // Empty release notes: no release-notes view.
    EXPECT_TRUE(c<QWidget>("versionInfoView")->isHidden());
    // Further ticks ask no more.
    seite->timerAppAktualisierung();
    EXPECT_EQ(alarme.size(), 1);

    // "Ja", but the package has no signature: saved, not installed, the program keeps running.
    alarme.clear();
    antworten = {0};
    suchen();
    ASSERT_EQ(alarme.size(), 2);
    EXPECT_EQ(alarme[1].nachricht, "Aktualisierung");
    // The notice says why.
    EXPECT_EQ(alarme[1].text,
              QStringLiteral("Die Aktualisierung konnte nicht durchgeführt werden. Das Paket der "
                             "neuen Version konnte nicht geprüft werden (keine Signatur). Es "
                             "wurde nur unter '%1' gespeichert und nicht installiert. Velmora "
                             "wird nicht beendet.")
                  .arg(downloads_.filePath(AppAktualisierung::paketdatei)));
    EXPECT_EQ(alarme[1].knoepfe, QStringList{"OK"});
    EXPECT_EQ(status(), "Aktualisierung abgebrochen");
    EXPECT_EQ(beendet, 0);
    EXPECT_TRUE(installiert.isEmpty());
    EXPECT_TRUE(QFile::exists(downloads_.filePath(AppAktualisierung::paketdatei)));
}

TEST_F(AdministrationAppAktualisierungTest, JaMitGeprueftemPaketBeendet) {
    ASSERT_TRUE(schluessel_->ok());
    neuereVersion("Neu: Archivsuche", true);
    antworten = {0};
    suchen();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_FALSE(c<QWidget>("versionInfoView")->isHidden());
    EXPECT_EQ(c<QTextEdit>("versionInfo")->toPlainText(), "Neu: Archivsuche");
    EXPECT_EQ(installiert, QStringList{downloads_.filePath(AppAktualisierung::installationsdatei)});
    EXPECT_EQ(beendet, 1);
}

// The status names the server's version text: markup in it shows as typed, never as a link.
TEST_F(AdministrationAppAktualisierungTest, MarkupDerServerversionBleibtText) {
    ASSERT_TRUE(schluessel_->ok());
    qint32 major = 0, minor = 0;
    AppAktualisierung::extrahiereVersion(AppAktualisierung::laufendeVersion(), major, minor);
    const QString version =
        QStringLiteral("%1.0 <a href=\"http://127.0.0.1:9/\">laden</a>").arg(major + 1);
    ASSERT_TRUE(server_.schreiben(kOrdner + AppAktualisierung::infodatei,
                                  "Version " + version.toUtf8() + "\nx\n"));
    const QByteArray paket("!<arch>\ndebian-binary   Velmora");
    ASSERT_TRUE(server_.schreiben(kOrdner + AppAktualisierung::paketdatei, paket));
    ASSERT_TRUE(server_.schreiben(kOrdner + AppAktualisierung::signaturdatei,
                                  schluessel_->signieren(paket)));
    QString gezeigt;
    Alerts::setBeantworter([&](const Alarm&) {
        gezeigt = status();
        return 1;
    });
    suchen();
    EXPECT_EQ(gezeigt, QStringLiteral("Aktuelle Software %1 ist geladen").arg(version));
    EXPECT_EQ(c<QLabel>("aktualisierungAktuelleSuche")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(installiert.isEmpty());
}

TEST_F(AdministrationAppAktualisierungTest, KeinTickUnterEinemModalenFenster) {
    const QString laufend = AppAktualisierung::laufendeVersion();
    ASSERT_TRUE(server_.schreiben(kOrdner + AppAktualisierung::infodatei,
                                  "Version " + laufend.toUtf8() + "\nx\n"));
    QTest::mouseClick(c<QPushButton>("aktualisierungJetzt"), Qt::LeftButton);
    ASSERT_TRUE(seite->appAktualisierung()->warten(std::chrono::seconds(30)));
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_TRUE(QTest::qWaitFor([] { return Alerts::modalOffen(); }, 30000));
    seite->timerAppAktualisierung();
    EXPECT_EQ(status(), "Suche gestartet...");
    EXPECT_TRUE(seite->timer()->isActive());
    modal.hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return !Alerts::modalOffen(); }, 30000));
    seite->timerAppAktualisierung();
    EXPECT_EQ(status(), QStringLiteral("Version %1 ist bereits aktuell").arg(laufend));
    EXPECT_FALSE(seite->timer()->isActive());
}

}  // namespace

// While the package loads the page shows how much has come and offers "Abbrechen", which ends
// the download: the look stops, nothing is asked or recorded.
TEST_F(AdministrationAppAktualisierungTest, LadenZeigtMengeUndAbbrechen) {
    HTTPTestServer endlos(kOrdner + AppAktualisierung::paketdatei);
    ASSERT_TRUE(endlos.laeuft());
    qint32 major = 0, minor = 0;
    AppAktualisierung::extrahiereVersion(AppAktualisierung::laufendeVersion(), major, minor);
    const QString neu = QStringLiteral("%1.0").arg(major + 1);
    ASSERT_TRUE(endlos.schreiben(kOrdner + AppAktualisierung::infodatei,
                                 "Version " + neu.toUtf8() + "\nx\n"));
    Datenmodell::datenmodell().setAppAktualisierungURL(endlos.adresse());
    auto* abbrechen = c<QPushButton>("aktualisierungAbbrechen");
    auto* geladen = c<QLabel>("aktualisierungGeladen");
    ASSERT_TRUE(abbrechen);
    ASSERT_TRUE(geladen);
    EXPECT_TRUE(abbrechen->isHidden());
    EXPECT_TRUE(geladen->isHidden());

    QTest::mouseClick(c<QPushButton>("aktualisierungJetzt"), Qt::LeftButton);
    EXPECT_FALSE(abbrechen->isHidden());
    // Waits until the page shows a megabyte or more of the package.
    const QRegularExpression menge(QStringLiteral("^[1-9][0-9]*(,[0-9])? MB geladen$"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            seite->timerAppAktualisierung();
            return menge.match(geladen->text()).hasMatch();
        },
        60000))
        << geladen->text().toStdString();
    EXPECT_FALSE(geladen->isHidden());
    EXPECT_EQ(status(), QStringLiteral("Aktuelle Software %1 wird geladen").arg(neu));
    EXPECT_FALSE(c<QPushButton>("aktualisierungJetzt")->isEnabled());
    EXPECT_TRUE(abbrechen->isEnabled());

    QTest::mouseClick(abbrechen, Qt::LeftButton);
    EXPECT_EQ(status(), "Aktualisierung abgebrochen");
    bisZumEnde(60000);
    EXPECT_EQ(status(), "Aktualisierung abgebrochen");
    EXPECT_TRUE(c<QPushButton>("aktualisierungJetzt")->isEnabled());
    EXPECT_TRUE(abbrechen->isHidden());
    EXPECT_TRUE(c<QProgressBar>("aktualisierungFortschrittSuche")->isHidden());
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_FALSE(Datenmodell::datenmodell().appAktualisierungLetztePruefung());
    EXPECT_LT(seite->appAktualisierung()->geladen(), AppAktualisierung::groesstesPaket);
}

// "Ja" on a desktop where no program is registered for Debian packages: Velmora does not
// quit; it says where the verified package lies and gives the command that installs it.
TEST_F(AdministrationAppAktualisierungTest, JaOhneInstallationsprogrammBeendetNicht) {
    ASSERT_TRUE(schluessel_->ok());
    Desktopumgebung desktop;
    ASSERT_TRUE(desktop.ok());
    seiteSchliessen();
    seiteOeffnen(*schluessel_, downloads_.path(), true);
    neuereVersion("", true);
    antworten = {0, 0};
    suchen();
    ASSERT_EQ(alarme.size(), 2);
    const QString deb = downloads_.filePath(AppAktualisierung::installationsdatei);
    EXPECT_EQ(alarme[1].nachricht, "Aktualisierung");
    EXPECT_EQ(alarme[1].text,
              QStringLiteral("Die Aktualisierung konnte nicht durchgeführt werden. Auf diesem "
                             "Computer ist kein Programm zum Installieren von Debian-Paketen "
                             "eingerichtet. Das geprüfte Paket liegt unter '%1'. Sie installieren "
                             "es in einem Terminal mit dem Befehl:\n\n%2\n\nVelmora wird nicht "
                             "beendet.")
                  .arg(deb, Installationsprogramm::befehl(deb)));
    EXPECT_EQ(beendet, 0);
    EXPECT_EQ(status(), "Aktualisierung abgebrochen");
    EXPECT_TRUE(QFile::exists(deb));
}
