/*
 * Runs the work-order exchange against a live FTP test server and compares what lies on the
 * server, the job's counts and its German status text. Umgebung holds the server, a temporary
 * folder, a configuration and the job. A test first puts files on the server or orders into the
 * configuration, then calls laufen(), which starts the job and waits for its end. The job hands
 * out its results as lists, and ergebnisUebernehmen() then carries them into the configuration. In
 * the counts one unit stands for the run itself, so an exchange of two orders gives a total of 3.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "exchange/XMLGenerator.h"
#include "exchange/XMLImport.h"
#include "files/Konfigurationsspeicher.h"
#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "support/FTPTestServer.h"
#include "support/Testzertifikate.h"
#include "transfer/FTPAbgleichArbeitsauftraege.h"
#include "transfer/FTPClient.h"
#include "transfer/Serverschluesselablage.h"

namespace {

using Bericht = std::shared_ptr<Stundenbericht>;
using namespace std::chrono_literals;

// Sets the number and nothing else, so a test that expects the work-order flag after a download
// does not owe it to a setter call here. A null QString gives the order without a number that some
// tests need.
Bericht bericht(const QString& nummer) {
    auto b = std::make_shared<Stundenbericht>();
    b->setBerichtNrAktuell(nummer);
    return b;
}

// A configuration whose local server is the test server, its work orders in folder "Firma".
struct Umgebung {
    // Members are built in this order and destroyed in reverse: m is taken from k, so k must come
    // first, and the job goes before the configuration, the folder and the server it worked with.
    FTPTestServer server;
    QTemporaryDir ordner;
    std::shared_ptr<Applikationskonfiguration> k = Applikationskonfiguration::init();
    std::shared_ptr<DatenmodellApplikation> m = k->datenmodell();
    FTPAbgleichArbeitsauftraege job;

    // The flag for a manually chosen directory is switched on here, so verzeichnis counts as
    // given, even when it is empty. A test that wants the standard directory has to switch the
    // flag off after construction.
    explicit Umgebung(const QString& verzeichnis = QStringLiteral("Firma")) {
        k->setApplikationsname(QStringLiteral("Handwerk"));
        // Two servers running at the same time cannot share a port, so the port keeps the names of
        // their configurations apart.
        k->setName(QStringLiteral("Arbeitsauftraege-%1").arg(server.port()));
        k->setPfad(ordner.path());
        m->server()->setSynchronisierungFTPlokal(server.adresse());
        m->server()->setSynchronisierungFTPlokalUser(FTPTestServer::kUser);
        m->server()->setSynchronisierungFTPlokalPasswd(FTPTestServer::kPasswd);
        m->setSynchronisierungFTPlokalVerzeichnisManuell(true);
        m->setSynchronisierungFTPlokalVerzeichnis(verzeichnis);
        // The folder of persistent data holds the upload's scratch file.
        QDir().mkpath(Konfigurationsorte::von(k.get()).anwendungsordner);
    }
    // The report XML of a report with this number, as the writer makes it.
    QByteArray xml(const QString& nummer) const {
        // The writer takes a path, so the XML goes through a scratch file in the temporary folder.
        // Calls share that file name, so the bytes must be read before the next call. If the file
        // cannot be opened, the result is an empty array.
        XMLGenerator schreiber(m);
        schreiber.setStundenbericht(bericht(nummer));
        const QString pfad = ordner.filePath(QStringLiteral("erzeugt.xml"));
        EXPECT_TRUE(schreiber.generiereXML(pfad, std::nullopt));
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // False means that the start was refused, as it is while a run is still going, or that the job
    // did not end within 30 seconds. True says only that the run has ended, not that it succeeded:
    // an invalid URL gives true as well. Tests therefore look at the counts, the errors or the
    // status afterwards.
    bool laufen(bool download, bool upload) {
        if (!job.startTransferDownload(download, upload, k)) return false;
        return job.warten(30s);
    }
};

// Keeps order and repeats, so comparing the result also checks the sequence of the orders and that
// none appears twice.
QStringList nummern(const QList<Bericht>& berichte) {
    QStringList ergebnis;
    for (const Bericht& b : berichte) ergebnis << b->berichtNrAktuell();
    return ergebnis;
}

}  // namespace

TEST(FTPAbgleichArbeitsauftraegeTest, DreiAuftraegeEinerDavonKeinBericht) {
    Umgebung u;
    ASSERT_TRUE(u.server.schreiben(QStringLiteral("Firma/ArbeitsauftraegeNeu/a.xml"),
                                   u.xml(QStringLiteral("A-1"))));
    ASSERT_TRUE(u.server.schreiben(QStringLiteral("Firma/ArbeitsauftraegeNeu/b.xml"),
                                   "kein Bericht, sondern Text"));
    ASSERT_TRUE(u.server.schreiben(QStringLiteral("Firma/ArbeitsauftraegeNeu/c.xml"),
                                   u.xml(QStringLiteral("C-3"))));
    // The placeholder makes the folder of processed orders exist before the run. It lies outside
    // the download folder and does not enter the counts below.
    ASSERT_TRUE(u.server.schreiben(QStringLiteral("Firma/ArbeitsauftraegeBearbeitet/.keep"), {}));

    ASSERT_TRUE(u.laufen(true, false));
    // Three files plus the run's own unit give 4. The two readable orders plus that unit give 3,
    // so b.xml alone makes the difference. It has to stay on the server, because a file is removed
    // there only once it has become a report.
    EXPECT_EQ(u.job.dateianzahlGesamt(), 4);
    EXPECT_EQ(u.job.dateianzahlTransferiert(), 3);
    const auto neu = u.job.arbeitsauftraegeNeuAdd();
    EXPECT_EQ(nummern(neu), (QStringList{QStringLiteral("A-1"), QStringLiteral("C-3")}));
    for (const Bericht& b : neu) EXPECT_TRUE(b->arbeitsauftrag());
    EXPECT_FALSE(u.server.existiert(QStringLiteral("Firma/ArbeitsauftraegeNeu/a.xml")));
    EXPECT_TRUE(u.server.existiert(QStringLiteral("Firma/ArbeitsauftraegeNeu/b.xml")));
    EXPECT_FALSE(u.server.existiert(QStringLiteral("Firma/ArbeitsauftraegeNeu/c.xml")));

    // The first argument puts the word "Automatische" into the title. With false, as in other
    // tests, the title begins with "Synchronisierung".
    const QString status = u.job.statusText(true, false);
    EXPECT_TRUE(status.startsWith(QStringLiteral("Automatische Synchronisierung gestartet: ")));
    EXPECT_TRUE(status.contains(QStringLiteral("Transferstatus Laden von ") + u.server.adresse() +
                                QStringLiteral("Firma/:\n\n")))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("ArbeitsauftraegeNeu: 2\n")));
    // The upload was off, so its line is missing altogether. An upload that ran with nothing to
    // send would show a 0 instead.
    EXPECT_FALSE(status.contains(QStringLiteral("ArbeitsauftraegeBearbeitet:")));
    EXPECT_TRUE(status.endsWith(QStringLiteral(
        "\n\nDer Abgleich der Arbeitsaufträge konnte nicht vollständig durchgeführt werden. Bitte "
        "versuchen Sie den Vorgang zu wiederholen und prüfen Sie ggf. die "
        "ftp-Servereinstellungen.\n")));
    // The status names the server's address, so this makes sure that the login data kept beside it
    // in the configuration do not come along.
    EXPECT_FALSE(status.contains(FTPTestServer::kUser));
    EXPECT_FALSE(status.contains(FTPTestServer::kPasswd));

    // The owner applies the result: the orders join the new work orders.
    u.job.ergebnisUebernehmen();
    EXPECT_EQ(nummern(u.m->arbeitsauftraegeNeu()->liste()), nummern(neu));
}

TEST(FTPAbgleichArbeitsauftraegeTest, LeererServerOrdnerUndFehlendeOrdnerWerdenAngelegt) {
    // The first round uses a directory set by hand, the second the standard directory. For the
    // second, the manual flag must be off before the run, since an empty directory with the flag
    // on means the top of the server.
    for (const QString& verzeichnis : {QStringLiteral("Firma"), QString()}) {
        Umgebung u(verzeichnis);
        if (verzeichnis.isEmpty()) u.m->setSynchronisierungFTPlokalVerzeichnisManuell(false);
        const QString praefix = verzeichnis.isEmpty()
                                    ? u.job.standardverzeichnis() + QLatin1Char('/')
                                    : verzeichnis + QLatin1Char('/');
        ASSERT_TRUE(u.laufen(true, true));
        // No order moves in either direction, so the total is just the run's own unit. It counts
        // as transferred, which makes the run a complete one although both folders had to be made
        // first.
        EXPECT_EQ(u.job.dateianzahlGesamt(), 1);
        EXPECT_EQ(u.job.dateianzahlTransferiert(), 1);
        EXPECT_TRUE(u.server.existiert(praefix + QStringLiteral("ArbeitsauftraegeNeu")));
        EXPECT_TRUE(u.server.existiert(praefix + QStringLiteral("ArbeitsauftraegeBearbeitet")));
        const QString status = u.job.statusText(false, false);
        EXPECT_TRUE(status.startsWith(QStringLiteral("Synchronisierung gestartet: ")));
        EXPECT_TRUE(status.endsWith(
            QStringLiteral("ArbeitsauftraegeNeu: 0\nArbeitsauftraegeBearbeitet: 0\n\nAbgleich der "
                           "Arbeitsaufträge erfolgreich durchgeführt.\n")))
            << status.toStdString();

        // A second run finds the folders in place.
        ASSERT_TRUE(u.laufen(true, false));
        // Equal counts are the sign of a complete run, whatever their value.
        EXPECT_EQ(u.job.dateianzahlTransferiert(), u.job.dateianzahlGesamt());
    }
}

TEST(FTPAbgleichArbeitsauftraegeTest, VerzeichnisLeerLegtOrdnerDirektUnterDerURLAn) {
    Umgebung u;
    // The manual flag stays on from the constructor, so the empty name is taken literally and no
    // standard directory steps in.
    u.m->setSynchronisierungFTPlokalVerzeichnis(QString());
    ASSERT_TRUE(u.laufen(false, true));
    EXPECT_TRUE(u.server.existiert(QStringLiteral("ArbeitsauftraegeNeu")));
    EXPECT_TRUE(u.server.existiert(QStringLiteral("ArbeitsauftraegeBearbeitet")));
    EXPECT_TRUE(
        u.job.statusText(false, false).contains(QStringLiteral("Transferstatus Speichern in")));
}

TEST(FTPAbgleichArbeitsauftraegeTest, HochladenUnterDemDateinamenDerBerichtnummer) {
    Umgebung u;
    // Both numbers hold characters that the file name replaces by an underscore: slash and space
    // in "2024/07 A" give "2024_07_A.xml", and the umlaut in "Ü-2" gives "_-2.xml", where the
    // hyphen stays.
    const Bericht eins = bericht(QStringLiteral("2024/07 A"));
    const Bericht zwei = bericht(QStringLiteral("Ü-2"));
    u.m->arbeitsauftraegeBearbeitet()->setListe({eins, zwei});
    ASSERT_TRUE(u.laufen(false, true));
    EXPECT_EQ(u.job.dateianzahlGesamt(), 3);
    EXPECT_EQ(u.job.dateianzahlTransferiert(), 3);
    const QByteArray hochgeladen =
        u.server.lesen(QStringLiteral("Firma/ArbeitsauftraegeBearbeitet/2024_07_A.xml"));
    // The file name no longer tells the exact number, so the uploaded file is read back: the
    // number inside the XML must still have its slash and space.
    XMLImport leser(u.m);
    const auto gelesen = leser.erzeugeBerichtAusXML(hochgeladen);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(gelesen->berichtNrAktuell(), QStringLiteral("2024/07 A"));
    EXPECT_TRUE(u.server.existiert(QStringLiteral("Firma/ArbeitsauftraegeBearbeitet/_-2.xml")));
    EXPECT_TRUE(
        u.job.statusText(false, false).contains(QStringLiteral("ArbeitsauftraegeBearbeitet: 2\n")));

    // The very objects of the configuration leave its processed list.
    const auto entfernt = u.job.arbeitsauftraegeBearbeitetRemove();
    // The list must hold the configuration's own objects, not equal copies, so the shared pointers
    // are compared and not the numbers.
    ASSERT_EQ(entfernt.size(), 2);
    EXPECT_EQ(entfernt[0], eins);
    u.job.ergebnisUebernehmen();
    EXPECT_TRUE(u.m->arbeitsauftraegeBearbeitet()->isEmpty());
}

// Processed orders whose numbers give one file name, also one that differs only in case (one
// file on a server that ignores case), would overwrite each other: none of them goes up, the
// server's file stays, they stay among the processed orders, the status names both and is no
// success; the other orders go up.
TEST(FTPAbgleichArbeitsauftraegeTest, GleicherDateinameUeberschreibtKeinenAuftrag) {
    // Each case has two orders that collide and the order "7" that does not. The numbers "W.1" and
    // "W 1" both become "W_1.xml", since dot and space are replaced alike. For "r1" and "R1" the
    // sentence names the file after the first of the two.
    const struct {
        QStringList nummern;
        const char* datei;
        const char* genannt;
    } faelle[] = {
        {{"W.1", "7", "W 1"}, "W_1.xml", "'W.1' und 'W 1'"},
        {{"1", "1", "7"}, "1.xml", "'1' und '1'"},
        {{"7", "r1", "R1"}, "r1.xml", "'r1' und 'R1'"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        Umgebung u;
        const QString ordner = QStringLiteral("Firma/ArbeitsauftraegeBearbeitet/");
        // An older file already lies under the disputed name. Its content is no report XML, so an
        // upload of either order would show at once.
        ASSERT_TRUE(u.server.schreiben(ordner + QLatin1String(f.datei), "frueher"));
        QList<Bericht> berichte;
        for (const QString& nummer : f.nummern) berichte.append(bericht(nummer));
        u.m->arbeitsauftraegeBearbeitet()->setListe(berichte);
        ASSERT_TRUE(u.laufen(false, true));

        EXPECT_EQ(u.server.lesen(ordner + QLatin1String(f.datei)), "frueher");
        QStringList dateien =
            QDir(u.server.wurzel() + QLatin1Char('/') + ordner).entryList(QDir::Files);
        // Both lists are sorted in the same way before they are compared, so the order of the
        // directory listing does not matter. A second file such as "R1.xml" beside "r1.xml" would
        // make the lists differ.
        QStringList erwartet{QLatin1String(f.datei), QStringLiteral("7.xml")};
        dateien.sort();
        erwartet.sort();
        EXPECT_EQ(dateien, erwartet);
        // Three orders plus the run's own unit make 4. Only "7" and that unit are done, which
        // makes 2, so orders held back still count in the total and keep the run incomplete.
        EXPECT_EQ(u.job.dateianzahlGesamt(), 4);
        EXPECT_EQ(u.job.dateianzahlTransferiert(), 2);
        // The two-argument form of arg() fills both places in one pass, so a percent sign in an
        // inserted text could not be taken for a place marker.
        const QString satz =
            QStringLiteral(
                "Die Arbeitsaufträge %1 ergeben denselben ftp-Inhalt '%2' und wurden daher nicht "
                "auf den ftp-Server übertragen. Bitte vergeben Sie einem der Arbeitsaufträge "
                "auf der Seite 'Berichtauswahl' mit 'Arbeitsaufträge umnummerieren…' eine "
                "andere Berichtsnummer. Bis dahin bleiben sie bei den bearbeiteten "
                "Arbeitsaufträgen.")
                .arg(QLatin1String(f.genannt),
                     u.server.adresse() + ordner + QLatin1String(f.datei));
        // One sentence covers the pair. The list is compared as a whole, so a second sentence for
        // the other order would fail here.
        EXPECT_EQ(u.job.fehler(), QStringList{satz});
        const QString status = u.job.statusText(false, false);
        EXPECT_TRUE(status.contains(satz + QStringLiteral("\n\nArbeitsauftraegeBearbeitet: 1\n")))
            << status.toStdString();
        EXPECT_FALSE(status.contains(QStringLiteral("erfolgreich")));

        u.job.ergebnisUebernehmen();
        // The orders held back keep their sequence in the processed list. Just the uploaded "7"
        // leaves it.
        QStringList bleiben = f.nummern;
        bleiben.removeOne(QStringLiteral("7"));
        EXPECT_EQ(nummern(u.m->arbeitsauftraegeBearbeitet()->liste()), bleiben);
    }
}

// A processed order without a number has no server file: it stays among the processed
// orders, and the status says so and where to number it, instead of only failing.
TEST(FTPAbgleichArbeitsauftraegeTest, AuftragOhneNummerWirdGenannt) {
    Umgebung u;
    // The second order shows that one without a number does not stop the rest of the upload.
    u.m->arbeitsauftraegeBearbeitet()->setListe({bericht(QString()), bericht("7")});
    ASSERT_TRUE(u.laufen(false, true));
    EXPECT_EQ(QDir(u.server.wurzel() + QStringLiteral("/Firma/ArbeitsauftraegeBearbeitet"))
                  .entryList(QDir::Files),
              QStringList{"7.xml"});
    EXPECT_EQ(u.job.fehler(),
              QStringList{QStringLiteral(
                  "Ein bearbeiteter Arbeitsauftrag ohne Berichtsnummer wurde nicht auf den "
                  "ftp-Server übertragen. Bitte vergeben Sie ihm auf der Seite 'Berichtauswahl' "
                  "mit 'Arbeitsaufträge umnummerieren…' eine Berichtsnummer. Bis dahin bleibt er "
                  "bei den bearbeiteten Arbeitsaufträgen.")});
    u.job.ergebnisUebernehmen();
    // The expected list has one element, an empty number. It is not an empty list: the order
    // without a number must still be there after the result is applied.
    EXPECT_EQ(nummern(u.m->arbeitsauftraegeBearbeitet()->liste()), QStringList{QString()});
}

// A run left incomplete only by processed orders it holds back on purpose closes by pointing
// to its sentence on them; with a file that failed besides (a put the server refuses, a
// downloaded file that is no report) it still asks to repeat and check the server settings.
TEST(FTPAbgleichArbeitsauftraegeTest, SchlusssatzNachZurueckgehaltenenAuftraegen) {
    // The closing part has a fixed first half and one of two endings. The tests compare with
    // endsWith(), so nothing may follow the ending.
    const QString unvollstaendig = QStringLiteral(
        "\n\nDer Abgleich der Arbeitsaufträge konnte nicht vollständig durchgeführt werden. ");
    const QString hinweise = QStringLiteral("Bitte beachten Sie die Hinweise oben.\n");
    const QString wiederholen = QStringLiteral(
        "Bitte versuchen Sie den Vorgang zu wiederholen und prüfen Sie ggf. die "
        "ftp-Servereinstellungen.\n");
    // A file that fails besides: none, a new order, a processed order.
    enum class Fehlschlag { Keiner, Neu, Bearbeitet };
    // In the first three cases orders are held back and nothing else goes wrong, so the ending
    // points to the hints above. In the last two a real failure comes on top, and the request to
    // repeat wins although the hints are in the status too.
    const struct {
        QStringList nummern;
        bool download;
        Fehlschlag fehlschlag;
        bool nurZurueckgehalten;
    } faelle[] = {
        {{"5", "5", "7"}, false, Fehlschlag::Keiner, true},
        {{"", "7"}, false, Fehlschlag::Keiner, true},
        {{"r1", "R1", "", "7"}, true, Fehlschlag::Keiner, true},
        {{"5", "5", "7"}, false, Fehlschlag::Bearbeitet, false},
        {{"5", "5", "7"}, true, Fehlschlag::Neu, false},
    };
    for (const auto& f : faelle) {
        // The numbers 5, 5 and 7 occur in three cases, so the trace adds the download flag and the
        // kind of failure to tell them apart.
        SCOPED_TRACE(f.nummern.join('/').toStdString() + (f.download ? " mit Download " : " ") +
                     std::to_string(int(f.fehlschlag)));
        Umgebung u;
        // This readable order lies on the server in each case, but only the cases with a download
        // fetch it. There it shows that a download which works does not change the ending.
        ASSERT_TRUE(u.server.schreiben(QStringLiteral("Firma/ArbeitsauftraegeNeu/a.xml"),
                                       u.xml(QStringLiteral("A-1"))));
        if (f.fehlschlag == Fehlschlag::Neu) {
            ASSERT_TRUE(u.server.schreiben(QStringLiteral("Firma/ArbeitsauftraegeNeu/b.xml"),
                                           "kein Bericht, sondern Text"));
        }
        // The server refuses to write over a folder.
        if (f.fehlschlag == Fehlschlag::Bearbeitet) {
            ASSERT_TRUE(QDir().mkpath(u.server.wurzel() +
                                      QStringLiteral("/Firma/ArbeitsauftraegeBearbeitet/7.xml")));
        }
        QList<Bericht> berichte;
        for (const QString& nummer : f.nummern) berichte.append(bericht(nummer));
        u.m->arbeitsauftraegeBearbeitet()->setListe(berichte);
        ASSERT_TRUE(u.laufen(f.download, true));
        // Both checks are preconditions: an ending for an incomplete run appears only if the
        // counts differ, and "Hinweise oben" makes sense only if there is a sentence to point to.
        ASSERT_LT(u.job.dateianzahlTransferiert(), u.job.dateianzahlGesamt());
        ASSERT_FALSE(u.job.fehler().isEmpty());
        const QString status = u.job.statusText(true, false);
        EXPECT_TRUE(
            status.endsWith(unvollstaendig + (f.nurZurueckgehalten ? hinweise : wiederholen)))
            << status.toStdString();
    }
}

// Which processed orders the upload holds back: one file name (also by case), or no number.
TEST(FTPAbgleichArbeitsauftraegeTest, ZurueckgehalteneAuftraege) {
    // The expected values are positions in the given list, in rising order. In the second case
    // "W.1" and "W 1" collide, which gives 0 and 2. In the fourth a number of two spaces counts as
    // no number, just like the empty one, so both are held back while "7" goes up.
    const struct {
        QStringList nummern;
        QList<qsizetype> zurueck;
    } faelle[] = {
        {{"5", "5"}, {0, 1}},         {{"W.1", "7", "W 1", "8"}, {0, 2}},
        {{"r1", "R1", "r2"}, {0, 1}}, {{"", "7", "  "}, {0, 2}},
        {{"1", "2", "3"}, {}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(FTPAbgleichArbeitsauftraege::zurueckgehalten(f.nummern), f.zurueck)
            << f.nummern.join('/').toStdString();
}

TEST(FTPAbgleichArbeitsauftraegeTest, DownloadUndUploadZeigenBeideZeilen) {
    Umgebung u;
    ASSERT_TRUE(u.server.schreiben(QStringLiteral("Firma/ArbeitsauftraegeNeu/x.xml"),
                                   u.xml(QStringLiteral("X"))));
    u.m->arbeitsauftraegeBearbeitet()->setListe({bericht(QStringLiteral("Y"))});
    ASSERT_TRUE(u.laufen(true, true));
    // One order down, one up and the run's own unit make 3. The unit is counted once even when
    // both directions run.
    EXPECT_EQ(u.job.dateianzahlGesamt(), 3);
    EXPECT_EQ(u.job.dateianzahlTransferiert(), 3);
    const QString status = u.job.statusText(false, false);
    EXPECT_TRUE(status.contains(QStringLiteral("Transferstatus Laden von")));
    EXPECT_TRUE(
        status.contains(QStringLiteral("ArbeitsauftraegeNeu: 1\nArbeitsauftraegeBearbeitet: 1\n")));
}

TEST(FTPAbgleichArbeitsauftraegeTest, AbbruchNachDemLoeschenBehaeltDenAuftrag) {
    Umgebung u;
    // Each order gets its file name as its number, so the surviving order can be matched with the
    // file that was deleted.
    for (const char* name : {"a.xml", "b.xml", "c.xml"})
        ASSERT_TRUE(
            u.server.schreiben(QStringLiteral("Firma/ArbeitsauftraegeNeu/") + QLatin1String(name),
                               u.xml(QLatin1String(name))));
    // The cancel comes right after the first delete on the server.
    u.job.setNachLoeschen([&](const QString&) { u.job.abbruch(); });
    ASSERT_TRUE(u.laufen(true, false));
    const auto neu = u.job.arbeitsauftraegeNeuAdd();
    // After the delete the job holds the last copy of a.xml, so a cancel must not discard it. The
    // other two were not deleted and are simply fetched by a later run.
    ASSERT_EQ(neu.size(), 1);
    EXPECT_EQ(neu[0]->berichtNrAktuell(), QStringLiteral("a.xml"));
    EXPECT_FALSE(u.server.existiert(QStringLiteral("Firma/ArbeitsauftraegeNeu/a.xml")));
    EXPECT_TRUE(u.server.existiert(QStringLiteral("Firma/ArbeitsauftraegeNeu/b.xml")));
    EXPECT_TRUE(u.server.existiert(QStringLiteral("Firma/ArbeitsauftraegeNeu/c.xml")));
    EXPECT_TRUE(u.job.statusText(false, false)
                    .endsWith(QStringLiteral("\nSynchronisierung abgebrochen.\n")));
    u.job.ergebnisUebernehmen();
    EXPECT_EQ(u.m->arbeitsauftraegeNeu()->size(), 1);
}

TEST(FTPAbgleichArbeitsauftraegeTest, UngueltigeURLUndZweiterStartWaehrendDesLaufs) {
    Umgebung u;
    // The run starts and ends even with an address that is no FTP URL, so laufen() gives true. The
    // failure shows in the counts: the run's own unit is not done, which leaves 0 of 1.
    u.m->server()->setSynchronisierungFTPlokal(QStringLiteral("http://nicht ftp"));
    ASSERT_TRUE(u.laufen(true, true));
    EXPECT_EQ(u.job.dateianzahlTransferiert(), 0);
    EXPECT_EQ(u.job.dateianzahlGesamt(), 1);
    const QString status = u.job.statusText(false, false);
    EXPECT_TRUE(status.contains(QStringLiteral("(ungültige ftp-URL):")));
    EXPECT_TRUE(status.contains(QStringLiteral("konnte nicht vollständig durchgeführt werden")));

    // A server that holds the connection: the first run is still going at the second start.
    u.m->server()->setSynchronisierungFTPlokal(u.server.adresse());
    u.job.ftp().lockAnfordern();  // the FTP lock is busy: the run waits for it
    u.job.ftp().setTimeout(5);
    ASSERT_TRUE(u.job.startTransferDownload(true, false, u.k));
    const auto start = u.job.startzeit();
    // The second start asks for the opposite directions. If the refused call touched the state of
    // the run, the flags or the start time checked below would change.
    EXPECT_FALSE(u.job.startTransferDownload(false, true, u.k));
    EXPECT_TRUE(u.job.download());
    EXPECT_FALSE(u.job.upload());
    EXPECT_EQ(u.job.startzeit(), start);
    // The lock must be released before warten(), or the run would still be waiting for it.
    u.job.ftp().lockFreigeben();
    EXPECT_TRUE(u.job.warten(30s));
    EXPECT_EQ(u.job.dateianzahlTransferiert(), u.job.dateianzahlGesamt());
}

// The server's key changed after the first contact: the exchange is refused before any login,
// the order stays on the server, the status carries the refusal sentence once. Once the user
// trusts the new key, the next exchange fetches the order.
TEST(FTPAbgleichArbeitsauftraegeTest, GeaenderterServerschluesselHaeltDenAbgleichAn) {
    Umgebung u;
    QTemporaryDir ordner;
    const auto wechsel = Testzertifikate::wechsel(ordner.path());
    ASSERT_TRUE(wechsel);
    Serverschluesselablage ablage(ordner.filePath(QStringLiteral("Serverschluessel.json")));
    u.job.ftp().setSchluesselablage(&ablage);
    // The restart brings a certificate of the test's own. The configuration keeps the address from
    // the constructor, so the exchanges below rely on the server staying reachable there.
    ASSERT_TRUE(u.server.neuStarten(FTPTestServer::TLS::TLS12, wechsel->erst.zertifikat,
                                    wechsel->erst.schluessel));
    // This is the first contact, at which the server's key is stored. It must pass without errors,
    // or the later refusal would prove nothing.
    ASSERT_TRUE(u.laufen(true, true));
    ASSERT_EQ(u.job.fehler(), QStringList());

    ASSERT_TRUE(u.server.neuStarten(FTPTestServer::TLS::TLS12, wechsel->neu.zertifikat,
                                    wechsel->neu.schluessel));
    const QString auftrag = QStringLiteral("Firma/ArbeitsauftraegeNeu/a.xml");
    ASSERT_TRUE(u.server.schreiben(auftrag, u.xml(QStringLiteral("A-1"))));
    const QString kennung = Serverschluesselablage::serverKennung(u.server.url());
    const QString satz = wechsel->satz(kennung);
    ASSERT_TRUE(u.laufen(true, true));
    // Both directions are asked for and both would meet the changed key, yet the sentence may
    // appear only once, in the error list as well as in the status.
    EXPECT_EQ(u.job.fehler().count(satz), 1) << u.job.fehler().join('\n').toStdString();
    EXPECT_EQ(u.job.statusText(true, false).count(satz), 1);
    EXPECT_TRUE(u.job.arbeitsauftraegeNeuAdd().isEmpty());
    EXPECT_TRUE(u.server.existiert(auftrag));
    // The first exchange did log in, so a count of zero covers the time since the restart. It
    // shows that user name and password were not sent to the server with the new key.
    EXPECT_EQ(u.server.anmeldungen(), 0);
    // The start's check that the server takes connections, then one refused request and nothing
    // after it: its handshakes with the pinned key and with the system's check, and the one that
    // learns the new key. (The check's log line may come late: it is counted at the end.)
    EXPECT_LE(u.server.verbindungen(), 4);

    // Trust is given for this server's identifier, and the same job then works with the new key
    // without being set up again.
    ASSERT_TRUE(ablage.neuenSchluesselAnnehmen(kennung));
    ASSERT_TRUE(u.laufen(true, false));
    EXPECT_FALSE(u.job.statusText(true, false).contains(satz));
    EXPECT_EQ(nummern(u.job.arbeitsauftraegeNeuAdd()), QStringList{QStringLiteral("A-1")});
    EXPECT_FALSE(u.server.existiert(auftrag));
}
