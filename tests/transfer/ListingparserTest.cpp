#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/Curlbibliothek.h"
#include "support/FTPServerprogramm.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/FTPVerbindung.h"
#include "transfer/Listingparser.h"

// The listings real servers send, read: the servers offices run and pyftpdlib list the same
// folder (names with blanks and letters beyond ASCII, a folder), and every entry comes
// out with its size and type; "." and ".." never.

namespace {

void befuellen(const QString& wurzel) {
    QDir(wurzel).mkpath(QStringLiteral("o/Unterordner"));
    const auto schreiben = [&](const QString& name, const QByteArray& daten) {
        QFile f(wurzel + QStringLiteral("/o/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(daten);
    };
    schreiben(QStringLiteral("a.pdf"), "eins");
    schreiben(QStringLiteral("Bericht 2.xml"), QByteArray(3000, 'x'));
    schreiben(QStringLiteral("Łukasz Sánchez §.csv"), QByteArray(70000, 'y'));
}

const Listingparser::Listing kErwartet{
    {QStringLiteral("a.pdf"), {4, 8}},
    {QStringLiteral("Bericht 2.xml"), {3000, 8}},
    {QStringLiteral("Łukasz Sánchez §.csv"), {70000, 8}},
};

std::optional<Listingparser::Listing> lesen(const QUrl& server, const QString& user,
                                            const QString& passwd) {
    FTPVerbindung verbindung(*Curlbibliothek::laden());
    FTPAnfrage anfrage;
    anfrage.grenze = 1 << 20;
    QUrl ordner = server;
    ordner.setPath(QStringLiteral("/o/"));
    if (!verbindung.ausfuehren(anfrage, ordner,
                               {user, passwd, std::chrono::seconds(20), std::chrono::seconds(30)}))
        return std::nullopt;
    return Listingparser::listing(anfrage.gelesen());
}

// The folder's size is the server's own; the files' sizes and all types are checked.
void pruefen(std::optional<Listingparser::Listing> listing) {
    ASSERT_TRUE(listing);
    ASSERT_TRUE(listing->contains(QStringLiteral("Unterordner")));
    EXPECT_EQ(listing->value(QStringLiteral("Unterordner")).second, 4);
    listing->remove(QStringLiteral("Unterordner"));
    EXPECT_EQ(*listing, kErwartet);
}

}  // namespace

TEST(ListingparserTest, PyftpdlibListing) {
    ASSERT_TRUE(Curlbibliothek::laden());
    FTPTestServer server;
    ASSERT_TRUE(server.laeuft());
    befuellen(server.wurzel());
    pruefen(lesen(server.url(), FTPTestServer::kUser, FTPTestServer::kPasswd));
}

class ListingparserServerTest : public ::testing::TestWithParam<FTPServerprogramm::Art> {};

TEST_P(ListingparserServerTest, ListingDesServers) {
    if (const QString grund = FTPServerprogramm::hindernis(GetParam()); !grund.isEmpty())
        GTEST_SKIP() << grund.toStdString();
    ASSERT_TRUE(Curlbibliothek::laden());
    auto server = FTPServerprogramm::erzeugen(GetParam(), false);
    ASSERT_TRUE(server->starten()) << server->fehlerbericht().toStdString();
    befuellen(server->wurzel());
    pruefen(lesen(server->url(), server->user(), server->passwd()));
}

INSTANTIATE_TEST_SUITE_P(
    Server, ListingparserServerTest,
    ::testing::Values(FTPServerprogramm::Art::Vsftpd, FTPServerprogramm::Art::Proftpd,
                      FTPServerprogramm::Art::Pureftpd),
    [](const ::testing::TestParamInfo<FTPServerprogramm::Art>& info) {
        return FTPServerprogramm::name(info.param).remove(QLatin1Char('-')).toStdString();
    });
