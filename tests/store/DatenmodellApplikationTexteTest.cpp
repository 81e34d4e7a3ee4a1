/*
 * Checks the texts DatenmodellApplikation produces: times, headings, units, page numbers, expanded
 * placeholders, mail texts and split address lists. Tests whose results depend on the variant name
 * reach the model through konfiguration(), while the others build a bare model with a null
 * argument. Within a test the settings pile up on one model, so an expectation depends on the
 * setters above it and can't be moved freely. Expected dates are built with the same Datenmodell
 * formatters that the results are compared against, from the current time.
 */
#include <gtest/gtest.h>

#include "model/DatenmodellAuswahleintraege.h"
#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

// The clock is read afresh on each call, so an expected value and a result built on either side of
// midnight would differ.
QString heute() { return *Datenmodell::stringFromDate(QDateTime::currentDateTime()); }

// The tests keep the returned pointer in a local for as long as they use the model reference taken
// from it.
std::shared_ptr<Applikationskonfiguration> konfiguration(const QString& variante) {
    auto a = Applikationskonfiguration::init();
    a->setApplikationsname(variante);
    return a;
}

}  // namespace

TEST(DatenmodellApplikationTexte, ZeittexteFolgenDenEinstellungen) {
    DatenmodellApplikation m(nullptr);
    // 5400 s are one hour and 30 minutes, shown in the hours-and-minutes form as long as no
    // display setting is made.
    EXPECT_EQ(m.getZeitText(5400), QStringLiteral("1h 30min"));
    m.setZeitdarstellung(1);
    // Display 1 gives decimal hours with a comma: 5400 / 3600 = 1.5.
    EXPECT_EQ(m.getZeitText(5400), QStringLiteral("1,5 h"));
    // The second argument overrides the display set on the model for this one call.
    EXPECT_EQ(m.getZeitText(5400, 0), QStringLiteral("1h 30min"));
    m.setZeitdarstellung(2);
    EXPECT_EQ(m.getZeitText(5400), QStringLiteral("1h 30min"));  // no work units
    m.setZeiterfassungUebernahmeAE(900);
    // With a work unit of 900 s, display 2 becomes usable: 5400 / 900 = 6.
    EXPECT_EQ(m.getZeitText(5400), QStringLiteral("6 AE"));
    // The way back uses the same unit length: 3 * 900 = 2700 s.
    EXPECT_EQ(m.zeitFromZeittext(QStringLiteral("3 AE")), 2700.0);
    EXPECT_EQ(m.rundungAE(901), 901.0);
    m.setZeiterfassungAEgerundet(true);
    // Rounding goes up to the next full unit, not to the nearest one: 901 s is just over one unit
    // of 900 s and already counts as two. With the setting off, the value above passes unchanged.
    EXPECT_EQ(m.rundungAE(901), 1800.0);
}

