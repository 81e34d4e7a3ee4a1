/*
 * Builds font settings and carries them to and from a map of XML attributes. Each factory starts
 * from the default constructor and overwrites just what it is given, so the defaults are defined
 * there alone. The colour travels as one signed 32-bit integer in decimal text, packed by
 * intZuFarbe() and unpacked by farbeZuInt().
 */
#include "model/Schriftkonfiguration.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"

namespace {
// Used for both reading and writing, so the attribute names cannot drift apart.
const QString kSchriftart = QStringLiteral("schriftart");
const QString kSchriftgroesse = QStringLiteral("schriftgroesse");
const QString kFarbe = QStringLiteral("farbe");

// Gives one byte: 0.5 becomes 127.5 and is cut to 127, 1.0 gives 255. NaN fails the test skaliert
// > 0.0 and yields 0.
quint32 komponente(float wert) {
    // Cut toward zero; components outside 0..1 must not spill into the next byte.
    const double skaliert = std::trunc(static_cast<double>(wert) * 255.0);
    if (!(skaliert > 0.0)) return 0;
    return static_cast<quint32>(std::min(skaliert, 255.0));
}
}  // namespace

Schriftkonfiguration::Schriftkonfiguration()
    : schriftart_(QStringLiteral("Helvetica")), schriftgroesse_(8), farbe_(schwarz()) {}

Schriftkonfiguration Schriftkonfiguration::initMitSchriftgroesse(qint32 schriftgroesse) {
    Schriftkonfiguration s;
    s.schriftgroesse_ = schriftgroesse;
    return s;
}

Schriftkonfiguration Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(
    qint32 schriftgroesse) {
    return initMitSchriftgroesse(schriftgroesse);
}

Schriftkonfiguration Schriftkonfiguration::initFromXMLAttribute(
    const QMap<QString, QString>& attribute) {
    Schriftkonfiguration s;
    // An absent attribute leaves the default in place; a present one replaces it, even if its text
    // is empty.
    if (auto it = attribute.find(kSchriftart); it != attribute.end()) s.schriftart_ = *it;
    if (auto it = attribute.find(kSchriftgroesse); it != attribute.end())
        s.schriftgroesse_ = NumberText::intValue(*it);
    if (auto it = attribute.find(kFarbe); it != attribute.end())
        s.farbe_ = farbeZuInt(NumberText::intValue(*it));
    return s;
}

QMap<QString, QString> Schriftkonfiguration::getXMLAttribute() const {
    return {{kSchriftart, schriftart_},
            {kSchriftgroesse, QString::number(schriftgroesse_)},
            {kFarbe, QString::number(intZuFarbe(farbe_))}};
}

qint32 Schriftkonfiguration::intZuFarbe(const QColor& farbe) {
    // Colours of other models (HSV, CMYK) are taken in their RGB form.
    const QColor rgb = farbe.spec() == QColor::Rgb ? farbe : farbe.toRgb();
    // The shifts work on quint32, so alpha can fill the top bit without signed overflow. Opaque
    // red gives 0xFF0000FF, which is written as -16776961; alpha of one half or less keeps the
    // number non-negative.
    const quint32 wert = komponente(rgb.redF()) | komponente(rgb.greenF()) << 8 |
                         komponente(rgb.blueF()) << 16 | komponente(rgb.alphaF()) << 24;
    return static_cast<qint32>(wert);
}

QColor Schriftkonfiguration::farbeZuInt(qint32 wert) {
    // Unsigned, so that u >> 24 brings in zeros: opaque black, -16777216, gives alpha 255, where a
    // signed shift would give -1.
    const quint32 u = static_cast<quint32>(wert);
    return QColor::fromRgbF(
        static_cast<float>(u & 0xff) / 255.0f, static_cast<float>((u >> 8) & 0xff) / 255.0f,
        static_cast<float>((u >> 16) & 0xff) / 255.0f, static_cast<float>(u >> 24) / 255.0f);
}

QColor Schriftkonfiguration::schwarz() { return QColor::fromRgbF(0.0f, 0.0f, 0.0f, 1.0f); }
