#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

// Puts the text a refresh brings from the model into a field the user may be typing in.
// A field that already shows the text is left alone: its caret, selection, scroll position
// and undo history stay, and no change is signalled. A field whose text differs gets the new
// text by one replacement of the part that differs, so that the caret and the selection stay
// at their place in the text around it; its undo history starts anew, as it described a text
// that is no longer there (another report's, or one a reload replaced). A text with nothing
// in common with the old one is set as the field sets any text. Either way the field counts
// as unmodified afterwards, as after setText.
class Feldinhalt {
  public:
    static void setzen(QPlainTextEdit* feld, const QString& text);
    static void setzen(QTextEdit* feld, const QString& text);
    static void setzen(QLineEdit* feld, const QString& text);
    // An editable pop-up through its line; another one chooses the entry of that text.
    static void setzen(QComboBox* feld, const QString& text);
};
