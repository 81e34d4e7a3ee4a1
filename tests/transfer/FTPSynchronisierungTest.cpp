#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include "dispatch/OffeneBerichteEntscheidung.h"
#include "exchange/XMLGenerator.h"
#include "exchange/XMLImport.h"
#include "files/Adressbuch.h"
#include "files/Konfigurationsspeicher.h"
#include "files/OffeneBerichteVermerke.h"
#include "files/Persistenzdaten.h"
#include "files/Stammdatentabellen.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "platform/AtomicFile.h"
#include "platform/KeyedArchive.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPTestServer.h"
#include "support/Testzertifikate.h"
#include "support/Verbindungszaehler.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"
#include "transfer/Serverschluesselablage.h"
#include "transfer/Uploadreste.h"

using namespace std::chrono_literals;

namespace {

using Zeilen = QList<QStringList>;
using A = FTPServerablage;

QString variante() { return RessourcenManager::man()->applikationen().value(0); }

bool schreiben(const QString& pfad, const QByteArray& daten) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(daten) == daten.size();
}

// The entries of a folder, sorted by character code.
QStringList eintraege(const QString& pfad) {
    QStringList namen =
        QDir(pfad).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(namen.begin(), namen.end());
    return namen;
}

// A file with the given modification time, as a server lists it.
bool mitZeitSchreiben(const QString& pfad, const QByteArray& daten, const QDateTime& zeit) {
    QFile f(pfad);
    return schreiben(pfad, daten) && f.open(QIODevice::ReadWrite) &&
           f.setFileTime(zeit, QFileDevice::FileModificationTime);
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Relative path -> content of every file below a folder.
QMap<QString, QByteArray> inhalt(const QString& ordner) {
    QMap<QString, QByteArray> dateien;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        dateien.insert(QDir(ordner).relativeFilePath(pfad), lesen(pfad));
    }
    return dateien;
}

std::shared_ptr<Stundenbericht> bericht(
    const QString& nummer, const QString& arbeiten = QStringLiteral("Heizung gewartet")) {
    auto b = std::make_shared<Stundenbericht>();
    b->setBerichtNrAktuell(nummer);
    b->setArbeiten(arbeiten);
    return b;
}

// A configuration with its own folder, saved, pointing at the test server.
struct Konfiguration {
    QTemporaryDir wurzel;
    std::shared_ptr<Applikationskonfiguration> k = Applikationskonfiguration::init();

    Konfiguration(const QString& name, const FTPTestServer& server)
        : Konfiguration(name, server.adresse()) {}
    Konfiguration(const QString& name, const QString& adresse) {
        k->setName(name);
        k->setApplikationsname(variante());
        k->setPfad(wurzel.path() + QStringLiteral("/konfiguration"));
        QDir().mkpath(k->pfad());
        auto s = modell().server();
        s->setSynchronisierungFTPglobal(adresse);
        s->setSynchronisierungFTPlokal(adresse);
        s->setSynchronisierungFTPglobalUser(FTPTestServer::kUser);
        s->setSynchronisierungFTPlokalUser(FTPTestServer::kUser);
        s->setSynchronisierungFTPglobalPasswd(FTPTestServer::kPasswd);
        s->setSynchronisierungFTPlokalPasswd(FTPTestServer::kPasswd);
    }
    DatenmodellApplikation& modell() const { return *k->datenmodell(); }
    QString pfad(const QString& name = QString()) const {
        return name.isEmpty() ? k->pfad() : k->pfad() + QLatin1Char('/') + name;
    }
    bool speichern() const { return k->datenmodellApplikationSpeichern(); }

    // Something in every file, in the given naming convention, and an archive.
    void fuellen(int konvention) {
        DatenmodellApplikation& m = modell();
        m.setDateinamenkonventionTextbausteine(konvention);
        m.setAdressbuchSpeicherformat(1);
        m.setFussnote(QStringLiteral("Fuß & Note"));
        *m.mitarbeiterauswahl() = Zeilen{{"Anna", "45,00"}, {"Bernd", "40,00"}};
        *m.arbeitenauswahl() = Zeilen{{"Montage"}};
        *m.materialfreitextauswahl() = Zeilen{{"Kleinteile"}};
        *m.fahrtpauschalenauswahl() = Zeilen{{"Zone 1", "10,00"}};
        for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n)
            m.zusatzfelder()->setAuswahlliste(n, Zeilen{{QStringLiteral("Wert %1").arg(n)}});
        m.material()->setMaterialauswahlGruppen({"Standard", "Kupfer Rohre", "Rohr-DN20"});
        m.material()->setMaterialauswahl(
            {Zeilen{{"1", "Schraube"}}, Zeilen{{"2", "Rohr"}}, Zeilen{{"3", "Bogen"}}});
        auto eintrag = std::make_shared<Adressbucheintrag>();
        eintrag->setFirma(QStringLiteral("Müller GmbH"));
        m.adressbuch()->eintraege().append(eintrag);
        QImage logo(4, 3, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        m.setAuftragnehmerLogo(logo);
        m.stundenberichte()->setListe(
            {bericht(QStringLiteral("17")), bericht(QStringLiteral("18/A"))});
        m.setAktuellerBericht(m.stundenberichte()->at(0));
        archivbericht(QStringLiteral("Süd AG"), QStringLiteral("14.12.26"), "NV");
        archivbericht(QStringLiteral("Süd.AG"), QStringLiteral("13.12.26"), "");
    }
    void archivbericht(const QString& auftraggeber, const QString& basis, const char* zustand) {
        const QString ordner = pfad(QStringLiteral("Archiv/") + auftraggeber + QLatin1Char('/'));
        const QString pdf =
            basis + (*zustand ? QStringLiteral(".%1.pdf").arg(zustand) : QStringLiteral(".pdf"));
        schreiben(ordner + pdf, "%PDF " + basis.toUtf8());
        schreiben(ordner + basis + QStringLiteral(".xml"), "<stundenbericht/>");
        schreiben(ordner + basis + QStringLiteral(".csv"), "berichtNr,1");
    }
};

std::shared_ptr<FTPSynchronisierung> job() {
    auto j = FTPSynchronisierung::init();
    j->ftp().setPausenEinheit(5ms);
    j->setArchivpause(0ms);
    return j;
}

bool lauf(FTPSynchronisierung& j, bool lokal, bool download, qint32 maske, const Konfiguration& k,
          bool gespeichert = true) {
    if (!j.startTransfer(lokal, download, maske, k.k, gespeichert)) return false;
    return j.warten(60s);
}

QString startzeile(const FTPSynchronisierung& j) {
    return QStringLiteral("Synchronisierung gestartet: ") +
           *Datenmodell::stringFromDateTimeLang(j.startzeit()) + QStringLiteral("\n\n");
}

// Copies every file below a folder into another one.
void kopieren(const QString& von, const QString& nach) {
    QDirIterator it(von, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        ASSERT_TRUE(
            schreiben(nach + QLatin1Char('/') + QDir(von).relativeFilePath(pfad), lesen(pfad)));
    }
}

// Starts a download of the local server's items and stops the server between two operations
// of it: the test takes the FTP lock, for which the run then waits. Early in the run, so that a
// loaded machine cannot let it finish before the lock is taken. danach runs with the server
// stopped, before the run goes on. Returns when the run has ended.
void serverStirbtImDownload(FTPSynchronisierung& j, const Konfiguration& k, FTPTestServer& server,
                            const std::function<void()>& danach = {}) {
    j.ftp().setTimeout(30);
    ASSERT_TRUE(j.startTransfer(true, true, A::kLokal, k.k));
    while (!j.fertig() && j.dateianzahlTransferiert() < 5) std::this_thread::sleep_for(1ms);
    FTPClient sperre;
    sperre.setTimeout(30);
    ASSERT_TRUE(sperre.lockAnfordern());
    EXPECT_FALSE(j.fertig());
    server.stoppen();
    if (danach) danach();
    sperre.lockFreigeben();
    ASSERT_TRUE(j.warten(60s));
}

const QString kUnvollstaendig = QStringLiteral(
    "Die Synchronisierung konnte nicht vollständig durchgeführt werden. Bitte versuchen Sie den "
    "Vorgang zu wiederholen und prüfen Sie ggf. die ftp-Servereinstellungen.\n");

}  // namespace

// Upload of a full configuration, then download into another one that uses the other naming
// convention: the settings file switches it in the same run, and every file comes back byte
// for byte.
class UploadDownloadTest : public ::testing::TestWithParam<int> {};

TEST_P(UploadDownloadTest, GleicheDateienInBeidenKonventionen) {
    const int konvention = GetParam();
    FTPTestServer server;
    Konfiguration quelle(QStringLiteral("Quelle"), server);
    quelle.fuellen(konvention);
    ASSERT_TRUE(quelle.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, quelle));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch0(), A::kLokal);
    const QString v = variante() + QLatin1Char('/');
    EXPECT_TRUE(server.existiert(
        v + (konvention ? QStringLiteral("Auswahl16.csv") : QStringLiteral("Auswahl16"))));
    EXPECT_EQ(server.lesen(v + QStringLiteral("hintergrund-folgeseiten")), QByteArray());
    EXPECT_EQ(server.lesen(v + QStringLiteral("Archiv/S_d_AG/_name_")), QByteArray("Süd AG"));
    EXPECT_EQ(server.lesen(v + QStringLiteral("Archiv/S_d_AG2/_name_")), QByteArray("Süd.AG"));
    EXPECT_TRUE(server.existiert(v + QStringLiteral("OffeneBerichte/17.xml")));
    EXPECT_TRUE(server.existiert(v + QStringLiteral("OffeneBerichte/18_A.xml")));
    // All counted files but the settings item's three extra units were transferred.
    EXPECT_EQ(j->dateianzahlTransferiert() + 3, j->dateianzahlGesamt());

    Konfiguration ziel(QStringLiteral("Ziel"), server);
    ziel.modell().setDateinamenkonventionTextbausteine(1 - konvention);
    ASSERT_TRUE(lauf(*j, true, true, A::kGlobal | A::Archiv, ziel));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);

    auto erwartet = inhalt(quelle.pfad());
    const auto erhalten = inhalt(ziel.pfad());
    erwartet.remove(QStringLiteral("hintergrund-folgeseiten"));  // never existed locally
    EXPECT_EQ(erhalten.keys(), erwartet.keys());
    EXPECT_TRUE(erhalten == erwartet);

    // The owner reloads: the downloaded files are the configuration now.
    j->ergebnisUebernehmen();
    EXPECT_EQ(ziel.modell().dateinamenkonventionTextbausteine(), konvention);
    EXPECT_EQ(ziel.modell().material()->materialauswahlGruppen().size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Konventionen, UploadDownloadTest, ::testing::Values(0, 1));

TEST(FTPSynchronisierungTest, KollidierendeAuftraggeberBehaltenIhrenOrdner) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    k.archivbericht(QStringLiteral("Süd AG"), QStringLiteral("14.12.26"), "NV");
    ASSERT_TRUE(k.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::Archiv, k));
    EXPECT_EQ(j->fehler(), QStringList());
    // A second client with the same file-name form gets the next folder; the first keeps its.
    k.archivbericht(QStringLiteral("Süd.AG"), QStringLiteral("13.12.26"), "");
    k.archivbericht(QStringLiteral("Süd AG"), QStringLiteral("15.12.26"), "NV");
    // The first report was sent meanwhile: the server keeps its old state name.
    QFile::rename(k.pfad(QStringLiteral("Archiv/Süd AG/14.12.26.NV.pdf")),
                  k.pfad(QStringLiteral("Archiv/Süd AG/14.12.26.pdf")));
    // Stray files of the archive folder and leftovers of interrupted saves stay local.
    schreiben(k.pfad(QStringLiteral("Archiv/.DS_Store")), "x");
    schreiben(k.pfad(QStringLiteral("Archiv/Süd AG/15.12.26.xml.velmora-Ab12Cd")), "halb");
    ASSERT_TRUE(lauf(*j, true, false, A::Archiv, k));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);
    const QString archiv = variante() + QStringLiteral("/Archiv/");
    EXPECT_EQ(eintraege(server.wurzel() + QLatin1Char('/') + archiv),
              (QStringList{QStringLiteral("S_d_AG"), QStringLiteral("S_d_AG2")}));
    EXPECT_EQ(server.lesen(archiv + QStringLiteral("S_d_AG2/_name_")), QByteArray("Süd.AG"));
    EXPECT_EQ(eintraege(server.wurzel() + QLatin1Char('/') + archiv + QStringLiteral("S_d_AG")),
              (QStringList{QStringLiteral("14.12.26.NV.pdf"), QStringLiteral("14.12.26.csv"),
                           QStringLiteral("14.12.26.xml"), QStringLiteral("15.12.26.NV.pdf"),
                           QStringLiteral("15.12.26.csv"), QStringLiteral("15.12.26.xml"),
                           QStringLiteral("_name_")}));
    // Everything counted was transferred or found on the server, but the leftover.
    EXPECT_EQ(j->dateianzahlTransferiert(), j->dateianzahlGesamt() - 1);
}

TEST(FTPSynchronisierungTest, ArchivdownloadSchreibtNurInsArchiv) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    const QString archiv = variante() + QStringLiteral("/Archiv/");
    server.schreiben(archiv + QStringLiteral("a/_name_"), " Nord/West ");
    server.schreiben(archiv + QStringLiteral("a/1.pdf"), "eins");
    server.schreiben(archiv + QStringLiteral("b/_name_"), "..");
    server.schreiben(archiv + QStringLiteral("b/2.pdf"), "zwei");
    server.schreiben(archiv + QStringLiteral("c/_name_"), "../../ausserhalb");
    server.schreiben(archiv + QStringLiteral("c/3.pdf"), "drei");
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, true, A::Archiv, k));
    EXPECT_EQ(lesen(k.pfad(QStringLiteral("Archiv/Nord-West/1.pdf"))), QByteArray("eins"));
    EXPECT_EQ(lesen(k.pfad(QStringLiteral("Archiv/..-..-ausserhalb/3.pdf"))), QByteArray("drei"));
    EXPECT_EQ(j->fehler(),
              QStringList{QStringLiteral("Der ftp-Inhalt '%1' kann nicht gelesen werden.")
                              .arg(server.adresse() + archiv + QStringLiteral("b/_name_"))});
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), A::Archiv);
    EXPECT_EQ(QDir(k.wurzel.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("konfiguration")});
}

// A server that states no file sizes and times: the download takes the folders' listings of
// its count and fetches every file.
TEST(FTPSynchronisierungTest, ArchivdownloadOhneMLSD) {
    FTPTestServer server(0, true);
    Konfiguration k(QStringLiteral("OhneMLSD"), server);
    const QString archiv = variante() + QStringLiteral("/Archiv/");
    server.schreiben(archiv + QStringLiteral("a/_name_"), "Nord");
    server.schreiben(archiv + QStringLiteral("a/1.pdf"), "eins");
    server.schreiben(archiv + QStringLiteral("a/1.xml"), "<x/>");
    server.schreiben(archiv + QStringLiteral("b/_name_"), "Süd");
    server.schreiben(archiv + QStringLiteral("b/2.pdf"), "zwei");
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        auto j = job();
        ASSERT_TRUE(lauf(*j, true, true, A::Archiv, k));
        EXPECT_EQ(j->fehler(), QStringList());
        // The three files, on top of the one every run counts.
        EXPECT_EQ(j->dateianzahlGesamt(), 4);
        EXPECT_EQ(j->dateianzahlTransferiert(), 4);
        EXPECT_EQ(lesen(k.pfad(QStringLiteral("Archiv/Nord/1.pdf"))), QByteArray("eins"));
        EXPECT_EQ(lesen(k.pfad(QStringLiteral("Archiv/Nord/1.xml"))), QByteArray("<x/>"));
        EXPECT_EQ(lesen(k.pfad(QStringLiteral("Archiv/Süd/2.pdf"))), QByteArray("zwei"));
    }
}

// The archive download fetches again only what changed: on the server (size or time as the
// server states them) or locally; a file whose server time is too recent to tell a second
// change apart is fetched at every run.
TEST(FTPSynchronisierungTest, ArchivdownloadHoltNurGeaenderteDateien) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Abgleich"), server);
    const QString archiv = variante() + QStringLiteral("/Archiv/a/");
    // Not a whole number of quarter hours ago: such a time may be a zone's offset from a file
    // just written, and is never trusted.
    const QDateTime alt = QDateTime::currentDateTimeUtc().addSecs(-4000);
    const auto aufServer = [&](const QString& name, const QByteArray& daten,
                               std::optional<QDateTime> zeit) {
        ASSERT_TRUE(server.schreiben(archiv + name, daten));
        if (!zeit) return;
        QFile f(server.wurzel() + QLatin1Char('/') + archiv + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(*zeit, QFileDevice::FileModificationTime));
    };
    const auto lokal = [&](const QString& name) {
        return lesen(k.pfad(QStringLiteral("Archiv/Nord/") + name));
    };
    const auto laufen = [&] {
        auto j = job();
        ASSERT_TRUE(lauf(*j, true, true, A::Archiv, k));
        EXPECT_TRUE(j->fehler().isEmpty()) << j->fehler().join(' ').toStdString();
    };
    aufServer(QStringLiteral("_name_"), "Nord", std::nullopt);
    aufServer(QStringLiteral("1.pdf"), "eins", alt);
    aufServer(QStringLiteral("2.pdf"), "zwei", alt);
    laufen();
    EXPECT_EQ(lokal("1.pdf"), "eins");
    EXPECT_EQ(lokal("2.pdf"), "zwei");

    // Same size and time on the server: the file counts as unchanged and is not fetched.
    aufServer(QStringLiteral("1.pdf"), "EINS", alt);
    laufen();
    EXPECT_EQ(lokal("1.pdf"), "eins");

    // Another time on the server, or a local file changed, and the file is fetched.
    aufServer(QStringLiteral("1.pdf"), "EINS", alt.addSecs(1));
    ASSERT_TRUE(schreiben(k.pfad(QStringLiteral("Archiv/Nord/2.pdf")), "ZWEI"));
    laufen();
    EXPECT_EQ(lokal("1.pdf"), "EINS");
    EXPECT_EQ(lokal("2.pdf"), "zwei");

    // Another size at the same time, and the file is fetched.
    aufServer(QStringLiteral("1.pdf"), "EINS!", alt.addSecs(1));
    laufen();
    EXPECT_EQ(lokal("1.pdf"), "EINS!");

    // A file written just now: a second change within the same second still arrives.
    aufServer(QStringLiteral("3.pdf"), "drei", std::nullopt);
    laufen();
    EXPECT_EQ(lokal("3.pdf"), "drei");
    aufServer(QStringLiteral("3.pdf"), "DREI", std::nullopt);
    laufen();
    EXPECT_EQ(lokal("3.pdf"), "DREI");

    // The client's name file is kept too, and read again once it changed.
    aufServer(QStringLiteral("_name_"), "Nord", alt);
    laufen();
    aufServer(QStringLiteral("_name_"), "Ost.", alt.addSecs(5));
    laufen();
    EXPECT_EQ(lesen(k.pfad(QStringLiteral("Archiv/Ost./1.pdf"))), "EINS!");
    EXPECT_EQ(lesen(k.pfad(QStringLiteral("Archiv/Ost./3.pdf"))), "DREI");
    aufServer(QStringLiteral("_name_"), "West", alt.addSecs(5));  // size and time as before
    laufen();
    EXPECT_FALSE(QFileInfo::exists(k.pfad(QStringLiteral("Archiv/West"))));
}

