/*
 * Holds the address book's conversions between its entries and two file forms, a table with a
 * header row and an xCard document, along with group and search queries, comparison and the
 * take-over of vCard persons. Loading from a path checks the size, reads the bytes and passes them
 * to the overload for bytes, which tries xCard first and goes on to the table only if the bytes do
 * not look like damaged XML. Column numbers 0 to 33 tie the parts together: the column table, the
 * two number switches and the xCard element list must agree on them. Saving runs the same mapping
 * the other way, and loading adds to the entries already held.
 */
#include "files/Adressbuch.h"

#include <QCollator>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

#include "files/Tabellencodierungen.h"
#include "model/CSVTabelle.h"
#include "model/XMLGeneratorBasis.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "platform/Namensschluessel.h"
#include "platform/NumberText.h"
#include "platform/Parallelteile.h"
#include "platform/Suchwoerter.h"
#include "store/DatenmodellApplikation.h"

namespace {

// Written as xmlns on the root element when saving. The reader neither needs nor checks it,
// because it works without namespace processing.
const QString XCardNamespace = QStringLiteral("urn:ietf:params:xml:ns:vcard-4.0");

// The 34 fields in the column order of the table form; xCard element names where the
// field has an x- element of its own.
enum class Art { Text, Int, Float, Double, Flag };

// The two member pointers are set for Art::Text only and null for the other kinds, so art must be
// tested before calling through them.
struct Spalte {
    const char* kopf;
    Art art;
    QString (Adressbucheintrag::*text)() const;
    void (Adressbucheintrag::*setText)(const QString&);
};

// Numbers are handled by column index below; text accessors are listed here.
using E = Adressbucheintrag;
// The position in this array is the column number in the table file, and the cases in zahlText and
// setzeZahl and the numbers in XFelder count by it. A row inserted before "steuer", for example,
// would leave case 20 pointing at the wrong field and would shift the cells of tables already
// written. The first seven captions also serve to recognise a table, see siehtAusWieXML.
const Spalte Spalten[34] = {
    {"nr", Art::Text, &E::nr, &E::setNr},
    {"gruppe", Art::Text, &E::gruppe, &E::setGruppe},
    {"kuerzel", Art::Text, &E::kuerzel, &E::setKuerzel},
    {"firma", Art::Text, &E::firma, &E::setFirma},
    {"anrede", Art::Text, &E::anrede, &E::setAnrede},
    {"vorname", Art::Text, &E::vorname, &E::setVorname},
    {"nachname", Art::Text, &E::nachname, &E::setNachname},
    {"straßeHausnr", Art::Text, &E::strasseHausnr, &E::setStrasseHausnr},
    {"plz", Art::Text, &E::plz, &E::setPlz},
    {"ort", Art::Text, &E::ort, &E::setOrt},
    {"land", Art::Text, &E::land, &E::setLand},
    {"telefon", Art::Text, &E::telefon, &E::setTelefon},
    {"mobiltelefon", Art::Text, &E::mobiltelefon, &E::setMobiltelefon},
    {"fax", Art::Text, &E::fax, &E::setFax},
    {"mail", Art::Text, &E::mail, &E::setMail},
    {"www", Art::Text, &E::www, &E::setWww},
    {"steuernr", Art::Text, &E::steuernr, &E::setSteuernr},
    {"zahlungszielTageMitSkonto", Art::Int, nullptr, nullptr},
    {"zahlungszielTageOhneSkonto", Art::Int, nullptr, nullptr},
    {"zahlungszielSkonto", Art::Float, nullptr, nullptr},
    {"steuer", Art::Flag, nullptr, nullptr},
    {"rabatt", Art::Float, nullptr, nullptr},
    {"fahrstrecke", Art::Text, &E::fahrstrecke, &E::setFahrstrecke},
    {"fahrstreckeAb", Art::Text, &E::fahrstreckeAb, &E::setFahrstreckeAb},
    {"anfahrtpauschale", Art::Text, &E::anfahrtpauschale, &E::setAnfahrtpauschale},
    {"abfahrtpauschale", Art::Text, &E::abfahrtpauschale, &E::setAbfahrtpauschale},
    {"arbeitszeitStundensatz", Art::Double, nullptr, nullptr},
    {"fahrzeitStundensatz", Art::Double, nullptr, nullptr},
    {"fahrstreckePauschale", Art::Double, nullptr, nullptr},
    {"zusatz1", Art::Text, &E::zusatz1, &E::setZusatz1},
    {"zusatz2", Art::Text, &E::zusatz2, &E::setZusatz2},
    {"zusatz3", Art::Text, &E::zusatz3, &E::setZusatz3},
    {"zusatz4", Art::Text, &E::zusatz4, &E::setZusatz4},
    {"zusatz5", Art::Text, &E::zusatz5, &E::setZusatz5},
};

// Serves the columns without text accessors, for both the table and xCard. The two float fields
// are widened to double for the common formatter, and the flag becomes 1 or 0. A text column gives
// an empty string, so callers decide by art first.
QString zahlText(const Adressbucheintrag& e, int spalte) {
    switch (spalte) {
        case 17:
            return QString::number(e.zahlungszielTageMitSkonto());
        case 18:
            return QString::number(e.zahlungszielTageOhneSkonto());
        case 19:
            return NumberText::formatG(double(e.zahlungszielSkonto()));
        case 20:
            return QString::number(e.steuer() ? 1 : 0);
        case 21:
            return NumberText::formatG(double(e.rabatt()));
        case 26:
            return NumberText::formatG(e.arbeitszeitStundensatz());
        case 27:
            return NumberText::formatG(e.fahrzeitStundensatz());
        case 28:
            return NumberText::formatG(e.fahrstreckePauschale());
        default:
            return QString();
    }
}

// The counterpart of zahlText and bound to the same column numbers. The flag is true for any
// integer other than 0, so a cell "2" reads as set and is written back as "1". Columns 19 and 21
// are parsed as double and then narrowed, because their fields are single precision.
void setzeZahl(Adressbucheintrag& e, int spalte, QStringView text) {
    switch (spalte) {
        case 17:
            e.setZahlungszielTageMitSkonto(NumberText::intValue(text));
            break;
        case 18:
            e.setZahlungszielTageOhneSkonto(NumberText::intValue(text));
            break;
        case 19:
            e.setZahlungszielSkonto(NumberText::toFloat(NumberText::doubleValue(text)));
            break;
        case 20:
            e.setSteuer(NumberText::intValue(text) != 0);
            break;
        case 21:
            e.setRabatt(NumberText::toFloat(NumberText::doubleValue(text)));
            break;
        case 26:
            e.setArbeitszeitStundensatz(NumberText::doubleValue(text));
            break;
        case 27:
            e.setFahrzeitStundensatz(NumberText::doubleValue(text));
            break;
        case 28:
            e.setFahrstreckePauschale(NumberText::doubleValue(text));
            break;
        default:
            break;
    }
}

// The one way by which both readers put a text into a field. spalte must lie between 0 and 33 and
// is not checked here: ladenCSV caps its loop at 34 cells, and XCardLeser passes only numbers
// taken from XFelder.
void setzeSpalte(Adressbucheintrag& e, int spalte, const QString& text) {
    const Spalte& s = Spalten[spalte];
    if (s.art == Art::Text)
        (e.*s.setText)(text);
    else
        setzeZahl(e, spalte, text);
}

// The xCard elements whose <text> child fills a field: element name → column.
struct XFeld {
    const char* element;
    int spalte;
};
// Names, address parts, telephone numbers and the web address are absent here because XCardLeser
// handles their nested elements itself. The names are compared exactly, so the mixed capitals must
// stay the same as in eintragSpeichern.
const XFeld XFelder[] = {
    {"email", 14},
    {"org", 3},
    {"x-nr", 0},
    {"categories", 1},
    {"x-zahlungszieltagemitskonto", 17},
    {"x-zahlungszieltageohneskonto", 18},
    {"x-zahlungszielskonto", 19},
    {"x-steuer", 20},
    {"x-steuernr", 16},
    {"title", 4},
    {"x-matchcode", 2},
    {"x-rabatt", 21},
    {"x-fahrstrecke", 22},
    {"x-fahrstreckeAb", 23},
    {"x-anfahrtpauschale", 24},
    {"x-abfahrtpauschale", 25},
    {"x-arbeitszeitStundensatz", 26},
    {"x-fahrzeitStundensatz", 27},
    {"x-fahrstreckePauschale", 28},
    {"x-zusatz1", 29},
    {"x-zusatz2", 30},
    {"x-zusatz3", 31},
    {"x-zusatz4", 32},
    {"x-zusatz5", 33},
};

// Gives -1 for an element that fills no column, which the caller takes as "leave the context
// alone".
int xFeldSpalte(QStringView element) {
    for (const XFeld& f : XFelder)
        if (element == QLatin1String(f.element)) return f.spalte;
    return -1;
}

// Reads xCard as the tablet writes it: element names compared literally, the state of
// the element being read kept between the parser's events.
class XCardLeser {
  public:
    // Finished entries go straight into the given list, so it must outlive the reader.
    explicit XCardLeser(Adressbuch::Eintraege& ziel) : ziel_(ziel) {}

