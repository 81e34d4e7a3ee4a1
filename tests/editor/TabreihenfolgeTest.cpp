#include <QFrame>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "EditorTestHilfe.h"
#include "ZeiterfassungTestHilfe.h"
#include "editor/Datumauswahl.h"
#include "editor/MaterialerfassungController.h"
#include "editor/ZeiterfassungController.h"
#include "editor/ZeiterfassungErweitertController.h"
#include "editor/ZusatzfelderController.h"
#include "model/DatenmodellZusatzfelder.h"
#include "platform/widgets/Popover.h"

// Tab and Shift+Tab reach every field of the editor page and of the entry windows in order;
// a picker that a field opens on the focus's arrival never keeps the focus from moving on.

namespace {

bool inPopup(const QWidget* w) { return w && w->window()->windowType() == Qt::Popup; }

void warten() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Presses Tab (vor) or Shift+Tab from the focus until schritte fields outside a popup have
// had the focus, and answers their names in that order. A date or clock picker that opens on
// arrival is left with the same key; a list picker is closed with Escape, after which the
// focus must be back in its field.
QStringList wandern(QWidget& fenster, bool vor, int schritte) {
    QStringList besucht;
    QString zuletzt;
    for (int runde = 0; runde < 6 * schritte && besucht.size() < schritte; ++runde) {
        QWidget* fokus = QApplication::focusWidget();
        if (!fokus) {
            ADD_FAILURE() << "no focus after " << besucht.join(',').toStdString();
            break;
        }
        if (inPopup(fokus) && !qobject_cast<Popover*>(fokus->window())) {
            // A list picker: Escape gives the focus back to its field.
            QTest::keyClick(fokus, Qt::Key_Escape);
            warten();
            QWidget* feld = QApplication::focusWidget();
            EXPECT_FALSE(inPopup(feld)) << "after " << zuletzt.toStdString();
            if (feld && feld->objectName() != zuletzt && fenster.isAncestorOf(feld)) {
                zuletzt = feld->objectName();
                besucht.append(zuletzt);
            }
            continue;
        }
        QTest::keyClick(fokus, vor ? Qt::Key_Tab : Qt::Key_Backtab,
                        vor ? Qt::NoModifier : Qt::ShiftModifier);
        warten();
        QWidget* neu = QApplication::focusWidget();
        if (!neu || inPopup(neu)) {
            // The popup belongs to the field that just took the focus.
            if (auto* p = neu ? qobject_cast<Popover*>(neu->window()) : nullptr)
                neu = p->anker();
            else
                continue;
        }
        if (!neu || !fenster.isAncestorOf(neu) || neu->objectName() == zuletzt) continue;
        zuletzt = neu->objectName();
        besucht.append(zuletzt);
    }
    return besucht;
}

QStringList rueckwaerts(QStringList namen) {
    std::reverse(namen.begin(), namen.end());
    return namen;
}

// The names of the focusable controls in the window's Tab chain (for a failure message).
QString kette(QWidget& fenster) {
    QStringList namen;
    QWidget* w = &fenster;
    do {
        w = w->nextInFocusChain();
        if (w->isVisibleTo(&fenster) && (w->focusPolicy() & Qt::TabFocus))
            namen.append(w->objectName() + "/" + w->metaObject()->className());
    } while (w != &fenster);
    return namen.join(", ");
}

// Walks the window both ways from its first field and expects the given order, cyclic.
void pruefen(QWidget& fenster, QWidget* start, const QStringList& erwartet) {
    SCOPED_TRACE(kette(fenster).toStdString());
    QApplication::setActiveWindow(fenster.window());
    start->setFocus(Qt::OtherFocusReason);
    warten();
    // A picker the start field opened is left first.
    if (inPopup(QApplication::focusWidget()))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    warten();
    const QStringList hin = wandern(fenster, true, int(erwartet.size()));
    EXPECT_EQ(hin.join(' ').toStdString(),
              (erwartet.mid(1) + erwartet.mid(0, 1)).join(' ').toStdString());
    const QStringList zurueck = wandern(fenster, false, int(erwartet.size()));
    // Backwards from the first field: the last one, and so on around to the first.
    EXPECT_EQ(zurueck.join(' ').toStdString(), rueckwaerts(erwartet).join(' ').toStdString());
}

}  // namespace