// Archive files are written while the next one is fetched: a file that cannot be stored
// locally is reported, kept out of the state (the next run tries it again), and the files
// around it still arrive.
TEST(FTPSynchronisierungTest, ArchivdownloadMeldetNichtGespeicherteDatei) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Ablage"), server);
    const QString archiv = variante() + QStringLiteral("/Archiv/a/");
    // A name the server keeps but whose local temporary name would be too long.
    const QString lang = QString(240, QLatin1Char('l')) + QStringLiteral(".pdf");
    const QDateTime alt = QDateTime::currentDateTimeUtc().addSecs(-4000);
    ASSERT_TRUE(server.schreiben(archiv + QStringLiteral("_name_"), "Nord"));
    for (const QString& name : {QStringLiteral("1.pdf"), lang, QStringLiteral("z.pdf")}) {
        ASSERT_TRUE(server.schreiben(archiv + name, name.left(3).toUtf8()));
        QFile f(server.wurzel() + QLatin1Char('/') + archiv + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(alt, QFileDevice::FileModificationTime));
    }
    const QString ziel = k.pfad(QStringLiteral("Archiv/Nord/"));
    const QString fehler =
        QStringLiteral("Die lokale Speicherung der Datei '%1' ist fehlgeschlagen.")
            .arg(ziel + lang);
    for (int runde = 0; runde < 2; ++runde) {
        auto j = job();
        ASSERT_TRUE(lauf(*j, true, true, A::Archiv, k));
        EXPECT_EQ(j->fehler(), QStringList{fehler});
        EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), A::Archiv);
        EXPECT_EQ(lesen(ziel + QStringLiteral("1.pdf")), "1.p");
        EXPECT_EQ(lesen(ziel + QStringLiteral("z.pdf")), "z.p");
        EXPECT_FALSE(QFileInfo::exists(ziel + lang));
    }
}

// The same for a table of the configuration folder.
TEST(FTPSynchronisierungTest, TabellendownloadHoltNurGeaenderteDateien) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Abgleich"), server);
    const QString name = Stammdatentabellen::csvDateiname(
        Stammdatentabellen::Basisnamen::zuApplikation(variante()).mitarbeiter,
        k.modell().dateinamenkonventionTextbausteine());
    const QString aufServer =
        server.wurzel() + QLatin1Char('/') + variante() + QLatin1Char('/') + name;
    const QDateTime alt = QDateTime::currentDateTimeUtc().addSecs(-4000);
    const auto schreibeAufServer = [&](const QByteArray& daten, const QDateTime& zeit) {
        ASSERT_TRUE(schreiben(aufServer, daten));
        QFile f(aufServer);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
    };
    const auto laufen = [&] {
        auto j = job();
        ASSERT_TRUE(lauf(*j, true, true, A::Mitarbeiter, k));
        EXPECT_TRUE(j->fehler().isEmpty()) << j->fehler().join(' ').toStdString();
    };
    schreibeAufServer("Anna;45,00\n", alt);
    laufen();
    EXPECT_EQ(lesen(k.pfad(name)), "Anna;45,00\n");
    schreibeAufServer("Berta;4,00\n", alt);
    laufen();
    EXPECT_EQ(lesen(k.pfad(name)), "Anna;45,00\n");
    schreibeAufServer("Berta;4,00\n", alt.addSecs(1));
    laufen();
    EXPECT_EQ(lesen(k.pfad(name)), "Berta;4,00\n");
    schreibeAufServer("Berta;40,00\n", alt.addSecs(1));
    laufen();
    EXPECT_EQ(lesen(k.pfad(name)), "Berta;40,00\n");
}

// Every kind of file the download skips while the server states the size and time it had
// when this program fetched it: a content swapped behind the same size and time stays as it
// was fetched (the rule cannot see it), another time or another size (at the same time) is
// fetched, and so is a file whose local copy changed.
TEST(FTPSynchronisierungTest, UebersprungeneDateienKommenNachAenderung) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Abgleich"), server);
    const auto basis = Stammdatentabellen::Basisnamen::zuApplikation(variante());
    const QString ordner = server.wurzel() + QLatin1Char('/') + variante() + QLatin1Char('/');
    const QDateTime alt = QDateTime::currentDateTimeUtc().addSecs(-4000);
    const auto aufServer = [&](const QString& name, const QByteArray& daten,
                               const QDateTime& zeit) {
        ASSERT_TRUE(mitZeitSchreiben(ordner + name, daten, zeit));
    };
    // The settings' companions: empty images mean none.
    aufServer(A::logo, "", alt);
    aufServer(A::hintergrundFolgeseiten, "", alt);
    const auto einstellungen = [](const char* wert) -> QByteArray {
        return QByteArray("<einstellungen><fussnote>") + wert + "</fussnote></einstellungen>";
    };
    // An open report as an upload leaves it, in three versions: two of one size.
    {
        Konfiguration quelle(QStringLiteral("Quelle"), server);
        quelle.modell().stundenberichte()->setListe(
            {bericht(QStringLiteral("7"), QStringLiteral("Heizung AAAA"))});
        quelle.modell().setAktuellerBericht(quelle.modell().stundenberichte()->at(0));
        ASSERT_TRUE(quelle.speichern());
        auto j = job();
        ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, quelle));
        ASSERT_TRUE(j->fehler().isEmpty());
    }
    const QString berichtsdatei = A::offeneBerichte + QStringLiteral("/7.xml");
    const QByteArray berichtA = lesen(ordner + berichtsdatei);
    ASSERT_TRUE(berichtA.contains("Heizung AAAA"));
    QByteArray berichtB = berichtA;
    berichtB.replace("Heizung AAAA", "Heizung BBBB");
    QByteArray berichtC = berichtA;
    berichtC.replace("Heizung AAAA", "Heizung CCCCC");

    const struct {
        const char* fall;
        qint32 bit;
        QString name;
        QByteArray a, b, c;  // a and b of one size, c of another
        bool bericht;        // read into an open report, kept beside the configuration's data
    } faelle[] = {
        {"Einstellungen", A::Einstellungen, A::einstellungen, einstellungen("AAAA"),
         einstellungen("BBBB"), einstellungen("CCCCC"), false},
        {"Logo", A::Einstellungen, A::logo, "logo AAAA", "logo BBBB", "logo CCCCC", false},
        {"Materialkatalog", A::Material, basis.material + QStringLiteral(".csv"), "1;Rohr AAAA\n",
         "1;Rohr BBBB\n", "1;Rohr CCCCC\n", false},
        {"Auswahlliste", A::Auswahllisten, QStringLiteral("Auswahl1"), "AAAA\n", "BBBB\n",
         "CCCCC\n", false},
        {"Tabelle", A::Mitarbeiter, basis.mitarbeiter, "Anna;AAAA\n", "Anna;BBBB\n", "Anna;CCCCC\n",
         false},
        {"Offener Bericht", A::OffeneBerichte, berichtsdatei, berichtA, berichtB, berichtC, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        ASSERT_EQ(f.a.size(), f.b.size());
        ASSERT_NE(f.a.size(), f.c.size());
        // What the run left locally: the file, or the text of the open report read.
        const auto laufen = [&]() -> QByteArray {
            auto j = job();
            EXPECT_TRUE(lauf(*j, true, true, f.bit, k));
            if (f.bericht) {
                EXPECT_TRUE(j->fehler().isEmpty()) << j->fehler().join(' ').toStdString();
                const auto hinzu = j->offeneBerichteAdd();
                return hinzu.size() == 1 ? hinzu.at(0)->arbeiten().toUtf8() : QByteArray();
            }
            return lesen(k.pfad(f.name));
        };
        const auto text = [&](const QByteArray& daten) -> QByteArray {
            if (!f.bericht) return daten;
            for (const char* arbeiten : {"Heizung AAAA", "Heizung BBBB", "Heizung CCCCC"})
                if (daten.contains(arbeiten)) return arbeiten;
            return {};
        };
        aufServer(f.name, f.a, alt);
        EXPECT_EQ(laufen(), text(f.a));
        aufServer(f.name, f.b, alt);
        EXPECT_EQ(laufen(), text(f.a)) << "gleiche Größe und Zeit: übersprungen";
        aufServer(f.name, f.b, alt.addSecs(1));
        EXPECT_EQ(laufen(), text(f.b)) << "andere Zeit";
        aufServer(f.name, f.c, alt.addSecs(1));
        EXPECT_EQ(laufen(), text(f.c)) << "andere Größe, gleiche Zeit";
        if (!f.bericht) {
            ASSERT_TRUE(schreiben(k.pfad(f.name), f.a));
            EXPECT_EQ(laufen(), text(f.c)) << "lokal geändert";
        }
    }
}

// A download that skips the unchanged settings still takes the file-name convention they name
// (from the local copy, which is the server's): the tables that follow are found by it.
TEST(FTPSynchronisierungTest, UebersprungeneEinstellungenBenennenDieTabellen) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Abgleich"), server);
    ASSERT_EQ(k.modell().dateinamenkonventionTextbausteine(), 0);
    const QString ordner = server.wurzel() + QLatin1Char('/') + variante() + QLatin1Char('/');
    const QDateTime alt = QDateTime::currentDateTimeUtc().addSecs(-4000);
    const auto aufServer = [&](const QString& name, const QByteArray& daten,
                               const QDateTime& zeit) {
        ASSERT_TRUE(mitZeitSchreiben(ordner + name, daten, zeit));
    };
    const auto einstellungen = [](char konvention) -> QByteArray {
        return QByteArray("<einstellungen><dateinamenkonventionTextbausteine>") + konvention +
               "</dateinamenkonventionTextbausteine></einstellungen>";
    };
    aufServer(A::logo, "", alt);
    aufServer(A::hintergrundFolgeseiten, "", alt);
    const QString liste = Stammdatentabellen::csvDateiname(QStringLiteral("Auswahl1"), 1);
    // The second run finds the settings of the same size and time (their other content would
    // name the other convention, were they fetched).
    for (const char konvention : {'1', '0'}) {
        aufServer(A::einstellungen, einstellungen(konvention), alt);
        const QByteArray inhalt = konvention == '1' ? "eins\n" : "zwei\n";
        aufServer(liste, inhalt, QDateTime::currentDateTimeUtc());
        auto j = job();
        ASSERT_TRUE(lauf(*j, true, true, A::Einstellungen | A::Auswahllisten, k));
        EXPECT_EQ(lesen(k.pfad(liste)), inhalt);
        EXPECT_EQ(lesen(k.pfad(A::einstellungen)), einstellungen('1'));
        EXPECT_FALSE(j->fehler().join(' ').contains(QStringLiteral("Auswahl1'")))
            << j->fehler().join(' ').toStdString();
    }
}

TEST(FTPSynchronisierungTest, OffeneBerichteBehaltenTablettdateien) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    auto& m = k.modell();
    m.stundenberichte()->setListe({bericht(QStringLiteral("17")), bericht(QStringLiteral("18/A"))});
    m.setAktuellerBericht(m.stundenberichte()->at(0));
    ASSERT_TRUE(k.speichern());
    const QString offen = variante() + QStringLiteral("/OffeneBerichte/");
    server.schreiben(offen + QStringLiteral("99.xml"),
                     "<stundenbericht><berichtNr>99");  // a tablet's
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(eintraege(server.wurzel() + QLatin1Char('/') + offen),
              (QStringList{QStringLiteral("17.xml"), QStringLiteral("18_A.xml"),
                           QStringLiteral("99.xml")}));
    // Known as the office's own before they were put.
    QStringList vorgemerkt;
    for (const auto& v :
         OffeneBerichteVermerke::vormerkungen(Konfigurationsorte::von(k.k.get()).anwendungsordner)
             .value_or(QList<OffeneBerichteVermerke::Vormerkung>()))
        vorgemerkt << v.name;
    vorgemerkt.sort();
    EXPECT_EQ(vorgemerkt, (QStringList{"17.xml", "18_A.xml"}));

    // Report 17 was dispatched: its file goes, the tablet's stays.
    m.stundenberichte()->removeAt(0);
    m.setAktuellerBericht(m.stundenberichte()->at(0));
    ASSERT_TRUE(k.speichern());
    ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
    EXPECT_EQ(eintraege(server.wurzel() + QLatin1Char('/') + offen),
              (QStringList{QStringLiteral("18_A.xml"), QStringLiteral("99.xml")}));

    // A tablet writes 18/A anew. Download: the server's 18/A replaces the open one; the
    // tablet's broken file is reported.
    QByteArray inhalt = server.lesen(offen + QStringLiteral("18_A.xml"));
    ASSERT_TRUE(inhalt.contains("Heizung gewartet"));
    inhalt.replace("Heizung gewartet", "Heizung gewartet, Tablett");
    ASSERT_TRUE(server.schreiben(offen + QStringLiteral("18_A.xml"), inhalt));
    const auto alt = m.stundenberichte()->at(0);
    ASSERT_TRUE(lauf(*j, true, true, A::OffeneBerichte, k));
    ASSERT_EQ(j->offeneBerichteAdd().size(), 1);
    EXPECT_EQ(j->offeneBerichteAdd().at(0)->berichtNrAktuell(), QStringLiteral("18/A"));
    EXPECT_EQ(j->offeneBerichteRemove(), QList<FTPSynchronisierung::Bericht>{alt});
    ASSERT_EQ(j->fehler().size(), 1);
    EXPECT_TRUE(j->fehler().at(0).startsWith(
        QStringLiteral("Bei der Verarbeitung des importierten Berichts aus '%1' ist ein Fehler")
            .arg(server.adresse() + offen + QStringLiteral("99.xml"))));
    j->ergebnisUebernehmen();
    ASSERT_EQ(m.stundenberichte()->size(), 1);
    EXPECT_EQ(m.stundenberichte()->at(0), j->offeneBerichteAdd().at(0));
    EXPECT_EQ(m.aktuellerBericht(), j->offeneBerichteAdd().at(0));
}

// A report without a number is never stored as ".xml": it is left out with a status line,
// the others go up, and since not every report is on the server nothing stale is deleted.
TEST(FTPSynchronisierungTest, BerichtOhneNummerWirdNichtHochgeladen) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    auto& m = k.modell();
    const QString offen = variante() + QStringLiteral("/OffeneBerichte/");
    server.schreiben(offen + QStringLiteral("5.xml"), "<stundenbericht><berichtNr>5");
    // Uploaded by this office before: stale once no open report has it.
    const QString anwendung = Konfigurationsorte::von(k.k.get()).anwendungsordner;
    ASSERT_TRUE(schreiben(anwendung + QLatin1Char('/') + OffeneBerichteVermerke::altdateien.at(0),
                          "5.xml"));
    m.stundenberichte()->setListe({bericht(QString()), bericht(QStringLiteral("17"))});
    m.setAktuellerBericht(m.stundenberichte()->at(0));
    ASSERT_TRUE(k.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
    EXPECT_EQ(j->fehler(), QStringList{A::ohneBerichtsnummer()});
    EXPECT_EQ(eintraege(server.wurzel() + QLatin1Char('/') + offen),
              (QStringList{QStringLiteral("17.xml"), QStringLiteral("5.xml")}));
}

// Open reports whose numbers give one file name (a new "R.1" and a typed "R 1": R_1.xml; "R1"
// and a typed "r1", one file on a server that ignores case) never overwrite each other there,
// in either order: neither goes up, the error names both, the other reports go up, and since
// not every report is on the server nothing stale is deleted. Each spelling of the name is
// named, since each is held back.
TEST(FTPSynchronisierungTest, GleicherDateinameUeberschreibtKeinenBericht) {
    const struct {
        const char* getippt;
        const char* neu;
        QStringList dateien;  // the getippt one's file first
    } faelle[] = {
        {"R 1", "R.1", {"R_1.xml"}},
        {"r1", "R1", {"r1.xml", "R1.xml"}},
    };
    for (const auto& f : faelle)
        for (const bool getipptZuerst : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(f.neu).arg(getipptZuerst).toStdString());
            FTPTestServer server;
            Konfiguration k(QStringLiteral("K"), server);
            auto& m = k.modell();
            const auto getippt = bericht(QLatin1String(f.getippt), QStringLiteral("getippt"));
            m.stundenberichte()->setListe({getippt, bericht(QStringLiteral("5"))});
            m.setAktuellerBericht(getippt);
            ASSERT_TRUE(k.speichern());
            auto j = job();
            ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
            ASSERT_EQ(j->fehler(), QStringList());

            // 5 was sent; the typed one was edited, and the new one and 7 are new.
            getippt->setArbeiten(QStringLiteral("geändert"));
            const auto neu = bericht(QLatin1String(f.neu), QStringLiteral("neu"));
            m.stundenberichte()->setListe(getipptZuerst
                                              ? QList<FTPSynchronisierung::Bericht>{getippt, neu}
                                              : QList<FTPSynchronisierung::Bericht>{neu, getippt});
            m.stundenberichte()->append(bericht(QStringLiteral("7")));
            ASSERT_TRUE(k.speichern());
            ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
            const QString offen = variante() + QStringLiteral("/OffeneBerichte/");
            const QString genannt = getipptZuerst
                                        ? QStringLiteral("'%1' und '%2'")
                                              .arg(QLatin1String(f.getippt), QLatin1String(f.neu))
                                        : QStringLiteral("'%1' und '%2'")
                                              .arg(QLatin1String(f.neu), QLatin1String(f.getippt));
            QStringList dateien = f.dateien;
            if (!getipptZuerst) std::reverse(dateien.begin(), dateien.end());
            QStringList saetze;
            for (const QString& datei : dateien)
                saetze.append(QStringLiteral("Die Berichte %1 ergeben denselben ftp-Inhalt '%2' "
                                             "und wurden daher nicht auf den ftp-Server "
                                             "übertragen. Bitte vergeben Sie einem der Berichte "
                                             "eine andere Berichtsnummer.")
                                  .arg(genannt, server.adresse() + offen + datei));
            EXPECT_EQ(j->fehler(), saetze);
            const QString ordner = server.wurzel() + QLatin1Char('/') + offen;
            const QString getipptDatei = f.dateien.first();
            QStringList erwartet{"5.xml", "7.xml", getipptDatei};
            std::sort(erwartet.begin(), erwartet.end());
            EXPECT_EQ(eintraege(ordner), erwartet);
            XMLImport leser(k.k->datenmodell());
            const auto daheim = leser.erzeugeBerichtAusXML(lesen(ordner + getipptDatei));
            ASSERT_TRUE(daheim);
            EXPECT_EQ(daheim->berichtNrAktuell(), QLatin1String(f.getippt));
            EXPECT_EQ(daheim->arbeiten(), QStringLiteral("getippt"));
        }
}

