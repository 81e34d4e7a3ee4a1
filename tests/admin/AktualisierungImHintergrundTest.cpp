// The update as the main window's scheduler runs it while the office fills in the software
// update page, and what the page shows of a look it made itself.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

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

// The check due at start runs with the address A while the office replaces it by B on the page;
// the check's question comes after B was left with Tab, or while B is being typed (its window
// takes the focus, as an alert's does, until it is answered). "Abbruch" drops the check and
// nothing else: the typing goes on where it was, nothing half-typed is refused or stored, the
// field and the settings keep B, and the next check asks B's server.
TEST_F(AktualisierungImHintergrundTest, AbbruchDerFrageBehaeltDieGetippteAdresse) {
    ASSERT_FALSE(neuereVersionAnbieten(http_, schluessel_).isEmpty());
    HTTPTestServer anderer;
    ASSERT_TRUE(anderer.laeuft());
    const QString b = anderer.adresse();
    Datenmodell& dm = Datenmodell::datenmodell();
    auto* seite = seiteImHauptfenster();
    ASSERT_TRUE(seite);
    auto* url = seite->findChild<QLineEdit*>("appAktualisierungURL");
    // Typed before the question comes: all of B and Tab, or its first three letters.
    for (const int vorher : {int(b.size()), 3}) {
        SCOPED_TRACE(vorher);
        dm.setAppAktualisierungURL(http_.adresse());
        dm.setAppAktualisierungSchluesseldatei(schluessel_->schluessel());
        dm.setAppAktualisierungFingerabdruck(schluessel_->fingerabdruck());
        haupt->administration()->aktualisieren();
        ASSERT_EQ(url->text(), http_.adresse());
        // The scheduler's tick starts the check with A.
        haupt->timerSynchronisierung();
        AppAktualisierung* erste = planer_->appAktualisierungJob();
        ASSERT_TRUE(erste);
        EXPECT_TRUE(erste->getURL(AppAktualisierung::infodatei).startsWith(http_.adresse()));
        ASSERT_TRUE(erste->warten(30s));
        ASSERT_EQ(erste->zustand(), AppAktualisierung::PaketGeladen);

        // Meanwhile the office types B, clicking into the field.
        QTest::mouseClick(url, Qt::LeftButton, {}, url->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([url] { return url->hasFocus(); }, 5000));
        QTest::keyClick(url, Qt::Key_A, Qt::ControlModifier);
        Tastatur::tippen(url, b.left(vorher));
        if (vorher == b.size()) {
            QTest::keyClick(url, Qt::Key_Tab);
            ASSERT_EQ(dm.appAktualisierungURL(), b);
        }

        // The check begun with A asks; its window has the focus until "Abbruch".
        alarme.clear();
        Alerts::setBeantworter([this](const Alarm& alarm) {
            alarme.append(alarm);
            if (!alarm.nachricht.startsWith("Aktualisierung ")) return 0;
            QWidget frage;
            frage.show();
            frage.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&frage));
            return 1;
        });
        haupt->timerSynchronisierung();
        ASSERT_GE(alarme.size(), 1);
        EXPECT_EQ(alarme[0].knoepfe.value(1), "Abbruch");
        haupt->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
        if (vorher < b.size()) {
            // The typing goes on in the field, then Tab.
            ASSERT_TRUE(QTest::qWaitFor([url] { return url->hasFocus(); }, 5000));
            Tastatur::tippen(url, b.mid(vorher));
            QTest::keyClick(url, Qt::Key_Tab);
        }
        // Only the update's question was asked: nothing half-typed was refused.
        EXPECT_EQ(alarme.size(), 1);
        EXPECT_EQ(url->text().toStdString(), b.toStdString());
        EXPECT_EQ(dm.appAktualisierungURL().toStdString(), b.toStdString());
        EXPECT_TRUE(installiert_.isEmpty());

        // The next check goes to B.
        haupt->timerSynchronisierung();
        ASSERT_TRUE(planer_->appAktualisierungJob());
        EXPECT_TRUE(
            planer_->appAktualisierungJob()->getURL(AppAktualisierung::infodatei).startsWith(b))
            << planer_->appAktualisierungJob()->getURL(AppAktualisierung::infodatei).toStdString();
        // Leaving the page writes back what it shows: B.
        haupt->administration()->uebernehmen();
        EXPECT_EQ(dm.appAktualisierungURL().toStdString(), b.toStdString());
        // The next round starts afresh.
        ASSERT_TRUE(planer_->appAktualisierungJob()->warten(30s));
        haupt->timerSynchronisierung();
        ASSERT_FALSE(planer_->appAktualisierungJob());
    }
}

// A refused address typed and another tab of the main window chosen with the mouse, which ends
// the edit as the page goes: one notice, nothing stored, and the focus on a control the user
// sees, never in the hidden field. Back on the page, the stored address.
TEST_F(AktualisierungImHintergrundTest, AbgelehnteAdresseBeimReiterwechsel) {
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.setAppAktualisierungURL(http_.adresse());
    auto* seite = seiteImHauptfenster();
    ASSERT_TRUE(seite);
    auto* url = seite->findChild<QLineEdit*>("appAktualisierungURL");
    ASSERT_EQ(url->text(), http_.adresse());
    QTest::mouseClick(url, Qt::LeftButton, {}, url->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([url] { return url->hasFocus(); }, 5000));
    QTest::keyClick(url, Qt::Key_A, Qt::ControlModifier);
    Tastatur::tippen(url, QStringLiteral("http;//127.0.0.1:8080/velmora/"));

    QTabBar* leiste = haupt->applikationsauswahl()->tabBar();
    const int verwaltung = haupt->getTabViewItemAdministration();
    const int andere = verwaltung == 0 ? 1 : 0;
    ASSERT_LT(andere, leiste->count());
    QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(andere).center());
    QApplication::processEvents();
    ASSERT_EQ(haupt->applikationsauswahl()->currentIndex(), andere);
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, "Aktualisierungsserver");
    EXPECT_EQ(dm.appAktualisierungURL().toStdString(), http_.adresse().toStdString());
    // The focus is where the tab switch put it, on a control the user sees.
    EXPECT_NE(haupt->focusWidget(), url);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(QApplication::focusWidget()->isVisible());
    EXPECT_EQ(haupt->focusWidget(), QApplication::focusWidget());

    QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(verwaltung).center());
    QApplication::processEvents();
    ASSERT_EQ(haupt->applikationsauswahl()->currentIndex(), verwaltung);
    EXPECT_EQ(url->text().toStdString(), http_.adresse().toStdString());
    EXPECT_EQ(alarme.size(), 1);
}
