/*
 * Checks a work report as a container and as a source of derived values: defaults, copying, the
 * archive form with its failure cases, grouping of time entries, template texts and the net sum.
 * The copy and archive tests start from one well-filled report and compare the result with it
 * field by field. Derived values take a configuration as argument, either a local one or the
 * active one held by the process-wide Datenmodell. Tests that set an active application put it
 * back to null before they end, because the tests after them read the same object.
 */
#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <cmath>

#include "model/ArchivTestHilfe.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "store/AktiveKonfiguration.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

std::shared_ptr<Taetigkeit> taetigkeit(const QString& name) {
    auto t = std::make_shared<Taetigkeit>();
    t->setName(name);
    return t;
}

Auswahleintrag auswahl(const QString& text, bool vordefiniert, bool ausgewaehlt) {
    Auswahleintrag e;
    e.setBezeichnung(text);
    e.setVordefiniert(vordefiniert);
    e.setAusgewaehlt(ausgewaehlt);
    return e;
}

// Fills the report widely enough that a value lost in a copy or in the archive shows up. The
// address book entry of the work site and the second selection list stay unset on purpose: the
// tests use them to check that absent values stay absent.
std::shared_ptr<Stundenbericht> vollerBericht() {
    auto b = std::make_shared<Stundenbericht>();
    b->setRechnungsadresse(QStringLiteral("Muster GmbH\nHauptstr. 1"));
    b->setAusfuehrungsort(QStringLiteral("Baustelle\nWeg 2"));
    b->setArbeiten(QStringLiteral("Heizung gewartet"));
    b->setMaterial(QStringLiteral("Kleinteile"));
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setFirma(QStringLiteral("Muster GmbH"));
    eintrag->setRabatt(2.5f);
    b->setRechnungsadresseAdressbucheintrag(eintrag);
    b->setRechnungsadresseMail(QStringLiteral("info@muster.de"));
    b->setAusfuehrungsortMail(QStringLiteral("bau@muster.de"));
    auto t = taetigkeit(QStringLiteral("Weber"));
    t->setArbeitszeit(3600);
    b->taetigkeiten()->append(t);
    b->taetigkeiten()->append(taetigkeit(QStringLiteral("Albers")));
    // The flag is true here, while ArchivHinUndZurueck decodes with a fallback of false, so the
    // two sources can be told apart.
    auto m = std::make_shared<Material>(true);
    m->setBezeichnung(QStringLiteral("Rohr"));
    m->setMenge(0.1);
    m->teilmengen()->append(std::make_shared<Teilmenge>());
    b->materialien()->append(m);
    b->setBerichtNrAktuell(QStringLiteral("R-7"));
    b->setBerichtNrOrig(7);
    for (int n = 1; n <= 16; ++n) b->setAuswahleintrag(n, QStringLiteral("Wert %1").arg(n));
    b->setBezeichnung(QStringLiteral("Wartung"));
    b->setDatum(QDateTime(QDate(2026, 12, 14), QTime(9, 15)));
    b->auswahleintraege1().append(auswahl(QStringLiteral("Reinigung"), true, true));
    b->auswahleintraege3().append(auswahl(QStringLiteral("Extra"), false, false));
    b->setArbeitsauftrag(true);
    b->setApplikation(QStringLiteral("Velmora"));
    return b;
}

// The configuration lives only for this call. The grouping is worked out here and kept in the
// report, so getTaetigkeitenGruppiert() can be asked after the configuration is gone.
void gruppieren(Stundenbericht& b, qint32 code) {
    DatenmodellApplikation m(nullptr);
    m.setZeiterfassungGruppierungName(code);
    b.setupTaetigkeitenGruppiert(m);
}

}  // namespace

