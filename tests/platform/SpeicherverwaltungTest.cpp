#include <gtest/gtest.h>

#include <mimalloc.h>
#include <cstdlib>
#include <cstring>

#include "platform/Speicherverwaltung.h"

// Explicit huge pages (reserved by an administrator for other programs) are never taken,
// whatever the environment asks; transparent huge pages only with VELMORA_HUGEPAGES=1.
TEST(Speicherverwaltung, NurTransparenteGrosseSeiten) {
    mi_option_enable(mi_option_large_os_pages);  // as MIMALLOC_LARGE_OS_PAGES=1 would
    Speicherverwaltung::einrichten();
    EXPECT_FALSE(mi_option_is_enabled(mi_option_large_os_pages));
    const char* schalter = std::getenv("VELMORA_HUGEPAGES");
    EXPECT_EQ(Speicherverwaltung::grosseSeiten(), schalter && std::strcmp(schalter, "1") == 0);
    // Memory used and given back keeps working.
    for (int i = 0; i < 1000; ++i) {
        void* p = mi_malloc(64 * 1024);
        ASSERT_NE(p, nullptr);
        std::memset(p, 1, 64 * 1024);
        mi_free(p);
    }
    Speicherverwaltung::freigeben();
}
