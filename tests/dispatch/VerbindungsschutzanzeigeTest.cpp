#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "admin/AdministrationServereinstellungen.h"
#include "app/AppTestHilfe.h"
#include "dispatch/EinstellungenServer.h"
#include "dispatch/Kontentabelle.h"
#include "dispatch/Verbindungsschutzanzeige.h"
#include "store/DatenmodellServereinstellungen.h"
#include "support/FTPTestServer.h"
#include "support/Tastatur.h"
#include "support/Testdaten.h"
#include "support/Testzertifikate.h"
#include "transfer/FTPClient.h"
#include "transfer/Fehlersaetze.h"
#include "transfer/Serverschluesselablage.h"

namespace {

// The server page with its protection lines, over the program's store of servers' keys.
class VerbindungsschutzTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ablageLeeren();
        k = gespeicherteKonfiguration("A");
        Datenmodell::datenmodell().setAktiveApplikation(k);
        server = k->datenmodell()->server();
        seite = std::make_unique<EinstellungenServer>();
        seite->resize(800, 1000);
        seite->show();
        seite->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(seite.get()));
        global = seite->findChild<Verbindungsschutzanzeige*>("verbindungsschutzGlobal");
        ASSERT_TRUE(global);
    }
    void TearDown() override {
        seite.reset();
        ablageLeeren();
        AppTest::TearDown();
    }
    static Serverschluesselablage& ablage() { return Serverschluesselablage::standard(); }
    // Every server forgotten, as the user's "Unverschlüsselt zulassen" forgets one.
    static void ablageLeeren() {
        for (const auto& e : ablage().eintraege()) ablage().klartextErlauben(e.server);
    }
    template <typename T>
    T* teil(Verbindungsschutzanzeige* anzeige, const char* name) {
        auto* t = anzeige->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(t) << name;
        return t;
    }
    QString zustand(Verbindungsschutzanzeige* a) { return teil<QLabel>(a, "zustand")->text(); }
    QString hinweis(Verbindungsschutzanzeige* a) { return teil<QLabel>(a, "hinweis")->text(); }
    bool sichtbar(Verbindungsschutzanzeige* a, const char* name) {
        return teil<QWidget>(a, name)->isVisible();
    }
    // The address typed into the global server's field as a user does.
    void adresseTippen(const QString& adresse) {
        auto* url = seite->findChild<QLineEdit*>("urlGlobal");
        url->setFocus();
        url->selectAll();
        QTest::keyClick(url, Qt::Key_Backspace);
        Tastatur::tippen(url, adresse);
    }
    // Tab from the global password to the named control of the global line.
    void perTabZu(const char* name) {
        seite->findChild<QLineEdit*>("passwdGlobal")->setFocus();
        for (int i = 0; i < 6 && QApplication::focusWidget()->objectName() != name; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        ASSERT_TRUE(global->isAncestorOf(QApplication::focusWidget()));
    }

    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellServereinstellungen> server;
    std::unique_ptr<EinstellungenServer> seite;
    Verbindungsschutzanzeige* global = nullptr;
};

