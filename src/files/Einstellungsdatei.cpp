/*
 * Writes the application's settings model as XML and reads it back, both driven by one table of
 * elements. elementtabelle() builds that table once: a name from kElementfolge gets functions that
 * turn a model value into text or attributes and back, taken from the model's settings list or,
 * failing that, from its sub-objects. erzeugen walks the table in order and calls the getters;
 * Leser looks up a closing tag in the same table and calls the setters. The selection-entry
 * subtrees go their own way: storeAuswahleintraege writes their children, and Leser gathers these
 * until the subtree closes.
 */
#include "files/Einstellungsdatei.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "files/Stammdatentabellen.h"
#include "model/Auswahleintrag.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"
#include "model/XMLGeneratorBasis.h"
#include "platform/Logging.h"
#include "platform/NumberText.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/Zeittext.h"

const QString Einstellungsdatei::dateiname = QStringLiteral("einstellungen");
const QString Einstellungsdatei::version = QStringLiteral("1.19");

namespace {

using Attribute = XMLGeneratorBasis::Attribute;
using Modell = DatenmodellApplikation;

// The elements of the file in their order. "#zusatzfelder" stands for the four elements
// of each custom field 1 ... 16 in turn.
const char* const kElementfolge[] = {
    "version",
    "auftragnehmerAdresse",
    "auftragnehmerAdresseSichtfenster",
    "auftragnehmerTelefon",
    "auftragnehmerFax",
    "auftragnehmerMail",
    "auftragnehmerMailIntern",
    "auftragnehmerMailBcc",
    "auftragnehmerWWW",
    "mailEmpfaenger",
    "ueberschriftRechnungsadresse",
    "beschriftungRechnungsadresse",
    "ueberschriftAusfuehrungsort",
    "beschriftungAusfuehrungsort",
    "ueberschriftArbeiten",
    "beschriftungArbeiten",
    "ueberschriftMaterial",
    "ueberschriftMaterialFreitext",
    "beschriftungMaterialFreitext",
    "ueberschriftUnterschrift",
    "beschriftungUnterschrift",
    "ueberschriftUnterschrift2",
    "beschriftungUnterschrift2",
    "unterschriftAktiv",
    "unterschrift2aktiv",
    "ueberschriftStundenbericht",
    "ueberschriftBerichtNr",
    "beschriftungDatum",
    "fussnote",
    "fussnoteZusatz1",
    "fussnoteZusatz2",
    "fussnoteZusatz3",
    "ueberschriftDatum",
    "tabelleninhaltDatum",
    "ueberschriftFahrzeitUhrzeit",
    "tabelleninhaltFahrzeitUhrzeit",
    "ueberschriftFahrzeitZeit",
    "tabelleninhaltFahrzeitZeit",
    "ueberschriftStrecke",
    "tabelleninhaltStrecke",
    "ueberschriftArbeitszeitUhrzeit",
    "tabelleninhaltArbeitszeitUhrzeit",
    "ueberschriftArbeitszeitZeit",
    "tabelleninhaltArbeitszeitZeit",
    "ueberschriftPausenzeitUhrzeit",
    "tabelleninhaltPausenzeitUhrzeit",
    "ueberschriftPausenzeit",
    "tabelleninhaltPausenzeit",
    "ueberschriftName",
    "tabelleninhaltName",
    "ueberschriftMenge",
    "tabelleninhaltMenge",
    "ueberschriftArtikelnummer",
    "tabelleninhaltArtikelnummer",
    "ueberschriftArtikelbezeichnung",
    "tabelleninhaltArtikelbezeichnung",
    "ueberschriftOrt",
    "tabelleninhaltOrt",
    "ueberschriftEinzelpreis",
    "tabelleninhaltEinzelpreis",
    "ueberschriftGesamtpreis",
    "tabelleninhaltGesamtpreis",
    "ueberschriftSteuersatz",
    "tabelleninhaltSteuersatz",
    "ueberschriftPosition",
    "tabelleninhaltPosition",
    "ueberschriftTeilmengenkommentar",
    "tabelleninhaltTeilmengenkommentar",
    "tabelleninhaltMaterialueberschrift",
    "ueberschriftZwischensumme",
    "ueberschriftGesamtNetto",
    "ueberschriftUSt",
    "ueberschriftGesamtBrutto",
    "ueberschriftRabatt",
    "nachrichtentextMail",
    "nachrichtentextMailIntern",
    "nachrichtenbetreffMail",
    "nachrichtenanhangMail",
    "versandXML",
    "versandCSV",
    "versandZusatzanhang",
    "zeiterfassungSpalteDatum",
    "zeiterfassungSpalteFahrzeitUhrzeit",
    "zeiterfassungSpalteFahrzeitZeit",
    "zeiterfassungSpalteStrecke",
    "zeiterfassungSpalteArbeitszeitUhrzeit",
    "zeiterfassungSpalteArbeitszeitZeit",
    "zeiterfassungSpaltePausenzeitUhrzeit",
    "zeiterfassungSpaltePausenzeit",
    "zeiterfassungSpalteName",
    "zeiterfassungSpalteNormalstunden",
    "zeiterfassungSpalteUeberstunden1",
    "zeiterfassungSpalteUeberstunden2",
    "zeiterfassungSpalteUeberstunden3",
    "zeiterfassungSpalteUeberstunden4",
    "zeiterfassungSpalteSpesen",
    "zeiterfassungSpaltePersonalnummer",
    "zeiterfassungSpaltenbreiten",
    "zeiterfassungSpaltenbreitenAenderungAktiv",
    "zeitdarstellung",
    "arbeitszeitberechnung",
    "zeiterfassungGruppierungName",
    "zeiterfassungSumme",
    "zeiterfassungUebernahmeMaterialliste",
    "zeiterfassungUebernahmeAE",
    "zeiterfassungAEgerundet",
    "materialerfassungSpalteMenge",
    "materialerfassungSpalteArtikelnummer",
    "materialerfassungSpalteArtikelbezeichnung",
    "materialerfassungSpalteOrt",
    "materialerfassungSpalteEinzelpreis",
    "materialerfassungSpalteGesamtpreis",
    "materialerfassungSpalteSteuersatz",
    "materialerfassungSpaltePosition",
    "materialerfassungSpaltenbreiten",
    "materialerfassungSpaltenbreitenAenderungAktiv",
    "materialerfassungBerechnungPositionspreis",
    "materialerfassungBerechnungGesamtpreis",
    "materialerfassungBerechnungAusBrutto",
    "materialerfassungGesamtpreisOhneRabatt",
    "materialerfassungAusgabeZwischensumme",
    "steuersatz",
    "logodarstellung",
    "logoverwendung",
    "layoutFensterumschlag",
    "datumplatzierung",
    "platzierungBerichtnr",
    "berichtNrFormatvorlage",
    "umrahmungEntfallRechnungsadresse",
    "umrahmungEntfallAusfuehrungsort",
    "umrahmungEntfallBerichtNr",
    "umrahmungEntfallAuswahleintraege",
    "umrahmungEntfallArbeiten",
    "umrahmungEntfallMaterial",
    "umrahmungEntfallMaterialFreitext",
    "umrahmungEntfallUnterschrift",
    "umrahmungZeiterfassung",
    "#zusatzfelder",
    "auswahlelementanzeige",
    "darstellungEntfallArbeitenView",
    "darstellungEntfallTaetigkeitenView",
    "darstellungEntfallMaterialView",
    "darstellungEntfallMaterialFreitextView",
    "darstellungTeilmengen",
    "archivsortierungChronologisch",
    "applikationsanbindung",
    "historieUnterzeichner1",
    "historieUnterzeichner2",
    "historieMaterialmengeneinheiten",
    "historieTeilmengeLaengeX",
    "historieTeilmengeLaengeY",
    "historieTeilmengeLaengeZ",
    "historieTeilmengeGesamt",
    "letzteAktiveTeilmengenueberschriften",
    "historieMaterialUeberschrift",
    "historieMaterialPosition",
    "historieMaterialOrt",
    "historieMaterialGesamtpreis",
    "seitenrandOben",
    "seitenrandUnten",
    "seitenrandRechts",
    "seitenrandLinks",
    "ueberschriftNormalstunden",
    "tabelleninhaltNormalstunden",
    "ueberschriftUeberstunden1",
    "tabelleninhaltUeberstunden1",
    "ueberschriftUeberstunden2",
    "tabelleninhaltUeberstunden2",
    "ueberschriftUeberstunden3",
    "tabelleninhaltUeberstunden3",
    "ueberschriftUeberstunden4",
    "tabelleninhaltUeberstunden4",
    "ueberschriftSpesen",
    "tabelleninhaltSpesen",
    "historieSpesen",
    "ueberschriftPersonalnummer",
    "tabelleninhaltPersonalnummer",
    "ueberstundenberechnung",
    "regelarbeitszeitVon",
    "regelarbeitszeitBis",
    "regelarbeitszeitZeit",
    "ueberstundenBerechnungskriterium",
    "ueberstunden1Umfang",
    "ueberstunden2Umfang",
    "fahrzeitenAlsArbeitszeit",
    "ueberstunden1Zuschlag",
    "ueberstunden2Zuschlag",
    "ueberstunden3Zuschlag",
    "ueberstunden4Zuschlag",
    "papierformat",
    "einheitStrecke",
    "optionen",
    "datumAktuellBeiImport",
    "berichtnummerUebernehmenBeiImport",
    "vorbelegungMitarbeiterName",
    "vorbelegungMitarbeiterArbeitszeitstundensatz",
    "vorbelegungMitarbeiterFahrzeitstundensatz",
    "vorbelegungMitarbeiterFahrstreckenpauschale",
    "vorbelegungMitarbeiterPersonalnummer",
    "mitarbeiterInternerMailversand",
    "mitarbeiterMailInternerMailversand",
    "historieDirektversandFTPverzeichnisManuell",
    "direktkonfigurationGesamt",
    "direktkonfigurationDatum",
    "direktkonfigurationBerichtnummer",
    "direktkonfigurationUebernahmeBerichtnummer",
    "direktkonfigurationBerichtnummerformat",
    "navigationseintraege",
    "historieVerzeichnisManuellGlobal",
    "historieVerzeichnisManuellLokal",
    "seitenzahlFormatvorlage",
    "seitenzahlPositionierung",
    "zeiterfassungMinutenintervall",
    "auswahleintraege1",
    "auswahleintraege2",
    "auswahleintraege3",
    "auswahleintraegeEditierbar",
    "auswahleintraegeUebernehmen",
    "einstellungenNavigationVerfuegbar",
    "einstellungenServerVerfuegbar",
    "sortierungBerichtauswahl",
    "aktualisierungsintervallSynchronisierungGlobalLaden",
    "aktualisierungsintervallSynchronisierungGlobalSpeichern",
    "aktualisierungsintervallSynchronisierungLokalSpeichern",
    "aktualisierungsintervallAbgleichArbeitsauftraege",
    "adressbuchSpeicherformat",
    "datenformatTextbausteine",
    "dateinamenkonventionTextbausteine",
    "materialauswahlGruppen",
};

// Forms the subtree element names and, with kUnterbaumFlag behind the number, the keys of their
// frame settings in the model's table: number 2 gives "auswahleintraege2" and
// "auswahleintraege2/umrahmungEntfall". A change here must match those keys.
const QString kUnterbaumPraefix = QStringLiteral("auswahleintraege");
const QString kUnterbaumFlag = QStringLiteral("/umrahmungEntfall");

QString unterbaumName(int n) { return kUnterbaumPraefix + QString::number(n); }

// ---- Value forms ----

bool istZeilenumbruch(char16_t c) {
    // Line feed, vertical tab, form feed and carriage return (0x0A to 0x0D), next line (0x85) and
    // Unicode's line and paragraph separators. Each one counts by itself, so a carriage return
    // followed by a line feed makes two breaks with an empty piece between them.
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Every piece between line breaks, empty pieces included.
QStringList zeilen(const QString& text) {
    QStringList stuecke;
    qsizetype anfang = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!istZeilenumbruch(text.at(i).unicode())) continue;
        stuecke.append(text.mid(anfang, i - anfang));
        anfang = i + 1;
    }
    // The rest behind the last break is appended even when it is empty: "a\n" gives "a" and "",
    // and an empty text gives a list with one empty piece, not an empty list.
    stuecke.append(text.mid(anfang));
    return stuecke;
}

