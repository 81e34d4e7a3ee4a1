// The navigation tick with 100 configurations: how often a second the navigation wakes the
// program up (the number of distinct running navigation timers over their interval). The
// peer is the same count with one configuration, in the same run: the target is the same
// figure whatever the number of configurations (one timer for the window).
#include <QApplication>
#include <QSet>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

#include <QFrame>
#include "app/Applikationsansicht.h"
#include "app/NavigationController.h"

namespace {

double weckrufeJeSekunde(const std::vector<std::unique_ptr<NavigationController>>& liste) {
    QSet<QTimer*> timer;
    for (const auto& n : liste)
        if (n->timer() && n->timer()->isActive()) timer.insert(n->timer());
    double je = 0;
    for (QTimer* t : timer) je += 1000.0 / t->interval();
    return je;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<NavigationController>> liste;
    liste.push_back(std::make_unique<NavigationController>(nullptr));
    const double eine = weckrufeJeSekunde(liste);
    while (liste.size() < 100) liste.push_back(std::make_unique<NavigationController>(nullptr));
    const double hundert = weckrufeJeSekunde(liste);
    std::printf(
        "Navigationstakt: %.1f Weckrufe/s mit 100 Konfigurationen, %.1f mit einer, "
        "Verhältnis %.2f (Ziel 1)\n",
        hundert, eine, hundert / eine);
    return 0;
}
