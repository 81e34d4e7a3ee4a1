#pragma once

#include <QColor>
#include <QMap>
#include <QString>

// The font setting of one text element of the report layout: font name, size in whole
// points and colour. A plain value: copying gives an independent setting.
class Schriftkonfiguration {
  public:
    // The default setting: "Helvetica", 8 points, opaque black.
    Schriftkonfiguration();

    static Schriftkonfiguration initMitSchriftgroesse(qint32 schriftgroesse);
    static Schriftkonfiguration standardkonfigurationMitSchriftgroesse(qint32 schriftgroesse);

    // Starts from the default and replaces what the map holds (`schriftart`,
    // `schriftgroesse`, `farbe`); other names are ignored.
    static Schriftkonfiguration initFromXMLAttribute(const QMap<QString, QString>& attribute);
    QMap<QString, QString> getXMLAttribute() const;

    const QString& schriftart() const { return schriftart_; }
    void setSchriftart(const QString& schriftart) { schriftart_ = schriftart; }
    qint32 schriftgroesse() const { return schriftgroesse_; }
    void setSchriftgroesse(qint32 schriftgroesse) { schriftgroesse_ = schriftgroesse; }
    const QColor& farbe() const { return farbe_; }
    void setFarbe(const QColor& farbe) { farbe_ = farbe; }

    // Packs a colour into the colour integer of the settings file: red in bits 0-7,
    // green 8-15, blue 16-23, alpha 24-31, each component × 255 cut to a whole number.
    // (The names are historical: intZuFarbe takes the colour, farbeZuInt the integer.)
    static qint32 intZuFarbe(const QColor& farbe);
    static QColor farbeZuInt(qint32 wert);

    // Opaque black in sRGB.
    static QColor schwarz();

  private:
    QString schriftart_;
    qint32 schriftgroesse_;
    QColor farbe_;
};
