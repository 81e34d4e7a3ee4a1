/*
 * Checks the settings page for time recording and price calculation against the data model, from a
 * new configuration to refused input. The fixture reads controls by object name, and the tests
 * compare these readings with the getters of m. Changes stay on the page until uebernehmen()
 * writes them, and aktualisieren() loads the page from the model again, so a value set directly in
 * the model needs a refresh before it shows. Messages to the user are collected in alarme, which
 * is cleared before a test counts them for a new case.
 */
#include <QComboBox>
#include <QPushButton>
#include <QTextEdit>

#include "EinstellungsseitenTestHilfe.h"
#include "settings/KonfigurationBerechnungenMaterialZeitController.h"
#include "support/Tastatur.h"
#include "views/Segmentschalter.h"

namespace {

using Seite = KonfigurationBerechnungenMaterialZeitController;

class MaterialZeit : public EinstellungsseitenTest {
  protected:
    static int segment(const QWidget& seite, const char* name) {
        return kind<Segmentschalter>(seite, name)->selectedSegment();
    }
    static QString menue(const QWidget& seite, const char* name) {
        return kind<QComboBox>(seite, name)->currentText();
    }
    static bool an(const QWidget& seite, const char* name) {
        return kind<QCheckBox>(seite, name)->isChecked();
    }
};

// Object names of the checkboxes that have to be off in a new configuration. The name is printed
// on failure, since one loop checks them together.
const char* const kBoxen[] = {"rundungAE",
                              "zeiterfassungUebernahmeMaterialliste",
                              "berechnungPositionspreis",
                              "berechnungGesamtpreis",
                              "berechnungAusBrutto",
                              "materialerfassungGesamtpreisOhneRabatt"};

TEST_F(MaterialZeit, NeueKonfiguration) {
    Seite seite;
    seite.aktualisieren();
    EXPECT_EQ(segment(seite, "zeitdarstellung"), 0);
    EXPECT_EQ(segment(seite, "arbeitszeitberechnung"), 0);
    EXPECT_EQ(segment(seite, "zeiterfassungGruppierungName"), 0);
    EXPECT_EQ(segment(seite, "zeiterfassungSumme"), 1);
    EXPECT_EQ(menue(seite, "zeiterfassungMinutenintervall"), "1 min");
    EXPECT_EQ(menue(seite, "zeiterfassungAE"), "keine");
    // Also fixes the position of "keine": a later test picks it by index 0.
    EXPECT_EQ(kind<QComboBox>(seite, "zeiterfassungAE")->currentIndex(), 0);
    for (const char* b : kBoxen) EXPECT_FALSE(an(seite, b)) << b;
    EXPECT_EQ(kind<QLineEdit>(seite, "steuersatz")->text(), "19");
    // Leaving without changes writes back what was shown.
    seite.uebernehmen();
    EXPECT_EQ(m->zeiterfassungSumme(), 1);
    EXPECT_EQ(m->zeiterfassungMinutenintervall(), 1);
    EXPECT_EQ(m->zeiterfassungUebernahmeAE(), 0.0);
    EXPECT_EQ(m->steuersatz(), 19.0);
    EXPECT_TRUE(alarme.isEmpty());
}

TEST_F(MaterialZeit, ArbeitseinheitUndIntervallBleiben) {
    // The model keeps the work unit in seconds and the menu shows minutes with a decimal comma: 90
    // / 60 gives "1,5 min".
    const struct {
        double ae;
        const char* titel;
    } faelle[] = {{300, "5 min"}, {90, "1,5 min"}, {3600, "60 min"}};
    for (const auto& f : faelle) {
        m->setZeiterfassungUebernahmeAE(f.ae);
        m->setZeiterfassungMinutenintervall(7);
        Seite seite;
        seite.aktualisieren();
        EXPECT_EQ(menue(seite, "zeiterfassungAE"), f.titel);
        EXPECT_EQ(menue(seite, "zeiterfassungMinutenintervall"), "7 min");
        // Nothing was picked, so both values must return to the model exactly as they were.
        seite.uebernehmen();
        EXPECT_EQ(m->zeiterfassungUebernahmeAE(), f.ae);
        EXPECT_EQ(m->zeiterfassungMinutenintervall(), 7);
    }
    // Picking entries stores them; "keine" stores no work unit.
    Seite seite;
    seite.aktualisieren();
    // Entry 0 is "keine" and is stored as 0.0.
    kind<QComboBox>(seite, "zeiterfassungAE")->setCurrentIndex(0);
    kind<QComboBox>(seite, "zeiterfassungMinutenintervall")->setCurrentText("15 min");
    seite.uebernehmen();
    EXPECT_EQ(m->zeiterfassungUebernahmeAE(), 0.0);
    EXPECT_EQ(m->zeiterfassungMinutenintervall(), 15);
    // A broken stored step never shows or stores below 1.
    m->setZeiterfassungMinutenintervall(0);
    seite.aktualisieren();
    EXPECT_EQ(menue(seite, "zeiterfassungMinutenintervall"), "1 min");
    seite.uebernehmen();
    EXPECT_EQ(m->zeiterfassungMinutenintervall(), 1);
}

TEST_F(MaterialZeit, Preiskopplung) {
    Seite seite;
    seite.aktualisieren();
    // The total price needs the item price, so switching it on switches the other on as well.
    klicken(seite, "berechnungGesamtpreis");
    EXPECT_TRUE(an(seite, "berechnungGesamtpreis"));
    EXPECT_TRUE(an(seite, "berechnungPositionspreis"));
    // In the other direction, switching off the item price takes the total price with it.
    klicken(seite, "berechnungPositionspreis");
    EXPECT_FALSE(an(seite, "berechnungPositionspreis"));
    EXPECT_FALSE(an(seite, "berechnungGesamtpreis"));
    // Switching the item price on again does not bring back the total price.
    klicken(seite, "berechnungPositionspreis");
    EXPECT_TRUE(an(seite, "berechnungPositionspreis"));
    EXPECT_FALSE(an(seite, "berechnungGesamtpreis"));
    // Once on and once off. Switching off the total price leaves the item price on, so the
    // coupling is not symmetrical.
    klicken(seite, "berechnungGesamtpreis");
    klicken(seite, "berechnungGesamtpreis");
    EXPECT_TRUE(an(seite, "berechnungPositionspreis"));
    // The clicks have changed only the page so far.
    EXPECT_FALSE(m->materialerfassungBerechnungPositionspreis());
    seite.uebernehmen();
    EXPECT_TRUE(m->materialerfassungBerechnungPositionspreis());
    EXPECT_FALSE(m->materialerfassungBerechnungGesamtpreis());
}

TEST_F(MaterialZeit, Steuersatz) {
    Seite seite;
    seite.aktualisieren();
    eintippen(seite, "steuersatz", "7,7", false);
    seite.uebernehmen();
    // Compared with the application's own number parsing first and then with the plain value, so
    // an error common to page and parser would show in the second check.
    EXPECT_EQ(m->steuersatz(), Datenmodell::datenmodell().getDoubleValue("7,7"));
    EXPECT_DOUBLE_EQ(m->steuersatz(), 7.7);

    m->setSteuersatz(19);
    // An empty field counts as no number, not as a rate of 0, and is refused like "abc".
    for (const char* text : {"abc", ""}) {
        alarme.clear();
        seite.aktualisieren();
        eintippen(seite, "steuersatz", QString::fromUtf8(text), false);
        seite.uebernehmen();
        EXPECT_EQ(m->steuersatz(), 19.0) << text;
        ASSERT_EQ(alarme.size(), 1) << text;
        EXPECT_EQ(alarme.first().nachricht, "Steuersatz");
        EXPECT_EQ(
            alarme.first().text,
            QStringLiteral("Der eingegebene Steuersatz '%1' ist keine Zahl. Es gilt weiterhin "
                           "der bisherige Steuersatz.")
                .arg(QString::fromUtf8(text)));
        EXPECT_EQ(alarme.first().knoepfe, QStringList{"OK"});
        // The refused text is replaced by the rate still in force, so page and model agree again.
        EXPECT_EQ(kind<QLineEdit>(seite, "steuersatz")->text(), "19");
    }
    seite.aktualisieren();
    // Zero is a valid rate and must not be confused with the empty input above.
    eintippen(seite, "steuersatz", "0", false);
    seite.uebernehmen();
    EXPECT_EQ(m->steuersatz(), 0.0);

    m->setSteuersatz(16.1234567);
    seite.aktualisieren();
    // The field shows four decimals: 16.1234567 becomes "16,1235". The write-back then stores this
    // shown value, hence 16.1235 in the model.
    EXPECT_EQ(kind<QLineEdit>(seite, "steuersatz")->text(), "16,1235");
    seite.uebernehmen();
    EXPECT_DOUBLE_EQ(m->steuersatz(), 16.1235);
}

TEST_F(MaterialZeit, SteuersatzAusserhalbVonNullBisHundertWirdAbgelehnt) {
    Seite seite;
    aktivZeigen(seite);
    // "100,5" and "-0,01" lie just outside the two limits, the others far outside.
    for (const char* text : {"-19", "100,5", "99999", "-0,01"}) {
        m->setSteuersatz(19);
        seite.aktualisieren();
        alarme.clear();
        // Ending the edit with Tab refuses it at once; leaving the page keeps the rate.
        auto* feld = kind<QLineEdit>(seite, "steuersatz");
        feld->setFocus();
        // The old rate is selected so that typing replaces it and does not add to "19".
        feld->selectAll();
        Tastatur::tippen(feld, QString::fromLatin1(text));
        QTest::keyClick(feld, Qt::Key_Tab);
        // Already back to the old rate before uebernehmen(), so the Tab key alone triggered the
        // check.
        EXPECT_EQ(feld->text(), "19") << text;
        seite.uebernehmen();
        EXPECT_EQ(m->steuersatz(), 19.0) << text;
        // One message in total: the write-back after the Tab must not report the same input again.
        ASSERT_EQ(alarme.size(), 1) << text;
        EXPECT_EQ(alarme.first().nachricht, "Steuersatz");
        EXPECT_EQ(alarme.first().text,
                  QStringLiteral("Der eingegebene Steuersatz '%1' liegt nicht zwischen 0 und "
                                 "100 %. Es gilt weiterhin der bisherige Steuersatz.")
                      .arg(QString::fromLatin1(text)));
    }
    // Both limits belong to the allowed range. getDoubleValue() supplies the expected number for
    // the text with a comma.
    for (const char* text : {"0", "100", "7,5"}) {
        seite.aktualisieren();
        alarme.clear();
        eintippen(seite, "steuersatz", QString::fromLatin1(text), false);
        seite.uebernehmen();
        EXPECT_TRUE(alarme.isEmpty()) << text;
        EXPECT_EQ(m->steuersatz(), Datenmodell::datenmodell().getDoubleValue(text)) << text;
    }
    // A stored rate out of the range is kept by a visit without a word.
    m->setSteuersatz(-19);
    seite.aktualisieren();
    alarme.clear();
    seite.uebernehmen();
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(m->steuersatz(), -19.0);
}

TEST_F(MaterialZeit, SegmenteUndInfo) {
    Seite seite;
    seite.show();
    seite.aktualisieren();
    QTest::mouseClick(kind(seite, "zeiterfassungGruppierungName")->findChild<QWidget*>("segment2"),
                      Qt::LeftButton);
    klicken(seite, "rundungAE");
    // Still the old grouping after the click. Index 2 reaches the model with uebernehmen().
    EXPECT_EQ(m->zeiterfassungGruppierungName(), 0);
    seite.uebernehmen();
    EXPECT_EQ(m->zeiterfassungGruppierungName(), 2);
    EXPECT_TRUE(m->zeiterfassungAEgerundet());

    klicken(seite, "berechnungAusBruttoInfo");
    QTextEdit* info = nullptr;
    // The popover is a separate window, so it is found among the top-level widgets and not below
    // the page.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "infoPopover" && w->isVisible())
            info = w->findChild<QTextEdit*>("infotext");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->toPlainText(), Seite::ausBruttoInfotext());
    EXPECT_TRUE(info->toPlainText().startsWith(
        "Bei Aktivierung der Option \"Berechnung aus Brutto\" werden"));
    // Closes the window so that a later search for a visible popover does not find this one.
    info->window()->close();
}

}  // namespace
