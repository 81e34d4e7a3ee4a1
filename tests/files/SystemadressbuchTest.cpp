/*
 * Checks an address book built from contact records: the postal address and display name derived
 * from a person, and sorting, grouping and searching across the whole book. Most tests assemble
 * persons in memory with two small builders, and the last one loads them from a path. Persons are
 * referred to by their index in the book, so sorting, membership and search results are compared
 * as index lists. Expected indices therefore depend on the order in which a test passes its
 * persons in.
 */
#include <gtest/gtest.h>

#include "files/Systemadressbuch.h"
#include "support/Testdaten.h"

namespace {

VCard::Person person(const QString& vorname, const QString& nachname,
                     const QString& organisation = {}, const QStringList& kategorien = {}) {
    VCard::Person p;
    p.vorname = vorname;
    p.nachname = nachname;
    p.organisation = organisation;
    p.kategorien = kategorien;
    return p;
}

VCard::Adresse adresse(const QString& strasse, const QString& plz, const QString& ort,
                       const QString& land) {
    VCard::Adresse a;
    a.strasse = strasse;
    a.plz = plz;
    a.ort = ort;
    a.land = land;
    return a;
}

// Turns indices into display names so that an order can be checked as text. Each index must be
// valid for the book.
QStringList namen(const Systemadressbuch& buch, const QList<int>& personen) {
    QStringList n;
    for (int i : personen) n.append(Systemadressbuch::getPersonenname(buch.personen().at(i)));
    return n;
}

TEST(SystemadressbuchTest, PostadresseSechsZeilenUndPostleitzahlOhneOrt) {
    VCard::Person p =
        person(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("Berg Bau GmbH"));
    p.abteilung = QStringLiteral("Einkauf");
    p.adressen.append(adresse(QStringLiteral("Hafenstr. 1"), QStringLiteral("20457"),
                              QStringLiteral("Hamburg"), QStringLiteral("Deutschland")));
    // A second address that must not appear in the result: only the first one is used.
    p.adressen.append(adresse(QStringLiteral("Zweitstr. 9"), {}, QStringLiteral("Kiel"), {}));
    // The order is organisation, department, person, street, postcode with town, country. Each
    // line ends with a line break, the last one included.
    EXPECT_EQ(Systemadressbuch::postadresseZu(p),
              QStringLiteral("Berg Bau GmbH\nEinkauf\nAnna Berg\nHafenstr. 1\n20457 Hamburg\n"
                             "Deutschland\n"));

    // Postcode without town: the country follows on the postcode's line.
    p.adressen.first().ort.clear();
    EXPECT_TRUE(Systemadressbuch::postadresseZu(p).endsWith(
        QStringLiteral("Hafenstr. 1\n20457 Deutschland\n")));

    // Without an address at most the name lines; one name alone.
    const VCard::Person nur = person({}, QStringLiteral("Berg"));
    // With no first name there is no leading blank, and a person without any data gives an empty
    // text rather than an empty line.
    EXPECT_EQ(Systemadressbuch::postadresseZu(nur), QStringLiteral("Berg\n"));
    EXPECT_EQ(Systemadressbuch::postadresseZu(VCard::Person{}), QString());
}

TEST(SystemadressbuchTest, AnzeigenameUndSortierung) {
    VCard::Person mitMail = person({}, {}, QStringLiteral("Firma"));
    mitMail.emails.append({QStringLiteral("zoe@example.org"), {}});
    const VCard::Person nurFirma = person({}, {}, QStringLiteral("Xaver AG"));
    const VCard::Person leer;
    const QString zusammengesetzt = QStringLiteral("A\u0308rger");  // A + combining diaeresis
    // The two spellings of "bernd klein" are kept apart by another person, so they end up adjacent
    // only if sorting really brings them together.
    Systemadressbuch buch({person(QStringLiteral("bernd"), QStringLiteral("klein")), mitMail,
                           person(QStringLiteral("Bernd"), QStringLiteral("Klein")), nurFirma, leer,
                           person({}, QStringLiteral("Ärger")), person({}, zusammengesetzt)});
    // Without a personal name the e-mail address is preferred to the organisation, which serves
    // only when there is no address either.
    EXPECT_EQ(Systemadressbuch::getPersonenname(mitMail), QStringLiteral("zoe@example.org"));
    EXPECT_EQ(Systemadressbuch::getPersonenname(nurFirma), QStringLiteral("Xaver AG"));
    EXPECT_EQ(Systemadressbuch::getPersonenname(leer), QString());
    QList<int> alle{0, 1, 2, 3, 4, 5, 6};
    // Reorders the index list passed in. It starts with 0, "bernd klein", and must afterwards
    // start with 4, the person without a name.
    buch.sortieren(alle);
    // Empty name first; names differing in case only count as equal (stable); a decomposed
    // umlaut is another text than the precomposed one.
    EXPECT_EQ(namen(buch, alle).first(), QString());
    const qsizetype klein = namen(buch, alle).indexOf(QStringLiteral("bernd klein"));
    EXPECT_EQ(namen(buch, alle).at(klein + 1), QStringLiteral("Bernd Klein"));
    // Neither text may come before the other. That makes them equivalent for the sort, and a
    // stable sort then keeps index 0 ahead of index 2.
    EXPECT_FALSE(Systemadressbuch::namensvergleich(QStringLiteral("ABC"), QStringLiteral("abc")));
    EXPECT_FALSE(Systemadressbuch::namensvergleich(QStringLiteral("abc"), QStringLiteral("ABC")));
    EXPECT_NE(QString::compare(QStringLiteral("Ärger"), zusammengesetzt, Qt::CaseInsensitive), 0);
}

TEST(SystemadressbuchTest, GruppenAusKategorienUndSuche) {
    VCard::Person anna =
        person(QStringLiteral("Anna"), QStringLiteral("Berg"), {}, {QStringLiteral("Kunden")});
    anna.adressen.append(adresse(QStringLiteral("Hafenstr. 1"), QStringLiteral("20457"),
                                 QStringLiteral("Hamburg"), {}));
    VCard::Person firma = person({}, {}, QStringLiteral("HAMBURGER Dach"),
                                 {QStringLiteral("Lieferanten"), QStringLiteral("Kunden")});
    firma.emails.append({QStringLiteral("hanna@dach.example"), {}});
    const VCard::Person nurAnna =
        person(QStringLiteral("Anna"), QStringLiteral("Ost"), {}, {QStringLiteral("Alt")});
    const Systemadressbuch buch({anna, firma, nurAnna});
    // Groups appear in the order in which they are first met while going through the persons, each
    // one once.
    EXPECT_EQ(buch.gruppen(), (QStringList{QStringLiteral("Kunden"), QStringLiteral("Lieferanten"),
                                           QStringLiteral("Alt")}));
    EXPECT_EQ(buch.mitglieder(QStringLiteral("Kunden")), (QList<int>{0, 1}));

    const auto treffer = buch.suchen(QStringLiteral("anna\thamburg"));
    ASSERT_TRUE(treffer);
    EXPECT_EQ(treffer->personen, (QList<int>{0, 1}));
    EXPECT_EQ(treffer->gruppen,
              (QStringList{QStringLiteral("Kunden"), QStringLiteral("Lieferanten")}));

    // A search text of blanks gives no result at all, which differs from a search that ran and
    // found nobody.
    EXPECT_FALSE(buch.suchen(QStringLiteral("   ")));
    const auto keine = buch.suchen(QStringLiteral("zzz"));
    ASSERT_TRUE(keine);
    EXPECT_TRUE(keine->personen.isEmpty());
    EXPECT_TRUE(keine->gruppen.isEmpty());
}

// A book large enough to be searched in slices: every hit once, in the book's order, and the
// groups of the persons holding every word.
TEST(SystemadressbuchTest, GrossesBuchSucheUeberAlleTeile) {
    const QStringList orte{"Hamburg", "Bremen", "Kiel"};
    const QStringList kategorien{"Kunden", "Lieferanten", "Alt", "Neu"};
    QList<VCard::Person> personen;
    // The cycle lengths 3, 4 and 17 share no factor, so towns, categories and streets mix in all
    // combinations.
    for (int i = 0; i < 5000; ++i) {
        VCard::Person p = person(QStringLiteral("Vorname %1").arg(i), QStringLiteral("Muster"), {},
                                 {kategorien.at(i % 4)});
        p.adressen.append(adresse(QStringLiteral("Weg %1").arg(i % 17), QString::number(20000 + i),
                                  orte.at(i % 3), {}));
        personen.append(p);
    }
    const Systemadressbuch buch(personen);
    const auto treffer = buch.suchen(QStringLiteral("HAMBURG 7"));
    ASSERT_TRUE(treffer);
    QList<int> erwartet;
    QSet<QString> gruppen;
    // Works out the hits independently of the search. Person 24 is one: the town is Hamburg as 24
    // % 3 is 0, and the 7 occurs only in the street, since 24 % 17 is 7.
    for (int i = 0; i < personen.size(); ++i)
        if (i % 3 == 0 &&
            (QString::number(i).contains('7') || QString::number(i % 17).contains('7') ||
             QString::number(20000 + i).contains('7'))) {
            erwartet.append(i);
            gruppen.insert(kategorien.at(i % 4));
        }
    EXPECT_EQ(treffer->personen, erwartet);
    // Compared as sets, so the order of the groups is left open here.
    EXPECT_EQ(QSet<QString>(treffer->gruppen.cbegin(), treffer->gruppen.cend()), gruppen);
}

TEST(SystemadressbuchTest, OrdnerMitAbteilungUndFehlenderPfad) {
    const Systemadressbuch buch =
        Systemadressbuch::laden(testdaten(QStringLiteral("/addressbook/kontakte")));
    ASSERT_FALSE(buch.personen().isEmpty());
    EXPECT_EQ(buch.personen().first().abteilung, QStringLiteral("Vertrieb"));
    // On a list, startsWith compares the whole first element, so the first group must be exactly
    // "Kunden".
    EXPECT_TRUE(buch.gruppen().startsWith(QStringLiteral("Kunden")));
    // A path that does not exist gives an empty book that can be queried as usual.
    const Systemadressbuch fehlt = Systemadressbuch::laden(QStringLiteral("/nonexistent/x.vcf"));
    EXPECT_TRUE(fehlt.personen().isEmpty());
    EXPECT_TRUE(fehlt.gruppen().isEmpty());
}

}  // namespace
