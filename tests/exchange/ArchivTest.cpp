/*
 * Exercises the report archive on real temporary folders: reserving names, renaming on dispatch
 * and print, deleting, listing, searching, and the SQLite index beside the archive. A reservation
 * leaves an empty XML placeholder that holds a base such as 14.12.26_2; the tests then write PDF
 * and XML themselves, as a caller would, and check the result through the archive and on disk.
 * Several tests compare a long-lived archive with a new object on the same folder to tell
 * remembered state from the state of the files.
 */
#include "exchange/Archiv.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "BerichtTestHilfe.h"
#include "exchange/ArchivSuchfilter.h"
#include "exchange/BerichtXMLSchnellleser.h"
#include "exchange/CSVGenerator.h"
#include "exchange/XMLGenerator.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

// Gives a test the archive's lock and its waiting time, so that a lock that stays taken can be
// staged with a short wait. It stands outside the unnamed namespace, because a type of this name
// inside it would be a different type.
struct ArchivTestzugang {
    static auto& lock(Archiv& a) { return a.lock_; }
    static void setSperrfrist(Archiv& a, std::chrono::milliseconds frist) { a.sperrfrist_ = frist; }
};

namespace {

class ArchivTest : public ::testing::Test {
  protected:
    // Declared before archiv, which takes its path: members are destroyed in reverse order, so the
    // folder outlives the archive object.
    QTemporaryDir dir;
    Archiv archiv{dir.path()};

