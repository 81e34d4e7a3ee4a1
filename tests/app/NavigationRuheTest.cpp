#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "AppTestHilfe.h"
#include "app/BadgeIconView.h"
#include "app/Hauptansicht.h"
#include "app/NavigationController.h"
#include "app/Navigationstabelle.h"
#include "model/Stundenbericht.h"
#include "store/Berichtsliste.h"
#include "views/Segmentschalter.h"

// The start's name in the test's name and report.
void PrintTo(Hauptansicht::Start start, std::ostream* aus) {
    *aus << (start == Hauptansicht::Start::Sofort ? "Sofort" : "NachDemErstenBild");
}

namespace {

const QString kArbeiten = QStringLiteral("Datenbanken/Ausgeführte Arbeiten");

QList<std::shared_ptr<Stundenbericht>> berichte(int anzahl) {
    QList<std::shared_ptr<Stundenbericht>> liste;
    for (int i = 0; i < anzahl; ++i) {
        auto b = std::make_shared<Stundenbericht>();
        b->setBerichtNrAktuell(QStringLiteral("B-%1").arg(i + 1));
        liste.append(b);
    }
    return liste;
}

// Where a widget lies in its window, or that it is not seen.
QString lageImFenster(const QWidget* w) {
    if (!w->isVisibleTo(w->window())) return QStringLiteral("verborgen");
    const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What the user sees of a workspace's navigation column, in window coordinates: every row of
// the list, and every part of the column (panel, its rows and captions, handle, badges), one
// line each.
std::string lage(const NavigationController& nav) {
    QStringList zeilen;
    const Navigationstabelle* liste = nav.auswahl();
    for (int i = 0; i < liste->rowCount(); ++i) {
        const QRect r = liste->zeilenrechteck(i);
        const QPoint oben = liste->viewport()->mapTo(liste->window(), r.topLeft());
        zeilen.append(QStringLiteral("Zeile %1 '%2' %3,%4 %5x%6")
                          .arg(i)
                          .arg(nav.navigationseintraege().at(i).beschriftung)
                          .arg(oben.x())
                          .arg(oben.y())
                          .arg(r.width())
                          .arg(r.height()));
    }
    QHash<QString, int> gezaehlt;
    for (const QWidget* w : nav.findChildren<QWidget*>()) {
        QString name =
            QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->objectName();
        if (const auto* beschriftung = qobject_cast<const QLabel*>(w))
            name += QLatin1Char('\'') + beschriftung->text() + QLatin1Char('\'');
        name += QLatin1Char('#') + QString::number(gezaehlt[name]++);
        zeilen.append(name + QLatin1Char(' ') + lageImFenster(w));
    }
    return zeilen.join(QLatin1Char('\n')).toStdString();
}

// The main window of a large office as the program starts it, on a screen of 1366 x 768:
// nothing in the navigation column moves after it is shown unless the user acts or what it
// shows changes, and the periodic ticks leave it alone.
class NavigationRuheTest : public AppTest,
                           public ::testing::WithParamInterface<Hauptansicht::Start> {
  protected:
    void TearDown() override {
        haupt.reset();
        AppTest::TearDown();
    }

    // A configuration an earlier session saved, set up by the given step before the save.
    std::shared_ptr<Applikationskonfiguration> konfiguration(
        const QString& name, const std::function<void(DatenmodellApplikation&)>& einrichten) {
        auto k = gespeicherteKonfiguration(name);
        auto schreiber = Applikationskonfiguration::init();
        schreiber->setName(name);
        schreiber->setApplikationsname("Velmora");
        schreiber->setPfad(k->pfad());
        einrichten(*schreiber->datenmodell());
        EXPECT_TRUE(schreiber->datenmodell()->speichern(true));
        return k;
    }

    // Three configurations; the one shown has open reports and the panel's settings as
    // saved (the take-over switch not shown, as a new configuration has it).
    void starten() {
        montage = konfiguration("Montage", [](DatenmodellApplikation& m) {
            const auto liste = berichte(25);
            m.stundenberichte()->setListe(liste);
            m.setAktuellerBericht(liste.first());
            m.setLetzteVersendeteBerichtNr(QStringLiteral("M-0815"));
        });
        wartung = konfiguration("Wartung", [](DatenmodellApplikation& m) {
            m.stundenberichte()->setListe(berichte(3));
            m.setDirektkonfigurationDatum(false);
            m.setDirektkonfigurationUebernahmeBerichtnummer(true);
            m.setDirektkonfigurationBerichtnummerformat(false);
        });
        service = konfiguration(
            "Service", [](DatenmodellApplikation& m) { m.setDirektkonfigurationGesamt(false); });
        Datenmodell::datenmodell().setAktiveApplikation(montage);
        haupt = std::make_unique<Hauptansicht>(nullptr, GetParam());
        haupt->resize(1300, 700);
        haupt->show();
        ASSERT_TRUE(allesGeladen(*haupt));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(haupt.get()));
        QApplication::processEvents();
        nav = navigation(*montage);
        ASSERT_NE(nav, nullptr);
        ASSERT_EQ(haupt->aktiveApplikationsansicht(), montage->ansicht());
        QObject::connect(nav->timer(), &QTimer::timeout, haupt.get(), [this] { ++takte; });
    }

    static NavigationController* navigation(const Applikationskonfiguration& k) {
        auto* ansicht = qobject_cast<Applikationsansicht*>(k.ansicht());
        return ansicht ? ansicht->navigationController() : nullptr;
    }

    // Lets the event loop run until the window's tick has come twice more.
    void taktAbwarten() {
        const int bis = takte + 2;
        EXPECT_TRUE(QTest::qWaitFor([&] { return takte >= bis; }, 30000));
        QApplication::processEvents();
    }

    // A mouse press and release at a point of the window, on whatever lies there.
    void klick(const QPoint& imFenster) {
        QWidget* ziel = haupt->childAt(imFenster);
        ASSERT_NE(ziel, nullptr);
        const QPoint punkt = ziel->mapFrom(haupt.get(), imFenster);
        QTest::mousePress(ziel, Qt::LeftButton, {}, punkt);
        QTest::mouseRelease(ziel, Qt::LeftButton, {}, punkt);
    }

    QPoint zeilenmitte(const NavigationController& n, const QString& pfad) const {
        const Navigationstabelle* liste = n.auswahl();
        const int zeile = navigationszeile(n, pfad);
        EXPECT_GE(zeile, 0) << qPrintable(pfad);
        return liste->viewport()->mapTo(haupt.get(), liste->zeilenrechteck(zeile).center());
    }

    void nichtsBewegtSichNachDemZeigen();
    void klickNachDenTaktenTrifftDieGezeigteZeile();
    void echteAenderungenErscheinen();

    std::shared_ptr<Applikationskonfiguration> montage;
    std::shared_ptr<Applikationskonfiguration> wartung;
    std::shared_ptr<Applikationskonfiguration> service;
    std::unique_ptr<Hauptansicht> haupt;
    NavigationController* nav = nullptr;
    int takte = 0;
};

void NavigationRuheTest::nichtsBewegtSichNachDemZeigen() {
    ASSERT_NO_FATAL_FAILURE(starten());
    // What the configuration's settings say is what the first picture shows.
    auto* uebernahme = nav->findChild<Segmentschalter*>("uebernahmeBerichtnummer");
    ASSERT_NE(uebernahme, nullptr);
    EXPECT_FALSE(uebernahme->isVisibleTo(haupt.get()));
    EXPECT_TRUE(nav->findChild<Segmentschalter*>("datumAktuellBeiImport")->isVisible());
    ASSERT_NE(nav->badgeIconOffeneBerichte(), nullptr);
    EXPECT_TRUE(nav->badgeIconOffeneBerichte()->isVisible());
    EXPECT_EQ(nav->badgeIconOffeneBerichte()->label()->text(), "25");
    EXPECT_EQ(nav->findChild<QLabel*>("letzteVersendeteBerichtNr")->text(), "M-0815");

    const std::string gezeigt = lage(*nav);
    taktAbwarten();
    EXPECT_EQ(lage(*nav), gezeigt);

    // The other configurations' columns, each shown for the first time by the user's click on
    // its tab, and one whose settings changed while another tab was shown.
    wartung->datenmodell()->setDirektkonfigurationBerichtnummer(false);
    for (const auto& k : {wartung, service}) {
        SCOPED_TRACE(qPrintable(k->name()));
        QTabBar* reiter = haupt->applikationsauswahl()->tabBar();
        const int index = haupt->getTabViewItem(k.get());
        QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(index).center());
        QApplication::processEvents();
        ASSERT_EQ(haupt->aktiveApplikationsansicht(), k->ansicht());
        NavigationController* andere = navigation(*k);
        const std::string erstesBild = lage(*andere);
        taktAbwarten();
        EXPECT_EQ(lage(*andere), erstesBild);
    }
    EXPECT_TRUE(navigation(*service)->direktkonfiguration()->isHidden());
    EXPECT_TRUE(
        navigation(*wartung)->findChild<QWidget*>("direktkonfigurationBerichtnummer")->isHidden());
}