QString zahlText(qint32 wert) { return QString::number(wert); }

// Whole seconds, cut toward zero.
QString sekundenText(double sekunden) {
    // The negated comparison also catches NaN, for which every "<" is false. NaN, the infinities
    // and magnitudes from 2147483647 up become 0, because converting a double outside the range of
    // qint32 is undefined.
    if (!(std::fabs(sekunden) < double(std::numeric_limits<qint32>::max()))) sekunden = 0.0;
    return zahlText(static_cast<qint32>(std::trunc(sekunden)));
}

QString dauerText(double sekunden) { return Zeittext::text(sekunden, 0, 0.0); }

// The flag is taken from the model at the moment of conversion. While a file is read, a duration
// is therefore converted with what the model holds when that element closes, which makes the order
// of the elements matter.
double dauerWert(const Modell& m, const QString& text) {
    return Zeittext::sekunden(text, m.zeiterfassungUebernahmeAE());
}

// Counterpart of breitenWert: the widths 120 and 80 become "120\n80", and an empty list becomes an
// empty text.
QString breitenText(const QList<qint32>& breiten) {
    QStringList texte;
    texte.reserve(breiten.size());
    for (qint32 b : breiten) texte.append(zahlText(b));
    return texte.join(QLatin1Char('\n'));
}

