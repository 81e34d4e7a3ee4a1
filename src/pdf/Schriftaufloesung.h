#pragma once

#include <QFont>
#include <QString>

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

}  // namespace Schriftaufloesung
