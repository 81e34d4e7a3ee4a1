// The program's quit with 20 and with 100 realistic configurations (master data, address
// book, logo, open reports and a small material catalogue each). Each quit runs in a fresh
// process of this program, as the program runs it: the main window is started over the
// data folder (offscreen), every configuration is read, and the quit steps run
// (AppDelegate::applicationWillTerminate: write-back of every page, the data store, every
// configuration's files, the employees' FTP accounts).
//
// Measured in turn, medians of five:
// - the quit when nothing changed (target: at most 0.1 s with 20 configurations, no file
//   written; 100 configurations are measured for comparison),
// - the quit after one report was changed in the editor (target: only the files whose bytes
//   change are written),
// - as peers, the same files written by the atomic write alone, in a scratch folder: the
//   files the changed quit changed, and every file the quit saves.
// Files written are counted by their inode and times before and after; files changed by
// their bytes.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "Programmlauf.h"
#include "Prozess.h"
#include "Stammdatenfuellung.h"

#include "app/AppDelegate.h"
#include "app/Applikationsansicht.h"
#include "app/Hauptansicht.h"
#include "app/Seiten.h"
#include "model/DatenmodellMaterial.h"
#include "platform/AtomicFile.h"
#include "platform/Speicherverwaltung.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

constexpr int Durchgaenge = 5;

// ---- The quit, in its own process ----

// Starts the main window over the data folder in the environment, waits until every
// configuration is read, changes the shown report's work text when one is given, and
// prints the milliseconds the quit steps took.
int beenden(int argc, char** argv) {
    programmausgabeEinrichten();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    const QString text = argc > 2 ? QString::fromUtf8(argv[2]) : QString();
    Alerts::setBeantworter([](const Alarm& a) {
        std::fprintf(stderr, "Hinweis: %s\n", qPrintable(a.nachricht));
        return 0;
    });
    seitenRegistrieren();
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    Hauptansicht* haupt = delegate.hauptansicht();
    if (konfigurationenAbwarten(haupt, 120000) < 0) return 2;
    if (!text.isEmpty()) {
        auto* ansicht = qobject_cast<Applikationsansicht*>(
            Datenmodell::datenmodell().aktiveApplikation()->ansicht());
        if (!ansicht) return 3;
        ansicht->navigation(QStringLiteral("Bearbeiten"));
        QWidget* editor = ansicht->bearbeitenController();
        auto* feld = editor ? editor->findChild<QPlainTextEdit*>("ausgefuehrteArbeiten") : nullptr;
        if (!feld) return 4;
        feld->setPlainText(text);
        QApplication::processEvents();
    }
    const auto cpu = [] {
        rusage r{};
        ::getrusage(RUSAGE_SELF, &r);
        return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
               (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
    };
    const double cpuVorher = cpu();
    QElapsedTimer uhr;
    uhr.start();
    delegate.applicationWillTerminate();
    const double ms = uhr.nsecsElapsed() / 1e6;
    std::printf("%f %f\n", ms, cpu() - cpuVorher);
    return 0;
}

// ---- The data ----

// What a file is now: its identity and times (a write makes a new inode by the rename, and
// new times), and its bytes.
struct Stand {
    ino_t inode = 0;
    qint64 mtime = 0;
    qint64 ctime = 0;
    QByteArray bytes;
};
using Abbild = QHash<QString, Stand>;

Abbild abbild(const QString& wurzel) {
    Abbild a;
    QDirIterator it(wurzel, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0) continue;
        Stand s;
        s.inode = st.st_ino;
        s.mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        s.ctime = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        QFile f(pfad);
        if (f.open(QIODevice::ReadOnly)) s.bytes = f.readAll();
        a.insert(pfad.mid(wurzel.size()), s);
    }
    return a;
}

struct Unterschied {
    QStringList geschrieben;  // touched: new, removed, or another inode or time
    QStringList geaendert;    // new, removed, or other bytes
};

Unterschied vergleichen(const Abbild& vorher, const Abbild& nachher) {
    Unterschied u;
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it) {
        const auto alt = vorher.constFind(it.key());
        if (alt == vorher.cend()) {
            u.geschrieben.append(it.key());
            u.geaendert.append(it.key());
            continue;
        }
        if (alt->inode != it->inode || alt->mtime != it->mtime || alt->ctime != it->ctime)
            u.geschrieben.append(it.key());
        if (alt->bytes != it->bytes) u.geaendert.append(it.key());
    }
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
        if (!nachher.contains(it.key())) {
            u.geschrieben.append(it.key());
            u.geaendert.append(it.key());
        }
    u.geschrieben.sort();
    u.geaendert.sort();
    return u;
}

