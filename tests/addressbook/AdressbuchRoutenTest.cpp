/*
 * Drives the address pickers through the windows the program itself registers, from the editor
 * page's buttons and from the main view's navigation. The tests share a report and one entry,
 * Krause, set up in the model m; setApplikationsanbindung() then decides whether the buttons open
 * the internal address book (1) or the contacts (0). The steps for a modal window are handed to
 * imModalenFenster() before the call that opens it, because that call returns only when the window
 * has closed.
 */
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <QLineEdit>
#include "AdressbuchTestHilfe.h"
#include "addressbook/AdressbuchauswahlController.h"
#include "addressbook/AdressbuchauswahlInternController.h"
#include "addressbook/Adressbucheingabe.h"
#include "app/Applikationsansicht.h"
#include "app/Seiten.h"
#include "editor/BearbeitenController.h"
#include "editor/Erfassungsfenster.h"
#include "model/Stundenbericht.h"
#include "support/Tastatur.h"

namespace {

// The program's registrations: the editor's address buttons open the real windows.
class AdressbuchRoutenTest : public AdressbuchFensterTest {
  protected:
    // The pages are registered after both registers have been emptied, and the report is made the
    // current one before a test builds its editor page. Krause gets a number, a town and a mail
    // address so that tests can follow the entry into the report.
    void SetUp() override {
        AdressbuchFensterTest::SetUp();
        Applikationsansicht::registerLeeren();
        Erfassungsfenster::leeren();
        seitenRegistrieren();
        bericht = std::make_shared<Stundenbericht>();
        m->stundenberichte()->append(bericht);
        m->setAktuellerBericht(bericht);
        auto e = eintrag(QStringLiteral("Krause"), QStringLiteral("Kunden"));
        e->setNr(QStringLiteral("K-9"));
        e->setFirma(QStringLiteral("Krause Bau"));
        e->setOrt(QStringLiteral("Bremen"));
        e->setMail(QStringLiteral("krause@bau.example"));
        m->adressbuch()->eintraege().append(e);
    }
    // Empties the same static registers again, before the base fixture is torn down, so that
    // nothing registered here reaches the next test.
    void TearDown() override {
        Applikationsansicht::registerLeeren();
        Erfassungsfenster::leeren();
        AdressbuchFensterTest::TearDown();
    }
    // The editor page over the report, taking its addresses from the internal address book,
    // and its invoice address's picker button.
    QToolButton* rechnungsadresseAusDemInternenAdressbuch(BearbeitenController& seite,
                                                          QMenuBar& leiste) {
        // Set before aktualisieren(), so that the refresh already works with the internal address
        // book. The result is null when the page has no such button, which callers must check.
        m->setApplikationsanbindung(1);
        seite.setHauptmenue(&leiste);
        seite.aktualisieren();
        return seite.findChild<QToolButton*>("aktionRechnungsadresseAuswahl");
    }
    std::shared_ptr<Stundenbericht> bericht;
};

// Picks an entry for the report and then edits it there, showing both times that the report's
// entry and the book's are separate objects.
TEST_F(AdressbuchRoutenTest, RechnungsadresseAusDemInternenAdressbuch) {
    BearbeitenController seite;
    QMenuBar leiste;
    auto* knopf = rechnungsadresseAusDemInternenAdressbuch(seite, leiste);
    ASSERT_TRUE(knopf);
    EXPECT_TRUE(knopf->isEnabled());
    EXPECT_TRUE(seite.findChild<QToolButton*>("aktionAusfuehrungsortAuswahl")->isEnabled());

    // The book holds only Krause in this test, so row 0 of the persons is that entry.
    imModalenFenster<AdressbuchauswahlInternController>([](AdressbuchauswahlInternController* f) {
        f->findChild<Textlistenansicht*>("gruppen")->setCurrentRow(0);
        f->findChild<Textlistenansicht*>("personen")->setCurrentRow(0);
        f->aktionUebernehmen();
    });
    QTest::mouseClick(knopf, Qt::LeftButton);
    const auto gewaehlt = bericht->rechnungsadresseAdressbucheintrag();
    ASSERT_TRUE(gewaehlt);
    EXPECT_EQ(gewaehlt->nr(), QStringLiteral("K-9"));
    // The report keeps an entry of its own, not the book's.
    EXPECT_NE(gewaehlt, m->adressbuch()->eintraege().first());
    EXPECT_EQ(bericht->rechnungsadresseMail(), QStringLiteral("krause@bau.example"));
    EXPECT_EQ(seite.findChild<QPlainTextEdit*>("rechnungsadresse")->toPlainText(),
              gewaehlt->adresseZusammenfassung());

    // The entry is edited through the single-entry window.
    imModalenFenster<AdressbuchauswahlInternController>([](AdressbuchauswahlInternController* f) {
        // An entry the report already has opens on its own, without the button for adding one.
        EXPECT_TRUE(f->einzelmodus());
        EXPECT_FALSE(f->findChild<QPushButton*>("aufnehmen")->isVisible());
        qobject_cast<QLineEdit*>(f->eingabe()->feld(QStringLiteral("eingabeOrt")))
            ->setText(QStringLiteral("Hamburg"));
        f->aktionUebernehmen();
    });
    seite.eingabeRechnungsadresse();
    // Hamburg reaches only the report's entry; a shared object would have changed Bremen in the
    // book as well.
    EXPECT_EQ(bericht->rechnungsadresseAdressbucheintrag()->ort(), QStringLiteral("Hamburg"));
    EXPECT_EQ(m->adressbuch()->eintraege().first()->ort(), QStringLiteral("Bremen"));
}

// With the binding at 0 the button opens the contacts window, and the chosen contact's address
// must arrive in the page and its mail address in the report.
TEST_F(AdressbuchRoutenTest, AusfuehrungsortAusDenKontakten) {
    m->setApplikationsanbindung(0);
    BearbeitenController seite;
    QMenuBar leiste;
    seite.setHauptmenue(&leiste);
    seite.aktualisieren();
    auto* knopf = seite.findChild<QToolButton*>("aktionAusfuehrungsortAuswahl");
    // A disabled button would ignore the click below, and no window would open.
    ASSERT_TRUE(knopf->isEnabled());
    imModalenFenster<AdressbuchauswahlController>([this](AdressbuchauswahlController* f) {
        EXPECT_EQ(f->windowTitle(), m->ueberschriftAusfuehrungsortAusgabe());
        f->findChild<Textlistenansicht*>("personen")->setCurrentRow(0);  // Anna Berg
        f->aktionUebernehmen();
    });
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(seite.findChild<QPlainTextEdit*>("ausfuehrungsort")->toPlainText(),
              QStringLiteral("Berg Bau GmbH\nEinkauf\nAnna Berg\nHafenstr. 1\n20457 Hamburg\n"
                             "Deutschland\n"));
    EXPECT_EQ(bericht->ausfuehrungsortMail(), QStringLiteral("anna@berg.example"));
}

// Both ways into the internal address book list every entry at once, sorted by display name
// without regard to case, before any group is chosen; a new entry is listed while it is edited.
TEST_F(AdressbuchRoutenTest, InternesAdressbuchZeigtBeimOeffnenAlleEintraege) {
    auto& buch = m->adressbuch()->eintraege();
    buch.append(eintrag(QStringLiteral("Zeller"), QStringLiteral("Lieferanten")));
    buch.append(eintrag(QStringLiteral("adam")));
    auto bea = eintrag(QStringLiteral("Ost"), QStringLiteral("Kunden"));
    bea->setVorname(QStringLiteral("Bea"));
    buch.append(bea);
    // Kept so that each way starts from the same four entries; buch is a reference, so assigning
    // to it changes the book itself.
    const Adressbuch::Eintraege anfang = buch;
    // The display name decides, first name first: Bea Ost stands before Krause, although sorting
    // by surname would put her after. adam shows that case is ignored, since a comparison by
    // character code would put it last.
    const QStringList sortiert{QStringLiteral("adam"), QStringLiteral("Bea Ost"),
                               QStringLiteral("Krause"), QStringLiteral("Zeller")};

    Applikationsansicht ansicht;
    BearbeitenController seite;
    QMenuBar leiste;
    auto* knopf = rechnungsadresseAusDemInternenAdressbuch(seite, leiste);
    ASSERT_TRUE(knopf);
    // The same steps run for both ways; weg tells in a failure message which one it was.
    const struct {
        const char* weg;
        std::function<void()> oeffnen;
    } wege[] = {
        {"Navigation", [&] { ansicht.navigation(QStringLiteral("   Internes Adressbuch")); }},
        {"Rechnungsadresse", [&] { QTest::mouseClick(knopf, Qt::LeftButton); }},
    };
    for (const auto& w : wege) {
        SCOPED_TRACE(w.weg);
        buch = anfang;
        // Filled while the window is open and compared after it has closed. gruppeGewaehlt starts
        // as true so that its check fails if the steps in the window never ran.
        QStringList beimOeffnen, waehrendDerEingabe, danach;
        bool gruppeGewaehlt = true;
        imModalenFenster<AdressbuchauswahlInternController>(
            [&](AdressbuchauswahlInternController* f) {
                auto* gruppen = f->findChild<Textlistenansicht*>("gruppen");
                auto* personen = f->findChild<Textlistenansicht*>("personen");
                // Clicks the middle of a row through the viewport, where a scrolling view gets its
                // mouse events, so the view's own click handling is tested too; setCurrentRow()
                // would bypass it.
                const auto zeileKlicken = [personen](int zeile) {
                    QTest::mouseClick(personen->viewport(), Qt::LeftButton, {},
                                      personen->zeilenrechteck(zeile).center());
                };
                beimOeffnen = zeilen(personen);
                gruppeGewaehlt = gruppen->ausgewaehlteZeile() >= 0;

                QTest::mouseClick(f->findChild<QPushButton*>("neuanlage"), Qt::LeftButton);
                QWidget* nachname = f->eingabe()->feld(QStringLiteral("eingabeNachname"));
                QTest::mouseClick(nachname, Qt::LeftButton);
                Tastatur::tippen(nachname, QStringLiteral("Neumann"));
                // The typed name is still only in the form, so the list shows the new entry under
                // its placeholder name.
                waehrendDerEingabe = zeilen(personen);
                EXPECT_EQ(personen->currentRow(), personen->count() - 1);

                zeileKlicken(0);  // takes the form over
                danach = zeilen(personen);
                // Looked up by its text rather than by a fixed row; this is the entry the takeover
                // below then picks.
                zeileKlicken(int(danach.indexOf(QStringLiteral("Neumann"))));
                QTest::mouseClick(f->findChild<QPushButton*>("aktionUebernehmen"), Qt::LeftButton);
            });
        w.oeffnen();
        EXPECT_EQ(beimOeffnen, sortiert);
        EXPECT_FALSE(gruppeGewaehlt);
        EXPECT_EQ(waehrendDerEingabe, sortiert + QStringList{QStringLiteral("Eintrag ohne Namen")});
        // Once named, the entry keeps its place at the end: Neumann is not sorted in between
        // Krause and Zeller while the window stays open.
        EXPECT_EQ(danach, sortiert + QStringList{QStringLiteral("Neumann")});
        // Four entries have become five, so the entry was added once, and last() below is the new
        // one.
        ASSERT_EQ(buch.size(), anfang.size() + 1);
        EXPECT_EQ(buch.last()->nachname(), QStringLiteral("Neumann"));
    }
    // The picker's pick is the new entry.
    ASSERT_TRUE(bericht->rechnungsadresseAdressbucheintrag());
    EXPECT_EQ(bericht->rechnungsadresseAdressbucheintrag()->nachname(), QStringLiteral("Neumann"));
}

// Checks only that the navigation entry leads to the right window; cancelling closes it so that
// navigation() can return.
TEST_F(AdressbuchRoutenTest, NavigationOeffnetDasInterneAdressbuch) {
    Applikationsansicht ansicht;
    QString titel;
    imModalenFenster<AdressbuchauswahlInternController>([&](AdressbuchauswahlInternController* f) {
        titel = f->windowTitle();
        f->aktionAbbrechen();
    });
    ansicht.navigation(QStringLiteral("   Internes Adressbuch"));
    EXPECT_EQ(titel, QStringLiteral("Internes Adressbuch"));
}

}  // namespace
