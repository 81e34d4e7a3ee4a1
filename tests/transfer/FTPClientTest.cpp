#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "support/FTPTestServer.h"
#include "support/Testdaten.h"
#include "support/Verbindungszaehler.h"
#include "support/Wartezeichen.h"
#include "transfer/FTPClient.h"
#include "transfer/Restentfernung.h"
#include "transfer/Uploadreste.h"

using namespace std::chrono_literals;

namespace {

// A pause unit whose shortest pause (3 units) outlasts the time a test may run: a pause that a
// cancellation does not end makes the test time out.
constexpr std::chrono::milliseconds kLangePause = 120s;

// Collects every log line while it lives.
class Logmitschnitt {
  public:
    Logmitschnitt() {
        instanz_ = this;
        vorher_ = qInstallMessageHandler(&Logmitschnitt::handler);
    }
    ~Logmitschnitt() {
        qInstallMessageHandler(vorher_);
        instanz_ = nullptr;
    }
    QStringList zeilen() const {
        std::lock_guard lock(mutex_);
        return zeilen_;
    }

  private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& text) {
        if (!instanz_) return;
        std::lock_guard lock(instanz_->mutex_);
        instanz_->zeilen_ << text;
    }
    static inline Logmitschnitt* instanz_ = nullptr;
    QtMessageHandler vorher_ = nullptr;
    mutable std::mutex mutex_;
    QStringList zeilen_;
};

QUrl datei(const FTPTestServer& server, const QString& name) {
    return *FTPClient::dateiURL(server.url(), name);
}

std::shared_ptr<FTPClient> client() {
    auto c = FTPClient::init();
    c->setUser(FTPTestServer::kUser);
    c->setPasswd(FTPTestServer::kPasswd);
    c->setPausenEinheit(10ms);
    return c;
}

}  // namespace

TEST(FTPClientTest, TransformationDateinameErsetztAllesAusserAsciiBuchstabenZiffernBindestrich) {
    const struct {
        QString ein;
        QString aus;
    } faelle[] = {
        {QStringLiteral("Kupfer"), QStringLiteral("Kupfer")},
        {QStringLiteral("Kupfer Rohre"), QStringLiteral("Kupfer_Rohre")},
        {QStringLiteral("Rohr-DN20"), QStringLiteral("Rohr-DN20")},
        {QStringLiteral("Größe/Maß.ä"), QStringLiteral("Gr__e_Ma___")},
        {QStringLiteral("../x"), QStringLiteral("___x")},
        {QString::fromUtf16(u"a\nb\0c", 5), QStringLiteral("a_b_c")},
        {QString::fromUtf8("\xF0\x9F\x94\xA7"
                           "x"),
         QStringLiteral("__x")},  // outside the BMP
        {QString(), QString()},
        {QStringLiteral("Bericht-12"), QStringLiteral("Bericht-12")},
        {QStringLiteral("2024.05"), QStringLiteral("2024_05")},
        {QStringLiteral("Bau & Söhne"), QStringLiteral("Bau___S_hne")},
    };
    for (const auto& f : faelle) {
        const QString aus = FTPClient::transformationDateiname(f.ein);
        EXPECT_EQ(aus, f.aus) << f.ein.toStdString();
        EXPECT_EQ(aus.size(), f.ein.size());
    }
}

TEST(FTPClientTest, UrlMitZugangskennungSetztEscapteKennungEin) {
    const struct {
        std::optional<QString> user;
        std::optional<QString> passwd;
        QString url;
        QString erwartet;
    } faelle[] = {
        {QStringLiteral("a b"), QStringLiteral("x@y:z"), QStringLiteral("ftp://host/dir/"),
         QStringLiteral("ftp://a%20b:x%40y%3Az@host/dir/")},
        {QStringLiteral("a b"), std::nullopt, QStringLiteral("ftp://host/dir/"),
         QStringLiteral("ftp://a%20b@host/dir/")},
        {std::nullopt, QStringLiteral("geheim"), QStringLiteral("ftp://host/dir/"),
         QStringLiteral("ftp://host/dir/")},
        {QString(), std::nullopt, QStringLiteral("ftp://host/"), QStringLiteral("ftp://@host/")},
        {QString(), QString(), QStringLiteral("ftp://host/"), QStringLiteral("ftp://:@host/")},
        {QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("host/x/"),
         QStringLiteral("ftp://u:p@host/x/")},
        {QStringLiteral("ä"), std::nullopt, QStringLiteral("ftps://host:2121/"),
         QStringLiteral("ftps://%C3%A4@host:2121/")},
    };
    for (const auto& f : faelle) {
        FTPClient c;
        c.setUser(f.user);
        c.setPasswd(f.passwd);
        EXPECT_EQ(c.urlMitZugangskennung(QUrl(f.url)).toString(QUrl::FullyEncoded), f.erwartet)
            << f.url.toStdString();
    }
}

TEST(FTPClientTest, EncodeLaesstNurAsciiBuchstabenUndZiffern) {
    EXPECT_EQ(FTPClient::encode(QStringLiteral("aZ09")), QStringLiteral("aZ09"));
    EXPECT_EQ(FTPClient::encode(QStringLiteral(" @:.ä")), QStringLiteral("%20%40%3A%2E%C3%A4"));
    EXPECT_EQ(FTPClient::encode(QString()), QString());
}

TEST(FTPClientTest, VerzeichnisURLUndSegmente) {
    const struct {
        QString text;
        std::optional<QString> url;
    } faelle[] = {
        {QStringLiteral("ftp://host/dir"), QStringLiteral("ftp://host/dir/")},
        {QStringLiteral("ftp://host/dir/"), QStringLiteral("ftp://host/dir/")},
        {QStringLiteral("host.example:2121/a b"), QStringLiteral("ftp://host.example:2121/a%20b/")},
        {QStringLiteral("localhost"), QStringLiteral("ftp://localhost/")},
        {QStringLiteral("ftps://host"), QStringLiteral("ftps://host/")},
        {QString(), std::nullopt},
        {QStringLiteral("ftp://"), std::nullopt},
        {QStringLiteral("http://host/"), std::nullopt},
        {QStringLiteral("file:///etc/"), std::nullopt},
    };
    for (const auto& f : faelle) {
        const auto url = FTPClient::verzeichnisURL(f.text);
        ASSERT_EQ(url.has_value(), f.url.has_value()) << f.text.toStdString();
        if (url) {
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), *f.url);
        }
    }

    const QUrl basis(QStringLiteral("ftp://host/dir/"));
    EXPECT_EQ(FTPClient::dateiURL(basis, QStringLiteral("Süd AG#1?"))->toString(QUrl::FullyEncoded),
              QStringLiteral("ftp://host/dir/S%C3%BCd%20AG%231%3F"));
    EXPECT_EQ(FTPClient::unterverzeichnisURL(basis, QStringLiteral("Archiv"))
                  ->toString(QUrl::FullyEncoded),
              QStringLiteral("ftp://host/dir/Archiv/"));
    for (const QString& falsch :
         {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
          QStringLiteral("a\\b"), QStringLiteral("a\r\nDELE x"), QString::fromUtf16(u"a\0b", 3)})
        EXPECT_FALSE(FTPClient::dateiURL(basis, falsch)) << falsch.toStdString();

    EXPECT_EQ(FTPClient::anzeige(QUrl(QStringLiteral("ftp://u:p@host/x/"))),
              QStringLiteral("ftp://host/x/"));
}

