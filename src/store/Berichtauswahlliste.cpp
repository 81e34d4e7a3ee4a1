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
    if (text.size() == 1) return modell.ueberschriftStundenberichtAusgabe();
    return text;
}

bool Berichtauswahlliste::kleiner(const DatenmodellApplikation& modell, const Stundenbericht& a,
                                  const Stundenbericht& b, int sortierung) {
    if (sortierung == 1) {
        const bool da = a.datum().isValid();
        const bool db = b.datum().isValid();
        if (da && db) return a.datum() < b.datum();
        if (da != db) return da;
    }
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(berichttitel(modell, a), berichttitel(modell, b)) < 0;
}
