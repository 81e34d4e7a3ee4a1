#include "app/Applikationsauswahl.h"

#include "app/Reiterleiste.h"

Applikationsauswahl::Applikationsauswahl(QWidget* eltern)
    : QTabWidget(eltern), reiterleiste_(new Reiterleiste(this)) {
    setTabBar(reiterleiste_);
}
