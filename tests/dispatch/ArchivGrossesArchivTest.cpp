// The archive page over an archive of thousands of reports: the listing is read in slices
// between the window's events, what the user types and asks for meanwhile waits for it, and
// the keys, the selection and the archive menu do what they do on a small archive.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <mutex>

#include "dispatch/ArchivController.h"
#include "exchange/Archiv.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "support/Tastatur.h"

namespace {

constexpr int kOrdner = 40;
constexpr int kJeOrdner = 60;

class ArchivGrossesArchivTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        Alerts::setBeantworter([this](const Alarm& a) {
            alarme.append(a);
            return 0;
        });
        k = Applikationskonfiguration::init();
        k->setName(QStringLiteral("Grossarchiv"));
        k->setApplikationsname(QStringLiteral("Velmora"));
        k->setPfad(dir.path());
        Datenmodell::datenmodell().applikationen().append(k);
        Datenmodell::datenmodell().setAktiveApplikation(k);
        archiv = k->datenmodell()->archiv();
        // The files as the archive names them: one report a day in each client folder, every
        // 100th holding the word searched for.
        for (int o = 0; o < kOrdner; ++o) {
            const QString auftraggeber = QStringLiteral("Kunde %1").arg(o, 2, 10, QChar('0'));
            const QString pfad = archiv->getPfad(auftraggeber) + QLatin1Char('/');
            ASSERT_TRUE(QDir().mkpath(pfad));
            for (int b = 0; b < kJeOrdner; ++b) {
                const int nr = o * kJeOrdner + b + 1;
                const QString basis = Archiv::stringToDateiname(*Datenmodell::stringFromDate(
                    QDateTime(QDate(2020, 1, 1).addDays(b * 3 + o), QTime(8, 0))));
                schreibe(pfad + basis + QStringLiteral(".NV.pdf"), "%PDF-1.4\n");
                schreibe(pfad + basis + QStringLiteral(".xml"),
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<stundenbericht>"
                         "<rechnungsadresse>" +
                             auftraggeber.toUtf8() + "</rechnungsadresse><arbeiten>" +
                             (nr % 100 == 0 ? "Kesselhaus" : "Heizung") + "</arbeiten><berichtNr>" +
                             QByteArray::number(nr) + "</berichtNr></stundenbericht>\n");
            }
        }
        seite = std::make_unique<ArchivController>();
        seite->setHauptmenue(&leiste);
        leiste.addMenu(QStringLiteral("Ablage"));
        leiste.addMenu(QStringLiteral("Fenster"));
        leiste.addMenu(QStringLiteral("Hilfe"));
        seite->resize(900, 600);
        seite->show();
    }
    void TearDown() override {
        seite.reset();
        Alerts::setBeantworter(nullptr);
        Datenmodell::datenmodell().applikationen().clear();
        Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    }
    static void schreibe(const QString& pfad, const QByteArray& daten) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(daten);
    }
    QTableView* tabelle() const { return seite->findChild<QTableView*>("archiv"); }
    QLineEdit* suche() const { return seite->findChild<QLineEdit*>("suche"); }
    QAction* eintrag(const char* name) const { return seite->findChild<QAction*>(name); }
    int zeilen() const { return tabelle()->model()->rowCount(); }
    int gewaehlteZeile() const {
        const QModelIndexList z = tabelle()->selectionModel()->selectedRows();
        return z.size() == 1 ? z.first().row() : -1;
    }
    // What the window's event loop saw while the page filled: the turns before the rows were
    // there, and at the first turn after start() the rows shown and whether the page was still
    // filling. The worker is held at its start (it waits for the side archive's lock, which the
    // test holds) until the window has had that turn, so the state in between is made, not
    // hoped for; a listing or sort done without a worker would finish inside start().
    struct Ereignisse {
        int runden = 0;
        int zeilenBeimEreignis = -1;
        bool fuelltBeimEreignis = false;
    };
    // Holds the page's worker where it starts (on the side archive's lock) until the lock is
    // given up: the page stays filling for as long as the test needs.
    std::unique_lock<std::mutex> arbeiterHalten() {
        return std::unique_lock(archiv->nebenarchiv()->nutzung());
    }
    Ereignisse rundenBis(int anzahl, const std::function<void()>& start) {
        Ereignisse e;
        auto riegel = arbeiterHalten();
        QTimer zaehler;
        zaehler.setInterval(0);
        QObject::connect(&zaehler, &QTimer::timeout, [&] {
            if (zeilen() != anzahl) ++e.runden;
        });
        zaehler.start();
        start();
        QTimer::singleShot(0, seite.get(), [&] {
            e.zeilenBeimEreignis = zeilen();
            e.fuelltBeimEreignis = seite->fuellt();
        });
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return e.zeilenBeimEreignis >= 0 && e.runden >= 1; }, 60000));
        riegel.unlock();
        EXPECT_TRUE(QTest::qWaitFor([&] { return zeilen() == anzahl && !seite->fuellt(); }, 60000));
        return e;
    }
    QString titel(int zeile) const { return tabelle()->model()->index(zeile, 0).data().toString(); }
    void gefuellt() {
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !seite->fuellt() && !seite->sucheLaeuft(); }, 60000));
    }

    QTemporaryDir dir;
    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<Archiv> archiv;
    std::unique_ptr<ArchivController> seite;
    QMenuBar leiste;
    QList<Alarm> alarme;
};

