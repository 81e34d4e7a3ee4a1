#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/AppTestHilfe.h"
#include "dispatch/EinstellungenServer.h"
#include "dispatch/Verbindungsschutzanzeige.h"
#include "support/FTPTestServer.h"
#include "support/Tastatur.h"
#include "support/Testzertifikate.h"
#include "transfer/FTPClient.h"
#include "transfer/Fehlersaetze.h"
#include "transfer/Serverschluesselablage.h"

namespace {

// The fingerprint of a certificate's public key as the office makes it on the server:
// openssl x509 -pubkey | openssl pkey -pubin -outform der | sha256sum, in the page's form.
QString opensslFingerabdruck(const QString& zertifikat) {
    QProcess p;
    p.start(QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("openssl x509 -in \"$1\" -noout -pubkey | openssl pkey -pubin "
                            "-outform der | sha256sum"),
             QStringLiteral("sh"), zertifikat});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    const QByteArray hex = p.readAllStandardOutput().left(64).toUpper();
    QStringList paare;
    for (int i = 0; i + 1 < hex.size(); i += 2) paare << QString::fromLatin1(hex.mid(i, 2));
    return paare.join(QLatin1Char(':'));
}

// The server page's check against real servers on 127.0.0.1.
class VerbindungsschutzServerTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ablageLeeren();
        k = gespeicherteKonfiguration("A");
        Datenmodell::datenmodell().setAktiveApplikation(k);
        seite = std::make_unique<EinstellungenServer>();
        seite->resize(800, 1000);
        seite->show();
        seite->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(seite.get()));
        seite->aktualisieren();
        global = seite->findChild<Verbindungsschutzanzeige*>("verbindungsschutzGlobal");
        ASSERT_TRUE(global);
    }
    void TearDown() override {
        seite.reset();
        ablageLeeren();
        AppTest::TearDown();
    }
    static void ablageLeeren() {
        auto& ablage = Serverschluesselablage::standard();
        for (const auto& e : ablage.eintraege()) ablage.klartextErlauben(e.server);
    }
    void feldTippen(const char* name, const QString& text) {
        auto* feld = seite->findChild<QLineEdit*>(QString::fromLatin1(name));
        feld->setFocus();
        feld->selectAll();
        QTest::keyClick(feld, Qt::Key_Backspace);
        Tastatur::tippen(feld, text);
    }
    // The global server's access typed in, then "Verbindung prüfen" reached with Tab and
    // pressed with Space; waits for the check's end. The focus stays on the button.
    void pruefen(const FTPTestServer& server) {
        feldTippen("urlGlobal", server.adresse());
        feldTippen("userGlobal", FTPTestServer::kUser);
        feldTippen("passwdGlobal", FTPTestServer::kPasswd);
        for (int i = 0; i < 8 && QApplication::focusWidget()->objectName() != "verbindungPruefen";
             ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* knopf = QApplication::focusWidget();
        ASSERT_EQ(knopf->objectName(), "verbindungPruefen");
        ASSERT_TRUE(global->isAncestorOf(knopf));
        QSignalSpy geprueft(global, &Verbindungsschutzanzeige::geprueft);
        QTest::keyClick(knopf, Qt::Key_Space);
        ASSERT_TRUE(geprueft.wait(60000));
        EXPECT_EQ(QApplication::focusWidget(), knopf);
        // The store's notification comes after the change; the line shows it then.
        QApplication::processEvents();
    }
    QString zustand() { return global->findChild<QLabel*>("zustand")->text(); }
    QString hinweis() { return global->findChild<QLabel*>("hinweis")->text(); }
    QString text(const char* name) {
        return global->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }

    std::shared_ptr<Applikationskonfiguration> k;
    std::unique_ptr<EinstellungenServer> seite;
    Verbindungsschutzanzeige* global = nullptr;
};

TEST_F(VerbindungsschutzServerTest, KlartextserverMitHinweis) {
    FTPTestServer server;
    ASSERT_TRUE(server.laeuft());
    pruefen(server);
    EXPECT_EQ(zustand(), "unverschlüsselt");
    EXPECT_TRUE(hinweis().contains(Fehlersaetze::unverschluesseltHinweis()))
        << hinweis().toStdString();
    EXPECT_FALSE(global->findChild<QLineEdit*>("fingerabdruck")->isVisible());
}

// A TLS server with its own certificate: remembered on the check and shown with the fingerprint
// the openssl command gives. Its key changed: refused with both fingerprints; trusted after the
// alert, and the next transfer goes through.
TEST_F(VerbindungsschutzServerTest, EigenerSchluesselGemerktGeaendertUndVertraut) {
    QTemporaryDir ordner;
    const auto a = Testzertifikate::selbstsigniert(ordner.path(), QStringLiteral("a"));
    const auto b = Testzertifikate::selbstsigniert(ordner.path(), QStringLiteral("b"));
    ASSERT_TRUE(a && b);
    const QString fa = opensslFingerabdruck(a->zertifikat);
    const QString fb = opensslFingerabdruck(b->zertifikat);
    ASSERT_EQ(fa.size(), 95);
    ASSERT_NE(fa, fb);

    FTPTestServer server(FTPTestServer::TLS::TLS13, a->zertifikat, a->schluessel);
    ASSERT_TRUE(server.laeuft());
    pruefen(server);
    EXPECT_EQ(zustand(), "verschlüsselt");
    EXPECT_EQ(text("fingerabdruck"), fa);
    EXPECT_EQ(server.klartextAnmeldungen(), 0);

    server.stoppen();
    server.setTLS(FTPTestServer::TLS::TLS12, b->zertifikat, b->schluessel);
    ASSERT_TRUE(server.starten());
    pruefen(server);
    const QString kennung = Serverschluesselablage::serverKennung(server.url());
    EXPECT_EQ(zustand(), "Verbindung abgelehnt");
    EXPECT_TRUE(hinweis().contains(Fehlersaetze::schluesselGeaendert(kennung, fa, fb)))
        << hinweis().toStdString();
    EXPECT_EQ(text("fingerabdruck"), fa);
    EXPECT_EQ(text("neuerFingerabdruck"), fb);

    auto* vertrauen = global->findChild<QPushButton*>("neuemSchluesselVertrauen");
    ASSERT_TRUE(vertrauen->isVisible());
    alarme.clear();
    antworten = {0};
    vertrauen->setFocus();
    QTest::keyClick(vertrauen, Qt::Key_Space);
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_TRUE(alarme[0].text.contains(fb));
    EXPECT_EQ(zustand(), "verschlüsselt");
    EXPECT_EQ(text("fingerabdruck"), fb);

    // The next transfer to the server goes through, encrypted.
    FTPClient client;
    client.setUser(FTPTestServer::kUser);
    client.setPasswd(FTPTestServer::kPasswd);
    const auto datei = FTPClient::dateiURL(server.url(), QStringLiteral("probe.txt"));
    EXPECT_TRUE(client.put(datei, "Probe"));
    EXPECT_EQ(client.verbindungsschutz(), FTPClient::Verbindungsschutz::VerschluesseltGemerkt);
    EXPECT_EQ(server.lesen(QStringLiteral("probe.txt")), "Probe");
    EXPECT_EQ(server.klartextAnmeldungen(), 0);
}

}  // namespace
