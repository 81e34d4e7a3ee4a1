/*
 * Builds the row lists for three navigation views and ties a row's path to its visibility bit in a
 * 32-bit mask. The table in bitpfade() is the one place where a path gets its bit: eintrag() looks
 * rows up in it while a list is built, and maskeUebernehmen() uses it to fold ticked rows back
 * into a mask. konfigurationsliste() goes the other way and tests the mask to decide which rows
 * appear, with many bits repeated there as literals, so a changed bit has to be changed in both
 * places. Captions may come from the Texte callback, but the paths stay fixed.
 */
#include "store/Navigationseintraege.h"

namespace {

// The leading spaces are the indentation on screen and also part of the paths, which are compared
// character by character. Changing them here but not in the literals that must match breaks the
// lookup.
const QString kAllgemein = QStringLiteral("     Allgemein");
const QString kStammdaten = QStringLiteral("   Stammdaten");
const QString kBeschriftungen = QStringLiteral("   Beschriftungen");
const QString kAktiveElemente = QStringLiteral("   Aktive Elemente");

using Zeile = Navigationseintraege::Zeile;

// A heading uses its caption as its path and carries bit 0, so it can't be switched through the
// mask.
Zeile kopf(const QString& beschriftung, const QString& symbol, int hoehe = 40) {
    return Zeile{beschriftung, beschriftung, symbol, hoehe, 0};
}

// Without a path argument the QString is null and the caption doubles as the path. A row whose
// caption comes from the callback or is shared with other rows therefore has to pass its path. A
// path unknown to the table, such as "Bearbeiten", gets bit 0.
Zeile eintrag(const QString& beschriftung, const QString& pfad = QString()) {
    const QString p = pfad.isNull() ? beschriftung : pfad;
    return Zeile{beschriftung, p, QString(), 30, Navigationseintraege::bitZuPfad(p)};
}

// For the three groups with a general row, pfad holds only the beginning of the path, not the
// whole of it.
struct Bitpfad {
    QString pfad;
    quint32 bit;
};

// In the order of comparison; the general paths are matched by beginning and end.
const QList<Bitpfad>& bitpfade() {
    // Built on the first call from the string constants above, so that call must not come before
    // they are initialised.
    static const QList<Bitpfad> liste = {
        {QStringLiteral("   Synchronisierung"), 0x2000000},
        {QStringLiteral("Datenbanken/Ausgeführte Arbeiten"), 0x1},
        {QStringLiteral("Datenbanken/Material (Freitext)"), 0x2},
        {QStringLiteral("Datenbanken/Material"), 0x4},
        {QStringLiteral("Datenbanken/Mitarbeiter"), 0x8},
        {QStringLiteral("Datenbanken/Fahrtpauschalen"), 0x10},
        {kStammdaten, 0x100},
        {QStringLiteral("     E-Mail"), 0x200},
        {QStringLiteral("     Layout"), 0x400},
        {QStringLiteral("     Datenformat"), 0x800},
        {kBeschriftungen, 0x1000},
        {QStringLiteral("     Nachrichtentexte"), 0x2000},
        {QStringLiteral("     Spalten"), 0x4000},
        {QStringLiteral("     Umrahmungen"), 0x10000},
        {QStringLiteral("     Positionierungen"), 0x20000},
        {kAktiveElemente, 0x100000},
        {QStringLiteral("     Zeiterfassung"), 0x200000},
        {QStringLiteral("AktiveElemente/Materialerfassung"), 0x400000},
        {QStringLiteral("     Zusatzfelder"), 0x800000},
        {QStringLiteral("     Auswahleinträge"), 0x40000},
        {QStringLiteral("   Material / Zeit"), 0x10000000},
        {QStringLiteral("   Überstunden"), 0x20000000},
    };
    return liste;
}

}  // namespace

// The three general rows share one caption; the group name put in front keeps their paths apart,
// as in "   Stammdaten     Allgemein".
QString Navigationseintraege::pfadStammdatenAllgemein() { return kStammdaten + kAllgemein; }
QString Navigationseintraege::pfadBeschriftungenAllgemein() { return kBeschriftungen + kAllgemein; }
QString Navigationseintraege::pfadAktiveElementeAllgemein() { return kAktiveElemente + kAllgemein; }

