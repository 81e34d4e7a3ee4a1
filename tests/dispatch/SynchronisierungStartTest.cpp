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
#include "files/Persistenzdaten.h"
#include "files/Stammdatentabellen.h"
#include "support/Speicherriegel.h"
#include "support/VollePlatte.h"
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

// The save before the run cannot be written: nothing starts, and the page names the file
// and the cause as the configuration menu's save does.
struct Speicherfehler {
    const char* name;
    // Makes the write of the file fail; false when this machine cannot (skipped then).
    bool (*herbeifuehren)(const Konfigurationsorte& orte);
    void (*aufheben)(const Konfigurationsorte& orte);
    QString (*datei)(const Konfigurationsorte& orte);
    const char* ursache;
};

class SynchronisierungSpeicherfehlerTest : public SynchronisierungStartTest,
                                           public ::testing::WithParamInterface<Speicherfehler> {};

TEST_P(SynchronisierungSpeicherfehlerTest, ScheiterndesSpeichernStartetNichtsUndSagtWasUndWarum) {
    const Speicherfehler& fall = GetParam();
    const Konfigurationsorte orte = Konfigurationsorte::von(k.get());
    if (!fall.herbeifuehren(orte)) GTEST_SKIP() << "hier nicht möglich: " << fall.name;
    struct Aufheben {
        const Speicherfehler& f;
        Konfigurationsorte o;
        ~Aufheben() { f.aufheben(o); }
    } aufheben{fall, orte};
    m->server()->setSynchronisierungFTPlokalUser(QStringLiteral("nur im Speicher"));
    klicken();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seite->laeuft(); }, 20000));
    const QStringList zeilen = status().split('\n');
    ASSERT_GE(zeilen.size(), 3) << status().toStdString();
    EXPECT_EQ(zeilen.mid(0, 2),
              QStringList({"Fehler beim Speichern der aktuellen Einstellungen", ""}));
    EXPECT_TRUE(zeilen.contains(fall.datei(orte) + ": " + fall.ursache)) << status().toStdString();
    EXPECT_TRUE(knopf()->isEnabled());
    QTest::qWait(300);
    EXPECT_TRUE(seite->ftpSynchronisierung().fertig());
    EXPECT_FALSE(server->existiert("Firma"));
}

QString einstellungsdatei(const Konfigurationsorte& o) {
    return Stammdatentabellen::dateipfad(o.konfigurationsordner, Einstellungsdatei::dateiname);
}
QString persistenzdatei(const Konfigurationsorte& o) {
    return o.anwendungsordner + "/" + Persistenzdaten::dateiname;
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, SynchronisierungSpeicherfehlerTest,
    ::testing::Values(
        // A folder where the configuration's settings file goes.
        Speicherfehler{"verstellt",
                       [](const Konfigurationsorte& o) {
                           QFile::remove(einstellungsdatei(o));
                           return QDir().mkpath(einstellungsdatei(o) + "/darin");
                       },
                       [](const Konfigurationsorte&) {}, einstellungsdatei,
                       "An ihrer Stelle steht ein Ordner"},
        // A full disk under the application's folder (mounting needs root).
        Speicherfehler{
            "voll",
            [](const Konfigurationsorte& o) {
                if (!vollePlatte::einhaengen(o.anwendungsordner)) return false;
                vollePlatte::fuellen(o.anwendungsordner);
                return true;
            },
            [](const Konfigurationsorte& o) { vollePlatte::aushaengen(o.anwendungsordner); },
            persistenzdatei, "Kein Speicherplatz mehr auf dem Gerät"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
