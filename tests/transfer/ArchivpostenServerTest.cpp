// The report archive's upload against real servers (pyftpdlib and the servers offices run):
// a client folder that an interrupted upload left without its "_name_" is completed when it
// can only be the client's, never taken over when it holds another client's files, and costs
// no read attempts for the name it does not have; a "_name_" that cannot be read still stops
// the client with the sentence. A configuration that has archived nothing uploads without an
// error, and its missing archive folder removes nothing on the server.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>

#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPServerprogramm.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

using namespace std::chrono_literals;

namespace {

using A = FTPServerablage;

enum class Serverart { Pyftpdlib, Vsftpd, Proftpd, Pureftpd };

std::optional<FTPServerprogramm::Art> programmart(Serverart art) {
    switch (art) {
        case Serverart::Vsftpd:
            return FTPServerprogramm::Art::Vsftpd;
        case Serverart::Proftpd:
            return FTPServerprogramm::Art::Proftpd;
        case Serverart::Pureftpd:
            return FTPServerprogramm::Art::Pureftpd;
        case Serverart::Pyftpdlib:
            break;
    }
    return std::nullopt;
}

std::string servername(const ::testing::TestParamInfo<Serverart>& info) {
    const auto art = programmart(info.param);
    return art ? FTPServerprogramm::name(*art).remove(u'-').toStdString() : "pyftpdlib";
}

QString variante() { return RessourcenManager::man()->applikationen().value(0); }

bool schreiben(const QString& pfad, const QByteArray& daten) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(daten) == daten.size();
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Relative path -> content of every file below a folder, hidden ones too.
QMap<QString, QByteArray> inhalt(const QString& ordner) {
    QMap<QString, QByteArray> dateien;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        dateien.insert(QDir(ordner).relativeFilePath(pfad), lesen(pfad));
    }
    return dateien;
}

// A server of the suite, started on 127.0.0.1, and a client of its account that prepares what
// a test needs on it (as the account itself would have left it).
struct Testserver {
    std::unique_ptr<FTPTestServer> py;
    std::unique_ptr<FTPServerprogramm> programm;
    FTPClient ftp;

    QString adresse() const { return programm ? programm->adresse() : py->adresse(); }
    QString user() const { return programm ? programm->user() : FTPTestServer::kUser; }
    QString passwd() const { return programm ? programm->passwd() : FTPTestServer::kPasswd; }
    QString wurzel() const { return programm ? programm->wurzel() : py->wurzel(); }
    // The server's folder of the configuration's archive, on disk and as a URL.
    QString archiv() const {
        return wurzel() + QLatin1Char('/') + variante() + QStringLiteral("/Archiv");
    }
    QUrl url(const QString& relativ) const {
        return QUrl(adresse() + variante() + QStringLiteral("/Archiv/") + relativ);
    }
    // Folders and files made through the server, as its account owns them.
    bool ordner(const QString& relativ) {
        QString pfad = variante() + QStringLiteral("/Archiv/");
        if (!ftp.mkdir(QUrl(adresse() + variante() + QLatin1Char('/'))) ||
            !ftp.mkdir(QUrl(adresse() + pfad)))
            return false;
        return ftp.mkdir(url(relativ + QLatin1Char('/')));
    }
    bool datei(const QString& relativ, const QByteArray& daten) {
        return ftp.put(url(relativ), daten);
    }
    // Failed reads (RETR) as the server's log tells; none when its log does not tell.
    std::optional<int> abgelehnteLesungen() const {
        if (!programm || !programm->protokolliertBefehle()) return std::nullopt;
        int n = 0;
        for (const auto& befehl : programm->befehlsliste())
            if (befehl.verb == QLatin1String("RETR") && befehl.antwort >= 400) ++n;
        return n;
    }
};

// A configuration of its own folder, saved, pointing at the server as its local one.
struct Buero {
    QTemporaryDir wurzel;
    std::shared_ptr<Applikationskonfiguration> k = Applikationskonfiguration::init();