// Skips empty pieces, so an empty element gives an empty list instead of one width made from
// nothing. The result is a new list; the one the model held before is not written to.
std::shared_ptr<QList<qint32>> breitenWert(const QString& text) {
    auto breiten = std::make_shared<QList<qint32>>();
    for (const QString& stueck : zeilen(text))
        if (!stueck.isEmpty()) breiten->append(NumberText::intValue(stueck));
    return breiten;
}

// ---- Elements ----

enum class Attributart { Keine, Schrift, Strich };

// One element of the file: its text part (absent for font- and line-only elements) and its
// attribute part (a font or a line setting).
struct Element {
    QString name;
    // Left empty when the element has no text part. erzeugen then writes an empty text, and Leser
    // drops the text it collected.
    std::function<QString(const Modell&)> text;
    std::function<void(Modell&, const QString&)> setzeText;
    Attributart attributart = Attributart::Keine;
    std::function<Attribute(const Modell&)> attribute;
    std::function<void(Modell&, const Attribute&)> setzeAttribute;
    // 0 for none. Otherwise the field's number, which erzeugen hands to its callback.
    int auswahlliste = 0;  // custom field whose table file is written after this element
    // 0 for none. Otherwise erzeugen and Leser leave the functions above aside and treat the
    // element as a parent of child elements.
    int unterbaum = 0;     // selection-entry subtree 1 ... 3
};

template <typename T>
const EinstellungZugriff<T>& zugriff(const Einstellung& e) {
    // Returned when the setting has no accessor of type T, so that callers test lesen and
    // schreiben instead of a pointer. Being static, it outlives the call and the returned
    // reference stays valid.
    static const EinstellungZugriff<T> keiner{};
    const EinstellungZugriff<T>* z = e.zugriffAls<T>();
    return z ? *z : keiner;
}

