#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTextEdit>

#include "EinstellungsseitenTestHilfe.h"
#include "model/DatenmodellZusatzfelder.h"
#include "platform/widgets/Popover.h"
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"
#include "settings/SenkrechteBeschriftung.h"
#include "support/Tastatur.h"
#include "views/Segmentschalter.h"

namespace {

using Seite = KonfigurationAktiveElementeZusatzfelderController;

class Zusatzfelder : public EinstellungsseitenTest {
  protected:
    DatenmodellZusatzfelder& felder() { return *m->zusatzfelder(); }
    static QStringList gezeigt(const Seite& seite) {
        auto* t = kind<QTableWidget>(seite, "auswahlliste");
        QStringList texte;
        for (int r = 0; r + 1 < t->rowCount(); ++r)
            texte.append(qobject_cast<QLineEdit*>(t->cellWidget(r, 0))->text());
        return texte;
    }
    static QLineEdit* zeile(const Seite& seite, int r) {
        return qobject_cast<QLineEdit*>(
            kind<QTableWidget>(seite, "auswahlliste")->cellWidget(r, 0));
    }
    static void feldWaehlen(const Seite& seite, int k) {
        auto* schalter = kind<Segmentschalter>(seite, "aktuellesAuswahlelement");
        QTest::mouseClick(schalter->findChild<QWidget*>(QStringLiteral("segment%1").arg(k)),
                          Qt::LeftButton);
    }
};

TEST_F(Zusatzfelder, ListeSortiertUndSoZurueckgeschrieben) {
    felder().setAuswahlliste(1, {{"Müller"}, {"Maier", "Spalte 2", "Spalte 3"}, {"Mayer"}});
    Seite seite;
    seite.aktualisieren();
    EXPECT_EQ(gezeigt(seite), (QStringList{"Maier", "Mayer", "Müller"}));
    // Only the first column is shown and edited.
    Tastatur::tippen(zeile(seite, 0), "s");
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahlliste(1),
              (QList<QStringList>{{"Maiers", "Spalte 2", "Spalte 3"}, {"Mayer"}, {"Müller"}}));
}

TEST_F(Zusatzfelder, NeuHaengtEineLeereZeileAnDieBleibt) {
    felder().setAuswahlliste(1, {{"B"}, {"A"}});
    Seite seite;
    seite.aktualisieren();
    auto* tabelle = kind<QTableWidget>(seite, "auswahlliste");
    ASSERT_EQ(tabelle->rowCount(), 3);
    QTest::mouseClick(qobject_cast<QPushButton*>(tabelle->cellWidget(2, 0)), Qt::LeftButton);
    EXPECT_EQ(gezeigt(seite), (QStringList{"A", "B", ""}));
    EXPECT_EQ(seite.window()->focusWidget(), zeile(seite, 2));
    EXPECT_EQ(tabelle->currentRow(), 2);
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahlliste(1), (QList<QStringList>{{"A"}, {"B"}, {""}}));
}

TEST_F(Zusatzfelder, BezeichnungUeberlebtFeldwechsel) {
    Seite seite;
    seite.aktualisieren();
    feldWaehlen(seite, 2);
    EXPECT_EQ(seite.letztesAuswahlelement(), 2);
    eintippen(seite, "auswahlBezeichnung", "Kolonne", false);
    feldWaehlen(seite, 6);
    EXPECT_EQ(seite.beschriftung(2)->text(), "Kolonne");
    EXPECT_EQ(kind<QLineEdit>(seite, "auswahlBezeichnung")->text(), "");
    feldWaehlen(seite, 2);
    EXPECT_EQ(kind<QLineEdit>(seite, "auswahlBezeichnung")->text(), "Kolonne");
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahllisteBezeichnung(3), "Kolonne");
    EXPECT_EQ(felder().auswahllisteBezeichnung(7), "");
    // A new refresh starts at field 1 again.
    feldWaehlen(seite, 6);
    seite.aktualisieren();
    EXPECT_EQ(seite.letztesAuswahlelement(), 0);
    EXPECT_EQ(kind<Segmentschalter>(seite, "aktuellesAuswahlelement")->selectedSegment(), 0);
    EXPECT_EQ(kind<QLineEdit>(seite, "auswahlBezeichnung")->text(), "");
}

