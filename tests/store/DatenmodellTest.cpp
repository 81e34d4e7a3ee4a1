/*
 * Runs the store against real files in a temporary folder: one test writes or damages the archive
 * and the accounts file, starts the store, and checks what it read, what it moved aside and what a
 * save leaves on disk. A second init on the same folder plays the next program start, so values
 * can come back through the files alone. The archive and the accounts file are separate, and
 * damage to one must not cost the content of the other. The last tests use the process-wide
 * instance, which reads its files once, so they depend on what ran before them in the process.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "model/CSVTabelle.h"
#include "platform/KeyedArchive.h"
#include "platform/VCard.h"
#include "store/Datenmodell.h"

namespace {

// A missing file and an empty one both give an empty array; where the difference matters, the
// tests check for existence separately.
QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders too, so a test can place the accounts file before a store has made
// "administration". Existing content is replaced.
void schreiben(const QString& pfad, const QByteArray& daten) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(daten);
}

// A "datenmodell" file whose inner archive holds the given keys.
QByteArray archivMit(const KeyedArchiveWriter& innen) {
    // Two layers: the inner archive becomes a byte string, and that is the root value of the outer
    // one. The damaged cases below break one layer at a time.
    return KeyedArchive::archivedData(QCborValue(KeyedArchive::archivedData(innen.map())));
}

bool nurBesitzer(const QString& pfad) {
    const auto rechte = QFileInfo(pfad).permissions();
    return !(rechte & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

// QDir sorts by name unless told otherwise, so last() gives the file with the highest suffix.
QStringList defekteDateien(const QString& ordner, const QString& name) {
    return QDir(ordner).entryList({name + QStringLiteral(".defekt-*")}, QDir::Files);
}

// Each test gets a new, empty folder that is deleted at its end. Calling starten again on it acts
// as a restart of the program.
class DatenmodellTest : public ::testing::Test {
  protected:
    QTemporaryDir ordner;
    QString pfad() const { return ordner.path(); }
    QString archivDatei() const { return pfad() + QStringLiteral("/datenmodell"); }
    QString kontenDatei() const {
        return pfad() + QStringLiteral("/administration/MitarbeiterFTP");
    }
    std::unique_ptr<Datenmodell> starten() const { return Datenmodell::init(pfad()); }
};

TEST_F(DatenmodellTest, FirstStartGivesTheStartValues) {
    const auto dm = starten();
    EXPECT_EQ(dm->pfad(), pfad());
    // init alone has made this folder, as no save has happened yet; the archive, in contrast, must
    // still be missing at the end of the test.
    EXPECT_TRUE(QFileInfo(pfad() + QStringLiteral("/administration")).isDir());
    EXPECT_TRUE(nurBesitzer(pfad() + QStringLiteral("/administration")));
    EXPECT_TRUE(dm->applikationen().isEmpty());
    EXPECT_FALSE(dm->aktiveApplikation());
    EXPECT_EQ(dm->idxAdministration(), 0u);
    EXPECT_EQ(dm->rectHauptfenster(), QRectF(200, 200, 700, 600));
    EXPECT_EQ(dm->rectVorschau(), QRectF(250, 220, 400, 500));
    EXPECT_EQ(dm->rectAdressbuchauswahlBearbeitungIntern(), QRectF(240, 220, 400, 440));
    EXPECT_EQ(dm->rectCSVImport(), QRectF(240, 200, 550, 510));
    EXPECT_EQ(dm->csvImportTrennzeichen(), QStringLiteral(";"));
    EXPECT_EQ(dm->csvImportErsteZeileUeberschrift(), 0);
    EXPECT_TRUE(dm->mitarbeiterauswahlFTP().isEmpty());
    EXPECT_FALSE(dm->letzteArchivzusammenfassung());
    EXPECT_FALSE(dm->appAktualisierungLetztePruefung());
    EXPECT_TRUE(dm->appAktualisierungURL().isEmpty());  // no update server is asked
    EXPECT_TRUE(dm->appAktualisierungSchluesseldatei().isEmpty());
    EXPECT_TRUE(dm->appAktualisierungFingerabdruck().isEmpty());
    EXPECT_EQ(dm->kontaktePfad(), VCard::defaultPath());
    EXPECT_TRUE(dm->anbindungenServer().isEmpty());
    EXPECT_TRUE(dm->aufraeumenErlaubt());
    EXPECT_FALSE(QFile::exists(archivDatei()));  // nothing is written before a save
}

TEST_F(DatenmodellTest, SavedFieldsReadBack) {
    // Whole seconds, so the comparison after reading does not depend on how finely the archive
    // stores a time.
    const QDateTime pruefung = QDateTime::fromSecsSinceEpoch(1797231900);
    // The password holds the separator, quotes and a character outside ASCII, so the table text
    // has to quote and encode it. The second row has one cell and must come back with one, not
    // filled up to four.
    const QList<QStringList> konten{
        {QStringLiteral("Meier"), QStringLiteral("ftp://server/auftraege"), QStringLiteral("meier"),
         QStringLiteral("geheim;\"€\"")},
        {QStringLiteral("Neu")}};
    {
        // The block ends this store before the next one starts; what is checked below comes from
        // disk and not from a shared object.
        const auto dm = starten();
        dm->setIdxAdministration(3);
        dm->setRectHauptfenster(QRectF(10.5, 20, 800, 640.25));
        dm->setRectZeiterfassung(QRectF(-100, 0, 300, 200));
        dm->setCsvImportTrennzeichen(QStringLiteral("\t"));
        dm->setCsvImportErsteZeileUeberschrift(1);
        dm->setArchivzusammenfassungIntervall(3600.5);
        dm->setLetzteArchivzusammenfassung(pruefung);
        dm->setAppAktualisierungManuell(true);
        dm->setAppAktualisierungLetztePruefung(pruefung.addDays(-1));
        dm->setAppAktualisierungModus(2);
        dm->setAppAktualisierungURL(QStringLiteral("https://updates.velmora.example"));
        dm->setAppAktualisierungSchluesseldatei(
            QStringLiteral("/usr/share/velmora/hersteller.asc"));
        dm->setAppAktualisierungFingerabdruck(QStringLiteral("71DF 9D34 E51D 1C95"));
        dm->setMitarbeiterauswahlFTP(konten);
        dm->setKontaktePfad(QStringLiteral("/srv/kontakte.vcf"));
        EXPECT_TRUE(dm->store());
    }
    EXPECT_TRUE(nurBesitzer(kontenDatei()));
    // Searches the bytes as they lie on disk: the table text must have been scrambled before it
    // was written.
    EXPECT_FALSE(lesen(kontenDatei()).contains("geheim"));

    const auto dm = starten();
    EXPECT_EQ(dm->idxAdministration(), 3u);
    EXPECT_EQ(dm->rectHauptfenster(), QRectF(10.5, 20, 800, 640.25));
    EXPECT_EQ(dm->rectZeiterfassung(), QRectF(-100, 0, 300, 200));
    // Not set above, so a start value must survive being saved and read as well.
    EXPECT_EQ(dm->rectVorschau(), QRectF(250, 220, 400, 500));
    EXPECT_EQ(dm->csvImportTrennzeichen(), QStringLiteral("\t"));
    EXPECT_EQ(dm->csvImportErsteZeileUeberschrift(), 1);
    EXPECT_EQ(dm->archivzusammenfassungIntervall(), 3600.5);
    EXPECT_EQ(dm->letzteArchivzusammenfassung(), pruefung);
    EXPECT_TRUE(dm->appAktualisierungManuell());
    EXPECT_EQ(dm->appAktualisierungLetztePruefung(), pruefung.addDays(-1));
    EXPECT_EQ(dm->appAktualisierungModus(), 2);
    EXPECT_EQ(dm->appAktualisierungURL(), QStringLiteral("https://updates.velmora.example"));
    EXPECT_EQ(dm->appAktualisierungSchluesseldatei(),
              QStringLiteral("/usr/share/velmora/hersteller.asc"));
    EXPECT_EQ(dm->appAktualisierungFingerabdruck(), QStringLiteral("71DF 9D34 E51D 1C95"));
    EXPECT_EQ(dm->mitarbeiterauswahlFTP(), konten);
    EXPECT_EQ(dm->kontaktePfad(), QStringLiteral("/srv/kontakte.vcf"));
    EXPECT_TRUE(dm->aufraeumenErlaubt());
}

// The accounts file is the UTF-8 table text with a byte-order mark, scrambled as a whole:
// no password character is lost.
TEST_F(DatenmodellTest, AccountsFileIsAScrambledUtf8Table) {
    const QList<QStringList> konten{{QStringLiteral("Łukasz"), QStringLiteral("ftp://h/€"),
                                     QStringLiteral("ł"), QStringLiteral("密码")}};
    {
        const auto dm = starten();
        dm->setMitarbeiterauswahlFTP(konten);
        dm->store();
    }
    // Mode 0 turns the scrambled bytes back into text, mode 1 in the tests below makes them. The
    // result can be empty when that fails, hence the ASSERT before it is dereferenced.
    const auto klar = Datenmodell::absicherung(0, lesen(kontenDatei()));
    ASSERT_TRUE(klar);
    EXPECT_EQ(*klar,
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Łukasz;ftp://h/€;ł;密码\n").toUtf8());
    EXPECT_EQ(starten()->mitarbeiterauswahlFTP(), konten);
}

TEST_F(DatenmodellTest, EmptyAccountListIsAnEmptyFile) {
    {
        const auto dm = starten();
        ASSERT_TRUE(dm->store());
    }
    EXPECT_TRUE(QFile::exists(kontenDatei()));
    // No rows give zero bytes, without even the byte-order mark. Such a file means "no accounts"
    // when read, not damage, so clean-up stays allowed.
    EXPECT_EQ(QFileInfo(kontenDatei()).size(), 0);
    const auto dm = starten();
    EXPECT_TRUE(dm->mitarbeiterauswahlFTP().isEmpty());
    EXPECT_TRUE(dm->aufraeumenErlaubt());
}

TEST_F(DatenmodellTest, AccountsAreReadAlsoWithoutAnArchive) {
    // The table is written in ISO Latin 9 here, not in the UTF-8 form the store itself saves, and
    // there is no archive beside it. The reader has to take both forms.
    CSVTabelle tabelle;
    tabelle.zeilen() = {{QStringLiteral("Meier"), QStringLiteral("ftp://s"), QStringLiteral("m"),
                         QStringLiteral("pw")}};
    schreiben(kontenDatei(), *Datenmodell::absicherung(
                                 1, tabelle.speichernMitCodierung(CSVTabelle::CodierungISOLatin9)));
    const auto dm = starten();
    EXPECT_EQ(dm->mitarbeiterauswahlFTP(), tabelle.zeilen());
    // The next save keeps them.
    dm->store();
    EXPECT_EQ(starten()->mitarbeiterauswahlFTP(), tabelle.zeilen());
}

TEST_F(DatenmodellTest, MissingOrUnreadableKeysKeepTheirStartValues) {
    KeyedArchiveWriter innen;
    // With no configurations, index -1 must end as no active configuration and tab 0, not as an
    // unsigned wrap-around.
    innen.encodeInt32(QStringLiteral("aktiveApplikation"), -1);
    // The second pair lacks a number, so the text is no rectangle and the start value stays.
    innen.encodeText(QStringLiteral("rectZusatzfelder"), QStringLiteral("{{1, 2}, {3}}"));
    // Readable, but with a size of 0x0: a window of that size could not be seen, so this is
    // refused as well.
    innen.encodeText(QStringLiteral("rectVorschau"), QStringLiteral("{{1, 2}, {0, 0}}"));
    // A good value among the bad ones: one unusable key must not stop the others from being read.
    innen.encodeText(QStringLiteral("rectDirektversand"), QStringLiteral("{{5, 6}, {70, 80}}"));
    innen.encodeInt32(QStringLiteral("csvImportTrennzeichen"), 7);  // wrong kind
    innen.encodeText(QStringLiteral("unbekannt"), QStringLiteral("x"));
    schreiben(archivDatei(), archivMit(innen));

    const auto dm = starten();
    // Unusable or unknown keys do not make the archive a damaged one; it stays in place and
    // clean-up stays allowed.
    EXPECT_TRUE(dm->aufraeumenErlaubt());
    EXPECT_FALSE(dm->aktiveApplikation());
    EXPECT_EQ(dm->idxAdministration(), 0u);  // after all (no) configuration tabs
    EXPECT_EQ(dm->rectHauptfenster(), QRectF(200, 200, 700, 600));  // never 0x0
    EXPECT_EQ(dm->rectZusatzfelder(), QRectF(280, 220, 532, 767));
    EXPECT_EQ(dm->rectVorschau(), QRectF(250, 220, 400, 500));
    EXPECT_EQ(dm->rectDirektversand(), QRectF(5, 6, 70, 80));
    EXPECT_EQ(dm->csvImportTrennzeichen(), QStringLiteral(";"));
}

struct Defekt {
    const char* name;
    QByteArray inhalt;
};
// Makes a failing case show its name instead of the raw bytes of the struct.
void PrintTo(const Defekt& d, std::ostream* os) { *os << d.name; }

// DatenmodellTest already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DefektesArchiv : public DatenmodellTest, public ::testing::WithParamInterface<Defekt> {};

// A damaged archive is moved aside, not overwritten; accounts are still read and no
// clean-up of configuration folders may run in this session.
TEST_P(DefektesArchiv, IsMovedAsideAndNeverOverwritten) {
    // The first start is needed to get a valid accounts file: its save also writes a good archive,
    // which is then damaged again for the start under test.
    schreiben(archivDatei(), GetParam().inhalt);
    const QList<QStringList> konten{{QStringLiteral("Meier"), QStringLiteral("ftp://s")}};
    {
        const auto dm = starten();
        dm->setMitarbeiterauswahlFTP(konten);
        dm->store();
    }
    schreiben(archivDatei(), GetParam().inhalt);

    const auto dm = starten();
    EXPECT_FALSE(dm->aufraeumenErlaubt());
    EXPECT_EQ(dm->mitarbeiterauswahlFTP(), konten);
    EXPECT_EQ(dm->rectHauptfenster(), QRectF(200, 200, 700, 600));
    // Moved, not copied: the name is free, and that is why the save below may write a new archive.
    EXPECT_FALSE(QFile::exists(archivDatei()));
    const QStringList beiseite = defekteDateien(pfad(), QStringLiteral("datenmodell"));
    ASSERT_FALSE(beiseite.isEmpty());
    EXPECT_TRUE(dm->store());
    EXPECT_TRUE(QFile::exists(archivDatei()));
    // Both starts may have put a file aside, but with the same bytes, so checking the last one is
    // enough.
    EXPECT_EQ(lesen(pfad() + QLatin1Char('/') + beiseite.last()), GetParam().inhalt);
    // A successful save does not lift the ban: the list of configurations was not read in this
    // session, so folders missing from it may still be in use.
    EXPECT_FALSE(dm->aufraeumenErlaubt());
}

// The damage goes from the outside in: no archive at all, a root that is a map instead of bytes,
// inner bytes that are no archive, and an inner root that is an array instead of a map. An empty
// archive counts as damaged, unlike an empty accounts file. The length 13 is the 11 letters and
// space plus the two control bytes.
INSTANTIATE_TEST_SUITE_P(
    Faelle, DefektesArchiv,
    ::testing::Values(
        Defekt{"garbage", QByteArray("kein Archiv\x01\x02", 13)}, Defekt{"empty", QByteArray()},
        Defekt{"rootNoBytes", KeyedArchive::archivedData(QCborMap())},
        Defekt{"innerNoArchive", KeyedArchive::archivedData(QCborValue(QByteArray("xyz")))},
        Defekt{"innerNoMap",
               KeyedArchive::archivedData(QCborValue(KeyedArchive::archivedData(QCborArray{1})))}));

TEST_F(DatenmodellTest, DamagedAccountsFileIsMovedAside) {
    schreiben(kontenDatei(), QByteArray("Meier;ftp://s;m;pw\n"));  // never scrambled
    const auto dm = starten();
    EXPECT_FALSE(dm->aufraeumenErlaubt());
    EXPECT_TRUE(dm->mitarbeiterauswahlFTP().isEmpty());
    const QStringList beiseite = defekteDateien(pfad() + QStringLiteral("/administration"),
                                                QStringLiteral("MitarbeiterFTP"));
    // One start, one file put aside; the save that follows must write a new accounts file and
    // leave this one as it was.
    ASSERT_EQ(beiseite.size(), 1);
    EXPECT_TRUE(dm->store());
    EXPECT_EQ(lesen(pfad() + QStringLiteral("/administration/") + beiseite.first()),
              QByteArray("Meier;ftp://s;m;pw\n"));
}

// Makes renames in a folder fail: read-only for a user, immutable for root.
bool ordnerSperren(const QString& ordner, bool sperren) {
    // Renaming a file needs write permission on its folder, not on the file. Root passes over
    // permission bits, so there the immutable attribute has to do it; where chattr is missing or
    // the file system does not know the attribute, the result is false and the test is skipped.
    if (geteuid() != 0)
        return QFile::setPermissions(
            ordner, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                        (sperren ? QFileDevice::Permissions() : QFileDevice::WriteOwner));
    return QProcess::execute(QStringLiteral("chattr"),
                             {sperren ? QStringLiteral("+i") : QStringLiteral("-i"), ordner}) == 0;
}

TEST_F(DatenmodellTest, DamagedFileThatCannotBeMovedIsLeftAlone) {
    const QByteArray kaputt("kaputt");
    schreiben(archivDatei(), kaputt);
    if (!ordnerSperren(pfad(), true)) GTEST_SKIP() << "cannot make the folder read-only";
    const auto dm = starten();
    // The result is kept and checked after unlocking: a failed check that left the folder locked
    // would also keep the temporary folder from being deleted.
    const bool gespeichert = dm->store();
    ASSERT_TRUE(ordnerSperren(pfad(), false));
    EXPECT_FALSE(gespeichert);
    EXPECT_FALSE(dm->aufraeumenErlaubt());
    // The folder can be written again by now, so this refusal comes from what the store remembers
    // of the failed move, not from the file system.
    EXPECT_FALSE(dm->store());  // still never overwritten in this session
    EXPECT_EQ(lesen(archivDatei()), kaputt);
}

// The store's own folders are made when the store is created or saved; a folder that was
// already there keeps its permissions (only folders the program makes are owner-only).
TEST_F(DatenmodellTest, OwnFoldersAreMadeAndExistingOnesKeepTheirPermissions) {
    // A subfolder, because QTemporaryDir makes its own folder owner-only and could not show that
    // wider permissions are kept.
    const QString unter = pfad() + QStringLiteral("/velmora");
    ASSERT_TRUE(QDir().mkdir(unter));
    ASSERT_TRUE(QFile::setPermissions(unter, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::ExeOther));
    // Read back instead of compared with the flags above, since Qt also reports the rights of the
    // current user in this value.
    const auto vorher = QFileInfo(unter).permissions();
    const auto dm = Datenmodell::init(unter);
    EXPECT_EQ(QFileInfo(unter).permissions(), vorher);
    EXPECT_TRUE(nurBesitzer(unter + QStringLiteral("/administration")));
    ASSERT_TRUE(dm->store());
    EXPECT_EQ(QFileInfo(unter).permissions(), vorher);

    // Gone while the program runs: the next save makes them again, owner-only.
    ASSERT_TRUE(QDir(unter).removeRecursively());
    EXPECT_TRUE(dm->store());
    EXPECT_TRUE(QFile::exists(unter + QStringLiteral("/datenmodell")));
    EXPECT_TRUE(QFile::exists(unter + QStringLiteral("/administration/MitarbeiterFTP")));
    EXPECT_TRUE(nurBesitzer(unter));
}

TEST(Datenmodell, WithoutAFolderNothingIsReadOrWritten) {
    // No folder given: the start values are there all the same, and a save reports failure instead
    // of choosing a place itself.
    const auto dm = Datenmodell::init(std::nullopt);
    EXPECT_TRUE(dm->pfad().isNull());
    EXPECT_EQ(dm->rectHauptfenster(), QRectF(200, 200, 700, 600));
    EXPECT_FALSE(dm->store());
}

TEST(Datenmodell, TheInstanceLivesInTheApplicationDataFolder) {
    Datenmodell& dm = Datenmodell::datenmodell();
    EXPECT_EQ(&dm, &Datenmodell::datenmodell());
    EXPECT_TRUE(dm.pfad().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    EXPECT_TRUE(dm.pfad().endsWith(QStringLiteral("/Velmora")));
}

// Set while the one instance reads its files: the test's message handler starts another
// thread that asks for the store in the middle of the reading.
std::function<void()> beimLesen;
// Messages are passed on to this handler, so the test log stays complete while the test listens.
QtMessageHandler vorigerHandler = nullptr;

void handler(QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
    if (beimLesen && text.contains(QStringLiteral("Datenmodell:init: load"))) {
        // Emptied before the call, so the action runs once, even if the other thread logs the same
        // text. The empty function later also tells the test that the reading took place.
        const auto aufruf = std::exchange(beimLesen, nullptr);
        aufruf();
    }
    if (vorigerHandler) vorigerHandler(typ, kontext, text);
}

// Order matters here: both files must be in place and the handler installed before the first call
// of datenmodell(), because the instance reads its files just once in a process.
TEST(Datenmodell, AnotherThreadWaitsUntilTheInstanceHasReadItsFiles) {
    const QString ordner = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Velmora");
    const QString archiv = ordner + QStringLiteral("/datenmodell");
    const QString konten = ordner + QStringLiteral("/administration/MitarbeiterFTP");
    // Leaves before anything is written: the test would otherwise replace, and at its end delete,
    // files that an earlier test left there.
    if (QFile::exists(archiv)) GTEST_SKIP() << "the store was read earlier in this process";
    // An archive without keys is still a valid one, so init gets through the archive and on to the
    // accounts.
    schreiben(archiv, archivMit(KeyedArchiveWriter()));
    const QList<QStringList> zeilen{{QStringLiteral("Meier"), QStringLiteral("ftp://s")}};
    schreiben(konten, *Datenmodell::verdeckteKontentabelle(zeilen));

    // The archive is read first, the accounts file after it: a thread that is let through
    // in between sees no accounts.
    std::thread anderer;
    // Three outcomes can be told apart: -1 means the thread never stored a count, 0 that it was
    // let through too early, 1 that it waited for the one row.
    std::atomic<qsizetype> gesehen{-1};
    beimLesen = [&] {
        anderer = std::thread(
            [&] { gesehen = Datenmodell::datenmodell().mitarbeiterauswahlFTP().size(); });
        // Gives the other thread time to reach datenmodell() while this one is still inside it.
        // Joining here would hang: the other thread waits for the reading, and the reading would
        // wait for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    vorigerHandler = qInstallMessageHandler(handler);
    Datenmodell& dm = Datenmodell::datenmodell();
    qInstallMessageHandler(vorigerHandler);
    // Still set means the handler never saw the load message, so the instance existed before this
    // test and nothing was proved.
    const bool gelesen = !beimLesen;
    // The function holds references to locals of this test and must not outlive them in the global
    // variable.
    beimLesen = nullptr;
    // Joined before the count is read and before any way out of the test; destroying a std::thread
    // that is still joinable ends the program.
    if (anderer.joinable()) anderer.join();
    // Removed before the possible skip below, so later tests in the same data folder do not find
    // these files.
    QFile::remove(archiv);
    QFile::remove(konten);
    if (!gelesen) GTEST_SKIP() << "the store was read earlier in this process";
    EXPECT_EQ(dm.mitarbeiterauswahlFTP(), zeilen);
    EXPECT_EQ(gesehen.load(), 1);
}

TEST(Datenmodell, RectangleTexts) {
    EXPECT_EQ(Datenmodell::rechteckText(QRectF(200, 200, 700, 600)),
              QStringLiteral("{{200, 200}, {700, 600}}"));
    // Large numbers take the exponent form, 1e6 becoming "1e+06", so the reader has to understand
    // exponents; the next check reads that very text back.
    EXPECT_EQ(Datenmodell::rechteckText(QRectF(0.1, -2.5, 1e6, 3)),
              QStringLiteral("{{0.1, -2.5}, {1e+06, 3}}"));
    EXPECT_EQ(Datenmodell::rechteckAusText(QStringLiteral("{{0.1, -2.5}, {1e+06, 3}}")),
              QRectF(0.1, -2.5, 1e6, 3));
    EXPECT_EQ(Datenmodell::rechteckAusText(QStringLiteral("{{200, 200}, {700, 600}}")),
              QRectF(200, 200, 700, 600));
    // Spaces after the commas are optional, and 3e2 is read as 300.
    EXPECT_EQ(Datenmodell::rechteckAusText(QStringLiteral("{{1.5,-2},{3e2, 4}}")),
              QRectF(1.5, -2, 300, 4));
    // In order: no text, a missing number, no brackets, and characters that may occur in a number
    // but form none. The last would pass a check that looks just at which characters are allowed.
    for (const char* falsch : {"", "{{1, 2}, {3}}", "abc", "{{., -}, {e, 1}}"})
        EXPECT_FALSE(Datenmodell::rechteckAusText(QString::fromLatin1(falsch))) << falsch;
}

}  // namespace
