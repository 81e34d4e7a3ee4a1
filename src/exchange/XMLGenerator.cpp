/*
 * Turns one report, together with values of its configuration, into XML text and passes the
 * finished text to the base class to be written. generiereXML checks the report and the target,
 * starts the buffer and opens the root; ausgabeStundenbericht then calls the writers for
 * addresses, materials, activities and selection lists. They all append to the one buffer behind
 * xml() and indent by the one level behind attributebene(), so the buffer must be started first
 * and a writer that raises the level must lower it again. The element names and number forms are a
 * contract with XMLImport, which reads them back by name.
 */
#include "exchange/XMLGenerator.h"

#include <QDateTime>
#include <cmath>

#include "exchange/Archivdatei.h"
#include "model/Adressbucheintrag.h"
#include "model/Auswahleintrag.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "model/Teilmenge.h"
#include "platform/Logging.h"
#include "platform/NumberText.h"
#include "store/AktiveKonfiguration.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

QString zahl(qint64 wert) { return QString::number(wert); }
// Flags travel as "1" and "0"; XMLImport takes any integer other than 0 as true.
QString flag(bool wert) { return wert ? QStringLiteral("1") : QStringLiteral("0"); }
// Amounts take the currency form of the shared Datenmodell. For an activity's rates XMLImport uses
// the counterpart getCurrencyValue, so both sides must agree on that form.
QString waehrung(double betrag) { return Datenmodell::datenmodell().getCurrencyText(betrag); }
QString uhrzeit(const QDateTime& zeit) { return Datenmodell::zeitstringFromDate(zeit); }

}  // namespace

XMLGenerator::XMLGenerator() : XMLGenerator(AktiveKonfiguration::modell()) {}

// The report is read through konfiguration_, not through the parameter, which is empty after the
// move. This works because konfiguration_ is declared before stundenbericht_ and is therefore
// initialised first. The configuration must not be null, as it is dereferenced here.
XMLGenerator::XMLGenerator(std::shared_ptr<const DatenmodellApplikation> konfiguration)
    : konfiguration_(std::move(konfiguration)),
      stundenbericht_(konfiguration_->aktuellerBericht()) {}

// The children run as a callback between the two level changes, so they must leave the level as
// they found it. Called at level 1, it runs the children at level 2 and indents the end tag for
// level 1 again.
template <class Kinder>
void XMLGenerator::ausgabeBlock(const QString& tag, Kinder&& kinder) {
    ausgabeStartTag(tag);
    *xml() += QLatin1Char('\n');
    setAttributebene(attributebene() + 1);
    kinder();
    setAttributebene(attributebene() - 1);
    xmlEinrueckung(attributebene());
    ausgabeEndTag(tag);
}

bool XMLGenerator::generiereXML(const QString& pfad, const std::optional<QString>& unterzeichner,
                                const std::optional<QString>& unterzeichner2) {
    // The checks come before startXML, so a refused call builds no document.
    const auto bericht = stundenbericht();
    if (!bericht) return false;
    // A vanished folder is not created again, and a link under the name is not written through.
    if (!Archivdatei::schreibbar(pfad)) {
        qCWarning(lcExchange) << "XMLGenerator:generiereXML target refused" << pfad;
        return false;
    }
    startXML();
    *xml() += QStringLiteral("<stundenbericht>\n");
    // The root tags are written as fixed text at level 0; everything between them belongs one
    // level deeper.
    setAttributebene(1);
    const Applikationskonfiguration* applikation = konfiguration_->applikation();
    // This element has to precede the selection lists: XMLImport compares it with its own
    // identifier at the moment a list opens, and a later value would come too late for that
    // decision. Without an application configuration or identifier it is written empty.
    ausgabeString(applikation ? applikation->bundleIdentifier().value_or(QString()) : QString(),
                  QStringLiteral("applikation"));
    ausgabeStundenbericht();
    // XMLImport has no branch for the signer elements, so they do not survive reading a document
    // back into a report.
    if (unterzeichner) ausgabeString(*unterzeichner, QStringLiteral("unterzeichner"));
    if (unterzeichner2) ausgabeString(*unterzeichner2, QStringLiteral("unterzeichner2"));
    setAttributebene(0);
    *xml() += QStringLiteral("</stundenbericht>\n");
    // The qualified call is needed because the overload in this class hides the base class's
    // one-argument generiereXML, which takes over the finished buffer.
    return XMLGeneratorBasis::generiereXML(pfad);
}