// A new report holds empty texts, not null ones. The difference matters because a null text is
// what decoding gives for a missing key, as FehlendeSchluessel shows. Dates start invalid, address
// book entries as null pointers, and the lists exist but are empty.
TEST(Stundenbericht, NeuerBericht) {
    Stundenbericht b;
    for (const QString& s : {b.rechnungsadresse(), b.ausfuehrungsort(), b.arbeiten(), b.material(),
                             b.rechnungsadresseMail(), b.ausfuehrungsortMail(),
                             b.berichtNrAktuell(), b.bezeichnung(), b.applikation()}) {
        EXPECT_TRUE(s.isEmpty());
        EXPECT_FALSE(s.isNull());
    }
    for (int n = 1; n <= 16; ++n) {
        EXPECT_TRUE(b.auswahleintrag(n).isEmpty());
        EXPECT_FALSE(b.auswahleintrag(n).isNull());
    }
    EXPECT_TRUE(b.taetigkeiten()->isEmpty());
    EXPECT_TRUE(b.materialien()->isEmpty());
    EXPECT_TRUE(b.auswahleintraege1().isEmpty());
    EXPECT_TRUE(b.auswahleintraege2().isEmpty());
    EXPECT_TRUE(b.auswahleintraege3().isEmpty());
    EXPECT_FALSE(b.datum().isValid());
    EXPECT_FALSE(b.rechnungsadresseAdressbucheintrag());
    EXPECT_FALSE(b.ausfuehrungsortAdressbucheintrag());
    EXPECT_EQ(b.berichtNrOrig(), 0);
    EXPECT_FALSE(b.arbeitsauftrag());
    EXPECT_FALSE(b.getTaetigkeitenGruppiert());
    // Numbers outside the range harm nothing.
    b.setAuswahleintrag(17, QStringLiteral("x"));
    EXPECT_TRUE(b.auswahleintrag(17).isEmpty());
    // An entry appended to the list for number 4 is gone at the next call, so writing through an
    // unknown number leaves no trace in later reads.
    b.auswahleintraege(4).append(Auswahleintrag());
    EXPECT_TRUE(b.auswahleintraege(4).isEmpty());
}

// The addressee is the address text up to its first line end. Invoice address and work site follow
// the same rule, so each case runs through both.
TEST(Stundenbericht, ErsteZeile) {
    struct Fall {
        QString adresse, erwartet;
    };
    // CR LF counts as one line end and leaves no "\r" behind; the Unicode line separator U+2028
    // and the next-line character U+0085 end a line too, a tab does not. A text that starts with a
    // line break has an empty first line, and the second line does not move up.
    const Fall faelle[] = {
        {QStringLiteral("Muster GmbH\nHauptstr. 1"), QStringLiteral("Muster GmbH")},
        {QStringLiteral("\nHauptstr. 1"), QStringLiteral("")},
        {QStringLiteral("Muster GmbH"), QStringLiteral("Muster GmbH")},
        {QStringLiteral("Muster GmbH\r\nHauptstr. 1"), QStringLiteral("Muster GmbH")},
        {QStringLiteral("A\u2028B"), QStringLiteral("A")},
        {QStringLiteral("A\u0085B"), QStringLiteral("A")},
        {QStringLiteral("A\tB"), QStringLiteral("A\tB")},
    };
    for (const Fall& f : faelle) {
        Stundenbericht b;
        b.setRechnungsadresse(f.adresse);
        b.setAusfuehrungsort(f.adresse);
        EXPECT_EQ(b.getAdressat(), f.erwartet);
        EXPECT_EQ(b.getAdressatOrt(), f.erwartet);
    }
    Stundenbericht b;
    b.setRechnungsadresse(QString());
    // Asked with isNull() because QString compares null and empty as equal, so a comparison with
    // "" could not tell them apart.
    EXPECT_TRUE(b.getAdressat().isNull());
}

// The setter stores a copy: renaming the caller's entry from "Alt" to "Neu" afterwards leaves the
// report at "Alt". Passing null removes the stored entry.
TEST(Stundenbericht, AdressbucheintragWirdKopiert) {
    Stundenbericht b;
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setFirma(QStringLiteral("Alt"));
    b.setRechnungsadresseAdressbucheintrag(eintrag);
    eintrag->setFirma(QStringLiteral("Neu"));
    EXPECT_EQ(b.rechnungsadresseAdressbucheintrag()->firma(), QStringLiteral("Alt"));
    b.setRechnungsadresseAdressbucheintrag(nullptr);
    EXPECT_FALSE(b.rechnungsadresseAdressbucheintrag());
}