void NavigationRuheTest::klickNachDenTaktenTrifftDieGezeigteZeile() {
    ASSERT_NO_FATAL_FAILURE(starten());
    // Where the user sees the row right after the start, and aims.
    const QPoint ziel = zeilenmitte(*nav, kArbeiten);
    taktAbwarten();
    protokollListe().clear();
    klick(ziel);
    auto* ansicht = qobject_cast<Applikationsansicht*>(montage->ansicht());
    EXPECT_EQ(ansicht->pfadGezeigt(), kArbeiten);
}

void NavigationRuheTest::echteAenderungenErscheinen() {
    ASSERT_NO_FATAL_FAILURE(starten());
    const auto modell = montage->datenmodell();
    const int spalte =
        qobject_cast<Applikationsansicht*>(montage->ansicht())->navigationsansicht()->width();
    // Changed elsewhere (the navigation settings page, a synchronisation, a dispatch): the
    // tick brings it, moving the list where a part of the panel comes or goes.
    modell->setDirektkonfigurationUebernahmeBerichtnummer(true);
    modell->stundenberichte()->setListe(berichte(26));
    modell->arbeitsauftraegeNeu()->setListe(berichte(2));
    const QString lang = QStringLiteral("Kundendienst-Nord-2026-000123456789-Sánchez-Łukasz");
    modell->setLetzteVersendeteBerichtNr(lang);
    const int vorher = zeilenmitte(*nav, kArbeiten).y();
    auto* uebernahme = nav->findChild<Segmentschalter*>("uebernahmeBerichtnummer");
    EXPECT_TRUE(QTest::qWaitFor([&] { return uebernahme->isVisibleTo(haupt.get()); }, 30000));
    QApplication::processEvents();
    EXPECT_GT(zeilenmitte(*nav, kArbeiten).y(), vorher);
    EXPECT_EQ(nav->badgeIconOffeneBerichte()->label()->text(), "26");
    EXPECT_TRUE(nav->badgeIconArbeitsauftraegeNeu()->isVisible());
    EXPECT_EQ(nav->badgeIconArbeitsauftraegeNeu()->label()->text(), "2");
    EXPECT_EQ(nav->findChild<QLabel*>("letzteVersendeteBerichtNr")->text(), lang);
    // A long number does not widen the column.
    EXPECT_EQ(qobject_cast<Applikationsansicht*>(montage->ansicht())->navigationsansicht()->width(),
              spalte);

    // And the next ticks leave the new state alone; the user's click lands where aimed.
    const std::string neu = lage(*nav);
    const QPoint ziel = zeilenmitte(*nav, kArbeiten);
    taktAbwarten();
    EXPECT_EQ(lage(*nav), neu);
    klick(ziel);
    EXPECT_EQ(qobject_cast<Applikationsansicht*>(montage->ansicht())->pfadGezeigt(), kArbeiten);

    // The panel switched off on the navigation settings page goes at the next tick.
    modell->setDirektkonfigurationGesamt(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->direktkonfiguration()->isHidden(); }, 30000));
    EXPECT_TRUE(nav->direktkonfigurationGriff()->isHidden());
}

