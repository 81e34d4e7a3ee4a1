/*
 * Drives the archive page through its own widgets, menu items and key presses, against real report
 * files in a temporary folder, and checks the rows it lists, the report it shows, the files left
 * on disk and the messages raised. The fixture registers a configuration, makes it active and only
 * then builds the page; tests put files into the archive and call aktualisieren(), which shows the
 * page, while uebernehmen() leaves it. The state of a report is part of its PDF name, so sending
 * and printing show up as renames: "05.03.26.NV.pdf" is neither sent nor printed,
 * "05.03.26.NV-D.pdf" printed only, "05.03.26.pdf" sent. Messages never wait for a user: they are
 * recorded and answered from a queue that the test fills beforehand.
 */
#include "dispatch/ArchivController.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/Applikationsansicht.h"
#include "app/Seiten.h"
#include "dispatch/ArchivTabellenmodell.h"
#include "exchange/Archiv.h"
#include "model/Stundenbericht.h"
#include "pdf/Zeichenprotokoll.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Druckeinstellungen.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "support/Druckdialogfuehrer.h"
#include "support/Mailattrappe.h"
#include "support/PdfWerkzeuge.h"
#include "views/PDFDruck.h"

namespace {

// Draws one line of text through a PDF writer into memory. The painter must be ended before the
// bytes are returned, because the writer completes the file only then; without it the document
// would be cut short and the page's PDF view could not reach the status Ready.
QByteArray pdfDaten() {
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter w(&puffer);
    QPainter p(&w);
    p.drawText(100, 100, QStringLiteral("Bericht"));
    p.end();
    return daten;
}

// Fills the four placeholders in a single arg() call, so a value that itself holds "%2" is not
// replaced a second time. The number goes into both number elements. Values are inserted
// unescaped: callers pass text that is already valid XML, which lets one test hand in character
// references for a line break.
QByteArray berichtXml(const QString& adresse, const QString& nr, const QString& datum,
                      const QString& arbeiten = {}) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<stundenbericht>"
               "<rechnungsadresse>%1</rechnungsadresse><berichtNr>%2</berichtNr>"
               "<berichtNrOrig>%2</berichtNrOrig><arbeiten>%4</arbeiten><datum>%3</datum>"
               "</stundenbericht>\n")
        .arg(adresse, nr, datum, arbeiten)
        .toUtf8();
}

// Gives each test a fresh archive, page and menu bar. The page keeps a pointer to the menu bar,
// and the bar, declared after the page, would be destroyed before it; TearDown therefore has to
// reset the page explicitly.
class ArchivControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Records the message first, then gives the next queued answer. With an empty queue the
        // answer is 0, which is "Ja" in the questions asked here, so an unexpected question is
        // confirmed silently; tests that care check the size of the recorded list.
        Alerts::setBeantworter([this](const Alarm& a) {
            alarme.append(a);
            return antworten.isEmpty() ? 0 : antworten.takeFirst();
        });
        k = Applikationskonfiguration::init();
        k->setName(QStringLiteral("Archivtest"));
        k->setApplikationsname(QStringLiteral("Velmora"));
        k->setPfad(dir.path());
        Datenmodell::datenmodell().applikationen().append(k);
        Datenmodell::datenmodell().setAktiveApplikation(k);
        m = k->datenmodell();
        archiv = m->archiv();
        seite = std::make_unique<ArchivController>();
        seite->setHauptmenue(&leiste);
        // Three menus stand in for the rest of the application, so a test can tell from position
        // and count whether the archive menu is in the bar.
        leiste.addMenu(QStringLiteral("Ablage"));
        leiste.addMenu(QStringLiteral("Fenster"));
        leiste.addMenu(QStringLiteral("Hilfe"));
    }
    void TearDown() override {
        // The page goes first, while the configuration, the global data model and the menu bar
        // still exist. The answer function captures this fixture and is held statically, so it
        // must be cleared before the fixture dies.
        seite.reset();
        Alerts::setBeantworter(nullptr);
        Datenmodell::datenmodell().applikationen().clear();
        Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    }

    // A report archived as the preview does: reserved, then PDF and XML written.
    QString archiviere(QString auftraggeber, const QString& datum, const QString& nr,
                       const QString& arbeiten = {}) {
        // Copied before the archive gets the name by reference, so the XML carries the address as
        // the caller wrote it, even if the folder name is adjusted.
        const QString adresse = auftraggeber;
        const auto name = archiv->neuerStundenzettel(auftraggeber, datum);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(name);
        schreibe(archiv->getPfad(auftraggeber) + "/" + *name, pdf);
        schreibe(archiv->getPfad(auftraggeber) + "/" + Archiv::getXMLName(*name),
                 berichtXml(adresse, nr, datum + QStringLiteral(", 08:00"), arbeiten));
        return *name;
    }
    // Returns void so that ASSERT can be used; a failed open leaves only this helper and the
    // calling test goes on. The file is closed, and its data flushed, when the QFile goes out of
    // scope.
    static void schreibe(const QString& pfad, const QByteArray& daten) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(daten);
    }
    QTableView* tabelle() const { return seite->findChild<QTableView*>("archiv"); }
    // Reads column 0 of every model row under the given role. Customer rows and report rows both
    // count, so one customer with one report gives two entries; a row without a value for the role
    // gives an empty string.
    QStringList zeilen(int rolle = Qt::DisplayRole) const {
        QStringList t;
        auto* mod = tabelle()->model();
        for (int i = 0; i < mod->rowCount(); ++i) t.append(mod->index(i, 0).data(rolle).toString());
        return t;
    }
    QAction* eintrag(const char* name) const { return seite->findChild<QAction*>(name); }
    // Starts the search the way a user does, with the Return key, then keeps the event loop
    // running until the page reports the search as ended, for at most 30 seconds. Without the
    // event loop the background result could not reach the list.
    void suchenUndWarten(const QString& text) {
        auto* feld = seite->findChild<QLineEdit*>("suche");
        feld->setText(text);
        QTest::keyClick(feld, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !seite->sucheLaeuft(); }, 30000));
    }

    QTemporaryDir dir;
    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellApplikation> m;
    std::shared_ptr<Archiv> archiv;
    std::unique_ptr<ArchivController> seite;
    QMenuBar leiste;
    QList<Alarm> alarme;
    // Button indexes for the coming messages, taken from the front. In the deletion questions 0
    // confirms and 1 declines.
    QList<int> antworten;
    const QByteArray pdf = pdfDaten();
};

