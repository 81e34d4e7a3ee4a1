/*
 * Shows a fresh colour picker as the second tab and reports its back button through a callback.
 * That click alone does not change the tab; schliessen selects the first one again.
 */
#include "settings/Farbseite.h"

#include <QPushButton>
#include <QTabWidget>

#include "settings/FarbauswahlController.h"

Farbseite::Farbseite(QTabWidget* tab, std::function<void()> zurueck, QObject* eltern)
    : QObject(eltern), tab_(tab), zurueck_(std::move(zurueck)) {}

void Farbseite::oeffnen(const Farbe& startfarbe) {
    auto* auswahl = new FarbauswahlController;
    auswahl->setFarbauswahl(startfarbe);
    auswahl->ansichtLaden();
    connect(auswahl->zurueck(), &QPushButton::clicked, this, [this] {
        if (zurueck_) zurueck_();
    });
    // removeTab takes the page out without deleting it, so the old picker is freed separately,
    // once control returns to the event loop.
    if (tab_->count() > 1) {
        QWidget* alt = tab_->widget(1);
        tab_->removeTab(1);
        alt->deleteLater();
    }
    farbauswahlController_ = auswahl;
    tab_->addTab(auswahl, QStringLiteral("Farbe"));
    tab_->setCurrentIndex(1);
    auswahl->setFocus(Qt::TabFocusReason);
}

void Farbseite::schliessen() { tab_->setCurrentIndex(0); }

bool Farbseite::sichtbar() const {
    return tab_->count() > 1 && tab_->currentIndex() == 1 && farbauswahlController_;
}