    // False means the parser stopped with an error. Entries whose vcard element was already closed
    // are in the target list by then; ladenXCard's caller cuts them off again.
    bool lesen(const QByteArray& daten, QString* fehler) {
        QXmlStreamReader xml(daten);
        // With this off, qualifiedName() is the name as it stands in the file. The comparisons
        // therefore match "vcard" whatever xmlns says, but not a prefixed "v:vcard".
        xml.setNamespaceProcessing(false);
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
                // Raising an error makes atEnd() true, so the loop ends here and the reading
                // counts as failed.
                case QXmlStreamReader::DTD:
                    // Our files have none; a DTD could only bring in entities.
                    xml.raiseError(QStringLiteral("DTD nicht erlaubt"));
                    break;
                case QXmlStreamReader::StartElement:
                    start(xml.qualifiedName());
                    break;
                case QXmlStreamReader::Characters:
                    // One text can arrive in several pieces, so it is appended. Without a buffer
                    // the characters lie between elements, such as line feeds and indentation, and
                    // are dropped.
                    if (puffer_) *puffer_ += xml.text();
                    break;
                case QXmlStreamReader::EndElement:
                    ende(xml.qualifiedName());
                    // Only after ende() has taken the text. From here to the next start tag
                    // nothing is collected, so the white space before a parent's end tag does not
                    // pass for its value.
                    puffer_.reset();
                    break;
                default:
                    break;
            }
        }
        if (xml.hasError()) {
            if (fehler) *fehler = xml.errorString();
            return false;
        }
        return true;
    }

  private:
    // The surrounding element that gives a nested text, uri or type element its meaning.
    enum class Kontext { Keiner, Telefon, Url, Feld };

    // Each start tag begins a new buffer, so text standing before a child element is discarded and
    // only the innermost element's text counts.
    void start(QStringView name) {
        puffer_.emplace();
        if (name == u"vcard") {
            eintrag_ = std::make_shared<Adressbucheintrag>();
            // The writer leaves x-steuer out when the flag is off, so a missing element has to
            // read as false whatever a new entry starts with.
            eintrag_->setSteuer(false);
        } else if (name == u"tel") {
            // The type flags are cleared as well, or a number without a type after a fax number
            // would be stored as a fax too.
            kontext_ = Kontext::Telefon;
            fax_ = mobil_ = false;
            // A number belongs to its own element only.
            uri_.clear();
        } else if (name == u"url") {
            kontext_ = Kontext::Url;
        } else if (const int spalte = xFeldSpalte(name); spalte >= 0) {
            kontext_ = Kontext::Feld;
            kontextSpalte_ = spalte;
        }
    }

    // Fields are set at end tags, when the text is complete. An empty element still has the buffer
    // its start tag made and sets an empty text; a parent closing after its child has none and
    // also sees an empty one.
    void ende(QStringView name) {
        const QString text = puffer_.value_or(QString());
        if (name == u"vcard") {
            // Appended once; a stray second end tag adds nothing.
            if (eintrag_) ziel_.append(std::exchange(eintrag_, nullptr));
            return;
        }
        if (name == u"tel") {
            // The choice of field waits for the end of tel, so type and uri may come in either
            // order. What follows the first colon is the number: "tel:12:3" gives "12:3". A uri
            // without a colon changes no field. If both types are present, fax wins over cell.
            const qsizetype doppelpunkt = uri_.indexOf(QLatin1Char(':'));
            if (eintrag_ && doppelpunkt >= 0) {
                const QString nummer = uri_.mid(doppelpunkt + 1);
                if (fax_)
                    eintrag_->setFax(nummer);
                else if (mobil_)
                    eintrag_->setMobiltelefon(nummer);
                else
                    eintrag_->setTelefon(nummer);
            }
            kontext_ = Kontext::Keiner;
            return;
        }
        if (name == u"email" || name == u"org" || name == u"url") {
            kontext_ = Kontext::Keiner;
            return;
        }
        if (name == u"uri") {
            // A web address is stored whole, including its scheme, while a telephone uri is kept
            // until its tel element closes.
            if (kontext_ == Kontext::Url) {
                if (eintrag_) eintrag_->setWww(text);
            } else if (kontext_ == Kontext::Telefon) {
                uri_ = text;
            }
            return;
        }
        if (name == u"type") {
            if (kontext_ == Kontext::Telefon) {
                // Other types, such as the "work" this program writes, set no flag, and the number
                // then goes to the ordinary telephone field.
                if (text == u"fax") fax_ = true;
                if (text == u"cell") mobil_ = true;
            }
            return;
        }
        if (name == u"text") {
            // Number columns arrive here too; setzeSpalte converts them by their column.
            if (kontext_ == Kontext::Feld && eintrag_) setzeSpalte(*eintrag_, kontextSpalte_, text);
            return;
        }
        if (!eintrag_) return;
        // These names need no context and count anywhere within a vcard. The prefix element is
        // passed over: the form of address is read from title, through XFelder.
        if (name == u"surname")
            eintrag_->setNachname(text);
        else if (name == u"given")
            eintrag_->setVorname(text);
        else if (name == u"street")
            eintrag_->setStrasseHausnr(text);
        else if (name == u"code")
            eintrag_->setPlz(text);
        else if (name == u"locality")
            eintrag_->setOrt(text);
        else if (name == u"country")
            eintrag_->setLand(text);
    }

    Adressbuch::Eintraege& ziel_;
    // Null outside a vcard element, which is why each setter call is guarded.
    std::shared_ptr<Adressbucheintrag> eintrag_;
    // Has a value only between a start tag and the next end tag.
    std::optional<QString> puffer_;
    Kontext kontext_ = Kontext::Keiner;
    int kontextSpalte_ = -1;
    bool fax_ = false;
    bool mobil_ = false;
    QString uri_;
};