TEST_F(ArchivControllerTest, ListeNachAuftraggeberUndDatumMitZustandsbildern) {
    archiviere(QStringLiteral("Kunde"), QStringLiteral("05.03.26"), QStringLiteral("17"));
    const QString zweiter =
        archiviere(QStringLiteral("Kunde"), QStringLiteral("05.03.26"), QStringLiteral("18"));
    // The second report of the same customer and day gets the suffix "_2" instead of replacing the
    // first.
    ASSERT_EQ(zweiter, QStringLiteral("05.03.26_2.NV.pdf"));
    // Marking the report as sent renames "05.03.26_2.NV.pdf" to "05.03.26_2.pdf". The print call
    // after it must therefore use the new name; swapping the two calls would name a file that does
    // not exist yet.
    ASSERT_TRUE(archiv->versendungStundenzettel(zweiter, QStringLiteral("Kunde")));
    ASSERT_TRUE(
        archiv->druckStundenzettel(QStringLiteral("05.03.26_2.pdf"), QStringLiteral("Kunde")));
    // A folder without a report still has to appear as a customer row, with no report rows below
    // it.
    QDir().mkpath(archiv->getPfad(QStringLiteral("Leer")));

    seite->aktualisieren();
    EXPECT_EQ(zeilen(), (QStringList{"Kunde", "05.03.26", "05.03.26_2", "Leer"}));
    // In the customer view the subtitle of a report row is its number; customer rows have none.
    // The first report has no picture either, since it was neither sent nor printed.
    EXPECT_EQ(zeilen(ArchivTabellenmodell::UntertitelRolle), (QStringList{"", "17", "18", ""}));
    EXPECT_EQ(zeilen(ArchivTabellenmodell::BildRolle),
              (QStringList{"", "", "DruckMitVersand.png", ""}));
    // The archive menu stands before the last two menus while the page is shown.
    ASSERT_EQ(leiste.actions().size(), 4);
    EXPECT_EQ(leiste.actions().at(1)->menu()->objectName(), QStringLiteral("archivmenue"));
    // Nothing is selected yet, so there is no report to send. Deleting stays available because
    // without a selection it applies to the whole archive.
    EXPECT_FALSE(eintrag("versenden")->isEnabled());
    EXPECT_TRUE(eintrag("loeschen")->isEnabled());

    // The date view: newest first.
    seite->findChild<QCheckBox*>("sortierungChronologisch")->click();
    // This view has no customer rows, and title and subtitle swap roles: the number comes first,
    // file name and customer below. Both reports have the same day, so the later one, "_2" with
    // number 18, leads.
    EXPECT_EQ(zeilen(), (QStringList{"18", "17"}));
    EXPECT_EQ(zeilen(ArchivTabellenmodell::UntertitelRolle),
              (QStringList{"05.03.26_2/Kunde", "05.03.26/Kunde"}));
    // Leaving the page stores the chosen sorting in the data model and takes the archive menu out
    // of the bar, hence three menus instead of four.
    seite->uebernehmen();
    EXPECT_TRUE(m->archivsortierungChronologisch());
    EXPECT_EQ(leiste.actions().size(), 3);

    // Shown again over the unchanged archive: nothing is rebuilt.
    const int aufbau = seite->aufbauzaehler();
    seite->aktualisieren();
    EXPECT_EQ(seite->aufbauzaehler(), aufbau);
    EXPECT_EQ(zeilen(), (QStringList{"18", "17"}));
    // A report archived meanwhile (by the preview, say) drops the listing: the page is
    // rebuilt when it is shown again.
    seite->uebernehmen();
    archiviere(QStringLiteral("Kunde"), QStringLiteral("07.03.26"), QStringLiteral("19"));
    seite->aktualisieren();
    EXPECT_EQ(seite->aufbauzaehler(), aufbau + 1);
    EXPECT_EQ(zeilen(), (QStringList{"19", "18", "17"}));
}

