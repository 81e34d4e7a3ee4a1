#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>

#include "AdressbuchTestHilfe.h"
#include "addressbook/AdressbuchauswahlController.h"
#include "addressbook/AdressbuchauswahlInternController.h"
#include "addressbook/Adressbucheingabe.h"
#include "support/Tastatur.h"

namespace {

class AdressbuchInternTest : public AdressbuchFensterTest {
  protected:
    void SetUp() override {
        AdressbuchFensterTest::SetUp();
        auto& e = m->adressbuch()->eintraege();
        e.append(eintrag(QStringLiteral("Zeller"), QStringLiteral("Kunden")));
        e.append(eintrag(QStringLiteral("Müller"), QStringLiteral("Kunden")));
        e.append(eintrag(QStringLiteral("Adam")));
        e.append(eintrag(QStringLiteral("Berger"), QStringLiteral("Lieferanten")));
        e.at(1)->setOrt(QStringLiteral("Hamburg"));
    }

    static Textlistenansicht* liste(QWidget& f, const char* name) {
        return f.findChild<Textlistenansicht*>(name);
    }
    static QLineEdit* feld(AdressbuchauswahlInternController& f, const char* name) {
        return qobject_cast<QLineEdit*>(f.eingabe()->feld(QString::fromLatin1(name)));
    }
    static void klick(QWidget& f, const char* name) {
        auto* k = f.findChild<QPushButton*>(name);
        ASSERT_TRUE(k) << name;
        QTest::mouseClick(k, Qt::LeftButton);
    }
    QStringList buchnamen() const {
        QStringList n;
        for (const auto& e : m->adressbuch()->eintraege()) n.append(e->nachname());
        return n;
    }
};

TEST_F(AdressbuchInternTest, ListeOeffnenGruppeWaehlenUndBearbeiten) {
    AdressbuchauswahlInternController f;
    f.open();
    EXPECT_EQ(zeilen(liste(f, "gruppen")),
              (QStringList{QStringLiteral("Alle Einträge"), QStringLiteral("Kunden"),
                           QStringLiteral("Lieferanten")}));
    // No group chosen yet: every entry, sorted by display name.
    EXPECT_TRUE(liste(f, "gruppen")->ausgewaehlteZeile() < 0);
    EXPECT_EQ(zeilen(liste(f, "personen")),
              (QStringList{QStringLiteral("Adam"), QStringLiteral("Berger"),
                           QStringLiteral("Müller"), QStringLiteral("Zeller")}));
    EXPECT_FALSE(f.personAuswahl());
    EXPECT_FALSE(f.findChild<QPushButton*>("aufnehmen")->isVisible());
    EXPECT_FALSE(f.findChild<QPushButton*>("verknuepftMit")->isVisible());

    liste(f, "gruppen")->setCurrentRow(1);
    EXPECT_EQ(zeilen(liste(f, "personen")),
              (QStringList{QStringLiteral("Müller"), QStringLiteral("Zeller")}));
    liste(f, "personen")->setCurrentRow(0);
    ASSERT_TRUE(f.personAuswahl());
    EXPECT_EQ(feld(f, "eingabeOrt")->text(), QStringLiteral("Hamburg"));
    feld(f, "eingabeOrt")->setText(QStringLiteral("Kiel"));

    // Cancel asks; confirmed, the configuration's book stays as it was.
    AdressbuchauswahlInternController* fz = &f;
    klick(*fz, "aktionAbbrechen");
    ASSERT_EQ(nachrichten(), QStringList{QStringLiteral(
                                 "Verwerfen der Änderungen | Sollen die Änderungen im Adressbuch "
                                 "verworfen werden?")});
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.personAuswahl());
    EXPECT_EQ(m->adressbuch()->eintraege().at(1)->ort(), QStringLiteral("Hamburg"));
}

