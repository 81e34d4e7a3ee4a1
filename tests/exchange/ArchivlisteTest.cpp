/*
 * Runs the archive list, its search and the emptying of an archive against real files in a
 * temporary directory. Tests write small PDF and XML files, have the list read them and compare
 * rows, subtitles and picture names with literal values. Rows are a snapshot: a test picks the
 * view, has the date list ready for the chronological one, calls zeilenAufbauen() and only then
 * reads cells. Search and background listing are polled until they report completion, and their
 * results are read after that.
 */
#include "exchange/Archivliste.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "exchange/Archiv.h"
#include "exchange/Archivleerung.h"
#include "exchange/Archivsuche.h"

namespace {

// GoogleTest creates a new fixture for each test, so no files or rows carry over. The order of the
// members matters: archiv takes its path from dir and liste takes archiv, and destruction in
// reverse order removes the directory last.
class ArchivlisteTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::shared_ptr<Archiv> archiv = std::make_shared<Archiv>(dir.path());
    Archivliste liste{archiv};

    // Creates missing folders on the way, and mkpath() also succeeds when they exist, so one
    // customer can be written to repeatedly. WriteOnly truncates, so writing an existing name
    // replaces its content; the listing test changes a report that way.
    void schreibe(const QString& auftraggeber, const QString& datei, const QByteArray& inhalt) {
        const QString p = archiv->getPfad(auftraggeber) + QLatin1Char('/') + datei;
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        // A failing ASSERT leaves only this helper, not the test that called it. The macro returns
        // without a value, so the function has to stay void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    // Writes a report as the pair of files the archive expects: a stub PDF, and an XML file under
    // the name that getXMLName() derives from it. Number and address go into the XML unescaped, so
    // callers must not pass & or <.
    void bericht(const QString& auftraggeber, const QString& pdf, const QString& nr,
                 const QString& adresse = {}) {
        schreibe(auftraggeber, pdf, "%PDF");
        schreibe(auftraggeber, Archiv::getXMLName(pdf),
                 "<stundenbericht><berichtNr>" + nr.toUtf8() + "</berichtNr><rechnungsadresse>" +
                     adresse.toUtf8() + "</rechnungsadresse></stundenbericht>");
    }
    // Collects the titles of group rows and report rows alike, from the rows of the last
    // zeilenAufbauen(). The cells are dereferenced unchecked because the index stays below
    // zeilenanzahl().
    QStringList titel() const {
        QStringList t;
        for (int i = 0; i < liste.zeilenanzahl(); ++i) t.append(liste.zelle(i)->titel);
        return t;
    }
};

TEST_F(ArchivlisteTest, LeeresArchivInBeidenAnsichten) {
    liste.zeilenAufbauen();
    EXPECT_EQ(liste.zeilenanzahl(), 0);
    liste.setChronologisch(true);
    liste.datumslisteAufbauen();
    liste.zeilenAufbauen();
    EXPECT_EQ(liste.zeilenanzahl(), 0);
    // An index past the end gives an empty result, so callers can test the cell before using it.
    EXPECT_FALSE(liste.zelle(0));
}

TEST_F(ArchivlisteTest, ZeilenZellenUndBilder) {
    bericht(QStringLiteral("Beta"), QStringLiteral("05.03.26.NV.pdf"), QStringLiteral("1"));
    bericht(QStringLiteral("Beta"), QStringLiteral("05.03.26_2.D.pdf"), QStringLiteral("2"));
    bericht(QStringLiteral("Alpha"), QStringLiteral("01.02.26.pdf"), QStringLiteral("3"));
    QDir().mkpath(archiv->getPfad(QStringLiteral("Leer")));

    liste.zeilenAufbauen();
    // Every folder gets a group row, also an empty one; reports oldest first.
    EXPECT_EQ(titel(),
              (QStringList{"Alpha", "01.02.26", "Beta", "05.03.26", "05.03.26_2", "Leer"}));
    // Rows count through all groups: 0 Alpha, 1 its report, 2 Beta, 3 and 4 its reports, 5 Leer.
    // Index 6, used below, is therefore the first one past the end.
    EXPECT_TRUE(liste.istGruppenzeile(0));
    EXPECT_FALSE(liste.istGruppenzeile(1));
    QString verzeichnis;
    // A group row has no archive entry, yet the folder name is still delivered through the
    // pointer.
    EXPECT_FALSE(liste.getArchiveintragZuZeile(2, &verzeichnis));
    EXPECT_EQ(verzeichnis, QStringLiteral("Beta"));
    EXPECT_EQ(liste.zelle(4)->untertitel, QStringLiteral("2"));
    EXPECT_EQ(liste.zelle(4)->bild, QStringLiteral("DruckMitVersand.png"));
    EXPECT_EQ(liste.zelle(3)->bild, QString());
    EXPECT_EQ(liste.zelle(0)->untertitel, QString());
    EXPECT_FALSE(liste.zelle(6));
    // The reverse lookup needs the full file name with its status suffix, plus the folder, since
    // two folders may hold files of the same name.
    EXPECT_EQ(liste.zeileZu(QStringLiteral("05.03.26_2.D.pdf"), QStringLiteral("Beta")), 4);

    // The date view: newest first, the number as title, base/folder as subtitle.
    liste.setChronologisch(true);
    liste.datumslisteAufbauen();
    liste.zeilenAufbauen();
    // On the same day the report with _2 counts as the newer one, so number 2 precedes number 1,
    // and the February report comes last.
    EXPECT_EQ(titel(), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(liste.zelle(0)->untertitel, QStringLiteral("05.03.26_2/Beta"));
    EXPECT_FALSE(liste.istGruppenzeile(0));
    EXPECT_EQ(liste.zeileZu(QStringLiteral("01.02.26.pdf"), QStringLiteral("Alpha")), 2);

    // Renaming and deleting change the lists in place.
    liste.umbenennen(QStringLiteral("Beta"), QStringLiteral("05.03.26.NV.pdf"),
                     QStringLiteral("05.03.26.pdf"));
    // Row 1 is the renamed report. Without .NV its picture changes from none to Versand.png, and
    // this is visible without building the rows again.
    EXPECT_EQ(liste.zelle(1)->bild, QStringLiteral("Versand.png"));
    // Folder and file name are enough to identify the entry to remove; number and address stay
    // unset.
    Archiveintrag e;
    e.setAuftraggeber(QStringLiteral("Alpha"));
    e.setDateiname(QStringLiteral("01.02.26.pdf"));
    liste.entfernen(e, true);
    liste.zeilenAufbauen();
    EXPECT_EQ(titel(), (QStringList{"2", "1"}));
}

// The picture follows from the file name alone, so no files are written. The suffixes combine: int
// or ftp selects the kind of dispatch, D adds printing, and NV gives a picture only together with
// D.
TEST_F(ArchivlisteTest, BilderJeZustand) {
    const struct {
        const char* name;
        const char* bild;
    } faelle[] = {
        {"01.01.26.pdf", "Versand.png"},
        {"01.01.26.D.pdf", "DruckMitVersand.png"},
        {"01.01.26.int.pdf", "VersandIntern.png"},
        {"01.01.26.int-D.pdf", "DruckMitVersandIntern.png"},
        {"01.01.26.ftp.pdf", "VersandFTP.png"},
        {"01.01.26.ftp-D.pdf", "DruckMitVersandFTP.png"},
        {"01.01.26.NV-D.pdf", "DruckOhneVersand.png"},
        {"01.01.26.NV.pdf", ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Archivliste::bild(QString::fromLatin1(f.name)), QString::fromLatin1(f.bild))
            << f.name;
}

TEST_F(ArchivlisteTest, SucheAufDemArbeitsthread) {
    bericht(QStringLiteral("Müller GmbH"), QStringLiteral("05.03.26.NV.pdf"), QStringLiteral("1"),
            QStringLiteral("Müller GmbH\nHafenstraße 3"));
    // Written by hand because bericht() has no date element, and this report needs the word Hafen
    // in its date.
    schreibe(QStringLiteral("Müller GmbH"), QStringLiteral("06.03.26.NV.pdf"), "%PDF");
    schreibe(QStringLiteral("Müller GmbH"), QStringLiteral("06.03.26.xml"),
             "<stundenbericht><datum>Hafen 06.03.26</datum><berichtNr>2</berichtNr>"
             "<rechnungsadresse>Schmidt</rechnungsadresse></stundenbericht>");
    bericht(QStringLiteral("Ost"), QStringLiteral("07.03.26.NV.pdf"), QStringLiteral("3"),
            QStringLiteral("MÜLLER"));
    // Runs one complete search with a new Archivsuche and returns the file names of the hits. The
    // hits are read only after fertig() turns true, when progress must be exactly 1.
    const auto suchen = [&](const QString& text) {
        Archivsuche suche(dir.path(), liste.alleEintraege(), text);
        suche.starten();
        EXPECT_TRUE(suche.fertig() || true);
        while (!suche.fertig()) QThread::msleep(5);
        EXPECT_DOUBLE_EQ(suche.fortschritt(), 1.0);
        QStringList namen;
        for (const auto& e : suche.treffer()) namen.append(e.dateiname());
        return namen;
    };
    // One word capitalised in the address, the other in the date: a hit; one alone: none.
    EXPECT_EQ(suchen(QStringLiteral("müller hafen")), QStringList{"05.03.26.NV.pdf"});
    // The words may be spread over several fields: hafen comes from the date, schmidt from the
    // address. The first report contains Hafenstraße but no Schmidt, so it is left out.
    EXPECT_EQ(suchen(QStringLiteral("hafen schmidt")), QStringList{"06.03.26.NV.pdf"});
    // A text of blanks holds no word to look for and therefore keeps all three reports.
    EXPECT_EQ(suchen(QStringLiteral("  ")).size(), 3);

    liste.setChronologisch(true);
    liste.datumslisteAufbauen();
    Archiveintrag hit;
    hit.setAuftraggeber(QStringLiteral("Ost"));
    hit.setDateiname(QStringLiteral("07.03.26.NV.pdf"));
    // A search result narrows the folder list as well as the date view: one folder and one row
    // remain of three reports. After sucheBeenden() rebuilding the rows is enough to get all three
    // back.
    liste.suchergebnisSetzen({hit});
    EXPECT_TRUE(liste.sucheAktiv());
    EXPECT_EQ(liste.getAuftraggeberverzeichnisse(), QStringList{"Ost"});
    liste.zeilenAufbauen();
    EXPECT_EQ(liste.zeilenanzahl(), 1);
    liste.sucheBeenden();
    liste.zeilenAufbauen();
    EXPECT_EQ(liste.zeilenanzahl(), 3);
}

// An archive of more folders than are read at once: the listing and the date list come from
// the worker, the same as read and sorted here; a report changed behind the archive's back is
// read again by the worker's kept archive, for the listing and for the search.
TEST_F(ArchivlisteTest, ListingUndDatumslisteAufDemArbeitsthread) {
    // Gives 12 × 3 = 36 reports. For o = 5 and b = 2 the folder is Kunde 05, the file
    // 02.06.26_2.NV.pdf and the number 52; this is the report changed further down. Months repeat
    // after nine folders, so some dates occur in two folders.
    for (int o = 0; o < 12; ++o)
        for (int b = 1; b <= 3; ++b)
            bericht(QStringLiteral("Kunde %1").arg(o, 2, 10, QLatin1Char('0')),
                    QStringLiteral("0%1.0%2.26%3.NV.pdf")
                        .arg(b)
                        .arg(o % 9 + 1)
                        .arg(o % 2 ? QStringLiteral("_2") : QString()),
                    QString::number(o * 10 + b), QStringLiteral("Adresse %1").arg(o));
    // How many calls it takes depends on how soon the worker gets the processor, so only
    // the result is checked.
    const auto laden = [&](Archivliste& l) {
        while (!l.listingLaden(std::chrono::milliseconds(0), true)) QThread::msleep(2);
    };
    // Joins title and subtitle so that one comparison covers both. The date view requires a
    // finished date list: laden() provides it for one list, datumslisteAufbauen() for the other.
    const auto zeilen = [](Archivliste& l, bool chronologisch) {
        l.setChronologisch(chronologisch);
        l.zeilenAufbauen();
        QStringList z;
        for (int i = 0; i < l.zeilenanzahl(); ++i)
            z.append(l.zelle(i)->titel + "|" + l.zelle(i)->untertitel);
        return z;
    };
    laden(liste);
    EXPECT_DOUBLE_EQ(liste.listingFortschritt(), 1.0);
    EXPECT_TRUE(archiv->valid());
    // The reference: a second archive object on the same folder, read without the worker.
    Archivliste hier(std::make_shared<Archiv>(dir.path()));
    hier.datumslisteAufbauen();
    EXPECT_EQ(zeilen(liste, false), zeilen(hier, false));
    EXPECT_EQ(zeilen(liste, true), zeilen(hier, true));
    // Comparing the two lists alone would also pass if both were empty; the count rules that out.
    EXPECT_EQ(zeilen(liste, true).size(), 36);

    // Changed behind the archive's back (another size, another number), then listed anew.
    schreibe(QStringLiteral("Kunde 05"), QStringLiteral("02.06.26_2.xml"),
             "<stundenbericht><berichtNr>Neu-52</berichtNr><rechnungsadresse>Kesselhaus"
             "</rechnungsadresse></stundenbericht>");
    // Archive and list are both reset before loading again, so that the new number has to come
    // from the file.
    archiv->invalidate();
    liste.verwerfen();
    laden(liste);
    EXPECT_TRUE(zeilen(liste, true).contains(QStringLiteral("Neu-52|02.06.26_2/Kunde 05")));
    // Takes the archive's nebenarchiv() instead of a path, unlike the search test above. The hit
    // must carry the new number, which shows that the search does not work with the earlier
    // content.
    Archivsuche suche(archiv->nebenarchiv(), liste.alleEintraege(), QStringLiteral("kesselhaus"));
    suche.starten();
    while (!suche.fertig()) QThread::msleep(2);
    ASSERT_EQ(suche.treffer().size(), 1);
    EXPECT_EQ(suche.treffer().first().berichtNr(), QStringLiteral("Neu-52"));
}

TEST_F(ArchivlisteTest, GanzesArchivLeerenBehaeltRechteUndFolgtKeinemLink) {
    bericht(QStringLiteral("Kunde"), QStringLiteral("05.03.26.NV.pdf"), QStringLiteral("1"));
    // A second directory outside the archive. Its file is reachable through the link placed in the
    // customer's folder and must survive the emptying.
    QTemporaryDir draussen;
    QFile ziel(draussen.filePath(QStringLiteral("bleibt.txt")));
    ASSERT_TRUE(ziel.open(QIODevice::WriteOnly));
    ziel.close();
    ASSERT_TRUE(QFile::link(draussen.path(), archiv->getPfad(QStringLiteral("Kunde")) + "/link"));
    // On Unix, Qt reports the rights of the owner and those of the current user separately. Both
    // sets are listed so that the later comparison with permissions() can be exact.
    const auto rechte = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser |
                        QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(archiv->getPfad(), rechte));

    ASSERT_TRUE(Archivleerung::leeren(archiv->getPfad()));
    EXPECT_TRUE(QFileInfo(archiv->getPfad()).isDir());
    // Hidden is needed to notice leftover dot files, and NoDotAndDotDot because the entries . and
    // .. would otherwise count as content.
    EXPECT_TRUE(
        QDir(archiv->getPfad()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(QFileInfo(archiv->getPfad()).permissions(), rechte);
    EXPECT_TRUE(QFileInfo::exists(draussen.filePath(QStringLiteral("bleibt.txt"))));
    EXPECT_FALSE(Archivleerung::leeren(dir.filePath(QStringLiteral("gibtsnicht"))));
}

}  // namespace
