#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "DispatchTestHilfe.h"
#include "app/Seiten.h"
#include "dispatch/DirektversandController.h"
#include "editor/BearbeitenController.h"
#include "exchange/Archiv.h"
#include "platform/Benachrichtigungen.h"
#include "support/Mailattrappe.h"
#include "support/Testzertifikate.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "transfer/Serverschluesselablage.h"
#include "views/Segmentschalter.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

namespace {

// A file that cannot be opened reads as empty, so a caller cannot tell a missing file from an
// empty one by this result alone.
QByteArray BerichtTestLesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Adds the current report and the window helpers to DispatchTest. The server is made only on
// demand, so a test that needs TLS or files already in place fills the member before it calls
// ftpFenster().
class DirektversandTest : public DispatchTest {
  protected:
    // The base must run first, since it creates the model m. The report is both in the open list
    // and current, which is the state a successful send has to change.
    void SetUp() override {
        DispatchTest::SetUp();
        aktuell = bericht("A 12/3");
        // The first address line names the customer's archive folder, on which kundenordner()
        // depends; a test with another first line has to look elsewhere.
        aktuell->setRechnungsadresse("Kunde Nord\nWeg 1");
        m->stundenberichte()->setListe({aktuell});
        m->setAktuellerBericht(aktuell);
        m->setUnterschriftAktiv(true);
        m->setUnterschrift2aktiv(false);
    }
    // The window is shown, so a later isVisible() of false proves that the code under test closed
    // it.
    std::unique_ptr<DirektversandController> fenster() {
        auto f = std::make_unique<DirektversandController>();
        f->show();
        return f;
    }
    // Opens a window with the FTP account of the test server. A server the test has already made
    // is kept, with its files and its TLS mode. With manuell false the folder is still stored,
    // which lets a test prove that it is ignored.
    std::unique_ptr<DirektversandController> ftpFenster(
        const QString& ordner, bool manuell = true,
        const QString& passwd = FTPTestServer::kPasswd) {
        if (!server) server = std::make_unique<FTPTestServer>();
        m->setMitarbeiterFTPversandURL(server->adresse());
        m->setMitarbeiterFTPversandUser(FTPTestServer::kUser);
        m->setMitarbeiterFTPversandPasswd(passwd);
        m->setDirektversandFTPverzeichnisManuell(manuell);
        m->setDirektversandFTPverzeichnis(ordner);
        return fenster();
    }
    // Presses the FTP button and waits until no upload is running. True therefore does not mean
    // success: it also comes back when the upload failed or never began, and false means only that
    // 60 seconds ran out. Callers have to check alerts, server and archive themselves.
    bool senden(DirektversandController& f) {
        f.findChild<QPushButton*>("ftpVersand")->click();
        return QTest::qWaitFor([&f] { return !f.uploadLaeuft(); }, 60000);
    }
    QString kundenordner() const { return m->archiv()->getPfad() + "/Kunde Nord"; }
    // The list is sorted by name, and empty when the folder does not exist. Tests that compare the
    // whole list rely on this order.
    QStringList archivdateien() const {
        return QDir(kundenordner()).entryList(QDir::Files, QDir::Name);
    }
    // The report lies in the archive once, as not yet sent.
    bool unversandtArchiviert() const {
        // Exactly one PDF and one XML are demanded, so a second entry from a repeated attempt or
        // from an earlier round fails too. The size test has to come before at(0).
        const QStringList pdfs = archivdateien().filter(".pdf");
        return pdfs.size() == 1 && !pdfs.at(0).contains(".ftp.") &&
               archivdateien().filter(".xml").size() == 1;
    }
    // The same object lies in the model, so tests compare pointers and may change the report in
    // place. A test that puts a new report here must also put it into the list and make it
    // current.
    Bericht aktuell;
};

// An empty manual folder means the server's root, so the order folder lies directly there. The
// number "A 12/3" becomes "A_12_3": space and slash are both replaced in the file name.
TEST_F(DirektversandTest, OhneOrdnerInDieWurzelDateinameUndInhalt) {
    auto f = ftpFenster("");
    ASSERT_TRUE(senden(*f));
    EXPECT_TRUE(alarme.isEmpty());
    ASSERT_TRUE(server->existiert("ArbeitsauftraegeNeu/A_12_3.xml"));
    QByteArray archiviert;
    QString pdf;
    for (const QString& name : archivdateien()) {
        if (name.endsWith(".xml")) archiviert = BerichtTestLesen(kundenordner() + "/" + name);
        if (name.endsWith(".pdf")) pdf = name;
    }
    // The server must hold the very bytes of the archived XML, not a second version generated for
    // the upload.
    EXPECT_EQ(server->lesen("ArbeitsauftraegeNeu/A_12_3.xml"), archiviert);
    EXPECT_TRUE(pdf.endsWith(".ftp.pdf")) << pdf.toStdString();
    // Success: the report left the open reports, a new one is current, the window closed.
    EXPECT_EQ(m->letzteVersendeteBerichtNr(), "A 12/3");
    EXPECT_FALSE(m->stundenberichte()->contains(aktuell.get()));
    EXPECT_NE(m->aktuellerBericht(), aktuell);
    EXPECT_EQ(m->stundenberichte()->size(), 1);
    EXPECT_FALSE(f->isVisible());
    // The report was not flagged with setArbeitsauftrag(true), so sending it adds nothing to the
    // finished work orders; the next test but one shows the flagged case.
    EXPECT_TRUE(m->arbeitsauftraegeBearbeitet()->isEmpty());
}

// A report without a number is neither archived nor uploaded (it would be ".xml").
TEST_F(DirektversandTest, OhneBerichtsnummerWederArchivNochUpload) {
    aktuell->setBerichtNrAktuell(QString());
    auto f = ftpFenster("");
    // True only because no upload is running; the single alert below is what shows the refusal.
    ASSERT_TRUE(senden(*f));
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).text, FTPServerablage::ohneBerichtsnummer());
    EXPECT_FALSE(server->existiert("ArbeitsauftraegeNeu/.xml"));
    EXPECT_TRUE(archivdateien().isEmpty());
    EXPECT_TRUE(m->stundenberichte()->contains(aktuell.get()));
    EXPECT_TRUE(f->isVisible());
}

