#pragma once

class QCoreApplication;

// Every text of the program is German; Qt's own dialogs and menus (the folder choice, a text
// field's context menu, standard buttons) speak German too.
class Qtuebersetzung {
  public:
    // Installs Qt's German translation into app (owned by it); false when the translation
    // files are not installed, and Qt's texts stay English.
    static bool einrichten(QCoreApplication& app);
};
