#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "DispatchTestHilfe.h"
#include "app/Seiten.h"
#include "dispatch/SynchronisierungController.h"
#include "exchange/Archiv.h"
#include "platform/Benachrichtigungen.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPSynchronisierung.h"
#include "views/Segmentschalter.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

namespace {

using namespace std::chrono_literals;

class SynchronisierungTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        Datenmodell::datenmodell().setMitarbeiterauswahlFTP({});
        seite = std::make_unique<SynchronisierungController>();
        seite->resize(900, 800);
        seite->show();
        // A failed read is retried after short pauses only.
        seite->ftpSynchronisierung().ftp().setPausenEinheit(10ms);
    }
    void TearDown() override {
        seite.reset();
        Datenmodell::datenmodell().setMitarbeiterauswahlFTP({});
        DispatchTest::TearDown();
    }
    QCheckBox* box(const char* name) const { return seite->findChild<QCheckBox*>(name); }
    QString status() const { return seite->findChild<QPlainTextEdit*>("status")->toPlainText(); }
    bool laufEnde() {
        return QTest::qWaitFor([this] { return !seite->laeuft(); }, 60000);
    }
    QAction* menueeintrag(const QString& text) const {
        if (!seite->menue()) return nullptr;
        for (QAction* a : seite->menue()->actions())
            if (a->text().trimmed() == text) return a;
        return nullptr;
    }
    // One run of the open reports with the local server through the page's button, confirmed.
    void offeneBerichteLokal(bool download) {
        antworten = {0};  // "OK"
        seite
            ->findChild<QPushButton*>(download ? "synchronisierungLadenLokal"
                                               : "synchronisierungSpeichernLokal")
            ->click();
        ASSERT_TRUE(laufEnde());
        // The reload at the end of a download keeps the run's status text.
        EXPECT_TRUE(m->letzteSynchronisierungStatus().startsWith("Synchronisierung gestartet: "));
        EXPECT_EQ(m->letzteSynchronisierungStatus(), status());
    }
    std::unique_ptr<SynchronisierungController> seite;
};

TEST_F(SynchronisierungTest, MaskenNurAusDenKaestchen) {
    m->setSynchronisierungFTPglobalAustausch(0x7FF);
    m->setSynchronisierungFTPlokalAustausch(0x4301);
    seite->aktualisieren();
    EXPECT_TRUE(box("adressbuchGlobal")->isChecked());
    EXPECT_TRUE(box("archivLokal")->isChecked());
    EXPECT_TRUE(box("offeneBerichteLokal")->isChecked());
    EXPECT_FALSE(box("materialLokal")->isChecked());
    EXPECT_EQ(seite->findChild<QCheckBox*>("archivGlobal"), nullptr);
    box("mitarbeiterGlobal")->click();
    seite->uebernehmen();
    EXPECT_EQ(m->synchronisierungFTPglobalAustausch(), 0xFF & ~0x20);
    EXPECT_EQ(m->synchronisierungFTPlokalAustausch(), 0x301);
    // Written back once per filling.
    m->setSynchronisierungFTPlokalAustausch(5);
    seite->uebernehmen();
    EXPECT_EQ(m->synchronisierungFTPlokalAustausch(), 5);
}

TEST_F(SynchronisierungTest, VerzeichnismodusUndHistorie) {
    k->setApplikationsname("Velmora");
    m->historieVerzeichnisManuellLokal()->clear();
    m->setSynchronisierungFTPlokalVerzeichnisManuell(false);
    m->setSynchronisierungFTPlokalVerzeichnis("alt");
    seite->aktualisieren();
    auto* automatisch = seite->findChild<QLineEdit*>("verzeichnisLokalAutomatisch");
    auto* manuell = seite->findChild<TextFieldNotify*>("verzeichnisLokal");
    EXPECT_EQ(automatisch->placeholderText(), "Velmora");
    EXPECT_TRUE(automatisch->isVisible());
    EXPECT_FALSE(manuell->isVisible());
    // Automatic mode: the text still enters the model and the history.
    seite->uebernehmen();
    EXPECT_EQ(*m->historieVerzeichnisManuellLokal(), QStringList{"alt"});
    seite->aktualisieren();
    seite->findChild<Segmentschalter*>("verzeichnisManuellLokal")->setSelectedSegment(1);
    seite->aktionVerzeichnisManuellLokalGeaendert();
    EXPECT_TRUE(manuell->isVisible());
    manuell->setText("neu");
    seite->uebernehmen();
    EXPECT_TRUE(m->synchronisierungFTPlokalVerzeichnisManuell());
    EXPECT_EQ(*m->historieVerzeichnisManuellLokal(), (QStringList{"neu", "alt"}));
}

