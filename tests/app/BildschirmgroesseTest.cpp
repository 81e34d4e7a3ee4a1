#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/AppDelegate.h"
#include "app/AppTestHilfe.h"
#include "app/NavigationController.h"
#include "app/Navigationstabelle.h"
#include "app/Seiten.h"
#include "editor/Erfassungsfenster.h"
#include "store/DatenmodellApplikation.h"
#include "store/Einstellung.h"

namespace {

// The free area of the test screen (1366 x 768).
QRect flaeche() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// What is wrong with a window on the screen: its minimum size beyond the screen, or its frame
// off it; empty when it fits.
QString passtNicht(const QWidget* fenster) {
    QStringList fehler;
    const QSize frei = flaeche().size();
    const auto zuGross = [&frei](const QSize& s) {
        return s.width() > frei.width() || s.height() > frei.height();
    };
    const auto text = [](const QSize& s) {
        return QString("%1x%2").arg(s.width()).arg(s.height());
    };
    if (zuGross(fenster->minimumSize()))
        fehler.append("minimumSize " + text(fenster->minimumSize()));
    if (zuGross(fenster->minimumSizeHint()))
        fehler.append("minimumSizeHint " + text(fenster->minimumSizeHint()));
    if (!flaeche().contains(fenster->frameGeometry())) {
        const QRect r = fenster->frameGeometry();
        fehler.append(QString("frame %1,%2 %3").arg(r.x()).arg(r.y()).arg(text(r.size())));
    }
    return fehler.join(", ");
}

// Every modal window that opens is checked and closed, as long as the watcher lives.
class Modalwaechter {
  public:
    Modalwaechter() {
        zeitgeber_.setInterval(20);
        QObject::connect(&zeitgeber_, &QTimer::timeout, [this] {
            QWidget* f = QApplication::activeModalWidget();
            if (!f || !f->isVisible()) return;
            QApplication::processEvents();
            const QString name = f->objectName().isEmpty()
                                     ? QString::fromLatin1(f->metaObject()->className())
                                     : f->objectName();
            geoeffnet.append(name);
            const QString fehler = passtNicht(f);
            if (!fehler.isEmpty()) zuGross.append(name + ": " + fehler);
            if (auto* dialog = qobject_cast<QDialog*>(f))
                dialog->reject();
            else
                f->close();
        });
        zeitgeber_.start();
    }
    QStringList geoeffnet;
    QStringList zuGross;

  private:
    QTimer zeitgeber_;
};

// A text far longer than any window: what a tablet or an earlier version may have stored.
const QString kLang = QString(40000, QLatin1Char('W'));

}  // namespace

class BildschirmgroesseTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        seitenRegistrieren();
    }
    void TearDown() override {
        delegate.reset();
        Erfassungsfenster::leeren();
        AppTest::TearDown();
    }
    Hauptansicht* starten() {
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunching();
        QApplication::processEvents();
        EXPECT_TRUE(allesGeladen(*delegate->hauptansicht()));
        Hauptansicht* haupt = delegate->hauptansicht();
        haupt->activateWindow();
        QApplication::setActiveWindow(haupt);
        QApplication::processEvents();
        return haupt;
    }
    // Clicks a navigation row as the user does: scrolled into view first.
    static void zeileKlicken(Navigationstabelle* tabelle, int zeile) {
        tabelle->scrollTo(tabelle->model()->index(zeile, 0));
        const QRect r = tabelle->zeilenrechteck(zeile);
        QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    // Clicks every row of the selected tab's navigation list and checks the main window after
    // each; the rows' labels as they were walked.
    QStringList allesZeigen(Hauptansicht* haupt, QStringList& fehler) {
        QStringList gezeigt;
        auto* nav =
            haupt->applikationsauswahl()->currentWidget()->findChild<NavigationController*>();
        if (!nav) return gezeigt;
        Navigationstabelle* tabelle = nav->auswahl();
        for (int i = 0; i < tabelle->rowCount(); ++i) {
            const QString titel = tabelle->zeilen().at(i).beschriftung;
            zeileKlicken(tabelle, i);
            gezeigt.append(titel.trimmed());
            const QString f = passtNicht(haupt);
            if (!f.isEmpty()) fehler.append(titel.trimmed() + ": " + f);
        }
        return gezeigt;
    }

    std::unique_ptr<AppDelegate> delegate;
};