TEST(FTPClientTest, ListingParserNamenMitLeerzeichenLinksUndFormen) {
    const QByteArray text =
        "total 12\r\n"
        "drwxr-xr-x   2 owner    group        4096 Dec 14 13:00 Archiv\r\n"
        "drwxr-xr-x   2 owner    group        4096 Dec 14 13:00 .\r\n"
        "drwxr-xr-x   2 owner    group        4096 Dec 14 13:00 ..\r\n"
        "-rw-r--r--   1 owner    group          10 Jan  3  2024 Süd AG  2.xml\r\n"
        "lrwxrwxrwx   1 1000     1000            7 Dec 14 13:00 link -> ziel\r\n"
        "-rw-r--r--   1 owner    group           0 Dec 14 13:00 a\rb\r\n"
        "-rw-r--r--   1 owner    group           5 Dec 14 13:00 \xff\xfe\r\n"
        "12-14-26  01:00PM       <DIR>          Neu Ordner\r\n"
        "12-14-26  01:00PM                  123 dos.txt\r\n"
        "\r\n";
    const auto listing = FTPClient::listingParsen(text);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->keys(), (QStringList{QStringLiteral("Archiv"), QStringLiteral("Neu Ordner"),
                                            QStringLiteral("Süd AG  2.xml"),
                                            QStringLiteral("dos.txt"), QStringLiteral("link")}));
    EXPECT_EQ(listing->value(QStringLiteral("Archiv")), qMakePair(qint64(4096), 4));
    EXPECT_EQ(listing->value(QStringLiteral("Süd AG  2.xml")), qMakePair(qint64(10), 8));
    EXPECT_EQ(listing->value(QStringLiteral("link")).second, 10);
    EXPECT_EQ(listing->value(QStringLiteral("dos.txt")), qMakePair(qint64(123), 8));
    EXPECT_EQ(listing->value(QStringLiteral("Neu Ordner")).second, 4);

    EXPECT_TRUE(FTPClient::listingParsen(QByteArray())->isEmpty());
    EXPECT_FALSE(FTPClient::listingParsen("drwxr-xr-x 2 o g 4096 Dec 14 13:00 ok\r\nMüll\r\n"));
}

// Lines of many blanks once took quadratic time; now a line is scanned once, a line beyond
// 64 KiB fails the listing, and a cancel stops the parse.
TEST(FTPClientTest, ListingParserLangeZeilenUndAbbruch) {
    const QByteArray blanks(60 * 1024, ' ');
    EXPECT_FALSE(FTPClient::listingParsen("12-14-26  01:00" + blanks + "x\r\n"));
    EXPECT_FALSE(FTPClient::listingParsen("-rw-r--r-- 1" + blanks + "x\r\n"));
    const QByteArray eintrag = "-rw-r--r--   1 o g 5 Dec 14 13:00 ";
    const auto kurz = FTPClient::listingParsen(eintrag + QByteArray(1000, 'n') + "\r\n");
    ASSERT_TRUE(kurz);
    EXPECT_EQ(kurz->size(), 1);
    EXPECT_FALSE(FTPClient::listingParsen(eintrag + QByteArray(70 * 1024, 'n') + "\r\n"));
    EXPECT_FALSE(
        FTPClient::listingParsen(eintrag + "ok\r\n" + QByteArray(330 * 1024, ' ') + "\r\n"));

    QByteArray viele;
    for (int i = 0; i < 2000; ++i) viele += eintrag + QByteArray::number(i) + "\r\n";
    std::optional<FTPClient::Listing> ergebnis = FTPClient::Listing();
    std::unique_ptr<QThread> thread(QThread::create([&] {
        QThread::currentThread()->requestInterruption();
        ergebnis = FTPClient::listingParsen(viele);
    }));
    thread->start();
    ASSERT_TRUE(thread->wait(60000));
    EXPECT_FALSE(ergebnis);
    EXPECT_EQ(FTPClient::listingParsen(viele)->size(), 2000);
}

// In a listing whose CRs libcurl turned into line breaks, a "total" line after an entry is no
// part of its name (the entry was lost), and a text of bare line feeds is an empty listing.
TEST(FTPClientTest, ListingParserSummenzeileNachEintragUndLeereZeilen) {
    QFile fixture(testdaten(QStringLiteral("/transfer/listing-summe-nach-eintrag.txt")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const auto listing = FTPClient::listingParsen(fixture.readAll());
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->keys(), (QStringList{QStringLiteral("a.xml"), QStringLiteral("b.xml")}));
    EXPECT_EQ(listing->value(QStringLiteral("b.xml")), qMakePair(qint64(20), 8));

    const auto leer = FTPClient::listingParsen(QByteArray(16 << 20, '\n'));
    ASSERT_TRUE(leer);
    EXPECT_TRUE(leer->isEmpty());
    // A name continued on the next line is still left out alone, also before blank lines.
    const auto umbruch = FTPClient::listingParsen(
        "-rw-r--r-- 1 o g 1 Dec 14 13:00 a\nb\n\n\n-rw-r--r-- 1 o g 2 Dec 14 13:00 c\n\n");
    ASSERT_TRUE(umbruch);
    EXPECT_EQ(umbruch->keys(), QStringList{QStringLiteral("c")});
}

// Whatever follows "total " (blocks, or a size as ls -lh gives it), the line after an entry
// is the folder's total, in a listing with its CRs and in one of bare line feeds alike.
TEST(FTPClientTest, ListingParserSummenzeileGleichMitUndOhneCR) {
    QFile fixture(testdaten(QStringLiteral("/transfer/listing-summe-nach-eintrag.txt")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray vorlage = fixture.readAll();
    ASSERT_TRUE(vorlage.contains("total 8\n"));
    for (const char* summe : {"total 8", "total 12K", "total 1,5M", "total 0.9G", "total  ",
                              "total 4 Blocks", "total -"}) {
        QByteArray lf = vorlage;
        lf.replace("total 8", summe);
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        for (const QByteArray& text : {lf, crlf}) {
            const auto listing = FTPClient::listingParsen(text);
            ASSERT_TRUE(listing) << text.toStdString();
            EXPECT_EQ(listing->keys(),
                      (QStringList{QStringLiteral("a.xml"), QStringLiteral("b.xml")}))
                << text.toStdString();
            EXPECT_EQ(listing->value(QStringLiteral("a.xml")), qMakePair(qint64(10), 8));
        }
    }
}

// The DOS and Unix forms keep their edge cases: AM/PM with or without a blank, a size glued
// to text, a time without the blank before the name.
TEST(FTPClientTest, ListingParserGrenzfaelle) {
    const struct {
        const char* zeile;
        const char* name;  // nullptr: the listing fails
    } faelle[] = {
        {"12-14-2026 1:00pm <DIR> a b", "a b"},
        {"12-14-26  01:00  123 x", "x"},
        {"12-14-26 01:00PM123 x", nullptr},
        {"12-14-26  01:00 PMx 1 x", nullptr},
        {"12-14-26  01:00  12a x", nullptr},
        {"12-14-26123 01:00 1 x", nullptr},
        {"-rw-r--r-- 1 5 Dec 14 2024 n", "n"},
        {"-rw-r--r-- 1 a b c 5 Dec 14 13:00 n", nullptr},
        {"-rw-r--r-- 1 a b 5 Dec 14. 13:00  zwei", " zwei"},
        {"-rw-r--r-- 1 a b 5 Dezember 14 13:00 n", nullptr},
        {"-rw-r--r-- 1 a b 5 Dec 14 13:00\tn", nullptr},
        {"-rw-r--r-- 1 a b 5 Dec 14 13:000 n", nullptr},
        {"-rw-r--r 1 a b 5 Dec 14 13:00 n", nullptr},
    };
    for (const auto& fall : faelle) {
        const auto listing = FTPClient::listingParsen(QByteArray(fall.zeile) + "\r\n");
        if (!fall.name) {
            EXPECT_FALSE(listing) << fall.zeile;
            continue;
        }
        ASSERT_TRUE(listing) << fall.zeile;
        EXPECT_EQ(listing->keys(), QStringList{QString::fromUtf8(fall.name)}) << fall.zeile;
    }
}

// A file name holding a lone CR arrives split over two lines; it is left out and the rest of
// the folder is listed.
TEST(FTPClientTest, NameMitZeilenumbruchFehltNurSelbst) {
    FTPTestServer server;
    ASSERT_TRUE(server.laeuft());
    ASSERT_TRUE(server.schreiben(QStringLiteral("ordner/a\rb"), "x"));
    ASSERT_TRUE(server.schreiben(QStringLiteral("ordner/\rvorne"), "x"));
    ASSERT_TRUE(server.schreiben(QStringLiteral("ordner/normal"), "x"));
    ASSERT_TRUE(server.schreiben(QStringLiteral("ordner/zwei\r\rumbrueche"), "x"));
    auto c = client();
    const auto namen =
        c->ls(FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("ordner")));
    ASSERT_TRUE(namen);
    EXPECT_EQ(*namen, QStringList{QStringLiteral("normal")});
}

TEST(FTPClientTest, HochladenUndHerunterladenLeereDateiIstKeinFehlen) {
    FTPTestServer server;
    ASSERT_TRUE(server.laeuft());
    auto c = client();
    QByteArray binaer;
    for (int i = 0; i < 70000; ++i) binaer += char(i * 7);
    ASSERT_TRUE(c->put(datei(server, QStringLiteral("daten bin")), binaer));
    EXPECT_EQ(server.lesen(QStringLiteral("daten bin")), binaer);
    EXPECT_EQ(c->get(datei(server, QStringLiteral("daten bin"))), binaer);

    ASSERT_TRUE(c->put(datei(server, QStringLiteral("leer")), QByteArray()));
    EXPECT_TRUE(server.existiert(QStringLiteral("leer")));
    const auto leer = c->get(datei(server, QStringLiteral("leer")));
    ASSERT_TRUE(leer);
    EXPECT_TRUE(leer->isEmpty());

    EXPECT_FALSE(c->get(datei(server, QStringLiteral("fehlt"))));
    EXPECT_FALSE(c->put(std::nullopt, binaer));
    EXPECT_FALSE(c->get(std::nullopt));
    EXPECT_FALSE(c->ls(std::nullopt));
    EXPECT_FALSE(c->rm(std::nullopt));
    EXPECT_FALSE(c->mkdir(std::nullopt));
}

TEST(FTPClientTest, ListingOrdnerAnlegenUndLoeschen) {
    FTPTestServer server;
    auto c = client();
    const auto leer = c->ls(server.url());
    ASSERT_TRUE(leer);
    EXPECT_TRUE(leer->isEmpty());

    const QUrl ordner = *FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("Süd AG"));
    ASSERT_TRUE(c->mkdir(ordner));
    EXPECT_TRUE(c->mkdir(ordner));  // exists already
    ASSERT_TRUE(c->put(*FTPClient::dateiURL(ordner, QStringLiteral("_name_")), "Süd AG"));
    ASSERT_TRUE(c->put(*FTPClient::dateiURL(ordner, QStringLiteral("a b.pdf")), "12345"));

    const auto wurzel = c->lsLong(server.url());
    ASSERT_TRUE(wurzel);
    EXPECT_EQ(wurzel->keys(), QStringList{QStringLiteral("Süd AG")});
    EXPECT_EQ(wurzel->value(QStringLiteral("Süd AG")).second, 4);
    const auto inhalt = c->lsLong(ordner);
    ASSERT_TRUE(inhalt);
    EXPECT_EQ(inhalt->value(QStringLiteral("a b.pdf")), qMakePair(qint64(5), 8));
    EXPECT_EQ(inhalt->size(), 2);

    EXPECT_TRUE(c->rm(*FTPClient::dateiURL(ordner, QStringLiteral("a b.pdf"))));
    EXPECT_FALSE(server.existiert(QStringLiteral("Süd AG/a b.pdf")));
    EXPECT_FALSE(c->rm(*FTPClient::dateiURL(ordner, QStringLiteral("a b.pdf"))));
    EXPECT_FALSE(c->ls(*FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("fehlt"))));
}