// Sends twice to one server: first into "Da", which already has an order folder with a file in it,
// then into "da", which has to be made.
TEST_F(DirektversandTest, VorhandenerUndFehlenderOrdner) {
    aktuell->setArbeitsauftrag(true);
    auto zweiter = bericht("7");
    // The second open report matters: once the first is sent, the answer "Nein" must make this
    // remaining one current instead of creating a new report.
    m->stundenberichte()->setListe({zweiter, aktuell});
    server = std::make_unique<FTPTestServer>();
    ASSERT_TRUE(server->schreiben("Da/ArbeitsauftraegeNeu/alt.xml", "x"));
    auto f = ftpFenster("Da");
    antworten = {1};  // "Nein": no new report
    ASSERT_TRUE(senden(*f));
    EXPECT_TRUE(server->existiert("Da/ArbeitsauftraegeNeu/A_12_3.xml"));
    EXPECT_TRUE(server->existiert("Da/ArbeitsauftraegeNeu/alt.xml"));
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).nachricht, "Fortsetzung der Bearbeitung");
    EXPECT_EQ(m->aktuellerBericht(), zweiter);
    EXPECT_TRUE(m->arbeitsauftraegeBearbeitet()->contains(aktuell.get()));
    // A folder that does not exist (letter case counts) is created with its work-order folder.
    aktuell = bericht("8");
    aktuell->setRechnungsadresse("Kunde Nord");
    m->stundenberichte()->append(aktuell);
    m->setAktuellerBericht(aktuell);
    // The server is kept from the first send, so "da" is created beside the existing "Da".
    auto g = ftpFenster("da");
    antworten = {0};
    ASSERT_TRUE(senden(*g));
    EXPECT_TRUE(server->existiert("da/ArbeitsauftraegeNeu/8.xml"));
    // The folder entered the history, newest first.
    EXPECT_EQ(m->historieDirektversandFTPverzeichnisManuell()->value(0), "da");
    EXPECT_EQ(m->historieDirektversandFTPverzeichnisManuell()->value(1), "Da");
}

// In automatic mode the folder is the configuration's name "A" from DispatchTest::SetUp. The
// manual folder "manuell" is stored as well and must have no effect.
TEST_F(DirektversandTest, AutomatischerOrdnerIstDerKonfigurationsname) {
    // A differing application name proves that the folder comes from the configuration's name and
    // not from this one.
    k->setApplikationsname("Variante");
    auto f = ftpFenster("manuell", false);
    EXPECT_EQ(f->findChild<QLineEdit*>("direktversandFTPverzeichnisAutomatisch")->placeholderText(),
              "A");
    ASSERT_TRUE(senden(*f));
    EXPECT_TRUE(server->existiert("A/ArbeitsauftraegeNeu/A_12_3.xml"));
    EXPECT_FALSE(server->existiert("manuell"));
}

