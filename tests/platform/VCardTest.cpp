/*
 * Checks that VCard turns vCard text into Person records across versions 2.1, 3.0 and 4.0, and
 * that damaged input costs as little as possible. Tests of whole files go through VCard::readPath
 * on the contact folder of the test data, while tests of single rules build their bytes in place
 * and hand them to VCard::parse. The tables of cases run one loop each and print the case's name
 * when a check fails. The tests share only the constant folder path, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/VCard.h"
#include "support/Testdaten.h"

namespace {
const QString Kontakte = testdaten(QStringLiteral("/addressbook/kontakte/"));
}

// Type names are expected in lower case and in a fixed order. The categories are two entries, not
// three: the comma in "Lieferanten, regional" belongs to the text and must not split it.
TEST(VCard, Version30FoldedAndEscaped) {
    const auto personen = VCard::readPath(Kontakte + QStringLiteral("a-kontakte-30.vcf"));
    // The ASSERT checks on results and sizes come before each access they guard, because QList::at
    // needs a valid index and a failed EXPECT would carry on into it.
    ASSERT_TRUE(personen);
    ASSERT_EQ(personen->size(), 2);
    const VCard::Person& p = personen->at(0);
    EXPECT_EQ(p.anzeigename, QStringLiteral("Anna Müller"));
    EXPECT_EQ(p.anrede, QStringLiteral("Frau"));
    EXPECT_EQ(p.organisation, QStringLiteral("Müller Haustechnik GmbH"));
    ASSERT_EQ(p.emails.size(), 2);
    EXPECT_EQ(p.emails.at(0).typen, (QStringList{"internet", "work"}));
    ASSERT_EQ(p.telefone.size(), 3);
    EXPECT_EQ(p.telefone.at(2).typen, (QStringList{"work", "fax"}));
    ASSERT_EQ(p.adressen.size(), 1);
    EXPECT_EQ(p.adressen.at(0).region, QStringLiteral("Bayern"));
    EXPECT_EQ(p.adressen.at(0).land, QStringLiteral("Deutschland"));
    EXPECT_EQ(p.kategorien, (QStringList{"Kunden", "Lieferanten, regional"}));
    EXPECT_EQ(personen->at(1).nachname, QStringLiteral("Schmidt"));
    EXPECT_EQ(personen->at(1).telefone.at(0).typen, QStringList{"cell"});
}

// Both versions have to fill the same fields of Person with types in lower case, so code that uses
// a Person need not ask for the version. The uid keeps its "urn:uuid:" prefix.
TEST(VCard, Version40AndVersion21) {
    const auto v40 = VCard::readPath(Kontakte + QStringLiteral("b-kontakte-40.vcf"));
    ASSERT_TRUE(v40);
    ASSERT_EQ(v40->size(), 1);
    const VCard::Person& j = v40->at(0);
    EXPECT_EQ(j.uid, QStringLiteral("urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1"));
    EXPECT_EQ(j.vorname, QStringLiteral("Jörg Peter"));
    EXPECT_EQ(j.anrede, QStringLiteral("Dr."));
    EXPECT_EQ(j.telefone.at(0).typen, (QStringList{"voice", "cell"}));
    EXPECT_EQ(j.telefone.at(1).wert, QStringLiteral("+49-40-333333"));
    ASSERT_EQ(j.adressen.size(), 2);
    EXPECT_EQ(j.adressen.at(1).plz, QStringLiteral("20457"));

    const auto v21 = VCard::readPath(Kontakte + QStringLiteral("c-kontakte-21.vcf"));
    ASSERT_TRUE(v21);
    ASSERT_EQ(v21->size(), 1);
    const VCard::Person& b = v21->at(0);
    EXPECT_EQ(b.vorname, QStringLiteral("Jürgen"));
    EXPECT_EQ(b.organisation, QStringLiteral("Bäckerei Jürgen & Söhne"));
    EXPECT_EQ(b.telefone.at(0).typen, (QStringList{"work", "fax"}));
    EXPECT_EQ(b.emails.at(0).wert, QStringLiteral("info@baecker.example"));
}

TEST(VCard, LineEndsNestingAndDamage) {
    // The surnames stand for the cards found: one entry per card, in order, so an extra or a lost
    // card shows as well as a wrong name.
    struct Fall {
        const char* name;
        QByteArray daten;
        QStringList nachnamen;
    };
    // A card still open at the end of the data counts, and a stray END before the first BEGIN is
    // skipped. The card nested under AGENT gives no person of its own and must not overwrite the
    // outer surname, hence "D" alone. The noise passes its length of 12 because it starts with a
    // zero byte, at which a plain C string would end.
    const std::vector<Fall> faelle = {
        {"LF", "BEGIN:VCARD\nN:A;;;;\nEND:VCARD\n", {"A"}},
        {"CR only", "BEGIN:VCARD\rN:A;;;;\rEND:VCARD\r", {"A"}},
        {"lower case and group", "begin:vcard\nitem2.n:B;;\nend:vcard", {"B"}},
        {"missing end", "BEGIN:VCARD\nN:C;;;;\n", {"C"}},
        {"nested agent card",
         "BEGIN:VCARD\nN:D;;;;\nAGENT:\nBEGIN:VCARD\nN:Inner;;;;\nEND:VCARD\nEND:VCARD\n",
         {"D"}},
        {"no colon and empty lines", "BEGIN:VCARD\n\nKAPUTT\nN:E\nEND:VCARD", {"E"}},
        {"stray end", "END:VCARD\nBEGIN:VCARD\nN:F\nEND:VCARD\n", {"F"}},
        {"binary noise", QByteArray("\x00\xFF\xC3:;\"=\r\n \t=", 12), {}},
        {"empty", QByteArray(), {}},
    };
    for (const Fall& f : faelle) {
        QStringList nachnamen;
        for (const VCard::Person& p : VCard::parse(f.daten)) nachnamen.append(p.nachname);
        EXPECT_EQ(nachnamen, f.nachnamen) << f.name;
    }
}

// The street's line ends in "=", so the next line joins it although it has no leading blank:
// "Mühlen" and "weg 3" become "Mühlenweg 3". The NOTE before it is quoted-printable too but has no
// "=" at its end; if it swallowed the next line, the address would be missing. The bare HOME
// counts as a type.
TEST(VCard, QuotedPrintableSoftBreaksAndCharsets) {
    const QByteArray daten =
        "BEGIN:VCARD\r\nVERSION:2.1\r\n"
        "NOTE;ENCODING=QUOTED-PRINTABLE:x\r\n"
        "ADR;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;M=C3=BChlen=\r\n"
        "weg 3;K=C3=B6ln;;50667;\r\n"
        "FN;CHARSET=windows-1252:Gr\x80n\r\n"
        "END:VCARD\r\n";
    const auto personen = VCard::parse(daten);
    ASSERT_EQ(personen.size(), 1);
    ASSERT_EQ(personen.at(0).adressen.size(), 1);
    EXPECT_EQ(personen.at(0).adressen.at(0).strasse, QStringLiteral("Mühlenweg 3"));
    EXPECT_EQ(personen.at(0).adressen.at(0).ort, QStringLiteral("Köln"));
    EXPECT_EQ(personen.at(0).adressen.at(0).typen, QStringList{"home"});
    EXPECT_EQ(personen.at(0).anzeigename, QStringLiteral("Gr€n"));
}

TEST(VCard, Pfade) {
    QString fehler;
    EXPECT_FALSE(VCard::readPath(QStringLiteral("/nonexistent/kontakte.vcf"), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    const auto alle = VCard::readPath(Kontakte);
    ASSERT_TRUE(alle);
    // Two people from the 3.0 file and one each from the 4.0 and 2.1 files; a contact added to the
    // folder changes this sum.
    EXPECT_EQ(alle->size(), 4);
    EXPECT_TRUE(VCard::defaultPath().endsWith(QStringLiteral("/contacts")));
}

// The first value with content wins: the empty FN and the N made of semicolons only are passed
// over, and later ones do not replace what was found. Of ORG only the part before the semicolon is
// the organisation, so "Vertrieb" is dropped.
TEST(VCard, ErsteFirmaUndErsteNamenZaehlen) {
    const QByteArray daten =
        "BEGIN:VCARD\nVERSION:3.0\n"
        "FN:\nFN:Anna Erste\nFN:Anna Zweite\n"
        "N:;;;;\nN:Erste;Anna;;Frau;\nN:Zweite;Berta;;;\n"
        "ORG:Erste GmbH;Vertrieb\nORG:Zweite AG\n"
        "END:VCARD\n";
    const auto personen = VCard::parse(daten);
    ASSERT_EQ(personen.size(), 1);
    const VCard::Person& p = personen.at(0);
    EXPECT_EQ(p.organisation, QStringLiteral("Erste GmbH"));
    EXPECT_EQ(p.anzeigename, QStringLiteral("Anna Erste"));
    EXPECT_EQ(p.nachname, QStringLiteral("Erste"));
    EXPECT_EQ(p.vorname, QStringLiteral("Anna"));
    EXPECT_EQ(p.anrede, QStringLiteral("Frau"));
}

// Invalid bytes in a value of a declared character set become U+FFFD, each on its own;
// only values that declare no character set fall back to Latin-1 as a whole.
TEST(VCard, UngueltigeBytesVerderbenNichtDenGanzenWert) {
    const QString ersatz(QChar(0xFFFD));
    struct Fall {
        const char* name;
        QByteArray zeile;
        QString org;
    };
    // The bytes C3 91 80 appear twice. Declared as UTF-8, C3 91 is "Ñ" and the lone 80 becomes one
    // U+FFFD; with no charset the whole value is read as Latin-1, one character per byte. A lead
    // byte without its partner must not take the next character along: the "n" after C3 and the
    // blank after 82 both stay.
    const std::vector<Fall> faelle = {
        {"UTF-8 quoted-printable with a stray byte",
         "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=91=C3=91=C3=91=C3=91=80",
         QStringLiteral("ÑÑÑÑ") + ersatz},
        {"UTF-8 raw bytes, lower-case name", "ORG;CHARSET=utf-8:Gr\xC3\xBC\xFF\xC3\xBC\xC3n",
         QStringLiteral("Grü") + ersatz + QStringLiteral("ü") + ersatz + QStringLiteral("n")},
        {"UTF-8 valid", "ORG;CHARSET=UTF-8:M\xC3\xBCller", QStringLiteral("Müller")},
        {"no charset, valid UTF-8", "ORG:\xC3\x91u\xC3\xB1o", QStringLiteral("Ñuño")},
        {"no charset, not UTF-8: Latin-1", "ORG;ENCODING=QUOTED-PRINTABLE:=C3=91=80",
         QStringLiteral("Ã\u0091\u0080")},
        {"windows-1252", "ORG;CHARSET=windows-1252:Gr\x80n", QStringLiteral("Gr€n")},
        {"Shift_JIS with a broken pair", "ORG;CHARSET=Shift_JIS:A\x82\xA0\x82\x20Z",
         QStringLiteral("Aあ") + ersatz + QStringLiteral(" Z")},
        {"unknown charset counts as none", "ORG;CHARSET=x-unbekannt:B\xE4r", QStringLiteral("Bär")},
    };
    for (const Fall& f : faelle) {
        const auto personen = VCard::parse("BEGIN:VCARD\r\n" + f.zeile + "\r\nEND:VCARD\r\n");
        ASSERT_EQ(personen.size(), 1) << f.name;
        EXPECT_EQ(personen.at(0).organisation, f.org) << f.name;
    }
}

// Lines folded on and on without ever reaching a ":" are one logical line that is no
// property; the card around it is read as usual.
TEST(VCard, LangeFaltungenOhneDoppelpunkt) {
    // Three long runs: lines folded with a blank, lines folded with a tab whose colons come after
    // an opening quote, and soft breaks of a quoted-printable note that end at the bare "c". ORG
    // stands behind all of them, so it is found only if none of the runs swallows what follows.
    QByteArray kaputt = "BEGIN:VCARD\r\nN:Vorne;Anna;;;\r\nKAPUTT=";
    for (int i = 0; i < 3000; ++i) kaputt += "\r\n =";
    kaputt += "\r\n\"=";
    for (int i = 0; i < 3000; ++i) kaputt += "\r\n\t:=";
    kaputt += "\r\nNOTE;ENCODING=QUOTED-PRINTABLE:a=";
    for (int i = 0; i < 3000; ++i) kaputt += "\r\nb=";
    kaputt += "\r\nc\r\nORG:Hinten GmbH\r\nEND:VCARD\r\n";
    const auto personen = VCard::parse(kaputt);
    ASSERT_EQ(personen.size(), 1);
    EXPECT_EQ(personen.at(0).nachname, QStringLiteral("Vorne"));
    EXPECT_EQ(personen.at(0).organisation, QStringLiteral("Hinten GmbH"));
}