TEST_F(ArchivControllerTest, AuswahlZeigtPdfUndSucheLaeuftImHintergrund) {
    const QString a = archiviere(QStringLiteral("Müller GmbH"), QStringLiteral("05.03.26"),
                                 QStringLiteral("1"), QStringLiteral("Hafen"));
    archiviere(QStringLiteral("Schmidt"), QStringLiteral("06.03.26"), QStringLiteral("2"),
               QStringLiteral("Hafen"));
    seite->aktualisieren();
    // Row 0 is the customer "Müller GmbH", row 1 the report below it.
    tabelle()->selectRow(1);
    EXPECT_EQ(seite->anzeigekontextDateiname(), a);
    EXPECT_EQ(seite->dokument()->status(), QPdfDocument::Status::Ready);
    EXPECT_TRUE(eintrag("versenden")->isEnabled());
    // A group row changes nothing.
    tabelle()->selectRow(0);
    EXPECT_EQ(seite->anzeigekontextDateiname(), a);

    // Lower-case words: one capitalised in the address, one in the date; one word only: none.
    auto* feld = seite->findChild<QLineEdit*>("suche");
    feld->setText(QStringLiteral("müller 05.03"));
    tabelle()->setFocus();
    tabelle()->selectRow(1);
    QTest::keyClick(feld, Qt::Key_Return);
    ASSERT_TRUE(seite->sucheLaeuft());
    // Nothing is deleted or dropped while it runs.
    tabelle()->setFocus();
    EXPECT_FALSE(seite->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    EXPECT_FALSE(seite->findChild<QMenu*>("archivmenue")->isEnabled());
    EXPECT_FALSE(seite->performDrop(berichtXml("X", "9", "01.01.26"), pdf, std::nullopt));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !seite->sucheLaeuft(); }, 30000));
    EXPECT_EQ(zeilen(), (QStringList{"Müller GmbH", "05.03.26"}));
    suchenUndWarten(QStringLiteral("müller 06.03"));
    // Every word must match the same report: "müller" fits only the first and "06.03" only the
    // second, so nothing is left, not even a customer row.
    EXPECT_TRUE(zeilen().isEmpty());
    suchenUndWarten(QStringLiteral("   "));
    // Blanks hold no search word, so the full list comes back: two customers with one report each
    // make four rows.
    EXPECT_EQ(zeilen().size(), 4);
    feld->clear();  // the empty text ends the search
    // No Return key was sent after clearing; the change of the text alone has to end the search.
    EXPECT_FALSE(seite->liste().sucheAktiv());
}

TEST_F(ArchivControllerTest, VerlassenUnterbrichtDieSucheUndZurueckkehrenSetztSieFort) {
    archiviere(QStringLiteral("Müller GmbH"), QStringLiteral("05.03.26"), QStringLiteral("1"));
    archiviere(QStringLiteral("Schmidt"), QStringLiteral("06.03.26"), QStringLiteral("2"));
    seite->aktualisieren();
    auto* feld = seite->findChild<QLineEdit*>("suche");
    feld->setText(QStringLiteral("müller"));
    QTest::keyClick(feld, Qt::Key_Return);
    ASSERT_TRUE(seite->sucheLaeuft());

    // The page is left while the search runs, and shown again: the search field still shows
    // the text, so the list shows its hits, not the whole archive.
    seite->uebernehmen();
    // Leaving stops the search at once: the page reports it as ended without any waiting in
    // between. The wait after aktualisieren() is thus for a newly started search over the same
    // text.
    EXPECT_FALSE(seite->sucheLaeuft());
    seite->aktualisieren();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !seite->sucheLaeuft(); }, 30000));
    EXPECT_EQ(feld->text(), QStringLiteral("müller"));
    EXPECT_TRUE(seite->liste().sucheAktiv());
    EXPECT_EQ(zeilen(), (QStringList{"Müller GmbH", "05.03.26"}));

    // A search that ended before the page was left is not run again.
    seite->uebernehmen();
    seite->aktualisieren();
    EXPECT_FALSE(seite->sucheLaeuft());
}

