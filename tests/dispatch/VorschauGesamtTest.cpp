/*
 * Drives the program end to end through its own widgets and then checks what it leaves in the mail
 * call, the archive folder and the data model. Dialogs opened during the run block the code that
 * triggers them, so each step inside one is registered with beiModal before the action is
 * triggered, and answers to questions are put into antworten beforehand. A flag set at the end of
 * each step shows that the step really ran. The report stays the same object from opening to
 * sending, so values entered early turn up in the checks at the end.
 */
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "VorschauTestHilfe.h"
#include "app/AppDelegate.h"
#include "app/Applikationsansicht.h"
#include "app/Hauptansicht.h"
#include "app/Seiten.h"
#include "editor/Datumauswahl.h"
#include "editor/Erfassungsfenster.h"
#include "editor/MaterialerfassungController.h"
#include "editor/ZeiterfassungController.h"
#include "exchange/Archiv.h"
#include "platform/widgets/Popover.h"
#include "support/Tastatur.h"

namespace {

// Runs the step once the modal window of the class is shown (the program runs it with exec()).
template <class Fenster>
void beiModal(std::function<void(Fenster&)> schritt) {
    // exec() blocks the caller but runs its own event loop, and this timer keeps firing in it. So
    // beiModal has to be called before the action that opens the window; called afterwards, it
    // would only start once the window had closed.
    auto* uhr = new QTimer;
    uhr->setInterval(20);
    QObject::connect(uhr, &QTimer::timeout, [uhr, schritt] {
        auto* f = qobject_cast<Fenster*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible()) return;
        // The timer is stopped before the step runs, because steps process events themselves and a
        // further tick would start the same step again inside the first. It is freed with
        // deleteLater since this code is running from its own signal.
        uhr->stop();
        uhr->deleteLater();
        schritt(*f);
    });
    uhr->start();
}

void tippen(QWidget* feld, const QString& text) {
    // ASSERT_NE leaves only this function: a missing field is recorded as a failure, but the
    // calling step carries on.
    ASSERT_NE(feld, nullptr);
    feld->setFocus(Qt::TabFocusReason);
    // In a line edit the typed text replaces what is there; in other widgets, such as the plain
    // text edit for the article, it goes in at the cursor.
    if (auto* z = qobject_cast<QLineEdit*>(feld)) z->selectAll();
    Tastatur::tippen(feld, text);
}

// The values come back in later checks: the first address line is the expected addressee and the
// name of the archive folder, and the mail address is the expected --cc. It has no time lines and
// an empty material element, so the counts of 1 come from the typed lines alone. The text starts
// right after the opening bracket because an XML declaration must be the very first thing in a
// document.
const char* const KTabletbericht = R"(<?xml version="1.0" encoding="UTF-8"?>
<stundenbericht>
  <applikation>de.velmora.Velmora</applikation>
  <rechnungsadresse>Bauherr GmbH
Am Markt 3
68159 Mannheim</rechnungsadresse>
  <rechnungsadresseMail>kunde@bauherr.de</rechnungsadresseMail>
  <ausfuehrungsort>Neubau Nord</ausfuehrungsort>
  <berichtNr>T-17</berichtNr>
  <berichtNrOrig>17</berichtNrOrig>
  <arbeiten>Leitung verlegt</arbeiten>
  <material/>
  <datum>14.12.26, 07:05</datum>
  <steuersatz>19</steuersatz>
  <arbeitsauftrag>0</arbeitsauftrag>
</stundenbericht>
)";

}  // namespace