TEST(FTPSynchronisierungTest, StatustexteErfolgFehlerUngueltigeURLAbbruch) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    ASSERT_TRUE(k.speichern());
    auto j = job();
    const QString ziel = server.adresse() + variante() + QLatin1Char('/');

    ASSERT_TRUE(lauf(*j, false, false, A::Einstellungen, k));
    EXPECT_EQ(j->dateianzahlGesamt(), 8);
    EXPECT_EQ(j->dateianzahlTransferiert(), 5);
    EXPECT_EQ(j->statusText(false, false),
              startzeile(*j) + QStringLiteral("Transferstatus Speichern in tester@") + ziel +
                  QStringLiteral(":\n\neinstellungen: ok\n\nSynchronisierung erfolgreich "
                                 "durchgeführt.\n"));
    EXPECT_TRUE(j->statusText(true, true)
                    .startsWith(QStringLiteral(
                        "Automatische Synchronisierung im Hintergrund gestartet: ")));

    // Wrong password: the first listing fails.
    j->setPasswd(QStringLiteral("falsch"));
    ASSERT_TRUE(lauf(*j, false, true, A::Einstellungen | A::Arbeiten, k));
    EXPECT_EQ(j->statusText(false, false),
              startzeile(*j) + QStringLiteral("Transferstatus Laden von tester@") +
                  server.adresse() + QStringLiteral(":\n\nDer ftp-Inhalt '") + server.adresse() +
                  QStringLiteral("' kann nicht gelesen werden. Bitte prüfen Sie die verwendete URL "
                                 "sowie Zugangskennung und -kennwort.\n\neinstellungen: nicht "
                                 "transferiert\n") +
                  RessourcenManager::man()->textZuIdentifizierer(
                      QStringLiteral("TextDateinameArbeiten"), variante()) +
                  QStringLiteral(": nicht transferiert\n\n") + kUnvollstaendig);
    EXPECT_FALSE(j->statusText(false, false).contains(QStringLiteral("falsch")));
    j->setPasswd(std::nullopt);

    // No valid URL: the run starts and transfers nothing.
    j->setFtpURL(QString());
    ASSERT_TRUE(lauf(*j, true, false, A::Einstellungen, k));
    EXPECT_EQ(j->dateianzahlGesamt(), 1);
    EXPECT_EQ(j->dateianzahlTransferiert(), 0);
    EXPECT_EQ(j->statusText(false, false),
              startzeile(*j) +
                  QStringLiteral("Transferstatus Speichern in tester@(ungültige ftp-URL):\n\n"
                                 "einstellungen: nicht transferiert\n\n") +
                  kUnvollstaendig);
    j->setFtpURL(std::nullopt);

    // Cancelled in a retry pause; the status text is final at once.
    j->ftp().setPausenEinheit(2000ms);
    j->ftp().setNWiederholungenGet(5);
    ASSERT_TRUE(j->startTransfer(false, true, A::Arbeiten, k.k));
    EXPECT_FALSE(j->fertig());
    EXPECT_FALSE(j->startTransfer(false, true, A::Einstellungen, k.k));
    std::this_thread::sleep_for(300ms);
    j->abbruch();
    const QString abgebrochen = startzeile(*j) +
                                QStringLiteral("Transferstatus Laden von tester@") + ziel +
                                QStringLiteral(":\n\n") +
                                RessourcenManager::man()->textZuIdentifizierer(
                                    QStringLiteral("TextDateinameArbeiten"), variante()) +
                                QStringLiteral(": nicht transferiert\n\n") + kUnvollstaendig +
                                QStringLiteral("\nSynchronisierung abgebrochen.\n");
    EXPECT_EQ(j->statusText(false, false), abgebrochen);
    ASSERT_TRUE(j->warten(1500ms));
    EXPECT_EQ(j->statusText(false, false), abgebrochen);
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), A::Arbeiten);
}

TEST(FTPSynchronisierungTest, DefekteEinstellungenUndMaterialfehlerLassenLokalesStehen) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    k.fuellen(0);
    ASSERT_TRUE(k.speichern());
    const QByteArray einstellungen = lesen(k.pfad(QStringLiteral("einstellungen")));
    const QString material = RessourcenManager::man()->textZuIdentifizierer(
        QStringLiteral("TextDateinameMaterial"), variante());
    const QString v = variante() + QLatin1Char('/');
    server.schreiben(v + QStringLiteral("einstellungen"), "<html>Fehler");
    server.schreiben(v + QStringLiteral("logo"), "");
    server.schreiben(v + QStringLiteral("hintergrund-folgeseiten"), "");
    server.schreiben(v + material, "9;Neu\r\n");
    server.schreiben(v + material + QStringLiteral("-Neu"), "8;Neu\r\n");
    QDir(server.wurzel()).mkpath(v + material + QStringLiteral("-Kaputt"));  // cannot be read
    // Fetched whole, but no table: a NUL byte.
    server.schreiben(v + material + QStringLiteral("-Nul"), QByteArray("1;a\0b\r\n", 7));
    auto j = job();
    ASSERT_TRUE(lauf(*j, false, true, A::Einstellungen | A::Material, k));
    EXPECT_EQ(lesen(k.pfad(QStringLiteral("einstellungen"))), einstellungen);
    EXPECT_FALSE(QFileInfo::exists(k.pfad(QStringLiteral("logo"))));  // empty on the server
    EXPECT_EQ(lesen(k.pfad(material + QStringLiteral("-Neu"))), QByteArray("8;Neu\r\n"));
    EXPECT_TRUE(QFileInfo::exists(k.pfad(material + QStringLiteral("-Kupfer_Rohre"))));
    EXPECT_FALSE(QFileInfo::exists(k.pfad(material + QStringLiteral("-Nul"))));
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), A::Einstellungen | A::Material);
    ASSERT_EQ(j->fehler().size(), 3);
    EXPECT_TRUE(j->fehler().join(QLatin1Char('\n')).contains(material + QStringLiteral("-Nul")));
    EXPECT_TRUE(j->fehler().at(0).startsWith(QStringLiteral(
        "Der Inhalt der Einstellungen konnte nicht verarbeitet werden. Möglicherweise ist die "
        "Datei am ftp-Server beschädigt: ")));

    // With every server file readable the local group files the server lacks go, and only
    // they: a damaged table moved aside, another writer's temporary file and a note stay.
    QDir(server.wurzel()).rmdir(v + material + QStringLiteral("-Kaputt"));
    QFile::remove(server.wurzel() + QLatin1Char('/') + v + material + QStringLiteral("-Nul"));
    const QStringList fremde = {material + QStringLiteral("-Kupfer_Rohre.defekt-2026-12-15-000000"),
                                material + QStringLiteral("-Neu.velmora-Ab12Cd"),
                                material + QStringLiteral("-Notizen.txt")};
    for (const QString& name : fremde) ASSERT_TRUE(schreiben(k.pfad(name), "x"));
    ASSERT_TRUE(lauf(*j, false, true, A::Material, k));
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), 0);
    EXPECT_FALSE(QFileInfo::exists(k.pfad(material + QStringLiteral("-Kupfer_Rohre"))));
    for (const QString& name : fremde)
        EXPECT_TRUE(QFileInfo::exists(k.pfad(name))) << name.toStdString();
    EXPECT_EQ(j->transferierteMaterialdateien(),
              material + QStringLiteral(", ") + material + QStringLiteral("-Neu"));
}

// A settings file that never ends stops at its limit: a German sentence, nothing local
// changes, the item stays pending.
TEST(FTPSynchronisierungTest, EndloseEinstellungenEndenAnDerGrenze) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    k.fuellen(0);
    ASSERT_TRUE(k.speichern());
    const QByteArray einstellungen = lesen(k.pfad(QStringLiteral("einstellungen")));
    const QString v = variante() + QLatin1Char('/');
    ASSERT_TRUE(server.schreiben(v + QStringLiteral("logo"), ""));
    ASSERT_TRUE(server.schreiben(v + QStringLiteral("hintergrund-folgeseiten"), ""));
    QFile endlos(server.wurzel() + QLatin1Char('/') + v + QStringLiteral("einstellungen"));
    ASSERT_TRUE(endlos.open(QIODevice::WriteOnly));
    ASSERT_TRUE(endlos.resize(qint64(4) << 30));  // sparse
    endlos.close();
    auto j = job();
    ASSERT_TRUE(lauf(*j, false, true, A::Einstellungen, k));
    EXPECT_EQ(lesen(k.pfad(QStringLiteral("einstellungen"))), einstellungen);
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), A::Einstellungen);
    EXPECT_EQ(j->fehler(),
              QStringList{QStringLiteral("Der ftp-Inhalt '%1' ist größer als 64 MB und wird daher "
                                         "nicht geladen. Bitte prüfen Sie die Datei am ftp-Server.")
                              .arg(server.adresse() + v + QStringLiteral("einstellungen"))});
}

TEST(FTPSynchronisierungTest, NichtGeladeneKonfigurationWirdNichtHochgeladen) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    ASSERT_TRUE(k.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, false, false, A::kGlobal, k, false));
    ASSERT_EQ(j->fehler().size(), 1);
    EXPECT_TRUE(j->fehler().at(0).contains(QStringLiteral("nicht hochgeladen")));
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), A::kGlobal);
    EXPECT_TRUE(QDir(server.wurzel()).isEmpty());
}

TEST(FTPSynchronisierungTest, ServerStopptMittenImLaufNichtsGehtVerloren) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    k.fuellen(1);
    for (int i = 0; i < 40; ++i)
        k.archivbericht(QStringLiteral("Kunde %1").arg(i), QStringLiteral("1.1.26"), "NV");
    ASSERT_TRUE(k.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, k));
    ASSERT_EQ(j->fehler(), QStringList());
    const auto vorher = inhalt(k.pfad());

    serverStirbtImDownload(*j, k, server);
    EXPECT_NE(j->synchronisierungFTPlokalAustausch(), 0);
    EXPECT_FALSE(j->fehler().isEmpty());
    EXPECT_TRUE(j->fehler().at(0).startsWith(QStringLiteral("Der ftp-Inhalt '")));
    // Every local file is still there with its content (what came down is the same).
    EXPECT_TRUE(inhalt(k.pfad()) == vorher);
}

TEST(FTPSynchronisierungTest, ServerordnerEinesAuftraggebers) {
    FTPTestServer server;
    const QUrl archiv = *FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("Archiv"));
    for (const auto& [ordner, name] :
         {std::pair{"Nord", "Anderer"}, std::pair{"Nord02", "Nord"}, std::pair{"Norden", "Nord"},
          std::pair{"Nord-3", "X"}, std::pair{"S_d", "Süd"}, std::pair{"S_d7", "Süd"}})
        server.schreiben(QStringLiteral("Archiv/%1/_name_").arg(QLatin1String(ordner)), name);
    const QStringList ordner{"Nord", "Nord02", "Norden", "Nord-3", "S_d", "S_d7"};
    FTPClient ftp;
    ftp.setUser(FTPTestServer::kUser);
    ftp.setPasswd(FTPTestServer::kPasswd);
    const struct {
        QString auftraggeber;
        std::optional<QString> ordner;
    } faelle[] = {
        {QStringLiteral("Nord"), QStringLiteral("Nord2")},  // Nord02 and Norden are no candidates
        {QStringLiteral("X"), QStringLiteral("X")},
        {QStringLiteral("Süd"), QStringLiteral("S_d")},
        {QStringLiteral("Söd"), QStringLiteral("S_d2")},
    };
    for (const auto& f : faelle) {
        QStringList fehler;
        EXPECT_EQ(FTPSynchronisierung::transformiertesArchivverzeichnisZu(f.auftraggeber, ordner,
                                                                          archiv, ftp, fehler),
                  f.ordner)
            << f.auftraggeber.toStdString();
        EXPECT_EQ(fehler, QStringList());
    }
    // A candidate whose "_name_" cannot be read: no answer, and the reason.
    QStringList fehler;
    EXPECT_FALSE(FTPSynchronisierung::transformiertesArchivverzeichnisZu(
        QStringLiteral("Nord"), {QStringLiteral("Nord5")}, archiv, ftp, fehler));
    EXPECT_EQ(fehler, QStringList{QStringLiteral("Der ftp-Inhalt '%1Archiv/Nord5/_name_' kann "
                                                 "nicht gelesen werden.")
                                      .arg(server.adresse())});
}

namespace {

// The open reports' numbers and texts of a configuration, in list order.
QStringList offene(const Applikationskonfiguration& a) {
    QStringList liste;
    for (const auto& b : a.datenmodell()->stundenberichte()->liste())
        liste.append(b->berichtNrAktuell() + QLatin1Char(':') + b->arbeiten());
    return liste;
}
QStringList offene(const Konfiguration& k) { return offene(*k.k); }

// The configuration k as the next start of the program reads it.
std::shared_ptr<Applikationskonfiguration> neuGestartet(const Konfiguration& k) {
    auto neu = Applikationskonfiguration::init();
    neu->setName(k.k->name());
    neu->setApplikationsname(k.k->applikationsname());
    neu->setPfad(k.k->pfad());
    return neu;
}

// The open-report records as the persistent data on disk hold them (none when unreadable).
std::optional<OffeneBerichteVermerke> gespeicherteVermerke(const QString& anwendung) {
    Persistenzdaten::Status status = Persistenzdaten::Status::Fehlt;
    const auto archiv = Persistenzdaten::oeffnen(anwendung, &status);
    OffeneBerichteVermerke vermerke;
    if (!archiv ||
        Persistenzdaten::lesenVermerke(*archiv, vermerke) != Persistenzdaten::Status::Gelesen)
        return std::nullopt;
    return vermerke;
}

// Whether the saved records know a file of that content.
bool gespeichertBekannt(const QString& anwendung, const QByteArray& daten) {
    const auto vermerke = gespeicherteVermerke(anwendung);
    return vermerke && vermerke->bekannt(OffeneBerichteVermerke::pruefsumme(daten));
}

// Changes the inner archive of the persistent data on disk.
void archivAendern(const QString& anwendung, const std::function<void(QCborMap&)>& aendern) {
    Persistenzdaten::Status status = Persistenzdaten::Status::Fehlt;
    const auto archiv = Persistenzdaten::oeffnen(anwendung, &status);
    ASSERT_TRUE(archiv);
    QCborMap map = archiv->map();
    aendern(map);
    QFile f(anwendung + QLatin1Char('/') + Persistenzdaten::dateiname);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(KeyedArchive::archivedData(QCborValue(KeyedArchive::archivedData(map))));
}

// The report file a tablet writes.
QByteArray tablettinhalt(const QString& nummer, const QString& text) {
    Konfiguration tablett(QStringLiteral("Tablett"), QString());
    XMLGenerator schreiber(tablett.k->datenmodell());
    schreiber.setStundenbericht(bericht(nummer, text));
    QTemporaryDir ablage;
    const QString datei = ablage.filePath(QStringLiteral("stundenzettel.xml"));
    return schreiber.generiereXML(datei, std::nullopt) ? lesen(datei) : QByteArray();
}

// A tablet leaves a report in the open reports under a name of its own.
void tablettdatei(const FTPTestServer& server, const QString& nummer, const QString& text,
                  const QString& name) {
    const QByteArray inhalt = tablettinhalt(nummer, text);
    ASSERT_FALSE(inhalt.isEmpty());
    ASSERT_TRUE(server.schreiben(variante() + QStringLiteral("/OffeneBerichte/") + name, inhalt));
}

// On the server a tablet's report 55 under a name of the tablet's own; the office's
// configuration holds report 17.
struct Tablettfall {
    FTPTestServer server;
    const QString offen =
        server.wurzel() + QLatin1Char('/') + variante() + QStringLiteral("/OffeneBerichte");
    Konfiguration k;
    explicit Tablettfall(const QString& name) : k(name, server) {
        tablettdatei(server, QStringLiteral("55"), QStringLiteral("Tablett"),
                     QStringLiteral("iPad-55.xml"));
        k.modell().stundenberichte()->setListe({bericht(QStringLiteral("17"))});
        k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
    }
};

}  // namespace