TEST_F(ArchivGrossesArchivTest, FuelltZwischenDenEreignissenUndVerliertNichtsVomNutzer) {
    // The fewest folders per turn of the event loop, as a large archive is read.
    seite->setFuellscheibe(std::chrono::milliseconds(0));
    auto riegel = arbeiterHalten();
    seite->aktualisieren();
    ASSERT_TRUE(seite->fuellt());
    EXPECT_EQ(zeilen(), 0);
    EXPECT_TRUE(seite->findChild<QProgressBar*>("fortschritt")->isVisible());

    // The user types a search and presses Return while the listing is read: the field keeps
    // the text and the focus, and the search runs once the listing is there.
    suche()->setFocus();
    Tastatur::tippen(suche(), QStringLiteral("kesselhaus"));
    QTest::keyClick(suche(), Qt::Key_Return);
    EXPECT_TRUE(seite->fuellt());
    EXPECT_EQ(suche()->text(), QStringLiteral("kesselhaus"));
    EXPECT_EQ(seite->focusWidget(), suche());
    riegel.unlock();
    gefuellt();
    EXPECT_FALSE(seite->findChild<QProgressBar*>("fortschritt")->isVisible());
    // Every 100th report, each under its own folder's group row.
    EXPECT_EQ(zeilen(), 2 * (kOrdner * kJeOrdner / 100));
    EXPECT_EQ(titel(0), QStringLiteral("Kunde 01"));

    // Shown again after a change behind the page's back (the stored settings: no search),
    // the listing is read again; the check box switched meanwhile gives the date list once
    // it is there, newest first.
    archiv->invalidate();
    riegel.lock();
    seite->aktualisieren();
    ASSERT_TRUE(seite->fuellt());
    EXPECT_EQ(zeilen(), 0);
    seite->findChild<QCheckBox*>("sortierungChronologisch")->setChecked(true);
    riegel.unlock();
    gefuellt();
    EXPECT_EQ(zeilen(), kOrdner * kJeOrdner);
    EXPECT_EQ(titel(0), QStringLiteral("2400"));
}

