// The allocator's huge-page decision: a load-like burst of 900,000 small strings (rows of a
// material table) in a fresh process with the heap advised for transparent huge pages, against
// the same with the advice switched off (VELMORA_HUGEPAGES=0), in turn; medians of 7. Each
// process also reports the memory backed by huge pages, and its resident memory above the
// start after the rows were released and given back (Speicherverwaltung::freigeben), which
// must come down from the peak.
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Prozess.h"
#include "platform/Speicherverwaltung.h"

namespace {

long kib(const char* schluessel, const char* datei) {
    std::ifstream f(datei);
    std::string zeile;
    while (std::getline(f, zeile))
        if (zeile.rfind(schluessel, 0) == 0) return std::stol(zeile.substr(zeile.find(':') + 1));
    return -1;
}

// The fresh process: prints milliseconds, huge-page KiB, peak KiB and KiB after release.
int einLauf() {
    const long vorher = kib("VmRSS:", "/proc/self/status");
    const auto anfang = std::chrono::steady_clock::now();
    long gross = 0, spitze = 0;
    double ms = 0;
    {
        QList<QStringList> zeilen;
        for (int i = 0; i < 300000; ++i)
            zeilen.append({QString::number(100000 + i),
                           QStringLiteral("Kupferrohr %1 mm, weichgeglüht").arg(10 + i % 40),
                           QStringLiteral("Stück")});
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - anfang)
                 .count();
        gross = kib("AnonHugePages:", "/proc/self/smaps_rollup");
        spitze = kib("VmRSS:", "/proc/self/status") - vorher;
    }
    Speicherverwaltung::freigeben();
    const long danach = kib("VmRSS:", "/proc/self/status") - vorher;
    std::printf("%f %ld %ld %ld\n", ms, gross, spitze, danach);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    if (argc == 2 && std::strcmp(argv[1], "--lauf") == 0) return einLauf();
    const std::string selbst = prozess::selbst(argv[0]);
    struct Werte {
        std::vector<double> ms, gross, spitze, danach;
    } mit, ohne;
    for (int i = 0; i < 7; ++i) {
        for (Werte* w : {&mit, &ohne}) {
            setenv("VELMORA_HUGEPAGES", w == &mit ? "1" : "0", 1);
            const auto ausgabe = prozess::ausfuehren({selbst, "--lauf"});
            if (!ausgabe) return 1;
            std::istringstream werte(*ausgabe);
            double ms = 0, gross = 0, spitze = 0, danach = 0;
            werte >> ms >> gross >> spitze >> danach;
            w->ms.push_back(ms);
            w->gross.push_back(gross / 1024);
            w->spitze.push_back(spitze / 1024);
            w->danach.push_back(danach / 1024);
        }
    }
    for (const auto& [name, w] : {std::pair{"mit THP-Rat", &mit}, std::pair{"ohne", &ohne}})
        std::printf("%-12s %.1f ms, Huge Pages %.1f MiB, Spitze %.1f MiB, nach Freigabe %.1f MiB\n",
                    name, prozess::median(w->ms), prozess::median(w->gross),
                    prozess::median(w->spitze), prozess::median(w->danach));
    std::printf("Verhältnis der Zeiten mit/ohne: %.2f\n",
                prozess::median(mit.ms) / prozess::median(ohne.ms));
    return 0;
}
