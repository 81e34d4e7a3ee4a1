// The user's guide (docs/Anleitung.md) and the manual page stay true: every command in the
// guide's code blocks is run here (the backup and its restore in a home folder of the test's
// own) or compared with what the program says or does, every sentence the guide quotes as the
// program's stands in the program's sources, the folder dialog does what the guide tells the
// user to do in it, and the manual page's files are where the program puts them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <optional>

#include "platform/Installationsprogramm.h"
#include "platform/Protokolldatei.h"
#include "platform/widgets/Alerts.h"
#include "store/DatumauswahlZeile.h"
#include "store/Navigationseintraege.h"
#include "support/Codebloecke.h"
#include "support/FTPTestServer.h"
#include "support/Tastatur.h"
#include "support/Testdaten.h"
#include "support/Testzertifikate.h"
#include "transfer/AppAktualisierung.h"

namespace {

QString quelle(const QString& relativ) { return testdaten(QStringLiteral("/../../") + relativ); }

QString lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Resolves the escapes of a C++ string literal's text.
QString entschluesseln(const QString& roh) {
    QString text;
    for (qsizetype i = 0; i < roh.size(); ++i) {
        if (roh[i] != u'\\' || i + 1 == roh.size()) {
            text += roh[i];
            continue;
        }
        const QChar c = roh[++i];
        text += c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
    }
    return text;
}

// Every string the program's sources hold: literals that follow each other with only blanks
// or comments between them are one string, as the compiler joins them.
QStringList programmtexte() {
    QStringList texte;
    QDirIterator dateien(quelle(QStringLiteral("src")), {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (dateien.hasNext()) {
        const QString code = lesen(dateien.next());
        QString aktuell;
        bool inText = false;  // a string continues until something else than blanks comes
        for (qsizetype i = 0; i < code.size(); ++i) {
            const QChar c = code[i];
            if (c == u'/' && i + 1 < code.size() && code[i + 1] == u'/') {
                i = code.indexOf(u'\n', i);
                if (i < 0) break;
                continue;
            }
            if (c == u'/' && i + 1 < code.size() && code[i + 1] == u'*') {
                i = code.indexOf(QLatin1String("*/"), i + 2);
                if (i < 0) break;
                ++i;
                continue;
            }
            if (c == u'\'') {  // a character literal
                i += code[i + 1] == u'\\' ? 3 : 2;
                continue;
            }
            if (c == u'"') {
                qsizetype ende = i + 1;
                while (ende < code.size() && code[ende] != u'"')
                    ende += code[ende] == u'\\' ? 2 : 1;
                aktuell += entschluesseln(code.mid(i + 1, ende - i - 1));
                inText = true;
                i = ende;
                continue;
            }
            if (c.isSpace()) continue;
            if (inText) texte.append(aktuell);
            aktuell.clear();
            inText = false;
        }
    }
    return texte;
}

// A program text as a pattern: its placeholders ("%1", "%@", "%d") stand for any text.
QRegularExpression muster(const QString& text) {
    QString ausdruck;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() &&
            (text[i + 1].isDigit() || text[i + 1] == u'@' || text[i + 1] == u'd')) {
            ausdruck += QStringLiteral(".*");
            ++i;
        } else if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'%') {
            ausdruck += u'%';
            ++i;
        } else {
            ausdruck += QRegularExpression::escape(QString(text[i]));
        }
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(ausdruck));
}

// Whether the program says this quote: each part between "…" stands in one of its texts, or
// the whole quote is one of its texts with its placeholders filled in.
bool imProgramm(const QString& zitat, const QStringList& texte) {
    bool alleTeile = true;
    for (QString teil : zitat.split(QStringLiteral("…"))) {
        teil = teil.trimmed();
        if (teil.isEmpty()) continue;
        const bool gefunden = std::any_of(texte.cbegin(), texte.cend(), [&](const QString& t) {
            return QString(t).replace(QStringLiteral("\n"), QStringLiteral(" ")).contains(teil);
        });
        alleTeile = alleTeile && gefunden;
    }
    if (alleTeile) return true;
    // Only texts with words of their own beside the placeholders ("%1" alone fits anything).
    static const QRegularExpression platzhalter(QStringLiteral("%[0-9@d]"));
    return std::any_of(texte.cbegin(), texte.cend(), [&](const QString& t) {
        return t.contains(platzhalter) && QString(t).remove(platzhalter).trimmed().size() >= 6 &&
               muster(t).match(zitat).hasMatch();
    });
}

