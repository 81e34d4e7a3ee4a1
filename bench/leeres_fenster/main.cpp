// The bare Qt program the start-up benchmark compares Velmora with: an empty main window,
// announced on stdout once painted, as Velmora announces its own.
#include <QApplication>
#include <QMainWindow>

#include "app/Startmeldung.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow fenster;
    fenster.resize(700, 600);
    if (Startmeldung::erwuenscht()) Startmeldung::nachErstemMalen(&fenster);
    fenster.show();
    return QApplication::exec();
}
