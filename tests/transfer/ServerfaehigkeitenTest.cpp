#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/Curlbibliothek.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/FTPVerbindung.h"
#include "transfer/Serverfaehigkeiten.h"

// What servers can, asked of real servers through a connection of its own: FEAT once per
// server, its answer alone read, a server without FEAT taken as one without MLSD, and a server
// that could not be asked not taken as anything.

namespace {

Serverfaehigkeiten::Ausfuehren lauf(FTPVerbindung& verbindung) {
    return [&verbindung](FTPAnfrage& anfrage, const QUrl& url) {
        return verbindung.ausfuehren(anfrage, url,
                                     {FTPTestServer::kUser, FTPTestServer::kPasswd,
                                      std::chrono::seconds(20), std::chrono::seconds(30)});
    };
}

int feat(const FTPTestServer& server) {
    return int(server.befehlszeilen().filter(QRegularExpression(QStringLiteral("^FEAT"))).size());
}

}  // namespace

TEST(ServerfaehigkeitenTest, MlsdNurAusDerAntwortAufFEAT) {
    const struct {
        QList<QByteArray> zeilen;
        bool mlsd;
    } faelle[] = {
        {{"211-Features:", " MLST type*;size*;modify*;", " SIZE", "211 End"}, true},
        {{"211-Features:", " MLSD", "211 End"}, true},
        {{"211-Features:", " mlst", "211 End"}, true},
        {{"211-Features:", " MDTM", " SIZE", "211 End"}, false},
        {{"211-Features:", " MLSTX", "211 End"}, false},
        // A greeting or a login answer that lists MLSD is no feature.
        {{"220-Hallo", "211-Erweiterungen:", " MLSD", "220 bereit", "230 angemeldet",
          "211-F:", " SIZE", "211 Ende"},
         false},
        {{"211-Erweiterungen:", " MLSD", "211-Ende", "230 angemeldet"}, false},
        {{"211 keine"}, false},
        {{}, false},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(Serverfaehigkeiten::mlsdInMerkmalen(fall.zeilen), fall.mlsd)
            << fall.zeilen.join('|').constData();
}

TEST(ServerfaehigkeitenTest, EinmalGefragtJeServer) {
    const Curlbibliothek* curl = Curlbibliothek::laden();
    ASSERT_TRUE(curl) << Curlbibliothek::fehlermeldung().toStdString();
    FTPVerbindung verbindung(*curl);

    FTPTestServer mit;
    mit.setBefehlsprotokoll(true);
    mit.stoppen();
    ASSERT_TRUE(mit.starten());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Serverfaehigkeiten::kenntMlsd(mit.url(), lauf(verbindung)), true);
    EXPECT_EQ(feat(mit), 1);

    FTPTestServer ohne;
    ohne.setBegruessung(QStringLiteral("Willkommen\r\n211-Erweiterungen:\r\n MLSD\r\n211-Ende"));
    ohne.setUnbekannt({QStringLiteral("MLSD"), QStringLiteral("MLST")});
    ohne.setBefehlsprotokoll(true);
    ohne.stoppen();
    ASSERT_TRUE(ohne.starten());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Serverfaehigkeiten::kenntMlsd(ohne.url(), lauf(verbindung)), false);
    EXPECT_EQ(feat(ohne), 1);

    FTPTestServer ohneFeat;
    ohneFeat.setUnbekannt({QStringLiteral("FEAT")});
    ohneFeat.stoppen();
    ASSERT_TRUE(ohneFeat.starten());
    EXPECT_EQ(Serverfaehigkeiten::kenntMlsd(ohneFeat.url(), lauf(verbindung)), false);

    // Not reached: nothing is known, and the server is asked once it is there.
    FTPTestServer spaeter;
    spaeter.setBefehlsprotokoll(true);
    spaeter.stoppen();
    EXPECT_EQ(Serverfaehigkeiten::kenntMlsd(spaeter.url(), lauf(verbindung)), std::nullopt);
    ASSERT_TRUE(spaeter.starten());
    EXPECT_EQ(Serverfaehigkeiten::kenntMlsd(spaeter.url(), lauf(verbindung)), true);
    EXPECT_EQ(feat(spaeter), 1);

    // A refusal of MLSD after all is kept.
    Serverfaehigkeiten::mlsdAbgelehnt(QStringLiteral("127.0.0.1:%1").arg(mit.port()));
    EXPECT_EQ(Serverfaehigkeiten::kenntMlsd(mit.url(), lauf(verbindung)), false);
    EXPECT_EQ(feat(mit), 1);
}

TEST(ServerfaehigkeitenTest, OhneUmbenennenJeKonto) {
    const QString a = QStringLiteral("anna@127.0.0.1:60001");
    const QString b = QStringLiteral("bert@127.0.0.1:60001");
    EXPECT_FALSE(Serverfaehigkeiten::ohneUmbenennen(a));
    Serverfaehigkeiten::umbenennenAbgelehnt(a);
    EXPECT_TRUE(Serverfaehigkeiten::ohneUmbenennen(a));
    EXPECT_FALSE(Serverfaehigkeiten::ohneUmbenennen(b));
}
