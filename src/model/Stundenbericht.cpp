/*
 * Keeps the data of one report and moves it into and out of a keyed archive, copies it deeply, and
 * derives from it the first address lines, the grouped time entries, the texts of the custom
 * fields and the net total. Encoding, decoding and copying each walk the same fields, so a new
 * field has to be added to all three; plain texts listed in kTexte are picked up by them through
 * that table. The grouping is derived state that is not archived and has to be prepared again
 * after decoding, copying or replacing the time entries.
 */
#include "model/Stundenbericht.h"

#include <QCborArray>
#include <algorithm>

#include "model/Berichtseinstellungen.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Listenkopie.h"
#include "model/Zahlentexte.h"
#include "platform/KeyedArchive.h"

// Ties a text member to its archive key through a member pointer, so that one table drives the
// constructor, encoding, decoding and copying.
struct Stundenbericht::Text {
    Feld<QString> Stundenbericht::*feld;
    const char* schluessel;
};

namespace {
using S = Stundenbericht;

// Keeps unset and empty apart in what is handed to the coder: a null text becomes no value, while
// an empty but non-null text stays a value.
std::optional<QString> textWert(const QString& text) {
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// Keys count from 1 while the arrays count from 0: auswahleintraege_[2] is stored as
// "auswahleintrag3". Both helpers serve reading and writing, so a changed pattern no longer finds
// data stored before.
QString auswahleintragSchluessel(int n) { return QStringLiteral("auswahleintrag%1").arg(n); }
QString auswahllisteSchluessel(int k) { return QStringLiteral("auswahleintraege%1").arg(k); }

// A list of records as a nested archive whose root is the list.
template <class Liste>
QByteArray listenArchiv(const std::shared_ptr<Liste>& liste) {
    QCborArray wurzel;
    // A null list yields an archive of an empty array, so after decoding an unset list comes back
    // as an empty one.
    if (liste)
        for (const auto& element : *liste) {
            // Null elements are left out, so a list can come back shorter than it was written.
            if (!element) continue;
            KeyedArchiveWriter w;
            element->encodeWithCoder(w);
            wurzel.append(w.map());
        }
    return KeyedArchive::archivedData(wurzel);
}

// The maps of a nested list archive under schluessel: none when the key holds data that is
// no readable list of records (damage), no maps when the key is missing or holds no value.
std::optional<QList<QCborMap>> listenArchivLesen(const KeyedArchiveReader& coder,
                                                 const QString& schluessel) {
    QList<QCborMap> maps;
    if (!coder.containsKey(schluessel) || coder.isNull(schluessel)) return maps;
    const std::optional<QByteArray> daten = coder.decodeData(schluessel);
    if (!daten) return std::nullopt;
    const auto wurzel = KeyedArchive::unarchive(*daten);
    if (!wurzel || !wurzel->isArray()) return std::nullopt;
    for (const QCborValue& v : wurzel->toArray()) {
        // One element that is not a map rejects the whole list, so the caller never gets a list
        // with entries silently dropped.
        if (!v.isMap()) return std::nullopt;
        maps.append(v.toMap());
    }
    return maps;
}

void eintragKodieren(KeyedArchiveWriter& coder, const QString& schluessel,
                     const std::shared_ptr<Adressbucheintrag>& eintrag) {
    // An unset entry is written as an explicit null under its key instead of being left out.
    if (!eintrag) {
        coder.encodeNull(schluessel);
        return;
    }
    KeyedArchiveWriter w;
    eintrag->encodeWithCoder(w);
    coder.encodeValue(schluessel, w.map());
}

std::shared_ptr<Adressbucheintrag> eintragDekodieren(const KeyedArchiveReader& coder,
                                                     const QString& schluessel) {
    const auto map = coder.decodeMap(schluessel);
    // Without a map the entry is simply unset; unlike damaged time entries or material lines, this
    // does not make the report unreadable.
    if (!map) return nullptr;
    return Adressbucheintrag::initWithCoder(KeyedArchiveReader(*map));
}

// The text up to its first line break (LF, VT, FF, CR, NEL, LS, PS).
QString ersteZeile(const QString& text) {
    // Stops at the first break character, so of a CR LF pair neither character ends up in the
    // result. A text that begins with a break gives the empty text, even if later lines have
    // content.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if ((c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029)
            return text.left(i);
    }
    return text;
}
}  // namespace