// Both ends must match. The bare group name fails the second test, so a group's heading is not
// mistaken for its general row.
bool Navigationseintraege::istAllgemeinPfad(const QString& pfad, const QString& gruppe) {
    return pfad.startsWith(gruppe) && pfad.endsWith(kAllgemein);
}

// The first match wins. "   Stammdaten     Allgemein" gives 0x100 and "     Layout" gives 0x400,
// while the heading "   Stammdaten" gives 0.
quint32 Navigationseintraege::bitZuPfad(const QString& pfad) {
    for (const Bitpfad& b : bitpfade()) {
        const bool gruppe =
            b.pfad == kStammdaten || b.pfad == kBeschriftungen || b.pfad == kAktiveElemente;
        // Ordinary paths are compared whole, because "Datenbanken/Material" is also the beginning
        // of "Datenbanken/Material (Freitext)", which has a bit of its own.
        if (gruppe ? istAllgemeinPfad(pfad, b.pfad) : pfad == b.pfad) return b.bit;
    }
    return 0;
}

// The order of insertion is the order of the rows. Rows added without a condition appear whatever
// the mask says.
QList<Zeile> Navigationseintraege::konfigurationsliste(const QString& name, qint32 bitsVz,
                                                       bool adressbuchIntern, const Texte& texte) {
    const quint32 bits = static_cast<quint32>(bitsVz);
    // One common bit is enough, so a heading tested with a mask of several bits appears as soon as
    // one of them is set.
    const auto an = [bits](quint32 maske) { return (bits & maske) != 0; };
    // Without a callback the text is empty and the caption shrinks to its indentation; the row and
    // its path remain.
    const auto t = [&texte](const char* id) {
        return texte ? texte(QString::fromLatin1(id)) : QString();
    };
    QList<Zeile> z;
    z << kopf(name, QStringLiteral("Stundenbericht.png"));
    z << eintrag(QStringLiteral("Bearbeiten")) << eintrag(QStringLiteral("     Neu"))
      << eintrag(QStringLiteral("     Berichtauswahl")) << eintrag(QStringLiteral("Vorschau"))
      << eintrag(QStringLiteral("Unterschreiben"));
    z << kopf(QStringLiteral("Organisation"), QStringLiteral("Organisation"));
    z << eintrag(QStringLiteral("   Archiv"));
    if (an(Synchronisierung)) z << eintrag(QStringLiteral("   Synchronisierung"));
    // Depends on the caller's flag alone, not on the mask.
    if (adressbuchIntern) z << eintrag(QStringLiteral("   Internes Adressbuch"));
    if (an(MaskeDatenbanken)) {
        z << kopf(QStringLiteral("Datenbanken"), QStringLiteral("Datenbanken"));
        if (an(0x1))
            z << eintrag(QStringLiteral("   ") + t("TextUeberschriftAusgefuehrteArbeiten"),
                         QStringLiteral("Datenbanken/Ausgeführte Arbeiten"));
        if (an(0x2))
            z << eintrag(QStringLiteral("   ") + t("TextUeberschriftMaterialFreitext"),
                         QStringLiteral("Datenbanken/Material (Freitext)"));
        if (an(0x4))
            z << eintrag(QStringLiteral("   ") + t("TextUeberschriftMaterial"),
                         QStringLiteral("Datenbanken/Material"));
        if (an(0x8))
            z << eintrag(QStringLiteral("   ") + t("TextUeberschriftMitarbeiter"),
                         QStringLiteral("Datenbanken/Mitarbeiter"));
        if (an(0x10))
            z << eintrag(QStringLiteral("   ") + t("TextUeberschriftFahrtpauschalen"),
                         QStringLiteral("Datenbanken/Fahrtpauschalen"));
    }
    // The indented groups that follow test their own masks and are not nested in this condition.
    if (an(MaskeKonfiguration))
        z << kopf(QStringLiteral("Konfiguration"), QStringLiteral("Konfiguration"), 80);
    if (an(MaskeStammdaten)) {
        z << kopf(kStammdaten, QStringLiteral("Stammdaten"));
        // The caption alone would be the same path for all three general rows.
        if (an(0x100)) z << eintrag(kAllgemein, pfadStammdatenAllgemein());
        if (an(0x200)) z << eintrag(QStringLiteral("     E-Mail"));
        if (an(0x400)) z << eintrag(QStringLiteral("     Layout"));
        if (an(0x800)) z << eintrag(QStringLiteral("     Datenformat"));
    }
    if (an(MaskeBeschriftungen)) {
        z << kopf(kBeschriftungen, QStringLiteral("Beschriftungen"));
        if (an(0x1000)) z << eintrag(kAllgemein, pfadBeschriftungenAllgemein());
        if (an(0x2000)) z << eintrag(QStringLiteral("     Nachrichtentexte"));
        if (an(0x4000)) z << eintrag(QStringLiteral("     Spalten"));
    }
    if (an(MaskeDarstellungen)) {
        z << kopf(QStringLiteral("   Darstellungen"), QStringLiteral("Darstellungen"));
        if (an(0x10000)) z << eintrag(QStringLiteral("     Umrahmungen"));
        if (an(0x20000)) z << eintrag(QStringLiteral("     Positionierungen"));
    }
    if (an(MaskeAktiveElemente)) {
        z << kopf(kAktiveElemente, QStringLiteral("AktiveElemente"));
        if (an(0x100000)) z << eintrag(kAllgemein, pfadAktiveElementeAllgemein());
        if (an(0x200000)) z << eintrag(QStringLiteral("     Zeiterfassung"));
        if (an(0x400000))
            z << eintrag(QStringLiteral("     ") + t("TextMaterialerfassung"),
                         QStringLiteral("AktiveElemente/Materialerfassung"));
        if (an(0x800000)) z << eintrag(QStringLiteral("     Zusatzfelder"));
        // This bit lies apart from the 0x100000 to 0x800000 of its neighbours. The row needs both
        // this bit and a hit on the mask of the group around it.
        if (an(0x40000)) z << eintrag(QStringLiteral("     Auswahleinträge"));
    }
    if (an(MaskeBerechnungen)) {
        z << kopf(QStringLiteral("Berechnungen"), QStringLiteral("Berechnungen"));
        if (an(0x10000000)) z << eintrag(QStringLiteral("   Material / Zeit"));
        if (an(0x20000000)) z << eintrag(QStringLiteral("   Überstunden"));
    }
    z << kopf(QStringLiteral("Einstellungen"), QStringLiteral("Einstellungen"));
    z << eintrag(QStringLiteral("   Navigation")) << eintrag(QStringLiteral("   Server"))
      << eintrag(QStringLiteral("   iPad-Freigaben"));
    // Only the settings page uses the bits of rows.
    for (Zeile& zeile : z) zeile.bit = 0;
    return z;
}