// Archiving comes before the upload, so a refused login must leave an unsent archive entry, an
// open window and a button that works for another try.
TEST_F(DirektversandTest, FalschesKennwortBehaeltDenArchiviertenBericht) {
    auto f = ftpFenster("", true, "falsch");
    ASSERT_TRUE(senden(*f));
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).nachricht, "Direktversand");
    EXPECT_EQ(alarme.at(0).text,
              "Der Direktversand per ftp konnte nicht vollständig durchgeführt werden. Bitte "
              "versuchen Sie den Vorgang zu wiederholen und prüfen Sie ggf. die "
              "ftp-Servereinstellungen.");
    // A failed upload takes nothing away: the archived report stays, not marked as sent.
    EXPECT_TRUE(unversandtArchiviert());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->findChild<QPushButton*>("ftpVersand")->isEnabled());
    EXPECT_EQ(m->aktuellerBericht(), aktuell);
}

// A TLS server whose key changed since the first send: the upload is refused before any
// login, the alert says so with the refusal sentence, and the report stays archived, unsent.
TEST_F(DirektversandTest, GeaenderterServerschluesselNenntDieAblehnung) {
    QTemporaryDir ordner;
    const auto wechsel = Testzertifikate::wechsel(ordner.path());
    ASSERT_TRUE(wechsel);
    server = std::make_unique<FTPTestServer>(FTPTestServer::TLS::TLS13, wechsel->erst.zertifikat,
                                             wechsel->erst.schluessel);
    ASSERT_TRUE(server->laeuft());
    // The identifier is taken before the restart and used again afterwards: the remembered key is
    // looked up under it, and the expected alert names it.
    const QString kennung = Serverschluesselablage::serverKennung(server->url());
    // The program's store is shared by the process's tests: this server's record goes again.
    struct Vergessen {
        QString kennung;
        // A failing ASSERT leaves the test by return; the destructor still runs then, so the
        // record does not reach later tests.
        ~Vergessen() { Serverschluesselablage::standard().klartextErlauben(kennung); }
    } vergessen{kennung};
    {
        // The first contact: the key is remembered.
        FTPClient erster;
        erster.setUser(FTPTestServer::kUser);
        erster.setPasswd(FTPTestServer::kPasswd);
        // Listing the root makes the client connect, which stores the server's key. The client
        // ends with its block, before the server is restarted.
        ASSERT_TRUE(erster.ls(server->url()));
    }
    ASSERT_TRUE(Serverschluesselablage::standard().eintrag(kennung));
    ASSERT_TRUE(server->neuStarten(FTPTestServer::TLS::TLS13, wechsel->neu.zertifikat,
                                   wechsel->neu.schluessel));
    // Taken before the send and compared afterwards: the refused upload must not even have created
    // the order folder.
    const auto vorher = QDir(server->wurzel()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    auto f = ftpFenster("");
    ASSERT_TRUE(senden(*f));
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).nachricht, "Direktversand");
    EXPECT_EQ(alarme.at(0).text, wechsel->satz(kennung));
    // The first client logged in before the restart, so this zero speaks of the send alone.
    EXPECT_EQ(server->anmeldungen(), 0);
    EXPECT_EQ(QDir(server->wurzel()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), vorher);
    EXPECT_TRUE(unversandtArchiviert());
}