TEST(DatenmodellApplikationTexte, Ueberschriften) {
    const auto a = konfiguration(QStringLiteral("Velmora"));
    DatenmodellApplikation& m = *a->datenmodell();
    // Nothing has been set yet, so each heading shows its default. The one for the report falls
    // back to the variant name, the others to texts of their own.
    EXPECT_EQ(m.ueberschriftStundenberichtAusgabe(), QStringLiteral("Velmora"));
    EXPECT_EQ(m.ueberschriftRechnungsadresseAusgabe(), QStringLiteral("Rechnungsadresse"));
    EXPECT_EQ(m.ueberschriftUnterschrift2Ausgabe(), QStringLiteral("2. Unterschrift"));
    EXPECT_EQ(m.ueberschriftStreckeAusgabe(), QStringLiteral("Km"));
    EXPECT_EQ(m.ueberschriftUeberstunden3Ausgabe(), QStringLiteral("Überstunden 3"));
    EXPECT_EQ(m.ueberschriftSpesenAusgabe(), QStringLiteral("Spesen/Zone"));
    EXPECT_EQ(m.ueberschriftUStAusgabe(), QStringLiteral("USt/€"));
    EXPECT_EQ(m.ueberschriftGesamtNettoAusgabe(), QStringLiteral("Gesamt Netto/€"));
    EXPECT_EQ(m.ueberschriftEinzelpreisAusgabe(), QStringLiteral("Einzelpreis/€"));
    EXPECT_EQ(m.ueberschriftAuswahleintraege2Ausgabe(), QStringLiteral("Auswahleinträge 2"));

    // A single blank counts as a heading that has been set, so it is returned as it is and does
    // not bring back the default.
    m.setUeberschriftRechnungsadresse(QStringLiteral(" "));
    EXPECT_EQ(m.ueberschriftRechnungsadresseAusgabe(), QStringLiteral(" "));
    m.setUeberschriftUSt(QStringLiteral("MwSt"));
    EXPECT_EQ(m.ueberschriftUStAusgabe(), QStringLiteral("MwSt"));
    m.setUeberschriftStundenbericht(QStringLiteral("Regiebericht"));
    EXPECT_EQ(m.ueberschriftStundenberichtAusgabe(), QStringLiteral("Regiebericht"));
    // This heading is kept in the model's selection entries object, not in the model itself, and
    // the output method has to look it up there.
    m.auswahleintraege()->setAuswahleintraegeueberschrift(2, QStringLiteral("Prüfungen"));
    EXPECT_EQ(m.ueberschriftAuswahleintraege2Ausgabe(), QStringLiteral("Prüfungen"));

    // The owning configuration's variant decides, not the active one; an unknown variant has
    // no text-table texts.
    const auto fremd = konfiguration(QStringLiteral("Unbekannt"));
    EXPECT_EQ(fremd->datenmodell()->ueberschriftRechnungsadresseAusgabe(), QStringLiteral(""));
    EXPECT_EQ(fremd->datenmodell()->ueberschriftStundenberichtAusgabe(),
              QStringLiteral("Unbekannt"));
    // This default is the same for an unknown variant, unlike the empty billing address heading
    // above.
    EXPECT_EQ(fremd->datenmodell()->ueberschriftDatumAusgabe(), QStringLiteral("Datum"));
}

TEST(DatenmodellApplikationTexte, StreckeneinheitUndSeitenzahl) {
    DatenmodellApplikation m(nullptr);
    // Only the value 1 selects miles; other numbers, negative ones included, end up as kilometres.
    for (qint32 e : {0, 2, -1}) {
        m.setEinheitStrecke(e);
        EXPECT_EQ(m.einheitStreckeAusgabe(), QStringLiteral("km"));
    }
    m.setEinheitStrecke(1);
    EXPECT_EQ(m.einheitStreckeAusgabe(), QStringLiteral("miles"));

    EXPECT_EQ(m.seitenzahlAusgabe(2, 5), QStringLiteral("Seite 2 von 5"));
    // The page count is not checked against the page number, so a total of 0 is printed too.
    EXPECT_EQ(m.seitenzahlAusgabe(1, 0), QStringLiteral("Seite 1 von 0"));
    struct Fall {
        const char* vorlage;
        const char* erwartet;
    };
    // "%s" stands for the page and "%S" for the page count, and the case of the letter matters.
    // Codes may repeat, be missing or touch each other, and unknown ones stay as written. A
    // doubled percent sign is no escape here: in "%%s" the code "%s" becomes 2 and the first
    // percent sign remains, giving "%2".
    const Fall faelle[] = {
        {"%s/%S", "2/5"}, {"Blatt", "Blatt"}, {"%s-%s", "2-2"}, {"%d %s %n %@", "%d 2 %n %@"},
        {"%S%s", "52"},   {"%%s", "%2"},
    };
    for (const Fall& f : faelle) {
        m.setSeitenzahlFormatvorlage(QString::fromUtf8(f.vorlage));
        EXPECT_EQ(m.seitenzahlAusgabe(2, 5), QString::fromUtf8(f.erwartet)) << f.vorlage;
    }
    m.setSeitenzahlFormatvorlage(QStringLiteral("%s"));
    EXPECT_EQ(m.seitenzahlAusgabe(-3, 5), QStringLiteral("-3"));
}

