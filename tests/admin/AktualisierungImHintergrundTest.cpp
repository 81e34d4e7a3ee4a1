// The update as the main window's scheduler runs it while the office fills in the software
// update page, and what the page shows of a look it made itself.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <array>
#include <map>
#include <string>

#include "AktualisierungsseiteHilfe.h"
#include "app/Hauptansicht.h"
#include "app/Hintergrundplaner.h"
#include "app/NavigationController.h"
#include "app/Navigationstabelle.h"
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
        AdministrationAppAktualisierung::setAktualisierungFabrik(nullptr);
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
    // A row of a workspace's navigation list clicked with the mouse.
    static void zeileKlicken(Applikationsansicht* ansicht, const QString& pfad) {
        Navigationstabelle* liste = ansicht->navigationController()->auswahl();
        const int zeile = navigationszeile(*ansicht->navigationController(), pfad);
        ASSERT_GE(zeile, 0) << pfad.toStdString();
        liste->scrollTo(liste->model()->index(zeile, 0));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->zeilenrechteck(zeile).center());
        QApplication::processEvents();
    }
    // A tab of the main window clicked with the mouse.
    void reiterKlicken(int index) {
        QTabBar* leiste = haupt->applikationsauswahl()->tabBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(index).center());
        QApplication::processEvents();
        ASSERT_EQ(haupt->applikationsauswahl()->currentIndex(), index);
    }
    // The main window with the software update page chosen as the user does: the
    // administration tab and the page's row clicked. The scheduler's ticks are the test's.
    AdministrationAppAktualisierung* seiteGewaehlt() {
        if (!haupt) {
            seiteImHauptfenster();
            haupt->applikationsauswahl()->setCurrentIndex(
                haupt->getTabViewItem(Datenmodell::datenmodell().applikationen().value(0).get()));
            QApplication::processEvents();
        }
        reiterKlicken(haupt->getTabViewItemAdministration());
        zeileKlicken(haupt->administration(),
                     QStringLiteral("   Softwareaktualisierung/Administration"));
        return qobject_cast<AdministrationAppAktualisierung*>(
            haupt->administration()->aktiveDetailansicht());
    }
    // A click into a field, then keys to the window, which hands them to the focus.
    void klickenUndTippen(QLineEdit* feld, const QString& text) {
        ASSERT_TRUE(feld);
        QTest::mouseClick(feld, Qt::LeftButton, {}, feld->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([feld] { return feld->hasFocus(); }, 5000));
        QTest::keyClick(haupt->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        Tastatur::tippen(haupt->windowHandle(), text);
    }
    void taste(Qt::Key t) {
        QTest::keyClick(haupt->windowHandle(), t);
        QApplication::processEvents();
    }
    // The update question's window takes the focus, as an alert's does, until it is answered
    // with the given button; other alerts are answered with their first.
    void fokusNehmendeFrage(int antwort) {
        alarme.clear();
        Alerts::setBeantworter([this, antwort](const Alarm& alarm) {
            alarme.append(alarm);
            if (!alarm.nachricht.startsWith("Aktualisierung ")) return 0;
            QWidget frage;
            frage.show();
            frage.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&frage));
            return antwort;
        });
    }
    // Where the page's controls are in the main window.
    using Plaetze = std::map<std::string, std::array<int, 4>>;
    Plaetze plaetze(const QWidget* seite) const {
        Plaetze p;
        for (const char* name :
             {"aktualisierungAutomatisch", "aktualisierungIntervall", "appAktualisierungURL",
              "appAktualisierungSchluesseldatei", "aktionSchluesseldateiAuswahl",
              "appAktualisierungFingerabdruck", "aktualisierungJetzt"}) {
            const auto* w = seite->findChild<QWidget*>(name);
            EXPECT_TRUE(w && w->isVisible()) << name;
            if (!w) continue;
            const QPoint o = w->mapTo(haupt.get(), QPoint());
            p[name] = {o.x(), o.y(), w->width(), w->height()};
        }
        return p;
    }
    // Ticks the page's look until the page no longer follows it.
    static bool bisZumEnde(AdministrationAppAktualisierung* seite, int fristMs) {
        return QTest::qWaitFor(
            [seite] {
                if (seite->timer()->isActive()) seite->timerAppAktualisierung();
                return !seite->timer()->isActive();
            },
            fristMs);
    }

    const Testschluessel* schluessel_ = &herstellerschluessel();
    HTTPTestServer http_;
    QTemporaryDir downloads_;
    Hintergrundplaner* planer_ = nullptr;
    QStringList installiert_;
};

}  // namespace

