/*
 * Tests what happens around sending a report from the preview: choosing the recipients, naming and
 * copying attachments, moving on to the next report and filing the sent one in the archive. The
 * first tests call static functions and work on temporary folders with real files and symbolic
 * links. The fixture at the end adds a configuration whose data folder is temporary and a model
 * with three reports. The archive tests follow one report from its first filing through printing
 * to sending and check that its files are renamed along the way, not multiplied.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BerichtTestHilfe.h"
#include "exchange/Archiv.h"
#include "exchange/Vorschauablage.h"
#include "exchange/Vorschauversand.h"
#include "store/Berichtsliste.h"

namespace {

// Creates a small file. A failing ASSERT leaves just this helper, not the calling test, which then
// runs on without the file.
void schreiben(const QString& pfad, const QByteArray& inhalt = "x") {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

}  // namespace

TEST(Vorschauversand, EmpfaengerNachMaske) {
    struct Fall {
        // Sum of bits, as the cases show: 1 adds the internal addresses, 2 the blind copy, 4 the
        // address in rechnung and 8 the one in ort. 7 is 1+2+4, so ort gets nothing there.
        qint32 maske;
        QStringList intern;
        QString rechnung;
        QString ort;
        // The expected lists. Customer addresses go to the copy list while an internal address is
        // the main recipient; with 12 = 4+8 there is none, so both customers move to the to list.
        QStringList an, kopie, blind;
    };
    const QStringList intern{"buero@firma.de", "chef@firma.de"};
    const QStringList bcc{"ablage@firma.de"};
    const Fall faelle[] = {
        {7, intern, "kunde@x.de", "ort@x.de", intern, {"kunde@x.de"}, bcc},
        {15, intern, "kunde@x.de", "ort@x.de", intern, {"kunde@x.de", "ort@x.de"}, bcc},
        // bit 1 without internal addresses: the customer is the to recipient
        {7, {}, "kunde@x.de", "", {"kunde@x.de"}, {}, bcc},
        {12, intern, "kunde@x.de", "ort@x.de", {"kunde@x.de", "ort@x.de"}, {}, {}},
        // empty customer addresses add nobody
        {13, intern, "", "", intern, {}, {}},
        {0, intern, "kunde@x.de", "ort@x.de", {}, {}, {}},
        {2, intern, "kunde@x.de", "", {}, {}, bcc},
        // duplicates stay
        {5, {"kunde@x.de"}, "kunde@x.de", "", {"kunde@x.de"}, {"kunde@x.de"}, {}},
    };
    for (const Fall& f : faelle) {
        Mailnachricht n;
        Vorschauversand::empfaengerSetzen(n, f.maske, f.intern, bcc, f.rechnung, f.ort);
        EXPECT_EQ(n.an, f.an) << f.maske;
        EXPECT_EQ(n.kopie, f.kopie) << f.maske;
        EXPECT_EQ(n.blindkopie, f.blind) << f.maske;
    }
}

// The attachment base comes from report data: it must never leave the folder or hold line
// breaks, whatever the report holds.
TEST(Vorschauversand, AnhangnameAusBerichtsdatenSicher) {
    struct Fall {
        // Joined to the archive name with an underscore. A slash, a backslash or a control
        // character is replaced by one underscore each, so CR LF gives two. Dots stay, since ".."
        // can't lead out of the folder once it is part of a longer name.
        QString basis;
        QString erwartet;
    };
    const Fall faelle[] = {
        {"Bericht 12", "Bericht 12_14.12.26.NV.pdf"},
        {"..", ".._14.12.26.NV.pdf"},
        {"", "_14.12.26.NV.pdf"},
        {"../../etc/x", ".._.._etc_x_14.12.26.NV.pdf"},
        {QStringLiteral("a\r\nb"), "a__b_14.12.26.NV.pdf"},
        {QString("a") + QChar(0) + "b", "a_b_14.12.26.NV.pdf"},
        {"a\\b\tc", "a_b_c_14.12.26.NV.pdf"},
        {"Müller", "Müller_14.12.26.NV.pdf"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Vorschauversand::anhangname(f.basis, "14.12.26.NV.pdf"), f.erwartet);
    // 300 umlauts take 600 bytes, more than a file name may have. The base is shortened and the
    // archive name behind it stays whole.
    const QString lang = Vorschauversand::anhangname(QString(300, u'ä'), "14.12.26.NV.pdf");
    EXPECT_LE(lang.toUtf8().size(), 255);
    EXPECT_TRUE(lang.endsWith("_14.12.26.NV.pdf"));

    QTemporaryDir ordner;
    const QString anhang = Vorschauversand::anhangordnerVorbereiten(ordner.path());
    schreiben(ordner.filePath("quelle"));
    for (const Fall& f : faelle) {
        const QString kopie = Vorschauversand::kopieren(
            ordner.filePath("quelle"), anhang, Vorschauversand::anhangname(f.basis, "b.pdf"));
        ASSERT_FALSE(kopie.isEmpty());
        // The real check of the names: the copy has to lie directly in the attachment folder,
        // whatever the base contained.
        EXPECT_EQ(QFileInfo(kopie).absolutePath(), anhang);
    }
    // kopieren() also refuses unsuitable names by itself when they don't come from anhangname().
    // An empty string means that nothing was copied.
    EXPECT_TRUE(Vorschauversand::kopieren(ordner.filePath("quelle"), anhang, "..").isEmpty());
    EXPECT_TRUE(Vorschauversand::kopieren(ordner.filePath("quelle"), anhang, "a/b").isEmpty());
}

// Names found by fuzzing: a base beginning with ":" (a resource path to QDir), line breaks in
// an archive file's name, archive names at the file-name limit, characters of four bytes at
// the cut. Each gives one file name of at most 255 bytes, copied into the folder under it.
TEST(Vorschauversand, AnhangnamenBehaltenIhreBedeutung) {
    const QString grenzname = QString(251, u'x') + ".pdf";  // 255 bytes
    // One character of four bytes in UTF-8 and two code units in a QString. The suffix
    // "_14.12.26.NV.pdf" takes 16 of the 255 bytes and leaves 239; 59 of these characters need
    // 236, a 60th would no longer fit.
    const QString lachen = QStringLiteral("\U0001F600");
    struct Fall {
        QString basis;
        QString archivname;
        // When the archive name alone fills the limit, the base disappears and the archive name is
        // cut before its extension: 1 + 250 + 4 = 255 bytes. Without an extension 127 umlauts
        // remain, 1 + 254 bytes.
        QString erwartet;
    };
    const Fall faelle[] = {
        {":Bericht", "14.12.26.NV.pdf", ":Bericht_14.12.26.NV.pdf"},
        {":/etc/passwd", "b.pdf", ":_etc_passwd_b.pdf"},
        {"Bericht", "14.12.26\r\n.xml", "Bericht_14.12.26__.xml"},
        {"Bericht", QStringLiteral("a\u2028b.csv"), "Bericht_a_b.csv"},
        {"Bericht", grenzname, "_" + QString(250, u'x') + ".pdf"},
        {"Bericht", QString(300, u'ä'), "_" + QString(127, u'ä')},
        {lachen.repeated(200), "14.12.26.NV.pdf", lachen.repeated(59) + "_14.12.26.NV.pdf"},
    };
    QTemporaryDir ordner;
    const QString anhang = Vorschauversand::anhangordnerVorbereiten(ordner.path());
    schreiben(ordner.filePath("quelle"));
    for (const Fall& f : faelle) {
        const QString name = Vorschauversand::anhangname(f.basis, f.archivname);
        EXPECT_EQ(name, f.erwartet);
        EXPECT_LE(name.toUtf8().size(), 255);
        // Half a surrogate pair can't be encoded in UTF-8, so a name cut there would not survive
        // the round trip.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);  // no half character
        const QString kopie = Vorschauversand::kopieren(ordner.filePath("quelle"), anhang, name);
        // The path is joined by hand because filePath() would take a name beginning with ":" as an
        // absolute path.
        EXPECT_EQ(kopie, anhang + u'/' + name);
        EXPECT_TRUE(QFileInfo(kopie).isFile()) << name.toStdString();
    }
    // Extra attachments of the configuration folder are named as they are.
    schreiben(ordner.path() + "/:Preise.pdf");
    EXPECT_EQ(Vorschauversand::zusatzanhaenge(ordner.path()),
              QStringList{ordner.path() + "/:Preise.pdf"});
}

TEST(Vorschauversand, AnhangordnerGeleertOhneLinksZuFolgen) {
    QTemporaryDir daten;
    QTemporaryDir fremd;
    schreiben(fremd.filePath("wichtig.txt"));
    const QString anhang = Vorschauversand::anhangordnerVorbereiten(daten.path());
    ASSERT_EQ(anhang, daten.filePath("Anhang"));
    // An old file and a link to a foreign folder: both have to go at the next preparation, but the
    // content behind the link must stay.
    schreiben(anhang + "/alt.pdf");
    ASSERT_TRUE(QFile::link(fremd.path(), anhang + "/link"));
    EXPECT_EQ(Vorschauversand::anhangordnerVorbereiten(daten.path()), anhang);
    // Hidden and system entries are included, as a plain listing could miss leftovers such as
    // broken links.
    EXPECT_TRUE(QDir(anhang).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFileInfo::exists(fremd.filePath("wichtig.txt")));
    // A link in the folder's place is removed, its target stays.
    ASSERT_TRUE(QDir(anhang).removeRecursively());
    ASSERT_TRUE(QFile::link(fremd.path(), anhang));
    EXPECT_EQ(Vorschauversand::anhangordnerVorbereiten(daten.path()), anhang);
    EXPECT_FALSE(QFileInfo(anhang).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(fremd.filePath("wichtig.txt")));
    // No parent: nothing is created.
    EXPECT_TRUE(Vorschauversand::anhangordnerVorbereiten(daten.filePath("fehlt")).isEmpty());
}

TEST(Vorschauversand, ZusatzanhaengeNurPdfDateien) {
    QTemporaryDir ordner;
    schreiben(ordner.filePath("b.pdf"));
    schreiben(ordner.filePath("a.pdf"));
    schreiben(ordner.filePath("c.PDF"));
    schreiben(ordner.filePath("d.pdf.txt"));
    QDir(ordner.path()).mkdir("e.pdf");
    QDir(ordner.path()).mkdir("sub");
    schreiben(ordner.filePath("sub/f.pdf"));
    QFile::link(ordner.filePath("a.pdf"), ordner.filePath("g.pdf"));
    // What remains is the regular files ending in lower-case .pdf, sorted by name though b.pdf was
    // created first. The upper-case ending, .pdf.txt, the folder e.pdf, the file in the subfolder
    // and the link g.pdf are left out.
    EXPECT_EQ(Vorschauversand::zusatzanhaenge(ordner.path()),
              (QStringList{ordner.filePath("a.pdf"), ordner.filePath("b.pdf")}));
}

class VorschauablageTest : public ::testing::Test {
  protected:
    // Sets up three reports, "Kunde 0" to "Kunde 2", and makes the middle one current. That leaves
    // a neighbour on either side, so a test can see which one follows after removal.
    void SetUp() override {
        konf = BerichtTestHilfe::konfiguration();
        konf->setPfad(ordner.path());
        m = konf->datenmodell();
        for (int i = 0; i < 3; ++i) {
            auto b = std::make_shared<Stundenbericht>();
            b->setRechnungsadresse(QStringLiteral("Kunde %1\nWeg 1").arg(i));
            b->setBerichtNrAktuell(QStringLiteral("R-%1").arg(i));
            m->stundenberichte()->append(b);
        }
        m->setAktuellerBericht(m->stundenberichte()->at(1));
    }
    // Data folder of the configuration; the archive is created beneath it.
    QTemporaryDir ordner;
    std::shared_ptr<Applikationskonfiguration> konf;
    std::shared_ptr<DatenmodellApplikation> m;
};

TEST_F(VorschauablageTest, NaechsterBericht) {
    // Holding the sent report keeps its pointer valid for the contains() check after it has left
    // the list.
    const auto gesendet = m->aktuellerBericht();
    Vorschauversand::naechsterBericht(*m, false);
    EXPECT_EQ(m->stundenberichte()->size(), 2);
    EXPECT_FALSE(m->stundenberichte()->contains(gesendet.get()));
    // The position stays the same: with entry 1 removed, the former third report moves up to index
    // 1 and becomes current.
    EXPECT_EQ(m->aktuellerBericht(), m->stundenberichte()->at(1));
    // With true the number of reports stays the same and the current one has an empty addressee.
    Vorschauversand::naechsterBericht(*m, true);
    EXPECT_EQ(m->stundenberichte()->size(), 2);
    EXPECT_EQ(m->aktuellerBericht()->getAdressat(), QString());
    // The last one sent with "Nein": a new empty one takes its place.
    m->stundenberichte()->clear();
    auto b = std::make_shared<Stundenbericht>();
    m->stundenberichte()->append(b);
    m->setAktuellerBericht(b);
    Vorschauversand::naechsterBericht(*m, false);
    ASSERT_EQ(m->stundenberichte()->size(), 1);
    // b is still held here, so a new report can't happen to get the same address.
    EXPECT_NE(m->aktuellerBericht(), b);
}

TEST_F(VorschauablageTest, DruckenDannVersendenEinEintrag) {
    struct Fall {
        bool aktiv, aktiv2;
        // Signer entries expected in each of the XML and CSV files. The second signature counts
        // only together with the first, so false/true gives 0.
        int eintraege;
    };
    for (const Fall f : {Fall{true, true, 2}, Fall{true, false, 1}, Fall{false, true, 0}}) {
        m->setUnterschriftAktiv(f.aktiv);
        m->setUnterschrift2aktiv(f.aktiv2);
        Vorschauablage ablage(m);
        // Without PDF data the call returns false, yet the file name is set afterwards. The base
        // taken from it has to stay the same through the later steps.
        EXPECT_FALSE(ablage.archivieren(std::nullopt));
        ASSERT_TRUE(ablage.dateinamePDF());
        EXPECT_EQ(*ablage.auftraggeber(), QStringLiteral("Kunde 1"));
        const QString basis = Archiv::entferneSuffix(*ablage.dateinamePDF());
        ASSERT_TRUE(ablage.archivieren(QByteArray("%PDF-1.4 eins")));
        ASSERT_TRUE(ablage.alsGedrucktMarkieren());
        // Printing changes just the suffix. The second filing then goes to the new name, and
        // sending changes the suffix once more to .D.pdf.
        EXPECT_EQ(*ablage.dateinamePDF(), basis + ".NV-D.pdf");
        ASSERT_TRUE(ablage.archivieren(QByteArray("%PDF-1.4 zwei")));
        ASSERT_TRUE(ablage.alsVersendetMarkieren());
        EXPECT_EQ(*ablage.dateinamePDF(), basis + ".D.pdf");
        const QDir kunde(ablage.ordner());
        // One PDF, one CSV and one XML: the files under the earlier suffixes must be gone after
        // two filings and two renames.
        EXPECT_EQ(kunde.entryList({basis + "*"}, QDir::Files, QDir::Name),
                  (QStringList{basis + ".D.pdf", basis + ".csv", basis + ".xml"}));
        EXPECT_EQ(BerichtTestHilfe::lies(ablage.pdfPfad()), QByteArray("%PDF-1.4 zwei"));
        const QByteArray xml = BerichtTestHilfe::lies(ablage.xmlPfad());
        const QByteArray csv = BerichtTestHilfe::lies(ablage.csvPfad());
        // The signers have no names, so their elements are empty. Counting them shows that the
        // second filing didn't add them again.
        EXPECT_EQ(xml.count("<unterzeichner/>") + xml.count("<unterzeichner2/>"), f.eintraege);
        EXPECT_EQ(xml.contains("<unterzeichner2/>"), f.eintraege == 2);
        EXPECT_EQ(csv.count("\nunterzeichner,\n") + csv.count("\nunterzeichner2,\n"), f.eintraege);
    }
}

// The client's folder cannot be made (a file holds its name): nothing is reserved.
TEST_F(VorschauablageTest, ArchivNichtBeschreibbar) {
    QDir(ordner.path()).mkdir("Archiv");
    schreiben(ordner.filePath("Archiv/Kunde 1"));
    Vorschauablage ablage(m);
    // Differs from the refusal without PDF data: here no file name may be set either, while
    // ordner() still gives the intended path.
    EXPECT_FALSE(ablage.archivieren(QByteArray("%PDF")));
    EXPECT_FALSE(ablage.dateinamePDF());
    EXPECT_EQ(ablage.ordner(), ordner.filePath("Archiv/Kunde 1"));
}
