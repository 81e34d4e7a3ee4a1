// The frame of the benchmarks that talk to the tests' FTP server: the program's data in a
// folder of its own, no info log lines, then the registered benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "platform/Speicherverwaltung.h"

namespace ftpbenchmark {

// 1 for arguments the benchmark library does not know, else 0 once the benchmarks ran.
inline int ausfuehren(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    QTemporaryDir daten;
    qputenv("XDG_DATA_HOME", daten.path().toLocal8Bit());
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace ftpbenchmark
