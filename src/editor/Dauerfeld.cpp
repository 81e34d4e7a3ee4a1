#include "editor/Dauerfeld.h"

#include <QLineEdit>

#include "store/DatumauswahlRechnung.h"

Dauerfeld::Dauerfeld(QWidget* eltern) : QSpinBox(eltern) {
    setRange(0, static_cast<int>(DatumauswahlRechnung::maxDauer / 60.0));
    setAccelerated(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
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
