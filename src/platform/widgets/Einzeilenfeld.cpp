/*
 * Raises the line edit's length limit in both constructors.
 */
#include "platform/widgets/Einzeilenfeld.h"

#include <limits>

Einzeilenfeld::Einzeilenfeld(QWidget* eltern) : QLineEdit(eltern) {
    setMaxLength(std::numeric_limits<int>::max());
}

// Delegating first lifts the limit, so setText does not cut a longer text.
Einzeilenfeld::Einzeilenfeld(const QString& text, QWidget* eltern) : Einzeilenfeld(eltern) {
    setText(text);
}
