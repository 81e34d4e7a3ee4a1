#include "platform/Schriftenvorbereitung.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QFontDatabase>

namespace {

// What the main thread finds once it has waited: fontconfig's configuration with the
// system's fonts in place; once the list's thread has ended, Qt's font list.
TEST(SchriftenvorbereitungTest, KonfigurationUndSchriftenlisteSindDaWennDasFensterSieBraucht) {
    const Schriftenvorbereitung schriften;
    schriften.konfigurationAbwarten();
    FcConfig* konfiguration = FcConfigReference(nullptr);
    ASSERT_NE(konfiguration, nullptr);
    const FcFontSet* system = FcConfigGetFonts(konfiguration, FcSetSystem);
    EXPECT_TRUE(system && system->nfont > 0);
    FcConfigDestroy(konfiguration);
    { const std::jthread liste = schriften.listeLesen(); }
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

}  // namespace
