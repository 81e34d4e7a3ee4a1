/*
 * Supplies fixed German help texts that explain placeholders to the user. nachricht builds the
 * long text from a lead sentence, the general placeholders, the address book table written out
 * twice under different letters, and the time recording placeholders. The einleitung functions
 * return lead sentences that fit its parameter. Nothing is replaced here: the percent signs are
 * plain text.
 */
#include "store/Platzhalterhilfe.h"

#include <QStringList>

QString Platzhalterhilfe::seitenzahl() {
    // Case matters in these placeholders: the small letter is the current page, the capital one
    // the total.
    return QStringLiteral(
        "Bei der Ausgabe der Seitenanzahl können die folgenden Platzhalter verwendet werden:\n"
        "%s - Aktuelle Seite\n"
        "%S - Gesamtanzahl Seiten");
}

// The lines are gathered in a list and joined at the end, so an empty entry becomes a blank line
// between sections.
QString Platzhalterhilfe::nachricht(const QString& einleitung) {
    // Each pair is a placeholder's ending and its description. The percent sign and the letter of
    // the section are left out, because the same table serves two sections.
    static const char* const adressbuch[][2] = {
        {"n", "Nummer"},
        {"g", "Gruppe"},
        {"k", "Kürzel"},
        {"f", "Firma"},
        {"an", "Anrede"},
        {"vn", "Vorname"},
        {"nn", "Nachname"},
        {"st", "Straße/Hausnr."},
        {"plz", "PLZ"},
        {"ort", "Ort"},
        {"ln", "Land"},
        {"tel", "Telefon"},
        {"fax", "Fay"},
        {"mail", "Mail"},
        {"www", "WWW"},
        {"s+", "Tage mit Skonto"},
        {"s-", "Tage ohne Skonto"},
        {"s", "Skontosatz [%]"},
        {"r", "Rabatt [%]"},
        {"stnr", "Steuernr."},
        {"z1", "Zusatz 1"},
        {"z2", "Zusatz 2"},
        {"z3", "Zusatz 3"},
        {"z4", "Zusatz 4"},
        {"z5", "Zusatz 5"},
    };
    // Writes the table once with the given letter after the percent sign: the entry "plz" becomes
    // "%Aplz - PLZ" for 'A' and "%Oplz - PLZ" for 'O'. The table is static, so the lambda needs no
    // capture for it.
    const auto block = [](QStringList& zeilen, QChar buchstabe) {
        // Decoded as UTF-8 because descriptions such as "Kürzel" hold characters outside ASCII.
        for (const auto& z : adressbuch)
            zeilen << QLatin1Char('%') + buchstabe + QString::fromUtf8(z[0]) +
                          QStringLiteral(" - ") + QString::fromUtf8(z[1]);
    };
    QStringList zeilen;
    // The literal brings its own leading blank, so the lead sentence should end with its full stop
    // and no blank after it.
    zeilen << einleitung + QStringLiteral(" Ersetzt werden folgende Platzhalter:") << QString()
           << QStringLiteral("%D - Datum") << QStringLiteral("%U - Datum mit Uhrzeit")
           << QStringLiteral("%T - Titel")
           << QStringLiteral("%N - Berichtnummer des aktuellen Berichts")
           << QStringLiteral("%Z1..16 - Ausgefüllte Zusatzfelder des aktuellen Berichts")
           << QStringLiteral("%R - Rechnungsadressat/Auftraggeber des aktuellen Berichts")
           << QStringLiteral("%% - Prozentzeichen") << QString()
           << QStringLiteral(
                  "Aus dem internen Adressbucheintrag des Rechnungsadressaten/Auftraggebers:")
           << QString();
    block(zeilen, QLatin1Char('A'));
    zeilen << QString() << QStringLiteral("Aus dem internen Adressbucheintrag des Ausführungsorts:")
           << QString();
    // A change to the table shows up in this section and in the one for 'A' alike.
    block(zeilen, QLatin1Char('O'));
    zeilen << QString() << QStringLiteral("Aus der Zeiterfassung:") << QString()
           << QStringLiteral("%Znm - Mitarbeitername")
           << QStringLiteral("%Zas - Arbeitszeitstunden-/AE-Satz")
           << QStringLiteral("%Zfs - Fahrzeitstunden-/AE-Satz")
           << QStringLiteral("%Zkm - Km-Pauschale") << QStringLiteral("%Zn - Normalstunden")
           << QStringLiteral("%Zü1 - Überstunden 1") << QStringLiteral("%Zü2 - Überstunden 2")
           << QStringLiteral("%Zü3 - Überstunden 3") << QStringLiteral("%Zü4 - Überstunden 4")
           << QStringLiteral("%Zsp - Spesen/Zone") << QStringLiteral("%Zp - Personalnummer");
    // join() sets breaks between the lines but none after the last, so both closing line breaks
    // are added here.
    return zeilen.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
}

QString Platzhalterhilfe::einleitungNachrichtentext() {
    return QStringLiteral("Der Nachrichtentext kann ergänzend mit Platzhaltern versehen werden.");
}

QString Platzhalterhilfe::einleitungNachrichtentextIntern() {
    return QStringLiteral(
        "Der Nachrichtentext zum internen Versand kann ergänzend mit Platzhaltern versehen "
        "werden.");
}

QString Platzhalterhilfe::einleitungNachrichtenbetreff() {
    return QStringLiteral(
        "Der Nachrichtenbetreff kann ergänzend mit Platzhaltern versehen werden.");
}

// Like the other lead sentences, this changes just the opening of the help; nachricht lists the
// same placeholders whichever one it is given.
QString Platzhalterhilfe::einleitungNachrichtenanhang() {
    return QStringLiteral(
        "Der Bezeichner des Nachrichtenanhangs kann ergänzend mit Platzhaltern versehen "
        "werden.");
}
