#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>

#include "AppTestHilfe.h"
#include "app/Seiten.h"
#include "editor/BearbeitenController.h"
#include "model/Stundenbericht.h"
#include "support/Neugelesen.h"
#include "support/Tastatur.h"

namespace {

// The program's own pages in a window on screen with several configurations: the editor page
// of a tab the user has not chosen yet writes nothing back, and shows the current report as
// soon as its tab is chosen, ready for the keyboard.
class ReiterErstmalsGezeigtTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        seitenRegistrieren();
    }
    void TearDown() override {
        haupt.reset();
        AppTest::TearDown();
    }

    // A configuration an earlier session saved with one open report, its current one.
    std::shared_ptr<Applikationskonfiguration> konfigurationMitBericht(const QString& name) {
        auto k = gespeicherteKonfiguration(name);
        auto schreiber = Applikationskonfiguration::init();
        schreiber->setName(name);
        schreiber->setApplikationsname("Velmora");
        schreiber->setPfad(k->pfad());
        auto b = std::make_shared<Stundenbericht>();
        b->setBerichtNrAktuell("Nr-" + name);
        b->setRechnungsadresse("Sánchez GmbH\nStraße 1 " + name);
        b->setAusfuehrungsort("Baustelle " + name);
        b->setArbeiten("Arbeiten " + name + " § €");
        b->setMaterial("Material " + name);
        schreiber->datenmodell()->stundenberichte()->setListe({b});
        schreiber->datenmodell()->setAktuellerBericht(b);
        EXPECT_TRUE(schreiber->datenmodell()->speichern(true));
        return k;
    }

    // What the editor page shows and writes of a report.
    static QStringList berichtstexte(const Stundenbericht& b) {
        return {b.berichtNrAktuell(), b.rechnungsadresse(), b.ausfuehrungsort(), b.arbeiten(),
                b.material()};
    }
    // The current report as the configuration's files hold it now.
    static QStringList berichtAufDerPlatte(const Applikationskonfiguration& k) {
        const auto leser = neuGelesen(k.name(), k.pfad());
        if (!leser) return {"<unlesbar>"};
        const auto b = leser->datenmodell()->aktuellerBericht();
        return b ? berichtstexte(*b) : QStringList{"<kein Bericht>"};
    }
    static QStringList editortexte(const BearbeitenController& editor) {
        const auto text = [&editor](const char* name) {
            if (auto* z = editor.findChild<QLineEdit*>(QString::fromLatin1(name))) return z->text();
            if (auto* t = editor.findChild<QPlainTextEdit*>(QString::fromLatin1(name)))
                return t->toPlainText();
            return QStringLiteral("<fehlt>");
        };
        return {text("berichtnummer"), text("rechnungsadresse"), text("ausfuehrungsort"),
                text("ausgefuehrteArbeiten"), text("materialfreitext")};
    }

    // The program's start: the window on screen first, then every configuration read.
    void starten(const std::shared_ptr<Applikationskonfiguration>& aktiv) {
        Datenmodell::datenmodell().setAktiveApplikation(aktiv);
        haupt = std::make_unique<Hauptansicht>(nullptr, Hauptansicht::Start::NachDemErstenBild);
        haupt->show();
        haupt->activateWindow();
        QApplication::setActiveWindow(haupt.get());
        ASSERT_TRUE(allesGeladen(*haupt));
    }
    BearbeitenController* editor(const Applikationskonfiguration& k) const {
        auto* ansicht = qobject_cast<Applikationsansicht*>(k.ansicht());
        return ansicht ? qobject_cast<BearbeitenController*>(ansicht->bearbeitenController())
                       : nullptr;
    }
    // Chooses a tab with the mouse, as the user does.
    void reiterWaehlen(const Applikationskonfiguration& k) {
        QTabBar* leiste = haupt->applikationsauswahl()->tabBar();
        const int index = haupt->getTabViewItem(&k);
        ASSERT_GE(index, 0);
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(index).center());
        ASSERT_EQ(haupt->applikationsauswahl()->currentIndex(), index);
    }

    std::unique_ptr<Hauptansicht> haupt;
};

