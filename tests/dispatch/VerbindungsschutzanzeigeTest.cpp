#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "admin/AdministrationServereinstellungen.h"
#include "app/AppTestHilfe.h"
#include "dispatch/EinstellungenServer.h"
#include "dispatch/Kontentabelle.h"
#include "dispatch/Verbindungsschutzanzeige.h"
#include "store/DatenmodellServereinstellungen.h"
#include "support/FTPTestServer.h"
#include "support/Tastatur.h"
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
    for (const int antwort : {1, 0}) {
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
        EXPECT_EQ(alarme[0].knoepfe, (QStringList{"Ja", "Abbruch"}));
        EXPECT_TRUE(alarme[0].text.contains("Vergleichen Sie")) << alarme[0].text.toStdString();
        EXPECT_TRUE(alarme[0].text.contains(fn));
        const auto e = ablage().eintrag(kennung);
        ASSERT_TRUE(e);
        if (antwort == 0) {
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
    for (const int antwort : {1, 0}) {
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
        EXPECT_EQ(alarme[0].knoepfe, (QStringList{"Ja", "Abbruch"}));
        if (antwort == 0) {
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

}  // namespace
