#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <thread>

#include "files/Adressbuch.h"
#include "files/Konfigurationsspeicher.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"
#include "support/FTPTestServer.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

using namespace std::chrono_literals;

namespace {

using Zeilen = QList<QStringList>;
using A = FTPServerablage;

QString variante() { return RessourcenManager::man()->applikationen().value(0); }

bool schreiben(const QString& pfad, const QByteArray& daten) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(daten) == daten.size();
}

// The entries of a folder, sorted by character code.
QStringList eintraege(const QString& pfad) {
    QStringList namen =
        QDir(pfad).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(namen.begin(), namen.end());
    return namen;
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Relative path -> content of every file below a folder.
QMap<QString, QByteArray> inhalt(const QString& ordner) {
    QMap<QString, QByteArray> dateien;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        dateien.insert(QDir(ordner).relativeFilePath(pfad), lesen(pfad));
    }
    return dateien;
}

std::shared_ptr<Stundenbericht> bericht(const QString& nummer) {
    auto b = std::make_shared<Stundenbericht>();
    b->setBerichtNrAktuell(nummer);
    b->setArbeiten(QStringLiteral("Heizung gewartet"));
    return b;
}

// A configuration with its own folder, saved, pointing at the test server.
struct Konfiguration {
    QTemporaryDir wurzel;
    std::shared_ptr<Applikationskonfiguration> k = Applikationskonfiguration::init();

    explicit Konfiguration(const QString& name, const FTPTestServer& server) {
        k->setName(name);
        k->setApplikationsname(variante());
        k->setPfad(wurzel.path() + QStringLiteral("/konfiguration"));
        QDir().mkpath(k->pfad());
        auto s = modell().server();
        s->setSynchronisierungFTPglobal(server.adresse());
        s->setSynchronisierungFTPlokal(server.adresse());
        s->setSynchronisierungFTPglobalUser(FTPTestServer::kUser);
        s->setSynchronisierungFTPlokalUser(FTPTestServer::kUser);
        s->setSynchronisierungFTPglobalPasswd(FTPTestServer::kPasswd);
        s->setSynchronisierungFTPlokalPasswd(FTPTestServer::kPasswd);
    }
    DatenmodellApplikation& modell() const { return *k->datenmodell(); }
    QString pfad(const QString& name = QString()) const {
        return name.isEmpty() ? k->pfad() : k->pfad() + QLatin1Char('/') + name;
    }
    bool speichern() const { return k->datenmodellApplikationSpeichern(); }

    // Something in every file, in the given naming convention, and an archive.
    void fuellen(int konvention) {
        DatenmodellApplikation& m = modell();
        m.setDateinamenkonventionTextbausteine(konvention);
        m.setAdressbuchSpeicherformat(1);
        m.setFussnote(QStringLiteral("Fuß & Note"));
        *m.mitarbeiterauswahl() = Zeilen{{"Anna", "45,00"}, {"Bernd", "40,00"}};
        *m.arbeitenauswahl() = Zeilen{{"Montage"}};
        *m.materialfreitextauswahl() = Zeilen{{"Kleinteile"}};
        *m.fahrtpauschalenauswahl() = Zeilen{{"Zone 1", "10,00"}};
        for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n)
            m.zusatzfelder()->setAuswahlliste(n, Zeilen{{QStringLiteral("Wert %1").arg(n)}});
        m.material()->setMaterialauswahlGruppen({"Standard", "Kupfer Rohre", "Rohr-DN20"});
        m.material()->setMaterialauswahl(
            {Zeilen{{"1", "Schraube"}}, Zeilen{{"2", "Rohr"}}, Zeilen{{"3", "Bogen"}}});
        auto eintrag = std::make_shared<Adressbucheintrag>();
        eintrag->setFirma(QStringLiteral("Müller GmbH"));
        m.adressbuch()->eintraege().append(eintrag);
        QImage logo(4, 3, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        m.setAuftragnehmerLogo(logo);
        m.stundenberichte()->setListe(
            {bericht(QStringLiteral("17")), bericht(QStringLiteral("18/A"))});
        m.setAktuellerBericht(m.stundenberichte()->at(0));
        archivbericht(QStringLiteral("Süd AG"), QStringLiteral("14.12.26"), "NV");
        archivbericht(QStringLiteral("Süd.AG"), QStringLiteral("13.12.26"), "");
    }
    void archivbericht(const QString& auftraggeber, const QString& basis, const char* zustand) {
        const QString ordner = pfad(QStringLiteral("Archiv/") + auftraggeber + QLatin1Char('/'));
        const QString pdf =
            basis + (*zustand ? QStringLiteral(".%1.pdf").arg(zustand) : QStringLiteral(".pdf"));
        schreiben(ordner + pdf, "%PDF " + basis.toUtf8());
        schreiben(ordner + basis + QStringLiteral(".xml"), "<stundenbericht/>");
        schreiben(ordner + basis + QStringLiteral(".csv"), "berichtNr,1");
    }
};

