#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"

namespace {

QByteArray inhalt(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<fehlt>");
    return f.readAll();
}

bool anlegen(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

mode_t modus(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Every entry below folder with its kind and content, to compare before and after.
QMap<QString, QByteArray> schnappschuss(const QString& folder) {
    QMap<QString, QByteArray> eintraege;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo info(p);
        QByteArray wert = info.isSymLink() ? "link:" + info.symLinkTarget().toUtf8()
                          : info.isDir()   ? QByteArray("ordner")
                                           : inhalt(p);
        wert += ':' + QByteArray::number(modus(p), 8);
        eintraege.insert(p, wert);
    }
    return eintraege;
}

}  // namespace

TEST(AtomicFile, WritesAndReplaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datei"));
    ASSERT_TRUE(AtomicFile::write(path, "eins"));
    ASSERT_TRUE(AtomicFile::write(path, "zwei"));
    EXPECT_EQ(inhalt(path), "zwei");
    // No temporary files are left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A vanished folder is never made up again: the write fails and nothing appears.
TEST(AtomicFile, NeverCreatesTheFolder) {
    const char* faelle[] = {"fehlt/datei", "fehlt/tiefer/datei"};
    for (const char* fall : faelle) {
        QTemporaryDir dir;
        QString error;
        EXPECT_FALSE(AtomicFile::write(dir.filePath(QLatin1String(fall)), "x", false, &error))
            << fall;
        EXPECT_FALSE(error.isEmpty()) << fall;
        EXPECT_FALSE(AtomicFile::write(dir.filePath(QLatin1String(fall)), "x", true)) << fall;
        EXPECT_TRUE(
            QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << fall;
    }
}

TEST(AtomicFile, PrivateFilesAndCreatedFoldersAreOwnerOnly) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("geheim/tiefer"));
    ASSERT_TRUE(AtomicFile::ensureFolder(folder, true));
    EXPECT_EQ(modus(folder), 0700u);
    EXPECT_EQ(modus(dir.filePath(QStringLiteral("geheim"))), 0700u);
    const QString path = folder + QStringLiteral("/konten");
    ASSERT_TRUE(AtomicFile::write(path, "x", true));
    EXPECT_EQ(modus(path), 0600u);
    // Rewriting keeps it private, also over a file that was readable to others.
    ASSERT_TRUE(QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    ASSERT_TRUE(AtomicFile::write(path, "y", true));
    EXPECT_EQ(modus(path), 0600u);
}

// Only folders the program creates are made private; the user's own folders keep theirs.
TEST(AtomicFile, ExistingFoldersKeepTheirPermissions) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("eigen"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_TRUE(AtomicFile::ensureFolder(folder, true));
    EXPECT_EQ(modus(folder), 0755u);
    ASSERT_TRUE(AtomicFile::ensureFolder(folder + QStringLiteral("/neu"), true));
    EXPECT_EQ(modus(folder), 0755u);
    EXPECT_EQ(modus(folder + QStringLiteral("/neu")), 0700u);
    ASSERT_TRUE(AtomicFile::write(folder + QStringLiteral("/konten"), "x", true));
    EXPECT_EQ(modus(folder), 0755u);
}

// An ordinary file keeps the permissions it had; a new one gets those of any new file.
TEST(AtomicFile, OrdinaryFilesKeepOrGetUsualPermissions) {
    QTemporaryDir dir;
    const QString vergleich = dir.filePath(QStringLiteral("vergleich"));
    ASSERT_TRUE(anlegen(vergleich, "v"));
    const QString neu = dir.filePath(QStringLiteral("neu"));
    ASSERT_TRUE(AtomicFile::write(neu, "n"));
    EXPECT_EQ(modus(neu), modus(vergleich));

    const QString alt = dir.filePath(QStringLiteral("alt"));
    ASSERT_TRUE(anlegen(alt, "a"));
    ASSERT_EQ(::chmod(QFile::encodeName(alt).constData(), 0640), 0);
    ASSERT_TRUE(AtomicFile::write(alt, "b"));
    EXPECT_EQ(modus(alt), 0640u);
    EXPECT_EQ(inhalt(alt), "b");
}

TEST(AtomicFile, FailureLeavesOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    ASSERT_TRUE(AtomicFile::write(path, "alt"));
    // A path below a regular file cannot be written.
    QString error;
    EXPECT_FALSE(AtomicFile::write(path + QStringLiteral("/unter"), "neu", false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(inhalt(path), "alt");
    // Nor can a folder be replaced by a file.
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("ordner"))));
    EXPECT_FALSE(AtomicFile::write(dir.filePath(QStringLiteral("ordner")), "neu"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("ordner"))).isDir());
}