// The tabs never chosen keep their reports through the quit: in the model and in their
// files, also where a job changed the report after the start read it.
TEST_F(ReiterErstmalsGezeigtTest, NieGezeigterReiterSchreibtBeimBeendenNichtsZurueck) {
    const auto a = konfigurationMitBericht("A");
    const auto b = konfigurationMitBericht("B");
    const auto c = konfigurationMitBericht("C");
    starten(a);
    for (const auto& k : {a, b, c}) ASSERT_NE(editor(*k), nullptr) << k->name().toStdString();
    const QStringList bVorher = berichtstexte(*b->datenmodell()->aktuellerBericht());
    ASSERT_EQ(bVorher, berichtAufDerPlatte(*b));
    // A job changes C's report while its tab was never shown.
    c->datenmodell()->aktuellerBericht()->setArbeiten("Vom Abgleich");
    const QStringList cVorher = berichtstexte(*c->datenmodell()->aktuellerBericht());

    haupt->applicationWillTerminate();
    ASSERT_TRUE(Datenmodell::datenmodell().store());
    EXPECT_EQ(berichtstexte(*b->datenmodell()->aktuellerBericht()), bVorher);
    EXPECT_EQ(berichtAufDerPlatte(*b), bVorher);
    EXPECT_EQ(berichtstexte(*c->datenmodell()->aktuellerBericht()), cVorher);
    EXPECT_EQ(berichtAufDerPlatte(*c), cVorher);
    EXPECT_EQ(berichtAufDerPlatte(*a),
              QStringList({"Nr-A", "Sánchez GmbH\nStraße 1 A", "Baustelle A", "Arbeiten A § €",
                           "Material A"}));
}

// A tab chosen for the first time shows its configuration's current report as it is then
// (not as it was at the start) before the event loop runs again; leaving it changes nothing,
// and the tab left shows its own report again when chosen.
TEST_F(ReiterErstmalsGezeigtTest, ErstmalsGewaehlterReiterZeigtDenAktuellenBericht) {
    const auto a = konfigurationMitBericht("A");
    const auto b = konfigurationMitBericht("B");
    starten(a);
    // After the start, another report becomes B's current one.
    auto neu = std::make_shared<Stundenbericht>();
    neu->setBerichtNrAktuell("Neu-B");
    neu->setRechnungsadresse("Łukasz Nowak\nGasse 2");
    neu->setAusfuehrungsort("Halle 3");
    neu->setArbeiten("Rohre gesetzt");
    neu->setMaterial("Muffen");
    b->datenmodell()->stundenberichte()->append(neu);
    b->datenmodell()->setAktuellerBericht(neu);
    // Its page exists, but its controls were not made while its tab was never shown.
    ASSERT_NE(editor(*b), nullptr);
    EXPECT_FALSE(editor(*b)->aufgebaut());

    // Chosen as the keyboard's tab switch does, with no event-loop pass after it.
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItem(b.get()));
    BearbeitenController* editorB = editor(*b);
    ASSERT_NE(editorB, nullptr);
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), b);
    EXPECT_EQ(editortexte(*editorB), berichtstexte(*neu));
    auto* nummer = editorB->findChild<QLineEdit*>("berichtnummer");
    ASSERT_NE(nummer, nullptr);
    EXPECT_TRUE(nummer->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(editortexte(*editorB), berichtstexte(*neu));

    reiterWaehlen(*a);
    EXPECT_EQ(berichtstexte(*neu), QStringList({"Neu-B", "Łukasz Nowak\nGasse 2", "Halle 3",
                                                "Rohre gesetzt", "Muffen"}));
    EXPECT_EQ(editortexte(*editor(*a)), berichtstexte(*a->datenmodell()->aktuellerBericht()));
    EXPECT_EQ(editortexte(*editor(*a)).first(), "Nr-A");
}

// Keys typed right after a tab is chosen for the first time arrive in the field clicked, and
// reach the report when the tab is left.
TEST_F(ReiterErstmalsGezeigtTest, TastenGleichNachDerWahlKommenImFeldAn) {
    const auto a = konfigurationMitBericht("A");
    const auto b = konfigurationMitBericht("B");
    starten(a);

    reiterWaehlen(*b);
    BearbeitenController* editorB = editor(*b);
    ASSERT_NE(editorB, nullptr);
    auto* arbeiten = editorB->findChild<QPlainTextEdit*>("ausgefuehrteArbeiten");
    ASSERT_NE(arbeiten, nullptr);
    ASSERT_TRUE(arbeiten->isVisible());
    QTest::mouseClick(arbeiten->viewport(), Qt::LeftButton, {},
                      arbeiten->viewport()->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), arbeiten);
    arbeiten->moveCursor(QTextCursor::End);
    Tastatur::tippen(haupt->windowHandle(), QStringLiteral(" Rohr/Muffe: Ä 12"));
    EXPECT_EQ(arbeiten->toPlainText(), QStringLiteral("Arbeiten B § € Rohr/Muffe: Ä 12"));

    reiterWaehlen(*a);
    EXPECT_EQ(b->datenmodell()->aktuellerBericht()->arbeiten(),
              QStringLiteral("Arbeiten B § € Rohr/Muffe: Ä 12"));
    EXPECT_EQ(a->datenmodell()->aktuellerBericht()->arbeiten(), QStringLiteral("Arbeiten A § €"));
}

}  // namespace
