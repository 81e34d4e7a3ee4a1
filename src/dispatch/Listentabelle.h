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

}  // namespace Listentabelle