TEST_F(AdressbuchInternTest, OKSchreibtInDasselbeBuchObjekt) {
    // A linked configuration shares the book object.
    auto verknuepft = Applikationskonfiguration::init();
    verknuepft->datenmodell()->setAdressbuch(m->adressbuch());
    const Adressbuch* buch = m->adressbuch().get();

    AdressbuchauswahlInternController f;
    f.open();
    liste(f, "gruppen")->setCurrentRow(0);
    liste(f, "personen")->setCurrentRow(0);  // Adam
    feld(f, "eingabeVorname")->setText(QStringLiteral("Eva"));
    liste(f, "personen")->clearSelection();  // takes the form over, shows none
    EXPECT_FALSE(f.personAuswahl());
    EXPECT_EQ(f.adressbuch().eintraege().at(2)->vorname(), QStringLiteral("Eva"));
    EXPECT_TRUE(f.istGeaendert());
    klick(f, "aktionUebernehmen");
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_FALSE(f.personAuswahl());         // OK without a shown entry gives none ...
    EXPECT_EQ(m->adressbuch().get(), buch);  // ... and still writes the copy back
    EXPECT_EQ(verknuepft->datenmodell()->adressbuch()->eintraege().at(2)->vorname(),
              QStringLiteral("Eva"));

    // The next window shows the edit.
    AdressbuchauswahlInternController g;
    g.open();
    liste(g, "gruppen")->setCurrentRow(0);
    const qsizetype zeile = zeilen(liste(g, "personen")).indexOf(QStringLiteral("Eva Adam"));
    ASSERT_GE(zeile, 0);
    liste(g, "personen")->setCurrentRow(int(zeile));
    EXPECT_EQ(feld(g, "eingabeVorname")->text(), QStringLiteral("Eva"));
    klick(g, "aktionAbbrechen");
    EXPECT_TRUE(alarme.isEmpty());  // nothing changed: no question
}

TEST_F(AdressbuchInternTest, NeuerEintragInGruppeUndWiederLoeschen) {
    AdressbuchauswahlInternController f;
    f.open();
    liste(f, "gruppen")->setCurrentRow(2);  // Lieferanten
    klick(f, "neuanlage");
    ASSERT_TRUE(f.personAuswahl());
    EXPECT_EQ(f.personAuswahl()->gruppe(), QStringLiteral("Lieferanten"));
    EXPECT_EQ(zeilen(liste(f, "personen")).size(), 2);
    EXPECT_EQ(liste(f, "personen")->currentRow(), 1);  // listed last, selected
    EXPECT_EQ(f.eingabe()->gruppe()->currentText(), QStringLiteral("Lieferanten"));
    EXPECT_TRUE(feld(f, "eingabeNummer")->hasFocus() || !f.isActiveWindow());
    EXPECT_TRUE(f.istGeaendert());

    // Deleting it again: the copy equals the book, Cancel closes without asking.
    antworten = {0};
    klick(f, "aktionPersonLoeschen");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht,
              QStringLiteral("Löschung des Eintrags 'Eintrag ohne Namen'"));
    EXPECT_EQ(alarme.first().text,
              QStringLiteral("Soll der ausgewählte Adressbucheintrag entfernt werden?"));
    EXPECT_FALSE(f.personAuswahl());
    EXPECT_FALSE(f.istGeaendert());
    klick(f, "aktionAbbrechen");
    EXPECT_EQ(alarme.size(), 1);
    EXPECT_FALSE(f.isVisible());

    // Under "Alle Einträge" a new entry has the empty group.
    AdressbuchauswahlInternController g;
    g.open();
    liste(g, "gruppen")->setCurrentRow(0);
    klick(g, "neuanlage");
    EXPECT_EQ(g.personAuswahl()->gruppe(), QString());
}

