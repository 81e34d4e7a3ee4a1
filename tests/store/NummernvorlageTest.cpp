/*
 * Runs a table of templates through Nummernvorlage::formatieren: a template with at most one
 * accepted integer placeholder is filled in, and one with anything else after a percent sign comes
 * back whole.
 */
#include <gtest/gtest.h>

#include "store/Nummernvorlage.h"

TEST(Nummernvorlage, Formate) {
    struct Fall {
        const char* vorlage;
        qint32 n;
        const char* erwartet;
    };
    // One bad placeholder spoils the whole template: "%d%n" keeps its %d too. The width counts the
    // sign, so -42 in "%05d" is "-0042". The smallest qint32 is written as a subtraction because
    // 2147483648 does not fit an int.
    const Fall faelle[] = {
        {"%d", 7, "7"},
        {"%i", 7, "7"},
        {"R-%04d", 42, "R-0042"},
        {"%5d", 42, "   42"},
        {"%-5d|", 42, "42   |"},
        {"%+d", 42, "+42"},
        {"% d", 42, " 42"},
        {"%05d", -42, "-0042"},
        {"%#d", 3, "3"},
        {"%d", -2147483647 - 1, "-2147483648"},
        {"001-%d-Z2", 5, "001-5-Z2"},
        {"100%% %d", 5, "100% 5"},
        {"%%d", 5, "%d"},
        {"Bericht", 5, "Bericht"},
        {"100%%", 5, "100%"},
        {"", 5, ""},
        // Not a format we accept: the template stands as it is.
        {"%s", 5, "%s"},
        {"A%@B %d", 5, "A%@B %d"},
        {"%$d", 5, "%$d"},
        {"%S", 5, "%S"},
        {"%n", 5, "%n"},
        {"%d%n", 5, "%d%n"},
        {"%*d", 5, "%*d"},
        {"%x", 5, "%x"},
        {"%.3d", 5, "%.3d"},
        {"%ld", 5, "%ld"},
        {"%123d", 5, "%123d"},
        {"%d-%d", 5, "%d-%d"},
        {"%", 5, "%"},
        {"abc%", 5, "abc%"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Nummernvorlage::formatieren(QString::fromUtf8(f.vorlage), f.n),
                  QString::fromUtf8(f.erwartet))
            << f.vorlage;
}