// A folder path is a folder in a folder, each made when missing; only segments a server could
// take as a command or as another path fail the upload, which keeps the archived report.
TEST_F(DirektversandTest, OrdnerpfadeUndUnsichereOrdner) {
    // Besides two nested paths that work, the table holds one refused form each: a line break, an
    // empty segment in the middle, at the start and at the end, "..", ".", a tab and a backslash.
    const struct {
        const char* ordner;
        const char* datei;  // on the server; none: the upload fails
    } faelle[] = {
        {"Nord/Ost", "Nord/Ost/ArbeitsauftraegeNeu/A_12_3.xml"},
        {"Da/Neu/Tief", "Da/Neu/Tief/ArbeitsauftraegeNeu/A_12_3.xml"},
        {"a\r\nDELE x", nullptr},
        {"Nord//Ost", nullptr},
        {"/Nord", nullptr},
        {"Nord/", nullptr},
        {"Nord/../x", nullptr},
        {"./x", nullptr},
        {"Nord/O\tst", nullptr},
        {"a\\b", nullptr},
    };
    server = std::make_unique<FTPTestServer>();
    // "Da" already has content, so "Da/Neu/Tief" has to grow inside an existing folder; the file
    // is checked again after the loop.
    ASSERT_TRUE(server->schreiben("Da/ArbeitsauftraegeNeu/alt.xml", "x"));
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.ordner);
        alarme.clear();
        // A successful case takes its report out of the open reports, so each case starts with a
        // new one and an empty alert list.
        aktuell = bericht("A 12/3");
        aktuell->setRechnungsadresse("Kunde Nord");
        m->stundenberichte()->setListe({aktuell});
        m->setAktuellerBericht(aktuell);
        auto f = ftpFenster(QString::fromUtf8(fall.ordner));
        ASSERT_TRUE(senden(*f));
        if (fall.datei) {
            EXPECT_TRUE(alarme.isEmpty());
            EXPECT_TRUE(server->existiert(QString::fromUtf8(fall.datei)));
            EXPECT_FALSE(f->isVisible());
        } else {
            ASSERT_EQ(alarme.size(), 1);
            EXPECT_EQ(alarme.at(0).nachricht, "Direktversand");
            EXPECT_TRUE(unversandtArchiviert());
            EXPECT_EQ(m->aktuellerBericht(), aktuell);
        }
        // The archive is emptied after each case, because unversandtArchiviert() accepts only one
        // PDF and one XML in the folder.
        QDir(kundenordner()).removeRecursively();
    }
    EXPECT_TRUE(server->existiert("Da/ArbeitsauftraegeNeu/alt.xml"));
    // Only the folders of the permitted paths exist, so none of the refused ones was created in
    // part; "Nord/../x", for instance, left no "x" in the root.
    EXPECT_EQ(QDir(server->wurzel()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"Da", "Nord"}));
}

// Another office dispatched its report of the same number to the colleague, who has not
// fetched it yet: that order is never overwritten (nor by a name that differs only in case,
// one file on many servers). The report stays open and archived as not yet sent; given
// another number it goes.
TEST_F(DirektversandTest, UngeholterAuftragGleichenNamensBleibt) {
    for (const char* vorhanden : {"A_12_3.xml", "a_12_3.xml"}) {
        SCOPED_TRACE(vorhanden);
        // A new server for each round, so that its order folder holds just the one file placed
        // there.
        server = std::make_unique<FTPTestServer>();
        const QString pfad = QStringLiteral("Da/ArbeitsauftraegeNeu/") + vorhanden;
        ASSERT_TRUE(server->schreiben(pfad, "Auftrag eines anderen Büros"));
        // The previous round ended with the number "A 12/4", so the colliding number has to be set
        // again.
        aktuell->setBerichtNrAktuell("A 12/3");
        aktuell->setArbeitsauftrag(true);
        alarme.clear();
        auto f = ftpFenster("Da");
        ASSERT_TRUE(senden(*f));
        EXPECT_EQ(server->lesen(pfad), "Auftrag eines anderen Büros");
        // The whole listing is compared, so in the second round "A_12_3.xml" must not appear
        // beside "a_12_3.xml" either.
        EXPECT_EQ(QDir(server->wurzel() + "/Da/ArbeitsauftraegeNeu").entryList(QDir::Files),
                  QStringList{vorhanden});
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme.at(0).nachricht, "Direktversand");
        EXPECT_EQ(alarme.at(0).text,
                  "Im Ordner 'ArbeitsauftraegeNeu' des ftp-Servers liegt bereits ein noch nicht "
                  "abgeholter Arbeitsauftrag unter dem Namen 'A_12_3.xml'. Damit er nicht "
                  "überschrieben wird, wurde der Bericht 'A 12/3' nicht übertragen. Bitte "
                  "vergeben Sie dem Bericht eine andere Berichtsnummer und versenden Sie ihn "
                  "erneut.");
        EXPECT_TRUE(unversandtArchiviert());
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->findChild<QPushButton*>("ftpVersand")->isEnabled());
        EXPECT_EQ(m->aktuellerBericht(), aktuell);
        EXPECT_TRUE(m->stundenberichte()->contains(aktuell.get()));
        EXPECT_TRUE(m->arbeitsauftraegeBearbeitet()->isEmpty());

        // The same window is used again: it has to take up the changed number at the next click,
        // and the alert count staying at 1 shows that the second send raised none.
        aktuell->setBerichtNrAktuell("A 12/4");
        ASSERT_TRUE(senden(*f));
        EXPECT_EQ(alarme.size(), 1);
        EXPECT_TRUE(server->existiert("Da/ArbeitsauftraegeNeu/A_12_4.xml"));
        EXPECT_EQ(server->lesen(pfad), "Auftrag eines anderen Büros");
        EXPECT_FALSE(f->isVisible());
        EXPECT_TRUE(m->arbeitsauftraegeBearbeitet()->contains(aktuell.get()));

        // The next round starts from the same open report.
        m->arbeitsauftraegeBearbeitet()->clear();
        m->stundenberichte()->setListe({aktuell});
        m->setAktuellerBericht(aktuell);
        // Without this the next round would find this round's archive files and count too many.
        QDir(kundenordner()).removeRecursively();
    }
}