TEST(FTPClientTest, FalschesKennwortScheitertOhneKennungImLog) {
    FTPTestServer server;
    ASSERT_TRUE(server.schreiben(QStringLiteral("da"), "x"));
    Logmitschnitt log;
    auto c = client();
    c->setPasswd(QStringLiteral("falsch-Kennwort"));
    // (The server delays every refused login by seconds: two tries are enough.)
    EXPECT_FALSE(c->get(datei(server, QStringLiteral("da"))));
    EXPECT_FALSE(c->rm(datei(server, QStringLiteral("da"))));
    EXPECT_TRUE(server.existiert(QStringLiteral("da")));
    EXPECT_FALSE(log.zeilen().isEmpty());
    for (const QString& zeile : log.zeilen()) {
        EXPECT_FALSE(zeile.contains(QStringLiteral("falsch-Kennwort"))) << zeile.toStdString();
        EXPECT_FALSE(zeile.contains(FTPTestServer::kUser)) << zeile.toStdString();
    }
    // Credentials typed into the address are used, yet never logged.
    auto ohne = FTPClient::init();
    QUrl mitKennung = datei(server, QStringLiteral("da"));
    mitKennung.setUserName(FTPTestServer::kUser);
    mitKennung.setPassword(FTPTestServer::kPasswd);
    EXPECT_EQ(ohne->get(mitKennung), QByteArray("x"));
}

TEST(FTPClientTest, WiederholungenMitPausenUndSpaeterErfolg) {
    FTPTestServer server;
    auto c = client();
    c->setPausenEinheit(40ms);
    c->setNWiederholungenGet(2);
    Logmitschnitt log;
    EXPECT_FALSE(c->get(datei(server, QStringLiteral("fehlt"))));
    // Three attempts, the retries after pauses of 3 and 4 units.
    EXPECT_EQ(wartezeilen(log.zeilen()),
              (QStringList{QStringLiteral("FTPClient:get(/fehlt) - Pause 120 ms"),
                           QStringLiteral("FTPClient:get(/fehlt) - 0"),
                           QStringLiteral("FTPClient:get(/fehlt) - Pause 160 ms"),
                           QStringLiteral("FTPClient:get(/fehlt) - 1")}));

    std::thread schreiber([&] {
        std::this_thread::sleep_for(60ms);
        server.schreiben(QStringLiteral("spaet"), "endlich");
    });
    EXPECT_EQ(c->get(datei(server, QStringLiteral("spaet"))), QByteArray("endlich"));
    schreiber.join();
}

// A read without retries returns at once when it fails: no pause, no retry line.
TEST(FTPClientTest, OhneWiederholungKeinePause) {
    FTPTestServer server;
    auto c = client();
    Logmitschnitt log;
    EXPECT_FALSE(c->get(datei(server, QStringLiteral("fehlt"))));
    EXPECT_EQ(wartezeilen(log.zeilen()), QStringList());
    for (const QString& zeile : log.zeilen())
        EXPECT_FALSE(zeile.startsWith(QStringLiteral("FTPClient:get("))) << zeile.toStdString();
}

// A server that keeps sending ends at the read's limit; the attempt is not repeated.
TEST(FTPClientTest, DownloadEndetAnSeinerGrenze) {
    FTPTestServer server;
    QFile gross(server.wurzel() + QStringLiteral("/gross"));
    ASSERT_TRUE(gross.open(QIODevice::WriteOnly));
    ASSERT_TRUE(gross.resize(qint64(8) << 30));  // sparse: costs no disk
    gross.close();
    ASSERT_TRUE(server.schreiben(QStringLiteral("klein"), QByteArray(1000, 'k')));
    auto c = client();
    c->setNWiederholungenGet(3);
    Logmitschnitt log;
    EXPECT_FALSE(c->get(datei(server, QStringLiteral("gross")), FTPClient::kGrenzeDokument));
    EXPECT_EQ(c->zuGross(), FTPClient::kGrenzeDokument);
    EXPECT_EQ(wartezeilen(log.zeilen()), QStringList());
    EXPECT_FALSE(c->get(datei(server, QStringLiteral("klein")), 999));
    EXPECT_EQ(c->zuGross(), 999);
    EXPECT_EQ(c->get(datei(server, QStringLiteral("klein")), 1000), QByteArray(1000, 'k'));
    EXPECT_FALSE(c->zuGross());
}