// Whether data look like XML: the first character after a byte-order mark and white
// space is "<", or the declaration or an xCard element occurs near the start (an xCard
// file whose first bytes were damaged). A table of ours begins with its header row: markup
// after it is text typed into a field.
bool siehtAusWieXML(const QByteArray& daten) {
    // The index stops at the first character that matters or at the end of the data, so empty or
    // blank input is handled by the size checks that follow.
    qsizetype i = daten.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < daten.size() &&
           (daten[i] == ' ' || daten[i] == '\t' || daten[i] == '\n' || daten[i] == '\r'))
        ++i;
    if (i < daten.size() && daten[i] == '<') return true;
    // Its first seven captions, the same bytes in every table encoding.
    static const QByteArray kopf = [] {
        QByteArray k;
        for (int s = 0; s < 7; ++s) k += QByteArray(Spalten[s].kopf) + ';';
        return k;
    }();
    // Must precede the search for markup: a table starting
    // "nr;gruppe;kuerzel;firma;anrede;vorname;nachname;" whose first entry contains "<vcard" has
    // to stay a table.
    const QByteArrayView rest = QByteArrayView(daten).sliced(i);
    if (rest.startsWith(kopf)) return false;
    // Only the first 256 bytes are searched, so markup further down does not turn a file with a
    // different header into XML.
    const QByteArrayView anfang = rest.first(std::min<qsizetype>(rest.size(), 256));
    return anfang.contains("<?xml") || anfang.contains("<vcard");
}