// Copies a full report, changes the copy at several depths and then looks at the original. Two
// things are not carried over: the application name, "Velmora" in the source, and the grouping.
TEST(Stundenbericht, TiefeKopie) {
    auto b = vollerBericht();
    // Without a grouping in the source, its absence in the copy would prove nothing.
    gruppieren(*b, 0);
    const auto k = b->copyWithZone();
    EXPECT_EQ(k->applikation(), QStringLiteral(""));
    EXPECT_FALSE(k->getTaetigkeitenGruppiert());
    EXPECT_EQ(k->getAdressat(), QStringLiteral("Muster GmbH"));
    EXPECT_EQ(k->rechnungsadresseMail(), b->rechnungsadresseMail());
    EXPECT_EQ(k->berichtNrAktuell(), QStringLiteral("R-7"));
    EXPECT_EQ(k->berichtNrOrig(), 7);
    EXPECT_EQ(k->auswahleintrag16(), QStringLiteral("Wert 16"));
    EXPECT_EQ(k->datum(), b->datum());
    EXPECT_TRUE(k->arbeitsauftrag());
    ASSERT_TRUE(k->rechnungsadresseAdressbucheintrag());
    // Compares the pointers, so it demands a separate object; the check after it demands equal
    // content.
    EXPECT_NE(k->rechnungsadresseAdressbucheintrag(), b->rechnungsadresseAdressbucheintrag());
    EXPECT_TRUE(
        k->rechnungsadresseAdressbucheintrag()->isEqual(*b->rechnungsadresseAdressbucheintrag()));
    EXPECT_FALSE(k->ausfuehrungsortAdressbucheintrag());

    ASSERT_EQ(k->taetigkeiten()->size(), 2);
    EXPECT_NE(k->taetigkeiten(), b->taetigkeiten());
    // From here on only the copy changes: a list loses an entry, and elements are altered in
    // place, down to the partial quantity inside a material line. A shallow copy would pass at
    // least one of these changes on to the original.
    k->taetigkeiten()->at(0)->setName(QStringLiteral("Kopie"));
    k->taetigkeiten()->removeLast();
    ASSERT_EQ(k->materialien()->size(), 1);
    k->materialien()->at(0)->setBezeichnung(QStringLiteral("Kopie"));
    k->materialien()->at(0)->teilmengen()->at(0)->setLaengeX(3);
    ASSERT_EQ(k->auswahleintraege1().size(), 1);
    EXPECT_TRUE(k->auswahleintraege1().at(0).isEqual(b->auswahleintraege1().at(0)));
    k->auswahleintraege1()[0].setAusgewaehlt(false);
    k->rechnungsadresseAdressbucheintrag()->setFirma(QStringLiteral("Kopie"));

    EXPECT_EQ(b->taetigkeiten()->size(), 2);
    EXPECT_EQ(b->taetigkeiten()->at(0)->name(), QStringLiteral("Weber"));
    EXPECT_EQ(b->materialien()->at(0)->bezeichnung(), QStringLiteral("Rohr"));
    // A new partial quantity has NaN as its length, and NaN is unequal even to itself, so isnan()
    // is the way to see that the 3 set in the copy did not arrive here.
    EXPECT_TRUE(std::isnan(b->materialien()->at(0)->teilmengen()->at(0)->laengeX()));
    EXPECT_TRUE(b->auswahleintraege1().at(0).ausgewaehlt());
    EXPECT_EQ(b->rechnungsadresseAdressbucheintrag()->firma(), QStringLiteral("Muster GmbH"));
}