std::shared_ptr<FTPSynchronisierung> job() {
    auto j = FTPSynchronisierung::init();
    j->ftp().setPausenEinheit(5ms);
    j->setArchivpause(0ms);
    return j;
}

bool lauf(FTPSynchronisierung& j, bool lokal, bool download, qint32 maske, const Konfiguration& k,
          bool gespeichert = true) {
    if (!j.startTransfer(lokal, download, maske, k.k, gespeichert)) return false;
    return j.warten(60s);
}

QString startzeile(const FTPSynchronisierung& j) {
    return QStringLiteral("Synchronisierung gestartet: ") +
           *Datenmodell::stringFromDateTimeLang(j.startzeit()) + QStringLiteral("\n\n");
}

const QString kUnvollstaendig = QStringLiteral(
    "Die Synchronisierung konnte nicht vollständig durchgeführt werden. Bitte versuchen Sie den "
    "Vorgang zu wiederholen und prüfen Sie ggf. die ftp-Servereinstellungen.\n");

}  // namespace

// Upload of a full configuration, then download into another one that uses the other naming
// convention: the settings file switches it in the same run, and every file comes back byte
// for byte.
class UploadDownloadTest : public ::testing::TestWithParam<int> {};

TEST_P(UploadDownloadTest, GleicheDateienInBeidenKonventionen) {
    const int konvention = GetParam();
    FTPTestServer server;
    Konfiguration quelle(QStringLiteral("Quelle"), server);
    quelle.fuellen(konvention);
    ASSERT_TRUE(quelle.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, quelle));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch0(), A::kLokal);
    const QString v = variante() + QLatin1Char('/');
    EXPECT_TRUE(server.existiert(
        v + (konvention ? QStringLiteral("Auswahl16.csv") : QStringLiteral("Auswahl16"))));
    EXPECT_EQ(server.lesen(v + QStringLiteral("hintergrund-folgeseiten")), QByteArray());
    EXPECT_EQ(server.lesen(v + QStringLiteral("Archiv/S_d_AG/_name_")), QByteArray("Süd AG"));
    EXPECT_EQ(server.lesen(v + QStringLiteral("Archiv/S_d_AG2/_name_")), QByteArray("Süd.AG"));
    EXPECT_TRUE(server.existiert(v + QStringLiteral("OffeneBerichte/17.xml")));
    EXPECT_TRUE(server.existiert(v + QStringLiteral("OffeneBerichte/18_A.xml")));
    // All counted files but the settings item's three extra units were transferred.
    EXPECT_EQ(j->dateianzahlTransferiert() + 3, j->dateianzahlGesamt());

    Konfiguration ziel(QStringLiteral("Ziel"), server);
    ziel.modell().setDateinamenkonventionTextbausteine(1 - konvention);
    ASSERT_TRUE(lauf(*j, true, true, A::kGlobal | A::Archiv, ziel));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);

    auto erwartet = inhalt(quelle.pfad());
    const auto erhalten = inhalt(ziel.pfad());
    erwartet.remove(QStringLiteral("hintergrund-folgeseiten"));  // never existed locally
    EXPECT_EQ(erhalten.keys(), erwartet.keys());
    EXPECT_TRUE(erhalten == erwartet);

    // The owner reloads: the downloaded files are the configuration now.
    j->ergebnisUebernehmen();
    EXPECT_EQ(ziel.modell().dateinamenkonventionTextbausteine(), konvention);
    EXPECT_EQ(ziel.modell().material()->materialauswahlGruppen().size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Konventionen, UploadDownloadTest, ::testing::Values(0, 1));

