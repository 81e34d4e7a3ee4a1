#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

class QWidget;

// How a page goes: its own window closed, or the page deleted inside a host window that
// stays (a configuration removed, a page replaced).
enum class Abbauart { EigenesFenster, ImFenster };

// Shows a page as an active window: the host window for ImFenster (it owns the page), none
// otherwise.
std::unique_ptr<QWidget> alsFensterZeigen(QWidget* seite, Abbauart art);

// Destroys a page with the focus in one of its fields, once for every field a click puts the
// cursor into: a new page from erzeugen, filled by fuellen, shown, the field clicked and typed
// into, then the page deleted at once. Returns the names of the fields that had the focus
// when their page went.
QStringList mitFokusZerstoeren(const std::function<QWidget*()>& erzeugen, Abbauart art,
                               const std::function<void(QWidget&)>& fuellen = {});

// mitFokusZerstoeren both ways; each must have put the cursor into a field.
void aufBeideArtenZerstoeren(const std::function<QWidget*()>& erzeugen,
                             const std::function<void(QWidget&)>& fuellen = {});

// A page class in a table of cases.
struct Seitenfall {
    const char* name;
    QWidget* (*erzeugen)();
};
void PrintTo(const Seitenfall& fall, std::ostream* aus);
template <class S>
QWidget* neueSeite() {
    return new S;
}