// Looks at the coded form first and at the decoded report second. Both matter: a coder and decoder
// that changed together would still agree with each other, but could no longer read archives in
// the form checked here.
TEST(Stundenbericht, ArchivHinUndZurueck) {
    auto b = vollerBericht();
    // Grouped beforehand, so that the missing key below shows that the grouping is left out of the
    // archive even when there is one. After decoding, setupTaetigkeitenGruppiert() has to be
    // called again.
    gruppieren(*b, 1);
    const KeyedArchiveReader r = durchArchiv(*b);
    // Time entries and material lines are archives of their own, nested as byte strings, whereas
    // the selection entries form a plain array and the address book entry a map. The boolean is
    // coded as an integer.
    EXPECT_TRUE(r.value(QStringLiteral("taetigkeiten")).isByteArray());
    EXPECT_TRUE(r.value(QStringLiteral("materialien")).isByteArray());
    EXPECT_TRUE(r.value(QStringLiteral("arbeitsauftrag")).isInteger());
    EXPECT_TRUE(r.value(QStringLiteral("auswahleintraege1")).isArray());
    EXPECT_TRUE(r.value(QStringLiteral("rechnungsadresseAdressbucheintrag")).isMap());
    // An unset address book entry keeps its key with a null value, unlike the grouping, whose key
    // is not written.
    EXPECT_TRUE(r.isNull(QStringLiteral("ausfuehrungsortAdressbucheintrag")));
    EXPECT_FALSE(r.containsKey(QStringLiteral("taetigkeitenGruppiert")));

    const auto d = Stundenbericht::initWithCoder(r, false);
    EXPECT_EQ(d->rechnungsadresse(), b->rechnungsadresse());
    EXPECT_EQ(d->ausfuehrungsort(), b->ausfuehrungsort());
    EXPECT_EQ(d->arbeiten(), b->arbeiten());
    EXPECT_EQ(d->material(), b->material());
    EXPECT_EQ(d->rechnungsadresseMail(), b->rechnungsadresseMail());
    EXPECT_EQ(d->ausfuehrungsortMail(), b->ausfuehrungsortMail());
    EXPECT_EQ(d->berichtNrAktuell(), b->berichtNrAktuell());
    EXPECT_EQ(d->berichtNrOrig(), 7);
    EXPECT_EQ(d->bezeichnung(), b->bezeichnung());
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(d->auswahleintrag(n), b->auswahleintrag(n));
    EXPECT_EQ(d->datum(), b->datum());
    EXPECT_TRUE(d->arbeitsauftrag());
    EXPECT_EQ(d->applikation(), QStringLiteral("Velmora"));
    EXPECT_FALSE(d->getTaetigkeitenGruppiert());
    ASSERT_TRUE(d->rechnungsadresseAdressbucheintrag());
    EXPECT_TRUE(
        d->rechnungsadresseAdressbucheintrag()->isEqual(*b->rechnungsadresseAdressbucheintrag()));
    EXPECT_FALSE(d->ausfuehrungsortAdressbucheintrag());
    ASSERT_EQ(d->taetigkeiten()->size(), 2);
    EXPECT_EQ(d->taetigkeiten()->at(0)->name(), QStringLiteral("Weber"));
    EXPECT_EQ(d->taetigkeiten()->at(0)->arbeitszeit(), 3600.0);
    ASSERT_EQ(d->materialien()->size(), 1);
    // The quantity passes through a float in the archive, so 0.1 comes back as about 0.1000000015
    // and not as the double 0.1. Comparing with 0.1 itself would fail.
    EXPECT_EQ(d->materialien()->at(0)->menge(), static_cast<double>(0.1f));
    EXPECT_TRUE(d->materialien()->at(0)->berechnungGesamtpreis());  // coded, not the fallback
    EXPECT_EQ(d->materialien()->at(0)->teilmengen()->size(), 1);
    ASSERT_EQ(d->auswahleintraege1().size(), 1);
    EXPECT_TRUE(d->auswahleintraege1().at(0).isEqual(b->auswahleintraege1().at(0)));
    EXPECT_TRUE(d->auswahleintraege2().isEmpty());
    EXPECT_EQ(d->auswahleintraege3().size(), 1);
}

