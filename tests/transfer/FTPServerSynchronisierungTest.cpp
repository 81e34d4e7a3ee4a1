// Whole synchronisations of the benchmark's configuration against the FTP servers offices run
// (vsftpd with the guide's lines, proftpd and pure-ftpd from Debian), plain and with TLS at
// the servers' defaults: the upload from the office, the download into an empty office, each
// file equal byte for byte, nothing of the client's own left on the server's disk, and no
// command the server refused sent to it again. The download reads on two control connections,
// as the server's log tells: no more, each of them reads open reports and archive files, and no
// file is read twice.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <ostream>

#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPServerprogramm.h"
#include "support/Synchronisierungsbestand.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

using namespace std::chrono_literals;

namespace {

using Art = FTPServerprogramm::Art;

// Two client folders: the tablets' tree of one configuration as the benchmark's small run
// moves it.
constexpr int kKunden = 2;

struct Fall {
    Art art;
    bool tls;
};

void PrintTo(const Fall& fall, std::ostream* aus) {
    *aus << FTPServerprogramm::name(fall.art).toStdString() << (fall.tls ? " TLS" : " Klartext");
}

std::string fallname(const ::testing::TestParamInfo<Fall>& info) {
    QString name = FTPServerprogramm::name(info.param.art).remove(u'-');
    name += info.param.tls ? QStringLiteral("TLS") : QStringLiteral("Klartext");
    return name.toStdString();
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Relative path -> content of every file below a folder, hidden ones too.
QMap<QString, QByteArray> inhalt(const QString& ordner) {
    QMap<QString, QByteArray> dateien;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        dateien.insert(QDir(ordner).relativeFilePath(pfad), lesen(pfad));
    }
    return dateien;
}

// The files of the server's configuration folder as the office keeps them: relative path in
// the office's folder -> content. A client folder of the archive is the office's folder named
// by its _name_; the open reports are no files in the office (the run hands them over).
const QStringList kBilder = {QStringLiteral("logo"), QStringLiteral("hintergrund-folgeseiten")};

QMap<QString, QByteArray> imBuero(const QMap<QString, QByteArray>& server, QString* fehler) {
    QMap<QString, QByteArray> dateien;
    for (auto it = server.cbegin(); it != server.cend(); ++it) {
        const QStringList teile = it.key().split(u'/');
        // Variant folder / ...
        if (teile.size() < 2) {
            *fehler += QStringLiteral("Datei außerhalb des Konfigurationsordners: ") + it.key();
            continue;
        }
        if (teile[1] == QLatin1String("OffeneBerichte")) continue;
        if (teile[1] == QLatin1String("Archiv") && teile.size() == 4) {
            if (teile[3] == QLatin1String("_name_")) continue;
            const QString name = QString::fromUtf8(
                server.value(teile.mid(0, 3).join(u'/') + QStringLiteral("/_name_")));
            dateien.insert(QStringLiteral("Archiv/") + name + u'/' + teile[3], it.value());
            continue;
        }
        // An empty image file on the server stands for no image.
        if (it.value().isEmpty() && teile.size() == 2 && kBilder.contains(teile[1])) continue;
        dateien.insert(teile.mid(1).join(u'/'), it.value());
    }
    return dateien;
}

// Names of the client's temporary files left on the server's disk.
QStringList zwischendateien(const QMap<QString, QByteArray>& server) {
    QStringList namen;
    for (auto it = server.cbegin(); it != server.cend(); ++it)
        if (it.key().section(u'/', -1).startsWith(FTPClient::uploadPraefix)) namen.append(it.key());
    return namen;
}

// The paths in a that b lacks or holds with other content.
QStringList abweichend(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b) {
    QStringList pfade;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (!b.contains(it.key()) || b.value(it.key()) != it.value()) pfade.append(it.key());
    return pfade;
}

// The files of the server's configuration folder by what they are: relative path in the
// folder -> "Archiv", "OffeneBerichte" or "Tabelle" (a master-data table, the material
// catalogue, the address book); the settings and images are none of them.
QString art(const QString& pfad) {
    const QStringList teile = pfad.split(u'/');
    if (teile.size() == 4 && teile.at(1) == QLatin1String("Archiv")) return teile.at(1);
    if (teile.size() == 3 && teile.at(1) == QLatin1String("OffeneBerichte")) return teile.at(1);
    if (teile.size() == 2 && teile.at(1) != QLatin1String("einstellungen") &&
        !kBilder.contains(teile.at(1)))
        return QStringLiteral("Tabelle");
    return {};
}

class FTPServerSynchronisierungTest : public ::testing::TestWithParam<Fall> {
  protected:
    void SetUp() override {
        const QString hindernis = FTPServerprogramm::hindernis(GetParam().art);
        if (!hindernis.isEmpty()) GTEST_SKIP() << hindernis.toStdString();
        server_ = FTPServerprogramm::erzeugen(GetParam().art, GetParam().tls);
        ASSERT_TRUE(server_->starten()) << server_->fehlerbericht().toStdString();
    }