TEST(DatenmodellApplikationTexte, PlatzhalterOhneBericht) {
    const auto a = konfiguration(QStringLiteral("Velmora"));
    const DatenmodellApplikation& m = *a->datenmodell();
    // Date and "%%" need no report and are replaced even with a null one, while "%N" needs the
    // report and therefore stays in the text.
    EXPECT_EQ(m.platzhalterErsetzen(QStringLiteral("%D / %N / 100%%"), nullptr),
              heute() + QStringLiteral(" / %N / 100%"));
    EXPECT_EQ(m.platzhalterErsetzen(QStringLiteral("%T"), nullptr), QStringLiteral("Velmora"));
    EXPECT_EQ(m.platzhalterErsetzen(QString(), nullptr), QStringLiteral(""));
    // QString compares null and empty as equal, so the line above can't tell them apart; this one
    // makes sure that a null input comes back as a non-null empty string.
    EXPECT_FALSE(m.platzhalterErsetzen(QString(), nullptr).isNull());
    EXPECT_EQ(m.platzhalterErsetzen(QStringLiteral("%U"), nullptr),
              *Datenmodell::stringFromDateTimeLang(QDateTime::currentDateTime()));
}

TEST(DatenmodellApplikationTexte, PlatzhalterMitBericht) {
    DatenmodellApplikation m(nullptr);
    Stundenbericht b;
    b.setBerichtNrAktuell(QStringLiteral("R-7"));
    b.setRechnungsadresse(QStringLiteral("Müller/Söhne\nWeg 1"));
    // Each entry carries its own number, so a mix-up such as reading "%Z12" as "%Z1" followed by a
    // 2 would show up as "F12" versus "F12" only by luck; the table's other cases pin the
    // remaining borders.
    for (int n = 1; n <= 16; ++n) b.setAuswahleintrag(n, QStringLiteral("F%1").arg(n));
    auto rechnung = std::make_shared<Adressbucheintrag>();
    rechnung->setNachname(QStringLiteral("Muster"));
    rechnung->setNr(QStringLiteral("K1"));
    rechnung->setSteuernr(QStringLiteral("DE1"));
    rechnung->setStrasseHausnr(QStringLiteral("Hauptstr. 1"));
    rechnung->setZahlungszielSkonto(2.5f);
    rechnung->setZahlungszielTageMitSkonto(14);
    rechnung->setZahlungszielTageOhneSkonto(30);
    // 0.1f has no exact binary value, yet the expected text is "0,1": the number must be shortened
    // before it is shown.
    rechnung->setRabatt(0.1f);
    rechnung->setFax(QStringLiteral("0123"));
    rechnung->setFirma(QStringLiteral("Firma"));
    rechnung->setZusatz5(QStringLiteral("Tor 17"));
    b.setRechnungsadresseAdressbucheintrag(rechnung);

    struct Fall {
        const char* text;
        const char* erwartet;
    };
    // Many codes begin with a shorter one, so the longer must win: "%Astnr" is the tax number and
    // not "%Ast" followed by "nr", and "%As+" and "%As-" are not "%As" with a sign. A new code has
    // to be placed with that in mind. "%R" takes only the first line of the address. "%%Ann" gives
    // "Muster", which fits "%%" being reduced to "%" before the address codes are looked up.
    const Fall faelle[] = {
        {"%N", "R-7"},
        {"%Z12", "F12"},
        {"%Z1", "F1"},
        {"%Z1x", "F1x"},
        {"%R", "Müller/Söhne"},
        {"%%Ann", "Muster"},
        {"%Ann/%An", "Muster/K1"},
        {"%Astnr|%Ast", "DE1|Hauptstr. 1"},
        {"%As+ %As- %As %Ar", "14 30 2,5 0,1"},
        {"%Afax %Af", "0123 Firma"},
        {"%Az5", "Tor 17"},
        {"x%Annx", "xMusterx"},
        // No place-of-work entry: its codes go empty.
        {"[%Onn%Oort%Os+]", "[]"},
        {"%Zq", "%Zq"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(m.platzhalterErsetzen(QString::fromUtf8(f.text), &b),
                  QString::fromUtf8(f.erwartet))
            << f.text;
    // Here one percent sign survives, unlike with "%%Ann": the result fits "%D" being replaced
    // before "%%" is reduced, which leaves "%" in front of the date.
    EXPECT_EQ(m.platzhalterErsetzen(QStringLiteral("%%D"), &b), u'%' + heute());

    // A value put in by one step is read by the later ones, but not by the earlier ones.
    b.setAuswahleintrag1(QStringLiteral("%R"));
    // "%Z1" turns into "%R", which a later step then replaces with the first address line.
    EXPECT_EQ(m.platzhalterErsetzen(QStringLiteral("%Z1"), &b), QStringLiteral("Müller/Söhne"));
    b.setAuswahleintrag1(QStringLiteral("%D"));
    // The date step has already run when "%Z1" brings in this "%D", so it stays as text.
    EXPECT_EQ(m.platzhalterErsetzen(QStringLiteral("%Z1"), &b), QStringLiteral("%D"));

    // The place-of-work entry: "%Ovn" comes before "%Ostnr".
    auto ort = std::make_shared<Adressbucheintrag>();
    ort->setVorname(QStringLiteral("Hans"));
    ort->setSteuernr(QStringLiteral("DE2"));
    b.setAusfuehrungsortAdressbucheintrag(ort);
    // With the billing entry removed, its codes have to go empty even though the place-of-work
    // entry is present.
    b.setRechnungsadresseAdressbucheintrag(nullptr);
    EXPECT_EQ(m.platzhalterErsetzen(QStringLiteral("%Ovn %Ostnr|%Ann%Az5"), &b),
              QStringLiteral("Hans DE2|"));
}

TEST(DatenmodellApplikationTexte, PlatzhalterDerTaetigkeiten) {
    DatenmodellApplikation m(nullptr);
    Stundenbericht b;
    const char* codes = "%Znm|%Zas|%Zfs|%Zkm|%Zn|%Zü1|%Zü4|%Zsp|%Zp";
    // Without activities the rates come out as 0,00 and the time sums as 0, while name, expenses
    // and personnel number are empty.
    EXPECT_EQ(m.platzhalterErsetzen(QString::fromUtf8(codes), &b),
              QStringLiteral("|0,00|0,00|0,00|0|0|0||"));

    auto erste = std::make_shared<Taetigkeit>();
    erste->setNormalstunden(QStringLiteral("1h"));
    // A zero rate does not count as a value, so the travel rate is taken from the second activity
    // (40). The working rate of the first, 55.5, is not zero and wins over the 60 of the second.
    erste->setFahrzeitStundensatz(0);
    erste->setArbeitszeitStundensatz(55.5);
    auto zweite = std::make_shared<Taetigkeit>();
    zweite->setName(QStringLiteral("Weber"));
    zweite->setNormalstunden(QStringLiteral("30min"));
    zweite->setUeberstunden1(QStringLiteral("2h"));
    zweite->setFahrzeitStundensatz(40);
    zweite->setArbeitszeitStundensatz(60);
    zweite->setFahrstreckePauschale(0.3);
    zweite->setSpesen(QStringLiteral("12 €"));
    zweite->setPersonalnummer(QStringLiteral("P7"));
    b.taetigkeiten()->append(erste);
    b.taetigkeiten()->append(zweite);
    // Times are added over the activities: 1h + 30min = 1h 30min. Single values come from the
    // first activity that has one, hence the name "Weber" from the second.
    EXPECT_EQ(m.platzhalterErsetzen(QString::fromUtf8(codes), &b),
              QStringLiteral("Weber|55,50|40,00|0,30|1h 30min|2h|0|12 €|P7"));

    erste->setNormalstunden(QStringLiteral(""));
    zweite->setNormalstunden(QStringLiteral("0,0083 h"));  // 30 s: shorter than a minute
    EXPECT_EQ(m.platzhalterErsetzen(QStringLiteral("[%Zn]"), &b), QStringLiteral("[0]"));
    m.setZeiterfassungUebernahmeAE(60);
    // Half a unit of 60 s is 30 s, and here the placeholder yields an empty text instead of the
    // "0" above.
    zweite->setNormalstunden(QStringLiteral("0,5 AE"));
    EXPECT_EQ(m.platzhalterErsetzen(QStringLiteral("[%Zn]"), &b), QStringLiteral("[]"));
}

TEST(DatenmodellApplikationTexte, Mailtexte) {
    const auto a = konfiguration(QStringLiteral("Velmora"));
    DatenmodellApplikation& m = *a->datenmodell();
    auto b = std::make_shared<Stundenbericht>();
    b->setBerichtNrAktuell(QStringLiteral("7"));
    b->setRechnungsadresse(QStringLiteral("Müller/Söhne\\KG\nWeg 1"));
    m.setAktuellerBericht(b);

    // The default text is the report heading followed by "siehe Anhang", for the internal mail as
    // well.
    EXPECT_EQ(m.nachrichtentextMailAusgabe(), QStringLiteral("Velmora siehe Anhang"));
    EXPECT_EQ(m.nachrichtentextMailInternAusgabe(), QStringLiteral("Velmora siehe Anhang"));
    m.setUeberschriftStundenbericht(QStringLiteral("Bericht %N"));
    // The default is not passed through the placeholders.
    EXPECT_EQ(m.nachrichtentextMailAusgabeImKontext(b.get()),
              QStringLiteral("Bericht %N siehe Anhang"));
    // Clearing the heading brings back the variant name, which the default subject below relies
    // on.
    m.setUeberschriftStundenbericht(QString());
    m.setNachrichtentextMail(QStringLiteral("Anbei %N"));
    m.setNachrichtentextMailIntern(QStringLiteral("Intern %R"));
    EXPECT_EQ(m.nachrichtentextMailAusgabe(), QStringLiteral("Anbei 7"));
    EXPECT_EQ(m.nachrichtentextMailInternAusgabe(), QStringLiteral("Intern Müller/Söhne\\KG"));

    const QString lang = *Datenmodell::stringFromDateTimeLang(QDateTime::currentDateTime());
    // The default subject joins heading, first address line, report number and long date; the
    // slashes stay, as they are only replaced for the attachment name.
    EXPECT_EQ(m.nachrichtenbetreffMailAusgabe(),
              QStringLiteral("Velmora Müller/Söhne\\KG 7 vom ") + lang);
    m.setNachrichtenbetreffMail(QStringLiteral("%N"));
    EXPECT_EQ(m.nachrichtenbetreffMailAusgabeImKontext(b.get()), QStringLiteral("7"));

    // Slash and backslash both become an underscore, so that the attachment name holds no path
    // separators.
    EXPECT_EQ(m.nachrichtenanhangMailAusgabe(), QStringLiteral("Müller_Söhne_KG"));
    m.setNachrichtenanhangMail(QStringLiteral("%N-%D"));
    // The replacement runs after the placeholders are expanded, so slashes inside a date are
    // caught too.
    EXPECT_EQ(m.nachrichtenanhangMailAusgabe(), QStringLiteral("7-") + heute().replace(u'/', u'_'));
    m.setNachrichtenanhangMail(QString());
    b->setRechnungsadresse(QStringLiteral(""));
    // The default attachment name comes from the address alone, so an empty address leaves it
    // empty.
    EXPECT_EQ(m.nachrichtenanhangMailAusgabe(), QStringLiteral(""));

    // Without a current report the report codes stay.
    m.setAktuellerBericht(nullptr);
    m.setNachrichtenbetreffMail(QStringLiteral("%N"));
    EXPECT_EQ(m.nachrichtenbetreffMailAusgabe(), QStringLiteral("%N"));
}

TEST(DatenmodellApplikationTexte, AuftragnehmerMailsZerlegt) {
    // Commas, semicolons and blanks all separate, and the empty pieces between neighbouring
    // separators are dropped.
    EXPECT_EQ(
        DatenmodellApplikation::getAuftragnehmerMailsZerlegt(QStringLiteral("anna, bert;;carl")),
        (QStringList{QStringLiteral("anna"), QStringLiteral("bert"), QStringLiteral("carl")}));
    // Tabs and line breaks are not separators and stay inside the piece.
    EXPECT_EQ(DatenmodellApplikation::getAuftragnehmerMailsZerlegt(QStringLiteral("a\tb\nc d")),
              (QStringList{QStringLiteral("a\tb\nc"), QStringLiteral("d")}));
    EXPECT_TRUE(DatenmodellApplikation::getAuftragnehmerMailsZerlegt(QString()).isEmpty());
    EXPECT_TRUE(
        DatenmodellApplikation::getAuftragnehmerMailsZerlegt(QStringLiteral(" ,; ")).isEmpty());
    DatenmodellApplikation m(nullptr);
    m.setAuftragnehmerMailIntern(QStringLiteral("a@x.de b@x.de"));
    m.setAuftragnehmerMailBcc(QStringLiteral("c@x.de"));
    // The getters split the stored text in the same way, here at the blank.
    EXPECT_EQ(m.getAuftragnehmerMailsIntern().size(), 2);
    EXPECT_EQ(m.getAuftragnehmerMailsBcc(), QStringList{QStringLiteral("c@x.de")});
}
