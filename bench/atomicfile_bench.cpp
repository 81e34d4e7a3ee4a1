// One atomic write into a folder of 0, 2,000, 8,000 and 32,000 files (a report file of
// 4 KiB, its bytes changed at every write so that each write really writes). The peer is
// the same write into the empty folder, measured in the same run, interleaved. Target: a
// write costs at most 1.2 times the write into the empty folder, whatever the folder's size.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "Prozess.h"
#include "platform/AtomicFile.h"

namespace {

void fuellen(const QString& ordner, int anzahl) {
    QDir().mkpath(ordner);
    for (int i = 0; i < anzahl; ++i) {
        QFile f(ordner + QStringLiteral("/%1.12.26_%2.xml").arg(i % 28 + 1).arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write("<stundenbericht/>\n") <= 0) std::abort();
    }
}

double schreibenMs(const QString& pfad, QByteArray& daten, int& zaehler) {
    daten[0] = char('A' + (++zaehler % 26));
    QElapsedTimer uhr;
    uhr.start();
    if (!AtomicFile::write(pfad, daten)) std::abort();
    return uhr.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString leer = dir.filePath(QStringLiteral("leer"));
    fuellen(leer, 0);
    QByteArray daten(4096, 'x');
    int zaehler = 0;
    std::printf("Atomares Schreiben (Median von 101, je im Wechsel mit dem leeren Ordner):\n");
    for (const int anzahl : {0, 2000, 8000, 32000}) {
        const QString ordner = dir.filePath(QStringLiteral("ordner%1").arg(anzahl));
        fuellen(ordner, anzahl);
        const QString pfad = ordner + QStringLiteral("/Bericht.xml");
        const QString pfadLeer = leer + QStringLiteral("/Bericht.xml");
        // The first write into a folder lists it once for left-overs; it is not counted.
        schreibenMs(pfad, daten, zaehler);
        std::vector<double> ms, msLeer;
        for (int i = 0; i < 101; ++i) {
            ms.push_back(schreibenMs(pfad, daten, zaehler));
            msLeer.push_back(schreibenMs(pfadLeer, daten, zaehler));
        }
        const double m = prozess::median(ms), l = prozess::median(msLeer);
        std::printf(
            "  %5d Dateien: %.3f ms, leerer Ordner: %.3f ms, Verhältnis %.2f (Ziel <= 1.2)\n",
            anzahl, m, l, m / l);
    }
    return 0;
}
