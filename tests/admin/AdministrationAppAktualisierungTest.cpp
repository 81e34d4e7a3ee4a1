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
#include "support/Tastatur.h"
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

    // An address that is no http(s) URL is refused; nothing is stored, and the field keeps
    // what was typed for the user to correct.
    auto* url = c<QLineEdit>("appAktualisierungURL");
    EXPECT_EQ(url->text(), server_.adresse());
    url->setText("ftp://updates.example/");
    Q_EMIT url->editingFinished();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].knoepfe, QStringList{"OK"});
    EXPECT_EQ(dm.appAktualisierungURL(), server_.adresse());
    EXPECT_EQ(url->text().toStdString(), "ftp://updates.example/");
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
    EXPECT_EQ(fingerabdruck->text().toStdString(), "ABCD");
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

// The address or fingerprint typed with one slip, the edit ended with Tab or Return: the notice
// comes once (its window takes the focus as an alert's does), the field keeps every key typed,
// whole and selected, and has the focus again; nothing is stored. While the slip is being
// corrected, another window taking the focus (a question of the background check) neither ends
// the edit nor brings a second notice; corrected and ended, the text is stored. Left for another
// page with a refused text in the field: one notice, the page's other settings are taken over,
// and coming back the page shows the stored value.
TEST_F(AdministrationAppAktualisierungTest, AbgelehnteEingabeBleibtZumKorrigieren) {
    Datenmodell& dm = Datenmodell::datenmodell();
    struct Fall {
        const char* feld;
        const char* nachricht;
        QString getippt;
        Qt::Key ende;
        // The correction: the caret moved right from the start, keys deleted, text typed.
        int stelle;
        int loeschen;
        QString einfuegen;
        QString gespeichert;
        QString (Datenmodell::*lesen)() const;
    };
    const QString adresse = QStringLiteral("http;//127.0.0.1:8080/velmora/aktualisierung/");
    const QString abdruck = QStringLiteral("0123 4567 89AB CDEF 0123 4567 89AB CDEF 0123 456G");
    const QList<Fall> faelle = {
        {"appAktualisierungURL", "Aktualisierungsserver", adresse, Qt::Key_Tab, 4, 1, ":",
         "http://127.0.0.1:8080/velmora/aktualisierung/", &Datenmodell::appAktualisierungURL},
        {"appAktualisierungFingerabdruck", "Fingerabdruck", abdruck, Qt::Key_Tab,
         int(abdruck.size()) - 1, 1, "7", "0123456789ABCDEF0123456789ABCDEF01234567",
         &Datenmodell::appAktualisierungFingerabdruck},
        {"appAktualisierungURL", "Aktualisierungsserver", "http;//127.0.0.1:8081/velmora/",
         Qt::Key_Return, 4, 1, ":", "http://127.0.0.1:8081/velmora/",
         &Datenmodell::appAktualisierungURL},
    };
    // Each notice in a window of its own that has the focus until it is answered.
    Alerts::setBeantworter([this](const Alarm& alarm) {
        alarme.append(alarm);
        QWidget hinweis;
        hinweis.show();
        hinweis.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&hinweis));
        return 0;
    });
    const auto aktivieren = [this] {
        ansicht->activateWindow();
        return QTest::qWaitForWindowActive(ansicht.get());
    };
    ansicht->show();
    ASSERT_TRUE(aktivieren());
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.feld) + (fall.ende == Qt::Key_Tab ? " Tab" : " Return"));
        auto* feld = c<QLineEdit>(fall.feld);
        ASSERT_TRUE(feld);
        const std::string vorher = (dm.*fall.lesen)().toStdString();
        const std::string getippt = fall.getippt.toStdString();
        alarme.clear();

        QTest::mouseClick(feld, Qt::LeftButton, {}, feld->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([feld] { return feld->hasFocus(); }, 5000));
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        Tastatur::tippen(feld, fall.getippt);
        QTest::keyClick(feld, fall.ende);
        ASSERT_TRUE(aktivieren());
        QApplication::processEvents();
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme[0].nachricht, fall.nachricht);
        EXPECT_EQ(alarme[0].knoepfe, QStringList{"OK"});
        EXPECT_EQ(feld->text().toStdString(), getippt);
        EXPECT_TRUE(feld->hasFocus());
        EXPECT_EQ(feld->selectedText().toStdString(), getippt);
        EXPECT_EQ((dm.*fall.lesen)().toStdString(), vorher);

        // The slip deleted, then another window comes up and goes: the text is still refused,
        // but its edit goes on.
        QTest::keyClick(feld, Qt::Key_Home);
        for (int i = 0; i < fall.stelle; ++i) QTest::keyClick(feld, Qt::Key_Right);
        for (int i = 0; i < fall.loeschen; ++i) QTest::keyClick(feld, Qt::Key_Delete);
        {
            QWidget frage;
            frage.show();
            frage.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frage));
        }
        ASSERT_TRUE(aktivieren());
        ASSERT_TRUE(QTest::qWaitFor([feld] { return feld->hasFocus(); }, 5000));
        EXPECT_EQ(alarme.size(), 1);
        EXPECT_EQ((dm.*fall.lesen)().toStdString(), vorher);

        // The right key typed where the caret was left, and the edit ended.
        Tastatur::tippen(feld, fall.einfuegen);
        QTest::keyClick(feld, fall.ende);
        QApplication::processEvents();
        EXPECT_EQ(alarme.size(), 1);
        EXPECT_EQ(feld->hasFocus(), fall.ende == Qt::Key_Return);
        EXPECT_EQ((dm.*fall.lesen)().toStdString(), fall.gespeichert.toStdString());
    }

    // The automatic looks switched off, a refused address typed, and a click on another page
    // in the navigation.
    auto* url = c<QLineEdit>("appAktualisierungURL");
    const std::string gespeichert = dm.appAktualisierungURL().toStdString();
    alarme.clear();
    QTest::mouseClick(c<QCheckBox>("aktualisierungAutomatisch"), Qt::LeftButton);
    QTest::mouseClick(url, Qt::LeftButton, {}, url->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([url] { return url->hasFocus(); }, 5000));
    QTest::keyClick(url, Qt::Key_A, Qt::ControlModifier);
    Tastatur::tippen(url, adresse);
    Navigationstabelle* liste = ansicht->navigationController()->auswahl();
    const int zeile = navigationszeile(*ansicht->navigationController(),
                                       QStringLiteral("   Archiv/Administration"));
    ASSERT_GE(zeile, 0);
    liste->scrollTo(liste->model()->index(zeile, 0));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->zeilenrechteck(zeile).center());
    ASSERT_TRUE(aktivieren());
    QApplication::processEvents();
    ASSERT_NE(ansicht->aktiveDetailansicht(), seite);
    EXPECT_EQ(alarme.size(), 1);
    EXPECT_EQ(dm.appAktualisierungURL().toStdString(), gespeichert);
    EXPECT_TRUE(dm.appAktualisierungManuell());
    const int zurueck =
        navigationszeile(*ansicht->navigationController(),
                         QStringLiteral("   Softwareaktualisierung/Administration"));
    ASSERT_GE(zurueck, 0);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->zeilenrechteck(zurueck).center());
    ASSERT_EQ(ansicht->aktiveDetailansicht(), seite);
    EXPECT_EQ(url->text().toStdString(), gespeichert);
    EXPECT_FALSE(c<QCheckBox>("aktualisierungAutomatisch")->isChecked());
    EXPECT_EQ(alarme.size(), 1);
}
