#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>

#include "exchange/Vorschauversand.h"
#include "model/Stundenbericht.h"
#include "store/DatenmodellApplikation.h"
#include "support/FTPTestServer.h"

// The office makes a report, uploads it as an open report and sends it: the open-report
// download after that does not take the sent report back from the office's own file on the
// server. A tablet that edits that file and writes it back under its name still brings its
// edit in. ordner is the open reports' folder on the server, relative to its root; hochladen
// and laden run one upload and one download of the open reports the way under test.
inline void bueroberichtKommtNichtWieder(DatenmodellApplikation& m, const FTPTestServer& server,
                                         const QString& ordner,
                                         const std::function<void()>& hochladen,
                                         const std::function<void()>& laden) {
    const auto offen = [&m](const QString& nummer) {
        QStringList arbeiten;
        for (const auto& b : m.stundenberichte()->liste())
            if (b->berichtNrAktuell() == nummer) arbeiten.append(b->arbeiten());
        return arbeiten;
    };
    m.neuerBericht(false);
    const QString text = QStringLiteral("Heizung im Buero gewartet");
    m.aktuellerBericht()->setArbeiten(text);
    const QString nummer = m.aktuellerBericht()->berichtNrAktuell();
    const QString datei = ordner + QStringLiteral("/%1.xml").arg(nummer);
    hochladen();
    ASSERT_TRUE(server.existiert(datei));

    // Sent in the office: the report leaves the open reports, a new one is made.
    m.setLetzteVersendeteBerichtNr(nummer);
    Vorschauversand::naechsterBericht(m, true);
    ASSERT_EQ(offen(nummer), QStringList());
    laden();
    EXPECT_EQ(offen(nummer), QStringList());
    laden();
    EXPECT_EQ(offen(nummer), QStringList());

    // A tablet took the report from the server and wrote its edit back.
    QByteArray inhalt = server.lesen(datei);
    ASSERT_TRUE(inhalt.contains(text.toUtf8()));
    inhalt.replace(text.toUtf8(), (text + QStringLiteral(", vom Tablett ergänzt")).toUtf8());
    ASSERT_TRUE(server.schreiben(datei, inhalt));
    laden();
    EXPECT_EQ(offen(nummer), QStringList{text + QStringLiteral(", vom Tablett ergänzt")});
}
