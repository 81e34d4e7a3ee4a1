/*
 * Runs the FTP client against a test server with TLS and checks which server keys it accepts,
 * which it refuses and what it leaves behind. The fixture ties together a temporary folder, a key
 * store in it, a certificate and a server; its clients share that store, so what one learns at
 * first contact decides what a later one accepts. A typical test puts a file to fill the store,
 * restarts the server with another key or without TLS, then looks at the client's state, the
 * store's entry and the server's files and counters. The server has to exist before datei() or
 * kennung() is called, as both take its URL.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "support/FTPTestServer.h"
#include "support/Testzertifikate.h"
#include "transfer/FTPClient.h"
#include "transfer/Fehlersaetze.h"
#include "transfer/Serverschluesselablage.h"

using namespace std::chrono_literals;

namespace {

using Schutz = FTPClient::Verbindungsschutz;

// A file that cannot be opened reads as empty, the same as a file without content.
QByteArray dateiLesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The expected key is taken from the certificate file on disk, not from the connection, so the
// tests compare the client's finding with an independent value.
QByteArray schluesselVon(const Testzertifikate::Paar& paar) {
    return Serverschluessel::schluesselAusZertifikat(dateiLesen(paar.zertifikat));
}

// A TLS server with a self-signed certificate, a store of keys of its own and clients on it.
class FTPClientTLSTest : public ::testing::Test {
  protected:
    // No server is started here: a test first picks the TLS version or puts another certificate
    // into erst_. The store's path lies in a subfolder "daten" that is not created here.
    void SetUp() override {
        ASSERT_TRUE(ordner_.isValid());
        auto paar = Testzertifikate::selbstsigniert(ordner_.path(), QStringLiteral("erst"));
        ASSERT_TRUE(paar);
        erst_ = *paar;
        ablage_ = std::make_unique<Serverschluesselablage>(
            ordner_.filePath(QStringLiteral("daten/Serverschluessel.json")));
    }

    // Reads erst_ at the time of the call, so a test that wants another certificate has to assign
    // it before.
    void serverStarten(FTPTestServer::TLS tls = FTPTestServer::TLS::TLS13) {
        server_ = std::make_unique<FTPTestServer>(tls, erst_.zertifikat, erst_.schluessel);
        ASSERT_TRUE(server_->laeuft());
    }

    // The same server (port, folder) started again as given.
    void neuStarten(FTPTestServer::TLS tls, const std::optional<Testzertifikate::Paar>& paar) {
        ASSERT_TRUE(server_->neuStarten(tls, paar ? paar->zertifikat : QString(),
                                        paar ? paar->schluessel : QString()));
    }

    // Each call makes a new client on the fixture's one store, so a second client stands for a
    // later run of the program. The store is handed over as a bare pointer and stays owned by the
    // fixture.
    std::shared_ptr<FTPClient> client() {
        auto c = FTPClient::init();
        c->setUser(FTPTestServer::kUser);
        c->setPasswd(FTPTestServer::kPasswd);
        c->setPausenEinheit(10ms);
        c->setSchluesselablage(ablage_.get());
        return c;
    }

    QUrl datei(const QString& name) const { return *FTPClient::dateiURL(server_->url(), name); }
    // The key of the store's entry comes from the server's URL. Restarts keep the port, so the
    // entry written before a restart is found again after it.
    QString kennung() const { return Serverschluesselablage::serverKennung(server_->url()); }

    // Members are destroyed in reverse order: the server and the store go before the folder that
    // holds their files. Keep the folder first.
    QTemporaryDir ordner_;
    Testzertifikate::Paar erst_;
    std::unique_ptr<Serverschluesselablage> ablage_;
    std::unique_ptr<FTPTestServer> server_;
};

}  // namespace

TEST_F(FTPClientTLSTest, ErsterKontaktMerktDenSchluesselUndDerselbeGiltDanachStill) {
    serverStarten();
    auto c = client();
    ASSERT_TRUE(c->put(datei(QStringLiteral("a.xml")), "eins"));
    EXPECT_EQ(c->verbindungsschutz(), Schutz::VerschluesseltGemerkt);
    EXPECT_TRUE(c->ablehnungssatz().isEmpty());
    const auto eintrag = ablage_->eintrag(kennung());
    ASSERT_TRUE(eintrag);
    EXPECT_TRUE(eintrag->tls);
    EXPECT_FALSE(eintrag->systemGeprueft);
    EXPECT_EQ(eintrag->schluessel, schluesselVon(erst_));
    // 32 groups of two characters with 31 separators between them: 64 + 31 = 95.
    EXPECT_EQ(eintrag->fingerabdruck().size(), 32 * 3 - 1);
    // Readable only by the user (no group or other bits).
    const auto rechte = QFileInfo(ablage_->datei()).permissions();
    EXPECT_TRUE(rechte & QFileDevice::ReadOwner);
    // In Qt's permission bits 0x0070 is the group and 0x0007 the others. A file with mode 0640
    // would give 0x6640 & 0x0077 = 0x0040 and fail here.
    EXPECT_EQ(int(rechte & 0x0077), 0);
    const QByteArray gespeichert = dateiLesen(ablage_->datei());

    // Another client, later: accepted without a change to the store.
    auto zweiter = client();
    EXPECT_EQ(zweiter->get(datei(QStringLiteral("a.xml"))), QByteArray("eins"));
    EXPECT_EQ(zweiter->verbindungsschutz(), Schutz::VerschluesseltGemerkt);
    const auto liste = zweiter->ls(server_->url());
    ASSERT_TRUE(liste);
    EXPECT_EQ(*liste, QStringList{QStringLiteral("a.xml")});
    EXPECT_EQ(dateiLesen(ablage_->datei()), gespeichert);
    // Neither the password nor a file crossed in clear.
    EXPECT_EQ(server_->klartextAnmeldungen(), 0);
    EXPECT_EQ(server_->klartextDaten(), 0);
    // The two zero counts above would also hold if nobody had logged in; this shows that logins
    // did take place.
    EXPECT_GE(server_->anmeldungen(), 1);
}

TEST_F(FTPClientTLSTest, EinNeuerSchluesselWirdAbgelehntOhneDassEtwasUebertragenWird) {
    serverStarten();
    // This client lives only for the statement. What remains of it for the rest of the test is the
    // key in the store.
    ASSERT_TRUE(client()->put(datei(QStringLiteral("a.xml")), "alt"));
    const auto neu = Testzertifikate::selbstsigniert(ordner_.path(), QStringLiteral("neu"));
    ASSERT_TRUE(neu);
    neuStarten(FTPTestServer::TLS::TLS13, neu);

    auto c = client();
    EXPECT_FALSE(c->put(datei(QStringLiteral("a.xml")), "neu"));
    EXPECT_FALSE(c->get(datei(QStringLiteral("a.xml"))));
    EXPECT_EQ(c->verbindungsschutz(), Schutz::SchluesselGeaendert);
    EXPECT_EQ(c->ablehnungssatz(),
              Fehlersaetze::schluesselGeaendert(
                  kennung(), Serverschluessel::fingerabdruckVon(schluesselVon(erst_)),
                  Serverschluessel::fingerabdruckVon(schluesselVon(*neu))));
    // A refused key is not reported as a lost connection; callers can tell the two apart.
    EXPECT_FALSE(c->verbindungVerloren());
    EXPECT_EQ(server_->lesen(QStringLiteral("a.xml")), QByteArray("alt"));
    // Hidden files are listed too, so a temporary upload whose name starts with a dot would show
    // up.
    EXPECT_EQ(QDir(server_->wurzel()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("a.xml")});
    // Zero although the first put logged in: the counter covers the restarted server alone. The
    // refusal therefore comes before user and password are sent.
    EXPECT_EQ(server_->anmeldungen(), 0);
    EXPECT_EQ(server_->klartextAnmeldungen(), 0);
    const auto eintrag = ablage_->eintrag(kennung());
    ASSERT_TRUE(eintrag);
    EXPECT_EQ(eintrag->schluessel, schluesselVon(erst_));
    // The refused key is kept beside the trusted one without replacing it.
    // neuenSchluesselAnnehmen() is given only the server's name, so the key it accepts has to come
    // from this record.
    EXPECT_EQ(eintrag->abgelehnterSchluessel, schluesselVon(*neu));

    // The user compared the fingerprints and trusts the new key.
    ASSERT_TRUE(ablage_->neuenSchluesselAnnehmen(kennung()));
    // The same client that was refused now succeeds, so its refusal must not outlast the change in
    // the store.
    EXPECT_TRUE(c->put(datei(QStringLiteral("a.xml")), "neu"));
    EXPECT_EQ(c->verbindungsschutz(), Schutz::VerschluesseltGemerkt);
    EXPECT_TRUE(c->ablehnungssatz().isEmpty());
    EXPECT_EQ(server_->lesen(QStringLiteral("a.xml")), QByteArray("neu"));
}

// Someone who shows another key only on the data connections is refused like a changed key of
// the control connection: nothing taken, the sentence says the key changed, and the store
// records the new key for the server page; the next run says the same.
TEST_F(FTPClientTLSTest,
       EinAndererSchluesselNurAufDenDatenverbindungenIstEinGeaenderterSchluessel) {
    serverStarten();
    ASSERT_TRUE(client()->put(datei(QStringLiteral("a.xml")), "alt"));
    const auto fremd = Testzertifikate::selbstsigniert(ordner_.path(), QStringLiteral("fremd"));
    ASSERT_TRUE(fremd);
    server_->stoppen();
    // Set between stop and start. The control connection still shows the key of erst_, which the
    // store knows, so the difference appears only once a data connection is opened.
    server_->setDatenzertifikat(fremd->zertifikat, fremd->schluessel);
    ASSERT_TRUE(server_->starten());

    const QString satz = Fehlersaetze::schluesselGeaendert(
        kennung(), Serverschluessel::fingerabdruckVon(schluesselVon(erst_)),
        Serverschluessel::fingerabdruckVon(schluesselVon(*fremd)));
    // The second run starts with the refused key already recorded and must still give the same
    // sentence, not take the recorded key as a known one.
    for (int lauf = 0; lauf < 2; ++lauf) {
        SCOPED_TRACE(lauf);
        auto c = client();
        EXPECT_FALSE(c->put(datei(QStringLiteral("a.xml")), "neu"));
        EXPECT_EQ(c->verbindungsschutz(), Schutz::SchluesselGeaendert);
        EXPECT_EQ(c->ablehnungssatz(), satz);
        EXPECT_FALSE(c->verbindungVerloren());
        c->verbindungZuruecksetzen();
        EXPECT_FALSE(c->get(datei(QStringLiteral("a.xml"))));
        EXPECT_EQ(c->ablehnungssatz(), satz);
    }
    EXPECT_EQ(server_->lesen(QStringLiteral("a.xml")), QByteArray("alt"));
    EXPECT_EQ(QDir(server_->wurzel()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("a.xml")});
    // Unlike in the test before, the number of logins is not expected to be 0: the control
    // connection shows the known key, and FTP opens data connections after the login.
    EXPECT_EQ(server_->klartextAnmeldungen(), 0);
    EXPECT_EQ(server_->klartextDaten(), 0);
    EXPECT_TRUE(ablage_->lesbar());
    const auto eintrag = ablage_->eintrag(kennung());
    ASSERT_TRUE(eintrag);
    EXPECT_EQ(eintrag->schluessel, schluesselVon(erst_));
    EXPECT_EQ(eintrag->abgelehnterSchluessel, schluesselVon(*fremd));
}

TEST_F(FTPClientTLSTest, EinServerDerTLSSprachUndNunKlartextAnbietetWirdAbgelehnt) {
    serverStarten(FTPTestServer::TLS::TLS12);
    ASSERT_TRUE(client()->put(datei(QStringLiteral("a.xml")), "alt"));
    neuStarten(FTPTestServer::TLS::Keine, std::nullopt);

    auto c = client();
    EXPECT_FALSE(c->put(datei(QStringLiteral("a.xml")), "neu"));
    EXPECT_EQ(c->verbindungsschutz(), Schutz::KlartextAbgelehnt);
    EXPECT_EQ(c->ablehnungssatz(), Fehlersaetze::klartextAbgelehnt(kennung()));
    EXPECT_EQ(server_->lesen(QStringLiteral("a.xml")), QByteArray("alt"));
    EXPECT_EQ(server_->anmeldungen(), 0);
    // Stops the test if there is no entry, as the next line dereferences it.
    ASSERT_TRUE(ablage_->eintrag(kennung()));
    EXPECT_TRUE(ablage_->eintrag(kennung())->klartextAbgelehnt);

    // The user accepts the server without encryption.
    ASSERT_TRUE(ablage_->klartextErlauben(kennung()));
    EXPECT_TRUE(c->put(datei(QStringLiteral("a.xml")), "neu"));
    EXPECT_EQ(c->verbindungsschutz(), Schutz::Unverschluesselt);
    EXPECT_EQ(server_->lesen(QStringLiteral("a.xml")), QByteArray("neu"));
}

// A plain server works as before; it is noted as one without TLS (its page then says the
// connection is not encrypted), which later allows TLS when the server starts offering it.
TEST_F(FTPClientTLSTest, EinServerOhneTLSArbeitetWieBisherUndWirdAlsUnverschluesseltVermerkt) {
    // Started without certificate, so serverStarten() and erst_ play no part here.
    server_ = std::make_unique<FTPTestServer>();
    auto c = client();
    ASSERT_TRUE(c->put(datei(QStringLiteral("a.xml")), "eins"));
    EXPECT_EQ(c->get(datei(QStringLiteral("a.xml"))), QByteArray("eins"));
    EXPECT_EQ(c->verbindungsschutz(), Schutz::Unverschluesselt);
    EXPECT_TRUE(c->ablehnungssatz().isEmpty());
    const auto eintrag = ablage_->eintrag(kennung());
    ASSERT_TRUE(eintrag);
    EXPECT_FALSE(eintrag->tls);
    EXPECT_TRUE(eintrag->schluessel.isEmpty());
    EXPECT_EQ(QFileInfo(ablage_->datei()).permissions() & 0x0077, 0);
    const QByteArray vorher = dateiLesen(ablage_->datei());

    // Later contacts write nothing more.
    ASSERT_TRUE(c->put(datei(QStringLiteral("b.xml")), "zwei"));
    EXPECT_EQ(dateiLesen(ablage_->datei()), vorher);

    // The same server with TLS from now on: the key is remembered, and clear text refused after.
    QTemporaryDir z;
    const auto paar = Testzertifikate::selbstsigniert(z.path(), QStringLiteral("buero"));
    ASSERT_TRUE(paar);
    ASSERT_TRUE(server_->neuStarten(FTPTestServer::TLS::TLS13, paar->zertifikat, paar->schluessel));
    auto c2 = client();
    ASSERT_TRUE(c2->put(datei(QStringLiteral("c.xml")), "drei"));
    EXPECT_EQ(c2->verbindungsschutz(), Schutz::VerschluesseltGemerkt);
    ASSERT_TRUE(ablage_->eintrag(kennung()));
    // Going from clear text to TLS needs no consent, while the way back is refused until
    // klartextErlauben() is called.
    EXPECT_TRUE(ablage_->eintrag(kennung())->tls);
}

TEST_F(FTPClientTLSTest, EinZertifikatEinerBekanntenStelleGiltOhneGemerktZuWerden) {
    QString stelle;
    const auto paar =
        Testzertifikate::vonStelle(ordner_.path(), QStringLiteral("amtlich"), &stelle);
    ASSERT_TRUE(paar);
    // Has to happen before serverStarten(), which takes the certificate from erst_.
    erst_ = *paar;
    const QByteArray vorher = qgetenv("SSL_CERT_FILE");
    // OpenSSL takes its trusted authorities from the file this variable names. It is set before
    // the client connects, so that the test's own authority counts as a known one.
    qputenv("SSL_CERT_FILE", stelle.toLocal8Bit());
    serverStarten();
    auto c = client();
    // Result and state are kept in variables and checked after the variable is restored. An ASSERT
    // failing before that would leave the function and pass the changed environment on to later
    // tests.
    const bool ok = c->put(datei(QStringLiteral("a.xml")), "eins");
    const Schutz schutz = c->verbindungsschutz();
    // A null value means the variable was not set before, so it is removed again instead of being
    // set to an empty text.
    if (vorher.isNull())
        qunsetenv("SSL_CERT_FILE");
    else
        qputenv("SSL_CERT_FILE", vorher);
    EXPECT_TRUE(ok);
    EXPECT_EQ(schutz, Schutz::VerschluesseltSystem);
    const auto eintrag = ablage_->eintrag(kennung());
    ASSERT_TRUE(eintrag);
    EXPECT_TRUE(eintrag->tls);
    EXPECT_TRUE(eintrag->systemGeprueft);
    // The system's check vouches for this server, so the store holds no key that a later
    // certificate would be compared with.
    EXPECT_TRUE(eintrag->schluessel.isEmpty());
    EXPECT_EQ(server_->klartextAnmeldungen(), 0);
}

TEST_F(FTPClientTLSTest, EineUnlesbareSchluesselablageWirdNichtUeberschriebenUndNichtsGemerkt) {
    QDir().mkpath(QFileInfo(ablage_->datei()).absolutePath());
    {
        // The inner block closes the file, so the broken text is on disk before the client reads
        // the store.
        QFile f(ablage_->datei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{ kaputt");
    }
    serverStarten();
    auto c = client();
    EXPECT_FALSE(c->put(datei(QStringLiteral("a.xml")), "eins"));
    // An unreadable store must not pass for an empty one: that would make this a first contact,
    // and whatever key the server shows would be remembered. The put is refused with the same
    // state as for a changed key.
    EXPECT_EQ(c->verbindungsschutz(), Schutz::SchluesselGeaendert);
    EXPECT_FALSE(c->ablehnungssatz().isEmpty());
    EXPECT_FALSE(ablage_->lesbar());
    EXPECT_EQ(dateiLesen(ablage_->datei()), QByteArray("{ kaputt"));
    EXPECT_FALSE(server_->existiert(QStringLiteral("a.xml")));
    EXPECT_EQ(server_->anmeldungen(), 0);
}

// A put of a few hundred KB counts only with the whole file on the server, over both versions.
class FTPClientTLSVersionTest : public FTPClientTLSTest,
                                public ::testing::WithParamInterface<FTPTestServer::TLS> {};

TEST_P(FTPClientTLSVersionTest, EineGrosseDateiKommtGanzAn) {
    serverStarten(GetParam());
    QByteArray daten;
    // Yields "0;7919;15838;" and so on. The numbers keep growing, so a missing or swapped block
    // shows in the comparison. The loop may overshoot by a few bytes, which truncate() cuts off.
    for (int i = 0; daten.size() < 364382; ++i) daten += QByteArray::number(i * 7919) + ';';
    daten.truncate(364382);
    auto c = client();
    // Three rounds over one client, each with a new name, so a later round cannot pass on a file
    // left by an earlier one.
    for (int runde = 0; runde < 3; ++runde) {
        const QString name = QStringLiteral("gross%1.pdf").arg(runde);
        ASSERT_TRUE(c->put(datei(name), daten)) << runde;
        EXPECT_EQ(server_->lesen(name), daten) << runde;
        EXPECT_EQ(c->get(datei(name), FTPClient::kGrenzeArchiv), daten) << runde;
    }
    EXPECT_EQ(server_->klartextDaten(), 0);
}

// Only the tests of the derived class run once per version; those written for FTPClientTLSTest are
// not repeated by this.
INSTANTIATE_TEST_SUITE_P(Versionen, FTPClientTLSVersionTest,
                         ::testing::Values(FTPTestServer::TLS::TLS12, FTPTestServer::TLS::TLS13));