    // Joins texts without the checks of getDateipfad, so that tests can also place files and links
    // the archive itself refuses.
    QString pfad(const QString& auftraggeber, const QString& datei = QString()) const {
        return datei.isEmpty() ? archiv.getPfad(auftraggeber)
                               : archiv.getPfad(auftraggeber) + QLatin1Char('/') + datei;
    }
    // Creates missing parent folders and truncates an existing file. A failing ASSERT ends this
    // helper alone, not the test that called it.
    static void schreibe(const QString& p, const QByteArray& inhalt = QByteArray()) {
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    // A reserved report with its PDF and an XML holding the numbers.
    QString archiviere(QString auftraggeber, const QString& datum, const QByteArray& xml) {
        // The reservation rewrites its client argument with the cleaned folder name. auftraggeber
        // is a copy, so the caller's text stays as it is and the paths below use the cleaned one.
        const auto name = archiv.neuerStundenzettel(auftraggeber, datum);
        EXPECT_TRUE(name.has_value());
        schreibe(pfad(auftraggeber, *name), "%PDF");
        // Overwrites the empty placeholder, since getXMLName leads from the PDF name to the same
        // base.
        schreibe(pfad(auftraggeber, Archiv::getXMLName(*name)), xml);
        return *name;
    }
    // The cached lists of the clients (all when none given) equal those of a fresh archive of
    // the same folder.
    void vergleicheMitUngecacht(QStringList auftraggeber = {}) {
        // A new object has no lists in memory, so what it returns comes from the folder and the
        // index file.
        Archiv frisch(dir.path());
        if (auftraggeber.isEmpty()) {
            auftraggeber = frisch.getAuftraggeberverzeichnisse();
            EXPECT_EQ(archiv.getAuftraggeberverzeichnisse(), auftraggeber);
        }
        for (const QString& k : auftraggeber) {
            const auto gecacht = archiv.getStundenzettel(k);
            const auto neu = frisch.getStundenzettel(k);
            // Must stop here on a difference, as the loop below indexes both lists by the size of
            // one.
            ASSERT_EQ(gecacht.size(), neu.size()) << k.toStdString();
            for (qsizetype i = 0; i < neu.size(); ++i) {
                EXPECT_EQ(gecacht[i].dateiname(), neu[i].dateiname());
                EXPECT_EQ(gecacht[i].berichtNr(), neu[i].berichtNr());
                EXPECT_EQ(gecacht[i].berichtNrOrig(), neu[i].berichtNrOrig());
            }
        }
    }
    // A placeholder left by a reservation long ago, unknown to this archive.
    static void alterPlatzhalter(const QString& p) {
        schreibe(p);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The file is dated 3600 seconds back because a young placeholder counts as a reservation
        // still at work and would keep the client folder.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }
    // Adds declaration and root element around the body. The result is well-formed only if the
    // body is, which some tests use to build broken documents.
    static QByteArray bericht(const QByteArray& koerper) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<stundenbericht>\n" + koerper +
               "\n</stundenbericht>\n";
    }
};

TEST_F(ArchivTest, ReservationCountsUpWithinOneDateAndReusesGaps) {
    QString k = QStringLiteral("Müller GmbH");
    EXPECT_EQ(archiv.neuerStundenzettel(k, QStringLiteral("14.12.26")), "14.12.26.NV.pdf");
    EXPECT_EQ(archiv.neuerStundenzettel(k, QStringLiteral("14.12.26")), "14.12.26_2.NV.pdf");
    EXPECT_EQ(archiv.neuerStundenzettel(k, QStringLiteral("14.12.26")), "14.12.26_3.NV.pdf");
    EXPECT_EQ(archiv.neuerStundenzettel(k, QStringLiteral("15.12.26")), "15.12.26.NV.pdf");
    // The placeholder holds the base.
    EXPECT_TRUE(QFileInfo(pfad(k, "14.12.26_3.xml")).isFile());
    EXPECT_EQ(QFileInfo(pfad(k, "14.12.26_3.xml")).size(), 0);

    // Deletion fails without a PDF, so one is written first. The base and index 3 stay taken by
    // their placeholders, which makes index 2 the lowest free one again.
    schreibe(pfad(k, "14.12.26_2.NV.pdf"));
    bool loeschen = false;
    ASSERT_TRUE(archiv.entferneStundenzettel("14.12.26_2.NV.pdf", k, loeschen));
    EXPECT_EQ(archiv.neuerStundenzettel(k, QStringLiteral("14.12.26")), "14.12.26_2.NV.pdf");
}

TEST_F(ArchivTest, EverySiblingNameTakesABase) {
    // Each ending gets a client folder of its own. In it a file takes the plain base and a link
    // takes index 2, so the reservation has to arrive at index 3.
    for (const char* endung : {".NV.pdf", ".pdf", ".D.pdf", ".NV-D.pdf", ".int.pdf", ".int-D.pdf",
                               ".ftp.pdf", ".ftp-D.pdf", ".xml", ".csv"}) {
        const QString k = QStringLiteral("K") + QString::fromLatin1(endung);
        schreibe(pfad(k, QStringLiteral("01.02.26") + QString::fromLatin1(endung)));
        // A dangling link takes its name as well.
        ASSERT_TRUE(QFile::link(dir.path() + "/fehlt", pfad(k, QStringLiteral("01.02.26_2") +
                                                                   QString::fromLatin1(endung))));
        QString auftraggeber = k;
        EXPECT_EQ(archiv.neuerStundenzettel(auftraggeber, QStringLiteral("01.02.26")),
                  "01.02.26_3.NV.pdf")
            << endung;
    }
    // Names that only begin like a base take nothing.
    const QString k = QStringLiteral("Kunde");
    // 01.02.26_10 begins with the text of the base but is an index of its own, the second name has
    // a letter behind the date, and the third ends in something that is none of the archive's
    // endings. The base and index 2 are therefore free.
    schreibe(pfad(k, "01.02.26_10.pdf"));
    schreibe(pfad(k, "01.02.26x.csv"));
    schreibe(pfad(k, "01.02.26.NV.pdf.alt"));
    QString auftraggeber = k;
    EXPECT_EQ(archiv.neuerStundenzettel(auftraggeber, QStringLiteral("01.02.26")),
              "01.02.26.NV.pdf");
    EXPECT_EQ(archiv.neuerStundenzettel(auftraggeber, QStringLiteral("01.02.26")),
              "01.02.26_2.NV.pdf");
}

TEST_F(ArchivTest, ClientNamesAreCleanedIntoOneFolderInsideTheArchive) {
    // aus is both the folder name and the text written back to the caller. Control characters are
    // dropped, slashes and backslashes become dashes, and blanks at the ends go. A name of dots
    // alone becomes dashes, as it could otherwise mean this folder or its parent. That test has to
    // follow the dropping: the case with \x01 and \x7f around two dots becomes ".." first and then
    // "--", whereas "..-..-etc" keeps its dots.
    const struct {
        QString ein;
        QString aus;
    } faelle[] = {
        {QStringLiteral("  Meier\n"), QStringLiteral("Meier")},
        {QStringLiteral(" Bau / Holz\r\n"), QStringLiteral("Bau - Holz")},
        {QStringLiteral("   "), QStringLiteral("Kein Adressat")},
        {QString(), QStringLiteral("Kein Adressat")},
        {QStringLiteral(".."), QStringLiteral("--")},
        {QStringLiteral("."), QStringLiteral("-")},
        {QStringLiteral("..."), QStringLiteral("---")},
        {QStringLiteral("a") + QChar(0) +
             QStringLiteral("b\x01"
                            "c"),
         QStringLiteral("abc")},
        {QStringLiteral("\x01..\x7f"), QStringLiteral("--")},
        {QStringLiteral("..\\..\\etc"), QStringLiteral("..-..-etc")},
        {QStringLiteral("../../etc"), QStringLiteral("..-..-etc")},
    };
    for (const auto& fall : faelle) {
        QString k = fall.ein;
        const auto name = archiv.neuerStundenzettel(k, QStringLiteral("14.12.26"));
        ASSERT_TRUE(name.has_value()) << fall.ein.toStdString();
        EXPECT_EQ(k, fall.aus);
        // canonicalFilePath resolves links and dots and is empty for a missing path, so equality
        // shows that the folder exists and lies directly below the archive.
        EXPECT_EQ(QFileInfo(pfad(k)).canonicalFilePath(),
                  QFileInfo(archiv.getPfad()).canonicalFilePath() + "/" + fall.aus);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/etc"));
}

TEST_F(ArchivTest, DateTextsBecomeOneNameComponent) {
    QString k = QStringLiteral("Kunde");
    EXPECT_EQ(archiv.neuerStundenzettel(k, QStringLiteral("12/14/26")), "12-14-26.NV.pdf");
    // No date: today.
    const QString heute =
        Archiv::stringToDateiname(*Datenmodell::stringFromDate(QDateTime::currentDateTime()));
    // An empty optional, a null text and no argument at all mean the same day, so the three calls
    // count up within one base.
    EXPECT_EQ(archiv.neuerStundenzettel(k, std::optional<QDateTime>()), heute + ".NV.pdf");
    EXPECT_EQ(archiv.neuerStundenzettel(k, QString()), heute + "_2.NV.pdf");
    EXPECT_EQ(archiv.neuerStundenzettel(k), heute + "_3.NV.pdf");
    // A date text goes through the same kind of cleaning as a client name: two dots alone become
    // two dashes.
    EXPECT_EQ(archiv.neuerStundenzettel(k, QStringLiteral("..")), "--.NV.pdf");
    const QDateTime datum(QDate(2026, 3, 5), QTime(10, 0));
    // A real date is written in the short format of the locale, here with dots; ArchivLocale
    // covers the format with slashes.
    EXPECT_EQ(archiv.neuerStundenzettel(k, std::optional<QDateTime>(datum)), "05.03.26.NV.pdf");
}

TEST_F(ArchivTest, ReservationGivesUpWhenTheLockStaysTaken) {
    // Shortens the wait, so that the test does not have to sit through the normal one.
    ArchivTestzugang::setSperrfrist(archiv, std::chrono::milliseconds(200));
    std::unique_lock gehalten(ArchivTestzugang::lock(archiv));
    QString k = QStringLiteral("  Kunde ");
    // A value that the call must overwrite, so that an empty result below comes from the
    // reservation and not from the initialisation.
    std::optional<QString> name = QStringLiteral("unberührt");
    // The attempt has to come from another thread, since this one owns the lock.
    std::thread t([&] { name = archiv.neuerStundenzettel(k, QStringLiteral("14.12.26")); });
    t.join();
    // Giving up leaves no trace: no name, the client text still with its blanks, and not even the
    // archive folder.
    EXPECT_FALSE(name.has_value());
    EXPECT_EQ(k, "  Kunde ");
    EXPECT_FALSE(QFileInfo::exists(archiv.getPfad()));
}

TEST_F(ArchivTest, ConcurrentReservationsNeverShareABase) {
    QSet<QString> namen;
    std::mutex m;
    auto reserviere = [&] {
        for (int i = 0; i < 40; ++i) {
            QString k = QStringLiteral("Kunde");
            const auto name = archiv.neuerStundenzettel(k, QStringLiteral("14.12.26"));
            // m guards the set alone. The reservation above runs outside it, so the two threads
            // really compete inside the archive.
            std::lock_guard g(m);
            if (name) namen.insert(*name);
        }
    };
    std::thread a(reserviere), b(reserviere);
    a.join();
    b.join();
    // Two threads with 40 reservations each. A name handed out twice would collapse in the set and
    // a failed reservation would add nothing, so both would show as fewer than 80.
    EXPECT_EQ(namen.size(), 80);
}

TEST_F(ArchivTest, ReservationOnAWorkerDropsTheCacheWhileTheMainThreadLists) {
    std::atomic<bool> fertig = false;
    std::thread arbeiter([&] {
        for (int i = 0; i < 60; ++i) {
            // 60 turns over 6 names give each client ten reservations, so new folders and further
            // entries in known folders both occur during the listing.
            QString k = QStringLiteral("Kunde %1").arg(i % 6);
            archiv.neuerStundenzettel(k, QStringLiteral("14.12.26"));
        }
        fertig = true;
    });
    int runden = 0;
    // At least five rounds, even if the worker is done before the first listing.
    while (!fertig || runden < 5) {
        for (const QString& k : archiv.getAuftraggeberverzeichnisse()) archiv.getStundenzettel(k);
        ++runden;
    }
    arbeiter.join();
    EXPECT_EQ(archiv.getAuftraggeberverzeichnisse().size(), 6);
}

TEST_F(ArchivTest, StateTestsAndSuffixHelpers) {
    // One suffix answers several questions: .NV-D is unsent and yet printed, and a report handed
    // on internally does not count as sent.
    EXPECT_TRUE(Archiv::istNichtVersendet("1.1.26.NV-D.pdf"));
    EXPECT_TRUE(Archiv::istVersendet("1.1.26.D.pdf"));
    EXPECT_FALSE(Archiv::istVersendet("1.1.26.int.pdf"));
    EXPECT_TRUE(Archiv::istGedruckt("1.1.26.ftp-D.pdf"));
    EXPECT_FALSE(Archiv::istGedruckt("1.1.26.ftp.pdf"));

    for (const char* endung : {".ftp-D.pdf", ".pdf", ".NV.pdf", ".int.pdf", ".D.pdf"})
        EXPECT_EQ(Archiv::entferneSuffix(QStringLiteral("14.12.26") + QString::fromLatin1(endung)),
                  "14.12.26");
    // entferneSuffix keeps the index, entferneSuffixUndIndex drops it too. A name without one of
    // the PDF suffixes comes back unchanged, as the .xml case shows.
    EXPECT_EQ(Archiv::entferneSuffix("14.12.26_2.D.pdf"), "14.12.26_2");
    EXPECT_EQ(Archiv::entferneSuffix("14.12.26_2.xml"), "14.12.26_2.xml");
    EXPECT_EQ(Archiv::entferneSuffixUndIndex("14.12.26_12.int-D.pdf"), "14.12.26");
    // The suffix comes from the first name and the base with its index from the second: .int-D.pdf
    // and 14.12.26_2 are joined.
    EXPECT_EQ(Archiv::uebernahmeSuffix("01.01.26_4.int-D.pdf", "14.12.26_2.NV.pdf"),
              "14.12.26_2.int-D.pdf");
    // An .xml name has no PDF suffix to hand over, so the bare base of the second name is left.
    EXPECT_EQ(Archiv::uebernahmeSuffix("01.01.26.xml", "14.12.26.NV.pdf"), "14.12.26");
    EXPECT_EQ(Archiv::getXMLName("14.12.26_3.ftp-D.pdf"), "14.12.26_3.xml");
    EXPECT_EQ(Archiv::getCSVName("14.12.26.pdf"), "14.12.26.csv");
}

TEST_F(ArchivTest, DispatchAndPrintRenameThePdfOnly) {
    // A suffix combines the way of dispatch with a D for printed. Dispatch replaces the way and
    // keeps the D, so .int-D.pdf sent by FTP becomes .ftp-D.pdf. Printing adds the D and keeps the
    // way, and where nothing changes, as with .int-D.pdf printed again, the call still succeeds
    // with the same name.
    const struct {
        const char* von;
        int art;  // 0 mail, 1 internal, 2 FTP, 3 print
        const char* nach;
    } faelle[] = {
        {".NV.pdf", 0, ".pdf"},          {".NV-D.pdf", 0, ".D.pdf"},
        {".int.pdf", 0, ".pdf"},         {".D.pdf", 0, ".D.pdf"},
        {".pdf", 3, ".D.pdf"},           {".ftp.pdf", 3, ".ftp-D.pdf"},
        {".int-D.pdf", 3, ".int-D.pdf"}, {".NV.pdf", 3, ".NV-D.pdf"},
        {".D.pdf", 1, ".int-D.pdf"},     {".NV.pdf", 2, ".ftp.pdf"},
        {".int-D.pdf", 2, ".ftp-D.pdf"},
    };
    const QString k = QStringLiteral("Kunde");
    for (const auto& fall : faelle) {
        const QString alt = QStringLiteral("14.12.26") + QString::fromLatin1(fall.von);
        const QString erwartet = QStringLiteral("14.12.26") + QString::fromLatin1(fall.nach);
        schreibe(pfad(k, alt), "pdf");
        schreibe(pfad(k, "14.12.26.xml"), "xml");
        std::optional<QString> neu;
        switch (fall.art) {
            case 0:
                neu = archiv.versendungStundenzettel(alt, k);
                break;
            case 1:
                neu = archiv.versendungStundenzettelIntern(alt, k);
                break;
            case 2:
                neu = archiv.versendungStundenzettelFTP(alt, k);
                break;
            default:
                neu = archiv.druckStundenzettel(alt, k);
                break;
        }
        EXPECT_EQ(neu, erwartet) << fall.von << " " << fall.art;
        EXPECT_TRUE(QFileInfo::exists(pfad(k, erwartet)));
        // The XML keeps its name, because it is found through the base, which no dispatch or print
        // changes.
        EXPECT_TRUE(QFileInfo::exists(pfad(k, "14.12.26.xml")));
        // All cases use one base, so a result left behind would block a later case: the first and
        // the third both end in 14.12.26.pdf, and a rename onto an existing name fails.
        ASSERT_TRUE(QDir(pfad(k)).removeRecursively());
    }
}

TEST_F(ArchivTest, RenameOntoAnExistingNameFails) {
    const QString k = QStringLiteral("Kunde");
    schreibe(pfad(k, "14.12.26.NV.pdf"), "alt");
    schreibe(pfad(k, "14.12.26.pdf"), "anderer");
    // A plain POSIX rename would silently replace the target. Here the call has to fail and both
    // files have to keep their contents.
    EXPECT_FALSE(archiv.versendungStundenzettel("14.12.26.NV.pdf", k).has_value());
    QFile a(pfad(k, "14.12.26.NV.pdf")), b(pfad(k, "14.12.26.pdf"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "alt");
    EXPECT_EQ(b.readAll(), "anderer");
    EXPECT_FALSE(archiv.versendungStundenzettel("fehlt.NV.pdf", k).has_value());
}

TEST_F(ArchivTest, NamesThatLeaveTheArchiveAreRefused) {
    QTemporaryDir aussen;
    schreibe(aussen.path() + "/14.12.26.NV.pdf", "fremd");
    QDir().mkpath(archiv.getPfad());
    // A client folder that is a link leads out of the archive although its name is harmless, so
    // the checks must look at the file system and not at the text alone.
    ASSERT_TRUE(QFile::link(aussen.path(), pfad("Verweis")));
    bool loeschen = true;
    EXPECT_FALSE(archiv.entferneStundenzettel("14.12.26.NV.pdf", "Verweis", loeschen));
    EXPECT_FALSE(archiv.druckStundenzettel("14.12.26.NV.pdf", "Verweis").has_value());
    QString k = QStringLiteral("Verweis");
    EXPECT_FALSE(archiv.neuerStundenzettel(k, QStringLiteral("15.12.26")).has_value());
    // The outside folder holds its one file under its old name: nothing was deleted, renamed or
    // reserved there.
    EXPECT_EQ(QDir(aussen.path()).entryList(QDir::Files), QStringList{"14.12.26.NV.pdf"});

    schreibe(pfad("Kunde", "14.12.26.NV.pdf"));
    // Each of these names is tried both as client and as file name; the empty one would otherwise
    // mean the folder itself.
    for (const QString& name :
         {QStringLiteral(".."), QStringLiteral("a/b"), QString(), QStringLiteral(".")}) {
        EXPECT_FALSE(archiv.entferneStundenzettel("14.12.26.NV.pdf", name, loeschen));
        EXPECT_FALSE(archiv.entferneStundenzettel(name, "Kunde", loeschen));
        EXPECT_FALSE(archiv.getDateipfad("Kunde", name).has_value());
    }
    EXPECT_FALSE(archiv.versendungStundenzettel("14.12.26.NV.pdf", "..").has_value());
    // This path leads back to a file that exists, so the refusal comes from the form of the name
    // and not from a missing file.
    EXPECT_FALSE(archiv.druckStundenzettel("../Kunde/14.12.26.NV.pdf", "Kunde").has_value());
    EXPECT_TRUE(QFileInfo::exists(pfad("Kunde", "14.12.26.NV.pdf")));
    // getDateipfad needs the client folder but not the file, since writers ask it for the path of
    // a file they are about to create.
    EXPECT_EQ(archiv.getDateipfad("Kunde", "x.pdf"), pfad("Kunde", "x.pdf"));
}

TEST_F(ArchivTest, DeletingTheLastReportRemovesOnlyTheArchivesOwnFolderContent) {
    const QString k = QStringLiteral("Kunde");
    const QString erster = archiviere(k, "14.12.26", bericht("<berichtNr>1</berichtNr>"));
    const QString zweiter = archiviere(k, "14.12.26", bericht("<berichtNr>2</berichtNr>"));
    schreibe(pfad(k, Archiv::getCSVName(zweiter)), "csv");

    // loeschen goes in as the wish to remove an emptied client folder and comes back, after a
    // successful deletion, as whether the folder went.
    bool loeschen = true;
    EXPECT_TRUE(archiv.entferneStundenzettel(erster, k, loeschen));  // no CSV: still fine
    EXPECT_FALSE(loeschen);
    EXPECT_TRUE(QFileInfo(pfad(k)).isDir());

    // A leftover placeholder of an unfinished reservation of an earlier run goes with the folder.
    alterPlatzhalter(pfad(k, "20.12.26.xml"));
    // Fills the client list, so that the last check shows the deletion taking k out of it.
    archiv.getAuftraggeberverzeichnisse();
    loeschen = true;
    EXPECT_TRUE(archiv.entferneStundenzettel(zweiter, k, loeschen));
    EXPECT_TRUE(loeschen);
    EXPECT_FALSE(QFileInfo::exists(pfad(k)));
    EXPECT_FALSE(archiv.getAuftraggeberverzeichnisse().contains(k));
}

TEST_F(ArchivTest, ClientFolderStaysWhenAskedSoOrWhenItHoldsForeignFiles) {
    const QString k = QStringLiteral("Kunde");
    QString name = archiviere(k, "14.12.26", bericht(""));
    bool loeschen = false;
    EXPECT_TRUE(archiv.entferneStundenzettel(name, k, loeschen));
    EXPECT_FALSE(loeschen);
    EXPECT_TRUE(QFileInfo(pfad(k)).isDir());

    name = archiviere(k, "14.12.26", bericht(""));
    // A file or subfolder that is not the archive's keeps the client folder, whatever loeschen
    // asks for. The report itself is still deleted, so the call returns true with loeschen set to
    // false.
    schreibe(pfad(k, "Notizen.txt"), "eigene Notizen");
    QDir().mkpath(pfad(k, "Unterordner"));
    loeschen = true;
    EXPECT_TRUE(archiv.entferneStundenzettel(name, k, loeschen));
    EXPECT_FALSE(loeschen);
    EXPECT_TRUE(QFileInfo::exists(pfad(k, "Notizen.txt")));
    EXPECT_TRUE(QFileInfo(pfad(k, "Unterordner")).isDir());

    // A PDF that cannot be removed leaves everything in place.
    loeschen = true;
    // A failed deletion leaves loeschen at true as it came in, so a caller has to look at the
    // return value before reading it.
    EXPECT_FALSE(archiv.entferneStundenzettel("fehlt.NV.pdf", k, loeschen));
    EXPECT_TRUE(loeschen);
}

TEST_F(ArchivTest, CacheLifecycleAndMissingArchive) {
    EXPECT_FALSE(archiv.valid());
    // Listing an archive whose folder does not exist yet gives an empty list, and that counts as a
    // valid cache too.
    EXPECT_TRUE(archiv.getAuftraggeberverzeichnisse().isEmpty());
    EXPECT_TRUE(archiv.valid());
    archiv.invalidate();
    EXPECT_FALSE(archiv.valid());
    EXPECT_TRUE(archiv.getStundenzettel("niemand").isEmpty());
    EXPECT_EQ(archiv.getGesamtanzahlStundenzettel(), 0);
}

TEST_F(ArchivTest, ListingReadsNumbersAndSortsByDateAndIndex) {
    const QString k = QStringLiteral("Kunde");
    schreibe(pfad(k, "02.01.26_3.NV.pdf"));
    schreibe(pfad(k, "02.01.26_3.xml"), bericht("<berichtNr>12</berichtNr>"));
    schreibe(pfad(k, "02.01.26.D.pdf"));
    schreibe(pfad(k, "02.01.26.xml"),
             bericht("<berichtNr>12</berichtNr>\n<berichtNrOrig>7</berichtNrOrig>"));
    schreibe(pfad(k, "02.01.26_2.int.pdf"));
    // A number that is not purely digits gives the original number 0 when the report names none.
    schreibe(pfad(k, "02.01.26_2.xml"), bericht("<berichtNr>A12</berichtNr>"));
    schreibe(pfad(k, "31.12.25_10.ftp-D.pdf"));  // no XML
    schreibe(pfad(k, "15.01.26.pdf"));
    schreibe(pfad(k, "15.01.26.xml"));  // empty XML
    // The ending is compared with its case, so this report is not listed and its number 99 appears
    // nowhere.
    schreibe(pfad(k, "16.01.26.PDF"));
    schreibe(pfad(k, "16.01.26.xml"), bericht("<berichtNr>99</berichtNr>"));
    schreibe(archiv.getPfad() + "/eine Datei", "x");

    // Entries of the archive folder that are no folders appear here as well and merely have no
    // reports. Capitals sort before small letters, so "Kunde" precedes "eine Datei".
    EXPECT_EQ(archiv.getAuftraggeberverzeichnisse(), (QStringList{"Kunde", "eine Datei"}));
    EXPECT_TRUE(archiv.getStundenzettel("eine Datei").isEmpty());
    const QList<Archiveintrag> liste = archiv.getStundenzettel(k);
    ASSERT_EQ(liste.size(), 5);
    // Rows stand in the expected order, by date and then index, not by text: 31.12.25 comes first.
    // Without a berichtNrOrig element the original number is taken from berichtNr, so index 3
    // shows 12 twice, while the base has its own 7. A missing or empty XML leaves the report
    // listed with an empty number and 0.
    const struct {
        const char* datei;
        const char* nr;
        qint32 orig;
    } erwartet[] = {{"31.12.25_10.ftp-D.pdf", "", 0},
                    {"02.01.26.D.pdf", "12", 7},
                    {"02.01.26_2.int.pdf", "A12", 0},
                    {"02.01.26_3.NV.pdf", "12", 12},
                    {"15.01.26.pdf", "", 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(liste[i].auftraggeber(), k);
        EXPECT_EQ(liste[i].dateiname(), erwartet[i].datei);
        EXPECT_EQ(liste[i].berichtNr(), erwartet[i].nr) << erwartet[i].datei;
        EXPECT_EQ(liste[i].berichtNrOrig(), erwartet[i].orig) << erwartet[i].datei;
    }
    EXPECT_EQ(archiv.getGesamtanzahlStundenzettel(), 5);
}

TEST_F(ArchivTest, ListsAreServedFromTheCacheUntilMarkedStale) {
    const QString k = QStringLiteral("Kunde");
    const QString name = archiviere(k, "14.12.26", bericht("<berichtNr>1</berichtNr>"));
    ASSERT_EQ(archiv.getStundenzettel(k).size(), 1);
    schreibe(pfad(k, "15.12.26.pdf"));  // behind the archive's back
    // Still one: the list comes from memory, and nothing told the archive about the new file.
    EXPECT_EQ(archiv.getStundenzettel(k).size(), 1);

    const auto gedruckt = archiv.druckStundenzettel(name, k);
    ASSERT_TRUE(gedruckt.has_value());
    const auto liste = archiv.getStundenzettel(k);
    // Printing made the list stale, so the next listing reads the folder and now finds the file
    // added by hand as well.
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].dateiname(), *gedruckt);
    EXPECT_EQ(liste[0].berichtNr(), "1");
}

TEST_F(ArchivTest, FileNameComparison) {
    using std::weak_ordering;
    // A name without an index comes before index 2 of the same day.
    EXPECT_EQ(Archiv::dateizeitstempelvergleich("14.12.26.NV.pdf", "14.12.26_2.pdf"),
              weak_ordering::less);
    // Indexes are compared as numbers; as text, _10 would come before _9.
    EXPECT_EQ(Archiv::dateizeitstempelvergleich("14.12.26_10.pdf", "14.12.26_9.D.pdf"),
              weak_ordering::greater);
    EXPECT_EQ(Archiv::dateizeitstempelvergleich("13.12.26_9.pdf", "14.12.26.pdf"),
              weak_ordering::less);
    // The year counts first, although the text 01.01.27 is smaller than 31.12.26.
    EXPECT_EQ(Archiv::dateizeitstempelvergleich("01.01.27.pdf", "31.12.26_5.pdf"),
              weak_ordering::greater);
    // The suffix takes no part, so different names can be equivalent; hence a weak ordering and
    // not a strong one.
    EXPECT_EQ(Archiv::dateizeitstempelvergleich("14.12.26_2.NV.pdf", "14.12.26_2.ftp-D.pdf"),
              weak_ordering::equivalent);
    // Without a readable date only the index orders; such names come before dated ones.
    EXPECT_EQ(Archiv::dateizeitstempelvergleich("kaputt_2.pdf", "anders_3.pdf"),
              weak_ordering::less);
    EXPECT_EQ(Archiv::dateizeitstempelvergleich("kaputt_9.pdf", "01.01.26.pdf"),
              weak_ordering::less);
}

TEST_F(ArchivTest, SearchLooksAtElementTextsOnly) {
    const QString k = QStringLiteral("Kunde");
    const QString name = archiviere(
        k, "14.12.26",
        bericht("<rechnungsadresse>Fa. Schmidt &amp; Söhne\nHauptstraße 1</rechnungsadresse>\n"
                "<auswahleintraege1>\n<auswahleintrag vordefiniert=\"1\" "
                "ausgewaehlt=\"0\">Reinigung</auswahleintrag>\n</auswahleintraege1>\n"
                "<arbeiten><![CDATA[Geheimwort]]></arbeiten>\n<material>M&#252;ller "
                "&#75;abel</material>\n<ort>Ofen\r\nRohr</ort>"));
    // The search covers decoded element texts: entities and character references are resolved, and
    // the line end in "Ofen\r\nRohr" counts as a single line feed. Element names, attributes and
    // CDATA content are not searched. Case is ignored, but ß is not widened to ss, so
    // "hauptstrasse" misses "Hauptstraße". An empty search text finds nothing.
    const struct {
        const char* text;
        bool treffer;
    } faelle[] = {
        {"schmidt & SÖHNE", true},
        {"hauptstrasse", false},
        {"HAUPTSTRASSE", false},
        {"Hauptstraße", true},
        {"reinigung", true},
        {"vordefiniert", false},
        {"ausgewaehlt", false},
        {"Geheimwort", false},
        {"müller", true},
        {"kabel", true},
        {"Ofen\nRohr", true},
        {"", false},
        {"auswahleintraege1", false},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(archiv.suchtextVorhanden(QString::fromUtf8(fall.text), name, k), fall.treffer)
            << fall.text;

    // A report that does not exist and a refused client name both count as no hit.
    EXPECT_FALSE(archiv.suchtextVorhanden("Schmidt", "fehlt.NV.pdf", k));
    EXPECT_FALSE(archiv.suchtextVorhanden("Schmidt", name, ".."));
}

TEST_F(ArchivTest, SearchCannotBeFooledByTheRawBytes) {
    const QString k = QStringLiteral("Kunde");
    // Case folding across scripts: the Kelvin sign and the long s match k and s.
    QString name =
        archiviere(k, "14.12.26",
                   bericht(QStringLiteral("<arbeiten>\u212Aabel\u017Fchacht</arbeiten>").toUtf8()));
    EXPECT_TRUE(archiv.suchtextVorhanden("kabelschacht", name, k));
    // A document in UTF-16.
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><stundenbericht><arbeiten>Dachrinne"
        "</arbeiten></stundenbericht>");
    QByteArray utf16("\xFF\xFE", 2);
    // size() counts 16-bit units, so the byte length is twice that. The units are copied in the
    // byte order of the machine, which has to be the little-endian order the two leading bytes
    // announce.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    name = archiviere(k, "14.12.26", utf16);
    EXPECT_TRUE(archiv.suchtextVorhanden("dachrinne", name, k));
    // Latin-1 declared.
    name = archiviere(k, "14.12.26",
                      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<stundenbericht>"
                      "<arbeiten>Gr\xFC\x6E"
                      "dach</arbeiten></stundenbericht>");
    // The single byte for ü becomes a letter only through the encoding the document declares;
    // after that the usual case folding applies.
    EXPECT_TRUE(archiv.suchtextVorhanden("GRÜNDACH", name, k));
    EXPECT_FALSE(archiv.suchtextVorhanden("Blaudach", name, k));
    // Malformed after the hit: found; malformed before: not.
    name = archiviere(k, "14.12.26", "<a><b>Treffer</b><c></a>");
    // Text read before the error counts, although the document as a whole is malformed.
    EXPECT_TRUE(archiv.suchtextVorhanden("treffer", name, k));
    name = archiviere(k, "14.12.26", "<a><c></a><b>Treffer</b>");
    EXPECT_FALSE(archiv.suchtextVorhanden("treffer", name, k));
    // No entity declarations are followed.
    name = archiviere(k, "14.12.26", "<!DOCTYPE a [<!ENTITY x \"Versteck\">]><a><b>&x;</b></a>");
    EXPECT_FALSE(archiv.suchtextVorhanden("versteck", name, k));
}

TEST_F(ArchivTest, SearchMissesAfterAHitInAnotherReport) {
    const QString k = QStringLiteral("Kunde");
    const QString name = archiviere(k, "14.12.26", bericht("<arbeiten>Dach</arbeiten>"));
    EXPECT_TRUE(archiv.suchtextVorhanden("dach", name, k));
    schreibe(pfad(k, "15.12.26.pdf"));
    // This report has no XML. Texts kept from the search before must not answer for it, or "dach"
    // would be found here too.
    EXPECT_FALSE(archiv.suchtextVorhanden("dach", "15.12.26.pdf", k));
}

TEST_F(ArchivTest, LinksPlantedInAClientFolderAreNeitherWrittenNorRead) {
    QTemporaryDir aussen;
    const QString fremdeDatei = aussen.path() + "/fremd.txt";
    const QString fremdesXML = aussen.path() + "/fremd.xml";
    schreibe(fremdeDatei, "fremd");
    schreibe(fremdesXML, bericht("<berichtNr>4711</berichtNr><arbeiten>Versteck</arbeiten>"));

    QString k = QStringLiteral("Kunde");
    const auto name = archiv.neuerStundenzettel(k, QStringLiteral("14.12.26"));
    ASSERT_TRUE(name.has_value());
    schreibe(pfad(k, *name), "%PDF");
    // Swaps the placeholder for a link to a proper report outside. Reading through it would show
    // the number 4711 and the word Versteck, so the checks below can tell.
    ASSERT_TRUE(QFile::remove(pfad(k, Archiv::getXMLName(*name))));
    ASSERT_TRUE(QFile::link(fremdesXML, pfad(k, Archiv::getXMLName(*name))));
    ASSERT_TRUE(QFile::link(fremdeDatei, pfad(k, Archiv::getCSVName(*name))));

    EXPECT_FALSE(archiv.getDateipfad(k, Archiv::getXMLName(*name)).has_value());
    EXPECT_FALSE(archiv.getDateipfad(k, Archiv::getCSVName(*name)).has_value());
    EXPECT_FALSE(archiv.xmlVorhanden(*name, k));
    EXPECT_FALSE(archiv.csvVorhanden(*name, k));

    // The writers given the planted names leave the outside files alone.
    const auto konf = BerichtTestHilfe::konfiguration();
    // The generators receive the paths directly, past the refusal of getDateipfad, so they have to
    // turn down a link on their own.
    CSVGenerator csv(konf->datenmodell());
    csv.setStundenbericht(std::make_shared<Stundenbericht>());
    EXPECT_FALSE(csv.generiereCSV(pfad(k, Archiv::getCSVName(*name)), std::nullopt));
    XMLGenerator xml(konf->datenmodell());
    xml.setStundenbericht(std::make_shared<Stundenbericht>());
    EXPECT_FALSE(xml.generiereXML(pfad(k, Archiv::getXMLName(*name)), std::nullopt));
    EXPECT_EQ(BerichtTestHilfe::lies(fremdeDatei), "fremd");
    EXPECT_TRUE(BerichtTestHilfe::lies(fremdesXML).contains("4711"));
    EXPECT_TRUE(QFileInfo(pfad(k, Archiv::getCSVName(*name))).isSymLink());

    // Listing and search do not read through the link.
    const auto liste = archiv.getStundenzettel(k);
    // The report is still listed, because its PDF is a real file; just the number behind the link
    // stays empty.
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0].berichtNr(), "");
    EXPECT_FALSE(archiv.suchtextVorhanden("Versteck", *name, k));