// Writes the contents of the root in a fixed order. It is public and may be reached without
// generiereXML, so it appends nothing when there is no report or no started buffer.
void XMLGenerator::ausgabeStundenbericht() {
    const auto bericht = stundenbericht();
    if (!bericht || !xml()) return;
    const DatenmodellApplikation& k = *konfiguration_;

    ausgabeString(k.auftragnehmerAdresse(), QStringLiteral("auftragnehmerAdresse"));
    ausgabeString(k.auftragnehmerTelefon(), QStringLiteral("auftragnehmerTelefon"));
    ausgabeString(k.auftragnehmerFax(), QStringLiteral("auftragnehmerFax"));
    ausgabeString(k.auftragnehmerMail(), QStringLiteral("auftragnehmerMail"));
    ausgabeString(k.auftragnehmerWWW(), QStringLiteral("auftragnehmerWWW"));
    ausgabeString(k.fussnote(), QStringLiteral("fussnote"));
    ausgabeString(k.fussnoteZusatz1(), QStringLiteral("fussnoteZusatz1"));
    ausgabeString(k.fussnoteZusatz2(), QStringLiteral("fussnoteZusatz2"));
    ausgabeString(k.fussnoteZusatz3(), QStringLiteral("fussnoteZusatz3"));

    // Address-book entries travel only when the tablet uses the internal address book.
    const bool adressbuch = k.applikationsanbindung() == 1;
    ausgabeString(bericht->rechnungsadresse(), QStringLiteral("rechnungsadresse"));
    ausgabeString(bericht->rechnungsadresseMail(), QStringLiteral("rechnungsadresseMail"));
    // The block needs both an entry and the internal address book; the plain address text and
    // e-mail above are written either way.
    if (const auto eintrag = bericht->rechnungsadresseAdressbucheintrag(); eintrag && adressbuch)
        ausgabeBlock(QStringLiteral("rechnungsadresseAdressbucheintrag"),
                     [&] { ausgabeAdressbucheintragTresko(*eintrag); });
    ausgabeString(bericht->ausfuehrungsort(), QStringLiteral("ausfuehrungsort"));
    if (const auto eintrag = bericht->ausfuehrungsortAdressbucheintrag(); eintrag && adressbuch)
        ausgabeBlock(QStringLiteral("ausfuehrungsortAdressbucheintrag"),
                     [&] { ausgabeAdressbucheintragTresko(*eintrag); });

    ausgabeString(bericht->berichtNrAktuell(), QStringLiteral("berichtNr"));
    ausgabeString(zahl(bericht->berichtNrOrig()), QStringLiteral("berichtNrOrig"));
    ausgabeString(bericht->arbeiten(), QStringLiteral("arbeiten"));
    ausgabeString(bericht->material(), QStringLiteral("material"));

    // Truncated like a C cast; lengths beyond the integer range are left to the setting.
    if (const double ae = k.zeiterfassungUebernahmeAE(); ae > 0)
        ausgabeString(zahl(static_cast<qint64>(std::trunc(ae))), QStringLiteral("zeiteinheitAE"));

    // A missing list and empty entries in it are passed over, so the document holds one block per
    // material that exists.
    if (const auto materialien = bericht->materialien())
        for (const auto& material : *materialien)
            if (material)
                ausgabeBlock(QStringLiteral("materialeintrag"),
                             [&] { ausgabeMaterial(*material); });

    // The tax rate is a percentage, hence the factor 0.01: a net sum of 200 at a rate of 19 gives
    // 38 tax and 238 gross. The tax enters the gross sum as computed, before it is turned into
    // text. XMLImport does not read these three totals.
    if (k.materialerfassungBerechnungGesamtpreis()) {
        const double netto = bericht->berechneGesamtpreisNetto(k);
        const double steuer = netto * k.steuersatz() * 0.01;
        ausgabeString(waehrung(netto), QStringLiteral("gesamtpreisNetto"));
        ausgabeString(waehrung(steuer), QStringLiteral("steuer"));
        ausgabeString(waehrung(netto + steuer), QStringLiteral("gesamtpreisBrutto"));
    }

    // A valid report date wins, then the date set by setDatumOhneAngabe, then the present moment.
    // The element must stay outside the activity blocks, because XMLImport tells the report's date
    // from an activity's date only by whether an activity is open.
    const QDateTime datum = bericht->datum();
    ausgabeString(
        Datenmodell::stringFromDateTime(
            datum.isValid() ? datum : datumOhneAngabe_.value_or(QDateTime::currentDateTime()))
            .value_or(QString()),
        QStringLiteral("datum"));

    if (const auto taetigkeiten = bericht->taetigkeiten())
        for (const auto& taetigkeit : *taetigkeiten)
            if (taetigkeit)
                ausgabeBlock(QStringLiteral("taetigkeit"), [&] { ausgabeTaetigkeit(*taetigkeit); });

    // The numbers 1 to 16 match what XMLImport accepts in its element names. An inactive field
    // leaves out both its caption and its value.
    if (const auto zusatzfelder = k.zusatzfelder()) {
        for (int n = 1; n <= 16; ++n) {
            if (!zusatzfelder->auswahllisteAktiv(n)) continue;
            ausgabeString(zusatzfelder->auswahllisteBezeichnung(n),
                          QStringLiteral("auswahllisteBezeichnung%1").arg(n));
            // The text written is the result of the placeholder replacement, so a report read back
            // holds that result.
            ausgabeString(bericht->platzhalterersetzungAuswahleintrag(n, k),
                          QStringLiteral("auswahleintrag%1").arg(n));
        }
    }

    // This rate goes through formatG, whereas a material's surcharge and part quantities go
    // through formatGLokal.
    ausgabeString(NumberText::formatG(k.steuersatz()), QStringLiteral("steuersatz"));
    ausgabeString(flag(k.materialerfassungBerechnungAusBrutto()),
                  QStringLiteral("materialerfassungBerechnungAusBrutto"));
    // All three lists are written, even when empty. An empty block tells XMLImport that the list
    // is present, so that, if it accepts the document's lists, it does not fill in the
    // configuration's entries.
    for (int liste = 1; liste <= 3; ++liste)
        ausgabeAuswahleintraege(bericht->auswahleintraege(liste),
                                QStringLiteral("auswahleintraege%1").arg(liste));
    ausgabeString(flag(bericht->arbeitsauftrag()), QStringLiteral("arbeitsauftrag"));
}