TEST(FTPSynchronisierungTest, KollidierendeAuftraggeberBehaltenIhrenOrdner) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    k.archivbericht(QStringLiteral("Süd AG"), QStringLiteral("14.12.26"), "NV");
    ASSERT_TRUE(k.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::Archiv, k));
    EXPECT_EQ(j->fehler(), QStringList());
    // A second client with the same file-name form gets the next folder; the first keeps its.
    k.archivbericht(QStringLiteral("Süd.AG"), QStringLiteral("13.12.26"), "");
    k.archivbericht(QStringLiteral("Süd AG"), QStringLiteral("15.12.26"), "NV");
    // The first report was sent meanwhile: the server keeps its old state name.
    QFile::rename(k.pfad(QStringLiteral("Archiv/Süd AG/14.12.26.NV.pdf")),
                  k.pfad(QStringLiteral("Archiv/Süd AG/14.12.26.pdf")));
    // Stray files of the archive folder and leftovers of interrupted saves stay local.
    schreiben(k.pfad(QStringLiteral("Archiv/.DS_Store")), "x");
    schreiben(k.pfad(QStringLiteral("Archiv/Süd AG/15.12.26.xml.velmora-Ab12Cd")), "halb");
    ASSERT_TRUE(lauf(*j, true, false, A::Archiv, k));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), 0);
    const QString archiv = variante() + QStringLiteral("/Archiv/");
    EXPECT_EQ(eintraege(server.wurzel() + QLatin1Char('/') + archiv),
              (QStringList{QStringLiteral("S_d_AG"), QStringLiteral("S_d_AG2")}));
    EXPECT_EQ(server.lesen(archiv + QStringLiteral("S_d_AG2/_name_")), QByteArray("Süd.AG"));
    EXPECT_EQ(eintraege(server.wurzel() + QLatin1Char('/') + archiv + QStringLiteral("S_d_AG")),
              (QStringList{QStringLiteral("14.12.26.NV.pdf"), QStringLiteral("14.12.26.csv"),
                           QStringLiteral("14.12.26.xml"), QStringLiteral("15.12.26.NV.pdf"),
                           QStringLiteral("15.12.26.csv"), QStringLiteral("15.12.26.xml"),
                           QStringLiteral("_name_")}));
    // Everything counted was transferred or found on the server, but the leftover.
    EXPECT_EQ(j->dateianzahlTransferiert(), j->dateianzahlGesamt() - 1);
}

TEST(FTPSynchronisierungTest, ArchivdownloadSchreibtNurInsArchiv) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    const QString archiv = variante() + QStringLiteral("/Archiv/");
    server.schreiben(archiv + QStringLiteral("a/_name_"), " Nord/West ");
    server.schreiben(archiv + QStringLiteral("a/1.pdf"), "eins");
    server.schreiben(archiv + QStringLiteral("b/_name_"), "..");
    server.schreiben(archiv + QStringLiteral("b/2.pdf"), "zwei");
    server.schreiben(archiv + QStringLiteral("c/_name_"), "../../ausserhalb");
    server.schreiben(archiv + QStringLiteral("c/3.pdf"), "drei");
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, true, A::Archiv, k));
    EXPECT_EQ(lesen(k.pfad(QStringLiteral("Archiv/Nord-West/1.pdf"))), QByteArray("eins"));
    EXPECT_EQ(lesen(k.pfad(QStringLiteral("Archiv/..-..-ausserhalb/3.pdf"))), QByteArray("drei"));
    EXPECT_EQ(j->fehler(),
              QStringList{QStringLiteral("Der ftp-Inhalt '%1' kann nicht gelesen werden.")
                              .arg(server.adresse() + archiv + QStringLiteral("b/_name_"))});
    EXPECT_EQ(j->synchronisierungFTPlokalAustausch(), A::Archiv);
    EXPECT_EQ(QDir(k.wurzel.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("konfiguration")});
}