    // Deleting the report removes the links, not what they point to.
    bool loeschen = true;
    EXPECT_TRUE(archiv.entferneStundenzettel(*name, k, loeschen));
    // Links under the report's own names count as part of the report and do not keep the client
    // folder.
    EXPECT_TRUE(loeschen);
    EXPECT_EQ(BerichtTestHilfe::lies(fremdeDatei), "fremd");
    EXPECT_TRUE(QFileInfo::exists(fremdesXML));
}

TEST_F(ArchivTest, WritersNeverRecreateAVanishedClientFolder) {
    QString k = QStringLiteral("Kunde");
    const auto name = archiv.neuerStundenzettel(k, QStringLiteral("14.12.26"));
    ASSERT_TRUE(name.has_value());
    // Both paths are worked out while the folder still exists, as by a caller who is busy with the
    // report when somebody deletes it.
    const QString xmlPfad = pfad(k, Archiv::getXMLName(*name));
    const QString csvPfad = pfad(k, Archiv::getCSVName(*name));
    ASSERT_TRUE(QDir(pfad(k)).removeRecursively());  // deleted meanwhile

    EXPECT_FALSE(archiv.getDateipfad(k, Archiv::getXMLName(*name)).has_value());
    const auto konf = BerichtTestHilfe::konfiguration();
    XMLGenerator xml(konf->datenmodell());
    xml.setStundenbericht(std::make_shared<Stundenbericht>());
    // Writing has to fail here. A generator that created missing folders would bring the deleted
    // client back with half a report.
    EXPECT_FALSE(xml.generiereXML(xmlPfad, std::nullopt));
    CSVGenerator csv(konf->datenmodell());
    csv.setStundenbericht(std::make_shared<Stundenbericht>());
    EXPECT_FALSE(csv.generiereCSV(csvPfad, std::nullopt));
    EXPECT_FALSE(QFileInfo::exists(pfad(k)));

    // A new reservation creates the folder again, explicitly.
    EXPECT_TRUE(archiv.neuerStundenzettel(k, QStringLiteral("14.12.26")).has_value());
    EXPECT_TRUE(QFileInfo(pfad(k)).isDir());
}

TEST_F(ArchivTest, AReservationInFlightKeepsItsBaseAndItsClientFolder) {
    QString k = QStringLiteral("Kunde");
    const QString fertig = archiviere(k, "14.12.26", bericht("<berichtNr>1</berichtNr>"));
    // Reserved, its PDF not written yet (the caller is still at work).
    const auto unterwegs = archiv.neuerStundenzettel(k, QStringLiteral("14.12.26"));
    ASSERT_EQ(unterwegs, "14.12.26_2.NV.pdf");

    bool loeschen = true;
    EXPECT_TRUE(archiv.entferneStundenzettel(fertig, k, loeschen));
    // The deletion succeeds, but the folder stays because the second base is still waiting for its
    // files.
    EXPECT_FALSE(loeschen);
    EXPECT_TRUE(QFileInfo(pfad(k, "14.12.26_2.xml")).isFile());

    // Even when its placeholder goes behind the archive's back, the base is not handed out
    // again while the reservation is in flight; the freed first base is.
    ASSERT_TRUE(QFile::remove(pfad(k, "14.12.26_2.xml")));
    EXPECT_EQ(archiv.neuerStundenzettel(k, QStringLiteral("14.12.26")), "14.12.26.NV.pdf");
    // The plain base was just taken again and index 2 is remembered in memory although no file
    // shows it, so the next free index is 3.
    EXPECT_EQ(archiv.neuerStundenzettel(k, QStringLiteral("14.12.26")), "14.12.26_3.NV.pdf");

    // Once the reports are written and deleted, the folder goes.
    for (const QString& name :
         {QStringLiteral("14.12.26.NV.pdf"), *unterwegs, QStringLiteral("14.12.26_3.NV.pdf")})
        schreibe(pfad(k, name), "%PDF");
    for (const QString& name :
         {QStringLiteral("14.12.26.NV.pdf"), *unterwegs, QStringLiteral("14.12.26_3.NV.pdf")}) {
        // The call sets loeschen to false as long as other reports remain, so the wish has to be
        // renewed each turn. After the last deletion it stays true.
        loeschen = true;
        EXPECT_TRUE(archiv.entferneStundenzettel(name, k, loeschen)) << name.toStdString();
    }
    EXPECT_TRUE(loeschen);
    EXPECT_FALSE(QFileInfo::exists(pfad(k)));
}

TEST_F(ArchivTest, AFreshPlaceholderOfAnotherArchiveKeepsTheClientFolder) {
    const QString k = QStringLiteral("Kunde");
    const QString name = archiviere(k, "14.12.26", bericht(""));
    // Stands for another program on the same folder. archiv cannot know of its reservation from
    // memory; the young placeholder file is the only sign of it.
    Archiv anderes(dir.path());  // the same folder through another archive object
    QString k2 = k;
    const auto fremd = anderes.neuerStundenzettel(k2, QStringLiteral("15.12.26"));
    ASSERT_TRUE(fremd.has_value());
    bool loeschen = true;
    EXPECT_TRUE(archiv.entferneStundenzettel(name, k, loeschen));
    EXPECT_FALSE(loeschen);
    EXPECT_TRUE(QFileInfo(pfad(k, Archiv::getXMLName(*fremd))).isFile());
}

TEST_F(ArchivTest, ReservationsAndDeletionsOnThreadsNeverShareAName) {
    // Two workers reserve and write reports, the main thread deletes them as soon as they show,
    // asking each time for the client folder to go. A name handed out while its holder still
    // has it is a duplicate.
    const QString k = QStringLiteral("Kunde");
    std::mutex m;
    QSet<QString> vergeben;
    // Counts names handed out while still in vergeben. An atomic is used because the final check
    // reads it outside the mutex.
    std::atomic<int> doppelt = 0;
    std::atomic<int> laufend = 2;
    std::atomic<int> geloescht = 0;
    // On a loaded machine the workers could be done before the main thread saw a file: they go
    // on (for a bounded time) until at least one deletion ran beside them.
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto arbeiter = [&] {
        for (int i = 0; i < 150 || (geloescht == 0 && std::chrono::steady_clock::now() < ende);
             ++i) {
            QString auftraggeber = k;
            const auto name = archiv.neuerStundenzettel(auftraggeber, QStringLiteral("14.12.26"));
            if (!name) continue;
            {
                std::lock_guard g(m);
                // neuerStundenzettel has already returned, so a name still in the set belongs to
                // someone who has neither given it back nor had it deleted.
                if (vergeben.contains(*name)) ++doppelt;
                vergeben.insert(*name);
            }
            // Gives the main thread a chance to run between the reservation and the writing of the
            // PDF.
            std::this_thread::yield();
            const auto pdf = archiv.getDateipfad(auftraggeber, *name);
            QFile f(pdf.value_or(QString()));
            // NewOnly fails if the file exists, so a second holder of the same name could not
            // overwrite the first one's PDF. Without a path the open is not even tried.
            if (!pdf || !f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                std::lock_guard g(m);  // not written: the name is given back
                vergeben.remove(*name);
            }
        }
        --laufend;
    };
    std::thread a(arbeiter), b(arbeiter);
    while (laufend > 0) {
        // Reads the folder directly and not through the archive, so that a PDF can be deleted the
        // moment it appears.
        const QStringList pdfs = QDir(pfad(k)).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QString& name : pdfs) {
            // The mutex spans the deletion and the removal from vergeben. A worker may get the
            // freed name in between, but it then waits at its own lock and finds the old entry
            // gone. Without this it would be counted as a duplicate.
            std::lock_guard g(m);
            bool loeschen = true;
            if (archiv.entferneStundenzettel(name, k, loeschen)) {
                vergeben.remove(name);
                ++geloescht;
            }
        }
    }
    a.join();
    b.join();
    EXPECT_EQ(doppelt, 0);
    // Without a single deletion beside the workers the run would have proved nothing.
    EXPECT_GT(geloescht, 0);
}

