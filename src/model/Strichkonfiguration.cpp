/*
 * Holds one line setting and converts it to and from a map of XML attributes, in which both values
 * stand as text under the same two names for reading and writing.
 */
#include "model/Strichkonfiguration.h"

#include "model/Schriftkonfiguration.h"
#include "platform/NumberText.h"

namespace {
// Changing a name makes settings stored under the old one fall back to the default on reading.
const QString kStaerke = QStringLiteral("staerke");
const QString kFarbe = QStringLiteral("farbe");
}  // namespace

Strichkonfiguration::Strichkonfiguration()
    : staerke_(0.36f), farbe_(Schriftkonfiguration::schwarz()) {}

Strichkonfiguration Strichkonfiguration::standardkonfiguration() { return {}; }

Strichkonfiguration Strichkonfiguration::initFromXMLAttribute(
    const QMap<QString, QString>& attribute) {
    Strichkonfiguration s;
    if (auto it = attribute.find(kStaerke); it != attribute.end())
        s.staerke_ = NumberText::toFloat(NumberText::doubleValue(*it));
    // Here farbeZuInt yields the colour from the stored integer; getXMLAttribute goes back through
    // intZuFarbe.
    if (auto it = attribute.find(kFarbe); it != attribute.end())
        s.farbe_ = Schriftkonfiguration::farbeZuInt(NumberText::intValue(*it));
    return s;
}

QMap<QString, QString> Strichkonfiguration::getXMLAttribute() const {
    return {{kStaerke, NumberText::formatG(static_cast<double>(staerke_))},
            {kFarbe, QString::number(Schriftkonfiguration::intZuFarbe(farbe_))}};
}
