#pragma once

#include <QFile>
#include <QTest>
#include <chrono>
#include <memory>

#include "app/AppTestHilfe.h"
#include "exchange/XMLGenerator.h"
#include "files/Konfigurationsspeicher.h"
#include "model/Stundenbericht.h"
#include "store/DatenmodellServereinstellungen.h"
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

    std::unique_ptr<FTPTestServer> server;
    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellApplikation> m;
};
