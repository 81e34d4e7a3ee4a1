/*
 * Runs the main window through a user's session: start, tab changes, adding, renaming and deleting
 * configurations, dragging tabs, dropping files and quitting. Configurations, tab order and the
 * active one are set up before the window is built, since it takes its tabs and its first
 * selection from them. Answers to alerts and folder panels go into antworten and verzeichnis
 * before the call that asks; alarme and verzeichnisfragen are read afterwards. protokollListe()
 * records the order in which pages write back and refresh, so it is cleared right before the step
 * under test. Tests either call starten(), or build Hauptansicht themselves to see the state
 * before the background reading has ended.
 */
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "AppTestHilfe.h"
#include "app/Hauptansicht.h"
#include "app/NavigationController.h"
#include "app/Navigationstabelle.h"
#include "files/Adressbuch.h"
#include "model/DatenmodellMaterial.h"
#include "model/Stundenbericht.h"
#include "platform/Benachrichtigungen.h"
#include "store/Berichtsliste.h"
#include "store/DatenmodellServereinstellungen.h"
#include "support/Mausziehen.h"
#include "support/Tastatur.h"
#include "views/ApplikationBezeichnungAendern.h"

namespace {

// Adds two helpers to the shared window fixture. Both go through haupt, so a test must have built
// the window before it calls them.
class HauptansichtTest : public HauptfensterTest {
  protected:
    // Gives the tab titles from left to right as they stand now, so a single comparison covers
    // number, names and order.
    QStringList reiter() const {
        QStringList liste;
        for (int i = 0; i < haupt->applikationsauswahl()->count(); ++i)
            liste.append(haupt->applikationsauswahl()->tabText(i));
        return liste;
    }
    // Ends the name sheet as the user would: text typed, then OK or Abbrechen.
    void namensblatt(const QString& text, bool ok = true) {
        auto* blatt = haupt->applikationsbezeichnungAendern();
        // An ASSERT in a helper leaves the helper and not the test that called it. The test runs
        // on after a failure here, and its own checks then fail as well.
        ASSERT_NE(blatt, nullptr);
        ASSERT_TRUE(blatt->isVisible());
        // A rename opens with the current name in the field, and typed text would mix with it. An
        // empty text types nothing, so OK is then pressed on an empty field.
        blatt->bezeichnung()->clear();
        if (!text.isEmpty()) Tastatur::tippen(blatt->bezeichnung(), text);
        // The buttons are found by object name, so "ok" and "abbrechen" must stay the names set in
        // the sheet.
        QTest::mouseClick(blatt->findChild<QWidget*>(ok ? "ok" : "abbrechen"), Qt::LeftButton);
    }
};

TEST_F(HauptansichtTest, ErsterStartNurAdministrationUndDieFrageNachEinerKonfiguration) {
    starten();
    // No configuration is stored in this test, which leaves the administration as the sole tab.
    EXPECT_EQ(reiter(), QStringList{"Administration"});
    EXPECT_EQ(haupt->aktiveApplikationsansicht(), haupt->administration());
    EXPECT_TRUE(alarme.isEmpty());
    // An answer is the index into the button list of the alert: 0 is "Ja" and 1 is "Nein".
    antworten = {1};  // "Nein"
    haupt->pruefungStartOhneApplikationskonfiguration();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Anlage einer iPad-Applikationskonfiguration");
    EXPECT_EQ(alarme.first().knoepfe, QStringList({"Ja", "Nein"}));
    // "Nein" ends the matter: no folder panel follows.
    EXPECT_TRUE(verzeichnisfragen.isEmpty());
    antworten = {0};  // "Ja": the folder choice for the first variant
    // Saying "Nein" is not remembered, so the same call asks again and can now be answered with
    // "Ja".
    haupt->pruefungStartOhneApplikationskonfiguration();
    ASSERT_EQ(verzeichnisfragen.size(), 1);
    // Title and message of the folder panel are recorded as one string, split by "|".
    EXPECT_EQ(verzeichnisfragen.first(),
              "Verzeichnisauswahl iPad-Applikationskonfiguration|Auswahl des Verzeichnisses der "
              "Konfiguration zur iPad-Applikation 'Velmora'.");
}

TEST_F(HauptansichtTest, StartMitGespeicherterReiterfolgeUndAktivemReiter) {
    Datenmodell& dm = Datenmodell::datenmodell();
    gespeicherteKonfiguration("Nord");
    auto sued = gespeicherteKonfiguration("Süd");
    gespeicherteKonfiguration("West");
    // The index counts places among all the tabs. With 1 the administration comes after Nord, so
    // Süd, second in the list of configurations, ends up at tab index 2.
    dm.setIdxAdministration(1);
    dm.setAktiveApplikation(sued);
    starten();
    EXPECT_EQ(reiter(), QStringList({"Nord", "Administration", "Süd", "West"}));
    EXPECT_EQ(haupt->applikationsauswahl()->currentIndex(), 2);
    // Selecting the stored tab during the start must leave the stored active configuration as it
    // was.
    EXPECT_EQ(dm.aktiveApplikation(), sued);
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_TRUE(haupt->startfehler().isEmpty());
    // A start with configurations never asks for one.
    haupt->pruefungStartOhneApplikationskonfiguration();
    EXPECT_TRUE(alarme.isEmpty());
}

// Typing right after the start goes to the navigation list, never into the panel's
// report-number format above it.
TEST_F(HauptansichtTest, StartMitFokusInDerNavigationsliste) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    // Qt reports a focus widget only for an active window, so the window is activated and the
    // events are processed before the focus is read.
    haupt->activateWindow();
    QApplication::processEvents();
    auto* ansicht = qobject_cast<Applikationsansicht*>(a->ansicht());
    ASSERT_NE(ansicht, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), ansicht->navigationController()->auswahl());
}

