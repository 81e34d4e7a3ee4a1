/*
 * Checks how XMLImport builds a report from XML: what survives a round trip through XMLGenerator,
 * what is filled in from the configuration, and how unusable input is told apart from a document
 * that holds no report. The tests share a fixture that owns a full configuration, which they
 * change before reading, and feed it either generated files or short hand-written bodies wrapped
 * by dokument. A reader hands back a report or null and keeps a failure text beside it, so both
 * have to be looked at to know the outcome. Number and date formats depend on the element and its
 * surrounding block, which several tests pin down with small examples.
 */
#include "exchange/XMLImport.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <cmath>

#include "BerichtTestHilfe.h"
#include "exchange/XMLGenerator.h"
#include "store/Datenmodell.h"

using namespace BerichtTestHilfe;

namespace {

// Wraps a body in the declaration and the root element, so a test spells out just the elements it
// is about. The body must be UTF-8, as the declaration says.
QByteArray dokument(const QByteArray& koerper) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<stundenbericht>\n" + koerper +
           "\n</stundenbericht>\n";
}

class XMLImportTest : public ::testing::Test {
  protected:
    std::shared_ptr<Applikationskonfiguration> konf = volleKonfiguration();
    // Refers into konf and therefore has to be declared after it. Tests change settings through k,
    // and the next reader, built from the same data model, sees them.
    DatenmodellApplikation& k = *konf->datenmodell();

    std::shared_ptr<Stundenbericht> lese(const QByteArray& xml) {
        XMLImport leser(konf->datenmodell());
        auto bericht = leser.erzeugeBerichtAusXML(xml);
        // The streamed part is evaluated only when the expectation fails, that is, when a failure
        // text exists, so the optional is not dereferenced while empty.
        EXPECT_FALSE(leser.fehler().has_value()) << leser.fehler()->toStdString();
        return bericht;
    }
    // Puts one preset each into lists 1 and 3 of the configuration. The same local entry is
    // appended twice with a new text in between, which works because the list stores copies; the
    // preset flag carries over to the second.
    void vorgabelisten() {
        auto& a = *k.auswahleintraege();
        Auswahleintrag e;
        e.setBezeichnung(QStringLiteral("Vorgabe 1"));
        e.setVordefiniert(true);
        a.auswahleintraege(1).append(e);
        e.setBezeichnung(QStringLiteral("Vorgabe 3"));
        a.auswahleintraege(3).append(e);
    }
};

// Equal within 32-bit precision; NaN equals NaN.
bool gleich(double a, double b) {
    // NaN needs its own branch because it compares unequal to itself. The tolerance is relative
    // above 1 and absolute below: for b = 200 it is 0.0002, for b = 0.01 it is 0.000001.
    return (std::isnan(a) && std::isnan(b)) ||
           std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}