// Runs a shell script (bash, stopping at the first failing command) with HOME set.
int ausfuehren(const QString& skript, const QString& heim, QString* ausgabe = nullptr) {
    QProcess p;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("HOME"), heim);
    p.setProcessEnvironment(umgebung);
    p.setWorkingDirectory(heim);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/bin/bash"), {QStringLiteral("-e"), QStringLiteral("-c"), skript});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (ausgabe) *ausgabe = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool schreiben(const QString& pfad, const QByteArray& inhalt) {
    QDir().mkpath(pfad.section(u'/', 0, -2));
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// The files below a folder with their contents.
QMap<QString, QByteArray> inhalt(const QString& ordner) {
    QMap<QString, QByteArray> dateien;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        QFile f(pfad);
        if (f.open(QIODevice::ReadOnly))
            dateien.insert(QDir(ordner).relativeFilePath(pfad), f.readAll());
    }
    return dateien;
}

// With the variable unset for as long as it lives.
class OhneVariable {
  public:
    explicit OhneVariable(const char* name) : name_(name), wert_(qgetenv(name)) {
        gesetzt_ = qEnvironmentVariableIsSet(name);
        qunsetenv(name);
    }
    ~OhneVariable() {
        if (gesetzt_) qputenv(name_, wert_);
    }

  private:
    const char* name_;
    QByteArray wert_;
    bool gesetzt_ = false;
};

// "~/..." for a path below the home folder.
QString mitTilde(const QString& pfad) {
    const QString heim = QDir::homePath();
    return pfad.startsWith(heim + u'/') ? QStringLiteral("~") + pfad.mid(heim.size()) : pfad;
}

class AnleitungTest : public ::testing::Test {
  protected:
    void SetUp() override {
        anleitung = lesen(quelle(QStringLiteral("docs/Anleitung.md")));
        ASSERT_FALSE(anleitung.isEmpty());
    }
    QString anleitung;
};

}  // namespace

