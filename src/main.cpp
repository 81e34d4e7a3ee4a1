#include <QApplication>

#include "app/Hauptansicht.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    Hauptansicht fenster;
    fenster.show();
    return QApplication::exec();
}