// A table file of ours always has its header row and never a NUL byte; an empty or
// NUL-filled file where an xCard book was expected is what a broken write left of it.
bool keineTabelle(const QByteArray& daten) { return daten.isEmpty() || daten.contains('\0'); }

// An element holding a field's text. A raw CR would come back as LF from any XML reader;
// as a character reference it stays CR.
void feldelement(XMLGeneratorBasis& xml, const QString& wert, const QString& tag) {
    // The usual case takes the generator's own path. With a CR, the reference is put in after
    // xmlTransformation, so that its own "&" does not pass through that transformation.
    if (!wert.contains(QLatin1Char('\r'))) return xml.ausgabeString(wert, tag);
    xml.ausgabeStartTag(tag);
    *xml.xml() += XMLGeneratorBasis::xmlTransformation(wert).replace(QLatin1Char('\r'),
                                                                     QLatin1String("&#13;"));
    xml.ausgabeEndTag(tag);
}

// "  <name>" without line feed, then the inner element at level 1, then "  </name>".
void umschlossen(XMLGeneratorBasis& xml, const QString& name, const QString& innen,
                 const QString& wert) {
    *xml.xml() += QLatin1String("  <") + name + QLatin1Char('>');
    feldelement(xml, wert, innen);
    xml.xmlEinrueckung(1);
    xml.ausgabeEndTag(name);
}

// The "tel:" put before the number is what XCardLeser cuts off at the first colon, and the type
// decides there which field the number returns to.
void telefon(XMLGeneratorBasis& xml, const QString& typ, const QString& nummer) {
    *xml.xml() +=
        QLatin1String("  <tel><parameters><type>") + typ + QLatin1String("</type></parameters>");
    feldelement(xml, QLatin1String("tel:") + nummer, QStringLiteral("uri"));
    *xml.xml() += QLatin1String("  </tel>\n");
}

}  // namespace