TEST_F(XMLImportTest, WrittenReportReadsBack) {
    QTemporaryDir dir;
    const auto original = vollerBericht();
    XMLGenerator g(konf->datenmodell());
    g.setStundenbericht(original);
    // Only one signer is passed. The report is written and read with the same configuration, so
    // its identifier in the file matches that of the reader.
    ASSERT_TRUE(g.generiereXML(dir.filePath("b.xml"), QStringLiteral("Hans")));
    const auto b = lese(lies(dir.filePath("b.xml")));
    ASSERT_TRUE(b);

    EXPECT_EQ(b->applikation(), "de.velmora.Handwerk");
    EXPECT_EQ(b->rechnungsadresse(), original->rechnungsadresse());
    EXPECT_EQ(b->rechnungsadresseMail(), original->rechnungsadresseMail());
    EXPECT_EQ(b->ausfuehrungsort(), original->ausfuehrungsort());
    EXPECT_EQ(b->ausfuehrungsortMail(), "");
    EXPECT_EQ(b->bezeichnung(), "");
    EXPECT_EQ(b->berichtNrAktuell(), "R-0042");
    EXPECT_EQ(b->berichtNrOrig(), 42);
    EXPECT_EQ(b->arbeiten(), original->arbeiten());
    EXPECT_EQ(b->material(), "Kleinmaterial");
    EXPECT_EQ(b->datum(), original->datum());
    EXPECT_TRUE(b->arbeitsauftrag());
    EXPECT_EQ(b->auswahleintrag1(), "4711");
    EXPECT_EQ(b->auswahleintrag3(), "KS R-0042");  // the filled-in template
    EXPECT_EQ(b->auswahleintrag5(), "");           // inactive: not written
    EXPECT_EQ(b->auswahleintrag16(), original->auswahleintrag16());

    for (auto [gelesen, quelle] : {std::pair(b->rechnungsadresseAdressbucheintrag(),
                                             original->rechnungsadresseAdressbucheintrag()),
                                   std::pair(b->ausfuehrungsortAdressbucheintrag(),
                                             original->ausfuehrungsortAdressbucheintrag())}) {
        ASSERT_TRUE(gelesen);
        // The expected entry is adjusted to what the file can carry: the mobile number does not
        // come back, and a rate such as 1234567 is written as 1.23457e+06, which is 1234570. This
        // changes the original report's entry through the shared pointer.
        quelle->setMobiltelefon(QStringLiteral(""));
        quelle->setFahrzeitStundensatz(1234570.0);  // six significant digits
        EXPECT_TRUE(gelesen->isEqual(*quelle)) << gelesen->firma().toStdString();
    }

    const auto& mo = *original->materialien();
    const auto& mb = *b->materialien();
    ASSERT_EQ(mb.size(), mo.size());
    EXPECT_EQ(mb[0]->ueberschrift(), "Heizung");
    EXPECT_TRUE(mb[0]->ausgabeZwischensumme());
    EXPECT_EQ(mb[0]->bezeichnung(), "");
    // Starts at 1 because row 0 is the heading row checked just above.
    for (int i = 1; i < mo.size(); ++i) {
        EXPECT_EQ(mb[i]->bezeichnung(), mo[i]->bezeichnung());
        EXPECT_EQ(mb[i]->artikelnr(), mo[i]->artikelnr());
        // Rounding to six significant digits is off by at most 0.000005 of the value, half of what
        // is allowed here. A quantity of 0 has a tolerance of 0 and must come back exactly.
        EXPECT_NEAR(mb[i]->menge(), mo[i]->menge(), mo[i]->menge() * 1e-5);  // six digits
        EXPECT_EQ(mb[i]->verpackungseinheit(), mo[i]->verpackungseinheit());
        EXPECT_EQ(mb[i]->einzelpreis(), mo[i]->einzelpreis());
        EXPECT_EQ(mb[i]->gesamtpreis(), mo[i]->gesamtpreis());
        EXPECT_EQ(mb[i]->berechnungGesamtpreis(), mo[i]->berechnungGesamtpreis());
        EXPECT_EQ(mb[i]->steuersatz(), mo[i]->steuersatz());
        EXPECT_EQ(mb[i]->position(), mo[i]->position());
        EXPECT_EQ(mb[i]->ort(), mo[i]->ort());
        EXPECT_DOUBLE_EQ(mb[i]->aufschlag(), mo[i]->aufschlag());
        EXPECT_EQ(mb[i]->teilmengen()->size(), mo[i]->teilmengen()->size());
    }
    EXPECT_EQ(mb[1]->teilmengeSpaltenbeschriftungLaengeX(), "Länge");
    EXPECT_EQ(mb[1]->teilmengeSpaltenbeschriftungLaengeZ(), "");
    EXPECT_EQ(mb[1]->teilmengeSpaltenbeschriftungGesamt(), "Summe");
    EXPECT_EQ(mb[2]->teilmengeSpaltenbeschriftungLaengeX(), "");  // no partial quantities
    for (int j = 0; j < 3; ++j) {
        const auto& to = *mo[1]->teilmengen()->at(j);
        const auto& tb = *mb[1]->teilmengen()->at(j);
        // The expected number is narrowed to single precision first, and gleich absorbs the digits
        // lost in the text. NaN stays NaN through the cast, so it still matches.
        EXPECT_TRUE(gleich(tb.laengeX(), static_cast<float>(to.laengeX())));
        EXPECT_TRUE(gleich(tb.laengeY(), static_cast<float>(to.laengeY())));
        EXPECT_TRUE(gleich(tb.laengeZ(), static_cast<float>(to.laengeZ())));
        EXPECT_EQ(tb.kommentar(), to.kommentar());
        EXPECT_TRUE(gleich(tb.gesamt(), static_cast<float>(to.gesamt()))) << j;
    }
    // Makes sure that the comparison above really met a NaN total and did not pass on ordinary
    // numbers alone.
    EXPECT_TRUE(std::isnan(mb[1]->teilmengen()->at(2)->gesamt()));

    const auto& to = *original->taetigkeiten();
    const auto& tb = *b->taetigkeiten();
    ASSERT_EQ(tb.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tb[i]->datum(), to[i]->datum()) << i;
        // Pointers to member functions in one braced list must share a type, hence three loops:
        // durations and rates as numbers, points in time, and texts. A new getter goes into the
        // loop that fits its return type.
        for (auto feld : {&Taetigkeit::fahrzeit, &Taetigkeit::fahrzeitAb, &Taetigkeit::arbeitszeit,
                          &Taetigkeit::pausenzeit, &Taetigkeit::pausenzeit2,
                          &Taetigkeit::arbeitszeitStundensatz, &Taetigkeit::fahrzeitStundensatz,
                          &Taetigkeit::fahrstreckePauschale})
            EXPECT_DOUBLE_EQ(((*tb[i]).*feld)(), ((*to[i]).*feld)());
        // Compares the time of day alone; the date part of these values is not expected to match.
        for (auto feld : {&Taetigkeit::fahrzeitAbfahrt, &Taetigkeit::fahrzeitAnkunft,
                          &Taetigkeit::fahrzeitAbAbfahrt, &Taetigkeit::fahrzeitAbAnkunft,
                          &Taetigkeit::arbeitszeitBeginn, &Taetigkeit::arbeitszeitEnde,
                          &Taetigkeit::pausenzeitBeginn, &Taetigkeit::pausenzeitEnde,
                          &Taetigkeit::pausenzeit2Beginn, &Taetigkeit::pausenzeit2Ende})
            EXPECT_EQ(((*tb[i]).*feld)().time(), ((*to[i]).*feld)().time());
        for (auto feld :
             {&Taetigkeit::fahrstrecke, &Taetigkeit::fahrstreckeAb, &Taetigkeit::anfahrtpauschale,
              &Taetigkeit::abfahrtpauschale, &Taetigkeit::name, &Taetigkeit::normalstunden,
              &Taetigkeit::ueberstunden1, &Taetigkeit::ueberstunden4, &Taetigkeit::spesen,
              &Taetigkeit::personalnummer})
            EXPECT_EQ(((*tb[i]).*feld)(),
                      ((*to[i]).*feld)().isNull() ? QString() : ((*to[i]).*feld)());
    }

    for (int liste = 1; liste <= 3; ++liste)
        EXPECT_EQ(b->auswahleintraege(liste), original->auswahleintraege(liste)) << liste;
}