// Filled in the guide's order (address, Tab, key file, Tab, fingerprint) with an
// automatic check due: the scheduler starts its check as soon as the address is there and
// loads the package, but asks nothing while the page is shown, however many ticks come; every
// key goes to the page's fields. Its question comes once the office has left the page, to
// another tab or to another administration page, and "Ja" verifies the package with the key
// file and fingerprint typed.
TEST_F(AktualisierungImHintergrundTest, KeineFrageUeberDerAktualisierungsseite) {
    ASSERT_FALSE(neuereVersionAnbieten(http_, schluessel_, "Neu: schneller").isEmpty());
    Datenmodell& dm = Datenmodell::datenmodell();
    const struct {
        const char* fall;
        bool andererReiter;  // else another administration page
        int antwort;
    } faelle[] = {{"anderer Reiter", true, 0 /* "Später" */},
                  {"andere Verwaltungsseite", false, 2 /* "Ja" */}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        aktualisierungseinstellungenLeeren();
        auto* seite = seiteGewaehlt();
        ASSERT_TRUE(seite);
        auto* url = seite->findChild<QLineEdit*>("appAktualisierungURL");
        auto* datei = seite->findChild<QLineEdit*>("appAktualisierungSchluesseldatei");
        auto* fingerabdruck = seite->findChild<QLineEdit*>("appAktualisierungFingerabdruck");
        ASSERT_TRUE(url->text().isEmpty());
        alarme.clear();
        antworten = {f.antwort};

        klickenUndTippen(url, http_.adresse());
        taste(Qt::Key_Tab);
        ASSERT_EQ(dm.appAktualisierungURL(), http_.adresse());
        ASSERT_TRUE(datei->hasFocus());
        // The check starts with the address alone and loads the package.
        haupt->timerSynchronisierung();
        ASSERT_TRUE(planer_->appAktualisierungJob());
        ASSERT_TRUE(planer_->appAktualisierungJob()->warten(30s));
        ASSERT_EQ(planer_->appAktualisierungJob()->zustand(), AppAktualisierung::PaketGeladen);
        haupt->timerSynchronisierung();
        Tastatur::tippen(haupt->windowHandle(), schluessel_->schluessel());
        haupt->timerSynchronisierung();
        taste(Qt::Key_Tab);
        ASSERT_TRUE(fingerabdruck->hasFocus());
        const QString fp = schluessel_->fingerabdruck();
        Tastatur::tippen(haupt->windowHandle(), fp.left(8));
        haupt->timerSynchronisierung();
        Tastatur::tippen(haupt->windowHandle(), fp.mid(8));
        haupt->timerSynchronisierung();
        EXPECT_TRUE(alarme.isEmpty());
        EXPECT_EQ(fingerabdruck->text().toStdString(), fp.toStdString());
        EXPECT_EQ(datei->text().toStdString(), schluessel_->schluessel().toStdString());
        EXPECT_TRUE(fingerabdruck->hasFocus());
        taste(Qt::Key_Tab);
        EXPECT_EQ(dm.appAktualisierungSchluesseldatei(), schluessel_->schluessel());
        EXPECT_EQ(dm.appAktualisierungFingerabdruck(),
                  Aktualisierungseinstellungen::fingerabdruck(fp));
        // Still the same job, waiting.
        ASSERT_TRUE(planer_->appAktualisierungJob());
        EXPECT_TRUE(alarme.isEmpty());

        // Left: the next tick asks.
        if (f.andererReiter)
            reiterKlicken(haupt->getTabViewItem(dm.applikationen().value(0).get()));
        else
            zeileKlicken(haupt->administration(), QStringLiteral("   Archiv/Administration"));
        EXPECT_TRUE(alarme.isEmpty());
        haupt->timerSynchronisierung();
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme[0].knoepfe, QStringList({"Später", "Abbruch", "Ja"}));
        EXPECT_TRUE(alarme[0].text.endsWith("Neu: schneller"));
        if (f.antwort == 0) {
            EXPECT_FALSE(planer_->appAktualisierungJob());
            EXPECT_TRUE(dm.appAktualisierungLetztePruefung());
            EXPECT_TRUE(installiert_.isEmpty());
        }
    }
    EXPECT_EQ(installiert_,
              QStringList{downloads_.filePath(AppAktualisierung::installationsdatei)});
}