TEST_F(AdressbuchInternTest, NeueGruppeImFormularUndGruppenLoeschen) {
    AdressbuchauswahlInternController f;
    f.open();
    liste(f, "gruppen")->setCurrentRow(0);
    liste(f, "personen")->setCurrentRow(0);  // Adam
    f.eingabe()->gruppe()->setEditText(QStringLiteral("Aaa Neu"));
    f.eingabenUebernehmen();
    // Appended at the end, not sorted in; the group row stays selected.
    EXPECT_EQ(f.gruppenGesamt().last(), QStringLiteral("Aaa Neu"));
    EXPECT_EQ(zeilen(liste(f, "gruppen")).last(), QStringLiteral("Aaa Neu"));
    EXPECT_EQ(liste(f, "gruppen")->currentRow(), 0);

    // Deleting "Kunden" deletes its entries and its name.
    liste(f, "gruppen")->setCurrentRow(1);
    antworten = {0};
    klick(f, "aktionGruppeLoeschen");
    EXPECT_EQ(alarme.last().nachricht, QStringLiteral("Löschung der Gruppe 'Kunden'"));
    EXPECT_EQ(alarme.last().text, QStringLiteral("Soll die ausgewählte Gruppe entfernt werden?"));
    EXPECT_FALSE(f.gruppenGesamt().contains(QStringLiteral("Kunden")));
    EXPECT_EQ(f.adressbuch().eintraege().size(), 2);

    // Deleting "Alle Einträge" deletes every entry and keeps the names.
    liste(f, "gruppen")->setCurrentRow(0);
    antworten = {0};
    klick(f, "aktionGruppeLoeschen");
    EXPECT_EQ(alarme.last().nachricht, QStringLiteral("Löschung der Gruppe ''"));
    EXPECT_TRUE(f.adressbuch().eintraege().isEmpty());
    EXPECT_TRUE(f.gruppenGesamt().contains(QStringLiteral("Lieferanten")));
    EXPECT_EQ(liste(f, "personen")->count(), 0);

    // Declining leaves everything; the book is untouched until OK.
    EXPECT_EQ(m->adressbuch()->eintraege().size(), 4);
}

TEST_F(AdressbuchInternTest, SucheUndGruppeLoeschenWaehrendDerSuche) {
    AdressbuchauswahlInternController f;
    f.open();
    Tastatur::tippen(f.findChild<QLineEdit*>("suche"), QStringLiteral("MÜLLER hamburg"));
    ASSERT_TRUE(f.sucheAktiv());
    EXPECT_EQ(zeilen(liste(f, "gruppen")),
              (QStringList{QStringLiteral("Alle Einträge"), QStringLiteral("Kunden")}));
    EXPECT_EQ(liste(f, "gruppen")->currentRow(), 0);
    EXPECT_EQ(zeilen(liste(f, "personen")), QStringList{QStringLiteral("Müller")});

    // Deleting Kunden during the search deletes only its hit.
    liste(f, "gruppen")->setCurrentRow(1);
    antworten = {0};
    klick(f, "aktionGruppeLoeschen");
    EXPECT_EQ(f.adressbuch().eintraege().size(), 3);
    f.findChild<QLineEdit*>("suche")->clear();
    EXPECT_FALSE(f.sucheAktiv());
    EXPECT_EQ(
        zeilen(liste(f, "personen")),
        (QStringList{QStringLiteral("Adam"), QStringLiteral("Berger"), QStringLiteral("Zeller")}));
}

TEST_F(AdressbuchInternTest, SucheOhneTrefferLeertBeideListen) {
    AdressbuchauswahlInternController f;
    f.open();
    liste(f, "gruppen")->setCurrentRow(1);  // Kunden
    liste(f, "personen")->setCurrentRow(0);
    ASSERT_EQ(zeilen(liste(f, "personen")).size(), 2);
    feld(f, "eingabeOrt")->setText(QStringLiteral("Bremen"));

    Tastatur::tippen(f.findChild<QLineEdit*>("suche"), QStringLiteral("xyz"));
    ASSERT_TRUE(f.sucheAktiv());
    EXPECT_TRUE(zeilen(liste(f, "gruppen")).isEmpty());
    // No entry of the former group stays listed, and the form shows none; its edit was taken
    // over first.
    EXPECT_TRUE(zeilen(liste(f, "personen")).isEmpty());
    EXPECT_FALSE(f.personAuswahl());
    EXPECT_EQ(f.adressbuch().eintraege().at(1)->ort(), QStringLiteral("Bremen"));
}

