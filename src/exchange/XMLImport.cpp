/*
 * Reads report XML back into a Stundenbericht in one streaming pass. erzeugeBerichtAusXML drives
 * the reader: startElement opens collectors, character data gathers in the current element's text,
 * and endElement assigns that text by element name. Materials and activities are first collected
 * as text by name and become objects in erzeugeMaterial and erzeugeTaetigkeit when their end tags
 * arrive. All of this shares the Zustand behind z_, which exists only while a document is being
 * read, so the other steps must run inside erzeugeBerichtAusXML. Names that occur in several
 * blocks are told apart by which collector is open.
 */
#include "exchange/XMLImport.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

#include "exchange/BerichtXML.h"
#include "model/Adressbucheintrag.h"
#include "model/Auswahleintrag.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "platform/Logging.h"
#include "platform/NumberText.h"
#include "store/AktiveKonfiguration.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

// Compares the whole name, case included.
bool einer(const QString& name, std::initializer_list<const char*> namen) {
    for (const char* n : namen)
        if (name == QLatin1String(n)) return true;
    return false;
}

// auswahleintraege1 to auswahleintraege3 give 1 to 3, anything else 0.
int listennummer(const QString& name) {
    // 17 is the 16 letters of "auswahleintraege" plus one digit, which therefore sits at index 16.
    // The result 0 doubles as "no match" in the if chains of startElement and endElement.
    if (name.size() != 17 || !name.startsWith(QLatin1String("auswahleintraege"))) return 0;
    const char16_t ziffer = name.at(16).unicode();
    return ziffer >= u'1' && ziffer <= u'3' ? ziffer - u'0' : 0;
}

// auswahleintrag1 to auswahleintrag16 give 1 to 16, anything else 0.
int zusatzfeldnummer(const QString& name) {
    // The bare name "auswahleintrag" must give 0: it is an entry inside a list and has its own
    // branch further down in endElement, which this number would otherwise pre-empt.
    static const QLatin1String praefix("auswahleintrag");
    if (!name.startsWith(praefix) || name.size() == praefix.size() ||
        name.size() > praefix.size() + 2)
        return 0;
    const QStringView ziffern = QStringView(name).mid(praefix.size());
    // Leading zeros and non-ASCII digits are refused, so each field has exactly one spelling:
    // "auswahleintrag7" gives 7, "auswahleintrag07" gives 0, and "auswahleintrag17" passes the
    // digit check but fails the range check.
    if (ziffern.front() == u'0') return 0;
    for (QChar c : ziffern)
        if (c < u'0' || c > u'9') return 0;
    const int n = ziffern.toInt();
    return n >= 1 && n <= 16 ? n : 0;
}

// The keys erzeugeMaterial reads. They are preset to empty text at each material's start tag, so
// an element absent from the document counts as empty and does not keep the previous material's
// value.
const char* const kMaterialtexte[] = {"bezeichnung",
                                      "artikelnr",
                                      "menge",
                                      "verpackungseinheit",
                                      "einzelpreis",
                                      "gesamtpreis",
                                      "steuersatz",
                                      "ort",
                                      "ueberschrift",
                                      "position",
                                      "ausgabeZwischensumme",
                                      "berechnungGesamtpreis",
                                      "aufschlag"};

}  // namespace

// Everything known about the document being read. A new one is made for each call and dropped at
// its end, so nothing carries over between documents.
struct XMLImport::Zustand {
    // Empty until the root's start tag; the setters in endElement are guarded for that reason.
    std::shared_ptr<Stundenbericht> bericht;
    // Text of the innermost element since its start tag. It has no value between an end tag and
    // the next start tag, which is how line breaks and indentation between elements are ignored.
    std::optional<QString> xmlElementInhalt;
    std::optional<Attribute> xmlElementattribute;
    // The report's list now being filled: 1 to 3, or 0 for none.
    int xmlAuswahleintraege = 0;
    // Indexed by list number minus 1. A list still false at the end is filled from the
    // configuration.
    bool auswahleintraegeVorhanden[3] = {false, false, false};
    // True between the tags of an activity; decides whom "datum", "name" and the rates belong to.
    bool taetigkeitAktiv = false;
    // Set only while an address-book block is open, for either of the two addresses. Its presence
    // decides whom names such as "ort" and "fahrstrecke" belong to.
    std::shared_ptr<Adressbucheintrag> adressbucheintrag;
    QHash<QString, QString> material;
    std::shared_ptr<TeilmengeListe> teilmengen;
    std::shared_ptr<Teilmenge> teilmenge;
    // No value means the material had no "teilmengen" element, so its column captions are left
    // alone.
    std::optional<Attribute> teilmengenattribute;
    QHash<QString, QString> taetigkeit;
};

