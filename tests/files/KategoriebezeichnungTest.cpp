/*
 * Checks how a category name is turned into a form fit for a file name and when it is refused as
 * already taken. A table of inputs goes through pruefen, which yields the resulting name and two
 * flags, one for a changed spelling and one for a clash with the other names. A second test pins
 * the wording of the hint that belongs to each flag.
 */
#include <gtest/gtest.h>

#include "files/Kategoriebezeichnung.h"

namespace {

TEST(KategoriebezeichnungTest, NameInDateinamenformUndDoppelteAbgelehnt) {
    const struct {
        const char* eingabe;
        QStringList andere;
        // Space, slash and quote each turn into one underscore, so Rohr 1/2" gives Rohr_1_2_,
        // while the hyphen in Kabel-2 stays.
        const char* name;
        bool geaendert;
        bool vergeben;
    } faelle[] = {
        {"Tür", {}, "T_r", true, false},
        {"", {}, "Standard", false, false},
        {"Kabel-2", {"Standard"}, "Kabel-2", false, false},
        {"Rohr 1/2\"", {}, "Rohr_1_2_", true, false},
        {"Standard", {"Standard"}, "Standard", false, true},
        {"", {"Standard"}, "Standard", false, true},
        // The form counts: "Tür" and "T_r" would share one file.
        {"Tür", {"T_r"}, "T_r", true, true},
        // Files differ by case on the office side: no guess beyond equal names.
        {"lager", {"Lager"}, "lager", false, false},
    };
    for (const auto& f : faelle) {
        // An empty input takes the default given as second argument without counting as changed,
        // yet it still clashes if that default is among the others.
        const auto e = Kategoriebezeichnung::pruefen(QString::fromUtf8(f.eingabe),
                                                     QStringLiteral("Standard"), f.andere);
        EXPECT_EQ(e.name, QString::fromUtf8(f.name)) << f.eingabe;
        EXPECT_EQ(e.geaendert, f.geaendert) << f.eingabe;
        EXPECT_EQ(e.vergeben, f.vergeben) << f.eingabe;
    }
}

TEST(KategoriebezeichnungTest, Hinweistexte) {
    EXPECT_EQ(Kategoriebezeichnung::hinweisGeaendert("T_r"),
              QString::fromUtf8(
                  "Die Bezeichnung der Kategorie ist wegen der Verwendung von Umlauten bzw. "
                  "Sonderzeichen ungeeiget, da diese direkt in den Dateinamen für die "
                  "Synchronisierung per ftp eingeht. Die Bezeichnung wird daher in die Form "
                  "'T_r' geändert, bitte wählen Sie ggf. einen Namen mit ausschließlich "
                  "alphanumerischen Zeichen."));
    EXPECT_EQ(Kategoriebezeichnung::hinweisVergeben("Lager"),
              QString::fromUtf8("Eine Kategorie mit der Bezeichnung 'Lager' ist bereits "
                                "vorhanden. Bitte wählen Sie eine andere Bezeichnung."));
}

}  // namespace
