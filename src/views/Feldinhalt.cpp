/*
 * Replaces a field's text while carrying the caret and the selection over to the new text. Both
 * text views share one template that edits only the differing range of the document. The line edit
 * sets its whole text and then restores the mapped positions, and an editable combo box is handed
 * on to that overload.
 */
#include "views/Feldinhalt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/Textabweichung.h"

namespace {

// The text as a document holds it, one character per position: a line break of any kind
// is one block separator there.
QString alsDokumenttext(QString text) {
    // The pair must go first: replacing single \r characters before it would make two breaks out
    // of one \r\n and shift the positions after it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// A text view of either kind.
template <typename Textfeld>
void textSetzen(Textfeld* feld, const QString& text) {
    QTextDocument* dokument = feld->document();
    // toRawText keeps characters such as no-break spaces that toPlainText would replace, so an
    // unchanged text compares equal.
    const QString alt = alsDokumenttext(dokument->toRawText());
    const QString neu = alsDokumenttext(text);
    if (alt != neu) {
        // Taken as numbers: a cursor would move with the edit.
        const int position = feld->textCursor().position();
        const int anker = feld->textCursor().anchor();
        const Textabweichung a(alt, neu, position);
        if (a.anfang() == 0 && a.altEnde() == alt.size()) {
            // Nothing in common (another report's text): a new text as ever, from its start.
            feld->setPlainText(text);
        } else {
            QScrollBar* senkrecht = feld->verticalScrollBar();
            QScrollBar* waagerecht = feld->horizontalScrollBar();
            const int oben = senkrecht->value();
            const int links = waagerecht->value();
            QTextCursor cursor(dokument);
            // The edit block joins removal and insertion into one change. With anfang 5, altEnde 6
            // and neuEnde 7, one old character gives way to the two of neu.mid(5, 2).
            cursor.beginEditBlock();
            cursor.setPosition(int(a.anfang()));
            cursor.setPosition(int(a.altEnde()), QTextCursor::KeepAnchor);
            cursor.insertText(neu.mid(a.anfang(), a.neuEnde() - a.anfang()));
            cursor.endEditBlock();
            dokument->clearUndoRedoStacks();
            QTextCursor nachher(dokument);
            // Anchor first, then the caret with KeepAnchor, so a selection made backwards keeps
            // its direction.
            nachher.setPosition(int(a.position(anker)));
            nachher.setPosition(int(a.position(position)), QTextCursor::KeepAnchor);
            feld->setTextCursor(nachher);
            // The view stays where the user scrolled it.
            senkrecht->setValue(oben);
            waagerecht->setValue(links);
        }
    }
    dokument->setModified(false);
}

}  // namespace

void Feldinhalt::setzen(QPlainTextEdit* feld, const QString& text) { textSetzen(feld, text); }

void Feldinhalt::setzen(QTextEdit* feld, const QString& text) { textSetzen(feld, text); }

void Feldinhalt::setzen(QLineEdit* feld, const QString& text) {
    const QString alt = feld->text();
    if (alt != text) {
        const Textabweichung a(alt, text, feld->cursorPosition());
        const qsizetype position = a.position(feld->cursorPosition());
        const bool auswahl = feld->hasSelectedText();
        const int start = feld->selectionStart();
        const int ende = start + int(feld->selectionLength());
        // The anchor is the end of the selection opposite the caret: for a selection from 2 to 5
        // with the caret at 2 it is 5. If both positions map to themselves, setSelection(5, -3)
        // puts the caret back on the left. It is worked out before setText, which drops the
        // selection and moves the caret.
        const qsizetype anker = a.position(feld->cursorPosition() == start ? ende : start);
        feld->setText(text);
        if (auswahl && anker != position)
            feld->setSelection(int(anker), int(position - anker));
        else
            feld->setCursorPosition(int(position));
    }
    feld->setModified(false);
}

void Feldinhalt::setzen(QComboBox* feld, const QString& text) {
    if (QLineEdit* zeile = feld->lineEdit()) return setzen(zeile, text);
    // Without a line edit, a text that matches no entry leaves the current choice as it is.
    if (feld->currentText() != text) feld->setCurrentText(text);
}