// Durations are written as text formed with the configuration, beside the clock times they may go
// with. XMLImport turns the durations back with zeitFromZeittext of its own configuration and does
// not derive them from the clock times.
void XMLGenerator::ausgabeTaetigkeit(const Taetigkeit& t) {
    const DatenmodellApplikation& k = *konfiguration_;
    // The date goes through stringFromDate here and not stringFromDateTime as for the report;
    // XMLImport parses the two with different functions accordingly. A date without a text form
    // gives an empty element.
    ausgabeString(Datenmodell::stringFromDate(t.datum()).value_or(QString()),
                  QStringLiteral("datum"));
    ausgabeString(t.getFahrzeitText(k), QStringLiteral("fahrzeit"));
    ausgabeString(uhrzeit(t.fahrzeitAbfahrt()), QStringLiteral("fahrzeitAbfahrt"));
    ausgabeString(uhrzeit(t.fahrzeitAnkunft()), QStringLiteral("fahrzeitAnkunft"));
    ausgabeString(waehrung(t.fahrzeitStundensatz()), QStringLiteral("fahrzeitStundensatz"));
    ausgabeString(t.fahrstrecke(), QStringLiteral("fahrstrecke"));
    ausgabeString(waehrung(t.fahrstreckePauschale()), QStringLiteral("fahrstreckePauschale"));
    ausgabeString(t.anfahrtpauschale(), QStringLiteral("anfahrtpauschale"));
    ausgabeString(t.getFahrzeitAbText(k), QStringLiteral("fahrzeitAb"));
    ausgabeString(uhrzeit(t.fahrzeitAbAbfahrt()), QStringLiteral("fahrzeitAbAbfahrt"));
    ausgabeString(uhrzeit(t.fahrzeitAbAnkunft()), QStringLiteral("fahrzeitAbAnkunft"));
    ausgabeString(t.fahrstreckeAb(), QStringLiteral("fahrstreckeAb"));
    ausgabeString(t.abfahrtpauschale(), QStringLiteral("abfahrtpauschale"));
    ausgabeString(t.getArbeitszeitText(k), QStringLiteral("arbeitszeit"));
    ausgabeString(uhrzeit(t.arbeitszeitBeginn()), QStringLiteral("arbeitszeitBeginn"));
    ausgabeString(uhrzeit(t.arbeitszeitEnde()), QStringLiteral("arbeitszeitEnde"));
    ausgabeString(waehrung(t.arbeitszeitStundensatz()), QStringLiteral("arbeitszeitStundensatz"));
    ausgabeString(t.getPausenzeitText(k), QStringLiteral("pausenzeit"));
    ausgabeString(uhrzeit(t.pausenzeitBeginn()), QStringLiteral("pausenzeitBeginn"));
    ausgabeString(uhrzeit(t.pausenzeitEnde()), QStringLiteral("pausenzeitEnde"));
    ausgabeString(t.getPausenzeit2Text(k), QStringLiteral("pausenzeit2"));
    ausgabeString(uhrzeit(t.pausenzeit2Beginn()), QStringLiteral("pausenzeit2Beginn"));
    ausgabeString(uhrzeit(t.pausenzeit2Ende()), QStringLiteral("pausenzeit2Ende"));
    ausgabeString(t.name(), QStringLiteral("name"));
    ausgabeString(t.normalstunden(), QStringLiteral("normalstunden"));
    ausgabeString(t.ueberstunden1(), QStringLiteral("ueberstunden1"));
    ausgabeString(t.ueberstunden2(), QStringLiteral("ueberstunden2"));
    ausgabeString(t.ueberstunden3(), QStringLiteral("ueberstunden3"));
    ausgabeString(t.ueberstunden4(), QStringLiteral("ueberstunden4"));
    ausgabeString(t.spesen(), QStringLiteral("spesen"));
    ausgabeString(t.personalnummer(), QStringLiteral("personalnummer"));
}