TEST(FTPSynchronisierungTest, OffeneBerichteBehaltenTablettdateien) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    auto& m = k.modell();
    m.stundenberichte()->setListe({bericht(QStringLiteral("17")), bericht(QStringLiteral("18/A"))});
    m.setAktuellerBericht(m.stundenberichte()->at(0));
    ASSERT_TRUE(k.speichern());
    const QString offen = variante() + QStringLiteral("/OffeneBerichte/");
    server.schreiben(offen + QStringLiteral("99.xml"),
                     "<stundenbericht><berichtNr>99");  // a tablet's
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
    EXPECT_EQ(j->fehler(), QStringList());
    EXPECT_EQ(eintraege(server.wurzel() + QLatin1Char('/') + offen),
              (QStringList{QStringLiteral("17.xml"), QStringLiteral("18_A.xml"),
                           QStringLiteral("99.xml")}));
    EXPECT_EQ(lesen(Konfigurationsorte::von(k.k.get()).anwendungsordner + QLatin1Char('/') +
                    FTPSynchronisierung::dateinameHochgeladen),
              QByteArray("17.xml\n18_A.xml"));

    // Report 17 was dispatched: its file goes, the tablet's stays.
    m.stundenberichte()->removeAt(0);
    m.setAktuellerBericht(m.stundenberichte()->at(0));
    ASSERT_TRUE(k.speichern());
    ASSERT_TRUE(lauf(*j, true, false, A::OffeneBerichte, k));
    EXPECT_EQ(eintraege(server.wurzel() + QLatin1Char('/') + offen),
              (QStringList{QStringLiteral("18_A.xml"), QStringLiteral("99.xml")}));

    // Download: the server's 18/A replaces the open one; the tablet's broken file is reported.
    const auto alt = m.stundenberichte()->at(0);
    ASSERT_TRUE(lauf(*j, true, true, A::OffeneBerichte, k));
    ASSERT_EQ(j->offeneBerichteAdd().size(), 1);
    EXPECT_EQ(j->offeneBerichteAdd().at(0)->berichtNrAktuell(), QStringLiteral("18/A"));
    EXPECT_EQ(j->offeneBerichteRemove(), QList<FTPSynchronisierung::Bericht>{alt});
    ASSERT_EQ(j->fehler().size(), 1);
    EXPECT_TRUE(j->fehler().at(0).startsWith(
        QStringLiteral("Bei der Verarbeitung des importierten Berichts aus '%1' ist ein Fehler")
            .arg(server.adresse() + offen + QStringLiteral("99.xml"))));
    j->ergebnisUebernehmen();
    ASSERT_EQ(m.stundenberichte()->size(), 1);
    EXPECT_EQ(m.stundenberichte()->at(0), j->offeneBerichteAdd().at(0));
    EXPECT_EQ(m.aktuellerBericht(), j->offeneBerichteAdd().at(0));
}

