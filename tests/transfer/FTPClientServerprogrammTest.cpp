// The FTP client against the servers offices run (vsftpd with the guide's lines, proftpd with
// mod_tls at its defaults, pure-ftpd), plain and with TLS: every put and get of a folder's
// files succeeds, the files on the server's disk are the ones put and no temporary file stays
// there, a command the server does not know is not sent twice, and no step waits out a time (as
// the client's log and the commands the server got tell, not the time a loaded machine takes).

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "support/FTPServerprogramm.h"
#include "support/Protokoll.h"
#include "support/Wartezeichen.h"
#include "transfer/FTPClient.h"
#include "transfer/Serverschluesselablage.h"
#include "transfer/Uploadreste.h"

using namespace std::chrono_literals;

namespace {

struct Fall {
    FTPServerprogramm::Art art;
    bool tls;
};

std::string fallname(const ::testing::TestParamInfo<Fall>& info) {
    return FTPServerprogramm::name(info.param.art).remove(QLatin1Char('-')).toStdString() +
           (info.param.tls ? "TLS" : "Klartext");
}

// Every file below the folder on disk, its path relative to it.
QStringList dateienAufPlatte(const QString& wurzel) {
    QStringList liste;
    QDirIterator it(wurzel, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) liste.append(QDir(wurzel).relativeFilePath(it.next()));
    liste.sort();
    return liste;
}

class FTPClientServerprogrammTest : public ::testing::TestWithParam<Fall> {
  protected:
    void SetUp() override {
        if (const QString grund = FTPServerprogramm::hindernis(GetParam().art); !grund.isEmpty())
            GTEST_SKIP() << grund.toStdString();
        server_ = FTPServerprogramm::erzeugen(GetParam().art, GetParam().tls);
        ASSERT_TRUE(server_->starten()) << server_->fehlerbericht().toStdString();
        ASSERT_TRUE(ordner_.isValid());
        ablage_ = std::make_unique<Serverschluesselablage>(
            ordner_.filePath(QStringLiteral("Serverschluessel.json")));
        reste_ = std::make_unique<Uploadreste>(ordner_.filePath(QStringLiteral("Uploadreste")));
    }

    std::shared_ptr<FTPClient> client() const {
        auto c = FTPClient::init();
        c->setUser(server_->user());
        c->setPasswd(server_->passwd());
        c->setPausenEinheit(10ms);
        c->setSchluesselablage(ablage_.get());
        c->setUploadreste(reste_.get());
        return c;
    }

    // Runs a step and fails when the client's log tells of a wait for a time-out (a pause
    // before a retry, a close that waited out its limit, a libcurl time-out, a data connection
    // refused and tried again): how long the step took on a busy machine tells nothing.
    template <typename Schritt>
    auto ohneWarten(const char* was, Schritt schritt) {
        Protokoll log;
        auto ergebnis = schritt();
        EXPECT_EQ(wartezeilen(log.zeilen()), QStringList())
            << was << "\n"
            << server_->fehlerbericht().toStdString();
        return ergebnis;
    }

    std::unique_ptr<FTPServerprogramm> server_;
    QTemporaryDir ordner_;
    std::unique_ptr<Serverschluesselablage> ablage_;
    std::unique_ptr<Uploadreste> reste_;
};

}  // namespace