TEST_F(ArchivControllerTest, LoeschenEinzelnUndOrdnerweise) {
    const QString a =
        archiviere(QStringLiteral("Alpha"), QStringLiteral("05.03.26"), QStringLiteral("1"));
    archiviere(QStringLiteral("Beta"), QStringLiteral("06.03.26"), QStringLiteral("2"));
    archiviere(QStringLiteral("Beta"), QStringLiteral("07.03.26"), QStringLiteral("3"));
    seite->aktualisieren();
    seite->show();
    seite->activateWindow();
    // The page has to be a real, active window here: Delete acts only when the table has the
    // focus, and Qt gives a widget the focus only inside the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(seite.get()));
    seite->findChild<QLineEdit*>("suche")->setFocus();
    // Not focused: Delete does nothing.
    tabelle()->selectRow(1);
    seite->loeschen();
    // Still all five rows: Alpha with one report and Beta with two.
    EXPECT_EQ(zeilen().size(), 5);

    // The shown report, the last of its folder: PDF view empty, items off, folder gone.
    tabelle()->setFocus();
    ASSERT_TRUE(seite->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    EXPECT_EQ(seite->anzeigekontextDateiname(), a);
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    // A single report is deleted without a question; only customer rows and the whole archive ask.
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_FALSE(seite->anzeigekontextDateiname());
    EXPECT_NE(seite->dokument()->status(), QPdfDocument::Status::Ready);
    EXPECT_FALSE(eintrag("drucken")->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(archiv->getPfad(QStringLiteral("Alpha"))));
    EXPECT_EQ(zeilen(), (QStringList{"Beta", "06.03.26", "07.03.26"}));

    // A group row asks first.
    tabelle()->selectRow(0);
    // Answer 1 declines, so Beta and its two reports stay. The customer row remains selected,
    // which is why the second call, answered with 0, concerns the same folder.
    antworten = {1};
    seite->loeschen();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).nachricht, QStringLiteral("Archivinhalt löschen"));
    EXPECT_EQ(alarme.at(0).text,
              QStringLiteral("Soll das Archivverzeichnis 'Beta' gelöscht werden?"));
    EXPECT_EQ(zeilen().size(), 3);
    antworten = {0};
    seite->loeschen();
    EXPECT_TRUE(zeilen().isEmpty());
}

TEST_F(ArchivControllerTest, LeeresAuftraggeberverzeichnisLoeschen) {
    archiviere(QStringLiteral("Alpha"), QStringLiteral("05.03.26"), QStringLiteral("1"));
    QDir().mkpath(archiv->getPfad(QStringLiteral("Leer")));
    QDir().mkpath(archiv->getPfad(QStringLiteral("Fremd")));
    schreibe(archiv->getPfad(QStringLiteral("Fremd")) + QStringLiteral("/notiz.txt"), "x");
    seite->aktualisieren();
    seite->show();
    seite->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(seite.get()));
    // Customers are listed by name, so Fremd is row 2 and Leer row 3. Leer is deleted first:
    // removing the last row leaves the index of Fremd valid for the second half.
    ASSERT_EQ(zeilen(), (QStringList{"Alpha", "05.03.26", "Fremd", "Leer"}));
    tabelle()->setFocus();

    // "Ja" to deleting a folder that holds no report removes the folder and its group row.
    tabelle()->selectRow(3);
    antworten = {0};
    seite->loeschen();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).text,
              QStringLiteral("Soll das Archivverzeichnis 'Leer' gelöscht werden?"));
    EXPECT_FALSE(QFileInfo::exists(archiv->getPfad(QStringLiteral("Leer"))));
    EXPECT_EQ(zeilen(), (QStringList{"Alpha", "05.03.26", "Fremd"}));

    // A folder that holds files of others stays, and the user is told.
    alarme.clear();
    tabelle()->selectRow(2);
    antworten = {0};
    seite->loeschen();
    // Two messages this time: the question, answered with "Ja", and then the failure. The foreign
    // file keeps the folder from being removed, so its row has to stay too.
    ASSERT_EQ(alarme.size(), 2);
    EXPECT_TRUE(alarme.at(1).text.startsWith(QStringLiteral("Beim Löschen des Archivinhalts")));
    EXPECT_TRUE(QFileInfo::exists(archiv->getPfad(QStringLiteral("Fremd")) + "/notiz.txt"));
    EXPECT_EQ(zeilen(), (QStringList{"Alpha", "05.03.26", "Fremd"}));
}

