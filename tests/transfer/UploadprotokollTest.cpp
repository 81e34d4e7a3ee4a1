/*
 * Puts files through Uploadprotokoll onto running test servers and compares the result it reports
 * with the server's folder and the commands the server received. Each server test builds a Lauf,
 * whose ablegen sends the put over its own connection and hands over its own Uploadreste. The curl
 * library must be loaded before a Lauf is built, since its first member dereferences the pointer,
 * so these tests assert that first. The last test needs no server.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/Curlbibliothek.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPVerbindung.h"
#include "transfer/Uploadprotokoll.h"
#include "transfer/Uploadreste.h"

// The put protocol alone, on a connection of its own against real servers: a file arrives under
// a temporary name and is renamed into place; a server that keeps part of it answering 226
// leaves the old file and no temporary; an account that refuses the rename gets its files in
// place, and from then on without a temporary name.

namespace {

// Member order matters: reste takes its path from ordner, so the folder must exist first. The
// first lambda captures this, so a Lauf must stay where it was built; a copy would call the
// connection of the old object.
struct Lauf {
    FTPVerbindung verbindung{*Curlbibliothek::laden()};
    FTPVerbindung::Zugang zugang{FTPTestServer::kUser, FTPTestServer::kPasswd,
                                 std::chrono::seconds(20), std::chrono::seconds(30)};
    Uploadprotokoll protokoll{
        {[this](FTPAnfrage& a, const QUrl& url) { return verbindung.ausfuehren(a, url, zugang); },
         [] { return true; }, [] { return true; }}};
    QTemporaryDir ordner;
    Uploadreste reste{ordner.filePath(QStringLiteral("Uploadreste"))};

    Uploadprotokoll::Ergebnis ablegen(const FTPTestServer& server, const QString& name,
                                      const QByteArray& daten) {
        const QUrl url = *FTPClient::dateiURL(server.url(), name);
        return protokoll.ablegen(server.url(), name, url, daten, kennung(server), reste);
    }
    // Both ablegen and the checks take the key from here. With differing keys, the checks that no
    // leftover is open would pass without testing anything.
    static QString kennung(const FTPTestServer& server) {
        return FTPTestServer::kUser + QStringLiteral("@127.0.0.1:%1").arg(server.port());
    }
};

// Hidden files are listed too, so a leftover starting with a dot would show. QDir sorts by name,
// which allows comparing with a fixed list.
QStringList dateien(const FTPTestServer& server) {
    return QDir(server.wurzel()).entryList(QDir::Files | QDir::Hidden);
}

// The pattern is a regular expression matched right after the command and open at its end: literal
// names need escaping, and a prefix is enough.
int stor(const FTPTestServer& server, const QString& muster) {
    return int(server.befehlszeilen()
                   .filter(QRegularExpression(QStringLiteral("^STOR ") + muster))
                   .size());
}

// Counting upwards makes a missing or shifted block visible in a comparison. For 5 bytes the loop
// stops at "0,1,2," with 6, and the cut leaves "0,1,2".
QByteArray inhalt(int groesse) {
    QByteArray daten;
    for (int i = 0; daten.size() < groesse; ++i) daten += QByteArray::number(i) + ',';
    daten.truncate(groesse);
    return daten;
}

}  // namespace

TEST(UploadprotokollTest, UeberEinenTemporaerenNamenAnSeinenPlatz) {
    ASSERT_TRUE(Curlbibliothek::laden());
    FTPTestServer server;
    server.setBefehlsprotokoll(true);
    server.stoppen();
    ASSERT_TRUE(server.starten());
    ASSERT_TRUE(server.schreiben(QStringLiteral("a.xml"), "alt"));
    Lauf lauf;
    const QByteArray daten = inhalt(300000);
    const auto ergebnis = lauf.ablegen(server, QStringLiteral("a.xml"), daten);
    EXPECT_TRUE(ergebnis.ok) << ergebnis.fehlertext.toStdString();
    EXPECT_EQ(server.lesen(QStringLiteral("a.xml")), daten);
    EXPECT_EQ(dateien(server), QStringList{QStringLiteral("a.xml")});
    EXPECT_EQ(stor(server, QRegularExpression::escape(FTPClient::uploadPraefix)), 1);
    // Together with the count above: the final name was never written directly, only reached by
    // the rename.
    EXPECT_EQ(stor(server, QStringLiteral("a\\.xml")), 0);
    EXPECT_EQ(server.befehle(QStringLiteral("RNTO"), QStringLiteral("a.xml")), 1);
    EXPECT_TRUE(lauf.reste.offene(Lauf::kennung(server)).isEmpty());
    ASSERT_TRUE(ergebnis.temporaer);
    EXPECT_TRUE(FTPClient::istUploadrest(ergebnis.temporaer->fileName()));
}

TEST(UploadprotokollTest, EinGekuerzterPutLaesstDieAlteDateiUndKeinenRest) {
    ASSERT_TRUE(Curlbibliothek::laden());
    FTPTestServer server(0, false, FTPTestServer::Verhalten::KurzeAblage);
    ASSERT_TRUE(server.laeuft());
    ASSERT_TRUE(server.schreiben(QStringLiteral("a.pdf"), "alt"));
    Lauf lauf;
    const auto ergebnis = lauf.ablegen(server, QStringLiteral("a.pdf"), inhalt(200000));
    EXPECT_FALSE(ergebnis.ok);
    EXPECT_EQ(ergebnis.ergebnis, CURLE_PARTIAL_FILE);
    EXPECT_EQ(server.lesen(QStringLiteral("a.pdf")), QByteArray("alt"));
    EXPECT_EQ(dateien(server), QStringList{QStringLiteral("a.pdf")});
    // The shortfall must be noticed before the rename, or the cut file would replace the old one.
    EXPECT_EQ(server.befehle(QStringLiteral("RNTO"), QStringLiteral("a.pdf")), 0);
    EXPECT_TRUE(lauf.reste.offene(Lauf::kennung(server)).isEmpty());
}

TEST(UploadprotokollTest, OhneUmbenennenAnSeinemPlatzUndFortan) {
    ASSERT_TRUE(Curlbibliothek::laden());
    FTPTestServer server;
    server.setUnbekannt({QStringLiteral("RNFR"), QStringLiteral("RNTO")});
    server.setBefehlsprotokoll(true);
    server.stoppen();
    ASSERT_TRUE(server.starten());
    Lauf lauf;
    for (const QString& name : {QStringLiteral("a.xml"), QStringLiteral("b.xml")}) {
        // Each file holds its own name, so content stored under the wrong name would show.
        const auto ergebnis = lauf.ablegen(server, name, name.toUtf8());
        EXPECT_TRUE(ergebnis.ok) << name.toStdString();
        EXPECT_EQ(server.lesen(name), name.toUtf8());
    }
    EXPECT_EQ(dateien(server), (QStringList{QStringLiteral("a.xml"), QStringLiteral("b.xml")}));
    // The first put tried a temporary name, the second did not.
    EXPECT_EQ(stor(server, QRegularExpression::escape(FTPClient::uploadPraefix)), 1);
    EXPECT_TRUE(lauf.reste.offene(Lauf::kennung(server)).isEmpty());
}

TEST(UploadprotokollTest, GroesseNurAusDerGanzenAntwort) {
    EXPECT_EQ(Uploadprotokoll::groesseAusAntwort("213 457"), 457);
    // Trailing words, a missing number, a negative one and another reply code each give no size
    // rather than a guessed one.
    for (const QByteArray& zeile : {QByteArray("213 457 bytes"), QByteArray("213 "),
                                    QByteArray("213 -1"), QByteArray("550 457")})
        EXPECT_EQ(Uploadprotokoll::groesseAusAntwort(zeile), std::nullopt) << zeile.constData();
    const QString name = Uploadprotokoll::neuerUploadname();
    EXPECT_TRUE(FTPClient::istUploadrest(name));
    EXPECT_NE(name, Uploadprotokoll::neuerUploadname());
}