XMLImport::XMLImport() : XMLImport(AktiveKonfiguration::modell()) {}

XMLImport::XMLImport(std::shared_ptr<const DatenmodellApplikation> konfiguration)
    : konfiguration_(std::move(konfiguration)) {}

// Defined here because Zustand is complete only in this file, and destroying z_ needs the complete
// type.
XMLImport::~XMLImport() = default;

// Unreadable text becomes NaN, the mark for a length that is not set, and not 0, which would be a
// real length. XMLGenerator leaves NaN lengths out again.
double XMLImport::getTeilmengeFloat(const QString& text) {
    bool ok = false;
    const double wert = Datenmodell::datenmodell().getDoubleValue(text, &ok);
    return ok ? Teilmenge::einfacheGenauigkeit(wert) : std::numeric_limits<double>::quiet_NaN();
}

std::shared_ptr<Stundenbericht> XMLImport::erzeugeBerichtAusXML(const QByteArray& xml) {
    z_ = std::make_unique<Zustand>();
    // The one exit for failures: it keeps the message in fehler_, logs it and discards the
    // half-built report along with the state.
    const auto scheitern = [&](const QString& text) -> std::shared_ptr<Stundenbericht> {
        fehler_ = text;
        qCWarning(lcExchange).noquote() << QStringLiteral("XMLParser: %1").arg(text);
        z_.reset();
        return nullptr;
    };
    // Checked before any parsing; a document of exactly the limit is still accepted. The message
    // repeats the limit as text and has to change together with the constant.
    if (xml.size() > kGroessteDokumentgroesse)
        return scheitern(QStringLiteral("Das Dokument ist größer als 64 MiB."));

    QXmlStreamReader leser(xml);
    BerichtXML::einrichten(leser);
    while (!leser.atEnd()) {
        switch (BerichtXML::naechstesToken(leser)) {
            case QXmlStreamReader::StartElement: {
                Attribute attribute;
                // The attributes are copied into strings of their own, because the state keeps
                // them until the end tag, when the reader has already moved on.
                for (const QXmlStreamAttribute& a : leser.attributes())
                    attribute.insert(a.qualifiedName().toString(), a.value().toString());
                startElement(leser.qualifiedName().toString(), attribute);
                break;
            }
            case QXmlStreamReader::EndElement:
                endElement(leser.qualifiedName().toString());
                break;
            case QXmlStreamReader::Characters:
                // Appended and not assigned, since the reader may deliver one text in several
                // pieces, for instance around entities. CDATA sections are not taken over.
                if (z_->xmlElementInhalt && !leser.isCDATA()) *z_->xmlElementInhalt += leser.text();
                break;
            default:
                break;
        }
    }
    // The loop also ends on a parse error, so only this check separates a complete document from a
    // broken one; a report read up to the error is not returned.
    if (leser.hasError())
        return scheitern(QStringLiteral("%1 (Zeile %2, Spalte %3)")
                             .arg(leser.errorString())
                             .arg(leser.lineNumber())
                             .arg(leser.columnNumber()));

    // Taken out of the state before that is released. It is null when no "stundenbericht" element
    // occurred, and the result is then null too.
    std::shared_ptr<Stundenbericht> bericht = std::move(z_->bericht);
    if (bericht) {
        const auto vorgaben = konfiguration_->auswahleintraege();
        // Each list that was not taken from the document gets the configuration's entries, or
        // stays empty when there are none. If only "auswahleintraege2" was accepted, lists 1 and 3
        // are filled here and list 2 is skipped.
        for (int k = 1; k <= 3; ++k) {
            if (z_->auswahleintraegeVorhanden[k - 1]) continue;
            QList<Auswahleintrag>& liste = bericht->auswahleintraege(k);
            liste.clear();
            if (vorgaben)
                for (const Auswahleintrag& eintrag : vorgaben->auswahleintraege(k))
                    liste.append(eintrag.copyWithZone());
        }
    }
    z_.reset();
    return bericht;
}