TEST_F(XMLImportTest, SelectionListsAreTakenOrFilledFromTheConfiguration) {
    vorgabelisten();
    // Three situations in one snippet: list 1 holds one entry, list 2 is present but empty, and
    // list 3 is absent.
    const QByteArray listen =
        "<auswahleintraege1>\n<auswahleintrag vordefiniert=\"0\" ausgewaehlt=\"1\">Eigen"
        "</auswahleintrag>\n</auswahleintraege1>\n<auswahleintraege2>\n</auswahleintraege2>";
    const QByteArray eigen = "<applikation>de.velmora.Handwerk</applikation>\n";
    const QByteArray fremd = "<applikation>de.velmora.Anders</applikation>\n";

    // Take-over on: whatever the identifier.
    auto b = lese(dokument(fremd + listen));
    ASSERT_EQ(b->auswahleintraege1().size(), 1);
    EXPECT_EQ(b->auswahleintraege1()[0].bezeichnung(), "Eigen");
    EXPECT_TRUE(b->auswahleintraege2().isEmpty());  // taken and empty
    ASSERT_EQ(b->auswahleintraege3().size(), 1);    // absent: the configuration's
    EXPECT_EQ(b->auswahleintraege3()[0].bezeichnung(), "Vorgabe 3");

    // With take-over off, the file's lists count only if its identifier matches the
    // configuration's. The own identifier therefore yields "Eigen", the foreign one the preset
    // "Vorgabe 1".
    k.auswahleintraege()->setAuswahleintraegeUebernehmen(false);
    b = lese(dokument(eigen + listen));
    EXPECT_EQ(b->auswahleintraege1()[0].bezeichnung(), "Eigen");
    b = lese(dokument(fremd + listen));
    ASSERT_EQ(b->auswahleintraege1().size(), 1);
    EXPECT_EQ(b->auswahleintraege1()[0].bezeichnung(), "Vorgabe 1");
    // The decision falls while the lists are being read. An own identifier that follows them comes
    // too late, and the presets are used as for a foreign report.
    b = lese(dokument(listen + "\n" + eigen));  // identifier read after the lists
    EXPECT_EQ(b->auswahleintraege1()[0].bezeichnung(), "Vorgabe 1");
    // The copies are the report's own.
    b->auswahleintraege1()[0].setAusgewaehlt(true);
    EXPECT_FALSE(k.auswahleintraege()->auswahleintraege(1)[0].ausgewaehlt());

    // An entry outside a list element is dropped; it neither joins list 1 nor keeps the preset
    // from being filled in.
    b = lese(dokument("<auswahleintrag>lose</auswahleintrag>"));
    EXPECT_EQ(b->auswahleintraege1().size(), 1);
    EXPECT_EQ(b->auswahleintraege1()[0].bezeichnung(), "Vorgabe 1");
}