TEST_F(Zusatzfelder, ZeilenbearbeitungBleibtInIhremFeld) {
    felder().setAuswahlliste(1, {{"Eins"}});
    felder().setAuswahlliste(2, {{"Zwei"}});
    Seite seite;
    seite.aktualisieren();
    QLineEdit* offen = zeile(seite, 0);
    Tastatur::tippen(offen, "x");
    feldWaehlen(seite, 1);
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahlliste(1), (QList<QStringList>{{"Einsx"}}));
    EXPECT_EQ(felder().auswahlliste(2), (QList<QStringList>{{"Zwei"}}));
}

TEST_F(Zusatzfelder, BeschriftungsfarbeFolgtDemSchalter) {
    Seite seite;
    seite.aktualisieren();
    EXPECT_EQ(seite.beschriftung(0)->farbe(), QColor(Qt::darkGray));
    klicken(seite, "auswahlAktiv");
    EXPECT_EQ(seite.beschriftung(0)->farbe(), QColor(Qt::black));
    // The model changes only with the write-back.
    EXPECT_FALSE(felder().auswahllisteAktiv(1));
    seite.uebernehmen();
    EXPECT_TRUE(felder().auswahllisteAktiv(1));
}

TEST_F(Zusatzfelder, SchriftGehtSofortInsModell) {
    Seite seite;
    seite.show();
    seite.aktualisieren();
    feldWaehlen(seite, 4);
    klicken(seite, "aktionSchrifteinstellungen");
    auto* editor = seite.window()->findChild<SchrifteinstellungenController*>();
    if (!editor) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = w->findChild<SchrifteinstellungenController*>()) editor = e;
    }
    ASSERT_TRUE(editor);
    editor->findChild<QSlider*>("schriftgroesse")->setValue(14);
    editor->aktionFertig();
    EXPECT_EQ(felder().auswahllisteBezeichnungSchriftkonfiguration(5).schriftgroesse(), 14);
    EXPECT_EQ(felder().auswahllisteBezeichnungSchriftkonfiguration(1).schriftgroesse(), 8);
}

TEST_F(Zusatzfelder, DarstellungErstMitUebernahme) {
    Seite seite;
    seite.aktualisieren();
    auto* anzeige = kind<Segmentschalter>(seite, "auswahlelementanzeige");
    QTest::mouseClick(anzeige->findChild<QWidget*>("segment1"), Qt::LeftButton);
    EXPECT_EQ(felder().auswahlelementanzeige(), 0);
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahlelementanzeige(), 1);
}

TEST_F(Zusatzfelder, SchabloneninfoWoertlich) {
    const QString text = Seite::schabloneInfotext();
    EXPECT_TRUE(
        text.startsWith("Das Zusatzfeld kann mit Platzhaltern versehen werden. Ersetzt "
                        "werden folgende Platzhalter:\n\n%D - Datum\n"));
    EXPECT_TRUE(text.contains("\n%Afax - Fay\n%Amail - Mail\n"));
    EXPECT_TRUE(text.contains("\n%Ofax - Fay\n"));
    EXPECT_TRUE(text.endsWith("\n%Zsp - Spesen/Zone\n%Zp - Personalnummer\n\n"));
    EXPECT_EQ(text.count('\n'), 80);
    Seite seite;
    seite.show();
    seite.aktualisieren();
    klicken(seite, "schabloneInfo");
    QTextEdit* info = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "infoPopover" && w->isVisible())
            info = w->findChild<QTextEdit*>("infotext");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->toPlainText(), text);
    EXPECT_TRUE(kind<QPushButton>(seite, "schabloneInfo")->isChecked());
    info->window()->close();
}

