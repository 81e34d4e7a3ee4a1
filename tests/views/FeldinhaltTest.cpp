#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "support/Tastatur.h"
#include "views/Feldinhalt.h"

namespace {

// One kind of text field, in an active window of its own, with the focus.
struct Feld {
    QWidget fenster;
    QWidget* widget = nullptr;
    bool mehrzeilig = false;
    std::function<QString()> text;
    std::function<void(const QString&)> setzen;  // as a refresh does
    // Caret and anchor of the selection (both the caret when nothing is selected).
    std::function<std::pair<int, int>()> marke;
    std::function<void(int, int)> markeSetzen;
    std::function<bool()> geaendert;  // the field's modified flag
    int aenderungen = 0;              // text changes signalled

    void zeigen() {
        auto* l = new QVBoxLayout(&fenster);
        l->addWidget(widget);
        fenster.resize(300, 120);
        fenster.show();
        fenster.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&fenster));
        widget->setFocus();
        QApplication::processEvents();
    }
};

template <typename Textfeld>
std::unique_ptr<Feld> textfeld() {
    auto f = std::make_unique<Feld>();
    auto* t = new Textfeld(&f->fenster);
    f->widget = t;
    f->mehrzeilig = true;
    f->text = [t] { return t->toPlainText(); };
    f->setzen = [t](const QString& s) { Feldinhalt::setzen(t, s); };
    f->marke = [t] { return std::pair{t->textCursor().position(), t->textCursor().anchor()}; };
    f->markeSetzen = [t](int position, int anker) {
        QTextCursor c = t->textCursor();
        c.setPosition(anker);
        c.setPosition(position, QTextCursor::KeepAnchor);
        t->setTextCursor(c);
    };
    f->geaendert = [t] { return t->document()->isModified(); };
    QObject::connect(t, &Textfeld::textChanged, [p = f.get()] { ++p->aenderungen; });
    f->zeigen();
    return f;
}

std::unique_ptr<Feld> zeilenfeld(QLineEdit* z, QWidget* widget, std::unique_ptr<Feld> f) {
    f->widget = widget;
    f->text = [z] { return z->text(); };
    f->marke = [z] {
        const int p = z->cursorPosition();
        if (!z->hasSelectedText()) return std::pair{p, p};
        const int s = z->selectionStart();
        return std::pair{p, p == s ? s + int(z->selectionLength()) : s};
    };
    f->markeSetzen = [z](int position, int anker) { z->setSelection(anker, position - anker); };
    f->geaendert = [z] { return z->isModified(); };
    QObject::connect(z, &QLineEdit::textChanged, [p = f.get()] { ++p->aenderungen; });
    f->zeigen();
    return f;
}

std::unique_ptr<Feld> zeile() {
    auto f = std::make_unique<Feld>();
    auto* z = new QLineEdit(&f->fenster);
    f->setzen = [z](const QString& s) { Feldinhalt::setzen(z, s); };
    return zeilenfeld(z, z, std::move(f));
}

std::unique_ptr<Feld> auswahlfeld() {
    auto f = std::make_unique<Feld>();
    auto* box = new QComboBox(&f->fenster);
    box->setEditable(true);
    box->addItems({"Helvetica", "Times"});
    f->setzen = [box](const QString& s) { Feldinhalt::setzen(box, s); };
    return zeilenfeld(box->lineEdit(), box, std::move(f));
}

struct Art {
    const char* name;
    std::unique_ptr<Feld> (*machen)();
};
const Art kArten[] = {{"QPlainTextEdit", textfeld<QPlainTextEdit>},
                      {"QTextEdit", textfeld<QTextEdit>},
                      {"QLineEdit", zeile},
                      {"QComboBox", auswahlfeld}};

// A text with its caret "|" and, where a selection is, its anchor "^".
struct Markiert {
    QString text;
    int position = 0;
    int anker = 0;
};
Markiert lesen(const QString& markiert) {
    Markiert m;
    m.text = markiert;
    m.text.remove(QLatin1Char('|')).remove(QLatin1Char('^'));
    const qsizetype strich = markiert.indexOf(QLatin1Char('|'));
    const qsizetype dach = markiert.indexOf(QLatin1Char('^'));
    m.position = int(strich - (dach >= 0 && dach < strich ? 1 : 0));
    m.anker = dach < 0 ? m.position : int(dach - (strich < dach ? 1 : 0));
    return m;
}
QString markieren(const QString& text, std::pair<int, int> marke) {
    QString m = text;
    const auto [position, anker] = marke;
    if (anker == position) return m.insert(position, QLatin1Char('|'));
    if (anker > position)
        return m.insert(anker, QLatin1Char('^')).insert(position, QLatin1Char('|'));
    return m.insert(position, QLatin1Char('|')).insert(anker, QLatin1Char('^'));
}

