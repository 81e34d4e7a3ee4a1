#pragma once

#include <QColor>
#include <QMap>
#include <QString>

// The line setting of one frame or rule: width in millimetres (single precision) and
// colour. A plain value: copying gives an independent setting.
class Strichkonfiguration {
  public:
    // The default setting: 0.36 mm, opaque black.
    Strichkonfiguration();

    static Strichkonfiguration standardkonfiguration();

    // Starts from the default and replaces what the map holds (`staerke`, `farbe`);
    // other names are ignored.
    static Strichkonfiguration initFromXMLAttribute(const QMap<QString, QString>& attribute);
    QMap<QString, QString> getXMLAttribute() const;

    float staerke() const { return staerke_; }
    void setStaerke(float staerke) { staerke_ = staerke; }
    const QColor& farbe() const { return farbe_; }
    void setFarbe(const QColor& farbe) { farbe_ = farbe; }

  private:
    float staerke_;
    QColor farbe_;
};