TEST_F(SynchronisierungTest, HistorienauswahlFuelltUndLoescht) {
    *m->historieVerzeichnisManuellGlobal() = {"g1", "g2"};
    *m->historieVerzeichnisManuellLokal() = {"l1"};
    m->setSynchronisierungFTPglobalVerzeichnisManuell(true);
    seite->aktualisieren();
    auto* feld = seite->findChild<TextFieldNotify*>("verzeichnisGlobal");
    Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder, feld);
    Textbausteinauswahl* auswahl = seite->auswahlVerzeichnisGlobal();
    ASSERT_NE(auswahl, nullptr);
    EXPECT_EQ(auswahl->ueberschrift()->text(), "Verzeichnis");
    EXPECT_TRUE(auswahl->loeschbar());
    // A second focus opens no second picker.
    Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder, feld);
    EXPECT_EQ(seite->auswahlVerzeichnisGlobal(), auswahl);
    seite->loeschungStarten(auswahl, {"g1"});
    EXPECT_EQ(*m->historieVerzeichnisManuellGlobal(), QStringList{"g2"});
    EXPECT_EQ(*m->historieVerzeichnisManuellLokal(), QStringList{"l1"});
    seite->textbausteinauswahlFertig(auswahl, {"g2"});
    EXPECT_EQ(feld->text(), "g2");
    auswahl->popover()->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !seite->auswahlVerzeichnisGlobal(); }, 30000));
    // An empty history opens nothing.
    m->historieVerzeichnisManuellGlobal()->clear();
    Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder, feld);
    EXPECT_EQ(seite->auswahlVerzeichnisGlobal(), nullptr);
}

TEST_F(SynchronisierungTest, OhneKontenFrageUndAbbruchSpeichertNichts) {
    seite->aktualisieren();
    QFile::remove(k->pfad() + "/einstellungen");
    antworten = {1};
    seite->findChild<QPushButton*>("synchronisierungLadenGlobal")->click();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).nachricht, "Synchronisierung");
    EXPECT_EQ(alarme.at(0).text,
              "Soll die ausgewählte Konfiguration aus dem globalen Verzeichnis geladen werden?");
    EXPECT_FALSE(seite->laeuft());
    EXPECT_FALSE(QFile::exists(k->pfad() + "/einstellungen"));
}

TEST_F(SynchronisierungTest, NurArchivLaedtNichtNeu) {
    serverEinrichten();
    ASSERT_TRUE(server->schreiben("Firma/Archiv/.keep", {}));
    m->setSynchronisierungFTPlokalAustausch(0x100);
    m->setUeberschriftStundenbericht("gespeichert");
    seite->aktualisieren();
    m->archiv()->getAuftraggeberverzeichnisse();
    ASSERT_TRUE(m->archiv()->valid());
    seite->findChild<QPushButton*>("synchronisierungLadenLokal")->click();
    ASSERT_TRUE(seite->laeuft());
    // Changed after the save: a reload would bring the saved text back.
    m->setUeberschriftStundenbericht("im Speicher");
    ASSERT_TRUE(laufEnde());
    EXPECT_FALSE(m->archiv()->valid());
    EXPECT_EQ(m->ueberschriftStundenbericht(), "im Speicher");
    EXPECT_TRUE(status().startsWith("Synchronisierung gestartet: "));
    EXPECT_EQ(m->letzteSynchronisierungStatus(), status());
    EXPECT_FALSE(m->letzteSynchronisierungLokalSpeichern().has_value());
}

