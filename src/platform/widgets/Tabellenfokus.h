#pragma once

class QTableWidget;
class QWidget;

// Tables whose rows are cell widgets (text fields, buttons): a click lands in the cell's
// widget, never in the table. For the Edit menu such a table counts as focused while the
// focus is in the table or in one of its cells.
class Tabellenfokus {
  public:
    // Whether the window's focus is the table or lies inside it.
    static bool hat(const QTableWidget* tabelle);
};