// The texts that are coded before the time entries, in the order of the archive.
const Stundenbericht::Text Stundenbericht::kTexte[] = {
    {&S::rechnungsadresse_, "rechnungsadresse"},
    {&S::ausfuehrungsort_, "ausfuehrungsort"},
    {&S::arbeiten_, "arbeiten"},
    {&S::material_, "material"},
    {&S::rechnungsadresseMail_, "rechnungsadresseMail"},
    {&S::ausfuehrungsortMail_, "ausfuehrungsortMail"},
};

// Fills no text and creates no list, unlike the default constructor. initWithCoder relies on this:
// a text whose key is absent stays unset instead of becoming empty, and the two lists are set
// there.
Stundenbericht::Stundenbericht(OhneFelder) {}

Stundenbericht::Stundenbericht()
    : taetigkeiten_(std::make_shared<TaetigkeitListe>()),
      materialien_(std::make_shared<MaterialListe>()) {
    // An empty, non-null text, so the texts of a new report count as set and are encoded as
    // values; the date is left unset.
    const QString leer = QStringLiteral("");
    for (const Text& t : kTexte) (this->*t.feld).set(leer);
    for (auto& f : auswahleintraege_) f.set(leer);
    berichtNrAktuell_.set(leer);
    bezeichnung_.set(leer);
    applikation_.set(leer);
}

QString Stundenbericht::auswahleintrag(int n) const {
    if (n < 1 || n > anzahlAuswahleintraege) return QString();
    return auswahleintraege_[n - 1].get();
}

void Stundenbericht::setAuswahleintrag(int n, const QString& v) {
    if (n < 1 || n > anzahlAuswahleintraege) return;
    // The check above keeps the index within 0 to 15: field 16 is element 15.
    auswahleintraege_[n - 1].set(v);
}

QList<Auswahleintrag>& Stundenbericht::auswahleintraege(int k) {
    if (k < 1 || k > anzahlAuswahllisten) {
        // Emptied at each such call, so that entries appended through an earlier invalid number do
        // not show up again. References from several invalid calls all refer to this one list of
        // the report.
        ungueltigeListe_.clear();
        return ungueltigeListe_;
    }
    return auswahllisten_[k - 1];
}

const QList<Auswahleintrag>& Stundenbericht::auswahleintraege(int k) const {
    // A const report cannot clear its scratch list, so one list that stays empty is shared by all
    // reports.
    static const QList<Auswahleintrag> keine;
    if (k < 1 || k > anzahlAuswahllisten) return keine;
    return auswahllisten_[k - 1];
}

void Stundenbericht::encodeWithCoder(KeyedArchiveWriter& coder) const {
    for (const Text& t : kTexte)
        coder.encodeText(QLatin1String(t.schluessel), textWert((this->*t.feld).get()));
    // These two lists are nested archives stored as data, while the selection-entry lists below
    // are stored directly as arrays; the reader depends on this difference.
    coder.encodeData(QStringLiteral("taetigkeiten"), listenArchiv(taetigkeiten()));
    coder.encodeData(QStringLiteral("materialien"), listenArchiv(materialien()));
    coder.encodeText(QStringLiteral("berichtNrAktuell"), textWert(berichtNrAktuell()));
    coder.encodeInt32(QStringLiteral("berichtNrOrig"), berichtNrOrig());
    coder.encodeText(QStringLiteral("bezeichnung"), textWert(bezeichnung()));
    for (int n = 1; n <= anzahlAuswahleintraege; ++n)
        coder.encodeText(auswahleintragSchluessel(n), textWert(auswahleintrag(n)));
    eintragKodieren(coder, QStringLiteral("rechnungsadresseAdressbucheintrag"),
                    rechnungsadresseAdressbucheintrag());
    eintragKodieren(coder, QStringLiteral("ausfuehrungsortAdressbucheintrag"),
                    ausfuehrungsortAdressbucheintrag());
    const QDateTime d = datum();
    // An invalid date is passed on as no value, so that it is not encoded as if it were a point in
    // time.
    coder.encodeDate(QStringLiteral("datum"), d.isValid() ? std::optional(d) : std::nullopt);
    for (int k = 1; k <= anzahlAuswahllisten; ++k) {
        QCborArray liste;
        for (const Auswahleintrag& e : auswahleintraege(k)) {
            KeyedArchiveWriter w;
            e.encodeWithCoder(w);
            liste.append(w.map());
        }
        coder.encodeValue(auswahllisteSchluessel(k), liste);
    }
    // The flag travels as an integer: 1 or 0 when written, and on reading each value other than 0
    // counts as true.
    coder.encodeInt32(QStringLiteral("arbeitsauftrag"), arbeitsauftrag() ? 1 : 0);
    coder.encodeText(QStringLiteral("applikation"), textWert(applikation()));
}