TEST_P(NavigationRuheTest, NichtsBewegtSichNachDemZeigen) { nichtsBewegtSichNachDemZeigen(); }
TEST_P(NavigationRuheTest, KlickNachDenTaktenTrifftDieGezeigteZeile) {
    klickNachDenTaktenTrifftDieGezeigteZeile();
}
TEST_P(NavigationRuheTest, EchteAenderungenErscheinen) { echteAenderungenErscheinen(); }

// The same on an X server of 1366 x 768.
class NavigationRuheX11 : public NavigationRuheTest {};
TEST_P(NavigationRuheX11, NichtsBewegtSichNachDemZeigen) { nichtsBewegtSichNachDemZeigen(); }
TEST_P(NavigationRuheX11, KlickNachDenTaktenTrifftDieGezeigteZeile) {
    klickNachDenTaktenTrifftDieGezeigteZeile();
}
TEST_P(NavigationRuheX11, EchteAenderungenErscheinen) { echteAenderungenErscheinen(); }

std::string startname(const ::testing::TestParamInfo<Hauptansicht::Start>& info) {
    return ::testing::PrintToString(info.param);
}
INSTANTIATE_TEST_SUITE_P(Start, NavigationRuheTest,
                         ::testing::Values(Hauptansicht::Start::Sofort,
                                           Hauptansicht::Start::NachDemErstenBild),
                         startname);
INSTANTIATE_TEST_SUITE_P(Start, NavigationRuheX11,
                         ::testing::Values(Hauptansicht::Start::Sofort,
                                           Hauptansicht::Start::NachDemErstenBild),
                         startname);

}  // namespace
