// Reads of several files at once over two connections against vsftpd (plain, so that a relay in
// front of it reads its control connections): one connection's next file is held (its PASV)
// while the other runs out of files, and is let through only once the other has read all the
// rest. The held connection reads its file, and both connections read files to the end of
// every later read, as the server's log tells per session.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "support/Befehlsriegel.h"
#include "support/FTPServerprogramm.h"
#include "transfer/FTPClient.h"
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
