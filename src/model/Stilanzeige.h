#pragma once

#include <QString>

// What the font and line editors show of a setting and how their sliders map to it.
class Stilanzeige {
  public:
    // The size label: the whole number of points ("8").
    static QString schriftgroesseText(qint32 schriftgroesse);
    // The sample is drawn at twice the setting's size.
    static double schriftprobeGroesse(qint32 schriftgroesse);

    // The width label: millimetres with two decimals in the user's locale ("0,36" in de_DE).
    static QString strichstaerkeText(float staerke);
    // The width slider runs in hundredths of a millimetre; single precision as the setting.
    static int strichstaerkeSliderwert(float staerke);
    static float strichstaerkeAusSlider(int wert);
};
