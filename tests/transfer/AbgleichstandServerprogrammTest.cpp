// The download decision against the servers offices run (vsftpd without MLSD, whose listing
// gives no exact time; proftpd and pure-ftpd with MLSD), plain and with TLS, and pyftpdlib
// without MLSD: a second download with nothing changed fetches no file (the RETRs counted on
// the server's side), a file changed on the server (the same size and a new time, or a new
// size) is fetched, and a file changed in the office is fetched again and replaced, as before.
// The same against vsftpd in an office east of UTC (Europe/Berlin), whose times are its local
// time stated as UTC: each lies an hour ahead, and a file written within that hour is still not
// taken for one written just now.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <chrono>
#include <memory>
#include <ostream>

#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPServerprogramm.h"
#include "support/FTPTestServer.h"
#include "support/Synchronisierungsbestand.h"
#include "support/Zeitzone.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

using namespace std::chrono_literals;

namespace {

using Art = FTPServerprogramm::Art;

struct Fall {
    std::optional<Art> art;  // none: pyftpdlib without MLSD
    bool tls;
};

std::string fallname(const ::testing::TestParamInfo<Fall>& info) {
    const QString name = info.param.art ? FTPServerprogramm::name(*info.param.art).remove(u'-')
                                        : QStringLiteral("pyftpdlibOhneMLSD");
    return QString(name + (info.param.tls ? QStringLiteral("TLS") : QStringLiteral("Klartext")))
        .toStdString();
}

void PrintTo(const Fall& fall, std::ostream* aus) { *aus << fallname({fall, 0}); }

QStringList dateienUnter(const QString& ordner) {
    QStringList pfade;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) pfade.append(QDir(ordner).relativeFilePath(it.next()));
    pfade.sort();
    return pfade;
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the file and gives it that modification time (as a tablet's upload long ago).
void schreiben(const QString& pfad, const QByteArray& daten, const QDateTime& zeit) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pfad.toStdString();
    ASSERT_EQ(f.write(daten), daten.size());
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
}

class AbgleichstandServerprogrammTest : public ::testing::TestWithParam<Fall> {
  protected:
    void SetUp() override {
        if (GetParam().art) {
            const QString hindernis = FTPServerprogramm::hindernis(*GetParam().art);
            if (!hindernis.isEmpty()) GTEST_SKIP() << hindernis.toStdString();
            server_ = FTPServerprogramm::erzeugen(*GetParam().art, GetParam().tls);
            ASSERT_TRUE(server_->starten()) << server_->fehlerbericht().toStdString();
        } else {
            py_ = std::make_unique<FTPTestServer>(0, true);
            ASSERT_TRUE(py_->laeuft());
        }
    }

    QString wurzel() const { return server_ ? server_->wurzel() : py_->wurzel(); }
    QString bericht() const { return server_ ? server_->fehlerbericht() : QString(); }

    // The files the server sent so far (RETR), as its log tells.
    int abrufe() const {
        if (!server_) {
            int n = 0;
            for (const QString& pfad : dateienUnter(wurzel()))
                n += py_->befehle(QStringLiteral("RETR"), pfad);
            return n;
        }
        return server_->abrufe();
    }

    std::shared_ptr<Applikationskonfiguration> konfiguration(const QString& name) const {
        auto k = Applikationskonfiguration::init();
        k->setName(name);
        k->setApplikationsname(RessourcenManager::man()->applikationen().value(0));
        k->setPfad(dir_.path() + QLatin1Char('/') + name);
        QDir().mkpath(k->pfad());
        auto s = k->datenmodell()->server();
        s->setSynchronisierungFTPlokal(server_ ? server_->adresse() : py_->adresse());
        s->setSynchronisierungFTPlokalUser(server_ ? server_->user() : FTPTestServer::kUser);
        s->setSynchronisierungFTPlokalPasswd(server_ ? server_->passwd() : FTPTestServer::kPasswd);
        return k;
    }

    // A whole run of the local server's items, as the synchronisation page starts it; the
    // files the server sent meanwhile.
    int lauf(const std::shared_ptr<Applikationskonfiguration>& k, bool download) const {
        const int vorher = abrufe();
        auto job = FTPSynchronisierung::init();
        job->setArchivpause(0ms);
        EXPECT_TRUE(job->startTransfer(true, download, FTPServerablage::kLokal, k));
        EXPECT_TRUE(job->warten(10min));
        EXPECT_EQ(job->fehler().join(u'\n').toStdString(), "") << bericht().toStdString();
        EXPECT_EQ(job->synchronisierungFTPlokalAustausch(), 0);
        return abrufe() - vorher;
    }

    // The body of both suites: uploads a tree, sets the server's files to frueher and
    // downloads it into an empty configuration, then again with nothing changed, with files
    // changed on the server and in the office.
    void nurGeaendertesWirdGeholt();

    // The server's time, asked as the download asks it, of the last file of its archive (one
    // the body leaves as it set it).
    std::optional<QString> serverzeit() const {
        QString pfad;
        for (const QString& p : dateienUnter(wurzel()))
            if (p.contains(QStringLiteral("/Archiv/")) && p.endsWith(QStringLiteral(".pdf")))
                pfad = p;
        auto c = FTPClient::init();
        c->setUser(server_->user());
        c->setPasswd(server_->passwd());
        std::optional<QUrl> ordner = server_->url();
        for (const QString& teil : QFileInfo(pfad).path().split(u'/'))
            if (ordner) ordner = FTPClient::unterverzeichnisURL(*ordner, teil);
        const auto staende = ordner ? c->lsStaende(*ordner) : std::nullopt;
        if (!staende || !staende->contains(QFileInfo(pfad).fileName())) return std::nullopt;
        return staende->value(QFileInfo(pfad).fileName()).zeit;
    }