TEST(FTPSynchronisierungTest, StatustexteErfolgFehlerUngueltigeURLAbbruch) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    ASSERT_TRUE(k.speichern());
    auto j = job();
    const QString ziel = server.adresse() + variante() + QLatin1Char('/');

    ASSERT_TRUE(lauf(*j, false, false, A::Einstellungen, k));
    EXPECT_EQ(j->dateianzahlGesamt(), 8);
    EXPECT_EQ(j->dateianzahlTransferiert(), 5);
    EXPECT_EQ(j->statusText(false, false),
              startzeile(*j) + QStringLiteral("Transferstatus Speichern in tester@") + ziel +
                  QStringLiteral(":\n\neinstellungen: ok\n\nSynchronisierung erfolgreich "
                                 "durchgeführt.\n"));
    EXPECT_TRUE(j->statusText(true, true)
                    .startsWith(QStringLiteral(
                        "Automatische Synchronisierung im Hintergrund gestartet: ")));

    // Wrong password: the first listing fails.
    j->setPasswd(QStringLiteral("falsch"));
    ASSERT_TRUE(lauf(*j, false, true, A::Einstellungen | A::Arbeiten, k));
    EXPECT_EQ(j->statusText(false, false),
              startzeile(*j) + QStringLiteral("Transferstatus Laden von tester@") +
                  server.adresse() + QStringLiteral(":\n\nDer ftp-Inhalt '") + server.adresse() +
                  QStringLiteral("' kann nicht gelesen werden. Bitte prüfen Sie die verwendete URL "
                                 "sowie Zugangskennung und -kennwort.\n\neinstellungen: nicht "
                                 "transferiert\n") +
                  RessourcenManager::man()->textZuIdentifizierer(
                      QStringLiteral("TextDateinameArbeiten"), variante()) +
                  QStringLiteral(": nicht transferiert\n\n") + kUnvollstaendig);
    EXPECT_FALSE(j->statusText(false, false).contains(QStringLiteral("falsch")));
    j->setPasswd(std::nullopt);

    // No valid URL: the run starts and transfers nothing.
    j->setFtpURL(QString());
    ASSERT_TRUE(lauf(*j, true, false, A::Einstellungen, k));
    EXPECT_EQ(j->dateianzahlGesamt(), 1);
    EXPECT_EQ(j->dateianzahlTransferiert(), 0);
    EXPECT_EQ(j->statusText(false, false),
              startzeile(*j) +
                  QStringLiteral("Transferstatus Speichern in tester@(ungültige ftp-URL):\n\n"
                                 "einstellungen: nicht transferiert\n\n") +
                  kUnvollstaendig);
    j->setFtpURL(std::nullopt);

    // Cancelled in a retry pause; the status text is final at once.
    j->ftp().setPausenEinheit(2000ms);
    j->ftp().setNWiederholungenGet(5);
    ASSERT_TRUE(j->startTransfer(false, true, A::Arbeiten, k.k));
    EXPECT_FALSE(j->fertig());
    EXPECT_FALSE(j->startTransfer(false, true, A::Einstellungen, k.k));
    std::this_thread::sleep_for(300ms);
    j->abbruch();
    const QString abgebrochen = startzeile(*j) +
                                QStringLiteral("Transferstatus Laden von tester@") + ziel +
                                QStringLiteral(":\n\n") +
                                RessourcenManager::man()->textZuIdentifizierer(
                                    QStringLiteral("TextDateinameArbeiten"), variante()) +
                                QStringLiteral(": nicht transferiert\n\n") + kUnvollstaendig +
                                QStringLiteral("\nSynchronisierung abgebrochen.\n");
    EXPECT_EQ(j->statusText(false, false), abgebrochen);
    ASSERT_TRUE(j->warten(1500ms));
    EXPECT_EQ(j->statusText(false, false), abgebrochen);
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), A::Arbeiten);
}