TEST_F(ArchivTest, AReservationMarksOnlyItsClientStale) {
    const QString a = QStringLiteral("Alpha");
    const QString b = QStringLiteral("Beta");
    archiviere(a, "14.12.26", bericht("<berichtNr>1</berichtNr>"));
    const QString bName = archiviere(b, "14.12.26", bericht("<berichtNr>2</berichtNr>"));
    ASSERT_EQ(archiv.getStundenzettel(a).size(), 1);
    ASSERT_EQ(archiv.getStundenzettel(b).size(), 1);
    schreibe(pfad(a, "01.01.26.pdf"));  // behind the archive's back: not seen until stale

    // Reserve and archive for Beta and a new client, rename and delete: Alpha's list stays.
    const QString bZweiter = archiviere(b, "15.12.26", bericht("<berichtNr>3</berichtNr>"));
    archiviere(QStringLiteral("Gamma"), "16.12.26", bericht("<berichtNr>4</berichtNr>"));
    ASSERT_TRUE(archiv.versendungStundenzettelFTP(bZweiter, b).has_value());
    bool loeschen = false;
    ASSERT_TRUE(archiv.entferneStundenzettel(bName, b, loeschen));
    // The folder of Alpha holds two PDFs by now; the answer 1 shows that its list was not read
    // again for changes made to other clients.
    EXPECT_EQ(archiv.getStundenzettel(a).size(), 1);
    EXPECT_EQ(archiv.getAuftraggeberverzeichnisse(), (QStringList{a, b, QStringLiteral("Gamma")}));
    // Alpha is left out, because its remembered list lacks 01.01.26.pdf on purpose and would
    // differ from a fresh one.
    vergleicheMitUngecacht({b, QStringLiteral("Gamma")});
}