void XMLImport::startElement(const QString& name, const Attribute& attribute) {
    Zustand& z = *z_;
    // Starts a fresh text for each element. What a parent had gathered before a child is dropped,
    // which suits containers, as their own text is not used.
    z.xmlElementInhalt.emplace();
    z.xmlElementattribute = attribute;

    if (name == QLatin1String("stundenbericht")) {
        z.bericht = std::make_shared<Stundenbericht>();
    } else if (name == QLatin1String("materialeintrag")) {
        z.material.clear();
        for (const char* text : kMaterialtexte) z.material.insert(QLatin1String(text), QString());
        // Each material needs a list of its own: erzeugeMaterial hands this pointer to the
        // material, so reusing the list would mix the part quantities of two materials.
        z.teilmengen = std::make_shared<TeilmengeListe>();
        z.teilmengenattribute.reset();
    } else if (name == QLatin1String("taetigkeit")) {
        z.taetigkeit.clear();
        z.taetigkeitAktiv = true;
    } else if (name == QLatin1String("teilmenge")) {
        // The lengths and the comment are attributes and known at the start tag; the total is the
        // element's text and is dealt with at the end tag.
        z.teilmenge = std::make_shared<Teilmenge>();
        for (auto it = attribute.cbegin(); it != attribute.cend(); ++it) {
            if (it.key() == QLatin1String("laengeX"))
                z.teilmenge->setLaengeX(getTeilmengeFloat(it.value()));
            else if (it.key() == QLatin1String("laengeY"))
                z.teilmenge->setLaengeY(getTeilmengeFloat(it.value()));
            else if (it.key() == QLatin1String("laengeZ"))
                z.teilmenge->setLaengeZ(getTeilmengeFloat(it.value()));
            else if (it.key() == QLatin1String("kommentar"))
                z.teilmenge->setKommentar(it.value());
        }
    } else if (name == QLatin1String("teilmengen")) {
        z.teilmengenattribute = attribute;
    } else if (name == QLatin1String("rechnungsadresseAdressbucheintrag") ||
               name == QLatin1String("ausfuehrungsortAdressbucheintrag")) {
        // One collector serves both addresses; the end tag's name decides which of the report's
        // entries it becomes.
        z.adressbucheintrag = std::make_shared<Adressbucheintrag>();
    } else if (const int k = listennummer(name)) {
        const auto vorgaben = konfiguration_->auswahleintraege();
        const Applikationskonfiguration* applikation = konfiguration_->applikation();
        const std::optional<QString> kennung =
            applikation ? applikation->bundleIdentifier() : std::nullopt;
        // The document's lists count when the configuration asks for it, or when the document
        // names the same application identifier as this configuration. The second test relies on
        // "applikation" having been read before the lists, the order in which XMLGenerator writes
        // them.
        const bool uebernehmen = (vorgaben && vorgaben->auswahleintraegeUebernehmen()) ||
                                 (z.bericht && kennung && z.bericht->applikation() == *kennung);
        if (uebernehmen && z.bericht) {
            // Marked at the start tag and not at the first entry, so a list that is empty in the
            // document stays empty and gets no entries from the configuration.
            z.auswahleintraegeVorhanden[k - 1] = true;
            z.xmlAuswahleintraege = k;
        }
    }
}

