/*
 * Checks that storing the two release switches in an option mask changes bits 0 and 1 and keeps
 * the others.
 */
#include <gtest/gtest.h>

#include "store/Freigabemaske.h"

namespace {

// With both switches off, 0x5 loses bit 0 and keeps bit 2, giving 0x4.
TEST(FreigabemaskeTest, AndereBitsBleiben) {
    const struct {
        qint32 optionen;
        bool termin, upload;
        qint32 ergebnis;
    } faelle[] = {
        {0x5, false, false, 0x4}, {0x0, false, true, 0x2},  {0x4, true, true, 0x7},
        {0x3, true, false, 0x1},  {-1, false, false, ~0x3}, {0x0, false, false, 0x0},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Freigabemaske::uebernehmen(f.optionen, f.termin, f.upload), f.ergebnis)
            << f.optionen;
    }
    EXPECT_TRUE(Freigabemaske::terminanlage(0x5));
    EXPECT_FALSE(Freigabemaske::inkrementellerArchivUpload(0x5));
}

}  // namespace