// A report a tablet left is taken over by a download; the next upload replaces the tablet's
// file with the office's, so that later downloads bring it once. A tablet file the office has
// not downloaded (new, or written anew since) stays until it has.
TEST(FTPSynchronisierungTest, UebernommenerTablettberichtKommtNurEinmal) {
    Tablettfall fall(QStringLiteral("Büro"));
    FTPTestServer& server = fall.server;
    const QString& offen = fall.offen;
    Konfiguration& k = fall.k;
    ASSERT_TRUE(k.speichern());
    auto j = job();
    const auto runde = [&](bool download) {
        if (!download) {
            ASSERT_TRUE(k.speichern());
        }
        ASSERT_TRUE(lauf(*j, true, download, A::OffeneBerichte, k));
        EXPECT_EQ(j->fehler(), QStringList());
        if (download) {
            ASSERT_TRUE(j->ergebnisUebernehmen());
        }
    };

    runde(true);
    EXPECT_EQ(offene(k), (QStringList{"17:Heizung gewartet", "55:Tablett"}));
    tablettdatei(server, QStringLiteral("56"), QStringLiteral("neu"),
                 QStringLiteral("iPad-56.xml"));
    runde(false);
    EXPECT_EQ(eintraege(offen), (QStringList{"17.xml", "55.xml", "iPad-56.xml"}));
    runde(true);
    EXPECT_EQ(offene(k), (QStringList{"17:Heizung gewartet", "55:Tablett", "56:neu"}));

    // The tablet writes its file of 56 anew after the office took it over.
    tablettdatei(server, QStringLiteral("56"), QStringLiteral("weiter"),
                 QStringLiteral("iPad-56.xml"));
    runde(false);
    EXPECT_EQ(eintraege(offen), (QStringList{"17.xml", "55.xml", "56.xml", "iPad-56.xml"}));
    runde(true);
    EXPECT_EQ(offene(k), (QStringList{"17:Heizung gewartet", "55:Tablett", "56:weiter"}));
    runde(false);
    EXPECT_EQ(eintraege(offen), (QStringList{"17.xml", "55.xml", "56.xml"}));
    runde(true);
    EXPECT_EQ(offene(k), (QStringList{"17:Heizung gewartet", "55:Tablett", "56:weiter"}));
}

// A report the office no longer has open (sent) does not come back from a file it already
// had, unchanged since: its own upload, or a tablet's file it took over. A file a tablet
// wrote anew since comes in.
TEST(FTPSynchronisierungTest, GesendeterBerichtKommtNichtAusBekannterDatei) {
    Tablettfall fall(QStringLiteral("Versand"));
    Konfiguration& k = fall.k;
    auto j = job();
    const auto runde = [&](bool download) {
        ASSERT_TRUE(k.speichern());
        ASSERT_TRUE(lauf(*j, true, download, A::OffeneBerichte, k));
        EXPECT_EQ(j->fehler(), QStringList());
        ASSERT_TRUE(j->ergebnisUebernehmen());
    };
    runde(false);
    EXPECT_EQ(eintraege(fall.offen), (QStringList{"17.xml", "iPad-55.xml"}));
    runde(true);
    EXPECT_EQ(offene(k), (QStringList{"17:Heizung gewartet", "55:Tablett"}));

    // Both are sent before the next upload.
    k.modell().stundenberichte()->setListe({bericht(QStringLiteral("18"), QStringLiteral("neu"))});
    k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
    runde(true);
    EXPECT_EQ(offene(k), QStringList{"18:neu"});

    tablettdatei(fall.server, QStringLiteral("55"), QStringLiteral("weiter"),
                 QStringLiteral("iPad-55.xml"));
    runde(true);
    EXPECT_EQ(offene(k), (QStringList{"18:neu", "55:weiter"}));
}

// The scheduler's download applies like the pages: a report number handed out meanwhile is
// not handed out again, and the tablet's file is recorded for removal only by the save that
// puts its report on disk. A crash before that save leaves the tablet's file on the server.
TEST(FTPSynchronisierungTest, UebernahmeZaehltWeiterUndMerktDateienErstBeimSpeichern) {
    Tablettfall fall(QStringLiteral("Absturz"));
    const QString& offen = fall.offen;
    Konfiguration& k = fall.k;
    k.modell().setBerichtNr(5);
    ASSERT_TRUE(k.speichern());
    k.modell().setBerichtNr(30);  // numbers handed out since the save
    const QString anwendung = Konfigurationsorte::von(k.k.get()).anwendungsordner;

    auto j = job();
    ASSERT_TRUE(lauf(*j, true, true, A::OffeneBerichte, k));
    ASSERT_TRUE(j->ergebnisUebernehmen());
    EXPECT_EQ(offene(k), (QStringList{"17:Heizung gewartet", "55:Tablett"}));
    EXPECT_GE(k.modell().berichtNr(), 30);
    const QByteArray tablett = lesen(offen + QStringLiteral("/iPad-55.xml"));
    ASSERT_FALSE(tablett.isEmpty());
    EXPECT_FALSE(gespeichertBekannt(anwendung, tablett));

    // The program dies before the save: the next start knows only report 17, and its upload
    // leaves the tablet's file where it is.
    {
        auto neu = Applikationskonfiguration::init();
        neu->setName(k.k->name());
        neu->setApplikationsname(k.k->applikationsname());
        neu->setPfad(k.k->pfad());
        ASSERT_TRUE(neu->datenmodellApplikationLaden());
        ASSERT_EQ(neu->datenmodell()->stundenberichte()->size(), 1);
        ASSERT_TRUE(neu->datenmodellApplikationSpeichern());
        auto hoch = job();
        ASSERT_TRUE(hoch->startTransfer(true, false, A::OffeneBerichte, neu));
        ASSERT_TRUE(hoch->warten(60s));
        EXPECT_EQ(hoch->fehler(), QStringList());
        EXPECT_EQ(eintraege(offen), (QStringList{"17.xml", "iPad-55.xml"}));
    }

    // Saved, the report is on disk: now the upload replaces the tablet's file by its own.
    ASSERT_TRUE(k.speichern());
    EXPECT_TRUE(gespeichertBekannt(anwendung, tablett));
    ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(eintraege(offen), (QStringList{"17.xml", "55.xml"}));
}

// The open-report records are part of the persistent data: the save that writes the open
// reports writes them (no kill can fall between the two), a load reads them back as they were,
// and no record file of their own, journal or temporary file stays beside them.
TEST(FTPSynchronisierungTest, VermerkeGehenMitDenPersistenzdaten) {
    Tablettfall fall(QStringLiteral("Vermerke"));
    Konfiguration& k = fall.k;
    const QString anwendung = Konfigurationsorte::von(k.k.get()).anwendungsordner;
    auto j = job();
    for (const bool download : {false, true, false}) {
        ASSERT_TRUE(k.speichern());
        ASSERT_TRUE(lauf(*j, true, download, A::OffeneBerichte, k));
        EXPECT_EQ(j->fehler(), QStringList());
        ASSERT_TRUE(j->ergebnisUebernehmen());
    }
    ASSERT_TRUE(k.speichern());
    const OffeneBerichteVermerke& vermerke = k.modell().speicher().vermerke();
    EXPECT_EQ(vermerke.eigene(), (QSet<QString>{"17.xml", "55.xml"}));
    for (const char* datei : {"/17.xml", "/55.xml"})
        EXPECT_TRUE(vermerke.bekannt(OffeneBerichteVermerke::pruefsumme(lesen(fall.offen + datei))))
            << datei;
    EXPECT_EQ(gespeicherteVermerke(anwendung), std::optional(vermerke));

    auto neu = neuGestartet(k);
    ASSERT_TRUE(neu->datenmodellApplikationLaden());
    EXPECT_EQ(neu->datenmodell()->speicher().vermerke(), vermerke);
    for (const QString& datei : eintraege(anwendung)) {
        EXPECT_FALSE(AtomicFile::isTemporary(datei)) << datei.toStdString();
        EXPECT_FALSE(datei.startsWith(QStringLiteral("offeneBerichte"))) << datei.toStdString();
    }
}

// An upload that never got to hand its result over (the program died after the puts) still
// left its files known: the next start's download does not take the office's own file over
// the report the office went on editing.
TEST(FTPSynchronisierungTest, UnterbrochenerUploadLaesstEigeneDateienBekannt) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Unterbrochen"), server);
    k.modell().stundenberichte()->setListe({bericht(QStringLiteral("17"))});
    k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
    ASSERT_TRUE(k.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
    ASSERT_EQ(j->fehler(), QStringList());

    auto neu = neuGestartet(k);
    ASSERT_TRUE(neu->datenmodellApplikationLaden());
    neu->datenmodell()->aktuellerBericht()->setArbeiten(QStringLiteral("Heizung gewartet, mehr"));
    ASSERT_TRUE(neu->datenmodellApplikationSpeichern());
    auto laden = job();
    ASSERT_TRUE(laden->startTransfer(true, true, A::OffeneBerichte, neu));
    ASSERT_TRUE(laden->warten(60s));
    EXPECT_EQ(laden->fehler(), QStringList());
    ASSERT_TRUE(laden->ergebnisUebernehmen());
    EXPECT_EQ(offene(*neu), QStringList{"17:Heizung gewartet, mehr"});
}

namespace {

// A way the open-report records of a configuration get damaged or come from an earlier
// version, applied to its folder in the application's data folder (summe: the checksum of
// report 17's file on the server, which the office uploaded). gemeldet: the load reports a
// damaged file; bekannt17: what can still be read knows report 17's file.
struct Vermerkschaden {
    const char* fall;
    std::function<void(const QString& anwendung, const QByteArray& summe)> aendern;
    bool gemeldet;
    bool bekannt17;
};

void dateiSchreiben(const QString& anwendung, const QString& name, const QByteArray& daten) {
    ASSERT_TRUE(schreiben(anwendung + QLatin1Char('/') + name, daten));
}

// As an earlier version left them: no records in the persistent data, files of their own.
void altVermerke(const QString& anwendung, const QByteArray& inhalt,
                 const QByteArray& namen = "17.xml") {
    archivAendern(anwendung,
                  [](QCborMap& map) { map.remove(Persistenzdaten::schluesselVermerke); });
    dateiSchreiben(anwendung, OffeneBerichteVermerke::altdateien.at(0), namen);
    dateiSchreiben(anwendung, OffeneBerichteVermerke::altdateien.at(2), inhalt);
}

QByteArray vieleZeilen(int anzahl) {
    QByteArray text;
    for (int n = 0; n < anzahl; ++n)
        text += OffeneBerichteVermerke::pruefsumme(QByteArray::number(n)) + " Bericht-" +
                QByteArray::number(n) + ".xml\n";
    return text;
}

std::vector<Vermerkschaden> vermerkschaeden() {
    using D = const QString&;
    using S = const QByteArray&;
    return {
        {"alte Dateien gelöscht",
         [](D anwendung, S) {
             for (const QString& d : OffeneBerichteVermerke::altdateien)
                 QFile::remove(anwendung + QLatin1Char('/') + d);
         },
         false, true},
        {"Persistenzdaten geleert",
         [](D anwendung, S) { dateiSchreiben(anwendung, Persistenzdaten::dateiname, {}); }, true,
         false},
        {"Persistenzdaten abgeschnitten",
         [](D anwendung, S) {
             const QByteArray d = lesen(anwendung + QLatin1Char('/') + Persistenzdaten::dateiname);
             dateiSchreiben(anwendung, Persistenzdaten::dateiname, d.left(d.size() / 2));
         },
         true, false},
        {"Vermerke verfälscht",
         [](D anwendung, S) {
             archivAendern(anwendung, [](QCborMap& map) {
                 map.insert(Persistenzdaten::schluesselVermerke,
                            QCborMap{{QStringLiteral("x"), QStringLiteral("kaputt")}});
             });
         },
         true, false},
        {"Prüfsumme verfälscht",
         [](D anwendung, S summe) {
             archivAendern(anwendung, [&](QCborMap& map) {
                 const QByteArray kodiert = map.value(Persistenzdaten::schluesselVermerke).toCbor();
                 QByteArray kaputt = kodiert;
                 // The records keep a checksum as its 32 bytes: one cut short is damage.
                 const QByteArray roh = QByteArray::fromHex(summe);
                 kaputt.replace(QByteArray(QByteArray("\x58\x20", 2) + roh),
                                QByteArray(QByteArray("\x58\x1f", 2) + roh.left(31)));
                 ASSERT_NE(kaputt, kodiert);
                 map.insert(Persistenzdaten::schluesselVermerke, QCborValue::fromCbor(kaputt));
             });
         },
         true, false},
        {"Vormerkungen verfälscht",
         [](D anwendung, S) {
             dateiSchreiben(anwendung, OffeneBerichteVermerke::dateinameVormerkungen, "kaputt");
         },
         true, true},
        {"Vormerkung in der Mitte verfälscht",
         [](D anwendung, S) {
             // A damaged line with a whole one after it is no end cut short by a kill.
             const auto summe = OffeneBerichteVermerke::pruefsumme;
             ASSERT_TRUE(OffeneBerichteVermerke::vormerken(
                 anwendung, {{"s", "x.xml", summe("x")}, {"s", "y.xml", summe("y")}}));
             const QString pfad =
                 anwendung + QLatin1Char('/') + OffeneBerichteVermerke::dateinameVormerkungen;
             QByteArray d = lesen(pfad);
             const qsizetype zweite = d.indexOf('\n') + 1;
             d[zweite + 20] = d[zweite + 20] == 'A' ? 'B' : 'A';
             dateiSchreiben(anwendung, OffeneBerichteVermerke::dateinameVormerkungen, d);
         },
         true, true},
        {"Zeilenende vor der letzten Vormerkung verändert",
         [](D anwendung, S) {
             // The last two lines read as one: no end cut short by a kill.
             const auto summe = OffeneBerichteVermerke::pruefsumme;
             ASSERT_TRUE(OffeneBerichteVermerke::vormerken(
                 anwendung, {{"s", "x.xml", summe("x")}, {"s", "y.xml", summe("y")}}));
             QByteArray d = lesen(anwendung + QLatin1Char('/') +
                                  OffeneBerichteVermerke::dateinameVormerkungen);
             d[d.lastIndexOf('\n', d.size() - 2)] = 'A';
             dateiSchreiben(anwendung, OffeneBerichteVermerke::dateinameVormerkungen, d);
         },
         true, true},
        {"ganze letzte Vormerkung einer späteren Version",
         [](D anwendung, S) {
             // Its checksum holds: written whole, and read as no entry.
             const auto summe = OffeneBerichteVermerke::pruefsumme;
             ASSERT_TRUE(
                 OffeneBerichteVermerke::vormerken(anwendung, {{"s", "x.xml", summe("x")}}));
             const QByteArray text =
                 KeyedArchive::archivedData(
                     QCborArray{"s", "z.xml", QString::fromLatin1(summe("z")), 1, 2, 3, 4})
                     .toBase64();
             const QByteArray zeile =
                 QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16) + ' ' +
                 text + '\n';
             dateiSchreiben(anwendung, OffeneBerichteVermerke::dateinameVormerkungen,
                            lesen(anwendung + QLatin1Char('/') +
                                  OffeneBerichteVermerke::dateinameVormerkungen) +
                                zeile);
         },
         true, true},
        {"alte Dateien", [](D a, S s) { altVermerke(a, s + " 17.xml\n"); }, false, true},
        {"alte Dateien mit 2 MiB",
         [](D a, S s) { altVermerke(a, vieleZeilen(12000) + s + " 17.xml\n" + vieleZeilen(10)); },
         false, true},
        {"alte Dateien verfälscht", [](D a, S s) { altVermerke(a, s + " 17.xml\nkaputt\n"); }, true,
         false},
        {"alte Dateien abgeschnitten", [](D a, S s) { altVermerke(a, s.left(20)); }, true, false},
        {"alte Namen verfälscht", [](D a, S s) { altVermerke(a, s + " 17.xml\n", "17.xml\n\xff"); },
         true, true},
    };
}

// Report 17 of configuration k uploaded to the server and sent (the open reports hold 18),
// saved; the checksum of its file on the server.
QByteArray gesendet17(Konfiguration& k, const FTPTestServer& server) {
    k.modell().stundenberichte()->setListe({bericht(QStringLiteral("17"))});
    k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
    EXPECT_TRUE(k.speichern());
    auto j = job();
    EXPECT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
    EXPECT_TRUE(j->ergebnisUebernehmen());
    k.modell().stundenberichte()->setListe({bericht(QStringLiteral("18"))});
    k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
    EXPECT_TRUE(k.speichern());
    const QString datei = variante() + QStringLiteral("/OffeneBerichte/17.xml");
    EXPECT_TRUE(server.existiert(datei));
    return OffeneBerichteVermerke::pruefsumme(server.lesen(datei));
}

// What a download found while the records were lost, as "number:file".
QStringList kandidatennamen(const FTPSynchronisierung& j) {
    QStringList namen;
    for (const auto& c : j.kandidaten()) namen.append(c.bericht->berichtNrAktuell() + ':' + c.name);
    namen.sort();
    return namen;
}

QString vermerkeUnbekannt(const QString& nummern) {
    return QStringLiteral(
               "Die Aufzeichnung der bereits übertragenen offenen Berichte konnte nicht gelesen "
               "werden. Damit keine versendeten Berichte wiederkehren, wird kein offener Bericht "
               "übernommen, ohne dass Sie ihn ausgewählt haben. Auf dem Server sind diese "
               "Berichte nicht als bekannt vermerkt: %1. Bitte wählen Sie beim Laden der offenen "
               "Berichte (Seite Berichtauswahl oder Synchronisierung) aus, welche übernommen "
               "werden.")
        .arg(nummern);
}

}  // namespace