// An upload replaces a file only once all of it arrived: a reader sees the old or the new
// file, never part of one, and no temporary file stays behind.
TEST(FTPClientTest, HochladenErsetztDieDateiErstAmEnde) {
    FTPTestServer server;
    const QByteArray alt(1000, 'a');
    const QByteArray neu(48 << 20, 'n');
    ASSERT_TRUE(server.schreiben(QStringLiteral("tabelle"), alt));
    auto c = client();
    std::atomic<bool> fertig = false;
    bool ok = false;
    std::thread schreiber([&] {
        ok = c->put(datei(server, QStringLiteral("tabelle")), neu);
        fertig = true;
    });
    QSet<qint64> groessen;
    const QString pfad = server.wurzel() + QStringLiteral("/tabelle");
    while (!fertig) groessen.insert(QFileInfo(pfad).size());
    schreiber.join();
    EXPECT_TRUE(ok);
    groessen.remove(alt.size());
    groessen.remove(neu.size());
    EXPECT_TRUE(groessen.isEmpty()) << groessen.size() << " sizes in between";
    EXPECT_EQ(server.lesen(QStringLiteral("tabelle")), neu);
    EXPECT_EQ(QDir(server.wurzel()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("tabelle")});
    // The listing leaves upload remainders out unless asked for them.
    ASSERT_TRUE(server.schreiben(FTPClient::uploadPraefix + QStringLiteral("Ab12Cd34"), "rest"));
    EXPECT_EQ(*c->ls(server.url()), QStringList{QStringLiteral("tabelle")});
    EXPECT_EQ(c->ls(server.url(), true)->size(), 2);
}

// Where the rename is refused the upload fails without leaving its temporary file.
TEST(FTPClientTest, AbgelehntesUmbenennenHinterlaesstNichts) {
    FTPTestServer server;
    ASSERT_TRUE(server.schreiben(QStringLiteral("ordner/inhalt"), "x"));
    auto c = client();
    EXPECT_FALSE(c->put(datei(server, QStringLiteral("ordner")), "daten"));
    EXPECT_EQ(
        QDir(server.wurzel()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("ordner")});
    EXPECT_TRUE(c->put(datei(server, QStringLiteral("neu")), "daten"));
    EXPECT_EQ(server.lesen(QStringLiteral("neu")), QByteArray("daten"));
}

TEST(FTPClientTest, AbbruchInDerPauseGibtSofortNichts) {
    FTPTestServer server;
    auto c = client();
    // A pause the cancellation did not end would outlast the test's time.
    c->setPausenEinheit(kLangePause);
    c->setNWiederholungenGet(5);
    Logmitschnitt log;
    std::optional<QByteArray> ergebnis = QByteArray("unberuehrt");
    std::unique_ptr<QThread> thread(
        QThread::create([&] { ergebnis = c->get(datei(server, QStringLiteral("fehlt"))); }));
    thread->start();
    // Cancelled once the pause after the first attempt began.
    while (wartezeilen(log.zeilen()).isEmpty()) std::this_thread::sleep_for(5ms);
    thread->requestInterruption();
    ASSERT_TRUE(thread->wait());
    EXPECT_FALSE(ergebnis);
    // No attempt after the pause, and its line not written.
    EXPECT_EQ(wartezeilen(log.zeilen()),
              QStringList{QStringLiteral("FTPClient:get(/fehlt) - Pause 360000 ms")});
}

TEST(FTPClientTest, SperreMitZeitlimitNullScheitertSofort) {
    FTPTestServer server;
    ASSERT_TRUE(server.schreiben(QStringLiteral("da"), "x"));
    auto c = client();
    std::atomic<bool> gehalten = false;
    std::atomic<bool> freigeben = false;
    std::thread halter([&] {
        FTPClient anderer;
        anderer.setTimeout(5);
        if (!anderer.lockAnfordern()) return;
        gehalten = true;
        while (!freigeben) std::this_thread::sleep_for(5ms);
        anderer.lockFreigeben();
    });
    while (!gehalten) std::this_thread::sleep_for(5ms);

    {
        // A failed lock leads to no pause; without retries nothing is waited for after the
        // failed attempt.
        Logmitschnitt log;
        EXPECT_FALSE(c->put(datei(server, QStringLiteral("neu")), "x"));
        EXPECT_FALSE(c->rm(datei(server, QStringLiteral("da"))));
        EXPECT_FALSE(c->ls(server.url()));
        EXPECT_FALSE(c->mkdir(*FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("o"))));
        EXPECT_FALSE(c->get(datei(server, QStringLiteral("da"))));
        EXPECT_EQ(wartezeilen(log.zeilen()), QStringList());
    }
    EXPECT_FALSE(server.existiert(QStringLiteral("neu")));
    EXPECT_TRUE(server.existiert(QStringLiteral("da")));

    // With a time-out the operation waits for the lock and then runs.
    c->setTimeout(5);
    std::thread spaeter([&] {
        std::this_thread::sleep_for(100ms);
        freigeben = true;
    });
    EXPECT_TRUE(c->put(datei(server, QStringLiteral("neu")), "x"));
    spaeter.join();
    halter.join();
}

TEST(FTPClientTest, ServerNeustartZwischenOperationen) {
    FTPTestServer server;
    auto c = client();
    ASSERT_TRUE(c->put(datei(server, QStringLiteral("a")), "1"));
    server.stoppen();
    EXPECT_FALSE(c->put(datei(server, QStringLiteral("b")), "2"));
    EXPECT_FALSE(c->get(datei(server, QStringLiteral("a"))));
    ASSERT_TRUE(server.starten());
    EXPECT_EQ(c->get(datei(server, QStringLiteral("a"))), QByteArray("1"));
}

// The MLSD answer gives the regular files with size and time; folders are left out, and a
// link makes the answer useless (only the long listing says what it is).
TEST(FTPClientStaende, MLSDZeilen) {
    const auto staende = FTPClient::staendeParsen(
        "type=cdir;modify=20261214120000; .\r\n"
        "type=dir;modify=20261214120000; Ordner\r\n"
        "type=file;size=12;modify=20261214120001;perm=r; 14.12.26.pdf\r\n"
        "Type=File;Size=0;Modify=20261214120002.123; leer mit Blanks\r\n"
        "type=file;modify=20261214120003; ohne Groesse\r\n"
        "type=file;size=3; ohne Zeit\r\n");
    ASSERT_TRUE(staende);
    EXPECT_EQ(staende->keys(), (QStringList{"14.12.26.pdf", "leer mit Blanks"}));
    EXPECT_EQ(staende->value("14.12.26.pdf"),
              (FTPClient::Dateistand{12, QStringLiteral("20261214120001")}));
    EXPECT_EQ(staende->value("leer mit Blanks").zeit, QStringLiteral("20261214120002.123"));
    EXPECT_FALSE(FTPClient::staendeParsen("type=OS.unix=slink:/etc;modify=20261214120000; x\r\n"));
    EXPECT_FALSE(FTPClient::staendeParsen("ohneBlank\r\n"));
}

