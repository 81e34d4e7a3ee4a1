#pragma once

// The process allocator is mimalloc (linked in place of the C library's malloc). Loading a
// configuration or a large table creates hundreds of thousands of small strings; on fresh
// memory most of that time went into page faults. Backing the heap with transparent huge
// pages cuts those faults by an order of magnitude.
class Speicherverwaltung {
  public:
    // Call first thing in main(), before any large allocation.
    static void einrichten();
};