TEST_F(XMLImportTest, PartialQuantityTotalsAreOnlyConfirmed) {
    // A stated total is checked against the lengths. 2,5 times 2 is 5, so the first is kept, while
    // 6 contradicts them and becomes NaN. A total given as nan stays NaN, even where a length is
    // present. An unreadable length becomes NaN, and the unknown attribute is ignored.
    const auto b = lese(dokument(
        "<materialeintrag>\n<bezeichnung>Platte</bezeichnung>\n<teilmengen>\n"
        "<teilmenge laengeX=\"2,5\" laengeY=\"2\">5</teilmenge>\n"
        "<teilmenge laengeX=\"2,5\" laengeY=\"2\">6</teilmenge>\n"
        "<teilmenge laengeX=\"2,5\">nan</teilmenge>\n"
        "<teilmenge>nan</teilmenge>\n"
        "<teilmenge laengeX=\"abc\" laengeY=\"1,5\" kommentar=\"Rest\" fremd=\"x\">0</teilmenge>\n"
        "</teilmengen>\n</materialeintrag>\n"
        "<materialeintrag>\n<ueberschrift>Kopf</ueberschrift>\n</materialeintrag>"));
    ASSERT_TRUE(b);
    const auto& t = *b->materialien()->at(0)->teilmengen();
    ASSERT_EQ(t.size(), 5);
    EXPECT_DOUBLE_EQ(t[0]->gesamt(), 5.0);
    EXPECT_TRUE(std::isnan(t[1]->gesamt()));
    EXPECT_TRUE(std::isnan(t[2]->gesamt()));
    EXPECT_TRUE(std::isnan(t[3]->gesamt()));
    EXPECT_TRUE(std::isnan(t[4]->laengeX()));
    EXPECT_DOUBLE_EQ(t[4]->laengeY(), 1.5);
    EXPECT_EQ(t[4]->kommentar(), "Rest");
    // A heading row without further elements has empty texts, and its list of partial quantities
    // exists with no elements, so it can be dereferenced.
    const auto& kopf = *b->materialien()->at(1);
    EXPECT_EQ(kopf.steuersatz(), "");
    EXPECT_EQ(kopf.teilmengeSpaltenbeschriftungLaengeX(), "");
    EXPECT_TRUE(kopf.teilmengen()->isEmpty());
}

