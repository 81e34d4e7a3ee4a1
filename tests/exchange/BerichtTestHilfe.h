/*
 * Builds the input objects for the exchange tests and reads files for them. The full configuration
 * extends the bare one, and the full report is assembled from the small builders for addresses,
 * partial quantities and times of day. Report and full configuration belong together: the
 * configuration decides which additional fields are active, and the report fills active and
 * inactive ones. Many values are chosen for their form, such as markup characters, line breaks,
 * gaps, missing numbers and large amounts, so changing one can remove a case from the tests.
 */
#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <memory>

#include "model/Adressbucheintrag.h"
#include "model/Auswahleintrag.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "model/Teilmenge.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "support/Testdaten.h"

// The configurations and reports of the exchange tests: a bare one and one that uses every
// element of the report XML and CSV.
namespace BerichtTestHilfe {

// A file that cannot be opened gives an empty array, just like an empty file, so a comparison of
// two results should also make sure that they hold something. Without the Text flag line endings
// arrive unchanged.
inline QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString datenpfad(const char* name) {
    return testdaten(QStringLiteral("/exchange/")) + QLatin1String(name);
}

inline std::shared_ptr<Applikationskonfiguration> konfiguration() {
    auto k = Applikationskonfiguration::init();
    k->setApplikationsname(QStringLiteral("Handwerk"));
    k->setName(QStringLiteral("Testbetrieb"));
    return k;
}

// Only the time of day counts; the date is a fixed filler, so two such values can be compared or
// subtracted. Hours run from 0 to 23 and minutes from 0 to 59, otherwise QTime is invalid.
inline QDateTime zeit(int stunde, int minute) {
    return QDateTime(QDate(1970, 1, 1), QTime(stunde, minute));
}

// Every element the writers know, with texts that need escaping or quoting.
inline std::shared_ptr<Applikationskonfiguration> volleKonfiguration() {
    auto konf = konfiguration();
    // A reference into the configuration's own data model, so the setters below change the object
    // that is returned.
    auto& k = *konf->datenmodell();
    k.setAuftragnehmerAdresse(
        QStringLiteral("Velmora Haustechnik GmbH\nIndustriestraße 4\n12345 Musterstadt"));
    k.setAuftragnehmerTelefon(QStringLiteral("0123 456789"));
    k.setAuftragnehmerFax(QString());
    k.setAuftragnehmerMail(QStringLiteral("info@velmora.example"));
    k.setAuftragnehmerWWW(QStringLiteral("www.velmora.example"));
    k.setFussnote(QStringLiteral("Bankverbindung: Musterbank, IBAN DE00 1234"));
    // Additions 1 and 3 are set and 2 is left out, which makes a gap in the numbering.
    k.setFussnoteZusatz1(QStringLiteral("Sitz: Musterstadt"));
    k.setFussnoteZusatz3(QStringLiteral("USt-IdNr. DE123456789"));
    k.setApplikationsanbindung(1);
    k.setZeiterfassungUebernahmeAE(900.7);
    k.setMaterialerfassungBerechnungGesamtpreis(true);
    k.setMaterialerfassungBerechnungPositionspreis(true);
    k.setSteuersatz(19.0);
    k.setMaterialerfassungBerechnungAusBrutto(true);
    // Fields 1, 3 and 16 are active, and only 3 also has a template. Field 5 gets a label without
    // being activated, so a label alone must not be taken for an active field.
    auto& z = *k.zusatzfelder();
    z.setAuswahllisteAktiv(1, true);
    z.setAuswahllisteBezeichnung(1, QStringLiteral("Auftraggeber-Nr."));
    z.setAuswahllisteAktiv(3, true);
    z.setAuswahllisteBezeichnung(3, QStringLiteral("Kostenstelle"));
    z.setAuswahllisteSchablone(3, QStringLiteral("KS %N"));
    z.setAuswahllisteBezeichnung(5, QStringLiteral("Inaktiv"));
    z.setAuswahllisteAktiv(16, true);
    z.setAuswahllisteBezeichnung(16, QStringLiteral("Bemerkung"));
    return konf;
}

// Only the company varies, so two entries made here differ in that one field. This lets a report
// carry two addresses that can be told apart by company.
inline std::shared_ptr<Adressbucheintrag> adresse(const QString& firma) {
    auto e = std::make_shared<Adressbucheintrag>();
    e->setNr(QStringLiteral("10001"));
    e->setGruppe(QStringLiteral("Privat"));
    e->setKuerzel(QStringLiteral("MUEL"));
    e->setFirma(firma);
    e->setAnrede(QStringLiteral("Herr"));
    e->setVorname(QStringLiteral("Hans"));
    e->setNachname(QStringLiteral("Müller"));
    e->setStrasseHausnr(QStringLiteral("Hauptstraße 1"));
    e->setPlz(QStringLiteral("12345"));
    e->setOrt(QStringLiteral("Musterstadt"));
    e->setLand(QStringLiteral("DE"));
    e->setTelefon(QStringLiteral("0123 1111"));
    e->setMobiltelefon(QStringLiteral("0170 2222"));
    e->setFax(QStringLiteral("0123 1112"));
    e->setMail(QStringLiteral("mueller@example.org"));
    e->setWww(QStringLiteral("www.example.org"));
    e->setSteuer(true);
    e->setZahlungszielTageMitSkonto(10);
    e->setZahlungszielTageOhneSkonto(30);
    // 2.5 and 3.0 are exact in binary, so widening the float to double adds no stray digits.
    e->setZahlungszielSkonto(2.5f);
    e->setRabatt(3.0f);
    e->setSteuernr(QStringLiteral("12/345/67890"));
    e->setFahrstrecke(QStringLiteral("12"));
    e->setFahrstreckeAb(QStringLiteral("14"));
    e->setAnfahrtpauschale(QStringLiteral("Zone 1"));
    e->setAbfahrtpauschale(QString());
    e->setFahrstreckePauschale(0.35);
    e->setArbeitszeitStundensatz(48.5);
    // Seven digits before the decimal point: number formatting with the usual six significant
    // digits would turn this into 1.23457e+06.
    e->setFahrzeitStundensatz(1234567.0);
    // Additions 1 and 5 are filled and those between them are not, so a value moved to a
    // neighbouring field would show.
    e->setZusatz1(QStringLiteral("Kundenkarte"));
    e->setZusatz5(QStringLiteral("Letzter Eintrag"));
    return e;
}

// A dimension that is not given is passed as NaN, as vollerBericht() does; zero would be a
// measured length.
inline std::shared_ptr<Teilmenge> teilmenge(double x, double y, double z,
                                            const QString& kommentar) {
    auto t = std::make_shared<Teilmenge>();
    t->setLaengeX(x);
    t->setLaengeY(y);
    t->setLaengeZ(z);
    t->setKommentar(kommentar);
    // Has to follow the three lengths, because the total is calculated from them.
    t->berechneGesamt();
    return t;
}

// Fills a report in sections: addresses, materials, activities and selections. The lists of
// materials and activities are built first and then handed over. Several texts say of themselves
// that they are not written, which makes them easy to spot if they turn up in an output.
inline std::shared_ptr<Stundenbericht> vollerBericht() {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    auto b = std::make_shared<Stundenbericht>();
    // The ampersand needs escaping in XML and the line breaks need quoting in CSV. The place of
    // work below adds quotation marks and angle brackets.
    b->setRechnungsadresse(QStringLiteral("Müller & Söhne GmbH\nHauptstraße 1\n12345 Musterstadt"));
    b->setRechnungsadresseMail(QStringLiteral("buero@mueller.example"));
    b->setRechnungsadresseAdressbucheintrag(adresse(QStringLiteral("Müller & Söhne GmbH")));
    b->setAusfuehrungsort(QStringLiteral("Baustelle \"Nord\"\nAm <Hang> 3"));
    b->setAusfuehrungsortMail(QStringLiteral("nicht@geschrieben.example"));
    b->setAusfuehrungsortAdressbucheintrag(adresse(QStringLiteral("Baustelle Nord")));
    // The current number is a text with prefix and leading zeros, the original one a plain
    // integer, so mixing them up shows at once.
    b->setBerichtNrAktuell(QStringLiteral("R-0042"));
    b->setBerichtNrOrig(42);
    b->setBezeichnung(QStringLiteral("Nicht geschrieben"));
    b->setArbeiten(QStringLiteral("Heizung entlüftet; Ventile getauscht, geprüft.\n'Alles' ok"));
    b->setMaterial(QStringLiteral("Kleinmaterial"));

    auto materialien = std::make_shared<MaterialListe>();
    // A heading row that also has a description and a quantity, to tell apart what belongs to a
    // heading and what to an ordinary material.
    auto kopf = std::make_shared<Material>(true);
    kopf->setUeberschrift(QStringLiteral("Heizung"));
    kopf->setAusgabeZwischensumme(true);
    kopf->setBezeichnung(QStringLiteral("nicht geschrieben"));
    kopf->setMenge(3);
    materialien->append(kopf);

    auto rohr = std::make_shared<Material>(true);
    rohr->setBezeichnung(QStringLiteral("Kupferrohr 15 mm"));
    rohr->setArtikelnr(QStringLiteral("KR-15"));
    // 10.3 has no exact binary form, so careless formatting would show extra digits. With the unit
    // price it fits the total: 10.3 × 12.40 = 127.72. Prices are texts with a decimal comma, the
    // quantity is a number.
    rohr->setMenge(10.3);
    rohr->setVerpackungseinheit(QStringLiteral("m"));
    rohr->setEinzelpreis(QStringLiteral("12,40"));
    rohr->setGesamtpreis(QStringLiteral("127,72"));
    rohr->setSteuersatz(QStringLiteral("19"));
    rohr->setPosition(QStringLiteral("1.1"));
    rohr->setOrt(QStringLiteral("Keller"));
    rohr->setAufschlag(12.5);
    rohr->setTeilmengeSpaltenbeschriftungLaengeX(QStringLiteral("Länge"));
    rohr->setTeilmengeSpaltenbeschriftungLaengeY(QStringLiteral("Breite"));
    rohr->setTeilmengeSpaltenbeschriftungGesamt(QStringLiteral("Summe"));
    // The three parts cover all dimensions given, only the first given, and none given. The first
    // comment also contains quotation marks and a comma.
    rohr->teilmengen()->append(teilmenge(2.5, 1.2, 0.5, QStringLiteral("Raum \"1\", oben")));
    rohr->teilmengen()->append(teilmenge(7.75, nan, nan, QString()));
    rohr->teilmengen()->append(teilmenge(nan, nan, nan, QString()));
    materialien->append(rohr);

    auto viel = std::make_shared<Material>(false);
    viel->setBezeichnung(QStringLiteral("Schrauben <M6>"));
    // Again seven digits, which must not end up in exponent form. The total text has a thousands
    // separator: 1234567 × 0.01 = 12345.67.
    viel->setMenge(1234567.0);
    viel->setVerpackungseinheit(QStringLiteral("Stk"));
    viel->setEinzelpreis(QStringLiteral("0,01"));
    viel->setGesamtpreis(QStringLiteral("12.345,67"));
    // A column label on a material to which no partial quantities are added.
    viel->setTeilmengeSpaltenbeschriftungLaengeX(QStringLiteral("ohne Teilmengen"));
    materialien->append(viel);
    b->setMaterialien(materialien);

    // Hour and minute have one digit each, so missing leading zeros would show in 07:05.
    b->setDatum(QDateTime(QDate(2026, 12, 14), QTime(7, 5)));

    auto taetigkeiten = std::make_shared<TaetigkeitListe>();
    auto t = std::make_shared<Taetigkeit>();
    t->setDatum(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
    // Durations are in seconds: 1800 is the half hour from 7:00 to 7:30, and the 2700 of the way
    // back is 16:15 to 17:00.
    t->setFahrzeit(1800);
    t->setFahrzeitAbfahrt(zeit(7, 0));
    t->setFahrzeitAnkunft(zeit(7, 30));
    t->setFahrzeitStundensatz(45.0);
    t->setFahrstrecke(QStringLiteral("25"));
    t->setFahrstreckePauschale(0.3);
    t->setAnfahrtpauschale(QStringLiteral("Zone 2"));
    t->setFahrzeitAb(2700);
    t->setFahrzeitAbAbfahrt(zeit(16, 15));
    t->setFahrzeitAbAnkunft(zeit(17, 0));
    t->setFahrstreckeAb(QStringLiteral("27"));
    t->setAbfahrtpauschale(QString());
    // 27000 seconds are 7.5 hours, the same as the text for the normal hours below. The duration
    // is a value of its own and is not calculated here from begin and end.
    t->setArbeitszeit(27000);
    t->setArbeitszeitBeginn(zeit(7, 30));
    t->setArbeitszeitEnde(zeit(16, 15));
    t->setArbeitszeitStundensatz(1234.5);
    t->setPausenzeit(1800);
    t->setPausenzeitBeginn(zeit(12, 0));
    t->setPausenzeitEnde(zeit(12, 30));
    // The second break lies before the first one in the day, so the numbering of the breaks does
    // not give their order in time.
    t->setPausenzeit2(900);
    t->setPausenzeit2Beginn(zeit(9, 0));
    t->setPausenzeit2Ende(zeit(9, 15));
    t->setName(QStringLiteral("Hans Meister"));
    // Hours and expenses are free texts, with a decimal comma or a unit as in 1h, and cannot be
    // relied on to parse as numbers.
    t->setNormalstunden(QStringLiteral("7,5"));
    t->setUeberstunden1(QStringLiteral("1h"));
    t->setSpesen(QStringLiteral("12,00"));
    t->setPersonalnummer(QStringLiteral("P-7"));
    taetigkeiten->append(t);
    // Apart from the name this activity keeps its defaults, which covers a row with hardly any
    // values next to the full one.
    auto leer = std::make_shared<Taetigkeit>();
    leer->setDatum(QDateTime());  // never set: written as an empty text
    leer->setName(QStringLiteral("Azubi"));
    taetigkeiten->append(leer);
    b->setTaetigkeiten(taetigkeiten);

    // Fields 1 and 16 are active in volleKonfiguration(), field 5 is not, so its text tests the
    // filter.
    b->setAuswahleintrag1(QStringLiteral("4711"));
    b->setAuswahleintrag5(QStringLiteral("inaktiv, nicht geschrieben"));
    b->setAuswahleintrag16(QStringLiteral("Schlüssel beim \"Hausmeister\""));

    // One variable serves for three entries, and what is not set again carries over: the second is
    // still predefined but not selected. The third is not predefined, is selected, and goes into
    // another list.
    Auswahleintrag a;
    a.setBezeichnung(QStringLiteral("Reinigung"));
    a.setVordefiniert(true);
    a.setAusgewaehlt(true);
    b->auswahleintraege1().append(a);
    a.setBezeichnung(QStringLiteral("Entsorgung & Abtransport"));
    a.setAusgewaehlt(false);
    b->auswahleintraege1().append(a);
    a.setBezeichnung(QStringLiteral("Eigener Eintrag"));
    a.setVordefiniert(false);
    a.setAusgewaehlt(true);
    b->auswahleintraege3().append(a);
    b->setArbeitsauftrag(true);
    return b;
}

}  // namespace BerichtTestHilfe
