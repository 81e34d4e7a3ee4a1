#include "platform/Speicherverwaltung.h"

#include <sys/mman.h>

#include <mimalloc.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Address space the allocator takes its segments from first; only what is used is backed by
// memory. Beyond it the allocator asks the system as usual (without the advice).
constexpr size_t kBereich = size_t(16) << 30;

bool beratenerBereich = false;

// Explicit huge pages stay off whatever the environment says (the library's own option would
// take reserved MAP_HUGETLB pages first, and it keeps such memory for good). Runs before
// every library initialiser (a pre-init entry of the executable); it only writes a flag.
void explizitAus() { mi_option_disable(mi_option_large_os_pages); }

[[gnu::section(".preinit_array"), gnu::used]] void (*const vorInitialisierung)() = explizitAus;

// The advised memory is handed to the allocator once it runs (from main()).
void grosseSeitenEinrichten() {
    const char* schalter = std::getenv("VELMORA_HUGEPAGES");
    if (!schalter || std::strcmp(schalter, "1") != 0) return;
    // The allocator finds a segment by masking addresses: the memory starts at a multiple of
    // its segment alignment (a power of two of at most 64 MiB).
    constexpr size_t kAusrichtung = size_t(64) << 20;
    void* roh = mmap(nullptr, kBereich + kAusrichtung, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (roh == MAP_FAILED) return;
    const auto anfang = reinterpret_cast<uintptr_t>(roh);
    const uintptr_t ausgerichtet = (anfang + kAusrichtung - 1) & ~uintptr_t(kAusrichtung - 1);
    if (ausgerichtet > anfang) munmap(roh, ausgerichtet - anfang);
    if (const size_t rest = kAusrichtung - (ausgerichtet - anfang); rest > 0)
        munmap(reinterpret_cast<void*>(ausgerichtet + kBereich), rest);
    void* bereich = reinterpret_cast<void*>(ausgerichtet);
    if (madvise(bereich, kBereich, MADV_HUGEPAGE) != 0 ||
        !mi_manage_os_memory(bereich, kBereich, false, false, true, -1)) {
        munmap(bereich, kBereich);
        return;
    }
    beratenerBereich = true;
}

}  // namespace

void Speicherverwaltung::einrichten() {
    // Calling this from main() also links the pre-init entry into the program (a static
    // library contributes only the objects a program refers to).
    explizitAus();
    if (!beratenerBereich) grosseSeitenEinrichten();
}

void Speicherverwaltung::freigeben() { mi_collect(true); }

bool Speicherverwaltung::grosseSeiten() { return beratenerBereich; }