    // Uploaded some minutes ago (not a whole number of quarter hours: a time that could be a
    // zone's offset from now is never trusted, nor one just set, which could change again
    // within its second).
    const QDateTime frueher_ =
        QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 1000, QTimeZone::utc());

    QTemporaryDir dir_;
    std::unique_ptr<FTPServerprogramm> server_;
    std::unique_ptr<FTPTestServer> py_;
};

}  // namespace

void AbgleichstandServerprogrammTest::nurGeaendertesWirdGeholt() {
    auto buero = konfiguration(QStringLiteral("Buero"));
    Synchronisierungsbestand::fuellen(*buero->datenmodell(), buero->pfad(), 2);
    ASSERT_TRUE(buero->datenmodellApplikationSpeichern());
    lauf(buero, false);
    const QDateTime frueher = frueher_;
    QStringList archiv;
    for (const QString& pfad : dateienUnter(wurzel())) {
        QFile f(wurzel() + QLatin1Char('/') + pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << pfad.toStdString();
        ASSERT_TRUE(f.setFileTime(frueher, QFileDevice::FileModificationTime));
        if (pfad.contains(QStringLiteral("/Archiv/")) && pfad.endsWith(QStringLiteral(".pdf")))
            archiv.append(pfad);
    }
    ASSERT_GE(archiv.size(), 3);

    auto leer = konfiguration(QStringLiteral("Leer"));
    EXPECT_GT(lauf(leer, true), 20);
    const QStringList geladen = dateienUnter(leer->pfad());
    EXPECT_EQ(lauf(leer, true), 0) << "Nichts geändert, und doch geholt";
    EXPECT_EQ(dateienUnter(leer->pfad()), geladen);

    // Where an archived file lies in the office: in the folder its client's name file names.
    const auto imBuero = [&](const QString& serverpfad) -> QString {
        const QFileInfo datei(wurzel() + QLatin1Char('/') + serverpfad);
        const QString kunde =
            QString::fromUtf8(lesen(datei.absolutePath() + QStringLiteral("/_name_")));
        return leer->pfad() + QStringLiteral("/Archiv/") + kunde + QLatin1Char('/') +
               datei.fileName();
    };
    // Changed on the server: the same size at a new time, and a new size.
    const QString gleichGross = wurzel() + QLatin1Char('/') + archiv.at(0);
    QByteArray neu = lesen(gleichGross);
    neu[neu.size() / 2] = char(neu.at(neu.size() / 2) ^ 0x20);
    schreiben(gleichGross, neu, frueher.addSecs(600));
    const QString anders = wurzel() + QLatin1Char('/') + archiv.at(1);
    const QByteArray laenger = lesen(anders) + "\n% nachgetragen\n";
    schreiben(anders, laenger, frueher);
    EXPECT_EQ(lauf(leer, true), 2);
    EXPECT_EQ(lesen(imBuero(archiv.at(0))), neu);
    EXPECT_EQ(lesen(imBuero(archiv.at(1))), laenger);
    EXPECT_EQ(lauf(leer, true), 0);

    // Changed in the office: fetched again and replaced by the server's file.
    const QString lokal = imBuero(archiv.at(2));
    const QByteArray original = lesen(lokal);
    schreiben(lokal, "im Büro geändert", QDateTime::currentDateTimeUtc());
    EXPECT_EQ(lauf(leer, true), 1);
    EXPECT_EQ(lesen(lokal), original);
    EXPECT_EQ(lauf(leer, true), 0);
}

TEST_P(AbgleichstandServerprogrammTest, NurGeaendertesWirdGeholt) { nurGeaendertesWirdGeholt(); }

INSTANTIATE_TEST_SUITE_P(Server, AbgleichstandServerprogrammTest,
                         ::testing::Values(Fall{Art::Vsftpd, false}, Fall{Art::Vsftpd, true},
                                           Fall{Art::Proftpd, false}, Fall{Art::Proftpd, true},
                                           Fall{Art::Pureftpd, false}, Fall{Art::Pureftpd, true},
                                           Fall{std::nullopt, false}),
                         fallname);

namespace {

// vsftpd as Debian configures it (its local time) in an office east of UTC.
class AbgleichstandOrtszeitTest : public AbgleichstandServerprogrammTest {
  protected:
    void SetUp() override {
        // The server takes the zone from its environment at its start.
        const Zeitzone zone("Europe/Berlin");
        AbgleichstandServerprogrammTest::SetUp();
    }
};

}  // namespace

TEST_P(AbgleichstandOrtszeitTest, NurGeaendertesWirdGeholt) {
    // The server states its local time: its times lie ahead by Berlin's offset, so that every
    // file written within the last hour seems to be from the future.
    const int versatz = QTimeZone("Europe/Berlin").offsetFromUtc(frueher_);
    ASSERT_GT(versatz, 1000);
    nurGeaendertesWirdGeholt();
    EXPECT_EQ(serverzeit(), frueher_.addSecs(versatz).toString(QStringLiteral("yyyyMMddHHmmss")));
}

INSTANTIATE_TEST_SUITE_P(Server, AbgleichstandOrtszeitTest,
                         ::testing::Values(Fall{Art::Vsftpd, false}, Fall{Art::Vsftpd, true}),
                         fallname);