// In automatic mode the folder is the configuration's name, which may hold "/".
TEST_F(DirektversandTest, KonfigurationsnameMitSchraegstrich) {
    // Replaces the name "A". The slash has to give nested folders, just as in a path entered by
    // hand.
    k->setName("Nord/Ost");
    auto f = ftpFenster("manuell", false);
    ASSERT_TRUE(senden(*f));
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_TRUE(server->existiert("Nord/Ost/ArbeitsauftraegeNeu/A_12_3.xml"));
    EXPECT_FALSE(f->isVisible());
}

// The user cancels when the file has already arrived. As it can no longer be withheld, the report
// must count as sent: marked ".ftp.pdf" and no longer current.
TEST_F(DirektversandTest, AbbruchNachVollendetemUploadMarktVersendet) {
    auto f = ftpFenster("");
    f->findChild<QPushButton*>("ftpVersand")->click();
    // The upload goes on after click() returns; were it already over, the cancel button would have
    // no transfer to ask about.
    ASSERT_TRUE(f->uploadLaeuft());
    ASSERT_TRUE(f->uploadAbwarten(60000));
    antworten = {0};  // "Ja"
    f->findChild<QPushButton*>("abbrechen")->click();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).nachricht, "Transfer abbrechen");
    EXPECT_EQ(alarme.at(0).text, "Soll der laufende Transfer abgebrochen werden?");
    // The window closes only after the cancelled transfer has been wound up, so the event loop has
    // to run before the archive is read.
    ASSERT_TRUE(QTest::qWaitFor([&f] { return !f->isVisible(); }, 30000));
    QStringList pdfs = archivdateien().filter(".pdf");
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs.at(0).endsWith(".ftp.pdf"));
    EXPECT_NE(m->aktuellerBericht(), aktuell);
}

// Tries all four combinations of the two signature switches and expects each signature in XML and
// CSV exactly when its own switch is on.
TEST_F(DirektversandTest, UnterschriftseinstellungenInXMLUndCSV) {
    struct Fall {
        bool eins, zwei, erwartetEins, erwartetZwei;
    };
    const Fall faelle[] = {{true, true, true, true},
                           {true, false, true, false},
                           {false, true, false, true},
                           {false, false, false, false}};
    for (const Fall& fall : faelle) {
        m->setUnterschriftAktiv(fall.eins);
        m->setUnterschrift2aktiv(fall.zwei);
        // The window is neither shown nor used to send: archivdateienErzeugen() writes the files
        // on its own, which is why the PDF keeps the ".NV.pdf" of an unsent report.
        DirektversandController f;
        ASSERT_TRUE(f.archivdateienErzeugen());
        const QByteArray xml = BerichtTestLesen(f.pfadXML());
        const QString csvPfad = kundenordner() + "/" + Archiv::getCSVName(f.pdfFilename());
        const QByteArray csv = BerichtTestLesen(csvPfad);
        const QByteArray pdf = BerichtTestLesen(kundenordner() + "/" + f.pdfFilename());
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_TRUE(f.pdfFilename().endsWith(".NV.pdf")) << f.pdfFilename().toStdString();
        // The closing bracket is part of the search, because "<unterzeichner" alone would also
        // match "<unterzeichner2" and hide a missing first signature.
        EXPECT_EQ(xml.contains("<unterzeichner>") || xml.contains("<unterzeichner/>"),
                  fall.erwartetEins);
        EXPECT_EQ(xml.contains("<unterzeichner2"), fall.erwartetZwei);
        const QString csvText = QString::fromUtf8(csv);
        // The name must stand between separators, quotes, line breaks or the ends of the text. In
        // "unterzeichner2" the character after the name is "2", so that column does not match.
        EXPECT_EQ(
            csvText.contains(QRegularExpression("(^|[,;\\n\"])unterzeichner([,;\\r\\n\"]|$)")),
            fall.erwartetEins)
            << csv.toStdString();
        EXPECT_EQ(csv.contains("unterzeichner2"), fall.erwartetZwei);
    }
}

