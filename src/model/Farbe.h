#pragma once

#include <QColor>
#include <QList>
#include <QString>

// A colour of the style editors: red, green, blue and opacity as doubles from 0 to 1 in the
// sRGB colour space. Doubles, not QColor's 16-bit components, so that the thirds of the fixed
// colours and a slider's hundredths stay exactly what they were set to.
class Farbe {
  public:
    enum class Komponente { Rot, Gruen, Blau, Deckkraft };

    // Opaque black.
    constexpr Farbe() = default;
    constexpr Farbe(double rot, double gruen, double blau, double deckkraft = 1.0)
        : rot_(rot), gruen_(gruen), blau_(blau), deckkraft_(deckkraft) {}

    // The sRGB form of a colour of any Qt colour model.
    static Farbe ausQColor(const QColor& farbe);
    QColor qcolor() const;

    double rot() const { return rot_; }
    double gruen() const { return gruen_; }
    double blau() const { return blau_; }
    double deckkraft() const { return deckkraft_; }
    double komponente(Komponente k) const;
    // The same colour with one component replaced; the others keep their full precision.
    Farbe mitKomponente(Komponente k, double wert) const;

    // A component as a whole percentage, cut toward zero in double arithmetic (2/3 gives 66,
    // 0.29 gives 28), and its label "66%".
    static int prozent(double komponente);
    static QString prozentText(double komponente);

    bool operator==(const Farbe&) const = default;

    // The fixed swatches of the colour picker by their control names, in their order.
    struct Fest;
    static const QList<Fest>& festeFarben();

  private:
    double rot_ = 0.0;
    double gruen_ = 0.0;
    double blau_ = 0.0;
    double deckkraft_ = 1.0;
};

struct Farbe::Fest {
    const char* name;
    Farbe farbe;
};