// The empty group is part of the result even for an empty book. Names differing only in case
// remain separate and keep their order of first appearance: entries in groups "B", "a", "A" give
// "", "a", "A", "B".
QStringList Adressbuch::getGruppen() const {
    // A set of the names seen: a search of the list for each entry grew with entries times
    // groups.
    QStringList gruppen;
    QSet<QString> gesehen;
    for (const auto& e : eintraege_) {
        const QString g = e->gruppe();
        if (!gesehen.contains(g)) {
            gesehen.insert(g);
            gruppen.append(g);
        }
    }
    // A null and an empty QString compare equal, so entries without a group do not lead to a
    // second empty name.
    if (!gesehen.contains(QString())) gruppen.append(QString());
    std::stable_sort(gruppen.begin(), gruppen.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return gruppen;
}

Adressbuch::Eintraege Adressbuch::getEintraegeZuGruppe(const QString& gruppe,
                                                       const QString& suchfilter) const {
    // An empty gruppe means no restriction by group. Each search word must be found in an entry;
    // without words all_of is true and every entry of the group passes.
    const QStringList woerter = Suchwoerter::zerlegen(suchfilter);

    QList<std::pair<QString, std::shared_ptr<Adressbucheintrag>>> treffer;
    for (const auto& e : eintraege_) {
        if (!gruppe.isEmpty() && e->gruppe() != gruppe) continue;
        const bool alle = std::all_of(woerter.cbegin(), woerter.cend(),
                                      [&](const QString& w) { return e->suchwortVorhanden(w); });
        // The sort key is made once per hit instead of in each comparison. Hits with equal keys
        // keep the order of the book.
        if (alle) treffer.append({Namensschluessel::aus(e->nameZusammenfassung()), e});
    }
    std::stable_sort(treffer.begin(), treffer.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Eintraege ergebnis;
    ergebnis.reserve(treffer.size());
    // The result shares the entries with the book, so a change to one of them is a change to the
    // book.
    for (auto& t : treffer) ergebnis.append(std::move(t.second));
    return ergebnis;
}

// Every entry is copied through its own copyWithZone() instead of sharing the pointer, unlike the
// lists getEintraegeZuGruppe returns.
std::shared_ptr<Adressbuch> Adressbuch::copyWithZone() const {
    auto kopie = std::make_shared<Adressbuch>();
    kopie->eintraege_.reserve(eintraege_.size());
    for (const auto& e : eintraege_) kopie->eintraege_.append(e->copyWithZone());
    return kopie;
}

// Order counts: the same entries in another sequence are unequal. The sizes must match first,
// since the check reads both lists at the same index. A shared pointer settles an entry without
// comparing its fields.
bool Adressbuch::isEqual(const Adressbuch& other) const {
    const qsizetype n = eintraege_.size();
    if (n != other.eintraege_.size()) return false;
    // A large book on several threads: the caller holds both still meanwhile.
    const std::vector<char> gleich = Parallelteile::pruefen(n, 1024, [&](qsizetype i) {
        const auto& a = eintraege_.at(i);
        const auto& b = other.eintraege_.at(i);
        return a == b || a->isEqual(*b);
    });
    return std::all_of(gleich.cbegin(), gleich.cend(), [](char g) { return g != 0; });
}

QString Adressbuch::dateiname(int speicherformat, int dateinamenkonvention) {
    // The data store names the file below this room, by the number.
    static_assert(SpeicherformatCSV == 1);
    return DatenmodellApplikation::dateinameAdressbuch(speicherformat, dateinamenkonvention);
}

// The shift by 20 turns bytes into whole MB, so 1048576 becomes 1. Both values go into one arg()
// call, so a "%2" within the path is not taken for the placeholder.
QString Adressbuch::zuGross(const QString& pfad) {
    return QStringLiteral(
               "Das Adressbuch '%1' ist größer als %2 MB und wird daher nicht geladen. Bitte "
               "prüfen Sie die Datei im Dateimanager.")
        .arg(pfad, QString::number(kGroessteDateigroesse >> 20));
}

// Returns the number of entries added, or -1. fehler is filled only for a file that is too large;
// an unreadable one leaves it untouched.
int Adressbuch::laden(const QString& pfad, std::optional<int> speicherformat, QString* fehler) {
    // Asked before reading, so a huge file is not loaded first. The read gets the limit as well,
    // because the file can grow between the two calls. A missing file has size 0 and passes on to
    // the read.
    if (QFileInfo(pfad).size() > kGroessteDateigroesse) {
        qCWarning(lcFiles).noquote() << "Adressbuch:laden zu groß:" << pfad;
        if (fehler) *fehler = zuGross(pfad);
        return -1;
    }
    const std::optional<QByteArray> daten = FileBytes::read(pfad, kGroessteDateigroesse);
    if (!daten) {
        qCWarning(lcFiles).noquote() << "Adressbuch:laden nicht lesbar:" << pfad;
        return -1;
    }
    // A table this program wrote, still the file written after the bytes were read, is read
    // in the encoding it wrote it in.
    return laden(*daten, pfad, speicherformat, Tabellencodierungen::codierung(pfad));
}

// Returns how many entries were added, 0 for a well-formed document without any, or -1. After -1
// the book holds the same entries as before the call.
int Adressbuch::laden(const QByteArray& daten, const QString& pfad,
                      std::optional<int> speicherformat, std::optional<quint32> codierung) {
    if (daten.size() > kGroessteDateigroesse) {
        qCWarning(lcFiles).noquote() << "Adressbuch:laden zu groß:" << pfad;
        return -1;
    }
    // Marks where this load begins. With 10 entries in the book and a document that breaks off
    // after its third vcard, the list has grown to 13 and is cut back to 10.
    const qsizetype vorher = eintraege_.size();
    QString fehler;
    if (ladenXCard(daten, &fehler)) return int(eintraege_.size() - vorher);
    // Entries of a document that broke off are not kept.
    eintraege_.resize(vorher);
    // Damaged XML read as a table would turn markup into entries that are saved back. A
    // table is a table whatever the configuration's form: the form may have been switched
    // on the server or a tablet while the book is still in the other one.
    const bool xCardForm = speicherformat && *speicherformat != SpeicherformatCSV;
    // Empty data, for example, is refused if the configured form is xCard, but goes on to the
    // table reader if it is the table form or not given.
    if (siehtAusWieXML(daten) || (xCardForm && keineTabelle(daten))) {
        qCWarning(lcFiles).noquote() << "Adressbuch:laden Adressbuch xCard laden:" << fehler;
        return -1;
    }
    return ladenCSV(daten, pfad, codierung);
}

bool Adressbuch::ladenXCard(const QByteArray& daten, QString* fehler) {
    XCardLeser leser(eintraege_);
    return leser.lesen(daten, fehler);
}

// Appends one entry per row and returns their number. A table that cannot be loaded gives -1
// before any entry is added.
int Adressbuch::ladenCSV(const QByteArray& daten, const QString& pfad,
                         std::optional<quint32> codierung) {
    CSVTabelle tabelle;
    const std::optional<QByteArray> bytes(daten);
    // A known encoding is used as it is; without one the choice is left to ladenAusPfad.
    if (!(codierung ? tabelle.ladenWieGeschrieben(pfad, bytes, *codierung)
                    : tabelle.ladenAusPfad(pfad, bytes))) {
        qCWarning(lcFiles) << "Adressbuch:laden Adressbuch csv laden:" << 0;
        return -1;
    }
    const auto& zeilen = tabelle.zeilen();
    int anzahl = 0;
    // Row 0 is the captions and is skipped without being compared, so the columns count by
    // position and not by name.
    for (qsizetype z = 1; z < zeilen.size(); ++z) {
        const QStringList& zeile = zeilen.at(z);
        auto e = std::make_shared<Adressbucheintrag>();
        // A short row leaves its remaining fields as a new entry has them, and cells beyond the
        // 34th are ignored.
        const int spalten = int(std::min<qsizetype>(zeile.size(), 34));
        for (int s = 0; s < spalten; ++s) setzeSpalte(*e, s, zeile.at(s));
        eintraege_.append(std::move(e));
        ++anzahl;
    }
    return anzahl;
}

// The header comes first and each row has all 34 cells, in the order ladenCSV expects.
CSVTabelle Adressbuch::tabelle() const {
    CSVTabelle tabelle;
    auto& zeilen = tabelle.zeilen();
    zeilen.reserve(eintraege_.size() + 1);
    QStringList kopf;
    // The captions are UTF-8 bytes; "straßeHausnr" is not plain ASCII.
    for (const Spalte& s : Spalten) kopf.append(QString::fromUtf8(s.kopf));
    zeilen.append(kopf);
    for (const auto& e : eintraege_) {
        QStringList zeile;
        zeile.reserve(34);
        for (int s = 0; s < 34; ++s)
            zeile.append(Spalten[s].art == Art::Text ? ((*e).*Spalten[s].text)() : zahlText(*e, s));
        zeilen.append(std::move(zeile));
    }
    return tabelle;
}

bool Adressbuch::speichern(const QString& pfad, int speicherformat, quint32 codierung,
                           QString* ersetzt) const {
    // Any other format number is written as xCard. ersetzt is passed on for a table only and stays
    // untouched otherwise.
    if (speicherformat == SpeicherformatCSV) {
        if (!tabelle().speichernInPfad(pfad, codierung, ersetzt)) return false;
        // Noted only after the file was written, because laden() asks for this encoding by path
        // and would otherwise read an older file with the wrong one.
        Tabellencodierungen::geschrieben(pfad, codierung);
        return true;
    }

    XMLGeneratorBasis xml;
    xml.startXML();
    xml.ausgabeStartTag(QStringLiteral("vcards"),
                        XMLGeneratorBasis::Attribute{{QStringLiteral("xmlns"), XCardNamespace}});
    *xml.xml() += QLatin1Char('\n');
    for (const auto& e : eintraege_) {
        *xml.xml() += QLatin1String("<vcard>\n");
        // The generator's level is raised for the content of one vcard and lowered again, so each
        // entry starts at the same level.
        xml.setAttributebene(xml.attributebene() + 1);
        eintragSpeichern(*e, xml);
        xml.setAttributebene(xml.attributebene() - 1);
        *xml.xml() += QLatin1String("</vcard>\n");
    }
    *xml.xml() += QLatin1String("</vcards>\n");
    return xml.generiereXML(pfad);
}

// Does nothing if the generator has no text to append to. Empty texts are left out altogether, and
// reading back then leaves those fields as a new entry has them.
void Adressbuch::eintragSpeichern(const Adressbucheintrag& e, XMLGeneratorBasis& xml) {
    if (!xml.xml()) return;
    const auto kind = [&](const QString& wert, const char* tag) {
        if (!wert.isEmpty()) feldelement(xml, wert, QLatin1String(tag));
    };
    const auto text = [&](const QString& wert, const char* tag) {
        if (!wert.isEmpty()) umschlossen(xml, QLatin1String(tag), QStringLiteral("text"), wert);
    };
    // The column selects the value and the tag names the element, so the pair must match its row
    // in XFelder; otherwise the number comes back in another field.
    const auto zahl = [&](bool schreiben, int spalte, const char* tag) {
        if (schreiben)
            umschlossen(xml, QLatin1String(tag), QStringLiteral("text"), zahlText(e, spalte));
    };

    *xml.xml() += QLatin1String("  <n>\n");
    xml.setAttributebene(xml.attributebene() + 1);
    kind(e.nachname(), "surname");
    kind(e.vorname(), "given");
    // The form of address is written twice, here and below as title. XCardLeser takes only title,
    // so that one must not be dropped as a duplicate.
    kind(e.anrede(), "prefix");
    xml.setAttributebene(xml.attributebene() - 1);
    *xml.xml() += QLatin1String("  </n>\n");

    text(e.firma(), "org");

    *xml.xml() += QLatin1String("  <adr>\n");
    xml.setAttributebene(xml.attributebene() + 1);
    kind(e.strasseHausnr(), "street");
    kind(e.ort(), "locality");
    kind(e.plz(), "code");
    kind(e.land(), "country");
    xml.setAttributebene(xml.attributebene() - 1);
    *xml.xml() += QLatin1String("  </adr>\n");

    if (const QString t = e.telefon(); !t.isEmpty()) telefon(xml, QStringLiteral("work"), t);
    if (const QString t = e.mobiltelefon(); !t.isEmpty()) telefon(xml, QStringLiteral("cell"), t);
    if (const QString t = e.fax(); !t.isEmpty()) telefon(xml, QStringLiteral("fax"), t);

    text(e.mail(), "email");
    if (const QString w = e.www(); !w.isEmpty())
        umschlossen(xml, QStringLiteral("url"), QStringLiteral("uri"), w);
    text(e.nr(), "x-nr");
    text(e.gruppe(), "categories");
    zahl(e.zahlungszielTageMitSkonto() != 0, 17, "x-zahlungszieltagemitskonto");
    zahl(e.zahlungszielTageOhneSkonto() != 0, 18, "x-zahlungszieltageohneskonto");
    // Written only when set, as "1"; the reader starts each vcard with the flag off.
    zahl(e.steuer(), 20, "x-steuer");
    text(e.steuernr(), "x-steuernr");
    zahl(e.zahlungszielSkonto() > 0, 19, "x-zahlungszielskonto");
    zahl(e.rabatt() > 0, 21, "x-rabatt");
    text(e.anrede(), "title");
    text(e.kuerzel(), "x-matchcode");
    text(e.fahrstrecke(), "x-fahrstrecke");
    text(e.fahrstreckeAb(), "x-fahrstreckeAb");
    text(e.anfahrtpauschale(), "x-anfahrtpauschale");
    text(e.abfahrtpauschale(), "x-abfahrtpauschale");
    zahl(e.arbeitszeitStundensatz() > 0, 26, "x-arbeitszeitStundensatz");
    zahl(e.fahrzeitStundensatz() > 0, 27, "x-fahrzeitStundensatz");
    zahl(e.fahrstreckePauschale() > 0, 28, "x-fahrstreckePauschale");
    text(e.zusatz1(), "x-zusatz1");
    text(e.zusatz2(), "x-zusatz2");
    text(e.zusatz3(), "x-zusatz3");
    text(e.zusatz4(), "x-zusatz4");
    text(e.zusatz5(), "x-zusatz5");
}

// The new entry is both returned and held by the book, so what the caller changes in it afterwards
// shows in the book.
std::shared_ptr<Adressbucheintrag> Adressbuch::import(const VCard::Person& person) {
    auto e = std::make_shared<Adressbucheintrag>();
    e->setFirma(person.organisation);
    e->setVorname(person.vorname);
    e->setNachname(person.nachname);
    if (person.vorname.isEmpty() && person.nachname.isEmpty()) {
        // Cards with only a formatted name: first and last name split at its last blank.
        // A company's card names the company there; that is no person's name.
        const QString fn = person.anzeigename.trimmed();
        // Compared without outer blanks and without regard to case, so "Muster GmbH " and "muster
        // gmbh" count as the same name and both name fields stay empty.
        if (!fn.isEmpty() && fn.compare(person.organisation.trimmed(), Qt::CaseInsensitive) != 0) {
            // "Erika Maria Mustermann" gives the first name "Erika Maria" and the last name
            // "Mustermann". Without a blank the search ends at -1, and mid(0) makes the whole text
            // the last name.
            qsizetype blank = fn.size() - 1;
            while (blank >= 0 && !fn.at(blank).isSpace()) --blank;
            e->setVorname(blank < 0 ? QString() : fn.left(blank).trimmed());
            e->setNachname(fn.mid(blank + 1));
        }
    }
    if (auto v = stringZuMultiValue(person.emails)) e->setMail(*v);
    if (auto v = stringZuMultiValue(person.urls)) e->setWww(*v);
    // Takes the first number of any type, while fax and mobile look for their own type. A card
    // whose only number is of type "cell" therefore has it in both the telephone and the mobile
    // field.
    if (auto v = stringZuMultiValue(person.telefone)) e->setTelefon(*v);
    if (auto v = stringZuMultiValueList(person.telefone, QStringLiteral("fax"))) e->setFax(*v);
    if (auto v = stringZuMultiValueList(person.telefone, QStringLiteral("cell")))
        e->setMobiltelefon(*v);
    if (auto v = stringZuMultiValueDict(person.adressen, &VCard::Adresse::strasse))
        e->setStrasseHausnr(*v);
    if (e->strasseHausnr().isEmpty() && !person.adressen.isEmpty()) {
        // Some address books write the whole address into the extended part and leave the
        // street empty; it is kept in the street line rather than lost.
        const VCard::Adresse& a = person.adressen.constFirst();
        // Only parts that are not empty are joined, so no stray comma appears: "Postfach 12" and
        // "Hinterhaus" give "Postfach 12, Hinterhaus", and one part alone stands as it is.
        QStringList teile;
        for (const QString& t : {a.postfach, a.zusatz})
            if (!t.isEmpty()) teile.append(t);
        e->setStrasseHausnr(teile.join(QStringLiteral(", ")));
    }
    if (auto v = stringZuMultiValueDict(person.adressen, &VCard::Adresse::plz)) e->setPlz(*v);
    if (auto v = stringZuMultiValueDict(person.adressen, &VCard::Adresse::ort)) e->setOrt(*v);
    if (auto v = stringZuMultiValueDict(person.adressen, &VCard::Adresse::land)) e->setLand(*v);
    // What no table file can hold goes now, not at the next start with the whole book.
    for (const Spalte& s : Spalten)
        if (s.art == Art::Text) ((*e).*s.setText)(CSVTabelle::zellentext(((*e).*s.text)()));
    // Appended only after the texts have passed through zellentext, so the book receives the entry
    // in the form a table can hold.
    eintraege_.append(e);
    return e;
}

// No value means the card has none, and import() then leaves the field alone. Otherwise only the
// first counts, even if its text is empty.
std::optional<QString> Adressbuch::stringZuMultiValue(const QList<VCard::Wert>& werte) {
    if (werte.isEmpty()) return std::nullopt;
    return werte.constFirst().wert;
}

// The first value carrying the type wins; typ is looked up as given, so import() passes it in
// lower case.
std::optional<QString> Adressbuch::stringZuMultiValueList(const QList<VCard::Wert>& werte,
                                                          const QString& typ) {
    for (const VCard::Wert& w : werte)
        if (w.typen.contains(typ)) return w.wert;
    return std::nullopt;
}

// The member pointer names the part to fetch, so one function serves street, postcode, town and
// country. All come from the first address, which keeps parts of different addresses from mixing;
// a part empty there is not sought in the next one.
std::optional<QString> Adressbuch::stringZuMultiValueDict(const QList<VCard::Adresse>& adressen,
                                                          QString VCard::Adresse::*teil) {
    if (adressen.isEmpty()) return std::nullopt;
    return adressen.constFirst().*teil;
}