// Text part of a setting of the model's table, by its value form. False when the table
// gives a form that an element text cannot carry.
bool textteil(const Einstellung& e, Element& el) {
    using W = Einstellung::Wertart;
    // The value form decides both the accessor type and the way the value becomes text. If the
    // table names a form but holds an accessor of another type, zugriff gives the default one and
    // the case returns false before el has been touched.
    switch (e.wertart) {
        case W::Text: {
            const auto& z = zugriff<QString>(e);
            if (!z.lesen || !z.schreiben) return false;
            // Here and in the cases below z is captured by value, which copies the accessor behind
            // the reference, so the stored function does not depend on where that accessor lives.
            el.text = [z](const Modell& m) { return z.lesen(m); };
            el.setzeText = [z](Modell& m, const QString& t) { z.schreiben(m, t); };
            return true;
        }
        case W::Flag: {
            const auto& z = zugriff<bool>(e);
            if (!z.lesen || !z.schreiben) return false;
            el.text = [z](const Modell& m) { return zahlText(z.lesen(m) ? 1 : 0); };
            el.setzeText = [z](Modell& m, const QString& t) {
                // Written as 1 or 0, but read more widely: a number other than 0 counts as set.
                z.schreiben(m, NumberText::intValue(t) != 0);
            };
            return true;
        }
        case W::Zahl:
        case W::ZahlLeerBeiNull: {
            const auto& z = zugriff<qint32>(e);
            if (!z.lesen || !z.schreiben) return false;
            // The two number forms differ only in writing: 0 becomes an empty text with
            // ZahlLeerBeiNull and "0" with Zahl, while 5 is "5" in both. Reading takes the same
            // way for both.
            const bool leerBeiNull = e.wertart == W::ZahlLeerBeiNull;
            el.text = [z, leerBeiNull](const Modell& m) {
                const qint32 wert = z.lesen(m);
                return leerBeiNull && wert == 0 ? QString() : zahlText(wert);
            };
            el.setzeText = [z](Modell& m, const QString& t) {
                z.schreiben(m, NumberText::intValue(t));
            };
            return true;
        }
        case W::Dezimal:
        case W::Dauer:
        case W::Betrag: {
            // These three forms share the double accessor and differ only in their text: a plain
            // number, a duration or an amount of money. Getter and setter of a form must be
            // changed together, or a saved value no longer reads back.
            const auto& z = zugriff<double>(e);
            if (!z.lesen || !z.schreiben) return false;
            if (e.wertart == W::Dezimal) {
                el.text = [z](const Modell& m) { return NumberText::formatG(z.lesen(m)); };
                el.setzeText = [z](Modell& m, const QString& t) {
                    z.schreiben(m, NumberText::doubleValue(t));
                };
            } else if (e.wertart == W::Dauer) {
                el.text = [z](const Modell& m) { return dauerText(z.lesen(m)); };
                el.setzeText = [z](Modell& m, const QString& t) {
                    z.schreiben(m, dauerWert(m, t));
                };
            } else {
                el.text = [z](const Modell& m) {
                    // The conversion belongs to the shared Datenmodell instance, not to the model
                    // passed in; m only supplies the number and, in the setter below, receives it.
                    return Datenmodell::datenmodell().getCurrencyText(z.lesen(m));
                };
                el.setzeText = [z](Modell& m, const QString& t) {
                    z.schreiben(m, Datenmodell::datenmodell().getCurrencyValue(t));
                };
            }
            return true;
        }
        case W::Uhrzeit: {
            const auto& z = zugriff<std::optional<QDateTime>>(e);
            if (!z.lesen || !z.schreiben) return false;
            el.text = [z](const Modell& m) { return Datenmodell::zeitstringFromDate(z.lesen(m)); };
            el.setzeText = [z](Modell& m, const QString& t) {
                z.schreiben(m, Datenmodell::dateFromZeitstring(t));
            };
            return true;
        }
        case W::Textliste: {
            const auto& z = zugriff<std::shared_ptr<QStringList>>(e);
            // Only lesen is required, unlike in the other cases: the setter changes the list
            // behind the shared pointer and has no use for schreiben. If the model holds a null
            // pointer, the text read is dropped.
            if (!z.lesen) return false;
            el.text = [z](const Modell& m) {
                const auto liste = z.lesen(m);
                return liste ? liste->join(QLatin1Char('\n')) : QString();
            };
            // The list object stays: only its entries are replaced.
            el.setzeText = [z](Modell& m, const QString& t) {
                if (const auto liste = z.lesen(m)) *liste = zeilen(t);
            };
            return true;
        }
        case W::Breitenliste: {
            const auto& z = zugriff<std::shared_ptr<QList<qint32>>>(e);
            // Unlike the text list, the widths are replaced by a new list object, so this form
            // cannot do without schreiben.
            if (!z.lesen || !z.schreiben) return false;
            el.text = [z](const Modell& m) {
                const auto liste = z.lesen(m);
                return liste ? breitenText(*liste) : QString();
            };
            el.setzeText = [z](Modell& m, const QString& t) { z.schreiben(m, breitenWert(t)); };
            return true;
        }
        // Font and line settings do not come this way, since ausTabelle passes them to
        // attributteil. A form that ends up here has no element text, and ausTabelle records it as
        // a problem.
        default:
            return false;
    }
}

// Font and line settings: a new setting object from the attributes replaces the old one.
template <typename Konfiguration>
bool attributeVon(const Einstellung& e, Element& el, Attributart art) {
    const auto& z = zugriff<std::shared_ptr<Konfiguration>>(e);
    if (!z.lesen || !z.schreiben) return false;
    el.attributart = art;
    el.attribute = [z](const Modell& m) {
        const auto k = z.lesen(m);
        // When the model holds no object, the attributes of a default-constructed one are written
        // in its place.
        return k ? k->getXMLAttribute() : Konfiguration().getXMLAttribute();
    };
    el.setzeAttribute = [z](Modell& m, const Attribute& a) {
        z.schreiben(m, std::make_shared<Konfiguration>(Konfiguration::initFromXMLAttribute(a)));
    };
    return true;
}

// Picks the configuration class for the template by the value form. ausTabelle calls it only for
// these two forms, so the last return is a mere fallback.
bool attributteil(const Einstellung& e, Element& el) {
    if (e.wertart == Einstellung::Wertart::Schrift)
        return attributeVon<Schriftkonfiguration>(e, el, Attributart::Schrift);
    if (e.wertart == Einstellung::Wertart::Strich)
        return attributeVon<Strichkonfiguration>(e, el, Attributart::Strich);
    return false;
}

// An element carried by settings of the model's table; false when the table holds none
// for this name or gives forms an element cannot carry.
bool ausTabelle(const QString& name, Element& el, QStringList* probleme) {
    const QList<const Einstellung*> einstellungen = Modell::einstellungenZuSchluessel(name);
    if (einstellungen.isEmpty()) return false;
    el.name = name;
    bool hatText = false;
    bool hatAttribute = false;
    // Several settings can share one element name, such as a text and the font it is shown in. At
    // most one of them fills the text part and at most one the attribute part; a further one for
    // the same part is not applied but recorded in probleme.
    for (const Einstellung* e : einstellungen) {
        // Settings kept elsewhere do not count. If no other remains, both flags stay false and the
        // caller goes on to ausUnterobjekt.
        if (e->ablage != Einstellung::Ablage::Einstellungsdatei) continue;
        const bool istAttribut = e->wertart == Einstellung::Wertart::Schrift ||
                                 e->wertart == Einstellung::Wertart::Strich;
        // Refers to the flag of the part this setting belongs to, so the assignment at the end of
        // the pass marks the right one.
        bool& belegt = istAttribut ? hatAttribute : hatText;
        // belegt is tested first: a second setting must not overwrite the functions already stored
        // in el.
        const bool ok = !belegt && (istAttribut ? attributteil(*e, el) : textteil(*e, el));
        if (!ok && probleme)
            probleme->append(QStringLiteral("%1: Einstellung %2 passt nicht").arg(name, e->name));
        // Set even when the setting did not fit. The element then keeps its place in the file,
        // without functions for that part, and the mismatch shows up in probleme.
        belegt = true;
    }
    return hatText || hatAttribute;
}

Attribute schriftAttribute(const Schriftkonfiguration& s) { return s.getXMLAttribute(); }

