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

// A size beyond what a 64-bit signed number holds is no size (-1), never 0, which would match a
// file recorded at 0; a size that is no plain number makes the line no entry. MLSD states no
// file without a size it can read.
TEST(ListingparserTest, GroessenDieNichtPassen) {
    constexpr qint64 kKeine = -1;
    constexpr qint64 kFehlschlag = -2;  // the listing fails
    const QByteArray riesig(400, '9');
    const struct {
        QByteArray groesse;
        qint64 erwartet;
    } faelle[] = {
        {"0", 0},
        {"12", 12},
        {"000000000000000000000000000012", 12},
        {"9223372036854775807", 9223372036854775807},
        {"9223372036854775808", kKeine},
        {"18446744073709551615", kKeine},
        {"18446744073709551616", kKeine},
        {"99999999999999999999999999999", kKeine},
        {riesig, kKeine},
        {"-5", kFehlschlag},
        {"+5", kFehlschlag},
        {"0x10", kFehlschlag},
        {"5k", kFehlschlag},
        {"\xef\xbc\x95", kFehlschlag},  // a full-width digit
    };
    for (const auto& f : faelle) {
        const QByteArray zeilen[] = {
            "-rw-r--r-- 1 owner group " + f.groesse + " Dec 14 13:00 datei.csv\r\n",
            "-rw-r--r-- 1 owner " + f.groesse + " Dec 14 2024 datei.csv\r\n",
            "12-14-26  01:00PM  " + f.groesse + " datei.csv\r\n",
        };
        for (const QByteArray& zeile : zeilen) {
            const auto listing = Listingparser::listing(zeile);
            if (f.erwartet == kFehlschlag) {
                EXPECT_FALSE(listing) << zeile.constData();
                continue;
            }
            ASSERT_TRUE(listing) << zeile.constData();
            EXPECT_EQ(listing->value(QStringLiteral("datei.csv")), qMakePair(f.erwartet, 8))
                << zeile.constData();
        }
        const auto staende = Listingparser::staende("type=file;size=" + f.groesse +
                                                    ";modify=20261214130000; datei.csv\r\n");
        ASSERT_TRUE(staende);
        EXPECT_EQ(staende->contains(QStringLiteral("datei.csv")), f.erwartet >= 0)
            << f.groesse.constData();
    }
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