TEST_F(Zusatzfelder, LoeschenNurFuerListenzeilenMitFokus) {
    felder().setAuswahlliste(1, {{"A"}, {"B"}});
    Seite seite;
    seite.aktualisieren();
    auto* tabelle = kind<QTableWidget>(seite, "auswahlliste");
    tabelle->setFocus();
    tabelle->clearSelection();
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    tabelle->selectRow(2);
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    tabelle->selectRow(0);
    EXPECT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    // With the focus in another field the Edit menu does not offer it.
    kind<QLineEdit>(seite, "auswahlBezeichnung")->setFocus();
    ASSERT_EQ(seite.window()->focusWidget(), kind<QLineEdit>(seite, "auswahlBezeichnung"));
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    tabelle->setFocus();
    ASSERT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(gezeigt(seite), QStringList{"B"});
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahlliste(1), (QList<QStringList>{{"B"}}));
}

// A click lands in the row's text field, not in the table: the Edit menu's delete still
// removes the clicked row.
TEST_F(Zusatzfelder, LoeschenDerAngeklicktenZeile) {
    felder().setAuswahlliste(1, {{"A"}, {"B"}});
    Seite seite;
    aktivZeigen(seite);
    seite.aktualisieren();
    QTest::mouseClick(zeile(seite, 0), Qt::LeftButton);
    ASSERT_EQ(seite.window()->focusWidget(), zeile(seite, 0));
    EXPECT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(gezeigt(seite), QStringList{"B"});
    // The "Neu" row's button focused: nothing to delete.
    auto* tabelle = kind<QTableWidget>(seite, "auswahlliste");
    tabelle->cellWidget(1, 0)->setFocus();
    tabelle->selectRow(1);
    EXPECT_FALSE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.uebernehmen();
    EXPECT_EQ(felder().auswahlliste(1), (QList<QStringList>{{"B"}}));
}

// Two configurations share the custom fields; each workspace keeps its page. An edit on one
// page is not overwritten by the other page when both write back on quit.
TEST_F(Zusatzfelder, VerknuepfteKonfigurationenUeberlebenDasBeenden) {
    auto k2 = neueKonfiguration(QStringLiteral("Werkstatt"));
    k2->datenmodell()->setZusatzfelder(m->zusatzfelder());
    Datenmodell::datenmodell().anbindungenZusatzfelder() = {k, k2};
    Seite erste;
    Seite zweite;
    erste.aktualisieren();
    EXPECT_TRUE(kind(erste, "verknuepftMit")->isVisibleTo(&erste));
    erste.uebernehmen();
    Datenmodell::datenmodell().setAktiveApplikation(k2);
    zweite.aktualisieren();
    eintippen(zweite, "auswahlBezeichnung", "Gewerk", false);
    zweite.uebernehmen();
    // Quit: every workspace writes back.
    Datenmodell::datenmodell().setAktiveApplikation(k);
    erste.uebernehmen();
    zweite.uebernehmen();
    EXPECT_EQ(felder().auswahllisteBezeichnung(1), "Gewerk");
    EXPECT_EQ(k2->datenmodell()->zusatzfelder()->auswahllisteBezeichnung(1), "Gewerk");
    Datenmodell::datenmodell().anbindungenZusatzfelder().clear();
}

// A long selection list: thousands of rows, of which only those in view have their fields.
// The keyboard, the selection, adding, deleting and the write-back act as on a short list.
class LangeZusatzfeldliste : public Zusatzfelder {
  protected:
    static constexpr int kAnzahl = 3000;
    void SetUp() override {
        Zusatzfelder::SetUp();
        QList<QStringList> zeilen;
        for (int i = 0; i < kAnzahl; ++i)
            zeilen.append({QStringLiteral("Zeile %1").arg(i, 4, 10, QLatin1Char('0'))});
        felder().setAuswahlliste(1, zeilen);
    }
    // The row's field, its row scrolled into view as the user scrolls to it.
    static QWidget* feld(const Seite& seite, int r) {
        auto* t = kind<QTableWidget>(seite, "auswahlliste");
        t->scrollTo(t->model()->index(r, 0));
        return t->cellWidget(r, 0);
    }
    static void taste(Seite& seite, Qt::Key t, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(seite.windowHandle(), t, m);
    }
    QString text(int r) { return felder().auswahlliste(1).at(r).value(0); }
    static QWidget* fokus() { return QApplication::focusWidget(); }
};

