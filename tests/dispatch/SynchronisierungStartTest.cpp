#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <future>

#include "DispatchTestHilfe.h"
#include "dispatch/SynchronisierungController.h"
#include "files/Einstellungsdatei.h"
#include "files/Stammdatentabellen.h"
#include "support/Speicherriegel.h"
#include "transfer/FTPSynchronisierung.h"

namespace {

using namespace std::chrono_literals;

// The start of a synchronisation from its page: it saves first, on the save writer, and the
// run starts once the save is on disk.
class SynchronisierungStartTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        Datenmodell::datenmodell().setMitarbeiterauswahlFTP({});
        serverEinrichten();
        m->setSynchronisierungFTPlokalAustausch(0x001);
        seite = std::make_unique<SynchronisierungController>();
        seite->resize(900, 800);
        seite->show();
        seite->aktualisieren();
        seite->ftpSynchronisierung().ftp().setPausenEinheit(10ms);
    }
    void TearDown() override {
        seite.reset();
        DispatchTest::TearDown();
    }
    QPushButton* knopf() const {
        return seite->findChild<QPushButton*>("synchronisierungSpeichernLokal");
    }
    QString status() const { return seite->findChild<QPlainTextEdit*>("status")->toPlainText(); }
    // As the user starts it: a click on the button, the question answered with "OK".
    void klicken() {
        antworten = {0};
        QTest::mouseClick(knopf(), Qt::LeftButton);
    }
    QString einstellungenLokal() const {
        return Stammdatentabellen::dateipfad(Konfigurationsorte::von(k.get()).konfigurationsordner,
                                             Einstellungsdatei::dateiname);
    }
    std::unique_ptr<SynchronisierungController> seite;
};

TEST_F(SynchronisierungStartTest, StartetErstWennGespeichertIstUndNurEinmal) {
    Speicherriegel riegel;
    // Opens by itself long after the test has: a start that waited for its save on the main
    // thread would otherwise wait for ever.
    riegel.spaeterOeffnen(30s);
    m->server()->setAktualisierungsintervallSynchronisierungGlobalLaden(4321);
    klicken();
    ASSERT_EQ(alarme.size(), 1);
    // The click returned while the save is held: the event loop runs on meanwhile.
    ASSERT_EQ(riegel.offen().wait_for(0s), std::future_status::timeout);
    bool getickt = false;
    QTimer::singleShot(10, [&] { getickt = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return getickt && riegel.haelt(); }, 20000));
    // Starting, visibly; nothing on the server while the save is not on disk.
    EXPECT_TRUE(seite->laeuft());
    EXPECT_FALSE(knopf()->isEnabled());
    EXPECT_TRUE(seite->findChild<QPushButton*>("abbruch")->isEnabled());
    const auto balken = seite->findChildren<QProgressBar*>();
    EXPECT_TRUE(std::any_of(balken.begin(), balken.end(), [](auto* b) { return b->isVisible(); }));
    QTest::qWait(300);
    EXPECT_TRUE(seite->ftpSynchronisierung().fertig());
    EXPECT_FALSE(server->existiert("Firma"));
    // A second click starts no second run and asks nothing.
    klicken();
    EXPECT_EQ(alarme.size(), 1);
    EXPECT_FALSE(server->existiert("Firma"));

    m->server()->setAktualisierungsintervallSynchronisierungGlobalLaden(8765);
    riegel.oeffnen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seite->laeuft(); }, 60000));
    EXPECT_TRUE(knopf()->isEnabled());
    // One run, and the server holds what was saved.
    EXPECT_EQ(status().count("Synchronisierung gestartet: "), 1) << status().toStdString();
    const QByteArray gespeichert = Speicherriegel::inhalt(einstellungenLokal());
    // What was edited before the click; an edit while the save was on its way waits for
    // the next save (and the next run).
    EXPECT_TRUE(gespeichert.contains("4321"));
    EXPECT_FALSE(gespeichert.contains("8765"));
    EXPECT_EQ(Speicherriegel::inhalt(server->wurzel() + "/Firma/einstellungen"), gespeichert);
}

TEST_F(SynchronisierungStartTest, ScheiterndesSpeichernStartetNichtsUndSagtEs) {
    // A folder where the configuration's settings file goes.
    const QString datei = einstellungenLokal();
    QFile::remove(datei);
    ASSERT_TRUE(QDir().mkpath(datei + "/darin"));
    m->server()->setSynchronisierungFTPlokalUser(QStringLiteral("nur im Speicher"));
    klicken();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seite->laeuft(); }, 20000));
    EXPECT_EQ(status(), "Fehler beim Speichern der aktuellen Einstellungen");
    EXPECT_TRUE(knopf()->isEnabled());
    QTest::qWait(300);
    EXPECT_TRUE(seite->ftpSynchronisierung().fertig());
    EXPECT_FALSE(server->existiert("Firma"));
}

}  // namespace
