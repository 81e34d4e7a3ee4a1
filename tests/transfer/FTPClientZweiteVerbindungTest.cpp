// Reads of several files at once over two connections. Against vsftpd (plain, so that a relay in
// front of it reads its control connections): one connection's next file is held (its PASV)
// while the other runs out of files, and is let through only once the other has read all the
// rest. The held connection reads its file, and both connections read files to the end of
// every later read, as the server's log tells per session. A server that takes one connection
// per address gives everything over one, with one attempt at a second per run; a cancellation
// ends both connections' reads; and a second connection that meets another key than the one
// remembered for the server is not used (nothing is sent over it).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>

#include "support/Befehlsriegel.h"
#include "support/FTPServerprogramm.h"
#include "support/FTPTestServer.h"
#include "support/FTPWeiche.h"
#include "support/Testzertifikate.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPVerbindung.h"
#include "transfer/Serverschluessel.h"
#include "transfer/Serverschluesselablage.h"
#include "transfer/Uploadreste.h"

using namespace std::chrono_literals;

namespace {

using Art = FTPServerprogramm::Art;

constexpr int kOrdner = 4;
constexpr int kDateien = 12;

QString dateiname(int ordner, int datei) {
    return QStringLiteral("o%1-d%2.pdf").arg(ordner).arg(datei, 2, 10, QLatin1Char('0'));
}

QByteArray inhalt(int ordner, int datei) {
    return QByteArray(1000 + 37 * datei, char('a' + (ordner * kDateien + datei) % 26));
}

// Session (the server process's id) -> the files it read, as vsftpd's log tells.
QHash<QString, QStringList> abrufeJeSitzung(const QByteArray& log) {
    static const QRegularExpression form(
        QStringLiteral(R"re(\[pid (\d+)\].* FTP command: Client "[^"]*", "RETR ([^"]+)")re"));
    QHash<QString, QStringList> abrufe;
    for (const QByteArray& zeile : log.split('\n')) {
        const auto treffer = form.match(QString::fromUtf8(zeile));
        if (treffer.hasMatch()) abrufe[treffer.captured(1)].append(treffer.captured(2));
    }
    return abrufe;
}

// A client with a store of keys and a record of upload names of its own.
struct Klient {
    QTemporaryDir daten;
    Serverschluesselablage ablage{daten.filePath(QStringLiteral("Serverschluessel.json"))};
    Uploadreste reste{daten.filePath(QStringLiteral("Uploadreste"))};
    std::shared_ptr<FTPClient> c = FTPClient::init();
    Klient(const QString& user, const QString& passwd) {
        c->setUser(user);
        c->setPasswd(passwd);
        c->setPausenEinheit(10ms);
        c->setSchluesselablage(&ablage);
        c->setUploadreste(&reste);
    }
};

QList<std::optional<QUrl>> adressen(const QUrl& wurzel, int o, int anzahl) {
    const QUrl ordner = *FTPClient::unterverzeichnisURL(wurzel, QStringLiteral("o%1").arg(o));
    QList<std::optional<QUrl>> urls;
    for (int d = 0; d < anzahl; ++d) urls.append(FTPClient::dateiURL(ordner, dateiname(o, d)));
    return urls;
}

// Runs a read on a thread of its own (a job's worker), so that it can be cancelled.
void aufThread(const std::function<void()>& arbeit) {
    std::unique_ptr<QThread> thread(QThread::create(arbeit));
    thread->start();
    ASSERT_TRUE(thread->wait(120000));
}