    explicit Buero(const Testserver& server) {
        k->setName(QStringLiteral("Büro"));
        k->setApplikationsname(variante());
        k->setPfad(wurzel.path() + QStringLiteral("/konfiguration"));
        QDir().mkpath(k->pfad());
        auto s = k->datenmodell()->server();
        s->setSynchronisierungFTPlokal(server.adresse());
        s->setSynchronisierungFTPlokalUser(server.user());
        s->setSynchronisierungFTPlokalPasswd(server.passwd());
    }
    QString pfad(const QString& relativ) const { return k->pfad() + QLatin1Char('/') + relativ; }
    // An archived report of a client: its PDF in a state, its XML and CSV.
    void archivbericht(const QString& auftraggeber, const QString& basis, const QString& pdf) {
        const QString ordner = pfad(QStringLiteral("Archiv/") + auftraggeber + QLatin1Char('/'));
        schreiben(ordner + pdf, "%PDF " + auftraggeber.toUtf8() + basis.toUtf8());
        schreiben(ordner + basis + QStringLiteral(".xml"),
                  "<stundenbericht>" + auftraggeber.toUtf8() + "</stundenbericht>");
        schreiben(ordner + basis + QStringLiteral(".csv"), "auftraggeber," + auftraggeber.toUtf8());
    }
};

}  // namespace

class ArchivpostenServerTest : public ::testing::TestWithParam<Serverart> {
  protected:
    void SetUp() override {
        if (const auto art = programmart(GetParam())) {
            if (const QString grund = FTPServerprogramm::hindernis(*art); !grund.isEmpty())
                GTEST_SKIP() << grund.toStdString();
            server_.programm = FTPServerprogramm::erzeugen(*art, false);
            ASSERT_TRUE(server_.programm->starten())
                << server_.programm->fehlerbericht().toStdString();
        } else {
            server_.py = std::make_unique<FTPTestServer>();
        }
        server_.ftp.setUser(server_.user());
        server_.ftp.setPasswd(server_.passwd());
    }

    // A job as the pages run it: retries after a failed read (with short pauses).
    static std::shared_ptr<FTPSynchronisierung> job() {
        auto j = FTPSynchronisierung::init();
        j->ftp().setNWiederholungenGet(5);
        j->ftp().setPausenEinheit(5ms);
        j->setArchivpause(0ms);
        return j;
    }
    static bool hochladen(FTPSynchronisierung& j, const Buero& buero, qint32 maske) {
        return j.startTransfer(true, false, maske, buero.k) && j.warten(120s);
    }
    std::string bericht() const {
        return server_.programm ? server_.programm->fehlerbericht().toStdString() : std::string();
    }

    Testserver server_;
};

// A client folder without "_name_" as an interrupted upload leaves it, with what else it holds:
// the next upload completes it when it holds nothing or only the client's own files (also a PDF
// in another state), and leaves it alone when it holds anything else.
TEST_P(ArchivpostenServerTest, AuftraggeberordnerOhneNamenWirdVervollstaendigt) {
    const QString sued = QStringLiteral("Süd AG");
    const struct Fall {
        const char* name;
        QMap<QString, QByteArray> aufDemServer;  // besides the folder itself
        bool mitUnterordner;
        bool vervollstaendigt;
    } faelle[] = {
        {"leer", {}, false, true},
        {"nur eigene Dateien",
         {{QStringLiteral("14.12.26.xml"), "<stundenbericht>Süd AG</stundenbericht>"},
          // The report sent meanwhile: the server keeps its PDF under its old state.
          {QStringLiteral("14.12.26.NV.pdf"), "%PDF Süd AG14.12.26"}},
         false,
         true},
        {"fremde Datei gleichen Namens",
         {{QStringLiteral("14.12.26.xml"), "<stundenbericht>Süd AX</stundenbericht>"}},
         false,
         false},
        {"eigene und fremde Datei",
         {{QStringLiteral("14.12.26.csv"), "auftraggeber,Süd AG"},
          {QStringLiteral("13.12.26.csv"), "auftraggeber,Süd-Bau"}},
         false,
         false},
        {"Unterordner", {}, true, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QDir(server_.wurzel() + QLatin1Char('/') + variante()).removeRecursively();
        ASSERT_TRUE(server_.ordner(QStringLiteral("S_d_AG")));
        for (auto it = fall.aufDemServer.cbegin(); it != fall.aufDemServer.cend(); ++it)
            ASSERT_TRUE(server_.datei(QStringLiteral("S_d_AG/") + it.key(), it.value()));
        if (fall.mitUnterordner) {
            ASSERT_TRUE(server_.ordner(QStringLiteral("S_d_AG/x")));
        }
        const auto vorher = inhalt(server_.archiv() + QStringLiteral("/S_d_AG"));
        const auto abgelehntVorher = server_.abgelehnteLesungen();

        Buero buero(server_);
        buero.archivbericht(sued, QStringLiteral("14.12.26"), QStringLiteral("14.12.26.pdf"));
        buero.archivbericht(sued, QStringLiteral("15.12.26"), QStringLiteral("15.12.26.NV.pdf"));
        const auto lokal = inhalt(buero.pfad(QStringLiteral("Archiv/") + sued));
        auto j = job();
        ASSERT_TRUE(hochladen(*j, buero, A::Archiv));
        EXPECT_EQ(j->fehler(), QStringList()) << bericht();
        EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);

        // Where the client's files went, each whole; a folder not taken over is as it was.
        const QString ziel =
            fall.vervollstaendigt ? QStringLiteral("S_d_AG") : QStringLiteral("S_d_AG2");
        auto erwartet = lokal;
        if (fall.vervollstaendigt &&
            fall.aufDemServer.contains(QStringLiteral("14.12.26.NV.pdf"))) {
            erwartet.remove(QStringLiteral("14.12.26.pdf"));
            erwartet.insert(QStringLiteral("14.12.26.NV.pdf"),
                            lokal.value(QStringLiteral("14.12.26.pdf")));
        }
        erwartet.insert(A::auftraggebername, sued.toUtf8());
        EXPECT_EQ(inhalt(server_.archiv() + QLatin1Char('/') + ziel), erwartet);
        if (!fall.vervollstaendigt) {
            EXPECT_EQ(inhalt(server_.archiv() + QStringLiteral("/S_d_AG")), vorher);
        } else {
            EXPECT_FALSE(QFileInfo::exists(server_.archiv() + QStringLiteral("/S_d_AG2")));
        }
        // The missing name was read at most once (to see that it is missing), never again
        // after a pause.
        if (const auto nachher = server_.abgelehnteLesungen()) {
            EXPECT_LE(*nachher - *abgelehntVorher, 1) << bericht();
        }

        // The next upload finds the folder by its name and has nothing to send.
        const auto danach = inhalt(server_.archiv());
        ASSERT_TRUE(hochladen(*j, buero, A::Archiv));
        EXPECT_EQ(j->fehler(), QStringList());
        EXPECT_EQ(inhalt(server_.archiv()), danach);
    }
}

