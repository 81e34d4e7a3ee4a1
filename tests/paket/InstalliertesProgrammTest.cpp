#include <signal.h>
#include <unistd.h>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "app/AppTestHilfe.h"
#include "support/Programmstart.h"
#include "support/Testdaten.h"

// The installed package, as an office meets it: the program in the PATH, its answers on the
// command line, and a report file opened through its file type and desktop entry, as a file
// manager's "Open with" does. The package is installed by the test fixture before.

namespace {

struct Ergebnis {
    int status = -1;
    QString ausgabe;
    QString fehler;
};

// Runs a command to its end (no display needed).
Ergebnis ausfuehren(const QString& programm, const QStringList& argumente,
                    const QProcessEnvironment& umgebung) {
    QProcess p;
    p.setProcessEnvironment(umgebung);
    p.start(programm, argumente);
    Ergebnis e;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    e.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    e.fehler = QString::fromUtf8(p.readAllStandardError());
    return e;
}

// The environment of a machine without a display: no X, no Wayland, no Qt platform chosen, no
// desktop named (xdg-mime asks the shared MIME database itself).
QProcessEnvironment ohneBildschirm() {
    QProcessEnvironment u = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP",
                             "KDE_FULL_SESSION", "DESKTOP_SESSION"})
        u.remove(QString::fromLatin1(name));
    u.insert("LANG", "de_DE.UTF-8");
    u.insert("LC_ALL", "de_DE.UTF-8");
    return u;
}

// The command of a desktop entry's Exec line for the given files (%F, %f, %U, %u as the
// desktop entry standard has them; no quoting is needed in ours).
QStringList befehlDesEintrags(const QString& eintrag, const QString& datei) {
    QFile f(eintrag);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        if (!zeile.startsWith("Exec=")) continue;
        QStringList teile = QString::fromUtf8(zeile.mid(5)).split(' ', Qt::SkipEmptyParts);
        for (QString& teil : teile)
            if (teil == "%F" || teil == "%f" || teil == "%U" || teil == "%u") teil = datei;
        return teile;
    }
    return {};
}

class InstalliertesProgrammTest : public AppTest {
  protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "Übersprungen: das Paket wird nur als root installiert (apt-get).";
        AppTest::SetUp();
    }

    // A report file whose import is an edit held only in memory until the program ends.
    QString berichtdatei(const QString& name, const QString& arbeiten) {
        QFile vorlage(testdaten(QStringLiteral("/exchange/bericht_klein.xml")));
        EXPECT_TRUE(vorlage.open(QIODevice::ReadOnly));
        QByteArray xml = vorlage.readAll();
        xml.replace("<arbeiten/>", QByteArray("<arbeiten>" + arbeiten.toUtf8() + "</arbeiten>"));
        const QString pfad = wurzel.path() + "/" + name;
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        return pfad;
    }

    // Starts the installed program with the command, waits until its window is shown, ends
    // it as a logout does and returns the reports its configuration then holds.
    QStringList importiert(const QStringList& befehl, const QString& ordner) {
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.applikationen().clear();
        QDir(dm.pfad() + "/applikationen").removeRecursively();
        QDir(wurzel.path() + "/A").removeRecursively();
        auto a = gespeicherteKonfiguration("A");
        dm.setAktiveApplikation(a);
        EXPECT_TRUE(dm.store());

        QProcess programm;
        if (!velmoraStarten(programm, wurzel.path(), befehl, ordner)) {
            ADD_FAILURE() << "kein Fenster: " << befehl.join(' ').toStdString() << " "
                          << programm.readAllStandardError().toStdString();
            return {};
        }
        ::kill(pid_t(programm.processId()), SIGTERM);
        EXPECT_TRUE(programm.waitForFinished(60000));
        EXPECT_EQ(programm.exitCode(), 0) << programm.readAllStandardError().toStdString();

        return gespeicherteArbeiten("A", a->pfad());
    }
};

TEST_F(InstalliertesProgrammTest, AntwortetAufDerBefehlszeileOhneBildschirm) {
    const QString velmora = QStandardPaths::findExecutable("velmora");
    ASSERT_EQ(velmora, "/usr/bin/velmora");
    const QProcessEnvironment u = ohneBildschirm();

    const Ergebnis version = ausfuehren(velmora, {"--version"}, u);
    EXPECT_EQ(version.status, 0) << version.fehler.toStdString();
    EXPECT_EQ(version.ausgabe, QStringLiteral("Velmora " VELMORA_PAKETVERSION "\n"));

    const Ergebnis hilfe = ausfuehren(velmora, {"--help"}, u);
    EXPECT_EQ(hilfe.status, 0) << hilfe.fehler.toStdString();
    EXPECT_TRUE(hilfe.ausgabe.startsWith("Aufruf: velmora [OPTION]... [--] [DATEI]...\n"))
        << hilfe.ausgabe.toStdString();
    EXPECT_TRUE(hilfe.fehler.isEmpty()) << hilfe.fehler.toStdString();

    const Ergebnis unbekannt = ausfuehren(velmora, {"--gibt-es-nicht", "bericht.xml"}, u);
    EXPECT_EQ(unbekannt.status, 2);
    EXPECT_TRUE(unbekannt.ausgabe.isEmpty()) << unbekannt.ausgabe.toStdString();
    EXPECT_TRUE(unbekannt.fehler.startsWith("velmora: Unbekannte Option „--gibt-es-nicht“.\n"))
        << unbekannt.fehler.toStdString();
}

TEST_F(InstalliertesProgrammTest, OeffnetEinenBerichtUeberSeinenDateityp) {
    const QString datei = berichtdatei("4711.xml", "Über den Dateityp geöffnet");
    const QProcessEnvironment u = ohneBildschirm();
    // What a file manager asks the desktop: the file's type, then the program for it.
    const Ergebnis typ = ausfuehren("xdg-mime", {"query", "filetype", datei}, u);
    ASSERT_EQ(typ.ausgabe.trimmed(), "application/x-velmora-stundenbericht+xml")
        << typ.fehler.toStdString();
    const Ergebnis standard =
        ausfuehren("xdg-mime", {"query", "default", typ.ausgabe.trimmed()}, u);
    ASSERT_EQ(standard.ausgabe.trimmed(), "velmora.desktop") << standard.fehler.toStdString();
    const QString eintrag =
        QStandardPaths::locate(QStandardPaths::ApplicationsLocation, standard.ausgabe.trimmed());
    ASSERT_EQ(eintrag, "/usr/share/applications/velmora.desktop");

    const QStringList befehl = befehlDesEintrags(eintrag, datei);
    ASSERT_FALSE(befehl.isEmpty());
    ASSERT_EQ(QStandardPaths::findExecutable(befehl.first()), "/usr/bin/velmora");
    EXPECT_TRUE(importiert(befehl, wurzel.path()).contains("Über den Dateityp geöffnet"));
}

TEST_F(InstalliertesProgrammTest, DateiMitBindestrichNachZweiStrichen) {
    berichtdatei("-4712.xml", "Mit Bindestrich benannt");
    EXPECT_TRUE(importiert({"/usr/bin/velmora", "--", "-4712.xml"}, wurzel.path())
                    .contains("Mit Bindestrich benannt"));
}

}  // namespace
