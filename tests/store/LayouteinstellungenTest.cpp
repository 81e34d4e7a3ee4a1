/*
 * Checks the pure functions behind the layout settings: the mail recipient mask, trimming of the
 * contractor address, the page choice for images and the coupling of the two signature boxes. The
 * functions take values and return results, so the tests need no fixture and no order.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "store/Layouteinstellungen.h"

namespace {

using L = Layouteinstellungen;

TEST(Layouteinstellungen, MailempfaengerBits) {
    struct Fall {
        qint32 wert;
        bool liste, bcc, rechnung, ort;
        qint32 zurueck;
    };
    // The bits are 1 list, 2 bcc, 4 invoice addressee and 8 place of work, so 5 means list and
    // invoice addressee. Higher bits are ignored on reading and lost on writing back: 31 returns
    // as 15.
    const Fall faelle[] = {
        {7, true, true, true, false, 7},    {31, true, true, true, true, 15},
        {0, false, false, false, false, 0}, {8, false, false, false, true, 8},
        {-1, true, true, true, true, 15},   {16, false, false, false, false, 0},
        {5, true, false, true, false, 5},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(L::mailempfangAn(f.wert, L::Liste), f.liste) << f.wert;
        EXPECT_EQ(L::mailempfangAn(f.wert, L::Bcc), f.bcc) << f.wert;
        EXPECT_EQ(L::mailempfangAn(f.wert, L::Rechnungsadressat), f.rechnung) << f.wert;
        EXPECT_EQ(L::mailempfangAn(f.wert, L::Ausfuehrungsort), f.ort) << f.wert;
        EXPECT_EQ(L::mailEmpfaenger(f.liste, f.bcc, f.rechnung, f.ort), f.zurueck) << f.wert;
    }
}

TEST(Layouteinstellungen, AdresseNurAnDenEndenBeschnitten) {
    // Indentation before the first line goes too, while line breaks between lines stay.
    EXPECT_EQ(L::auftragnehmerAdresse("\n\n  Muster GmbH\nHauptstr. 1\n"),
              "Muster GmbH\nHauptstr. 1");
    EXPECT_EQ(L::auftragnehmerAdresse(" \t\r\n"), "");
    EXPECT_EQ(L::auftragnehmerAdresse("A\n\nB"), "A\n\nB");
}

TEST(Layouteinstellungen, BildplatzDesBildfelds) {
    struct Fall {
        int verwendung, seite;
        bool folgeseiten;
    };
    // Following pages need use 1 together with a page other than 0, so page -1 counts as well.
    // hintergrundSeiteAktiv() treats -1 differently and returns false.
    const Fall faelle[] = {{0, 0, false}, {0, 1, false},  {1, 0, false},
                           {1, 1, true},  {-1, 1, false}, {1, -1, true}};
    for (const Fall& f : faelle)
        EXPECT_EQ(L::folgeseiten(f.verwendung, f.seite), f.folgeseiten)
            << f.verwendung << "/" << f.seite;
    EXPECT_TRUE(L::hintergrundSeiteAktiv(1));
    EXPECT_FALSE(L::hintergrundSeiteAktiv(0));
    EXPECT_FALSE(L::hintergrundSeiteAktiv(-1));
}

TEST(Layouteinstellungen, UnterschriftenGekoppelt) {
    struct Fall {
        bool ersteKlick;  // which box was clicked
        bool erste, zweite;
        bool ersteNeu, zweiteNeu;
    };
    const Fall faelle[] = {
        {true, false, true, false, false},  // first unticked: second goes off too
        {false, false, true, true, true},   // second ticked: first goes on too
        {false, true, false, true, false},  // second unticked: first stays
        {true, true, false, true, false},   // first ticked: second stays off
    };
    for (const Fall& f : faelle) {
        // Both functions receive the state after the click, so a box just unticked arrives as
        // false. The second signature is never left on without the first.
        const auto neu = f.ersteKlick ? L::ersteGeklickt(f.erste, f.zweite)
                                      : L::zweiteGeklickt(f.erste, f.zweite);
        EXPECT_EQ(neu.erste, f.ersteNeu);
        EXPECT_EQ(neu.zweite, f.zweiteNeu);
    }
}

}  // namespace