TEST_F(HauptansichtTest, AdministrationsindexGroesserAlsDieReiterzahlStelltSieAnsEnde) {
    gespeicherteKonfiguration("A");
    // With one configuration there are two tabs, at 0 and 1. The stored 7 is past both and has to
    // be taken as the last place.
    Datenmodell::datenmodell().setIdxAdministration(7);
    starten();
    EXPECT_EQ(reiter(), QStringList({"A", "Administration"}));
    // No stored active configuration: none is made active.
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), nullptr);
}

TEST_F(HauptansichtTest, FehlgeschlageneLadevorgaengeInEinemHinweis) {
    gespeicherteKonfiguration("Gut");
    auto a = kaputteKonfiguration("Kaputt A");
    auto b = kaputteKonfiguration("Kaputt B");
    starten();
    // A configuration that cannot be loaded still gets its tab in its usual place, next to the one
    // that loaded.
    EXPECT_EQ(reiter(), QStringList({"Administration", "Gut", "Kaputt A", "Kaputt B"}));
    // Two failures, one alert: the messages are collected over the whole start instead of being
    // shown one by one.
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Fehler beim Laden der iPad-Applikationskonfigurationen");
    // Under each configuration: what the user's save will set aside.
    const auto beiseite = [](const std::shared_ptr<Applikationskonfiguration>& k) -> QString {
        // The message names the settings file twice, once as unreadable and once as the start of
        // the name it is set aside under, so the path is built here once.
        const QString datei = k->pfad() + "/einstellungen";
        return "          Die Datei '" + datei +
               "' kann nicht gelesen werden. Speichern Sie die Konfiguration, wird sie "
               "beiseitegelegt ('" +
               datei +
               ".defekt-…') und durch den jetzt geladenen Stand ersetzt: ihr Inhalt "
               "fehlt danach.\n";
    };
    // The whole text is compared, with its blank lines and indents. The broken configurations
    // follow in list order, and "Gut" must not turn up.
    EXPECT_EQ(alarme.first().text,
              "Folgende Konfigurationen der iPad-Applikationen konnten nicht geladen werden:\n\n"
              "     Kaputt A (" +
                  a->pfad() + ")\n" + beiseite(a) + "     Kaputt B (" + b->pfad() + ")\n" +
                  beiseite(b) + "\nBitte prüfen Sie die Verzeichnisinhalte im Dateimanager.");
}

// An address book too large to load: the start-up alert says why under its configuration.
TEST_F(HauptansichtTest, ZuGrossesAdressbuchImHinweisBeimStart) {
    auto k = gespeicherteKonfiguration("Gross");
    const QString pfad = k->pfad() + "/adressbuch";
    QFile buch(pfad);
    ASSERT_TRUE(buch.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that must be refused. Resizing sets the length
    // without writing the content. The expected text spells out 32 MB, so a change of the constant
    // needs a look at that text too.
    ASSERT_TRUE(buch.resize(Adressbuch::kGroessteDateigroesse + 1));
    buch.close();
    starten();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().text,
              "Folgende Konfigurationen der iPad-Applikationen konnten nicht geladen werden:\n\n"
              "     Gross (" +
                  k->pfad() + ")\n          Das Adressbuch '" + pfad +
                  "' ist größer als 32 MB und wird daher nicht geladen. Bitte prüfen Sie die Datei "
                  "im Dateimanager.\n\nBitte prüfen Sie die Verzeichnisinhalte im Dateimanager.");
    // The refused file stays on disk with its full length; the start neither cuts nor replaces it.
    EXPECT_EQ(QFileInfo(pfad).size(), Adressbuch::kGroessteDateigroesse + 1);
}

// A save that wrote characters of a table as "?" tells so once: which configuration, which
// table, which characters.
TEST_F(HauptansichtTest, ErsetzteZeichenEinmalJeSpeichern) {
    auto k = gespeicherteKonfiguration("Nord");
    starten();
    ASSERT_TRUE(alarme.isEmpty());
    *k->datenmodell()->mitarbeiterauswahl() = {{"„Dichtheit“ – ½ ✓", "Ω"}, {"✓"}};
    // The rows just set also hold „ “ – and ½, which ISO 8859-15 lacks as well, yet the alert
    // below must not list them. ✓ stands in two rows but is named once, and ✓ comes before Ω
    // because it is met first.
    ASSERT_TRUE(k->datenmodellApplikationSpeichern());
    // Events are processed before the count so that an alert queued by the save has come up. The
    // count of 1 then also rules out a second alert for the same save.
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Zeichen beim Speichern ersetzt");
    EXPECT_EQ(alarme.first().text,
              "Folgende Zeichen können in der Zeichenkodierung der Tabellendateien (ISO 8859-15) "
              "nicht gespeichert werden und stehen dort als \"?\":\n\nNord (" +
                  k->pfad() +
                  "):\n     Mitarbeiter: ✓ Ω\n\nMit der Zeichenkodierung UTF-8 (Datenformat der "
                  "Stammdaten) bleiben alle Zeichen erhalten.");
    // Nothing replaced, nothing said.
    *k->datenmodell()->mitarbeiterauswahl() = {{"„Dichtheit“ – ½"}};
    // This save has the quotes, the dash and ½ but neither ✓ nor Ω, so the count has to stay at 1.
    ASSERT_TRUE(k->datenmodellApplikationSpeichern());
    QApplication::processEvents();
    EXPECT_EQ(alarme.size(), 1);
}

