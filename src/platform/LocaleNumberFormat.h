#pragma once

#include <QLocale>
#include <QString>
#include <memory>
#include <optional>

// One ICU number format in the locale's currency or decimal style, made with the locale
// given at construction (by default QLocale()) and kept unchanged afterwards. Safe to use
// from several threads at once.
class LocaleNumberFormat {
  public:
    enum class Stil { Waehrung, Dezimal };

    explicit LocaleNumberFormat(Stil stil, const QLocale& locale = QLocale());
    ~LocaleNumberFormat();
    LocaleNumberFormat(const LocaleNumberFormat&) = delete;
    LocaleNumberFormat& operator=(const LocaleNumberFormat&) = delete;

    QString format(double wert) const;
    // The whole text (surrounding blanks aside) must be a number of this style; partial
    // numbers ("12abc", "12,50 €" in the decimal style) read as nothing, and so do texts
    // that spell no finite number ("NaN", "∞", "1E400") and texts longer than any number.
    std::optional<double> parse(const QString& text) const;
    // The currency symbol of the locale ("€" in de_DE, "$" in en_US).
    QString waehrungssymbol() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
