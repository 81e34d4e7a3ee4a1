/*
 * Checks the address book entry: its defaults, the name and address texts it composes, search,
 * equality, copying and the way through the archive. vollerEintrag() supplies an entry with its
 * fields filled, which the tests then change one field at a time. The archive tests code it with
 * durchArchiv(), take keys out or put other values in, and decode it again with initWithCoder().
 * Much of what they fix is the difference between a null text, an empty text and a default value,
 * which a change to the decoder can easily lose.
 */
#include <gtest/gtest.h>

#include <QCborMap>
#include <cmath>
#include <limits>

#include "model/Adressbucheintrag.h"
#include "model/ArchivTestHilfe.h"

namespace {

// The values are picked to show a loss on the way: steuer is false because a new entry has true,
// and 0.1 has no exact binary form, so a float that passed through a double, or the other way
// round, can be told apart.
std::shared_ptr<Adressbucheintrag> vollerEintrag() {
    auto e = std::make_shared<Adressbucheintrag>();
    e->setNr(QStringLiteral("K-100"));
    e->setGruppe(QStringLiteral("Stammkunden"));
    e->setKuerzel(QStringLiteral("MUS"));
    e->setFirma(QStringLiteral("Muster GmbH"));
    e->setAnrede(QStringLiteral("Herr"));
    e->setVorname(QStringLiteral("Hans"));
    e->setNachname(QStringLiteral("Muster"));
    e->setStrasseHausnr(QStringLiteral("Hauptstr. 1"));
    e->setPlz(QStringLiteral("12345"));
    e->setOrt(QStringLiteral("Musterstadt"));
    e->setLand(QStringLiteral("Deutschland"));
    e->setTelefon(QStringLiteral("0123 4567"));
    e->setMobiltelefon(QStringLiteral("0170 1234"));
    e->setFax(QStringLiteral("0123 4568"));
    e->setMail(QStringLiteral("hans@muster.de"));
    e->setWww(QStringLiteral("www.muster.de"));
    e->setSteuernr(QStringLiteral("DE123"));
    e->setZahlungszielTageMitSkonto(14);
    e->setZahlungszielTageOhneSkonto(30);
    e->setZahlungszielSkonto(2.5f);
    e->setSteuer(false);
    e->setRabatt(0.1f);
    e->setFahrstrecke(QStringLiteral("35"));
    e->setFahrstreckeAb(QStringLiteral("40"));
    e->setAnfahrtpauschale(QStringLiteral("Zone 2"));
    e->setAbfahrtpauschale(QStringLiteral("Zone 3"));
    e->setArbeitszeitStundensatz(61.25);
    e->setFahrzeitStundensatz(0.1);
    e->setFahrstreckePauschale(0.42);
    e->setZusatz1(QStringLiteral("z1"));
    e->setZusatz2(QStringLiteral("z2"));
    e->setZusatz3(QStringLiteral("z3"));
    e->setZusatz4(QStringLiteral("z4"));
    e->setZusatz5(QStringLiteral("Tor 17"));
    return e;
}

}  // namespace

TEST(Adressbucheintrag, NeuerEintrag) {
    Adressbucheintrag e;
    // isEmpty() is true for a null string as well, so isNull() is checked separately: the texts of
    // a new entry are empty but set.
    EXPECT_FALSE(e.firma().isNull());
    EXPECT_TRUE(e.firma().isEmpty());
    EXPECT_TRUE(e.zusatz5().isEmpty());
    EXPECT_FALSE(e.zusatz5().isNull());
    EXPECT_EQ(e.zahlungszielTageMitSkonto(), 0);
    EXPECT_EQ(e.rabatt(), 0.0f);
    EXPECT_EQ(e.fahrstreckePauschale(), 0.0);
    EXPECT_TRUE(e.steuer());
    EXPECT_EQ(e.nameZusammenfassung(), QStringLiteral("Eintrag ohne Namen"));
    EXPECT_EQ(e.adresseZusammenfassung(), QString());
}

