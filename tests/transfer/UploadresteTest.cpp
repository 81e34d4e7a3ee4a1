#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "transfer/FTPClient.h"
#include "transfer/Uploadreste.h"

namespace {

const QString kServer = QStringLiteral("tester@127.0.0.1:2121");

Uploadreste::Rest rest(const QString& zufall) {
    return {kServer, QUrl(QStringLiteral("ftp://127.0.0.1:2121/Berichte/")),
            FTPClient::uploadPraefix + zufall};
}

// What lies in the record's folder beside the record, by name.
QStringList beiseitegelegt(const QTemporaryDir& ordner) {
    return QDir(ordner.path())
        .entryList({QStringLiteral("Uploadreste.defekt-*")}, QDir::AllEntries | QDir::System);
}

}  // namespace

// At the record's name lies something the program never writes: a pipe (which would hold every
// FTP operation in open()), a link to a device (read without end), a link to a record, or a
// file far too large. It is never read: it is set aside and reported, and the record begins
// anew, written as a regular file.
TEST(UploadresteTest, KeinPipeKeinGeraetKeineVerknuepfung) {
    const struct {
        const char* name;
        std::function<bool(const QString& pfad, const QString& ordner)> anlegen;
    } faelle[] = {
        {"Pipe",
         [](const QString& pfad, const QString&) {
             return ::mkfifo(QFile::encodeName(pfad).constData(), 0600) == 0;
         }},
        {"Verknüpfung zu /dev/zero",
         [](const QString& pfad, const QString&) {
             return QFile::link(QStringLiteral("/dev/zero"), pfad);
         }},
        {"Verknüpfung zu einem Vermerk",
         [](const QString& pfad, const QString& ordner) {
             const QString echt = ordner + QStringLiteral("/echt");
             {
                 Uploadreste schreiber(echt);
                 if (!schreiber.vormerken(rest(QStringLiteral("Echt1234")))) return false;
             }
             return QFile::link(echt, pfad);
         }},
        {"zu groß",
         [](const QString& pfad, const QString&) {
             QFile f(pfad);
             return f.open(QIODevice::WriteOnly) && f.write("Velmora-Uploadreste 1\n") > 0 &&
                    f.resize(qint64(64) << 20);
         }},
    };
    for (const auto& fall : faelle) {
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("Uploadreste"));
        ASSERT_TRUE(fall.anlegen(pfad, ordner.path())) << fall.name;
        Uploadreste vermerk(pfad);
        EXPECT_TRUE(vermerk.offene(kServer).isEmpty()) << fall.name;
        EXPECT_EQ(beiseitegelegt(ordner).size(), 1) << fall.name;
        ASSERT_TRUE(vermerk.vormerken(rest(QStringLiteral("Neu12345")))) << fall.name;
        const QFileInfo neu(pfad);
        EXPECT_TRUE(neu.isFile() && !neu.isSymLink()) << fall.name;
        Uploadreste gelesen(pfad);
        EXPECT_EQ(gelesen.offene(kServer), QList{rest(QStringLiteral("Neu12345"))}) << fall.name;
    }
}
