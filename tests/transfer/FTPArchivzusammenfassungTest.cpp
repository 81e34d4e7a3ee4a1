/*
 * Runs the archive summary, which collects reports from employees' FTP servers into local
 * archives, against a live test server and compares local files, counts and status text. Umgebung
 * builds the server, a configuration and the run; tests fill the server with aufServer() and the
 * local archive with schreibe(), then call laufen(). The run makes one item for each pair of
 * usable account and configuration. Errors in the account data stay with the run, errors met on
 * the server or while storing go to the item. The file _name_ in a client folder gives the local
 * folder's name and is not counted as a report file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "support/FTPTestServer.h"
#include "support/Testzertifikate.h"
#include "transfer/FTPArchivzusammenfassung.h"
#include "transfer/FTPArchivzusammenfassungAuftrag.h"
#include "transfer/FTPClient.h"
#include "transfer/Serverschluesselablage.h"

namespace {

using namespace std::chrono_literals;
using Konfiguration = std::shared_ptr<Applikationskonfiguration>;

// A file that is missing and one that is empty both give an empty array. Comparing with a text
// that is not empty therefore also proves that the file exists.
QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first, so tests can write into client folders that do not exist yet. An
// existing file is cut to nothing before writing, and a short write gives false.
bool schreibe(const QString& pfad, const QByteArray& daten) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(daten) == daten.size();
}

// An employee's server with the archive of variant "Handwerk", and a configuration of that
// variant with its local archive.
struct Umgebung {
    FTPTestServer server;
    QTemporaryDir ordner;
    // This initializer calls konfiguration(), which asks ordner for a path, so ordner must be
    // declared above it.
    Konfiguration k = konfiguration(QStringLiteral("Betrieb"), QStringLiteral("a"));
    FTPArchivzusammenfassung lauf;

    Umgebung() {
        // Both waits are cut to almost nothing, which keeps the runs short. The pauses themselves
        // are not under test.
        lauf.setPause(0ms);
        lauf.ftp().setPausenEinheit(1ms);
    }
    // The folder has to be made here: the summary does not create a missing configuration folder
    // but reports an error for it. Different subfolders keep the archives of two configurations
    // apart.
    Konfiguration konfiguration(const QString& name, const QString& unterordner) const {
        auto c = Applikationskonfiguration::init();
        c->setApplikationsname(QStringLiteral("Handwerk"));
        c->setName(name);
        c->setPfad(ordner.filePath(unterordner));
        QDir().mkpath(c->pfad());
        return c;
    }
    // The order is fixed: name, address, user, password. Tests overwrite entries 1 and 3 to get an
    // invalid address or a wrong password.
    QStringList konto(const QString& name = QStringLiteral("Anna")) const {
        return {name, server.adresse(), FTPTestServer::kUser, FTPTestServer::kPasswd};
    }
    // A file of a client folder on the server.
    bool aufServer(const QString& kunde, const QString& datei, const QByteArray& daten) const {
        return server.schreiben(
            QStringLiteral("Handwerk/Archiv/") + kunde + QLatin1Char('/') + datei, daten);
    }
    // Without a configuration the path belongs to k. An empty relative path gives the archive
    // folder itself.
    QString lokal(const QString& relativ, const Konfiguration& c = nullptr) const {
        return (c ? c : k)->pfad() + QStringLiteral("/Archiv/") + relativ;
    }
    // False means a refused start or a run longer than 60 seconds. True does not mean a run
    // without errors, since those are collected in the run and its items.
    bool laufen(const QList<QStringList>& konten, const QList<Konfiguration>& konfigurationen) {
        if (!lauf.startTransfer(konten, konfigurationen)) return false;
        return lauf.warten(60s);
    }
    bool laufen() { return laufen({konto()}, {k}); }
};

}  // namespace

TEST(FTPArchivzusammenfassungTest, NeueGleicheUndVorhandeneBerichte) {
    Umgebung u;
    // Server: client "Müller GmbH" with three reports.
    ASSERT_TRUE(
        u.aufServer(QStringLiteral("M_ller_GmbH"), QStringLiteral("_name_"), "Müller GmbH\n"));
    // The server folder has a simplified name, while the local one takes the text from _name_
    // without its line break. So files from "M_ller_GmbH" must arrive in "Müller GmbH".
    for (const char* b : {"14-12-26", "14-12-26_2"}) {
        const QString basis = QLatin1String(b);
        ASSERT_TRUE(u.aufServer(QStringLiteral("M_ller_GmbH"), basis + QStringLiteral(".pdf"),
                                "PDF " + basis.toUtf8()));
        ASSERT_TRUE(u.aufServer(QStringLiteral("M_ller_GmbH"), basis + QStringLiteral(".xml"),
                                "XML " + basis.toUtf8()));
        ASSERT_TRUE(u.aufServer(QStringLiteral("M_ller_GmbH"), basis + QStringLiteral(".csv"),
                                "CSV " + basis.toUtf8()));
    }
    // Equal to a local PDF stored under another state suffix; no XML or CSV on the server.
    ASSERT_TRUE(
        u.aufServer(QStringLiteral("M_ller_GmbH"), QStringLiteral("13-12-26.D.pdf"), "PDF alt"));
    ASSERT_TRUE(schreibe(u.lokal(QStringLiteral("Müller GmbH/13-12-26.int.pdf")), "PDF alt"));
    // Already present with the same sizes.
    for (const char* endung : {".pdf", ".xml", ".csv"})
        ASSERT_TRUE(
            schreibe(u.lokal(QStringLiteral("Müller GmbH/14-12-26") + QLatin1String(endung)),
                     "ABC 14-12-26"));

    ASSERT_TRUE(u.laufen());
    // 3 + 3 + 1 files found; 3 already present, 3 new, 1 identical.
    EXPECT_EQ(u.lauf.dateianzahlGesamt(), 7);
    // Found files split into present and transferred: 3 and 4 make 7. The identical PDF is among
    // the transferred ones, because its content can be compared only after the download, but it is
    // not new.
    EXPECT_EQ(u.lauf.dateianzahlLokalBereitsVorhanden(), 3);
    EXPECT_EQ(u.lauf.dateianzahlTransferiert(), 4);
    const auto a = u.lauf.auftraege();
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0]->dateianzahlNeu(), 3);
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Müller GmbH/14-12-26_2.pdf"))), "PDF 14-12-26_2");
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Müller GmbH/14-12-26_2.xml"))), "XML 14-12-26_2");
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Müller GmbH/14-12-26_2.csv"))), "CSV 14-12-26_2");
    EXPECT_FALSE(QFile::exists(u.lokal(QStringLiteral("Müller GmbH/13-12-26.D.pdf"))));
    EXPECT_TRUE(u.lauf.fehler().isEmpty());
    EXPECT_TRUE(a[0]->fehler().isEmpty());
    // After a run that went to its end there is no current item. A cancelled run still names the
    // one it stopped at.
    EXPECT_FALSE(u.lauf.auftrag());

    const QString status = u.lauf.statusText(u.k.get());
    EXPECT_TRUE(status.startsWith(
        QStringLiteral("Automatische Archivzusammenfassung 'Betrieb' gestartet: ")));
    EXPECT_TRUE(status.endsWith(QStringLiteral(
        "\n\nAnna/Betrieb: Von 7 Dateien 3 neu\n\nArchivzusammenfassung beendet, ok")))
        << status.toStdString();

    // A second run: the identical report without XML and CSV is fetched again, nothing new.
    ASSERT_TRUE(u.laufen());
    // The three files stored by the first run have joined the three present before. The remaining
    // one is the PDF without XML and CSV, which the check of three sizes cannot spare.
    EXPECT_EQ(u.lauf.dateianzahlLokalBereitsVorhanden(), 6);
    EXPECT_EQ(u.lauf.dateianzahlTransferiert(), 1);
    EXPECT_EQ(u.lauf.auftraege()[0]->dateianzahlNeu(), 0);
}

TEST(FTPArchivzusammenfassungTest, NamensvetterMitAnderemInhaltBekommtDenNaechstenIndex) {
    Umgebung u;
    ASSERT_TRUE(u.aufServer(QStringLiteral("Kunde"), QStringLiteral("_name_"), "Kunde"));
    // The server's report and the local "_2" share date and index but not content. The state
    // suffix, "int" here and "NV" there, does not make them different names, so the report has to
    // move on to index 3.
    ASSERT_TRUE(
        u.aufServer(QStringLiteral("Kunde"), QStringLiteral("14-12-26_2.int.pdf"), "vom Tablet"));
    ASSERT_TRUE(
        u.aufServer(QStringLiteral("Kunde"), QStringLiteral("14-12-26_2.xml"), "XML Tablet"));
    ASSERT_TRUE(schreibe(u.lokal(QStringLiteral("Kunde/14-12-26.pdf")), "lokal eins"));
    ASSERT_TRUE(schreibe(u.lokal(QStringLiteral("Kunde/14-12-26_2.NV.pdf")), "lokal zwei"));
    ASSERT_TRUE(schreibe(u.lokal(QStringLiteral("Kunde/14-12-26_2.xml")), "XML lokal"));

    ASSERT_TRUE(u.laufen());
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Kunde/14-12-26_3.int.pdf"))), "vom Tablet");
    // The XML belongs to the PDF and must take over its new index. Kept under index 2, it would
    // replace the XML of a different local report.
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Kunde/14-12-26_3.xml"))), "XML Tablet");
    // The server has no CSV for this report, so none may appear locally either.
    EXPECT_FALSE(QFile::exists(u.lokal(QStringLiteral("Kunde/14-12-26_3.csv"))));
    // The local reports stay as they were.
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Kunde/14-12-26_2.NV.pdf"))), "lokal zwei");
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Kunde/14-12-26_2.xml"))), "XML lokal");
    EXPECT_EQ(u.lauf.dateianzahlGesamt(), 2);
    EXPECT_EQ(u.lauf.dateianzahlTransferiert(), 2);
    // A report stored under another index still counts as new, with its PDF and its XML.
    EXPECT_EQ(u.lauf.auftraege()[0]->dateianzahlNeu(), 2);
}

// The size check spares only reports whose three files all have the server's sizes: a
// report with a local file changed in size is fetched again, and stored beside the local one
// unless its PDF is there already.
TEST(FTPArchivzusammenfassungTest, GeaenderteLokaleDateiWirdWiederGeholt) {
    Umgebung u;
    const QString k = QStringLiteral("Kunde");
    ASSERT_TRUE(u.aufServer(k, QStringLiteral("_name_"), "Kunde"));
    // The expression endung + 1 skips the dot, so the content is for example "pdf 14-12-26", which
    // makes 12 bytes for each file.
    for (const char* b : {"14-12-26", "15-12-26"})
        for (const char* endung : {".pdf", ".xml", ".csv"})
            ASSERT_TRUE(u.aufServer(k, QLatin1String(b) + QLatin1String(endung),
                                    QByteArray(endung + 1) + " " + b));
    // Another PDF of the same size, and an XML changed in size.
    ASSERT_TRUE(schreibe(u.lokal(QStringLiteral("Kunde/14-12-26.pdf")), "PDF 14-12-XX"));
    ASSERT_TRUE(schreibe(u.lokal(QStringLiteral("Kunde/14-12-26.xml")), "xml 14-12-26 lokal"));
    ASSERT_TRUE(schreibe(u.lokal(QStringLiteral("Kunde/14-12-26.csv")), "csv 14-12-26"));
    // The same PDF, with the CSV gone.
    ASSERT_TRUE(schreibe(u.lokal(QStringLiteral("Kunde/15-12-26.pdf")), "pdf 15-12-26"));
    ASSERT_TRUE(schreibe(u.lokal(QStringLiteral("Kunde/15-12-26.xml")), "xml 15-12-26"));

    ASSERT_TRUE(u.laufen());
    // Several single files do match in size, such as the CSV of the first report, but presence is
    // decided for a report as a whole. One file that differs or is missing makes all three be
    // fetched, hence 0 present and 6 transferred.
    EXPECT_EQ(u.lauf.dateianzahlLokalBereitsVorhanden(), 0);
    EXPECT_EQ(u.lauf.dateianzahlTransferiert(), 6);
    // Only the first report is stored, as "14-12-26_2" with three files. The second has a local
    // PDF of equal content and therefore adds nothing to the new files, even though its CSV was
    // missing.
    EXPECT_EQ(u.lauf.auftraege()[0]->dateianzahlNeu(), 3);
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Kunde/14-12-26_2.pdf"))), "pdf 14-12-26");
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Kunde/14-12-26_2.xml"))), "xml 14-12-26");
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Kunde/14-12-26_2.csv"))), "csv 14-12-26");
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Kunde/14-12-26.xml"))), "xml 14-12-26 lokal");
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Kunde/14-12-26.pdf"))), "PDF 14-12-XX");
    EXPECT_FALSE(QFileInfo::exists(u.lokal(QStringLiteral("Kunde/15-12-26_2.pdf"))));
    EXPECT_TRUE(u.lauf.auftraege()[0]->fehler().isEmpty());
}

TEST(FTPArchivzusammenfassungTest, FehlerhafteOrdnerUndSchraegstrichImNamen) {
    Umgebung u;
    // A plain file in "Archiv", a client folder without "_name_", one with an empty name, and
    // a client whose name holds "/".
    ASSERT_TRUE(u.server.schreiben(QStringLiteral("Handwerk/Archiv/liesmich.txt"), "Text"));
    ASSERT_TRUE(u.aufServer(QStringLiteral("Ohne"), QStringLiteral("14-12-26.pdf"), "PDF"));
    // The name consists of white space alone. It is trimmed to nothing and must be reported like a
    // missing name, since it would give no folder of its own.
    ASSERT_TRUE(u.aufServer(QStringLiteral("Leer"), QStringLiteral("_name_"), " \n"));
    ASSERT_TRUE(u.aufServer(QStringLiteral("Bau_Nord"), QStringLiteral("_name_"), "Bau/Nord"));
    ASSERT_TRUE(
        u.aufServer(QStringLiteral("Bau_Nord"), QStringLiteral("01-12-26.pdf"), "PDF Nord"));

    ASSERT_TRUE(u.laufen());
    // The PDFs of "Ohne" and "Bau_Nord" are counted, although the first cannot be stored without a
    // client name. So the total may be higher than the number of files fetched.
    EXPECT_EQ(u.lauf.dateianzahlGesamt(), 2);
    // A slash in the client's name would open a subfolder, so it becomes a hyphen in the local
    // folder name.
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Bau-Nord/01-12-26.pdf"))), "PDF Nord");
    const QString archiv = u.server.adresse() + QStringLiteral("Handwerk/Archiv/");
    const QStringList fehler = u.lauf.auftraege()[0]->fehler();
    // The plain file is tried as if it were a client folder, so the address in the sentence ends
    // with a slash.
    EXPECT_TRUE(fehler.contains(QStringLiteral("Der ftp-Inhalt des Applikationsverzeichnisses "
                                               "'%1liesmich.txt/' kann nicht gelesen werden.")
                                    .arg(archiv)))
        << fehler.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(fehler.contains(QStringLiteral("Der Originalname des Archivvverzeichnisses aus "
                                               "'%1Ohne/_name_' kann nicht gelesen werden.")
                                    .arg(archiv)));
    EXPECT_TRUE(fehler.contains(QStringLiteral("Der Originalname des Archivvverzeichnisses aus "
                                               "'%1Leer/_name_' kann nicht gelesen werden.")
                                    .arg(archiv)));
    // Together with the three checks above, the size proves that no further error came up, in
    // particular none for "Bau_Nord".
    EXPECT_EQ(fehler.size(), 3);
    EXPECT_TRUE(
        u.lauf.statusText().endsWith(QStringLiteral("Archivzusammenfassung beendet, 3 Fehler")));
}

// A broken client folder (its name no UTF-8 text), a foreign one (files, no name) and an empty
// one (no name either, as an interrupted upload leaves it until the office's next upload
// completes it): each is reported, the empty one counting no file.
TEST(FTPArchivzusammenfassungTest, KaputterFremderUndLeererAuftraggeberordner) {
    Umgebung u;
    ASSERT_TRUE(u.aufServer(QStringLiteral("Kaputt"), QStringLiteral("_name_"), "\xff\xfe"));
    ASSERT_TRUE(u.aufServer(QStringLiteral("Fremd"), QStringLiteral("14-12-26.pdf"), "PDF"));
    ASSERT_TRUE(QDir().mkpath(u.server.wurzel() + QStringLiteral("/Handwerk/Archiv/Leer")));

    ASSERT_TRUE(u.laufen());
    // Only the PDF in "Fremd" counts. The broken folder holds just its _name_ file and the empty
    // one nothing.
    EXPECT_EQ(u.lauf.dateianzahlGesamt(), 1);
    const QString archiv = u.server.adresse() + QStringLiteral("Handwerk/Archiv/");
    QStringList erwartet;
    // The folders stand in alphabetical order here because the errors are sorted before the
    // comparison. The next check uses the status as it is and so also requires that the run itself
    // reports them in this order.
    for (const char* ordner : {"Fremd", "Kaputt", "Leer"})
        erwartet.append(QStringLiteral("Der Originalname des Archivvverzeichnisses aus "
                                       "'%1%2/_name_' kann nicht gelesen werden.")
                            .arg(archiv, QLatin1String(ordner)));
    QStringList fehler = u.lauf.auftraege()[0]->fehler();
    fehler.sort();
    EXPECT_EQ(fehler, erwartet);
    EXPECT_TRUE(u.lauf.statusText().endsWith(
        QStringLiteral("Anna/Betrieb: Von 1 Dateien 0 neu\n") + erwartet.join(QLatin1Char('\n')) +
        QStringLiteral("\n\nArchivzusammenfassung beendet, 3 Fehler")))
        << u.lauf.statusText().toStdString();
}

TEST(FTPArchivzusammenfassungTest, KontenMalKonfigurationenUndUnvollstaendigeKonten) {
    Umgebung u;
    const Konfiguration zweite = u.konfiguration(QStringLiteral("Filiale"), QStringLiteral("b"));
    ASSERT_TRUE(u.aufServer(QStringLiteral("K"), QStringLiteral("_name_"), "K"));
    ASSERT_TRUE(u.aufServer(QStringLiteral("K"), QStringLiteral("02-12-26.pdf"), "PDF K"));
    // Both altered accounts have the four entries. They pass the check for completeness and fail
    // later: Bernd at the address, before an item is made, and Carla only at the login on the
    // server.
    QStringList ohneServer = u.konto(QStringLiteral("Bernd"));
    ohneServer[1] = QStringLiteral("http://nicht ftp");
    QStringList falschesKennwort = u.konto(QStringLiteral("Carla"));
    falschesKennwort[3] = QStringLiteral("Geheimwort-123");
    const QList<QStringList> konten = {
        {},           // passed over silently
        {QString()},  // incomplete, empty name
        {QStringLiteral("Dora"), QStringLiteral("ftp://x/"), QStringLiteral("d")},
        ohneServer,
        u.konto(),
        falschesKennwort,
    };
    ASSERT_TRUE(u.laufen(konten, {u.k, zweite}));
    // The errors come in the order of the accounts. The entirely empty account leaves no trace,
    // while one with just an empty name is reported as incomplete.
    EXPECT_EQ(u.lauf.fehler(),
              (QStringList{QStringLiteral("Die ftp-Zugangsdaten für '' sind unvollständig."),
                           QStringLiteral("Die ftp-Zugangsdaten für 'Dora' sind unvollständig."),
                           QStringLiteral("Die ftp-URL für 'Bernd' ist ungültig.")}));
    const auto a = u.lauf.auftraege();
    // Two accounts are usable and there are two configurations, which makes 4 items. The account
    // is the outer loop: Anna for both configurations, then Carla for both.
    ASSERT_EQ(a.size(), 4);
    EXPECT_EQ(a[0]->applikationskonfiguration(), u.k);
    EXPECT_EQ(a[1]->applikationskonfiguration(), zweite);
    EXPECT_EQ(a[2]->name(), QStringLiteral("Carla"));
    EXPECT_EQ(lies(u.lokal(QStringLiteral("K/02-12-26.pdf"))), "PDF K");
    EXPECT_EQ(lies(u.lokal(QStringLiteral("K/02-12-26.pdf"), zweite)), "PDF K");
    EXPECT_EQ(a[2]->fehler(),
              QStringList{
                  QStringLiteral("Der ftp-Inhalt '%1' kann nicht gelesen werden. Bitte prüfen Sie "
                                 "die verwendete URL sowie Zugangskennung und -kennwort.")
                      .arg(u.server.adresse())});
    // There is one PDF on the server, but it is counted and fetched for each of Anna's two items.
    // Carla's items add nothing.
    EXPECT_EQ(u.lauf.dateianzahlGesamt(), 2);
    EXPECT_EQ(u.lauf.dateianzahlTransferiert(), 2);

    const QString alle = u.lauf.statusText();
    // Without a configuration the title lists the account name of each item, so both names appear
    // twice.
    EXPECT_TRUE(alle.startsWith(
        QStringLiteral("Automatische Archivzusammenfassung 'Anna/Anna/Carla/Carla' gestartet: ")));
    EXPECT_TRUE(alle.contains(QStringLiteral("Anna/Filiale: Von 1 Dateien 1 neu\n")));
    // Three errors from the account data and one for each of Carla's two items make 5.
    EXPECT_TRUE(alle.endsWith(QStringLiteral("Archivzusammenfassung beendet, 5 Fehler")));
    EXPECT_FALSE(alle.contains(QStringLiteral("Geheimwort-123")));
    EXPECT_FALSE(alle.contains(FTPTestServer::kPasswd));
    // With a configuration the status keeps only the items that belong to it, from whichever
    // account.
    const QString filiale = u.lauf.statusText(zweite.get());
    EXPECT_FALSE(filiale.contains(QStringLiteral("Anna/Betrieb:")));
    EXPECT_TRUE(filiale.contains(QStringLiteral("Carla/Filiale: Von 0 Dateien 0 neu\n")));
}

TEST(FTPArchivzusammenfassungTest, OhneKontenUndAbbruchBeimZaehlen) {
    Umgebung u;
    // No accounts means no items, yet the run starts and ends in the normal way.
    ASSERT_TRUE(u.laufen({}, {u.k}));
    EXPECT_TRUE(u.lauf.auftraege().isEmpty());
    EXPECT_EQ(u.lauf.dateianzahlGesamt(), 0);

    // Twenty client folders give the count enough to do that the cancel below arrives while it is
    // still going.
    for (int i = 0; i < 20; ++i) {
        const QString kunde = QStringLiteral("K%1").arg(i);
        ASSERT_TRUE(u.aufServer(kunde, QStringLiteral("_name_"), kunde.toUtf8()));
        ASSERT_TRUE(u.aufServer(kunde, QStringLiteral("03-12-26.pdf"), "PDF"));
    }
    ASSERT_TRUE(u.lauf.startTransfer({u.konto(), u.konto(QStringLiteral("Zweite"))}, {u.k}));
    // Refused because the first run has not ended. The refused call must leave that run's items as
    // they are.
    EXPECT_FALSE(u.lauf.startTransfer({u.konto()}, {u.k}));
    u.lauf.abbruch();
    // The status reports the cancel at once, before the run has actually stopped. The same text
    // must still stand after warten().
    EXPECT_TRUE(
        u.lauf.statusText().endsWith(QStringLiteral("Archivzusammenfassung abgebrochen.\n")));
    ASSERT_TRUE(u.lauf.warten(60s));
    // A count that was broken off leaves no partial number behind: the total stays 0 for the run
    // and for its first item.
    EXPECT_EQ(u.lauf.dateianzahlGesamt(), 0);
    EXPECT_EQ(u.lauf.dateianzahlTransferiert(), 0);
    const auto a = u.lauf.auftraege();
    EXPECT_EQ(a[0]->dateianzahlGesamt(), 0);
    // The item at which the cancel came remains the current one, and the second account was not
    // begun.
    EXPECT_EQ(u.lauf.auftrag(), a[0]);
    // Nothing was fetched, so not even the empty archive folder may have been made.
    EXPECT_FALSE(QDir(u.lokal(QString())).exists());
    EXPECT_TRUE(
        u.lauf.statusText().endsWith(QStringLiteral("Archivzusammenfassung abgebrochen.\n")));
}

// A configuration whose folder is gone (an unmounted share) is not made again by the
// summary: its item fails with a German sentence.
TEST(FTPArchivzusammenfassungTest, VerschwundenerKonfigurationsordnerEntstehtNichtNeu) {
    Umgebung u;
    ASSERT_TRUE(u.aufServer(QStringLiteral("Nord"), QStringLiteral("_name_"), "Nord"));
    ASSERT_TRUE(u.aufServer(QStringLiteral("Nord"), QStringLiteral("1.pdf"), "PDF"));
    // Umgebung has made this folder, so it must go before the run starts.
    ASSERT_TRUE(QDir(u.k->pfad()).removeRecursively());
    ASSERT_TRUE(u.laufen());
    EXPECT_FALSE(QFileInfo::exists(u.k->pfad()));
    const auto a = u.lauf.auftraege();
    ASSERT_EQ(a.size(), 1);
    // The path in the sentence ends with "Archiv", the folder that would have been made inside the
    // missing one. Creating it with its parents would bring the configuration folder back, perhaps
    // in the place of a share that is only unmounted.
    EXPECT_EQ(a[0]->fehler(),
              QStringList{QStringLiteral("Die lokale Speicherung des Archivinhalts in '%1' ist "
                                         "fehlgeschlagen: Das Verzeichnis existiert nicht.")
                              .arg(u.k->pfad() + QStringLiteral("/Archiv"))});
}

// The employee's server shows another key than at the first contact: nothing is fetched, no
// login is made, and the account's status carries the refusal sentence. Once the user trusts
// the new key, the next run fetches the reports.
TEST(FTPArchivzusammenfassungTest, GeaenderterServerschluesselHoltNichts) {
    Umgebung u;
    QTemporaryDir ordner;
    const auto wechsel = Testzertifikate::wechsel(ordner.path());
    ASSERT_TRUE(wechsel);
    Serverschluesselablage ablage(ordner.filePath(QStringLiteral("Serverschluessel.json")));
    u.lauf.ftp().setSchluesselablage(&ablage);
    // At the first contact the client folder holds its name only. The run has no report to fetch
    // but still meets the server and stores its key.
    ASSERT_TRUE(u.aufServer(QStringLiteral("Kunde"), QStringLiteral("_name_"), "Kunde"));
    ASSERT_TRUE(u.server.neuStarten(FTPTestServer::TLS::TLS13, wechsel->erst.zertifikat,
                                    wechsel->erst.schluessel));
    ASSERT_TRUE(u.laufen());
    ASSERT_TRUE(u.lauf.auftraege()[0]->fehler().isEmpty());

    ASSERT_TRUE(u.server.neuStarten(FTPTestServer::TLS::TLS13, wechsel->neu.zertifikat,
                                    wechsel->neu.schluessel));
    // The report is added after the change of key, so a local copy could come only from the server
    // with the new key.
    ASSERT_TRUE(u.aufServer(QStringLiteral("Kunde"), QStringLiteral("1-12-26.pdf"), "PDF"));
    const QString kennung = Serverschluesselablage::serverKennung(u.server.url());
    const QString satz = wechsel->satz(kennung);
    ASSERT_TRUE(u.laufen());
    ASSERT_EQ(u.lauf.auftraege().size(), 1);
    // The whole list is compared, so the refusal must not draw a second error after it, such as
    // the sentence about an unreadable FTP content.
    EXPECT_EQ(u.lauf.auftraege()[0]->fehler(), QStringList{satz});
    EXPECT_TRUE(u.lauf.statusText(u.k.get()).contains(satz));
    EXPECT_FALSE(QFile::exists(u.lokal(QStringLiteral("Kunde/1-12-26.pdf"))));
    EXPECT_EQ(u.server.anmeldungen(), 0);
    // The start's check that the server takes connections, then one refused request and nothing
    // after it: its handshakes with the pinned key and with the system's check, and the one that
    // learns the new key. (The check's log line may come late: it is counted at the end.)
    EXPECT_LE(u.server.verbindungen(), 4);

    // Accepting the new key is all that changes before the next run. The account and the run
    // itself stay as they were.
    ASSERT_TRUE(ablage.neuenSchluesselAnnehmen(kennung));
    ASSERT_TRUE(u.laufen());
    EXPECT_TRUE(u.lauf.auftraege()[0]->fehler().isEmpty());
    EXPECT_EQ(lies(u.lokal(QStringLiteral("Kunde/1-12-26.pdf"))), "PDF");
}