TEST(Adressbucheintrag, Anzeigename) {
    struct Fall {
        const char *anrede, *vorname, *nachname, *firma, *mail, *erwartet;
    };
    // The salutation appears only together with a last name: "Herr", "Hans" and no last name gives
    // "Hans". Without first and last name the company is taken, then the mail address, then the
    // fixed text, and the salutation alone does not count as a name.
    const Fall faelle[] = {
        {"Herr", "Hans", "Muster", "", "", "Herr Hans Muster"},
        {"Herr", "", "Muster", "", "", "Herr Muster"},
        {"", "Hans", "Muster", "", "", "Hans Muster"},
        {"Herr", "Hans", "", "", "", "Hans"},
        {"", "", "Muster", "", "", "Muster"},
        {"Herr", "", "", "Firma", "a@b.de", "Firma"},
        {"Herr", "", "", "", "a@b.de", "a@b.de"},
        {"Herr", "", "", "", "", "Eintrag ohne Namen"},
    };
    for (const Fall& f : faelle) {
        Adressbucheintrag e;
        e.setAnrede(QString::fromUtf8(f.anrede));
        e.setVorname(QString::fromUtf8(f.vorname));
        e.setNachname(QString::fromUtf8(f.nachname));
        e.setFirma(QString::fromUtf8(f.firma));
        e.setMail(QString::fromUtf8(f.mail));
        EXPECT_EQ(e.nameZusammenfassung(), QString::fromUtf8(f.erwartet)) << f.erwartet;
    }
}

TEST(Adressbucheintrag, Adressblock) {
    auto e = vollerEintrag();
    EXPECT_EQ(e->adresseZusammenfassung(),
              QStringLiteral("Muster GmbH\nHerr Hans Muster\nHauptstr. 1\n12345 Musterstadt\n"
                             "Deutschland\n"));
    // The second expected text fixes the layout with gaps. The name line keeps the salutation and
    // the blank after the first name, unlike nameZusammenfassung(), and with an empty town the
    // country follows the postcode on the same line.
    e->setNachname(QString());
    e->setOrt(QStringLiteral(""));
    EXPECT_EQ(e->adresseZusammenfassung(),
              QStringLiteral("Muster GmbH\nHerr Hans \nHauptstr. 1\n12345 Deutschland\n"));
}

TEST(Adressbucheintrag, Suchwort) {
    auto e = vollerEintrag();
    // The search ignores case and finds parts of a text. A null or empty search word finds
    // nothing, although an empty text is contained in every string.
    EXPECT_TRUE(e->suchwortVorhanden(QStringLiteral("muster")));
    EXPECT_TRUE(e->suchwortVorhanden(QStringLiteral("17")));
    EXPECT_TRUE(e->suchwortVorhanden(QStringLiteral("ZONE 3")));
    EXPECT_FALSE(e->suchwortVorhanden(QString()));
    EXPECT_FALSE(e->suchwortVorhanden(QStringLiteral("")));
    // Numeric fields are not searched: a rate of 7.5 is not found by "7", nor 14 days by "14".
    Adressbucheintrag zahl;
    zahl.setRabatt(7.5f);
    zahl.setZahlungszielTageMitSkonto(14);
    EXPECT_FALSE(zahl.suchwortVorhanden(QStringLiteral("7")));
    EXPECT_FALSE(zahl.suchwortVorhanden(QStringLiteral("14")));
}

TEST(Adressbucheintrag, KopieUndGleichheit) {
    auto e = vollerEintrag();
    auto k = e->copyWithZone();
    EXPECT_NE(k.get(), e.get());
    EXPECT_TRUE(k->isEqual(*e));
    k->setRabatt(2.0f);
    EXPECT_FALSE(k->isEqual(*e));
    // The two zeros differ in their sign bit but compare equal as numbers, so equality must not go
    // by the bytes of the float. Both entries are set, since the original still holds 0.1.
    k->setRabatt(-0.0f);
    e->setRabatt(0.0f);
    EXPECT_TRUE(k->isEqual(*e));
    k->setOrt(QStringLiteral("musterstadt"));
    EXPECT_FALSE(k->isEqual(*e));
    // The field just changed is put back before the next one is altered, so that each inequality
    // rests on a single field.
    k->setOrt(e->ort());
    k->setMobiltelefon(QStringLiteral("x"));
    EXPECT_FALSE(k->isEqual(*e));
    k->setMobiltelefon(e->mobiltelefon());
    k->setSteuer(true);
    EXPECT_FALSE(k->isEqual(*e));
}

TEST(Adressbucheintrag, ArchivHinUndZurueck) {
    auto e = vollerEintrag();
    const KeyedArchiveReader r = durchArchiv(*e);
    // Kinds as stored: integers, a boolean, 32-bit floats, doubles.
    EXPECT_TRUE(r.value(QStringLiteral("steuer")).isBool());
    EXPECT_TRUE(r.value(QStringLiteral("zahlungszielTageMitSkonto")).isInteger());
    // The rate is stored as a 32-bit float and comes back widened: 0.1f is about 0.1000000015 as a
    // double, not 0.1. The hourly rate below is a double from the start and returns as exactly
    // 0.1.
    EXPECT_EQ(r.decodeDouble(QStringLiteral("rabatt")), static_cast<double>(0.1f));
    EXPECT_EQ(r.decodeDouble(QStringLiteral("fahrzeitStundensatz")), 0.1);
    auto d = Adressbucheintrag::initWithCoder(r);
    EXPECT_TRUE(d->isEqual(*e));
    EXPECT_EQ(d->rabatt(), 0.1f);
    EXPECT_EQ(d->zahlungszielSkonto(), 2.5f);
    EXPECT_EQ(d->fahrzeitStundensatz(), 0.1);
    EXPECT_EQ(d->zusatz5(), QStringLiteral("Tor 17"));
    EXPECT_FALSE(d->steuer());
}

