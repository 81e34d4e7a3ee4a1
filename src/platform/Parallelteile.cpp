#include "platform/Parallelteile.h"

#include <QThread>
#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

qsizetype Parallelteile::anzahl(qsizetype n, qsizetype mindestens) {
    // The machine is shared with the desktop; four threads take the bulk of such work.
    const qsizetype hoechstens = std::clamp(QThread::idealThreadCount(), 1, 4);
    return std::clamp<qsizetype>(n / std::max<qsizetype>(1, mindestens), 1, hoechstens);
}

void Parallelteile::bearbeiten(qsizetype n, qsizetype mindestens,
                               const std::function<void(qsizetype, qsizetype, qsizetype)>& arbeit) {
    const qsizetype teile = anzahl(n, mindestens);
    const auto grenze = [&](qsizetype t) { return n * t / teile; };
    std::vector<std::jthread> helfer;
    helfer.reserve(std::size_t(teile));
    qsizetype t = 1;
    try {
        for (; t < teile; ++t) helfer.emplace_back([&, t] { arbeit(t, grenze(t), grenze(t + 1)); });
    } catch (const std::system_error&) {
        // No thread to be had (a process at its limit): the slices left run here.
    }
    for (qsizetype rest = t; rest < teile; ++rest) arbeit(rest, grenze(rest), grenze(rest + 1));
    arbeit(0, 0, grenze(1));
}

std::vector<char> Parallelteile::pruefen(qsizetype n, qsizetype mindestens,
                                         const std::function<bool(qsizetype)>& passt) {
    std::vector<char> ergebnis(std::size_t(std::max<qsizetype>(0, n)));
    bearbeiten(n, mindestens, [&](qsizetype, qsizetype anfang, qsizetype ende) {
        for (qsizetype i = anfang; i < ende; ++i) ergebnis[std::size_t(i)] = passt(i);
    });
    return ergebnis;
}