TEST_F(HauptansichtTest, AngebundeneKonfigurationenTeilenDasObjektDesErsten) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    auto c = kaputteKonfiguration("C");
    // a comes first in this group, so b and c must use the material of a. c takes part although
    // its own files cannot be read.
    dm.anbindungenMaterial() = {a, b, c};
    // The order is reversed here on purpose: each kind of data has its own group, with its own
    // first member.
    dm.anbindungenServer() = {b, a};
    starten();
    EXPECT_EQ(b->datenmodell()->material(), a->datenmodell()->material());
    EXPECT_EQ(c->datenmodell()->material(), a->datenmodell()->material());
    EXPECT_EQ(a->datenmodell()->server(), b->datenmodell()->server());
    // The counter-check: no group was set for these, so the two configurations must keep separate
    // objects.
    EXPECT_NE(a->datenmodell()->zusatzfelder(), b->datenmodell()->zusatzfelder());
}

// Only the tab shown, with the configurations linked to it, is read before the window appears;
// the others follow in the background and their tabs get their workspaces then.
TEST_F(HauptansichtTest, NurDerGezeigteReiterVorDemFensterDieAnderenDanach) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto nord = gespeicherteKonfiguration("Nord");
    auto sued = gespeicherteKonfiguration("Süd");
    auto west = gespeicherteKonfiguration("West");
    auto ost = kaputteKonfiguration("Ost");
    // Süd will be the tab shown, but West comes first in its group. Reading Süd therefore has to
    // read West too, which is why West has a workspace early.
    dm.anbindungenMaterial() = {west, sued};
    dm.setAktiveApplikation(sued);
    // Built directly instead of through starten(), so that the state before the window is shown
    // can be checked.
    haupt = std::make_unique<Hauptansicht>();
    // The titles are complete and in order although most of the tabs have nothing read behind them
    // yet.
    EXPECT_EQ(reiter(), QStringList({"Administration", "Nord", "Süd", "West", "Ost"}));
    EXPECT_EQ(haupt->applikationsauswahl()->currentWidget(), sued->ansicht());
    EXPECT_NE(west->ansicht(), nullptr);
    EXPECT_EQ(sued->datenmodell()->material(), west->datenmodell()->material());
    // A null ansicht() is how a configuration not read yet shows itself, and it holds for the
    // broken one as well.
    EXPECT_EQ(nord->ansicht(), nullptr);
    EXPECT_EQ(ost->ansicht(), nullptr);
    // The administration page is put off like the others: its tab exists, its page does not.
    EXPECT_EQ(haupt->administration(), nullptr);
    EXPECT_TRUE(haupt->ladenAusstehend());
    // Not even the failed-load alert before the window shows.
    QApplication::processEvents();
    EXPECT_TRUE(alarme.isEmpty());

    haupt->show();
    // The background reading starts once the window is visible, so the wait comes after show();
    // before that, processing events changed nothing.
    ASSERT_TRUE(allesGeladen(*haupt));
    EXPECT_EQ(reiter(), QStringList({"Administration", "Nord", "Süd", "West", "Ost"}));
    for (const auto& k : {nord, ost}) {
        ASSERT_NE(k->ansicht(), nullptr);
        // The page found at the tab must be the workspace of the same configuration. A page put
        // into the wrong tab would keep the titles right and fail only here.
        EXPECT_EQ(haupt->applikationsauswahl()->widget(haupt->getTabViewItem(k.get())),
                  k->ansicht());
    }
    ASSERT_NE(haupt->administration(), nullptr);
    EXPECT_EQ(haupt->applikationsauswahl()->widget(0), haupt->administration());
    EXPECT_EQ(haupt->getTabViewItemAdministration(), 0);
    // Filling tabs in the background exchanges their pages, which must move neither the selection
    // nor the active configuration.
    EXPECT_EQ(haupt->applikationsauswahl()->currentWidget(), sued->ansicht());
    EXPECT_EQ(dm.aktiveApplikation(), sued);
    ASSERT_EQ(alarme.size(), 1);
    // Ost's line, with what the user's save of it would set aside.
    EXPECT_TRUE(
        haupt->startfehler().startsWith("     Ost (" + ost->pfad() + ")\n          Die Datei '"))
        << haupt->startfehler().toStdString();
    // One failure brings two opening brackets, one before the path and one before the name of the
    // set-aside file. A count of 2 thus means Ost alone is listed.
    EXPECT_EQ(haupt->startfehler().count(QLatin1Char('(')), 2);
}