// Consecutive requests of one client keep their control connection (one login), and still
// read what changed on the server meanwhile, in any folder, after a failed request and after
// a cancelled one.
TEST(FTPClientTest, VerbindungBleibtUndLiestJedeAenderung) {
    FTPTestServer server;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(
            server.schreiben(QStringLiteral("a/b %1/datei").arg(i % 4), QByteArray::number(i)));
    auto c = client();
    const auto in = [&](int i) {
        return *FTPClient::dateiURL(
            *FTPClient::unterverzeichnisURL(
                *FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("a")),
                QStringLiteral("b %1").arg(i % 4)),
            QStringLiteral("datei"));
    };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c->get(in(i)), QByteArray::number(16 + i));
    EXPECT_EQ(server.anmeldungen(), 1);
    for (int runde = 0; runde < 3; ++runde) {
        for (int i = 0; i < 4; ++i) {
            const QByteArray neu = QByteArray::number(runde * 100 + i);
            ASSERT_TRUE(server.schreiben(QStringLiteral("a/b %1/datei").arg(i), neu));
            EXPECT_EQ(c->get(in(i)), neu);
            EXPECT_EQ(c->lsLong(server.url())->size(), 1);
        }
    }
    EXPECT_FALSE(c->get(datei(server, QStringLiteral("fehlt"))));
    EXPECT_EQ(c->get(in(1)), QByteArray::number(201));
    ASSERT_TRUE(c->put(datei(server, QStringLiteral("neu")), "hochgeladen"));
    EXPECT_EQ(c->get(datei(server, QStringLiteral("neu"))), QByteArray("hochgeladen"));
    EXPECT_EQ(server.anmeldungen(), 1);

    // A read cancelled in its middle gives nothing; the next one reads the whole file.
    const QByteArray gross(64 << 20, 'g');
    ASSERT_TRUE(server.schreiben(QStringLiteral("gross"), gross));
    std::optional<QByteArray> ergebnis = QByteArray("unberuehrt");
    std::unique_ptr<QThread> thread(
        QThread::create([&] { ergebnis = c->get(datei(server, QStringLiteral("gross"))); }));
    thread->start();
    thread->requestInterruption();
    ASSERT_TRUE(thread->wait(30000));
    EXPECT_FALSE(ergebnis);
    EXPECT_EQ(c->get(datei(server, QStringLiteral("gross"))), gross);
    EXPECT_EQ(c->get(in(3)), QByteArray::number(203));
}

// Several files read at once: each arrives whole (an empty one too, one beyond the limit is
// told apart), a missing one fails after get's retries while the others still arrive, and
// the connections are kept for later reads.
TEST(FTPClientTest, MehrereDateienAufEinmal) {
    FTPTestServer server;
    QList<std::optional<QUrl>> urls;
    QList<QByteArray> inhalte;
    for (int i = 0; i < 40; ++i) {
        const QByteArray inhalt = i == 7 ? QByteArray() : QByteArray(100 * i, char('a' + i % 26));
        ASSERT_TRUE(server.schreiben(QStringLiteral("o/d%1").arg(i), inhalt));
        urls.append(*FTPClient::dateiURL(*FTPClient::unterverzeichnisURL(server.url(), "o"),
                                         QStringLiteral("d%1").arg(i)));
        inhalte.append(inhalt);
    }
    urls.append(datei(server, QStringLiteral("fehlt")));
    urls.append(std::nullopt);
    ASSERT_TRUE(server.schreiben(QStringLiteral("o/gross"), QByteArray(5000, 'g')));
    urls.append(*FTPClient::dateiURL(*FTPClient::unterverzeichnisURL(server.url(), "o"),
                                     QStringLiteral("gross")));
    auto c = client();
    c->setNWiederholungenGet(1);
    QMap<qsizetype, std::optional<QByteArray>> ergebnisse;
    QMap<qsizetype, bool> zuGross;
    c->getMehrere(urls, 4000, [&](qsizetype i, std::optional<QByteArray> daten) {
        EXPECT_FALSE(ergebnisse.contains(i)) << i;
        ergebnisse.insert(i, std::move(daten));
        zuGross.insert(i, c->zuGross().has_value());
    });
    ASSERT_EQ(ergebnisse.size(), urls.size());
    for (qsizetype i = 0; i < inhalte.size(); ++i) {
        if (inhalte.at(i).size() > 4000) {
            EXPECT_FALSE(ergebnisse.value(i)) << i;
            EXPECT_TRUE(zuGross.value(i)) << i;
        } else {
            EXPECT_EQ(ergebnisse.value(i), inhalte.at(i)) << i;
        }
    }
    EXPECT_FALSE(ergebnisse.value(40));
    EXPECT_FALSE(zuGross.value(40));
    EXPECT_FALSE(ergebnisse.value(41));
    EXPECT_FALSE(ergebnisse.value(42));
    EXPECT_TRUE(zuGross.value(42));
    // A read stopped at the limit ends its connection; the others are kept.
    EXPECT_LE(server.anmeldungen(), 3);
    const auto nochmal = [&] {
        int n = 0;
        c->getMehrere(urls.mid(0, 6), 4000, [&](qsizetype i, std::optional<QByteArray> daten) {
            EXPECT_EQ(daten, inhalte.at(i));
            ++n;
        });
        EXPECT_EQ(n, 6);
    };
    nochmal();
    const int anmeldungen = server.anmeldungen();
    nochmal();
    EXPECT_EQ(c->get(urls.at(3)), inhalte.at(3));
    EXPECT_EQ(server.anmeldungen(), anmeldungen);
}

// A server that takes one connection per address: the files are all read over it, without
// the pauses of a retry, and a later read of several files does not ask for the second one.
// Either of the two connections may be the one refused; a further client, which asks for two
// again, has no retries: a refusal taken for a failed read would lose its files.
TEST(FTPClientTest, MehrereDateienUeberEineVerbindung) {
    FTPTestServer server(1);
    ASSERT_TRUE(server.laeuft());
    QList<std::optional<QUrl>> urls;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(server.schreiben(QStringLiteral("d%1").arg(i), QByteArray::number(i)));
        urls.append(datei(server, QStringLiteral("d%1").arg(i)));
    }
    auto c = client();
    c->setNWiederholungenGet(5);
    auto ohneWiederholung = client();
    const Logmitschnitt log;
    for (FTPClient* leser : {c.get(), c.get(), ohneWiederholung.get()}) {
        QMap<qsizetype, std::optional<QByteArray>> ergebnisse;
        leser->getMehrere(urls, 100, [&](qsizetype i, std::optional<QByteArray> daten) {
            ergebnisse.insert(i, std::move(daten));
        });
        ASSERT_EQ(ergebnisse.size(), urls.size());
        for (qsizetype i = 0; i < urls.size(); ++i)
            EXPECT_EQ(ergebnisse.value(i), QByteArray::number(i)) << i;
    }
    // A retry after its pause would be logged.
    for (const QString& zeile : log.zeilen())
        EXPECT_FALSE(zeile.startsWith(QStringLiteral("FTPClient:get("))) << zeile.toStdString();
    EXPECT_EQ(server.anmeldungen(), 1);
}

// A server that went away (every connection reset) is asked once: no retries, and a read of
// several files tries none after the first ones. The client says where it found it gone until
// a request reaches a server again.
TEST(FTPClientTest, VerschwundenerServerWirdNichtWiederholt) {
    Verbindungszaehler tot;
    ASSERT_TRUE(tot.laeuft());
    auto c = client();
    c->setNWiederholungenGet(5);
    const QUrl url = *FTPClient::dateiURL(tot.url(), QStringLiteral("datei"));
    EXPECT_FALSE(c->get(url));
    EXPECT_EQ(tot.verbindungen(), 1);
    EXPECT_EQ(c->verbindungVerloren(), url);

    QList<std::optional<QUrl>> urls;
    for (int i = 0; i < 10; ++i) urls.append(FTPClient::dateiURL(tot.url(), QString::number(i)));
    int gemeldet = 0;
    c->getMehrere(urls, FTPClient::kGrenzeDokument,
                  [&](qsizetype, std::optional<QByteArray> daten) {
                      EXPECT_FALSE(daten);
                      ++gemeldet;
                  });
    EXPECT_EQ(gemeldet, 10);
    EXPECT_LE(tot.verbindungen(), 1 + 2);  // the two connections of the reads at once

    FTPTestServer server;
    ASSERT_TRUE(server.schreiben(QStringLiteral("da"), "x"));
    EXPECT_EQ(c->get(datei(server, QStringLiteral("da"))), QByteArray("x"));
    EXPECT_FALSE(c->verbindungVerloren());
}

