#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

// Lines on standard output for the start-up measurements and the tests that start the
// program: "gezeigt" once a window's first paint reached the screen, and other milestones.
// Header only: the bare Qt program the start is measured against announces its window the
// same way.
class Startmeldung : public QObject {
  public:
    // Whether the environment asks for the lines (VELMORA_MELDUNG_GEZEIGT).
    static bool erwuenscht() { return qEnvironmentVariableIsSet("VELMORA_MELDUNG_GEZEIGT"); }

    static void zeile(const char* text) {
        std::fputs(text, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

    // Prints "gezeigt" after fenster's first paint; the paint is flushed to the screen in the
    // same pass, so the line follows from the event loop.
    static void nachErstemMalen(QWidget* fenster) {
        fenster->installEventFilter(new Startmeldung(fenster));
    }

    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint && !gemeldet_) {
            gemeldet_ = true;
            objekt->removeEventFilter(this);
            QTimer::singleShot(0, [] { zeile("gezeigt"); });
        }
        return false;
    }

  private:
    explicit Startmeldung(QObject* eltern) : QObject(eltern) {}
    bool gemeldet_ = false;
};
