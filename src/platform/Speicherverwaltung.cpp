#include "platform/Speicherverwaltung.h"

#include <mimalloc.h>

namespace {

// mimalloc sets up its first memory segments while the libraries initialise, before main();
// an option set later reaches only later segments. A pre-init entry of the executable runs
// before every library initialiser, and mi_option_enable only writes a flag (no allocation).
void grosseSeitenEinschalten() { mi_option_enable(mi_option_large_os_pages); }

[[gnu::section(".preinit_array"),
  gnu::used]] void (*const vorInitialisierung)() = grosseSeitenEinschalten;

}  // namespace

void Speicherverwaltung::einrichten() {
    // The work happens before main(); calling this from main() links the pre-init entry into
    // the program (a static library contributes only the objects a program refers to).
    mi_option_enable(mi_option_large_os_pages);
}
