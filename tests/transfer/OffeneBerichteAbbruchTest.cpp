#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "Probekonfiguration.h"
#include "exchange/XMLImport.h"
#include "files/Konfigurationsspeicher.h"
#include "files/OffeneBerichteVermerke.h"
#include "model/Stundenbericht.h"
#include "platform/AtomicFile.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

// Kill trials of an upload of the open reports: a child process starts from the files, saves
// as the owner does before a run, uploads, takes the result over and saves, and is killed
// (SIGKILL) at its n-th write of a file or of the uploads' journal, for every n: right before
// it, and for a line appended to the journal also with half of it or all of it written. The
// next start must lose no office data, know every report file on the server as the office's
// own, count a report as put only when its put went through and whenever its put's entry is
// whole, and its next upload must put every report that did not count as put.

using namespace std::chrono_literals;

namespace {

using A = FTPServerablage;

const QStringList kNummern = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                              QStringLiteral("4"), QStringLiteral("5")};

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void kopieren(const QString& von, const QString& nach) {
    QDir(nach).removeRecursively();
    QDir().mkpath(nach);
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), von + "/.", nach}), 0);
}

// Number:work text of every open report.
QStringList offene(const Applikationskonfiguration& a) {
    QStringList liste;
    for (const auto& b : a.datenmodell()->stundenberichte()->liste())
        liste.append(b->berichtNrAktuell() + QLatin1Char(':') + b->arbeiten());
    return liste;
}

struct Abbruchprobe {
    FTPTestServer server;
    QTemporaryDir wurzel;
    QTemporaryDir staende;
    QString anwendungsordner;
    QStringList erwartet;  // the office's open reports
    // What the child's writes were, in order: 'R' a file replaced, 'A' lines appended to the
    // journal.
    QByteArray schritte;

    QString ordnerOffene() const {
        return server.wurzel() + QLatin1Char('/') +
               RessourcenManager::man()->applikationen().value(0) + QStringLiteral("/") +
               A::offeneBerichte;
    }

    std::shared_ptr<Applikationskonfiguration> konfiguration() const {
        return probekonfiguration(QStringLiteral("Abbruch Sánchez"), wurzel.path());
    }
    std::shared_ptr<Applikationskonfiguration> gestartet() const {
        return probeGestartet(QStringLiteral("Abbruch Sánchez"), wurzel.path());
    }

    // An upload as the owner runs it: saved before, the result taken over and saved after.
    static bool hochladen(const std::shared_ptr<Applikationskonfiguration>& k) {
        k->datenmodellApplikationSpeichern();
        auto j = FTPSynchronisierung::init();
        j->ftp().setPausenEinheit(5ms);
        if (!j->startTransfer(true, false, A::OffeneBerichte, k) || !j->warten(60s)) return false;
        j->ergebnisUebernehmen();
        return k->datenmodellApplikationSpeichern() && j->synchronisierungFTPlokalAustausch() == 0;
    }

    // Reports 1 and 2 put before, 1 edited since, 3 to 5 new.
    void einrichten() {
        auto k = konfiguration();
        probeserver(*k, server);
        const auto bericht = [](const QString& nummer) {
            auto b = std::make_shared<Stundenbericht>();
            b->setBerichtNrAktuell(nummer);
            b->setArbeiten(QStringLiteral("Heizung gewartet, Łukasz §") + nummer);
            return b;
        };
        k->datenmodell()->stundenberichte()->setListe({bericht(kNummern[0]), bericht(kNummern[1])});
        k->datenmodell()->setAktuellerBericht(k->datenmodell()->stundenberichte()->at(0));
        ASSERT_TRUE(hochladen(k));
        k->datenmodell()->stundenberichte()->at(0)->setArbeiten(
            QStringLiteral("Brenner getauscht €"));
        auto liste = k->datenmodell()->stundenberichte()->liste();
        for (qsizetype i = 2; i < kNummern.size(); ++i) liste.append(bericht(kNummern[i]));
        k->datenmodell()->stundenberichte()->setListe(liste);
        ASSERT_TRUE(k->datenmodellApplikationSpeichern());
        erwartet = offene(*k);
        ASSERT_EQ(erwartet.size(), kNummern.size());
        anwendungsordner = Konfigurationsorte::von(k.get()).anwendungsordner;
        kopieren(wurzel.path(), staende.filePath(QStringLiteral("w")));
        kopieren(anwendungsordner, staende.filePath(QStringLiteral("a")));
        kopieren(server.wurzel(), staende.filePath(QStringLiteral("s")));
    }

    void herstellen() {
        kopieren(staende.filePath(QStringLiteral("w")), wurzel.path());
        kopieren(staende.filePath(QStringLiteral("a")), anwendungsordner);
        kopieren(staende.filePath(QStringLiteral("s")), server.wurzel());
    }

