/*
 * Checks how the mail settings page turns its check boxes into one number and when it writes to
 * the model. Four recipient boxes share the value mailEmpfaenger, one bit each, and
 * aktualisieren() splits it while uebernehmen() puts it together again. One fill allows one write,
 * and that write is bound to the configuration the page was filled from.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "SeitenTestHilfe.h"
#include "model/Schriftkonfiguration.h"
#include "settings/KonfigurationStammdatenMailController.h"
#include "support/Tastatur.h"

namespace {

using MailSeiteTest = SeitenTest;

TEST_F(MailSeiteTest, EmpfaengerBitsUndAnhaenge) {
    auto& s = seite<KonfigurationStammdatenMailController>();
    s.aktualisieren();
    // A new configuration: 7.
    EXPECT_TRUE(kind<QCheckBox>(s, "mailempfangListe")->isChecked());
    EXPECT_TRUE(kind<QCheckBox>(s, "mailempfangBcc")->isChecked());
    EXPECT_TRUE(kind<QCheckBox>(s, "mailempfangRechnungsadressat")->isChecked());
    EXPECT_FALSE(kind<QCheckBox>(s, "mailempfangAusfuehrungsort")->isChecked());
    klick(kind<QCheckBox>(s, "versandCSV"));
    segmentKlick(s, "applikationsanbindung", 1);
    kind<QLineEdit>(s, "auftragnehmerMailIntern")->setFocus();
    Tastatur::tippen(kind<QLineEdit>(s, "auftragnehmerMailIntern"), " a@b.de; c@d.de ");
    s.uebernehmen();
    // The three checked boxes give 1 + 2 + 4 = 7; the fourth, mailempfangAusfuehrungsort, stands
    // for 8 and stays out.
    EXPECT_EQ(modell->mailEmpfaenger(), 7);
    EXPECT_TRUE(modell->versandCSV());
    EXPECT_FALSE(modell->versandXML());
    EXPECT_EQ(modell->applikationsanbindung(), 1);
    EXPECT_EQ(modell->auftragnehmerMailIntern(), " a@b.de; c@d.de ");

    // Higher bits are dropped after one visit.
    modell->setMailEmpfaenger(31);
    // 31 is 16 + 8 + 4 + 2 + 1. The four boxes cover 15 of it, and the 16 has no box to survive
    // in, so writing back gives 15.
    s.aktualisieren();
    EXPECT_TRUE(kind<QCheckBox>(s, "mailempfangAusfuehrungsort")->isChecked());
    s.uebernehmen();
    EXPECT_EQ(modell->mailEmpfaenger(), 15);

    // A new fill is needed here, because the previous uebernehmen() has used up the last one and
    // another write would do nothing.
    s.aktualisieren();
    for (const char* n : {"mailempfangListe", "mailempfangBcc", "mailempfangRechnungsadressat",
                          "mailempfangAusfuehrungsort"})
        klick(kind<QCheckBox>(s, n));
    segmentKlick(s, "applikationsanbindung", 0);
    s.uebernehmen();
    EXPECT_EQ(modell->mailEmpfaenger(), 0);
    EXPECT_EQ(modell->applikationsanbindung(), 0);
}

TEST_F(MailSeiteTest, SchreibtNurEinmalJeFuellungUndNurInSeinModell) {
    auto& s = seite<KonfigurationStammdatenMailController>();
    s.aktualisieren();
    kind<QLineEdit>(s, "auftragnehmerMailBcc")->setText("alt@x.de");
    s.uebernehmen();
    EXPECT_EQ(modell->auftragnehmerMailBcc(), "alt@x.de");
    modell->setAuftragnehmerMailBcc("neu@x.de");
    s.uebernehmen();
    EXPECT_EQ(modell->auftragnehmerMailBcc(), "neu@x.de");
    // Filled from A, then B became active: nothing goes into B.
    s.aktualisieren();
    auto b = gespeicherteKonfiguration("B");
    Datenmodell::datenmodell().setAktiveApplikation(b);
    s.uebernehmen();
    EXPECT_EQ(b->datenmodell()->auftragnehmerMailBcc(), "");
}

}  // namespace
