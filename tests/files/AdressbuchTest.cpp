/*
 * Checks an address book across its two file forms, an xCard document and a table, along with
 * grouping, searching, copying and import from vCards. Most tests build a book in memory, save it
 * to a temporary directory and load it into another book, comparing either the bytes or the
 * entries. Loading returns the number of entries added or -1, appends to what is there, and must
 * leave the book unchanged on failure. Two tests go through a whole configuration and its store to
 * show that a table is converted at the next save and that a damaged book is not overwritten.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "KonfigurationTestHilfe.h"
#include "files/Adressbuch.h"
#include "model/CSVTabelle.h"
#include "support/Testdaten.h"

namespace {

const QString Daten = testdaten(QStringLiteral("/addressbook/"));

// A file that cannot be opened reads as empty, just like an empty one. Callers therefore assert
// that saving worked before they compare contents.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // The order matters: writing is tried only once the file is open. A short write counts as
    // failure because the number of bytes is compared.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// The stored files voll.xml and voll.csv hold exactly this entry, so a change here needs the same
// change in both. The ampersand in the company and the less-than sign in an extra field make the
// xCard form escape its text.
std::shared_ptr<Adressbucheintrag> vollerEintrag() {
    auto e = std::make_shared<Adressbucheintrag>();
    e->setNr(QStringLiteral("K-100"));
    e->setGruppe(QStringLiteral("Kunden"));
    e->setKuerzel(QStringLiteral("MUST"));
    e->setFirma(QStringLiteral("Muster & Söhne GmbH"));
    e->setAnrede(QStringLiteral("Herr"));
    e->setVorname(QStringLiteral("Max"));
    e->setNachname(QStringLiteral("Muster"));
    e->setStrasseHausnr(QStringLiteral("Hauptstr. 5"));
    e->setPlz(QStringLiteral("12345"));
    e->setOrt(QStringLiteral("Berlin"));
    e->setLand(QStringLiteral("Deutschland"));
    e->setTelefon(QStringLiteral("+49 30 123456"));
    e->setMobiltelefon(QStringLiteral("0170 1234567"));
    e->setFax(QStringLiteral("+49 30 123457"));
    e->setMail(QStringLiteral("info@muster.de"));
    e->setWww(QStringLiteral("www.muster.de"));
    e->setSteuernr(QStringLiteral("12/345/67890"));
    e->setZahlungszielTageMitSkonto(10);
    e->setZahlungszielTageOhneSkonto(30);
    e->setZahlungszielSkonto(2.5f);
    e->setSteuer(true);
    e->setRabatt(3.0f);
    e->setFahrstrecke(QStringLiteral("12"));
    e->setFahrstreckeAb(QStringLiteral("14"));
    e->setAnfahrtpauschale(QStringLiteral("Zone 1"));
    e->setAbfahrtpauschale(QStringLiteral("Zone 2"));
    e->setArbeitszeitStundensatz(48.5);
    e->setFahrzeitStundensatz(35);
    e->setFahrstreckePauschale(0.45);
    e->setZusatz1(QStringLiteral("a<b"));
    e->setZusatz5(QStringLiteral("Ende"));
    return e;
}

std::shared_ptr<Adressbucheintrag> eintrag(const QString& vorname, const QString& nachname,
                                           const QString& gruppe = QString()) {
    auto e = std::make_shared<Adressbucheintrag>();
    e->setVorname(vorname);
    e->setNachname(nachname);
    e->setGruppe(gruppe);
    return e;
}

// Keeps the order of the entries it is given, so the search tests check sorting as well as
// selection.
QStringList namen(const Adressbuch::Eintraege& eintraege) {
    QStringList n;
    for (const auto& e : eintraege) n.append(e->nameZusammenfassung());
    return n;
}

}  // namespace

TEST(Adressbuch, Gruppen) {
    Adressbuch leer;
    // Even an empty book offers the empty group. Passed to getEintraegeZuGruppe, it stands for the
    // whole book.
    EXPECT_EQ(leer.getGruppen(), QStringList{QString()});

    Adressbuch b;
    // Five entries give four groups: the empty one, Avis, Kunden (used twice, listed once) and
    // kunden, which counts as a group of its own because of its case. The order of the last two is
    // left open.
    b.eintraege() = {eintrag("a", "A", "Kunden"), eintrag("b", "B", "kunden"), eintrag("c", "C"),
                     eintrag("d", "D", "Kunden"), eintrag("e", "E", "Avis")};
    const QStringList g = b.getGruppen();
    ASSERT_EQ(g.size(), 4);
    EXPECT_EQ(g.at(0), QString());
    EXPECT_EQ(g.at(1), QStringLiteral("Avis"));
    EXPECT_TRUE(g.contains(QStringLiteral("Kunden")) && g.contains(QStringLiteral("kunden")));
}

TEST(Adressbuch, SucheInGruppe) {
    Adressbuch b;
    // Matches the first search word by its town but has nothing with "heiz", so it must be missing
    // from the results: all words have to be found.
    auto z = eintrag("Zora", "Zimmer", "Kunden");
    z->setOrt(QStringLiteral("Bremen"));
    // The lower-case first name tests the sorting, since an order by character code would put anna
    // after Rabatt and Zora. Both search words stand in one field here, in another order and case.
    auto a = eintrag("anna", "Ahrens", "Kunden");
    a->setZusatz3(QStringLiteral("Heizung BREMEN"));
    auto l = eintrag("Lars", "Lang", "Lieferanten");
    l->setOrt(QStringLiteral("Bremen"));
    // The words may be spread over fields: "bremen" is found in the town and "heiz" inside the
    // mail address.
    l->setMail(QStringLiteral("heizung@lang.de"));
    auto r = eintrag("Rabatt", "Kunde", "Kunden");
    // 12 and 14 appear nowhere but in the numeric fields of this entry, so a search for them shows
    // whether numbers are searched.
    r->setRabatt(12.0f);
    r->setZahlungszielTageMitSkonto(14);
    b.eintraege() = {z, a, l, r};

    const QString suche = QStringLiteral("  bremen \t HEIZ  ");
    EXPECT_EQ(namen(b.getEintraegeZuGruppe(QString(), suche)),
              (QStringList{"anna Ahrens", "Lars Lang"}));
    // The same search limited to one group: Lars Lang matches the words but belongs to
    // Lieferanten.
    EXPECT_EQ(namen(b.getEintraegeZuGruppe(QStringLiteral("Kunden"), suche)),
              QStringList{"anna Ahrens"});
    // No words: the whole group, sorted by display name ignoring case.
    EXPECT_EQ(namen(b.getEintraegeZuGruppe(QStringLiteral("Kunden"), QString())),
              (QStringList{"anna Ahrens", "Rabatt Kunde", "Zora Zimmer"}));
    // Numbers are not searched; line breaks do not split words.
    EXPECT_TRUE(b.getEintraegeZuGruppe(QString(), QStringLiteral("12")).isEmpty());
    EXPECT_TRUE(b.getEintraegeZuGruppe(QString(), QStringLiteral("14")).isEmpty());
    EXPECT_TRUE(b.getEintraegeZuGruppe(QString(), QStringLiteral("Zora\nZimmer")).isEmpty());
    // The entries themselves, not copies.
    EXPECT_EQ(b.getEintraegeZuGruppe(QStringLiteral("Lieferanten"), QString()).at(0), l);
}

TEST(Adressbuch, KopieUndGleichheit) {
    Adressbuch b;
    b.eintraege() = {vollerEintrag(), eintrag("x", "Y")};
    const auto kopie = b.copyWithZone();
    EXPECT_TRUE(kopie->isEqual(b));
    // Different pointers show that the copy has entries of its own; the change of town below then
    // reaches the copy and not the source.
    EXPECT_NE(kopie->eintraege().at(0), b.eintraege().at(0));
    kopie->eintraege().at(0)->setOrt(QStringLiteral("Potsdam"));
    EXPECT_EQ(b.eintraege().at(0)->ort(), QStringLiteral("Berlin"));
    EXPECT_FALSE(kopie->isEqual(b));

    // Holds equal entries in reverse order. The books must differ, because the order of the
    // entries is part of equality.
    Adressbuch umgekehrt;
    umgekehrt.eintraege() = {b.eintraege().at(1)->copyWithZone(),
                             b.eintraege().at(0)->copyWithZone()};
    EXPECT_FALSE(umgekehrt.isEqual(b));
}

TEST(Adressbuch, Dateiname) {
    // The ending .csv appears only if both arguments are 1; the other three combinations give the
    // bare name.
    EXPECT_EQ(Adressbuch::dateiname(1, 1), QStringLiteral("adressbuch.csv"));
    EXPECT_EQ(Adressbuch::dateiname(1, 0), QStringLiteral("adressbuch"));
    EXPECT_EQ(Adressbuch::dateiname(0, 1), QStringLiteral("adressbuch"));
    EXPECT_EQ(Adressbuch::dateiname(0, 0), QStringLiteral("adressbuch"));
}

TEST(Adressbuch, XCardGoldenBytesAndReadBack) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("adressbuch"));

    Adressbuch leer;
    // An empty book is still a complete document with its root element, not an empty file. Loading
    // it gives 0, which means success without entries, unlike -1.
    ASSERT_TRUE(leer.speichern(pfad, Adressbuch::SpeicherformatXCard, CSVTabelle::CodierungUTF8));
    EXPECT_EQ(readFile(pfad), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<vcards xmlns=\"urn:ietf:params:xml:ns:vcard-4.0\">\n"
                                         "</vcards>\n"));
    EXPECT_EQ(leer.laden(pfad), 0);

    Adressbuch nurFirma;
    auto f = std::make_shared<Adressbucheintrag>();
    f->setFirma(QStringLiteral("Elektro Nord"));
    // A cleared tax flag writes no element, and a card without that element reads back as cleared.
    // With the flag cleared, the expected card below holds just the company and the empty name and
    // address blocks.
    f->setSteuer(false);
    nurFirma.eintraege() = {f};
    // The encoding argument 0 gives the same UTF-8 declaration as CodierungUTF8 did above.
    ASSERT_TRUE(nurFirma.speichern(pfad, Adressbuch::SpeicherformatXCard, 0));
    EXPECT_EQ(readFile(pfad), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<vcards xmlns=\"urn:ietf:params:xml:ns:vcard-4.0\">\n"
                                         "<vcard>\n"
                                         "  <n>\n"
                                         "  </n>\n"
                                         "  <org>  <text>Elektro Nord</text>\n"
                                         "  </org>\n"
                                         "  <adr>\n"
                                         "  </adr>\n"
                                         "</vcard>\n"
                                         "</vcards>\n"));
    Adressbuch gelesen;
    ASSERT_EQ(gelesen.laden(pfad), 1);
    // isEqual covers the whole entry, so fields that were never written must come back with the
    // values they had in the source.
    EXPECT_TRUE(gelesen.isEqual(nurFirma));
    EXPECT_FALSE(gelesen.eintraege().at(0)->steuer());

    Adressbuch voll;
    voll.eintraege() = {vollerEintrag()};
    ASSERT_TRUE(voll.speichern(pfad, Adressbuch::SpeicherformatXCard, 0));
    EXPECT_EQ(readFile(pfad), readFile(Daten + QStringLiteral("voll.xml")));
    // Loading appends.
    ASSERT_EQ(gelesen.laden(pfad), 1);
    ASSERT_EQ(gelesen.eintraege().size(), 2);
    EXPECT_TRUE(gelesen.eintraege().at(1)->isEqual(*voll.eintraege().at(0)));
}

TEST(Adressbuch, CSVFormUndLesen) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("adressbuch.csv"));
    Adressbuch voll;
    voll.eintraege() = {vollerEintrag()};
    ASSERT_TRUE(voll.speichern(pfad, Adressbuch::SpeicherformatCSV, CSVTabelle::CodierungUTF8));
    EXPECT_EQ(readFile(pfad), readFile(Daten + QStringLiteral("voll.csv")));
    Adressbuch gelesen;
    ASSERT_EQ(gelesen.laden(pfad, Adressbuch::SpeicherformatCSV), 1);
    EXPECT_TRUE(gelesen.isEqual(voll));

    // Tax flag cleared: column 21 is "0" and reads back cleared.
    voll.eintraege().at(0)->setSteuer(false);
    ASSERT_TRUE(
        voll.speichern(pfad, Adressbuch::SpeicherformatCSV, CSVTabelle::CodierungISOLatin9));
    // Reads the raw table to see the stored text itself, since an entry would already have turned
    // it into a flag. Row 0 is the header and row 1 the entry; index 20 is the 21st column.
    CSVTabelle t;
    ASSERT_TRUE(t.ladenAusPfad(pfad));
    EXPECT_EQ(t.zeile(1).at(20), QStringLiteral("0"));
    Adressbuch ohneSteuer;
    // Neither form nor encoding is passed, so the Latin-9 table has to be recognised from its
    // content.
    ASSERT_EQ(ohneSteuer.laden(pfad), 1);
    EXPECT_TRUE(ohneSteuer.isEqual(voll));

    // An empty book is the header row alone.
    Adressbuch leer;
    ASSERT_TRUE(leer.speichern(pfad, Adressbuch::SpeicherformatCSV, CSVTabelle::CodierungUTF8));
    // The expected bytes are the first line of the stored full table. split removes the line
    // break, so it is added again.
    EXPECT_EQ(readFile(pfad),
              readFile(Daten + QStringLiteral("voll.csv")).split('\n').at(0) + '\n');
    EXPECT_EQ(leer.laden(pfad), 0);
}

TEST(Adressbuch, CSVMitWenigenSpaltenUndOhneKopf) {
    Adressbuch b;
    // Columns that the file lacks leave their fields at the defaults of a new entry.
    ASSERT_EQ(b.laden(Daten + QStringLiteral("drei-spalten.csv")), 2);
    const auto& e = *b.eintraege().at(0);
    EXPECT_EQ(e.nr(), QStringLiteral("7"));
    EXPECT_EQ(e.gruppe(), QStringLiteral("Kunden"));
    EXPECT_EQ(e.kuerzel(), QStringLiteral("AB"));
    EXPECT_EQ(e.firma(), QString());
    // In a table without the tax column the flag stays set, whereas an xCard without the tax
    // element reads as cleared.
    EXPECT_TRUE(e.steuer());
    EXPECT_EQ(e.rabatt(), 0.0f);

    // Without a header the first row is lost.
    Adressbuch ohneKopf;
    // The first row is taken as the header without looking at its content, so two rows give one
    // entry, and that entry is the second row.
    EXPECT_EQ(ohneKopf.laden(QByteArray("1;A\n2;B\n"), QString(), 1), 1);
    EXPECT_EQ(ohneKopf.eintraege().at(0)->nr(), QStringLiteral("2"));
}

TEST(Adressbuch, TelefonElemente) {
    // Covers telephone elements with one type, with two types and without a number, and text
    // elements in places where they mean nothing. The expected number loses its tel: prefix but
    // keeps its blanks and brackets.
    const QByteArray xml =
        "<vcards xmlns=\"urn:ietf:params:xml:ns:vcard-4.0\"><vcard>"
        "<tel><parameters><type>work</type></parameters><uri>tel:+49 (0)30 12 34</uri></tel>"
        "<tel><parameters><type>cell</type><type>fax</type></parameters><uri>tel:555</uri></tel>"
        "<tel><parameters><type>cell</type></parameters></tel>"
        "<url><text>ignoriert</text><uri>https://x.de</uri></url>"
        "<text>ohne Kontext</text>"
        "</vcard></vcards>";
    Adressbuch b;
    ASSERT_EQ(b.laden(xml, QString(), 0), 1);
    const auto& e = *b.eintraege().at(0);
    EXPECT_EQ(e.telefon(), QStringLiteral("+49 (0)30 12 34"));
    // With both cell and fax as types, fax wins; the number goes to the fax field and the mobile
    // field stays empty.
    EXPECT_EQ(e.fax(), QStringLiteral("555"));
    // A telephone element without a number of its own does not repeat the one before.
    EXPECT_EQ(e.mobiltelefon(), QString());
    EXPECT_EQ(e.www(), QStringLiteral("https://x.de"));
    EXPECT_FALSE(e.steuer());
}

TEST(Adressbuch, KaputteDateien) {
    Adressbuch b;
    b.eintraege() = {eintrag("Alt", "Bestand")};
    // Taken before the failing loads, so that each one can be checked for having left the book as
    // it was.
    const auto alt = b.copyWithZone();

    struct Fall {
        const char* name;
        QByteArray daten;
    };
    // The first case breaks off after one complete card, which must not be kept. The case with a
    // byte order mark and blanks must still be recognised as markup. The last has valid two-byte
    // letters followed by a lone lead byte, which makes the whole table unreadable, not just that
    // field.
    const std::vector<Fall> faelle = {
        {"broken xCard",
         "<?xml version=\"1.0\"?>\n<vcards><vcard><n><surname>A</surname></n>"
         "</vcard><vcard><org><text>B"},
        {"mismatched tags", "<vcards><vcard></vcards>"},
        {"DTD with entity", "<!DOCTYPE vcards [<!ENTITY x \"y\">]><vcards><vcard/></vcards>"},
        {"BOM and blanks before markup", "\xEF\xBB\xBF  \n<vcards><vcard>"},
        {"invalid UTF-8 table", "nr;name\n\xC3\xA4\xC3\xB6;\xC3\n"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(b.laden(f.daten, QString(), 0), -1) << f.name;
        EXPECT_TRUE(b.isEqual(*alt)) << f.name;
    }
    EXPECT_EQ(b.laden(QStringLiteral("/nonexistent/adressbuch")), -1);

    // Anything else is a table; binary noise gives entries, never a crash.
    QByteArray rauschen;
    // A fixed formula keeps the noise the same in every run. Zero bytes are among the values,
    // beginning with the first.
    for (int i = 0; i < 4096; ++i) rauschen += char((i * 7919) % 251);
    const qsizetype vorher = b.eintraege().size();
    const int n = b.laden(rauschen, QString(), 1);
    // Accepts either outcome, as long as the returned count agrees with the growth of the book. -1
    // is treated as 0 because a failed load adds nothing.
    EXPECT_EQ(b.eintraege().size(), vorher + std::max(n, 0));
}

TEST(Adressbuch, FehlgeschlagenesSchreibenBehaeltDatei) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("adressbuch"));
    ASSERT_TRUE(writeFile(pfad, "alt"));
    Adressbuch b;
    b.eintraege() = {vollerEintrag()};
    // pfad is an ordinary file, so nothing can be created below it. Both forms must report this
    // and leave the old content in place.
    EXPECT_FALSE(b.speichern(pfad + QStringLiteral("/x"), 0, 0));
    EXPECT_FALSE(b.speichern(pfad + QStringLiteral("/x"), 1, CSVTabelle::CodierungUTF8));
    EXPECT_EQ(readFile(pfad), QByteArray("alt"));
}

TEST(Adressbuch, ImportAusKontakten) {
    VCard::Person nurMobil;
    nurMobil.nachname = QStringLiteral("Mobil");
    // With a mobile number as the only one, it fills the telephone field as well as the mobile
    // field.
    nurMobil.telefone = {{QStringLiteral("0170 1"), {QStringLiteral("cell")}}};

    VCard::Person zweiAdressen;
    zweiAdressen.organisation = QStringLiteral("Firma");
    zweiAdressen.anrede = QStringLiteral("Dr.");
    // The first address in the list is taken, although it is marked home and a work address
    // follows.
    zweiAdressen.emails = {{QStringLiteral("a@x.de"), {QStringLiteral("home")}},
                           {QStringLiteral("b@x.de"), {QStringLiteral("work")}}};
    zweiAdressen.urls = {{QStringLiteral("x.de"), {}}};
    // The number typed both work and fax goes to fax and not to the telephone. It is also the
    // first of two fax numbers, so "2" is kept and "3" is not used.
    zweiAdressen.telefone = {{QStringLiteral("1"), {QStringLiteral("work")}},
                             {QStringLiteral("2"), {QStringLiteral("work"), QStringLiteral("fax")}},
                             {QStringLiteral("3"), {QStringLiteral("fax")}}};
    VCard::Adresse erste;
    // Has no postcode or country. The second address has both, but the gaps must stay open:
    // addresses are not merged, and the first one counts.
    erste.strasse = QStringLiteral("Weg 1");
    erste.ort = QStringLiteral("Kiel");
    VCard::Adresse zweite;
    zweite.strasse = QStringLiteral("Weg 2");
    zweite.plz = QStringLiteral("24103");
    zweite.ort = QStringLiteral("Kiel");
    zweite.land = QStringLiteral("DE");
    zweiAdressen.adressen = {erste, zweite};
    zweiAdressen.kategorien = {QStringLiteral("Kunden")};

    Adressbuch b;
    b.eintraege() = {eintrag("Alt", "Bestand")};
    const auto m = b.import(nurMobil);
    const auto z = b.import(zweiAdressen);
    // An empty person still adds an entry, hence four entries in the book and this one at index 3.
    const auto leer = b.import(VCard::Person());
    ASSERT_EQ(b.eintraege().size(), 4);
    // import returns the entry that is stored in the book, not a copy.
    EXPECT_EQ(b.eintraege().at(1), m);
    EXPECT_EQ(b.eintraege().at(3), leer);

    EXPECT_EQ(m->telefon(), QStringLiteral("0170 1"));
    EXPECT_EQ(m->mobiltelefon(), QStringLiteral("0170 1"));

    EXPECT_EQ(z->firma(), QStringLiteral("Firma"));
    EXPECT_EQ(z->mail(), QStringLiteral("a@x.de"));
    EXPECT_EQ(z->www(), QStringLiteral("x.de"));
    EXPECT_EQ(z->telefon(), QStringLiteral("1"));
    EXPECT_EQ(z->fax(), QStringLiteral("2"));
    EXPECT_EQ(z->strasseHausnr(), QStringLiteral("Weg 1"));
    EXPECT_EQ(z->plz(), QString());
    EXPECT_EQ(z->ort(), QStringLiteral("Kiel"));
    EXPECT_EQ(z->land(), QString());
    // Salutation, group and number are not taken over.
    EXPECT_EQ(z->anrede(), QString());
    EXPECT_EQ(z->gruppe(), QString());

    EXPECT_TRUE(leer->isEqual(Adressbucheintrag()));
}

TEST(Adressbuch, ImportAusVCardDateien) {
    const auto personen = VCard::readPath(Daten + QStringLiteral("kontakte"));
    ASSERT_TRUE(personen);
    ASSERT_EQ(personen->size(), 4);
    Adressbuch b;
    // Each import appends, so the entries stand in the order of the cards, and the indexes used
    // below depend on that order.
    for (const VCard::Person& p : *personen) b.import(p);
    const auto& anna = *b.eintraege().at(0);
    EXPECT_EQ(anna.firma(), QStringLiteral("Müller Haustechnik GmbH"));
    EXPECT_EQ(anna.vorname(), QStringLiteral("Anna"));
    EXPECT_EQ(anna.nachname(), QStringLiteral("Müller"));
    EXPECT_EQ(anna.mail(), QStringLiteral("anna@mueller-haustechnik.de"));
    EXPECT_EQ(anna.telefon(), QStringLiteral("+49 89 1234-0"));
    EXPECT_EQ(anna.mobiltelefon(), QStringLiteral("+49 171 555 0101"));
    EXPECT_EQ(anna.fax(), QStringLiteral("+49 89 1234-99"));
    EXPECT_EQ(anna.strasseHausnr(), QStringLiteral("Lindwurmstr. 12, Hinterhaus"));
    EXPECT_EQ(anna.plz(), QStringLiteral("80337"));
    EXPECT_EQ(anna.ort(), QStringLiteral("München"));
    EXPECT_EQ(anna.land(), QStringLiteral("Deutschland"));
    EXPECT_EQ(anna.www(), QStringLiteral("https://www.mueller-haustechnik.de"));

    const auto& joerg = *b.eintraege().at(2);
    // One number appears in both fields, as with the contact in ImportAusKontakten that has only a
    // mobile number.
    EXPECT_EQ(joerg.telefon(), QStringLiteral("+49-170-2222222"));
    EXPECT_EQ(joerg.mobiltelefon(), QStringLiteral("+49-170-2222222"));
    EXPECT_EQ(joerg.strasseHausnr(), QStringLiteral("Elbchaussee 1"));
    EXPECT_EQ(joerg.plz(), QString());

    const auto& baecker = *b.eintraege().at(3);
    EXPECT_EQ(baecker.firma(), QStringLiteral("Bäckerei Jürgen & Söhne"));
    EXPECT_EQ(baecker.nachname(), QStringLiteral("Bäcker"));
    EXPECT_EQ(baecker.telefon(), QStringLiteral("0711 98765"));
    EXPECT_EQ(baecker.fax(), QStringLiteral("0711 98765"));
    EXPECT_EQ(baecker.strasseHausnr(), QStringLiteral("Straße 1"));
}

TEST(Adressbuch, ImportAusKartenMitLuecken) {
    // The texts after karte are the values expected in the entry. karte holds only the lines that
    // differ; the frame with the version is added in the loop.
    struct Fall {
        const char* name;
        QByteArray karte;
        QString firma, vorname, nachname, strasse, plz, ort;
    };
    // A vCard address starts with PO box, extended part and street. If the street is empty, the
    // other two take its place, joined by a comma: "Postfach 12, c/o Nord". If a street is given,
    // the extended part is left out. A full name is split at the last gap, so "Anna Maria  Müller"
    // gives "Anna Maria" and "Müller", but only if the N line is missing or empty and the name
    // differs from the company.
    const std::vector<Fall> faelle = {
        {"two ORG lines", "ORG:Erste GmbH\nORG:Zweite AG\nN:Muster;Max;;;\n", "Erste GmbH", "Max",
         "Muster", "", "", ""},
        {"whole address in the extended part",
         "N:Muster;Max;;;\nADR;TYPE=HOME:;Hauptstr. 5\\n12345 Berlin\\nDeutschland;;;;;\n", "",
         "Max", "Muster", "Hauptstr. 5\n12345 Berlin\nDeutschland", "", ""},
        {"PO box and extended part", "ADR:Postfach 12;c/o Nord;;Kiel;;24103;\n", "", "", "",
         "Postfach 12, c/o Nord", "24103", "Kiel"},
        {"street present: extended part not taken", "ADR:;Hinterhaus;Weg 1;Kiel;;;\n", "", "", "",
         "Weg 1", "", "Kiel"},
        {"FN without N", "FN:Anna Maria  Müller\n", "", "Anna Maria", "Müller", "", "", ""},
        {"FN with empty N", "N:;;;;\nFN:Frank Dawson\n", "", "Frank", "Dawson", "", "", ""},
        {"FN of one word", "FN:Madonna\n", "", "", "Madonna", "", "", ""},
        {"FN that names the company", "FN:Elektro Nord GmbH\nORG:Elektro Nord GmbH\n",
         "Elektro Nord GmbH", "", "", "", "", ""},
        {"N present: FN not split", "N:Muster;;;;\nFN:Max Muster\n", "", "", "Muster", "", "", ""},
    };
    for (const Fall& f : faelle) {
        // The double backslashes in the cases reach the parser as vCard escapes, which is why the
        // address with \\n comes out with real line breaks.
        const auto personen = VCard::parse("BEGIN:VCARD\nVERSION:3.0\n" + f.karte + "END:VCARD\n");
        ASSERT_EQ(personen.size(), 1) << f.name;
        Adressbuch b;
        const auto e = b.import(personen.at(0));
        EXPECT_EQ(e->firma(), f.firma) << f.name;
        EXPECT_EQ(e->vorname(), f.vorname) << f.name;
        EXPECT_EQ(e->nachname(), f.nachname) << f.name;
        EXPECT_EQ(e->strasseHausnr(), f.strasse) << f.name;
        EXPECT_EQ(e->plz(), f.plz) << f.name;
        EXPECT_EQ(e->ort(), f.ort) << f.name;
    }
}

// An xCard book whose first byte is damaged is damage, not a table of markup that the next
// save would write back; a real table is read as one in either form.
TEST(Adressbuch, XCardFormErkenntBeschaedigtesXCard) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("adressbuch"));
    Adressbuch voll;
    voll.eintraege() = {vollerEintrag(), eintrag("Anna", "Ahrens")};
    ASSERT_TRUE(voll.speichern(pfad, Adressbuch::SpeicherformatXCard, 0));
    QByteArray xml = readFile(pfad);
    ASSERT_TRUE(xml.startsWith('<'));

    Adressbuch b;
    b.eintraege() = {eintrag("Alt", "Bestand")};
    const auto alt = b.copyWithZone();
    struct Fall {
        const char* name;
        QByteArray daten;
    };
    QByteArray ersterFalsch = xml;
    // Writing to the copy detaches it from xml, which stays whole and is used again for the cut
    // variants and for the last load.
    ersterFalsch[0] = 'x';
    QByteArray abgeschnitten = xml.left(xml.size() / 2);
    abgeschnitten[0] = '\0';
    // Several of these no longer begin with a less-than sign, so the first byte alone cannot
    // decide whether a file is a table. Empty content is damage here because even a book without
    // entries is saved with its root element.
    const std::vector<Fall> faelle = {
        {"first byte damaged", ersterFalsch},           {"cut and first byte zero", abgeschnitten},
        {"zero-filled", QByteArray(xml.size(), '\0')},  {"empty", QByteArray()},
        {"markup cut short", xml.left(xml.size() / 2)},
    };
    for (const Fall& f : faelle) {
        // The form says that xCard is expected. That is what keeps such content from being read as
        // a table with odd rows.
        EXPECT_EQ(b.laden(f.daten, pfad, Adressbuch::SpeicherformatXCard), -1) << f.name;
        EXPECT_TRUE(b.isEqual(*alt)) << f.name;
    }
    // Damaged markup is damage in CSV form too.
    EXPECT_EQ(b.laden(ersterFalsch, pfad, Adressbuch::SpeicherformatCSV), -1);
    EXPECT_TRUE(b.isEqual(*alt));
    // A table is read as a table in either form.
    for (const int form : {Adressbuch::SpeicherformatCSV, Adressbuch::SpeicherformatXCard}) {
        Adressbuch t;
        EXPECT_EQ(t.laden(readFile(Daten + QStringLiteral("voll.csv")), pfad, form), 1) << form;
        ASSERT_EQ(t.eintraege().size(), 1);
        EXPECT_TRUE(t.eintraege().at(0)->isEqual(*vollerEintrag())) << form;
    }
    // Well-formed xCard is read in either form.
    Adressbuch c;
    // The content outranks the configured form: intact markup loads both entries although a table
    // was announced.
    EXPECT_EQ(c.laden(xml, pfad, Adressbuch::SpeicherformatCSV), 2);
    EXPECT_TRUE(c.isEqual(voll));
}

// The form was switched to xCard (on the server or a tablet) while the book is still a table:
// it loads with every entry and the next save writes it in the configuration's form.
TEST(Adressbuch, CSVBuchInXCardKonfigurationWirdGelesenUndAlsXCardGespeichert) {
    Testkonfiguration k;
    k.modell->setAdressbuchSpeicherformat(Adressbuch::SpeicherformatXCard);
    // Must come before the table is written: saving the configuration also writes the address book
    // and would replace the table with xCard.
    ASSERT_TRUE(k.speicher->speichern());
    // Asked for after the form has been set, because the file name can depend on it.
    const QString pfad = k.datei(k.modell->dateinameAdressbuch());
    Adressbuch tabelle;
    tabelle.eintraege() = {vollerEintrag(), eintrag("Anna", "Ahrens", "Kunden"),
                           eintrag("Bert", "Brandt")};
    // Puts a table under the name where the configuration expects its xCard book.
    ASSERT_TRUE(tabelle.speichern(pfad, Adressbuch::SpeicherformatCSV, CSVTabelle::CodierungUTF8));
    ASSERT_TRUE(dateiinhalt(pfad)->startsWith("nr;"));

    // Starts over, so that the entries found later come from the file and not from the model still
    // in memory.
    k.neuStarten();
    ASSERT_EQ(k.modell->adressbuchSpeicherformat(), Adressbuch::SpeicherformatXCard);
    EXPECT_TRUE(k.speicher->laden());
    EXPECT_TRUE(k.speicher->geladen());
    EXPECT_TRUE(k.modell->adressbuch()->isEqual(tabelle));

    ASSERT_TRUE(k.speicher->speichern());
    // Loading alone does not convert the file; the save does. The second restart then shows that
    // no entry was lost on the way.
    EXPECT_TRUE(dateiinhalt(pfad)->startsWith("<?xml"));
    k.neuStarten();
    EXPECT_TRUE(k.speicher->laden());
    EXPECT_TRUE(k.modell->adressbuch()->isEqual(tabelle));
}

TEST(Adressbuch, BeschaedigtesXCardBleibtInDerKonfiguration) {
    Testkonfiguration k;
    // Gives the book some entries, so that the empty book after the failed load can be told apart
    // from what was saved.
    for (int i = 0; i < 3; ++i)
        k.modell->adressbuch()->eintraege().append(eintrag("Vorname", QString::number(i)));
    k.modell->setAdressbuchSpeicherformat(Adressbuch::SpeicherformatXCard);
    ASSERT_TRUE(k.speicher->speichern());
    const QString pfad = k.datei(k.modell->dateinameAdressbuch());
    QByteArray kaputt = *dateiinhalt(pfad);
    // Damages a single byte, the opening less-than sign; the rest of the document stays intact.
    kaputt[0] = '#';
    ASSERT_TRUE(schreibeDatei(pfad, kaputt));

    k.neuStarten();
    EXPECT_FALSE(k.speicher->laden());
    EXPECT_FALSE(k.speicher->geladen());
    // The store names the damaged file, so a caller can tell the user which one it is.
    EXPECT_EQ(k.speicher->beschaedigteDateien(), QStringList{pfad});
    EXPECT_TRUE(k.modell->adressbuch()->eintraege().isEmpty());
    // Saving must be refused while the book is not loaded. The model is empty at this point, and
    // writing it would replace the damaged but perhaps recoverable file.
    EXPECT_FALSE(k.speicher->speichern());
    EXPECT_EQ(dateiinhalt(pfad), kaputt);
}

// Markup typed into any field of a table-form book is text: the book reads back whole, in
// either configured form. (Found by fuzzing: "<vcard" or "<?xml" anywhere made the whole book
// count as a damaged xCard file.)
TEST(Adressbuch, TabellenformMitMarkupImTextLiestSichZurueck) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("adressbuch"));
    // Covers markup with and without leading blanks, a text with quotation marks, and a lone
    // less-than sign.
    const QStringList texte = {QStringLiteral("<vcard>"), QStringLiteral("<?xml version=\"1.0\"?>"),
                               QStringLiteral("  <vcards xmlns=\"x\">"), QStringLiteral("<")};
    for (const quint32 codierung : {CSVTabelle::CodierungUTF8, CSVTabelle::CodierungISOLatin9}) {
        Adressbuch b;
        for (const QString& t : texte) {
            auto e = eintrag(t, t, t);
            // nr is the first column, so the row itself starts with the markup text, the place
            // where it is most easily taken for the start of a document.
            e->setNr(t);
            e->setZusatz5(t);
            b.eintraege().append(e);
        }
        ASSERT_TRUE(b.speichern(pfad, Adressbuch::SpeicherformatCSV, codierung));
        // Each table is read under both configured forms, which with two encodings makes four
        // combinations.
        for (const int form : {Adressbuch::SpeicherformatCSV, Adressbuch::SpeicherformatXCard}) {
            Adressbuch gelesen;
            ASSERT_EQ(gelesen.laden(pfad, form), texte.size()) << codierung << " " << form;
            EXPECT_TRUE(gelesen.isEqual(b)) << codierung << " " << form;
        }
    }
    // The small fixture the fuzzer found.
    Adressbuch fund;
    EXPECT_EQ(
        fund.laden(Daten + QStringLiteral("markup-im-text.csv"), Adressbuch::SpeicherformatXCard),
        2);
}

// A NUL from a card of the desktop's contacts never enters the book, so the book in table
// form reads back at the next start.
TEST(Adressbuch, NulAusKontaktenErreichtKeineDatei) {
    // Zero bytes stand inside the name, company, number and street. In the number a blank follows
    // the \0; a digit there would become part of the octal escape.
    const char karte[] =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xC3\xBCller\0\0;Anna\r\nORG:Bau\0 GmbH\r\n"
        "TEL;TYPE=cell:0170\0 1\r\nADR:;;Weg 1\0;Kiel;;24103;DE\r\nEND:VCARD\r\n";
    // The length comes from the array size less the closing zero. Taken as a plain C string, the
    // card would end at the first zero byte in the name.
    const QList<VCard::Person> personen = VCard::parse(QByteArray(karte, sizeof karte - 1));
    ASSERT_EQ(personen.size(), 1);
    // Shows that the parser passes the zero byte through, so it is import that has to remove it.
    // The blank next to it stays: "Bau", zero, " GmbH" becomes "Bau GmbH".
    ASSERT_TRUE(personen.at(0).organisation.contains(QChar(0)));
    Adressbuch b;
    const auto e = b.import(personen.at(0));
    EXPECT_EQ(e->nachname(), QStringLiteral("Müller"));
    EXPECT_EQ(e->firma(), QStringLiteral("Bau GmbH"));
    EXPECT_EQ(e->mobiltelefon(), QStringLiteral("0170 1"));
    EXPECT_EQ(e->strasseHausnr(), QStringLiteral("Weg 1"));
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("adressbuch"));
    ASSERT_TRUE(b.speichern(pfad, Adressbuch::SpeicherformatCSV, CSVTabelle::CodierungISOLatin9));
    Adressbuch gelesen;
    ASSERT_EQ(gelesen.laden(pfad, Adressbuch::SpeicherformatCSV), 1);
    EXPECT_TRUE(gelesen.isEqual(b));
}

// A CR in a field stays a CR through the xCard form (a raw CR comes back as LF from any
// XML reader) and the table form.
TEST(Adressbuch, ZeilenumbruecheBleibenWieSieSind) {
    auto e = vollerEintrag();
    // Mixes CR LF, a lone CR and a closing LF in one text, so that unifying or trimming line ends
    // in either form would show.
    e->setFirma(QStringLiteral("Muster\r\nSöhne\rGmbH\n"));
    e->setZusatz1(QStringLiteral("a\rb"));
    e->setTelefon(QStringLiteral("030\r1"));
    e->setWww(QStringLiteral("x.de\r"));
    // A group made of a single CR must not be treated as blank and dropped.
    e->setGruppe(QStringLiteral("\r"));
    Adressbuch b;
    b.eintraege() = {e};
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("adressbuch"));
    for (const int form : {Adressbuch::SpeicherformatXCard, Adressbuch::SpeicherformatCSV}) {
        ASSERT_TRUE(b.speichern(pfad, form, CSVTabelle::CodierungUTF8));
        Adressbuch gelesen;
        ASSERT_EQ(gelesen.laden(pfad, form), 1) << form;
        // Checked apart from isEqual so that a failure prints the company text itself.
        EXPECT_EQ(gelesen.eintraege().at(0)->firma(), e->firma()) << form;
        EXPECT_TRUE(gelesen.isEqual(b)) << form;
    }
}

TEST(Adressbuch, ZuGrossesBuchWirdNichtGelesen) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("adressbuch"));
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    // Extends the file to one byte above the limit without holding that much data in the test's
    // memory.
    ASSERT_TRUE(datei.resize(Adressbuch::kGroessteDateigroesse + 1));
    datei.close();
    Adressbuch b;
    b.eintraege() = {eintrag("Alt", "Bestand")};
    QString fehler;
    EXPECT_EQ(b.laden(pfad, Adressbuch::SpeicherformatCSV, &fehler), -1);
    // The message goes to the optional third argument and is the same text that zuGross builds for
    // this path; the next check fixes its wording.
    EXPECT_EQ(fehler, Adressbuch::zuGross(pfad));
    EXPECT_EQ(fehler,
              QStringLiteral("Das Adressbuch '%1' ist größer als 32 MB und wird daher nicht "
                             "geladen. Bitte prüfen Sie die Datei im Dateimanager.")
                  .arg(pfad));
    EXPECT_EQ(b.eintraege().size(), 1);
    // Refusing to load must not touch the file; it keeps its size so that the user can still look
    // at it.
    EXPECT_EQ(QFileInfo(pfad).size(), Adressbuch::kGroessteDateigroesse + 1);
}