// Rows are built directly instead of through eintrag(), so all bits are 0 and no lookup takes
// place. The caption "   Servereinstellungen" occurs twice; only the longer path of the second row
// tells the two apart.
QList<Zeile> Navigationseintraege::administrationsliste() {
    // The captions and paths contain umlauts, hence UTF-8 here, whereas the text ids elsewhere are
    // plain ASCII and are read as Latin-1.
    const auto e = [](const char* beschriftung, const char* pfad) {
        return Zeile{QString::fromUtf8(beschriftung), QString::fromUtf8(pfad), QString(), 30, 0};
    };
    return {
        kopf(QStringLiteral("Administration"), QStringLiteral("Administration")),
        e("   Servereinstellungen", "   Servereinstellungen/Administration"),
        e("   Softwareaktualisierung", "   Softwareaktualisierung/Administration"),
        kopf(QStringLiteral("Anbindungen"), QStringLiteral("Anbindungen")),
        e("   Internes Adressbuch", "   Internes Adressbuch/Administration"),
        e("   Zusatzfelder", "   Zusatzfelder/Administration"),
        e("   Auswahleinträge", "   Auswahleinträge/Administration"),
        e("   Servereinstellungen", "   Servereinstellungen/Administration/Anbindungen"),
        e("   Archiv", "   Archiv/Administration"),
        kopf(QStringLiteral("   Datenbanken"), QStringLiteral("Datenbanken")),
        e("     Ausgeführte Arbeiten", "     Ausgeführte Arbeiten/Administration"),
        e("     Material (Freitext)", "     Material (Freitext)/Administration"),
        e("     Material", "     Material/Administration"),
        e("     Mitarbeiter", "     Mitarbeiter/Administration"),
        e("     Fahrtpauschalen", "     Fahrtpauschalen/Administration"),
    };
}