TEST_F(AdressbuchInternTest, EintragAusKontakten) {
    AdressbuchauswahlInternController f;
    f.open();
    liste(f, "gruppen")->setCurrentRow(2);  // Lieferanten
    QPoint ursprung;
    imModalenFenster<AdressbuchauswahlController>([&](AdressbuchauswahlController* p) {
        ursprung = p->frameGeometry().topLeft();
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Aus Kontakten …"));
        p->findChild<Textlistenansicht*>("personen")->setCurrentRow(0);
        p->aktionUebernehmen();
    });
    f.aktionEintragAusKontakten();
    ASSERT_TRUE(f.personAuswahl());
    EXPECT_EQ(f.personAuswahl()->nachname(), QStringLiteral("Berg"));
    EXPECT_EQ(f.personAuswahl()->gruppe(), QStringLiteral("Lieferanten"));
    EXPECT_EQ(zeilen(liste(f, "personen")).size(), 2);
    EXPECT_EQ(liste(f, "personen")->currentRow(), 1);
    EXPECT_EQ(ursprung, f.frameGeometry().topLeft() + QPoint(50, 50));

    // Picking nothing changes nothing.
    imModalenFenster<AdressbuchauswahlController>(
        [](AdressbuchauswahlController* p) { p->aktionAbbrechen(); });
    f.aktionEintragAusKontakten();
    EXPECT_EQ(f.adressbuch().eintraege().size(), 5);
}

TEST_F(AdressbuchInternTest, EinzelnerEintrag) {
    auto gegeben = eintrag(QStringLiteral("Zeller"), QStringLiteral("Kunden"));
    gegeben->setFahrzeitStundensatz(12.3456789);
    {
        AdressbuchauswahlInternController f(gegeben, true);
        f.open();
        EXPECT_FALSE(f.findChild<QSplitter*>("splitView")->isVisible());
        EXPECT_FALSE(f.findChild<QPushButton*>("neuanlage")->isVisible());
        EXPECT_TRUE(f.findChild<QPushButton*>("aufnehmen")->isVisible());
        EXPECT_TRUE(f.eingabe()->isVisible());
        EXPECT_EQ(feld(f, "eingabeFahrzeitStundensatz")->text(), QStringLiteral("12,3457"));
        feld(f, "eingabeOrt")->setText(QStringLiteral("Ulm"));

        // Adding to the book: a copy goes in at once, the button is done.
        antworten = {0};
        klick(f, "aufnehmen");
        EXPECT_EQ(alarme.last().nachricht, QStringLiteral("Adressbucheintrag anlegen"));
        EXPECT_EQ(alarme.last().knoepfe,
                  (QStringList{QStringLiteral("Ja"), QStringLiteral("Abbruch")}));
        EXPECT_EQ(m->adressbuch()->eintraege().size(), 5);
        EXPECT_EQ(m->adressbuch()->eintraege().last()->ort(), QStringLiteral("Ulm"));
        EXPECT_FALSE(f.findChild<QPushButton*>("aufnehmen")->isEnabled());

        klick(f, "aktionUebernehmen");
        ASSERT_TRUE(f.personAuswahl());
        EXPECT_EQ(f.personAuswahl()->ort(), QStringLiteral("Ulm"));
        // Viewing does not round: the rate is still exact.
        EXPECT_DOUBLE_EQ(f.personAuswahl()->fahrzeitStundensatz(), 12.3456789);
        EXPECT_EQ(gegeben->ort(), QString());
    }
    {
        // Cancel after an edit asks with the single-entry text; cancel keeps the addition.
        AdressbuchauswahlInternController f(gegeben, false);
        f.open();
        EXPECT_FALSE(f.findChild<QPushButton*>("aufnehmen")->isVisible());
        feld(f, "eingabeOrt")->setText(QStringLiteral("Ulm"));
        alarme.clear();
        antworten = {1};  // "Abbruch": the window stays
        klick(f, "aktionAbbrechen");
        EXPECT_EQ(nachrichten(), QStringList{QStringLiteral(
                                     "Verwerfen der Änderungen | Sollen die Eingaben verworfen "
                                     "werden?")});
        EXPECT_TRUE(f.isVisible());
        QTest::keyClick(&f, Qt::Key_Escape);  // Escape is Cancel, confirmed
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.personAuswahl());
        EXPECT_EQ(m->adressbuch()->eintraege().size(), 5);
    }
    {
        // Discarding the inputs, then OK gives an empty entry.
        AdressbuchauswahlInternController f(gegeben, false);
        f.open();
        antworten = {0};
        klick(f, "aktionLoeschen");
        klick(f, "aktionUebernehmen");
        ASSERT_TRUE(f.personAuswahl());
        EXPECT_TRUE(f.personAuswahl()->isEqual(Adressbucheintrag()));
    }
}