// The total of long lengths lies beyond single precision: it is written and read back as
// it is, never as NaN (nor as an infinity).
TEST_F(XMLImportTest, PartialQuantityBeyondFloatRangeReadsBack) {
    // Just below the single-precision limit of about 3.4e38, so the lengths fit but their product
    // does not: 3e38 times 3e38 times 10 is 9e77, well within double. The second case, with one
    // length left as NaN, gives -9e76.
    const double gross = 3e38;
    auto original = vollerBericht();
    auto& t = *original->materialien()->at(1)->teilmengen();
    t[0] = teilmenge(gross, gross, 10, QString());
    t[1] = teilmenge(-gross, gross, std::numeric_limits<double>::quiet_NaN(), QString());
    QTemporaryDir dir;
    XMLGenerator g(konf->datenmodell());
    g.setStundenbericht(original);
    ASSERT_TRUE(g.generiereXML(dir.filePath("b.xml"), QStringLiteral("Hans")));
    const auto b = lese(lies(dir.filePath("b.xml")));
    ASSERT_TRUE(b);
    const auto& zurueck = *b->materialien()->at(1)->teilmengen();
    for (int i = 0; i < 2; ++i) {
        // Needed because gleich cannot notice an infinite expected value: its tolerance would be
        // infinite too, and any finite number read back would pass.
        EXPECT_TRUE(std::isfinite(t[i]->gesamt())) << i;
        EXPECT_TRUE(gleich(zurueck[i]->gesamt(), t[i]->gesamt()))
            << i << " " << zurueck[i]->gesamt();
        EXPECT_TRUE(gleich(zurueck[i]->laengeX(), t[i]->laengeX())) << i;
    }
    // A length beyond single precision, written elsewhere, stays the number it is.
    const auto fremd = lese(
        dokument("<materialeintrag>\n<teilmengen>\n<teilmenge laengeX=\"1e+39\">1e+39</teilmenge>\n"
                 "</teilmengen>\n</materialeintrag>"));
    ASSERT_TRUE(fremd);
    const auto& f = *fremd->materialien()->at(0)->teilmengen()->at(0);
    // Exact comparison is right here, since the text 1e+39 and the literal give the same double; a
    // detour through float would have produced infinity.
    EXPECT_EQ(f.laengeX(), 1e39);
    EXPECT_EQ(f.gesamt(), 1e39);
}