TEST_F(ArchivControllerTest, GanzesArchivLoeschen) {
    archiviere(QStringLiteral("Alpha"), QStringLiteral("05.03.26"), QStringLiteral("1"));
    QTemporaryDir draussen;
    schreibe(draussen.filePath(QStringLiteral("bleibt.txt")), "x");
    // A link inside the archive that points to a folder outside it. Deleting must remove the link
    // itself and not follow it, or bleibt.txt would be lost.
    ASSERT_TRUE(QFile::link(draussen.path(), archiv->getPfad() + QStringLiteral("/Verweis")));
    // The archive folder itself outlives the deletion with unchanged permissions; they are noted
    // now for the comparison afterwards.
    const auto rechte = QFileInfo(archiv->getPfad()).permissions();
    seite->aktualisieren();
    antworten = {1};
    // No row is selected, so the menu item means the whole archive. The first answer declines and
    // Alpha must still be there; the second confirms.
    eintrag("loeschen")->trigger();
    EXPECT_EQ(alarme.last().text,
              QStringLiteral("Soll des gesamte Archiv unwiderruflich gelöscht werden?"));
    EXPECT_TRUE(QFileInfo::exists(archiv->getPfad(QStringLiteral("Alpha"))));
    antworten = {0};
    eintrag("loeschen")->trigger();
    EXPECT_EQ(alarme.size(), 2);  // no failure
    EXPECT_TRUE(
        QDir(archiv->getPfad()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(QFileInfo(archiv->getPfad()).permissions(), rechte);
    EXPECT_TRUE(QFileInfo::exists(draussen.filePath(QStringLiteral("bleibt.txt"))));
    EXPECT_TRUE(zeilen().isEmpty());
}

TEST_F(ArchivControllerTest, AblegenGezogenerDateien) {
    seite->aktualisieren();
    // Both values need trimming before they can name files. Of the address only the first line
    // counts, and its slash becomes a hyphen: "A-B GmbH". The date is cut at the comma, giving
    // "14.12.26". The XML itself must still be stored byte for byte.
    const QByteArray xml = berichtXml(QStringLiteral("A/B GmbH\nWeg 1"), QStringLiteral("77"),
                                      QStringLiteral("14.12.26, 07:05"));
    ASSERT_TRUE(seite->performDrop(xml, pdf, QByteArray("a,b\n")));
    const QString ordner = archiv->getPfad(QStringLiteral("A-B GmbH"));
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/14.12.26.NV.pdf")));
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/14.12.26.csv")));
    QFile x(ordner + QStringLiteral("/14.12.26.xml"));
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_EQ(x.readAll(), xml);
    EXPECT_EQ(seite->anzeigekontextDateiname(), QStringLiteral("14.12.26.NV.pdf"));
    EXPECT_EQ(seite->anzeigekontextAuftraggeber(), QStringLiteral("A-B GmbH"));
    // Row 0 is the new customer; the report just dropped is selected below it in row 1.
    EXPECT_EQ(tabelle()->selectionModel()->selectedRows().first().row(), 1);

    // No report: failure, no message.
    EXPECT_FALSE(seite->performDrop("<kein/>", pdf, std::nullopt));
    // The failure is told only by the return value, so a caller that wants a message has to raise
    // it itself.
    EXPECT_TRUE(alarme.isEmpty());
}

TEST_F(ArchivControllerTest, WeiterbearbeitenInAndererKonfiguration) {
    auto ziel = Applikationskonfiguration::init();
    ziel->setName(QStringLiteral("Ziel"));
    ziel->setApplikationsname(QStringLiteral("Velmora"));
    Datenmodell::datenmodell().applikationen().append(ziel);
    // With this setting off, the reopened report gets a new number in the target instead of 4711,
    // and no question is asked.
    ziel->datenmodell()->setBerichtnummerUebernehmenBeiImport(false);
    const QString name =
        archiviere(QStringLiteral("Kunde"), QStringLiteral("05.03.26"), QStringLiteral("4711"));
    // The archived XML as it was before reopening. Reopening works on a copy in the other
    // configuration, so the file must read the same afterwards.
    const QByteArray vorher = [&] {
        QFile f(archiv->getPfad(QStringLiteral("Kunde")) + "/" + Archiv::getXMLName(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    seite->aktualisieren();
    auto* untermenue = seite->findChild<QMenu*>("weiterbearbeiten");
    ASSERT_EQ(untermenue->actions().size(), 2);
    // Two configurations are registered, with Ziel second; the submenu shows it at index 1.
    EXPECT_EQ(untermenue->actions().at(1)->text(), QStringLiteral("Ziel"));
    tabelle()->selectRow(1);
    const int offen = int(ziel->datenmodell()->stundenberichte()->size());
    untermenue->actions().at(1)->trigger();
    EXPECT_TRUE(alarme.isEmpty());
    ASSERT_EQ(ziel->datenmodell()->stundenberichte()->size(), offen + 1);
    const auto b = ziel->datenmodell()->aktuellerBericht();
    ASSERT_TRUE(b);
    EXPECT_NE(b->berichtNrAktuell(), QStringLiteral("4711"));
    EXPECT_FALSE(b->arbeitsauftrag());
    // The report lands in Ziel, but the user stays in the configuration whose archive is open.
    EXPECT_EQ(Datenmodell::datenmodell().aktiveApplikation(), k);
    QFile f(archiv->getPfad(QStringLiteral("Kunde")) + "/" + Archiv::getXMLName(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vorher);
    f.close();

    // XML that holds no report.
    schreibe(f.fileName(), "<?xml version=\"1.0\"?><etwas/>");
    untermenue->actions().at(1)->trigger();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).nachricht, QStringLiteral("Fehler beim Import"));
    EXPECT_TRUE(alarme.at(0).text.startsWith(
        QStringLiteral("Beim Import des Berichts ist bei der XML-Verarbeitung ein Fehler "
                       "aufgetreten:\n")));
}

TEST_F(ArchivControllerTest, ZweimalWeiterbearbeitenMitNummerWarntVorDoppelterNummer) {
    auto ziel = Applikationskonfiguration::init();
    ziel->setName(QStringLiteral("Ziel"));
    ziel->setApplikationsname(QStringLiteral("Velmora"));
    Datenmodell::datenmodell().applikationen().append(ziel);
    // With this setting on, the user is asked whether to keep the number. The answer queue is
    // empty, so the question gets 0, "Ja".
    ziel->datenmodell()->setBerichtnummerUebernehmenBeiImport(true);
    archiviere(QStringLiteral("Kunde"), QStringLiteral("05.03.26"), QStringLiteral("4711"));
    seite->aktualisieren();
    auto* untermenue = seite->findChild<QMenu*>("weiterbearbeiten");
    tabelle()->selectRow(1);

    // "Ja" keeps the number: the first time it is free.
    untermenue->actions().at(1)->trigger();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).nachricht, QStringLiteral("Berichtnummer übernehmen"));
    ASSERT_TRUE(ziel->datenmodell()->aktuellerBericht());
    EXPECT_EQ(ziel->datenmodell()->aktuellerBericht()->berichtNrAktuell(), QStringLiteral("4711"));

    // Reopened again with its number: two open reports would overwrite each other's files,
    // so the user is told, as after an import into the editor.
    alarme.clear();
    untermenue->actions().at(1)->trigger();
    // The question about keeping the number comes again and is followed by the warning, because
    // 4711 is now in use in Ziel.
    ASSERT_EQ(alarme.size(), 2);
    EXPECT_EQ(alarme.at(1).nachricht, QStringLiteral("Berichtnummer bereits vergeben"));
    EXPECT_TRUE(alarme.at(1).text.contains(QStringLiteral("„4711“")));
}

TEST_F(ArchivControllerTest, ErneutVersendenNurAnInterneAdressen) {
    m->setAuftragnehmerMailIntern(QStringLiteral("buero@velmora.example, chef@velmora.example"));
    m->setVersandXML(true);
    m->setVersandCSV(true);  // no CSV archived: not attached
    const QString name =
        archiviere(QStringLiteral("Kunde"), QStringLiteral("05.03.26"), QStringLiteral("17"));
    // Internal sending renames ".NV.pdf" to ".int.pdf", the name the print call then has to use.
    // The first report ends up sent internally and printed, the second only sent internally.
    ASSERT_TRUE(archiv->versendungStundenzettelIntern(name, QStringLiteral("Kunde")));
    ASSERT_TRUE(
        archiv->druckStundenzettel(QStringLiteral("05.03.26.int.pdf"), QStringLiteral("Kunde")));
    archiviere(QStringLiteral("Kunde"), QStringLiteral("06.03.26"), QStringLiteral("18"));
    ASSERT_TRUE(archiv->versendungStundenzettelIntern(QStringLiteral("06.03.26.NV.pdf"),
                                                      QStringLiteral("Kunde")));
    seite->aktualisieren();
    ASSERT_EQ(zeilen(), (QStringList{"Kunde", "05.03.26", "06.03.26"}));

    {
        // The mail program fails: nothing is renamed.
        Mailattrappe fehler(3);
        tabelle()->selectRow(2);
        eintrag("versenden")->trigger();
        EXPECT_EQ(fehler.aufrufe().size(), 1);
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(seite->anzeigekontextDateiname(), QStringLiteral("06.03.26.int.pdf"));
        EXPECT_TRUE(
            QFileInfo::exists(archiv->getPfad(QStringLiteral("Kunde")) + "/06.03.26.int.pdf"));
    }
    Mailattrappe mail;
    eintrag("versenden")->trigger();
    // A successful sending turns ".int.pdf" into ".pdf".
    EXPECT_EQ(seite->anzeigekontextDateiname(), QStringLiteral("06.03.26.pdf"));
    EXPECT_EQ(zeilen(ArchivTabellenmodell::BildRolle).at(2), QStringLiteral("Versand.png"));
    const QStringList argumente = mail.letzterAufruf();
    ASSERT_FALSE(argumente.isEmpty());
    EXPECT_TRUE(argumente.last().startsWith(QStringLiteral("mailto:buero@velmora.example")));
    EXPECT_TRUE(Mailattrappe::werte(argumente, QStringLiteral("--cc")).isEmpty());
    EXPECT_TRUE(Mailattrappe::werte(argumente, QStringLiteral("--bcc")).isEmpty());
    const QStringList anhaenge = Mailattrappe::werte(argumente, QStringLiteral("--attach"));
    // The PDF and the XML; the CSV is switched on too but was never archived, so it adds nothing.
    // The PDF copy keeps the name from before the sending, with ".int", although the archived file
    // has been renamed since.
    ASSERT_EQ(anhaenge.size(), 2);
    EXPECT_TRUE(anhaenge.at(0).endsWith(QStringLiteral("_06.03.26.int.pdf")));
    EXPECT_TRUE(anhaenge.at(1).endsWith(QStringLiteral("_06.03.26.xml")));
    EXPECT_TRUE(anhaenge.at(0).contains(QStringLiteral("/Anhang/")));

    // Sent internally and printed becomes sent by mail and printed.
    tabelle()->selectRow(1);
    eintrag("versenden")->trigger();
    // Here the printed mark has to survive the change: the internal mark goes, the "D" stays.
    EXPECT_EQ(seite->anzeigekontextDateiname(), QStringLiteral("05.03.26.D.pdf"));
    EXPECT_EQ(zeilen(ArchivTabellenmodell::BildRolle).at(1), QStringLiteral("DruckMitVersand.png"));
    // The attachment folder holds only this message's copies.
    EXPECT_EQ(
        QDir(
            QFileInfo(Mailattrappe::werte(mail.letzterAufruf(), QStringLiteral("--attach")).first())
                .path())
            .entryList(QDir::Files)
            .size(),
        2);
}

// Attachment names made from the archived report's values (line breaks in its number, a name
// too long for a file) become safe file names, so every copy is attached.
TEST_F(ArchivControllerTest, ErneutVersendenMitUnsicheremAnhangnamen) {
    m->setAuftragnehmerMailIntern(QStringLiteral("buero@velmora.example"));
    m->setVersandXML(true);
    QString kunde = QStringLiteral("Kunde");
    const auto name = archiv->neuerStundenzettel(kunde, QStringLiteral("07.03.26"));
    ASSERT_TRUE(name);
    schreibe(archiv->getPfad(kunde) + "/" + *name, pdf);
    // The number is given as character references for carriage return and line feed. They become a
    // real line break only when the XML is parsed, so the file on disk looks harmless while the
    // value read from it does not fit a file name.
    schreibe(archiv->getPfad(kunde) + "/" + Archiv::getXMLName(*name),
             berichtXml(kunde, QStringLiteral("1&#13;&#10;2"), QStringLiteral("07.03.26, 08:00")));
    // The second template is 300 characters long, beyond the 255 bytes that common Linux file
    // systems allow for a name.
    for (const QString& vorlage : {QStringLiteral("%R"), QString(300, u'x')}) {
        m->setNachrichtenanhangMail(vorlage);
        // The sending in the first pass renames the archived file, so the list is refreshed and
        // the row selected again before the second.
        seite->aktualisieren();
        tabelle()->selectRow(1);
        Mailattrappe mail;
        eintrag("versenden")->trigger();
        const QStringList anhaenge =
            Mailattrappe::werte(mail.letzterAufruf(), QStringLiteral("--attach"));
        ASSERT_EQ(anhaenge.size(), 2) << vorlage.toStdString();
        for (const QString& anhang : anhaenge) {
            EXPECT_TRUE(QFileInfo(anhang).isFile()) << anhang.toStdString();
            EXPECT_FALSE(anhang.contains(u'\n') || anhang.contains(u'\r')) << anhang.toStdString();
        }
    }
}

TEST_F(ArchivControllerTest, DruckenBenenntNurNachErfolgUm) {
    archiviere(QStringLiteral("Kunde"), QStringLiteral("05.03.26"), QStringLiteral("17"));
    seite->aktualisieren();
    tabelle()->selectRow(1);
    ASSERT_EQ(seite->dokument()->status(), QPdfDocument::Status::Ready);
    // Returning false stands for a cancelled print dialog: nothing is printed and the name must
    // keep its ".NV".
    Druckeinstellungen::setDialogbeantworter([](QPrinter&) { return false; });
    eintrag("drucken")->trigger();
    EXPECT_EQ(seite->anzeigekontextDateiname(), QStringLiteral("05.03.26.NV.pdf"));

    QTemporaryDir druck;
    Druckeinstellungen::setDialogbeantworter([&](QPrinter& drucker) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(druck.filePath(QStringLiteral("druck.pdf")));
        return true;
    });
    eintrag("drucken")->trigger();
    // The answer function refers to the local folder and is held statically, so it is cleared
    // before that folder goes out of scope.
    Druckeinstellungen::setDialogbeantworter(nullptr);
    EXPECT_TRUE(QFileInfo(druck.filePath(QStringLiteral("druck.pdf"))).size() > 0);
    // Printed but never sent: "NV" stays and "-D" is added, shown by the picture for a print
    // without sending.
    EXPECT_EQ(seite->anzeigekontextDateiname(), QStringLiteral("05.03.26.NV-D.pdf"));
    EXPECT_EQ(zeilen(ArchivTabellenmodell::BildRolle).at(1),
              QStringLiteral("DruckOhneVersand.png"));
    EXPECT_TRUE(QFileInfo::exists(archiv->getPfad(QStringLiteral("Kunde")) + "/05.03.26.NV-D.pdf"));
}

// "Drucken…", then "In PDF-Datei drucken" in the real print dialog, after a report was printed:
// the archived page is printed whole, fitted to the paper, as a picture at the rendering's
// resolution (a picture drawn in the wrong units would cover the page many times over, at a few
// dots per inch).
TEST_F(ArchivControllerTest, DruckdialogInPdfDateiZeigtDieGanzeSeite) {
    archiviere(QStringLiteral("Kunde"), QStringLiteral("05.03.26"), QStringLiteral("17"));
    seite->aktualisieren();
    tabelle()->selectRow(1);
    ASSERT_EQ(seite->dokument()->status(), QPdfDocument::Status::Ready);
    QTemporaryDir druckordner;
    const QString druck = druckordner.filePath(QStringLiteral("archivdruck.pdf"));
    // A report printed before in this run, as the preview prints it (its drawing leaves its fit
    // to the page in the printer), on the printer at the resolution a real system's dialog
    // gives it (high resolution: 1200 dpi).
    const int aufloesungVorher = Druckeinstellungen::drucker().resolution();
    // The printer is shared by the whole test program. The guard restores its resolution even when
    // an ASSERT leaves the test early.
    const auto zurueck = qScopeGuard(
        [aufloesungVorher] { Druckeinstellungen::drucker().setResolution(aufloesungVorher); });
    Druckeinstellungen::drucker().setResolution(1200);
    {
        Zeichenprotokoll bericht({595, 842});
        bericht.seiteBeginnen();
        bericht.rechteck({40, 80, 200, 40}, 1, Qt::black);
        Druckeinstellungen::setDialogbeantworter([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(druckordner.filePath(QStringLiteral("bericht.pdf")));
            return true;
        });
        ASSERT_TRUE(PDFDruck::drucken(nullptr, bericht, {595, 842}));
    }
    // With the answer function still set, the real dialog would not open. The dialog driver has to
    // exist before the trigger, which returns only once the dialog is done.
    Druckeinstellungen::setDialogbeantworter(nullptr);
    // The dialog as the user fills it: the PDF printer, the file name typed, "Drucken".
    Druckdialogfuehrer dialog(druck);
    eintrag("drucken")->trigger();
    ASSERT_TRUE(dialog.gesehen().contains(QLatin1String("PDF"))) << dialog.gesehen().toStdString();

    const QByteArray gedruckt = PdfWerkzeuge::lesen(druck);
    ASSERT_EQ(PdfWerkzeuge::seiten(gedruckt), 1) << PdfWerkzeuge::info(gedruckt).toStdString();
    EXPECT_EQ(PdfWerkzeuge::seitengroesse(gedruckt), QStringLiteral("595 x 842 pts (A4)"));
    // One picture, the page at about the rendering's resolution: it covers the paper.
    QStringList bilder;
    // Column 2 of each line holds the kind of entry. Comparing it with "image" drops the heading
    // and entries of other kinds, such as masks, which would spoil the count of one.
    for (const QString& zeile : PdfWerkzeuge::bilder(gedruckt))
        if (zeile.simplified().section(u' ', 2, 2) == QLatin1String("image")) bilder.append(zeile);
    ASSERT_EQ(bilder.size(), 1) << PdfWerkzeuge::bilder(gedruckt).join(u'\n').toStdString();
    const QStringList spalten = bilder.first().simplified().split(u' ');
    // Columns 3, 12 and 13 are read next: the width in pixels and the two resolutions.
    ASSERT_GE(spalten.size(), 14);
    const int breite = spalten.at(3).toInt();
    const int xppi = spalten.at(12).toInt();
    const int yppi = spalten.at(13).toInt();
    EXPECT_NEAR(xppi, 300, 10) << bilder.first().toStdString();
    EXPECT_NEAR(yppi, 300, 10) << bilder.first().toStdString();
    // The page is 595 points wide at 72 points per inch; at 300 dots per inch that is 595 * 300 /
    // 72 = 2479 pixels in integer arithmetic.
    EXPECT_NEAR(breite, 595 * 300 / 72, 10);
    EXPECT_EQ(seite->anzeigekontextDateiname(), QStringLiteral("05.03.26.NV-D.pdf"));
    EXPECT_TRUE(alarme.isEmpty());
}

TEST_F(ArchivControllerTest, RouteZeigtDieEchteSeite) {
    // The register of pages is static. It is emptied before the real pages are entered and again
    // at the end, so other tests do not inherit them.
    Applikationsansicht::registerLeeren();
    seitenRegistrieren();
    Applikationsansicht ansicht;
    // The leading blanks belong to the route and must not be trimmed from the test.
    ansicht.navigation(QStringLiteral("   Archiv"));
    EXPECT_TRUE(qobject_cast<ArchivController*>(ansicht.aktiveDetailansicht()));
    EXPECT_EQ(ansicht.archivController(), ansicht.aktiveDetailansicht());
    ansicht.navigation(QStringLiteral("Bearbeiten"));
    Applikationsansicht::registerLeeren();
}

}  // namespace
