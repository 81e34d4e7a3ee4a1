#pragma once

#include <QLocale>
#include <QStringView>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

// Collation keys of many texts at once, in the order QCollator gives for a locale (case and
// accents count): each text's key is made once, all keys stand back to back in one buffer,
// and two texts compare by their keys' bytes. Making a key is the costly part of sorting by
// the locale, so a long list is keyed in slices on several threads; the slices' keys are
// joined on the calling thread.
class Sortierschluessel {
  public:
    // A null view is the empty text.
    explicit Sortierschluessel(const std::vector<QStringView>& texte,
                               const QLocale& gebiet = QLocale());

    // Whether the texts stand in order already: cheaper than their keys, as two texts mostly
    // differ early and are compared only that far (a list shown again was stored sorted).
    static bool geordnet(const std::vector<QStringView>& texte, const QLocale& gebiet = QLocale());

    qsizetype size() const { return qsizetype(anfaenge_.size()) - 1; }
    // Less than, equal to or greater than 0, as the locale compares texts a and b.
    int vergleichen(qsizetype a, qsizetype b) const;
    // The order in which the texts stand sorted, texts that compare equal keeping theirs;
    // none when they stand so already.
    std::optional<std::vector<qsizetype>> folge() const;

    // Slices below this size are not worth a thread of their own.
    static constexpr qsizetype MindestteilProFaden = 4096;

  private:
    std::vector<std::uint8_t> bytes_;
    // Key i is bytes_[anfaenge_[i], anfaenge_[i + 1]).
    std::vector<std::size_t> anfaenge_;
};