// While the scheduler's check waits on the page with its package, the office makes a look
// of its own ("Jetzt suchen", "Nein"), which records the check, or switches the automatic
// looks off. Once it leaves the page, the scheduler's job is dropped without a question, and
// the scheduler is free for its other jobs.
TEST_F(AktualisierungImHintergrundTest, WartendePruefungVerfaelltNachEntscheidungAufDerSeite) {
    ASSERT_FALSE(neuereVersionAnbieten(http_, schluessel_).isEmpty());
    Datenmodell& dm = Datenmodell::datenmodell();
    AdministrationAppAktualisierung::setAktualisierungFabrik([this] {
        auto job = std::make_unique<AppAktualisierung>();
        job->setDownloadordner(downloads_.path());
        return job;
    });
    for (const bool eigeneSuche : {true, false}) {
        SCOPED_TRACE(eigeneSuche ? "Jetzt suchen" : "automatisch aus");
        aktualisierungseinstellungenLeeren();
        dm.setAppAktualisierungManuell(false);
        dm.setAppAktualisierungURL(http_.adresse());
        dm.setAppAktualisierungSchluesseldatei(schluessel_->schluessel());
        dm.setAppAktualisierungFingerabdruck(schluessel_->fingerabdruck());
        alarme.clear();
        auto* seite = seiteGewaehlt();
        ASSERT_TRUE(seite);
        haupt->timerSynchronisierung();
        ASSERT_TRUE(planer_->appAktualisierungJob());
        ASSERT_TRUE(planer_->appAktualisierungJob()->warten(30s));
        haupt->timerSynchronisierung();
        EXPECT_TRUE(alarme.isEmpty());
        if (eigeneSuche) {
            antworten = {1};  // "Nein"
            QTest::mouseClick(seite->findChild<QPushButton*>("aktualisierungJetzt"),
                              Qt::LeftButton);
            ASSERT_TRUE(bisZumEnde(seite, 30000));
            ASSERT_EQ(alarme.size(), 1);
            EXPECT_EQ(alarme[0].knoepfe, QStringList({"Ja", "Nein"}));
            ASSERT_TRUE(dm.appAktualisierungLetztePruefung());
        } else {
            auto* automatisch = seite->findChild<QCheckBox*>("aktualisierungAutomatisch");
            ASSERT_TRUE(automatisch->isChecked());
            // A click on its box.
            QTest::mouseClick(automatisch, Qt::LeftButton, {},
                              QPoint(automatisch->height() / 2, automatisch->height() / 2));
            ASSERT_FALSE(automatisch->isChecked());
        }
        const int vorher = int(alarme.size());

        reiterKlicken(haupt->getTabViewItem(dm.applikationen().value(0).get()));
        EXPECT_EQ(dm.appAktualisierungManuell(), !eigeneSuche);
        haupt->timerSynchronisierung();
        EXPECT_EQ(alarme.size(), vorher);
        EXPECT_FALSE(planer_->appAktualisierungJob());
        EXPECT_TRUE(installiert_.isEmpty());
    }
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
    ASSERT_TRUE(bisZumEnde(seite, 30000));
    const auto datum = Datenmodell::datenmodell().appAktualisierungLetztePruefung();
    ASSERT_TRUE(datum);
    EXPECT_EQ(letzte->text(), Aktualisierungseinstellungen::letztePruefung(datum));
    EXPECT_NE(letzte->text(), "noch nicht erfolgt");
}