// What a put leaves is deleted by name, never found through a listing: a temporary file a put
// could not delete (a program killed during its upload left its intent in the record) goes at
// the next request to that server, in whatever folder; other hidden files stay, and nothing
// is listed for it.
TEST(FTPClientTest, TemporaereNamenWerdenNachDemVermerkGeloescht) {
    FTPTestServer server;
    QTemporaryDir daten;
    Uploadreste vermerk(daten.filePath(QStringLiteral("Uploadreste")));
    const QString rest = FTPClient::uploadPraefix + QStringLiteral("Ab12Cd34");
    const QUrl a = *FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("a"));
    ASSERT_TRUE(server.schreiben(QStringLiteral("a/") + rest, "halb"));
    ASSERT_TRUE(server.schreiben(QStringLiteral("a/.andere"), "x"));
    ASSERT_TRUE(server.schreiben(FTPClient::uploadPraefix + QStringLiteral("Fremd123"), "x"));
    {
        // A program killed during that upload: its intent is in the record.
        Uploadreste frueher(vermerk.datei());
        ASSERT_TRUE(frueher.vormerken(
            {FTPTestServer::kUser + QStringLiteral("@127.0.0.1:%1").arg(server.port()), a, rest}));
    }
    auto c = client();
    c->setUploadreste(&vermerk);
    EXPECT_EQ(c->get(datei(server, QStringLiteral("fehlt"))), std::nullopt);
    EXPECT_FALSE(server.existiert(QStringLiteral("a/") + rest));
    EXPECT_TRUE(server.existiert(QStringLiteral("a/.andere")));
    EXPECT_TRUE(server.existiert(FTPClient::uploadPraefix + QStringLiteral("Fremd123")));
    EXPECT_TRUE(
        vermerk.offene(FTPTestServer::kUser + QStringLiteral("@127.0.0.1:%1").arg(server.port()))
            .isEmpty());
    // Read again from the file: nothing waits any more.
    Uploadreste spaeter(vermerk.datei());
    EXPECT_TRUE(
        spaeter.offene(FTPTestServer::kUser + QStringLiteral("@127.0.0.1:%1").arg(server.port()))
            .isEmpty());

    // Puts leave nothing, and list nothing.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c->put(FTPClient::dateiURL(a, QStringLiteral("neu")), "daten"));
    EXPECT_EQ(server.lesen(QStringLiteral("a/neu")), QByteArray("daten"));
    EXPECT_EQ(QDir(server.wurzel() + QStringLiteral("/a")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".andere"), QStringLiteral("neu")}));
    EXPECT_EQ(server.befehle(QStringLiteral("LIST"), QStringLiteral("a")), 0);
}

// A record of leftovers holds whatever an editor or a damaged disk put there. Only a name of
// exactly the client's temporary form, in a folder on the very server the line is filed
// under, is deleted: no other name reaches a DELE (nor a second command through a line break),
// no other server sees a login, and the files stay on disk.
TEST(FTPClientTest, UploadresteLoeschenNurEigeneNamenAufDiesemServer) {
    FTPTestServer server;
    server.setBefehlsprotokoll(true);
    server.stoppen();
    ASSERT_TRUE(server.starten());
    FTPTestServer anderer;
    const QString kennung =
        FTPTestServer::kUser + QStringLiteral("@127.0.0.1:%1").arg(server.port());
    const QUrl berichte = *FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("Berichte"));
    const QUrl dort = *FTPClient::unterverzeichnisURL(anderer.url(), QStringLiteral("Berichte"));
    const QString eigener = FTPClient::uploadPraefix + QStringLiteral("AbCdEf12");
    const QStringList aufPlatte = {QStringLiteral("14.12.26.xml"),
                                   QStringLiteral("Berichte/14.12.26.xml"), QStringLiteral("x"),
                                   QStringLiteral("Berichte/") + eigener + QStringLiteral("x"),
                                   QStringLiteral("Berichte/a")};
    for (const QString& pfad : aufPlatte) ASSERT_TRUE(server.schreiben(pfad, "bleibt"));
    ASSERT_TRUE(anderer.schreiben(QStringLiteral("Berichte/") + eigener, "fremd"));
    const struct {
        QUrl ordner;
        QString name;
    } zeilen[] = {
        {berichte, QStringLiteral("14.12.26.xml")},
        {berichte, QStringLiteral("../x")},
        {berichte, QStringLiteral("/")},
        {server.url(), QStringLiteral("Berichte")},
        {berichte, QStringLiteral("*")},
        {berichte, QStringLiteral("a\r\nDELE 14.12.26.xml")},
        {berichte, eigener + QStringLiteral("/../14.12.26.xml")},
        {berichte, eigener + QStringLiteral("x")},
        {berichte, FTPClient::uploadPraefix + QStringLiteral("Ab/d.f12")},
        {QUrl(server.url().toString() + QStringLiteral("Berichte/../")), eigener},
        {QUrl(server.url().toString() + QStringLiteral("Berichte%2F..%2F/")), eigener},
        {dort, eigener},
        {QUrl(QStringLiteral("ftp://localhost:%1/Berichte/").arg(anderer.port())), eigener},
    };
    QTemporaryDir daten;
    const QString datei = daten.filePath(QStringLiteral("Uploadreste"));
    {
        // Written as the program writes its lines, whatever they hold.
        Uploadreste schreiber(datei);
        for (const auto& z : zeilen)
            ASSERT_TRUE(schreiber.vormerken({kennung, z.ordner, z.name})) << z.name.toStdString();
    }
    Uploadreste vermerk(datei);
    auto c = client();
    c->setUploadreste(&vermerk);
    EXPECT_TRUE(c->ls(server.url()));
    EXPECT_TRUE(c->put(FTPClient::dateiURL(berichte, QStringLiteral("neu.xml")), "neu"));
    for (const QString& zeile : server.befehlszeilen())
        EXPECT_FALSE(zeile.startsWith(QLatin1String("DELE"), Qt::CaseInsensitive))
            << zeile.toStdString();
    for (const QString& pfad : aufPlatte)
        EXPECT_EQ(server.lesen(pfad), QByteArray("bleibt")) << pfad.toStdString();
    EXPECT_EQ(anderer.anmeldungen(), 0);
    EXPECT_EQ(anderer.lesen(QStringLiteral("Berichte/") + eigener), QByteArray("fremd"));

    // The client's own name in a folder of this server is deleted, once.
    {
        Uploadreste schreiber(datei);
        ASSERT_TRUE(schreiber.vormerken({kennung, berichte, eigener}));
    }
    ASSERT_TRUE(server.schreiben(QStringLiteral("Berichte/") + eigener, "rest"));
    Uploadreste neu(datei);
    auto d = client();
    d->setUploadreste(&neu);
    EXPECT_TRUE(d->ls(server.url()));
    EXPECT_FALSE(server.existiert(QStringLiteral("Berichte/") + eigener));
    EXPECT_EQ(server.befehlszeilen().filter(QStringLiteral("DELE")),
              QStringList{QStringLiteral("DELE ") + eigener});
}

