// The program's own memory for one loaded configuration: Velmora started (offscreen) with
// no configuration and with one whose material catalogue holds 100,000 articles in 5 groups
// (with full master data), in turn; each left three seconds after its window is shown (the
// start's work done and its memory given back), then its resident memory read. Medians of 5.
// Target: the configuration's share at most 3 times its table files ("Faktor").
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Prozess.h"
#include "Stammdatenfuellung.h"
#include "model/DatenmodellMaterial.h"
#include "platform/Speicherverwaltung.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

constexpr int Gruppen = 5;
constexpr int ArtikelJeGruppe = 20000;

// The data store under wurzel with the one large configuration (the program started on an
// empty folder has none); the size of its table files. The store's place is taken once per
// process: this is called once.
qint64 vorbereiten(const QString& wurzel) {
    qputenv("XDG_DATA_HOME", (wurzel + QStringLiteral("/xdg")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (wurzel + QStringLiteral("/config")).toLocal8Bit());
    Datenmodell& dm = Datenmodell::datenmodell();
    const QString ordner = wurzel + QStringLiteral("/konfiguration");
    QDir().mkpath(ordner);
    auto k = Applikationskonfiguration::init();
    k->setName(QStringLiteral("Großkatalog"));
    k->setApplikationsname(QStringLiteral("Velmora"));
    k->setPfad(ordner);
    DatenmodellApplikation& m = *k->datenmodell();
    m.setDatenformatTextbausteine(1);
    QStringList namen;
    QList<Zeilenspeicher> gruppen;
    for (int g = 0; g < Gruppen; ++g) {
        namen.append(g == 0 ? QStringLiteral("Standard") : QStringLiteral("Gruppe %1").arg(g));
        gruppen.append(stammdaten::artikel(g, ArtikelJeGruppe));
    }
    m.material()->setMaterialauswahlGruppen(namen);
    m.material()->setMaterialauswahl(gruppen);
    stammdaten::fuellen(m, 20);
    dm.applikationen().append(k);
    dm.setAktiveApplikation(k);
    dm.store();
    qint64 tabellen = 0;
    for (const QString& name : QDir(ordner).entryList(QDir::Files))
        if (name != QLatin1String("einstellungen") && name != QLatin1String("logo") &&
            name != QLatin1String("adressbuch"))
            tabellen += QFileInfo(ordner + QLatin1Char('/') + name).size();
    return tabellen;
}

long residentKiB(qint64 pid, const char* schluessel = "VmRSS:") {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string zeile;
    while (std::getline(f, zeile))
        if (zeile.rfind(schluessel, 0) == 0)
            return std::stol(zeile.substr(std::string(schluessel).size()));
    return -1;
}

// Starts the program on the data store, waits for its window and three seconds more, and
// reads its resident memory in KiB.
long messen(const QString& wurzel) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("XDG_DATA_HOME"), wurzel + QStringLiteral("/xdg"));
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), wurzel + QStringLiteral("/config"));
    umgebung.insert(QStringLiteral("TMPDIR"), wurzel);
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    umgebung.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.*.info=false"));
    umgebung.insert(QStringLiteral("VELMORA_MELDUNG_GEZEIGT"), QStringLiteral("1"));
    QProcess prozess;
    prozess.setProcessEnvironment(umgebung);
    prozess.start(QStringLiteral(VELMORA_PROGRAMM), {});
    bool gezeigt = false;
    while (!gezeigt && prozess.waitForReadyRead(60000))
        gezeigt = prozess.readAllStandardOutput().contains("gezeigt");
    long kib = -1;
    if (gezeigt) {
        QThread::sleep(3);
        kib = residentKiB(prozess.processId());
        if (qEnvironmentVariableIsSet("VELMORA_BENCH_DETAILS"))
            std::fprintf(stderr, "anon %ld file %ld\n",
                         residentKiB(prozess.processId(), "RssAnon:"),
                         residentKiB(prozess.processId(), "RssFile:"));
    }
    prozess.kill();
    prozess.waitForFinished(5000);
    return kib;
}

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QTemporaryDir leer, voll;
    const qint64 tabellen = vorbereiten(voll.path());
    std::vector<double> ohne, mit;
    for (int i = 0; i < 5; ++i) {
        const long a = messen(leer.path()), b = messen(voll.path());
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "Velmora zeigte kein Fenster.\n");
            return 1;
        }
        ohne.push_back(a / 1024.0);
        mit.push_back(b / 1024.0);
    }
    const double dateien = double(tabellen) / (1024 * 1024);
    const double anteil = prozess::median(mit) - prozess::median(ohne);
    std::printf(
        "Velmora ohne Konfiguration %.1f MiB, mit einer Konfiguration von %d Artikeln %.1f MiB\n"
        "Anteil der Konfiguration %.1f MiB, Tabellendateien %.1f MiB, Faktor %.2f (Ziel <= 3)\n",
        prozess::median(ohne), Gruppen * ArtikelJeGruppe, prozess::median(mit), anteil, dateien,
        anteil / dateien);
    return 0;
}
