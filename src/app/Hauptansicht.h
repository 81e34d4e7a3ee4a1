#pragma once

#include <QMainWindow>

// The main window: one tab per configuration and the administration tab.
class Hauptansicht : public QMainWindow {
    Q_OBJECT
public:
    explicit Hauptansicht(QWidget* parent = nullptr);
};
