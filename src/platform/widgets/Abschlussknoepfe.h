#pragma once

#include <QBoxLayout>
#include <QKeyEvent>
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

    // The keys of the two buttons, for a popover's keyPressEvent (a popover is no dialog, so
    // its default button does not take Return by itself): Return and Enter finish, Escape
    // cancels. False for any other key, which the caller passes on.
    template <typename Ziel>
    static bool tasteBehandeln(const QKeyEvent* ereignis, Ziel* ziel, void (Ziel::*abbruch)(),
                               void (Ziel::*fertig)()) {
        switch (ereignis->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                (ziel->*fertig)();
                return true;
            case Qt::Key_Escape:
                (ziel->*abbruch)();
                return true;
            default:
                return false;
        }
    }
};