TEST(FTPSynchronisierungTest, DefekteEinstellungenUndMaterialfehlerLassenLokalesStehen) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    k.fuellen(0);
    ASSERT_TRUE(k.speichern());
    const QByteArray einstellungen = lesen(k.pfad(QStringLiteral("einstellungen")));
    const QString material = RessourcenManager::man()->textZuIdentifizierer(
        QStringLiteral("TextDateinameMaterial"), variante());
    const QString v = variante() + QLatin1Char('/');
    server.schreiben(v + QStringLiteral("einstellungen"), "<html>Fehler");
    server.schreiben(v + QStringLiteral("logo"), "");
    server.schreiben(v + QStringLiteral("hintergrund-folgeseiten"), "");
    server.schreiben(v + material, "9;Neu\r\n");
    server.schreiben(v + material + QStringLiteral("-Neu"), "8;Neu\r\n");
    QDir(server.wurzel()).mkpath(v + material + QStringLiteral("-Kaputt"));  // cannot be read
    auto j = job();
    ASSERT_TRUE(lauf(*j, false, true, A::Einstellungen | A::Material, k));
    EXPECT_EQ(lesen(k.pfad(QStringLiteral("einstellungen"))), einstellungen);
    EXPECT_FALSE(QFileInfo::exists(k.pfad(QStringLiteral("logo"))));  // empty on the server
    EXPECT_EQ(lesen(k.pfad(material + QStringLiteral("-Neu"))), QByteArray("8;Neu\r\n"));
    EXPECT_TRUE(QFileInfo::exists(k.pfad(material + QStringLiteral("-Kupfer_Rohre"))));
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), A::Einstellungen | A::Material);
    ASSERT_EQ(j->fehler().size(), 2);
    EXPECT_TRUE(j->fehler().at(0).startsWith(QStringLiteral(
        "Der Inhalt der Einstellungen konnte nicht verarbeitet werden. Möglicherweise ist die "
        "Datei am ftp-Server beschädigt: ")));

    // With every server file readable the local group files the server lacks go.
    QDir(server.wurzel()).rmdir(v + material + QStringLiteral("-Kaputt"));
    ASSERT_TRUE(lauf(*j, false, true, A::Material, k));
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), 0);
    EXPECT_FALSE(QFileInfo::exists(k.pfad(material + QStringLiteral("-Kupfer_Rohre"))));
    EXPECT_EQ(j->transferierteMaterialdateien(),
              material + QStringLiteral(", ") + material + QStringLiteral("-Neu"));
}

// A settings file that never ends stops at its limit: a German sentence, nothing local
// changes, the item stays pending.
TEST(FTPSynchronisierungTest, EndloseEinstellungenEndenAnDerGrenze) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    k.fuellen(0);
    ASSERT_TRUE(k.speichern());
    const QByteArray einstellungen = lesen(k.pfad(QStringLiteral("einstellungen")));
    const QString v = variante() + QLatin1Char('/');
    ASSERT_TRUE(server.schreiben(v + QStringLiteral("logo"), ""));
    ASSERT_TRUE(server.schreiben(v + QStringLiteral("hintergrund-folgeseiten"), ""));
    QFile endlos(server.wurzel() + QLatin1Char('/') + v + QStringLiteral("einstellungen"));
    ASSERT_TRUE(endlos.open(QIODevice::WriteOnly));
    ASSERT_TRUE(endlos.resize(qint64(4) << 30));  // sparse
    endlos.close();
    auto j = job();
    ASSERT_TRUE(lauf(*j, false, true, A::Einstellungen, k));
    EXPECT_EQ(lesen(k.pfad(QStringLiteral("einstellungen"))), einstellungen);
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), A::Einstellungen);
    EXPECT_EQ(j->fehler(),
              QStringList{QStringLiteral("Der ftp-Inhalt '%1' ist größer als 64 MB und wird daher "
                                         "nicht geladen. Bitte prüfen Sie die Datei am ftp-Server.")
                              .arg(server.adresse() + v + QStringLiteral("einstellungen"))});
}

TEST(FTPSynchronisierungTest, NichtGeladeneKonfigurationWirdNichtHochgeladen) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    ASSERT_TRUE(k.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, false, false, A::kGlobal, k, false));
    ASSERT_EQ(j->fehler().size(), 1);
    EXPECT_TRUE(j->fehler().at(0).contains(QStringLiteral("nicht hochgeladen")));
    EXPECT_EQ(j->synchronisierungFTPglobalAustausch(), A::kGlobal);
    EXPECT_TRUE(QDir(server.wurzel()).isEmpty());
}