// A small catalogue of the trade's articles in two groups.
void materialFuellen(DatenmodellApplikation& m, int n) {
    QList<DatenmodellMaterial::Gruppe> gruppen;
    for (int g = 0; g < 2; ++g) {
        stammdaten::Zeilen zeilen;
        for (int i = 0; i < 400; ++i)
            zeilen.append(
                {QString::number(100000 + n * 1000 + g * 400 + i),
                 QStringLiteral("Kupferrohr %1 mm, weichgeglüht").arg(10 + i % 40),
                 QStringLiteral("Muffe Messing"), QStringLiteral("Stück"),
                 QStringLiteral("%1,%2").arg(i % 500).arg(i % 100, 2, 10, QLatin1Char('0')),
                 QStringLiteral("Sanitär")});
        gruppen.append(zeilen);
    }
    m.material()->setMaterialauswahlGruppen(
        {QStringLiteral("Standard"), QStringLiteral("Heizung")});
    m.material()->setMaterialauswahl(gruppen);
}

// The configurations in their folders under wurzel, listed in the data store.
bool konfigurationenAnlegen(const QString& wurzel, int anzahl) {
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.applikationen().clear();
    for (int n = 0; n < anzahl; ++n) {
        const QString ordner = wurzel + QStringLiteral("/Konfiguration %1").arg(n + 1);
        QDir().mkpath(ordner);
        auto k = Applikationskonfiguration::init();
        k->setName(QStringLiteral("Betrieb %1").arg(n + 1));
        k->setApplikationsname(QStringLiteral("Velmora"));
        k->setPfad(ordner);
        DatenmodellApplikation& m = *k->datenmodell();
        m.setDatenformatTextbausteine(1);
        materialFuellen(m, n);
        stammdaten::fuellen(m, 5);
        if (!m.speichern(true)) return false;
        dm.applikationen().append(k);
    }
    dm.setAktiveApplikation(dm.applikationen().value(0));
    const bool ok = dm.store();
    dm.setAktiveApplikation(nullptr);
    dm.applikationen().clear();
    return ok;
}

// The peer: the given files with the bytes they hold now, written by the atomic write into
// a scratch folder (holding the bytes before where there were any, so that each write
// replaces a file as the quit's does). Milliseconds.
double schreibenAllein(const QString& wurzel, const Abbild& vorher, const Abbild& nachher,
                       const QStringList& dateien) {
    QTemporaryDir ablage(wurzel + QStringLiteral("-ablage-XXXXXX"));
    QStringList ziele;
    QList<QByteArray> inhalte;
    for (const QString& datei : dateien) {
        const auto neu = nachher.constFind(datei);
        if (neu == nachher.cend()) continue;
        const QString ziel = ablage.path() + datei;
        QDir().mkpath(QFileInfo(ziel).absolutePath());
        if (const auto alt = vorher.constFind(datei); alt != vorher.cend()) {
            QFile f(ziel);
            if (f.open(QIODevice::WriteOnly)) f.write(alt->bytes);
        }
        ziele.append(ziel);
        inhalte.append(neu->bytes);
    }
    QElapsedTimer uhr;
    uhr.start();
    for (qsizetype i = 0; i < ziele.size(); ++i) AtomicFile::write(ziele.at(i), inhalte.at(i));
    return uhr.nsecsElapsed() / 1e6;
}

std::string selbst;  // this program, for the quit processes

// One quit process: the milliseconds of the quit and the processor time it took (negative
// when it failed).
struct Quit {
    double ms = -1;
    double cpuMs = -1;
};
Quit quit(const QString& text = QString()) {
    std::vector<std::string> argumente{selbst, "--beenden"};
    if (!text.isEmpty()) argumente.push_back(text.toStdString());
    const auto ausgabe = prozess::ausfuehren(argumente);
    Quit q;
    if (ausgabe) std::istringstream(*ausgabe) >> q.ms >> q.cpuMs;
    return q;
}

