#include <gtest/gtest.h>

#include <QDir>

#include "platform/Curlbibliothek.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/FTPVerbindung.h"

// The connection alone, against a real server: requests of every kind one after the other on
// one handle, over one login; the answers of a command request read; a read held to its limit;
// a refusal told from a server that went away; an answer line too many ends its connection.

namespace {

FTPVerbindung::Zugang zugang() {
    return {FTPTestServer::kUser, FTPTestServer::kPasswd, std::chrono::seconds(20),
            std::chrono::seconds(30)};
}

QUrl adresse(const FTPTestServer& server, const QString& pfad) {
    QUrl url = server.url();
    url.setPath(QLatin1Char('/') + pfad);
    return url;
}

FTPAnfrage befehle(const QList<QByteArray>& liste) {
    FTPAnfrage a;
    a.art = FTPAnfrage::Art::Befehle;
    a.befehle = liste;
    return a;
}

}  // namespace

TEST(FTPVerbindungTest, AnfragenJederArtUeberEineAnmeldung) {
    const Curlbibliothek* curl = Curlbibliothek::laden();
    ASSERT_TRUE(curl) << Curlbibliothek::fehlermeldung().toStdString();
    FTPTestServer server;
    ASSERT_TRUE(server.laeuft());
    ASSERT_TRUE(server.schreiben(QStringLiteral("o/a.csv"), "eins;zwei\n"));
    FTPVerbindung verbindung(*curl);
    ASSERT_TRUE(verbindung.bereit());

    FTPAnfrage lesen;
    lesen.grenze = 1000;
    EXPECT_TRUE(verbindung.ausfuehren(lesen, adresse(server, QStringLiteral("o/a.csv")), zugang()));
    EXPECT_EQ(lesen.gelesen(), QByteArray("eins;zwei\n"));

    const QByteArray daten(70000, 'x');
    FTPAnfrage schreiben;
    schreiben.art = FTPAnfrage::Art::Schreiben;
    schreiben.daten = &daten;
    EXPECT_TRUE(
        verbindung.ausfuehren(schreiben, adresse(server, QStringLiteral("o/b.pdf")), zugang()));
    EXPECT_EQ(server.lesen(QStringLiteral("o/b.pdf")), daten);

    FTPAnfrage ordner;
    ordner.art = FTPAnfrage::Art::OrdnerAnlegen;
    EXPECT_TRUE(verbindung.ausfuehren(ordner, adresse(server, QStringLiteral("o/neu/")), zugang()));
    EXPECT_TRUE(QDir(server.wurzel() + QStringLiteral("/o/neu")).exists());

    // Each command's answer is read, in order.
    FTPAnfrage groessen = befehle({"SIZE a.csv", "SIZE b.pdf"});
    EXPECT_TRUE(verbindung.ausfuehren(groessen, adresse(server, QStringLiteral("o/")), zugang()));
    QList<QByteArray> antworten;
    for (const QByteArray& zeile : groessen.antworten.zeilen())
        if (zeile.startsWith("213 ")) antworten.append(zeile);
    EXPECT_EQ(antworten, (QList<QByteArray>{"213 10", "213 70000"}));

    FTPAnfrage loeschen;
    loeschen.art = FTPAnfrage::Art::Loeschen;
    loeschen.befehle = {"DELE a.csv"};
    EXPECT_TRUE(verbindung.ausfuehren(loeschen, adresse(server, QStringLiteral("o/")), zugang()));
    EXPECT_FALSE(server.existiert(QStringLiteral("o/a.csv")));

    EXPECT_EQ(server.anmeldungen(), 1);
}

TEST(FTPVerbindungTest, GrenzeAblehnungUndVerschwundenerServer) {
    const Curlbibliothek* curl = Curlbibliothek::laden();
    ASSERT_TRUE(curl);
    FTPTestServer server;
    ASSERT_TRUE(server.laeuft());
    ASSERT_TRUE(server.schreiben(QStringLiteral("t.csv"), QByteArray(5000, 'y')));
    FTPVerbindung verbindung(*curl);

    // Room taken from a stated size that is wrong does not change what is read.
    for (const qint64 erwartet : {qint64(10), qint64(5000), qint64(1) << 40}) {
        FTPAnfrage lesen;
        lesen.grenze = 5000;
        lesen.erwartet = erwartet;
        EXPECT_TRUE(
            verbindung.ausfuehren(lesen, adresse(server, QStringLiteral("t.csv")), zugang()));
        EXPECT_EQ(lesen.gelesen(), QByteArray(5000, 'y'));
    }
    FTPAnfrage zuViel;
    zuViel.grenze = 4999;
    EXPECT_FALSE(verbindung.ausfuehren(zuViel, adresse(server, QStringLiteral("t.csv")), zugang()));
    EXPECT_TRUE(zuViel.ueberGrenze());
    EXPECT_FALSE(zuViel.verbindungsfehler());

    FTPAnfrage fehlt = befehle({"DELE fehlt.csv"});
    EXPECT_FALSE(verbindung.ausfuehren(fehlt, adresse(server, QString()), zugang()));
    EXPECT_TRUE(fehlt.abgelehnt());
    EXPECT_FALSE(fehlt.verbindungsfehler());
    EXPECT_EQ(fehlt.antwortcode, 550);

    FTPAnfrage falsch = befehle({"NOOP"});
    EXPECT_FALSE(verbindung.ausfuehren(falsch, adresse(server, QString()),
                                       {FTPTestServer::kUser, QStringLiteral("falsch"),
                                        std::chrono::seconds(20), std::chrono::seconds(30)}));
    EXPECT_FALSE(falsch.verbindungsfehler());

    const quint16 port = server.port();
    server.stoppen();
    FTPAnfrage weg = befehle({"NOOP"});
    QUrl url = server.url();
    url.setPort(port);
    EXPECT_FALSE(verbindung.ausfuehren(weg, url, zugang()));
    EXPECT_TRUE(weg.verbindungsfehler());
    EXPECT_TRUE(weg.verbindungNichtGenommen());
}

// A server that answers SIZE twice: the line too many ends that connection, and the next
// request logs in on a new one (under AddressSanitizer nothing reads a freed buffer).
TEST(FTPVerbindungTest, EineAntwortZuVielEndetDieVerbindung) {
    const Curlbibliothek* curl = Curlbibliothek::laden();
    ASSERT_TRUE(curl);
    FTPTestServer server;
    server.setDoppelteAntwort(QStringLiteral("SIZE"));
    server.stoppen();
    ASSERT_TRUE(server.starten());
    ASSERT_TRUE(server.schreiben(QStringLiteral("a.xml"), "abc"));
    FTPVerbindung verbindung(*curl);
    // pyftpdlib states sizes in binary mode only.
    FTPAnfrage groesse = befehle({"TYPE I", "SIZE a.xml"});
    EXPECT_TRUE(verbindung.ausfuehren(groesse, adresse(server, QString()), zugang()));
    EXPECT_EQ(groesse.letzteAntwort(213), QByteArray("213 3"));
    FTPAnfrage lesen;
    lesen.grenze = 100;
    EXPECT_TRUE(verbindung.ausfuehren(lesen, adresse(server, QStringLiteral("a.xml")), zugang()));
    EXPECT_EQ(lesen.gelesen(), QByteArray("abc"));
    EXPECT_EQ(server.anmeldungen(), 2);
}
