#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

class Applikationskonfiguration;
class LocaleNumberFormat;

// The process-wide data store: the configurations, the active one and the settings of the
// application itself. Also the home of the locale text helpers for dates, times and amounts
// and of the password scrambler.
class Datenmodell {
  public:
    // The one instance, created on first use.
    static Datenmodell& datenmodell();

    ~Datenmodell();
    Datenmodell(const Datenmodell&) = delete;
    Datenmodell& operator=(const Datenmodell&) = delete;

    // Date and time texts in the user's locale. Each operation keeps one ICU format made
    // with the locale of its first use. Safe from any thread.
    // Short time of day; "" for no date.
    static QString zeitstringFromDate(const std::optional<QDateTime>& datum);
    // A short time of day, read as that time on 1 January 1970.
    static std::optional<QDateTime> dateFromZeitstring(const QString& text);
    // Short date; no text for no date.
    static std::optional<QString> stringFromDate(const std::optional<QDateTime>& datum);
    // A short date, read as its midnight.
    static std::optional<QDateTime> dateFromString(const QString& text);
    // Short date and short time ("14.12.26, 07:05"); no text for no date.
    static std::optional<QString> stringFromDateTime(const std::optional<QDateTime>& datum);
    // Short date and time, with or without the locale's glue; falls back to a date alone.
    static std::optional<QDateTime> dateTimeFromString(const QString& text);
    // Long date and long time (status lines, the date-and-time placeholder).
    static std::optional<QString> stringFromDateTimeLang(const std::optional<QDateTime>& datum);
    // Medium date without time, in the locale of the moment of the call (PDF).
    static std::optional<QString> stringFromDateLang(const std::optional<QDateTime>& datum);

    // A new list with a copy of each element, in order: records by their own copy
    // operation, anything else (texts, rows, inner lists) as a value, one level deep.
    template <typename Liste>
    static Liste deepCopy(const Liste& liste);

    // The file-name form of a configuration name: every "/" becomes "_", nothing else
    // changes. It names the configuration's folder under "applikationen".
    static QString transformationDateiname(const QString& name);

    // The reversible scrambling of stored passwords and account files: richtung != 0
    // scrambles, 0 unscrambles. Unscrambling data whose check does not match gives
    // nothing. Obfuscation, not protection: neither side of it is ever logged.
    static std::optional<QByteArray> absicherung(int richtung, const QByteArray& daten);

    // Amounts in the locale's currency style, made with the locale of the store's creation.
    QString getCurrencyText(double betrag, bool mitWaehrung) const;
    // Without the currency symbol: the form of every price text.
    QString getCurrencyText(double betrag) const;
    QString getCurrency() const;
    // The text read in the locale's decimal style; 0 (ok false) when it is no number.
    double getDoubleValue(const QString& text, bool* ok = nullptr) const;
    // An amount as getCurrencyText writes it; a text with the currency symbol is refused.
    double getCurrencyValue(const QString& text, bool* ok = nullptr) const;

    // The configuration of the selected tab; none while the administration tab is selected.
    std::shared_ptr<Applikationskonfiguration> aktiveApplikation() const;
    void setAktiveApplikation(std::shared_ptr<Applikationskonfiguration> applikation);

  private:
    Datenmodell();

    template <typename T>
    static T deepCopyElement(const T& element) {
        return element;
    }
    template <typename T>
    static std::shared_ptr<T> deepCopyElement(const std::shared_ptr<T>& element) {
        if (!element) return nullptr;
        if constexpr (requires { element->copyWithZone(); })
            return element->copyWithZone();
        else if constexpr (requires { element->copy(); })
            return element->copy();
        else
            return std::make_shared<T>(*element);
    }

    mutable std::mutex sperre_;
    std::shared_ptr<Applikationskonfiguration> aktiveApplikation_;
    std::unique_ptr<LocaleNumberFormat> currencyFormatter_;
    std::unique_ptr<LocaleNumberFormat> decimalFormatter_;
};

template <typename Liste>
Liste Datenmodell::deepCopy(const Liste& liste) {
    Liste kopie;
    kopie.reserve(liste.size());
    for (const auto& element : liste) kopie.push_back(deepCopyElement(element));
    return kopie;
}