// The first matching branch wins, so the order of the chain carries meaning. Names shared by
// several blocks are resolved by the open collector: "fahrstrecke" goes to the activity while one
// is active and otherwise reaches the address-book branch further down. Check for such overlaps
// before moving or adding a branch.
void XMLImport::endElement(const QString& name) {
    Zustand& z = *z_;
    const QString text = z.xmlElementInhalt.value_or(QString());
    Stundenbericht* const b = z.bericht.get();
    Adressbucheintrag* const e = z.adressbucheintrag.get();

    if (name == QLatin1String("rechnungsadresse")) {
        if (b) b->setRechnungsadresse(text);
    } else if (name == QLatin1String("rechnungsadresseMail")) {
        if (b) b->setRechnungsadresseMail(text);
    } else if (name == QLatin1String("ausfuehrungsort")) {
        if (b) b->setAusfuehrungsort(text);
    } else if (name == QLatin1String("berichtNr")) {
        if (b) b->setBerichtNrAktuell(text);
    } else if (name == QLatin1String("berichtNrOrig")) {
        if (b) b->setBerichtNrOrig(NumberText::intValue(text));
    } else if (name == QLatin1String("arbeiten")) {
        if (b) b->setArbeiten(text);
    } else if (name == QLatin1String("material")) {
        if (b) b->setMaterial(text);
    } else if (const int n = zusatzfeldnummer(name)) {
        if (b) b->setAuswahleintrag(n, text);
    } else if (einer(name, {"bezeichnung", "artikelnr", "menge", "verpackungseinheit",
                            "einzelpreis", "gesamtpreis", "berechnungGesamtpreis", "steuersatz"})) {
        // The report's own "steuersatz" ends up here as well. It reaches no material, because the
        // values are cleared at the next material's start tag.
        z.material.insert(name, text);
    } else if (name == QLatin1String("ort")) {
        // Both an address-book entry and a material have an "ort"; an open entry takes precedence.
        if (e)
            e->setOrt(text);
        else
            z.material.insert(name, text);
    } else if (einer(name, {"ausgabeZwischensumme", "ueberschrift", "position", "aufschlag"})) {
        z.material.insert(name, text);
    } else if (name == QLatin1String("materialeintrag")) {
        erzeugeMaterial();
    } else if (name == QLatin1String("datum")) {
        if (z.taetigkeitAktiv) {
            z.taetigkeit.insert(name, text);
        } else if (b) {
            // The present moment replaces the document's date only if the configuration wants that
            // and the importer was not told to keep the date regardless. When the date is kept,
            // unreadable text gives an invalid date, not the present one.
            if (!datumUnbedingtUebernehmen_ && konfiguration_->datumAktuellBeiImport())
                b->setDatum(QDateTime::currentDateTime());
            else
                b->setDatum(Datenmodell::dateTimeFromString(text).value_or(QDateTime()));
        }
    } else if (z.taetigkeitAktiv && einer(name, {"fahrzeit", "fahrzeitStundensatz", "fahrstrecke",
                                                 "fahrstreckePauschale", "fahrstreckeAb",
                                                 "arbeitszeitStundensatz", "name"})) {
        // The active flag is needed because several of these names, such as "name" and
        // "fahrstrecke", also occur in address-book entries.
        z.taetigkeit.insert(name, text);
    } else if (einer(name, {"fahrzeitAbfahrt",   "fahrzeitAnkunft",
                            "fahrzeitAb",        "fahrzeitAbAbfahrt",
                            "fahrzeitAbAnkunft", "arbeitszeit",
                            "arbeitszeitBeginn", "arbeitszeitEnde",
                            "pausenzeit",        "pausenzeitBeginn",
                            "pausenzeitEnde",    "pausenzeit2",
                            "pausenzeit2Beginn", "pausenzeit2Ende",
                            "normalstunden",     "ueberstunden1",
                            "ueberstunden2",     "ueberstunden3",
                            "ueberstunden4",     "spesen",
                            "personalnummer"})) {
        // These names do not occur in address-book entries, so no flag is needed. A stray one
        // outside an activity is cleared at the next activity's start tag.
        z.taetigkeit.insert(name, text);
    } else if (name == QLatin1String("taetigkeit")) {
        erzeugeTaetigkeit();
        // From here on a "datum" belongs to the report again.
        z.taetigkeitAktiv = false;
    } else if (name == QLatin1String("teilmenge")) {
        if (z.teilmengen && z.teilmenge) {
            // The written total only confirms the one computed from the lengths.
            const double gesamt = Teilmenge::einfacheGenauigkeit(z.teilmenge->berechneGesamt());
            // The comparison is between texts, in the same formatGLokal form XMLGenerator writes,
            // so a total spelled differently does not count as confirmed even if its value is
            // equal.
            if (std::isnan(gesamt) || NumberText::formatGLokal(gesamt) != text)
                z.teilmenge->resetGesamt();
            // The move leaves the pointer empty until the next start tag, so one part quantity
            // cannot be appended twice.
            z.teilmengen->append(std::move(z.teilmenge));
        }
    } else if (e &&
               einer(name, {"nr", "gruppe", "firma", "anrede", "vorname", "strasseHausnr", "plz",
                            "land", "telefon", "mail", "steuernr", "fahrstrecke", "fahrstreckeAb",
                            "zusatz1", "zusatz2", "zusatz3", "zusatz4", "zusatz5"})) {
        // The final else stands for "zusatz5" alone. A name added to the condition above also
        // needs its own branch here, or its text would overwrite that field.
        if (name == QLatin1String("nr"))
            e->setNr(text);
        else if (name == QLatin1String("gruppe"))
            e->setGruppe(text);
        else if (name == QLatin1String("firma"))
            e->setFirma(text);
        else if (name == QLatin1String("anrede"))
            e->setAnrede(text);
        else if (name == QLatin1String("vorname"))
            e->setVorname(text);
        else if (name == QLatin1String("strasseHausnr"))
            e->setStrasseHausnr(text);
        else if (name == QLatin1String("plz"))
            e->setPlz(text);
        else if (name == QLatin1String("land"))
            e->setLand(text);
        else if (name == QLatin1String("telefon"))
            e->setTelefon(text);
        else if (name == QLatin1String("mail"))
            e->setMail(text);
        else if (name == QLatin1String("steuernr"))
            e->setSteuernr(text);
        else if (name == QLatin1String("fahrstrecke"))
            e->setFahrstrecke(text);
        else if (name == QLatin1String("fahrstreckeAb"))
            e->setFahrstreckeAb(text);
        else if (name == QLatin1String("zusatz1"))
            e->setZusatz1(text);
        else if (name == QLatin1String("zusatz2"))
            e->setZusatz2(text);
        else if (name == QLatin1String("zusatz3"))
            e->setZusatz3(text);
        else if (name == QLatin1String("zusatz4"))
            e->setZusatz4(text);
        else
            e->setZusatz5(text);
    } else if (e && name == QLatin1String("matchcode")) {
        e->setKuerzel(text);
    } else if (e && name == QLatin1String("name")) {
        // Reached only outside an activity, since the activity branch above takes "name" first.
        e->setNachname(text);
    } else if (e && name == QLatin1String("telefax")) {
        e->setFax(text);
    } else if (e && name == QLatin1String("web")) {
        e->setWww(text);
    } else if (e && name == QLatin1String("mwst")) {
        e->setSteuer(NumberText::intValue(text) != 0);
    } else if (e && name == QLatin1String("zahlungszielTageMitSkonto")) {
        e->setZahlungszielTageMitSkonto(NumberText::intValue(text));
    } else if (e && name == QLatin1String("zahlungszielTageOhneSkonto")) {
        e->setZahlungszielTageOhneSkonto(NumberText::intValue(text));
    } else if (e && name == QLatin1String("zahlungszielSkontosatz")) {
        e->setZahlungszielSkonto(NumberText::toFloat(NumberText::doubleValue(text)));
    } else if (e && name == QLatin1String("rabatt")) {
        e->setRabatt(NumberText::toFloat(NumberText::doubleValue(text)));
    } else if (name == QLatin1String("anfahrtpauschale") ||
               name == QLatin1String("abfahrtpauschale")) {
        // The flat rates go to an open address-book entry, otherwise to the activity's values.
        if (e && name == QLatin1String("anfahrtpauschale"))
            e->setAnfahrtpauschale(text);
        else if (e)
            e->setAbfahrtpauschale(text);
        else
            z.taetigkeit.insert(name, text);
    } else if (e && name == QLatin1String("fahrstreckePauschale")) {
        // Plain number form, as XMLGenerator writes it for address-book entries; an activity's
        // rates of the same name are read as currency in erzeugeTaetigkeit.
        e->setFahrstreckePauschale(NumberText::doubleValue(text));
    } else if (e && name == QLatin1String("arbeitszeitStundensatz")) {
        e->setArbeitszeitStundensatz(NumberText::doubleValue(text));
    } else if (e && name == QLatin1String("fahrzeitStundensatz")) {
        e->setFahrzeitStundensatz(NumberText::doubleValue(text));
    } else if (name == QLatin1String("rechnungsadresseAdressbucheintrag")) {
        // Clearing the collector after the handover matters: while it is set, a following
        // material's "ort" would be written into this address.
        if (b) b->setRechnungsadresseAdressbucheintrag(z.adressbucheintrag);
        z.adressbucheintrag.reset();
    } else if (name == QLatin1String("ausfuehrungsortAdressbucheintrag")) {
        if (b) b->setAusfuehrungsortAdressbucheintrag(z.adressbucheintrag);
        z.adressbucheintrag.reset();
    } else if (name == QLatin1String("auswahleintrag")) {
        // List number 0 means no accepted list is open, so the entries of a list that was not
        // taken over are dropped here.
        if (b && z.xmlAuswahleintraege)
            b->auswahleintraege(z.xmlAuswahleintraege)
                .append(Auswahleintrag::initFromXMLAttribute(
                    text, z.xmlElementattribute.value_or(Attribute())));
    } else if (name == QLatin1String("arbeitsauftrag")) {
        if (b) b->setArbeitsauftrag(NumberText::intValue(text) != 0);
    } else if (name == QLatin1String("applikation")) {
        if (b) b->setApplikation(text);
    } else if (listennummer(name)) {
        z.xmlAuswahleintraege = 0;
    }
    // Ends the collecting of text until the next start tag. For a container whose children have
    // just closed, the text was already gone, so it sees an empty one.
    z.xmlElementInhalt.reset();
    z.xmlElementattribute.reset();
}