TEST_F(LangeZusatzfeldliste, ZeigtAlleZeilenMitFeldernNurImBild) {
    Seite& seite = gezeigteSeite<Seite>();
    auto* t = kind<QTableWidget>(seite, "auswahlliste");
    EXPECT_EQ(t->rowCount(), kAnzahl + 1);
    EXPECT_LT(seite.findChildren<QLineEdit*>("Inhalt").size(), 100);
    EXPECT_EQ(qobject_cast<QLineEdit*>(feld(seite, 0))->text(), "Zeile 0000");
    EXPECT_EQ(qobject_cast<QLineEdit*>(feld(seite, 1234))->text(), "Zeile 1234");
    t->scrollToBottom();
    EXPECT_EQ(qobject_cast<QLineEdit*>(t->cellWidget(kAnzahl - 1, 0))->text(), "Zeile 2999");
    EXPECT_EQ(qobject_cast<QPushButton*>(t->cellWidget(kAnzahl, 0))->text(), "Neu");
    EXPECT_LT(seite.findChildren<QLineEdit*>("Inhalt").size(), 100);
}

// Tab walks the rows' fields one by one, scrolling them into view and selecting their rows,
// Shift+Tab walks back; Down and Up move to the next and previous row's field. What is typed
// goes into the row reached.
TEST_F(LangeZusatzfeldliste, TastaturErreichtJedeZeile) {
    Seite& seite = gezeigteSeite<Seite>();
    auto* t = kind<QTableWidget>(seite, "auswahlliste");
    QTest::mouseClick(feld(seite, 0), Qt::LeftButton);
    ASSERT_EQ(fokus(), t->cellWidget(0, 0));
    taste(seite, Qt::Key_End);
    Tastatur::tippen(seite.windowHandle(), "a");
    for (int r = 1; r <= 60; ++r) {
        taste(seite, Qt::Key_Tab);
        ASSERT_TRUE(t->cellWidget(r, 0)) << r;
        ASSERT_EQ(fokus(), t->cellWidget(r, 0)) << r;
        EXPECT_EQ(t->currentRow(), r);
        EXPECT_TRUE(t->visualRect(t->model()->index(r, 0)).intersects(t->viewport()->rect()));
    }
    // Reached with Tab, the text is all selected: typing replaces it.
    Tastatur::tippen(seite.windowHandle(), "Sechzig");
    taste(seite, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(fokus(), t->cellWidget(59, 0));
    EXPECT_EQ(t->currentRow(), 59);
    for (int r = 60; r <= 80; ++r) {
        taste(seite, Qt::Key_Down);
        ASSERT_EQ(fokus(), t->cellWidget(r, 0)) << r;
        EXPECT_EQ(t->currentRow(), r);
    }
    taste(seite, Qt::Key_Up);
    EXPECT_EQ(fokus(), t->cellWidget(79, 0));
    taste(seite, Qt::Key_End);
    Tastatur::tippen(seite.windowHandle(), "u");
    seite.uebernehmen();
    EXPECT_EQ(text(0), "Zeile 0000a");
    EXPECT_EQ(text(60), "Sechzig");
    EXPECT_EQ(text(79), "Zeile 0079u");
    EXPECT_EQ(text(80), "Zeile 0080");
    EXPECT_LT(seite.findChildren<QLineEdit*>("Inhalt").size(), 100);
}

// "Neu" below thousands of rows and Tab past the last row start a new row that takes what is
// typed; the Edit menu's delete removes the clicked row far down the list.
TEST_F(LangeZusatzfeldliste, NeuUndLoeschenAmEnde) {
    Seite& seite = gezeigteSeite<Seite>();
    auto* t = kind<QTableWidget>(seite, "auswahlliste");
    QTest::mouseClick(feld(seite, kAnzahl), Qt::LeftButton);
    ASSERT_EQ(t->rowCount(), kAnzahl + 2);
    EXPECT_EQ(fokus(), t->cellWidget(kAnzahl, 0));
    EXPECT_EQ(t->currentRow(), kAnzahl);
    Tastatur::tippen(seite.windowHandle(), "Neu1");
    taste(seite, Qt::Key_Tab);
    ASSERT_EQ(t->rowCount(), kAnzahl + 3);
    EXPECT_EQ(fokus(), t->cellWidget(kAnzahl + 1, 0));
    Tastatur::tippen(seite.windowHandle(), "Neu2");

    QTest::mouseClick(feld(seite, 1500), Qt::LeftButton);
    EXPECT_EQ(t->currentRow(), 1500);
    ASSERT_TRUE(seite.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(t->rowCount(), kAnzahl + 2);
    EXPECT_EQ(qobject_cast<QLineEdit*>(feld(seite, 1500))->text(), "Zeile 1501");
    seite.uebernehmen();
    const QList<QStringList> liste = felder().auswahlliste(1);
    ASSERT_EQ(liste.size(), kAnzahl + 1);
    EXPECT_EQ(liste.at(1499).value(0), "Zeile 1499");
    EXPECT_EQ(liste.at(1500).value(0), "Zeile 1501");
    EXPECT_EQ(liste.at(kAnzahl - 1).value(0), "Neu1");
    EXPECT_EQ(liste.at(kAnzahl).value(0), "Neu2");
}

// What is typed into a row stays through a field switch, the page being left and the quit's
// write-back, also when the row was scrolled out of view meanwhile.
TEST_F(LangeZusatzfeldliste, EingabeUeberlebtFeldwechselUndVerlassen) {
    Seite& seite = gezeigteSeite<Seite>();
    auto* t = kind<QTableWidget>(seite, "auswahlliste");
    QTest::mouseClick(feld(seite, 2800), Qt::LeftButton);
    t->scrollToTop();
    taste(seite, Qt::Key_End);
    Tastatur::tippen(seite.windowHandle(), "X");
    feldWaehlen(seite, 3);
    EXPECT_EQ(t->rowCount(), 1);
    feldWaehlen(seite, 0);
    EXPECT_EQ(qobject_cast<QLineEdit*>(feld(seite, 2800))->text(), "Zeile 2800X");
    QTest::mouseClick(feld(seite, 2900), Qt::LeftButton);
    taste(seite, Qt::Key_End);
    Tastatur::tippen(seite.windowHandle(), "Y");
    seite.hide();
    seite.uebernehmen();
    EXPECT_EQ(text(2800), "Zeile 2800X");
    EXPECT_EQ(text(2900), "Zeile 2900Y");
}

TEST_F(Zusatzfelder, VerknuepfungsanzeigeNurInDerGruppe) {
    auto k2 = neueKonfiguration(QStringLiteral("Werkstatt"));
    auto k3 = neueKonfiguration(QStringLiteral("Lager"));
    Seite seite;
    Datenmodell::datenmodell().anbindungenZusatzfelder() = {k2, k3};
    seite.aktualisieren();
    EXPECT_FALSE(kind(seite, "verknuepftMit")->isVisibleTo(&seite));
    Datenmodell::datenmodell().anbindungenZusatzfelder() = {k};
    seite.aktualisieren();
    EXPECT_FALSE(kind(seite, "verknuepftMit")->isVisibleTo(&seite));
    Datenmodell::datenmodell().anbindungenZusatzfelder() = {k3, k};
    seite.aktualisieren();
    EXPECT_TRUE(kind(seite, "verknuepftMit")->isVisibleTo(&seite));
    Datenmodell::datenmodell().anbindungenZusatzfelder().clear();
}

}  // namespace