// The archive page rebuilds its lists when valid() is false: every change must say so until
// the next listing, which then shows it.
TEST_F(ArchivTest, EveryChangeLeavesTheCacheInvalidUntilTheNextListing) {
    const QString k = QStringLiteral("Kunde");
    const QString erster = archiviere(k, "14.12.26", bericht("<berichtNr>1</berichtNr>"));
    // Runs both listings, the clients and then the reports of k, before valid() is asked for true
    // again.
    const auto gelistet = [&] {
        archiv.getAuftraggeberverzeichnisse();
        return archiv.getStundenzettel(k);
    };
    ASSERT_EQ(gelistet().size(), 1);
    ASSERT_TRUE(archiv.valid());

    QString neu = k;
    const auto reserviert = archiv.neuerStundenzettel(neu, QStringLiteral("15.12.26"));
    ASSERT_TRUE(reserviert.has_value());
    EXPECT_FALSE(archiv.valid());
    EXPECT_FALSE(archiv.valid());  // asking does not make it valid
    schreibe(pfad(k, *reserviert), "%PDF");
    auto liste = gelistet();
    EXPECT_TRUE(archiv.valid());
    ASSERT_EQ(liste.size(), 2);
    // 15.12.26 sorts behind 14.12.26, so the new report is the second, and it stays there when
    // printing changes its suffix.
    EXPECT_EQ(liste[1].dateiname(), *reserviert);

    const auto gedruckt = archiv.druckStundenzettel(*reserviert, k);
    ASSERT_TRUE(gedruckt.has_value());
    EXPECT_FALSE(archiv.valid());
    liste = gelistet();
    EXPECT_TRUE(archiv.valid());
    EXPECT_EQ(liste[1].dateiname(), *gedruckt);

    bool loeschen = false;
    ASSERT_TRUE(archiv.entferneStundenzettel(erster, k, loeschen));
    EXPECT_FALSE(archiv.valid());
    EXPECT_EQ(gelistet().size(), 1);
    EXPECT_TRUE(archiv.valid());
}

// Reservations keep what they know of the folder between calls; files made behind the
// archive's back still take their bases, and freed bases are handed out again.
TEST_F(ArchivTest, ReservationsSeeFilesMadeBehindTheirBackAndReuseFreedBases) {
    const QString k = QStringLiteral("Kunde");
    const auto reserviere = [&] {
        QString auftraggeber = k;
        // A failed reservation turns into an empty text, which then fails the comparison with the
        // expected name.
        return archiv.neuerStundenzettel(auftraggeber, QStringLiteral("14.12.26")).value_or("");
    };
    const QString erster = archiviere(k, "14.12.26", bericht(""));
    EXPECT_EQ(erster, "14.12.26.NV.pdf");
    schreibe(pfad(k, "14.12.26_2.ftp.pdf"), "%PDF");
    schreibe(pfad(k, "14.12.26_3.csv"));
    // The base has its report, the PDF takes index 2 and even the lone CSV takes index 3, which
    // leaves 4.
    EXPECT_EQ(reserviere(), "14.12.26_4.NV.pdf");

    bool loeschen = false;
    ASSERT_TRUE(archiv.entferneStundenzettel(erster, k, loeschen));
    EXPECT_EQ(reserviere(), "14.12.26.NV.pdf");

    // Removed behind the archive's back: free again once the archive is told.
    ASSERT_TRUE(QFile::remove(pfad(k, "14.12.26_2.ftp.pdf")));
    // A file taken away by hand need not be noticed before this; a deletion through the archive
    // above freed its base without it.
    archiv.invalidate();
    EXPECT_EQ(reserviere(), "14.12.26_2.NV.pdf");
    // Taken at this point are the base, index 2 from the line above, index 3 by the CSV and index
    // 4 by its placeholder.
    EXPECT_EQ(reserviere(), "14.12.26_5.NV.pdf");
}

TEST_F(ArchivTest, ListingAfterChangesEqualsAnUncachedListing) {
    const QString k = QStringLiteral("Kunde");
    const QString erster = archiviere(k, "14.12.26", bericht("<berichtNr>1</berichtNr>"));
    archiviere(QStringLiteral("Andere"), "14.12.26", bericht("<berichtNr>9</berichtNr>"));
    // The comparison also fills the lists of archiv. Each change that follows therefore meets a
    // full cache and has to mark the right part of it stale, or the next comparison fails.
    vergleicheMitUngecacht();
    const QString zweiter = archiviere(k, "14.12.26", bericht("<berichtNr>2</berichtNr>"));
    vergleicheMitUngecacht();
    const auto gedruckt = archiv.druckStundenzettel(zweiter, k);
    ASSERT_TRUE(gedruckt.has_value());
    vergleicheMitUngecacht();
    bool loeschen = true;
    ASSERT_TRUE(archiv.entferneStundenzettel(erster, k, loeschen));
    vergleicheMitUngecacht();
    loeschen = true;
    ASSERT_TRUE(archiv.entferneStundenzettel(*gedruckt, k, loeschen));
    // The last report of the client is gone and its folder with it, so the client list must lose
    // "Kunde" as well.
    EXPECT_TRUE(loeschen);
    vergleicheMitUngecacht();
    EXPECT_EQ(archiv.getAuftraggeberverzeichnisse(), QStringList{"Andere"});
}

TEST_F(ArchivTest, SearchFindsWordsThatCommentsInstructionsOrCDataSplit) {
    const QString k = QStringLiteral("Kunde");
    // Comments, processing instructions and CDATA sections do not end a run of text: the pieces on
    // both sides are joined, and the CDATA content is left out, so "ro", x in CDATA and "hr" give
    // "rohr". A child element such as <b/> does end the run, and a word inside a comment is no
    // text at all.
    const struct {
        const char* koerper;
        bool treffer;
    } faelle[] = {
        {"<arbeiten>Kupfer<!---->rohr</arbeiten>", true},
        {"<arbeiten>Kupfer<!-- verlegt -->rohr</arbeiten>", true},
        {"<arbeiten>Kupfer<?pause?>rohr</arbeiten>", true},
        {"<arbeiten>Kupfer<![CDATA[]]>rohr</arbeiten>", true},
        {"<arbeiten>Kup<!-- a -->fer<?b c?>ro<![CDATA[x]]>hr</arbeiten>", true},
        {"<arbeiten>Kupfer<b/>rohr</arbeiten>", false},
        {"<arbeiten>Kupfer rohr</arbeiten><!-- Kupferrohr -->", false},
    };
    for (const auto& fall : faelle) {
        const QByteArray dokument = bericht(fall.koerper);
        const QString name = archiviere(k, "14.12.26", dokument);
        EXPECT_EQ(archiv.suchtextVorhanden(QStringLiteral("kupferrohr"), name, k), fall.treffer)
            << fall.koerper;
        // The quick test sees the raw document, where the word is split. It may say yes without a
        // hit, but a no for a document with a hit would lose that hit, so it is checked for the
        // hits.
        if (fall.treffer) {
            EXPECT_TRUE(
                ArchivSuchfilter(QStringLiteral("kupferrohr")).vielleichtEnthalten(dokument))
                << fall.koerper;
        }
    }
    // The declaration alone leaves the quick test in place.
    EXPECT_FALSE(ArchivSuchfilter(QStringLiteral("kupferrohr"))
                     .vielleichtEnthalten(bericht("<arbeiten>Kupfer rohr</arbeiten>")));
}

