#pragma once

#include <memory>

// The deep copy of a list of records.
class Listenkopie {
  public:
    // A new list with a copy of each element, in order: records by their own copy
    // operation, anything else (texts, rows, inner lists) as a value, one level deep.
    template <typename Liste>
    static Liste deepCopy(const Liste& liste) {
        Liste kopie;
        kopie.reserve(liste.size());
        for (const auto& element : liste) kopie.push_back(elementKopie(element));
        return kopie;
    }

  private:
    template <typename T>
    static T elementKopie(const T& element) {
        return element;
    }
    template <typename T>
    static std::shared_ptr<T> elementKopie(const std::shared_ptr<T>& element) {
        if (!element) return nullptr;
        if constexpr (requires { element->copyWithZone(); })
            return element->copyWithZone();
        else if constexpr (requires { element->copy(); })
            return element->copy();
        else
            return std::make_shared<T>(*element);
    }
};
