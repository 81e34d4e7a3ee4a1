// The update as the main window's scheduler runs it while the office fills in the software
// update page, and what the page shows of a look it made itself.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "AktualisierungsseiteHilfe.h"
#include "app/Hauptansicht.h"
#include "app/Hintergrundplaner.h"
#include "store/Aktualisierungseinstellungen.h"
#include "support/Tastatur.h"

namespace {

using namespace std::chrono_literals;

class AktualisierungImHintergrundTest : public AdministrationTest {
  protected:
    void SetUp() override {
        AdministrationTest::SetUp();
        ASSERT_TRUE(schluessel_->ok());
        ASSERT_TRUE(http_.laeuft());
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.setAppAktualisierungManuell(false);
        dm.setAppAktualisierungModus(0);
        aktualisierungseinstellungenLeeren();
        // A configuration: the scheduler looks for updates only when one exists.
        gespeicherteKonfiguration("A");
    }
    void TearDown() override {
        haupt.reset();
        aktualisierungseinstellungenLeeren();
        AdministrationTest::TearDown();
    }
    // The main window with the software update page shown in the administration tab; the
    // scheduler's ticks are the test's.
    AdministrationAppAktualisierung* seiteImHauptfenster() {
        starten();
        planer_ = haupt->hintergrundplaner();
        planer_->timer()->stop();
        // The job as the program makes it, from the settings; only where the package goes and
        // who takes it are the test's.
        planer_->setAktualisierungFabrik([this] {
            auto job = std::make_unique<AppAktualisierung>();
            job->setDownloadordner(downloads_.path());
            job->setInstallierer([this](const QString& pfad) {
                installiert_ << pfad;
                return true;
            });
            return job;
        });
        haupt->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
        haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItemAdministration());
        haupt->administration()->navigation("   Softwareaktualisierung/Administration");
        QApplication::processEvents();
        return qobject_cast<AdministrationAppAktualisierung*>(
            haupt->administration()->aktiveDetailansicht());
    }
    // Types into a field as the keyboard does and leaves it with Tab.
    static void eintragen(QLineEdit* feld, const QString& text) {
        ASSERT_TRUE(feld);
        feld->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([feld] { return feld->hasFocus(); }, 5000));
        feld->selectAll();
        Tastatur::tippen(feld, text);
        QTest::keyClick(feld, Qt::Key_Tab);
    }

    const Testschluessel* schluessel_ = &herstellerschluessel();
    HTTPTestServer http_;
    QTemporaryDir downloads_;
    Hintergrundplaner* planer_ = nullptr;
    QStringList installiert_;
};

}  // namespace

// Filled in the guide's order (address, Tab, key file, fingerprint): the scheduler starts its
// check as soon as the address is there, and "Ja" to its question verifies the package with
// the key file and fingerprint that the page shows by then.
TEST_F(AktualisierungImHintergrundTest, EinstellungenWaehrendDerSucheEingetragen) {
    ASSERT_FALSE(neuereVersionAnbieten(http_, schluessel_).isEmpty());
    auto* seite = seiteImHauptfenster();
    ASSERT_TRUE(seite);
    eintragen(seite->findChild<QLineEdit*>("appAktualisierungURL"), http_.adresse());
    ASSERT_EQ(Datenmodell::datenmodell().appAktualisierungURL(), http_.adresse());
    // The scheduler's tick: the check starts with the address alone.
    haupt->timerSynchronisierung();
    ASSERT_TRUE(planer_->appAktualisierungJob());
    eintragen(seite->findChild<QLineEdit*>("appAktualisierungSchluesseldatei"),
              schluessel_->schluessel());
    eintragen(seite->findChild<QLineEdit*>("appAktualisierungFingerabdruck"),
              schluessel_->fingerabdruck());
    ASSERT_TRUE(planer_->appAktualisierungJob()->warten(30s));
    ASSERT_EQ(planer_->appAktualisierungJob()->zustand(), AppAktualisierung::PaketGeladen);
    antworten = {2};  // "Ja"
    haupt->timerSynchronisierung();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].knoepfe, QStringList({"Später", "Abbruch", "Ja"}));
    EXPECT_EQ(installiert_,
              QStringList{downloads_.filePath(AppAktualisierung::installationsdatei)});
}

// "Letzte Suche" shows the look the page has just made, not only after the page is shown
// again.
TEST_F(AktualisierungImHintergrundTest, LetzteSucheGleichNachJetztSuchen) {
    const QString laufend = AppAktualisierung::laufendeVersion();
    ASSERT_TRUE(
        http_.schreiben(QStringLiteral("files/velmora/velmoramac/") + AppAktualisierung::infodatei,
                        "Version " + laufend.toUtf8() + "\nx\n"));
    Datenmodell::datenmodell().setAppAktualisierungURL(http_.adresse());
    auto* seite = seiteImHauptfenster();
    ASSERT_TRUE(seite);
    auto* letzte = seite->findChild<QLabel*>("aktualisierungLetzteSuche");
    EXPECT_EQ(letzte->text(), "noch nicht erfolgt");
    QTest::mouseClick(seite->findChild<QPushButton*>("aktualisierungJetzt"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [seite] {
            if (seite->timer()->isActive()) seite->timerAppAktualisierung();
            return !seite->timer()->isActive();
        },
        30000));
    const auto datum = Datenmodell::datenmodell().appAktualisierungLetztePruefung();
    ASSERT_TRUE(datum);
    EXPECT_EQ(letzte->text(), Aktualisierungseinstellungen::letztePruefung(datum));
    EXPECT_NE(letzte->text(), "noch nicht erfolgt");
}
