#pragma once

#include <QCborMap>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>

#include "app/AppTestHilfe.h"
#include "dispatch/OffeneBerichteEntscheidung.h"
#include "exchange/XMLGenerator.h"
#include "files/Konfigurationsspeicher.h"
#include "files/Persistenzdaten.h"
#include "model/Stundenbericht.h"
#include "platform/KeyedArchive.h"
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

    // Report 17 uploaded and sent (the open reports hold 18), a tablet's report 55 on the
    // server; then the open-report records in the persistent data are garbled and the
    // configuration is read again: it does not load. lauf as above.
    void vermerkeVerlieren(const std::function<void(bool download)>& lauf) {
        serverEinrichten();
        auto tablett = bericht("55");
        tablett->setRechnungsadresse(QStringLiteral("Sánchez GmbH\nHauptstraße 5"));
        ASSERT_TRUE(server->schreiben("Firma/OffeneBerichte/ipad-55.xml", xml(tablett)));
        auto eigener = bericht("17");
        m->stundenberichte()->setListe({eigener});
        m->setAktuellerBericht(eigener);
        lauf(false);
        ASSERT_EQ(serverBerichte(), (QStringList{"17.xml", "ipad-55.xml"}));
        auto neu = bericht("18");
        m->stundenberichte()->setListe({neu});
        m->setAktuellerBericht(neu);
        ASSERT_TRUE(k->datenmodellApplikationSpeichern());
        const QString anwendung = Konfigurationsorte::von(k.get()).anwendungsordner;
        const auto archiv = Persistenzdaten::oeffnen(anwendung, nullptr);
        ASSERT_TRUE(archiv);
        QCborMap map = archiv->map();
        map.insert(Persistenzdaten::schluesselVermerke, QStringLiteral("kaputt"));
        QFile datei(anwendung + QLatin1Char('/') + Persistenzdaten::dateiname);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(KeyedArchive::archivedData(QCborValue(KeyedArchive::archivedData(map))));
        datei.close();
        ASSERT_FALSE(k->datenmodellApplikationLaden());
    }

    // The page's open sheet "Offene Berichte auswählen", if any.
    static QPointer<OffeneBerichteEntscheidung> entscheidung(QWidget* seite) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* d = seite->findChild<OffeneBerichteEntscheidung*>();
        return d && d->isVisible() ? d : nullptr;
    }

    // After vermerkeVerlieren and the user's save: a download takes nothing and lists 17 and 55
    // in the page's sheet; Escape decides later and the next download asks again; 55 ticked
    // with Space and taken with Return comes in, the declined 17 never comes back, also not
    // after an upload, which leaves its file on the server. status: the page's status text.
    void verloreneVermerkeEntscheiden(QWidget* seite,
                                      const std::function<void(bool download)>& lauf,
                                      const std::function<QString()>& status) {
        const auto entscheidung = [seite] { return DispatchTest::entscheidung(seite); };
        const auto zeilen = [](QTableWidget* t) {
            QStringList z;
            for (int r = 0; r < t->rowCount(); ++r)
                z << t->item(r, 0)->text() + '|' + t->item(r, 1)->text() + '|' +
                         t->item(r, 3)->text();
            return z;
        };
        lauf(true);
        QPointer<OffeneBerichteEntscheidung> dialog = entscheidung();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        QStringList gefunden = zeilen(dialog->tabelle());
        gefunden.sort();
        EXPECT_EQ(gefunden, (QStringList{"17||17.xml", "55|Sánchez GmbH|ipad-55.xml"}));
        EXPECT_EQ(nummern(m->stundenberichte()->liste()), QStringList{"18"});
        EXPECT_TRUE(status().contains("nicht als bekannt vermerkt: 17, 55."))
            << status().toStdString();
        EXPECT_FALSE(status().contains("ftp-Servereinstellungen")) << status().toStdString();
        QTest::keyClick(dialog->tabelle(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 30000));
        EXPECT_EQ(nummern(m->stundenberichte()->liste()), QStringList{"18"});
        EXPECT_FALSE(m->speicher().vermerkeLesbar());

        lauf(true);
        dialog = entscheidung();
        ASSERT_TRUE(dialog);
        QTableWidget* tabelle = dialog->tabelle();
        ASSERT_EQ(tabelle->rowCount(), 2);
        const int zeile55 = tabelle->item(0, 0)->text() == "55" ? 0 : 1;
        tabelle->setFocus();
        for (int r = 0; r < zeile55; ++r) QTest::keyClick(tabelle, Qt::Key_Down);
        QTest::keyClick(tabelle, Qt::Key_Space);
        EXPECT_EQ(tabelle->item(zeile55, 0)->checkState(), Qt::Checked);
        EXPECT_EQ(tabelle->item(1 - zeile55, 0)->checkState(), Qt::Unchecked);
        QTest::keyClick(tabelle, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 30000));
        EXPECT_EQ(nummern(m->stundenberichte()->liste()), (QStringList{"18", "55"}));
        EXPECT_EQ(m->stundenberichte()->at(1)->rechnungsadresse(),
                  QStringLiteral("Sánchez GmbH\nHauptstraße 5"));
        EXPECT_TRUE(m->speicher().vermerkeLesbar());
        EXPECT_TRUE(status().contains("1 übernommen (55)")) << status().toStdString();

        for (const bool download : {true, false, true}) {
            lauf(download);
            EXPECT_FALSE(entscheidung());
            EXPECT_EQ(nummern(m->stundenberichte()->liste()), (QStringList{"18", "55"}));
        }
        EXPECT_EQ(serverBerichte(), (QStringList{"17.xml", "18.xml", "55.xml"}));
    }

    // After vermerkeVerlieren, with a tablet's report 907 on the server that the office never
    // had, and the user's save: Return on the sheet with nothing ticked decides nothing, nor
    // does Escape, and uploads in between leave every server file as it was. The sheet says
    // what becomes of unticked files; declining all of them with a click on "Übernehmen" takes
    // none, none is offered again, and no upload deletes one: each stays byte for byte.
    void abgelehnteDateienBleiben(QWidget* seite, const std::function<void(bool download)>& lauf,
                                  const std::function<QString()>& status) {
        auto tablett = bericht("907");
        tablett->setRechnungsadresse(QStringLiteral("Łukasz Sánchez\n§ 5 €"));
        ASSERT_TRUE(server->schreiben("Firma/OffeneBerichte/T907.xml", xml(tablett)));
        QMap<QString, QByteArray> vorher;
        for (const QString& name : serverBerichte())
            vorher.insert(name, server->lesen("Firma/OffeneBerichte/" + name));
        ASSERT_EQ(vorher.keys(), (QStringList{"17.xml", "T907.xml", "ipad-55.xml"}));
        const auto bleiben = [&] {
            for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
                EXPECT_TRUE(server->existiert("Firma/OffeneBerichte/" + it.key()) &&
                            server->lesen("Firma/OffeneBerichte/" + it.key()) == it.value())
                    << it.key().toStdString();
        };
        ASSERT_TRUE(m->speichern(true));

        for (const auto taste : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE(taste);
            lauf(true);
            QPointer<OffeneBerichteEntscheidung> dialog = entscheidung(seite);
            ASSERT_TRUE(dialog);
            ASSERT_EQ(dialog->tabelle()->rowCount(), 3);
            EXPECT_TRUE(dialog->findChild<QLabel*>("hinweis")->text().contains(
                "Nicht angekreuzte Berichte werden nicht übernommen und später nicht mehr "
                "angeboten. Deren Dateien bleiben auf dem Server: das Hochladen löscht sie "
                "nicht."));
            dialog->tabelle()->setFocus();
            QTest::keyClick(dialog->tabelle(), taste);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 30000));
            EXPECT_FALSE(m->speicher().vermerkeLesbar());
            EXPECT_EQ(nummern(m->stundenberichte()->liste()), QStringList{"18"});
            EXPECT_TRUE(status().contains("Keine Auswahl getroffen")) << status().toStdString();
            lauf(false);
            bleiben();
        }

        lauf(true);
        QPointer<OffeneBerichteEntscheidung> dialog = entscheidung(seite);
        ASSERT_TRUE(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>("uebernehmen"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 30000));
        EXPECT_TRUE(m->speicher().vermerkeLesbar());
        EXPECT_TRUE(status().contains(
            "0 übernommen (keiner), 3 Dateien nicht übernommen (sie bleiben auf dem Server und "
            "werden nicht mehr angeboten)"))
            << status().toStdString();
        for (const bool download : {false, true, false, true}) {
            lauf(download);
            EXPECT_FALSE(entscheidung(seite));
            EXPECT_EQ(nummern(m->stundenberichte()->liste()), QStringList{"18"});
            bleiben();
        }
        EXPECT_EQ(serverBerichte(), (QStringList{"17.xml", "18.xml", "T907.xml", "ipad-55.xml"}));
    }

    std::unique_ptr<FTPTestServer> server;
    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellApplikation> m;
};
