// Master data of a realistic configuration, shared by the benchmarks that load, save,
// upload or start with one: employees, texts, zones, custom-field lists, address book,
// logo and open reports. Each benchmark adds its own material catalogue.
#pragma once

#include <QImage>
#include <QList>
#include <QStringList>
#include <memory>

#include "files/Adressbuch.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "model/Zeilenspeicher.h"
#include "store/Berichtsliste.h"
#include "store/DatenmodellApplikation.h"

namespace stammdaten {

using Zeilen = QList<QStringList>;

inline Zeilen tabelle(const QString& praefix, int anzahl, int spalten) {
    Zeilen zeilen;
    zeilen.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        QStringList zeile;
        for (int s = 0; s < spalten; ++s)
            zeile.append(QStringLiteral("%1 %2/%3 ä").arg(praefix).arg(i).arg(s));
        zeilen.append(zeile);
    }
    return zeilen;
}

// The article rows of material group gruppe of a large catalogue, anzahl in each group:
// unique numbers, descriptions and prices of a few dozen values, units and groups that
// repeat, now and then a quoted cell.
inline Zeilenspeicher artikel(int gruppe, int anzahl) {
    Zeilenspeicher zeilen;
    for (int i = 0; i < anzahl; ++i) {
        const int n = gruppe * anzahl + i;
        zeilen.append(
            QStringList{QString::number(100000 + n),
                        QStringLiteral("Kupferrohr %1 mm, weichgeglüht").arg(10 + n % 40),
                        n % 7 == 0 ? QStringLiteral("Übergang \"%1\"; Größe").arg(n % 13)
                                   : QStringLiteral("Muffe Messing"),
                        n % 3 == 0 ? QStringLiteral("Stück") : QStringLiteral("m"),
                        QStringLiteral("%1,%2").arg(n % 500).arg(n % 100, 2, 10, QLatin1Char('0')),
                        QStringLiteral("Sanitär")});
    }
    return zeilen;
}

// The internal address book: anzahl firms.
inline void adressen(DatenmodellApplikation& m, int anzahl) {
    m.adressbuch()->eintraege().clear();
    for (int i = 0; i < anzahl; ++i) {
        auto e = std::make_shared<Adressbucheintrag>();
        e->setFirma(QStringLiteral("Firma %1 GmbH & Co. KG").arg(i));
        e->setNachname(QStringLiteral("Müller %1").arg(i));
        e->setStrasseHausnr(QStringLiteral("Hauptstraße %1").arg(i));
        e->setOrt(QStringLiteral("Köln"));
        m.adressbuch()->eintraege().append(e);
    }
}

inline void fuellen(DatenmodellApplikation& m, int offeneBerichte) {
    *m.mitarbeiterauswahl() = tabelle(QStringLiteral("Mitarbeiter"), 50, 6);
    *m.arbeitenauswahl() = tabelle(QStringLiteral("Arbeit"), 500, 1);
    *m.materialfreitextauswahl() = tabelle(QStringLiteral("Freitext"), 200, 1);
    *m.fahrtpauschalenauswahl() = tabelle(QStringLiteral("Zone"), 20, 2);
    for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n)
        m.zusatzfelder()->setAuswahlliste(n, tabelle(QStringLiteral("Wert"), 50, 1));
    adressen(m, 300);
    QImage logo(400, 200, QImage::Format_ARGB32);
    logo.fill(Qt::darkBlue);
    m.setAuftragnehmerLogo(logo);
    QList<std::shared_ptr<Stundenbericht>> berichte;
    for (int i = 0; i < offeneBerichte; ++i) {
        auto b = std::make_shared<Stundenbericht>();
        b->setBerichtNrAktuell(QString::number(1000 + i));
        b->setArbeiten(QStringLiteral("Heizung gewartet, Ventile getauscht."));
        berichte.append(b);
    }
    m.stundenberichte()->setListe(berichte);
    m.setAktuellerBericht(berichte.first());
}

}  // namespace stammdaten
