/*
 * Fills a live configuration and report, has PDFSchnappschuss copy them, and compares the copy
 * with literal values. One test then changes the live objects and reads the copy again, which
 * shows that nested fonts, lists and field settings are separate objects. Another takes a whole
 * snapshot and checks the texts derived while it is built, such as headings, custom field values
 * and the page number.
 */
#include <gtest/gtest.h>

#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "pdf/PDFSchnappschuss.h"
#include "store/DatenmodellApplikation.h"

TEST(Schnappschuss, SettingsAreCopiedNotShared) {
    DatenmodellApplikation m(nullptr);
    m.setAuftragnehmerAdresse(QStringLiteral("Muster GmbH"));
    m.setZeiterfassungGruppierungName(2);
    m.setSteuersatz(7.5);
    m.ueberschriftArbeitenSchriftkonfiguration()->setSchriftgroesse(13);
    // Appended to the default list of six, so the 42 is entry seven; the size of 7 checked later
    // counts on that.
    m.zeiterfassungSpaltenbreiten()->append(42);
    m.zusatzfelder()->setAuswahllisteAktiv(3, true);
    m.auswahleintraege()->setAuswahleintraegePositionierung(2, 4);

    const auto kopie = PDFSchnappschuss::einstellungenKopieren(m);
    EXPECT_EQ(kopie->auftragnehmerAdresse(), QStringLiteral("Muster GmbH"));
    EXPECT_EQ(kopie->zeiterfassungGruppierungName(), 2);
    EXPECT_DOUBLE_EQ(kopie->steuersatz(), 7.5);
    EXPECT_EQ(kopie->ueberschriftArbeitenSchriftkonfiguration()->schriftgroesse(), 13);
    EXPECT_EQ(kopie->zeiterfassungSpaltenbreiten()->last(), 42);
    EXPECT_TRUE(kopie->zusatzfelder()->auswahllisteAktiv(3));
    EXPECT_EQ(kopie->auswahleintraege()->auswahleintraegePositionierung(2), 4);

    // The user's pages change the live objects in place; the copy keeps its values.
    m.ueberschriftArbeitenSchriftkonfiguration()->setSchriftgroesse(20);
    // A copy that held the same list pointer would now have size 0 instead of 7.
    m.zeiterfassungSpaltenbreiten()->clear();
    m.zusatzfelder()->setAuswahllisteAktiv(3, false);
    m.auswahleintraege()->setAuswahleintraegePositionierung(2, 0);
    EXPECT_EQ(kopie->ueberschriftArbeitenSchriftkonfiguration()->schriftgroesse(), 13);
    EXPECT_EQ(kopie->zeiterfassungSpaltenbreiten()->size(), 7);
    EXPECT_TRUE(kopie->zusatzfelder()->auswahllisteAktiv(3));
    EXPECT_EQ(kopie->auswahleintraege()->auswahleintraegePositionierung(2), 4);
}

TEST(Schnappschuss, ReportHeadingsAndCustomFieldsOfTheConfiguration) {
    DatenmodellApplikation m(nullptr);
    m.setUeberschriftArbeiten(QStringLiteral("Leistungen"));
    m.setPlatzierungBerichtnr(1);
    m.setSeitenzahlFormatvorlage(QStringLiteral("%s/%S"));
    m.setZeiterfassungGruppierungName(1);
    auto felder = m.zusatzfelder();
    // Fields are numbered from 1 here, while zusatzfeldwerte starts at 0: field 1 becomes
    // zusatzfeldwerte[0]. The %N in its template is replaced by the report number, which gives
    // "Nr. 2024-5".
    felder->setAuswahllisteSchablone(1, QStringLiteral("Nr. %N"));
    felder->setAuswahllisteSchablone(2, QStringLiteral("Vorlage"));

    Stundenbericht bericht;
    bericht.setBerichtNrAktuell(QStringLiteral("2024-5"));
    // The report's own value for field 2 wins over the configured "Vorlage".
    bericht.setAuswahleintrag(2, QStringLiteral("eigener Wert"));
    auto taetigkeiten = std::make_shared<TaetigkeitListe>();
    // Added against the alphabet, so that "Anna" in first place can come only from the grouping.
    for (const char* name : {"Zora", "Anna"}) {
        auto t = std::make_shared<Taetigkeit>();
        t->setName(QString::fromLatin1(name));
        taetigkeiten->append(t);
    }
    bericht.setTaetigkeiten(taetigkeiten);

    const auto s = PDFSchnappschuss::erstellen(m, bericht);
    EXPECT_EQ(s->ueberschriften.ueberschriftArbeitenAusgabe, QStringLiteral("Leistungen"));
    EXPECT_EQ(s->ueberschriften.ueberschriftDatumAusgabe, QStringLiteral("Datum"));
    EXPECT_EQ(s->ueberschriften.ueberschriftZwischensummeAusgabe, QStringLiteral("Zwischensumme"));
    EXPECT_EQ(s->ueberschriften.ueberschriftAuswahleintraegeAusgabe[1],
              m.ueberschriftAuswahleintraege2Ausgabe());
    EXPECT_EQ(s->platzierungBerichtnr, 1);
    EXPECT_EQ(s->zusatzfeldwerte[0], QStringLiteral("Nr. 2024-5"));
    EXPECT_EQ(s->zusatzfeldwerte[1], QStringLiteral("eigener Wert"));
    EXPECT_EQ(s->seitenzahlAusgabe(2, 3), QStringLiteral("2/3"));

    // A copy of the report, grouped for the table; the live report is not touched.
    ASSERT_TRUE(s->bericht);
    EXPECT_NE(s->bericht.get(), &bericht);
    ASSERT_TRUE(s->bericht->getTaetigkeitenGruppiert());
    EXPECT_EQ(s->bericht->getTaetigkeitenGruppiert()->first()->name(), QStringLiteral("Anna"));
    // Compares entry addresses: a new list still pointing at the live entries in the same order
    // would fail.
    EXPECT_NE(s->bericht->taetigkeiten()->first().get(), taetigkeiten->first().get());
    EXPECT_FALSE(bericht.getTaetigkeitenGruppiert());
}

TEST(Schnappschuss, NoActiveConfigurationNoSnapshot) {
    // The call takes no argument and nothing is set up here, so the empty result rests on state
    // held outside this test.
    EXPECT_FALSE(PDFSchnappschuss::aktuellerBericht());
}
