#include <QToolButton>

#include "EinstellungsseitenTestHilfe.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"
#include "support/Tastatur.h"
#include "views/Segmentschalter.h"
#include "views/Zeilenlistenansicht.h"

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
    // A click on a row's text, through the window as a user clicks.
    static void klickAufZeile(Zeilenlistenansicht* t, int zeile) {
        t->scrollTo(t->model()->index(zeile, 0));
        const QRect r = t->visualRect(t->model()->index(zeile, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The row's text as the list shows it.
    static QString gezeigt(Zeilenlistenansicht* t, int zeile) {
        return t->model()->index(zeile, 0).data().toString();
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

// An entry being typed into when the user switches lists, or the page is filled anew, keeps
// what was typed in its own list, never in the row of the list shown next; a new refresh
// starts at list 1 again, with no entry current, while the one after a save stays on the list
// the user chose with the entry still being typed into.
TEST_F(Auswahleintraege, OffeneEingabeBleibtInIhrerListe) {
    enum class Schritt { Listenwechsel, Aktualisieren, NachSichern };
    for (const Schritt schritt :
         {Schritt::Listenwechsel, Schritt::Aktualisieren, Schritt::NachSichern}) {
        SCOPED_TRACE(int(schritt));
        const bool neuFuellen = schritt == Schritt::NachSichern;
        listen().auswahleintraege(1).clear();
        listen().auswahleintraege(2).clear();
        fuellen(1, {"Eins"});
        fuellen(2, {"Zwei"});
        Seite seite;
        aktivZeigen(seite);
        seite.aktualisieren();
        segment(seite, "auswahl", 1);
        auto* t = seite.eintraege();
        klickAufZeile(t, 0);
        QTest::keyClick(seite.windowHandle(), Qt::Key_F2);
        QTest::keyClick(seite.windowHandle(), Qt::Key_End);
        Tastatur::tippen(seite.windowHandle(), "-x");
        if (schritt == Schritt::Listenwechsel)
            segment(seite, "auswahl", 0);
        else if (schritt == Schritt::Aktualisieren)
            seite.aktualisieren();
        else
            seite.aktualisierenNachSichern();
        EXPECT_EQ(seite.aktuelleAuswahl(), neuFuellen ? 1 : 0);
        EXPECT_EQ(kind<Segmentschalter>(seite, "auswahl")->selectedSegment(), neuFuellen ? 1 : 0);
        EXPECT_EQ(namen(1), "Eins");
        EXPECT_EQ(namen(2), "Zwei-x");
        EXPECT_EQ(gezeigt(t, 0), neuFuellen ? "Zwei-x" : "Eins");
        if (schritt == Schritt::Aktualisieren) {
            EXPECT_EQ(t->currentRow(), -1);
        }
        // Typed on: into the entry still open after the save; elsewhere into no entry.
        Tastatur::tippen(seite.windowHandle(), "y");
        EXPECT_EQ(namen(1), "Eins");
        EXPECT_EQ(namen(2), "Zwei-x");
        if (neuFuellen) {
            QTest::keyClick(seite.windowHandle(), Qt::Key_Return);
            EXPECT_EQ(namen(2), "Zwei-xy");
        }
    }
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
    auto* neu = qobject_cast<QToolButton*>(tabelle->cellWidget(1));
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->objectName(), "neuerEintrag");
    QTest::mouseClick(neu, Qt::LeftButton);
    ASSERT_EQ(listen().auswahleintraege(1).size(), 2);
    EXPECT_TRUE(listen().auswahleintraege(1).last().vordefiniert());
    QWidget* editor = tabelle->cellWidget(1);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    QTRY_COMPARE_WITH_TIMEOUT(seite.window()->focusWidget(), editor, 30000);
    // Left empty, it stays.
    seite.uebernehmen();
    EXPECT_EQ(namen(1), "Helm,");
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

// A click on an entry selects its row and the Edit menu's delete removes it.
TEST_F(Auswahleintraege, LoeschenDesAngeklicktenEintrags) {
    fuellen(1, {"X", "Y"});
    Seite seite;
    aktivZeigen(seite);
    seite.aktualisieren();
    auto* t = seite.eintraege();
    klickAufZeile(t, 1);
    EXPECT_EQ(t->currentRow(), 1);
    EXPECT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(namen(1), "X");
    EXPECT_EQ(t->rowCount(), 2);
    // The new-entry row selected: not offered.
    t->selectRow(1);
    EXPECT_EQ(t->currentRow(), 1);
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    // What is typed into a deleted entry's open editor goes into no other entry.
    fuellen(1, {"Z"});
    seite.aktualisieren();
    klickAufZeile(t, 0);
    QTest::keyClick(seite.windowHandle(), Qt::Key_F2);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(t->cellWidget(0)));
    Tastatur::tippen(seite.windowHandle(), "q");
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    t->setFocus();
    EXPECT_EQ(namen(1), "Z");
}

// A long list: thousands of entries, of which only the rows in view are drawn and no row has
// a widget. The keyboard, the selection, adding, deleting and the write-back act as on a short
// list.
class LangeAuswahlliste : public Auswahleintraege {
  protected:
    static constexpr int kAnzahl = 3000;
    void SetUp() override {
        Auswahleintraege::SetUp();
        for (int i = 0; i < kAnzahl; ++i) {
            Auswahleintrag e;
            e.setBezeichnung(QStringLiteral("Eintrag %1").arg(i));
            listen().auswahleintraege(1).append(e);
        }
    }
    QString name(int i) { return listen().auswahleintraege(1).at(i).bezeichnung(); }
    // Keys go to the window, which hands them to the focus widget, as the user's do.
    static void taste(Seite& seite, Qt::Key t, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(seite.windowHandle(), t, m);
    }
    static QWidget* fokus() { return QApplication::focusWidget(); }
    // The widgets in the list's rows: at most an editor and the new-entry button.
    static qsizetype zeilenwidgets(Zeilenlistenansicht* t) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return t->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
    }
};

TEST_F(LangeAuswahlliste, ZeigtAlleZeilenOhneWidgetJeZeile) {
    Seite& seite = gezeigteSeite<Seite>();
    Zeilenlistenansicht* t = seite.eintraege();
    EXPECT_EQ(t->rowCount(), kAnzahl + 1);
    EXPECT_LE(zeilenwidgets(t), 2);
    EXPECT_EQ(gezeigt(t, 0), "Eintrag 0");
    t->scrollToBottom();
    EXPECT_EQ(gezeigt(t, kAnzahl - 1), "Eintrag 2999");
    ASSERT_TRUE(t->cellWidget(kAnzahl));
    EXPECT_EQ(t->cellWidget(kAnzahl)->objectName(), "neuerEintrag");
    EXPECT_LE(zeilenwidgets(t), 2);
}

// Down walks every row, scrolling it into view and closing the editor of the row it leaves
// into that row; Up walks back. What is typed lands in the row reached, replacing its text.
TEST_F(LangeAuswahlliste, PfeiltastenErreichenJedeZeileUndTippenLandetDort) {
    Seite& seite = gezeigteSeite<Seite>();
    Zeilenlistenansicht* t = seite.eintraege();
    klickAufZeile(t, 0);
    taste(seite, Qt::Key_F2);
    taste(seite, Qt::Key_End);
    Tastatur::tippen(seite.windowHandle(), "x");
    for (int zeile = 1; zeile <= 60; ++zeile) {
        taste(seite, Qt::Key_Down);
        ASSERT_EQ(t->currentRow(), zeile);
        ASSERT_EQ(fokus(), t);
        EXPECT_TRUE(t->visualRect(t->model()->index(zeile, 0)).intersects(t->viewport()->rect()));
    }
    Tastatur::tippen(seite.windowHandle(), "Sechzig");
    taste(seite, Qt::Key_Up);
    EXPECT_EQ(t->currentRow(), 59);
    EXPECT_EQ(fokus(), t);
    EXPECT_EQ(name(0), "Eintrag 0x");
    EXPECT_EQ(name(60), "Sechzig");
    EXPECT_EQ(name(59), "Eintrag 59");
    EXPECT_EQ(name(61), "Eintrag 61");
    EXPECT_LE(zeilenwidgets(t), 2);
}

// Space ticks the current entry and that one only.
TEST_F(LangeAuswahlliste, LeertasteHaktDenAktuellenEintrag) {
    Seite& seite = gezeigteSeite<Seite>();
    Zeilenlistenansicht* t = seite.eintraege();
    klickAufZeile(t, 2000);
    taste(seite, Qt::Key_Down);
    ASSERT_EQ(t->currentRow(), 2001);
    const bool vorher = listen().auswahleintraege(1).at(2001).ausgewaehlt();
    taste(seite, Qt::Key_Space);
    EXPECT_NE(listen().auswahleintraege(1).at(2001).ausgewaehlt(), vorher);
    EXPECT_EQ(listen().auswahleintraege(1).at(2000).ausgewaehlt(), vorher);
    EXPECT_EQ(name(2001), "Eintrag 2001");
    taste(seite, Qt::Key_Space);
    EXPECT_EQ(listen().auswahleintraege(1).at(2001).ausgewaehlt(), vorher);
}

// Up and Down in an entry's editor commit it and move to the next row: what is typed next
// lands in the row moved to, never in the one left.
TEST_F(LangeAuswahlliste, PfeiltastenAusDemEditor) {
    Seite& seite = gezeigteSeite<Seite>();
    Zeilenlistenansicht* t = seite.eintraege();
    klickAufZeile(t, 1500);
    taste(seite, Qt::Key_F2);
    taste(seite, Qt::Key_End);
    Tastatur::tippen(seite.windowHandle(), "a");
    taste(seite, Qt::Key_Down);
    EXPECT_EQ(t->currentRow(), 1501);
    EXPECT_EQ(name(1500), "Eintrag 1500a");
    taste(seite, Qt::Key_Up);
    EXPECT_EQ(t->currentRow(), 1500);
    Tastatur::tippen(seite.windowHandle(), "q");
    taste(seite, Qt::Key_Return);
    EXPECT_EQ(name(1500), "q");
    EXPECT_EQ(name(1501), "Eintrag 1501");
}

// Tab past the list starts a new entry at the end of thousands; the Edit menu's delete
// removes the clicked entry far down the list.
TEST_F(LangeAuswahlliste, NeuerEintragUndLoeschenAmEnde) {
    Seite& seite = gezeigteSeite<Seite>();
    Zeilenlistenansicht* t = seite.eintraege();
    klickAufZeile(t, kAnzahl - 1);
    taste(seite, Qt::Key_Tab);
    ASSERT_EQ(listen().auswahleintraege(1).size(), kAnzahl + 1);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(t->cellWidget(kAnzahl)));
    QTRY_COMPARE_WITH_TIMEOUT(fokus(), t->cellWidget(kAnzahl), 30000);
    Tastatur::tippen(seite.windowHandle(), "Zone");
    taste(seite, Qt::Key_Return);
    EXPECT_EQ(name(kAnzahl), "Zone");
    EXPECT_TRUE(listen().auswahleintraege(1).last().vordefiniert());
    EXPECT_FALSE(listen().auswahleintraege(1).last().initialeBearbeitung());
    EXPECT_EQ(t->rowCount(), kAnzahl + 2);

    klickAufZeile(t, 2500);
    EXPECT_EQ(t->currentRow(), 2500);
    ASSERT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(listen().auswahleintraege(1).size(), kAnzahl);
    EXPECT_EQ(name(2500), "Eintrag 2501");
    EXPECT_EQ(name(2499), "Eintrag 2499");
    EXPECT_EQ(t->rowCount(), kAnzahl + 1);
    EXPECT_EQ(gezeigt(t, 2500), "Eintrag 2501");
}

// Text typed into an entry whose edit has not ended yet is kept: when the page is left
// (another page shown) and when the program quits (write-back with the editor open).
TEST_F(LangeAuswahlliste, OffeneEingabeUeberlebtVerlassenUndBeenden) {
    for (const bool beenden : {false, true}) {
        SCOPED_TRACE(beenden ? "beenden" : "verlassen");
        Seite seite;
        aktivZeigen(seite);
        seite.aktualisieren();
        Zeilenlistenansicht* t = seite.eintraege();
        const int zeile = beenden ? 2300 : 2200;
        klickAufZeile(t, zeile);
        taste(seite, Qt::Key_F2);
        // Scrolled away meanwhile: the open editor stays.
        t->scrollToTop();
        taste(seite, Qt::Key_End);
        Tastatur::tippen(seite.windowHandle(), beenden ? "B" : "V");
        if (beenden)
            seite.uebernehmen();
        else
            seite.hide();
        EXPECT_EQ(name(zeile), beenden ? "Eintrag 2300B" : "Eintrag 2200V");
    }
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
