#include <gtest/gtest.h>
#include <QApplication>
#include <QSignalSpy>

#include "platform/widgets/Textlistenansicht.h"

namespace {

QString zeilentext(int zeile) { return QStringLiteral("Zeile %1").arg(zeile); }

// A list of 10,000 rows asks for the texts of the rows it shows, not for every row.
TEST(TextlistenansichtTest, FragtNurNachGezeigtenZeilen) {
    Textlistenansicht liste;
    liste.resize(300, 400);
    int gefragt = 0;
    liste.setTexte(10000, [&gefragt](int zeile) {
        ++gefragt;
        return zeilentext(zeile);
    });
    liste.show();
    QApplication::processEvents();
    EXPECT_EQ(liste.count(), 10000);
    EXPECT_GT(gefragt, 0);
    EXPECT_LT(gefragt, 1000);
    gefragt = 0;
    liste.scrollToBottom();
    QApplication::processEvents();
    EXPECT_LT(gefragt, 1000);
    EXPECT_EQ(liste.text(9999), QStringLiteral("Zeile 9999"));
}

// Texts changed in place keep the current row and the selection where the rows stay, without
// a selection signal; fewer rows drop those beyond (the selection goes to the last row left,
// as single selection keeps one); a list anew has none selected.
TEST(TextlistenansichtTest, NeueTexteAnOrtUndStelle) {
    Textlistenansicht liste;
    liste.setTexte(5, zeilentext);
    liste.setCurrentRow(3);
    EXPECT_EQ(liste.ausgewaehlteZeile(), 3);
    QSignalSpy auswahl(&liste, &Textlistenansicht::auswahlGeaendert);
    liste.setTexte(8, [](int zeile) { return QStringLiteral("Neu %1").arg(zeile); });
    EXPECT_EQ(liste.count(), 8);
    EXPECT_EQ(liste.currentRow(), 3);
    EXPECT_EQ(liste.ausgewaehlteZeile(), 3);
    EXPECT_EQ(liste.text(3), QStringLiteral("Neu 3"));
    EXPECT_TRUE(auswahl.isEmpty());
    liste.setTexte(2, zeilentext);
    EXPECT_EQ(liste.count(), 2);
    EXPECT_EQ(liste.ausgewaehlteZeile(), 1);
    liste.setCurrentRow(1);
    liste.ersetzen(4, zeilentext);
    EXPECT_EQ(liste.ausgewaehlteZeile(), -1);
    EXPECT_EQ(liste.currentRow(), -1);
    liste.setCurrentRow(2);
    EXPECT_EQ(liste.ausgewaehlteZeile(), 2);
    liste.setCurrentRow(-1);
    EXPECT_EQ(liste.ausgewaehlteZeile(), -1);
}

}  // namespace