// A refresh bringing a changed text: the text is the new one, the caret and the selection
// stay at their place in the text around the change.
TEST(Feldinhalt, EinfuegemarkeBleibtAnIhremPlatzImText) {
    const struct {
        const char* vorher;
        const char* neu;
        const char* nachher;
    } faelle[] = {
        // Typed text saved in another form: the caret stays after what is left of it.
        {"19,50|", "19,5", "19,5|"},
        {"Leitung AAA BBB| verlegt", "Leitung AAA verlegt", "Leitung AAA| verlegt"},
        {"Leitung AAA BBB verlegt|", "Leitung AAA verlegt", "Leitung AAA verlegt|"},
        // A change before the caret moves it with its text, one after it leaves it.
        {"Leitung |verlegt", "Die Leitung verlegt", "Die Leitung |verlegt"},
        {"Lei|tung verlegt", "Leitung neu verlegt", "Lei|tung neu verlegt"},
        {"Leitung| verlegt", "Leitung verlegt und geprüft", "Leitung| verlegt und geprüft"},
        // A selection keeps the text it held.
        {"Leitung ^verlegt|", "Die Leitung verlegt", "Die Leitung ^verlegt|"},
        {"Leitung |verlegt^", "Die Leitung verlegt", "Die Leitung |verlegt^"},
        // A caret in the replaced part goes to the end of the replacement.
        {"Leitung v|erlegt", "Leitung gelegt", "Leitung ge|legt"},
        {"Dose |gesetzt", "Dosen gesetzt", "Dosen |gesetzt"},
        // Never between the halves of a character.
        {"Łukasz 😀|", "Łukasz 😁", "Łukasz 😁|"},
        {"|😀 Sánchez", "😁 Sánchez", "|😁 Sánchez"},
        // Lines of a text view.
        {"Zeile 1\nZeile |2\nZeile 3", "Zeile 0\nZeile 1\nZeile 2\nZeile 3",
         "Zeile 0\nZeile 1\nZeile |2\nZeile 3"},
        {"Zeile 1\nZeile 2|", "Zeile 1\r\nZeile 2\r\nZeile 3", "Zeile 1\nZeile 2|\nZeile 3"},
    };
    for (const Art& art : kArten) {
        const auto feld = art.machen();
        for (const auto& f : faelle) {
            const Markiert vorher = lesen(QString::fromUtf8(f.vorher));
            const QString neu = QString::fromUtf8(f.neu);
            if (!feld->mehrzeilig && QString(vorher.text + neu).contains(QLatin1Char('\n')))
                continue;
            SCOPED_TRACE(std::string(art.name) + ": " + f.vorher + " -> " + f.neu);
            feld->setzen(vorher.text);
            feld->markeSetzen(vorher.position, vorher.anker);
            feld->setzen(neu);
            EXPECT_EQ(markieren(feld->text(), feld->marke()).toStdString(), f.nachher);
            EXPECT_FALSE(feld->geaendert());
            EXPECT_TRUE(feld->widget->hasFocus());
        }
    }
}

// A refresh bringing the text the field shows leaves it as it is: the caret and selection
// stay, no change is signalled, and Ctrl+Z takes back the typing before it. A changed text
// starts the history anew: Ctrl+Z does not bring back a text the model no longer holds.
TEST(Feldinhalt, GleicherTextBleibtUnberuehrtMitSeinerGeschichte) {
    for (const Art& art : kArten) {
        SCOPED_TRACE(art.name);
        const auto feld = art.machen();
        feld->setzen(QStringLiteral("Leitung verlegt"));
        feld->markeSetzen(7, 7);
        Tastatur::tippen(QApplication::focusWidget(), QStringLiteral(" AAA"));
        feld->markeSetzen(11, 8);
        const int aenderungen = feld->aenderungen;
        feld->setzen(QStringLiteral("Leitung AAA verlegt"));
        EXPECT_EQ(feld->aenderungen, aenderungen);
        EXPECT_EQ(markieren(feld->text(), feld->marke()).toStdString(), "Leitung ^AAA| verlegt");
        EXPECT_FALSE(feld->geaendert());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(feld->text().toStdString(), "Leitung verlegt");

        // Typed again, then a changed text: nothing to take back.
        Tastatur::tippen(QApplication::focusWidget(), QStringLiteral(" BBB"));
        feld->setzen(QStringLiteral("Leitung verlegt, geprüft"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(feld->text().toStdString(), "Leitung verlegt, geprüft");
    }
}

// A text view keeps the place the user scrolled to, whether the refresh leaves its text or
// changes a line out of sight; a text of other line breaks is the same text.
TEST(Feldinhalt, TextansichtBleibtWoSieHingerolltWurde) {
    for (const Art& art : kArten) {
        const auto feld = art.machen();
        if (!feld->mehrzeilig) continue;
        SCOPED_TRACE(art.name);
        QStringList zeilen;
        for (int i = 0; i < 200; ++i) zeilen.append(QStringLiteral("Zeile %1").arg(i));
        feld->setzen(zeilen.join(QLatin1Char('\n')));
        auto* flaeche = static_cast<QAbstractScrollArea*>(feld->widget);
        QScrollBar* leiste = flaeche->verticalScrollBar();
        ASSERT_GT(leiste->maximum(), 20);
        feld->markeSetzen(0, 0);
        leiste->setValue(leiste->maximum() / 2);
        const int oben = leiste->value();
        Tastatur::tippen(QApplication::focusWidget(), QStringLiteral("AAA"));
        leiste->setValue(oben);
        zeilen[0].prepend(QStringLiteral("AAA"));

        feld->setzen(zeilen.join(QStringLiteral("\r\n")));
        EXPECT_EQ(leiste->value(), oben);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(feld->text().startsWith(QStringLiteral("Zeile 0\n")));
        Tastatur::tippen(QApplication::focusWidget(), QStringLiteral("AAA"));

        leiste->setValue(oben);
        zeilen[199] = QStringLiteral("Zeile 199, geändert");
        feld->setzen(zeilen.join(QLatin1Char('\n')));
        EXPECT_EQ(leiste->value(), oben);
        EXPECT_EQ(markieren(feld->text(), feld->marke()).left(12).toStdString(), "AAA|Zeile 0\n");
    }
}

}  // namespace