TEST_F(SynchronisierungTest, ZweiKontenLadenBehaltenBeiderBerichte) {
    serverEinrichten();
    FTPTestServer zweiter;
    ASSERT_TRUE(zweiter.laeuft());
    const auto tablett = [this](const QString& nummer, const QString& adresse) {
        auto b = bericht(nummer);
        b->setRechnungsadresse(adresse);
        return xml(b);
    };
    ASSERT_TRUE(server->schreiben("Firma/OffeneBerichte/9.xml", tablett("9", "eins-9")));
    ASSERT_TRUE(zweiter.schreiben("Firma/OffeneBerichte/9.xml", tablett("9", "zwei-9")));
    ASSERT_TRUE(zweiter.schreiben("Firma/OffeneBerichte/10.xml", tablett("10", "zwei-10")));
    auto alt = bericht("9", "alt-9");
    m->stundenberichte()->setListe({alt});
    m->setAktuellerBericht(alt);
    m->setSynchronisierungFTPlokalAustausch(0x200);
    Datenmodell::datenmodell().setMitarbeiterauswahlFTP(
        {{"Eins", server->adresse(), FTPTestServer::kUser, FTPTestServer::kPasswd},
         {"Zwei", zweiter.adresse(), FTPTestServer::kUser, FTPTestServer::kPasswd}});
    seite->aktualisieren();
    auto* laden = seite->findChild<QPushButton*>("synchronisierungLadenLokal");
    laden->click();
    EXPECT_TRUE(alarme.isEmpty());
    ASSERT_NE(seite->menue(), nullptr);
    // The own account (the configuration's local server) comes first, then the two rows.
    ASSERT_NE(menueeintrag(QStringLiteral("%1@%2").arg(FTPTestServer::kUser, server->adresse())),
              nullptr);
    QAction* eins =
        menueeintrag(QStringLiteral("Eins (%1@%2)").arg(FTPTestServer::kUser, server->adresse()));
    ASSERT_NE(eins, nullptr);
    eins->trigger();
    laden->click();
    menueeintrag(QStringLiteral("Zwei (%1@%2)").arg(FTPTestServer::kUser, zweiter.adresse()))
        ->trigger();
    EXPECT_EQ(*m->synchronisierungMitarbeiterFTPlokalLaden(),
              (Kontenmenge{QString("Eins"), QString("Zwei")}));
    EXPECT_TRUE(m->synchronisierungMitarbeiterFTPglobalLaden()->empty());
    laden->click();
    menueeintrag("Synchronisierung starten")->trigger();
    ASSERT_EQ(seite->auftraege().size(), 2);
    ASSERT_TRUE(laufEnde());
    EXPECT_EQ(status().count("Synchronisierung gestartet: "), 2);
    EXPECT_GE(seite->hoechsterFortschritt(), 0.5);
    QStringList titel;
    for (const auto& b : m->stundenberichte()->liste()) titel << b->rechnungsadresse();
    titel.sort();
    EXPECT_EQ(titel, (QStringList{"eins-9", "zwei-10", "zwei-9"}));
    EXPECT_NE(m->aktuellerBericht(), alt);
    EXPECT_EQ(m->aktuellerBericht(), m->stundenberichte()->at(0));
}

TEST_F(SynchronisierungTest, GesendeterTablettberichtKommtNichtWieder) {
    serverEinrichten();
    m->setSynchronisierungFTPlokalAustausch(0x200);
    seite->aktualisieren();  // the page writes its folder and mask back at every start
    tablettberichtKommtNichtWieder([this](bool download) { offeneBerichteLokal(download); });
}