// A server whose key changed: the line says so with both fingerprints, which copy; the
// button asks first, and only "Ja" trusts the new key, which the line then shows as the
// remembered one.
TEST_F(VerbindungsschutzTest, GeaenderterSchluesselErstNachRueckfrageVertraut) {
    const QByteArray alt("alter-schluessel"), neu("neuer-schluessel");
    const QString fa = Serverschluessel::fingerabdruckVon(alt);
    const QString fn = Serverschluessel::fingerabdruckVon(neu);
    const QString kennung = QStringLiteral("ftp.beispiel.de:2121");
    for (const int antwort : {0, 1}) {
        SCOPED_TRACE(antwort);
        ASSERT_TRUE(ablage().tlsGesehen(kennung, false, alt));
        server->setSynchronisierungFTPglobal(QStringLiteral("ftp://ftp.beispiel.de:2121/b/"));
        seite->aktualisieren();
        EXPECT_EQ(zustand(global), "verschlüsselt");
        EXPECT_EQ(teil<QLineEdit>(global, "fingerabdruck")->text(), fa);
        EXPECT_FALSE(sichtbar(global, "neuemSchluesselVertrauen"));

        // The refusal reaches the page through the store's notification.
        ASSERT_TRUE(ablage().schluesselAbgelehnt(kennung, neu));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return zustand(global) == "Verbindung abgelehnt"; }, 30000));
        EXPECT_EQ(hinweis(global), Fehlersaetze::schluesselGeaendert(kennung, fa, fn));
        EXPECT_EQ(teil<QLineEdit>(global, "fingerabdruck")->text(), fa);
        EXPECT_EQ(teil<QLineEdit>(global, "neuerFingerabdruck")->text(), fn);
        EXPECT_TRUE(sichtbar(global, "neuemSchluesselVertrauen"));
        EXPECT_FALSE(sichtbar(global, "klartextZulassen"));

        // The new fingerprint copies from the keyboard.
        perTabZu("neuerFingerabdruck");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), fn);

        alarme.clear();
        antworten = {antwort};
        perTabZu("neuemSchluesselVertrauen");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme[0].knoepfe, (QStringList{"Abbruch", "Ja"}));
        EXPECT_TRUE(alarme[0].text.contains("Vergleichen Sie")) << alarme[0].text.toStdString();
        EXPECT_TRUE(alarme[0].text.contains(fn));
        const auto e = ablage().eintrag(kennung);
        ASSERT_TRUE(e);
        if (antwort == 1) {
            EXPECT_EQ(e->schluessel, neu);
            EXPECT_TRUE(e->abgelehnterSchluessel.isEmpty());
            EXPECT_EQ(zustand(global), "verschlüsselt");
            EXPECT_EQ(teil<QLineEdit>(global, "fingerabdruck")->text(), fn);
            EXPECT_FALSE(sichtbar(global, "neuerFingerabdruck"));
            EXPECT_FALSE(sichtbar(global, "neuemSchluesselVertrauen"));
        } else {
            EXPECT_EQ(e->schluessel, alt);
            EXPECT_EQ(e->abgelehnterSchluessel, neu);
            EXPECT_TRUE(sichtbar(global, "neuemSchluesselVertrauen"));
        }
        // The focus stays on the page.
        EXPECT_TRUE(seite->isAncestorOf(QApplication::focusWidget()));
        ablageLeeren();
    }
}

// A server that stopped offering TLS: the sentence and, after "Ja", clear text allowed again
// (the record forgotten); "Abbruch" keeps the refusal.
TEST_F(VerbindungsschutzTest, KlartextErstNachRueckfrageZugelassen) {
    const QString kennung = QStringLiteral("ftp.beispiel.de:21");
    for (const int antwort : {0, 1}) {
        SCOPED_TRACE(antwort);
        ASSERT_TRUE(ablage().tlsGesehen(kennung, false, "schluessel"));
        ASSERT_TRUE(ablage().klartextAbgelehntMerken(kennung));
        server->setSynchronisierungFTPglobal(QStringLiteral("ftp.beispiel.de"));
        seite->aktualisieren();
        EXPECT_EQ(zustand(global), "Verbindung abgelehnt");
        EXPECT_EQ(hinweis(global), Fehlersaetze::klartextAbgelehnt(kennung));
        EXPECT_TRUE(sichtbar(global, "klartextZulassen"));
        EXPECT_FALSE(sichtbar(global, "neuemSchluesselVertrauen"));
        alarme.clear();
        antworten = {antwort};
        perTabZu("klartextZulassen");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme[0].knoepfe, (QStringList{"Abbruch", "Ja"}));
        if (antwort == 1) {
            EXPECT_FALSE(ablage().eintrag(kennung));
            EXPECT_EQ(zustand(global), "noch nicht verbunden");
            EXPECT_FALSE(sichtbar(global, "klartextZulassen"));
        } else {
            ASSERT_TRUE(ablage().eintrag(kennung));
            EXPECT_TRUE(ablage().eintrag(kennung)->klartextAbgelehnt);
            EXPECT_TRUE(sichtbar(global, "klartextZulassen"));
        }
        ablageLeeren();
    }
}

// The line follows the address as it is typed, before it is written back.
TEST_F(VerbindungsschutzTest, ZeileFolgtDerGetipptenAdresse) {
    ASSERT_TRUE(ablage().tlsGesehen(QStringLiteral("sicher.beispiel.de:21"), true, {}));
    seite->aktualisieren();
    EXPECT_FALSE(teil<QLabel>(global, "zustand")->isVisible());
    EXPECT_FALSE(sichtbar(global, "verbindungPruefen"));
    adresseTippen(QStringLiteral("ftp://anders.beispiel.de/"));
    EXPECT_EQ(zustand(global), "noch nicht verbunden");
    EXPECT_TRUE(sichtbar(global, "verbindungPruefen"));
    adresseTippen(QStringLiteral("ftp://sicher.beispiel.de/berichte/"));
    EXPECT_EQ(zustand(global), "verschlüsselt (Zertifikat vom System bestätigt)");
    EXPECT_FALSE(sichtbar(global, "fingerabdruck"));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "urlGlobal");
}

