#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The width lists of the time and material tables as the column pages edit them: one whole
// percentage per switched-on row column, in column order, not keyed by column.
class Spaltenbreiten {
  public:
    // The width a column without a usable entry gets.
    static constexpr qint32 kStandardbreite = 10;

    enum class Summenfarbe { Gelb, Gruen, Rot };

    // A width field's text as a whole number: leading blanks, a sign, the digits up to the
    // first other character; 0 when it does not begin with a number.
    static qint32 wert(const QString& text);
    // The width a field stands for: its number, or 10 when that is 0 or less.
    static qint32 breite(const QString& text);
    // The share each other shown column keeps at least when one width is typed.
    static constexpr qint32 kMindestanteil = 5;

    // The widest one column may be typed when anzahl row columns are shown: the others keep
    // their least share of the table.
    static qint32 hoechstbreite(qsizetype anzahl);
    // Why a typed width (the field's text) is refused with anzahl row columns shown (a German
    // text for the user), none when it is accepted.
    static std::optional<QString> einwand(const QString& text, qsizetype anzahl);

    // Below 100 yellow, 100 green, above red.
    static Summenfarbe farbe(qint64 summe);

    // The texts of the width fields for the columns whose switches are given: the k-th
    // switched-on column shows the k-th entry ("10" beyond the list), a switched-off column
    // shows "".
    static QStringList feldtexte(const QList<bool>& aktiv, const QList<qint32>& liste);

    // The automatic split of 100 percent over the given weights (those of the switched-on
    // columns, in order): each weight times 100 / sum in single precision, truncated, and the
    // first entry corrected until the sum is 100. Empty when the weights add up to 0.
    static QList<qint32> aufteilung(const QList<qint32>& gewichte);
};
