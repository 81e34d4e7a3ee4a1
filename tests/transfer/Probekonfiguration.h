#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

// The configuration of a trial that the program starts again from its files: its name, and
// its folder "konfiguration" below wurzel.
inline std::shared_ptr<Applikationskonfiguration> probekonfiguration(const QString& name,
                                                                     const QString& wurzel) {
    auto k = Applikationskonfiguration::init();
    k->setName(name);
    k->setApplikationsname(RessourcenManager::man()->applikationen().value(0));
    k->setPfad(wurzel + QStringLiteral("/konfiguration"));
    return k;
}

// Its folder made, its local server the test's server.
inline void probeserver(Applikationskonfiguration& k, const FTPTestServer& server) {
    QDir().mkpath(k.pfad());
    auto s = k.datenmodell()->server();
    s->setSynchronisierungFTPlokal(server.adresse());
    s->setSynchronisierungFTPlokalUser(FTPTestServer::kUser);
    s->setSynchronisierungFTPlokalPasswd(FTPTestServer::kPasswd);
}

// The same as a start reads it from its files; none when it does not load.
inline std::shared_ptr<Applikationskonfiguration> probeGestartet(const QString& name,
                                                                 const QString& wurzel) {
    auto k = probekonfiguration(name, wurzel);
    return k->datenmodellApplikationLaden() ? k : nullptr;
}

// A download of the open reports that finds nothing to take (nothing failed, nothing added or
// replaced, nothing held back for the user), its result taken over as the owner does.
inline void nichtsZuLaden(const std::shared_ptr<Applikationskonfiguration>& k) {
    using namespace std::chrono_literals;
    auto j = FTPSynchronisierung::init();
    j->ftp().setPausenEinheit(5ms);
    ASSERT_TRUE(j->startTransfer(true, true, FTPServerablage::OffeneBerichte, k));
    ASSERT_TRUE(j->warten(60s));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_TRUE(j->offeneBerichteAdd().isEmpty());
    EXPECT_TRUE(j->offeneBerichteRemove().isEmpty());
    EXPECT_TRUE(j->kandidaten().isEmpty());
    j->ergebnisUebernehmen();
}
