#include <gtest/gtest.h>

#include <QTest>
#include <csignal>

#include "platform/Beendigungssignale.h"

namespace {

volatile std::sig_atomic_t fremderHandler = 0;
void fremd(int) { fremderHandler = 1; }

// SIGTERM and SIGHUP reach the main loop as one call, however many arrive; the handlers that
// were there before come back when the object goes.
TEST(Beendigungssignale, SignaleWerdenEinAufrufImHauptthread) {
    struct sigaction vorher {};
    vorher.sa_handler = fremd;
    sigemptyset(&vorher.sa_mask);
    struct sigaction altTerm {
    }, altHup{};
    ASSERT_EQ(sigaction(SIGTERM, &vorher, &altTerm), 0);
    ASSERT_EQ(sigaction(SIGHUP, &vorher, &altHup), 0);
    {
        int aufrufe = 0;
        Beendigungssignale signale([&aufrufe] { ++aufrufe; });
        ASSERT_TRUE(signale.aktiv());
        EXPECT_FALSE(signale.ausgeloest());
        ASSERT_EQ(std::raise(SIGTERM), 0);
        // The handler only notes it: the call comes from the main loop.
        EXPECT_TRUE(signale.ausgeloest());
        EXPECT_EQ(aufrufe, 0);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(QTest::qWaitFor([&aufrufe] { return aufrufe > 0; }, 30000));
        QTest::qWait(50);
        EXPECT_EQ(aufrufe, 1);
        EXPECT_EQ(fremderHandler, 0);
    }
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_EQ(fremderHandler, 1);
    sigaction(SIGTERM, &altTerm, nullptr);
    sigaction(SIGHUP, &altHup, nullptr);
}

}  // namespace