TEST_F(HauptansichtTest, GewaehlterReiterLiestSeineKonfigurationSofort) {
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    auto c = gespeicherteKonfiguration("C");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    haupt = std::make_unique<Hauptansicht>();
    // Entries from building the window are dropped, so the first and last entries below belong to
    // the switch.
    protokollListe().clear();
    ASSERT_EQ(b->ansicht(), nullptr);
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItem(b.get()));
    // No events are processed between the selection and this check, so the reading has to happen
    // inside the tab change itself.
    ASSERT_NE(b->ansicht(), nullptr);
    EXPECT_EQ(haupt->applikationsauswahl()->currentWidget(), b->ansicht());
    EXPECT_EQ(haupt->aktiveApplikationsansicht(), b->ansicht());
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), b);
    // A's page writes back first; B's page is built and then refreshed for the switch.
    EXPECT_EQ(protokollListe().first(), "uebernehmen:BearbeitenController");
    EXPECT_EQ(protokollListe().last(), "aktualisieren:BearbeitenController");
    // Choosing B reads B and leaves C for later, as no group links the two.
    EXPECT_EQ(c->ansicht(), nullptr);
    // The administration tab serves every configuration: choosing it reads the rest.
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItemAdministration());
    EXPECT_FALSE(haupt->ladenAusstehend());
    EXPECT_NE(c->ansicht(), nullptr);
}

TEST_F(HauptansichtTest, NachladenWartetUnterEinemApplikationsmodalenDialog) {
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    haupt = std::make_unique<Hauptansicht>();
    haupt->show();
    // The dialog is a local with haupt as its parent. It is destroyed when the test body ends,
    // before the fixture's window, so the parent does not delete it a second time.
    QDialog dialog(haupt.get());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // Long enough for the background reading to have gone on if the dialog did not hold it back.
    QTest::qWait(300);
    EXPECT_TRUE(haupt->ladenAusstehend());
    EXPECT_EQ(b->ansicht(), nullptr);
    dialog.hide();
    // Closing the dialog is enough: the reading goes on by itself, with no new show() or tab
    // change.
    EXPECT_TRUE(allesGeladen(*haupt));
    EXPECT_NE(b->ansicht(), nullptr);
}

// Code that works in a configuration not read yet makes it active first (an archived report
// taken up into it, then its editor shown): what it adds is not read over afterwards.
TEST_F(HauptansichtTest, AktivierenLiestEineNochNichtGeleseneKonfiguration) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    auto c = gespeicherteKonfiguration("C");
    // c leads the group, so making b active must read c as well, and both then use the same staff
    // table.
    dm.anbindungenMitarbeiter() = {c, b};
    dm.setAktiveApplikation(a);
    haupt = std::make_unique<Hauptansicht>();
    ASSERT_EQ(b->ansicht(), nullptr);
    // Activated through the data model and not through a tab; this way has to read the files just
    // as a click on the tab does.
    dm.setAktiveApplikation(b);
    EXPECT_NE(b->ansicht(), nullptr);
    EXPECT_NE(c->ansicht(), nullptr);
    EXPECT_EQ(b->datenmodell()->mitarbeiterauswahl(), c->datenmodell()->mitarbeiterauswahl());
    auto bericht = std::make_shared<Stundenbericht>();
    // The report exists in memory only. If b were read from its files again later, the report
    // would be gone.
    b->datenmodell()->stundenberichte()->append(bericht);
    b->datenmodell()->setAktuellerBericht(bericht);
    // Going back to a makes the navigation below a real second activation of b, the moment when a
    // repeated reading would do its damage.
    dm.setAktiveApplikation(a);
    haupt->navigation(b, QStringLiteral("Bearbeiten"));
    EXPECT_EQ(dm.aktiveApplikation(), b);
    // Still holding the report shows that the second activation did not read b again.
    EXPECT_TRUE(b->datenmodell()->stundenberichte()->contains(bericht.get()));
    EXPECT_EQ(b->datenmodell()->aktuellerBericht(), bericht);
}

// Quitting before the background reading ended must never save a configuration's defaults
// over its files.
TEST_F(HauptansichtTest, BeendenVorDemNachladenUeberschreibtNichts) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    {
        // A separate object writes a staff row into b's folder. b knows nothing of it, and its own
        // table in memory is still the unread default.
        auto schreiber = Applikationskonfiguration::init();
        schreiber->setName("B");
        schreiber->setApplikationsname("Velmora");
        schreiber->setPfad(b->pfad());
        schreiber->datenmodell()->setMitarbeiterauswahl(
            std::make_shared<DatenmodellApplikation::Zeilenliste>(
                DatenmodellApplikation::Zeilenliste{{"Erika Muster", "52,00", "", "", "17", ""}}));
        ASSERT_TRUE(schreiber->datenmodell()->speichern(true));
    }
    dm.setAktiveApplikation(a);
    haupt = std::make_unique<Hauptansicht>();
    // Precondition for the rest: had b been read already, the test would prove nothing.
    ASSERT_TRUE(haupt->ladenAusstehend());
    haupt->applicationWillTerminate();
    // Not read at the quit either: its files stay as they are, and the save passes it by.
    EXPECT_EQ(b->ansicht(), nullptr);
    // Storing the data model must succeed while skipping b; writing b now would replace the staff
    // row with defaults.
    EXPECT_TRUE(dm.store());
    // A fresh object reads the folder again, so the check is made on the files and not on what b
    // holds in memory.
    auto wieder = Applikationskonfiguration::init();
    wieder->setName("B");
    wieder->setApplikationsname("Velmora");
    wieder->setPfad(b->pfad());
    ASSERT_TRUE(wieder->datenmodellApplikationLaden());
    ASSERT_EQ(wieder->datenmodell()->mitarbeiterauswahl()->size(), 1);
    EXPECT_EQ(wieder->datenmodell()->mitarbeiterauswahl()->first().first(), "Erika Muster");
}

