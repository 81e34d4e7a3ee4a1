#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "Probekonfiguration.h"
#include "files/Konfigurationsspeicher.h"
#include "model/Stundenbericht.h"
#include "platform/KeyedArchive.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

// An upload of the open reports with the folder of the persistent data (where the uploads'
// journal lies) on a small file system that is full: filled after the save that precedes the
// upload. Nothing whose intent is not on disk may be put: the run puts nothing, says why and
// where, counts as failed and changes no office data. The program then dies before a save
// succeeds (a kill); the next start and a download take nothing back and change no field of
// the office's reports; once there is space, the next upload puts what was left.

using namespace std::chrono_literals;

namespace {

using A = FTPServerablage;

// A file system of its own (tmpfs of a few MiB) on a folder, gone with the object. Mounting
// needs root with CAP_SYS_ADMIN, as in CI.
class KleinesDateisystem {
  public:
    explicit KleinesDateisystem(const QString& ordner) : ordner_(ordner) {
        QDir().mkpath(ordner_);
        if (::mount("tmpfs", QFile::encodeName(ordner_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=4m,mode=0700") == 0)
            eingehaengt_ = true;
        else
            fehler_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~KleinesDateisystem() {
        if (eingehaengt_) ::umount2(QFile::encodeName(ordner_).constData(), MNT_DETACH);
    }
    KleinesDateisystem(const KleinesDateisystem&) = delete;
    KleinesDateisystem& operator=(const KleinesDateisystem&) = delete;

    bool eingehaengt() const { return eingehaengt_; }
    QString fehler() const { return fehler_; }

    // Fills it with one file until not one more byte fits.
    bool fuellen() const {
        QFile f(fuellung());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        for (qint64 stueck = 1 << 16; stueck > 0; stueck /= 2) {
            const QByteArray daten(stueck, 'x');
            while (f.write(daten) == stueck) {
            }
        }
        return true;
    }
    bool leeren() const { return QFile::remove(fuellung()); }

  private:
    QString fuellung() const { return ordner_ + QStringLiteral("/.fuellung"); }

    QString ordner_;
    bool eingehaengt_ = false;
    QString fehler_;
};

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every open report whole, as the office keeps it (also the fields its file does not carry).
QList<QByteArray> berichtsdaten(const Applikationskonfiguration& a) {
    QList<QByteArray> daten;
    for (const auto& b : a.datenmodell()->stundenberichte()->liste()) {
        KeyedArchiveWriter w;
        b->encodeWithCoder(w);
        daten.append(QCborValue(w.map()).toCbor());
    }
    return daten;
}

const QStringList kNummern = {QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("21")};

struct VollePlatte {
    FTPTestServer server;
    QTemporaryDir wurzel;
    QTemporaryDir protokollordner;

    std::shared_ptr<Applikationskonfiguration> konfiguration() const {
        return probekonfiguration(QStringLiteral("Volle Platte Sánchez"), wurzel.path());
    }
    std::shared_ptr<Applikationskonfiguration> gestartet() const {
        return probeGestartet(QStringLiteral("Volle Platte Sánchez"), wurzel.path());
    }
    QString anwendungsordner() const {
        return Konfigurationsorte::von(konfiguration().get()).anwendungsordner;
    }
    QString offenDort(const QString& nummer) const {
        return RessourcenManager::man()->applikationen().value(0) +
               QStringLiteral("/OffeneBerichte/") + nummer + QStringLiteral(".xml");
    }
    QString protokoll() const { return protokollordner.filePath(QStringLiteral("lauf.cbor")); }

    // The office's reports 17, 18 and 21, never uploaded, with fields their files do not
    // carry; saved.
    void einrichten() const {
        auto k = konfiguration();
        probeserver(*k, server);
        QList<std::shared_ptr<Stundenbericht>> liste;
        for (const QString& nummer : kNummern) {
            auto b = std::make_shared<Stundenbericht>();
            b->setBerichtNrAktuell(nummer);
            b->setArbeiten(QStringLiteral("Heizung gewartet, Łukasz § € ") + nummer);
            b->setBezeichnung(QStringLiteral("Auftrag ") + nummer);
            b->setAuswahleintrag(1, QStringLiteral("Auftrag ") + nummer);
            b->setMaterial(QString(""));
            liste.append(b);
        }
        k->datenmodell()->stundenberichte()->setListe(liste);
        k->datenmodell()->setAktuellerBericht(liste.first());
        ASSERT_TRUE(k->datenmodellApplikationSpeichern());
    }

    // In a child process: started from the files, saved as before every upload, the disk
    // filled, the upload run and taken over, the save after it tried, then killed before any
    // save could succeed. What it saw goes to the protocol.
    void hochladenUndSterben(const KleinesDateisystem& platte) const {
        const pid_t kind = ::fork();
        if (kind == 0) {
            QCborMap lauf;
            const auto k = gestartet();
            if (k && k->datenmodellApplikationSpeichern() && platte.fuellen()) {
                auto j = FTPSynchronisierung::init();
                j->ftp().setPausenEinheit(5ms);
                if (j->startTransfer(true, false, A::OffeneBerichte, k) && j->warten(60s)) {
                    lauf.insert(QStringLiteral("fehler"), QCborArray::fromStringList(j->fehler()));
                    lauf.insert(QStringLiteral("status"), j->statusText(false, false));
                    lauf.insert(QStringLiteral("offen"), j->synchronisierungFTPlokalAustausch());
                    j->ergebnisUebernehmen();
                    lauf.insert(QStringLiteral("gespeichert"),
                                k->datenmodellApplikationSpeichern());
                }
            }
            QFile f(protokoll());
            if (f.open(QIODevice::WriteOnly)) f.write(QCborValue(lauf).toCbor());
            f.close();
            ::raise(SIGKILL);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
};

}  // namespace

TEST(OffeneBerichteVollePlatte, NichtsWirdOhneVormerkungHochgeladen) {
    VollePlatte probe;
    KleinesDateisystem platte(probe.anwendungsordner());
    if (!platte.eingehaengt())
        GTEST_SKIP() << "Kein eigenes kleines Dateisystem einzuhängen (root mit CAP_SYS_ADMIN "
                        "nötig): "
                     << platte.fehler().toStdString();
    ASSERT_NO_FATAL_FAILURE(probe.einrichten());
    const auto vorher = probe.gestartet();
    ASSERT_TRUE(vorher);
    const QList<QByteArray> daten = berichtsdaten(*vorher);
    ASSERT_EQ(daten.size(), kNummern.size());

    ASSERT_NO_FATAL_FAILURE(probe.hochladenUndSterben(platte));
    const auto wert = QCborValue::fromCbor(lesen(probe.protokoll()));
    ASSERT_TRUE(wert.isMap()) << "kein Protokoll des Laufs";
    const QCborMap lauf = wert.toMap();
    ASSERT_TRUE(lauf.contains(QStringLiteral("status"))) << "der Lauf begann nicht";
    // Failed, with its cause and where: no space left in the folder of the persistent data.
    QStringList fehler;
    for (const QCborValue& satz : lauf.value(QStringLiteral("fehler")).toArray())
        fehler.append(satz.toString());
    EXPECT_EQ(fehler.size(), 1) << fehler.join('\n').toStdString();
    const QString satz = fehler.value(0);
    EXPECT_TRUE(
        satz.contains(QStringLiteral("Auf dem Datenträger ist kein Speicherplatz mehr frei.")))
        << satz.toStdString();
    EXPECT_TRUE(satz.contains(QLatin1Char('\'') + probe.anwendungsordner() + QLatin1Char('\'')))
        << satz.toStdString();
    EXPECT_EQ(lauf.value(QStringLiteral("offen")).toInteger(), A::OffeneBerichte);
    const QString status = lauf.value(QStringLiteral("status")).toString();
    EXPECT_TRUE(status.contains(QStringLiteral("OffeneBerichte: nicht transferiert")));
    EXPECT_FALSE(status.contains(QStringLiteral("erfolgreich"))) << status.toStdString();
    // The save on the full disk is reported as failed.
    EXPECT_FALSE(lauf.value(QStringLiteral("gespeichert")).toBool(true));
    // Nothing was put.
    for (const QString& nummer : kNummern)
        EXPECT_FALSE(probe.server.existiert(probe.offenDort(nummer))) << nummer.toStdString();

    // Started again from its files, the disk still full: a download takes nothing back and
    // changes no field.
    auto k = probe.gestartet();
    ASSERT_TRUE(k);
    EXPECT_EQ(berichtsdaten(*k), daten);
    ASSERT_NO_FATAL_FAILURE(nichtsZuLaden(k));
    EXPECT_EQ(berichtsdaten(*k), daten);

    // With space again, the next upload puts what was left, and a download then takes nothing.
    ASSERT_TRUE(platte.leeren());
    ASSERT_TRUE(k->datenmodellApplikationSpeichern());
    auto j = FTPSynchronisierung::init();
    j->ftp().setPausenEinheit(5ms);
    ASSERT_TRUE(j->startTransfer(true, false, A::OffeneBerichte, k));
    ASSERT_TRUE(j->warten(60s));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);
    j->ergebnisUebernehmen();
    ASSERT_TRUE(k->datenmodellApplikationSpeichern());
    for (const QString& nummer : kNummern)
        EXPECT_TRUE(probe.server.lesen(probe.offenDort(nummer))
                        .contains(("Heizung gewartet, Łukasz § € " + nummer).toUtf8()))
            << nummer.toStdString();
    ASSERT_NO_FATAL_FAILURE(nichtsZuLaden(k));
    EXPECT_EQ(berichtsdaten(*k), daten);
    EXPECT_EQ(berichtsdaten(*probe.gestartet()), daten);
}
