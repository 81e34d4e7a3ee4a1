#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs arbeit on the next modal window of type F once it is shown (inside its exec()).
template <class F>
void imModalenFenster(std::function<void(F*)> arbeit) {
    auto* zeitgeber = new QTimer;
    zeitgeber->setInterval(10);
    QObject::connect(zeitgeber, &QTimer::timeout, [zeitgeber, arbeit] {
        auto* f = qobject_cast<F*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible()) return;
        zeitgeber->stop();
        zeitgeber->deleteLater();
        arbeit(f);
    });
    zeitgeber->start();
}
