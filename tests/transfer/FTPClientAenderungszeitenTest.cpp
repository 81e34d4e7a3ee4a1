// A server without MLSD (pyftpdlib told so): the files of a folder with their listed sizes and
// their times asked one at a time (MDTM), a time set just now given as unknown, and a folder
// holding a link stated as nothing.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <chrono>

#include "support/FTPTestServer.h"
#include "transfer/FTPClient.h"

using namespace std::chrono_literals;

namespace {

void schreiben(const FTPTestServer& server, const QString& name, const QByteArray& daten,
               const std::optional<QDateTime>& zeit) {
    ASSERT_TRUE(server.schreiben(name, daten));
    if (!zeit) return;
    QFile f(server.wurzel() + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(*zeit, QFileDevice::FileModificationTime));
}

}  // namespace

TEST(FTPClientAenderungszeitenTest, GroessenAusDemListingZeitenEinzeln) {
    FTPTestServer server(0, true);
    ASSERT_TRUE(server.laeuft());
    const QDateTime alt(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc());
    schreiben(server, QStringLiteral("o/a.pdf"), "eins", alt);
    schreiben(server, QStringLiteral("o/Bericht 2.xml"), QByteArray(3000, 'x'), alt.addSecs(61));
    schreiben(server, QStringLiteral("o/neu.csv"), "gerade eben", std::nullopt);
    ASSERT_TRUE(QDir().mkpath(server.wurzel() + QStringLiteral("/o/Unterordner")));
    auto c = FTPClient::init();
    c->setUser(FTPTestServer::kUser);
    c->setPasswd(FTPTestServer::kPasswd);
    c->setPausenEinheit(10ms);
    const QUrl ordner = *FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("o"));

    const auto staende = c->lsStaende(ordner);
    ASSERT_TRUE(staende);
    EXPECT_EQ(staende->keys(), (QStringList{QStringLiteral("Bericht 2.xml"),
                                            QStringLiteral("a.pdf"), QStringLiteral("neu.csv")}));
    EXPECT_EQ(staende->value(QStringLiteral("a.pdf")),
              (FTPClient::Dateistand{4, QStringLiteral("20260304050607")}));
    EXPECT_EQ(staende->value(QStringLiteral("Bericht 2.xml")),
              (FTPClient::Dateistand{3000, QStringLiteral("20260304050708")}));
    // Written just now: stated as well. That it could change again within its second is
    // weighed where a fetch is recorded, not here.
    EXPECT_EQ(staende->value(QStringLiteral("neu.csv")).groesse, 11);
    EXPECT_EQ(staende->value(QStringLiteral("neu.csv")).zeit.size(), 14);

    const auto zeiten = c->aenderungszeiten(
        ordner,
        {QStringLiteral("a.pdf"), QStringLiteral("fehlt"), QStringLiteral("a\r\nDELE a.pdf")});
    ASSERT_TRUE(zeiten);
    EXPECT_EQ(*zeiten, (QList<std::optional<QString>>{QStringLiteral("20260304050607"),
                                                      std::nullopt, std::nullopt}));
    EXPECT_TRUE(server.existiert(QStringLiteral("o/a.pdf")));

    // A link's listed size and time are not its target's: the folder is stated as nothing.
    ASSERT_TRUE(QFile::link(server.wurzel() + QStringLiteral("/o/a.pdf"),
                            server.wurzel() + QStringLiteral("/o/verweis")));
    EXPECT_FALSE(c->lsStaende(ordner));
    // Known as a server without MLSD from now on, asked the same way again.
    ASSERT_TRUE(QFile::remove(server.wurzel() + QStringLiteral("/o/verweis")));
    const auto wieder = c->lsStaende(ordner);
    ASSERT_TRUE(wieder);
    EXPECT_EQ(wieder->value(QStringLiteral("a.pdf")),
              (FTPClient::Dateistand{4, QStringLiteral("20260304050607")}));
}