QByteArray dateiLesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(FTPClientZweiteVerbindungTest, BeideVerbindungenLesenBisZumEnde) {
    if (const QString grund = FTPServerprogramm::hindernis(Art::Vsftpd); !grund.isEmpty())
        GTEST_SKIP() << grund.toStdString();
    auto server = FTPServerprogramm::erzeugen(Art::Vsftpd, false);
    ASSERT_TRUE(server->starten()) << server->fehlerbericht().toStdString();
    for (int o = 0; o < kOrdner; ++o) {
        const QString ordner = server->wurzel() + QStringLiteral("/o%1").arg(o);
        ASSERT_TRUE(QDir().mkpath(ordner));
        for (int d = 0; d < kDateien; ++d) {
            QFile datei(ordner + QLatin1Char('/') + dateiname(o, d));
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            ASSERT_EQ(datei.write(inhalt(o, d)), inhalt(o, d).size());
        }
    }
    Befehlsriegel riegel(server->port());
    ASSERT_TRUE(riegel.laeuft());
    QTemporaryDir daten;
    Serverschluesselablage ablage(daten.filePath(QStringLiteral("Serverschluessel.json")));
    Uploadreste reste(daten.filePath(QStringLiteral("Uploadreste")));
    auto c = FTPClient::init();
    c->setUser(server->user());
    c->setPasswd(server->passwd());
    c->setPausenEinheit(10ms);
    c->setSchluesselablage(&ablage);
    c->setUploadreste(&reste);

    for (int o = 0; o < kOrdner; ++o) {
        const QUrl ordner =
            *FTPClient::unterverzeichnisURL(riegel.url(), QStringLiteral("o%1").arg(o));
        QList<std::optional<QUrl>> urls;
        for (int d = 0; d < kDateien; ++d)
            urls.append(FTPClient::dateiURL(ordner, dateiname(o, d)));
        int gelesen = 0;
        bool gehalten = false;
        c->getMehrere(
            urls, FTPClient::kGrenzeDokument, [&](qsizetype i, std::optional<QByteArray> daten) {
                EXPECT_TRUE(daten == inhalt(o, int(i))) << "Ordner " << o << ", Datei " << i;
                ++gelesen;
                // After the first file: the next file of one connection (the first
                // and the second one in turn) waits.
                if (gelesen == 1) riegel.anhalten(o % 2, "PASV");
                // All files but the held one are read: the other connection has
                // nothing left. Then the held one goes on.
                if (gelesen == kDateien - 1) {
                    gehalten = riegel.haelt();
                    riegel.oeffnen();
                }
            });
        EXPECT_EQ(gelesen, kDateien) << o;
        EXPECT_TRUE(gehalten) << "Ordner " << o << ": kein PASV angehalten";
    }

    // Two sessions, each reading files of every folder, also of the last one.
    EXPECT_EQ(riegel.verbindungen(), 2);
    const auto abrufe = abrufeJeSitzung(server->protokoll());
    EXPECT_EQ(abrufe.size(), 2) << server->protokoll().toStdString();
    for (auto it = abrufe.cbegin(); it != abrufe.cend(); ++it)
        for (int o = 0; o < kOrdner; ++o)
            EXPECT_FALSE(it.value().filter(QStringLiteral("o%1-").arg(o)).isEmpty())
                << "Sitzung " << it.key().toStdString() << " liest in Ordner " << o
                << " nichts: " << it.value().join(u' ').toStdString();
}

TEST(FTPClientZweiteVerbindungTest, ServerMitEinerVerbindungGibtAllesUeberEine) {
    FTPTestServer server(1);
    ASSERT_TRUE(server.laeuft());
    for (int o = 0; o < kOrdner; ++o)
        for (int d = 0; d < kDateien; ++d)
            ASSERT_TRUE(
                server.schreiben(QStringLiteral("o%1/").arg(o) + dateiname(o, d), inhalt(o, d)));
    Klient k(FTPTestServer::kUser, FTPTestServer::kPasswd);
    ASSERT_TRUE(k.c->ls(server.url()));
    // Every folder in full, for each of two runs; the second connection is asked for once per
    // run (the server refuses it), never again within the run.
    for (int lauf = 0; lauf < 2; ++lauf) {
        k.c->verbindungZuruecksetzen();
        const long vorher = FTPVerbindung::angelegteVerbindungen();
        for (int o = 0; o < kOrdner; ++o) {
            int gelesen = 0;
            k.c->getMehrere(adressen(server.url(), o, kDateien), FTPClient::kGrenzeDokument,
                            [&](qsizetype i, std::optional<QByteArray> daten) {
                                EXPECT_TRUE(daten == inhalt(o, int(i)))
                                    << "Lauf " << lauf << ", Ordner " << o << ", Datei " << i;
                                ++gelesen;
                            });
            EXPECT_EQ(gelesen, kDateien) << lauf << " " << o;
        }
        EXPECT_LE(FTPVerbindung::angelegteVerbindungen() - vorher, 1) << "Lauf " << lauf;
        EXPECT_FALSE(k.c->verbindungVerloren());
        EXPECT_TRUE(k.c->ablehnungssatz().isEmpty());
    }
    EXPECT_EQ(server.anmeldungen(), 1);
}