void XMLGenerator::ausgabeMaterial(const Material& m) {
    // A heading line carries only its text and the subtotal flag. On import the remaining fields
    // come out empty, since XMLImport resets its material values at each start tag.
    if (!m.ueberschrift().isEmpty()) {
        ausgabeString(m.ueberschrift(), QStringLiteral("ueberschrift"));
        ausgabeString(flag(m.ausgabeZwischensumme()), QStringLiteral("ausgabeZwischensumme"));
        return;
    }
    ausgabeString(m.bezeichnung(), QStringLiteral("bezeichnung"));
    ausgabeString(m.artikelnr(), QStringLiteral("artikelnr"));
    ausgabeString(m.getMengeText(false), QStringLiteral("menge"));
    ausgabeString(m.verpackungseinheit(), QStringLiteral("verpackungseinheit"));
    ausgabeString(m.einzelpreis(), QStringLiteral("einzelpreis"));
    ausgabeString(m.gesamtpreis(), QStringLiteral("gesamtpreis"));
    ausgabeString(flag(m.berechnungGesamtpreis()), QStringLiteral("berechnungGesamtpreis"));
    ausgabeString(m.steuersatz(), QStringLiteral("steuersatz"));
    ausgabeString(m.position(), QStringLiteral("position"));
    ausgabeString(m.ort(), QStringLiteral("ort"));
    ausgabeString(NumberText::formatGLokal(m.aufschlag()), QStringLiteral("aufschlag"));

    const auto teilmengen = m.teilmengen();
    // Without part quantities the whole element is missing, and the column captions, which are its
    // attributes, are then not written either.
    if (!teilmengen || teilmengen->isEmpty()) return;
    Attribute spalten;
    // An empty caption is left out as an attribute; XMLImport then does not call the setter and
    // the new material keeps the caption it starts with.
    const auto spalte = [&](const char* name, const QString& beschriftung) {
        if (!beschriftung.isEmpty()) spalten.insert(QString::fromLatin1(name), beschriftung);
    };
    spalte("laengeX", m.teilmengeSpaltenbeschriftungLaengeX());
    spalte("laengeY", m.teilmengeSpaltenbeschriftungLaengeY());
    spalte("laengeZ", m.teilmengeSpaltenbeschriftungLaengeZ());
    spalte("gesamt", m.teilmengeSpaltenbeschriftungGesamt());
    ausgabeStartTag(QStringLiteral("teilmengen"), spalten);
    *xml() += QLatin1Char('\n');
    setAttributebene(attributebene() + 1);
    for (const auto& teilmenge : *teilmengen) {
        if (!teilmenge) continue;
        Attribute attribute;
        // NaN marks a length that is not set. Leaving out the attribute keeps it unset on import,
        // whereas a written text would have to be parsed as a number.
        const auto laenge = [&](const char* name, double wert) {
            if (!std::isnan(wert))
                attribute.insert(QString::fromLatin1(name), NumberText::formatGLokal(wert));
        };
        laenge("laengeX", teilmenge->laengeX());
        laenge("laengeY", teilmenge->laengeY());
        laenge("laengeZ", teilmenge->laengeZ());
        if (!teilmenge->kommentar().isEmpty())
            attribute.insert(QStringLiteral("kommentar"), teilmenge->kommentar());
        // Always start and end tag, also without attributes.
        ausgabeString(NumberText::formatGLokal(teilmenge->gesamt()), QStringLiteral("teilmenge"),
                      attribute);
    }
    // Back to the level of the start tag, so that the end tag lines up with it and following
    // elements are not indented too far.
    setAttributebene(attributebene() - 1);
    xmlEinrueckung(attributebene());
    ausgabeEndTag(QStringLiteral("teilmengen"));
}

