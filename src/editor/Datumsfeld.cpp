#include "editor/Datumsfeld.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {
// The numbers a line shows, in order; a zero put before a digit changes none of them.
QList<int> zahlen(const QString& text) {
    QList<int> liste;
    QString ziffern;
    const QString bisZumEnde = text + u' ';
    for (const QChar c : bisZumEnde) {
        if (c.isDigit()) {
            ziffern += c;
        } else if (!ziffern.isEmpty()) {
            liste.append(ziffern.toInt());
            ziffern.clear();
        }
    }
    return liste;
}
}  // namespace

Datumsfeld::Datumsfeld(QWidget* eltern) : QDateTimeEdit(eltern) {
    lineEdit()->installEventFilter(this);
}

std::optional<QList<Datumsfeld::Abschnitt>> Datumsfeld::abschnitte(const QString& text) const {
    const QString format = displayFormat();
    QList<Abschnitt> liste;
    int stelle = 0;
    for (int f = 0; f < format.size();) {
        const QChar zeichen = format.at(f);
        if (!zeichen.isLetter()) {
            if (stelle >= text.size() || text.at(stelle) != zeichen) return std::nullopt;
            ++stelle;
            ++f;
            continue;
        }
        int buchstaben = 0;
        while (f < format.size() && format.at(f) == zeichen) {
            ++f;
            ++buchstaben;
        }
        const int hoechstens = zeichen == u'y' ? buchstaben : 2;
        const int anfang = stelle;
        while (stelle < text.size() && text.at(stelle).isDigit()) ++stelle;
        if (stelle - anfang > hoechstens) return std::nullopt;
        liste.append({anfang, stelle - anfang, hoechstens});
    }
    if (stelle != text.size()) return std::nullopt;
    return liste;
}

QValidator::State Datumsfeld::validate(QString& text, int& position) const {
    QString gelesen = text;
    int stelle = position;
    const QValidator::State zustand = QDateTimeEdit::validate(gelesen, stelle);
    // Qt's field may only put a zero before a digit; any other change is one the user did not
    // type (a day cut to the month's last), and a digit it refuses in the form of the line
    // (an hour of 25) is kept as well. Such a line reads as no value yet.
    if (zustand != QValidator::Invalid && zahlen(gelesen) == zahlen(text)) {
        text = gelesen;
        position = stelle;
        return zustand;
    }
    const auto liste = abschnitte(text);
    if (!liste) return QValidator::Invalid;
    if (zustand == QValidator::Invalid) {
        // Qt's field stops reading at a refused section and goes on placing the sections after
        // it where they were before; it would take the caret in them for another section and
        // put back its previous value. A line of the same form that it reads places them anew.
        QString form = text;
        for (const Abschnitt& a : *liste) form.replace(a.anfang, a.laenge, QString(a.laenge, u'1'));
        int formstelle = position;
        QDateTimeEdit::validate(form, formstelle);
    }
    return QValidator::Intermediate;
}

bool Datumsfeld::gehalten() const {
    const QString text = lineEdit()->text();
    QString gelesen = text;
    int stelle = lineEdit()->cursorPosition();
    const QValidator::State zustand = QDateTimeEdit::validate(gelesen, stelle);
    return (zustand == QValidator::Invalid || zahlen(gelesen) != zahlen(text)) &&
           abschnitte(text).has_value();
}

int Datumsfeld::abschnittBei(int position) const {
    const auto liste = abschnitte(lineEdit()->text());
    if (!liste) return -1;
    for (int i = 0; i < liste->size(); ++i) {
        const Abschnitt& a = liste->at(i);
        if (position >= a.anfang && position <= a.anfang + a.laenge) return i;
    }
    return -1;
}

void Datumsfeld::abschnittWaehlen(int abschnitt) {
    if (abschnitt < 0 || abschnitt >= sectionCount()) return;
    const auto liste = abschnitte(lineEdit()->text());
    if (gehalten() && liste && abschnitt < liste->size() && liste->at(abschnitt).laenge > 0) {
        // A selection moves the caret without the field reading the line, which it does when
        // the caret alone goes to another section.
        const Abschnitt& a = liste->at(abschnitt);
        lineEdit()->setSelection(a.anfang + a.laenge, -a.laenge);
        return;
    }
    setCurrentSectionIndex(abschnitt);
    setSelectedSection(sectionAt(abschnitt));
}

void Datumsfeld::keyPressEvent(QKeyEvent* ereignis) {
    const bool ziffer = ereignis->text().size() == 1 && ereignis->text().at(0).isDigit();
    QDateTimeEdit::keyPressEvent(ereignis);
    // Qt's field moves on after a full section only when the line reads as a value.
    if (!ziffer || lineEdit()->hasSelectedText() || !gehalten()) return;
    const auto liste = abschnitte(lineEdit()->text());
    const int caret = lineEdit()->cursorPosition();
    for (int i = 0; i + 1 < liste->size(); ++i) {
        const Abschnitt& a = liste->at(i);
        if (a.laenge == a.hoechstens && a.anfang + a.laenge == caret) {
            abschnittWaehlen(i + 1);
            return;
        }
    }
}

bool Datumsfeld::eventFilter(QObject* objekt, QEvent* ereignis) {
    // A click into a held line would put back the previous value: it selects the section it
    // lands in instead.
    if (objekt == lineEdit() &&
        (ereignis->type() == QEvent::MouseButtonPress ||
         ereignis->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton && gehalten()) {
        const auto* maus = static_cast<QMouseEvent*>(ereignis);
        const int abschnitt =
            abschnittBei(lineEdit()->cursorPositionAt(maus->position().toPoint()));
        if (abschnitt >= 0) {
            if (!hasFocus()) setFocus(Qt::MouseFocusReason);
            abschnittWaehlen(abschnitt);
            return true;
        }
    }
    return QDateTimeEdit::eventFilter(objekt, ereignis);
}