std::shared_ptr<Stundenbericht> Stundenbericht::initWithCoder(
    const KeyedArchiveReader& coder, const Berichtseinstellungen& konfiguration) {
    // Nothing else of the configuration enters the decoded report.
    return initWithCoder(coder, konfiguration.materialerfassungBerechnungPositionspreis());
}

std::shared_ptr<Stundenbericht> Stundenbericht::initWithCoder(const KeyedArchiveReader& coder,
                                                              bool standardBerechnungGesamtpreis) {
    // make_shared cannot reach the private constructor, hence the plain new.
    auto b = std::shared_ptr<Stundenbericht>(new Stundenbericht(OhneFelder{}));
    // Sets a field just when the coder yields a text; otherwise the field stays unset.
    auto text = [&](Feld<QString>& feld, const QString& schluessel) {
        if (const auto v = coder.decodeText(schluessel)) feld.set(*v);
    };
    for (const Text& t : kTexte) text(b.get()->*t.feld, QLatin1String(t.schluessel));
    // Time entries and material lines that cannot be decoded make the whole report
    // unreadable: read as empty, the next save would lose them for good.
    const auto taetigkeitenDaten = listenArchivLesen(coder, QStringLiteral("taetigkeiten"));
    const auto materialienDaten = listenArchivLesen(coder, QStringLiteral("materialien"));
    if (!taetigkeitenDaten || !materialienDaten) return nullptr;
    auto taetigkeiten = std::make_shared<TaetigkeitListe>();
    for (const QCborMap& m : *taetigkeitenDaten)
        taetigkeiten->append(Taetigkeit::initWithCoder(KeyedArchiveReader(m)));
    b->setTaetigkeiten(std::move(taetigkeiten));
    auto materialien = std::make_shared<MaterialListe>();
    for (const QCborMap& m : *materialienDaten)
        materialien->append(
            Material::initWithCoder(KeyedArchiveReader(m), standardBerechnungGesamtpreis));
    b->setMaterialien(std::move(materialien));
    text(b->berichtNrAktuell_, QStringLiteral("berichtNrAktuell"));
    // A missing number reads as 0, so it cannot be told from a stored 0.
    b->setBerichtNrOrig(coder.decodeInt32(QStringLiteral("berichtNrOrig")).value_or(0));
    text(b->bezeichnung_, QStringLiteral("bezeichnung"));
    for (int n = 1; n <= anzahlAuswahleintraege; ++n)
        text(b->auswahleintraege_[n - 1], auswahleintragSchluessel(n));
    b->rechnungsadresseAdressbucheintrag_.set(
        eintragDekodieren(coder, QStringLiteral("rechnungsadresseAdressbucheintrag")));
    b->ausfuehrungsortAdressbucheintrag_.set(
        eintragDekodieren(coder, QStringLiteral("ausfuehrungsortAdressbucheintrag")));
    if (const auto d = coder.decodeDate(QStringLiteral("datum"))) b->setDatum(*d);
    // More lenient than for the time entries: a list that cannot be read stays empty and elements
    // that are not maps are skipped, while the rest of the report is still returned.
    for (int k = 1; k <= anzahlAuswahllisten; ++k)
        if (const auto liste = coder.decodeList(auswahllisteSchluessel(k)))
            for (const QCborValue& v : *liste)
                if (v.isMap())
                    b->auswahllisten_[k - 1].append(
                        Auswahleintrag::initWithCoder(KeyedArchiveReader(v.toMap())));
    b->setArbeitsauftrag(coder.decodeInt32(QStringLiteral("arbeitsauftrag")).value_or(0) != 0);
    text(b->applikation_, QStringLiteral("applikation"));
    return b;
}

