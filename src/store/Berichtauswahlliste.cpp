/*
 * Gives a report its display title and decides which of two reports is listed first. The title is
 * the report's own or one put together from its address, numbers and date. For sorting, schluessel
 * turns date and title into a key with the collator of titelordnung, and kleiner compares only
 * such keys. Keys that are compared must come from collators with the same settings.
 */
#include "store/Berichtauswahlliste.h"

#include <QCollator>
#include <QLocale>

#include "model/Adressbucheintrag.h"
#include "model/Stundenbericht.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

QString Berichtauswahlliste::berichttitel(const DatenmodellApplikation& modell,
                                          const Stundenbericht& bericht) {
    if (!bericht.bezeichnung().isEmpty()) return bericht.bezeichnung();
    // An address taken from the address book ends with a line break of its own; the title
    // gets no empty line from it.
    QString adresse = bericht.rechnungsadresse();
    while (adresse.endsWith(QLatin1Char('\n')) || adresse.endsWith(QLatin1Char('\r')))
        adresse.chop(1);
    QString text = adresse + QLatin1Char('\n');
    if (!bericht.berichtNrAktuell().isEmpty())
        text += QStringLiteral("%1: %2\n")
                    .arg(modell.ueberschriftBerichtNrAusgabe(), bericht.berichtNrAktuell());
    const auto eintrag = bericht.rechnungsadresseAdressbucheintrag();
    if (eintrag && !eintrag->nr().isEmpty())
        text += QStringLiteral("Nummer: %1\n").arg(eintrag->nr());
    if (bericht.datum().isValid())
        text += Datenmodell::stringFromDateTime(bericht.datum()).value_or(QString()) +
                QLatin1Char('\n');
    // The line break after the address is there even when the address is empty, so a length of 1
    // means that no part gave any text.
    if (text.size() == 1) return modell.ueberschriftStundenberichtAusgabe();
    return text;
}

QCollator Berichtauswahlliste::titelordnung() {
    QCollator ordnung{QLocale()};
    ordnung.setCaseSensitivity(Qt::CaseInsensitive);
    return ordnung;
}

Berichtauswahlliste::Schluessel Berichtauswahlliste::schluessel(const Stundenbericht& bericht,
                                                                const QString& titel,
                                                                const QCollator& ordnung) {
    const QDateTime datum = bericht.datum();
    // The 0 of an undated report only fills the field: kleiner reads datum when both reports are
    // dated.
    return {datum.isValid(), datum.isValid() ? datum.toMSecsSinceEpoch() : 0,
            ordnung.sortKey(titel)};
}

bool Berichtauswahlliste::kleiner(const Schluessel& a, const Schluessel& b, int sortierung) {
    if (sortierung == 1) {
        if (a.datiert && b.datiert) return a.datum < b.datum;
        // A dated report comes before an undated one, and two undated ones fall through to the
        // title. Two reports with the same instant are equal whatever their titles, so a stable
        // sort leaves them as they stood.
        if (a.datiert != b.datiert) return a.datiert;
    }
    return a.titel.compare(b.titel) < 0;
}

bool Berichtauswahlliste::kleiner(const DatenmodellApplikation& modell, const Stundenbericht& a,
                                  const Stundenbericht& b, int sortierung) {
    const QCollator ordnung = titelordnung();
    return kleiner(schluessel(a, berichttitel(modell, a), ordnung),
                   schluessel(b, berichttitel(modell, b), ordnung), sortierung);
}
