/*
 * Builds a configuration with a report long enough to fill several pages, takes a snapshot of it,
 * renders that to PDF and checks the text, page size and raw bytes that come out. The amounts,
 * names and headings set in the sample report are the ones searched for at the end, so both places
 * have to change together. The data model is shared by the process, so the configuration active
 * before is put back as soon as the snapshot exists.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "support/PdfWerkzeuge.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "model/Teilmenge.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

// A whole generated report of the active configuration through the snapshot and the real PDF
// surface, read back with pdftotext.
namespace {

// Line wraps and column gaps in the extracted text become single spaces, so a phrase split between
// two words is still found. A word broken in the middle is not.
QString einfach(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// The amounts are chosen so that the totals can be worked out by hand: 30 articles at 10,00 and
// one cable at 25,00 make 325,00.
std::shared_ptr<Stundenbericht> beispielbericht(DatenmodellApplikation& m) {
    auto b = std::make_shared<Stundenbericht>();
    b->setRechnungsadresse(QStringLiteral("Bauherr GmbH\nAm Markt 3\n68159 Mannheim"));
    b->setAusfuehrungsort(QStringLiteral("Neubau Nord\nWeg 7"));
    b->setBerichtNrAktuell(QStringLiteral("2024-117"));
    b->setDatum(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    QStringList arbeiten;
    // The last step, number 60, is searched for later, which shows that the text is carried on to
    // its end and not cut at a page foot.
    for (int i = 1; i <= 60; ++i) {
        arbeiten
            << QStringLiteral("Arbeitsschritt %1: Leitung verlegt, Dose gesetzt, geprüft.").arg(i);
    }
    b->setArbeiten(arbeiten.join(QLatin1Char('\n')));
    b->setAuswahleintrag(1, QStringLiteral("Wartung"));

    auto taetigkeiten = std::make_shared<TaetigkeitListe>();
    for (int i = 0; i < 24; ++i) {
        auto t = std::make_shared<Taetigkeit>();
        // The names alternate, starting with Bert: he gets 8 of the 24 entries, Anna 16. The test
        // still expects Anna, a subtotal and then Bert, so the entries have to be grouped and not
        // printed as they come.
        t->setName(i % 3 == 0 ? QStringLiteral("Bert Brandt") : QStringLiteral("Anna Adler"));
        t->setDatum(QDateTime(QDate(2024, 3, 4 + i % 5), QTime(7, 0)));
        t->setArbeitszeit(3600 * (1 + i % 4));
        t->setFahrzeit(1800);
        t->setFahrstrecke(QStringLiteral("12"));
        t->setPausenzeit(i % 2 ? 900 : 0);
        taetigkeiten->append(t);
    }
    b->setTaetigkeiten(taetigkeiten);

    auto materialien = std::make_shared<MaterialListe>();
    // Hands back the material it has appended, so that the caller can add to it, as the cable does
    // with its partial quantities.
    auto zeile = [&](const QString& bezeichnung, double menge, const QString& gesamt,
                     const QString& satz) {
        auto mat = std::make_shared<Material>(true);
        mat->setBezeichnung(bezeichnung);
        mat->setMenge(menge);
        mat->setVerpackungseinheit(QStringLiteral("Stk"));
        mat->setGesamtpreis(gesamt);
        mat->setSteuersatz(satz);
        materialien->append(mat);
        return mat;
    };
    // The heading comes first in the list and asks for a subtotal; the 325,00 expected after
    // "Zwischensumme" covers the 31 materials that follow it.
    auto kopf = std::make_shared<Material>(true);
    kopf->setUeberschrift(QStringLiteral("Elektroinstallation"));
    kopf->setAusgabeZwischensumme(true);
    materialien->append(kopf);
    for (int i = 0; i < 30; ++i) {
        // No tax rate of its own: the expected 57,00 is 19 % of these 300,00, so the default rate
        // has to apply here.
        zeile(QStringLiteral("Artikel %1").arg(i), 2, QStringLiteral("10,00"), QString());
    }
    // Its own rate of 7 % on 25,00 gives the 1,75 expected as a second tax amount.
    auto kabel = zeile(QStringLiteral("Kabel NYM 3x1,5"), 12.5, QStringLiteral("25,00"),
                       QStringLiteral("7"));
    // The two lengths add up to the cable's quantity of 12.5.
    for (double x : {2.5, 10.0}) {
        auto t = std::make_shared<Teilmenge>();
        t->setLaengeX(x);
        t->berechneGesamt();
        kabel->teilmengen()->append(t);
    }
    b->setMaterialien(materialien);
    b->setMaterial(QStringLiteral("Kleinmaterial pauschal"));
    (void)m;
    return b;
}

}  // namespace

TEST(BerichtPdf, TheActiveConfigurationsCurrentReportRendersOverSeveralPages) {
    Datenmodell& dm = Datenmodell::datenmodell();
    // Kept so that it can be made active again; tests that run later in the same process would
    // otherwise work on this one's configuration.
    const auto vorher = dm.aktiveApplikation();
    auto konfiguration = Applikationskonfiguration::init();
    DatenmodellApplikation& m = *konfiguration->datenmodell();
    m.setAuftragnehmerAdresse(QStringLiteral("Elektro Muster GmbH"));
    m.setAuftragnehmerWWW(QStringLiteral("www.elektro-muster.de"));
    m.setUeberschriftArbeiten(QStringLiteral("Ausgeführte Arbeiten"));
    m.setZeiterfassungGruppierungName(2);
    m.setMaterialerfassungSpalteGesamtpreis(true);
    // One width for each of four columns, adding up to 100.
    m.setMaterialerfassungSpaltenbreiten(
        std::make_shared<QList<qint32>>(QList<qint32>{15, 15, 50, 20}));
    m.setMaterialerfassungBerechnungPositionspreis(true);
    m.setMaterialerfassungBerechnungGesamtpreis(true);
    m.setDarstellungTeilmengen(true);
    m.zusatzfelder()->setAuswahllisteAktiv(1, true);
    m.zusatzfelder()->setAuswahllisteBezeichnung(1, QStringLiteral("Auftragsart"));
    m.auswahleintraege()->setAuswahleintraegePositionierung(1, 4);
    m.setAktuellerBericht(beispielbericht(m));
    // Added to the report before the snapshot is taken, as nothing added afterwards would reach
    // the PDF.
    Auswahleintrag e;
    e.setBezeichnung(QStringLiteral("Abnahme erfolgt"));
    e.setAusgewaehlt(true);
    m.aktuellerBericht()->auswahleintraege(1).append(e);
    dm.setAktiveApplikation(konfiguration);

    // Takes no argument but reads the active configuration, so the new one has to be activated
    // before this call.
    const auto schnappschuss = PDFSchnappschuss::aktuellerBericht();
    // Restored ahead of the ASSERT, which leaves the test at once when it fails and would skip the
    // reset.
    dm.setAktiveApplikation(vorher);
    ASSERT_TRUE(schnappschuss);
    // The snapshot is a copy: later changes of the live report do not reach the rendering.
    m.aktuellerBericht()->setArbeiten(QStringLiteral("geändert"));

    PDFGenerator g(schnappschuss);
    // The name is not part of the report but is passed in here; it is expected as the last block
    // of the text.
    const auto pdf = g.generierePDF(QImage(), QStringLiteral("Hans Meier"));
    ASSERT_TRUE(pdf);
    const int seiten = PdfWerkzeuge::seiten(*pdf);
    // Stops here if the report is too short, since the checks below are meant to run across page
    // breaks.
    ASSERT_GE(seiten, 3);
    // Compares only the beginning, so whatever follows the size in the tool's output does not
    // matter.
    EXPECT_TRUE(PdfWerkzeuge::seitengroesse(*pdf).startsWith(QStringLiteral("595 x 841 pts")));
    const QString text = einfach(PdfWerkzeuge::text(*pdf));
    for (int seite = 1; seite <= seiten; ++seite) {
        // The total stands on page 1 too, so it has to be known before the final drawing of that
        // page.
        EXPECT_TRUE(PdfWerkzeuge::text(*pdf, seite)
                        .contains(QStringLiteral("Seite %1 von %2").arg(seite).arg(seiten)))
            << seite;
    }
    // The blocks in their order.
    QStringList folge{QStringLiteral("Auftragsart"),
                      QStringLiteral("Wartung"),
                      QStringLiteral("Ausgeführte Arbeiten"),
                      QStringLiteral("Arbeitsschritt 60"),
                      QStringLiteral("Anna Adler"),
                      QStringLiteral("Teilsumm"),  // wraps in the narrow date column
                      QStringLiteral("Bert Brandt"),
                      QStringLiteral("Summe"),
                      QStringLiteral("Elektroinstallation"),
                      QStringLiteral("Artikel 29"),
                      QStringLiteral("Kabel NYM 3x1,5"),
                      QStringLiteral("2,5"),
                      QStringLiteral("Zwischensumme"),
                      QStringLiteral("325,00"),
                      QStringLiteral("Kleinmaterial pauschal"),
                      QStringLiteral("Abnahme erfolgt"),
                      QStringLiteral("Elektro Muster GmbH"),
                      QStringLiteral("Internet: www.elektro-muster.de"),
                      QStringLiteral("Hans Meier")};
    // Each search starts at the previous hit, so a block that appears only earlier in the text
    // counts as missing. After a miss the position stays where it was, and the remaining blocks
    // are still checked.
    qsizetype pos = 0;
    for (const QString& t : folge) {
        const qsizetype neu = text.indexOf(t, pos);
        EXPECT_GE(neu, 0) << t.toStdString();
        if (neu >= 0) pos = neu;
    }
    // The sample report does not contain this word, so a hit could only come from the change made
    // after the snapshot.
    EXPECT_FALSE(text.contains(QStringLiteral("geändert")));
    // Net 325,00; VAT 19 % of 300,00 and 7 % of 25,00; gross 325,00 + 57,00 + 1,75.
    EXPECT_TRUE(text.contains(QStringLiteral("57,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("1,75")));
    EXPECT_TRUE(text.contains(QStringLiteral("383,75")));
    // Looked up in the raw bytes because a link target is not part of the extracted page text. The
    // address was configured without a scheme, so this also checks that one is put in front.
    EXPECT_TRUE(pdf->contains("/URI (http://www.elektro-muster.de)"));
}