// A record whose last line lost its line end (the disk filled during the write) has that line
// cut short: it names nothing to delete.
TEST(FTPClientTest, UploadresteOhneZeilenendeSindKeinEintrag) {
    FTPTestServer server;
    const QString kennung =
        FTPTestServer::kUser + QStringLiteral("@127.0.0.1:%1").arg(server.port());
    const QString eigener = FTPClient::uploadPraefix + QStringLiteral("AbCdEf12");
    ASSERT_TRUE(server.schreiben(eigener, "rest"));
    QTemporaryDir daten;
    const QString datei = daten.filePath(QStringLiteral("Uploadreste"));
    {
        Uploadreste schreiber(datei);
        ASSERT_TRUE(schreiber.vormerken({kennung, server.url(), eigener}));
    }
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.readAll().endsWith('\n'));
    ASSERT_TRUE(f.resize(f.size() - 1));
    f.close();
    Uploadreste vermerk(datei);
    EXPECT_TRUE(vermerk.offene(kennung).isEmpty());
    auto c = client();
    c->setUploadreste(&vermerk);
    EXPECT_TRUE(c->ls(server.url()));
    EXPECT_TRUE(server.existiert(eigener));
}

// One rule for the folders the client puts into and deletes its leftovers in: a folder path
// whose segments the client could have made, with no control character libcurl refuses in a
// path (below U+0020). DEL and the controls beyond ASCII it carries, and so do both sides.
TEST(FTPClientTest, OrdnerpfadeFuerAblageUndRestentfernung) {
    const struct {
        const char* pfad;  // as a URL path, percent-encoded
        bool ordner;
    } faelle[] = {
        {"/", true},
        {"/Archiv/Kunde/", true},
        {"//home/velmora/", true},
        {"/S%C3%BCd%20AG/", true},
        {"/Ar%7Fchiv/", true},     // DEL
        {"/Ar%C2%85chiv/", true},  // NEL, a control beyond ASCII
        {"/Ar%09chiv/", false},    // a tab
        {"/Ar%01chiv/", false},
        {"/Ar%0D%0Achiv/", false},
        {"/Ar%00chiv/", false},
        {"/Ar%5Cchiv/", false},  // "\"
        {"/a/../", false},
        {"/a/./", false},
        {"/a%2Fb/", false},
        {"/Archiv", false},
        {"", false},
    };
    for (const auto& f : faelle) {
        QUrl url(QStringLiteral("ftp://host"));
        url.setPath(QLatin1String(f.pfad), QUrl::StrictMode);
        EXPECT_EQ(Restentfernung::ordnerpfad(url), f.ordner) << f.pfad;
        // A folder the client makes from a name holding the same character.
        const QString name = url.path(QUrl::FullyDecoded).section(QLatin1Char('/'), 1, 1);
        if (f.ordner && !name.isEmpty()) {
            const auto ordner =
                FTPClient::unterverzeichnisURL(QUrl(QStringLiteral("ftp://h/")), name);
            ASSERT_TRUE(ordner) << f.pfad;
            EXPECT_TRUE(Restentfernung::ordnerpfad(*ordner)) << f.pfad;
        }
    }
}

// A leftover of the client's own in a folder whose name holds a control character it can reach
// is deleted at the next request; into a folder it cannot reach it puts nothing, and records no
// temporary name that no run could delete.
TEST(FTPClientTest, UploadresteInOrdnernMitSteuerzeichen) {
    FTPTestServer server;
    const QString kennung =
        FTPTestServer::kUser + QStringLiteral("@127.0.0.1:%1").arg(server.port());
    const QString ordnername = QStringLiteral("Ar") + QChar(0x7F) + QStringLiteral("chiv");
    const QUrl ordner = *FTPClient::unterverzeichnisURL(server.url(), ordnername);
    const QString eigener = FTPClient::uploadPraefix + QStringLiteral("AbCdEf12");
    ASSERT_TRUE(server.schreiben(ordnername + QLatin1Char('/') + eigener, "rest"));
    QTemporaryDir daten;
    const QString datei = daten.filePath(QStringLiteral("Uploadreste"));
    {
        Uploadreste schreiber(datei);
        ASSERT_TRUE(schreiber.vormerken({kennung, ordner, eigener}));
    }
    Uploadreste vermerk(datei);
    auto c = client();
    c->setUploadreste(&vermerk);
    EXPECT_TRUE(c->ls(server.url()));
    EXPECT_FALSE(server.existiert(ordnername + QLatin1Char('/') + eigener));
    EXPECT_TRUE(vermerk.offene(kennung).isEmpty());
    EXPECT_TRUE(c->put(FTPClient::dateiURL(ordner, QStringLiteral("a.xml")), "neu"));
    EXPECT_EQ(server.lesen(ordnername + QStringLiteral("/a.xml")), QByteArray("neu"));

    const auto tab = FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("Ar\tchiv"));
    ASSERT_TRUE(tab);
    const int vorher = server.anmeldungen();
    EXPECT_FALSE(c->put(FTPClient::dateiURL(*tab, QStringLiteral("a.xml")), "neu"));
    EXPECT_TRUE(vermerk.offene(kennung).isEmpty());
    EXPECT_EQ(server.anmeldungen(), vorher);
}

// A server that sends one answer line too many (the answer to SIZE or DELE twice, as a server
// in error or a man in the middle on plain FTP does): the line that belongs to no command ends
// its connection, and the next command goes over a new one. libcurl would read it at that
// connection's next use from a buffer it freed (AddressSanitizer: heap-use-after-free).
TEST(FTPClientTest, EineAntwortZuVielBeendetIhreVerbindung) {
    for (const QString& befehl : {QStringLiteral("SIZE"), QStringLiteral("DELE")}) {
        FTPTestServer server;
        server.setDoppelteAntwort(befehl);
        server.stoppen();
        ASSERT_TRUE(server.starten());
        ASSERT_TRUE(server.schreiben(QStringLiteral("alt.xml"), "alt"));
        auto c = client();
        Logmitschnitt log;
        EXPECT_TRUE(c->rm(datei(server, QStringLiteral("alt.xml")))) << befehl.toStdString();
        EXPECT_TRUE(c->put(datei(server, QStringLiteral("a.xml")), "eins"));
        EXPECT_TRUE(c->put(datei(server, QStringLiteral("b.xml")), "zwei"));
        EXPECT_TRUE(c->rm(datei(server, QStringLiteral("a.xml"))));
        EXPECT_EQ(c->get(datei(server, QStringLiteral("b.xml"))), QByteArray("zwei"));
        EXPECT_TRUE(c->mkdir(*FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("o"))));
        EXPECT_FALSE(server.existiert(QStringLiteral("alt.xml")));
        EXPECT_FALSE(server.existiert(QStringLiteral("a.xml")));
        EXPECT_EQ(server.lesen(QStringLiteral("b.xml")), QByteArray("zwei"));
        EXPECT_EQ(QDir(server.wurzel()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("b.xml")});
        // Each answer too many ended its connection.
        const qsizetype beendet =
            log.zeilen().filter(QStringLiteral("Antwortleser:verbindung")).size();
        EXPECT_EQ(beendet, 2) << befehl.toStdString();
        EXPECT_EQ(server.anmeldungen(), 1 + beendet) << befehl.toStdString();
    }
}

