/*
 * Checks the additional-fields window against a report and a configuration prepared by the
 * fixture. The active slots are packed into the first fields on screen: with slots 2, 5 and 9
 * active, field 1 stands for slot 2, field 2 for slot 5 and field 3 for slot 9. The tests edit
 * through the widgets and compare what buttonOK writes into report and histories with what
 * abbrechen leaves alone, while changes made through the picker reach the configuration at once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "FensterTestHilfe.h"
#include "editor/AuswahleintragView.h"
#include "editor/ZusatzfelderController.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "support/Klartext.h"
#include "support/Tastatur.h"
#include "views/Textbausteinauswahl.h"

namespace {

Auswahleintrag eintrag(const QString& text, bool ausgewaehlt = false) {
    Auswahleintrag e;
    e.setBezeichnung(text);
    e.setAusgewaehlt(ausgewaehlt);
    return e;
}

class ZusatzfelderTest : public FensterTest {
  protected:
    void SetUp() override {
        FensterTest::SetUp();
        // Slots 2, 5 and 9 are active.
        auto z = k->zusatzfelder();
        for (int slot : {2, 5, 9}) {
            z->setAuswahllisteAktiv(slot, true);
            z->setAuswahllisteBezeichnung(slot, QStringLiteral("Feld %1").arg(slot));
            z->setAuswahllisteSchablone(slot, QStringLiteral("Vorlage %1").arg(slot));
        }
        // Slot 5 alone has a value, so field 2 opens with a text while field 1 is empty and shows
        // its template as placeholder.
        bericht->setAuswahleintrag5("Wert fünf");
        bericht->auswahleintraege1() = {eintrag("A", true), eintrag("B")};
    }
    std::unique_ptr<ZusatzfelderController> oeffnen() {
        return zeigen(std::make_unique<ZusatzfelderController>());
    }
    // n is the position on screen from 1 to 16, not the slot number.
    static QLineEdit* feld(QWidget& f, int n) {
        return f.findChild<QLineEdit*>(QStringLiteral("zusatzfeld%1").arg(n));
    }
    static void fokus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        // Lets work queued by the focus change run before the test looks at the picker.
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(ZusatzfelderTest, ZeigtDieAktivenFelder) {
    auto f = oeffnen();
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(feld(*f, n)->isVisible(), n <= 3) << n;
    EXPECT_EQ(f->findChild<QLabel*>("zusatzfeld1Titel")->text(), "Feld 2");
    EXPECT_EQ(f->findChild<QLabel*>("zusatzfeld3Titel")->text(), "Feld 9");
    EXPECT_EQ(feld(*f, 2)->text(), "Wert fünf");
    EXPECT_EQ(feld(*f, 1)->placeholderText(), "Vorlage 2");
    EXPECT_EQ(f->findChild<QLabel*>("auswahleintraege1Ueberschrift")->text(), "Auswahleinträge 1");
    auto* tabelle = f->findChild<QTableWidget*>("auswahleintraege1Tabelle");
    // The two entries of the report plus the adding row; the second list has no entries and so
    // shows one row.
    ASSERT_EQ(tabelle->rowCount(), 3);
    auto* zelle = qobject_cast<AuswahleintragView*>(tabelle->cellWidget(0, 0));
    ASSERT_NE(zelle, nullptr);
    EXPECT_EQ(zelle->textField()->text(), "A");
    EXPECT_EQ(f->findChild<QTableWidget*>("auswahleintraege2Tabelle")->rowCount(), 1);
}

TEST_F(ZusatzfelderTest, UebernehmenSchreibtWerteHistorienUndListen) {
    auto f = oeffnen();
    feld(*f, 1)->setText("zwei");
    feld(*f, 2)->clear();
    auto* tabelle = f->findChild<QTableWidget*>("auswahleintraege1Tabelle");
    // Ticks B, which was not selected, so that the report must show it as selected after OK.
    qobject_cast<AuswahleintragView*>(tabelle->cellWidget(1, 0))->auswahl()->click();
    // The adding row appends an empty entry whose text takes the focus.
    qobject_cast<AuswahleintragView*>(tabelle->cellWidget(2, 0))->auswahl()->click();
    QApplication::processEvents();
    ASSERT_EQ(tabelle->rowCount(), 4);
    // The new entry took row 2 and pushed the adding row down to row 3.
    auto* neu = qobject_cast<AuswahleintragView*>(tabelle->cellWidget(2, 0));
    EXPECT_TRUE(neu->textField()->hasFocus());
    Tastatur::tippen(neu->textField(), "C");
    // Delete: not while the adding row is selected.
    tabelle->setFocus();
    tabelle->selectRow(3);
    EXPECT_FALSE(f->loeschenMoeglich());
    tabelle->selectRow(0);
    ASSERT_TRUE(f->loeschenMoeglich());
    // Removes A from rows A, B, C, which leaves B and C for the report.
    f->loeschen();
    QTest::mouseClick(f->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(bericht->auswahleintrag2(), "zwei");
    EXPECT_EQ(bericht->auswahleintrag5(), "");
    // A written text enters the history of its slot; the cleared field 2 writes an empty value for
    // slot 5 but adds nothing to that history.
    EXPECT_EQ(*k->historieAuswahlliste2(), QStringList{"zwei"});
    EXPECT_TRUE(k->historieAuswahlliste5()->isEmpty());
    ASSERT_EQ(bericht->auswahleintraege1().size(), 2);
    EXPECT_EQ(bericht->auswahleintraege1().at(0).bezeichnung(), "B");
    EXPECT_TRUE(bericht->auswahleintraege1().at(0).ausgewaehlt());
    EXPECT_EQ(bericht->auswahleintraege1().at(1).bezeichnung(), "C");
    EXPECT_EQ(Datenmodell::datenmodell().rectZusatzfelder(), QRectF(f->geometry()));
}

TEST_F(ZusatzfelderTest, AbbrechenLaesstDenBerichtUndBehaeltPickerAenderungen) {
    k->zusatzfelder()->setAuswahlliste(5, {{"rot"}, {"grün"}, {"blau"}});
    *k->historieAuswahlliste9() = QStringList{"neu", "alt"};
    *k->historieAuswahlliste5() = QStringList{"grün"};
    auto f = oeffnen();
    fokus(feld(*f, 2));
    // auswahlN gives the field position, here 2 for slot 5, and 0 while no picker is open.
    EXPECT_EQ(f->auswahlN(), 2);
    fokus(feld(*f, 3));  // no second picker while one is open
    EXPECT_EQ(f->auswahlN(), 2);
    auto* picker = f->findChild<Textbausteinauswahl*>("zusatzfeldAuswahl");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->ueberschrift()->text(), "Feld 5");
    // Deleting in the picker takes the text out of both the selection list and the history of slot
    // 5, without waiting for OK.
    f->loeschungStarten({"grün"});
    EXPECT_EQ(k->zusatzfelder()->auswahlliste(5), QList<QStringList>({{"rot"}, {"blau"}}));
    EXPECT_TRUE(k->historieAuswahlliste5()->isEmpty());
    // The first argument is the chosen text for the field, the second the search text, which is
    // found again in the configuration after the cancel.
    f->auswahlFertig({"blau"}, "bl");
    EXPECT_EQ(feld(*f, 2)->text(), "blau");
    auswahlSchliessen(*f);
    EXPECT_EQ(f->auswahlN(), 0);

    // A field with neither a selection list nor a history opens nothing.
    fokus(feld(*f, 1));
    EXPECT_EQ(f->auswahlN(), 0);
    // A field without a selection list offers its history (the picker sorts its rows).
    fokus(feld(*f, 3));
    picker = f->findChild<Textbausteinauswahl*>("zusatzfeldAuswahl");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getAuswahlGesamt(), QList<QList<QStringList>>({{{"alt"}, {"neu"}}}));
    auswahlSchliessen(*f);

    auto* tabelle = f->findChild<QTableWidget*>("auswahleintraege1Tabelle");
    // Unticks A in the window's own copy of the list; after the cancel the report must still have
    // it selected.
    qobject_cast<AuswahleintragView*>(tabelle->cellWidget(0, 0))->auswahl()->click();
    QTest::mouseClick(f->findChild<QPushButton*>("abbrechen"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(bericht->auswahleintrag5(), "Wert fünf");
    EXPECT_TRUE(bericht->auswahleintraege1().at(0).ausgewaehlt());
    EXPECT_EQ(k->suchtextAuswahlliste5(), "bl");
}

TEST_F(ZusatzfelderTest, OhneAktiveFelder) {
    // The value of slot 5 stays in the report while its slot is inactive, and OK must neither
    // clear it nor put it into the history.
    for (int slot : {2, 5, 9}) k->zusatzfelder()->setAuswahllisteAktiv(slot, false);
    auto f = oeffnen();
    for (int n = 1; n <= 16; ++n) EXPECT_FALSE(feld(*f, n)->isVisible());
    EXPECT_FALSE(f->findChild<QWidget*>("zusatzfelderView")->isVisible());
    QTest::mouseClick(f->findChild<QPushButton*>("buttonOK"), Qt::LeftButton);
    EXPECT_EQ(bericht->auswahleintrag5(), "Wert fünf");
    EXPECT_TRUE(k->historieAuswahlliste5()->isEmpty());
}

// Field names come from the tablet's settings file: shown as text, never as markup.
TEST_F(ZusatzfelderTest, BezeichnungenBleibenText) {
    k->zusatzfelder()->setAuswahllisteBezeichnung(2, "<a href=\"http://127.0.0.1:9/\">Feld</a>");
    auto f = oeffnen();
    EXPECT_EQ(f->findChild<QLabel*>("zusatzfeld1Titel")->text(),
              "<a href=\"http://127.0.0.1:9/\">Feld</a>");
    EXPECT_EQ(labelsMitRichText(*f), "");
}