// The commands of the guide's code blocks, each run or compared with the program; a command
// the test does not know fails, so a new one cannot slip in untried.
TEST_F(AnleitungTest, JederBefehlLaeuftOderStimmt) {
    const QString heim = QDir::homePath();
    // Commands for the office's FTP server, on another computer and as its administrator: not
    // run here.
    const QStringList serverbefehle = {
        "sudo apt-get install vsftpd", "sudo adduser --shell /usr/sbin/nologin tablets",
        "echo /usr/sbin/nologin | sudo tee -a /etc/shells", "sudo systemctl restart vsftpd",
        "sudo ufw allow 21/tcp", "sudo ufw allow 40000:40100/tcp",
        // The certificate and its fingerprint: run with the
        // guide's server by AnleitungVsftpdTest.
        "sudo openssl req -x509 -newkey rsa:3072 -nodes -days "
        "3650 -subj \"/CN=buero-server\" -keyout "
        "/etc/ssl/private/buero-server.key -out "
        "/etc/ssl/certs/buero-server.pem",
        "sudo chmod 600 /etc/ssl/private/buero-server.key",
        "openssl x509 -in /etc/ssl/certs/buero-server.pem -noout "
        "-pubkey | openssl pkey -pubin -outform der | openssl "
        "dgst -sha256 -c | cut -d' ' -f2 | tr a-f A-F"};
    QString sicherung, wiederherstellung, schluesselablage, anmeldung;
    int geprueft = 0;
    for (const Codeblock& block : codebloecke(anleitung)) {
        SCOPED_TRACE(block.zeilen.join(u'\n').toStdString());
        if (block.sprache != QLatin1String("sh")) {
            // The FTP server's settings, or the log's path.
            if (block.zeilen.value(0) == QLatin1String("listen=YES")) continue;
            ASSERT_EQ(block.zeilen.size(), 1);
            OhneVariable ohne("XDG_STATE_HOME");
            EXPECT_EQ(block.zeilen[0], mitTilde(Protokolldatei::standardpfad()));
            ++geprueft;
            continue;
        }
        for (const QString& befehl : block.zeilen) {
            if (serverbefehle.contains(befehl)) continue;
            ++geprueft;
            if (befehl.startsWith(QLatin1String("curl "))) {
                anmeldung = befehl;
            } else if (befehl.startsWith(QLatin1String("cp ~/Downloads/"))) {
                // The update's key file put where the backup takes it.
                schluesselablage = befehl;
            } else if (befehl.startsWith(QLatin1String("mkdir ")) ||
                       befehl.startsWith(QLatin1String("tar czf "))) {
                sicherung += befehl + u'\n';
            } else if (befehl.startsWith(QLatin1String("tar xzf "))) {
                wiederherstellung += befehl + u'\n';
            } else if (befehl.startsWith(QLatin1String("sudo apt-get install ./"))) {
                // The package as the package command names it.
                EXPECT_EQ(befehl, QStringLiteral("sudo apt-get install ./velmora_%1_amd64.deb")
                                      .arg(AppAktualisierung::laufendeVersion()));
            } else if (befehl.startsWith(QLatin1String("sudo apt-get install ~/"))) {
                // What the update says when no installer starts, for the Downloads folder.
                EXPECT_EQ(befehl,
                          Installationsprogramm::befehl(heim + QStringLiteral("/Downloads/") +
                                                        AppAktualisierung::installationsdatei));
            } else if (befehl == QLatin1String("sudo apt-get remove velmora")) {
                EXPECT_TRUE(lesen(quelle(QStringLiteral("packaging/control.in")))
                                .startsWith(QLatin1String("Package: velmora\n")));
            } else {
                ADD_FAILURE() << "Befehl ohne Prüfung: " << befehl.toStdString();
            }
        }
    }
    EXPECT_EQ(geprueft, 9);

    // The login check, on the server itself with "localhost" in place of the server's name, as
    // the guide says: curl asks for the password and lists the account's folder.
    ASSERT_EQ(anmeldung,
              QStringLiteral("curl --ssl-reqd --insecure --user tablets ftp://buero-server/"));
    {
        // A server with TLS and a certificate of its own, as the guide sets it up.
        QTemporaryDir zertifikate;
        const auto paar =
            Testzertifikate::selbstsigniert(zertifikate.path(), QStringLiteral("buero-server"));
        ASSERT_TRUE(paar);
        FTPTestServer server(FTPTestServer::TLS::TLS13, paar->zertifikat, paar->schluessel);
        ASSERT_TRUE(server.starten());
        ASSERT_TRUE(server.schreiben(QStringLiteral("OffeneBerichte/.leer"), QByteArray()));
        const quint16 port = server.port();
        const auto anmelden = [&](const QString& befehl, QString* ausgabe) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral("/bin/bash"),
                    {QStringLiteral("-e"), QStringLiteral("-c"), befehl});
            if (!p.waitForStarted(30000)) return -1;
            p.write(FTPTestServer::kPasswd.toUtf8() + "\n");
            p.closeWriteChannel();
            if (!p.waitForFinished(60000)) {
                p.kill();
                p.waitForFinished();
                return -1;
            }
            *ausgabe = QString::fromLocal8Bit(p.readAll());
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        // The test server's account stands for the guide's "tablets".
        const QString aufDemServer =
            QString(anmeldung)
                .replace(QStringLiteral("buero-server"), QStringLiteral("localhost:%1").arg(port))
                .replace(QStringLiteral("--user tablets"),
                         QStringLiteral("--user ") + FTPTestServer::kUser);
        QString ausgabe;
        int code = -1;
        // The server may take a moment to listen.
        for (int versuch = 0; versuch < 60 && code != 0; ++versuch) {
            code = anmelden(aufDemServer, &ausgabe);
            if (code != 0) QTest::qWait(500);
        }
        EXPECT_EQ(code, 0) << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.contains(QStringLiteral("OffeneBerichte"))) << ausgabe.toStdString();
        // As typed, on a computer not named so, the name does not resolve: the guide says so.
        code = anmelden(anmeldung, &ausgabe);
        EXPECT_NE(code, 0);
        if (code == 6) {
            EXPECT_TRUE(ausgabe.contains(QStringLiteral("Could not resolve host")));
            EXPECT_TRUE(anleitung.contains(QStringLiteral("`Could not resolve host`")));
        }
    }

    // The backup of a home folder as Velmora leaves it (no ~/.config/Velmora), and of one with
    // settings made by hand there; restored into an empty home folder, all is there again.
    ASSERT_FALSE(sicherung.isEmpty());
    ASSERT_FALSE(wiederherstellung.isEmpty());
    ASSERT_FALSE(schluesselablage.isEmpty());
    for (const bool mitEinstellungen : {false, true}) {
        SCOPED_TRACE(mitEinstellungen);
        QTemporaryDir alt, neu;
        ASSERT_TRUE(schreiben(alt.filePath("Dokumente/Velmora/einstellungen"), "<einstellungen/>"));
        ASSERT_TRUE(schreiben(alt.filePath("Dokumente/Velmora/Archiv/Bauherr GmbH/R-1.NV.pdf"),
                              "%PDF-1.4"));
        ASSERT_TRUE(schreiben(alt.filePath(".local/share/Velmora/datenmodell"), "daten"));
        ASSERT_TRUE(schreiben(
            alt.filePath(".local/share/Velmora/applikationen/Musterbetrieb/persistenzdaten"), "p"));
        if (mitEinstellungen) {
            ASSERT_TRUE(schreiben(alt.filePath(".config/Velmora/Velmora.conf"), "[Absicherung]\n"));
        }
        // The update's key file, downloaded and put where the guide says.
        ASSERT_TRUE(schreiben(alt.filePath("Downloads/hersteller.asc"),
                              "-----BEGIN PGP PUBLIC KEY BLOCK-----\n"));
        QString ausgabe;
        ASSERT_EQ(ausfuehren(schluesselablage, alt.path(), &ausgabe), 0) << ausgabe.toStdString();
        ASSERT_TRUE(QFile::exists(alt.filePath(".local/share/Velmora/hersteller.asc")));
        QMap<QString, QByteArray> vorher = inhalt(alt.path());
        // Downloads is no folder the guide backs up.
        vorher.remove(QStringLiteral("Downloads/hersteller.asc"));

        ASSERT_EQ(ausfuehren(sicherung, alt.path(), &ausgabe), 0) << ausgabe.toStdString();
        const QString datei = QStringLiteral("velmora-sicherung-%1.tar.gz")
                                  .arg(QDate::currentDate().toString(Qt::ISODate));
        ASSERT_TRUE(QFile::exists(alt.filePath(datei))) << ausgabe.toStdString();
        ASSERT_TRUE(QFile::copy(alt.filePath(datei), neu.filePath(datei)));
        ASSERT_EQ(ausfuehren(wiederherstellung, neu.path(), &ausgabe), 0) << ausgabe.toStdString();
        QMap<QString, QByteArray> zurueck = inhalt(neu.path());
        zurueck.remove(datei);
        EXPECT_EQ(zurueck, vorher);
    }
}

