#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

// Work on many items in slices on several threads, the calling one among them; it returns
// when every slice is done. For work on data nobody changes meanwhile (a snapshot, or data
// the calling thread holds still), each slice writing only its own part of the results. For
// computing rather than for making what outlives it: what a thread allocates lies in pages
// of its own, which the calling thread's freed memory does not serve (rows of a list made
// so raised the memory while a page was shown by a quarter).
class Parallelteile {
  public:
    // The number of slices for n items when a slice should hold at least mindestens:
    // between 1 and 4.
    static qsizetype anzahl(qsizetype n, qsizetype mindestens);
    // Calls arbeit(teil, anfang, ende) for the slices [anfang, ende) of 0 .. n - 1, slice 0
    // on the calling thread.
    static void bearbeiten(qsizetype n, qsizetype mindestens,
                           const std::function<void(qsizetype, qsizetype, qsizetype)>& arbeit);
    // Whether each of the items 0 .. n - 1 passes, tested in slices as bearbeiten runs them:
    // a search then takes the hits in their order on the calling thread.
    static std::vector<char> pruefen(qsizetype n, qsizetype mindestens,
                                     const std::function<bool(qsizetype)>& passt);
};
