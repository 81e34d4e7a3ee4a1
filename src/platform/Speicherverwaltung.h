#pragma once

// The process allocator is mimalloc (linked in place of the C library's malloc). Loading a
// configuration or a large table creates hundreds of thousands of small strings; on fresh
// memory most of that time went into page faults. The heap is therefore advised for
// transparent huge pages (MADV_HUGEPAGE on the memory the allocator takes its segments from),
// which cuts those faults by an order of magnitude. Explicit huge pages (MAP_HUGETLB) that an
// administrator reserved for other programs are never taken. VELMORA_HUGEPAGES=0 in the
// environment switches the advice off.
class Speicherverwaltung {
  public:
    // Call first thing in main(), before any large allocation.
    static void einrichten();
    // Gives memory freed after a large piece of work (a load) back to the system now.
    static void freigeben();
    // Whether the heap is advised for transparent huge pages in this process.
    static bool grosseSeiten();
};
