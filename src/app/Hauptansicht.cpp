#include "app/Hauptansicht.h"

#include <QTabWidget>

Hauptansicht::Hauptansicht(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Velmora"));
    setCentralWidget(new QTabWidget(this));
    resize(1100, 750);
}
