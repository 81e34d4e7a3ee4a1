#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Turns the font names stored in the settings ("Helvetica", "Helvetica-Bold", "Times-Roman")
// into installed fonts through fontconfig: first as a PostScript name, then as family and
// style ("Helvetica" + "Bold", which the metric twins of fonts-urw-base35 answer), and last
// fontconfig's own fallback. Results are cached; safe to call from any thread.
namespace Schriftaufloesung {

// The font of that name at the given size in points (on a 72 dpi device: device units).
QFont schrift(const QString& name, double groesse);

// Family and style that a name resolves to, e.g. "Nimbus Sans" / "Bold".
struct Aufgeloest {
    QString familie;
    QString stil;
};
Aufgeloest aufloesen(const QString& name);

// The font names offered for the settings: the PostScript names of the 14 standard base
// fonts (which the settings file and the tablet use, "Helvetica" first), then the PostScript
// names of the other installed fonts, sorted. Read once.
QStringList verfuegbareSchriftnamen();

}  // namespace Schriftaufloesung