// A symbolic link at the target is replaced by the file itself; what it points to stays.
TEST(AtomicFile, NeverWritesThroughALink) {
    const struct {
        const char* fall;
        const char* ziel;  // relative to the outside folder; "" for a dangling link
        bool privat;
    } faelle[] = {
        {"Link auf fremde Datei", "fremd", false},
        {"Link auf fremde Datei, privat", "fremd", true},
        {"Link ins Leere", "", false},
        {"Link auf fremden Ordner", "ordner", false},
    };
    for (const auto& f : faelle) {
        QTemporaryDir aussen;
        QTemporaryDir innen;
        ASSERT_TRUE(anlegen(aussen.filePath(QStringLiteral("fremd")), "fremde Daten"));
        ASSERT_TRUE(QDir().mkdir(aussen.filePath(QStringLiteral("ordner"))));
        const QString ziel = *f.ziel ? aussen.filePath(QLatin1String(f.ziel))
                                     : aussen.filePath(QStringLiteral("gibtsnicht"));
        const QString path = innen.filePath(QStringLiteral("logo"));
        ASSERT_TRUE(QFile::link(ziel, path)) << f.fall;
        const auto vorher = schnappschuss(aussen.path());

        ASSERT_TRUE(AtomicFile::write(path, "eigene Daten", f.privat)) << f.fall;
        const QFileInfo info(path);
        EXPECT_FALSE(info.isSymLink()) << f.fall;
        EXPECT_TRUE(info.isFile()) << f.fall;
        EXPECT_EQ(inhalt(path), "eigene Daten") << f.fall;
        EXPECT_EQ(schnappschuss(aussen.path()), vorher) << f.fall;
    }
}

// Left-overs "<name>.velmora-XXXXXX" of interrupted writes go with the next successful write
// of that file; everything else next to it stays, also a user's copy with a six-letter ending.
TEST(AtomicFile, LeftoversOfTheSameFileAreRemoved) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Material.csv"));
    const struct {
        const char* name;
        bool entfernt;
    } faelle[] = {
        {"Material.csv.velmora-Ab12Cd", true},   {"Material.csv.velmora-zzzzzz", true},
        {"Material.csv.velmora-000000", true},   {"Material.csv.velmora-Ab12C", false},
        {"Material.csv.velmora-Ab12Cde", false}, {"Material.csv.velmora-Ab-2Cd", false},
        {"Material.csv.velmora-Ab 2Cd", false},  {"Material.velmora-Ab12Cd", false},
        {"Material.csvvelmora-Ab12Cd", false},   {"Material-Kupfer.csv.velmora-Ab12Cd", false},
        {"andere.velmora-Ab12Cd", false},        {"Material.csv.defekt-2026-01-01-120000", false},
        {"Material.csv.backup", false},          {"Material.csv.sicher", false},
        {"Material.csv.Ab12Cd", false},
    };
    for (const auto& f : faelle) ASSERT_TRUE(anlegen(dir.filePath(QLatin1String(f.name)), "x"));
    // A folder and a link of the pattern are no left-overs of ours.
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("Material.csv.Ordner"))));
    QTemporaryDir aussen;
    ASSERT_TRUE(anlegen(aussen.filePath(QStringLiteral("fremd")), "fremd"));
    ASSERT_TRUE(QFile::link(aussen.filePath(QStringLiteral("fremd")),
                            dir.filePath(QStringLiteral("Material.csv.Link12"))));

    ASSERT_TRUE(AtomicFile::write(path, "neu"));
    for (const auto& f : faelle)
        EXPECT_EQ(QFile::exists(dir.filePath(QLatin1String(f.name))), !f.entfernt) << f.name;
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Material.csv.Ordner"))).isDir());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Material.csv.Link12"))).isSymLink());
    EXPECT_EQ(inhalt(aussen.filePath(QStringLiteral("fremd"))), "fremd");
    EXPECT_EQ(inhalt(path), "neu");
}