TEST_F(XMLImportTest, ElementsLandByTheirContext) {
    // The same element name means different things in different blocks. ort belongs to the
    // material row or the address, name is the surname in an address but the worker in an
    // activity, and datum is the activity's day or the report's date. Outside a block, firma and
    // name are dropped.
    const auto b = lese(dokument(
        "<firma>ohne Block</firma>\n<name>niemand</name>\n"
        "<materialeintrag>\n<ort>Keller</ort>\n<berechnungGesamtpreis></berechnungGesamtpreis>\n"
        "</materialeintrag>\n"
        "<materialeintrag>\n<berechnungGesamtpreis>0</berechnungGesamtpreis>\n</materialeintrag>\n"
        "<rechnungsadresseAdressbucheintrag>\n<ort>Musterstadt</ort>\n<name>Müller</name>\n"
        "<firma>Firma</firma>\n<rabatt>2.5</rabatt>\n<arbeitszeitStundensatz>48,5</"
        "arbeitszeitStundensatz>\n"
        "</rechnungsadresseAdressbucheintrag>\n"
        "<taetigkeit>\n<name>Hans</name>\n<datum>13.12.26</datum>\n<fahrzeit>1h 30min</fahrzeit>\n"
        "<anfahrtpauschale>Zone 1</anfahrtpauschale>\n"
        "<arbeitszeitStundensatz>48,50</arbeitszeitStundensatz>\n</taetigkeit>\n"
        "<datum>14.12.26, 07:05</datum>\n<arbeiten>  zwei\n Zeilen  </arbeiten>"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->materialien()->at(0)->ort(), "Keller");
    EXPECT_TRUE(b->materialien()->at(0)->berechnungGesamtpreis());  // the configuration's
    // An explicit 0 is a value and switches the calculation off, whereas the empty element before
    // it left the configuration's setting in place.
    EXPECT_FALSE(b->materialien()->at(1)->berechnungGesamtpreis());
    const auto e = b->rechnungsadresseAdressbucheintrag();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ort(), "Musterstadt");
    EXPECT_EQ(e->nachname(), "Müller");
    EXPECT_EQ(e->firma(), "Firma");
    EXPECT_FLOAT_EQ(e->rabatt(), 2.5f);
    EXPECT_DOUBLE_EQ(e->arbeitszeitStundensatz(), 48.0);  // point form: stops at the comma
    // A block that is missing from the file gives a null pointer, not an empty entry.
    EXPECT_FALSE(b->ausfuehrungsortAdressbucheintrag());
    const auto& t = *b->taetigkeiten()->at(0);
    EXPECT_EQ(t.name(), "Hans");
    EXPECT_EQ(t.datum().date(), QDate(2026, 12, 13));
    // Durations are held in seconds: 1h 30min is 3600 + 1800 = 5400.
    EXPECT_DOUBLE_EQ(t.fahrzeit(), 5400);
    EXPECT_EQ(t.anfahrtpauschale(), "Zone 1");
    // Inside an activity the rate uses the decimal comma, unlike the element of the same name in
    // the address block, where 48,5 gave 48.
    EXPECT_DOUBLE_EQ(t.arbeitszeitStundensatz(), 48.5);
    EXPECT_EQ(b->datum(), QDateTime(QDate(2026, 12, 14), QTime(7, 5)));
    // Leading and trailing blanks and the inner line break belong to the text and must not be
    // trimmed.
    EXPECT_EQ(b->arbeiten(), "  zwei\n Zeilen  ");
}

TEST_F(XMLImportTest, DateRule) {
    const QByteArray xml = dokument("<datum>14.12.26, 07:05</datum>");
    k.setDatumAktuellBeiImport(true);
    const QDateTime vorher = QDateTime::currentDateTime();
    auto b = lese(xml);
    EXPECT_GE(b->datum(), vorher);
    XMLImport leser(konf->datenmodell());
    // This switch on the reader outranks the configuration's setting, which is still on, so the
    // date in the file is kept.
    leser.setDatumUnbedingtUebernehmen(true);
    b = leser.erzeugeBerichtAusXML(xml);
    EXPECT_EQ(b->datum(), QDateTime(QDate(2026, 12, 14), QTime(7, 5)));
    k.setDatumAktuellBeiImport(false);
    EXPECT_EQ(lese(dokument("<datum>14.12.26</datum>"))->datum().date(), QDate(2026, 12, 14));
    // An unreadable date is no failure: lese expects no failure text, and the report comes back
    // with an invalid date.
    EXPECT_FALSE(lese(dokument("<datum>gestern</datum>"))->datum().isValid());
}