// The accounts' line shows the server of the account the user is on.
TEST_F(VerbindungsschutzTest, KontozeileZeigtDenServerDesGewaehltenZugangs) {
    const QByteArray schluessel("konto-schluessel");
    ASSERT_TRUE(ablage().tlsGesehen(QStringLiteral("anna.beispiel.de:21"), false, schluessel));
    server->setMitarbeiterauswahlFTP(std::make_shared<DatenmodellServereinstellungen::Zeilenliste>(
        QList<QStringList>{{"Anna", "ftp://anna.beispiel.de/", "anna", "geheim"},
                           {"Bert", "ftp://bert.beispiel.de/", "bert", "geheim"}}));
    seite->aktualisieren();
    auto* konto = seite->findChild<Verbindungsschutzanzeige*>("verbindungsschutzKonto");
    ASSERT_TRUE(konto);
    auto* tabelle = seite->mitarbeiterFTPtabelle();
    tabelle->setFocus();
    tabelle->setCurrentCell(1, 0);
    EXPECT_EQ(zustand(konto), "verschlüsselt");
    EXPECT_EQ(teil<QLineEdit>(konto, "fingerabdruck")->text(),
              Serverschluessel::fingerabdruckVon(schluessel));
    QTest::keyClick(tabelle, Qt::Key_Down);
    EXPECT_EQ(tabelle->currentRow(), 2);
    EXPECT_EQ(zustand(konto), "noch nicht verbunden");
    QTest::keyClick(tabelle, Qt::Key_Up);
    QTest::keyClick(tabelle, Qt::Key_Up);
    EXPECT_EQ(tabelle->currentRow(), 0);
    EXPECT_FALSE(teil<QLabel>(konto, "zustand")->isVisible());
}

}  // namespace