TEST_F(DirektversandTest, KontoAusDemPickerUndLeeresKennwortBleibtLeer) {
    // Starting values that the chosen entry must replace: its empty password has to arrive as
    // empty and not leave "eigen" in place.
    m->setMitarbeiterFTPversandUser("eigen");
    m->setMitarbeiterFTPversandPasswd("eigen");
    *m->server()->mitarbeiterauswahlFTP() = {{"Kurz"}, {"Voll", "ftp://x/", "u", ""}};
    auto f = fenster();
    auto* name = f->findChild<TextFieldNotify*>("mitarbeiterFTPversand");
    // Typing into the name field opens the picker instead.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_X);
    EXPECT_EQ(name->text(), "");
    Textbausteinauswahl* auswahl = f->textauswahl();
    ASSERT_NE(auswahl, nullptr);
    // Hands over a chosen row directly, as name, URL, user and password in that order.
    f->textbausteinauswahlFertig(auswahl, {"Voll", "ftp://x/", "u", ""});
    EXPECT_EQ(name->text(), "Voll");
    EXPECT_EQ(f->findChild<QLineEdit*>("mitarbeiterFTPversandURL")->text(), "ftp://x/");
    EXPECT_EQ(f->mitarbeiterFTPversandUser(), "u");
    EXPECT_EQ(f->mitarbeiterFTPversandPasswd(), "");
    // A row with only a name clears the other fields; otherwise the URL and user of "Voll" would
    // stay under the name "Kurz".
    f->textbausteinauswahlFertig(auswahl, {"Kurz"});
    EXPECT_EQ(f->findChild<QLineEdit*>("mitarbeiterFTPversandURL")->text(), "");
    EXPECT_EQ(f->mitarbeiterFTPversandUser(), "");
    auswahl->popover()->close();
    // The window lets go of its picker only some time after the popover closes, so the test waits
    // for that before it cancels.
    ASSERT_TRUE(QTest::qWaitFor([&f] { return !f->textauswahl(); }, 30000));
    f->findChild<QPushButton*>("abbrechen")->click();
    // Cancelling the window sends nothing but still keeps the chosen account in the model.
    EXPECT_EQ(m->mitarbeiterFTPversand(), "Kurz");
    EXPECT_EQ(m->mitarbeiterFTPversandPasswd(), "");
}

TEST_F(DirektversandTest, InterneMailEinEmpfaengerEinAnhang) {
    Mailattrappe mail;
    m->setNachrichtenanhangMail("Bericht");
    auto f = fenster();
    f->findChild<QLineEdit*>("mitarbeiterMailInternerMailversand")->setText("kollege@example.org");
    f->findChild<QPushButton*>("internerMailversand")->click();
    const QStringList aufruf = mail.letzterAufruf();
    ASSERT_FALSE(aufruf.isEmpty());
    EXPECT_TRUE(aufruf.last().startsWith("mailto:kollege"));
    EXPECT_TRUE(Mailattrappe::werte(aufruf, "--cc").isEmpty());
    const QStringList anhaenge = Mailattrappe::werte(aufruf, "--attach");
    ASSERT_EQ(anhaenge.size(), 1);
    const QString xmlName = QFileInfo(f->pfadXML()).fileName();
    // The attachment is named after the configured text and the XML file, joined by an underscore,
    // so it differs from the name in the archive.
    EXPECT_EQ(QFileInfo(anhaenge.at(0)).fileName(), "Bericht_" + xmlName);
    EXPECT_TRUE(archivdateien().filter(".pdf").at(0).endsWith(".int.pdf"))
        << archivdateien().join(",").toStdString();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(DirektversandTest, GescheiterteMailUebergabeMarktNichts) {
    Mailattrappe mail(1);
    auto f = fenster();
    f->findChild<QLineEdit*>("mitarbeiterMailInternerMailversand")->setText("kollege@example.org");
    f->findChild<QPushButton*>("internerMailversand")->click();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).nachricht, "Direktversand");
    // The archive entry was made before the hand-over, and it must keep the mark of an unsent
    // report when the mail program fails.
    EXPECT_TRUE(archivdateien().filter(".pdf").at(0).endsWith(".NV.pdf"));
    EXPECT_EQ(m->aktuellerBericht(), aktuell);
    EXPECT_TRUE(f->isVisible());
}