// The check due at start runs with the address A while the office replaces it by B on the page
// and leaves it with Tab: nothing is asked on the page. Once the office has gone to another
// tab the question comes; "Abbruch" drops the check and nothing else: the settings keep B, and
// the next check asks B's server.
TEST_F(AktualisierungImHintergrundTest, AbbruchDerFrageBehaeltDieGetippteAdresse) {
    ASSERT_FALSE(neuereVersionAnbieten(http_, schluessel_).isEmpty());
    HTTPTestServer anderer;
    ASSERT_TRUE(anderer.laeuft());
    const QString b = anderer.adresse();
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.setAppAktualisierungURL(http_.adresse());
    dm.setAppAktualisierungSchluesseldatei(schluessel_->schluessel());
    dm.setAppAktualisierungFingerabdruck(schluessel_->fingerabdruck());
    auto* seite = seiteGewaehlt();
    ASSERT_TRUE(seite);
    auto* url = seite->findChild<QLineEdit*>("appAktualisierungURL");
    ASSERT_EQ(url->text(), http_.adresse());
    // The scheduler's tick starts the check with A.
    haupt->timerSynchronisierung();
    AppAktualisierung* erste = planer_->appAktualisierungJob();
    ASSERT_TRUE(erste);
    EXPECT_TRUE(erste->getURL(AppAktualisierung::infodatei).startsWith(http_.adresse()));
    ASSERT_TRUE(erste->warten(30s));
    ASSERT_EQ(erste->zustand(), AppAktualisierung::PaketGeladen);

    fokusNehmendeFrage(1);
    klickenUndTippen(url, b.left(3));
    haupt->timerSynchronisierung();
    Tastatur::tippen(haupt->windowHandle(), b.mid(3));
    haupt->timerSynchronisierung();
    taste(Qt::Key_Tab);
    haupt->timerSynchronisierung();
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(url->text().toStdString(), b.toStdString());
    ASSERT_EQ(dm.appAktualisierungURL().toStdString(), b.toStdString());

    // Another tab: the check begun with A asks, "Abbruch".
    reiterKlicken(haupt->getTabViewItem(dm.applikationen().value(0).get()));
    haupt->timerSynchronisierung();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].knoepfe.value(1), "Abbruch");
    EXPECT_FALSE(planer_->appAktualisierungJob());
    EXPECT_FALSE(dm.appAktualisierungLetztePruefung());
    EXPECT_EQ(dm.appAktualisierungURL().toStdString(), b.toStdString());
    EXPECT_TRUE(installiert_.isEmpty());

    // The next check goes to B.
    haupt->timerSynchronisierung();
    ASSERT_TRUE(planer_->appAktualisierungJob());
    EXPECT_TRUE(planer_->appAktualisierungJob()->getURL(AppAktualisierung::infodatei).startsWith(b))
        << planer_->appAktualisierungJob()->getURL(AppAktualisierung::infodatei).toStdString();
    ASSERT_TRUE(planer_->appAktualisierungJob()->warten(30s));
    haupt->timerSynchronisierung();
    ASSERT_FALSE(planer_->appAktualisierungJob());
}

// The page's own look, begun with A, asks while the office types B into the address after its
// first three letters (its window takes the focus until it is answered). "Nein" leaves the
// typing where it was: nothing half-typed is refused or stored, and the rest of B and Tab
// store B.
TEST_F(AktualisierungImHintergrundTest, FrageDerSeiteMittenImTippen) {
    ASSERT_FALSE(neuereVersionAnbieten(http_, schluessel_).isEmpty());
    HTTPTestServer anderer;
    ASSERT_TRUE(anderer.laeuft());
    const QString b = anderer.adresse();
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.setAppAktualisierungURL(http_.adresse());
    dm.setAppAktualisierungSchluesseldatei(schluessel_->schluessel());
    dm.setAppAktualisierungFingerabdruck(schluessel_->fingerabdruck());
    AdministrationAppAktualisierung::setAktualisierungFabrik([this] {
        auto job = std::make_unique<AppAktualisierung>();
        job->setDownloadordner(downloads_.path());
        return job;
    });
    auto* seite = seiteGewaehlt();
    ASSERT_TRUE(seite);
    auto* url = seite->findChild<QLineEdit*>("appAktualisierungURL");
    QTest::mouseClick(seite->findChild<QPushButton*>("aktualisierungJetzt"), Qt::LeftButton);
    ASSERT_TRUE(seite->appAktualisierung());
    ASSERT_TRUE(seite->appAktualisierung()->warten(30s));

    fokusNehmendeFrage(1);
    klickenUndTippen(url, b.left(3));
    seite->timerAppAktualisierung();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].knoepfe, QStringList({"Ja", "Nein"}));
    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
    ASSERT_TRUE(QTest::qWaitFor([url] { return url->hasFocus(); }, 5000));
    Tastatur::tippen(haupt->windowHandle(), b.mid(3));
    taste(Qt::Key_Tab);
    // Only the question was asked: nothing half-typed was refused.
    EXPECT_EQ(alarme.size(), 1);
    EXPECT_EQ(url->text().toStdString(), b.toStdString());
    EXPECT_EQ(dm.appAktualisierungURL().toStdString(), b.toStdString());
    EXPECT_TRUE(installiert_.isEmpty());
}