// The elements held by the model's sub-objects and the format version.
bool ausUnterobjekt(const QString& name, Element& el) {
    el.name = name;
    if (name == QLatin1String("version")) {
        // Writing states the format version of this code, whatever version the model took from a
        // file. Reading stores the file's text in the model without comparing the two.
        el.text = [](const Modell&) { return Einstellungsdatei::version; };
        el.setzeText = [](Modell& m, const QString& t) { m.setVersion(t); };
        return true;
    }
    // Numbers start at 1, and the whole name is compared, so "auswahllisteAktiv12" does not match
    // at n = 1. The fourth element of a field, historieAuswahlliste, has no branch here: it has to
    // come from the model's settings table or is reported as lacking a setting.
    for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n) {
        const QString nr = QString::number(n);
        if (name == QLatin1String("auswahllisteAktiv") + nr) {
            // n is captured by value because the functions run long after this loop has ended.
            el.text = [n](const Modell& m) {
                return zahlText(m.zusatzfelder()->auswahllisteAktiv(n) ? 1 : 0);
            };
            el.setzeText = [n](Modell& m, const QString& t) {
                m.zusatzfelder()->setAuswahllisteAktiv(n, NumberText::intValue(t) != 0);
            };
            return true;
        }
        if (name == QLatin1String("auswahllisteBezeichnung") + nr) {
            el.text = [n](const Modell& m) { return m.zusatzfelder()->auswahllisteBezeichnung(n); };
            el.setzeText = [n](Modell& m, const QString& t) {
                m.zusatzfelder()->setAuswahllisteBezeichnung(n, t);
            };
            // The one element in this function with both parts: the label is its text, the label's
            // font its attributes.
            el.attributart = Attributart::Schrift;
            el.attribute = [n](const Modell& m) {
                return schriftAttribute(
                    m.zusatzfelder()->auswahllisteBezeichnungSchriftkonfiguration(n));
            };
            el.setzeAttribute = [n](Modell& m, const Attribute& a) {
                m.zusatzfelder()->setAuswahllisteBezeichnungSchriftkonfiguration(
                    n, Schriftkonfiguration::initFromXMLAttribute(a));
            };
            return true;
        }
        if (name == QLatin1String("auswahllisteSchablone") + nr) {
            el.text = [n](const Modell& m) { return m.zusatzfelder()->auswahllisteSchablone(n); };
            el.setzeText = [n](Modell& m, const QString& t) {
                m.zusatzfelder()->setAuswahllisteSchablone(n, t);
            };
            return true;
        }
    }
    if (name == QLatin1String("auswahlelementanzeige")) {
        el.text = [](const Modell& m) {
            return zahlText(m.zusatzfelder()->auswahlelementanzeige());
        };
        el.setzeText = [](Modell& m, const QString& t) {
            m.zusatzfelder()->setAuswahlelementanzeige(NumberText::intValue(t));
        };
        return true;
    }
    for (int n = 1; n <= DatenmodellAuswahleintraege::anzahl; ++n) {
        if (name == unterbaumName(n)) {
            // The number alone is enough. Without text or attribute functions the element relies
            // on erzeugen and Leser checking unterbaum before they use any of them.
            el.unterbaum = n;
            return true;
        }
    }
    if (name == QLatin1String("auswahleintraegeEditierbar")) {
        el.text = [](const Modell& m) {
            return zahlText(m.auswahleintraege()->auswahleintraegeEditierbar() ? 1 : 0);
        };
        el.setzeText = [](Modell& m, const QString& t) {
            m.auswahleintraege()->setAuswahleintraegeEditierbar(NumberText::intValue(t) != 0);
        };
        return true;
    }
    if (name == QLatin1String("auswahleintraegeUebernehmen")) {
        el.text = [](const Modell& m) {
            return zahlText(m.auswahleintraege()->auswahleintraegeUebernehmen() ? 1 : 0);
        };
        el.setzeText = [](Modell& m, const QString& t) {
            m.auswahleintraege()->setAuswahleintraegeUebernehmen(NumberText::intValue(t) != 0);
        };
        return true;
    }
    using S = DatenmodellServereinstellungen;
    // The four intervals differ only in their getter and setter, so a row pairs the element name
    // with two member function pointers. Another interval needs a row here and its name in
    // kElementfolge.
    const struct {
        const char* name;
        double (S::*lesen)() const;
        void (S::*setzen)(double);
    } intervalle[] = {
        {"aktualisierungsintervallSynchronisierungGlobalLaden",
         &S::aktualisierungsintervallSynchronisierungGlobalLaden,
         &S::setAktualisierungsintervallSynchronisierungGlobalLaden},
        {"aktualisierungsintervallSynchronisierungGlobalSpeichern",
         &S::aktualisierungsintervallSynchronisierungGlobalSpeichern,
         &S::setAktualisierungsintervallSynchronisierungGlobalSpeichern},
        {"aktualisierungsintervallSynchronisierungLokalSpeichern",
         &S::aktualisierungsintervallSynchronisierungLokalSpeichern,
         &S::setAktualisierungsintervallSynchronisierungLokalSpeichern},
        {"aktualisierungsintervallAbgleichArbeitsauftraege",
         &S::aktualisierungsintervallAbgleichArbeitsauftraege,
         &S::setAktualisierungsintervallAbgleichArbeitsauftraege},
    };
    for (const auto& i : intervalle) {
        if (name != QLatin1String(i.name)) continue;
        // Copied out of the row, since intervalle is a local array that no longer exists when the
        // functions run.
        const auto lesen = i.lesen;
        const auto setzen = i.setzen;
        // The model holds a double, the file whole seconds: 90.7 is written as "90" and comes back
        // as 90.
        el.text = [lesen](const Modell& m) { return sekundenText((*m.server().*lesen)()); };
        el.setzeText = [setzen](Modell& m, const QString& t) {
            (*m.server().*setzen)(NumberText::intValue(t));
        };
        return true;
    }
    if (name == QLatin1String("materialauswahlGruppen")) {
        el.text = [](const Modell& m) {
            return m.material()->materialauswahlGruppen().join(QLatin1Char('\n'));
        };
        el.setzeText = [](Modell& m, const QString& t) {
            // The accessor's result is assigned to directly, so it has to be a reference into the
            // model; with a copy the groups read would be lost.
            m.material()->materialauswahlGruppen() = zeilen(t);
        };
        return true;
    }
    return false;
}