// Some element names differ from the accessors: kuerzel becomes "matchcode", nachname "name", fax
// "telefax", www "web" and steuer "mwst". XMLImport maps them back by these names, so a rename
// must be made on both sides.
void XMLGenerator::ausgabeAdressbucheintragTresko(const Adressbucheintrag& e) {
    ausgabeString(e.nr(), QStringLiteral("nr"));
    ausgabeString(e.gruppe(), QStringLiteral("gruppe"));
    ausgabeString(e.kuerzel(), QStringLiteral("matchcode"));
    ausgabeString(e.firma(), QStringLiteral("firma"));
    ausgabeString(e.anrede(), QStringLiteral("anrede"));
    ausgabeString(e.vorname(), QStringLiteral("vorname"));
    ausgabeString(e.nachname(), QStringLiteral("name"));
    ausgabeString(e.strasseHausnr(), QStringLiteral("strasseHausnr"));
    ausgabeString(e.plz(), QStringLiteral("plz"));
    ausgabeString(e.ort(), QStringLiteral("ort"));
    ausgabeString(e.land(), QStringLiteral("land"));
    ausgabeString(e.telefon(), QStringLiteral("telefon"));
    ausgabeString(e.fax(), QStringLiteral("telefax"));
    ausgabeString(e.mail(), QStringLiteral("mail"));
    ausgabeString(e.www(), QStringLiteral("web"));
    ausgabeString(flag(e.steuer()), QStringLiteral("mwst"));
    ausgabeString(zahl(e.zahlungszielTageMitSkonto()), QStringLiteral("zahlungszielTageMitSkonto"));
    ausgabeString(zahl(e.zahlungszielTageOhneSkonto()),
                  QStringLiteral("zahlungszielTageOhneSkonto"));
    ausgabeString(NumberText::formatG(e.zahlungszielSkonto()),
                  QStringLiteral("zahlungszielSkontosatz"));
    ausgabeString(NumberText::formatG(e.rabatt()), QStringLiteral("rabatt"));
    ausgabeString(e.steuernr(), QStringLiteral("steuernr"));
    ausgabeString(e.fahrstrecke(), QStringLiteral("fahrstrecke"));
    ausgabeString(e.fahrstreckeAb(), QStringLiteral("fahrstreckeAb"));
    ausgabeString(e.anfahrtpauschale(), QStringLiteral("anfahrtpauschale"));
    ausgabeString(e.abfahrtpauschale(), QStringLiteral("abfahrtpauschale"));
    // The rates of an address-book entry use the plain number form, while the elements of the same
    // names in an activity use the currency form. XMLImport picks the parser by the enclosing
    // block, so the two must not be interchanged.
    ausgabeString(NumberText::formatG(e.fahrstreckePauschale()),
                  QStringLiteral("fahrstreckePauschale"));
    ausgabeString(NumberText::formatG(e.arbeitszeitStundensatz()),
                  QStringLiteral("arbeitszeitStundensatz"));
    ausgabeString(NumberText::formatG(e.fahrzeitStundensatz()),
                  QStringLiteral("fahrzeitStundensatz"));
    ausgabeString(e.zusatz1(), QStringLiteral("zusatz1"));
    ausgabeString(e.zusatz2(), QStringLiteral("zusatz2"));
    ausgabeString(e.zusatz3(), QStringLiteral("zusatz3"));
    ausgabeString(e.zusatz4(), QStringLiteral("zusatz4"));
    ausgabeString(e.zusatz5(), QStringLiteral("zusatz5"));
}

// The block is written even for an empty list, since its mere presence has a meaning on import.
void XMLGenerator::ausgabeAuswahleintraege(const QList<Auswahleintrag>& eintraege,
                                           const QString& tag) {
    ausgabeBlock(tag, [&] {
        for (const Auswahleintrag& eintrag : eintraege)
            ausgabeAuswahleintrag(eintrag, QStringLiteral("auswahleintrag"));
    });
}

// The caption is the element's text and everything else about the entry travels in attributes;
// XMLImport rebuilds it from both with initFromXMLAttribute.
void XMLGenerator::ausgabeAuswahleintrag(const Auswahleintrag& eintrag, const QString& tag) {
    ausgabeString(eintrag.bezeichnung(), tag, eintrag.getXMLAttribute());
}