TEST_F(ZeiterfassungTest, TabErreichtJedesFeld) {
    *modell->mitarbeiterauswahl() = {{"Meier", "45,00"}};
    *modell->fahrtpauschalenauswahl() = {{"Zone 1", "10,00"}};
    ZeiterfassungController f;
    f.open();
    QApplication::setActiveWindow(&f);
    warten();
    // The first Tab of a new window goes to the date and opens its picker.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    warten();
    ASSERT_NE(f.datumauswahl(), nullptr);
    // Return takes the date, the focus is back in the date field, and the next Tab moves on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    warten();
    EXPECT_EQ(f.datumauswahl(), nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "datum");
    // Space on the field opens its picker again; Escape closes it, the focus stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    warten();
    ASSERT_NE(f.datumauswahl(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    warten();
    EXPECT_EQ(f.datumauswahl(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "datum");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    warten();
    ASSERT_NE(f.textauswahl(), nullptr);
    EXPECT_EQ(f.eingabekontext(), kind(f, "name"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    warten();
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "name");
    // Typed text never lands in the date field.
    EXPECT_EQ(text(f, "datum"), f.berechnung().datumText());

    pruefen(f, kind(f, "datum"),
            {"datum",
             "name",
             "fahrzeitAb",
             "fahrzeitAn",
             "fahrzeit",
             "fahrzeitLoeschen",
             "fahrstrecke",
             "anfahrtpauschale",
             "arbeitszeitBeginn",
             "arbeitszeitEnde",
             "arbeitszeit",
             "arbeitszeitLoeschen",
             "arbeitszeitStundensatz",
             "fahrstreckeStundensatz",
             "fahrstreckePauschale",
             "pausenzeitBeginn",
             "pausenzeitEnde",
             "pausenzeit2Beginn",
             "pausenzeit2Ende",
             "pausenzeit",
             "pausenzeitLoeschen",
             "pausenzeit2",
             "pausenzeit2Loeschen",
             "fahrzeit2Ab",
             "fahrzeit2An",
             "fahrzeit2",
             "fahrzeit2Loeschen",
             "fahrstrecke2",
             "abfahrtpauschale",
             "zeiterfassungErweitert",
             "terminanlage",
             "abbrechen",
             "fertig"});
    // Walking changed nothing.
    EXPECT_TRUE(f.berechnung().unveraendert(*f.taetigkeit()));
}

namespace {
class MaterialTabTest : public ZeiterfassungTest {};
}  // namespace

TEST_F(MaterialTabTest, TabErreichtJedesFeld) {
    *modell->historieMaterialmengeneinheiten() = QStringList{"m", "Stk"};
    MaterialerfassungController f(nullptr);
    f.open();
    warten();
    pruefen(f, kind(f, "ueberschrift"),
            {"ueberschrift", "zwischensumme", "position", "ort", "artikelnummer", "eintragAnlegen",
             "infoArtikelUebernehmen", "artikelbezeichnung", "menge", "einheit",
             "infoMengeneinheit", "einzelpreis", "zuschlag", "steuersatz", "gesamtpreis",
             "gesamtpreisberechnung", "teilmengen", "abbrechen", "fertig"});
}

TEST_F(EditorTest, TabErreichtJedesFeld) {
    // Every window of the page is there, two custom fields are on.
    Erfassungsfenster::setZusatzfelder([](QWidget*, const QString&) { return 0; });
    Erfassungsfenster::setAdressbuchSystem(
        [](QWidget*, const QString&) { return std::optional<VCard::Person>(); });
    for (const char* klasse : {"VorschauController", "DirektversandController"})
        Applikationsansicht::fensterklasseRegistrieren(
            klasse, [](const QString&, bool, const QString&) { return 0; });
    aktiveSlots({3, 8});
    QMenuBar leiste;
    BearbeitenController seite;
    seite.setHauptmenue(&leiste);
    seite.resize(1000, 800);
    seite.show();
    seite.aktualisieren();
    warten();
    pruefen(seite, seite.findChild<QWidget*>("aktionRechnungsadresseAuswahl"),
            {"aktionRechnungsadresseAuswahl", "rechnungsadresse", "rechnungsadresseUebernehmen",
             "berichtnummer", "datum", "aktionAusfuehrungsortAuswahl", "ausfuehrungsort",
             "zusatzfeld1", "zusatzfeld2", "aktionZusatzfelder", "aktionVorschau",
             "aktionDirektversand", "aktionAusgefuehrteArbeitenAuswahl", "ausgefuehrteArbeiten",
             "zeiterfassung", "material", "aktionMaterialFreitextAuswahl", "materialfreitext"});
    // Walking changed nothing in the report.
    EXPECT_EQ(bericht->datum(), QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
}

TEST_F(ZeiterfassungTest, ErweitertTabErreichtJedesFeld) {
    *modell->historieSpesen() = QStringList{"12,00"};
    ZeiterfassungErweitertController f;
    f.open();
    warten();
    pruefen(f, kind(f, "personalnummer"),
            {"personalnummer", "abbrechen", "fertig", "normalstunden", "ueberstunden1",
             "ueberstunden2", "ueberstunden3", "ueberstunden4", "spesen"});
}

TEST_F(ZeiterfassungTest, ZusatzfelderTabErreichtJedesFeld) {
    for (int slot = 1; slot <= 16; ++slot)
        modell->zusatzfelder()->setAuswahllisteAktiv(slot, slot == 2 || slot == 5);
    modell->zusatzfelder()->setAuswahlliste(5, {{"rot"}, {"blau"}});
    ZusatzfelderController f;
    f.open();
    warten();
    // Each table is followed by its rows' controls (here the button of its adding row).
    pruefen(f, kind(f, "zusatzfeld1"),
            {"zusatzfeld1", "zusatzfeld2", "auswahleintraege1Tabelle", "auswahl",
             "auswahleintraege2Tabelle", "auswahl", "auswahleintraege3Tabelle", "auswahl",
             "abbrechen", "buttonOK"});
}
