#pragma once

#include <QtGlobal>
#include <functional>

// Work on many items in slices on several threads, the calling one among them; it returns
// when every slice is done. For work on data nobody changes meanwhile (a snapshot, or data
// the calling thread holds still), each slice writing only its own part of the results.
class Parallelteile {
  public:
    // The number of slices for n items when a slice should hold at least mindestens:
    // between 1 and 4.
    static qsizetype anzahl(qsizetype n, qsizetype mindestens);
    // Calls arbeit(teil, anfang, ende) for the slices [anfang, ende) of 0 .. n - 1, slice 0
    // on the calling thread.
    static void bearbeiten(qsizetype n, qsizetype mindestens,
                           const std::function<void(qsizetype, qsizetype, qsizetype)>& arbeit);
};