// Report 17 was uploaded and sent. Whatever happens to the records (the files of an earlier
// version read once, of any size; the persistent data emptied or cut; the records, a checksum
// in them or the uploads' journal garbled), a download does not bring it back without a word:
// either the records are read whole, or the load reports the file and the download takes no
// report it cannot tell apart, naming them for the user's decision.
TEST(FTPSynchronisierungTest, BeschaedigteOderAlteVermerkeBringenNichtsZurueck) {
    for (const auto& fall : vermerkschaeden()) {
        SCOPED_TRACE(fall.fall);
        FTPTestServer server;
        Konfiguration k(QStringLiteral("Vermerke"), server);
        const QString anwendung = Konfigurationsorte::von(k.k.get()).anwendungsordner;
        const QByteArray summe = gesendet17(k, server);
        fall.aendern(anwendung, summe);

        const bool geladen = k.k->datenmodellApplikationLaden();
        EXPECT_EQ(geladen, !fall.gemeldet);
        EXPECT_EQ(k.modell().speicher().beschaedigteDateien().isEmpty(), !fall.gemeldet);
        // The server's access is in the persistent data too.
        auto j = job();
        j->setFtpURL(server.adresse());
        j->setUser(FTPTestServer::kUser);
        j->setPasswd(FTPTestServer::kPasswd);
        ASSERT_TRUE(lauf(*j, true, true, A::OffeneBerichte, k));
        EXPECT_EQ(j->fehler(), fall.gemeldet && !fall.bekannt17
                                   ? QStringList{vermerkeUnbekannt(QStringLiteral("17"))}
                                   : QStringList());
        j->ergebnisUebernehmen();
        EXPECT_FALSE(offene(k).contains(QStringLiteral("17:Heizung gewartet")))
            << offene(k).join(' ').toStdString();
        if (fall.gemeldet) {
            // The user's own save after the load's alert keeps the damaged file aside.
            ASSERT_TRUE(k.modell().speichern(true));
            const QStringList namen = eintraege(anwendung);
            EXPECT_TRUE(std::any_of(namen.cbegin(), namen.cend(), [](const QString& n) {
                return n.contains(QStringLiteral(".defekt-"));
            })) << namen.join(' ').toStdString();
            continue;
        }
        // Taken into the persistent data by the next save; the old files go.
        ASSERT_TRUE(k.speichern());
        EXPECT_EQ(gespeicherteVermerke(anwendung), std::optional(k.modell().speicher().vermerke()));
        for (const QString& d : OffeneBerichteVermerke::altdateien)
            EXPECT_FALSE(QFileInfo::exists(anwendung + QLatin1Char('/') + d));
    }
}

// Records that could not be read stay lost after the user's save that sets the damaged file
// aside, and after a restart: a download then takes no report (also not through the
// scheduler's way of applying results) but names those it cannot tell apart, report 17 that
// was sent and a tablet's new report 55. Once the user took 55 and declined 17, the records
// are whole again, and later downloads bring neither back.
TEST(FTPSynchronisierungTest, VerloreneVermerkeWartenNachDemSpeichernAufDieEntscheidung) {
    for (const auto& fall : vermerkschaeden()) {
        if (!fall.gemeldet) continue;
        SCOPED_TRACE(fall.fall);
        FTPTestServer server;
        Konfiguration k(QStringLiteral("Verloren"), server);
        const QString anwendung = Konfigurationsorte::von(k.k.get()).anwendungsordner;
        tablettdatei(server, QStringLiteral("55"), QStringLiteral("Tablett"),
                     QStringLiteral("iPad-55.xml"));
        fall.aendern(anwendung, gesendet17(k, server));
        ASSERT_FALSE(k.k->datenmodellApplikationLaden());
        const auto zugang = k.modell().server();
        zugang->setSynchronisierungFTPlokal(server.adresse());
        zugang->setSynchronisierungFTPlokalUser(FTPTestServer::kUser);
        zugang->setSynchronisierungFTPlokalPasswd(FTPTestServer::kPasswd);
        k.modell().stundenberichte()->setListe({bericht(QStringLiteral("18"))});
        k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
        ASSERT_TRUE(k.modell().speichern(true));

        auto neu = neuGestartet(k);
        ASSERT_TRUE(neu->datenmodellApplikationLaden());
        EXPECT_FALSE(neu->datenmodell()->speicher().vermerkeLesbar());
        const QStringList erwartet = fall.bekannt17 ? QStringList{"55:iPad-55.xml"}
                                                    : QStringList{"17:17.xml", "55:iPad-55.xml"};
        for (int runde = 0; runde < 2; ++runde) {
            auto j = job();
            ASSERT_TRUE(neu->datenmodellApplikationSpeichern());
            ASSERT_TRUE(j->startTransfer(true, true, A::OffeneBerichte, neu));
            ASSERT_TRUE(j->warten(60s));
            EXPECT_EQ(kandidatennamen(*j), erwartet);
            EXPECT_EQ(j->fehler(),
                      QStringList{vermerkeUnbekannt(fall.bekannt17 ? QStringLiteral("55")
                                                                   : QStringLiteral("17, 55"))});
            EXPECT_TRUE(j->offeneBerichteAdd().isEmpty());
            j->ergebnisUebernehmen();
            QStringList nummern;
            for (const auto& b : neu->datenmodell()->stundenberichte()->liste())
                nummern.append(b->berichtNrAktuell());
            EXPECT_EQ(nummern, QStringList{"18"});
            EXPECT_FALSE(neu->datenmodell()->speicher().vermerkeLesbar());
            if (runde == 1) {
                // The user takes 55 and declines the rest.
                QList<FTPSynchronisierung::Kandidat> genommen = j->kandidaten();
                genommen.removeIf([](const auto& c) { return c.name != "iPad-55.xml"; });
                OffeneBerichteEntscheidung::anwenden(*neu, j->kandidaten(), genommen);
            }
        }
        EXPECT_TRUE(neu->datenmodell()->speicher().vermerkeLesbar());
        ASSERT_TRUE(neu->datenmodellApplikationSpeichern());

        auto danach = neuGestartet(k);
        ASSERT_TRUE(danach->datenmodellApplikationLaden());
        EXPECT_TRUE(danach->datenmodell()->speicher().vermerkeLesbar());
        auto j = job();
        ASSERT_TRUE(j->startTransfer(true, true, A::OffeneBerichte, danach));
        ASSERT_TRUE(j->warten(60s));
        EXPECT_EQ(j->fehler(), QStringList());
        EXPECT_TRUE(j->kandidaten().isEmpty());
        EXPECT_TRUE(j->offeneBerichteAdd().isEmpty());
        ASSERT_TRUE(j->ergebnisUebernehmen());
        QStringList arbeiten;
        for (const auto& b : danach->datenmodell()->stundenberichte()->liste())
            arbeiten.append(b->berichtNrAktuell() + ':' + b->arbeiten());
        EXPECT_EQ(arbeiten, (QStringList{"18:Heizung gewartet", "55:Tablett"}));
    }
}

// Records lost; on the server report 17 that the office uploaded and sent, a tablet's report 55
// and a tablet's report 907 the office never had. The download that holds them back says why
// and, with nothing else failed, sends nobody to the server settings. The user takes 55 and
// declines the rest: no later download offers or takes 17 or 907 again, and no upload deletes
// or replaces their files, before or after a restart.
TEST(FTPSynchronisierungTest, AbgelehnteDateienBleibenAufDemServer) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Abgelehnt"), server);
    const QString anwendung = Konfigurationsorte::von(k.k.get()).anwendungsordner;
    const QString offen = variante() + QStringLiteral("/OffeneBerichte/");
    tablettdatei(server, QStringLiteral("55"), QStringLiteral("Tablett"),
                 QStringLiteral("iPad-55.xml"));
    gesendet17(k, server);
    archivAendern(anwendung, [](QCborMap& map) {
        map.insert(Persistenzdaten::schluesselVermerke,
                   QCborMap{{QStringLiteral("x"), QStringLiteral("kaputt")}});
    });
    tablettdatei(server, QStringLiteral("907"), QStringLiteral("Nie im Büro, Sánchez § 5"),
                 QStringLiteral("T907.xml"));
    QMap<QString, QByteArray> abgelehnt;
    for (const QString& name : {QStringLiteral("17.xml"), QStringLiteral("T907.xml")})
        abgelehnt.insert(name, server.lesen(offen + name));
    const auto bleiben = [&] {
        for (auto it = abgelehnt.cbegin(); it != abgelehnt.cend(); ++it)
            EXPECT_TRUE(server.existiert(offen + it.key()) &&
                        server.lesen(offen + it.key()) == it.value())
                << it.key().toStdString();
    };
    ASSERT_FALSE(k.k->datenmodellApplikationLaden());
    k.modell().stundenberichte()->setListe({bericht(QStringLiteral("18"))});
    k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
    ASSERT_TRUE(k.modell().speichern(true));

    auto konfiguration = neuGestartet(k);
    ASSERT_TRUE(konfiguration->datenmodellApplikationLaden());
    ASSERT_TRUE(konfiguration->datenmodellApplikationSpeichern());
    auto j = job();
    ASSERT_TRUE(j->startTransfer(true, true, A::OffeneBerichte, konfiguration));
    ASSERT_TRUE(j->warten(60s));
    EXPECT_EQ(kandidatennamen(*j), (QStringList{"17:17.xml", "55:iPad-55.xml", "907:T907.xml"}));
    EXPECT_EQ(j->fehler(), QStringList{vermerkeUnbekannt(QStringLiteral("17, 55, 907"))});
    const QString status = j->statusText(false, false);
    EXPECT_TRUE(status.endsWith(QStringLiteral(
        "\n\nDie Synchronisierung konnte nicht vollständig durchgeführt werden. Bitte beachten "
        "Sie die Hinweise oben.\n")))
        << status.toStdString();
    EXPECT_FALSE(status.contains(QStringLiteral("ftp-Servereinstellungen")));
    j->ergebnisUebernehmen();
    QList<FTPSynchronisierung::Kandidat> genommen = j->kandidaten();
    genommen.removeIf([](const auto& c) { return c.name != "iPad-55.xml"; });
    OffeneBerichteEntscheidung::anwenden(*konfiguration, j->kandidaten(), genommen);
    EXPECT_EQ(offene(*konfiguration), (QStringList{"18:Heizung gewartet", "55:Tablett"}));

    for (int start = 0; start < 2; ++start) {
        for (const bool download : {false, true, false}) {
            SCOPED_TRACE(QStringLiteral("Start %1, %2")
                             .arg(start)
                             .arg(download ? QStringLiteral("Laden") : QStringLiteral("Hochladen"))
                             .toStdString());
            ASSERT_TRUE(konfiguration->datenmodellApplikationSpeichern());
            auto l = job();
            ASSERT_TRUE(l->startTransfer(true, download, A::OffeneBerichte, konfiguration));
            ASSERT_TRUE(l->warten(60s));
            EXPECT_EQ(l->fehler(), QStringList());
            EXPECT_TRUE(l->kandidaten().isEmpty());
            EXPECT_TRUE(l->offeneBerichteAdd().isEmpty());
            ASSERT_TRUE(l->ergebnisUebernehmen());
            EXPECT_EQ(offene(*konfiguration), (QStringList{"18:Heizung gewartet", "55:Tablett"}));
            bleiben();
        }
        ASSERT_TRUE(konfiguration->datenmodellApplikationSpeichern());
        konfiguration = neuGestartet(k);
        ASSERT_TRUE(konfiguration->datenmodellApplikationLaden());
    }
    // The tablet's file of 55, taken, went with the first upload; the office's files are there.
    EXPECT_EQ(eintraege(server.wurzel() + QLatin1Char('/') + offen),
              (QStringList{"17.xml", "18.xml", "55.xml", "T907.xml"}));
}

// The closing sentence of a run that held reports back on purpose: only when nothing else
// failed does it leave out the server settings; a refused upload of a configuration that did
// not load or save says the same.
TEST(FTPSynchronisierungTest, ZurueckgehaltenesVerweistNichtAufDieServereinstellungen) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Zurueck"), server);
    const QString hinweise = QStringLiteral(
        "\n\nDie Synchronisierung konnte nicht vollständig durchgeführt werden. Bitte beachten Sie "
        "die Hinweise oben.\n");
    ASSERT_TRUE(k.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, false, false, A::kGlobal, k, false));
    EXPECT_TRUE(j->statusText(false, false).endsWith(hinweise))
        << j->statusText(false, false).toStdString();

    // Lost records and a server's settings file that cannot be read.
    const QString anwendung = Konfigurationsorte::von(k.k.get()).anwendungsordner;
    tablettdatei(server, QStringLiteral("55"), QStringLiteral("Tablett"),
                 QStringLiteral("iPad-55.xml"));
    archivAendern(anwendung, [](QCborMap& map) {
        map.insert(Persistenzdaten::schluesselVermerke, QStringLiteral("kaputt"));
    });
    auto neu = neuGestartet(k);
    ASSERT_FALSE(neu->datenmodellApplikationLaden());
    ASSERT_TRUE(neu->datenmodell()->speichern(true));
    const QString v = variante() + QLatin1Char('/');
    ASSERT_TRUE(server.schreiben(v + QStringLiteral("einstellungen"), "<html>Fehler"));
    ASSERT_TRUE(server.schreiben(v + QStringLiteral("logo"), ""));
    ASSERT_TRUE(server.schreiben(v + QStringLiteral("hintergrund-folgeseiten"), ""));
    const struct {
        qint32 maske;
        QString ende;
    } faelle[] = {{A::OffeneBerichte, hinweise},
                  {A::OffeneBerichte | A::Einstellungen, QLatin1Char('\n') + kUnvollstaendig}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.maske);
        auto d = job();
        ASSERT_TRUE(d->startTransfer(true, true, f.maske, neu));
        ASSERT_TRUE(d->warten(60s));
        EXPECT_EQ(kandidatennamen(*d), QStringList{"55:iPad-55.xml"});
        EXPECT_TRUE(d->statusText(false, false).endsWith(f.ende))
            << d->statusText(false, false).toStdString();
    }
}

namespace {

constexpr int kBerichteImUpload = 12;

QList<FTPSynchronisierung::Bericht> grosseBerichte(int runde) {
    QList<FTPSynchronisierung::Bericht> liste;
    for (int n = 1; n <= kBerichteImUpload; ++n)
        liste.append(bericht(QString::number(n), QStringLiteral("Runde %1 ").arg(runde) +
                                                     QString(100000, QLatin1Char('x'))));
    return liste;
}

// In the child process: one upload of the open reports to the server the parent names.
void uploadImKindprozess() {
    Konfiguration k(QStringLiteral("Büro"), qEnvironmentVariable("VELMORA_UPLOAD_KIND"));
    k.modell().stundenberichte()->setListe(
        grosseBerichte(qEnvironmentVariableIntValue("VELMORA_UPLOAD_RUNDE")));
    k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
    ASSERT_TRUE(k.speichern());
    auto j = job();
    std::fputs("los\n", stdout);
    std::fflush(stdout);
    ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
}

}  // namespace

// Uploads killed at random moments never leave the open reports' folder without a report it
// held, nor with half a file under a report's name, and never touch a tablet's file.
TEST(FTPSynchronisierungTest, AbgebrochenerUploadLaesstAlleBerichteStehen) {
    if (qEnvironmentVariableIsSet("VELMORA_UPLOAD_KIND")) {
        uploadImKindprozess();
        return;
    }
    FTPTestServer server;
    tablettdatei(server, QStringLiteral("99"), QStringLiteral("Tablett"),
                 QStringLiteral("iPad-99.xml"));
    Konfiguration k(QStringLiteral("Büro"), server);
    k.modell().stundenberichte()->setListe(grosseBerichte(0));
    k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
    ASSERT_TRUE(k.speichern());
    auto j = job();
    QElapsedTimer uhr;
    uhr.start();
    ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
    const qint64 dauer = std::max<qint64>(uhr.elapsed(), 50);
    ASSERT_EQ(j->fehler(), QStringList());

    const QString ordner =
        server.wurzel() + QLatin1Char('/') + variante() + QStringLiteral("/OffeneBerichte/");
    int abgebrochen = 0;
    for (int runde = 1; runde <= 15; ++runde) {
        QProcess kind;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("VELMORA_UPLOAD_KIND"), server.adresse());
        umgebung.insert(QStringLiteral("VELMORA_UPLOAD_RUNDE"), QString::number(runde));
        kind.setProcessEnvironment(umgebung);
        kind.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=FTPSynchronisierungTest."
                                   "AbgebrochenerUploadLaesstAlleBerichteStehen")});
        ASSERT_TRUE(kind.waitForStarted(30000));
        QByteArray ausgabe;
        while (!ausgabe.contains("los\n") && kind.state() == QProcess::Running) {
            kind.waitForReadyRead(100);
            ausgabe += kind.readAllStandardOutput();
        }
        ASSERT_TRUE(ausgabe.contains("los\n")) << ausgabe.toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(int(dauer * 3 / 2)));
        if (kind.state() == QProcess::Running) {
            kind.kill();
            ++abgebrochen;
        }
        ASSERT_TRUE(kind.waitForFinished(60000));

        XMLImport leser(k.k->datenmodell());
        for (int n = 1; n <= kBerichteImUpload; ++n) {
            QFile datei(ordner + QStringLiteral("%1.xml").arg(n));
            ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << "Runde " << runde << ", Bericht " << n;
            const auto b = leser.erzeugeBerichtAusXML(datei.readAll());
            ASSERT_TRUE(b) << "Runde " << runde << ", Bericht " << n;
            EXPECT_EQ(b->berichtNrAktuell(), QString::number(n));
        }
        ASSERT_TRUE(QFileInfo::exists(ordner + QStringLiteral("iPad-99.xml"))) << runde;
    }
    EXPECT_GT(abgebrochen, 0);
}

// A download never makes a vanished configuration folder (an unmounted share) again: the run
// fails for it with a German sentence and every item stays pending.
TEST(FTPSynchronisierungTest, VerschwundenerKonfigurationsordnerEntstehtNichtNeu) {
    FTPTestServer server;
    Konfiguration quelle(QStringLiteral("Quelle"), server);
    quelle.fuellen(1);
    ASSERT_TRUE(quelle.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, quelle));
    ASSERT_EQ(j->fehler(), QStringList());

    Konfiguration k(QStringLiteral("K"), server);
    ASSERT_TRUE(QDir(k.pfad()).removeRecursively());
    ASSERT_TRUE(lauf(*j, true, true, A::kLokal, k));
    EXPECT_FALSE(QFileInfo::exists(k.pfad()));
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), A::kLokal);
    EXPECT_EQ(j->fehler(), QStringList{QStringLiteral("Der lokale Verzeichnisinhalt '%1' konnte "
                                                      "nicht geladen werden: Das Verzeichnis "
                                                      "existiert nicht.")
                                           .arg(k.pfad())});
}

