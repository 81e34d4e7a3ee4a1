#pragma once

// The process allocator is mimalloc (linked in place of the C library's malloc). The heap may
// be advised for transparent huge pages (MADV_HUGEPAGE on the memory the allocator takes its
// segments from) with VELMORA_HUGEPAGES=1 in the environment; by default it is not: since
// tables are held compactly a load makes few allocations, so the advice no longer shortens
// it, while every partly used huge page is counted whole (about 10 MiB more for a loaded
// catalogue of 100,000 articles) and rendering got slower. Explicit huge pages (MAP_HUGETLB)
// that an administrator reserved for other programs are never taken.
class Speicherverwaltung {
  public:
    // Call first thing in main(), before any large allocation.
    static void einrichten();
    // Gives memory freed after a large piece of work (a load) back to the system now.
    static void freigeben();
    // Whether the heap is advised for transparent huge pages in this process.
    static bool grosseSeiten();
};