struct Elementtabelle {
    QList<Element> elemente;
    // Holds positions in elemente, not pointers: the list is still growing while this index is
    // filled, and pointers could be left dangling.
    QHash<QString, qsizetype> nachName;
    QStringList probleme;
};

const Elementtabelle& elementtabelle() {
    // Built at the first call and shared afterwards; C++ runs the initialisation of a local static
    // once, even with several threads. This file therefore does not query the model's settings
    // table before somebody needs the elements.
    static const Elementtabelle tabelle = [] {
        Elementtabelle t;
        QStringList namen;
        for (const char* name : kElementfolge) {
            if (qstrcmp(name, "#zusatzfelder") != 0) {
                namen.append(QLatin1String(name));
                continue;
            }
            // The placeholder expands field by field, not kind by kind: the four names of field 1
            // come first, then those of field 2. With 16 fields that makes 64 elements.
            for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n) {
                const QString nr = QString::number(n);
                namen << QLatin1String("auswahllisteAktiv") + nr
                      << QLatin1String("auswahllisteBezeichnung") + nr
                      << QLatin1String("auswahllisteSchablone") + nr
                      << QLatin1String("historieAuswahlliste") + nr;
            }
        }
        for (const QString& name : namen) {
            Element el;
            // The model's settings table goes first, and the sub-objects are asked only when it
            // has nothing for the name. A name neither of them knows is reported and gets no
            // element, so it is neither written nor found when reading.
            if (!ausTabelle(name, el, &t.probleme) && !ausUnterobjekt(name, el)) {
                t.probleme.append(QStringLiteral("%1: keine Einstellung").arg(name));
                continue;
            }
            // The number follows the prefix: "historieAuswahlliste7" gives 7. Other elements keep
            // 0 and have no table file.
            if (name.startsWith(QLatin1String("historieAuswahlliste")))
                el.auswahlliste = name.mid(qstrlen("historieAuswahlliste")).toInt();
            // Must stay before the append: size() is then the position the element is about to
            // take.
            t.nachName.insert(name, t.elemente.size());
            t.elemente.append(std::move(el));
        }
        // Every setting the table stores in this file must have its element.
        for (const Einstellung& e : Modell::einstellungen()) {
            if (e.ablage != Einstellung::Ablage::Einstellungsdatei) continue;
            const QString schluessel(e.schluessel);
            const qsizetype schraegstrich = schluessel.indexOf(QLatin1Char('/'));
            // A key with a slash names a child, and only its parent has to be an element:
            // "auswahleintraege1/umrahmungEntfall" is checked as "auswahleintraege1".
            const QString element = schraegstrich < 0 ? schluessel : schluessel.left(schraegstrich);
            if (!t.nachName.contains(element))
                t.probleme.append(QStringLiteral("%1: Element %2 fehlt").arg(e.name, element));
        }
        // Runs while the table is built, so a problem is logged once and not at every saving or
        // reading. pruefeElementtabelle returns the same texts.
        for (const QString& p : t.probleme)
            qCCritical(lcFiles).noquote() << QStringLiteral("Einstellungsdatei: ") + p;
        return t;
    }();
    return tabelle;
}

// The frame flag and line setting of subtree n, which the model itself holds.
struct Unterbaumrahmen {
    EinstellungZugriff<bool> flag;
    EinstellungZugriff<std::shared_ptr<Strichkonfiguration>> strich;
};

Unterbaumrahmen unterbaumrahmen(int n) {
    Unterbaumrahmen r;
    const QString schluessel = unterbaumName(n) + kUnterbaumFlag;
    // Flag and line setting share one key and are told apart by the type of their accessor. A part
    // the table lacks keeps its default accessor, so callers test lesen or schreiben before they
    // call it.
    for (const Einstellung* e : Modell::einstellungenZuSchluessel(schluessel)) {
        if (const auto* z = e->zugriffAls<bool>()) r.flag = *z;
        if (const auto* z = e->zugriffAls<std::shared_ptr<Strichkonfiguration>>()) r.strich = *z;
    }
    return r;
}

// ---- Reading ----

// The working state of one reading: the element being read and what the children of the
// selection-entry subtrees gave. Made fresh for every reading, so nothing of an earlier
// file carries over.
class Leser {
  public:
    explicit Leser(Modell& modell) : modell_(modell) {}