TEST(FTPClientZweiteVerbindungTest, AbbruchBeendetBeideVerbindungen) {
    if (const QString grund = FTPServerprogramm::hindernis(Art::Vsftpd); !grund.isEmpty())
        GTEST_SKIP() << grund.toStdString();
    auto server = FTPServerprogramm::erzeugen(Art::Vsftpd, false);
    ASSERT_TRUE(server->starten()) << server->fehlerbericht().toStdString();
    constexpr int kViele = 40;
    const QString ordner = server->wurzel() + QStringLiteral("/o0");
    ASSERT_TRUE(QDir().mkpath(ordner));
    for (int d = 0; d < kViele; ++d) {
        QFile datei(ordner + QLatin1Char('/') + dateiname(0, d));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        ASSERT_EQ(datei.write(inhalt(0, d)), inhalt(0, d).size());
    }
    Befehlsriegel riegel(server->port());
    ASSERT_TRUE(riegel.laeuft());
    Klient k(server->user(), server->passwd());
    ASSERT_TRUE(k.c->ls(riegel.url()));
    const auto urls = adressen(riegel.url(), 0, kViele);

    // The first connection's next file waits (its PASV held) after the first file; once the
    // second connection has read a file, the read is cancelled: both end, and nothing more is
    // reported.
    const auto zweiteLas = [&] {
        const auto befehle = riegel.befehle();
        return befehle.size() > 1 && befehle.at(1).contains("RETR");
    };
    int gelesen = 0;
    int nachAbbruch = 0;
    bool abgebrochen = false;
    aufThread([&] {
        k.c->getMehrere(urls, FTPClient::kGrenzeDokument,
                        [&](qsizetype i, std::optional<QByteArray> daten) {
                            EXPECT_TRUE(daten == inhalt(0, int(i))) << i;
                            if (abgebrochen) ++nachAbbruch;
                            ++gelesen;
                            if (gelesen == 1) riegel.anhalten(0, "PASV");
                            if (!abgebrochen && riegel.haelt() && zweiteLas()) {
                                QThread::currentThread()->requestInterruption();
                                abgebrochen = true;
                            }
                        });
    });
    riegel.oeffnen();
    EXPECT_TRUE(abgebrochen) << "die zweite Verbindung las nichts";
    EXPECT_LT(gelesen, kViele);
    EXPECT_LE(nachAbbruch, 1);  // a read that ended in the same step

    // Afterwards the client reads everything again, on two connections.
    int wieder = 0;
    aufThread([&] {
        k.c->getMehrere(urls, FTPClient::kGrenzeDokument,
                        [&](qsizetype i, std::optional<QByteArray> daten) {
                            EXPECT_TRUE(daten == inhalt(0, int(i))) << i;
                            ++wieder;
                        });
    });
    EXPECT_EQ(wieder, kViele);
    EXPECT_LE(riegel.verbindungen(), 4);
}

// Two TLS servers behind a switch: the client remembers the first one's key for the switch's
// address; its second connection meets the other server with another key.
TEST(FTPClientZweiteVerbindungTest, ZweiteVerbindungPrueftDenGemerktenSchluessel) {
    QTemporaryDir ordner;
    const auto echt = Testzertifikate::selbstsigniert(ordner.path(), QStringLiteral("echt"));
    const auto fremd = Testzertifikate::selbstsigniert(ordner.path(), QStringLiteral("fremd"));
    ASSERT_TRUE(echt && fremd);
    FTPTestServer server(FTPTestServer::TLS::TLS13, echt->zertifikat, echt->schluessel);
    FTPTestServer anderer(FTPTestServer::TLS::TLS13, fremd->zertifikat, fremd->schluessel);
    ASSERT_TRUE(server.laeuft() && anderer.laeuft());
    for (int d = 0; d < kDateien; ++d) {
        ASSERT_TRUE(server.schreiben(QStringLiteral("o0/") + dateiname(0, d), inhalt(0, d)));
        ASSERT_TRUE(anderer.schreiben(QStringLiteral("o0/") + dateiname(0, d), "falsch"));
    }

    // Both connections on the same server: both pinned, both read.
    {
        Klient k(FTPTestServer::kUser, FTPTestServer::kPasswd);
        ASSERT_TRUE(k.c->ls(server.url()));
        int gelesen = 0;
        k.c->getMehrere(adressen(server.url(), 0, kDateien), FTPClient::kGrenzeDokument,
                        [&](qsizetype i, std::optional<QByteArray> daten) {
                            EXPECT_TRUE(daten == inhalt(0, int(i))) << i;
                            ++gelesen;
                        });
        EXPECT_EQ(gelesen, kDateien);
        EXPECT_EQ(k.c->verbindungsschutz(), FTPClient::Verbindungsschutz::VerschluesseltGemerkt);
        EXPECT_EQ(server.klartextAnmeldungen() + server.klartextDaten(), 0);
    }

    // Behind the switch: the second connection meets the other key and is not used.
    FTPWeiche weiche(server.port(), anderer.port());
    ASSERT_TRUE(weiche.laeuft());
    Klient k(FTPTestServer::kUser, FTPTestServer::kPasswd);
    ASSERT_TRUE(k.ablage.tlsGesehen(
        Serverschluesselablage::serverKennung(weiche.url()), false,
        Serverschluessel::schluesselAusZertifikat(dateiLesen(echt->zertifikat))));
    ASSERT_TRUE(k.c->ls(weiche.url()));
    for (int runde = 0; runde < 2; ++runde) {
        int gelesen = 0;
        k.c->getMehrere(adressen(weiche.url(), 0, kDateien), FTPClient::kGrenzeDokument,
                        [&](qsizetype i, std::optional<QByteArray> daten) {
                            EXPECT_TRUE(daten == inhalt(0, int(i))) << i;
                            ++gelesen;
                        });
        EXPECT_EQ(gelesen, kDateien);
    }
    EXPECT_EQ(k.c->verbindungsschutz(), FTPClient::Verbindungsschutz::VerschluesseltGemerkt);
    EXPECT_TRUE(k.c->ablehnungssatz().isEmpty());
    // The second connection met the other server, and nothing reached it: no login, no file.
    EXPECT_GE(anderer.verbindungen(), 1);
    EXPECT_EQ(anderer.anmeldungen(), 0);
    EXPECT_EQ(anderer.befehle(QStringLiteral("RETR"), QStringLiteral("o0/") + dateiname(0, 0)), 0);
}