TEST(Adressbucheintrag, FehlendeSchluessel) {
    auto e = vollerEintrag();
    // vollerEintrag() has false here. With true coded, the false read below can only come from the
    // missing key, and it differs from the true of a new entry.
    e->setSteuer(true);
    // Missing keys do not all read alike: zusatz1 and mobiltelefon become empty texts, while firma
    // and nr stay null. The decoder has to keep the two groups apart.
    const auto d = Adressbucheintrag::initWithCoder(ohneSchluessel(
        durchArchiv(*e), {"zusatz1", "steuer", "firma", "mobiltelefon", "rabatt", "nr"}));
    EXPECT_TRUE(d->zusatz1().isEmpty());
    EXPECT_FALSE(d->zusatz1().isNull());
    EXPECT_FALSE(d->mobiltelefon().isNull());
    EXPECT_FALSE(d->steuer());
    EXPECT_TRUE(d->firma().isNull());
    EXPECT_TRUE(d->nr().isNull());
    EXPECT_EQ(d->rabatt(), 0.0f);
    // The unset company stays unset through a copy and a second round trip.
    EXPECT_TRUE(d->copyWithZone()->firma().isNull());
    // A null company is coded as a null value under its key, not as an empty text, and so is still
    // null after the second decoding.
    const KeyedArchiveReader r = durchArchiv(*d);
    EXPECT_TRUE(r.isNull(QStringLiteral("firma")));
    EXPECT_TRUE(Adressbucheintrag::initWithCoder(r)->firma().isNull());
    // Unset and empty texts print alike and so compare alike.
    Adressbucheintrag leer;
    leer.setFirma(QString());
    EXPECT_TRUE(leer.isEqual(Adressbucheintrag()));
    EXPECT_EQ(leer.nameZusammenfassung(), QStringLiteral("Eintrag ohne Namen"));
}

// A value of another kind is not converted: the integer 3 does not become the text "3", nor the
// text "1" a true flag, nor the text "2" a rate. Each field ends up as if its key were missing.
TEST(Adressbucheintrag, FalscheArtenLesenSichAlsFehlend) {
    KeyedArchiveWriter w;
    w.encodeInt32(QStringLiteral("firma"), 3);
    w.encodeText(QStringLiteral("steuer"), QStringLiteral("1"));
    w.encodeText(QStringLiteral("rabatt"), QStringLiteral("2"));
    const auto d = Adressbucheintrag::initWithCoder(KeyedArchiveReader(w.map()));
    EXPECT_TRUE(d->firma().isNull());
    EXPECT_FALSE(d->steuer());
    EXPECT_EQ(d->rabatt(), 0.0f);
}

// A damaged or foreign archive may hold NaN or infinity in a rate; the entry must not carry
// it into the report's totals.
TEST(Adressbucheintrag, UnendlicheOderUngueltigeBetraegeWerdenNull) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double wert : {nan, inf, -inf, 1e300}) {
        // The entry goes through the archive first and its map is then overwritten, so the rest of
        // the record is well formed and only the amounts are odd.
        QCborMap m = durchArchiv(*vollerEintrag()).map();
        for (const char* schluessel : {"rabatt", "zahlungszielSkonto", "arbeitszeitStundensatz",
                                       "fahrzeitStundensatz", "fahrstreckePauschale"})
            m.insert(QString::fromLatin1(schluessel), wert);
        const auto e = Adressbucheintrag::initWithCoder(KeyedArchiveReader(m));
        // 1e300 is finite as a double but far beyond the float range of about 3.4e38. The two
        // float fields must therefore become 0 instead of infinity, while the three double fields
        // keep the value.
        const bool doubleEndlich = std::isfinite(wert);
        SCOPED_TRACE(wert);
        EXPECT_EQ(e->rabatt(), 0.0f);
        EXPECT_EQ(e->zahlungszielSkonto(), 0.0f);
        EXPECT_EQ(e->arbeitszeitStundensatz(), doubleEndlich ? wert : 0.0);
        EXPECT_EQ(e->fahrzeitStundensatz(), doubleEndlich ? wert : 0.0);
        EXPECT_EQ(e->fahrstreckePauschale(), doubleEndlich ? wert : 0.0);
    }
}