TEST_F(XMLImportTest, AnyInputGivesAReportOrAFailureText) {
    QByteArray tief;
    // Opens 200000 elements and closes none, to reach a nesting depth at which a recursive reader
    // could run out of stack.
    for (int i = 0; i < 200000; ++i) tief += "<a>";
    // Entity a has 10 characters and each of b to j names its predecessor ten times. Fully
    // expanded, j would have 10 to the power of 10 characters, so the reader has to refuse instead
    // of expanding it.
    QByteArray lachen = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">";
    for (int i = 1; i < 10; ++i) {
        QByteArray verweise;
        for (int j = 0; j < 10; ++j) verweise += QByteArray("&") + char('a' + i - 1) + ';';
        lachen += QByteArray("<!ENTITY ") + char('a' + i) + " \"" + verweise + "\">";
    }
    lachen += "]><stundenbericht><arbeiten>&j;</arbeiten></stundenbericht>";
    QByteArray rauschen(4096, '\0');
    // A fixed formula instead of random numbers, so a failure can be repeated. 7919 is odd, so the
    // bytes run through all 256 values before the pattern starts again.
    for (int i = 0; i < rauschen.size(); ++i) rauschen[i] = char((i * 7919) % 256);
    // In the last case the element after the closed root makes the document fail, not the
    // undeclared prefix; a prefix like that is accepted in DocumentsWithoutReportAndLaterSuccess.
    const QByteArray faelle[] = {
        "",
        "kein XML",
        "<stundenbericht>",
        "<stundenbericht><arbeiten>offen</stundenbericht>",
        tief,
        lachen,
        rauschen,
        "<?xml version=\"1.0\"?><!DOCTYPE s SYSTEM \"file:///etc/passwd\"><stundenbericht/>",
        "<stundenbericht><arbeiten>&fremd;</arbeiten></stundenbericht>",
        dokument("<x:arbeiten>Präfix</x:arbeiten>") + "<danach/>",
    };
    for (const QByteArray& xml : faelle) {
        // A new reader for each input, because a failure text outlives later calls and would hide
        // a case that sets none.
        XMLImport leser(konf->datenmodell());
        const auto bericht = leser.erzeugeBerichtAusXML(xml);
        EXPECT_FALSE(bericht) << xml.left(60).toStdString();
        ASSERT_TRUE(leser.fehler().has_value()) << xml.left(60).toStdString();
        EXPECT_FALSE(leser.fehler()->isEmpty());
    }
}

TEST_F(XMLImportTest, OversizedInputIsRefused) {
    // One byte above the limit. The content is blanks, so the message about the size shows that
    // the length was what stopped it.
    const QByteArray gross(XMLImport::kGroessteDokumentgroesse + 1, ' ');
    XMLImport leser(konf->datenmodell());
    EXPECT_FALSE(leser.erzeugeBerichtAusXML(gross));
    ASSERT_TRUE(leser.fehler().has_value());
    EXPECT_TRUE(leser.fehler()->contains("64 MiB"));
}

TEST_F(XMLImportTest, DocumentsWithoutReportAndLaterSuccess) {
    XMLImport leser(konf->datenmodell());
    EXPECT_FALSE(leser.erzeugeBerichtAusXML("<anderes><arbeiten>x</arbeiten></anderes>"));
    // A well-formed document without a report element gives null but no failure text, so null
    // alone does not mean that reading failed.
    EXPECT_FALSE(leser.fehler().has_value());
    EXPECT_FALSE(leser.erzeugeBerichtAusXML("<kaputt>"));
    const auto fehler = leser.fehler();
    ASSERT_TRUE(fehler.has_value());
    EXPECT_TRUE(leser.erzeugeBerichtAusXML(dokument("<x:y>ohne Namensraum</x:y>")));
    // Success does not clear the earlier text. After several calls on one reader, the returned
    // pointer tells whether the last one worked.
    EXPECT_EQ(leser.fehler(), fehler);
    // A second report element starts afresh.
    const auto b = lese(
        "<r><stundenbericht><arbeiten>eins</arbeiten></stundenbericht>"
        "<stundenbericht><material>zwei</material></stundenbericht></r>");
    ASSERT_TRUE(b);
    // The text of the first report is gone: the second element replaces the report instead of
    // adding to it.
    EXPECT_EQ(b->arbeiten(), "");
    EXPECT_EQ(b->material(), "zwei");
}

TEST(XMLImportZahl, PartialQuantityNumbers) {
    // Accepts the decimal comma. Empty or unreadable text gives NaN rather than 0, so a missing
    // length cannot pass for a length of zero.
    EXPECT_FLOAT_EQ(XMLImport::getTeilmengeFloat("2,5"), 2.5f);
    EXPECT_TRUE(std::isnan(XMLImport::getTeilmengeFloat("")));
    EXPECT_TRUE(std::isnan(XMLImport::getTeilmengeFloat("nan")));
    EXPECT_TRUE(std::isnan(XMLImport::getTeilmengeFloat("zwei")));
}

}  // namespace