TEST_F(HauptansichtTest, ReiterwechselSchreibtAltZurueckDannAktiviertNeu) {
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    protokollListe().clear();
    // Each configuration has its own editor page of the same class, and the number picks among
    // them. They get different names below so that the log tells them apart.
    TestSeite* editorA = seite("BearbeitenController", 0);
    TestSeite* editorB = seite("BearbeitenController", 1);
    ASSERT_TRUE(editorA && editorB);
    editorA->name_ = "A";
    editorB->name_ = "B";
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItem(b.get()));
    // The page being left writes back before the new one refreshes. The other way round, the new
    // page could show data that lacks the last input.
    EXPECT_EQ(protokollListe(), QStringList({"uebernehmen:A", "aktualisieren:B"}));
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), b);
    protokollListe().clear();
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItemAdministration());
    EXPECT_EQ(protokollListe(),
              QStringList({"uebernehmen:B", "aktualisieren:AdministrationServereinstellungen"}));
    // The administration belongs to no configuration, so choosing it leaves none active.
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), nullptr);
    // Moving a tab changes no selection and runs no switch.
    protokollListe().clear();
    // Administration, A, B becomes Administration, B, A; the selected tab 0 is not touched.
    haupt->applikationsauswahl()->tabBar()->moveTab(1, 2);
    EXPECT_TRUE(protokollListe().isEmpty());
    EXPECT_EQ(reiter(), QStringList({"Administration", "B", "A"}));
    EXPECT_EQ(haupt->applikationsauswahl()->currentIndex(), 0);
}

TEST_F(HauptansichtTest, QuitSchreibtReiterfolgeUndSeitenZurueck) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    dm.setAktiveApplikation(a);
    starten();
    haupt->applikationsauswahl()->tabBar()->moveTab(1, 2);  // A to the end
    protokollListe().clear();
    haupt->applicationWillTerminate();
    // The order the user dragged the tabs into reaches the data model on quitting: A was moved
    // behind B, so the list is now b, a.
    EXPECT_EQ(dm.applikationen(), Datenmodell::Applikationsliste({b, a}));
    EXPECT_EQ(dm.idxAdministration(), 0u);
    EXPECT_EQ(dm.aktiveApplikation(), a);
    // Both editors write back, not just the one shown, and the administration page does too;
    // otherwise input on a hidden tab would be lost on quitting.
    EXPECT_EQ(protokollListe(),
              QStringList({"uebernehmen:BearbeitenController", "uebernehmen:BearbeitenController",
                           "uebernehmen:AdministrationServereinstellungen"}));
    // The width of the navigation list is taken from the window on quitting, so it is above 0
    // afterwards.
    EXPECT_GT(a->breiteNavigation(), 0);
}

TEST_F(HauptansichtTest, HinzufuegenLeererOrdnerMitVariantennamen) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    // An unusual width that shows up in the new configuration below only if it was taken over from
    // the active one.
    a->setBreiteNavigation(222);
    int meldungen = 0;
    QObject beobachter;
    // Counts the change notices: an add that succeeds sends one, a refused add sends none.
    Benachrichtigungen::zentrale().beobachten(Benachrichtigung::ApplikationskonfigurationAenderung,
                                              &beobachter, [&](QObject*) { ++meldungen; });
    const QString leer = wurzel.path() + "/leer";
    QDir().mkpath(leer);
    verzeichnis = leer;
    haupt->applikationHinzufuegen("Velmora");
    EXPECT_EQ(haupt->applikationsbezeichnungAendern()->bezeichnung()->placeholderText(), "Velmora");
    // With the field left empty, OK takes the placeholder, so the new configuration is called
    // "Velmora".
    namensblatt("");
    EXPECT_EQ(reiter(), QStringList({"Administration", "A", "Velmora"}));
    const auto neu = Datenmodell::datenmodell().applikationVorhanden("Velmora");
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), neu);
    // The new tab goes to the end, behind Administration and A, and is selected at once.
    EXPECT_EQ(haupt->applikationsauswahl()->currentIndex(), 2);
    EXPECT_EQ(neu->breiteNavigation(), 222);
    EXPECT_EQ(neu->pfad(), leer);
    EXPECT_EQ(meldungen, 1);
    // Nothing is written until the next save.
    EXPECT_TRUE(QDir(leer).isEmpty());

    // A second add of the same variant with an empty field is refused (in a folder of its
    // own: the folder of another configuration is refused before the name is asked).
    const QString zweiter = wurzel.path() + "/leer2";
    QDir().mkpath(zweiter);
    verzeichnis = zweiter;
    haupt->applikationHinzufuegen("Velmora");
    // The empty field stands for "Velmora" again, and that name is now taken.
    namensblatt("");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "iPad-Applikationskonfiguration");
    EXPECT_EQ(alarme.first().text,
              "Es existiert bereits eine Konfiguration einer iPad-Applikation 'Velmora'. Der "
              "gewählte Bezeichner muss jedoch eindeutig sein.");
    EXPECT_EQ(Datenmodell::datenmodell().applikationen().size(), 2);
    // Still 1 from the first add: the refused one must not tell the observers of a change.
    EXPECT_EQ(meldungen, 1);
}

