#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <functional>

#include "exchange/Vorschauversand.h"
#include "exchange/XMLGenerator.h"
#include "model/Stundenbericht.h"
#include "store/DatenmodellApplikation.h"
#include "support/FTPTestServer.h"

// The office makes a report, uploads it as an open report, goes on editing it and sends it:
// the open-report download neither replaces the edited report by the office's own file on the
// server nor takes the sent report back from it. A tablet that edits that file and writes it
// back under its name still brings its edit in. ordner is the open reports' folder on the
// server, relative to its root; hochladen and laden run one upload and one download of the
// open reports the way under test.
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

    // Edited in the office after the upload: the server's file brings nothing new.
    const QString bearbeitet = text + QStringLiteral(", Adresse gewählt");
    m.aktuellerBericht()->setArbeiten(bearbeitet);
    laden();
    EXPECT_EQ(offen(nummer), QStringList{bearbeitet});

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

// Two accounts, each on a real FTP server with the open reports in ordner[konto]: the
// configuration's server (konto 0) and an employee's account (konto 1). hochladen(konto) and
// laden(konto) run one upload and one download of the open reports with that account the way
// under test. What the office has (its own upload, a tablet's file it took over) never comes
// back over its work nor after a send, whatever the other account did meanwhile; what a
// tablet wrote anew comes in.
inline void zweiKontenfall(const std::shared_ptr<DatenmodellApplikation>& modell,
                           const std::array<const FTPTestServer*, 2>& server,
                           const std::array<QString, 2>& ordner,
                           const std::function<void(int konto)>& hochladen,
                           const std::function<void(int konto)>& laden) {
    DatenmodellApplikation& m = *modell;
    const auto offen = [&m](const QString& nummer) {
        QStringList arbeiten;
        for (const auto& b : m.stundenberichte()->liste())
            if (b->berichtNrAktuell() == nummer) arbeiten.append(b->arbeiten());
        return arbeiten;
    };
    const auto senden = [&m](const QString& nummer) {
        for (const auto& b : m.stundenberichte()->liste())
            if (b->berichtNrAktuell() == nummer) m.setAktuellerBericht(b);
        m.setLetzteVersendeteBerichtNr(nummer);
        Vorschauversand::naechsterBericht(m, true);
    };
    const auto aendern = [&](int konto, const QString& datei, const QString& von,
                             const QString& nach) {
        QByteArray inhalt = server[konto]->lesen(ordner[konto] + datei);
        ASSERT_TRUE(inhalt.contains(von.toUtf8())) << datei.toStdString();
        inhalt.replace(von.toUtf8(), nach.toUtf8());
        ASSERT_TRUE(server[konto]->schreiben(ordner[konto] + datei, inhalt));
    };

    // The office's report goes to both; edited in the office after that, it keeps the edit.
    m.neuerBericht(false);
    const QString text = QStringLiteral("Heizung im Buero gewartet");
    m.aktuellerBericht()->setArbeiten(text);
    const QString nummer = m.aktuellerBericht()->berichtNrAktuell();
    const QString datei = QStringLiteral("/%1.xml").arg(nummer);
    hochladen(0);
    hochladen(1);
    ASSERT_TRUE(server[0]->existiert(ordner[0] + datei));
    ASSERT_TRUE(server[1]->existiert(ordner[1] + datei));
    const QString bearbeitet = text + QStringLiteral(", Adresse ergänzt");
    m.aktuellerBericht()->setArbeiten(bearbeitet);
    for (const int konto : {0, 1}) {
        laden(konto);
        EXPECT_EQ(offen(nummer), QStringList{bearbeitet}) << "Konto " << konto;
    }

    // Sent; the upload to the configuration's server removes its file there; neither brings
    // it back.
    senden(nummer);
    hochladen(0);
    EXPECT_FALSE(server[0]->existiert(ordner[0] + datei));
    for (const int konto : {1, 0, 1}) {
        laden(konto);
        EXPECT_EQ(offen(nummer), QStringList()) << "Konto " << konto;
    }

    // A tablet's report on the employee's account: taken over, sent, and after the upload to
    // the configuration's server it stays away.
    const QString tablett = QStringLiteral("/iPad-9055.xml");
    {
        auto b = std::make_shared<Stundenbericht>();
        b->setBerichtNrAktuell(QStringLiteral("9055"));
        b->setArbeiten(QStringLiteral("Tablett"));
        XMLGenerator schreiber(modell);
        schreiber.setStundenbericht(b);
        QTemporaryDir ablage;
        ASSERT_TRUE(schreiber.generiereXML(ablage.filePath("t.xml"), std::nullopt));
        QFile f(ablage.filePath("t.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(server[1]->schreiben(ordner[1] + tablett, f.readAll()));
    }
    laden(1);
    ASSERT_EQ(offen(QStringLiteral("9055")), QStringList{"Tablett"});
    senden(QStringLiteral("9055"));
    hochladen(0);
    for (const int konto : {1, 0, 1}) {
        laden(konto);
        EXPECT_EQ(offen(QStringLiteral("9055")), QStringList()) << "Konto " << konto;
    }

    // Tablets that write their edits back are heard: the office's report and the tablet's.
    aendern(1, tablett, QStringLiteral("Tablett"), QStringLiteral("Tablett, weiter"));
    aendern(1, datei, text, text + QStringLiteral(", vom Tablett"));
    laden(1);
    EXPECT_EQ(offen(QStringLiteral("9055")), QStringList{"Tablett, weiter"});
    EXPECT_EQ(offen(nummer), QStringList{text + QStringLiteral(", vom Tablett")});
}
