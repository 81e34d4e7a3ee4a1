#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "store/Datenmodell.h"

namespace {

QByteArray bytes(std::initializer_list<int> werte) {
    QByteArray b;
    for (const int w : werte) b.append(static_cast<char>(w));
    return b;
}

std::optional<QByteArray> verschluesseln(const QByteArray& d) {
    return Datenmodell::absicherung(1, d);
}
std::optional<QByteArray> entschluesseln(const QByteArray& d) {
    return Datenmodell::absicherung(0, d);
}

TEST(Absicherung, EmptyDataStaysEmpty) {
    EXPECT_EQ(verschluesseln(QByteArray()), QByteArray());
    EXPECT_EQ(entschluesseln(QByteArray()), QByteArray());
    EXPECT_FALSE(entschluesseln(QByteArray("x")));
}

// Fixed vectors: stored files and the pasteboard depend on exactly these bytes.
TEST(Absicherung, KnownVectors) {
    EXPECT_EQ(verschluesseln(QByteArray("x")), bytes({0x9E, 'x', 0x37}));
    EXPECT_EQ(verschluesseln(QByteArray("ab")), bytes({0x61, 0xB1, 0x0A, 0xC8}));
    EXPECT_EQ(verschluesseln(QByteArray("abc")), bytes({0x61, 0xB0, 'b', 0x0A, 0xC9}));
    EXPECT_EQ(Datenmodell::absicherung(-7, QByteArray("ab")), verschluesseln(QByteArray("ab")));
    // Two bytes unscramble to nothing only when they carry the check of an empty sum.
    EXPECT_EQ(entschluesseln(bytes({0x9E, 0x37})), QByteArray());
    EXPECT_FALSE(entschluesseln(bytes({0x9E, 0x38})));
}

TEST(Absicherung, RoundTripsAnyData) {
    QRandomGenerator zufall(4711);
    for (int n = 1; n <= 300; ++n) {
        QByteArray klar(n, '\0');
        for (char& c : klar) c = static_cast<char>(zufall.bounded(256));
        const auto verdeckt = verschluesseln(klar);
        ASSERT_TRUE(verdeckt);
        ASSERT_EQ(verdeckt->size(), n + 2);
        EXPECT_EQ(entschluesseln(*verdeckt), klar) << n;
        EXPECT_EQ(verschluesseln(klar), verdeckt);  // deterministic
    }
}

TEST(Absicherung, ChangedBytesFailTheCheckExceptTheOddMiddle) {
    const QByteArray klar("Meier;ftp://server/ordner;meier;geheim!");
    ASSERT_EQ(klar.size() % 2, 1);
    const QByteArray verdeckt = *verschluesseln(klar);
    for (qsizetype i = 0; i < verdeckt.size(); ++i) {
        QByteArray kaputt = verdeckt;
        kaputt[i] = static_cast<char>(kaputt[i] ^ 0x01);
        const auto ergebnis = entschluesseln(kaputt);
        if (i == verdeckt.size() / 2)
            EXPECT_TRUE(ergebnis) << "the unmasked middle byte carries no check";
        else
            EXPECT_FALSE(ergebnis) << i;
    }
    // The middle part is the text reversed and masked: no readable password in the file.
    EXPECT_FALSE(verdeckt.contains("geheim"));
    EXPECT_FALSE(entschluesseln(klar));
}

}  // namespace