// A late answer line after a DELE meets the next read of several files at once: the read whose
// PASV took it is made again on another connection, without a retry or a pause, and every file
// comes whole.
TEST(FTPClientTest, SpaeteAntwortzeileVorDemLesenMehrererDateien) {
    FTPTestServer server;
    server.setNachschub(QStringLiteral("DELE"), FTPTestServer::Nachschub::VorNaechsterAntwort);
    server.stoppen();
    ASSERT_TRUE(server.starten());
    QList<std::optional<QUrl>> urls;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("d%1.csv").arg(i);
        ASSERT_TRUE(server.schreiben(name, "Datei " + QByteArray::number(i)));
        urls.append(datei(server, name));
    }
    auto c = client();
    Logmitschnitt log;
    for (int runde = 0; runde < 3; ++runde) {
        ASSERT_TRUE(server.schreiben(QStringLiteral("alt.xml"), "alt"));
        ASSERT_TRUE(c->rm(datei(server, QStringLiteral("alt.xml"))));
        QMap<qsizetype, QByteArray> gelesen;
        c->getMehrere(urls, 1000, [&](qsizetype i, std::optional<QByteArray> daten) {
            EXPECT_TRUE(daten) << i;
            if (daten) gelesen.insert(i, *daten);
        });
        ASSERT_EQ(gelesen.size(), 4) << runde;
        for (qsizetype i = 0; i < 4; ++i)
            EXPECT_EQ(gelesen.value(i), "Datei " + QByteArray::number(i));
    }
    EXPECT_FALSE(server.existiert(QStringLiteral("alt.xml")));
    EXPECT_TRUE(wartezeilen(log.zeilen()).isEmpty()) << log.zeilen().join('\n').toStdString();
    // The line too many ended a connection (read along with the answer to PASV, or found after
    // it).
    EXPECT_FALSE(log.zeilen()
                     .filter(QRegularExpression(QStringLiteral("verbindung - .*beendet")))
                     .isEmpty());
}

// The features are FEAT's answer alone: a greeting that lists MLSD in a "211-" block of its
// own is no feature, and a server whose FEAT does not name it is never sent MLSD.
TEST(FTPClientTest, MerkmaleNurAusDerAntwortAufFEAT) {
    FTPTestServer server;
    server.setBegruessung(
        QStringLiteral("Willkommen\r\n211-Erweiterungen:\r\n MLSD\r\n"
                       " MLST type*;size*;modify*;\r\n211-Ende"));
    server.setUnbekannt({QStringLiteral("MLSD"), QStringLiteral("MLST")});
    server.setBefehlsprotokoll(true);
    server.stoppen();
    ASSERT_TRUE(server.starten());
    ASSERT_TRUE(server.schreiben(QStringLiteral("a/1.xml"), "x"));
    const QUrl a = *FTPClient::unterverzeichnisURL(server.url(), QStringLiteral("a"));
    auto c = client();
    // Without MLSD the sizes come from the listing and the times from MDTM.
    for (int i = 0; i < 2; ++i) {
        const auto staende = c->lsStaende(a);
        ASSERT_TRUE(staende);
        EXPECT_EQ(staende->keys(), QStringList{QStringLiteral("1.xml")});
    }
    EXPECT_EQ(c->ls(a), QStringList{QStringLiteral("1.xml")});
    const QStringList befehle = server.befehlszeilen();
    EXPECT_EQ(befehle.filter(QRegularExpression(QStringLiteral("^FEAT"))).size(), 1);
    EXPECT_TRUE(befehle.filter(QRegularExpression(QStringLiteral("^ML"))).isEmpty())
        << befehle.join(QLatin1Char('|')).toStdString();
}

// The answer to SIZE is read as RFC 3659 writes it, "213" and the digits, nothing else: an
// answer in another form asks the folder's listing, which a put of the whole file passes and a
// put the server cut fails (the file then stays out of place).
TEST(FTPClientTest, DieGroessenantwortZaehltNurAlsZiffern) {
    const struct {
        QString antwort;
        bool gekuerzt;
    } faelle[] = {
        {QStringLiteral("213 {n} bytes"), false}, {QStringLiteral("213 {n}.0"), false},
        {QStringLiteral("213 "), false},          {QStringLiteral("213 {n}"), false},
        {QStringLiteral("213 {n} {v}"), true},    {QStringLiteral("213 {v} {v}"), true},
    };
    QByteArray daten;
    for (int i = 0; daten.size() < 457; ++i) daten += QByteArray::number(i) + ',';
    daten.truncate(457);
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.antwort.toStdString());
        FTPTestServer server(0, false,
                             fall.gekuerzt ? FTPTestServer::Verhalten::KurzeAblage
                                           : FTPTestServer::Verhalten::Richtig);
        server.stoppen();
        server.setGroessenantwort(fall.antwort);
        ASSERT_TRUE(server.starten());
        auto c = client();
        EXPECT_EQ(c->put(datei(server, QStringLiteral("a.xml")), daten), !fall.gekuerzt);
        if (fall.gekuerzt)
            EXPECT_FALSE(server.existiert(QStringLiteral("a.xml")));
        else
            EXPECT_EQ(server.lesen(QStringLiteral("a.xml")), daten);
        EXPECT_EQ(QDir(server.wurzel()).entryList(QDir::Files | QDir::Hidden).size(),
                  fall.gekuerzt ? 0 : 1);
    }
    EXPECT_EQ(FTPClient::groesseAusAntwort("213 457"), 457);
    EXPECT_EQ(FTPClient::groesseAusAntwort("213 0"), 0);
    for (const QByteArray& zeile :
         {QByteArray("213 457 bytes"), QByteArray("213 457.0"), QByteArray("213 "),
          QByteArray("213 456 457"), QByteArray("213  457"), QByteArray("213 -1"),
          QByteArray("550 457"), QByteArray("213 99999999999999999999")})
        EXPECT_EQ(FTPClient::groesseAusAntwort(zeile), std::nullopt) << zeile.constData();
}

// A server that keeps only part of a file and still answers 226: the put fails, the old file
// stays in place, and the temporary file goes. Correct again, the same put succeeds.
TEST(FTPClientTest, PutZaehltNurMitDerGanzenDateiAufDemServer) {
    FTPTestServer server(0, false, FTPTestServer::Verhalten::KurzeAblage);
    ASSERT_TRUE(server.laeuft());
    ASSERT_TRUE(server.schreiben(QStringLiteral("a.pdf"), "alt"));
    QByteArray daten;
    for (int i = 0; daten.size() < 300000; ++i) daten += QByteArray::number(i) + ',';
    auto c = client();
    EXPECT_FALSE(c->put(datei(server, QStringLiteral("a.pdf")), daten));
    EXPECT_FALSE(c->put(datei(server, QStringLiteral("b.pdf")), daten));
    EXPECT_FALSE(c->verbindungVerloren());
    EXPECT_EQ(server.lesen(QStringLiteral("a.pdf")), QByteArray("alt"));
    EXPECT_FALSE(server.existiert(QStringLiteral("b.pdf")));
    EXPECT_EQ(QDir(server.wurzel()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("a.pdf")});
    EXPECT_EQ(server.befehle(QStringLiteral("RNTO"), QStringLiteral("a.pdf")), 0);

    server.stoppen();
    server.setVerhalten(FTPTestServer::Verhalten::Richtig);
    ASSERT_TRUE(server.starten());
    EXPECT_TRUE(c->put(datei(server, QStringLiteral("a.pdf")), daten));
    EXPECT_EQ(server.lesen(QStringLiteral("a.pdf")), daten);
}

// The size a listing states is only room taken ahead: a file that is larger or smaller than
// stated, or a stated size beyond the read's limit, still reads as the server sends it, and
// the limit holds.
TEST(FTPClientTest, DieGelisteteGroesseIstNurPlatz) {
    FTPTestServer server;
    ASSERT_TRUE(server.laeuft());
    QByteArray daten;
    for (int i = 0; daten.size() < 200000; ++i) daten += QByteArray::number(i) + ';';
    ASSERT_TRUE(server.schreiben(QStringLiteral("t.csv"), daten));
    auto c = client();
    for (const std::optional<qint64> erwartet :
         {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(10),
          std::optional<qint64>(daten.size()), std::optional<qint64>(daten.size() * 3),
          std::optional<qint64>(qint64(1) << 40)}) {
        SCOPED_TRACE(erwartet.value_or(-1));
        EXPECT_EQ(
            c->get(datei(server, QStringLiteral("t.csv")), FTPClient::kGrenzeTabelle, erwartet),
            daten);
        EXPECT_FALSE(c->get(datei(server, QStringLiteral("t.csv")), daten.size() - 1, erwartet));
        EXPECT_EQ(c->zuGross(), daten.size() - 1);
    }
}