// Searches and listings through the index beside the archive give exactly what reading every
// file gives: the same archive read by an archive whose index cannot be opened.
TEST_F(ArchivTest, TheIndexFindsExactlyWhatAFullScanFinds) {
    const QString k = QStringLiteral("Kunde");
    // The bodies mix plain words with what could make an index and a reading of the file disagree:
    // letters with unusual case pairs, words in attributes, CDATA and split texts, documents
    // broken after or around the text, and a character outside the 16-bit range.
    const char* koerper[] = {
        "<berichtNr>1</berichtNr><arbeiten>Kesselhaus entlüftet</arbeiten>",
        "<berichtNr>2</berichtNr><arbeiten>STRASSE und Straße</arbeiten>",
        "<berichtNr>3</berichtNr><notiz>5 \xc2\xb5m Spalt, \xce\xa3\xce\xb9\xcf\x82</notiz>",
        "<berichtNr>4</berichtNr><arbeiten art=\"Kesselhaus\">Dach</arbeiten>",
        "<berichtNr>5</berichtNr><arbeiten>Kessel<![CDATA[haus]]></arbeiten>",
        "<berichtNr>6</berichtNr><arbeiten>Kessel<!-- x -->haus</arbeiten>",
        "<berichtNr>7</berichtNr><arbeiten>Kessel<b/>haus</arbeiten>",
        "<berichtNr>8</berichtNr><arbeiten>Kesselhaus</arbeiten><kaputt>",
        "<berichtNr>9</berichtNr><kaputt><arbeiten>Dach</arbeiten>",
        "<berichtNr>10</berichtNr><a>\xf0\x9d\x90\x80 Gro\xc3\x9f</a>",
    };
    QStringList namen;
    for (const char* k2 : koerper) namen.append(archiviere(k, "14.12.26", bericht(k2)));
    // The same folder for an archive without index: its index name is taken by a folder.
    QTemporaryDir ohne;
    // Copies the archive folder alone, so an index lying beside it does not come along; -a keeps
    // the file times.
    ASSERT_EQ(QProcess::execute("cp", {"-a", dir.path() + "/Archiv", ohne.path()}), 0);
    ASSERT_TRUE(QDir().mkdir(ohne.path() + "/.Archivindex"));
    Archiv vollerScan(ohne.path());

    // Besides whole words there are parts of words, single letters, a control character and a text
    // with markup, since very short or odd search texts must give the same answers with an index
    // too.
    const QStringList suchtexte = {"kesselhaus",
                                   "KESSEL",
                                   "haus",
                                   "straße",
                                   "STRASSE",
                                   "ss",
                                   "\u00b5m",
                                   "\u03bcm",
                                   "\u03c3\u03b9\u03c3",
                                   "dach",
                                   "\U0001d400",
                                   "gro\u00df",
                                   "e",
                                   "x",
                                   "\u0001",
                                   "Kesselhaus entlüftet",
                                   "entlüftet</arbeiten>"};
    for (int runde = 0; runde < 2; ++runde) {
        // First round: the index is filled by the listing; second: a fresh archive reads it.
        Archiv frisch(dir.path());
        Archiv& a = runde == 0 ? archiv : frisch;
        const auto liste = a.getStundenzettel(k);
        const auto erwartet = vollerScan.getStundenzettel(k);
        ASSERT_EQ(liste.size(), erwartet.size());
        for (qsizetype i = 0; i < liste.size(); ++i) {
            EXPECT_EQ(liste[i].berichtNr(), erwartet[i].berichtNr());
            EXPECT_EQ(liste[i].berichtNrOrig(), erwartet[i].berichtNrOrig());
        }
        for (const QString& text : suchtexte)
            for (const QString& name : namen)
                EXPECT_EQ(a.suchtextVorhanden(text, name, k),
                          vollerScan.suchtextVorhanden(text, name, k))
                    << runde << " " << text.toStdString() << " " << name.toStdString();
    }
    // Shows that an index file was really there, so that the comparison was not between two full
    // scans.
    EXPECT_TRUE(QFileInfo(dir.path() + "/.Archivindex").isFile());
}

// Reports the fast reader takes and the same reports left to QXmlStreamReader (a processing
// instruction, well-formed, sends them there) list and search alike, from the files and from
// the index they fill.
TEST_F(ArchivTest, ReportsReadFastListAndSearchAsQXmlStreamReaderReadsThem) {
    const QString schnell = QStringLiteral("Kunde schnell");
    const QString langsam = QStringLiteral("Kunde langsam");
    const QByteArray koerper[] = {
        "<berichtNr>A&amp;7 &#x3C;x&#62;</berichtNr><berichtNrOrig> 12</berichtNrOrig>",
        "<berichtNr>3</berichtNr><arbeiten>Kessel&#x2D;haus\r\nDichtung\r&#13;&#x1F600;</arbeiten>",
        "<berichtNr/><berichtNrOrig></berichtNrOrig><a><berichtNr>innen</berichtNr>x</a>",
        "<berichtNrOrig>9</berichtNrOrig><a k=\"Kesselhaus\">Dach<!-- Kesselhaus --></a>",
        "<berichtNr>\xc3\xa4\xc3\x9f\xe2\x82\xac &apos;&quot;</berichtNr><a>Gro\xc3\x9f</a>",
    };
    QStringList schnelleNamen, langsameNamen;
    for (const QByteArray& k : koerper) {
        schnelleNamen.append(archiviere(schnell, "14.12.26", bericht(k)));
        // The same body with an instruction after the declaration. The replacement depends on the
        // exact text that bericht produces; if it no longer matched, the ASSERT_FALSE below would
        // notice.
        QByteArray mitAnweisung = bericht(k);
        mitAnweisung.replace("?>\n<stundenbericht>", "?>\n<?pi x?>\n<stundenbericht>");
        langsameNamen.append(archiviere(langsam, "14.12.26", mitAnweisung));
        // The texts do not matter here, just the return value, which says whether the fast reader
        // takes the document.
        const auto nichts = [](QLatin1String, QStringView) {};
        ASSERT_TRUE(BerichtXMLSchnellleser().lesen(bericht(k), nichts)) << k.toStdString();
        ASSERT_FALSE(BerichtXMLSchnellleser().lesen(mitAnweisung, nichts));
    }
    // Some of these aim at line ends. In "Dichtung\r&#13;" XML reads the raw carriage return as a
    // line feed, but the character reference stays a carriage return, so the text holds "\n\r".
    const QStringList suchtexte = {
        "a&7",   "<x>",        "kessel-haus", "haus\ndichtung", "\r",        "\n\r", "\U0001F600",
        "innen", "kesselhaus", "dach",        "\u00c4SS",       "gro\u00df", "'\"",  "12"};
    // A new archive object each time: the first round fills the index from the files, the second
    // finds it filled.
    for (int runde = 0; runde < 2; ++runde) {
        Archiv a(dir.path());
        const auto s = a.getStundenzettel(schnell);
        const auto l = a.getStundenzettel(langsam);
        ASSERT_EQ(s.size(), qsizetype(std::size(koerper)));
        ASSERT_EQ(l.size(), s.size());
        for (qsizetype i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].berichtNr(), l[i].berichtNr()) << runde << " " << i;
            EXPECT_EQ(s[i].berichtNrOrig(), l[i].berichtNrOrig()) << runde << " " << i;
        }
        for (const QString& text : suchtexte)
            for (qsizetype i = 0; i < schnelleNamen.size(); ++i)
                EXPECT_EQ(a.suchtextVorhanden(text, schnelleNamen[i], schnell),
                          a.suchtextVorhanden(text, langsameNamen[i], langsam))
                    << runde << " " << text.toStdString() << " " << i;
    }
    // The loops only compare the two readers with each other. These fixed values would also catch
    // both of them being wrong in the same way.
    Archiv a(dir.path());
    EXPECT_TRUE(a.suchtextVorhanden("kessel-haus", schnelleNamen[1], schnell));
    EXPECT_EQ(a.getStundenzettel(schnell)[0].berichtNr(), QStringLiteral("A&7 <x>"));
}

// A file changed or added behind the archive's back is read again, even with its size and
// modification time kept; a damaged index file is replaced.
TEST_F(ArchivTest, TheIndexSeesFilesChangedBehindItsBack) {
    const QString k = QStringLiteral("Kunde");
    const QString name = archiviere(k, "14.12.26", bericht("<berichtNr>1</berichtNr><a>Alt</a>"));
    ASSERT_EQ(archiv.getStundenzettel(k).value(0).berichtNr(), "1");
    EXPECT_TRUE(archiv.suchtextVorhanden("alt", name, k));

    const QString xml = pfad(k, Archiv::getXMLName(name));
    const QDateTime zeit = QFileInfo(xml).lastModified();
    // The new text has the length of the old one, 1 against 2 and Alt against Neu, so the size
    // does not change; the time is put back below. Neither can give the change away.
    schreibe(xml, bericht("<berichtNr>2</berichtNr><a>Neu</a>"));
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
    f.close();
    // The search notices the change without being told.
    EXPECT_FALSE(archiv.suchtextVorhanden("alt", name, k));
    EXPECT_TRUE(archiv.suchtextVorhanden("neu", name, k));
    // The list is held in memory, so it needs this before the new number can show.
    archiv.invalidate();
    EXPECT_EQ(archiv.getStundenzettel(k).value(0).berichtNr(), "2");

    // A report added by a download: found by a fresh archive without a listing first.
    schreibe(pfad(k, "15.12.26.pdf"), "%PDF");
    schreibe(pfad(k, "15.12.26.xml"), bericht("<berichtNr>3</berichtNr><a>Hinzu</a>"));
    {
        Archiv frisch(dir.path());
        EXPECT_TRUE(frisch.suchtextVorhanden("hinzu", "15.12.26.pdf", k));
        // The text belongs to the other report of the same client, so a hit here would mean that
        // entries were mixed up.
        EXPECT_FALSE(frisch.suchtextVorhanden("neu", "15.12.26.pdf", k));
    }
    // And listed by a fresh archive beside the indexed one; so is a report changed again.
    schreibe(xml, bericht("<berichtNr>4</berichtNr><a>Wieder</a>"));
    {
        Archiv frisch(dir.path());
        const auto liste = frisch.getStundenzettel(k);
        ASSERT_EQ(liste.size(), 2);
        EXPECT_EQ(liste[0].berichtNr(), "4");
        EXPECT_EQ(liste[1].berichtNr(), "3");
        EXPECT_TRUE(frisch.suchtextVorhanden("wieder", name, k));
    }
    // Puts back the version with number 2, which the check after the damage expects.
    schreibe(xml, bericht("<berichtNr>2</berichtNr><a>Neu</a>"));

    // A damaged index is no damage of the archive.
    schreibe(dir.path() + "/.Archivindex", QByteArray(4096, 'x'));
    // A new object has nothing in memory and so must cope with the damaged file at once.
    Archiv nachSchaden(dir.path());
    const auto liste = nachSchaden.getStundenzettel(k);
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].berichtNr(), "2");
    EXPECT_EQ(liste[1].berichtNr(), "3");
    EXPECT_TRUE(nachSchaden.suchtextVorhanden("hinzu", "15.12.26.pdf", k));
}