// The mail program refuses the message twice in one window and once more in a new window,
// then takes it: the report has one archive entry, sent internally.
TEST_F(DirektversandTest, WiederholteInterneMailBehaeltEinenEintrag) {
    Mailattrappe mail(0, 0, 3);
    // Hides the fixture's senden(), which sends by FTP; this one fills in the address and presses
    // the mail button.
    const auto senden = [](DirektversandController& f) {
        f.findChild<QLineEdit*>("mitarbeiterMailInternerMailversand")
            ->setText("kollege@example.org");
        f.findChild<QPushButton*>("internerMailversand")->click();
    };
    {
        auto f = fenster();
        senden(*f);
        senden(*f);
        EXPECT_TRUE(f->isVisible());
        f->findChild<QPushButton*>("abbrechen")->click();
    }
    auto f = fenster();
    senden(*f);
    EXPECT_TRUE(f->isVisible());
    // Three refused attempts from two windows have shared one entry instead of adding one each.
    EXPECT_EQ(archivdateien().filter(".NV.pdf").size(), 1);
    senden(*f);
    EXPECT_FALSE(f->isVisible());
    // Three refusals, two in the first window and one in the second, and then the accepted call.
    EXPECT_EQ(mail.aufrufe().size(), 4);
    const QString basis = Archiv::entferneSuffix(f->pdfFilename());
    // The exact list proves that the PDF was renamed from ".NV.pdf" to ".int.pdf" and no copy was
    // left behind.
    EXPECT_EQ(archivdateien(), (QStringList{basis + ".csv", basis + ".int.pdf", basis + ".xml"}));
}

// A first invoice-address line longer than a folder name may be files the report in a folder
// cut at a character boundary.
TEST_F(DirektversandTest, LangeErsteAdresszeileGibtEinenGekuerztenOrdner) {
    Mailattrappe mail;
    // The euro sign takes three bytes in UTF-8, so 200 of them make 600 bytes. The expected folder
    // name has 85 signs, 85 × 3 = 255 bytes, with no sign cut in half.
    aktuell->setRechnungsadresse(QString(200, QChar(0x20AC)) + "\nWeg 1");
    auto f = fenster();
    f->findChild<QLineEdit*>("mitarbeiterMailInternerMailversand")->setText("kollege@example.org");
    f->findChild<QPushButton*>("internerMailversand")->click();
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(f->auftraggeber(), QString(85, QChar(0x20AC)));
    // kundenordner() does not fit here, so the folder is looked up by the shortened name the
    // window reports.
    const QStringList dateien =
        QDir(m->archiv()->getPfad(f->auftraggeber())).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(dateien.filter(".int.pdf").size(), 1) << dateien.join(",").toStdString();
}