// The way a user takes: a report from the tablet is opened, corrected in the editor, previewed,
// signed on both pads and sent; the mail program gets the files, the archive keeps them.
TEST_F(VorschauTest, VomTabletberichtBisZurMail) {
    Datenmodell& dm = Datenmodell::datenmodell();
    // The data model is shared beyond this test, so the active application is unset before the
    // list is emptied and the stored ones are deleted.
    dm.setAktiveApplikation(nullptr);
    dm.applikationen().clear();
    QDir(dm.pfad() + "/applikationen").removeRecursively();
    QTemporaryDir wurzel;
    const QString konfordner = wurzel.filePath("Betrieb");
    QDir().mkpath(konfordner);
    {
        // These settings reach the run only by way of the disk: this object is dropped at the end
        // of the block, and k below gets just the names and the same folder. The --bcc address
        // checked later therefore shows that they were loaded from there.
        auto vorher = Applikationskonfiguration::init();
        vorher->setName("Betrieb");
        vorher->setApplikationsname("Velmora");
        vorher->setPfad(konfordner);
        auto& e = *vorher->datenmodell();
        e.setAuftragnehmerMailIntern("buero@firma.de");
        e.setAuftragnehmerMailBcc("ablage@firma.de");
        e.setMailEmpfaenger(7);
        e.setVersandXML(true);
        e.setVersandCSV(true);
        e.setUnterschriftAktiv(true);
        e.setUnterschrift2aktiv(true);
        ASSERT_TRUE(e.speichern(true));
    }
    auto k = Applikationskonfiguration::init();
    k->setName("Betrieb");
    k->setApplikationsname("Velmora");
    k->setPfad(konfordner);
    dm.applikationen().append(k);
    dm.setAktiveApplikation(k);
    const QString xml = wurzel.filePath("T-17.xml");
    {
        // The inner block closes the file, so its content is completely written before the program
        // opens it.
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(KTabletbericht);
    }
    Mailattrappe mail;
    Applikationsansicht::registerLeeren();
    Erfassungsfenster::leeren();
    seitenRegistrieren();

    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    // Loading goes on after the start call has returned; the view is fetched only when nothing is
    // pending, with 30 seconds as the limit.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !delegate.hauptansicht()->ladenAusstehend(); }, 30000));
    QApplication::processEvents();
    Applikationsansicht* ansicht = delegate.hauptansicht()->aktiveApplikationsansicht();
    ASSERT_NE(ansicht, nullptr);

    // The open-file request: the report becomes current and shows in the editor.
    ASSERT_TRUE(delegate.applicationOpenFile(xml));
    QWidget* editor = ansicht->bearbeitenController();
    ASSERT_EQ(ansicht->aktiveDetailansicht(), editor);
    const auto modell = k->datenmodell();
    ASSERT_EQ(modell->aktuellerBericht()->getAdressat(), QStringLiteral("Bauherr GmbH"));

    // One time line typed into its window.
    bool zeitGetan = false;
    beiModal<ZeiterfassungController>([&zeitGetan](ZeiterfassungController& f) {
        tippen(f.findChild<QLineEdit*>("name"), QStringLiteral("Petra Monteurin"));
        auto* arbeitszeit = f.findChild<QLineEdit*>("arbeitszeit");
        // Keyboard focus takes effect only in the active window. An open date popover is then
        // closed with Escape, so that the keys that follow go to the working time field.
        QApplication::setActiveWindow(&f);
        arbeitszeit->setFocus();
        QApplication::processEvents();
        if (f.datumauswahl()) QTest::keyClick(f.datumauswahl()->popover(), Qt::Key_Escape);
        QApplication::processEvents();
        arbeitszeit->selectAll();
        Tastatur::tippen(arbeitszeit, QStringLiteral("3h"));
        // Tab leaves the field, which finishes the editing of "3h" before the button is clicked.
        QTest::keyClick(arbeitszeit, Qt::Key_Tab);
        QTest::mouseClick(f.findChild<QPushButton*>("fertig"), Qt::LeftButton);
        zeitGetan = true;
    });
    antworten = {0, 0};  // "Erfassung fortsetzen?": "Fertig"
    editor->findChild<QAction*>("aktionZeiterfassungNeu")->trigger();
    ASSERT_TRUE(zeitGetan);
    ASSERT_EQ(modell->aktuellerBericht()->taetigkeiten()->size(), 1);

    // One material line typed into its window.
    bool materialGetan = false;
    beiModal<MaterialerfassungController>([&materialGetan](MaterialerfassungController& f) {
        tippen(f.findChild<QPlainTextEdit*>("artikelbezeichnung"),
               QStringLiteral("Mantelleitung NYM 3x1,5"));
        tippen(f.findChild<QLineEdit*>("menge"), QStringLiteral("25"));
        QTest::mouseClick(f.findChild<QPushButton*>("fertig"), Qt::LeftButton);
        materialGetan = true;
    });
    antworten = {0, 0};
    editor->findChild<QAction*>("aktionMaterialNeu")->trigger();
    ASSERT_TRUE(materialGetan);
    ASSERT_EQ(modell->aktuellerBericht()->materialien()->size(), 1);

    // Preview, sign on both pads, send.
    const auto gesendet = modell->aktuellerBericht();
    alarme.clear();
    antworten = {0};  // "Ja": a new report
    bool vorschauGetan = false;
    beiModal<VorschauController>([&vorschauGetan](VorschauController& f) {
        fertig(f);
        QTest::mouseClick(f.findChild<QPushButton*>("unterschreiben"), Qt::LeftButton);
        QApplication::processEvents();
        unterschreiben(f.findChild<ScratchPadView*>("unterschrift1"));
        fertig(f);
        unterschreiben(f.findChild<ScratchPadView*>("unterschrift2"));
        fertig(f);
        // Typed after the last fertig(), yet the archived PDF is expected to contain the name:
        // sending has to take it in without a further wait.
        tippen(f.findChild<QLineEdit*>("unterzeichner1"), QStringLiteral("Hans Bauherr"));
        QTest::mouseClick(f.findChild<QPushButton*>("absenden"), Qt::LeftButton);
        vorschauGetan = true;
    });
    editor->findChild<QAction*>("aktionVorschau")->trigger();
    ASSERT_TRUE(vorschauGetan);
    // The report from the tablet joined the open one of the start: the next-report question.
    EXPECT_EQ(nachrichten(), QStringList{"Fortsetzung der Bearbeitung"});

    // The mail program got the three files with the right recipients.
    ASSERT_EQ(mail.aufrufe().size(), 1);
    const QStringList args = mail.letzterAufruf();
    EXPECT_EQ(args.last(), QStringLiteral("mailto:buero@firma.de"));
    EXPECT_EQ(Mailattrappe::werte(args, "--cc"), QStringList{"kunde@bauherr.de"});
    EXPECT_EQ(Mailattrappe::werte(args, "--bcc"), QStringList{"ablage@firma.de"});
    const QStringList anhaenge = Mailattrappe::werte(args, "--attach");
    ASSERT_EQ(anhaenge.size(), 3);
    EXPECT_TRUE(anhaenge[0].endsWith(".NV.pdf"));
    EXPECT_TRUE(anhaenge[1].endsWith(".xml"));
    EXPECT_TRUE(anhaenge[2].endsWith(".csv"));

    // The archive holds them in the sent state.
    const QString kunde = konfordner + "/Archiv/Bauherr GmbH";
    const QStringList dateien = QDir(kunde).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(dateien.size(), 3) << dateien.join(u' ').toStdString();
    // value(0) gives an empty string if there is no PDF, so the checks below fail instead of
    // reading past the list.
    const QString pdfName = dateien.filter(".pdf").value(0);
    const QString basis = Archiv::entferneSuffix(pdfName);
    // Holds only if exactly ".pdf" was taken off the name; the attachment above still ended in
    // ".NV.pdf".
    EXPECT_EQ(pdfName, basis + ".pdf");
    EXPECT_TRUE(Archiv::istVersendet(pdfName));
    EXPECT_TRUE(dateien.contains(basis + ".xml"));
    EXPECT_TRUE(dateien.contains(basis + ".csv"));
    const QByteArray pdf = PdfWerkzeuge::lesen(kunde + "/" + pdfName);
    const QString text = PdfWerkzeuge::text(pdf);
    EXPECT_TRUE(text.contains("Petra Monteurin")) << text.toStdString();
    EXPECT_TRUE(text.contains("Mantelleitung NYM 3x1,5")) << text.toStdString();
    EXPECT_TRUE(text.contains("Hans Bauherr"));
    EXPECT_EQ(bilder(pdf), 2);
    const QByteArray archivXml = PdfWerkzeuge::lesen(kunde + "/" + basis + ".xml");
    EXPECT_TRUE(archivXml.contains("Mantelleitung NYM 3x1,5"));
    // The signatory's name belongs to the PDF alone, while the material line has to be in both
    // files.
    EXPECT_FALSE(archivXml.contains("Hans Bauherr"));

    // The editor shows the next (new, empty) report.
    EXPECT_NE(modell->aktuellerBericht(), gesendet);
    EXPECT_EQ(ansicht->aktiveDetailansicht(), editor);
    EXPECT_EQ(modell->letzteVersendeteBerichtNr(), gesendet->berichtNrAktuell());

    // The program is shut down while its views and application still exist; only then are the
    // registers and the list emptied.
    delegate.applicationWillTerminate();
    Applikationsansicht::registerLeeren();
    Erfassungsfenster::leeren();
    dm.applikationen().clear();
}