// An upload replaces the material groups and only then removes the server files of groups
// that are gone; files that merely begin with the material name stay.
TEST(FTPSynchronisierungTest, MaterialuploadEntferntNurVerschwundeneGruppen) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    k.fuellen(1);
    ASSERT_TRUE(k.speichern());
    const QString material = RessourcenManager::man()->textZuIdentifizierer(
        QStringLiteral("TextDateinameMaterial"), variante());
    const QString v = variante() + QLatin1Char('/');
    ASSERT_TRUE(server.schreiben(v + material + QStringLiteral("-Notiz.txt"), "Notiz"));
    auto j = job();
    ASSERT_TRUE(lauf(*j, false, false, A::Material, k));
    ASSERT_EQ(j->fehler(), QStringList());
    ASSERT_TRUE(server.existiert(v + material + QStringLiteral("-Kupfer_Rohre.csv")));

    k.modell().material()->setMaterialauswahlGruppen({"Standard", "Rohr-DN20"});
    k.modell().material()->setMaterialauswahl({Zeilen{{"1", "Schraube"}}, Zeilen{{"3", "Bogen"}}});
    ASSERT_TRUE(k.speichern());
    ASSERT_TRUE(lauf(*j, false, false, A::Material, k));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_FALSE(server.existiert(v + material + QStringLiteral("-Kupfer_Rohre.csv")));
    EXPECT_TRUE(server.existiert(v + material + QStringLiteral("-Rohr-DN20.csv")));
    EXPECT_EQ(server.lesen(v + material + QStringLiteral("-Notiz.txt")), QByteArray("Notiz"));
}

// Material groups whose names are longer than a file name may be go to the server under the
// files the save wrote and come back whole, with their rows.
TEST(FTPSynchronisierungTest, MaterialgruppenMitLangenNamenHinUndZurueck) {
    FTPTestServer server;
    Konfiguration quelle(QStringLiteral("Quelle"), server);
    quelle.fuellen(1);
    const QStringList gruppen = {"Standard", QString(300, u'x'), QString(150, u'ä'),
                                 QString(255, u'x') + "eins", QString(255, u'x') + "zwei"};
    const QList<DatenmodellMaterial::Gruppe> zeilen = {
        Zeilen{{"1", "Schraube"}}, Zeilen{{"2", "Rohr"}}, Zeilen{{"3", "Muffe"}},
        Zeilen{{"4", "Bogen"}}, Zeilen{{"5", "Schelle"}}};
    quelle.modell().material()->setMaterialauswahlGruppen(gruppen);
    quelle.modell().material()->setMaterialauswahl(zeilen);
    ASSERT_TRUE(quelle.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, quelle));
    EXPECT_EQ(j->fehler(), QStringList());
    const QStringList dateien = quelle.modell().materialauswahlDateinamen();
    ASSERT_EQ(dateien.size(), gruppen.size());
    for (const QString& datei : dateien)
        EXPECT_EQ(server.lesen(variante() + QLatin1Char('/') + datei), lesen(quelle.pfad(datei)))
            << datei.toStdString();

    Konfiguration ziel(QStringLiteral("Ziel"), server);
    ASSERT_TRUE(lauf(*j, true, true, A::kGlobal, ziel));
    EXPECT_EQ(j->fehler(), QStringList());
    j->ergebnisUebernehmen();
    EXPECT_EQ(ziel.modell().material()->materialauswahlGruppen(), gruppen);
    EXPECT_EQ(ziel.modell().material()->materialauswahl(), zeilen);
}

// A server that sends half of every file and answers "226 Transfer complete": no local file is
// replaced by half a file or added as one, the run says so in German, and the configuration
// loads afterwards. The whole sizes come from the MLSD answer or, without it, from the long
// listing.
class HalbeDateienTest : public ::testing::TestWithParam<bool> {};

TEST_P(HalbeDateienTest, ErsetzenKeineLokaleDatei) {
    FTPTestServer ganz;
    Konfiguration quelle(QStringLiteral("Quelle"), ganz);
    quelle.fuellen(0);
    ASSERT_TRUE(quelle.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, quelle));
    ASSERT_EQ(j->fehler(), QStringList());

    FTPTestServer halb(0, GetParam(), FTPTestServer::Verhalten::HalbeDateien);
    ASSERT_TRUE(halb.laeuft());
    kopieren(ganz.wurzel(), halb.wurzel());
    Konfiguration k(QStringLiteral("K"), halb);
    k.modell().setAdressbuchSpeicherformat(0);
    *k.modell().mitarbeiterauswahl() = Zeilen{{"Carla", "50,00"}};
    k.archivbericht(QStringLiteral("Süd AG"), QStringLiteral("1.12.26"), "");
    ASSERT_TRUE(k.speichern());
    const auto vorher = inhalt(k.pfad());

    ASSERT_TRUE(lauf(*j, true, true, A::kLokal, k));
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), A::kLokal);
    ASSERT_FALSE(j->fehler().isEmpty());
    for (const QString& satz : j->fehler())
        EXPECT_TRUE(satz.startsWith(QStringLiteral("Der ftp-Inhalt '")) &&
                    satz.endsWith(QStringLiteral("' kann nicht gelesen werden.")))
            << satz.toStdString();
    EXPECT_TRUE(j->statusText(false, false).contains(kUnvollstaendig));
    EXPECT_TRUE(j->offeneBerichteAdd().isEmpty());
    const auto nachher = inhalt(k.pfad());
    EXPECT_EQ(nachher.keys(), vorher.keys());
    EXPECT_TRUE(nachher == vorher);
    EXPECT_TRUE(k.k->datenmodellApplikationLaden());
    EXPECT_EQ(*k.modell().mitarbeiterauswahl(), (Zeilen{{"Carla", "50,00"}}));
}

INSTANTIATE_TEST_SUITE_P(MitUndOhneMLSD, HalbeDateienTest, ::testing::Values(false, true));

// A table or address book that arrives whole but would not load never replaces the local one.
TEST(FTPSynchronisierungTest, UnlesbareTabelleUndAdressbuchErsetzenNichts) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    k.fuellen(0);
    ASSERT_TRUE(k.speichern());
    const auto vorher = inhalt(k.pfad());
    const QString mitarbeiter = RessourcenManager::man()->textZuIdentifizierer(
        QStringLiteral("TextDateinameMitarbeiter"), variante());
    const QString v = variante() + QLatin1Char('/');
    ASSERT_TRUE(
        server.schreiben(v + mitarbeiter, QByteArray("Anna;45,00\r\nBe\0rnd;40,00\r\n", 24)));
    ASSERT_TRUE(server.schreiben(v + QStringLiteral("adressbuch"),
                                 "<?xml version=\"1.0\"?>\n<vcards><vcard><fn><text>M"));
    auto j = job();
    ASSERT_TRUE(lauf(*j, false, true, A::Mitarbeiter | A::Adressbuch, k));
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), A::Mitarbeiter | A::Adressbuch);
    EXPECT_EQ(j->fehler(),
              (QStringList{QStringLiteral("Der ftp-Inhalt '%1' kann nicht gelesen werden.")
                               .arg(server.adresse() + v + mitarbeiter),
                           QStringLiteral("Der ftp-Inhalt '%1' kann nicht gelesen werden.")
                               .arg(server.adresse() + v + QStringLiteral("adressbuch"))}));
    EXPECT_TRUE(inhalt(k.pfad()) == vorher);
    EXPECT_TRUE(k.k->datenmodellApplikationLaden());
}

// The server goes away in the middle of a download with five retries per file: the run ends at
// once with a German sentence and the items left pending; it does not try every remaining file
// again and again (the listener on the dead server's port counts the attempts).
TEST(FTPSynchronisierungTest, VerschwundenerServerBeendetDenLaufSofort) {
    FTPTestServer server;
    Konfiguration quelle(QStringLiteral("Quelle"), server);
    quelle.fuellen(0);
    for (int i = 0; i < 40; ++i)
        quelle.archivbericht(QStringLiteral("Kunde %1").arg(i), QStringLiteral("1.1.26"), "NV");
    ASSERT_TRUE(quelle.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, quelle));
    ASSERT_EQ(j->fehler(), QStringList());

    Konfiguration k(QStringLiteral("K"), server);
    ASSERT_TRUE(k.speichern());
    j->ftp().setNWiederholungenGet(5);
    std::optional<Verbindungszaehler> tot;
    serverStirbtImDownload(*j, k, server, [&] { tot.emplace(server.port()); });
    ASSERT_TRUE(tot && tot->laeuft());
    EXPECT_LE(tot->verbindungen(), 2);
    EXPECT_NE(j->synchronisierungFTPlokalAustausch(), 0);
    ASSERT_FALSE(j->fehler().isEmpty());
    EXPECT_TRUE(
        j->fehler().last().startsWith(QStringLiteral("Der ftp-Inhalt '") + server.adresse()));
    EXPECT_TRUE(j->statusText(false, false).contains(kUnvollstaendig));
    EXPECT_FALSE(j->statusText(false, false).contains(QStringLiteral("abgebrochen")));
}

// A TLS server whose key changed after the first contact: the upload and the download are
// refused before any login, nothing is transferred either way, the status carries the refusal
// sentence, and the run stops for that server at its first request. Once the user trusts the
// new key, the next runs go through.
TEST(FTPSynchronisierungTest, GeaenderterServerschluesselHaeltDenLaufAn) {
    QTemporaryDir ordner;
    const auto wechsel = Testzertifikate::wechsel(ordner.path());
    ASSERT_TRUE(wechsel);
    Serverschluesselablage ablage(ordner.filePath(QStringLiteral("Serverschluessel.json")));
    FTPTestServer server(FTPTestServer::TLS::TLS13, wechsel->erst.zertifikat,
                         wechsel->erst.schluessel);
    ASSERT_TRUE(server.laeuft());
    Konfiguration quelle(QStringLiteral("Quelle"), server);
    quelle.fuellen(0);
    ASSERT_TRUE(quelle.speichern());
    auto j = job();
    j->ftp().setSchluesselablage(&ablage);
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, quelle));
    ASSERT_EQ(j->fehler(), QStringList());
    const QString kennung = Serverschluesselablage::serverKennung(server.url());
    ASSERT_TRUE(ablage.eintrag(kennung));

    ASSERT_TRUE(server.neuStarten(FTPTestServer::TLS::TLS13, wechsel->neu.zertifikat,
                                  wechsel->neu.schluessel));
    const QString satz = wechsel->satz(kennung);
    quelle.archivbericht(QStringLiteral("Nord KG"), QStringLiteral("3.12.26"), "");
    ASSERT_TRUE(quelle.speichern());
    const auto dort = inhalt(server.wurzel());
    const auto hier = inhalt(quelle.pfad());
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, quelle));
    EXPECT_EQ(j->fehler().count(satz), 1) << j->fehler().join('\n').toStdString();
    EXPECT_TRUE(j->statusText(false, false).contains(satz));
    EXPECT_NE(j->synchronisierungFTPlokalAustausch(), 0);
    EXPECT_TRUE(inhalt(server.wurzel()) == dort);
    EXPECT_TRUE(inhalt(quelle.pfad()) == hier);
    EXPECT_EQ(server.anmeldungen(), 0);
    EXPECT_EQ(server.klartextAnmeldungen(), 0);
    // The start's check that the server takes connections, then one refused request and nothing
    // after it: its handshakes with the pinned key and with the system's check, and the one that
    // learns the new key. (The check's log line may come late: it is counted at the end.)
    const int nachUpload = server.verbindungen();
    EXPECT_LE(nachUpload, 4);

    Konfiguration ziel(QStringLiteral("Ziel"), server);
    const auto zielVorher = inhalt(ziel.pfad());
    ASSERT_TRUE(lauf(*j, true, true, A::kGlobal | A::Archiv, ziel));
    EXPECT_EQ(j->fehler().count(satz), 1) << j->fehler().join('\n').toStdString();
    EXPECT_TRUE(j->statusText(false, false).contains(satz));
    EXPECT_TRUE(inhalt(ziel.pfad()) == zielVorher);
    EXPECT_EQ(server.anmeldungen(), 0);
    EXPECT_LE(server.verbindungen() - nachUpload, 3);
    ASSERT_TRUE(ablage.eintrag(kennung));
    EXPECT_FALSE(ablage.eintrag(kennung)->abgelehnterSchluessel.isEmpty());

    // The user compared the fingerprints and trusts the new key.
    ASSERT_TRUE(ablage.neuenSchluesselAnnehmen(kennung));
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, quelle));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_FALSE(j->statusText(false, false).contains(satz));
    EXPECT_GT(inhalt(server.wurzel()).size(), dort.size());
    EXPECT_GE(server.anmeldungen(), 1);
    ASSERT_TRUE(lauf(*j, true, true, A::kGlobal | A::Archiv, ziel));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_FALSE(inhalt(ziel.pfad()).isEmpty());
}

// Temporary files that killed uploads left in the configuration's folder, a client folder of the
// archive and the open reports' folder go with the next run on that server, by the names the
// record kept; a hidden file of that form the record does not name (another computer's upload
// under way) stays.
TEST(FTPSynchronisierungTest, UploadEntferntUploadreste) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    k.fuellen(0);
    ASSERT_TRUE(k.speichern());
    auto j = job();
    QTemporaryDir daten;
    Uploadreste vermerk(daten.filePath(QStringLiteral("Uploadreste")));
    j->ftp().setUploadreste(&vermerk);
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, k));
    ASSERT_EQ(j->fehler(), QStringList());
    const QString v = variante() + QLatin1Char('/');
    const QString rest = FTPClient::uploadPraefix + QStringLiteral("Ab12Cd34");
    const QString fremd = FTPClient::uploadPraefix + QStringLiteral("Fremd123");
    const QStringList ordner = {v, v + QStringLiteral("Archiv/S_d_AG/"),
                                v + QStringLiteral("OffeneBerichte/")};
    {
        // The program killed during these uploads: their intents are in the record.
        Uploadreste frueher(vermerk.datei());
        for (const QString& o : ordner) {
            ASSERT_TRUE(server.schreiben(o + rest, "halb"));
            ASSERT_TRUE(server.schreiben(o + fremd, "halb"));
            QUrl url = server.url();
            url.setPath(QLatin1Char('/') + o);
            ASSERT_TRUE(frueher.vormerken(
                {FTPTestServer::kUser + QStringLiteral("@127.0.0.1:%1").arg(server.port()), url,
                 rest}));
        }
    }
    Uploadreste neu(vermerk.datei());
    j->ftp().setUploadreste(&neu);
    k.archivbericht(QStringLiteral("Süd AG"), QStringLiteral("2.12.26"), "");
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, k));
    EXPECT_EQ(j->fehler(), QStringList());
    for (const QString& o : ordner) {
        EXPECT_FALSE(server.existiert(o + rest)) << o.toStdString();
        EXPECT_TRUE(server.existiert(o + fremd)) << o.toStdString();
    }
}

// Settings that name the tables otherwise (another naming convention) are taken only with the
// tables they name: while one of them cannot come down the old settings stay and the
// configuration loads; once all come down the new settings are taken.
TEST(FTPSynchronisierungTest, NeueNamenskonventionNurMitAllenTabellen) {
    FTPTestServer server;
    Konfiguration quelle(QStringLiteral("Quelle"), server);
    quelle.fuellen(1);
    ASSERT_TRUE(quelle.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, false, false, A::kGlobal, quelle));
    ASSERT_EQ(j->fehler(), QStringList());
    const QString v = variante() + QLatin1Char('/');
    const QString mitarbeiter = Stammdatentabellen::csvDateiname(
        RessourcenManager::man()->textZuIdentifizierer(QStringLiteral("TextDateinameMitarbeiter"),
                                                       variante()),
        1);
    const QByteArray tabelle = server.lesen(v + mitarbeiter);
    ASSERT_TRUE(server.schreiben(v + mitarbeiter, QByteArray("Anna\0;1\r\n", 9)));

    Konfiguration k(QStringLiteral("K"), server);
    k.fuellen(0);
    ASSERT_TRUE(k.speichern());
    const QByteArray einstellungen = lesen(k.pfad(QStringLiteral("einstellungen")));
    ASSERT_TRUE(lauf(*j, false, true, A::kGlobal, k));
    EXPECT_EQ(lesen(k.pfad(QStringLiteral("einstellungen"))), einstellungen);
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), A::Einstellungen | A::Mitarbeiter);
    EXPECT_TRUE(j->fehler().contains(
        QStringLiteral("Die lokale Speicherung der Datei 'einstellungen' ist fehlgeschlagen.")));
    EXPECT_TRUE(k.k->datenmodellApplikationLaden());
    EXPECT_EQ(k.modell().dateinamenkonventionTextbausteine(), 0);

    ASSERT_TRUE(server.schreiben(v + mitarbeiter, tabelle));
    ASSERT_TRUE(lauf(*j, false, true, A::kGlobal, k));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), 0);
    EXPECT_TRUE(k.k->datenmodellApplikationLaden());
    EXPECT_EQ(k.modell().dateinamenkonventionTextbausteine(), 1);
    EXPECT_EQ(k.modell().mitarbeiterauswahl()->size(), 2);
}