// Builds a material from the collected texts and appends it to the report. Without a report the
// values are simply not used.
void XMLImport::erzeugeMaterial() {
    Zustand& z = *z_;
    if (!z.bericht) return;
    const auto text = [&](const char* name) { return z.material.value(QLatin1String(name)); };
    auto m =
        std::make_shared<Material>(konfiguration_->materialerfassungBerechnungPositionspreis());
    m->setMenge(Material::getMengeFloat(text("menge"), Datenmodell::datenmodell()));
    m->setBezeichnung(text("bezeichnung"));
    m->setArtikelnr(text("artikelnr"));
    m->setVerpackungseinheit(text("verpackungseinheit"));
    m->setEinzelpreis(text("einzelpreis"));
    m->setGesamtpreis(text("gesamtpreis"));
    m->setSteuersatz(text("steuersatz"));
    m->setOrt(text("ort"));
    m->setUeberschrift(text("ueberschrift"));
    m->setPosition(text("position"));
    m->setAusgabeZwischensumme(NumberText::intValue(text("ausgabeZwischensumme")) != 0);
    m->setAufschlag(Datenmodell::datenmodell().getDoubleValue(text("aufschlag")));
    // A missing or empty element leaves the value the new material starts with; "0" switches the
    // calculation off explicitly. The subtotal flag above has no such third case.
    if (const QString berechnung = text("berechnungGesamtpreis"); !berechnung.isEmpty())
        m->setBerechnungGesamtpreis(NumberText::intValue(berechnung) != 0);
    m->setTeilmengen(z.teilmengen ? z.teilmengen : std::make_shared<TeilmengeListe>());
    if (z.teilmengenattribute) {
        const Attribute& spalten = *z.teilmengenattribute;
        // A caption is set only when its attribute is present, even if empty; otherwise the
        // material keeps its own. The setter is passed as a member pointer so that the four
        // columns share this rule.
        const auto spalte = [&](const char* name, void (Material::*setzer)(const QString&)) {
            const auto it = spalten.constFind(QLatin1String(name));
            if (it != spalten.constEnd()) (m.get()->*setzer)(*it);
        };
        spalte("laengeX", &Material::setTeilmengeSpaltenbeschriftungLaengeX);
        spalte("laengeY", &Material::setTeilmengeSpaltenbeschriftungLaengeY);
        spalte("laengeZ", &Material::setTeilmengeSpaltenbeschriftungLaengeZ);
        spalte("gesamt", &Material::setTeilmengeSpaltenbeschriftungGesamt);
    }
    // The list is created with the first material. The pointer refers to the report's own list, so
    // appending to it is enough and it need not be set again.
    auto materialien = z.bericht->materialien();
    if (!materialien) {
        materialien = std::make_shared<MaterialListe>();
        z.bericht->setMaterialien(materialien);
    }
    materialien->append(std::move(m));
}

