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
    EXPECT_EQ(zeilen(personen),
              (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("Anna Ost"),
                           QStringLiteral("hanna@dach.example")}));
    EXPECT_FALSE(f.personAuswahl());
    EXPECT_TRUE(info->text().isEmpty());

    personen->setCurrentRow(0);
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
    EXPECT_FALSE(f.personAuswahl());
    personen->setCurrentRow(1);

    f.resize(700, 400);
    QTest::mouseClick(f.findChild<QPushButton*>("aktionUebernehmen"), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    ASSERT_TRUE(f.personAuswahl());
    EXPECT_EQ(f.personAuswahl()->nachname, QStringLiteral("Ost"));
    EXPECT_EQ(Datenmodell::datenmodell().rectAdressbuchauswahl().size(), QSizeF(700, 400));
}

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
    EXPECT_EQ(zeilen(gruppen),
              (QStringList{QStringLiteral("Alle Einträge"), QStringLiteral("Kunden"),
                           QStringLiteral("Lieferanten")}));
    gruppen->setCurrentRow(2);
    EXPECT_EQ(zeilen(personen), QStringList{QStringLiteral("hanna@dach.example")});

    f.findChild<QLineEdit*>("suche")->setText(QStringLiteral("nirgends"));
    EXPECT_EQ(zeilen(gruppen), QStringList{QStringLiteral("Alle Einträge")});
    EXPECT_TRUE(zeilen(personen).isEmpty());

    // Blanks only end the search.
    f.findChild<QLineEdit*>("suche")->setText(QStringLiteral("   "));
    EXPECT_EQ(personen->count(), 3);
    EXPECT_EQ(gruppen->count(), 3);
}

TEST_F(AdressbuchauswahlTest, AbbrechenUndEscapeGebenNichts) {
    for (const bool escape : {false, true}) {
        AdressbuchauswahlController f;
        f.open();
        f.findChild<Textlistenansicht*>("personen")->setCurrentRow(0);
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
    Datenmodell::datenmodell().setKontaktePfad(kontakte.filePath(QStringLiteral("fehlt.vcf")));
    AdressbuchauswahlController f;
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
    EXPECT_EQ(knopf->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    f.findChild<QLineEdit*>("suche")->setText(QStringLiteral("anna"));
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
