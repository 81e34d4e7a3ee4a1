#include "app/Reiterleiste.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "app/Applikationsauswahl.h"

namespace {

QString titel(int i) {
    return i % 7 == 3 ? QStringLiteral("Administration")
                      : QStringLiteral("Konfiguration Sánchez %1").arg(i);
}

// A QTabWidget as the main window had it before, with the same tabs.
void fuellen(QTabWidget& t, int anzahl) {
    t.setDocumentMode(true);
    t.setMovable(true);
    for (int i = 0; i < anzahl; ++i) t.addTab(new QWidget, titel(i));
}

}  // namespace

// Tabs collected in one batch, before and while the window is shown, sit exactly where a
// plain tab bar puts them, with the same texts, order and current tab.
TEST(ReiterleisteTest, GesammelteReiterWieEinzelnEingefuegte) {
    struct Fall {
        int anzahl;
        int aktuell;
        bool gezeigtVorDemSammeln;
    };
    const Fall faelle[] = {{1, 0, false}, {3, 2, false}, {200, 150, false}, {40, 5, true}};
    for (const Fall& f : faelle) {
        QTabWidget vorbild;
        fuellen(vorbild, f.anzahl);
        vorbild.setCurrentIndex(f.aktuell);
        vorbild.resize(900, 300);

        Applikationsauswahl auswahl;
        auswahl.resize(900, 300);
        if (f.gezeigtVorDemSammeln) auswahl.show();
        Reiterleiste* leiste = auswahl.reiterleiste();
        ASSERT_EQ(auswahl.tabBar(), leiste);
        EXPECT_EQ(leiste->objectName(), vorbild.tabBar()->objectName());
        leiste->sammelnBeginnen();
        fuellen(auswahl, f.anzahl);
        auswahl.setCurrentIndex(f.aktuell);
        leiste->sammelnBeenden();

        vorbild.show();
        auswahl.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorbild));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&auswahl));
        QApplication::processEvents();
        ASSERT_EQ(auswahl.count(), f.anzahl);
        EXPECT_EQ(auswahl.currentIndex(), f.aktuell);
        EXPECT_EQ(leiste->sizeHint(), vorbild.tabBar()->sizeHint()) << f.anzahl;
        for (int i = 0; i < f.anzahl; ++i) {
            EXPECT_EQ(auswahl.tabText(i), titel(i));
            EXPECT_EQ(leiste->tabRect(i), vorbild.tabBar()->tabRect(i)) << f.anzahl << " " << i;
        }
    }
}

// A synchronisation's progress counting up in one tab's text ("Name (sync 40%)", several
// times a second) moves no other tab: a click aimed at a tab lands on it. Only the progress's
// coming and going changes the bar.
TEST(ReiterleisteTest, FortschrittImTextVerschiebtKeinenReiter) {
    Applikationsauswahl auswahl;
    auswahl.resize(1300, 300);
    auswahl.reiterleiste()->sammelnBeginnen();
    fuellen(auswahl, 6);
    auswahl.reiterleiste()->sammelnBeenden();
    auswahl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&auswahl));
    QTabBar* leiste = auswahl.tabBar();
    const auto lagen = [leiste] {
        QApplication::processEvents();
        QStringList rechtecke;
        for (int i = 0; i < leiste->count(); ++i) {
            const QRect r = leiste->tabRect(i);
            rechtecke.append(QStringLiteral("%1: %2 bis %3").arg(i).arg(r.left()).arg(r.right()));
        }
        return rechtecke.join(QLatin1Char('\n')).toStdString();
    };
    const std::string ohne = lagen();
    const QString name = leiste->tabText(1);
    leiste->setTabText(1, name + " (sync 0%)");
    const std::string waehrend = lagen();
    EXPECT_NE(waehrend, ohne);
    for (const char* prozent : {"1", "7", "40", "88", "99", "100"}) {
        leiste->setTabText(1, name + " (sync " + prozent + "%)");
        EXPECT_EQ(lagen(), waehrend) << prozent;
    }
    leiste->setTabText(1, name);
    EXPECT_EQ(lagen(), ohne);
}
