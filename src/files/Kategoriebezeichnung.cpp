/*
 * Brings a typed category name into its file-name form, tells whether that altered it or clashes
 * with another category, and words the message for either case.
 */
#include "files/Kategoriebezeichnung.h"

#include "platform/Dateinamenform.h"

Kategoriebezeichnung::Ergebnis Kategoriebezeichnung::pruefen(const QString& eingabe,
                                                             const QString& leer,
                                                             const QStringList& andere) {
    const QString name = eingabe.isEmpty() ? leer : eingabe;
    Ergebnis e;
    e.name = Dateinamenform::bilden(name);
    // Compared with the substituted name, not the raw entry: an empty entry counts as changed only
    // if the form of leer differs from leer.
    e.geaendert = e.name != name;
    // Looks up the formed name, case-sensitively, so andere must hold names in that same form for
    // a clash to show.
    e.vergeben = andere.contains(e.name);
    return e;
}

QString Kategoriebezeichnung::hinweisGeaendert(const QString& name) {
    return QStringLiteral(
               "Die Bezeichnung der Kategorie ist wegen der Verwendung von Umlauten bzw. "
               "Sonderzeichen ungeeiget, da diese direkt in den Dateinamen für die "
               "Synchronisierung per ftp eingeht. Die Bezeichnung wird daher in die Form "
               "'%1' geändert, bitte wählen Sie ggf. einen Namen mit ausschließlich "
               "alphanumerischen Zeichen.")
        .arg(name);
}

QString Kategoriebezeichnung::hinweisVergeben(const QString& name) {
    return QStringLiteral(
               "Eine Kategorie mit der Bezeichnung '%1' ist bereits vorhanden. Bitte wählen Sie "
               "eine andere Bezeichnung.")
        .arg(name);
}