// alles: the folder of the data folder, the settings folder and the configurations.
int messen(const QString& alles, int anzahl) {
    if (!konfigurationenAnlegen(alles + QStringLiteral("/konfigurationen"), anzahl)) {
        std::fprintf(stderr, "Konfigurationen nicht angelegt\n");
        return 1;
    }
    const auto zaehlen = [](const Abbild& a) { return int(a.size()); };
    // The first quit after the setup settles what the setup left different from a quit's
    // save (the window frame, the order of the tabs).
    if (quit().ms < 0) {
        std::fprintf(stderr, "erstes Beenden fehlgeschlagen\n");
        return 1;
    }
    std::vector<double> unveraendert, bericht, nurGeaenderte, alleDateien, cpuUnveraendert,
        cpuBericht;
    int geschriebenUnveraendert = 0, geaendertUnveraendert = 0;
    int geschriebenBericht = 0, geaendertBericht = 0, zuVielGeschrieben = 0;
    int dateien = 0;
    QStringList beispiel;
    for (int d = 0; d < Durchgaenge; ++d) {
        const Abbild a0 = abbild(alles);
        const Quit q0 = quit();
        const Abbild a1 = abbild(alles);
        const Quit q1 = quit(QStringLiteral("Heizung gewartet, Ventil %1 getauscht.").arg(d + 1));
        const Abbild a2 = abbild(alles);
        if (q0.ms < 0 || q1.ms < 0) {
            std::fprintf(stderr, "Beenden fehlgeschlagen\n");
            return 1;
        }
        const Unterschied u0 = vergleichen(a0, a1);
        const Unterschied u1 = vergleichen(a1, a2);
        unveraendert.push_back(q0.ms);
        bericht.push_back(q1.ms);
        cpuUnveraendert.push_back(q0.cpuMs);
        cpuBericht.push_back(q1.cpuMs);
        geschriebenUnveraendert = std::max(geschriebenUnveraendert, int(u0.geschrieben.size()));
        geaendertUnveraendert = std::max(geaendertUnveraendert, int(u0.geaendert.size()));
        geschriebenBericht = std::max(geschriebenBericht, int(u1.geschrieben.size()));
        geaendertBericht = std::max(geaendertBericht, int(u1.geaendert.size()));
        for (const QString& datei : u1.geschrieben)
            if (!u1.geaendert.contains(datei)) ++zuVielGeschrieben;
        for (const QString& datei : u0.geschrieben)
            if (!u0.geaendert.contains(datei)) ++zuVielGeschrieben;
        if (d == 0) beispiel = u1.geschrieben + u0.geschrieben;
        nurGeaenderte.push_back(schreibenAllein(alles, a1, a2, u1.geaendert));
        alleDateien.push_back(schreibenAllein(alles, {}, a2, a2.keys()));
        dateien = zaehlen(a2);
    }
    const double u = prozess::median(unveraendert), b = prozess::median(bericht);
    const double g = prozess::median(nurGeaenderte), a = prozess::median(alleDateien);
    std::printf("%d Konfigurationen, %d Dateien:\n", anzahl, dateien);
    std::printf(
        "  Beenden ohne Änderung: %.1f ms (Ziel ≤ 100 ms bei 20 Konfigurationen: %s; "
        "Prozessorzeit %.1f ms), %d Dateien geschrieben, %d geändert (Ziel 0)\n",
        u, u <= 100 ? "erfüllt" : (anzahl > 20 ? "hier nur gemessen" : "verfehlt"),
        prozess::median(cpuUnveraendert), geschriebenUnveraendert, geaendertUnveraendert);
    std::printf(
        "  Beenden nach einem geänderten Bericht: %.1f ms (Prozessorzeit %.1f ms), %d Dateien "
        "geschrieben, %d mit geänderten Bytes; ohne Änderung geschrieben über alle "
        "Durchgänge: %d (Ziel 0)\n",
        b, prozess::median(cpuBericht), geschriebenBericht, geaendertBericht, zuVielGeschrieben);
    std::printf(
        "  Peer, atomar geschrieben allein: die geänderten Dateien %.1f ms, alle %d "
        "Dateien %.1f ms\n",
        g, dateien, a);
    std::printf(
        "  Verhältnis: Beenden mit Änderung / Beenden ohne + geänderte Dateien allein %.2f; "
        "Beenden ohne Änderung / alle Dateien allein %.2f\n",
        b / (u + g), u / a);
    for (const QString& datei : beispiel) std::printf("    geschrieben: %s\n", qPrintable(datei));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    if (argc >= 2 && std::strcmp(argv[1], "--beenden") == 0) return beenden(argc, argv);
    selbst = prozess::selbst(argv[0]);
    // Everything in folders of the run, under the current folder (a real disk: the quit's
    // writes are synced), and the timing free of log output.
    QTemporaryDir lauf(QDir::currentPath() + QStringLiteral("/beenden-XXXXXX"));
    const QString alles = lauf.path() + QStringLiteral("/wurzel");
    qputenv("XDG_DATA_HOME", QFile::encodeName(alles + QStringLiteral("/daten")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(alles + QStringLiteral("/config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(lauf.path()));
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    std::vector<int> anzahlen{20, 100};
    if (argc >= 2) anzahlen = {std::atoi(argv[1])};
    for (const int anzahl : anzahlen) {
        // Each size in folders of its own.
        QDir(alles).removeRecursively();
        if (const int fehler = messen(alles, anzahl)) return fehler;
    }
    return 0;
}