TEST_F(HauptansichtTest, HinzufuegenAbgebrochenOderUngueltig) {
    Datenmodell::datenmodell().setIdxAdministration(0);
    starten();
    const QString leer = wurzel.path() + "/leer";
    QDir().mkpath(leer);
    // Folder choice cancelled: no sheet.
    verzeichnis.reset();
    // With no folder chosen the add ends early, before the name sheet is made.
    haupt->applikationHinzufuegen("Velmora");
    EXPECT_EQ(haupt->applikationsbezeichnungAendern(), nullptr);
    // Sheet cancelled.
    verzeichnis = leer;
    haupt->applikationHinzufuegen("Velmora");
    // A valid name is typed first, so that Abbrechen alone is the reason why nothing is added.
    namensblatt("X", false);
    EXPECT_TRUE(Datenmodell::datenmodell().applikationen().isEmpty());
    // Names that can be no folder are refused with the same alert.
    for (const char* name : {"..", ".", "a\tb", "x\ny"}) {
        alarme.clear();
        haupt->applikationHinzufuegen("Velmora");
        auto* blatt = haupt->applikationsbezeichnungAendern();
        // Set and confirmed by direct calls, because a typed Tab would move the focus instead of
        // entering the character.
        blatt->bezeichnung()->setText(QString::fromUtf8(name));
        blatt->aktionOK();
        ASSERT_EQ(alarme.size(), 1) << name;
        EXPECT_EQ(alarme.first().nachricht, "iPad-Applikationskonfiguration");
    }
    EXPECT_TRUE(Datenmodell::datenmodell().applikationen().isEmpty());
    // A folder with unrelated files and no settings file.
    QFile fremd(wurzel.path() + "/fremd/notiz.txt");
    QDir().mkpath(wurzel.path() + "/fremd");
    ASSERT_TRUE(fremd.open(QIODevice::WriteOnly));
    fremd.write("hallo");
    fremd.close();
    alarme.clear();
    verzeichnis = wurzel.path() + "/fremd";
    haupt->applikationHinzufuegen("Velmora");
    // The name itself is fine; the folder is refused because it holds files but no settings.
    // Unlike a folder already in use by a configuration, this comes up after the name sheet.
    namensblatt("Fremd");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Fehler beim Laden der iPad-Applikationskonfiguration");
    EXPECT_TRUE(Datenmodell::datenmodell().applikationen().isEmpty());
    EXPECT_EQ(reiter(), QStringList{"Administration"});
}

// Two configurations in one folder would overwrite each other's settings and tables.
TEST_F(HauptansichtTest, HinzufuegenInDenOrdnerEinerAnderenKonfigurationAbgelehnt) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    // The settings file is kept byte for byte to show at the end that the refused adds wrote
    // nothing to it.
    const QByteArray vorher = [&] {
        QFile f(a->pfad() + "/einstellungen");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The lambda gives an empty array if the file cannot be opened. Without this check, the
    // comparison at the end could hold for two empty results.
    ASSERT_FALSE(vorher.isEmpty());
    int meldungen = 0;
    QObject beobachter;
    Benachrichtigungen::zentrale().beobachten(Benachrichtigung::ApplikationskonfigurationAenderung,
                                              &beobachter, [&](QObject*) { ++meldungen; });
    // The same folder, also spelled another way.
    for (const QString& ordner :
         QStringList{a->pfad(), a->pfad() + "/", wurzel.path() + "/./A/../A"}) {
        alarme.clear();
        // The plain path, one with a trailing slash and one with "." and ".." all lead to the
        // folder of A, so comparing the strings alone would miss two of them.
        verzeichnis = ordner;
        haupt->applikationHinzufuegen("Velmora");
        ASSERT_EQ(alarme.size(), 1) << ordner.toStdString();
        EXPECT_EQ(alarme.first().nachricht, "iPad-Applikationskonfiguration");
        // The alert names the configuration that already uses the folder.
        EXPECT_TRUE(alarme.first().text.contains("'A'")) << alarme.first().text.toStdString();
        // No sheet exists: the folder is checked before the name is asked.
        EXPECT_EQ(haupt->applikationsbezeichnungAendern(), nullptr);
    }
    EXPECT_EQ(Datenmodell::datenmodell().applikationen(), Datenmodell::Applikationsliste{a});
    EXPECT_EQ(reiter(), QStringList({"Administration", "A"}));
    EXPECT_EQ(meldungen, 0);
    QFile f(a->pfad() + "/einstellungen");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vorher);
}