TEST(FTPSynchronisierungTest, ServerStopptMittenImLaufNichtsGehtVerloren) {
    FTPTestServer server;
    Konfiguration k(QStringLiteral("K"), server);
    k.fuellen(1);
    for (int i = 0; i < 40; ++i)
        k.archivbericht(QStringLiteral("Kunde %1").arg(i), QStringLiteral("1.1.26"), "NV");
    ASSERT_TRUE(k.speichern());
    auto j = job();
    ASSERT_TRUE(lauf(*j, true, false, A::kLokal, k));
    ASSERT_EQ(j->fehler(), QStringList());
    const auto vorher = inhalt(k.pfad());

    // The server goes between two operations of the run: the test takes the FTP lock, for
    // which the run then waits.
    j->ftp().setTimeout(30);
    ASSERT_TRUE(j->startTransfer(true, true, A::kLokal, k.k));
    // Early in the run, so that a loaded machine cannot let it finish before the lock is taken.
    while (!j->fertig() && j->dateianzahlTransferiert() < 5) std::this_thread::sleep_for(1ms);
    FTPClient sperre;
    sperre.setTimeout(30);
    ASSERT_TRUE(sperre.lockAnfordern());
    EXPECT_FALSE(j->fertig());
    server.stoppen();
    sperre.lockFreigeben();
    ASSERT_TRUE(j->warten(60s));
    EXPECT_NE(j->synchronisierungFTPlokalAustausch(), 0);
    EXPECT_FALSE(j->fehler().isEmpty());
    EXPECT_TRUE(j->fehler().at(0).startsWith(QStringLiteral("Der ftp-Inhalt '")));
    // Every local file is still there with its content (what came down is the same).
    EXPECT_TRUE(inhalt(k.pfad()) == vorher);
}

TEST(FTPSynchronisierungTest, ServerordnerEinesAuftraggebers) {
    FTPTestServer server;
    const QUrl archiv = *FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("Archiv"));
    for (const auto& [ordner, name] :
         {std::pair{"Nord", "Anderer"}, std::pair{"Nord02", "Nord"}, std::pair{"Norden", "Nord"},
          std::pair{"Nord-3", "X"}, std::pair{"S_d", "Süd"}, std::pair{"S_d7", "Süd"}})
        server.schreiben(QStringLiteral("Archiv/%1/_name_").arg(QLatin1String(ordner)), name);
    const QStringList ordner{"Nord", "Nord02", "Norden", "Nord-3", "S_d", "S_d7"};
    FTPClient ftp;
    ftp.setUser(FTPTestServer::kUser);
    ftp.setPasswd(FTPTestServer::kPasswd);
    const struct {
        QString auftraggeber;
        std::optional<QString> ordner;
    } faelle[] = {
        {QStringLiteral("Nord"), QStringLiteral("Nord2")},  // Nord02 and Norden are no candidates
        {QStringLiteral("X"), QStringLiteral("X")},
        {QStringLiteral("Süd"), QStringLiteral("S_d")},
        {QStringLiteral("Söd"), QStringLiteral("S_d2")},
    };
    for (const auto& f : faelle) {
        QStringList fehler;
        EXPECT_EQ(FTPSynchronisierung::transformiertesArchivverzeichnisZu(f.auftraggeber, ordner,
                                                                          archiv, ftp, fehler),
                  f.ordner)
            << f.auftraggeber.toStdString();
        EXPECT_EQ(fehler, QStringList());
    }
    // A candidate whose "_name_" cannot be read: no answer, and the reason.
    QStringList fehler;
    EXPECT_FALSE(FTPSynchronisierung::transformiertesArchivverzeichnisZu(
        QStringLiteral("Nord"), {QStringLiteral("Nord5")}, archiv, ftp, fehler));
    EXPECT_EQ(fehler, QStringList{QStringLiteral("Der ftp-Inhalt '%1Archiv/Nord5/_name_' kann "
                                                 "nicht gelesen werden.")
                                      .arg(server.adresse())});
}
