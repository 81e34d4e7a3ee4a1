#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "SeitenTestHilfe.h"
#include "model/Stundenbericht.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "settings/KonfigurationDarstellungenPositionierungenController.h"
#include "support/PdfWerkzeuge.h"

namespace {

class PositionierungenSeiteTest : public SeitenTest {
  protected:
    // The current report's PDF as the renderer makes it from the model now.
    QByteArray pdf() {
        if (!modell->aktuellerBericht()) modell->neuerBericht(false);
        const auto schnappschuss = PDFSchnappschuss::aktuellerBericht();
        EXPECT_TRUE(schnappschuss);
        PDFGenerator g(schnappschuss);
        const auto daten = g.generierePDF();
        EXPECT_TRUE(daten);
        return daten ? *daten : QByteArray();
    }
};

TEST_F(PositionierungenSeiteTest, NeueKonfigurationErsteSegmenteUndLeereRaender) {
    auto& s = seite<KonfigurationDarstellungenPositionierungenController>();
    s.aktualisieren();
    for (const char* n : {"platzierungDatum", "platzierungBerichtNr", "papierformat"})
        EXPECT_EQ(kind<Segmentschalter>(s, n)->selectedSegment(), 0) << n;
    EXPECT_FALSE(kind<QCheckBox>(s, "darstellungTeilmengen")->isChecked());
    for (const char* n :
         {"seitenrandOben", "seitenrandUnten", "seitenrandRechts", "seitenrandLinks"})
        EXPECT_EQ(kind<QLineEdit>(s, n)->text(), "") << n;
    segmentKlick(s, "platzierungDatum", 1);
    segmentKlick(s, "platzierungBerichtNr", 1);
    klick(kind<QCheckBox>(s, "darstellungTeilmengen"));
    kind<QLineEdit>(s, "seitenrandLinks")->setText(" zwei ");
    s.uebernehmen();
    EXPECT_EQ(modell->datumplatzierung(), 1);
    EXPECT_EQ(modell->platzierungBerichtnr(), 1);
    EXPECT_TRUE(modell->darstellungTeilmengen());
    EXPECT_EQ(modell->seitenrandLinks(), " zwei ");
}

TEST_F(PositionierungenSeiteTest, RandUndPapierErreichenDasPdf) {
    modell->setUeberschriftStundenbericht("Regiebericht");
    const double obenOhne = PdfWerkzeuge::wortOben(pdf(), "Regiebericht");
    ASSERT_GT(obenOhne, 0);

    auto& s = seite<KonfigurationDarstellungenPositionierungenController>();
    s.aktualisieren();
    auto* oben = kind<QLineEdit>(s, "seitenrandOben");
    oben->setFocus();
    QTest::keyClicks(oben, "2,5");
    segmentKlick(s, "papierformat", 1);
    s.uebernehmen();
    EXPECT_EQ(modell->seitenrandOben(), "2,5");
    EXPECT_EQ(modell->papierformat(), 1);

    const QByteArray neu = pdf();
    EXPECT_TRUE(PdfWerkzeuge::seitengroesse(neu).startsWith("611 x 791 pts"))
        << PdfWerkzeuge::seitengroesse(neu).toStdString();
    // The empty margin is 25 points; 2.5 cm are 2.5 x 841/29.7 points.
    EXPECT_NEAR(PdfWerkzeuge::wortOben(neu, "Regiebericht") - obenOhne, 2.5 * 841 / 29.7 - 25, 0.1);
}

}  // namespace
