#include "editor/Dauerfeld.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "store/DatumauswahlRechnung.h"

Dauerfeld::Dauerfeld(QWidget* eltern) : QSpinBox(eltern) {
    setRange(0, static_cast<int>(DatumauswahlRechnung::maxDauer / 60.0));
    setAccelerated(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    lineEdit()->installEventFilter(this);
}

int Dauerfeld::abschnittBeiCursor() const {
    const qsizetype doppelpunkt = lineEdit()->text().indexOf(QLatin1Char(':'));
    return doppelpunkt >= 0 && lineEdit()->cursorPosition() > doppelpunkt ? 1 : 0;
}

void Dauerfeld::abschnittWaehlen(int abschnitt) {
    const QString t = lineEdit()->text();
    const int doppelpunkt = int(t.indexOf(QLatin1Char(':')));
    abschnitt_ = abschnitt;
    getippt_.clear();
    if (doppelpunkt < 0) return;
    if (abschnitt == 0)
        lineEdit()->setSelection(0, doppelpunkt);
    else
        lineEdit()->setSelection(doppelpunkt + 1, int(t.size()) - doppelpunkt - 1);
}

void Dauerfeld::focusInEvent(QFocusEvent* ereignis) {
    QSpinBox::focusInEvent(ereignis);
    abschnittWaehlen(0);
}

void Dauerfeld::focusOutEvent(QFocusEvent* ereignis) {
    const QString text = lineEdit()->text();
    const bool lesbar = textLesbar();
    QSpinBox::focusOutEvent(ereignis);
    // The spin box would show the previous value again, and a "Fertig" clicked now would take
    // that value for the text the user sees.
    if (!lesbar && lineEdit()->text() != text) lineEdit()->setText(text);
}

bool Dauerfeld::textLesbar() const {
    QString text = lineEdit()->text();
    int position = lineEdit()->cursorPosition();
    return validate(text, position) == QValidator::Acceptable;
}

int Dauerfeld::abschnittNachTaste(const QKeyEvent& taste) {
    if (taste.modifiers() & ~Qt::KeypadModifier) return -1;
    if (taste.key() == Qt::Key_Left) return 0;
    if (taste.key() == Qt::Key_Right || taste.text() == QLatin1String(":")) return 1;
    return -1;
}

bool Dauerfeld::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == lineEdit() && ereignis->type() == QEvent::MouseButtonRelease) {
        const bool ergebnis = QSpinBox::eventFilter(objekt, ereignis);
        if (!lineEdit()->hasSelectedText()) abschnittWaehlen(abschnittBeiCursor());
        return ergebnis;
    }
    return QSpinBox::eventFilter(objekt, ereignis);
}

void Dauerfeld::keyPressEvent(QKeyEvent* ereignis) {
    // Return would put the previous value back; the owner says that the text is unreadable.
    if ((ereignis->key() == Qt::Key_Return || ereignis->key() == Qt::Key_Enter) && !textLesbar()) {
        ereignis->ignore();
        return;
    }
    // As in a time field: the arrows and the colon go to a section, so that the digits typed
    // next replace it instead of being appended to the text ("01", Right, "15" is 01:15). A
    // text that cannot be read yet keeps the caret for mending it.
    if (const int abschnitt = abschnittNachTaste(*ereignis); abschnitt >= 0 && textLesbar()) {
        interpretText();
        abschnittWaehlen(abschnitt);
        return;
    }
    const QString t = ereignis->text();
    const bool ziffer = t.size() == 1 && t.at(0).isDigit() &&
                        !(ereignis->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (abschnitt_ < 0 || !ziffer) {
        abschnitt_ = -1;
        QSpinBox::keyPressEvent(ereignis);
        return;
    }
    getippt_ += t;
    const int abschnitt = abschnitt_;
    const QString getippt = getippt_;
    int stunden = value() / 60;
    int minuten = value() % 60;
    if (abschnitt == 0)
        stunden = getippt.toInt();
    else
        minuten = std::min(59, getippt.toInt());
    setValue(std::min(maximum(), stunden * 60 + minuten));
    // Two digits fill a section (hours go on into the minutes); one digit waits for the next.
    const bool voll = getippt.size() >= 2;
    abschnittWaehlen(abschnitt == 0 && voll ? 1 : abschnitt);
    if (!voll) getippt_ = getippt;
}

void Dauerfeld::stepBy(int schritte) {
    const QString t = lineEdit()->text();
    const qsizetype doppelpunkt = t.indexOf(QLatin1Char(':'));
    const bool stunden = doppelpunkt >= 0 && lineEdit()->cursorPosition() <= doppelpunkt;
    const int position = lineEdit()->cursorPosition();
    QSpinBox::stepBy(stunden ? schritte * 60 : schritte);
    // Keep the caret in the part being stepped (the text may have grown by a digit).
    lineEdit()->setCursorPosition(std::min<int>(position, lineEdit()->text().size()));
}

QString Dauerfeld::textFromValue(int minuten) const {
    return DatumauswahlRechnung::dauerText(minuten * 60.0);
}

int Dauerfeld::valueFromText(const QString& text) const {
    const auto sekunden = DatumauswahlRechnung::dauerAusText(text);
    if (!sekunden) return value();
    return static_cast<int>(std::min(*sekunden, DatumauswahlRechnung::maxDauer) / 60.0);
}

QValidator::State Dauerfeld::validate(QString& text, int& position) const {
    Q_UNUSED(position);
    const auto sekunden = DatumauswahlRechnung::dauerAusText(text);
    if (sekunden && *sekunden <= DatumauswahlRechnung::maxDauer) return QValidator::Acceptable;
    // Digits and at most one colon may still become a duration while being typed.
    const QString t = text.trimmed();
    if (t.count(QLatin1Char(':')) > 1 || t.size() > 7) return QValidator::Invalid;
    for (const QChar c : t)
        if (c != QLatin1Char(':') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return QValidator::Invalid;
    return QValidator::Intermediate;
}