    // Setters act on the model as soon as an element closes. After a syntax error in the middle of
    // the file the earlier elements have thus already been applied: false means an incomplete
    // reading, not an unchanged model.
    bool lesen(const QByteArray& daten, QString* fehler) {
        QXmlStreamReader xml(daten);
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
                case QXmlStreamReader::DTD:
                    // Our files have none; a DTD could only bring in entities, whose
                    // expansion takes time and memory without bound.
                    xml.raiseError(
                        QStringLiteral("Dokumenttypdeklarationen werden nicht gelesen."));
                    // After raiseError atEnd() is true, so the loop ends and the message leaves
                    // through errorString like that of a syntax error.
                    break;
                case QXmlStreamReader::StartElement:
                    start(xml.name().toString(), xml.attributes());
                    break;
                // One element's text can arrive in several pieces, for instance around a comment,
                // so it is appended rather than assigned.
                case QXmlStreamReader::Characters:
                    // Character data of CDATA sections is not taken, as the tablets do.
                    if (inhalt_ && !xml.isCDATA()) *inhalt_ += xml.text();
                    break;
                case QXmlStreamReader::EndElement:
                    ende(xml.name().toString());
                    break;
                default:
                    break;
            }
        }
        if (!xml.hasError()) return true;
        if (fehler) *fehler = xml.errorString();
        return false;
    }

  private:
    void start(const QString& name, const QXmlStreamAttributes& attribute) {
        // A start tag begins afresh and discards what the enclosing element had gathered. This
        // fits elements that carry either text or children, as the ones written here do.
        inhalt_.emplace();
        inhalt_->reserve(100);
        attribute_.emplace();
        for (const QXmlStreamAttribute& a : attribute)
            attribute_->insert(a.name().toString(), a.value().toString());
        for (int n = 1; n <= DatenmodellAuswahleintraege::anzahl; ++n) {
            if (name != unterbaumName(n)) continue;
            // Entries are appended to this list from now on. It is emptied at the opening tag, so
            // a subtree without entries clears the model's list, while a file without the subtree
            // leaves it alone.
            liste_ = &modell_.auswahleintraege()->auswahleintraege(n);
            liste_->clear();
        }
    }

    void ende(const QString& name) {
        // For a parent both members were already reset when its last child closed, so it arrives
        // here with an empty text and no attributes.
        const QString text = inhalt_.value_or(QString());
        const Attribute attribute = attribute_.value_or(Attribute());
        // Unset until the next start tag, so that the line breaks and indentation between elements
        // are not collected.
        inhalt_.reset();
        attribute_.reset();

        const Elementtabelle& tabelle = elementtabelle();
        // The name alone decides, at whatever depth it stands. An element of the table must
        // therefore not be named like one of the subtree children below, or it would take their
        // place. Names found in neither, such as the root's, have no effect.
        const auto gefunden = tabelle.nachName.constFind(name);
        if (gefunden != tabelle.nachName.constEnd()) {
            const Element& el = tabelle.elemente.at(*gefunden);
            if (el.unterbaum) {
                unterbaumEnde(el.unterbaum);
                return;
            }
            // An element that is present but empty still calls its setter, with an empty text.
            // Only an element missing from the file keeps the model's value.
            if (el.setzeText) el.setzeText(modell_, text);
            // Without attributes the model keeps its font or line setting; otherwise one built
            // from an empty attribute set would replace it.
            if (el.setzeAttribute && !attribute.isEmpty()) el.setzeAttribute(modell_, attribute);
            return;
        }
        if (name == QLatin1String("auswahleintrag")) {
            // An entry that comes before the first subtree has opened has no list to go to and is
            // dropped.
            if (liste_) liste_->append(Auswahleintrag::initFromXMLAttribute(text, attribute));
        } else if (name == QLatin1String("ueberschrift")) {
            // The child tags do not say which subtree they belong to. Their values are therefore
            // only remembered here and handed over, with the number, when the subtree closes.
            ueberschrift_ = text;
            ueberschriftSchrift_ = Schriftkonfiguration::initFromXMLAttribute(attribute);
        } else if (name == QLatin1String("beschriftung")) {
            // Only the font is taken; storeAuswahleintraege writes this child with an empty text.
            beschriftungSchrift_ = Schriftkonfiguration::initFromXMLAttribute(attribute);
        } else if (name == QLatin1String("umrahmungEntfall")) {
            umrahmungEntfall_ = text;
            umrahmungStrich_ = Strichkonfiguration::initFromXMLAttribute(attribute);
        } else if (name == QLatin1String("positionierung")) {
            positionierung_ = text;
        }
    }

    // A child the subtree lacked passes on what the same child gave before in this file.
    void unterbaumEnde(int n) {
        DatenmodellAuswahleintraege& a = *modell_.auswahleintraege();
        // If subtree 1 gives the position 2 and subtree 2 gives none, subtree 2 is set to 2 as
        // well. A child that has not occurred yet leaves the model's value as it is.
        if (ueberschrift_) a.setAuswahleintraegeueberschrift(n, *ueberschrift_);
        if (ueberschriftSchrift_)
            a.setAuswahleintraegeUeberschriftSchriftkonfiguration(n, *ueberschriftSchrift_);
        if (beschriftungSchrift_)
            a.setAuswahleintraegeBeschriftungSchriftkonfiguration(n, *beschriftungSchrift_);
        if (positionierung_)
            a.setAuswahleintraegePositionierung(n, NumberText::intValue(*positionierung_));
        // Flag and line go through the accessors of the settings table, the same way erzeugen
        // reads them. If the table has no setter for one of them, the value read is dropped.
        const Unterbaumrahmen rahmen = unterbaumrahmen(n);
        if (umrahmungEntfall_ && rahmen.flag.schreiben)
            rahmen.flag.schreiben(modell_, NumberText::intValue(*umrahmungEntfall_) != 0);
        if (umrahmungStrich_ && rahmen.strich.schreiben)
            rahmen.strich.schreiben(modell_,
                                    std::make_shared<Strichkonfiguration>(*umrahmungStrich_));
    }

    Modell& modell_;
    // This and attribute_ belong to the element opened last and are unset as soon as any element
    // closes.
    std::optional<QString> inhalt_;
    std::optional<Attribute> attribute_;
    // Points into the model, which owns the list; null until the first subtree opens.
    QList<Auswahleintrag>* liste_ = nullptr;
    // The six values from here on stay unset until the file first gives the child. This lets
    // unterbaumEnde tell a child that is empty from one that has not occurred.
    std::optional<QString> ueberschrift_;
    std::optional<Schriftkonfiguration> ueberschriftSchrift_;
    std::optional<Schriftkonfiguration> beschriftungSchrift_;
    std::optional<QString> umrahmungEntfall_;
    std::optional<Strichkonfiguration> umrahmungStrich_;
    std::optional<QString> positionierung_;
};

}  // namespace

// The order is that of the file, with the custom fields' names written out. Names for which no
// setting was found are missing.
QStringList Einstellungsdatei::elementnamen() {
    QStringList namen;
    for (const Element& el : elementtabelle().elemente) namen.append(el.name);
    return namen;
}

// Empty when every name of the sequence has a fitting setting and every setting stored in this
// file has its element. A new setting that lacks its entry in kElementfolge shows up here.
QStringList Einstellungsdatei::pruefeElementtabelle() { return elementtabelle().probleme; }