// Takes no mask: switched-off rows must be listed too, so that they can be switched on again. Each
// row that is not a heading carries its bit from the table.
QList<Zeile> Navigationseintraege::einstellungsliste(const Texte& texte) {
    const auto t = [&texte](const char* id) {
        return texte ? texte(QString::fromLatin1(id)) : QString();
    };
    // A path that differs from the table by even one space would get bit 0, and maskeUebernehmen()
    // would then ignore its tick.
    return {
        kopf(QStringLiteral("Organisation"), QStringLiteral("Organisation")),
        eintrag(QStringLiteral("   Synchronisierung")),
        kopf(QStringLiteral("Datenbanken"), QStringLiteral("Datenbanken")),
        eintrag(QStringLiteral("   ") + t("TextUeberschriftAusgefuehrteArbeiten"),
                QStringLiteral("Datenbanken/Ausgeführte Arbeiten")),
        eintrag(QStringLiteral("   ") + t("TextUeberschriftMaterialFreitext"),
                QStringLiteral("Datenbanken/Material (Freitext)")),
        eintrag(QStringLiteral("   ") + t("TextUeberschriftMaterial"),
                QStringLiteral("Datenbanken/Material")),
        eintrag(QStringLiteral("   ") + t("TextUeberschriftMitarbeiter"),
                QStringLiteral("Datenbanken/Mitarbeiter")),
        eintrag(QStringLiteral("   ") + t("TextUeberschriftFahrtpauschalen"),
                QStringLiteral("Datenbanken/Fahrtpauschalen")),
        kopf(QStringLiteral("Konfiguration"), QStringLiteral("Konfiguration"), 80),
        kopf(kStammdaten, QStringLiteral("Stammdaten")),
        eintrag(kAllgemein, pfadStammdatenAllgemein()),
        eintrag(QStringLiteral("     E-Mail")),
        eintrag(QStringLiteral("     Layout")),
        eintrag(QStringLiteral("     Datenformat")),
        kopf(kBeschriftungen, QStringLiteral("Beschriftungen")),
        eintrag(kAllgemein, pfadBeschriftungenAllgemein()),
        eintrag(QStringLiteral("     Nachrichtentexte")),
        eintrag(QStringLiteral("     Spalten")),
        kopf(QStringLiteral("   Darstellungen"), QStringLiteral("Darstellungen")),
        eintrag(QStringLiteral("     Umrahmungen")),
        eintrag(QStringLiteral("     Positionierungen")),
        kopf(kAktiveElemente, QStringLiteral("AktiveElemente")),
        eintrag(kAllgemein, pfadAktiveElementeAllgemein()),
        eintrag(QStringLiteral("     Zeiterfassung")),
        eintrag(QStringLiteral("     ") + t("TextMaterialerfassung"),
                QStringLiteral("AktiveElemente/Materialerfassung")),
        eintrag(QStringLiteral("     Zusatzfelder")),
        eintrag(QStringLiteral("     Auswahleinträge")),
        kopf(QStringLiteral("Berechnungen"), QStringLiteral("Berechnungen")),
        eintrag(QStringLiteral("   Material / Zeit")),
        eintrag(QStringLiteral("   Überstunden")),
    };
}

// Changes only the bits named by the given rows and keeps the others. With maske 0x5,
// "Datenbanken/Material" off and "Datenbanken/Mitarbeiter" on, 0x4 is cleared and 0x8 set, which
// gives 0x9. If a path occurs twice, the later row decides.
qint32 Navigationseintraege::maskeUebernehmen(qint32 maske,
                                              const QList<std::pair<QString, bool>>& zeilen) {
    quint32 m = static_cast<quint32>(maske);
    for (const auto& [pfad, an] : zeilen) {
        const quint32 bit = bitZuPfad(pfad);
        // Headings and paths without a bit end up here and leave the mask alone.
        if (bit == 0) continue;
        // Cleared first in either case, so that an unticked row really switches its bit off.
        m &= ~bit;
        if (an) m |= bit;
    }
    return static_cast<qint32>(m);
}