// Keys may be absent without making the report unreadable. A missing text becomes null, a number
// 0, a flag false and a date invalid, while a missing list becomes an empty list and not a null
// pointer, so callers can go through it unchecked.
TEST(Stundenbericht, FehlendeSchluessel) {
    auto b = vollerBericht();
    const auto d = Stundenbericht::initWithCoder(
        ohneSchluessel(durchArchiv(*b), {"arbeiten", "auswahleintrag3", "taetigkeiten",
                                         "materialien", "arbeitsauftrag", "datum", "berichtNrOrig",
                                         "applikation", "auswahleintraege1"}),
        true);
    EXPECT_TRUE(d->arbeiten().isNull());
    EXPECT_TRUE(d->auswahleintrag3().isNull());
    EXPECT_TRUE(d->applikation().isNull());
    // The neighbour of a removed key still has its own value: a gap does not shift the numbered
    // texts.
    EXPECT_EQ(d->auswahleintrag4(), QStringLiteral("Wert 4"));
    ASSERT_TRUE(d->taetigkeiten());
    EXPECT_TRUE(d->taetigkeiten()->isEmpty());
    ASSERT_TRUE(d->materialien());
    EXPECT_TRUE(d->materialien()->isEmpty());
    EXPECT_FALSE(d->arbeitsauftrag());
    EXPECT_FALSE(d->datum().isValid());
    EXPECT_EQ(d->berichtNrOrig(), 0);
    EXPECT_TRUE(d->auswahleintraege1().isEmpty());

    // A key without a value holds no entries either.
    KeyedArchiveWriter w;
    w.encodeNull(QStringLiteral("taetigkeiten"));
    w.encodeNull(QStringLiteral("materialien"));
    const auto ohneWert = Stundenbericht::initWithCoder(KeyedArchiveReader(w.map()), true);
    ASSERT_TRUE(ohneWert);
    EXPECT_TRUE(ohneWert->taetigkeiten()->isEmpty());
    EXPECT_TRUE(ohneWert->materialien()->isEmpty());
}

// Material lines coded without their flag take the given configuration's setting.
TEST(Stundenbericht, MaterialOhneFlagNachDerKonfiguration) {
    KeyedArchiveWriter w;
    // One material line coded as an empty map, so that its flag is absent while the line itself is
    // valid.
    w.encodeData(QStringLiteral("materialien"), KeyedArchive::archivedData(QCborArray{QCborMap{}}));
    DatenmodellApplikation m(nullptr);
    // The archive is the same in both rounds; only the configuration differs, so the result can
    // come from nowhere else.
    for (const bool positionspreis : {false, true}) {
        m.setMaterialerfassungBerechnungPositionspreis(positionspreis);
        const auto b = Stundenbericht::initWithCoder(KeyedArchiveReader(w.map()), m);
        ASSERT_TRUE(b);
        ASSERT_EQ(b->materialien()->size(), 1);
        EXPECT_EQ(b->materialien()->at(0)->berechnungGesamtpreis(), positionspreis);
    }
}

// Time entries or material lines whose nested archive cannot be decoded make the report
// unreadable: read as "no entries", the next save would lose them for good.
TEST(Stundenbericht, UnlesbareEintraegeMachenDenBerichtUnlesbar) {
    const KeyedArchiveReader gut = durchArchiv(*vollerBericht());
    // Takes its argument by value and so garbles a copy; the length stays the same while each byte
    // changes. The other cases still work on the intact data.
    const auto verdorben = [](QByteArray d) {
        for (char& c : d) c = static_cast<char>(c ^ 0x5A);
        return d;
    };
    const auto listeMit = [](const QCborValue& element) {
        return KeyedArchive::archivedData(QCborArray{element});
    };
    // Each case swaps a single value in an otherwise good archive, which ties the failure to that
    // one key.
    for (const char* schluessel : {"taetigkeiten", "materialien"}) {
        const QByteArray daten = gut.decodeData(QLatin1String(schluessel)).value();
        // The cases fail at different levels: bytes that do not decode, a value that is no byte
        // string, a nested archive with a map where the list belongs, and a proper list whose
        // element, 5, is no entry. An empty byte string also counts as damaged, unlike the null
        // value in FehlendeSchluessel, which stands for no entries.
        const struct {
            const char* fall;
            QCborValue wert;
        } faelle[] = {
            {"abgeschnitten", QCborValue(daten.left(daten.size() / 2))},
            {"geleert", QCborValue(QByteArray())},
            {"genullt", QCborValue(QByteArray(daten.size(), '\0'))},
            {"verdorben", QCborValue(verdorben(daten))},
            {"falsche Art", QCborValue(QStringLiteral("Text"))},
            {"Wurzel keine Liste", QCborValue(KeyedArchive::archivedData(QCborMap{}))},
            {"Element kein Eintrag", QCborValue(listeMit(QCborValue(5)))},
        };
        for (const auto& f : faelle) {
            QCborMap m = gut.map();
            m.insert(QLatin1String(schluessel), f.wert);
            // Failure is reported as a null pointer for the whole report, not as a report with a
            // shorter list.
            EXPECT_FALSE(Stundenbericht::initWithCoder(KeyedArchiveReader(m), true))
                << schluessel << ": " << f.fall;
        }
    }
    // The counter-check: the unchanged archive decodes, so the failures above come from the
    // swapped values.
    EXPECT_TRUE(Stundenbericht::initWithCoder(gut, true));
}