// A "_name_" that is there but cannot be read stops that client with the sentence, after the
// read attempts every read gets; nothing of the client goes up, no other folder is made. As the
// server's own account only (root reads anything): the servers offices run.
TEST_P(ArchivpostenServerTest, UnlesbarerNameHaeltDenAuftraggeberAn) {
    if (!server_.programm) GTEST_SKIP() << "pyftpdlib liest als root jede Datei";
    ASSERT_TRUE(server_.ordner(QStringLiteral("S_d_AG")));
    ASSERT_TRUE(server_.datei(QStringLiteral("S_d_AG/_name_"), "Süd AG"));
    const QString name = server_.archiv() + QStringLiteral("/S_d_AG/_name_");
    ASSERT_TRUE(QFile::setPermissions(name, {}));
    const auto abgelehntVorher = server_.abgelehnteLesungen();

    Buero buero(server_);
    buero.archivbericht(QStringLiteral("Süd AG"), QStringLiteral("14.12.26"),
                        QStringLiteral("14.12.26.pdf"));
    auto j = job();
    j->ftp().setNWiederholungenGet(2);
    ASSERT_TRUE(hochladen(*j, buero, A::Archiv));
    EXPECT_EQ(
        j->fehler(),
        QStringList{QStringLiteral("Der ftp-Inhalt '%1' kann nicht gelesen werden.")
                        .arg(FTPClient::anzeige(server_.url(QStringLiteral("S_d_AG/_name_"))))});
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), A::Archiv);
    EXPECT_EQ(QDir(server_.archiv()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("S_d_AG")});
    EXPECT_EQ(QDir(server_.archiv() + QStringLiteral("/S_d_AG"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("_name_")});
    if (const auto nachher = server_.abgelehnteLesungen()) {
        EXPECT_EQ(*nachher - *abgelehntVorher, 3) << bericht();
    }
}

// A download passes over an empty folder without "_name_" (nothing to fetch); one with files
// names no client and is reported, without reading the name it does not have.
TEST_P(ArchivpostenServerTest, DownloadOhneNamen) {
    ASSERT_TRUE(server_.ordner(QStringLiteral("S_d_AG")));
    ASSERT_TRUE(server_.ordner(QStringLiteral("Nord")));
    ASSERT_TRUE(server_.datei(QStringLiteral("Nord/_name_"), "Nord"));
    ASSERT_TRUE(server_.datei(QStringLiteral("Nord/1.pdf"), "eins"));
    Buero buero(server_);
    auto j = job();
    ASSERT_TRUE(j->startTransfer(true, true, A::Archiv, buero.k) && j->warten(120s));
    EXPECT_EQ(j->fehler(), QStringList()) << bericht();
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);
    EXPECT_EQ(lesen(buero.pfad(QStringLiteral("Archiv/Nord/1.pdf"))), QByteArray("eins"));

    ASSERT_TRUE(server_.datei(QStringLiteral("S_d_AG/2.pdf"), "zwei"));
    const auto abgelehntVorher = server_.abgelehnteLesungen();
    ASSERT_TRUE(j->startTransfer(true, true, A::Archiv, buero.k) && j->warten(120s));
    EXPECT_EQ(
        j->fehler(),
        QStringList{QStringLiteral("Der ftp-Inhalt '%1' kann nicht gelesen werden.")
                        .arg(FTPClient::anzeige(server_.url(QStringLiteral("S_d_AG/_name_"))))});
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), A::Archiv);
    if (const auto nachher = server_.abgelehnteLesungen()) {
        EXPECT_EQ(*nachher, *abgelehntVorher) << bericht();
    }
}