TEST_P(FTPClientServerprogrammTest, DateienKommenGanzAnOhneResteUndOhneWarten) {
    auto c = client();
    const QUrl ordner = *FTPClient::unterverzeichnisURL(server_->url(), QStringLiteral("Archiv"));
    ASSERT_TRUE(ohneWarten("mkdir", [&] { return c->mkdir(ordner); }));
    QList<QByteArray> inhalte;
    for (int i = 0; i < 12; ++i) {
        QByteArray daten;
        for (int k = 0; daten.size() < 3000 + i * 40000; ++k)
            daten += QByteArray::number(k * 7919 + i) + ';';
        inhalte.append(daten);
        const auto url = FTPClient::dateiURL(ordner, QStringLiteral("bericht%1.pdf").arg(i));
        ASSERT_TRUE(ohneWarten("put", [&] { return c->put(url, daten); }))
            << i << "\n"
            << server_->fehlerbericht().toStdString();
    }
    for (int i = 0; i < inhalte.size(); ++i) {
        const auto url = FTPClient::dateiURL(ordner, QStringLiteral("bericht%1.pdf").arg(i));
        EXPECT_EQ(ohneWarten("get", [&] { return c->get(url, FTPClient::kGrenzeArchiv); }),
                  inhalte.at(i))
            << i;
    }
    // Listed, and asked for sizes and times three times: a server that does not know MLSD is
    // not asked for it at all (FEAT says so) but lists the folder and is asked each file's time
    // (MDTM), one that does is asked MLSD, each time.
    const auto listing = ohneWarten("lsLong", [&] { return c->lsLong(ordner); });
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->size(), inhalte.size());
    const auto staende = ohneWarten("lsStaende", [&] { return c->lsStaende(ordner); });
    ohneWarten("lsStaende", [&] { return c->lsStaende(ordner); });
    auto zweiter = client();
    ohneWarten("lsStaende", [&] { return zweiter->lsStaende(ordner); });
    ASSERT_TRUE(staende);
    EXPECT_EQ(staende->size(), inhalte.size());
    for (int i = 0; i < inhalte.size(); ++i)
        EXPECT_EQ(staende->value(QStringLiteral("bericht%1.pdf").arg(i)).groesse,
                  inhalte.at(i).size());
    if (server_->protokolliertBefehle()) {
        EXPECT_LE(server_->befehle(QStringLiteral("FEAT")), 1);
        // Each put sends what the server must know: the data connection, the upload, the
        // size check and the rename; no listing.
        EXPECT_EQ(server_->befehle(QStringLiteral("STOR")), inhalte.size());
        if (server_->art() == FTPServerprogramm::Art::Vsftpd) {
            EXPECT_EQ(server_->befehle(QStringLiteral("MLSD")), 0);
            EXPECT_EQ(server_->befehle(QStringLiteral("MDTM")), 3 * inhalte.size());
            EXPECT_EQ(server_->befehle(QStringLiteral("LIST")), 1 + 3);
        } else {
            EXPECT_EQ(server_->befehle(QStringLiteral("MLSD")), 3);
            EXPECT_EQ(server_->befehle(QStringLiteral("LIST")), 1);
        }
        EXPECT_EQ(server_->befehle(QStringLiteral("RNTO")), inhalte.size());
    }
    EXPECT_TRUE(c->ablehnungssatz().isEmpty()) << c->ablehnungssatz().toStdString();

    // On the server's disk: the files put, whole, and nothing else.
    QStringList erwartet;
    for (int i = 0; i < inhalte.size(); ++i) {
        erwartet.append(QStringLiteral("Archiv/bericht%1.pdf").arg(i));
        QFile f(server_->wurzel() + QStringLiteral("/Archiv/bericht%1.pdf").arg(i));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), inhalte.at(i)) << i;
    }
    erwartet.sort();
    QStringList gefunden = dateienAufPlatte(server_->wurzel());
    gefunden.removeIf([](const QString& p) { return !p.startsWith(QLatin1String("Archiv/")); });
    EXPECT_EQ(gefunden, erwartet);
    EXPECT_TRUE(reste_
                    ->offene(server_->user() + QLatin1Char('@') +
                             Serverschluesselablage::serverKennung(server_->url()))
                    .isEmpty());
}

// A put the server refuses (a folder that is not there) leaves no temporary file, and the
// client knows no name that waits.
TEST_P(FTPClientServerprogrammTest, EinAbgelehnterPutHinterlaesstNichts) {
    auto c = client();
    const QUrl fehlt = *FTPClient::unterverzeichnisURL(server_->url(), QStringLiteral("fehlt"));
    EXPECT_FALSE(ohneWarten("put", [&] {
        return c->put(FTPClient::dateiURL(fehlt, QStringLiteral("a.xml")), "daten");
    }));
    ASSERT_TRUE(ohneWarten("put", [&] {
        return c->put(FTPClient::dateiURL(server_->url(), QStringLiteral("b.xml")), "daten");
    }));
    // Nothing was sent again: the refused put reached no upload, the next one one.
    if (server_->protokolliertBefehle()) {
        EXPECT_EQ(server_->befehle(QStringLiteral("STOR")), 1);
    }
    QStringList gefunden = dateienAufPlatte(server_->wurzel());
    EXPECT_TRUE(gefunden.contains(QStringLiteral("b.xml")));
    for (const QString& pfad : gefunden)
        EXPECT_FALSE(pfad.contains(FTPClient::uploadPraefix)) << pfad.toStdString();
    EXPECT_TRUE(reste_
                    ->offene(server_->user() + QLatin1Char('@') +
                             Serverschluesselablage::serverKennung(server_->url()))
                    .isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Server, FTPClientServerprogrammTest,
                         ::testing::Values(Fall{FTPServerprogramm::Art::Vsftpd, false},
                                           Fall{FTPServerprogramm::Art::Vsftpd, true},
                                           Fall{FTPServerprogramm::Art::Proftpd, true},
                                           Fall{FTPServerprogramm::Art::Pureftpd, false},
                                           Fall{FTPServerprogramm::Art::Pureftpd, true}),
                         fallname);
