#include <gtest/gtest.h>

#include <QDir>

#ifdef VELMORA_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/Curlbibliothek.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/FTPVerbindung.h"

// The connection alone, against a real server: requests of every kind one after the other on
// one handle, over one login; the answers of a command request read; a read held to its limit;
// a refusal told from a server that went away; an answer line too many, or one that comes
// late, ends its connection alone.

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

namespace {

// Under LeakSanitizer: what it finds lost right now (0 elsewhere).
int verloren() {
#ifdef VELMORA_SANITIZER
    return __lsan_do_recoverable_leak_check();
#else
    return 0;
#endif
}

FTPAnfrage lesen(qint64 grenze = 1000) {
    FTPAnfrage a;
    a.grenze = grenze;
    return a;
}

// A server that sends an answer line too many, late, after each DELE, and another server whose
// connection sits in the cache beside it.
struct Spaetsender {
    explicit Spaetsender(FTPTestServer::Nachschub art) {
        server.setNachschub(QStringLiteral("DELE"), art);
        server.setBefehlsprotokoll(true);
        server.stoppen();
        FTPAnfrage dort = lesen();
        bereit = server.starten() && anderer.schreiben(QStringLiteral("b.csv"), "anderer") &&
                 verbindung.ausfuehren(dort, adresse(anderer, QStringLiteral("b.csv")), zugang());
    }
    // Deletes the file at that path below the server's root (it is made first).
    bool loeschen(const QString& pfad) {
        const qsizetype schnitt = pfad.lastIndexOf(QLatin1Char('/')) + 1;
        FTPAnfrage a = befehle({"DELE " + pfad.mid(schnitt).toUtf8()});
        a.art = FTPAnfrage::Art::Loeschen;
        return server.schreiben(pfad, "weg") &&
               verbindung.ausfuehren(a, adresse(server, pfad.left(schnitt)), zugang()) &&
               !server.existiert(pfad);
    }
    // The other server's file read once more over its connection from the cache.
    bool andererBleibt() {
        FTPAnfrage a = lesen();
        return verbindung.ausfuehren(a, adresse(anderer, QStringLiteral("b.csv")), zugang()) &&
               a.gelesen() == "anderer" && anderer.anmeldungen() == 1;
    }

    FTPTestServer server;
    FTPTestServer anderer;
    FTPVerbindung verbindung{*Curlbibliothek::laden()};
    bool bereit = false;
};

}  // namespace

// An answer line that comes late, after the request it belongs to ended (a DELE answered, and
// again in a send of its own): waiting on the connection before the next request's first
// command, it ends that connection alone, unsent, and the request runs on a new one. The other
// server's connection in the cache stays, and nothing is lost, however often it happens.
TEST(FTPVerbindungTest, SpaeteAntwortzeileEndetNurIhreVerbindung) {
    ASSERT_TRUE(Curlbibliothek::laden());
    Spaetsender s(FTPTestServer::Nachschub::AufZeichen);
    ASSERT_TRUE(s.bereit);
    constexpr int kMal = 4;
    for (int mal = 1; mal <= kMal; ++mal) {
        const QString name = QStringLiteral("x%1.csv").arg(mal);
        ASSERT_TRUE(
            s.server.schreiben(QStringLiteral("a.csv"), "Inhalt " + QByteArray::number(mal)));
        ASSERT_TRUE(s.loeschen(name));
        ASSERT_TRUE(s.server.nachschieben());
        FTPAnfrage a = lesen();
        EXPECT_TRUE(
            s.verbindung.ausfuehren(a, adresse(s.server, QStringLiteral("a.csv")), zugang()));
        EXPECT_EQ(a.gelesen(), "Inhalt " + QByteArray::number(mal));
        EXPECT_EQ(s.server.anmeldungen(), mal + 1);
        // Nothing went over the connection the line waited on: its next command is the new
        // connection's login.
        const QStringList zeilen = s.server.befehlszeilen();
        const qsizetype stelle = zeilen.indexOf(QStringLiteral("DELE ") + name);
        ASSERT_GE(stelle, 0);
        EXPECT_EQ(zeilen.value(stelle + 1), QStringLiteral("USER ") + FTPTestServer::kUser);
    }
    // The new connection is sound and kept, and so is the other server's.
    FTPAnfrage nochmal = lesen();
    EXPECT_TRUE(
        s.verbindung.ausfuehren(nochmal, adresse(s.server, QStringLiteral("a.csv")), zugang()));
    EXPECT_EQ(s.server.anmeldungen(), kMal + 1);
    EXPECT_TRUE(s.andererBleibt());
    EXPECT_EQ(verloren(), 0);
}

// The late line comes just before the answer to the next request's first command: PASV reads a
// 250 ("Bad PASV"). That connection alone ends, and the request, which had carried out nothing
// yet, runs once more on a new one: a read and a write each succeed, the file written once.
TEST(FTPVerbindungTest, UnpassendeAntwortEndetNurIhreVerbindung) {
    ASSERT_TRUE(Curlbibliothek::laden());
    Spaetsender s(FTPTestServer::Nachschub::VorNaechsterAntwort);
    ASSERT_TRUE(s.bereit);
    ASSERT_TRUE(s.server.schreiben(QStringLiteral("o/a.csv"), "eins;zwei\n"));
    const QByteArray daten(70000, 'z');
    for (int mal = 1; mal <= 4; ++mal) {
        ASSERT_TRUE(s.loeschen(QStringLiteral("o/x%1.csv").arg(mal)));
        if (mal % 2) {
            FTPAnfrage a = lesen();
            EXPECT_TRUE(
                s.verbindung.ausfuehren(a, adresse(s.server, QStringLiteral("o/a.csv")), zugang()));
            EXPECT_EQ(a.gelesen(), QByteArray("eins;zwei\n"));
        } else {
            const QString ziel = QStringLiteral("o/neu%1.pdf").arg(mal);
            FTPAnfrage schreiben;
            schreiben.art = FTPAnfrage::Art::Schreiben;
            schreiben.daten = &daten;
            EXPECT_TRUE(s.verbindung.ausfuehren(schreiben, adresse(s.server, ziel), zugang()));
            EXPECT_EQ(s.server.lesen(ziel), daten);
            // Sent once: the request that met the misfit had not sent it.
            EXPECT_EQ(s.server.befehlszeilen().filter(QStringLiteral("STOR ") + ziel.mid(2)).size(),
                      1);
        }
        EXPECT_EQ(s.server.anmeldungen(), mal + 1);
    }
    FTPAnfrage nochmal = lesen();
    EXPECT_TRUE(
        s.verbindung.ausfuehren(nochmal, adresse(s.server, QStringLiteral("o/a.csv")), zugang()));
    EXPECT_EQ(nochmal.gelesen(), QByteArray("eins;zwei\n"));
    EXPECT_EQ(s.server.anmeldungen(), 5);
    EXPECT_TRUE(s.andererBleibt());
    EXPECT_EQ(verloren(), 0);
}
