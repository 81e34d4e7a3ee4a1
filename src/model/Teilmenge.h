#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "model/Feld.h"

class KeyedArchiveReader;
class KeyedArchiveWriter;

// One partial quantity of a material line: up to three lengths whose product gives a length,
// an area or a volume. NaN means "not set" (lengths) or "not computed" (the stored total).
class Teilmenge {
  public:
    Teilmenge();
    Teilmenge(const Teilmenge&) = delete;
    Teilmenge& operator=(const Teilmenge&) = delete;
    static std::shared_ptr<Teilmenge> initWithTeilmenge(const Teilmenge& other);

    // A length or total in single precision, as the tablets keep them; a value beyond its
    // range (the total of three long lengths) stays as it is instead of turning infinite.
    static double einfacheGenauigkeit(double wert);

    static std::shared_ptr<Teilmenge> initWithCoder(const KeyedArchiveReader& coder);
    void encodeWithCoder(KeyedArchiveWriter& coder) const;
    std::shared_ptr<Teilmenge> copyWithZone() const;

    // 0 none, 1 length (X), 2 area (X, Y), 3 volume (X, Y, Z); Z without Y makes none.
    qint32 getTyp() const;
    // The total of the lengths, computed afresh; NaN for kind 0.
    double getGesamtmenge() const;
    // Stores getGesamtmenge() in gesamt and returns it.
    double berechneGesamt();
    void resetGesamt();

    // Lengths, stored total (NaN equals NaN) and comment equal.
    bool isEqual(const Teilmenge& other) const;
    bool operator==(const Teilmenge& other) const { return isEqual(other); }
    // The total truncated to an unsigned 64-bit integer; 2^63 for kind 0.
    quint64 hash() const;

    double laengeX() const { return laengeX_.get(); }
    void setLaengeX(double v) { laengeX_.set(v); }
    double laengeY() const { return laengeY_.get(); }
    void setLaengeY(double v) { laengeY_.set(v); }
    double laengeZ() const { return laengeZ_.get(); }
    void setLaengeZ(double v) { laengeZ_.set(v); }
    QString kommentar() const { return kommentar_.get(); }
    void setKommentar(const QString& v) { kommentar_.set(v); }
    double gesamt() const { return gesamt_.get(); }

  private:
    Feld<double> laengeX_, laengeY_, laengeZ_;
    Feld<QString> kommentar_;
    Feld<double> gesamt_;
};

using TeilmengeListe = QList<std::shared_ptr<Teilmenge>>;