// The sentences the guide quotes as the program's are the program's.
TEST_F(AnleitungTest, ZitierteMeldungenSindDieDesProgramms) {
    // Quotes that are no sentence of the program: characters the guide names.
    const QStringList keineMeldung = {QStringLiteral("-"), QStringLiteral(".")};
    const QStringList texte = programmtexte();
    ASSERT_GT(texte.size(), 1000);
    const QRegularExpression anfuehrung(QStringLiteral("„([^“]*)“"));
    int zitate = 0;
    for (auto treffer = anfuehrung.globalMatch(anleitung); treffer.hasNext();) {
        const QString zitat =
            treffer.next().captured(1).replace(QRegularExpression(QStringLiteral("\\s+")), " ");
        if (keineMeldung.contains(zitat)) continue;
        ++zitate;
        EXPECT_TRUE(imProgramm(zitat, texte)) << zitat.toStdString();
    }
    EXPECT_GE(zitate, 15);
    // The matching itself: a sentence the program does not say is found out.
    EXPECT_FALSE(
        imProgramm(QStringLiteral("Der Zugriff wurde verweigert. Bitte Kennwort prüfen."), texte));
    EXPECT_TRUE(imProgramm(QStringLiteral("Musterbetrieb (sync 40%)"), texte));
}

// Every way through the navigation the guide names ("**Beschriftungen → Nachrichtentexte**")
// leads to a row there: a path whose first step is a row of a navigation list has its second
// step among the rows below that row. Paths through menus and other programs are not checked.
TEST_F(AnleitungTest, NavigationswegeGibtEs) {
    const auto texte = [](const QString& id) { return id; };
    const QList<QList<Navigationseintraege::Zeile>> listen = {
        Navigationseintraege::konfigurationsliste(QStringLiteral("Firma"), -1, true, texte),
        Navigationseintraege::administrationsliste()};
    const auto einzug = [](const QString& s) {
        int n = 0;
        while (n < s.size() && s.at(n) == QLatin1Char(' ')) ++n;
        return n;
    };
    // True when `a` is a row of a list; weg set when `b` is a row below it.
    const auto suchen = [&](const QString& a, const QString& b, bool& weg) {
        bool gefunden = false;
        for (const auto& liste : listen) {
            for (qsizetype i = 0; i < liste.size(); ++i) {
                if (liste.at(i).beschriftung.trimmed() != a) continue;
                gefunden = true;
                const int tiefe = einzug(liste.at(i).beschriftung);
                for (qsizetype j = i + 1;
                     j < liste.size() && einzug(liste.at(j).beschriftung) > tiefe; ++j)
                    if (liste.at(j).beschriftung.trimmed() == b) weg = true;
            }
        }
        return gefunden;
    };
    const QRegularExpression pfad(QStringLiteral("\\*\\*([^*→]+?) → ([^*→]+?)\\*\\*"));
    int wege = 0;
    for (auto treffer = pfad.globalMatch(anleitung); treffer.hasNext();) {
        const auto t = treffer.next();
        bool weg = false;
        if (!suchen(t.captured(1).trimmed(), t.captured(2).trimmed(), weg)) continue;
        ++wege;
        EXPECT_TRUE(weg) << t.captured(0).toStdString();
    }
    EXPECT_GE(wege, 3);
    // The check itself: a way the navigation does not have is found out.
    bool weg = false;
    EXPECT_TRUE(suchen(QStringLiteral("Layout"), QStringLiteral("Mitteilungen"), weg));
    EXPECT_FALSE(weg);
}

