/*
 * Checks how a report is turned into XML on disk and which settings shape the result. The
 * fixture's helper hands a configuration's data model and a report to a new XMLGenerator, lets it
 * write into a temporary directory and returns the bytes, which are then compared with a stored
 * file or searched for elements. Many expected snippets include indentation and line breaks, so a
 * change of layout fails here just as a change of content does.
 */
#include "exchange/XMLGenerator.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "BerichtTestHilfe.h"
#include "store/Datenmodell.h"

using namespace BerichtTestHilfe;

namespace {

class XMLGeneratorTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    QString pfad = dir.filePath(QStringLiteral("bericht.xml"));

    // EXPECT_TRUE is used because an ASSERT cannot stand in a function that returns a value. After
    // a failed write the helper still returns whatever lies at pfad, possibly the output of an
    // earlier call.
    QByteArray schreibe(const std::shared_ptr<Applikationskonfiguration>& konf,
                        const std::shared_ptr<Stundenbericht>& bericht,
                        const std::optional<QString>& u1 = std::nullopt,
                        const std::optional<QString>& u2 = std::nullopt) {
        XMLGenerator g(konf->datenmodell());
        g.setStundenbericht(bericht);
        EXPECT_TRUE(g.generiereXML(pfad, u1, u2));
        return lies(pfad);
    }
    static std::shared_ptr<Stundenbericht> kleinerBericht() {
        auto b = std::make_shared<Stundenbericht>();
        b->setDatum(QDateTime(QDate(2026, 12, 14), QTime(7, 5)));
        return b;
    }
};

TEST_F(XMLGeneratorTest, SmallReportMatchesItsGoldenFile) {
    EXPECT_EQ(QString::fromUtf8(schreibe(konfiguration(), kleinerBericht())).toStdString(),
              QString::fromUtf8(lies(datenpfad("bericht_klein.xml"))).toStdString());
}

TEST_F(XMLGeneratorTest, FullReportMatchesItsGoldenFile) {
    EXPECT_EQ(QString::fromUtf8(schreibe(volleKonfiguration(), vollerBericht(),
                                         QStringLiteral("Hans Meister"), QString()))
                  .toStdString(),
              QString::fromUtf8(lies(datenpfad("bericht_voll.xml"))).toStdString());
}

TEST_F(XMLGeneratorTest, WritesTheCurrentReportOfItsConfigurationByDefault) {
    auto konf = konfiguration();
    EXPECT_FALSE(
        XMLGenerator(konf->datenmodell()).generiereXML(pfad, std::nullopt));  // no current report
    // The generator gets no report of its own below, so it falls back to the one set here in the
    // data model.
    konf->datenmodell()->setAktuellerBericht(std::make_shared<Stundenbericht>());
    konf->datenmodell()->aktuellerBericht()->setBerichtNrAktuell(QStringLiteral("77"));
    XMLGenerator g(konf->datenmodell());
    ASSERT_TRUE(g.generiereXML(pfad, std::nullopt));
    EXPECT_TRUE(lies(pfad).contains("  <berichtNr>77</berichtNr>\n"));
    EXPECT_FALSE(lies(pfad).contains("unterzeichner"));
}

TEST_F(XMLGeneratorTest, ReportWithoutDateGetsTheMomentOfWriting) {
    // The margin of a minute on both sides allows for a text without seconds: 07:05:42 written as
    // 07:05 reads back 42 seconds early.
    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-60);
    const QString xml =
        QString::fromUtf8(schreibe(konfiguration(), std::make_shared<Stundenbericht>()));
    const auto treffer = QRegularExpression(QStringLiteral("<datum>(.*)</datum>")).match(xml);
    ASSERT_TRUE(treffer.hasMatch());
    const auto datum = Datenmodell::dateTimeFromString(treffer.captured(1));
    ASSERT_TRUE(datum.has_value());
    EXPECT_GE(*datum, vorher);
    EXPECT_LE(*datum, QDateTime::currentDateTime().addSecs(60));
}

TEST_F(XMLGeneratorTest, TotalsWorkUnitAndAddressBlocksFollowTheSettings) {
    auto konf = volleKonfiguration();
    // A reference into the configuration that schreibe passes on, so each change of k takes effect
    // at the next write.
    auto& k = *konf->datenmodell();
    auto bericht = vollerBericht();
    auto zeile = std::make_shared<Material>(true);
    zeile->setGesamtpreis(QStringLiteral("100,00"));
    auto liste = std::make_shared<MaterialListe>();
    liste->append(zeile);
    bericht->setMaterialien(liste);

    k.setZeiterfassungUebernahmeAE(5400);
    QByteArray xml = schreibe(konf, bericht);
    EXPECT_TRUE(xml.contains("  <zeiteinheitAE>5400</zeiteinheitAE>\n"));
    // Net 100,00 plus tax 19,00 gives gross 119,00; searching for one joined string also fixes the
    // order of the three lines.
    EXPECT_TRUE(
        xml.contains("  <gesamtpreisNetto>100,00</gesamtpreisNetto>\n"
                     "  <steuer>19,00</steuer>\n"
                     "  <gesamtpreisBrutto>119,00</gesamtpreisBrutto>\n"));
    EXPECT_TRUE(xml.contains("<rechnungsadresseAdressbucheintrag>"));

    k.setZeiterfassungUebernahmeAE(0);
    k.setMaterialerfassungBerechnungGesamtpreis(false);
    k.setApplikationsanbindung(0);
    xml = schreibe(konf, bericht);
    for (const char* fehlt : {"zeiteinheitAE", "gesamtpreisNetto", "<steuer>", "gesamtpreisBrutto",
                              "Adressbucheintrag"})
        EXPECT_FALSE(xml.contains(fehlt)) << fehlt;
}

TEST_F(XMLGeneratorTest, EmptyListsAndSignersGiveTheirShortForms) {
    // The first signer is present but empty and gives an empty element, while the second is left
    // at nullopt and gives no element at all.
    const QByteArray xml = schreibe(konfiguration(), kleinerBericht(), QString());
    EXPECT_FALSE(xml.contains("<materialeintrag>"));
    EXPECT_FALSE(xml.contains("<taetigkeit>"));
    EXPECT_TRUE(xml.contains("  <auswahleintraege2>\n  </auswahleintraege2>\n"));
    EXPECT_TRUE(xml.contains("  <rechnungsadresse/>\n"));
    EXPECT_TRUE(xml.contains("  <unterzeichner/>\n</stundenbericht>\n"));
    EXPECT_FALSE(xml.contains("unterzeichner2"));
}

TEST_F(XMLGeneratorTest, WriteFailureIsReported) {
    // Creates an ordinary file, so that a path below it cannot be opened, whatever rights the test
    // runs with.
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    XMLGenerator g(konfiguration()->datenmodell());
    g.setStundenbericht(kleinerBericht());
    EXPECT_FALSE(g.generiereXML(pfad + QStringLiteral("/unmoeglich.xml"), std::nullopt));
    // With a null report, and none current in the model, the call must fail before it creates a
    // file.
    g.setStundenbericht(nullptr);
    EXPECT_FALSE(g.generiereXML(dir.filePath(QStringLiteral("ohne.xml")), std::nullopt));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ohne.xml"))));
}

}  // namespace
