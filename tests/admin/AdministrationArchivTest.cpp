/*
 * Exercises the administration's archive page against the shared Datenmodell and the background
 * scheduler: how stored seconds map to the interval list, which configurations are ticked, and how
 * the start and stop buttons behave. The first test drives a bare Applikationsansicht; the other
 * two call starten() and reach the page through the main window, because they need its
 * Hintergrundplaner. Each test puts its accounts and ticks into the data store before it clicks
 * start.
 */
#include <QComboBox>
#include <QPushButton>

#include "AdministrationTestHilfe.h"
#include "admin/AdministrationArchiv.h"
#include "app/Hintergrundplaner.h"
#include "platform/Benachrichtigungen.h"

namespace {

class AdministrationArchivTest : public AdministrationTest {
  protected:
    // The data store outlives a single test, so interval, last summary time and accounts are reset
    // after the base set-up. Interval 0 shows as "Nein", and no last time leaves the label empty.
    void SetUp() override {
        AdministrationTest::SetUp();
        Datenmodell::datenmodell().setArchivzusammenfassungIntervall(0);
        Datenmodell::datenmodell().setLetzteArchivzusammenfassung(std::nullopt);
        Datenmodell::datenmodell().setMitarbeiterauswahlFTP({});
    }

    // The archive page of the started main window's administration workspace.
    AdministrationArchiv* archivseite() {
        // Needs starten() first, since it searches the children of haupt. Type 1 is the
        // administration workspace, as in Applikationsansicht(1). The result is null if there is
        // no such workspace or another page class is active, so callers assert it.
        for (auto* w : haupt->findChildren<Applikationsansicht*>())
            if (w->typ() == 1) {
                w->navigation("   Archiv/Administration");
                return qobject_cast<AdministrationArchiv*>(w->aktiveDetailansicht());
            }
        return nullptr;
    }
};

TEST_F(AdministrationArchivTest, IntervalleUndIhreRueckschrift) {
    Datenmodell& dm = Datenmodell::datenmodell();
    Applikationsansicht ansicht(1);
    ansicht.navigation("   Archiv/Administration");
    auto* seite = qobject_cast<AdministrationArchiv*>(ansicht.aktiveDetailansicht());
    ASSERT_TRUE(seite);
    auto* intervall = seite->findChild<QComboBox*>("intervall");
    QStringList texte;
    for (int i = 0; i < intervall->count(); ++i) texte << intervall->itemText(i);
    EXPECT_EQ(texte, QStringList({"Nein", "alle 3 h", "alle 6 h", "alle 8 h", "alle 12 h",
                                  "alle 24 h", "alle 2 d", "alle 3 d", "alle 4 d", "alle 5 d",
                                  "alle 6 d", "alle 7 d"}));
    EXPECT_EQ(seite->findChild<QLabel*>("letzteZusammenfassung")->text(), QString());

    // Seconds stored, entry shown, seconds written back. A value between two entries falls to the
    // lower one: 36000 s is 10 h, shows "alle 8 h" and returns as 28800. Anything under 3 h
    // becomes "Nein", and 1e7 stops at the 7 days of the last entry.
    const struct {
        double gespeichert;
        const char* gezeigt;
        double zurueck;
    } faelle[] = {
        {36000, "alle 8 h", 28800},   {3600, "Nein", 0},         {0, "Nein", 0},
        {604800, "alle 7 d", 604800}, {1e7, "alle 7 d", 604800}, {10800, "alle 3 h", 10800},
    };
    for (const auto& f : faelle) {
        dm.setArchivzusammenfassungIntervall(f.gespeichert);
        ansicht.aktualisieren();
        EXPECT_EQ(intervall->currentText(), f.gezeigt) << f.gespeichert;
        // Leaving the page writes the shown entry to the store, even though nobody touched the
        // combo box.
        ansicht.navigation("   Softwareaktualisierung/Administration");
        EXPECT_EQ(dm.archivzusammenfassungIntervall(), f.zurueck) << f.gespeichert;
        // The same combo box pointer serves every round, so the page has to survive navigating
        // away and back.
        ansicht.navigation("   Archiv/Administration");
    }
    // Chosen by keyboard.
    intervall->setFocus();
    // End jumps to the last entry. The loop left 10800 in the store, so 604800 can only come from
    // this key and uebernehmen(), without leaving the page.
    QTest::keyClick(intervall, Qt::Key_End);
    ansicht.uebernehmen();
    EXPECT_EQ(dm.archivzusammenfassungIntervall(), 604800);
}

TEST_F(AdministrationArchivTest, HaekchenOhneFrageUndKnoepfeFolgenDemPlaner) {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto a = konfiguration("Alpha");
    const auto b = konfiguration("Beta");
    // One account whose server refuses at once: the summary ends quickly.
    dm.setMitarbeiterauswahlFTP({{"Meier", "ftp://127.0.0.1:1/", "u", "p"}});
    starten();
    auto* seite = archivseite();
    ASSERT_TRUE(seite);
    auto* start = seite->findChild<QPushButton*>("start");
    auto* stopp = seite->findChild<QPushButton*>("stopp");
    EXPECT_FALSE(start->isHidden());
    EXPECT_TRUE(stopp->isHidden());

    klicken(seite, "Beta");
    klicken(seite, "Alpha");
    EXPECT_TRUE(alarme.isEmpty());
    // The list keeps the order of the clicks, Beta before Alpha, not the order of creation. A
    // second click on a name takes it out again.
    EXPECT_EQ(dm.archivzusammenfassungen(), (Datenmodell::Applikationsliste{b, a}));
    klicken(seite, "Beta");
    EXPECT_EQ(dm.archivzusammenfassungen(), Datenmodell::Applikationsliste{a});

    // Start with the interval "Nein": the scheduler starts the job; the buttons follow its
    // notifications, not the click.
    QStringList meldungen;
    Benachrichtigungen::zentrale().beobachten(Benachrichtigung::AutoSynchronisierungStart, seite,
                                              [&](QObject*) { meldungen << "start"; });
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_FALSE(start->isHidden());
    Hintergrundplaner* planer = haupt->hintergrundplaner();
    // The scheduler's timer method is called by hand on each poll, so the test doesn't depend on
    // the real timer interval.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            planer->timerSynchronisierung();
            return !meldungen.isEmpty();
        },
        30000));
    EXPECT_TRUE(start->isHidden());
    EXPECT_FALSE(stopp->isHidden());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            planer->timerSynchronisierung();
            return !haupt->archivzusammenfassungAktiv();
        },
        30000));
    EXPECT_FALSE(start->isHidden());
    EXPECT_TRUE(stopp->isHidden());

    // A summary recorded meanwhile shows at the next end notification.
    const QDateTime zeit(QDate(2026, 12, 14), QTime(7, 5));
    dm.setLetzteArchivzusammenfassung(zeit);
    Benachrichtigungen::zentrale().posten(Benachrichtigung::AutoSynchronisierungBeendet,
                                          haupt.get());
    EXPECT_EQ(seite->findChild<QLabel*>("letzteZusammenfassung")->text(),
              "Letzte Synchronisierung: " + *Datenmodell::stringFromDateTimeLang(zeit));
}

// Starting with no configuration ticked would do nothing at all: the page says why instead.
TEST_F(AdministrationArchivTest, StartOhneHaekchenMeldetSich) {
    Datenmodell& dm = Datenmodell::datenmodell();
    konfiguration("Alpha");
    dm.setMitarbeiterauswahlFTP({{"Meier", "ftp://127.0.0.1:1/", "u", "p"}});
    dm.archivzusammenfassungen().clear();
    starten();
    auto* seite = archivseite();
    ASSERT_TRUE(seite);
    QTest::mouseClick(seite->findChild<QPushButton*>("start"), Qt::LeftButton);
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Zusammenfassung starten"));
    EXPECT_EQ(alarme[0].text, QStringLiteral("Bitte wählen Sie mindestens eine "
                                             "Applikationskonfiguration aus, in deren Archiv die "
                                             "Berichte übernommen werden sollen."));
    // A click alone starts nothing visible, as the job begins in the scheduler's timer method.
    // Running that once shows that the refused click left no request behind.
    haupt->hintergrundplaner()->timerSynchronisierung();
    EXPECT_FALSE(haupt->archivzusammenfassungAktiv());
}

}  // namespace