void Einstellungsdatei::storeAuswahleintraege(
    const QList<Auswahleintrag>& eintraege, XMLGeneratorBasis& xml, const QString& tag,
    const QString& ueberschrift, const Schriftkonfiguration& ueberschriftSchriftkonfiguration,
    const Schriftkonfiguration& beschriftungSchriftkonfiguration, bool umrahmungEntfall,
    const Strichkonfiguration& umrahmungStrichkonfiguration, qint32 positionierung) {
    xml.ausgabeStartTag(tag);
    // Puts the first child on a line of its own. The pointer is tested because the generator comes
    // from the caller, who may not have started it.
    if (QString* text = xml.xml()) *text += QLatin1Char('\n');
    // Children are written one level deeper. The level has to be lowered again before the end tag
    // is indented, or that tag and the elements after it would stand too deep.
    xml.setAttributebene(xml.attributebene() + 1);
    xml.ausgabeString(ueberschrift, QStringLiteral("ueberschrift"),
                      ueberschriftSchriftkonfiguration.getXMLAttribute());
    xml.ausgabeString(QString(), QStringLiteral("beschriftung"),
                      beschriftungSchriftkonfiguration.getXMLAttribute());
    xml.ausgabeString(zahlText(umrahmungEntfall ? 1 : 0), QStringLiteral("umrahmungEntfall"),
                      umrahmungStrichkonfiguration.getXMLAttribute());
    xml.ausgabeString(zahlText(positionierung), QStringLiteral("positionierung"));
    // Written in list order; Leser appends in the order of the file, so the order survives saving
    // and reading.
    for (const Auswahleintrag& e : eintraege)
        xml.ausgabeString(e.bezeichnung(), QStringLiteral("auswahleintrag"), e.getXMLAttribute());
    xml.setAttributebene(xml.attributebene() - 1);
    xml.xmlEinrueckung(xml.attributebene());
    xml.ausgabeEndTag(tag);
}

QString Einstellungsdatei::erzeugen(const DatenmodellApplikation& modell,
                                    const Auswahllistenschreiber& auswahlliste) {
    XMLGeneratorBasis xml;
    // Has to come before the first use of xml(), whose result is dereferenced without a test from
    // here on.
    xml.startXML();
    *xml.xml() += QStringLiteral("<einstellungen>\n");
    xml.setAttributebene(1);
    const DatenmodellAuswahleintraege& a = *modell.auswahleintraege();
    for (const Element& el : elementtabelle().elemente) {
        if (el.unterbaum) {
            const int n = el.unterbaum;
            const Unterbaumrahmen rahmen = unterbaumrahmen(n);
            // The accessor may be missing and the object behind it null. In both cases a default
            // line setting is written below, and a missing flag accessor counts as a flag that is
            // not set.
            const auto strich = rahmen.strich.lesen ? rahmen.strich.lesen(modell) : nullptr;
            storeAuswahleintraege(
                a.auswahleintraege(n), xml, el.name, a.auswahleintraegeueberschrift(n),
                a.auswahleintraegeUeberschriftSchriftkonfiguration(n),
                a.auswahleintraegeBeschriftungSchriftkonfiguration(n),
                rahmen.flag.lesen && rahmen.flag.lesen(modell),
                strich ? *strich : Strichkonfiguration(), a.auswahleintraegePositionierung(n));
            continue;
        }
        // An element with only a font or a line is written too, with an empty text beside its
        // attributes.
        const QString text = el.text ? el.text(modell) : QString();
        if (el.attribute)
            xml.ausgabeString(text, el.name, el.attribute(modell));
        else
            xml.ausgabeString(text, el.name);
        // Called in the middle of the walk, directly after the field's historieAuswahlliste
        // element. With an empty callback only the XML text is made.
        if (el.auswahlliste && auswahlliste) auswahlliste(el.auswahlliste);
    }
    *xml.xml() += QStringLiteral("</einstellungen>\n");
    return *xml.xml();
}

bool Einstellungsdatei::speichern(const DatenmodellApplikation& modell, const QString& ordner,
                                  Stammdatentabellen::Ersetzungen* ersetzungen) {
    // A failure is remembered but stops nothing: the remaining table files and the XML file are
    // still attempted, so false can also mean that only one of them is missing.
    bool ok = true;
    // Naming convention and encoding are read once up front, so the table files of one saving
    // agree in both.
    const int konvention = modell.dateinamenkonventionTextbausteine();
    const quint32 codierung = Stammdatentabellen::csvCodierung(modell.datenformatTextbausteine());
    const auto zusatzfelder = modell.zusatzfelder();
    // The table files are written by the callback while the text is being made, so they are done
    // before the settings file itself is written.
    const QString text = erzeugen(modell, [&](int n) {
        const QString datei =
            Stammdatentabellen::csvDateiname(Stammdatentabellen::auswahlBasisname(n), konvention);
        if (!Stammdatentabellen::speichern(Stammdatentabellen::dateipfad(ordner, datei),
                                           zusatzfelder->auswahlliste(n), codierung, ersetzungen))
            ok = false;
    });
    // This second generator only serves to write the file. Its content is assigned, not appended,
    // because the text already holds whatever startXML puts at the beginning.
    XMLGeneratorBasis xml;
    xml.startXML();
    *xml.xml() = text;
    if (!xml.generiereXML(Stammdatentabellen::dateipfad(ordner, dateiname))) ok = false;
    return ok;
}

bool Einstellungsdatei::lesen(DatenmodellApplikation& modell, const QByteArray& daten,
                              QString* fehler) {
    bool ok = false;
    // A file of exactly the limit is still read. A larger one is refused before parsing, so none
    // of its elements reach the model, though the rule for the totals below is applied all the
    // same.
    if (daten.size() > kGroessteDateigroesse) {
        if (fehler) *fehler = QStringLiteral("Die Datei ist größer als 64 MiB.");
    } else {
        // fehler is written only on failure and may be null; after a successful reading it still
        // holds what the caller put there.
        ok = Leser(modell).lesen(daten, fehler);
    }
    // Totals are never computed without line prices, also after a reading that broke off.
    if (modell.materialerfassungBerechnungGesamtpreis())
        modell.setMaterialerfassungBerechnungPositionspreis(true);
    return ok;
}
