/*
 * Drops report files as bytes onto the edit page through performDrop() and checks what an import
 * does to the report list, the current report and the number counter. Each test starts with one
 * loaded report and the counter at 500. Questions to the user are collected in alarme and answered
 * from antworten, by the index of the button.
 */
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "EditorTestHilfe.h"
#include "support/Testdaten.h"

namespace {

// Reads a file from the exchange test data. If it cannot be opened, the failure is recorded under
// its name.
QByteArray datei(const char* name) {
    QFile f(testdaten(QStringLiteral("/exchange/")) + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

class BerichtimportTest : public EditorseitenTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Set before the page is created and loaded; the tests expect 500 as the next number given
        // out.
        m->setBerichtNr(500);
        seiteErzeugen();
        seite->aktualisieren();
    }
};

TEST_F(BerichtimportTest, KeinBerichtAendertNichts) {
    // No data, text that is not XML, and well-formed XML with a foreign root element.
    for (const QByteArray& daten :
         {QByteArray(), QByteArray("kein xml"), QByteArray("<?xml version=\"1.0\"?><andere/>")}) {
        EXPECT_FALSE(seite->performDrop(daten));
        EXPECT_EQ(m->stundenberichte()->size(), 1);
        EXPECT_EQ(m->aktuellerBericht(), bericht);
        EXPECT_EQ(m->berichtNr(), 500);
        EXPECT_TRUE(alarme.isEmpty());
        EXPECT_EQ(seite->findChild<QLineEdit*>("berichtnummer")->text(),
                  QStringLiteral("2026-117"));
    }
}

TEST_F(BerichtimportTest, NeuerOffenerBerichtMitNeuerNummer) {
    m->setBerichtnummerUebernehmenBeiImport(false);
    // Typed but not yet written back: the import must save it to the old report before the new one
    // becomes current.
    seite->findChild<QPlainTextEdit*>("ausgefuehrteArbeiten")
        ->setPlainText(QStringLiteral("kurz vor dem Import"));
    ASSERT_TRUE(seite->performDrop(datei("bericht_voll.xml")));
    EXPECT_TRUE(alarme.isEmpty());  // no question
    ASSERT_EQ(m->stundenberichte()->size(), 2);
    const auto neu = m->aktuellerBericht();
    EXPECT_EQ(m->stundenberichte()->at(1), neu);
    EXPECT_FALSE(neu->arbeitsauftrag());
    EXPECT_EQ(neu->berichtNrOrig(), 500);
    // The new report used up 500, so the counter moves on by one.
    EXPECT_EQ(m->berichtNr(), 501);
    EXPECT_EQ(bericht->arbeiten(), QStringLiteral("kurz vor dem Import"));
    EXPECT_EQ(seite->findChild<QLineEdit*>("berichtnummer")->text(), neu->berichtNrAktuell());
}

TEST_F(BerichtimportTest, NummerBehaltenOderNicht) {
    m->setBerichtnummerUebernehmenBeiImport(true);
    antworten = {1};  // "Nein"
    ASSERT_TRUE(seite->performDrop(datei("bericht_voll.xml")));
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.at(0).nachricht, QStringLiteral("Berichtnummer übernehmen"));
    EXPECT_EQ(alarme.at(0).knoepfe, (QStringList{"Ja", "Nein"}));
    EXPECT_EQ(m->aktuellerBericht()->berichtNrOrig(), 500);
    EXPECT_EQ(m->berichtNr(), 501);

    alarme.clear();
    antworten = {0};  // "Ja"
    ASSERT_TRUE(seite->performDrop(datei("bericht_voll.xml")));
    EXPECT_EQ(alarme.size(), 1);
    EXPECT_EQ(m->aktuellerBericht()->berichtNrAktuell(), QStringLiteral("R-0042"));
    EXPECT_EQ(m->aktuellerBericht()->berichtNrOrig(), 42);
    // A number kept from the file uses none of the counter's, which stays at 501.
    EXPECT_EQ(m->berichtNr(), 501);

    // The same number a second time: imported, and the user learns that it is taken.
    alarme.clear();
    antworten = {0};
    ASSERT_TRUE(seite->performDrop(datei("bericht_voll.xml")));
    // The first report and three imports; a number already taken does not stop the third.
    EXPECT_EQ(m->stundenberichte()->size(), 4);
    ASSERT_EQ(alarme.size(), 2);
    EXPECT_EQ(alarme.at(1).nachricht, QStringLiteral("Berichtnummer bereits vergeben"));
    EXPECT_TRUE(alarme.at(1).text.contains(QStringLiteral("R-0042")));
    EXPECT_EQ(alarme.at(1).knoepfe, QStringList{"OK"});
    EXPECT_EQ(m->aktuellerBericht()->berichtNrAktuell(), QStringLiteral("R-0042"));
}

}  // namespace