TEST_F(SynchronisierungTest, GesendeterBueroberichtKommtNichtWieder) {
    serverEinrichten();
    m->setSynchronisierungFTPlokalAustausch(0x200);
    seite->aktualisieren();
    bueroberichtKommtNichtWieder([this](bool download) { offeneBerichteLokal(download); });
}

// Open-report records that cannot be read: the page's download says so and what to do; after
// the user's save the download waits for the user's choice.
TEST_F(SynchronisierungTest, VerloreneVermerkeWartenAufDieAuswahl) {
    serverEinrichten();
    m->setSynchronisierungFTPlokalAustausch(0x200);
    seite->aktualisieren();
    vermerkeVerlieren([this](bool download) { offeneBerichteLokal(download); });
    antworten = {0};
    seite->findChild<QPushButton*>("synchronisierungLadenLokal")->click();
    ASSERT_TRUE(laufEnde());
    EXPECT_TRUE(status().startsWith("Die Konfiguration wurde nicht vollständig geladen."))
        << status().toStdString();
    EXPECT_TRUE(status().contains("Aufzeichnung der bereits übertragenen offenen Berichte"));
    EXPECT_EQ(nummern(m->stundenberichte()->liste()), QStringList{"18"});
    ASSERT_TRUE(m->speichern(true));
    verloreneVermerkeEntscheiden(
        seite.get(), [this](bool download) { offeneBerichteLokal(download); },
        [this] { return status(); });
}

// Lost records: neither Return nor Escape on the sheet decides anything, and files the user
// declines stay on the server, byte for byte.
TEST_F(SynchronisierungTest, AbgelehnteDateienBleibenAufDemServer) {
    serverEinrichten();
    m->setSynchronisierungFTPlokalAustausch(0x200);
    seite->aktualisieren();
    vermerkeVerlieren([this](bool download) { offeneBerichteLokal(download); });
    abgelehnteDateienBleiben(
        seite.get(), [this](bool download) { offeneBerichteLokal(download); },
        [this] { return status(); });
}

// The configuration's server and an employee's account, each chosen in the page's menu:
// nothing sent comes back from either and no office edit is overwritten.
TEST_F(SynchronisierungTest, ZweiKontenBringenNichtsZurueck) {
    serverEinrichten();
    FTPTestServer zweiter;
    ASSERT_TRUE(zweiter.laeuft());
    m->setSynchronisierungFTPlokalAustausch(0x200);
    Datenmodell::datenmodell().setMitarbeiterauswahlFTP(
        {{"Zwei", zweiter.adresse(), FTPTestServer::kUser, FTPTestServer::kPasswd}});
    seite->aktualisieren();
    const auto lauf = [this](int konto, bool download) {
        const auto menge = download ? m->synchronisierungMitarbeiterFTPlokalLaden()
                                    : m->synchronisierungMitarbeiterFTPlokalSpeichern();
        menge->clear();
        menge->insert(konto == 0 ? std::optional<QString>() : QString("Zwei"));
        seite
            ->findChild<QPushButton*>(download ? "synchronisierungLadenLokal"
                                               : "synchronisierungSpeichernLokal")
            ->click();
        QAction* start = menueeintrag("Synchronisierung starten");
        ASSERT_NE(start, nullptr);
        start->trigger();
        ASSERT_TRUE(laufEnde());
        EXPECT_FALSE(status().contains("Fehler")) << status().toStdString();
    };
    zweiKontenfall(
        m, {server.get(), &zweiter}, {"Firma/OffeneBerichte", "Firma/OffeneBerichte"},
        [&](int konto) { lauf(konto, false); }, [&](int konto) { lauf(konto, true); });
}