// The folder dialog of a new configuration, as the guide describes it: a name that does not
// exist yet is refused, "Neuen Ordner erstellen" makes one, and "Auswählen" takes an existing
// folder.
TEST_F(AnleitungTest, VerzeichnisauswahlWieBeschrieben) {
    EXPECT_TRUE(anleitung.contains(QStringLiteral("**Neuen Ordner erstellen**")));
    EXPECT_TRUE(anleitung.contains(QStringLiteral("**Auswählen**")));
    EXPECT_TRUE(anleitung.contains(QStringLiteral("**Verzeichnisauswahl**")));
    // Qt's dialog in German, as the program sets it up.
    QTranslator uebersetzung;
    ASSERT_TRUE(uebersetzung.load(QLocale(QLocale::German, QLocale::Germany),
                                  QStringLiteral("qtbase"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&uebersetzung);
    QTemporaryDir ordner;
    ASSERT_TRUE(QDir().mkpath(ordner.filePath(QStringLiteral("Dokumente"))));
    const QString neu = ordner.filePath(QStringLiteral("Dokumente/Velmora"));

    QStringList gesehen;
    bool abgewiesen = false;
    int schritt = 0;
    QTimer bedienung;
    bedienung.setInterval(50);
    QObject::connect(&bedienung, &QTimer::timeout, [&] {
        QWidget* oben = QApplication::activeModalWidget();
        if (auto* hinweis = qobject_cast<QMessageBox*>(oben)) {
            // The refusal of a name that does not exist.
            abgewiesen = true;
            hinweis->accept();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(oben);
        if (!dialog) return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* knoepfe = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QToolButton* neuerOrdner = nullptr;
        for (QToolButton* knopf : dialog->findChildren<QToolButton*>())
            if (knopf->toolTip() == QLatin1String("Neuen Ordner erstellen")) neuerOrdner = knopf;
        if (!name || !knoepfe) return;
        if (schritt == 0) {
            gesehen << dialog->windowTitle();
            for (const QToolButton* knopf : dialog->findChildren<QToolButton*>())
                gesehen << knopf->toolTip();
            // In "Dokumente", the name of a folder that does not exist yet typed.
            dialog->setDirectory(ordner.filePath(QStringLiteral("Dokumente")));
            name->setFocus();
            Tastatur::tippen(name, QStringLiteral("Velmora"));
            // Return opens the refusal, which runs its own loop: pressed outside this tick.
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
            schritt = 1;
        } else if (schritt == 1 && abgewiesen && neuerOrdner) {
            // "Neuen Ordner erstellen": the new folder's name is edited in the list.
            QTest::mouseClick(neuerOrdner, Qt::LeftButton);
            schritt = 2;
        } else if (schritt == 2) {
            // The editor of the new folder's name in the list.
            QLineEdit* feld = nullptr;
            for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
                if (e != name && e->isVisible()) feld = e;
            if (!feld) return;
            feld->selectAll();
            Tastatur::tippen(feld, QStringLiteral("Velmora"));
            QTest::keyClick(feld, Qt::Key_Return);
            schritt = 3;
        } else if (schritt == 3 && QFileInfo(neu).isDir()) {
            // The new folder chosen with "Auswählen".
            gesehen << knoepfe->button(QDialogButtonBox::Open)->text();
            QTest::mouseClick(knoepfe->button(QDialogButtonBox::Open), Qt::LeftButton);
            schritt = 4;
        }
    });
    bedienung.start();
    // Whatever happens, the dialog ends within the cap.
    QTimer::singleShot(60000, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    const auto gewaehlt = Alerts::verzeichnisWaehlen(
        nullptr, QStringLiteral("Verzeichnisauswahl iPad-Applikationskonfiguration"),
        QStringLiteral("Auswahl des Verzeichnisses."));
    bedienung.stop();
    QCoreApplication::removeTranslator(&uebersetzung);
    EXPECT_TRUE(abgewiesen);
    EXPECT_EQ(gewaehlt, std::optional<QString>(neu));
    const QString alles = gesehen.join(u'|').remove(u'&');
    EXPECT_TRUE(alles.contains(QStringLiteral("Verzeichnisauswahl"))) << alles.toStdString();
    EXPECT_TRUE(alles.contains(QStringLiteral("Neuen Ordner erstellen"))) << alles.toStdString();
    EXPECT_TRUE(alles.contains(QStringLiteral("Auswählen"))) << alles.toStdString();
}

// The manual page names the files where the program keeps them.
TEST_F(AnleitungTest, DateienDerHandbuchseite) {
    const QString seite = lesen(quelle(QStringLiteral("packaging/velmora.1")));
    const qsizetype anfang = seite.indexOf(QLatin1String(".SH DATEIEN"));
    const qsizetype ende = seite.indexOf(QLatin1String(".SH "), anfang + 1);
    ASSERT_GE(anfang, 0);
    QStringList genannt;
    for (const QString& zeile : seite.mid(anfang, ende - anfang).split(u'\n'))
        if (zeile.startsWith(QLatin1String(".TP")))
            genannt.append(QString());
        else if (!genannt.isEmpty() && genannt.last().isEmpty() &&
                 zeile.startsWith(QLatin1String(".I ")))
            genannt.last() = zeile.mid(3).trimmed();

    QString daten, protokoll;
    {
        OhneVariable ohneDaten("XDG_DATA_HOME");
        OhneVariable ohneZustand("XDG_STATE_HOME");
        daten = mitTilde(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        protokoll = mitTilde(Protokolldatei::standardpfad());
    }
    const QString konfiguration = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(konfiguration.isEmpty());
    const QString einstellungen =
        QSettings(QStringLiteral("Velmora"), QStringLiteral("Velmora")).fileName();
    EXPECT_EQ(einstellungen, konfiguration + QStringLiteral("/Velmora/Velmora.conf"));
    const QStringList erwartet = {
        daten + u'/',
        QStringLiteral("KONFIGURATIONSORDNER/"),
        protokoll,
        QStringLiteral("~/.config/Velmora/Velmora.conf"),
        QStringLiteral("~/Downloads/") + AppAktualisierung::installationsdatei,
    };
    EXPECT_EQ(genannt, erwartet);
    EXPECT_TRUE(seite.contains(QStringLiteral(".IR ") + AppAktualisierung::paketdatei));
    EXPECT_TRUE(seite.contains(QLatin1String(".I Archiv/")));
}

// The calls in the guide's table, on the program as built (when it was built beside the tests).
TEST_F(AnleitungTest, VersionUndHilfeDesProgramms) {
    const QString programm =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../src/velmora");
    if (!QFile::exists(programm)) GTEST_SKIP() << "velmora is not built beside the tests";
    for (const QString& aufruf : {QStringLiteral("--version"), QStringLiteral("--help")}) {
        EXPECT_TRUE(anleitung.contains(QStringLiteral("| `velmora %1` |").arg(aufruf)));
        QProcess p;
        p.start(programm, {aufruf});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << aufruf.toStdString();
        if (aufruf == QLatin1String("--version")) {
            EXPECT_TRUE(
                p.readAllStandardOutput().contains(AppAktualisierung::laufendeVersion().toUtf8()));
        }
    }
}

// The guide's examples of what is typed into the date and time fields are taken by those
// fields: the report's date is a date with a clock time, a time entry's times are clock times
// and durations.
TEST_F(AnleitungTest, DatumsbeispieleWerdenAngenommen) {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const QRegularExpression satz(QStringLiteral("tippen sie ein \\(z\\. B\\. ([^)]*)\\)"));
    const QRegularExpressionMatch treffer = satz.match(QString(anleitung).replace(u'\n', u' '));
    ASSERT_TRUE(treffer.hasMatch());
    QStringList beispiele;
    const QRegularExpression code(QStringLiteral("`([^`]*)`"));
    for (auto it = code.globalMatch(treffer.captured(1)); it.hasNext();)
        beispiele << it.next().captured(1);
    ASSERT_EQ(beispiele.size(), 3) << treffer.captured(1).toStdString();
    const DatumauswahlZeile::Art arten[] = {DatumauswahlZeile::Art::DatumUhrzeit,
                                            DatumauswahlZeile::Art::NurUhrzeit,
                                            DatumauswahlZeile::Art::NurZeit};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(beispiele[i].toStdString());
        EXPECT_TRUE(DatumauswahlZeile(arten[i]).lesen(beispiele[i]));
    }
    // The field of the report's date refuses a date alone.
    EXPECT_FALSE(DatumauswahlZeile(DatumauswahlZeile::Art::DatumUhrzeit).lesen("14.12.26"));
}