// Code 0 means no grouping, and the getter then hands out the list of entries itself. Codes 1 and
// 2 build a second list ordered by name that shares its entries with the first.
TEST(Stundenbericht, GruppierungNachName) {
    Stundenbericht b;
    for (const char* name : {"Weber", "Albers", "weber", "Albers"})
        b.taetigkeiten()->append(taetigkeit(QString::fromLatin1(name)));
    const auto ersterAlbers = b.taetigkeiten()->at(1);
    const auto zweiterAlbers = b.taetigkeiten()->at(3);

    gruppieren(b, 0);
    EXPECT_EQ(b.getTaetigkeitenGruppiert(), b.taetigkeiten());
    // As both pointers lead to the same list, the fifth entry is visible at once without another
    // setup call.
    b.taetigkeiten()->append(taetigkeit(QStringLiteral("Zander")));
    EXPECT_EQ(b.getTaetigkeitenGruppiert()->size(), 5);
    b.taetigkeiten()->removeLast();

    for (qint32 code : {1, 2}) {
        gruppieren(b, code);
        const auto g = b.getTaetigkeitenGruppiert();
        ASSERT_EQ(g->size(), 4);
        // Entries with the same name keep the order in which they were entered: index 1 comes
        // before index 3. Pointers are compared because the two names cannot tell them apart.
        EXPECT_EQ(g->at(0), ersterAlbers);
        EXPECT_EQ(g->at(1), zweiterAlbers);
        EXPECT_EQ(g->at(2)->name(), QStringLiteral("Weber"));
        EXPECT_EQ(g->at(3)->name(), QStringLiteral("weber"));
        b.taetigkeiten()->append(taetigkeit(QStringLiteral("Aal")));
        // The grouped list is a snapshot from the last setup call, so it stays at 4 entries
        // although "Aal" was added. Whoever changes the entries must group again to see the
        // change.
        EXPECT_EQ(b.getTaetigkeitenGruppiert()->size(), 4);
        b.taetigkeiten()->removeLast();
    }
}

// An empty field shows the configuration's template, with %N replaced by the report number and %R
// by the first line of the invoice address. The result is worked out at each call, so the change
// of number from 7 to 8 shows up immediately.
TEST(Stundenbericht, ZusatzfeldtextMitSchablone) {
    DatenmodellApplikation m(nullptr);
    m.zusatzfelder()->setAuswahllisteSchablone(3, QStringLiteral("Nr. %N für %R"));
    Stundenbericht b;
    b.setRechnungsadresse(QStringLiteral("Muster GmbH\nWeg 1"));
    b.setBerichtNrAktuell(QStringLiteral("7"));
    EXPECT_EQ(b.platzhalterersetzungAuswahleintrag3(m), QStringLiteral("Nr. 7 für Muster GmbH"));
    b.setBerichtNrAktuell(QStringLiteral("8"));
    EXPECT_EQ(b.platzhalterersetzungAuswahleintrag3(m), QStringLiteral("Nr. 8 für Muster GmbH"));
    EXPECT_EQ(b.auswahleintrag3(), QStringLiteral(""));  // nothing stored
    // A null text, as left by a missing archive key, falls back to the template just as an empty
    // one does.
    b.setAuswahleintrag3(QString());
    EXPECT_EQ(b.platzhalterersetzungAuswahleintrag(3, m), QStringLiteral("Nr. 8 für Muster GmbH"));
    b.setAuswahleintrag3(QStringLiteral("eigener %N"));
    // A text of the report's own takes precedence over the template and is returned as it stands,
    // with its %N unreplaced.
    EXPECT_EQ(b.platzhalterersetzungAuswahleintrag3(m), QStringLiteral("eigener %N"));
    EXPECT_EQ(b.platzhalterersetzungAuswahleintrag4(m), QStringLiteral(""));

    // The active configuration's template, when none is named.
    auto a = Applikationskonfiguration::init();
    a->datenmodell()->zusatzfelder()->setAuswahllisteSchablone(4, QStringLiteral("%N!"));
    Datenmodell::datenmodell().setAktiveApplikation(a);
    EXPECT_EQ(b.platzhalterersetzungAuswahleintrag4(*AktiveKonfiguration::modell()),
              QStringLiteral("8!"));
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    EXPECT_EQ(b.platzhalterersetzungAuswahleintrag4(*AktiveKonfiguration::modell()),
              QStringLiteral(""));
}

