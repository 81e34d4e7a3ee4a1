/*
 * Checks the rows that a 32-bit settings mask puts into the navigation list, and the way back from
 * switches to mask. konfigurationsliste turns title, mask, flag and text lookup into rows;
 * einstellungsliste gives the rows of the settings page, where the ones that can be switched carry
 * a bit. bitZuPfad finds the bit for a path, and maskeUebernehmen writes path/switch pairs into an
 * existing mask. Labels and paths carry leading spaces as indentation, and these count in every
 * comparison here.
 */
#include <gtest/gtest.h>

#include "store/Navigationseintraege.h"

namespace {

QStringList beschriftungen(const QList<Navigationseintraege::Zeile>& zeilen) {
    QStringList liste;
    for (const auto& z : zeilen) liste.append(z.beschriftung);
    return liste;
}

// Stands in for the text table: the identifier comes back in angle brackets, so an expected label
// shows which text was asked for, whatever the real table holds.
QString text(const QString& id) { return "<" + id + ">"; }

TEST(NavigationseintraegeTest, OhneBitsNurDieFestenEintraege) {
    const auto zeilen = Navigationseintraege::konfigurationsliste("Firma", 0, false, text);
    EXPECT_EQ(beschriftungen(zeilen),
              QStringList({"Firma", "Bearbeiten", "     Neu", "     Berichtauswahl", "Vorschau",
                           "Unterschreiben", "Organisation", "   Archiv", "Einstellungen",
                           "   Navigation", "   Server", "   iPad-Freigaben"}));
    EXPECT_TRUE(zeilen.first().kopf());
    EXPECT_FALSE(zeilen.at(1).kopf());
}

TEST(NavigationseintraegeTest, AlleBitsZeigenJedenEintragInIhrerOrdnung) {
    const auto zeilen = Navigationseintraege::konfigurationsliste("Firma", -1, true, text);
    EXPECT_EQ(zeilen.size(), 42);
    const QStringList b = beschriftungen(zeilen);
    // A missing row fails here too: with both labels absent, indexOf gives -1 on the left and -1 +
    // 1 = 0 on the right.
    EXPECT_EQ(b.indexOf("   Internes Adressbuch"), b.indexOf("   Synchronisierung") + 1);
    // In "Aktive Elemente" the entry of bit 0x40000 comes last.
    EXPECT_EQ(b.indexOf("     Auswahleinträge"), b.indexOf("     Zusatzfelder") + 1);
    const auto material = std::find_if(zeilen.begin(), zeilen.end(), [](const auto& z) {
        return z.pfad == "AktiveElemente/Materialerfassung";
    });
    ASSERT_NE(material, zeilen.end());
    EXPECT_EQ(material->beschriftung, "     <TextMaterialerfassung>");
    const auto konfiguration = std::find_if(zeilen.begin(), zeilen.end(), [](const auto& z) {
        return z.beschriftung == "Konfiguration";
    });
    EXPECT_EQ(konfiguration->hoehe, 80);
    // The three general entries share their label but not their path.
    QStringList allgemein;
    for (const auto& z : zeilen)
        if (z.beschriftung == "     Allgemein") allgemein.append(z.pfad);
    // A path joins the heading's label and the entry's label, spaces included: "   Stammdaten" + "
    // Allgemein". That keeps equal labels apart.
    EXPECT_EQ(allgemein,
              QStringList({"   Stammdaten     Allgemein", "   Beschriftungen     Allgemein",
                           "   Aktive Elemente     Allgemein"}));
}

TEST(NavigationseintraegeTest, KopfZeigtSichMitEinemBitSeinerGruppe) {
    const struct {
        qint32 bits;
        QStringList zwischen;  // rows between "   Archiv" and "Einstellungen"
    } faelle[] = {
        {0x10000000, {"Konfiguration", "Berechnungen", "   Material / Zeit"}},
        {0x40000, {"Konfiguration", "   Aktive Elemente", "     Auswahleinträge"}},
        {0x2000000, {"   Synchronisierung"}},
        {0x4, {"Datenbanken", "   <TextUeberschriftMaterial>"}},
    };
    for (const auto& f : faelle) {
        const QStringList b =
            beschriftungen(Navigationseintraege::konfigurationsliste("F", f.bits, false, text));
        // Cuts out what the mask added. With no bits "   Archiv" is row 7 and "Einstellungen" row
        // 8, so nothing lies between; with 0x2000000 one row does, and mid(8, 1) returns it.
        const qsizetype von = b.indexOf("   Archiv") + 1;
        EXPECT_EQ(b.mid(von, b.indexOf("Einstellungen") - von), f.zwischen) << f.bits;
    }
}

TEST(NavigationseintraegeTest, EinGeloeschtesBitNimmtNurSeinenEintrag) {
    const qint32 maske = -8388609;  // all bits but 0x800000
    // The expectation comes from the full list less one label, so a heading lost along with the
    // entry, or a changed order, fails as well.
    const QStringList alle =
        beschriftungen(Navigationseintraege::konfigurationsliste("F", -1, false, text));
    QStringList erwartet = alle;
    erwartet.removeOne("     Zusatzfelder");
    EXPECT_EQ(beschriftungen(Navigationseintraege::konfigurationsliste("F", maske, false, text)),
              erwartet);
}

TEST(NavigationseintraegeTest, BitsDerPfade) {
    // A bare "     Allgemein" names no heading and gives 0, and so does "Synchronisierung" without
    // its indentation. Text between heading and entry does not matter, as the "/irgendwas" case
    // shows.
    const struct {
        const char* pfad;
        quint32 bit;
    } faelle[] = {
        {"   Synchronisierung", 0x2000000},
        {"Datenbanken/Material (Freitext)", 0x2},
        {"Datenbanken/Material", 0x4},
        {"   Stammdaten     Allgemein", 0x100},
        {"   Stammdaten/irgendwas     Allgemein", 0x100},
        {"   Beschriftungen     Allgemein", 0x1000},
        {"   Aktive Elemente     Allgemein", 0x100000},
        {"     Auswahleinträge", 0x40000},
        {"   Überstunden", 0x20000000},
        {"     Allgemein", 0},
        {"Bearbeiten", 0},
        {"   Navigation", 0},
        {"Synchronisierung", 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Navigationseintraege::bitZuPfad(QString::fromUtf8(f.pfad)), f.bit) << f.pfad;
    // Every entry of the settings page has a bit, every header none.
    for (const auto& z : Navigationseintraege::einstellungsliste(text))
        EXPECT_EQ(z.bit == 0, z.kopf()) << z.beschriftung.toStdString();
    EXPECT_EQ(Navigationseintraege::einstellungsliste(text).size(), 30);
}

TEST(NavigationseintraegeTest, UebernehmenLaesstFremdeBitsStehen) {
    // Headers have no bit to switch, so only entries become pairs; all are on except "
    // Zusatzfelder" (0x800000).
    QList<std::pair<QString, bool>> zeilen;
    for (const auto& z : Navigationseintraege::einstellungsliste(text))
        if (!z.kopf()) zeilen.append({z.pfad, z.pfad != "     Zusatzfelder"});
    EXPECT_EQ(Navigationseintraege::maskeUebernehmen(-1, zeilen), -8388609);
    // Bits of no entry (5-7, 15, 19, 24, 26, 27, 30, 31) keep their value either way.
    const qint32 fremd = static_cast<qint32>(0xCC0880E0u);
    EXPECT_EQ(Navigationseintraege::maskeUebernehmen(fremd, zeilen),
              static_cast<qint32>(0xCC0880E0u | ((0x30F77F1Fu | 0x2000000u) & ~0x800000u)));
    for (auto& z : zeilen) z.second = false;
    EXPECT_EQ(Navigationseintraege::maskeUebernehmen(-1, zeilen),
              static_cast<qint32>(~(0x30F77F1Fu | 0x2000000u)));
}

}  // namespace