TEST_F(AdressbuchInternTest, EinzelnerEintragZeigtSeineKnoepfeGanz) {
    // In the window's first frame (400 wide) every button shows its whole title.
    AdressbuchauswahlInternController f(eintrag(QStringLiteral("Meier")), true);
    f.open();
    QApplication::processEvents();
    ASSERT_EQ(f.width(), 400);
    int sichtbar = 0;
    for (auto* k : f.findChildren<QPushButton*>()) {
        if (!k->isVisible()) continue;
        ++sichtbar;
        EXPECT_GE(k->width(), k->sizeHint().width()) << k->objectName().toStdString();
    }
    EXPECT_EQ(sichtbar, 4);
    f.aktionAbbrechen();
}

TEST_F(AdressbuchInternTest, FormularLeerUndAufbau) {
    AdressbuchauswahlInternController f;
    f.open();
    f.aktualisierungPersonenauswahl(nullptr);
    for (const char* name :
         {"eingabeRabatt", "eingabeZahlungszielSkonto", "eingabeZahlungszielTageMitSkonto",
          "eingabeZahlungszielTageOhneSkonto", "eingabeKmPauschale",
          "eingabeArbeitszeitStundensatz", "eingabeFahrzeitStundensatz"})
        EXPECT_EQ(feld(f, name)->text(), QStringLiteral("0")) << name;
    EXPECT_TRUE(qobject_cast<QCheckBox*>(f.eingabe()->feld(QStringLiteral("eingabeSteuerAktiv")))
                    ->isChecked());
    EXPECT_EQ(feld(f, "eingabeOrt")->text(), QString());
    EXPECT_EQ(f.eingabe()->gruppe()->count(), 3);
    f.eingabenUebernehmen();  // no entry shown: nothing happens
    EXPECT_FALSE(f.istGeaendert());

    // The form: 1113 high, captions from the headings, controls at their rows.
    EXPECT_EQ(f.eingabe()->minimumHeight(), 1113);
    auto* label = f.eingabe()->findChild<QLabel*>("eingabeFahrzeitStundensatzBeschriftung");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Fahrzeit Stunden-/AE-Satz"));
    EXPECT_EQ(f.eingabe()->findChild<QLabel*>("eingabeKmPauschaleBeschriftung")->text(),
              QStringLiteral("Km-Pauschale"));
    EXPECT_EQ(f.eingabe()->findChild<QLabel*>("eingabeKmBeschriftung")->text(),
              QStringLiteral("Anfahrt Km"));
    EXPECT_EQ(feld(f, "eingabeNummer")->geometry().top(), 0);
    EXPECT_EQ(f.eingabe()->feld(QStringLiteral("eingabeZusatz5"))->geometry().bottom() + 1, 1113);
    EXPECT_GE(feld(f, "eingabeNummer")->x(), 105);
    // Every caption shows whole, left of its control ("Zahlungsziel/Tage mit Skonto" at 9 pt
    // is wider than the form's 100 points).
    for (const Adressbuchformular::Zeile& z : f.eingabe()->zeilen()) {
        auto* b = f.eingabe()->findChild<QLabel*>(z.feld + "Beschriftung");
        ASSERT_TRUE(b) << z.feld.toStdString();
        EXPECT_GE(b->width(), b->sizeHint().width()) << z.beschriftung.toStdString();
        EXPECT_LE(b->geometry().right(), feld(f, "eingabeNummer")->x()) << z.feld.toStdString();
    }
}

