/*
 * Drives the contact picker through its real widgets, found by object name, and checks what its
 * two lists, its info label and personAuswahl() show. The group list filters the person list, the
 * search narrows both, and the chosen person is read from the window after it has closed. Most
 * tests read the three vCard files the fixture writes; the last one hands the window a generated
 * address book instead. The contact path has to be set before a window is constructed, because the
 * constructor already fills the lists.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "AdressbuchTestHilfe.h"
#include "addressbook/AdressbuchauswahlController.h"
#include "support/Klartext.h"
#include "support/Tastatur.h"

namespace {

using AdressbuchauswahlTest = AdressbuchFensterTest;

TEST_F(AdressbuchauswahlTest, OeffnenWaehlenUndUebernehmen) {
    // The stored size differs from the 700 x 400 set further down, so the last check can pass only
    // if accepting the window writes its new size back.
    Datenmodell::datenmodell().setRectAdressbuchauswahl(QRectF(240, 220, 640, 370));
    AdressbuchauswahlController f;
    f.setWindowTitle(QStringLiteral("Rechnungsadresse"));
    f.open();
    auto* gruppen = f.findChild<Textlistenansicht*>("gruppen");
    auto* personen = f.findChild<Textlistenansicht*>("personen");
    auto* info = f.findChild<QLabel*>("info");
    ASSERT_TRUE(gruppen && personen && info);
    EXPECT_EQ(zeilen(gruppen),
              (QStringList{QStringLiteral("Alle Einträge"), QStringLiteral("Kunden"),
                           QStringLiteral("Lieferanten")}));
    EXPECT_EQ(gruppen->currentRow(), 0);
    // Sorted by the name shown, which puts the first name in front: row 0 is Anna Berg, and the
    // card without an N line comes last under its mail address.
    EXPECT_EQ(zeilen(personen),
              (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("Anna Ost"),
                           QStringLiteral("hanna@dach.example")}));
    EXPECT_FALSE(f.personAuswahl());
    EXPECT_TRUE(info->text().isEmpty());

    personen->setCurrentRow(0);
    // Company, department, name, street, postcode with city, country and mail each take one line,
    // the last one ending in a newline too.
    EXPECT_EQ(info->text(), QStringLiteral("Berg Bau GmbH\nEinkauf\nAnna Berg\nHafenstr. 1\n"
                                           "20457 Hamburg\nDeutschland\nanna@berg.example\n"));
    // Contact files are outside data: what they hold is shown as typed, never as markup.
    EXPECT_EQ(info->textFormat(), Qt::PlainText);
    EXPECT_EQ(labelsMitRichText(f), "");
    // Losing the selection keeps the chosen person.
    personen->clearSelection();
    EXPECT_FALSE(info->text().isEmpty());

    // A group shows its members.
    gruppen->setCurrentRow(1);
    EXPECT_EQ(zeilen(personen),
              (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("Anna Ost")}));
    // Unlike clearing the selection, choosing another group drops the chosen person, so one has to
    // be picked again before accepting.
    EXPECT_FALSE(f.personAuswahl());
    personen->setCurrentRow(1);

    f.resize(700, 400);
    QTest::mouseClick(f.findChild<QPushButton*>("aktionUebernehmen"), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    // The person stays readable after the window has closed; callers fetch the result this way.
    ASSERT_TRUE(f.personAuswahl());
    EXPECT_EQ(f.personAuswahl()->nachname, QStringLiteral("Ost"));
    EXPECT_EQ(Datenmodell::datenmodell().rectAdressbuchauswahl().size(), QSizeF(700, 400));
}

// Each word has to match, ignoring case, but anywhere in a contact's data and in different fields.
// Anna Ost drops out because nothing on her card holds "hamburg".
TEST_F(AdressbuchauswahlTest, SucheNachZweiWoertern) {
    AdressbuchauswahlController f;
    f.open();
    auto* gruppen = f.findChild<Textlistenansicht*>("gruppen");
    auto* personen = f.findChild<Textlistenansicht*>("personen");
    Tastatur::tippen(f.findChild<QLineEdit*>("suche"), QStringLiteral("anna hamburg"));
    QTest::keyClick(f.findChild<QLineEdit*>("suche"), Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());  // Return searches; it does not end the window
    // Anna Berg lives in Hamburg; the roof company's name holds hamburg, its mail anna.
    EXPECT_EQ(zeilen(personen),
              (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("hanna@dach.example")}));
    // Both groups stay because each still has a hit: Anna Berg in Kunden, the roof company in
    // Lieferanten.
    EXPECT_EQ(zeilen(gruppen),
              (QStringList{QStringLiteral("Alle Einträge"), QStringLiteral("Kunden"),
                           QStringLiteral("Lieferanten")}));
    // Group and search apply together: of the two hits only the one in Lieferanten is left.
    gruppen->setCurrentRow(2);
    EXPECT_EQ(zeilen(personen), QStringList{QStringLiteral("hanna@dach.example")});

    // Setting the text is enough to search, without Return. With no hit the groups vanish, but the
    // row "Alle Einträge" stays.
    f.findChild<QLineEdit*>("suche")->setText(QStringLiteral("nirgends"));
    EXPECT_EQ(zeilen(gruppen), QStringList{QStringLiteral("Alle Einträge")});
    EXPECT_TRUE(zeilen(personen).isEmpty());

    // Blanks only end the search.
    f.findChild<QLineEdit*>("suche")->setText(QStringLiteral("   "));
    // Back to all three contacts, and to "Alle Einträge" plus the two groups.
    EXPECT_EQ(personen->count(), 3);
    EXPECT_EQ(gruppen->count(), 3);
}

TEST_F(AdressbuchauswahlTest, AbbrechenUndEscapeGebenNichts) {
    // A new window in each round, so that the second way of cancelling does not start from a
    // window already closed by the first.
    for (const bool escape : {false, true}) {
        AdressbuchauswahlController f;
        f.open();
        f.findChild<Textlistenansicht*>("personen")->setCurrentRow(0);
        // Makes sure there is a choice to lose; otherwise the check for no person after cancelling
        // would prove nothing.
        ASSERT_TRUE(f.personAuswahl());
        if (escape)
            QTest::keyClick(&f, Qt::Key_Escape);
        else
            QTest::mouseClick(f.findChild<QPushButton*>("aktionAbbrechen"), Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.personAuswahl());
    }
}

TEST_F(AdressbuchauswahlTest, UnlesbareKontakteZeigenNurAlleEintraege) {
    // No such file was written, and this replaces the folder from SetUp. An unreadable source must
    // leave an empty picker rather than a failure.
    Datenmodell::datenmodell().setKontaktePfad(kontakte.filePath(QStringLiteral("fehlt.vcf")));
    AdressbuchauswahlController f;
    // Checked without open(): the lists are filled on construction.
    EXPECT_EQ(zeilen(f.findChild<Textlistenansicht*>("gruppen")),
              QStringList{QStringLiteral("Alle Einträge")});
    EXPECT_EQ(f.findChild<Textlistenansicht*>("personen")->count(), 0);
}

TEST_F(AdressbuchauswahlTest, KontaktquelleWaehlen) {
    // Contacts kept elsewhere (an exported file, say): the picker is told where they are,
    // reads them at once and keeps the place for the next time.
    Datenmodell::datenmodell().setKontaktePfad(kontakte.filePath(QStringLiteral("fehlt.vcf")));
    AdressbuchauswahlController f;
    auto* knopf = f.findChild<QToolButton*>("kontaktquelle");
    ASSERT_TRUE(knopf);
    ASSERT_TRUE(knopf->menu());
    EXPECT_EQ(knopf->menu()->actions().size(), 2);
    // Masked, because a policy such as Qt::StrongFocus holds further bits besides the one for Tab.
    EXPECT_EQ(knopf->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    // Left over from the old source, to be cleared by the change. All three cards contain "anna",
    // so it is the check for an empty field below, not the row count, that shows the reset.
    f.findChild<QLineEdit*>("suche")->setText(QStringLiteral("anna"));
    // A folder is accepted here just as a single file path is. The call stores the path in the
    // data model and refills the lists without reopening the window.
    f.kontaktquelleSetzen(kontakte.path());
    EXPECT_EQ(Datenmodell::datenmodell().kontaktePfad(), kontakte.path());
    EXPECT_EQ(f.findChild<QLineEdit*>("suche")->text(), QString());
    EXPECT_EQ(zeilen(f.findChild<Textlistenansicht*>("gruppen")),
              (QStringList{QStringLiteral("Alle Einträge"), QStringLiteral("Kunden"),
                           QStringLiteral("Lieferanten")}));
    EXPECT_EQ(f.findChild<Textlistenansicht*>("personen")->count(), 3);
    EXPECT_EQ(f.findChild<Textlistenansicht*>("gruppen")->currentRow(), 0);
    EXPECT_FALSE(f.personAuswahl());
}

}  // namespace

namespace {

// 3,000 contacts in 300 groups: the keys walk groups and persons, a typed search narrows
// both lists, a double-click or Return takes the chosen person.
TEST_F(AdressbuchauswahlTest, DreitausendKontakteMitTastaturUndSuche) {
    QList<VCard::Person> liste;
    for (int i = 0; i < 3000; ++i) {
        VCard::Person p;
        // Padded to four digits so that sorting as text gives the same order as sorting by number.
        p.nachname = QStringLiteral("Kunde %1").arg(i, 4, 10, QChar('0'));
        p.vorname = i % 2 ? QStringLiteral("Anna") : QStringLiteral("Łukasz");
        // Ten contacts per group, for example 0, 300, 600 up to 2700 in "Gruppe 000". As 300 is
        // even, a group holds only even or only odd numbers, so all its members share one first
        // name.
        p.kategorien = {QStringLiteral("Gruppe %1").arg(i % 300, 3, 10, QChar('0'))};
        liste.append(p);
    }
    // With the address book passed in, the fixture's vCard files play no part: the count below is
    // 3000, not 3003.
    AdressbuchauswahlController f(Systemadressbuch(liste), nullptr);
    const auto [gruppen, personen] = zeigen(f, QSize(800, 600));
    ASSERT_TRUE(gruppen && personen);
    // The 300 groups and the row "Alle Einträge".
    EXPECT_EQ(gruppen->count(), 301);
    EXPECT_EQ(personen->count(), 3000);
    // "Anna" sorts before "Łukasz", and Anna has the odd numbers, so the first row is 0001 and not
    // 0000.
    EXPECT_EQ(personen->text(0), QStringLiteral("Anna Kunde 0001"));

    gruppen->setFocus(Qt::TabFocusReason);
    // Row 0 is already current, so one Down lands on row 1, "Gruppe 000".
    QTest::keyClick(gruppen, Qt::Key_Down);
    EXPECT_EQ(gruppen->ausgewaehlteZeile(), 1);
    EXPECT_EQ(zeilen(personen).mid(0, 2), (QStringList{QStringLiteral("Łukasz Kunde 0000"),
                                                       QStringLiteral("Łukasz Kunde 0300")}));
    QTest::keyClick(gruppen, Qt::Key_Tab);
    ASSERT_TRUE(personen->hasFocus());
    // The same holds here: Down goes from the current row 0 to row 1, the contact 0300.
    QTest::keyClick(personen, Qt::Key_Down);
    EXPECT_EQ(personen->ausgewaehlteZeile(), 1);
    EXPECT_EQ(f.findChild<QLabel*>("info")->text(), QStringLiteral("Łukasz Kunde 0300\n"));

    // A search typed with Shift for the capital: the hits and their groups.
    Tastatur::tippen(f.findChild<QLineEdit*>("suche"), QStringLiteral("ŁUKASZ 29"));
    // The search has moved the selection from "Gruppe 000" back to "Alle Einträge"; otherwise the
    // hits would be limited to that group.
    EXPECT_EQ(gruppen->currentRow(), 0);
    // 65 hits: five even numbers each in 0290 to 0298, 1290 to 1298 and 2290 to 2298, and fifty in
    // 2900 to 2998. Numbers ending in 29 are odd and so belong to Anna. Group names are not
    // searched: 0590 is in "Gruppe 290" and is no hit.
    EXPECT_EQ(zeilen(personen),
              (QStringList{QStringLiteral("Łukasz Kunde 0290"), QStringLiteral("Łukasz Kunde 0292"),
                           QStringLiteral("Łukasz Kunde 0294"), QStringLiteral("Łukasz Kunde 0296"),
                           QStringLiteral("Łukasz Kunde 0298"), QStringLiteral("Łukasz Kunde 1290"),
                           QStringLiteral("Łukasz Kunde 1292"), QStringLiteral("Łukasz Kunde 1294"),
                           QStringLiteral("Łukasz Kunde 1296"), QStringLiteral("Łukasz Kunde 1298"),
                           QStringLiteral("Łukasz Kunde 2290"), QStringLiteral("Łukasz Kunde 2292"),
                           QStringLiteral("Łukasz Kunde 2294"), QStringLiteral("Łukasz Kunde 2296"),
                           QStringLiteral("Łukasz Kunde 2298"), QStringLiteral("Łukasz Kunde 2900"),
                           QStringLiteral("Łukasz Kunde 2902"), QStringLiteral("Łukasz Kunde 2904"),
                           QStringLiteral("Łukasz Kunde 2906"), QStringLiteral("Łukasz Kunde 2908"),
                           QStringLiteral("Łukasz Kunde 2910"), QStringLiteral("Łukasz Kunde 2912"),
                           QStringLiteral("Łukasz Kunde 2914"), QStringLiteral("Łukasz Kunde 2916"),
                           QStringLiteral("Łukasz Kunde 2918"), QStringLiteral("Łukasz Kunde 2920"),
                           QStringLiteral("Łukasz Kunde 2922"), QStringLiteral("Łukasz Kunde 2924"),
                           QStringLiteral("Łukasz Kunde 2926"), QStringLiteral("Łukasz Kunde 2928"),
                           QStringLiteral("Łukasz Kunde 2930"), QStringLiteral("Łukasz Kunde 2932"),
                           QStringLiteral("Łukasz Kunde 2934"), QStringLiteral("Łukasz Kunde 2936"),
                           QStringLiteral("Łukasz Kunde 2938"), QStringLiteral("Łukasz Kunde 2940"),
                           QStringLiteral("Łukasz Kunde 2942"), QStringLiteral("Łukasz Kunde 2944"),
                           QStringLiteral("Łukasz Kunde 2946"), QStringLiteral("Łukasz Kunde 2948"),
                           QStringLiteral("Łukasz Kunde 2950"), QStringLiteral("Łukasz Kunde 2952"),
                           QStringLiteral("Łukasz Kunde 2954"), QStringLiteral("Łukasz Kunde 2956"),
                           QStringLiteral("Łukasz Kunde 2958"), QStringLiteral("Łukasz Kunde 2960"),
                           QStringLiteral("Łukasz Kunde 2962"), QStringLiteral("Łukasz Kunde 2964"),
                           QStringLiteral("Łukasz Kunde 2966"), QStringLiteral("Łukasz Kunde 2968"),
                           QStringLiteral("Łukasz Kunde 2970"), QStringLiteral("Łukasz Kunde 2972"),
                           QStringLiteral("Łukasz Kunde 2974"), QStringLiteral("Łukasz Kunde 2976"),
                           QStringLiteral("Łukasz Kunde 2978"), QStringLiteral("Łukasz Kunde 2980"),
                           QStringLiteral("Łukasz Kunde 2982"), QStringLiteral("Łukasz Kunde 2984"),
                           QStringLiteral("Łukasz Kunde 2986"), QStringLiteral("Łukasz Kunde 2988"),
                           QStringLiteral("Łukasz Kunde 2990"), QStringLiteral("Łukasz Kunde 2992"),
                           QStringLiteral("Łukasz Kunde 2994"), QStringLiteral("Łukasz Kunde 2996"),
                           QStringLiteral("Łukasz Kunde 2998")}));
    // A group stays when each word matched one of its members: 60 groups and "Alle Einträge".
    EXPECT_EQ(gruppen->count(), 61);
    // The lists anew: no person chosen; a click chooses a hit, Return takes it.
    EXPECT_FALSE(f.personAuswahl());
    // Rows 0 to 4 are 0290 to 0298, so row 5 is 1290. The click goes to the viewport, the widget
    // that receives the mouse events of a scrolling view.
    QTest::mouseClick(personen->viewport(), Qt::LeftButton, {},
                      personen->zeilenrechteck(5).center());
    ASSERT_TRUE(f.personAuswahl());
    // In the list Return accepts and closes the window, whereas in the search field it only
    // searches.
    QTest::keyClick(personen, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    ASSERT_TRUE(f.personAuswahl());
    EXPECT_EQ(f.personAuswahl()->nachname, QStringLiteral("Kunde 1290"));
}

}  // namespace