// The menu names the accounts without a user and password written into their addresses.
TEST_F(SynchronisierungTest, KontenmenueZeigtKeineKennwoerter) {
    m->server()->setSynchronisierungFTPlokal("ftp://hans:Geheim1@127.0.0.1:2121/firma");
    m->server()->setSynchronisierungFTPlokalUser("hans");
    Datenmodell::datenmodell().setMitarbeiterauswahlFTP(
        {{"Eva", "eva:Geheim2@127.0.0.1/", "eva", "x"}});
    seite->aktualisieren();
    seite->findChild<QPushButton*>("synchronisierungLadenLokal")->click();
    ASSERT_NE(seite->menue(), nullptr);
    EXPECT_NE(menueeintrag("hans@ftp://127.0.0.1:2121/firma"), nullptr);
    EXPECT_NE(menueeintrag("Eva (eva@127.0.0.1/)"), nullptr);
    for (const QAction* a : seite->menue()->actions())
        EXPECT_FALSE(a->text().contains("Geheim")) << a->text().toStdString();
    seite->menue()->close();
}

TEST_F(SynchronisierungTest, KurzeKontozeileGibtLeerenBenutzer) {
    Datenmodell::datenmodell().setMitarbeiterauswahlFTP({{"Kurz", "ftp://127.0.0.1:1/"}});
    seite->aktualisieren();
    auto* speichern = seite->findChild<QPushButton*>("synchronisierungSpeichernGlobal");
    speichern->click();
    // No own account without a server address.
    EXPECT_EQ(menueeintrag("@"), nullptr);
    QAction* kurz = menueeintrag("Kurz (@ftp://127.0.0.1:1/)");
    ASSERT_NE(kurz, nullptr);
    kurz->trigger();
    speichern->click();
    seite->menue()->close();
    seite->synchronisierungStartenAusMenue();
    ASSERT_EQ(seite->auftraege().size(), 1);
    EXPECT_EQ(seite->auftraege().at(0), (QStringList{"Kurz", "ftp://127.0.0.1:1/", "", ""}));
    seite->uebernehmen();  // leaving the page cancels the run
    ASSERT_TRUE(laufEnde());
}

TEST_F(SynchronisierungTest, SpeichernLaedtNichtsUndVerlassenBrichtAbOhneStatus) {
    serverEinrichten();
    m->setSynchronisierungFTPlokalAustausch(0x001);
    seite->aktualisieren();
    seite->findChild<QPushButton*>("synchronisierungSpeichernLokal")->click();
    ASSERT_TRUE(laufEnde());
    EXPECT_TRUE(server->existiert("Firma/einstellungen"));
    EXPECT_TRUE(m->letzteSynchronisierungStatus().startsWith("Synchronisierung gestartet: "));
    // Leaving the page while a run goes ends it at the next tick without a status text.
    m->setLetzteSynchronisierungStatus("vorher");
    seite->findChild<QPushButton*>("synchronisierungSpeichernLokal")->click();
    ASSERT_TRUE(seite->laeuft());
    seite->uebernehmen();
    ASSERT_TRUE(laufEnde());
    EXPECT_EQ(m->letzteSynchronisierungStatus(), "vorher");
    EXPECT_TRUE(seite->findChild<QPushButton*>("synchronisierungLadenLokal")->isEnabled());
}

TEST_F(SynchronisierungTest, NichtsAngekreuztEndetSofort) {
    Datenmodell::datenmodell().setMitarbeiterauswahlFTP({{"X", "ftp://127.0.0.1:1/"}});
    m->setLetzteSynchronisierungStatus("vorher");
    seite->aktualisieren();
    seite->findChild<QPushButton*>("synchronisierungLadenLokal")->click();
    menueeintrag("Synchronisierung starten")->trigger();
    ASSERT_TRUE(laufEnde());
    EXPECT_EQ(m->letzteSynchronisierungStatus(), "");
}

TEST_F(SynchronisierungTest, RoutenZeigenDieEchtenSeiten) {
    seitenRegistrieren();
    Applikationsansicht ansicht;
    ansicht.navigation("   Synchronisierung");
    EXPECT_NE(dynamic_cast<SynchronisierungController*>(ansicht.aktiveDetailansicht()), nullptr);
    ansicht.navigation("     Berichtauswahl");
    EXPECT_EQ(ansicht.aktiveDetailansicht()->metaObject()->className(),
              QByteArray("BerichtauswahlController"));
}

}  // namespace