// One server folder reached under another user name or another spelling of its address is the
// same folder: what the office put there or took from there is known by its content. An
// office edit made after the upload is kept, a sent report does not come back, the upload
// under the other name removes the office's own stale file, the same bytes put back after that
// bring nothing, and a tablet's edit still comes in.
TEST(FTPSynchronisierungTest, EinOrdnerUnterZweiNamenUndSchreibweisen) {
    const struct {
        const char* fall;
        QString benutzer;
        QString rechner;
    } faelle[] = {
        {"zweiter Benutzer", FTPTestServer::kUser2, QStringLiteral("127.0.0.1")},
        {"Rechnername", FTPTestServer::kUser, QStringLiteral("localhost")},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        FTPTestServer server(0, false, FTPTestServer::Verhalten::Richtig, true);
        ASSERT_TRUE(server.laeuft());
        Konfiguration k(QStringLiteral("Zugaenge"), server);
        auto& m = k.modell();
        m.stundenberichte()->setListe({bericht(QStringLiteral("17"))});
        m.setAktuellerBericht(m.stundenberichte()->at(0));
        QUrl anders = server.url();
        anders.setHost(fall.rechner);
        auto j = job();
        // Access 0 is the configuration's own, access 1 the other name of the same folder.
        const auto runde = [&](int zugang, bool download) {
            ASSERT_TRUE(k.speichern());
            j->setFtpURL(zugang == 0 ? server.adresse() : anders.toString());
            j->setUser(zugang == 0 ? FTPTestServer::kUser : fall.benutzer);
            j->setPasswd(FTPTestServer::kPasswd);
            ASSERT_TRUE(lauf(*j, true, download, A::OffeneBerichte, k));
            EXPECT_EQ(j->fehler(), QStringList()) << zugang << download;
            j->ergebnisUebernehmen();
        };
        const QString offen = variante() + QStringLiteral("/OffeneBerichte/");
        runde(0, false);
        const QByteArray gesendet = server.lesen(offen + QStringLiteral("17.xml"));
        ASSERT_FALSE(gesendet.isEmpty());

        m.stundenberichte()->at(0)->setArbeiten(QStringLiteral("Heizung gewartet, mehr"));
        runde(1, true);
        EXPECT_EQ(offene(k), QStringList{"17:Heizung gewartet, mehr"});

        // Sent.
        m.stundenberichte()->setListe({bericht(QStringLiteral("18"))});
        m.setAktuellerBericht(m.stundenberichte()->at(0));
        runde(1, true);
        EXPECT_EQ(offene(k), QStringList{"18:Heizung gewartet"});
        runde(1, false);
        EXPECT_FALSE(server.existiert(offen + QStringLiteral("17.xml")));
        EXPECT_TRUE(server.existiert(offen + QStringLiteral("18.xml")));

        // A tablet pushing its whole set puts the same bytes back.
        ASSERT_TRUE(server.schreiben(offen + QStringLiteral("17.xml"), gesendet));
        for (const int zugang : {0, 1}) {
            runde(zugang, true);
            EXPECT_EQ(offene(k), QStringList{"18:Heizung gewartet"}) << zugang;
        }

        QByteArray inhalt = server.lesen(offen + QStringLiteral("18.xml"));
        ASSERT_TRUE(inhalt.contains("Heizung gewartet"));
        inhalt.replace("Heizung gewartet", "Heizung gewartet, Tablett");
        ASSERT_TRUE(server.schreiben(offen + QStringLiteral("18.xml"), inhalt));
        runde(0, true);
        EXPECT_EQ(offene(k), QStringList{"18:Heizung gewartet, Tablett"});
    }
}

// A tablet's rewrite of an office report is the tablet's new work: neither the upload after
// the office sent that report (which removes the office's stale files) nor an upload of the
// unchanged report (the scheduler puts every open report each time) removes or overwrites it,
// and the next download takes it. A report the office changed since its last upload is put
// over it.
TEST(FTPSynchronisierungTest, TablettfassungEinesBueroberichtsBleibt) {
    enum class Buero { Versendet, Unveraendert, Geaendert };
    const struct {
        const char* fall;
        Buero buero;
        QString aufDemServer;
        QStringList offen;
    } faelle[] = {
        {"versendet", Buero::Versendet, QStringLiteral("Heizung gewartet, Tablett"),
         QStringList{"18:neu", "17:Heizung gewartet, Tablett"}},
        {"unverändert", Buero::Unveraendert, QStringLiteral("Heizung gewartet, Tablett"),
         QStringList{"17:Heizung gewartet, Tablett"}},
        {"im Büro geändert", Buero::Geaendert, QStringLiteral("Heizung gewartet, Büro"),
         QStringList{"17:Heizung gewartet, Büro"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        FTPTestServer server;
        Konfiguration k(QStringLiteral("Tablettfassung"), server);
        auto& m = k.modell();
        m.stundenberichte()->setListe({bericht(QStringLiteral("17"))});
        m.setAktuellerBericht(m.stundenberichte()->at(0));
        auto j = job();
        const auto runde = [&](bool download) {
            ASSERT_TRUE(k.speichern());
            ASSERT_TRUE(lauf(*j, true, download, A::OffeneBerichte, k));
            EXPECT_EQ(j->fehler(), QStringList()) << download;
            j->ergebnisUebernehmen();
        };
        runde(false);
        const QString datei = variante() + QStringLiteral("/OffeneBerichte/17.xml");
        QByteArray inhalt = server.lesen(datei);
        ASSERT_TRUE(inhalt.contains("Heizung gewartet"));
        inhalt.replace("Heizung gewartet", "Heizung gewartet, Tablett");
        ASSERT_TRUE(server.schreiben(datei, inhalt));
        switch (fall.buero) {
            case Buero::Versendet:
                m.stundenberichte()->setListe(
                    {bericht(QStringLiteral("18"), QStringLiteral("neu"))});
                m.setAktuellerBericht(m.stundenberichte()->at(0));
                break;
            case Buero::Unveraendert:
                break;
            case Buero::Geaendert:
                m.stundenberichte()->at(0)->setArbeiten(QStringLiteral("Heizung gewartet, Büro"));
                break;
        }
        runde(false);
        ASSERT_TRUE(server.existiert(datei));
        XMLImport leser(k.k->datenmodell());
        const auto dort = leser.erzeugeBerichtAusXML(server.lesen(datei));
        ASSERT_TRUE(dort);
        EXPECT_EQ(dort->arbeiten(), fall.aufDemServer);
        runde(true);
        EXPECT_EQ(offene(k), fall.offen);
    }
}

// A tablet's file whose name begins with U+FEFF, once taken over, is known after the program
// starts again: the unchanged file does not replace the office's edit of that report.
TEST(FTPSynchronisierungTest, NameMitFEFFBleibtNachNeustartBekannt) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Zeichen"), server);
    k.modell().stundenberichte()->setListe({bericht(QStringLiteral("17"))});
    k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
    tablettdatei(server, QStringLiteral("55"), QStringLiteral("Tablett"),
                 QString(QChar(0xFEFF)) + QStringLiteral("iPad-55.xml"));
    ASSERT_TRUE(k.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, true, A::OffeneBerichte, k));
    EXPECT_EQ(j->fehler(), QStringList());
    ASSERT_TRUE(j->ergebnisUebernehmen());
    ASSERT_EQ(offene(k), (QStringList{"17:Heizung gewartet", "55:Tablett"}));
    k.modell().stundenberichte()->at(1)->setArbeiten(QStringLiteral("Tablett, Łukasz §2"));
    ASSERT_TRUE(k.speichern());

    auto neu = neuGestartet(k);
    ASSERT_TRUE(neu->datenmodellApplikationLaden());
    auto laden = job();
    ASSERT_TRUE(laden->startTransfer(true, true, A::OffeneBerichte, neu));
    ASSERT_TRUE(laden->warten(60s));
    EXPECT_EQ(laden->fehler(), QStringList());
    ASSERT_TRUE(laden->ergebnisUebernehmen());
    EXPECT_EQ(offene(*neu), (QStringList{"17:Heizung gewartet", "55:Tablett, Łukasz §2"}));
}

// The office prepares reports (two with "Neu", so without a date, one dated) and a tablet
// completes them on the server. Later uploads, in later minutes and after a setting that
// reaches the file changed, keep the tablet's work and put nothing the server holds; the
// records do not grow with them; the next download takes the tablet's work, and only then
// does the setting reach those files. The office's own edit still goes up.
TEST(FTPSynchronisierungTest, TablettarbeitBleibtUeberUhrUndEinstellungen) {
    const struct {
        const char* fall;
        std::function<void(DatenmodellApplikation&)> aendern;
        bool dateiGeaendert;  // the change reaches the office's file
    } faelle[] = {
        {"eine Viertelstunde später", [](DatenmodellApplikation&) {}, false},
        {"Steuersatz 19 -> 7", [](DatenmodellApplikation& m) { m.setSteuersatz(7.0); }, true},
        {"Bezeichnung eines Zusatzfelds",
         [](DatenmodellApplikation& m) {
             m.zusatzfelder()->setAuswahllisteBezeichnung(1, QStringLiteral("Kostenträger"));
         },
         true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        FTPTestServer server;
        // A configuration of its own: its records and journal are its own too.
        Konfiguration k(QStringLiteral("Vorbereitet, ") + QString::fromUtf8(fall.fall), server);
        auto& m = k.modell();
        m.zusatzfelder()->setAuswahllisteAktiv(1, true);
        m.zusatzfelder()->setAuswahllisteBezeichnung(1, QStringLiteral("Kostenstelle"));
        auto datiert = bericht(QStringLiteral("4"));
        datiert->setDatum(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
        m.stundenberichte()->setListe(
            {bericht(QStringLiteral("2")), bericht(QStringLiteral("3")), datiert});
        m.setAktuellerBericht(m.stundenberichte()->at(0));
        QDateTime uhr(QDate(2026, 12, 16), QTime(9, 0));
        const auto runde = [&](bool download, int minuten) {
            uhr = uhr.addSecs(60 * minuten);
            ASSERT_TRUE(k.speichern());
            // A job of the pages and one as the scheduler keeps it: each its own object.
            auto j = job();
            j->setUhr([&uhr] { return uhr; });
            ASSERT_TRUE(lauf(*j, true, download, A::OffeneBerichte, k));
            EXPECT_EQ(j->fehler(), QStringList()) << download;
            j->ergebnisUebernehmen();
        };
        const auto datei = [](const char* nummer) -> QString {
            return variante() + QStringLiteral("/OffeneBerichte/%1.xml").arg(nummer);
        };
        const auto gesetzt = [&](const char* nummer) {
            return server.befehle(QStringLiteral("RNTO"), datei(nummer));
        };
        const auto arbeiten = [&](const char* nummer) {
            XMLImport leser(k.k->datenmodell());
            const auto dort = leser.erzeugeBerichtAusXML(server.lesen(datei(nummer)));
            return dort ? dort->arbeiten() : QString();
        };
        const auto summen = [&] { return m.speicher().vermerke().pruefsummen().size(); };

        runde(false, 0);
        ASSERT_EQ(arbeiten("2"), QStringLiteral("Heizung gewartet"));
        for (const char* nummer : {"2", "4"}) {
            QByteArray inhalt = server.lesen(datei(nummer));
            inhalt.replace("Heizung gewartet", "Heizung gewartet, Tablett");
            ASSERT_TRUE(server.schreiben(datei(nummer), inhalt));
        }
        const qsizetype vorher = summen();
        fall.aendern(m);
        runde(false, 15);  // the scheduler's upload
        runde(false, 1);   // a manual one a minute later
        runde(false, 16);
        for (const char* nummer : {"2", "4"}) {
            SCOPED_TRACE(nummer);
            EXPECT_EQ(arbeiten(nummer), QStringLiteral("Heizung gewartet, Tablett"));
            EXPECT_EQ(gesetzt(nummer), 1);
        }
        // An untouched office file gets the setting once; the same bytes are not put again.
        EXPECT_EQ(gesetzt("3"), fall.dateiGeaendert ? 2 : 1);
        EXPECT_EQ(summen(), vorher + (fall.dateiGeaendert ? 1 : 0));

        runde(true, 1);
        EXPECT_EQ(offene(k), (QStringList{"3:Heizung gewartet", "2:Heizung gewartet, Tablett",
                                          "4:Heizung gewartet, Tablett"}));
        // Taken over: the office's file of them, with the setting, goes up once (without a
        // change, the office writes the very bytes the server holds, and puts nothing).
        runde(false, 1);
        runde(false, 15);
        for (const char* nummer : {"2", "4"}) {
            SCOPED_TRACE(nummer);
            EXPECT_EQ(arbeiten(nummer), QStringLiteral("Heizung gewartet, Tablett"));
            EXPECT_EQ(gesetzt(nummer), fall.dateiGeaendert ? 2 : 1);
        }
        if (QString::fromLatin1(fall.fall).startsWith(QLatin1String("Steuersatz"))) {
            EXPECT_TRUE(server.lesen(datei("2")).contains("<steuersatz>7</steuersatz>"));
        }
        const qsizetype genommen = summen();
        runde(false, 15);
        EXPECT_EQ(summen(), genommen);

        // The tablet writes again, and the office edits the same report: the office's edit
        // goes up.
        QByteArray inhalt = server.lesen(datei("2"));
        inhalt.replace("Heizung gewartet, Tablett", "Heizung gewartet, Tablett 2");
        ASSERT_TRUE(server.schreiben(datei("2"), inhalt));
        for (const auto& b : m.stundenberichte()->liste())
            if (b->berichtNrAktuell() == QLatin1String("2"))
                b->setArbeiten(QStringLiteral("Heizung gewartet, Büro"));
        runde(false, 1);
        EXPECT_EQ(arbeiten("2"), QStringLiteral("Heizung gewartet, Büro"));
    }
}

namespace {

// The office's configuration in a test of several runs: the one the test built, or the one the
// program reads from its files when it starts again after it was killed.
struct Buero {
    Konfiguration& k;
    std::shared_ptr<Applikationskonfiguration> a = k.k;
    QDateTime uhr = QDateTime(QDate(2026, 12, 16), QTime(9, 0));

    DatenmodellApplikation& modell() const { return *a->datenmodell(); }
    Stundenbericht& bericht(const QString& nummer) const {
        for (const auto& b : modell().stundenberichte()->liste())
            if (b->berichtNrAktuell() == nummer) return *b;
        ADD_FAILURE() << "kein Bericht " << nummer.toStdString();
        static Stundenbericht keiner;
        return keiner;
    }
    // Saved as before every synchronisation, one run that many minutes after the last;
    // uebernehmen: the owner takes the result (false: the program is killed right after the
    // run).
    std::shared_ptr<FTPSynchronisierung> runde(bool download, bool uebernehmen = true,
                                               int minuten = 1) {
        uhr = uhr.addSecs(60 * minuten);
        EXPECT_TRUE(a->datenmodellApplikationSpeichern());
        auto j = job();
        j->setUhr([jetzt = uhr] { return jetzt; });
        EXPECT_TRUE(j->startTransfer(true, download, A::OffeneBerichte, a));
        EXPECT_TRUE(j->warten(60s));
        if (uebernehmen) j->ergebnisUebernehmen();
        return j;
    }
    void neustart() {
        a = neuGestartet(k);
        ASSERT_TRUE(a->datenmodellApplikationLaden());
    }
};

QString berichtsdatei(const QString& nummer) {
    return variante() + QStringLiteral("/OffeneBerichte/") + nummer + QStringLiteral(".xml");
}

// The work text of the report file on the server.
QString arbeitenDort(const FTPTestServer& server, const Buero& buero, const QString& nummer) {
    XMLImport leser(buero.a->datenmodell());
    const auto dort = leser.erzeugeBerichtAusXML(server.lesen(berichtsdatei(nummer)));
    return dort ? dort->arbeiten() : QString();
}

// A tablet rewrites the report's file on the server.
void tablettSchreibt(const FTPTestServer& server, const QString& nummer, const QByteArray& alt,
                     const QByteArray& neu) {
    QByteArray inhalt = server.lesen(berichtsdatei(nummer));
    ASSERT_TRUE(inhalt.contains(alt));
    inhalt.replace(alt, neu);
    ASSERT_TRUE(server.schreiben(berichtsdatei(nummer), inhalt));
}

// Report 17 alone, put once by the office; erster: its file as the server then holds it.
void siebzehnHochladen(Buero& buero, const FTPTestServer& server, QByteArray& erster) {
    buero.k.modell().stundenberichte()->setListe({bericht(QStringLiteral("17"))});
    buero.k.modell().setAktuellerBericht(buero.k.modell().stundenberichte()->at(0));
    ASSERT_EQ(buero.runde(false)->fehler(), QStringList());
    erster = server.lesen(berichtsdatei(QStringLiteral("17")));
    ASSERT_FALSE(erster.isEmpty());
}

}  // namespace

// The office edits report 17 and the put of its file fails (the server goes away at that
// STOR), twice: the report stays changed. The next upload puts the office's edit, also over a
// tablet's rewrite of the report, and the next download keeps it, whether the program went on
// or was killed after the failed puts and started again from its files. A failed retry adds
// no checksum, and the undated report's file keeps the minute of the first try. Once put, the
// report counts as put (also when the program is killed right after that upload): a later
// rewrite by a tablet stays and comes in.
TEST(FTPSynchronisierungTest, FehlgeschlagenerUploadLaesstDenBerichtGeaendert) {
    const struct {
        const char* fall;
        bool neustart;  // killed after each upload, started again from its files
        bool tablett;   // a tablet rewrites 17 between the failed upload and the next one
    } faelle[] = {
        {"Tablett schreibt", false, true},
        {"Tablett schreibt, Neustart", true, true},
        {"ohne Tablett", false, false},
        {"ohne Tablett, Neustart", true, false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        FTPTestServer server(0, false, FTPTestServer::Verhalten::Sterblich);
        Konfiguration k(QStringLiteral("Fehlgeschlagen, ") + QString::fromUtf8(fall.fall), server);
        Buero buero{k};
        QByteArray erster;
        ASSERT_NO_FATAL_FAILURE(siebzehnHochladen(buero, server, erster));

        buero.bericht(QStringLiteral("17")).setArbeiten(QStringLiteral("Heizung gewartet, Büro"));
        const QString ersterVersuch = *Datenmodell::stringFromDateTime(buero.uhr.addSecs(15 * 60));
        qsizetype summen = 0;
        for (const int minuten : {15, 21}) {
            ASSERT_TRUE(server.starten());
            ASSERT_TRUE(server.sterbenBeiAblage(QStringLiteral("17.xml")));
            const auto gescheitert = buero.runde(false, !fall.neustart, minuten);
            EXPECT_TRUE(server.beendet(10000));
            EXPECT_FALSE(gescheitert->fehler().isEmpty());
            EXPECT_TRUE(gescheitert->statusText(false, false)
                            .contains(QStringLiteral("OffeneBerichte: nicht transferiert")));
            EXPECT_EQ(server.lesen(berichtsdatei(QStringLiteral("17"))), erster);
            if (!fall.neustart && minuten == 21) {
                EXPECT_EQ(buero.modell().speicher().vermerke().pruefsummen().size(), summen);
            }
            summen = buero.modell().speicher().vermerke().pruefsummen().size();
        }
        if (fall.neustart) buero.neustart();
        ASSERT_TRUE(server.starten());
        if (fall.tablett)
            tablettSchreibt(server, QStringLiteral("17"), "Heizung gewartet",
                            "Heizung gewartet, Tablett");

        EXPECT_EQ(buero.runde(false, !fall.neustart)->fehler(), QStringList());
        EXPECT_EQ(arbeitenDort(server, buero, QStringLiteral("17")),
                  QStringLiteral("Heizung gewartet, Büro"));
        if (!fall.neustart) {
            EXPECT_TRUE(
                server.lesen(berichtsdatei(QStringLiteral("17"))).contains(ersterVersuch.toUtf8()));
        }
        if (fall.neustart) buero.neustart();
        EXPECT_EQ(buero.runde(true)->fehler(), QStringList());
        EXPECT_EQ(offene(*buero.a), QStringList{"17:Heizung gewartet, Büro"});

        tablettSchreibt(server, QStringLiteral("17"), "Heizung gewartet, Büro",
                        "Heizung gewartet, Büro, Tablett");
        EXPECT_EQ(buero.runde(false)->fehler(), QStringList());
        EXPECT_EQ(arbeitenDort(server, buero, QStringLiteral("17")),
                  QStringLiteral("Heizung gewartet, Büro, Tablett"));
        EXPECT_EQ(buero.runde(true)->fehler(), QStringList());
        EXPECT_EQ(offene(*buero.a), QStringList{"17:Heizung gewartet, Büro, Tablett"});
    }
}

// The server keeps only part of report 17's file and still answers 226: the put fails, the
// file on the server stays as it was with no temporary file beside it, and the report stays
// changed, so that the next upload to a correct server puts it.
TEST(FTPSynchronisierungTest, GekuerzteAblageLaesstDenBerichtGeaendert) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Gekürzt"), server);
    Buero buero{k};
    QByteArray erster;
    ASSERT_NO_FATAL_FAILURE(siebzehnHochladen(buero, server, erster));

    buero.bericht(QStringLiteral("17")).setArbeiten(QStringLiteral("Heizung gewartet, Büro"));
    server.stoppen();
    server.setVerhalten(FTPTestServer::Verhalten::KurzeAblage);
    ASSERT_TRUE(server.starten());
    const auto gescheitert = buero.runde(false);
    EXPECT_FALSE(gescheitert->fehler().isEmpty());
    EXPECT_TRUE(gescheitert->statusText(false, false)
                    .contains(QStringLiteral("OffeneBerichte: nicht transferiert")));
    EXPECT_EQ(server.lesen(berichtsdatei(QStringLiteral("17"))), erster);
    for (const QString& name : eintraege(server.wurzel() + QLatin1Char('/') + variante() +
                                         QStringLiteral("/OffeneBerichte")))
        EXPECT_FALSE(FTPClient::istUploadrest(name)) << name.toStdString();

    server.stoppen();
    server.setVerhalten(FTPTestServer::Verhalten::Richtig);
    ASSERT_TRUE(server.starten());
    EXPECT_EQ(buero.runde(false)->fehler(), QStringList());
    EXPECT_EQ(arbeitenDort(server, buero, QStringLiteral("17")),
              QStringLiteral("Heizung gewartet, Büro"));
}

// Only what reaches a report's file is a change of the office's: its address-book entry does
// only while the tablet uses the internal address book. A change of the entry while it does
// not, or switching that setting alone, keeps a tablet's rewrite waiting on the server (also
// after a restart), and the next download takes it; while the entry reaches the file, its
// change is the office's edit and goes up over the rewrite.
TEST(FTPSynchronisierungTest, NurWasDieDateiTraegtIstEineAenderung) {
    const struct {
        const char* fall;
        qint32 vorher;   // the internal address book at the first put (1: in use)
        qint32 nachher;  // ... at the next upload
        bool eintragGeaendert;
        bool neustart;
        bool bueroGewinnt;
    } faelle[] = {
        {"ohne Adressbuch, Eintrag geändert", 0, 0, true, false, false},
        {"ohne Adressbuch, Eintrag geändert, Neustart", 0, 0, true, true, false},
        {"Adressbuch eingeschaltet", 0, 1, false, false, false},
        {"Adressbuch ausgeschaltet", 1, 0, false, false, false},
        {"Adressbuch ausgeschaltet, Eintrag geändert", 1, 0, true, false, false},
        {"mit Adressbuch, Eintrag geändert", 1, 1, true, false, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        FTPTestServer server;
        Konfiguration k(QStringLiteral("Adressbuch, ") + QString::fromUtf8(fall.fall), server);
        auto eintrag = std::make_shared<Adressbucheintrag>();
        eintrag->setFirma(QStringLiteral("Sánchez & Łukasz GmbH"));
        eintrag->setTelefon(QStringLiteral("0711 1111"));
        auto b = bericht(QStringLiteral("17"));
        b->setRechnungsadresseAdressbucheintrag(eintrag);
        k.modell().stundenberichte()->setListe({b});
        k.modell().setAktuellerBericht(b);
        k.modell().setApplikationsanbindung(fall.vorher);
        Buero buero{k};
        ASSERT_EQ(buero.runde(false)->fehler(), QStringList());
        ASSERT_EQ(server.lesen(berichtsdatei(QStringLiteral("17"))).contains("0711 1111"),
                  fall.vorher == 1);
        tablettSchreibt(server, QStringLiteral("17"), "Heizung gewartet",
                        "Heizung gewartet, Tablett");

        if (fall.eintragGeaendert) {
            auto neu = eintrag->copyWithZone();
            neu->setTelefon(QStringLiteral("0711 2222"));
            buero.bericht(QStringLiteral("17")).setRechnungsadresseAdressbucheintrag(neu);
        }
        buero.modell().setApplikationsanbindung(fall.nachher);
        if (fall.neustart) {
            ASSERT_TRUE(buero.a->datenmodellApplikationSpeichern());
            buero.neustart();
        }
        EXPECT_EQ(buero.runde(false)->fehler(), QStringList());
        const QByteArray dort = server.lesen(berichtsdatei(QStringLiteral("17")));
        EXPECT_EQ(arbeitenDort(server, buero, QStringLiteral("17")),
                  fall.bueroGewinnt ? QStringLiteral("Heizung gewartet")
                                    : QStringLiteral("Heizung gewartet, Tablett"));
        EXPECT_EQ(dort.contains("0711 2222"), fall.bueroGewinnt);
        EXPECT_EQ(server.befehle(QStringLiteral("RNTO"), berichtsdatei(QStringLiteral("17"))),
                  fall.bueroGewinnt ? 2 : 1);

        EXPECT_EQ(buero.runde(true)->fehler(), QStringList());
        EXPECT_EQ(offene(*buero.a),
                  QStringList{fall.bueroGewinnt ? "17:Heizung gewartet"
                                                : "17:Heizung gewartet, Tablett"});
    }
}

// The uploads' journal removed while an upload runs (at the first put's entry, after the
// journal was opened for it): the program holds every entry, writes the journal whole again
// and goes on. Every report is put; the program killed right after the upload (no take-over,
// no save) starts with nothing reported damaged, knows every file on the server as its own
// and counts every report as put.
TEST(FTPSynchronisierungTest, EntferntesJournalWirdImUploadNeuGeschrieben) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Journal entfernt"), server);
    k.modell().stundenberichte()->setListe(
        {bericht(QStringLiteral("17")), bericht(QStringLiteral("18")),
         bericht(QStringLiteral("21"), QStringLiteral("Sánchez, Łukasz § €"))});
    k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
    ASSERT_TRUE(k.speichern());
    int eintraege = 0;
    OffeneBerichteVermerke::setVorAnhaengen([&](const QString& pfad, const QByteArray&) {
        if (++eintraege == 1) {
            EXPECT_TRUE(QFile::remove(pfad));
        }
    });
    auto j = job();
    const bool gelaufen = lauf(*j, true, false, A::OffeneBerichte, k);
    OffeneBerichteVermerke::setVorAnhaengen(nullptr);
    ASSERT_TRUE(gelaufen);
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);
    EXPECT_EQ(eintraege, 3);

    auto neu = neuGestartet(k);
    ASSERT_TRUE(neu->datenmodellApplikationLaden());
    const Konfigurationsspeicher& speicher = neu->datenmodell()->speicher();
    EXPECT_EQ(speicher.beschaedigteDateien(), QStringList());
    EXPECT_TRUE(speicher.vermerkeLesbar());
    for (const auto& b : neu->datenmodell()->stundenberichte()->liste()) {
        SCOPED_TRACE(b->berichtNrAktuell().toStdString());
        const QByteArray dort = server.lesen(variante() + QStringLiteral("/OffeneBerichte/") +
                                             b->berichtNrAktuell() + QStringLiteral(".xml"));
        ASSERT_FALSE(dort.isEmpty());
        EXPECT_TRUE(speicher.vermerke().bekannt(OffeneBerichteVermerke::pruefsumme(dort)));
        EXPECT_TRUE(
            speicher.vermerke().standBekannt(OffeneBerichteVermerke::berichtsstaende(*b), false));
    }
}

// A put that fails because the server goes away while the file is put: the run names the
// report's file, once, and never the hidden temporary name the file went to first.
TEST(FTPSynchronisierungTest, FehlgeschlagenerPutNenntNurDieBerichtsdatei) {
    FTPTestServer server(0, false, FTPTestServer::Verhalten::Sterblich);
    Konfiguration k(QStringLiteral("Nur die Berichtsdatei"), server);
    k.modell().stundenberichte()->setListe({bericht(QStringLiteral("17"))});
    k.modell().setAktuellerBericht(k.modell().stundenberichte()->at(0));
    ASSERT_TRUE(k.speichern());
    ASSERT_TRUE(server.sterbenBeiAblage(QStringLiteral("17.xml")));
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
    EXPECT_TRUE(server.beendet(10000));
    const QString datei = server.adresse() + variante() + QStringLiteral("/OffeneBerichte/17.xml");
    EXPECT_EQ(j->fehler(),
              QStringList{QStringLiteral("Der ftp-Inhalt '%1' konnte nicht geschrieben werden. "
                                         "Bitte prüfen Sie die verwendete URL sowie die "
                                         "Schreibberechtigung im Verzeichnis.")
                              .arg(datei)});
    const QString status = j->statusText(false, false);
    EXPECT_FALSE(status.contains(FTPClient::uploadPraefix)) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("OffeneBerichte: nicht transferiert")));
}

