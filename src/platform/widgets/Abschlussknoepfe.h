#pragma once

#include <QBoxLayout>
#include <QPushButton>

// The "Abbrechen" and "Fertig" buttons that end an editor popover, added to a row: "Fertig" is
// the default button (Return), "Abbrechen" never takes Return.
class Abschlussknoepfe {
  public:
    template <typename Ziel>
    static void anhaengen(Ziel* ziel, QBoxLayout* zeile, void (Ziel::*abbruch)(),
                          void (Ziel::*fertig)()) {
        auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), ziel);
        abbrechen->setObjectName(QStringLiteral("abbruch"));
        abbrechen->setAutoDefault(false);
        QObject::connect(abbrechen, &QPushButton::clicked, ziel, abbruch);
        auto* fertigKnopf = new QPushButton(QStringLiteral("Fertig"), ziel);
        fertigKnopf->setObjectName(QStringLiteral("fertig"));
        fertigKnopf->setDefault(true);
        QObject::connect(fertigKnopf, &QPushButton::clicked, ziel, fertig);
        zeile->addWidget(abbrechen);
        zeile->addWidget(fertigKnopf);
    }
};
