#pragma once

#include <QString>

// Amount and number texts in the locale's forms, as the records write and read their prices
// and quantities. The data store provides them; a record is given them by its caller, so the
// records need not know where the formats live.
class Zahlentexte {
  public:
    virtual ~Zahlentexte();

    // An amount in the locale's currency style without the currency symbol: the form of every
    // price text.
    virtual QString getCurrencyText(double betrag) const = 0;
    // The text read in the locale's decimal style; 0 (ok false) when it is no number.
    virtual double getDoubleValue(const QString& text, bool* ok = nullptr) const = 0;
    // An amount as getCurrencyText writes it; a text with the currency symbol is refused.
    virtual double getCurrencyValue(const QString& text, bool* ok = nullptr) const = 0;

  protected:
    Zahlentexte() = default;
    Zahlentexte(const Zahlentexte&) = default;
    Zahlentexte& operator=(const Zahlentexte&) = default;
};