TEST_F(AdressbuchInternTest, VerknuepftMitZeigtDieGruppe) {
    auto zweite = Applikationskonfiguration::init();
    zweite->setName(QStringLiteral("Zweite"));
    auto& gruppe = Datenmodell::datenmodell().anbindungenAdressbuchIntern();
    gruppe = {k, zweite};
    AdressbuchauswahlInternController f;
    f.open();
    auto* knopf = f.findChild<QPushButton*>("verknuepftMit");
    EXPECT_TRUE(knopf->isVisible());
    f.aktionVerknuepftMit();
    auto* text = QApplication::activePopupWidget()
                     ? QApplication::activePopupWidget()->findChild<QPlainTextEdit*>("infoPopover")
                     : nullptr;
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->toPlainText().endsWith(QStringLiteral("Dies sind:\n\nAdressen\nZweite\n")));
    QApplication::activePopupWidget()->close();
    gruppe.clear();
}

// Tab from the entry's number goes on to its group, in the list window as in the window of
// one entry: the form's scroll area is no Tab stop between them, where the group typed next
// was lost.
TEST_F(AdressbuchInternTest, TabVonDerNummerInDieGruppe) {
    for (const bool einzeln : {false, true}) {
        SCOPED_TRACE(einzeln ? "ein Eintrag" : "Liste");
        std::unique_ptr<AdressbuchauswahlInternController> f =
            einzeln ? std::make_unique<AdressbuchauswahlInternController>(
                          eintrag(QStringLiteral("Zeller")), false)
                    : std::make_unique<AdressbuchauswahlInternController>();
        f->open();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        if (!einzeln) liste(*f, "personen")->setCurrentRow(0);
        feld(*f, "eingabeNummer")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Tastatur::tippen(QApplication::focusWidget(), QStringLiteral("Lieferanten"));
        auto* gruppe =
            qobject_cast<QComboBox*>(f->eingabe()->feld(QStringLiteral("eingabeGruppe")));
        ASSERT_TRUE(gruppe);
        EXPECT_EQ(QApplication::focusWidget(), gruppe);
        EXPECT_EQ(gruppe->currentText(), QStringLiteral("Lieferanten"));
    }
}

}  // namespace