TEST_F(HauptansichtTest, UmbenennenAendertNurNameUndReiter) {
    auto a = gespeicherteKonfiguration("A");
    gespeicherteKonfiguration("B");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    haupt->applikationUmbennenen();
    EXPECT_EQ(haupt->applikationsbezeichnungAendern()->bezeichnung()->text(), "A");
    // Keeping the name counts as choosing a taken one: the alert comes up and the name stays.
    namensblatt("A");  // its own name
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(a->name(), "A");
    haupt->applikationUmbennenen();
    // Taken by the other configuration, so the number of alerts goes from 1 to 2.
    namensblatt("B");
    EXPECT_EQ(alarme.size(), 2);
    haupt->applikationUmbennenen();
    namensblatt("a");  // differs in case only: another name
    EXPECT_EQ(alarme.size(), 2);
    EXPECT_EQ(a->name(), "a");
    EXPECT_EQ(reiter(), QStringList({"Administration", "a", "B"}));
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), a);

    // With the administration tab selected nothing happens.
    haupt->applikationsauswahl()->setCurrentIndex(0);
    // The sheet of the last rename is still there, so a null check would not do. The same pointer
    // before and after shows that no new sheet was made.
    auto* vorher = haupt->applikationsbezeichnungAendern();
    haupt->applikationUmbennenen();
    EXPECT_EQ(haupt->applikationsbezeichnungAendern(), vorher);
}

TEST_F(HauptansichtTest, LoeschenEntferntAusListeGruppenUndReiter) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    auto c = gespeicherteKonfiguration("C");
    dm.anbindungenMaterial() = {a, b, c};
    // Place 3 is behind all three configurations, so A starts at tab 0 and the administration
    // closes the row.
    dm.setIdxAdministration(3);
    dm.setAktiveApplikation(a);
    starten();
    antworten = {1};  // "Abbruch"
    haupt->applikationLoeschen();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Löschung iPad-Applikationskonfiguration");
    EXPECT_EQ(alarme.first().knoepfe, QStringList({"OK", "Abbruch"}));
    // "Abbruch" leaves the list as it was.
    EXPECT_EQ(dm.applikationen().size(), 3);

    // The answer is not set again for the two deletes further down, which go through as well.
    antworten = {0};
    haupt->applikationLoeschen();
    EXPECT_EQ(dm.applikationen(), Datenmodell::Applikationsliste({b, c}));
    // The deleted configuration must leave its groups too, or they would go on pointing at it.
    EXPECT_EQ(dm.anbindungenMaterial(), Datenmodell::Applikationsliste({b, c}));
    // a led the group and its object was the shared one. With a gone, b and c still have to use
    // one object between them.
    EXPECT_EQ(c->datenmodell()->material(), b->datenmodell()->material());
    EXPECT_EQ(reiter(), QStringList({"B", "C", "Administration"}));
    // B moves up into place 0 and becomes the selected and active configuration.
    EXPECT_EQ(haupt->applikationsauswahl()->currentIndex(), 0);
    EXPECT_EQ(dm.aktiveApplikation(), b);

    // Deleting the rest leaves the administration tab selected and nothing active.
    haupt->applikationLoeschen();
    haupt->applikationLoeschen();
    EXPECT_EQ(reiter(), QStringList{"Administration"});
    EXPECT_EQ(dm.aktiveApplikation(), nullptr);
    const auto anzahl = alarme.size();
    // With the administration selected there is nothing to delete, so not even the question comes
    // up.
    haupt->applikationLoeschen();
    EXPECT_EQ(alarme.size(), anzahl);
}

TEST_F(HauptansichtTest, DropsNurAufEditorUndArchiv) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    auto* ansicht = haupt->aktiveApplikationsansicht();
    // The upper-case ending is deliberate: file types are told apart without regard to case.
    const QString xml = wurzel.path() + "/b.XML";
    const QString xml2 = wurzel.path() + "/c.xml";
    const QString pdf = wurzel.path() + "/b.pdf";
    const QString csv = wurzel.path() + "/b.csv";
    // Each file has its own short content, so the recorded drops show which file was handed over.
    for (const auto& [pfad, inhalt] :
         {std::pair{xml, "x1"}, std::pair{xml2, "x2"}, std::pair{pdf, "p"}, std::pair{csv, "c"}}) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    EXPECT_TRUE(haupt->dropAnnehmen());
    EXPECT_TRUE(haupt->prepareForDragOperation({xml}));
    // The editor takes exactly one XML file; two are refused.
    EXPECT_FALSE(haupt->prepareForDragOperation({xml, xml2}));
    EXPECT_FALSE(haupt->prepareForDragOperation({pdf}));
    EXPECT_TRUE(haupt->performDragOperation({xml}));
    EXPECT_EQ(seite("BearbeitenController")->drops, QList<QByteArray>{"x1"});

    // The leading blanks are part of the entry's name in the navigation list and must be kept.
    ansicht->navigation("   Archiv");
    EXPECT_TRUE(haupt->prepareForDragOperation({xml, pdf}));
    // The archive needs both an XML and a PDF file. A CSV file may come along but cannot replace
    // the XML, as the next line shows.
    EXPECT_FALSE(haupt->prepareForDragOperation({xml}));
    EXPECT_FALSE(haupt->prepareForDragOperation({pdf, csv}));
    EXPECT_TRUE(haupt->performDragOperation({xml, pdf, xml2}));
    // The page gets XML, PDF and CSV in that order. Of two XML files the later one wins, hence
    // "x2", and "<keine>" stands in the place of the CSV that was not dropped.
    EXPECT_EQ(seite("ArchivController")->drops, QList<QByteArray>({"x2", "p", "<keine>"}));
    seite("ArchivController")->drops.clear();
    EXPECT_TRUE(haupt->performDragOperation({csv, xml, pdf}));
    // Dropped as CSV, XML, PDF and still handed over as XML, PDF, CSV: the order of the drop does
    // not matter.
    EXPECT_EQ(seite("ArchivController")->drops, QList<QByteArray>({"x1", "p", "c"}));

    ansicht->navigation("   Synchronisierung");
    // This page takes no files, so an XML that the editor would accept is refused.
    EXPECT_FALSE(haupt->dropAnnehmen());
    EXPECT_FALSE(haupt->performDragOperation({xml}));
}