    std::shared_ptr<Applikationskonfiguration> konfiguration(const QString& name) const {
        auto k = Applikationskonfiguration::init();
        k->setName(name);
        k->setApplikationsname(RessourcenManager::man()->applikationen().value(0));
        k->setPfad(dir_.path() + QLatin1Char('/') + name);
        QDir().mkpath(k->pfad());
        auto s = k->datenmodell()->server();
        s->setSynchronisierungFTPlokal(server_->adresse());
        s->setSynchronisierungFTPlokalUser(server_->user());
        s->setSynchronisierungFTPlokalPasswd(server_->passwd());
        return k;
    }

    // A whole run of the local server's items, as the synchronisation page starts it.
    std::shared_ptr<FTPSynchronisierung> lauf(const std::shared_ptr<Applikationskonfiguration>& k,
                                              bool download) const {
        auto job = FTPSynchronisierung::init();
        job->setArchivpause(0ms);
        EXPECT_TRUE(job->startTransfer(true, download, FTPServerablage::kLokal, k));
        EXPECT_TRUE(job->warten(10min));
        EXPECT_EQ(job->fehler().join(u'\n').toStdString(), "")
            << server_->fehlerbericht().toStdString();
        EXPECT_EQ(job->synchronisierungFTPlokalAustausch(), 0);
        return job;
    }

    // A listing command the server refused as unknown went to it once at most, in all runs
    // against it: the client remembers it for the server.
    void keineAbgelehnteAuflistungZweimal() const {
        if (!server_->protokolliertBefehle()) return;
        EXPECT_LE(server_->unbekannt(QStringLiteral("MLSD")), 1)
            << "MLSD nach Ablehnung wiederholt";
    }

    // The control connections of a download, as the server's log tells: two, each reading
    // open reports and archive files, a connection opened in it that reads nothing none, and
    // every file of the server read once.
    void verbindungenPruefen(const QList<QStringList>& vorher,
                             const QMap<QString, QByteArray>& aufServer) const {
        const QList<QStringList> nachher = server_->abrufeJeVerbindung();
        QList<QStringList> lauf;
        qsizetype neuOhneDateien = 0;
        for (qsizetype i = 0; i < nachher.size(); ++i) {
            const QStringList neu = nachher.at(i).mid(vorher.value(i).size());
            if (i >= vorher.size() && neu.isEmpty()) ++neuOhneDateien;
            if (!neu.isEmpty()) lauf.append(neu);
        }
        QString bericht;
        for (const QStringList& namen : lauf) bericht += QString::number(namen.size()) + u' ';
        // Two; a third only where one was ended for being out of step with its server and the
        // request that met it made again on a new one (FTPVerbindung).
        EXPECT_GE(lauf.size(), 2) << "Verbindungen mit Dateien: " << bericht.toStdString();
        EXPECT_LE(lauf.size(), 3) << "Verbindungen mit Dateien: " << bericht.toStdString();
        QString je;
        for (qsizetype i = 0; i < nachher.size(); ++i)
            je += QStringLiteral("%1/%2 ").arg(vorher.value(i).size()).arg(nachher.at(i).size());
        EXPECT_EQ(neuOhneDateien, 0)
            << "neue Verbindungen ohne Datei (Dateien vorher/nachher je Verbindung: "
            << je.toStdString() << ")";
        // Name -> what it is (a name that stands for two kinds says nothing).
        QHash<QString, QString> arten;
        for (auto it = aufServer.cbegin(); it != aufServer.cend(); ++it) {
            const QString name = it.key().section(u'/', -1);
            const QString a = art(it.key());
            arten.insert(name, arten.contains(name) && arten.value(name) != a ? QString() : a);
        }
        // Tables as well where the second connection was logged in before the first had read
        // them: not a matter a test can hold on loopback (the reads are the same as the
        // archive's, see FTPClientZweiteVerbindungTest).
        qsizetype gelesen = 0;
        qsizetype beides = 0;
        for (const QStringList& namen : std::as_const(lauf)) {
            gelesen += namen.size();
            QSet<QString> gefunden;
            for (const QString& name : namen) gefunden.insert(arten.value(name));
            if (gefunden.contains(QStringLiteral("OffeneBerichte")) &&
                gefunden.contains(QStringLiteral("Archiv")))
                ++beides;
        }
        EXPECT_GE(beides, 2) << "Verbindungen, die offene Berichte und das Archiv lesen: "
                             << bericht.toStdString();
        EXPECT_EQ(gelesen, aufServer.size()) << "jede Datei einmal";
    }

