#pragma once

#include <QList>
#include <QString>

class Adressbucheintrag;
class DatenmodellApplikation;

// The entry form of the internal address-book window without widgets: its 34 rows with
// caption, control name, kind and place, and the conversions of the number fields.
class Adressbuchformular {
  public:
    enum class Art { Textfeld, Kombinationsfeld, Textansicht, Schalter };
    enum class Wert { Text, Ganzzahl, Float, Double, Flag };

    struct Zeile {
        QString beschriftung;
        QString feld;  // the control's objectName
        Art art;
        Wert wert;
        int hoehe;
        // Top edge in the form (Qt's downward y), and of the separator above the row (-1:
        // none).
        int y;
        int trennerY;
        bool kleineSchrift;  // caption in 9 points
    };

    static constexpr int formularhoehe = 1113;
    static constexpr int beschriftungsbreite = 100;
    static constexpr int feldX = 105;

    // The rows top to bottom, the captions with "%@" taking the configuration's headings
    // (none: the default headings).
    static QList<Zeile> zeilen(const DatenmodellApplikation* modell);

    // A number as the form shows it: "%g" in the user's locale ("%d" for whole numbers).
    static QString zahlText(double wert);
    static QString ganzzahlText(qint32 wert);
    // What a number field stores: the text read in the locale's decimal style (0 when it is
    // no number); a day field the whole number at its start (0 without one).
    static double zahlWert(const QString& text);
    static qint32 ganzzahlWert(const QString& text);

    // What a control shows of an entry, and storing a control's text into the entry: texts
    // as they are, numbers converted as above, the check box as "1" (on) or "0".
    static QString text(const Adressbucheintrag& eintrag, const QString& feld);
    static void setzen(Adressbucheintrag& eintrag, const QString& feld, const QString& text);
};