namespace {

// A book of 3,000 entries in 300 groups: keys and clicks walk groups and entries, the form's
// edit survives a search that refills both lists, Delete asks and removes, a new entry is
// listed last and selected, and OK writes the edits while the entries never shown stay the
// book's own objects.
class AdressbuchInternGrossTest : public AdressbuchFensterTest {
  protected:
    void SetUp() override {
        AdressbuchFensterTest::SetUp();
        auto& e = m->adressbuch()->eintraege();
        for (int i = 0; i < 3000; ++i) {
            auto eintrag = AdressbuchFensterTest::eintrag(
                QStringLiteral("Kunde %1").arg(i, 4, 10, QChar('0')),
                QStringLiteral("Gruppe %1").arg(i % 300, 3, 10, QChar('0')));
            eintrag->setOrt(i % 2 ? QStringLiteral("Hamburg") : QStringLiteral("Łódź"));
            e.append(eintrag);
        }
    }
};

TEST_F(AdressbuchInternGrossTest, TastaturSucheLoeschenUndOK) {
    const Adressbuch::Eintraege vorher = m->adressbuch()->eintraege();
    AdressbuchauswahlInternController f;
    const auto [gruppen, personen] = zeigen(f, QSize(1000, 650));
    ASSERT_TRUE(gruppen && personen);
    EXPECT_EQ(gruppen->count(), 301);
    EXPECT_EQ(personen->count(), 3000);
    EXPECT_EQ(personen->text(0), QStringLiteral("Kunde 0000"));
    EXPECT_EQ(personen->text(2999), QStringLiteral("Kunde 2999"));

    // The keys: into the group list (its first row current), down to the first group, Tab to
    // its entries.
    gruppen->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(gruppen->currentRow(), 0);
    QTest::keyClick(gruppen, Qt::Key_Down);
    ASSERT_EQ(gruppen->ausgewaehlteZeile(), 1);
    EXPECT_EQ(gruppen->text(1), QStringLiteral("Gruppe 000"));
    ASSERT_EQ(personen->count(), 10);
    EXPECT_EQ(personen->text(1), QStringLiteral("Kunde 0300"));
    QTest::keyClick(gruppen, Qt::Key_Tab);
    ASSERT_TRUE(personen->hasFocus());
    QTest::keyClick(personen, Qt::Key_Down);
    ASSERT_EQ(personen->ausgewaehlteZeile(), 1);
    ASSERT_TRUE(f.personAuswahl());
    EXPECT_EQ(f.personAuswahl()->nachname(), QStringLiteral("Kunde 0300"));
    EXPECT_EQ(f.eingabe()->gruppe()->count(), 301);
    EXPECT_EQ(f.eingabe()->gruppe()->currentText(), QStringLiteral("Gruppe 000"));

    // An edit in the form, then a search typed as a keyboard does.
    auto* ort = qobject_cast<QLineEdit*>(f.eingabe()->feld(QStringLiteral("eingabeOrt")));
    QTest::mouseClick(ort, Qt::LeftButton);
    ort->selectAll();
    Tastatur::tippen(ort, QStringLiteral("Kiel"));
    Tastatur::tippen(f.findChild<QLineEdit*>("suche"), QStringLiteral("Kiel"));
    EXPECT_TRUE(f.sucheAktiv());
    EXPECT_EQ(zeilen(gruppen),
              (QStringList{QStringLiteral("Alle Einträge"), QStringLiteral("Gruppe 000")}));
    EXPECT_EQ(gruppen->ausgewaehlteZeile(), 0);
    EXPECT_EQ(zeilen(personen), QStringList{QStringLiteral("Kunde 0300")});
    EXPECT_EQ(personen->ausgewaehlteZeile(), -1);
    // The search is over every entry, ignoring case and beyond German letters.
    auto* suche = f.findChild<QLineEdit*>("suche");
    suche->clear();
    Tastatur::tippen(suche, QStringLiteral("ŁÓDŹ"));
    // Every even entry but the one now in Kiel, in the even groups.
    EXPECT_EQ(personen->count(), 1499);
    EXPECT_EQ(gruppen->count(), 151);
    suche->clear();
    EXPECT_FALSE(f.sucheAktiv());
    EXPECT_EQ(personen->count(), 3000);

    // Delete on the entry list asks, and removes the selected entry.
    personen->setFocus(Qt::TabFocusReason);
    personen->setCurrentRow(2999);
    EXPECT_EQ(f.personAuswahl()->nachname(), QStringLiteral("Kunde 2999"));
    EXPECT_EQ(f.eingabe()->gruppe()->count(), 301);
    EXPECT_EQ(f.eingabe()->gruppe()->currentText(), QStringLiteral("Gruppe 299"));
    antworten = {0};
    QTest::keyClick(personen, Qt::Key_Delete);
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, QStringLiteral("Löschung des Eintrags 'Kunde 2999'"));
    EXPECT_EQ(personen->count(), 2999);

    // A new entry: listed last and selected, the name typed in the form on its row.
    QTest::mouseClick(f.findChild<QPushButton*>("neuanlage"), Qt::LeftButton);
    EXPECT_EQ(personen->count(), 3000);
    EXPECT_EQ(personen->currentRow(), 2999);
    QWidget* nachname = f.eingabe()->feld(QStringLiteral("eingabeNachname"));
    QTest::mouseClick(nachname, Qt::LeftButton);
    Tastatur::tippen(nachname, QStringLiteral("Neumann"));
    personen->setCurrentRow(0);
    EXPECT_EQ(personen->text(2999), QStringLiteral("Neumann"));

    QTest::mouseClick(f.findChild<QPushButton*>("aktionUebernehmen"), Qt::LeftButton);
    const auto& nachher = m->adressbuch()->eintraege();
    ASSERT_EQ(nachher.size(), 3000);
    EXPECT_EQ(nachher.at(300)->ort(), QStringLiteral("Kiel"));
    EXPECT_NE(nachher.at(300), vorher.at(300));  // the window's copy
    EXPECT_EQ(vorher.at(300)->ort(), QStringLiteral("Łódź"));
    EXPECT_EQ(nachher.at(1), vorher.at(1));  // never shown: the same object
    EXPECT_EQ(nachher.last()->nachname(), QStringLiteral("Neumann"));
    EXPECT_EQ(nachher.at(2998), vorher.at(2998));
}

}  // namespace