// What a look shows (its status and progress, the amount loaded, the release notes) and the
// server hint going once the address is confirmed move none of the page's controls: each
// keeps its place in the window before, while the package loads (the server holds it) and
// after a look, and a click aimed at a field meanwhile lands in it.
TEST_F(AktualisierungImHintergrundTest, FelderBleibenAnIhremPlatz) {
    const QString ordner = QStringLiteral("files/velmora/velmoramac/");
    HTTPTestServer haltend(ordner + AppAktualisierung::paketdatei);
    ASSERT_TRUE(haltend.laeuft());
    const QString neu = neuereVersionAnbieten(http_, schluessel_, "Neu: schneller");
    ASSERT_FALSE(neu.isEmpty());
    // A long version text: the status that names it neither widens the window nor moves
    // anything.
    const QByteArray lang =
        " (Ausgabe für Büro, Lager und Werkstatt mit vielen Neuerungen, "
        "Verbesserungen und Korrekturen)";
    ASSERT_TRUE(haltend.schreiben(ordner + AppAktualisierung::infodatei,
                                  "Version " + neu.toUtf8() + lang + "\nx\nNeu: schneller\n"));
    AdministrationAppAktualisierung::setAktualisierungFabrik([this] {
        auto job = std::make_unique<AppAktualisierung>();
        job->setDownloadordner(downloads_.path());
        return job;
    });
    auto* seite = seiteGewaehlt();
    ASSERT_TRUE(seite);
    const auto c = [seite](const char* name) { return seite->findChild<QWidget*>(name); };
    auto* url = seite->findChild<QLineEdit*>("appAktualisierungURL");
    auto* fingerabdruck = seite->findChild<QLineEdit*>("appAktualisierungFingerabdruck");
    EXPECT_TRUE(c("aktualisierungServerHinweis")->isVisible());
    const Plaetze vorher = plaetze(seite);
    const QSize fenster = haupt->size();

    klickenUndTippen(url, haltend.adresse());
    taste(Qt::Key_Tab);
    EXPECT_FALSE(c("aktualisierungServerHinweis")->isVisible());
    EXPECT_EQ(plaetze(seite), vorher);

    // While the package loads.
    QTest::mouseClick(seite->findChild<QPushButton*>("aktualisierungJetzt"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            seite->timerAppAktualisierung();
            return seite->appAktualisierung() &&
                   seite->appAktualisierung()->zustand() == AppAktualisierung::PaketWirdGeladen &&
                   c("aktualisierungGeladen")->isVisible();
        },
        30000));
    EXPECT_TRUE(c("aktualisierungAbbrechen")->isVisible());
    EXPECT_TRUE(c("aktualisierungFortschrittSuche")->isVisible());
    EXPECT_TRUE(seite->findChild<QLabel*>("aktualisierungAktuelleSuche")
                    ->text()
                    .contains(QString::fromUtf8(lang)));
    EXPECT_EQ(plaetze(seite), vorher);
    EXPECT_EQ(haupt->size(), fenster);
    // A click where the fingerprint was before the look lands in it.
    const auto& f = vorher.at("appAktualisierungFingerabdruck");
    const QPoint punkt(f[0] + f[2] / 2, f[1] + f[3] / 2);
    QWidget* getroffen = haupt->childAt(punkt);
    ASSERT_TRUE(getroffen);
    QTest::mouseClick(getroffen, Qt::LeftButton, {}, getroffen->mapFrom(haupt.get(), punkt));
    EXPECT_EQ(getroffen, fingerabdruck);
    EXPECT_TRUE(fingerabdruck->hasFocus());

    QTest::mouseClick(seite->findChild<QPushButton*>("aktualisierungAbbrechen"), Qt::LeftButton);
    ASSERT_TRUE(bisZumEnde(seite, 60000));
    EXPECT_EQ(plaetze(seite), vorher);

    // A look that loads the package and shows the release notes; "Nein" to the question.
    klickenUndTippen(url, http_.adresse());
    taste(Qt::Key_Tab);
    antworten = {1};
    QTest::mouseClick(seite->findChild<QPushButton*>("aktualisierungJetzt"), Qt::LeftButton);
    ASSERT_TRUE(bisZumEnde(seite, 30000));
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_TRUE(c("versionInfoView")->isVisible());
    EXPECT_EQ(plaetze(seite), vorher);
    EXPECT_TRUE(installiert_.isEmpty());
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
