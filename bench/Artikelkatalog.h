// The material catalogue the list benchmarks fill: articles in no order, as an import leaves
// them, with words that need a collation (umlauts, capitals) and the cells of a real article.
#pragma once

#include <QList>
#include <QStringList>

namespace artikelkatalog {

// A scrambled but repeatable order of 0 .. n-1.
inline quint32 streuen(quint32 i) {
    i ^= i >> 16;
    i *= 0x45d9f3bU;
    i ^= i >> 16;
    return i;
}

inline QList<QStringList> artikelzeilen(int anzahl) {
    static const char* const woerter[] = {"Kupferrohr",   "Übergang", "Muffe",        "Ventil",
                                          "Flansch",      "Bogen",    "Dübel",        "Schraube",
                                          "älteres Teil", "Zulauf",   "Österr. Norm", "Abzweig"};
    QList<QStringList> zeilen;
    zeilen.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        const quint32 h = streuen(quint32(i));
        zeilen.append({QStringLiteral("%1 %2 mm, Nr. %3")
                           .arg(QString::fromUtf8(woerter[h % 12]))
                           .arg(h % 40)
                           .arg(h % 1000003),
                       QString::number(100000 + i), i % 3 ? QStringLiteral("m") : "Stück",
                       QStringLiteral("%1,%2").arg(h % 500).arg(h % 100, 2, 10, QLatin1Char('0')),
                       QString(), QStringLiteral("19"), QStringLiteral("10")});
    }
    return zeilen;
}

}  // namespace artikelkatalog
