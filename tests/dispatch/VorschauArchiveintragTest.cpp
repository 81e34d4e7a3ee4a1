#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include "VorschauTestHilfe.h"
#include "exchange/Archiv.h"
#include "exchange/Vorschauablage.h"
#include "views/Textbausteinauswahl.h"

namespace {

class VorschauArchiveintragTest : public VorschauTest {
  protected:
    // Sends from a new preview window as the user does; the window's result.
    int senden() {
        auto f = oeffnen();
        QTest::mouseClick(feld<QPushButton>(*f, "absenden"), Qt::LeftButton);
        const int ergebnis = f->result();
        if (f->isVisible()) f->reject();
        return ergebnis;
    }
    // The one archive entry of the report: its three files, sent.
    void einEintragVersendet(const QString& ordner) {
        const QStringList dateien = QDir(ordner).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(dateien.filter(".pdf").size(), 1) << dateien.join(u',').toStdString();
        const QString basis = Archiv::entferneSuffix(dateien.filter(".pdf").value(0));
        EXPECT_EQ(dateien, (QStringList{basis + ".csv", basis + ".pdf", basis + ".xml"}));
    }
};

}  // namespace

// The mail program fails the first hand-over; the user closes the window and sends again from
// a new one: the report has one archive entry, sent.
TEST_F(VorschauArchiveintragTest, WiederholterVersandAusNeuemFensterBehaeltEinenEintrag) {
    Mailattrappe mail(0, 0, 1);
    EXPECT_EQ(senden(), 0);
    ASSERT_EQ(nachrichten(), QStringList{"Fehler beim Mailversand"});
    EXPECT_EQ(archivdateien().filter(".NV.pdf").size(), 1);
    EXPECT_EQ(senden(), 2);
    EXPECT_EQ(mail.aufrufe().size(), 2);
    einEintragVersendet(archivordner());
}

// The program ended after the entry's XML was written and before its PDF: the next send of
// the report completes that entry instead of adding one.
TEST_F(VorschauArchiveintragTest, UnvollstaendigerEintragWirdVervollstaendigt) {
    Mailattrappe mail;
    Vorschauablage abgebrochen(m);
    ASSERT_TRUE(abgebrochen.dateikontextSetzen());
    ASSERT_TRUE(abgebrochen.archiviereXML(abgebrochen.xmlPfad()));
    const QString basis = Archiv::entferneSuffix(*abgebrochen.dateinamePDF());
    ASSERT_EQ(archivdateien(), QStringList{basis + ".xml"});
    EXPECT_EQ(senden(), 2);
    EXPECT_EQ(archivdateien(), (QStringList{basis + ".csv", basis + ".pdf", basis + ".xml"}));
    EXPECT_TRUE(alarme.isEmpty()) << nachrichten().join(u'|').toStdString();
}

// Another report of the same client keeps its own entry, and a printed entry stays a record
// of what was printed (with its signatures) when a later window sends the report.
TEST_F(VorschauArchiveintragTest, AndereBerichteUndGedruckteEintraegeBleiben) {
    {
        Mailattrappe fehler(1);
        EXPECT_EQ(senden(), 0);
    }
    Mailattrappe mail;
    bericht->setBerichtNrAktuell(QStringLiteral("R-2"));
    EXPECT_EQ(senden(), 2);
    EXPECT_EQ(archivdateien().filter(".pdf").size(), 2);
    EXPECT_EQ(archivdateien().filter(".NV.pdf").size(), 1);

    QTemporaryDir druckordner;
    Druckeinstellungen::setDialogbeantworter([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(druckordner.filePath(QStringLiteral("druck.pdf")));
        return true;
    });
    const auto dritter = neuerBericht(QStringLiteral("Bauherr GmbH"), QStringLiteral("R-3"));
    m->setAktuellerBericht(dritter);
    {
        auto f = oeffnen();
        QTest::mouseClick(feld<QPushButton>(*f, "drucken"), Qt::LeftButton);
        f->reject();
    }
    EXPECT_EQ(archivdateien().filter(".NV-D.pdf").size(), 1);
    EXPECT_EQ(senden(), 2);
    EXPECT_EQ(archivdateien().filter(".NV-D.pdf").size(), 1);
    EXPECT_EQ(archivdateien().filter(".pdf").size(), 4);
}

// An attachment base beginning with ":" (a resource path to Qt's path helpers) names plain
// files in the attachment folder, and the send goes through.
TEST_F(VorschauArchiveintragTest, AnhangnameMitDoppelpunktAmAnfang) {
    Mailattrappe mail;
    m->setVersandXML(true);
    m->setNachrichtenanhangMail(QStringLiteral(":Bericht"));
    EXPECT_EQ(senden(), 2);
    EXPECT_TRUE(alarme.isEmpty()) << nachrichten().join(u'|').toStdString();
    const QStringList anhaenge = Mailattrappe::werte(mail.letzterAufruf(), "--attach");
    ASSERT_EQ(anhaenge.size(), 2);
    for (const QString& anhang : anhaenge) {
        EXPECT_TRUE(anhang.startsWith(anhangordner() + "/:Bericht_")) << anhang.toStdString();
        EXPECT_TRUE(QFileInfo(anhang).isFile());
    }
}

// A first invoice-address line longer than a folder name may be: the client folder is cut at a
// character boundary, and sending, printing and direct dispatch can file the report.
TEST_F(VorschauArchiveintragTest, LangeErsteAdresszeileGibtEinenGekuerztenOrdner) {
    Mailattrappe mail;
    bericht->setRechnungsadresse(QString(300, u'ä') + QStringLiteral("\nAm Markt 3"));
    EXPECT_EQ(senden(), 2);
    EXPECT_TRUE(alarme.isEmpty()) << nachrichten().join(u'|').toStdString();
    const QString kunde = ordner.filePath(QStringLiteral("Archiv/") + QString(127, u'ä'));
    ASSERT_TRUE(QFileInfo(kunde).isDir());
    einEintragVersendet(kunde);
}
