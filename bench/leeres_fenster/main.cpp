// The bare Qt program the start-up benchmark compares Velmora with: an empty main window,
// announced on stdout once shown.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow fenster;
    fenster.resize(700, 600);
    fenster.show();
    QTimer::singleShot(0, [] {
        std::fputs("gezeigt\n", stdout);
        std::fflush(stdout);
    });
    return QApplication::exec();
}
