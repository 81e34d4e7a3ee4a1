#pragma once

#include <QFile>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>

#include "app/AppTestHilfe.h"
#include "exchange/XMLGenerator.h"
#include "files/Konfigurationsspeicher.h"
#include "model/Stundenbericht.h"
#include "store/DatenmodellServereinstellungen.h"
#include "support/Bueroberichtfall.h"
#include "support/FTPTestServer.h"

// A saved, loaded and active configuration "A" whose local server is a real FTP server on
// 127.0.0.1, its folder there set by hand to "Firma".
class DispatchTest : public AppTest {
  protected:
    using Bericht = std::shared_ptr<Stundenbericht>;

    void SetUp() override {
        AppTest::SetUp();
        k = gespeicherteKonfiguration("A");
        ASSERT_TRUE(k->datenmodellApplikationLaden());
        Datenmodell::datenmodell().setAktiveApplikation(k);
        m = k->datenmodell();
        QDir().mkpath(Konfigurationsorte::von(k.get()).anwendungsordner);
    }
    // Points the local server at the test server.
    void serverEinrichten() {
        if (!server) server = std::make_unique<FTPTestServer>();
        ASSERT_TRUE(server->laeuft());
        m->server()->setSynchronisierungFTPlokal(server->adresse());
        m->server()->setSynchronisierungFTPlokalUser(FTPTestServer::kUser);
        m->server()->setSynchronisierungFTPlokalPasswd(FTPTestServer::kPasswd);
        m->setSynchronisierungFTPlokalVerzeichnisManuell(true);
        m->setSynchronisierungFTPlokalVerzeichnis(QStringLiteral("Firma"));
    }
    static Bericht bericht(const QString& nummer, const QString& titel = QString()) {
        auto b = std::make_shared<Stundenbericht>();
        b->setBerichtNrAktuell(nummer);
        b->setBezeichnung(titel);
        return b;
    }
    // The report XML of a report as the writer makes it.
    QByteArray xml(const Bericht& b) {
        XMLGenerator schreiber(m);
        schreiber.setStundenbericht(b);
        const QString pfad = wurzel.filePath(QStringLiteral("erzeugt.xml"));
        EXPECT_TRUE(schreiber.generiereXML(pfad, std::nullopt));
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList nummern(const QList<Bericht>& berichte) const {
        QStringList ergebnis;
        for (const Bericht& b : berichte) ergebnis << (b ? b->berichtNrAktuell() : "<keiner>");
        return ergebnis;
    }

    // The open reports' folder on the server, sorted.
    QStringList serverBerichte() const {
        QStringList namen =
            QDir(server->wurzel() + QStringLiteral("/Firma/OffeneBerichte")).entryList(QDir::Files);
        namen.sort();
        return namen;
    }
    // A tablet leaves report 55 as "ipad-55.xml"; the office downloads it and uploads, sends
    // the report and uploads again: the tablet's file goes with the first upload, and the
    // next download does not bring the sent report back. lauf(download) runs one transfer of
    // the open reports with the local server through the page under test.
    void tablettberichtKommtNichtWieder(const std::function<void(bool download)>& lauf) {
        serverEinrichten();
        ASSERT_TRUE(server->schreiben("Firma/OffeneBerichte/ipad-55.xml", xml(bericht("55"))));
        auto eigener = bericht("17");
        m->stundenberichte()->setListe({eigener});
        m->setAktuellerBericht(eigener);
        lauf(true);
        ASSERT_EQ(nummern(m->stundenberichte()->liste()), (QStringList{"17", "55"}));
        lauf(false);
        EXPECT_EQ(serverBerichte(), (QStringList{"17.xml", "55.xml"}));
        // Report 55 is sent: it leaves the open reports.
        m->stundenberichte()->removeAt(1);
        m->setAktuellerBericht(eigener);
        lauf(false);
        EXPECT_EQ(serverBerichte(), QStringList{"17.xml"});
        lauf(true);
        EXPECT_EQ(nummern(m->stundenberichte()->liste()), QStringList{"17"});
    }

    // The same for a report the office made: uploaded, sent, then downloaded.
    void bueroberichtKommtNichtWieder(const std::function<void(bool download)>& lauf) {
        serverEinrichten();
        ::bueroberichtKommtNichtWieder(
            *m, *server, QStringLiteral("Firma/OffeneBerichte"), [&] { lauf(false); },
            [&] { lauf(true); });
    }

    std::unique_ptr<FTPTestServer> server;
    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellApplikation> m;
};
