// Helpers of the benchmarks that compare whole processes: starting a program (this one
// again, or Python) and waiting for it, medians, and the peak memory of this process.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace prozess {

inline double median(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte.empty() ? 0 : werte[werte.size() / 2];
}

// The median of runs measurements at each size, in order: for benchmarks that show how a
// time grows with the size.
template <typename Messung>
std::vector<double> mediane(const std::vector<int>& groessen, int runs, Messung messung) {
    std::vector<double> ergebnis;
    for (const int groesse : groessen) {
        std::vector<double> werte;
        for (int i = 0; i < runs; ++i) werte.push_back(messung(groesse));
        ergebnis.push_back(median(werte));
    }
    return ergebnis;
}

// CPU seconds (user and system) so far of this process (RUSAGE_SELF) or of its children that
// ended and were waited for (RUSAGE_CHILDREN).
inline double cpuSekunden(int wer) {
    rusage r{};
    getrusage(wer, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The growth exponent between two measurements whose sizes differ by faktor.
inline double exponent(double klein, double gross, double faktor) {
    return std::log(gross / klein) / std::log(faktor);
}

// The absolute path of this program, from argv[0].
inline std::string selbst(const char* argv0) {
    const QString pfad = QFile::decodeName(argv0);
    return QDir::current().absoluteFilePath(pfad).toStdString();
}

// Runs a program to its end; its standard output, or nothing when it failed.
inline std::optional<std::string> ausfuehren(const std::vector<std::string>& argumente) {
    int rohr[2];
    if (pipe(rohr) != 0) return std::nullopt;
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 1);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
    std::vector<char*> argv;
    for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int fehler = posix_spawn(&pid, argv[0], &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    close(rohr[1]);
    std::string ausgabe;
    char puffer[256];
    ssize_t n = 0;
    while (fehler == 0 && (n = read(rohr[0], puffer, sizeof puffer)) > 0) ausgabe.append(puffer, n);
    close(rohr[0]);
    if (fehler != 0) return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return ausgabe;
}

// Wall time of a whole process in milliseconds, or a negative value when it failed.
inline double zeit(const std::vector<std::string>& argumente) {
    const auto start = std::chrono::steady_clock::now();
    if (!ausfuehren(argumente)) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A line "Name:   1234 kB" of /proc/self/status, in KiB.
inline long statusKiB(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    const std::string praefix = std::string(name) + ":";
    while (std::getline(status, zeile))
        if (zeile.rfind(praefix, 0) == 0) return std::stol(zeile.substr(praefix.size()));
    return -1;
}

// Starts a new peak: afterwards VmHWM counts from the memory in use now.
inline void spitzeZuruecksetzen() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace prozess
