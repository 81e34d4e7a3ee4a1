/*
 * Breaks a text into positioned lines for a given font and width. Each paragraph between line
 * feeds gets its own QTextLayout, while line offsets and heights run on through the whole text.
 */
#include "pdf/QtTextmetrik.h"

#include <QTextLayout>
#include <QTextOption>

#include "pdf/Schriftaufloesung.h"

QtTextmetrik::QtTextmetrik(QPaintDevice* geraet) : geraet_(geraet) {}

Textsatz QtTextmetrik::setzen(const QString& text, const Schriftkonfiguration& schrift,
                              double umbruchbreite) const {
    const QFont font = Schriftaufloesung::schrift(schrift.schriftart(), schrift.schriftgroesse());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::AlignLeft);
    // A width of 0 or less still gets a line per character rather than no progress.
    const double breite = umbruchbreite > 0 ? umbruchbreite : 0.001;

    Textsatz satz;
    int absatzStart = 0;
    // The <= lets an empty paragraph count: an empty text yields one blank line, and "a\n" yields
    // two lines.
    while (absatzStart <= text.size()) {
        int absatzEnde = text.indexOf(QLatin1Char('\n'), absatzStart);
        if (absatzEnde < 0) absatzEnde = text.size();
        QTextLayout layout(text.mid(absatzStart, absatzEnde - absatzStart), font, geraet_);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLeadingIncluded(true);
            // The line has no extent until its width is set, so the values below may only be read
            // afterwards.
            line.setLineWidth(breite);
            Satzzeile z;
            // Starts refer to the whole text, not the paragraph, and line feeds belong to no line:
            // "ab\ncd" gives starts 0 and 3, each with length 2.
            z.start = absatzStart + line.textStart();
            z.laenge = line.textLength();
            z.breite = line.naturalTextWidth();
            z.oben = satz.hoehe;
            z.hoehe = line.height();
            z.grundlinie = satz.hoehe + line.ascent();
            satz.hoehe += z.hoehe;
            satz.breite = std::max(satz.breite, z.breite);
            satz.zeilen.append(z);
        }
        layout.endLayout();
        absatzStart = absatzEnde + 1;
    }
    return satz;
}