    // The upload in a child process killed at its n-th write (0: never; the writes are then
    // recorded in schritte); anteil: how much of the lines appended there reach the journal
    // (0, 1/2 or all of them). True when it was killed.
    bool abgebrochen(int n, int anteilVon2) {
        const QString protokoll = staende.filePath(QStringLiteral("schritte"));
        const pid_t kind = ::fork();
        if (kind == 0) {
            int schritt = 0;
            QByteArray arten;
            AtomicFile::setBeforeReplace([&](const QString&) {
                arten += 'R';
                if (++schritt == n) ::raise(SIGKILL);
            });
            OffeneBerichteVermerke::setVorAnhaengen(
                [&](const QString& pfad, const QByteArray& zeilen) {
                    arten += 'A';
                    if (++schritt != n) return;
                    QFile journal(pfad);
                    if (journal.open(QIODevice::Append))
                        journal.write(zeilen.left(zeilen.size() * anteilVon2 / 2));
                    journal.close();
                    ::raise(SIGKILL);
                });
            const auto k = gestartet();
            const bool ok = k && hochladen(k);
            AtomicFile::setBeforeReplace(nullptr);
            QFile f(protokoll);
            if (f.open(QIODevice::WriteOnly)) f.write(arten);
            f.close();
            ::_exit(ok ? 0 : 3);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(kind, &status, 0), kind);
        const bool getoetet = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(getoetet || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        if (!getoetet) schritte = lesen(protokoll);
        return getoetet;
    }

    // The next start after a kill at the n-th write; gesetzt: how many puts' entries reached
    // the journal whole.
    void pruefen(int gesetzt) {
        const auto k = gestartet();
        ASSERT_TRUE(k) << "nicht geladen";
        EXPECT_TRUE(k->datenmodell()->speicher().vermerkeLesbar());
        EXPECT_EQ(offene(*k), erwartet);
        const OffeneBerichteVermerke& vermerke = k->datenmodell()->speicher().vermerke();
        // Every file on the server is the office's own, none a tablet's.
        QDirIterator it(ordnerOffene(), QDir::Files);
        while (it.hasNext()) {
            const QString pfad = it.next();
            EXPECT_TRUE(vermerke.bekannt(OffeneBerichteVermerke::pruefsumme(lesen(pfad))))
                << pfad.toStdString();
        }
        // A report counts as put only when the server has its data; report 2 was put before.
        int alsGesetzt = 0;
        for (const auto& b : k->datenmodell()->stundenberichte()->liste()) {
            if (!vermerke.standBekannt(OffeneBerichteVermerke::berichtsstaende(*b), false))
                continue;
            ++alsGesetzt;
            XMLImport leser(k->datenmodell());
            const auto dort = leser.erzeugeBerichtAusXML(
                lesen(ordnerOffene() + QLatin1Char('/') + b->berichtNrAktuell() + ".xml"));
            ASSERT_TRUE(dort) << b->berichtNrAktuell().toStdString();
            EXPECT_EQ(dort->arbeiten(), b->arbeiten());
        }
        // Every put whose entry is whole counts.
        EXPECT_EQ(alsGesetzt, 1 + gesetzt);

        // The next upload puts what did not count as put, and a download then takes nothing.
        ASSERT_TRUE(hochladen(k));
        for (const auto& b : k->datenmodell()->stundenberichte()->liste()) {
            XMLImport leser(k->datenmodell());
            const auto dort = leser.erzeugeBerichtAusXML(
                lesen(ordnerOffene() + QLatin1Char('/') + b->berichtNrAktuell() + ".xml"));
            ASSERT_TRUE(dort);
            EXPECT_EQ(dort->arbeiten(), b->arbeiten());
        }
        ASSERT_NO_FATAL_FAILURE(nichtsZuLaden(k));
        EXPECT_EQ(offene(*gestartet()), erwartet);
    }
};

}  // namespace

TEST(OffeneBerichteAbbruch, JedeAbbruchstelleEinesUploads) {
    Abbruchprobe probe;
    ASSERT_NO_FATAL_FAILURE(probe.einrichten());
    // Without a kill: what the upload writes, with one appended entry per report it puts.
    probe.herstellen();
    ASSERT_FALSE(probe.abgebrochen(0, 0));
    ASSERT_EQ(probe.schritte.count('A'), 4) << probe.schritte.constData();
    ASSERT_NO_FATAL_FAILURE(probe.pruefen(4));
    int versuche = 0;
    for (int n = 1; n <= probe.schritte.size(); ++n) {
        const bool anhaengen = probe.schritte.at(n - 1) == 'A';
        const int vorher = int(probe.schritte.left(n - 1).count('A'));
        for (const int anteil : anhaengen ? QList<int>{0, 1, 2} : QList<int>{0}) {
            SCOPED_TRACE(QStringLiteral("Abbruch beim %1. Schreiben (%2), %3/2 geschrieben")
                             .arg(n)
                             .arg(QLatin1Char(probe.schritte.at(n - 1)))
                             .arg(anteil)
                             .toStdString());
            probe.herstellen();
            ASSERT_TRUE(probe.abgebrochen(n, anteil));
            ASSERT_NO_FATAL_FAILURE(probe.pruefen(vorher + (anteil == 2 ? 1 : 0)));
            ++versuche;
        }
    }
    EXPECT_GE(versuche, 12);
}
