/*
 * Runs single server reply lines through Antwortleser::angekuendigteGroesse and compares the
 * optional size it returns with the expected one.
 */
#include <gtest/gtest.h>

#include "transfer/Antwortleser.h"

// The size a server names as it opens a file's data connection, as vsftpd and proftpd write it;
// any other form names none.
TEST(AntwortleserTest, AngekuendigteGroesse) {
    // With two sizes in brackets the last counts: "(7 bytes) (99 bytes)" gives 99. The reply code
    // counts too: 125 and 226 give none despite "(1234 bytes)".
    const struct {
        QByteArray zeile;
        // Zero is a size, nullopt is none; twenty nines exceed qint64 and must give nullopt, not a
        // wrapped number.
        std::optional<qint64> groesse;
    } faelle[] = {
        {"150 Opening BINARY mode data connection for a.csv (1234 bytes).", 1234},
        {"150 Opening BINARY mode data connection for a.csv (1234 bytes)", 1234},
        {"150 Opening BINARY mode data connection for (x) (0 bytes).", 0},
        {"150 Opening BINARY mode data connection for a (7 bytes) (99 bytes).", 99},
        {"150 File status okay. About to open data connection.", std::nullopt},
        {"150 Accepted data connection", std::nullopt},
        {"150 (12 kbytes)", std::nullopt},
        {"150 ( bytes)", std::nullopt},
        {"150 (-5 bytes)", std::nullopt},
        {"150 (1 2 bytes)", std::nullopt},
        {"150 (99999999999999999999 bytes)", std::nullopt},
        {"125 Data connection already open (1234 bytes)", std::nullopt},
        {"226 Transfer complete (1234 bytes)", std::nullopt},
        {"", std::nullopt},
    };
    // EXPECT lets the remaining rows run after a mismatch.
    for (const auto& fall : faelle)
        EXPECT_EQ(Antwortleser::angekuendigteGroesse(fall.zeile), fall.groesse)
            << fall.zeile.constData();
}