std::shared_ptr<Stundenbericht> Stundenbericht::copyWithZone() const {
    // The default constructor is needed here, as it creates the two lists that are filled through
    // their pointers below.
    auto b = std::make_shared<Stundenbericht>();
    for (const Text& t : kTexte) (b.get()->*t.feld).set((this->*t.feld).get());
    b->rechnungsadresseAdressbucheintrag_.set(
        rechnungsadresseAdressbucheintrag() ? rechnungsadresseAdressbucheintrag()->copyWithZone()
                                            : nullptr);
    b->ausfuehrungsortAdressbucheintrag_.set(
        ausfuehrungsortAdressbucheintrag() ? ausfuehrungsortAdressbucheintrag()->copyWithZone()
                                           : nullptr);
    // An unset source list leaves the copy with the empty list from its constructor, so the copy
    // has a list even where the original has none.
    if (const auto liste = taetigkeiten()) *b->taetigkeiten() = Listenkopie::deepCopy(*liste);
    if (const auto liste = materialien()) *b->materialien() = Listenkopie::deepCopy(*liste);
    b->setBerichtNrAktuell(berichtNrAktuell());
    b->setBerichtNrOrig(berichtNrOrig());
    for (int n = 1; n <= anzahlAuswahleintraege; ++n) b->setAuswahleintrag(n, auswahleintrag(n));
    b->setBezeichnung(bezeichnung());
    b->setDatum(datum());
    for (int k = 1; k <= anzahlAuswahllisten; ++k)
        for (const Auswahleintrag& e : auswahleintraege(k))
            b->auswahllisten_[k - 1].append(e.copyWithZone());
    b->setArbeitsauftrag(arbeitsauftrag());
    return b;
}

QString Stundenbericht::getAdressat() const { return ersteZeile(rechnungsadresse()); }

QString Stundenbericht::getAdressatOrt() const { return ersteZeile(ausfuehrungsort()); }

void Stundenbericht::setupTaetigkeitenGruppiert(const Berichtseinstellungen& konfiguration) {
    gruppieren(konfiguration.zeiterfassungGruppierungName());
}

void Stundenbericht::gruppieren(qint32 gruppierungName) {
    auto liste = taetigkeiten();
    if (gruppierungName == 0 || !liste) {
        // The grouping then is the same list object, so entries added later appear in it at once.
        // With no list the grouping becomes unset, whatever the code.
        taetigkeitenGruppiert_.set(liste);
        return;
    }
    // Copies the pointers, not the entries: sorting leaves the report's own order alone and a
    // change to an entry shows in both lists, but entries added or removed later appear here only
    // after the next preparation.
    auto sortiert = std::make_shared<TaetigkeitListe>(*liste);
    // Literal comparison: UTF-16 code units, case-sensitive, no locale rules.
    std::stable_sort(
        sortiert->begin(), sortiert->end(),
        [](const std::shared_ptr<Taetigkeit>& a, const std::shared_ptr<Taetigkeit>& b) {
            // A null entry sorts like one with an empty name, ahead of the named ones. As code
            // units are compared, "Z" (0x5A) comes before "a" (0x61).
            const QString na = a ? a->name() : QString();
            const QString nb = b ? b->name() : QString();
            return QString::compare(na, nb, Qt::CaseSensitive) < 0;
        });
    taetigkeitenGruppiert_.set(std::move(sortiert));
}

QString Stundenbericht::platzhalterersetzungAuswahleintrag(
    int n, const Berichtseinstellungen& konfiguration) const {
    // A number outside 1 to 16 reads as empty too, so it goes on to the template lookup with that
    // number.
    if (QString wert = auswahleintrag(n); !wert.isEmpty()) return wert;
    const auto felder = konfiguration.zusatzfelder();
    // Without custom fields in the configuration the template is a null text, which still goes
    // through the replacement.
    const QString schablone = felder ? felder->auswahllisteSchablone(n) : QString();
    return konfiguration.platzhalterErsetzen(schablone, this);
}

double Stundenbericht::berechneGesamtpreisNetto(const Berichtseinstellungen& konfiguration) const {
    if (!konfiguration.materialerfassungBerechnungPositionspreis()) return 0;
    const Zahlentexte& zahlentexte = konfiguration.zahlentexte();
    double summe = 0;
    // Null lines and an unset list add nothing. Lines of 12.50 and 7.25 give 19.75; the sum itself
    // is not rounded here.
    if (const auto liste = materialien())
        for (const auto& m : *liste)
            if (m) summe += m->getGesamtpreisDouble(zahlentexte);
    return summe;
}
