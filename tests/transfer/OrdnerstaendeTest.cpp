/*
 * Checks the file states that Ordnerstaende reports against a local FTP server, and with them the
 * commands it spent, counted in the server's own log. Each test switches that log on, restarts the
 * server, writes files with a fixed modification time and then asks through a fresh Lauf, which
 * ties the connection to the two callbacks Ordnerstaende works with. What a server refused is
 * remembered from one query to the next, so the command counts hold for one Lauf against one
 * server.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include "platform/Curlbibliothek.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/FTPVerbindung.h"
#include "transfer/Ordnerstaende.h"

// A folder's files with sizes and times, asked of real servers through a connection of its
// own: by MLSD where the server names it, else by the listing and MDTM, and not at all where
// the server refused MDTM, which is then not sent again.

namespace {

// The callbacks capture this, so a copied Lauf would still run on the connection of the original.
// staende stands last because its callbacks use verbindung and zugang, which must be built before
// it and outlive it.
struct Lauf {
    // Dereferences the loaded library, hence the check of laden() at the start of each test,
    // before a Lauf is made.
    FTPVerbindung verbindung{*Curlbibliothek::laden()};
    FTPVerbindung::Zugang zugang{FTPTestServer::kUser, FTPTestServer::kPasswd,
                                 std::chrono::seconds(20), std::chrono::seconds(30)};
    Ordnerstaende staende{
        [this](FTPAnfrage& a, const QUrl& url) { return verbindung.ausfuehren(a, url, zugang); },
        [this](const QUrl& ordner) -> std::optional<Listingparser::Listing> {
            FTPAnfrage lesen;
            lesen.grenze = 1 << 20;
            // A failed transfer gives nullopt, which keeps it apart from a folder that was listed
            // and is empty.
            if (!verbindung.ausfuehren(lesen, ordner, zugang)) return std::nullopt;
            return Listingparser::listing(lesen.gelesen());
        }};
};

// In UTC, so that the expected text 20260304050607 does not depend on the time zone of the
// machine.
const QDateTime kAlt(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc());

void schreiben(const FTPTestServer& server, const QString& name, const QByteArray& daten,
               const QDateTime& zeit) {
    ASSERT_TRUE(server.schreiben(name, daten));
    QFile f(server.wurzel() + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Set after the content is written, since writing would move the modification time to now.
    ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
}

// Counts the logged lines that begin with the verb; the word boundary keeps a longer command with
// the same beginning out. The verb enters the pattern unescaped, so it must be plain letters.
int befehle(const FTPTestServer& server, const QString& verb) {
    return int(server.befehlszeilen()
                   .filter(QRegularExpression(QLatin1Char('^') + verb + QStringLiteral("\\b")))
                   .size());
}

QUrl ordner(const FTPTestServer& server) {
    QUrl url = server.url();
    // The slash at the end makes curl treat the path as a folder, not as a file to fetch.
    url.setPath(QStringLiteral("/o/"));
    return url;
}

}  // namespace

TEST(OrdnerstaendeTest, MitMlsdUndOhne) {
    ASSERT_TRUE(Curlbibliothek::laden());
    for (const bool ohneMlsd : {false, true}) {
        SCOPED_TRACE(ohneMlsd);
        FTPTestServer server(0, ohneMlsd);
        server.setBefehlsprotokoll(true);
        server.stoppen();
        ASSERT_TRUE(server.starten());
        schreiben(server, QStringLiteral("o/a.pdf"), "eins", kAlt);
        // 61 seconds later turns 05:06:07 into 05:07:08, so minute and second both differ from the
        // first file.
        schreiben(server, QStringLiteral("o/b c.xml"), QByteArray(3000, 'x'), kAlt.addSecs(61));
        Lauf lauf;
        const auto staende = lauf.staende.staende(ordner(server));
        ASSERT_TRUE(staende);
        EXPECT_EQ(*staende,
                  (Listingparser::Staende{
                      {QStringLiteral("a.pdf"), {4, QStringLiteral("20260304050607")}},
                      {QStringLiteral("b c.xml"), {3000, QStringLiteral("20260304050708")}}}));
        // A server that refuses MLSD is asked for it once at most.
        EXPECT_EQ(befehle(server, QStringLiteral("MLSD")), 1);
        // MLSD already carries the times; without it each of the two files costs one MDTM.
        EXPECT_EQ(befehle(server, QStringLiteral("MDTM")), ohneMlsd ? 2 : 0);
    }
}

TEST(OrdnerstaendeTest, AenderungszeitenNurFuerNamenOhneZeilenumbruch) {
    ASSERT_TRUE(Curlbibliothek::laden());
    FTPTestServer server(0, true);
    server.setBefehlsprotokoll(true);
    server.stoppen();
    ASSERT_TRUE(server.starten());
    schreiben(server, QStringLiteral("o/a.pdf"), "eins", kAlt);
    Lauf lauf;
    // Answers come in the order of the names, with nullopt for one that has no time. The third
    // name would reach the server as two commands, the second deleting a.pdf, so it must not be
    // sent: two MDTM for three names, and the file still exists.
    const auto zeiten = lauf.staende.aenderungszeiten(
        ordner(server),
        {QStringLiteral("a.pdf"), QStringLiteral("fehlt"), QStringLiteral("a\r\nDELE a.pdf")});
    ASSERT_TRUE(zeiten);
    EXPECT_EQ(*zeiten, (QList<std::optional<QString>>{QStringLiteral("20260304050607"),
                                                      std::nullopt, std::nullopt}));
    EXPECT_TRUE(server.existiert(QStringLiteral("o/a.pdf")));
    EXPECT_EQ(befehle(server, QStringLiteral("MDTM")), 2);
}

TEST(OrdnerstaendeTest, AbgelehntesMdtmWirdNichtWiederGesendet) {
    ASSERT_TRUE(Curlbibliothek::laden());
    FTPTestServer server(0, true);
    server.setUnbekannt({QStringLiteral("MDTM")});
    server.setBefehlsprotokoll(true);
    server.stoppen();
    ASSERT_TRUE(server.starten());
    schreiben(server, QStringLiteral("o/a.pdf"), "eins", kAlt);
    Lauf lauf;
    // Four queries in all, two through each method, share the one MDTM that was refused.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(lauf.staende.staende(ordner(server)));
        EXPECT_FALSE(lauf.staende.aenderungszeiten(ordner(server), {QStringLiteral("a.pdf")}));
    }
    EXPECT_EQ(befehle(server, QStringLiteral("MDTM")), 1);
}

// A file whose listing states a size beyond any number has no state: it is neither asked for its
// time nor ever taken as unchanged (a size read as 0 matched a file recorded at 0), so it is
// fetched.
TEST(OrdnerstaendeTest, OhneGroesseKeinStand) {
    ASSERT_TRUE(Curlbibliothek::laden());
    FTPTestServer server(0, true);
    server.setBefehlsprotokoll(true);
    server.stoppen();
    ASSERT_TRUE(server.starten());
    schreiben(server, QStringLiteral("o/a.pdf"), "", kAlt);
    schreiben(server, QStringLiteral("o/b.xml"), "zwei", kAlt);
    Lauf lauf;
    // Takes its listing from a fixed text, while MDTM still goes to the real server over the
    // connection of lauf.
    Ordnerstaende staende(
        [&](FTPAnfrage& a, const QUrl& url) {
            return lauf.verbindung.ausfuehren(a, url, lauf.zugang);
        },
        [](const QUrl&) {
            // 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit
            // number can hold.
            return Listingparser::listing(
                "-rw-r--r-- 1 owner group 18446744073709551616 Mar 04 05:06 a.pdf\r\n"
                "-rw-r--r-- 1 owner group 4 Mar 04 05:06 b.xml\r\n");
        });
    const auto stand = staende.staende(ordner(server));
    ASSERT_TRUE(stand);
    // The seconds 07 are not in the listing, which ends at 05:06, so the time must come from MDTM.
    EXPECT_EQ(
        *stand,
        (Listingparser::Staende{{QStringLiteral("b.xml"), {4, QStringLiteral("20260304050607")}}}));
    EXPECT_EQ(server.befehlszeilen().filter(QStringLiteral("MDTM")),
              QStringList{QStringLiteral("MDTM b.xml")});
}