// Every page of both tabs and every window the editor opens fits the 1366 x 768 screen at its
// minimum size, with every heading 40,000 characters long and the main window's frame stored
// 32,767 points wide off the screen's left edge (as such a heading left it).
TEST_F(BildschirmgroesseTest, SeitenUndFensterPassenAufDenBildschirm) {
    auto a = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(a);
    Datenmodell::datenmodell().setRectHauptfenster(QRectF(-1908, 0, 32767, 740));
    Hauptansicht* haupt = starten();
    EXPECT_EQ(passtNicht(haupt).toStdString(), "");
    EXPECT_EQ(haupt->geometry().width(), flaeche().width());

    const auto modell = Datenmodell::datenmodell().aktivesModell();
    ASSERT_NE(modell, nullptr);
    int ueberschriften = 0;
    for (const Einstellung& e : DatenmodellApplikation::einstellungen()) {
        const auto* text = e.zugriffAls<QString>();
        if (!QString(e.name).startsWith("ueberschrift") || !text || !text->schreiben) continue;
        text->schreiben(*modell, kLang);
        ++ueberschriften;
    }
    EXPECT_GT(ueberschriften, 30);

    Modalwaechter waechter;
    QStringList fehler;
    const QStringList seiten = allesZeigen(haupt, fehler);
    EXPECT_GT(seiten.size(), 30) << seiten.join('|').toStdString();

    // The windows the editor opens: its three buttons and the two tables' "Neu" rows.
    auto* ansicht = haupt->aktiveApplikationsansicht();
    ansicht->navigation("Bearbeiten");
    QApplication::processEvents();
    QWidget* editor = ansicht->bearbeitenController();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(passtNicht(haupt).toStdString(), "");
    for (const char* knopf : {"aktionZusatzfelder", "aktionVorschau", "aktionDirektversand"}) {
        auto* k = editor->findChild<QPushButton*>(QString::fromLatin1(knopf));
        ASSERT_NE(k, nullptr) << knopf;
        // The button is whole inside the window.
        EXPECT_TRUE(haupt->rect().contains(QRect(k->mapTo(haupt, QPoint(0, 0)), k->size())))
            << knopf;
        QTest::mouseClick(k, Qt::LeftButton);
        QApplication::processEvents();
    }
    for (const char* name : {"zeiterfassung", "material"}) {
        auto* tabelle = editor->findChild<QTableWidget*>(QString::fromLatin1(name));
        ASSERT_NE(tabelle, nullptr) << name;
        auto* neu = tabelle->findChild<QPushButton*>("auswahl");
        ASSERT_NE(neu, nullptr) << name;
        QTest::mouseClick(neu, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The address-book windows.
    Erfassungsfenster::adressbuchIntern()(haupt, "Rechnungsadresse");
    Erfassungsfenster::adressbuchInternBearbeitung()(haupt, "Rechnungsadresse", nullptr, true);
    Erfassungsfenster::adressbuchSystem()(haupt, "Rechnungsadresse");

    // The administration tab.
    QTabBar* reiter = haupt->applikationsauswahl()->tabBar();
    const int admin = haupt->getTabViewItemAdministration();
    QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(admin).center());
    QApplication::processEvents();
    ASSERT_EQ(haupt->applikationsauswahl()->currentIndex(), admin);
    EXPECT_GT(allesZeigen(haupt, fehler).size(), 10);

    EXPECT_EQ(fehler.join('\n').toStdString(), "");
    EXPECT_EQ(waechter.zuGross.join('\n').toStdString(), "");
    for (const char* fenster :
         {"zusatzfelderController", "vorschauController", "direktversandController",
          "zeiterfassungController", "materialerfassungController"})
        EXPECT_TRUE(waechter.geoeffnet.contains(QString::fromLatin1(fenster)))
            << fenster << ": " << waechter.geoeffnet.join('|').toStdString();
}
