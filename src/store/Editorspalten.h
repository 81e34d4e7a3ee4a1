#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DatenmodellApplikation;
class Material;
class Taetigkeit;

// The columns of the editor's time and material tables: which columns a configuration
// switches on (in their fixed order), their headings, the text of the n-th switched-on
// column for one entry, and the column widths from a list of percentages.
class Editorspalten {
  public:
    // The headings of the switched-on columns, in table order.
    static QStringList zeiterfassungUeberschriften(const DatenmodellApplikation& modell);
    static QStringList materialUeberschriften(const DatenmodellApplikation& modell);

    // The text of column col (counted from 0 among the switched-on columns); none when col
    // lies beyond them.
    static std::optional<QString> zeiterfassungZelle(const DatenmodellApplikation& modell, int col,
                                                     const Taetigkeit& taetigkeit);
    static std::optional<QString> materialZelle(const DatenmodellApplikation& modell, int col,
                                                const Material& material);

    // The width of each of anzahl columns in a clip view breite points wide: percentage i
    // of the list (10 where the list is shorter) of the width, cut to a whole number, less 3;
    // a width beyond what a widget can take is held at that.
    static QList<int> spaltenbreiten(double breite, const QList<qint32>& prozente, int anzahl);
};