// The guide's first upload of a new configuration, everything ticked: it has archived nothing,
// so its archive is empty and the run ends without an error.
TEST_P(ArchivpostenServerTest, ErsteSynchronisierungEinerNeuenKonfiguration) {
    Buero buero(server_);
    ASSERT_TRUE(buero.k->datenmodellApplikationSpeichern());
    ASSERT_FALSE(QFileInfo::exists(buero.pfad(QStringLiteral("Archiv"))));
    auto j = job();
    ASSERT_TRUE(hochladen(*j, buero, A::kLokal));
    EXPECT_EQ(j->fehler(), QStringList()) << bericht();
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);
    EXPECT_TRUE(j->statusText(false, false)
                    .endsWith(QStringLiteral("Archiv: ok\nOffeneBerichte: ok\n\n"
                                             "Synchronisierung erfolgreich durchgeführt.\n")))
        << j->statusText(false, false).toStdString();
    // Nothing was made of the missing folder, on either side.
    EXPECT_FALSE(QFileInfo::exists(buero.pfad(QStringLiteral("Archiv"))));
    EXPECT_EQ(inhalt(server_.archiv()), (QMap<QString, QByteArray>()));
}

// A configuration whose archive folder is missing sends nothing for it and removes nothing of
// the archive the server holds.
TEST_P(ArchivpostenServerTest, FehlendesArchivEntferntAufDemServerNichts) {
    ASSERT_TRUE(server_.ordner(QStringLiteral("Nord")));
    ASSERT_TRUE(server_.datei(QStringLiteral("Nord/_name_"), "Nord"));
    ASSERT_TRUE(server_.datei(QStringLiteral("Nord/1.pdf"), "eins"));
    ASSERT_TRUE(server_.datei(QStringLiteral("Nord/1.xml"), "<x/>"));
    const auto vorher = inhalt(server_.archiv());
    Buero buero(server_);
    ASSERT_TRUE(buero.k->datenmodellApplikationSpeichern());
    auto j = job();
    ASSERT_TRUE(hochladen(*j, buero, A::kLokal));
    EXPECT_EQ(j->fehler(), QStringList()) << bericht();
    EXPECT_EQ(inhalt(server_.archiv()), vorher);
}

INSTANTIATE_TEST_SUITE_P(Server, ArchivpostenServerTest,
                         ::testing::Values(Serverart::Pyftpdlib, Serverart::Vsftpd,
                                           Serverart::Proftpd, Serverart::Pureftpd),
                         servername);

// An archive folder that is there but is no readable folder (a link to nowhere, a file) is no
// empty archive: the item fails and stays pending.
TEST(ArchivpostenTest, ArchivDasKeinOrdnerIstIstKeinLeeresArchiv) {
    Testserver server;
    server.py = std::make_unique<FTPTestServer>();
    for (const bool verweis : {true, false}) {
        SCOPED_TRACE(verweis ? "Verweis ins Leere" : "Datei");
        Buero buero(server);
        const QString archiv = buero.pfad(QStringLiteral("Archiv"));
        if (verweis)
            ASSERT_TRUE(QFile::link(buero.pfad(QStringLiteral("fehlt")), archiv));
        else
            ASSERT_TRUE(schreiben(archiv, "kein Ordner"));
        auto j = FTPSynchronisierung::init();
        ASSERT_TRUE(j->startTransfer(true, false, A::Archiv, buero.k) && j->warten(120s));
        ASSERT_EQ(j->fehler().size(), 1);
        EXPECT_TRUE(j->fehler().at(0).startsWith(
            QStringLiteral("Der lokale Verzeichnisinhalt '%1' konnte nicht geladen werden: ")
                .arg(archiv)))
            << j->fehler().at(0).toStdString();
        EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), A::Archiv);
    }
}