TEST_F(ArchivGrossesArchivTest, TastenAuswahlUndMenueMitTausendenBerichten) {
    seite->aktualisieren();
    gefuellt();
    ASSERT_EQ(zeilen(), kOrdner * (kJeOrdner + 1));
    EXPECT_FALSE(eintrag("versenden")->isEnabled());
    EXPECT_TRUE(eintrag("loeschen")->isEnabled());

    // Ctrl+End: the last report, shown, with its menu items.
    tabelle()->setFocus();
    QTest::keyClick(tabelle(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(tabelle()->currentIndex().row(), zeilen() - 1);
    ASSERT_TRUE(seite->anzeigekontextDateiname());
    EXPECT_EQ(seite->anzeigekontextAuftraggeber(), QStringLiteral("Kunde 39"));
    const QString letzter = *seite->anzeigekontextDateiname();
    EXPECT_TRUE(eintrag("versenden")->isEnabled());
    EXPECT_TRUE(eintrag("drucken")->isEnabled());

    // Ctrl+Home: a group row, which changes nothing shown.
    QTest::keyClick(tabelle(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(tabelle()->selectionModel()->selectedRows().value(0).row(), 0);
    EXPECT_EQ(seite->anzeigekontextDateiname(), letzter);
    EXPECT_TRUE(eintrag("versenden")->isEnabled());

    // Page Down, Down: a report further down, the only row selected.
    QTest::keyClick(tabelle(), Qt::Key_PageDown);
    QTest::keyClick(tabelle(), Qt::Key_Down);
    const int zeile = tabelle()->currentIndex().row();
    EXPECT_GT(zeile, 1);
    EXPECT_EQ(tabelle()->selectionModel()->selectedRows().size(), 1);
    ASSERT_NE(seite->anzeigekontextDateiname(), letzter);
    const QString geloescht = *seite->anzeigekontextDateiname();
    const QString ordner = seite->anzeigekontextAuftraggeber();

    // The Edit menu's Delete on the focused table deletes that report without asking.
    ASSERT_TRUE(seite->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(zeilen(), kOrdner * (kJeOrdner + 1) - 1);
    EXPECT_FALSE(QFile::exists(archiv->getPfad(ordner) + QLatin1Char('/') + geloescht));
    EXPECT_FALSE(eintrag("versenden")->isEnabled());

    // Space on the check box: the list by date, newest first.
    auto* datum = seite->findChild<QCheckBox*>("sortierungChronologisch");
    datum->setFocus();
    QTest::keyClick(datum, Qt::Key_Space);
    gefuellt();
    EXPECT_EQ(zeilen(), kOrdner * kJeOrdner - 1);
    EXPECT_EQ(titel(0), QString::number(kOrdner * kJeOrdner));
    // The focus puts the current row on the first without selecting it; Down and Up then
    // show the second and the first report.
    tabelle()->setFocus();
    QTest::keyClick(tabelle(), Qt::Key_Down);
    EXPECT_EQ(tabelle()->currentIndex().row(), 1);
    EXPECT_TRUE(eintrag("versenden")->isEnabled());
    EXPECT_EQ(seite->anzeigekontextAuftraggeber(), QStringLiteral("Kunde 38"));
    QTest::keyClick(tabelle(), Qt::Key_Up);
    EXPECT_EQ(tabelle()->currentIndex().row(), 0);
    EXPECT_EQ(seite->anzeigekontextAuftraggeber(), QStringLiteral("Kunde 39"));
}

TEST_F(ArchivGrossesArchivTest, FuellenUndSortierenNachDatumLassenDieEreignisseDurch) {
    // Everything that can wait on the worker, as with a large archive.
    seite->setFuellscheibe(std::chrono::milliseconds(0));
    const auto ordner = rundenBis(kOrdner * (kJeOrdner + 1), [this] { seite->aktualisieren(); });
    EXPECT_EQ(ordner.zeilenBeimEreignis, 0);
    EXPECT_TRUE(ordner.fuelltBeimEreignis);
    EXPECT_GE(ordner.runden, 1);
    EXPECT_EQ(titel(0), QStringLiteral("Kunde 00"));

    // The first list by date is sorted on the worker as well; the window goes on meanwhile.
    auto* datum = seite->findChild<QCheckBox*>("sortierungChronologisch");
    datum->setFocus();
    const auto nachDatum =
        rundenBis(kOrdner * kJeOrdner, [datum] { QTest::keyClick(datum, Qt::Key_Space); });
    EXPECT_EQ(nachDatum.zeilenBeimEreignis, 0);
    EXPECT_TRUE(nachDatum.fuelltBeimEreignis);
    EXPECT_GE(nachDatum.runden, 1);
    EXPECT_EQ(titel(0), QString::number(kOrdner * kJeOrdner));
    EXPECT_EQ(titel(kOrdner * kJeOrdner - 1), QStringLiteral("1"));
    EXPECT_EQ(seite->focusWidget(), datum);
    // Back to the folders and by date again: the date list is kept, nothing waits.
    QTest::keyClick(datum, Qt::Key_Space);
    EXPECT_EQ(zeilen(), kOrdner * (kJeOrdner + 1));
    QTest::keyClick(datum, Qt::Key_Space);
    EXPECT_FALSE(seite->fuellt());
    EXPECT_EQ(zeilen(), kOrdner * kJeOrdner);
}

TEST_F(ArchivGrossesArchivTest, AuswahlUndSuchtextUeberstehenEinNeuesFuellen) {
    seite->aktualisieren();
    gefuellt();
    tabelle()->setFocus();
    QTest::keyClick(tabelle(), Qt::Key_Down);
    QTest::keyClick(tabelle(), Qt::Key_Down);
    ASSERT_EQ(gewaehlteZeile(), 2);
    ASSERT_TRUE(seite->anzeigekontextDateiname());
    const QString gezeigt = *seite->anzeigekontextDateiname();
    EXPECT_TRUE(eintrag("drucken")->isEnabled());

    // The user starts typing a search; the archive changed behind the page's back and the
    // page fills anew on the worker while the user types on.
    suche()->setFocus();
    Tastatur::tippen(suche(), QStringLiteral("Kessel"));
    seite->setFuellscheibe(std::chrono::milliseconds(0));
    archiv->invalidate();
    auto riegel = arbeiterHalten();
    seite->archivAktualisieren();
    ASSERT_TRUE(seite->fuellt());
    Tastatur::tippen(suche(), QStringLiteral("haus"));
    riegel.unlock();
    gefuellt();
    EXPECT_EQ(suche()->text(), QStringLiteral("Kesselhaus"));
    EXPECT_EQ(seite->focusWidget(), suche());
    // The report shown stays shown and selected, with its menu items.
    EXPECT_EQ(zeilen(), kOrdner * (kJeOrdner + 1));
    EXPECT_EQ(gewaehlteZeile(), 2);
    EXPECT_EQ(seite->anzeigekontextDateiname(), gezeigt);
    EXPECT_TRUE(eintrag("drucken")->isEnabled());
    EXPECT_TRUE(eintrag("versenden")->isEnabled());
    tabelle()->setFocus();
    QTest::keyClick(tabelle(), Qt::Key_Down);
    EXPECT_EQ(gewaehlteZeile(), 3);
    EXPECT_NE(seite->anzeigekontextDateiname(), gezeigt);

    // Return in the search field: the hits, every 100th report under its folder.
    suche()->setFocus();
    QTest::keyClick(suche(), Qt::Key_Return);
    gefuellt();
    EXPECT_EQ(zeilen(), 2 * (kOrdner * kJeOrdner / 100));
}

TEST_F(ArchivGrossesArchivTest, EinWaehrendDesFuellensArchivierterBerichtErscheint) {
    seite->setFuellscheibe(std::chrono::milliseconds(0));
    auto riegel = arbeiterHalten();
    seite->aktualisieren();
    ASSERT_TRUE(seite->fuellt());
    // Archived by the preview while the worker reads: the listing it read is out of date, and
    // the page lists the archive as it now is.
    QString auftraggeber = QStringLiteral("Neukunde");
    const auto name = archiv->neuerStundenzettel(auftraggeber, QStringLiteral("05.03.26"));
    ASSERT_TRUE(name);
    schreibe(archiv->getPfad(auftraggeber) + QLatin1Char('/') + *name, "%PDF-1.4\n");
    riegel.unlock();
    gefuellt();
    ASSERT_EQ(zeilen(), kOrdner * (kJeOrdner + 1) + 2);
    EXPECT_EQ(titel(kOrdner * (kJeOrdner + 1)), auftraggeber);
    EXPECT_EQ(titel(kOrdner * (kJeOrdner + 1) + 1), QStringLiteral("05.03.26"));
}

}  // namespace
