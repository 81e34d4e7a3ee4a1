#pragma once

#include <QString>
#include <functional>

// The modal windows the workspace router opens by class name (the preview, the direct
// dispatch, ...), as the program registers them. A page asks for a class to know whether the
// program has the window and to open it.
class Fensterklassen {
  public:
    // Runs a modal window of a class and gives its response code; mitUnterschrift for the
    // signing mode of the preview, titel for the window title (empty: its own).
    using Fabrik =
        std::function<int(const QString& nibName, bool mitUnterschrift, const QString& titel)>;

    static void registrieren(const QString& klasse, Fabrik fabrik);
    // The factory of a window class; empty when the class is not part of the program.
    static Fabrik fabrik(const QString& klasse);
    static void leeren();
};
