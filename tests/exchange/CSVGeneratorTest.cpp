/*
 * Tests the CSV export of a report by writing to a temporary file and reading the bytes back. Two
 * reports are compared with stored golden files; the other tests look at single rules: when a
 * value is quoted, when signer and total lines appear, which date is written and when writing
 * fails. The fixture's helper builds a new generator per call, so what carries over between calls
 * is the configuration, the report and the target path.
 */
#include "exchange/CSVGenerator.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "BerichtTestHilfe.h"
#include "store/Datenmodell.h"

using namespace BerichtTestHilfe;

namespace {

class CSVGeneratorTest : public ::testing::Test {
  protected:
    // Must be declared before pfad, whose initialiser calls it: members are initialised in the
    // order of their declaration.
    QTemporaryDir dir;
    QString pfad = dir.filePath(QStringLiteral("bericht.csv"));

    // Writes the report and returns the bytes of the file. For the signers, nullopt and a null
    // QString differ: nullopt leaves the line out, a null string writes the line with an empty
    // value.
    QByteArray schreibe(const std::shared_ptr<Applikationskonfiguration>& konf,
                        const std::shared_ptr<Stundenbericht>& bericht,
                        const std::optional<QString>& u1 = std::nullopt,
                        const std::optional<QString>& u2 = std::nullopt) {
        CSVGenerator g(konf->datenmodell());
        g.setStundenbericht(bericht);
        // ASSERT_TRUE can't be used here, since it returns without a value and this function
        // returns a QByteArray.
        EXPECT_TRUE(g.generiereCSV(pfad, u1, u2));
        return lies(pfad);
    }
};

TEST_F(CSVGeneratorTest, SmallReportMatchesItsGoldenFile) {
    auto bericht = std::make_shared<Stundenbericht>();
    // A fixed date is needed for a golden file, because a report without one gets the time of
    // writing.
    bericht->setDatum(QDateTime(QDate(2026, 12, 14), QTime(7, 5)));
    EXPECT_EQ(QString::fromUtf8(schreibe(konfiguration(), bericht)).toStdString(),
              QString::fromUtf8(lies(datenpfad("bericht_klein.csv"))).toStdString());
}

TEST_F(CSVGeneratorTest, FullReportMatchesItsGoldenFile) {
    EXPECT_EQ(QString::fromUtf8(schreibe(volleKonfiguration(), vollerBericht(),
                                         QStringLiteral("Hans Meister"), QString()))
                  .toStdString(),
              QString::fromUtf8(lies(datenpfad("bericht_voll.csv"))).toStdString());
}

TEST_F(CSVGeneratorTest, ValuesAreQuotedOnlyWhenTheyMustBe) {
    // Each case gives a value and the full line expected for the key k. A quote inside a value is
    // doubled, so the one that ends the text sagt "ja" is followed by the closing quote, giving
    // three in a row. Some literals are split in two because a following b would be read as
    // another digit of the hex escape.
    const struct {
        QString wert;
        QString zeile;
    } faelle[] = {
        {QStringLiteral("  frei  "), QStringLiteral("k,  frei  \n")},
        {QString(), QStringLiteral("k,\n")},
        {QStringLiteral("a,b"), QStringLiteral("k,\"a,b\"\n")},
        {QStringLiteral("a;b"), QStringLiteral("k,\"a;b\"\n")},
        {QStringLiteral("sagt \"ja\""), QStringLiteral("k,\"sagt \"\"ja\"\"\"\n")},
        {QStringLiteral("eins\nzwei"), QStringLiteral("k,\"eins\nzwei\"\n")},
        {QStringLiteral("a\rb"), QStringLiteral("k,\"a\rb\"\n")},
        {QStringLiteral("a\x0b"
                        "b"),
         QStringLiteral("k,\"a\x0b"
                        "b\"\n")},
        {QStringLiteral("a\x0c"
                        "b"),
         QStringLiteral("k,\"a\x0c"
                        "b\"\n")},
        {QStringLiteral("a\u0085b"), QStringLiteral("k,\"a\u0085b\"\n")},
        {QStringLiteral("a\u2028b"), QStringLiteral("k,\"a\u2028b\"\n")},
        {QStringLiteral("a\u2029b"), QStringLiteral("k,\"a\u2029b\"\n")},
        {QStringLiteral("a\tb'c"), QStringLiteral("k,a\tb'c\n")},
    };
    CSVGenerator g(konfiguration()->datenmodell());
    for (const auto& fall : faelle) {
        // The generator appends to one growing text, so each case compares just what was added
        // after this position.
        const qsizetype vorher = g.csv().size();
        g.attributAusgabe(QStringLiteral("k"), fall.wert);
        EXPECT_EQ(g.csv().mid(vorher), fall.zeile) << fall.wert.toStdString();
    }
}

TEST_F(CSVGeneratorTest, SignersAndTotalsFollowTheCall) {
    auto konf = volleKonfiguration();
    QString csv = QString::fromUtf8(schreibe(konf, vollerBericht()));
    // This search also rules out unterzeichner2, which contains the same word.
    EXPECT_FALSE(csv.contains(QStringLiteral("unterzeichner")));
    csv = QString::fromUtf8(schreibe(konf, vollerBericht(), QString(), QString()));
    EXPECT_TRUE(csv.endsWith(QStringLiteral("\nunterzeichner,\nunterzeichner2,\n")));

    // The model is shared with the generator that schreibe() creates, so the change takes effect
    // in the next call.
    konf->datenmodell()->setMaterialerfassungBerechnungGesamtpreis(false);
    csv = QString::fromUtf8(schreibe(konf, vollerBericht()));
    EXPECT_FALSE(csv.contains(QStringLiteral("gesamtpreisNetto")));
    // With the totals gone, the date line directly follows the last line of the third material
    // entry. Either form of the date is accepted here, quoted or not.
    EXPECT_TRUE(csv.contains(QStringLiteral("materialeintrag3.ort,\ndatum,14.12.26, 07:05\n")) ||
                csv.contains(QStringLiteral("materialeintrag3.ort,\ndatum,\"14.12.26, 07:05\"\n")));
}

TEST_F(CSVGeneratorTest, ReportWithoutDateGetsTheMomentOfWriting) {
    // The written date has no seconds: a report written at 07:05:40 reads back as 07:05:00. The
    // minute of slack keeps the comparison below from failing for that reason.
    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-60);
    const QString csv =
        QString::fromUtf8(schreibe(konfiguration(), std::make_shared<Stundenbericht>()));
    // The searched text is 8 characters long, so anfang is the first character after the opening
    // quote. If it isn't found, indexOf gives -1 and anfang becomes 7, which the next line
    // catches.
    const qsizetype anfang = csv.indexOf(QStringLiteral("\ndatum,\"")) + 8;
    ASSERT_GT(anfang, 8);
    const auto datum =
        Datenmodell::dateTimeFromString(csv.mid(anfang, csv.indexOf(u'"', anfang) - anfang));
    ASSERT_TRUE(datum.has_value());
    EXPECT_GE(*datum, vorher);
}

TEST_F(CSVGeneratorTest, WritesTheCurrentReportByDefaultAndReportsWriteFailures) {
    auto konf = konfiguration();
    EXPECT_FALSE(
        CSVGenerator(konf->datenmodell()).generiereCSV(pfad, std::nullopt));  // no current report
    konf->datenmodell()->setAktuellerBericht(std::make_shared<Stundenbericht>());
    konf->datenmodell()->aktuellerBericht()->setBerichtNrAktuell(QStringLiteral("77"));
    CSVGenerator g(konf->datenmodell());
    ASSERT_TRUE(g.generiereCSV(pfad, std::nullopt));
    EXPECT_TRUE(lies(pfad).contains("\nberichtNr,77\n"));
    // pfad is a regular file by now, so no file can be created beneath it.
    EXPECT_FALSE(g.generiereCSV(pfad + QStringLiteral("/unmoeglich.csv"), std::nullopt));
}

}  // namespace
