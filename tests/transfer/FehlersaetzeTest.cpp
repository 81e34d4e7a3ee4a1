/*
 * Feeds short sequences of failures and refusals to a fresh collector and checks the sentences it
 * returns, whether it counts as refusals only, and the closing sentence for both flag values.
 */
#include <gtest/gtest.h>

#include "transfer/Fehlersaetze.h"

// Only refusals, and at least one, make a run one that was held back on purpose.
TEST(FehlersaetzeTest, NurVerweigerungen) {
    const struct {
        const char* folge;  // f: a failure, v: a refusal
        bool nurVerweigerungen;
    } faelle[] = {{"", false},  {"v", true},   {"vv", true},
                  {"f", false}, {"vf", false}, {"fv", false}};
    for (const auto& f : faelle) {
        Fehlersaetze saetze;
        QStringList erwartet;
        // "vf" and "fv" both expect false: one failure outweighs a refusal, in either order. The
        // empty string skips this loop.
        for (const char* c = f.folge; *c; ++c) {
            // Numbered by the sentences so far, from 0, so a swapped or dropped one shows in the
            // comparison.
            const QString satz = QStringLiteral("Satz %1").arg(erwartet.size());
            if (*c == 'v')
                saetze.verweigerung(satz);
            else
                saetze.fehler(satz);
            erwartet << satz;
        }
        EXPECT_EQ(saetze.saetze(), erwartet) << f.folge;
        EXPECT_EQ(saetze.nurVerweigerungen(), f.nurVerweigerungen) << f.folge;
        // After "v" the answer was true; clearing must reset it along with the sentences.
        saetze.leeren();
        EXPECT_TRUE(saetze.saetze().isEmpty());
        EXPECT_FALSE(saetze.nurVerweigerungen());
    }
    EXPECT_EQ(Fehlersaetze::abschluss(QStringLiteral("Nicht vollständig."), true),
              QStringLiteral("Nicht vollständig. Bitte beachten Sie die Hinweise oben."));
    EXPECT_EQ(Fehlersaetze::abschluss(QStringLiteral("Nicht vollständig."), false),
              QStringLiteral("Nicht vollständig. Bitte versuchen Sie den Vorgang zu wiederholen "
                             "und prüfen Sie ggf. die ftp-Servereinstellungen."));
}
