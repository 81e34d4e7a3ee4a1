#pragma once

#include <QStringList>

class QTableWidget;
class QWidget;

// The read-only lists of the dispatch sheets: one row per entry, whole rows selected one at a
// time, Tab leaving the list, long texts elided (their whole text in the tool tip) so that a
// sheet never grows past the screen.
namespace Listentabelle {

QTableWidget* erzeugen(QWidget* eltern, const QString& name, const QStringList& spalten);
// Sets the cells of a row from the first spalte on, each read-only.
void zeileSetzen(QTableWidget* tabelle, int zeile, const QStringList& texte, int spalte = 0);
// Gives a sheet built around its list (filled, in its layout) the width and the height that
// show every row of the list without scrolling, as far as the screen's free height allows;
// a longer list scrolls. A wrapped text of the sheet keeps all its lines, however few the
// rows: the sheet is never lower than that, nor narrower than the width given, also when
// the user makes it smaller again.
void fensterEinpassen(QWidget* fenster, const QTableWidget* tabelle, int breite);

}  // namespace Listentabelle
