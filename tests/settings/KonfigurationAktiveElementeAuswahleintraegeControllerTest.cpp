#include <QTableWidget>
#include <QToolButton>

#include "EinstellungsseitenTestHilfe.h"
#include "app/Segmentschalter.h"
#include "editor/AuswahleintragView.h"
#include "editor/Editortabelle.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"
#include "support/Tastatur.h"

namespace {

using Seite = KonfigurationAktiveElementeAuswahleintraegeController;

class Auswahleintraege : public EinstellungsseitenTest {
  protected:
    DatenmodellAuswahleintraege& listen() { return *m->auswahleintraege(); }
    void fuellen(int k, std::initializer_list<const char*> namen) {
        for (const char* n : namen) {
            Auswahleintrag e;
            e.setBezeichnung(QString::fromUtf8(n));
            listen().auswahleintraege(k).append(e);
        }
    }
    QString namen(int k) {
        QStringList t;
        for (const auto& e : listen().auswahleintraege(k)) t.append(e.bezeichnung());
        return t.join(',');
    }
    static void segment(const QWidget& seite, const char* schalter, int i) {
        QTest::mouseClick(kind<Segmentschalter>(seite, schalter)
                              ->findChild<QWidget*>(QStringLiteral("segment%1").arg(i)),
                          Qt::LeftButton);
    }
};

TEST_F(Auswahleintraege, LeereUeberschriftZeigtDenStandardtext) {
    Seite seite;
    seite.aktualisieren();
    auto* auswahl = kind<Segmentschalter>(seite, "auswahl");
    EXPECT_EQ(auswahl->titel(0), "Auswahleinträge 1");
    EXPECT_EQ(auswahl->titel(2), "Auswahleinträge 3");
    EXPECT_EQ(kind<QLineEdit>(seite, "ueberschrift")->text(), "");
    eintippen(seite, "ueberschrift", "Gefahren");
    EXPECT_EQ(auswahl->titel(0), "Gefahren");
    EXPECT_EQ(listen().auswahleintraegeueberschrift(1), "Gefahren");
    eintippen(seite, "ueberschrift", "");
    EXPECT_EQ(auswahl->titel(0), "Auswahleinträge 1");
    auto* pos = kind<Segmentschalter>(seite, "positionierung");
    EXPECT_EQ(pos->titel(0), "Zusatzfelder");
    EXPECT_EQ(pos->titel(1), m->ueberschriftArbeitenAusgabe());
    EXPECT_EQ(pos->titel(2), "Zeiterfassung");
    EXPECT_EQ(pos->titel(4), m->ueberschriftMaterialFreitextAusgabe());
}

TEST_F(Auswahleintraege, ListenwechselSpeichertDieVerlasseneListe) {
    Seite seite;
    seite.aktualisieren();
    eintippen(seite, "ueberschrift", "Eins", false);
    segment(seite, "positionierung", 3);
    segment(seite, "auswahl", 1);
    EXPECT_EQ(seite.aktuelleAuswahl(), 1);
    EXPECT_EQ(listen().auswahleintraegeueberschrift(1), "Eins");
    EXPECT_EQ(listen().auswahleintraegePositionierung(1), 3);
    EXPECT_EQ(kind<QLineEdit>(seite, "ueberschrift")->text(), "");
    EXPECT_EQ(kind<Segmentschalter>(seite, "positionierung")->selectedSegment(), 0);
    EXPECT_EQ(kind<Segmentschalter>(seite, "auswahl")->titel(0), "Eins");
    klicken(seite, "auswahleintraegeEditierbar");
    seite.uebernehmen();
    EXPECT_TRUE(listen().auswahleintraegeEditierbar());
    EXPECT_TRUE(listen().auswahleintraegeUebernehmen());
    EXPECT_EQ(listen().auswahleintraegePositionierung(2), 0);
}

TEST_F(Auswahleintraege, LeereListeZeigtNurDieNeuzeile) {
    Seite seite;
    seite.aktualisieren();
    auto* tabelle = seite.eintraege();
    EXPECT_EQ(tabelle->rowCount(), 1);
    tabelle->setFocus();
    tabelle->selectRow(0);
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
}

// The Edit menu offers Delete only while the list has the focus: with the focus in another
// field it would do nothing.
TEST_F(Auswahleintraege, LoeschenNurMitFokusInDerListe) {
    fuellen(1, {"Helm", "Brille"});
    Seite seite;
    seite.show();
    seite.aktualisieren();
    auto* tabelle = seite.eintraege();
    tabelle->setFocus();
    tabelle->selectRow(0);
    ASSERT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    kind<QLineEdit>(seite, "ueberschrift")->setFocus();
    ASSERT_EQ(seite.window()->focusWidget(), kind<QLineEdit>(seite, "ueberschrift"));
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(namen(1), "Helm,Brille");
}

TEST_F(Auswahleintraege, NeuerEintragBekommtDenFokus) {
    fuellen(1, {"Helm"});
    Seite seite;
    seite.show();
    seite.aktualisieren();
    auto* tabelle = seite.eintraege();
    QTest::mouseClick(tabelle->cellWidget(1, 0)->findChild<QToolButton*>("neuerEintrag"),
                      Qt::LeftButton);
    ASSERT_EQ(listen().auswahleintraege(1).size(), 2);
    EXPECT_TRUE(listen().auswahleintraege(1).last().vordefiniert());
    auto* zelle = qobject_cast<AuswahleintragView*>(tabelle->cellWidget(1, 0));
    ASSERT_TRUE(zelle);
    QTRY_COMPARE(seite.window()->focusWidget(), static_cast<QWidget*>(zelle->textField()));
    // Left empty, it stays.
    seite.uebernehmen();
    EXPECT_EQ(namen(1), "Helm,");
}

TEST_F(Auswahleintraege, VerschiebenPerDrag) {
    fuellen(1, {"A", "B", "C"});
    Seite seite;
    seite.aktualisieren();
    Editortabelle* t = seite.eintraege();
    EXPECT_EQ(t->mimeTypes(), QStringList{Seite::kDragTyp});
    EXPECT_FALSE(t->dragStart({0, 1}));
    EXPECT_FALSE(t->dragStart({3}));
    ASSERT_TRUE(t->dragStart({0}));
    EXPECT_FALSE(t->dropPruefen(t, 0));
    EXPECT_FALSE(t->dropPruefen(t, 1));
    EXPECT_TRUE(t->dropPruefen(t, 2));
    EXPECT_FALSE(t->dropPruefen(t, 4));
    // From elsewhere: refused.
    Editortabelle fremd(Seite::kDragTyp);
    EXPECT_FALSE(t->dropPruefen(&fremd, 3));
    EXPECT_FALSE(t->dropAusfuehren(&fremd, 3));
    EXPECT_EQ(namen(1), "A,B,C");
    // Above the new-entry row: to the end.
    EXPECT_TRUE(t->dropPruefen(t, 3));
    EXPECT_TRUE(t->dropAusfuehren(t, 3));
    EXPECT_EQ(namen(1), "B,C,A");
    EXPECT_EQ(qobject_cast<AuswahleintragView*>(t->cellWidget(2, 0))->textField()->text(), "A");
}

TEST_F(Auswahleintraege, LoeschenEntferntDenGewaehltenEintrag) {
    fuellen(2, {"X", "Y"});
    Seite seite;
    seite.aktualisieren();
    segment(seite, "auswahl", 1);
    auto* t = seite.eintraege();
    t->setFocus();
    t->selectRow(1);
    EXPECT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(namen(2), "X");
    EXPECT_EQ(t->rowCount(), 2);
}

// A click lands in the entry's text field: that row is selected and the Edit menu's delete
// removes it.
TEST_F(Auswahleintraege, LoeschenDesAngeklicktenEintrags) {
    fuellen(1, {"X", "Y"});
    Seite seite;
    aktivZeigen(seite);
    seite.aktualisieren();
    auto* t = seite.eintraege();
    QTest::mouseClick(qobject_cast<AuswahleintragView*>(t->cellWidget(1, 0))->textField(),
                      Qt::LeftButton);
    EXPECT_EQ(t->currentRow(), 1);
    EXPECT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(namen(1), "X");
    EXPECT_EQ(t->rowCount(), 2);
    // The new-entry row's button focused: not offered.
    qobject_cast<AuswahleintragView*>(t->cellWidget(1, 0))->auswahl()->setFocus();
    EXPECT_EQ(t->currentRow(), 1);
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    // The focused field of a deleted entry writes its text into no other entry.
    fuellen(1, {"Z"});
    seite.aktualisieren();
    QTest::mouseClick(qobject_cast<AuswahleintragView*>(t->cellWidget(0, 0))->textField(),
                      Qt::LeftButton);
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    t->setFocus();
    EXPECT_EQ(namen(1), "Z");
}

// An entry's field that has the focus while the rows move ends its edit into its own entry,
// not into the entry that takes its place.
TEST_F(Auswahleintraege, VerschiebenMitFokussiertemEintrag) {
    fuellen(1, {"A", "B", "C"});
    Seite seite;
    aktivZeigen(seite);
    seite.aktualisieren();
    Editortabelle* t = seite.eintraege();
    auto* feld = qobject_cast<AuswahleintragView*>(t->cellWidget(0, 0))->textField();
    QTest::mouseClick(feld, Qt::LeftButton);
    Tastatur::tippen(feld, "1");
    ASSERT_TRUE(t->dragStart({0}));
    ASSERT_TRUE(t->dropAusfuehren(t, 3));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    t->setFocus();
    EXPECT_EQ(namen(1), "B,C,A1");
}

TEST_F(Auswahleintraege, VerknuepfungsanzeigeNurInDerGruppe) {
    auto k2 = neueKonfiguration(QStringLiteral("Werkstatt"));
    Seite seite;
    Datenmodell::datenmodell().anbindungenAuswahleintraege() = {k2};
    seite.aktualisieren();
    EXPECT_FALSE(kind(seite, "verknuepftMit")->isVisibleTo(&seite));
    Datenmodell::datenmodell().anbindungenAuswahleintraege() = {k, k2};
    seite.aktualisieren();
    EXPECT_TRUE(kind(seite, "verknuepftMit")->isVisibleTo(&seite));
    Datenmodell::datenmodell().anbindungenAuswahleintraege().clear();
}

}  // namespace