TEST(ArchivOhneOrdner, AConfigurationWithoutAFolderHasNoArchive) {
    QTemporaryDir arbeitsordner;
    // The working folder is given back however the test ends.
    struct Zurueck {
        // Read when the object is created, before the test changes the folder. As zurueck is
        // declared after arbeitsordner, it is destroyed first, and the process has left the
        // temporary folder when that is removed.
        QString ordner = QDir::currentPath();
        ~Zurueck() { QDir::setCurrent(ordner); }
    } zurueck;
    ASSERT_TRUE(QDir::setCurrent(arbeitsordner.path()));
    // With an empty configuration folder, a path put together carelessly would be relative to the
    // working folder. The folders and files laid out here would then be found or changed.
    QDir().mkpath(QStringLiteral("Archiv/Kunde"));
    QDir().mkpath(QStringLiteral("Kunde"));
    QFile(QStringLiteral("Kunde/14.12.26.xml")).open(QIODevice::WriteOnly);
    {
        QFile pdf(QStringLiteral("Kunde/14.12.26.pdf"));
        pdf.open(QIODevice::WriteOnly);
    }

    const auto konfiguration = Applikationskonfiguration::init();
    konfiguration->setPfad(QString());
    const std::shared_ptr<Archiv> ausKonfiguration = konfiguration->datenmodell()->archiv();
    Archiv ohneOrdner{QString()};
    // Both ways to an archive without a folder, through a configuration with an empty path and
    // built directly, have to behave alike.
    for (Archiv* archiv : {ausKonfiguration.get(), &ohneOrdner}) {
        ASSERT_EQ(archiv->getPfad(), QString());
        ASSERT_EQ(archiv->getPfad(QStringLiteral("Kunde")), QString());
        QString k = QStringLiteral("Kunde");
        EXPECT_FALSE(archiv->neuerStundenzettel(k, QStringLiteral("14.12.26")).has_value());
        EXPECT_TRUE(archiv->getAuftraggeberverzeichnisse().isEmpty());
        EXPECT_TRUE(archiv->getStundenzettel(QStringLiteral("Kunde")).isEmpty());
        EXPECT_FALSE(archiv->getDateipfad(QStringLiteral("Kunde"), "14.12.26.xml").has_value());
        // Kunde/14.12.26.xml does exist in the working folder, so a relative lookup would answer
        // true.
        EXPECT_FALSE(archiv->xmlVorhanden("14.12.26.pdf", QStringLiteral("Kunde")));
    }
    EXPECT_EQ(
        QDir(QStringLiteral("Archiv/Kunde")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList());
}

TEST(ArchivOhneOrdner, AVanishedConfigurationFolderIsNotCreatedAgain) {
    QTemporaryDir ordner;
    // Two levels are missing, as when a network share is not mounted. Creating them would put
    // reports on the local disk where nobody looks for them.
    const QString konfigurationsordner = ordner.path() + "/Freigabe/Betrieb";
    Archiv archiv(konfigurationsordner);
    QString k = QStringLiteral("Kunde");
    EXPECT_FALSE(archiv.neuerStundenzettel(k, QStringLiteral("14.12.26")).has_value());
    EXPECT_FALSE(QFileInfo::exists(ordner.path() + "/Freigabe"));
    // Once the configuration folder exists, the reservation creates Archiv and the client folder
    // below it by itself.
    ASSERT_TRUE(QDir().mkpath(konfigurationsordner));
    EXPECT_EQ(archiv.neuerStundenzettel(k, QStringLiteral("14.12.26")), "14.12.26.NV.pdf");
    EXPECT_TRUE(QFileInfo(konfigurationsordner + "/Archiv/Kunde/14.12.26.xml").isFile());
}

}  // namespace

namespace {

TEST(ArchivKonfiguration, LiesInTheConfigurationFolderAsItIsNow) {
    QTemporaryDir ordner;
    const auto konfiguration = Applikationskonfiguration::init();
    // Taken before the path is set, so the checks below show that the archive follows the
    // configuration and does not keep the folder it started with.
    const std::shared_ptr<Archiv> archiv = konfiguration->datenmodell()->archiv();
    konfiguration->setPfad(ordner.path());
    EXPECT_EQ(archiv->getPfad(), ordner.path() + "/Archiv");
    QString k = QStringLiteral("Kunde");
    ASSERT_TRUE(archiv->neuerStundenzettel(k, QStringLiteral("14.12.26")).has_value());
    EXPECT_TRUE(QFileInfo::exists(ordner.path() + "/Archiv/Kunde/14.12.26.xml"));
    konfiguration->setPfad(ordner.path() + "/neu");
    // The folder "neu" does not exist; getPfad only builds the path and does not touch the disk.
    EXPECT_EQ(archiv->getPfad("Kunde"), ordner.path() + "/neu/Archiv/Kunde");
}

}  // namespace

namespace {

// Short dates with "/" (en_US): the date formats keep the locale of their first use, so the
// checks run in a child process of this test binary that sets the locale first.
TEST(ArchivLocale, SlashDatesBecomeDashesAndReadBack) {
    // The parent starts this same test in a child with the variable set and returns after checking
    // its exit code; the child skips the block and runs the checks. The filter keeps the child
    // from running other tests.
    if (!qEnvironmentVariableIsSet("VELMORA_ARCHIV_EN_US")) {
        QProcess kind;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("VELMORA_ARCHIV_EN_US"), QStringLiteral("1"));
        kind.setProcessEnvironment(umgebung);
        // Merges both output channels, so that readAll below can show everything the child
        // reported when it fails.
        kind.setProcessChannelMode(QProcess::MergedChannels);
        kind.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=ArchivLocale.SlashDatesBecomeDashesAndReadBack")});
        ASSERT_TRUE(kind.waitForFinished(60000));
        EXPECT_EQ(kind.exitCode(), 0) << kind.readAll().toStdString();
        return;
    }
    // Has to come before the first date is formatted in this process.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QTemporaryDir dir;
    Archiv archiv(dir.path());
    QString k = QStringLiteral("Kunde");
    const auto spaet = archiv.neuerStundenzettel(
        k, std::optional<QDateTime>(QDateTime(QDate(2026, 12, 14), QTime(9, 0))));
    const auto frueh = archiv.neuerStundenzettel(
        k, std::optional<QDateTime>(QDateTime(QDate(2026, 12, 2), QTime(9, 0))));
    // The short format gives 12/14/26 and 12/2/26 without a leading zero, and the slashes become
    // dashes.
    ASSERT_EQ(spaet, "12-14-26.NV.pdf");
    ASSERT_EQ(frueh, "12-2-26.NV.pdf");
    // As text, 12-14 would come before 12-2. Read as dates, 14 December follows 2 December,
    // whatever the index.
    EXPECT_EQ(Archiv::dateizeitstempelvergleich("12-14-26.pdf", "12-2-26_3.pdf"),
              std::weak_ordering::greater);
    for (const QString& name : {*spaet, *frueh}) {
        QFile pdf(archiv.getPfad(k) + QLatin1Char('/') + name);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    }
    const auto liste = archiv.getStundenzettel(k);
    ASSERT_EQ(liste.size(), 2);
    // The earlier date comes first although it was reserved second.
    EXPECT_EQ(liste[0].dateiname(), *frueh);
    // The leftover placeholder of such a date, from an earlier run, is the archive's own: the
    // folder goes.
    {
        const QString platzhalter = archiv.getPfad(k) + QStringLiteral("/12-20-26.xml");
        QFile f(platzhalter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }
    bool loeschen = false;
    ASSERT_TRUE(archiv.entferneStundenzettel(*frueh, k, loeschen));
    loeschen = true;
    ASSERT_TRUE(archiv.entferneStundenzettel(*spaet, k, loeschen));
    EXPECT_TRUE(loeschen);
    EXPECT_FALSE(QFileInfo::exists(archiv.getPfad(k)));
}

// The entry an unfinished attempt left is taken up for the same report only (its numbers in
// the entry's XML), and only while it is neither sent nor printed.
TEST_F(ArchivTest, AnUnfinishedAttemptIsTakenUpForItsReportOnly) {
    // The report looked for has the number R-7 and the original number 7, and both have to match.
    const QByteArray r7 = bericht("<berichtNr>R-7</berichtNr><berichtNrOrig>7</berichtNrOrig>");
    const QString heute =
        Archiv::stringToDateiname(*Datenmodell::stringFromDate(QDateTime::currentDateTime()));
    const struct {
        const char* fall;
        const char* pdf;  // none: no PDF was written
        QByteArray xml;
        bool aufgenommen;
    } faelle[] = {
        {"nicht versendet", ".NV.pdf", r7, true},
        {"nur XML", nullptr, r7, true},
        {"gedruckt", ".NV-D.pdf", r7, false},
        {"versendet", ".pdf", r7, false},
        {"gedruckt versendet", ".D.pdf", r7, false},
        {"intern", ".int.pdf", r7, false},
        {"ftp", ".ftp-D.pdf", r7, false},
        {"leerer Platzhalter", nullptr, "", false},
        {"andere Nummer", ".NV.pdf",
         bericht("<berichtNr>R-8</berichtNr><berichtNrOrig>7</berichtNrOrig>"), false},
        {"andere Originalnummer", ".NV.pdf",
         bericht("<berichtNr>R-7</berichtNr><berichtNrOrig>8</berichtNrOrig>"), false},
        {"ohne Originalnummer", ".NV.pdf", bericht("<berichtNr>R-7</berichtNr>"), false},
        {"kaputtes XML", ".NV.pdf", "<stundenbericht><berichtNr>R-7</berichtNr>", false},
    };
    for (const auto& f : faelle) {
        const QString k = QStringLiteral("K ") + QString::fromLatin1(f.fall);
        if (f.pdf)
            schreibe(pfad(k, QStringLiteral("01.02.20") + QString::fromLatin1(f.pdf)), "%PDF");
        // Written in every case, also where no PDF is; an empty text stands for a bare
        // placeholder.
        schreibe(pfad(k, "01.02.20.xml"), f.xml);
        QString auftraggeber = QStringLiteral("  ") + k + QStringLiteral("\n");
        // An entry taken up returns the unsent name for its old base, even where there is just an
        // XML. Otherwise a new entry with today's date is made, which cannot be confused with one
        // from 01.02.20. In the broken document the number is readable, but the missing end tag
        // rules it out.
        EXPECT_EQ(archiv.stundenzettelFuerBericht(auftraggeber, "R-7", 7),
                  f.aufgenommen ? QStringLiteral("01.02.20.NV.pdf") : heute + ".NV.pdf")
            << f.fall;
        EXPECT_EQ(auftraggeber, k);
    }
    // Of several, the latest; a report without a number always gets a new entry.
    const QString k = QStringLiteral("Kunde");
    for (const char* basis : {"01.02.20", "01.02.20_3", "31.01.20_9"}) {
        schreibe(pfad(k, QString::fromLatin1(basis) + ".NV.pdf"), "%PDF");
        schreibe(pfad(k, QString::fromLatin1(basis) + ".xml"), r7);
    }
    QString auftraggeber = k;
    // The latest goes by date and then index: 31.01.20_9 has the highest index but the earlier
    // day, so 01.02.20_3 wins over it and over the plain base.
    EXPECT_EQ(archiv.stundenzettelFuerBericht(auftraggeber, "R-7", 7), "01.02.20_3.NV.pdf");
    EXPECT_EQ(archiv.stundenzettelFuerBericht(auftraggeber, "", 0), heute + ".NV.pdf");
}

// A first invoice-address line longer than a folder name may be: cut to 255 bytes at a
// character boundary (never inside a character of two or four bytes), with no blank left at
// the end.
TEST_F(ArchivTest, LongClientNamesAreCutToAFolderName) {
    // Lengths count in UTF-8 bytes. ä takes two: 127 give 254, and one more would be 256. The
    // emoji takes four: 63 give 252, the next 256. With 254 letters and " b" the cut at 255 leaves
    // a blank at the end, which is then removed. With 255 letters the dash made from the slash no
    // longer fits.
    const struct {
        QString ein;
        QString aus;
    } faelle[] = {
        {QString(300, u'ä'), QString(127, u'ä')},
        {QStringLiteral("\U0001F600").repeated(100), QStringLiteral("\U0001F600").repeated(63)},
        {QString(254, u'a') + QStringLiteral(" b"), QString(254, u'a')},
        {QString(255, u'a') + QStringLiteral("/x"), QString(255, u'a')},
    };
    for (const auto& fall : faelle) {
        QString k = fall.ein;
        ASSERT_TRUE(archiv.neuerStundenzettel(k, QStringLiteral("14.12.26")).has_value());
        EXPECT_EQ(k, fall.aus);
        EXPECT_LE(k.toUtf8().size(), 255);
        EXPECT_TRUE(QFileInfo(pfad(k)).isDir());
        // The folder name can also be asked for without reserving anything, and it must agree with
        // the one the reservation used.
        EXPECT_EQ(Archiv::auftraggeberordnername(fall.ein), fall.aus);
    }
}

// ---- The index file ----

// Runs SQL on an index file with a connection of its own.
void sqlAusfuehren(const QString& datei, const char* sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which the case with other columns relies on after
    // removing the index.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &db), SQLITE_OK);
    char* fehler = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &fehler), SQLITE_OK)
        << (fehler ? fehler : "");
    sqlite3_free(fehler);
    sqlite3_close(db);
}

