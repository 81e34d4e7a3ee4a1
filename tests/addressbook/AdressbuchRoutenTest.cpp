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

namespace {

// The program's registrations: the editor's address buttons open the real windows.
class AdressbuchRoutenTest : public AdressbuchFensterTest {
  protected:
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
    void TearDown() override {
        Applikationsansicht::registerLeeren();
        Erfassungsfenster::leeren();
        AdressbuchFensterTest::TearDown();
    }
    std::shared_ptr<Stundenbericht> bericht;
};

TEST_F(AdressbuchRoutenTest, RechnungsadresseAusDemInternenAdressbuch) {
    m->setApplikationsanbindung(1);
    BearbeitenController seite;
    QMenuBar leiste;
    seite.setHauptmenue(&leiste);
    seite.aktualisieren();
    auto* knopf = seite.findChild<QToolButton*>("aktionRechnungsadresseAuswahl");
    ASSERT_TRUE(knopf);
    EXPECT_TRUE(knopf->isEnabled());
    EXPECT_TRUE(seite.findChild<QToolButton*>("aktionAusfuehrungsortAuswahl")->isEnabled());

    imModalenFenster<AdressbuchauswahlInternController>([](AdressbuchauswahlInternController* f) {
        f->findChild<QListWidget*>("gruppen")->setCurrentRow(0);
        f->findChild<QListWidget*>("personen")->setCurrentRow(0);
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
        EXPECT_TRUE(f->einzelmodus());
        EXPECT_FALSE(f->findChild<QPushButton*>("aufnehmen")->isVisible());
        qobject_cast<QLineEdit*>(f->eingabe()->feld(QStringLiteral("eingabeOrt")))
            ->setText(QStringLiteral("Hamburg"));
        f->aktionUebernehmen();
    });
    seite.eingabeRechnungsadresse();
    EXPECT_EQ(bericht->rechnungsadresseAdressbucheintrag()->ort(), QStringLiteral("Hamburg"));
    EXPECT_EQ(m->adressbuch()->eintraege().first()->ort(), QStringLiteral("Bremen"));
}

TEST_F(AdressbuchRoutenTest, AusfuehrungsortAusDenKontakten) {
    m->setApplikationsanbindung(0);
    BearbeitenController seite;
    QMenuBar leiste;
    seite.setHauptmenue(&leiste);
    seite.aktualisieren();
    auto* knopf = seite.findChild<QToolButton*>("aktionAusfuehrungsortAuswahl");
    ASSERT_TRUE(knopf->isEnabled());
    imModalenFenster<AdressbuchauswahlController>([this](AdressbuchauswahlController* f) {
        EXPECT_EQ(f->windowTitle(), m->ueberschriftAusfuehrungsortAusgabe());
        f->findChild<QListWidget*>("personen")->setCurrentRow(0);  // Anna Berg
        f->aktionUebernehmen();
    });
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(seite.findChild<QPlainTextEdit*>("ausfuehrungsort")->toPlainText(),
              QStringLiteral("Berg Bau GmbH\nEinkauf\nAnna Berg\nHafenstr. 1\n20457 Hamburg\n"
                             "Deutschland\n"));
    EXPECT_EQ(bericht->ausfuehrungsortMail(), QStringLiteral("anna@berg.example"));
}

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