namespace {

// With a refusal on both servers (sentences, fingerprints, buttons), the page still fits the
// 1366 x 768 screen beside the navigation: the sentences wrap, the fingerprints scroll.
TEST_F(VerbindungsschutzTest, SeiteMitAblehnungenPasstAufDenBildschirm) {
    for (const auto& [kennung, adresse] :
         {std::pair{QStringLiteral("global.beispiel.de:21"),
                    &DatenmodellServereinstellungen::setSynchronisierungFTPglobal},
          std::pair{QStringLiteral("lokal.beispiel.de:21"),
                    &DatenmodellServereinstellungen::setSynchronisierungFTPlokal}}) {
        ASSERT_TRUE(ablage().tlsGesehen(kennung, false, "alt"));
        ASSERT_TRUE(ablage().schluesselAbgelehnt(kennung, "neu"));
        (server.get()->*adresse)(QStringLiteral("ftp://") + kennung.section(':', 0, 0));
    }
    seite->aktualisieren();
    for (const char* name : {"verbindungsschutzGlobal", "verbindungsschutzLokal"}) {
        auto* zeile = seite->findChild<Verbindungsschutzanzeige*>(name);
        EXPECT_TRUE(zeile->findChild<QPushButton*>("neuemSchluesselVertrauen")->isVisible());
    }
    EXPECT_LE(seite->minimumSizeHint().width(), 1366 - 250);
}

// Once the global server's address is there, the page keeps its size and the local server's
// fields stay where they are, whatever the line comes to show: a check's result, the remembered
// fingerprint, a refusal with both fingerprints and its button.
TEST_F(VerbindungsschutzTest, SeiteBehaeltIhreGroesseBeimAusfuellen) {
    seite->aktualisieren();
    auto* lokal = seite->findChild<QLineEdit*>("urlLokal");
    const auto lage = [&] {
        QApplication::processEvents();
        return std::pair{seite->sizeHint().height(), lokal->mapTo(seite.get(), QPoint(0, 0))};
    };
    // A port nobody listens on: the check ends at once with its sentence.
    QTcpServer frei;
    ASSERT_TRUE(frei.listen(QHostAddress::LocalHost));
    const quint16 port = frei.serverPort();
    frei.close();
    const QString kennung = QStringLiteral("127.0.0.1:%1").arg(port);

    adresseTippen(QStringLiteral("ftp://%1/").arg(kennung));
    EXPECT_EQ(zustand(global), "noch nicht verbunden");
    const auto vorher = lage();
    // The rest of the address typed, and another port: the line stays as it is.
    adresseTippen(QStringLiteral("ftp://%1/berichte/").arg(kennung));
    EXPECT_EQ(lage(), vorher) << "Adresse";

    perTabZu("verbindungPruefen");
    QSignalSpy geprueft(global, &Verbindungsschutzanzeige::geprueft);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(geprueft.wait(60000));
    EXPECT_TRUE(hinweis(global).contains("fehlgeschlagen")) << hinweis(global).toStdString();
    EXPECT_EQ(lage(), vorher) << "Prüfung";

    ASSERT_TRUE(ablage().tlsGesehen(kennung, false, "alt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return zustand(global) == "verschlüsselt"; }, 30000));
    EXPECT_TRUE(sichtbar(global, "fingerabdruck"));
    EXPECT_EQ(lage(), vorher) << "Fingerabdruck";

    ASSERT_TRUE(ablage().schluesselAbgelehnt(kennung, "neu"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return zustand(global) == "Verbindung abgelehnt"; }, 30000));
    EXPECT_TRUE(sichtbar(global, "neuerFingerabdruck"));
    EXPECT_TRUE(sichtbar(global, "neuemSchluesselVertrauen"));
    EXPECT_EQ(lage(), vorher) << "Ablehnung";
}

// The guide names the line's fingerprint fields as the page shows them.
TEST_F(VerbindungsschutzTest, AnleitungNenntDieFelderWieDieSeite) {
    const QString kennung = QStringLiteral("ftp.beispiel.de:21");
    ASSERT_TRUE(ablage().tlsGesehen(kennung, false, "alt"));
    server->setSynchronisierungFTPglobal(QStringLiteral("ftp://ftp.beispiel.de/"));
    seite->aktualisieren();
    QStringList seitentexte;
    const auto sammeln = [&] {
        for (const QLabel* l : global->findChildren<QLabel*>())
            if (l->isVisible() && l->buddy()) seitentexte << l->text();
    };
    sammeln();
    ASSERT_TRUE(ablage().schluesselAbgelehnt(kennung, "neu"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return zustand(global) == "Verbindung abgelehnt"; }, 30000));
    sammeln();
    seitentexte.removeDuplicates();
    ASSERT_EQ(seitentexte.size(), 3) << seitentexte.join('|').toStdString();

    QFile datei(testdaten(QStringLiteral("/../../docs/Anleitung.md")));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QString anleitung = QString::fromUtf8(datei.readAll());
    QStringList genannt;
    const QRegularExpression fett(QStringLiteral("\\*\\*([^*]*Fingerabdruck:)\\*\\*"));
    for (auto t = fett.globalMatch(anleitung); t.hasNext();)
        genannt << t.next().captured(1).simplified();
    genannt.removeDuplicates();
    for (const QString& name : genannt)
        EXPECT_TRUE(seitentexte.contains(name)) << name.toStdString();
    for (const QString& text : seitentexte)
        EXPECT_TRUE(genannt.contains(text)) << text.toStdString();
}

}  // namespace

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
class VerbindungsschutzServerTest : public VerbindungsschutzTest {
  protected:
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
        perTabZu("verbindungPruefen");
        auto* knopf = QApplication::focusWidget();
        QSignalSpy geprueft(global, &Verbindungsschutzanzeige::geprueft);
        QTest::keyClick(knopf, Qt::Key_Space);
        ASSERT_TRUE(geprueft.wait(60000));
        EXPECT_EQ(QApplication::focusWidget(), knopf);
        // The store's notification comes after the change; the line shows it then.
        QApplication::processEvents();
    }
    QString zustand() { return VerbindungsschutzTest::zustand(global); }
    QString hinweis() { return VerbindungsschutzTest::hinweis(global); }
    QString text(const char* name) { return teil<QLineEdit>(global, name)->text(); }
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

    ASSERT_TRUE(server.neuStarten(FTPTestServer::TLS::TLS12, b->zertifikat, b->schluessel));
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
    antworten = {1};
    vertrauen->setFocus();
    QTest::keyClick(vertrauen, Qt::Key_Space);
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_TRUE(alarme[0].text.contains(fb));
    EXPECT_EQ(zustand(), "verschlüsselt");
    EXPECT_EQ(text("fingerabdruck"), fb);
    // At once the line tells the new state: the check's refusal is over.
    EXPECT_EQ(hinweis(), QStringLiteral("Der Schlüssel des Servers ist gemerkt. Vergleichen Sie "
                                        "den Fingerabdruck mit dem des Servers."));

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