// The first upload of many open reports makes every report's file before the first put: the
// progress counts that making as work, so it moves from the start instead of standing at 0 %
// until the first put. Looked at when the journal of the files about to be put is written,
// right before the first put.
TEST(FTPSynchronisierungTest, FortschrittZaehltDasErzeugenDerDateien) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("Fortschritt"), server);
    QList<std::shared_ptr<Stundenbericht>> liste;
    for (int i = 1; i <= 40; ++i) liste.append(bericht(QString::number(i)));
    k.modell().stundenberichte()->setListe(liste);
    k.modell().setAktuellerBericht(liste.first());
    ASSERT_TRUE(k.speichern());
    auto j = job();
    const QString journal = Konfigurationsorte::von(k.k.get()).anwendungsordner + QLatin1Char('/') +
                            OffeneBerichteVermerke::dateinameVormerkungen;
    std::optional<std::pair<qint32, qint32>> vorDemErstenPut;
    AtomicFile::setBeforeReplace([&](const QString& pfad) {
        if (pfad == journal && !vorDemErstenPut)
            vorDemErstenPut = {j->dateianzahlTransferiert(), j->dateianzahlGesamt()};
    });
    const bool gelaufen = lauf(*j, true, false, A::OffeneBerichte, k);
    AtomicFile::setBeforeReplace(nullptr);
    ASSERT_TRUE(gelaufen);
    EXPECT_EQ(j->fehler(), QStringList());
    ASSERT_TRUE(vorDemErstenPut);
    EXPECT_EQ(server.befehle(QStringLiteral("RNTO"), variante() + "/OffeneBerichte/1.xml"), 1);
    // One unit for the start, one per file made (all 40 by then), none put yet.
    EXPECT_EQ(vorDemErstenPut->first, 1 + 40);
    EXPECT_GE(vorDemErstenPut->first * 100 / vorDemErstenPut->second, 45);
    EXPECT_EQ(j->dateianzahlTransferiert(), j->dateianzahlGesamt());
}

// Each item alone, up and down: what the count adds for it, what its transfer counts, and its
// line in the status text; then the whole masks with every line in the order of the bits.
TEST(FTPSynchronisierungTest, JederPostenZaehltUndBenenntSeineDateien) {
    FTPTestServer server;
    Konfiguration quelle(QStringLiteral("Quelle"), server);
    quelle.fuellen(0);
    ASSERT_TRUE(quelle.speichern());
    Konfiguration ziel(QStringLiteral("Ziel"), server);
    ASSERT_TRUE(ziel.speichern());
    const auto basis = Stammdatentabellen::Basisnamen::zuApplikation(variante());
    const QString materialdateien = basis.material + QStringLiteral(", ") + basis.material +
                                    QStringLiteral("-Kupfer_Rohre, ") + basis.material +
                                    QStringLiteral("-Rohr-DN20");
    const struct {
        qint32 bit;
        QString zeile;
        qint32 gesamtHoch, transferiertHoch, gesamtRunter, transferiertRunter;
    } faelle[] = {
        {A::Einstellungen, QStringLiteral("einstellungen"), 8, 5, 8, 5},
        {A::Auswahllisten, QStringLiteral("Auswahl1-16"), 17, 17, 17, 17},
        {A::Arbeiten, basis.arbeiten, 2, 2, 2, 2},
        {A::Material, basis.material + QStringLiteral(" (") + materialdateien + QLatin1Char(')'), 4,
         4, 4, 4},
        {A::MaterialFreitext, basis.materialFreitext, 2, 2, 2, 2},
        {A::Mitarbeiter, basis.mitarbeiter, 2, 2, 2, 2},
        {A::Fahrtpauschalen, basis.fahrtpauschalen, 2, 2, 2, 2},
        {A::Adressbuch, QStringLiteral("adressbuch"), 2, 2, 2, 2},
        {A::Archiv, QStringLiteral("Archiv"), 7, 7, 7, 7},
        {A::OffeneBerichte, QStringLiteral("OffeneBerichte"), 5, 5, 3, 3},
    };
    auto j = job();
    const QString ordner = server.adresse() + variante() + QLatin1Char('/');
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.zeile.toStdString());
        for (const bool download : {false, true}) {
            SCOPED_TRACE(download ? "laden" : "speichern");
            ASSERT_TRUE(lauf(*j, true, download, fall.bit, download ? ziel : quelle));
            EXPECT_EQ(j->fehler(), QStringList());
            EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);
            EXPECT_EQ(j->dateianzahlGesamt(), download ? fall.gesamtRunter : fall.gesamtHoch);
            EXPECT_EQ(j->dateianzahlTransferiert(),
                      download ? fall.transferiertRunter : fall.transferiertHoch);
            EXPECT_EQ(j->statusText(false, false),
                      startzeile(*j) +
                          (download ? QStringLiteral("Transferstatus Laden von tester@")
                                    : QStringLiteral("Transferstatus Speichern in tester@")) +
                          ordner + QStringLiteral(":\n\n") + fall.zeile +
                          QStringLiteral(": ok\n\nSynchronisierung erfolgreich durchgeführt.\n"));
        }
    }

    const QString tabellen = QStringLiteral("einstellungen: ok\nAuswahl1-16: ok\n") +
                             basis.arbeiten + QStringLiteral(": ok\n") + basis.material +
                             QStringLiteral(" (") + materialdateien + QStringLiteral("): ok\n") +
                             basis.materialFreitext + QStringLiteral(": ok\n") + basis.mitarbeiter +
                             QStringLiteral(": ok\n") + basis.fahrtpauschalen +
                             QStringLiteral(": ok\nadressbuch: ok\n");
    ASSERT_TRUE(lauf(*j, false, false, A::kGlobal, quelle));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(j->dateianzahlGesamt(), 1 + 7 + 16 + 3 + 5);
    EXPECT_EQ(j->dateianzahlTransferiert(), 1 + 4 + 16 + 3 + 5);
    EXPECT_EQ(j->statusText(false, false),
              startzeile(*j) + QStringLiteral("Transferstatus Speichern in tester@") + ordner +
                  QStringLiteral(":\n\n") + tabellen +
                  QStringLiteral("\nSynchronisierung erfolgreich durchgeführt.\n"));

    Konfiguration leer(QStringLiteral("Leer"), server);
    ASSERT_TRUE(leer.speichern());
    ASSERT_TRUE(lauf(*j, true, true, A::kLokal, leer));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(j->dateianzahlGesamt(), 1 + 7 + 16 + 3 + 5 + 6 + 2);
    EXPECT_EQ(j->dateianzahlTransferiert(), j->dateianzahlGesamt() - 3);
    EXPECT_EQ(j->statusText(false, false),
              startzeile(*j) + QStringLiteral("Transferstatus Laden von tester@") + ordner +
                  QStringLiteral(":\n\n") + tabellen +
                  QStringLiteral("Archiv: ok\nOffeneBerichte: ok\n\nSynchronisierung erfolgreich "
                                 "durchgeführt.\n"));
}

// The items of an upload run in the order of their bits: a server that goes away at the first
// file of an item leaves that item and all after it pending, and none before.
TEST(FTPSynchronisierungTest, PostenLaufenInDerReihenfolgeIhrerBits) {
    const auto basis = Stammdatentabellen::Basisnamen::zuApplikation(variante());
    const std::pair<qint32, QString> erste[] = {
        {A::Einstellungen, QStringLiteral("einstellungen")},
        {A::Auswahllisten, QStringLiteral("Auswahl1")},
        {A::Arbeiten, basis.arbeiten},
        {A::Material, basis.material},
        {A::MaterialFreitext, basis.materialFreitext},
        {A::Mitarbeiter, basis.mitarbeiter},
        {A::Fahrtpauschalen, basis.fahrtpauschalen},
        {A::Adressbuch, QStringLiteral("adressbuch")},
        {A::Archiv, A::auftraggebername},
        {A::OffeneBerichte, QStringLiteral("17.xml")},
    };
    for (const auto& [bit, datei] : erste) {
        SCOPED_TRACE(datei.toStdString());
        FTPTestServer server(0, false, FTPTestServer::Verhalten::Sterblich);
        Konfiguration k(QStringLiteral("Reihenfolge"), server);
        k.fuellen(0);
        ASSERT_TRUE(k.speichern());
        ASSERT_TRUE(server.sterbenBeiAblage(datei));
        auto j = job();
        ASSERT_TRUE(lauf(*j, true, false, A::kLokal, k));
        EXPECT_TRUE(server.beendet(10000));
        EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), A::kLokal & ~(bit - 1));
    }
}
