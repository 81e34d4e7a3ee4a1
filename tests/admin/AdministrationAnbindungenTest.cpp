#include <QAbstractItemView>
#include <QIcon>
#include <QLineEdit>
#include <algorithm>

#include "AdministrationTestHilfe.h"
#include "admin/AdministrationAnbindungen.h"
#include "dispatch/EinstellungenServer.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/Tastatur.h"

namespace {

using Liste = Datenmodell::Applikationsliste;

class AdministrationAnbindungenTest : public AdministrationTest {
  protected:
    // A large office's configurations, K000, K001, …, in the data store.
    static Liste vieleKonfigurationen(int n) {
        Liste liste;
        for (int i = 0; i < n; ++i) {
            auto k = Applikationskonfiguration::init();
            k->setName(QString("K%1").arg(i, 3, 10, QChar('0')));
            k->setApplikationsname("Velmora");
            liste.append(k);
        }
        Datenmodell::datenmodell().applikationen() = liste;
        return liste;
    }
    // The page of the path in a shown and active administration workspace.
    static QWidget* gezeigt(Applikationsansicht& ansicht, const QString& pfad) {
        ansicht.resize(900, 600);
        ansicht.show();
        ansicht.activateWindow();
        if (!QTest::qWaitForWindowActive(&ansicht)) return nullptr;
        ansicht.navigation(pfad);
        return ansicht.aktiveDetailansicht();
    }
    static bool angehakt(const Zeilenlistenansicht* t, int zeile) {
        return t->model()->index(zeile, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // A click on a row's tick, through the window as a user clicks.
    static void hakenKlicken(Zeilenlistenansicht* t, int zeile) {
        t->scrollTo(t->model()->index(zeile, 0));
        QTest::mouseClick(t->window()->windowHandle(), Qt::LeftButton, {},
                          t->viewport()->mapTo(t->window(), t->hakenRechteck(zeile).center()));
    }
};

TEST_F(AdministrationAnbindungenTest, MaterialGruppeFragtErstBeimZweitenUndTeiltDannEinObjekt) {
    const auto a = konfiguration("Alpha"), h = konfiguration("Haus", "Horalis"),
               b = konfiguration("Beta");
    Applikationsansicht ansicht(1);
    ansicht.navigation("     Material/Administration");
    QWidget* seite = ansicht.aktiveDetailansicht();
    ASSERT_TRUE(qobject_cast<AdministrationAnbindungen*>(seite));
    // The first "Horalis" configuration is left out of the master-data link pages.
    EXPECT_EQ(namen(seite), QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(markiert(seite), QList<bool>({false, false}));

    const auto eigenesA = a->datenmodell()->material();
    klicken(seite, "Alpha");
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(Datenmodell::datenmodell().anbindungenMaterial(), Liste{a});
    EXPECT_EQ(a->datenmodell()->material(), eigenesA);
    EXPECT_EQ(markiert(seite), QList<bool>({true, false}));

    const auto eigenesB = b->datenmodell()->material();
    antworten = {1};
    klicken(seite, "Beta");
    ASSERT_EQ(alarme.size(), 1);
    const QString ueberschrift =
        RessourcenManager::man()->textZuIdentifizierer("TextUeberschriftMaterial", "Velmora");
    const QString titel =
        ueberschrift.isEmpty() || !QString("Anbindung Material").contains(ueberschrift)
            ? QString("Anbindung Material (%1)").arg(ueberschrift)
            : QString("Anbindung Material");
    EXPECT_EQ(alarme[0].nachricht, titel);
    EXPECT_EQ(alarme[0].text,
              "Soll die Applikationskonfiguration 'Beta' die Materialkonfiguration der bereits "
              "ausgewählten Applikationen verwenden?\nIn diesem Fall wird die derzeitige "
              "Materialkonfiguration verworfen und eine dauerhafte Verknüpfung mit der "
              "Materialkonfiguration der bereits ausgewählten Applikationen hergestellt.");
    EXPECT_EQ(alarme[0].knoepfe, QStringList({"Ja", "Nein"}));
    EXPECT_EQ(Datenmodell::datenmodell().anbindungenMaterial(), Liste{a});
    EXPECT_EQ(b->datenmodell()->material(), eigenesB);
    EXPECT_EQ(markiert(seite), QList<bool>({true, false}));

    antworten = {0};
    klicken(seite, "Beta");
    EXPECT_EQ(Datenmodell::datenmodell().anbindungenMaterial(), (Liste{a, b}));
    EXPECT_EQ(b->datenmodell()->material(), eigenesA);
    EXPECT_EQ(markiert(seite), QList<bool>({true, true}));

    // Leaving asks nothing; the first member leaves with a copy of its own.
    alarme.clear();
    klicken(seite, "Alpha");
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(Datenmodell::datenmodell().anbindungenMaterial(), Liste{b});
    EXPECT_NE(a->datenmodell()->material(), eigenesA);
    EXPECT_EQ(b->datenmodell()->material(), eigenesA);
    EXPECT_EQ(a->datenmodell()->material()->materialauswahlGruppen(),
              eigenesA->materialauswahlGruppen());
    (void)h;
}

TEST_F(AdministrationAnbindungenTest, AdressbuchseiteZeigtAlleUndEinVerborgenesMitgliedZaehlt) {
    const auto h = konfiguration("Haus", "Horalis"), a = konfiguration("Alpha");
    Applikationsansicht ansicht(1);
    ansicht.navigation("   Internes Adressbuch/Administration");
    QWidget* seite = ansicht.aktiveDetailansicht();
    EXPECT_EQ(namen(seite), QStringList({"Haus", "Alpha"}));

    // On the employee page "Haus" is not shown but, as first member, still the source.
    Datenmodell::datenmodell().anbindungenMitarbeiter().append(h);
    ansicht.navigation("     Mitarbeiter/Administration");
    seite = ansicht.aktiveDetailansicht();
    EXPECT_EQ(namen(seite), QStringList({"Alpha"}));
    antworten = {0};
    klicken(seite, "Alpha");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(a->datenmodell()->mitarbeiterauswahl(), h->datenmodell()->mitarbeiterauswahl());
    // Alpha leaves a group whose other member is hidden: it gets rows of its own.
    klicken(seite, "Alpha");
    EXPECT_NE(a->datenmodell()->mitarbeiterauswahl(), h->datenmodell()->mitarbeiterauswahl());
    EXPECT_EQ(Datenmodell::datenmodell().anbindungenMitarbeiter(), Liste{h});
}

TEST_F(AdministrationAnbindungenTest, EinBeitrittVerwirftDieUngeschriebeneSeiteDerKonfiguration) {
    const auto a = konfiguration("Alpha"), b = konfiguration("Beta");
    b->datenmodell()->server()->setSynchronisierungFTPglobal("ftp://beta.example/");
    Datenmodell::datenmodell().anbindungenServer().append(b);
    Datenmodell& dm = Datenmodell::datenmodell();

    // Alpha's workspace shows its server page, filled, with an address typed.
    dm.setAktiveApplikation(a);
    Applikationsansicht arbeitsbereich(0);
    a->setAnsicht(&arbeitsbereich);
    arbeitsbereich.navigation("   Server");
    ASSERT_TRUE(qobject_cast<EinstellungenServer*>(arbeitsbereich.aktiveDetailansicht()));
    arbeitsbereich.aktiveDetailansicht()
        ->findChild<QLineEdit*>("urlGlobal")
        ->setText("ftp://alt.example/");

    dm.setAktiveApplikation(nullptr);
    Applikationsansicht ansicht(1);
    ansicht.navigation("   Servereinstellungen/Administration/Anbindungen");
    antworten = {0};
    klicken(ansicht.aktiveDetailansicht(), "Alpha");
    ASSERT_EQ(a->datenmodell()->server(), b->datenmodell()->server());

    // Quitting writes Alpha's workspace back: its stale page must not overwrite the group's.
    dm.setAktiveApplikation(a);
    arbeitsbereich.uebernehmen();
    EXPECT_EQ(b->datenmodell()->server()->synchronisierungFTPglobal(), "ftp://beta.example/");
    // Shown again, the page writes back as usual.
    arbeitsbereich.aktualisieren();
    arbeitsbereich.aktiveDetailansicht()
        ->findChild<QLineEdit*>("urlGlobal")
        ->setText("ftp://neu.example/");
    arbeitsbereich.uebernehmen();
    EXPECT_EQ(b->datenmodell()->server()->synchronisierungFTPglobal(), "ftp://neu.example/");
    a->setAnsicht(nullptr);
}

// The custom fields and selection entries pages of a configuration that leaves the group
// hold working copies of the group's data: written back later, they would overwrite what
// the remaining members share.
TEST_F(AdministrationAnbindungenTest, EinAustrittVerwirftZusatzfelderUndAuswahleintraegeseite) {
    const auto a = konfiguration("Alpha"), b = konfiguration("Beta");
    b->datenmodell()->setZusatzfelder(a->datenmodell()->zusatzfelder());
    b->datenmodell()->setAuswahleintraege(a->datenmodell()->auswahleintraege());
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.anbindungenZusatzfelder() = {a, b};
    dm.anbindungenAuswahleintraege() = {a, b};
    const auto zusatzfelder = a->datenmodell()->zusatzfelder();
    const auto auswahleintraege = a->datenmodell()->auswahleintraege();
    zusatzfelder->setAuswahllisteBezeichnung(1, "Gewerk");
    auswahleintraege->setAuswahleintraegeueberschrift(1, "Prüfungen");

    struct Fall {
        const char* seite;
        const char* feld;
        const char* link;
    };
    for (const Fall& f :
         {Fall{"     Zusatzfelder", "auswahlBezeichnung", "   Zusatzfelder/Administration"},
          Fall{"     Auswahleinträge", "ueberschrift", "   Auswahleinträge/Administration"}}) {
        SCOPED_TRACE(f.seite);
        // Beta's workspace shows the page, filled from the shared object, a text typed.
        dm.setAktiveApplikation(b);
        Applikationsansicht arbeitsbereich(0);
        b->setAnsicht(&arbeitsbereich);
        arbeitsbereich.navigation(f.seite);
        auto* feld = arbeitsbereich.aktiveDetailansicht()->findChild<QLineEdit*>(f.feld);
        ASSERT_TRUE(feld);
        feld->setText("alt");

        dm.setAktiveApplikation(nullptr);
        Applikationsansicht ansicht(1);
        ansicht.navigation(f.link);
        klicken(ansicht.aktiveDetailansicht(), "Beta");

        // Quit writes Beta's workspace back: nothing reaches Alpha's data.
        dm.setAktiveApplikation(b);
        arbeitsbereich.uebernehmen();
        b->setAnsicht(nullptr);
    }
    EXPECT_EQ(dm.anbindungenZusatzfelder(), Liste{a});
    EXPECT_EQ(dm.anbindungenAuswahleintraege(), Liste{a});
    EXPECT_EQ(a->datenmodell()->zusatzfelder(), zusatzfelder);
    EXPECT_EQ(zusatzfelder->auswahllisteBezeichnung(1), "Gewerk");
    EXPECT_EQ(auswahleintraege->auswahleintraegeueberschrift(1), "Prüfungen");
    EXPECT_NE(b->datenmodell()->zusatzfelder(), zusatzfelder);
    EXPECT_NE(b->datenmodell()->auswahleintraege(), auswahleintraege);
}

TEST_F(AdministrationAnbindungenTest, GesperrteTabelleSperrtJedenKnopf) {
    konfiguration("Alpha");
    konfiguration("Beta");
    Applikationsansicht ansicht(1);
    ansicht.navigation("   Zusatzfelder/Administration");
    QWidget* seite = ansicht.aktiveDetailansicht();
    tabelle(seite)->setEnabled(false);
    klicken(seite, "Alpha");
    EXPECT_TRUE(Datenmodell::datenmodell().anbindungenZusatzfelder().isEmpty());
    EXPECT_EQ(markiert(seite), QList<bool>({false, false}));
}

// Space ticks the current row, Down moves to the next; letters tick nothing and go nowhere.
TEST_F(AdministrationAnbindungenTest, MitDerTastaturVonZeileZuZeile) {
    const auto a = konfiguration("Alpha"), b = konfiguration("Beta");
    Applikationsansicht ansicht(1);
    QWidget* seite = gezeigt(ansicht, "   Zusatzfelder/Administration");
    ASSERT_TRUE(seite);
    auto* t = tabelle(seite);
    ASSERT_EQ(t->rowCount(), 2);
    t->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(t->currentRow(), 0);
    QTest::keyClick(ansicht.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(markiert(seite), QList<bool>({true, false}));
    QTest::keyClick(ansicht.windowHandle(), Qt::Key_Down);
    ASSERT_EQ(t->currentRow(), 1);
    Tastatur::tippen(ansicht.windowHandle(), "-x");
    EXPECT_EQ(markiert(seite), QList<bool>({true, false}));
    EXPECT_EQ(QApplication::focusWidget(), t);
    antworten = {0};
    QTest::keyClick(ansicht.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(alarme.size(), 1);
    EXPECT_EQ(Datenmodell::datenmodell().anbindungenZusatzfelder(), (Liste{a, b}));
    EXPECT_EQ(b->datenmodell()->zusatzfelder(), a->datenmodell()->zusatzfelder());
    EXPECT_EQ(namen(seite), QStringList({"Alpha", "Beta"}));
}

// Home and End go to the first and the last configuration, as in every list.
TEST_F(AdministrationAnbindungenTest, Pos1UndEndeGehenZurErstenUndLetztenZeile) {
    konfiguration("Alpha");
    konfiguration("Beta");
    konfiguration("Gamma");
    Applikationsansicht ansicht(1);
    QWidget* seite = gezeigt(ansicht, "   Zusatzfelder/Administration");
    ASSERT_TRUE(seite);
    auto* t = tabelle(seite);
    ASSERT_EQ(t->rowCount(), 3);
    t->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ansicht.windowHandle(), Qt::Key_Down);
    ASSERT_EQ(t->currentRow(), 1);
    QTest::keyClick(ansicht.windowHandle(), Qt::Key_End);
    EXPECT_EQ(t->currentRow(), 2);
    QTest::keyClick(ansicht.windowHandle(), Qt::Key_Home);
    EXPECT_EQ(t->currentRow(), 0);
    EXPECT_EQ(markiert(seite), QList<bool>({false, false, false}));
}

TEST_F(AdministrationAnbindungenTest, EineGeloeschteKonfigurationTrittNichtBei) {
    const auto a = konfiguration("Alpha"), b = konfiguration("Beta");
    Applikationsansicht ansicht(1);
    ansicht.navigation("     Fahrtpauschalen/Administration");
    QWidget* seite = ansicht.aktiveDetailansicht();
    klicken(seite, "Alpha");
    // Beta is deleted while the page shows it.
    Datenmodell::datenmodell().applikationen().removeAll(b);
    const auto eigene = b->datenmodell()->fahrtpauschalenauswahl();
    klicken(seite, "Beta");
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(Datenmodell::datenmodell().anbindungenFahrtpauschalen(), Liste{a});
    EXPECT_EQ(b->datenmodell()->fahrtpauschalenauswahl(), eigene);
    EXPECT_EQ(namen(seite), QStringList{"Alpha"});
}

// A large office's link page: no widget per row, and the keyboard and the mouse reach every
// row.
TEST_F(AdministrationAnbindungenTest, DreihundertKonfigurationenOhneWidgetJeZeile) {
    constexpr int n = 300;
    const Liste liste = vieleKonfigurationen(n);
    Datenmodell& dm = Datenmodell::datenmodell();
    Applikationsansicht ansicht(1);
    QWidget* seite = gezeigt(ansicht, "   Zusatzfelder/Administration");
    ASSERT_TRUE(seite);
    auto* t = tabelle(seite);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rowCount(), n);
    const auto sichtbar = [t](int zeile) {
        return t->viewport()->rect().contains(t->visualRect(t->model()->index(zeile, 0)));
    };
    EXPECT_TRUE(t->viewport()->findChildren<QWidget*>().isEmpty());

    // Tab from the navigation list enters the table at the first row; Down reaches every row,
    // scrolled into view.
    ansicht.navigationController()->auswahl()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && !seite->isAncestorOf(QApplication::focusWidget()); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), t);
    EXPECT_EQ(t->currentRow(), 0);
    for (int i = 1; i < n; ++i) {
        QTest::keyClick(ansicht.windowHandle(), Qt::Key_Down);
        ASSERT_EQ(t->currentRow(), i);
        ASSERT_TRUE(sichtbar(i)) << i;
        EXPECT_EQ(t->model()->index(i, 0).data().toString(), liste[i]->name());
        EXPECT_EQ(t->model()->index(i, 0).data(Qt::ToolTipRole).toString(), liste[i]->name());
    }
    // Space on the last row joins its configuration: the first member, nothing asked.
    QTest::keyClick(ansicht.windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(dm.anbindungenZusatzfelder(), Liste{liste[n - 1]});
    EXPECT_TRUE(angehakt(t, n - 1));
    EXPECT_EQ(QApplication::focusWidget(), t);
    // Tab past the table goes back to the page's first field: the page has none but the table.
    QTest::keyClick(ansicht.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), t);
    // A refill while the user is in the rows leaves the current row where it is.
    qobject_cast<AdministrationAnbindungen*>(seite)->aktualisieren();
    EXPECT_EQ(t->currentRow(), n - 1);

    // A click far down on a tick joins a second configuration: the question for shared data.
    antworten = {0};
    hakenKlicken(t, 250);
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(dm.anbindungenZusatzfelder(), (Liste{liste[n - 1], liste[250]}));
    EXPECT_EQ(liste[250]->datenmodell()->zusatzfelder(),
              liste[n - 1]->datenmodell()->zusatzfelder());
    EXPECT_TRUE(angehakt(t, 250));
    EXPECT_FALSE(angehakt(t, 249));
    EXPECT_EQ(t->currentRow(), 250);

    // A configuration deleted far down joins nothing: its row goes.
    dm.applikationen().removeAll(liste[n - 2]);
    alarme.clear();
    hakenKlicken(t, n - 2);
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(dm.anbindungenZusatzfelder(), (Liste{liste[n - 1], liste[250]}));
    ASSERT_EQ(t->rowCount(), n - 1);
    EXPECT_EQ(t->model()->index(n - 2, 0).data().toString(), liste[n - 1]->name());
    EXPECT_TRUE(angehakt(t, n - 2));

    // A disabled table ticks nothing.
    t->setEnabled(false);
    hakenKlicken(t, 0);
    EXPECT_EQ(dm.anbindungenZusatzfelder(), (Liste{liste[n - 1], liste[250]}));
    EXPECT_TRUE(t->viewport()->findChildren<QWidget*>().isEmpty());
}

// A page with fields of its own (the archive's interval and start button): Tab takes them
// first, then the rows from the first, wherever the table is scrolled, and past the last row
// back to the page's first field; Shift+Tab the other way.
TEST_F(AdministrationAnbindungenTest, ErstDieFelderDerSeiteDannDieZeilen) {
    constexpr int n = 100;
    vieleKonfigurationen(n);
    Applikationsansicht ansicht(1);
    QWidget* seite = gezeigt(ansicht, "   Archiv/Administration");
    ASSERT_TRUE(seite);
    auto* t = tabelle(seite);
    auto* intervall = seite->findChild<QWidget*>("intervall");
    auto* start = seite->findChild<QWidget*>("start");
    ASSERT_TRUE(t && intervall && start);
    const auto taste = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    };

    t->scrollToBottom();
    QApplication::processEvents();
    intervall->setFocus(Qt::TabFocusReason);
    taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), start);
    taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), t);
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), start);
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), intervall);

    t->setFocus(Qt::TabFocusReason);
    taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), intervall);
    // Shift+Tab from the page's first field leaves the page as before, not into the rows.
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), intervall);
    EXPECT_NE(QApplication::focusWidget(), t);
}

}  // namespace