TEST(AtomicFile, TemporaryNamesOfAFile) {
    const struct {
        const char* eintrag;
        const char* datei;
        bool temporaer;
    } faelle[] = {
        {"a.pdf.velmora-Xy12z9", "a.pdf", true},  {"a.pdf.velmora-Xy12z", "a.pdf", false},
        {"a.pdf.velmora-Xy12z9", "a", false},     {"a.pdf", "a.pdf", false},
        {".velmora-Xy12z9", "", false},           {"a.pdf.velmora-Xy_2z9", "a.pdf", false},
        {"A.pdf.velmora-Xy12z9", "a.pdf", false}, {"a.pdf.Xy12z9", "a.pdf", false},
        {"a.pdf.backup", "a.pdf", false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(AtomicFile::isTemporaryOf(QLatin1String(f.eintrag), QLatin1String(f.datei)),
                  f.temporaer)
            << f.eintrag << " " << f.datei;
}

// A damaged file is moved aside under a dated name, numbered when that is taken.
TEST(AtomicFile, MoveAside) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Material-Kupfer"));
    ASSERT_TRUE(anlegen(path, "eins"));
    const auto erster = AtomicFile::moveAside(path);
    ASSERT_TRUE(erster);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(inhalt(*erster), "eins");
    EXPECT_TRUE(QFileInfo(*erster).fileName().contains(QRegularExpression(
        QStringLiteral("^Material-Kupfer\\.defekt-\\d{4}-\\d\\d-\\d\\d-\\d{6}"))));

    ASSERT_TRUE(anlegen(path, "zwei"));
    ASSERT_TRUE(anlegen(path + QStringLiteral(".defekt-2000-01-01-000000"), "alt"));
    const auto zweiter = AtomicFile::moveAside(path);
    ASSERT_TRUE(zweiter);
    EXPECT_NE(*zweiter, *erster);
    EXPECT_EQ(inhalt(*zweiter), "zwei");
    EXPECT_EQ(inhalt(*erster), "eins");

    EXPECT_FALSE(AtomicFile::moveAside(dir.filePath(QStringLiteral("gibtsnicht"))));
}

// Writers of one file in one folder never take each other's temporary file for a left-over:
// every write succeeds and the file holds one writer's whole data (a trial of many rounds).
TEST(AtomicFile, ConcurrentWritersKeepTheirTemporaryFiles) {
    QTemporaryDir dir;
    constexpr int kRunden = 40;
    constexpr int kSchreiber = 6;
    constexpr int kSchreibvorgaenge = 40;
    std::atomic<int> fehlgeschlagen = 0;
    for (int runde = 0; runde < kRunden; ++runde) {
        const QString ordner = dir.filePath(QString::number(runde));
        ASSERT_TRUE(QDir().mkdir(ordner));
        const QString path = ordner + QStringLiteral("/datei");
        std::atomic<bool> los = false;
        std::vector<std::thread> schreiber;
        for (int t = 0; t < kSchreiber; ++t)
            schreiber.emplace_back([&, t] {
                while (!los) std::this_thread::yield();
                const QByteArray daten(100 + t, char('a' + t));
                for (int i = 0; i < kSchreibvorgaenge; ++i)
                    if (!AtomicFile::write(path, daten)) ++fehlgeschlagen;
            });
        los = true;
        for (auto& s : schreiber) s.join();
        const QByteArray ende = inhalt(path);
        ASSERT_GE(ende.size(), 100);
        EXPECT_EQ(ende, QByteArray(ende.size(), ende.at(0)));
        EXPECT_EQ(QDir(ordner).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    EXPECT_EQ(fehlgeschlagen, 0);
}

ino_t inode(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A file that holds the bytes already is not written again; any difference is written, also
// one of the same size made behind the program's back, and so are wrong permissions.
TEST(AtomicFile, WritesOnlyWhatDiffers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datei"));
    ASSERT_TRUE(AtomicFile::write(path, "eins"));
    const ino_t erstes = inode(path);
    ASSERT_TRUE(AtomicFile::write(path, "eins"));
    EXPECT_EQ(inode(path), erstes);

    const struct {
        const char* fall;
        QByteArray aufDerPlatte;
    } faelle[] = {
        {"same size", "zwei"},
        {"longer", "einsx"},
        {"shorter", "ein"},
        {"empty", ""},
    };
    for (const auto& f : faelle) {
        ASSERT_TRUE(anlegen(path, f.aufDerPlatte)) << f.fall;
        ASSERT_TRUE(AtomicFile::write(path, "eins")) << f.fall;
        EXPECT_EQ(inhalt(path), "eins") << f.fall;
    }
    ASSERT_TRUE(AtomicFile::write(path, ""));
    EXPECT_EQ(inhalt(path), "");

    // A large file is compared piece by piece: one byte differing anywhere is written, at
    // the edges of the pieces too.
    QByteArray gross(200 * 1024 + 7, 'x');
    for (qsizetype i = 0; i < gross.size(); ++i) gross[i] = char('a' + i % 23);
    for (const qsizetype stelle :
         {qsizetype(0), qsizetype(65535), qsizetype(65536), qsizetype(131072), gross.size() - 1}) {
        QByteArray aufDerPlatte = gross;
        aufDerPlatte[stelle] = '#';
        ASSERT_TRUE(anlegen(path, aufDerPlatte)) << stelle;
        ASSERT_TRUE(AtomicFile::write(path, gross)) << stelle;
        EXPECT_EQ(inhalt(path), gross) << stelle;
    }

    // A private file is rewritten when its permissions are too wide.
    ASSERT_TRUE(AtomicFile::write(path, "geheim", true));
    ASSERT_TRUE(QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    ASSERT_TRUE(AtomicFile::write(path, "geheim", true));
    EXPECT_EQ(modus(path), mode_t(0600));

    // A link holding the same bytes is replaced by the file all the same.
    QTemporaryDir aussen;
    ASSERT_TRUE(anlegen(aussen.filePath(QStringLiteral("ziel")), "eins"));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(aussen.filePath(QStringLiteral("ziel")), link));
    ASSERT_TRUE(AtomicFile::write(link, "eins"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(inhalt(link), "eins");
}

// A batch replaces nothing until its commit: the files added stay old (and no temporary file
// is left) when the batch goes uncommitted, a file that cannot be added leaves its old file,
// and the commit puts every added file in place, also over a link, keeping permissions.
TEST(AtomicFile, BatchReplacesOnlyAtCommit) {
    QTemporaryDir dir;
    QTemporaryDir aussen;
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    const QString link = dir.filePath(QStringLiteral("l"));
    ASSERT_TRUE(AtomicFile::write(a, "alt a"));
    ASSERT_TRUE(QFile::setPermissions(
        a, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(anlegen(aussen.filePath(QStringLiteral("fremd")), "fremd"));
    ASSERT_TRUE(QFile::link(aussen.filePath(QStringLiteral("fremd")), link));
    const auto aussenVorher = schnappschuss(aussen.path());
    {
        AtomicFile::Batch stapel;
        ASSERT_TRUE(stapel.add(a, "neu a"));
        ASSERT_TRUE(stapel.add(b, "neu b"));
        EXPECT_EQ(stapel.size(), 2);
        EXPECT_EQ(inhalt(a), "alt a");
        EXPECT_FALSE(QFileInfo::exists(b));
    }
    EXPECT_EQ(schnappschuss(dir.path()).keys(), (QStringList{a, link}));
    EXPECT_EQ(inhalt(a), "alt a");

    AtomicFile::Batch stapel;
    ASSERT_TRUE(stapel.add(a, "neu a"));
    ASSERT_TRUE(stapel.add(b, "neu b"));
    ASSERT_TRUE(stapel.add(link, "eigen"));
    QString fehler;
    EXPECT_FALSE(stapel.add(b + QStringLiteral("/unter"), "x", &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_FALSE(stapel.add(dir.path(), "x"));
    EXPECT_EQ(stapel.size(), 3);
    EXPECT_TRUE(stapel.commit().isEmpty());
    EXPECT_EQ(stapel.size(), 0);
    EXPECT_EQ(inhalt(a), "neu a");
    EXPECT_EQ(inhalt(b), "neu b");
    EXPECT_EQ(inhalt(link), "eigen");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(modus(a), mode_t(0640));
    EXPECT_EQ(schnappschuss(aussen.path()), aussenVorher);
    EXPECT_EQ(schnappschuss(dir.path()).keys(), (QStringList{a, b, link}));
}

// A file that holds the data already is left as it is, and a commit removes the left-overs of
// interrupted writes of its files, like a single write.
TEST(AtomicFile, BatchLeavesIdenticalFilesAndRemovesLeftovers) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a"));
    // Made before anything of this run writes into the folder (it is listed at the first).
    ASSERT_TRUE(anlegen(a, "gleich"));
    const QString rest = a + QLatin1String(AtomicFile::TemporaryInfix) + QStringLiteral("Ab12Cd");
    ASSERT_TRUE(anlegen(rest, "halb"));
    struct stat vorher {};
    ASSERT_EQ(::lstat(QFile::encodeName(a).constData(), &vorher), 0);
    AtomicFile::Batch stapel;
    ASSERT_TRUE(stapel.add(a, "gleich"));
    EXPECT_EQ(stapel.bytes(), 0);
    EXPECT_TRUE(stapel.commit().isEmpty());
    struct stat nachher {};
    ASSERT_EQ(::lstat(QFile::encodeName(a).constData(), &nachher), 0);
    EXPECT_EQ(nachher.st_ino, vorher.st_ino);
    EXPECT_FALSE(QFileInfo::exists(rest));
}

// A file whose folder went before the commit keeps nothing of it: the commit names it, and
// the other files of the batch still arrive.
TEST(AtomicFile, BatchCommitNamesWhatFailed) {
    QTemporaryDir dir;
    const QString ordner = dir.filePath(QStringLiteral("ordner"));
    ASSERT_TRUE(QDir().mkdir(ordner));
    const QString weg = ordner + QStringLiteral("/x");
    const QString bleibt = dir.filePath(QStringLiteral("y"));
    AtomicFile::Batch stapel;
    ASSERT_TRUE(stapel.add(weg, "x"));
    ASSERT_TRUE(stapel.add(bleibt, "y"));
    // The temporary file goes with its folder, as a removal by someone else would take it.
    ASSERT_TRUE(QDir(ordner).removeRecursively());
    EXPECT_EQ(stapel.commit(), QStringList{weg});
    EXPECT_EQ(inhalt(bleibt), "y");
    EXPECT_FALSE(QFileInfo::exists(ordner));
}
