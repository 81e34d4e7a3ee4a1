/*
 * Checks the static rules of FTPServerablage that need no server connection: which server
 * directory a configuration uses, which file names count as what, and which item bits remain for a
 * server. The first test changes one configuration step by step, so each expectation depends on
 * the setters called before it. The second passes plain values and keeps no state.
 */
#include <gtest/gtest.h>

#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "transfer/FTPServerablage.h"

using A = FTPServerablage;

TEST(FTPServerablageTest, VerzeichnisseVonSynchronisierungUndArbeitsauftraegen) {
    auto k = Applikationskonfiguration::init();
    k->setApplikationsname(QStringLiteral("Velmora"));
    auto m = k->datenmodell();
    m->setSynchronisierungFTPlokalVerzeichnis(QStringLiteral("Firma"));
    m->setSynchronisierungFTPglobalVerzeichnis(QStringLiteral("Zentrale"));
    // Both directory names are already set here, yet the application's name wins: a typed name
    // counts only once its Manuell flag is on.
    EXPECT_EQ(A::verzeichnisSynchronisierung(*k, true), QStringLiteral("Velmora"));
    EXPECT_EQ(A::verzeichnisSynchronisierung(*k, false), QStringLiteral("Velmora"));
    EXPECT_EQ(A::verzeichnisArbeitsauftraege(*k), A::anzeigename());
    EXPECT_FALSE(A::anzeigename().isEmpty());

    m->setSynchronisierungFTPlokalVerzeichnisManuell(true);
    EXPECT_EQ(A::verzeichnisSynchronisierung(*k, true), QStringLiteral("Firma"));
    EXPECT_EQ(A::verzeichnisArbeitsauftraege(*k), QStringLiteral("Firma"));
    EXPECT_EQ(A::verzeichnisArchivzusammenfassung(*k), QStringLiteral("Firma"));
    // The local flag leaves the global directory alone; each server has its own switch.
    EXPECT_EQ(A::verzeichnisSynchronisierung(*k, false), QStringLiteral("Velmora"));
    m->setSynchronisierungFTPglobalVerzeichnisManuell(true);
    EXPECT_EQ(A::verzeichnisSynchronisierung(*k, false), QStringLiteral("Zentrale"));
}

TEST(FTPServerablageTest, NamenUndMaske) {
    EXPECT_EQ(A::berichtDateiname(QStringLiteral("18/A")), QStringLiteral("18_A.xml"));
    EXPECT_EQ(A::berichtDateiname(QStringLiteral("2024/7")), QStringLiteral("2024_7.xml"));
    // A report without a number has no file name: ".xml" would be hidden from the tablets.
    EXPECT_EQ(A::berichtDateiname(QString()), std::nullopt);
    EXPECT_EQ(A::berichtDateiname(QStringLiteral("  ")), std::nullopt);

    // Both base names are passed because "MaterialFreitext" also begins with "Material" and must
    // not count as a material file.
    const QString m = QStringLiteral("Material");
    const QString f = QStringLiteral("MaterialFreitext");
    const struct {
        const char* name;
        bool material;
        bool gruppe;
    } faelle[] = {
        {"Material", true, false},
        {"Material.csv", true, false},
        {"Material-Kupfer", true, true},
        {"Material-Kupfer.csv", true, true},
        {"MaterialFreitext", false, false},
        {"MaterialFreitext.csv", false, false},
        {"Mitarbeiter", false, false},
        {"Material-Rohr_DN20-2.csv", true, true},
        {"Material-Kupfer.csv.defekt-2026-12-15-000000", true, false},
        {"Material-Kupfer.csv.velmora-Ab12Cd", true, false},
        {"Material-Notizen.txt", true, false},
        {"Material-", true, false},
        {"Material-.csv", true, false},
    };
    // A group needs a non-empty name after the hyphen and either no ending or ".csv", so
    // "Material-.csv" and "Material-Notizen.txt" are material files but no groups.
    for (const auto& fall : faelle) {
        EXPECT_EQ(A::istMaterialdatei(QLatin1String(fall.name), m, f), fall.material) << fall.name;
        EXPECT_EQ(A::istMaterialgruppendatei(QLatin1String(fall.name), m), fall.gruppe)
            << fall.name;
    }

    for (const char* name : {"14.12.26.xml.velmora-Ab12Cd", "14.12.26.NV.pdf.velmora-x9Y8z7"})
        EXPECT_TRUE(A::istUnterbrocheneSpeicherung(QLatin1String(name))) << name;
    // The last two names fail narrowly: one has nothing before the suffix, the other five
    // characters after the hyphen instead of six.
    for (const char* name : {"14.12.26.xml", "14.12.26_2.NV.pdf", "Bericht.backup", "einstellungen",
                             ".velmora-Ab12Cd", "14.12.26.xml.velmora-Ab12C"})
        EXPECT_FALSE(A::istUnterbrocheneSpeicherung(QLatin1String(name))) << name;

    // With false only the low eight bits survive: 0x3FF becomes 0xFF, and 0x200, bit 9 alone,
    // becomes 0.
    EXPECT_EQ(A::maskeFuerServer(0x3FF, false), 0xFF);
    EXPECT_EQ(A::maskeFuerServer(0x3FF, true), 0x3FF);
    EXPECT_EQ(A::maskeFuerServer(0x200, false), 0);
}