// The first column of each row of a query, as text.
QStringList sqlAbfragen(const QString& datei, const char* sql) {
    QStringList zeilen;
    sqlite3* db = nullptr;
    // Opened for reading alone, so that looking at the index neither creates nor changes it. If
    // the file cannot be opened, the result is an empty list.
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                zeilen.append(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
        sqlite3_finalize(s);
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed on both
    // paths; closing a null pointer does nothing.
    sqlite3_close(db);
    return zeilen;
}

QStringList indexschema(const QString& datei) {
    // Indexes that SQLite creates by itself have no SQL text, and joining with NULL would make the
    // whole row NULL, hence ifnull. The order by name makes two schemas comparable as lists.
    return sqlAbfragen(datei,
                       "SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master "
                       "ORDER BY name");
}

// The descriptors this process holds open on the file (also once it is deleted).
int offeneDeskriptoren(const QString& datei) {
    // Resolves the folder and appends the name, because canonicalFilePath gives an empty text for
    // a file that no longer exists.
    const QString ziel = QFileInfo(QFileInfo(datei).absolutePath()).canonicalFilePath() + u'/' +
                         QFileInfo(datei).fileName();
    int anzahl = 0;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System)) {
        char puffer[4096];
        const QByteArray link = QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd);
        const ssize_t n = ::readlink(link.constData(), puffer, sizeof puffer);
        // readlink adds no terminating zero, so n is the length to use. It fails for a descriptor
        // closed since the listing, such as the one the listing itself needed.
        if (n <= 0) continue;
        const QString z = QFile::decodeName(QByteArray(puffer, int(n)));
        // Linux appends this ending to the target of a descriptor whose file has been deleted, so
        // a connection to a replaced index is counted too.
        anzahl += z == ziel || z == ziel + QStringLiteral(" (deleted)");
    }
    return anzahl;
}

// Ends the test program when a listing does not end: a reading without end would otherwise
// hold the whole run.
class Wachhund {
  public:
    explicit Wachhund(std::chrono::seconds frist)
        : faden_([this, frist] {
              std::unique_lock sperre(sperre_);
              // With the condition given, wait_for returns false just when the time is up and
              // fertig_ is still unset; a wake-up without cause goes on waiting.
              if (!signal_.wait_for(sperre, frist, [this] { return fertig_; })) {
                  std::fputs("Wachhund: die Auflistung endet nicht\n", stderr);
                  // A thread stuck in a call cannot be stopped from outside, so ending the whole
                  // process is the one way out.
                  std::abort();
              }
          }) {}
    ~Wachhund() {
        {
            // Setting the flag under the lock keeps the signal from falling between the check of
            // the condition and the start of the waiting. The block ends before join, because the
            // thread needs the lock to wake up.
            std::lock_guard sperre(sperre_);
            fertig_ = true;
        }
        signal_.notify_one();
        // Destroying a thread that is still joinable would end the program.
        faden_.join();
    }

  private:
    std::mutex sperre_;
    std::condition_variable signal_;
    bool fertig_ = false;
    // Declared last, because members are initialised in this order and the thread uses the three
    // above as soon as it starts.
    std::thread faden_;
};

// Another program on the same shared folder holds the index locked: the listing reads the
// files and leaves the index as it is, with the other program's entries.
TEST_F(ArchivTest, AnIndexAnotherProgramHoldsLockedIsLeftAlone) {
    const QString k = QStringLiteral("Kunde");
    QStringList namen;
    for (int i = 1; i <= 3; ++i)
        namen.append(
            archiviere(k, "14.12.26",
                       bericht("<berichtNr>" + QByteArray::number(i) + "</berichtNr><a>Dach</a>")));
    // A temporary archive lists once to fill the index and is gone before the file is opened by
    // hand.
    ASSERT_EQ(Archiv(dir.path()).getStundenzettel(k).size(), 3);
    const QString index = dir.path() + "/.Archivindex";
    // A marker row that no file in the archive stands for. It would be lost if the index were
    // replaced or built anew.
    sqlAusfuehren(index, "INSERT INTO berichte(schluessel) VALUES('Fremd/01.01.20.xml')");

    sqlite3* anderes = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(index).constData(), &anderes), SQLITE_OK);
    // Keeps the lock until the COMMIT below, so the archive in the block meets a locked index
    // during listing and search.
    ASSERT_EQ(sqlite3_exec(anderes, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Archiv frisch(dir.path());
        const auto liste = frisch.getStundenzettel(k);
        ASSERT_EQ(liste.size(), 3);
        for (qsizetype i = 0; i < liste.size(); ++i)
            EXPECT_EQ(liste[i].berichtNr(), QString::number(i + 1));
        EXPECT_TRUE(frisch.suchtextVorhanden("dach", namen[1], k));
        // A miss has to be right as well: without the index the file is read, and it does not
        // contain the word.
        EXPECT_FALSE(frisch.suchtextVorhanden("keller", namen[1], k));
    }
    EXPECT_EQ(sqlite3_exec(anderes, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(anderes);
    // The marker is still there, so the locked index was not mistaken for a damaged one and
    // replaced.
    EXPECT_EQ(sqlAbfragen(index, "SELECT schluessel FROM berichte WHERE schluessel LIKE 'Fremd/%'"),
              QStringList{"Fremd/01.01.20.xml"});
}

// Files named like the index that are no index of this program's form (found by fuzzing: a
// recursive view made the listing run without end) are replaced; the listing reads the files.
TEST_F(ArchivTest, OnlyAnIndexOfThisProgramsFormIsRead) {
    const QString k = QStringLiteral("Kunde");
    for (int i = 1; i <= 3; ++i)
        archiviere(k, "14.12.26", bericht("<berichtNr>" + QByteArray::number(i) + "</berichtNr>"));
    const QString index = dir.path() + "/.Archivindex";
    ASSERT_EQ(Archiv(dir.path()).getStundenzettel(k).size(), 3);
    // The bytes of an intact index, from which most cases below start, and its schema, which each
    // case must end with.
    const QByteArray eigenes = BerichtTestHilfe::lies(index);
    const QStringList eigenesSchema = indexschema(index);
    ASSERT_EQ(eigenesSchema.size(), 2);

    const auto wiederherstellen = [&] {
        // Removes the file before writing, so that each case begins with a new file and not with
        // one written over.
        QFile::remove(index);
        schreibe(index, eigenes);
    };
    const struct {
        const char* fall;
        std::function<void()> anrichten;
    } faelle[] = {
        {"rekursive Sicht",
         [&] {
             QFile::remove(index);
             schreibe(index, BerichtTestHilfe::lies(
                                 BerichtTestHilfe::datenpfad("archivindex_rekursive_sicht")));
         }},
        {"Ausloeser",
         [&] {
             wiederherstellen();
             // Table and columns are right here, but the trigger would empty the table after each
             // insert. The check of the form must therefore look beyond the table.
             sqlAusfuehren(index,
                           "CREATE TRIGGER t AFTER INSERT ON berichte BEGIN DELETE FROM berichte; "
                           "END");
         }},
        {"weitere Tabelle",
         [&] {
             wiederherstellen();
             sqlAusfuehren(index, "CREATE TABLE x(a)");
         }},
        {"Sicht neben der Tabelle",
         [&] {
             wiederherstellen();
             sqlAusfuehren(index, "CREATE VIEW v AS SELECT 1");
         }},
        {"andere Spalten",
         [&] {
             // The table has the expected name but lacks columns such as berichtNr, so the name
             // alone cannot be enough.
             QFile::remove(index);
             sqlAusfuehren(index,
                           "CREATE TABLE berichte(schluessel TEXT PRIMARY KEY, texte TEXT); "
                           "PRAGMA user_version=1");
         }},
        {"uebergrosse Nummern",
         [&] {
             wiederherstellen();
             // The form is right this time and the contents are not: hex of 50000 zero bytes is a
             // text of 100000 characters in each row. The numbers still have to come out as in the
             // files.
             sqlAusfuehren(index, "UPDATE berichte SET berichtNr = hex(zeroblob(50000))");
         }},
    };
    for (const auto& f : faelle) {
        f.anrichten();
        {
            // Guards the listing alone. The block also ends the archive object, so the descriptors
            // counted below are those that outlived it.
            const Wachhund wachhund(std::chrono::seconds(60));
            Archiv frisch(dir.path());
            const auto liste = frisch.getStundenzettel(k);
            ASSERT_EQ(liste.size(), 3) << f.fall;
            for (qsizetype i = 0; i < liste.size(); ++i)
                EXPECT_EQ(liste[i].berichtNr(), QString::number(i + 1)) << f.fall;
        }
        EXPECT_EQ(indexschema(index), eigenesSchema) << f.fall;
        // Zero also covers the file that was replaced, as descriptors on deleted files are
        // counted.
        EXPECT_EQ(offeneDeskriptoren(index), 0) << f.fall;
    }
}

// An index damaged inside (its table's pages overwritten) fails in the middle of a reading: its
// connection is closed all the same, and the file is replaced by a new index.
TEST_F(ArchivTest, ADamagedIndexLeavesNoConnectionOpenAndIsReplaced) {
    const QString k = QStringLiteral("Kunde");
    // 40 reports with 400 letters each make the index several pages long, which the size check
    // below requires.
    for (int i = 1; i <= 40; ++i)
        archiviere(k, "14.12.26",
                   bericht("<berichtNr>" + QByteArray::number(i) + "</berichtNr><a>" +
                           QByteArray(400, 'a' + char(i % 26)) + "</a>"));
    ASSERT_EQ(Archiv(dir.path()).getStundenzettel(k).size(), 40);
    const QString index = dir.path() + "/.Archivindex";
    const QStringList eigenesSchema = indexschema(index);
    {
        QFile f(index);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 3 * 4096);
        // The first 4096 bytes stay, with the file header and the start of the schema, so the file
        // still opens as a database and the error comes later, when the table is read.
        f.seek(4096);
        f.write(QByteArray(f.size() - 4096, '\xa5'));
    }
    {
        Archiv frisch(dir.path());
        const auto liste = frisch.getStundenzettel(k);
        ASSERT_EQ(liste.size(), 40);
        // All reports are there in the order of their index, with the last number read correctly
        // although the index broke off.
        EXPECT_EQ(liste[39].berichtNr(), "40");
    }
    EXPECT_EQ(offeneDeskriptoren(index), 0);
    EXPECT_EQ(indexschema(index), eigenesSchema);
    // One listing was enough to fill the new index completely, with a row for each report.
    EXPECT_EQ(sqlAbfragen(index, "SELECT count(*) FROM berichte"), QStringList{"40"});
}

}  // namespace
