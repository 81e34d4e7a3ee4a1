#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "editor/AuswahleintragView.h"
#include "support/Tastatur.h"

namespace {

Auswahleintrag eintrag(const QString& text, bool ausgewaehlt = false) {
    Auswahleintrag e;
    e.setBezeichnung(text);
    e.setAusgewaehlt(ausgewaehlt);
    return e;
}

// A table with one column of cells, as the owners build it: entries, then the add row.
struct Tabelle {
    explicit Tabelle(QList<Auswahleintrag>& liste) : liste(liste) {
        tabelle.setColumnCount(1);
        tabelle.resize(300, 200);
        tabelle.show();
        tabelle.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&tabelle));
    }
    AuswahleintragView* zelle(int zeile) {
        return static_cast<AuswahleintragView*>(tabelle.cellWidget(zeile, 0));
    }
    // Places a cell into a row: an entry cell, or the add row when zeile is the list's size.
    void setzen(AuswahleintragView* zelle, int zeile) {
        if (zeile < liste.size()) {
            zelle->setAuswahleintrag(&liste, zeile);
        } else {
            zelle->setAuswahleintrag(nullptr, -1);
            QObject::connect(zelle->auswahl(), &QToolButton::clicked,
                             [this] { liste.append(Auswahleintrag()); });
            zelle->textField()->clear();
            zelle->textField()->setReadOnly(true);
        }
        tabelle.setCellWidget(zeile, 0, zelle);
    }
    void laden() {
        tabelle.setRowCount(static_cast<int>(liste.size()) + 1);
        for (int z = 0; z <= liste.size(); ++z) setzen(new AuswahleintragView, z);
    }
    QList<Auswahleintrag>& liste;
    QTableWidget tabelle;
};

}  // namespace

TEST(AuswahleintragView, PlatzierteZelleZeigtUndSchreibtIhrenEintrag) {
    QList<Auswahleintrag> liste{eintrag("Rohbau", true), eintrag("Innenausbau")};
    Tabelle t(liste);
    t.laden();
    EXPECT_EQ(t.zelle(0)->textField()->text(), QStringLiteral("Rohbau"));
    EXPECT_EQ(t.zelle(1)->textField()->text(), QStringLiteral("Innenausbau"));
    EXPECT_FALSE(t.zelle(1)->textField()->isReadOnly());

    // Ticking twice brings the first flag back.
    t.zelle(0)->auswahl()->click();
    EXPECT_FALSE(liste[0].ausgewaehlt());
    t.zelle(0)->auswahl()->click();
    EXPECT_TRUE(liste[0].ausgewaehlt());

    // The add row keeps the owner's action.
    t.zelle(2)->auswahl()->click();
    EXPECT_EQ(liste.size(), 3);
    EXPECT_TRUE(t.zelle(2)->textField()->isReadOnly());
}

TEST(AuswahleintragView, BearbeitungsendeSchreibtTextUndLoeschtInitialeBearbeitung) {
    QList<Auswahleintrag> liste{eintrag("Rohbau"), eintrag("Dach")};
    liste[1].setInitialeBearbeitung(true);
    Tabelle t(liste);
    t.laden();
    QLineEdit* feld = t.zelle(1)->textField();

    // Leaving the field unchanged still ends the edit once.
    feld->setFocus();
    t.zelle(0)->textField()->setFocus();
    EXPECT_FALSE(liste[1].initialeBearbeitung());
    EXPECT_EQ(liste[1].bezeichnung(), QStringLiteral("Dach"));

    // An emptied field stores the empty text.
    feld->setFocus();
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_Delete);
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_EQ(liste[1].bezeichnung(), QString());
    EXPECT_EQ(liste[0].bezeichnung(), QStringLiteral("Rohbau"));
}

TEST(AuswahleintragView, TextGehtAnDenBearbeitetenEintragAuchNachNeuemEintrag) {
    QList<Auswahleintrag> liste{eintrag("Rohbau"), eintrag("Dach")};
    Tabelle t(liste);
    t.laden();
    AuswahleintragView* zelle = t.zelle(0);
    QLineEdit* feld = zelle->textField();
    feld->setFocus();
    feld->selectAll();
    Tastatur::tippen(feld, QStringLiteral("Keller"));
    // The cell is given another entry while the edit is still going on.
    zelle->setAuswahleintrag(&liste, 1);
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_EQ(liste[0].bezeichnung(), QStringLiteral("Keller"));
    EXPECT_EQ(liste[1].bezeichnung(), QStringLiteral("Dach"));
}

TEST(AuswahleintragView, OhneEintragBleibtDieZelleWieDerBesitzerSieEinrichtete) {
    QWidget zeile;
    AuswahleintragView zelle;
    zelle.textField()->setText(QStringLiteral("Konfiguration A"));
    int geklickt = 0;
    QObject::connect(zelle.auswahl(), &QToolButton::clicked, [&] { geklickt++; });
    zelle.aktualisieren();
    zelle.setParent(&zeile);
    zelle.auswahl()->click();
    EXPECT_EQ(zelle.textField()->text(), QStringLiteral("Konfiguration A"));
    EXPECT_EQ(geklickt, 1);
    EXPECT_EQ(zelle.auswahleintrag(), nullptr);
}

TEST(AuswahleintragView, WiederverwendeteZelleWirdNeuGebunden) {
    QList<Auswahleintrag> liste{eintrag("Rohbau")};
    Tabelle t(liste);
    t.tabelle.setRowCount(2);
    // The add-row cell becomes an entry cell: own tick action, editable text.
    auto* zelle = new AuswahleintragView;
    t.setzen(zelle, 1);
    t.tabelle.removeCellWidget(1, 0);
    zelle = new AuswahleintragView;
    t.setzen(zelle, 1);
    QWidget ablage;
    zelle->setParent(&ablage);
    zelle->setAuswahleintrag(&liste, 0);
    t.tabelle.setCellWidget(0, 0, zelle);
    EXPECT_FALSE(zelle->textField()->isReadOnly());
    EXPECT_EQ(zelle->textField()->text(), QStringLiteral("Rohbau"));
    zelle->auswahl()->click();
    EXPECT_TRUE(liste[0].ausgewaehlt());
    EXPECT_EQ(liste.size(), 1) << "the add action was dropped";

    // An index that has left the list is no entry: nothing is written.
    liste.clear();
    zelle->auswahl()->click();
    zelle->aktualisieren();
    EXPECT_EQ(zelle->auswahleintrag(), nullptr);
}