TEST_F(HauptansichtTest, NavigationZuEinerKonfigurationUndSeite) {
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    // One call changes both the configuration and the page within it; the test starts on the
    // editor of a.
    haupt->navigation(b, QStringLiteral("   Archiv"));
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), b);
    auto* ansicht = haupt->aktiveApplikationsansicht();
    EXPECT_EQ(ansicht, b->ansicht());
    EXPECT_EQ(ansicht->aktiveDetailansicht(), ansicht->archivController());
}

}  // namespace

// The first-start question waits while an application-modal panel is open (a folder panel
// of "Neu" kept open past the start-up timers), and comes once it has closed.
TEST_F(HauptansichtTest, ErsterStartFragtNichtUeberEinemOffenenDialog) {
    starten();
    QDialog panel(haupt.get());
    panel.setWindowModality(Qt::ApplicationModal);
    panel.show();
    antworten = {1};
    // Both start-up timers (2 s each) run out while the panel is open.
    QTest::qWait(4600);
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_TRUE(verzeichnisfragen.isEmpty());
    panel.hide();
    // Polls and goes on as soon as the alert is there. The 30 s are an upper limit for slow
    // machines, not a fixed wait.
    QTRY_COMPARE_WITH_TIMEOUT(alarme.size(), 1, 30000);
    EXPECT_EQ(alarme.first().nachricht, "Anlage einer iPad-Applikationskonfiguration");
}

// Pressing a tab that is not selected and letting go over another only selects it; the
// selected tab dragged onto another moves there.
TEST_F(HauptansichtTest, NurDerGewaehlteReiterLaesstSichZiehen) {
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    auto c = gespeicherteKonfiguration("C");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    QTabBar* leiste = haupt->applikationsauswahl()->tabBar();
    const QStringList vorher = reiter();
    const auto ziehen = [&](int von, int nach) {
        reiterZiehen(*leiste, von, nach);
        QApplication::processEvents();
    };
    // Both places are noted before any drag, since the checks after the move need the old ones.
    const int iB = haupt->getTabViewItem(b.get());
    const int iC = haupt->getTabViewItem(c.get());
    // B must not be selected at first, or the first drag would already move it.
    ASSERT_NE(haupt->applikationsauswahl()->currentIndex(), iB);
    ziehen(iB, iC);
    EXPECT_EQ(reiter(), vorher);
    // The press alone has selected B, which makes it movable for the second drag.
    EXPECT_EQ(haupt->applikationsauswahl()->currentIndex(), iB);
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), b);
    // B is selected now: dragging it onto C moves it there.
    ziehen(iB, iC);
    // B and C are neighbours, so moving B onto C amounts to a swap: B takes the old place of C,
    // and C slides into that of B.
    EXPECT_EQ(haupt->getTabViewItem(b.get()), iC);
    EXPECT_EQ(haupt->getTabViewItem(c.get()), iB);
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), b);
}

// A dropped file beyond the size cap of opened files is not read: the import alert, no drop.
TEST_F(HauptansichtTest, ZuGrosseDateienWerdenNichtAbgelegt) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    auto* ansicht = haupt->aktiveApplikationsansicht();
    const QString gross = wurzel.path() + "/gross.xml";
    const QString pdf = wurzel.path() + "/b.pdf";
    {
        // The inner block closes both files before the drop, so their content and size are on disk
        // when the window looks at them.
        QFile f(gross);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(Hauptansicht::kHoechstgroesseBericht + 1));  // sparse
        QFile p(pdf);
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        p.write("p");
    }
    // performDragOperation is called without the prepare step, so the size has to be checked here
    // as well.
    EXPECT_FALSE(haupt->performDragOperation({gross}));
    EXPECT_TRUE(seite("BearbeitenController")->drops.isEmpty());
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, "Fehler beim Import");
    EXPECT_EQ(alarme[0].text,
              "Beim vorliegenden XML-Dokument handelt es sich nicht um einen mit dieser "
              "Applikation importierbaren Bericht.");
    ansicht->navigation("   Archiv");
    // The PDF is small enough, but one file over the limit stops the whole drop, and the archive
    // page gets nothing.
    EXPECT_FALSE(haupt->performDragOperation({gross, pdf}));
    EXPECT_TRUE(seite("ArchivController")->drops.isEmpty());
    // The second refused drop raises its own alert on top of the first.
    EXPECT_EQ(alarme.size(), 2);
}
