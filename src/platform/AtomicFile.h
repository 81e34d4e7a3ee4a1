#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Writes whole files so that a crash leaves either the old or the new version.
namespace AtomicFile {

// Permissions for files that hold passwords (even scrambled ones).
inline constexpr QFileDevice::Permissions PrivateFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The temporary file of a write is "<path>.velmora-XXXXXX": an ending no user gives a copy of
// a file (a bare six-letter ending such as ".backup" or ".sicher" could be one, and left-overs
// are removed).
inline constexpr char TemporaryInfix[] = ".velmora-";
// Bytes the temporary file's name has beyond the file's own name.
inline constexpr qsizetype TemporarySuffixLength = sizeof(TemporaryInfix) - 1 + 6;

// Writes data to path through a temporary file next to it and a rename.
// The folder must exist: it is never created here. A symbolic link at path is replaced by
// the file itself, never written through. With privateFile the file is 0600; otherwise an
// existing file keeps its permissions. A regular file that holds data already (with the
// asked-for permissions) is left untouched. After a successful write, left-over temporary
// files of earlier interrupted writes of the same path are removed: those found when the
// folder was first written in this run (the folder is listed once, not at every write).
// Returns false and leaves any existing file untouched on failure; errorText (optional)
// receives a German description.
bool write(const QString& path, const QByteArray& data, bool privateFile = false,
           QString* errorText = nullptr);

// A write that failed: the file and the cause, in German ("Kein Speicherplatz mehr auf dem
// Gerät").
struct Failure {
    QString path;
    QString cause;
};
// The cause of a failed system call as users read it: the common ones in German whatever the
// system's language, others as the system says.
QString errnoText(int fehler);

// The writes that failed on this thread since the last call, in order (the latest 64).
QList<Failure> takeFailures();

// Writes many files with one wait for the disk instead of one per file, with the guarantees of
// write() (temporary file beside each, permissions, links replaced, identical files left alone,
// left-overs removed): add() writes a file's temporary file and replaces nothing; commit()
// makes the data of every added file durable first, only then renames each into place, and
// syncs their folders. A crash at any point leaves every file old or new. What was added but
// not committed goes with the batch, and the old files stay. One thread at a time.
class Batch {
  public:
    Batch();
    ~Batch();
    Batch(Batch&&) noexcept;
    Batch& operator=(Batch&&) noexcept;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Writes data to path's temporary file; false (nothing changed, errorText as write() gives
    // it) when that failed.
    bool add(const QString& path, const QByteArray& data, QString* errorText = nullptr);
    // Files and bytes added since the last commit.
    qsizetype size() const;
    qint64 bytes() const;
    // Puts every added file in place as described above; the paths that could not be (they
    // keep their old file). The batch is empty afterwards.
    QStringList commit();

  private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> entries_;
    qint64 bytes_ = 0;
};

// Kill trials: called with the path right before a write or commit replaces a file (never for
// a file left untouched because it holds the data already). None by default; not for threads
// writing while it is set.
void setBeforeReplace(std::function<void(const QString& path)> hook);

// Creates folder with its missing parents; with privateFolder the folders created here are
// 0700. Folders that exist keep their permissions.
bool ensureFolder(const QString& folder, bool privateFolder = false);

// Whether entry (a name in a folder) is a temporary file of a write of the file fileName:
// fileName, TemporaryInfix, and six ASCII letters or digits.
bool isTemporaryOf(const QString& entry, const QString& fileName);
// Whether entry is the temporary file of a write of any file.
bool isTemporary(const QString& entry);

// Moves a file that cannot be read out of the way as "<path>.defekt-<yyyy-MM-dd-HHmmss>"
// (with "-2", "-3", ... when that is taken). The new path, or none when it stays in place.
std::optional<QString> moveAside(const QString& path);

}  // namespace AtomicFile