// Counterpart of XMLGenerator::ausgabeTaetigkeit. The values are not preset as for a material; a
// name that was not read gives an empty text here.
void XMLImport::erzeugeTaetigkeit() {
    Zustand& z = *z_;
    if (!z.bericht) return;
    const DatenmodellApplikation& k = *konfiguration_;
    const auto text = [&](const char* name) { return z.taetigkeit.value(QLatin1String(name)); };
    // Text that is no clock time, including an empty one, gives an invalid QDateTime, which stands
    // for "not set".
    const auto uhrzeit = [&](const char* name) {
        return Datenmodell::dateFromZeitstring(text(name)).value_or(QDateTime());
    };
    const auto betrag = [&](const char* name) {
        return Datenmodell::datenmodell().getCurrencyValue(text(name));
    };
    auto t = std::make_shared<Taetigkeit>();
    t->setDatum(Datenmodell::dateFromString(text("datum")).value_or(QDateTime()));
    // Duration texts are interpreted by the importing configuration, so it must understand the
    // form in which the document's writer formatted them.
    t->setFahrzeit(k.zeitFromZeittext(text("fahrzeit")));
    t->setFahrzeitAb(k.zeitFromZeittext(text("fahrzeitAb")));
    t->setArbeitszeit(k.zeitFromZeittext(text("arbeitszeit")));
    t->setPausenzeit(k.zeitFromZeittext(text("pausenzeit")));
    t->setPausenzeit2(k.zeitFromZeittext(text("pausenzeit2")));
    t->setFahrzeitAbfahrt(uhrzeit("fahrzeitAbfahrt"));
    t->setFahrzeitAnkunft(uhrzeit("fahrzeitAnkunft"));
    t->setFahrzeitAbAbfahrt(uhrzeit("fahrzeitAbAbfahrt"));
    t->setFahrzeitAbAnkunft(uhrzeit("fahrzeitAbAnkunft"));
    t->setArbeitszeitBeginn(uhrzeit("arbeitszeitBeginn"));
    t->setArbeitszeitEnde(uhrzeit("arbeitszeitEnde"));
    t->setPausenzeitBeginn(uhrzeit("pausenzeitBeginn"));
    t->setPausenzeitEnde(uhrzeit("pausenzeitEnde"));
    t->setPausenzeit2Beginn(uhrzeit("pausenzeit2Beginn"));
    t->setPausenzeit2Ende(uhrzeit("pausenzeit2Ende"));
    t->setFahrstrecke(text("fahrstrecke"));
    t->setAnfahrtpauschale(text("anfahrtpauschale"));
    t->setFahrstreckeAb(text("fahrstreckeAb"));
    t->setAbfahrtpauschale(text("abfahrtpauschale"));
    t->setName(text("name"));
    t->setNormalstunden(text("normalstunden"));
    t->setUeberstunden1(text("ueberstunden1"));
    t->setUeberstunden2(text("ueberstunden2"));
    t->setUeberstunden3(text("ueberstunden3"));
    t->setUeberstunden4(text("ueberstunden4"));
    t->setSpesen(text("spesen"));
    t->setPersonalnummer(text("personalnummer"));
    // The three rates are read in currency form, matching how XMLGenerator writes them for
    // activities.
    t->setArbeitszeitStundensatz(betrag("arbeitszeitStundensatz"));
    t->setFahrzeitStundensatz(betrag("fahrzeitStundensatz"));
    t->setFahrstreckePauschale(betrag("fahrstreckePauschale"));
    auto taetigkeiten = z.bericht->taetigkeiten();
    if (!taetigkeiten) {
        taetigkeiten = std::make_shared<TaetigkeitListe>();
        z.bericht->setTaetigkeiten(taetigkeiten);
    }
    taetigkeiten->append(std::move(t));
}