// Line totals are texts in German notation: "1.234,50" and "10,25" add up to 1244.75, and texts
// without a number add 0. Both amounts are exact in binary, which allows the comparison without a
// tolerance.
TEST(Stundenbericht, Nettosumme) {
    DatenmodellApplikation m(nullptr);
    Stundenbericht b;
    for (const char* preis : {"1.234,50", "10,25", "kein Preis", ""}) {
        auto zeile = std::make_shared<Material>(true);
        zeile->setGesamtpreis(QString::fromUtf8(preis));
        b.materialien()->append(zeile);
    }
    // As long as the setting for line prices is off, the sum is 0 whatever the lines contain.
    EXPECT_EQ(b.berechneGesamtpreisNetto(m), 0.0);
    m.setMaterialerfassungBerechnungPositionspreis(true);
    EXPECT_EQ(b.berechneGesamtpreisNetto(m), 1244.75);
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    EXPECT_EQ(b.berechneGesamtpreisNetto(*AktiveKonfiguration::modell()), 0.0);
}

// A line total that is no number counts 0 instead of turning every sum into "NaN".
TEST(Stundenbericht, NettosummeOhneZeilenOhneEndlichenWert) {
    DatenmodellApplikation m(nullptr);
    // Needed for the test to mean something: with the setting off the sum would be 0 for reasons
    // that have nothing to do with the texts.
    m.setMaterialerfassungBerechnungPositionspreis(true);
    Stundenbericht b;
    // Spellings of NaN and infinity stand beside numbers beyond the double range, such as "1e400".
    // A single one let through would swallow the 10.25, and inf together with -inf would give NaN.
    for (const char* preis : {"10,25", "NaN", "nan", "∞", "inf", "-inf", "1e400", "-1E400"}) {
        auto zeile = std::make_shared<Material>(true);
        zeile->setGesamtpreis(QString::fromUtf8(preis));
        b.materialien()->append(zeile);
    }
    EXPECT_EQ(b.berechneGesamtpreisNetto(m), 10.25);
}

// Entered as B, A, the entries come out as A, B under code 2 of the active application. Once that
// is gone, a new setup call falls back to the defaults and yields the ungrouped list again.
TEST(Stundenbericht, GruppierungDerAktivenKonfiguration) {
    Stundenbericht b;
    b.taetigkeiten()->append(taetigkeit(QStringLiteral("B")));
    b.taetigkeiten()->append(taetigkeit(QStringLiteral("A")));
    auto a = Applikationskonfiguration::init();
    a->datenmodell()->setZeiterfassungGruppierungName(2);
    Datenmodell::datenmodell().setAktiveApplikation(a);
    b.setupTaetigkeitenGruppiert(*AktiveKonfiguration::modell());
    EXPECT_EQ(b.getTaetigkeitenGruppiert()->at(0)->name(), QStringLiteral("A"));
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    b.setupTaetigkeitenGruppiert(*AktiveKonfiguration::modell());
    EXPECT_EQ(b.getTaetigkeitenGruppiert(), b.taetigkeiten());
}