// The attachment folder is a link to a folder of the user's: the link goes, never what it
// points to; an attachment name too long for a file is cut so the copy is still attached.
TEST_F(DirektversandTest, InterneMailAnhangordnerUndLangerAnhangname) {
    Mailattrappe mail;
    QTemporaryDir fremd;
    QFile datei(fremd.filePath("wichtig.txt"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write("bleibt");
    datei.close();
    const QString anhang = Datenmodell::datenmodell().pfad() + "/Anhang";
    // Whatever lies at this path, folder or file, has to go first, since a link cannot be created
    // under a name in use.
    QDir(anhang).removeRecursively();
    QFile::remove(anhang);
    ASSERT_TRUE(QFile::link(fremd.path(), anhang));
    m->setNachrichtenanhangMail(QString(300, u'x'));
    auto f = fenster();
    f->findChild<QLineEdit*>("mitarbeiterMailInternerMailversand")->setText("kollege@example.org");
    f->findChild<QPushButton*>("internerMailversand")->click();
    EXPECT_TRUE(QFileInfo::exists(fremd.filePath("wichtig.txt")));
    EXPECT_FALSE(QFileInfo(anhang).isSymLink());
    const QStringList anhaenge = Mailattrappe::werte(mail.letzterAufruf(), "--attach");
    ASSERT_EQ(anhaenge.size(), 1);
    EXPECT_TRUE(QFileInfo(anhaenge.at(0)).isFile());
    // The cut must fall on the 300 letters of the configured text: the copy still starts with them
    // and still ends with the complete XML file name.
    EXPECT_TRUE(anhaenge.at(0).startsWith(anhang + "/xxx"));
    EXPECT_TRUE(anhaenge.at(0).endsWith(QFileInfo(f->pfadXML()).fileName()));
}

TEST_F(DirektversandTest, EditorOeffnetDasEchteFenster) {
    seitenRegistrieren();
    Applikationsansicht ansicht;
    ansicht.navigation("Bearbeiten");
    auto* editor = qobject_cast<BearbeitenController*>(ansicht.bearbeitenController());
    ASSERT_NE(editor, nullptr);
    auto* knopf = editor->findChild<QPushButton*>("aktionDirektversand");
    ASSERT_NE(knopf, nullptr);
    ansicht.show();
    editor->aktualisieren();
    ASSERT_TRUE(knopf->isEnabled());
    bool gesehen = false;
    QTimer suche;
    suche.setInterval(20);
    // The window is modal and click() below returns only after it has closed, so a timer running
    // inside its event loop has to find it and cancel it. It must be started before the click.
    QObject::connect(&suche, &QTimer::timeout, [&gesehen, &suche] {
        auto* fenster = qobject_cast<DirektversandController*>(QApplication::activeModalWidget());
        // Nothing modal yet, or some other window: the next tick looks again.
        if (!fenster) return;
        gesehen = true;
        suche.stop();
        fenster->findChild<QPushButton*>("abbrechen")->click();
    });
    suche.start();
    knopf->click();
    EXPECT_TRUE(gesehen);
}

}  // namespace

// The window goes (closed, or destroyed at once) while one of its pickers is open: the picker
// goes first and never calls back into a window that is half destroyed.
TEST_F(DirektversandTest, SchliessenMitOffenerAuswahl) {
    *m->mitarbeiterauswahl() = {{"Meier", "", "", "", "", "meier@example.org"}};
    *m->server()->mitarbeiterauswahlFTP() = {{"Kurz"}};
    m->setDirektversandFTPverzeichnisManuell(true);
    *m->historieDirektversandFTPverzeichnisManuell() = QStringList{"Auftraege"};
    // Counts the visible popup windows of the whole application, so a picker that outlives its
    // window is noticed as well.
    const auto offenePopups = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::Popup && w->isVisible()) ++n;
        return n;
    };
    // Three fields with two ways to end the window give six runs.
    for (const char* feld :
         {"mitarbeiterInternerMailversand", "mitarbeiterFTPversand", "direktversandFTPverzeichnis"})
        for (const bool schliessen : {true, false}) {
            SCOPED_TRACE(std::string(feld) + (schliessen ? " closed" : " destroyed"));
            auto f = fenster();
            // Focus reaches a field only in the active window, and the folder field opens its
            // picker on focus.
            QApplication::setActiveWindow(f.get());
            auto* w = f->findChild<QWidget*>(QString::fromLatin1(feld));
            ASSERT_NE(w, nullptr);
            w->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            // The name fields open their picker on typing as well.
            if (!f->textauswahl() && QByteArray(feld) != "direktversandFTPverzeichnis")
                QTest::keyClick(w, Qt::Key_X);
            ASSERT_TRUE(QTest::qWaitFor([&f] { return f->textauswahl() != nullptr; }, 30000));
            ASSERT_EQ(offenePopups(), 1);
            if (schliessen) {
                f->close();
                QApplication::processEvents();
                EXPECT_EQ(offenePopups(), 0);
            }
            // In the second run of each field this destroys the window while its picker is still
            // open.
            f.reset();
            // processEvents() does not carry out deferred deletions, so they are sent explicitly
            // before the popups are counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            EXPECT_EQ(offenePopups(), 0);
        }
    // "Meier" was on offer in the picker, yet closing and destroying the windows must not have
    // chosen him.
    EXPECT_EQ(m->mitarbeiterInternerMailversand(), QString());
}