    QTemporaryDir dir_;
    std::unique_ptr<FTPServerprogramm> server_;
};

}  // namespace

TEST_P(FTPServerSynchronisierungTest, HochladenUndInLeeresBueroHerunterladen) {
    auto buero = konfiguration(QStringLiteral("Buero"));
    Synchronisierungsbestand::fuellen(*buero->datenmodell(), buero->pfad(), kKunden);
    ASSERT_TRUE(buero->datenmodellApplikationSpeichern());
    const auto imOrdner = inhalt(buero->pfad());
    const int offene = int(buero->datenmodell()->stundenberichte()->liste().size());

    // The upload: the office's files on the server's disk, byte for byte.
    lauf(buero, false);
    auto aufServer = inhalt(server_->wurzel());
    EXPECT_EQ(zwischendateien(aufServer).join(u'\n').toStdString(), "");
    QString fehler;
    const auto hochgeladen = imBuero(aufServer, &fehler);
    EXPECT_EQ(fehler.toStdString(), "");
    EXPECT_EQ(abweichend(hochgeladen, imOrdner).join(u'\n').toStdString(), "");
    EXPECT_EQ(abweichend(imOrdner, hochgeladen).join(u'\n').toStdString(), "");
    EXPECT_EQ(aufServer.keys().filter(QStringLiteral("/OffeneBerichte/")).size(), offene);
    keineAbgelehnteAuflistungZweimal();

    // The download into an empty office: the server's files, byte for byte, and its open
    // reports handed over.
    auto leer = konfiguration(QStringLiteral("Leer"));
    const auto vorher = server_->abrufeJeVerbindung();
    const auto job = lauf(leer, true);
    verbindungenPruefen(vorher, aufServer);
    EXPECT_EQ(job->offeneBerichteAdd().size(), offene);
    const auto geladen = inhalt(leer->pfad());
    EXPECT_EQ(abweichend(hochgeladen, geladen).join(u'\n').toStdString(), "");
    EXPECT_EQ(abweichend(geladen, hochgeladen).join(u'\n').toStdString(), "");
    aufServer = inhalt(server_->wurzel());
    EXPECT_EQ(zwischendateien(aufServer).join(u'\n').toStdString(), "");
    keineAbgelehnteAuflistungZweimal();
}

INSTANTIATE_TEST_SUITE_P(Server, FTPServerSynchronisierungTest,
                         ::testing::Values(Fall{Art::Vsftpd, false}, Fall{Art::Vsftpd, true},
                                           Fall{Art::Proftpd, false}, Fall{Art::Proftpd, true},
                                           Fall{Art::Pureftpd, false}, Fall{Art::Pureftpd, true}),
                         fallname);
