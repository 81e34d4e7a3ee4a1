/*
 * Runs the archive page inside the main window, with the report files written straight into a
 * configuration's archive or the test directory. One test carries a report from configuration A's
 * archive into B's editor and checks that A's files stay as they were. The other drops an XML and
 * a PDF on the window and looks for both in the archive. Both set the active configuration before
 * starting the window and navigate to the archive page before acting on it.
 */
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include "app/AppTestHilfe.h"
#include "app/Seiten.h"
#include "dispatch/ArchivController.h"
#include "editor/BearbeitenController.h"
#include "exchange/Archiv.h"
#include "model/Stundenbericht.h"

namespace {

// The archive page in the real main window with the program's pages.
class ArchivHauptfensterTest : public HauptfensterTest {
  protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        Applikationsansicht::registerLeeren();
        seitenRegistrieren();
    }
    // A failed ASSERT here leaves only this helper, so the calling test runs on. The file is
    // closed when f goes out of scope, before the caller reads it.
    static void schreibe(const QString& pfad, const QByteArray& daten) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(daten);
    }
};

TEST_F(ArchivHauptfensterTest, WeiterbearbeitenOeffnetReiterUndEditorDesZiels) {
    auto a = gespeicherteKonfiguration("A");
    auto b = gespeicherteKonfiguration("B");
    // A is active at first, so the later switch to B can only come from the action.
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    b->datenmodell()->setBerichtnummerUebernehmenBeiImport(false);
    QString kunde = QStringLiteral("Kunde");
    const auto name =
        a->datenmodell()->archiv()->neuerStundenzettel(kunde, QStringLiteral("05.03.26"));
    ASSERT_TRUE(name);
    const QString ordner = a->datenmodell()->archiv()->getPfad(kunde) + "/";
    schreibe(ordner + *name, "%PDF-1.4");
    const QByteArray xml =
        "<stundenbericht><rechnungsadresse>Kunde</rechnungsadresse><berichtNr>4711</berichtNr>"
        "<datum>05.03.26, 08:00</datum></stundenbericht>";
    schreibe(ordner + Archiv::getXMLName(*name), xml);

    haupt->navigation(a, QStringLiteral("   Archiv"));
    auto* seite =
        qobject_cast<ArchivController*>(haupt->aktiveApplikationsansicht()->aktiveDetailansicht());
    ASSERT_TRUE(seite);
    // The archive menu stands in the window's menu bar while the page is shown.
    bool imMenue = false;
    for (QAction* m : haupt->menuBar()->actions())
        imMenue |= m->menu() && m->menu()->objectName() == QLatin1String("archivmenue");
    EXPECT_TRUE(imMenue);
    // Row 0 is the client folder's group row, row 1 its single report.
    seite->findChild<QTableView*>("archiv")->selectRow(1);
    ASSERT_EQ(seite->anzeigekontextDateiname(), *name);

    // Counted beforehand, so the check is for exactly one more report, whatever B already holds.
    const int offen = int(b->datenmodell()->stundenberichte()->size());
    seite->aktionWeiterbearbeiten(QStringLiteral("B"));
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), b);
    EXPECT_EQ(haupt->aktiveApplikationsansicht(), b->ansicht());
    EXPECT_TRUE(qobject_cast<BearbeitenController*>(
        haupt->aktiveApplikationsansicht()->aktiveDetailansicht()));
    ASSERT_EQ(b->datenmodell()->stundenberichte()->size(), offen + 1);
    const auto bericht = b->datenmodell()->aktuellerBericht();
    ASSERT_TRUE(bericht);
    // B was set not to take over report numbers, so the 4711 from the XML must not appear.
    EXPECT_NE(bericht->berichtNrAktuell(), QStringLiteral("4711"));
    // The archive is unchanged.
    QFile f(ordner + Archiv::getXMLName(*name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), xml);
    EXPECT_TRUE(QFile::exists(ordner + *name));
}

TEST_F(ArchivHauptfensterTest, DateienAufDasFensterGezogen) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    starten();
    haupt->aktiveApplikationsansicht()->navigation(QStringLiteral("   Archiv"));
    const QString xml = wurzel.path() + "/bericht.xml";
    const QString pdf = wurzel.path() + "/bericht.PDF";
    // The folder comes from the address's first line, with the slash turned into a hyphen: "A/B
    // GmbH" gives "A-B GmbH". The date without its time gives the file name, 14.12.26.
    schreibe(xml,
             "<stundenbericht><rechnungsadresse>A/B GmbH\nWeg 1</rechnungsadresse>"
             "<datum>14.12.26, 07:05</datum></stundenbericht>");
    schreibe(pdf, "%PDF-1.4");
    ASSERT_TRUE(haupt->performDragOperation({xml, pdf}));
    const QString ordner = a->datenmodell()->archiv()->getPfad(QStringLiteral("A-B GmbH"));
    EXPECT_TRUE(QFile::exists(ordner + "/14.12.26.NV.pdf"));
    EXPECT_TRUE(QFile::exists(ordner + "/14.12.26.xml"));
    EXPECT_FALSE(QFile::exists(ordner + "/14.12.26.csv"));
}

}  // namespace
