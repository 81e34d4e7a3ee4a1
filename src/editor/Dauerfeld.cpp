#include "editor/Dauerfeld.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/widgets/Popupweiterleitung.h"
#include "store/DatumauswahlRechnung.h"

namespace {
// The duration a text spells, when the field can hold it.
std::optional<double> lesen(const QString& text) {
    const auto sekunden = DatumauswahlRechnung::dauerAusText(text);
    if (!sekunden || *sekunden > DatumauswahlRechnung::maxDauer) return std::nullopt;
    return sekunden;
}
}  // namespace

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
    abschnitt_ = doppelpunkt < 0 ? -1 : abschnitt;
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

std::optional<double> Dauerfeld::gelesen() const { return lesen(lineEdit()->text()); }

int Dauerfeld::abschnittNachTaste(const QKeyEvent& taste) {
    if (Popupweiterleitung::tipptText(taste)) return taste.text() == QLatin1String(":") ? 1 : -1;
    // Shift with an arrow selects, as in any line.
    if (taste.modifiers() & ~Qt::KeypadModifier) return -1;
    if (taste.key() == Qt::Key_Left) return 0;
    if (taste.key() == Qt::Key_Right) return 1;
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
    // Shift pressed for the next character leaves the section being typed as it is.
    if (Popupweiterleitung::nurModifikator(ereignis->key())) {
        QSpinBox::keyPressEvent(ereignis);
        return;
    }
    const QString t = ereignis->text();
    const bool ziffer = Popupweiterleitung::tipptText(*ereignis) && t.size() == 1 &&
                        t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
    if (abschnitt_ < 0 || !ziffer || !lineEdit()->text().contains(QLatin1Char(':'))) {
        abschnitt_ = -1;
        QSpinBox::keyPressEvent(ereignis);
        return;
    }
    zifferImAbschnitt(t);
}

void Dauerfeld::zifferImAbschnitt(const QString& ziffer) {
    getippt_ += ziffer;
    const int abschnitt = abschnitt_;
    const QString getippt = getippt_;
    const QString t = lineEdit()->text();
    const qsizetype doppelpunkt = t.indexOf(QLatin1Char(':'));
    const QString teil = getippt.rightJustified(2, QLatin1Char('0'));
    const QString neu = abschnitt == 0 ? teil + t.mid(doppelpunkt) : t.left(doppelpunkt + 1) + teil;
    lineEdit()->setText(neu);
    // Shown as the field shows a value; minutes past 59 stay as typed, for the owner to report.
    if (const auto sekunden = gelesen()) setValue(static_cast<int>(*sekunden / 60.0));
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
    const auto sekunden = lesen(text);
    return sekunden ? static_cast<int>(*sekunden / 60.0) : value();
}

QValidator::State Dauerfeld::validate(QString& text, int& position) const {
    Q_UNUSED(position);
    if (lesen(text)) return QValidator::Acceptable;
    // Never Invalid: that would drop the key typed; the owner reports what reads as no duration.
    return QValidator::Intermediate;
}
