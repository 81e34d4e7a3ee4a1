#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QFrame>
#include <QTest>
#include <memory>

#include "model/Stundenbericht.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

// The entry windows' tests: a fresh active configuration (not saved anywhere) whose current
// report is empty, and answered alerts.
class FensterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app = std::make_shared<Applikationskonfiguration>();
        app->setApplikationsname(QStringLiteral("Velmora"));
        Datenmodell::datenmodell().setAktiveApplikation(app);
        k = app->datenmodell();
        bericht = std::make_shared<Stundenbericht>();
        k->setAktuellerBericht(bericht);
        Alerts::setBeantworter([this](const Alarm& a) {
            alarme.append(a);
            return antworten.isEmpty() ? 0 : antworten.takeFirst();
        });
    }
    void TearDown() override {
        Alerts::setBeantworter(nullptr);
        Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    }

    // Shows the window as the program does (modal) and waits until it is active.
    template <class Fenster>
    static std::unique_ptr<Fenster> zeigen(std::unique_ptr<Fenster> f) {
        f->open();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        QApplication::processEvents();
        return f;
    }
    // Closes the open list picker's popover as a click outside does.
    static void auswahlSchliessen(QWidget& f) {
        if (auto* p = f.findChild<QFrame*>("textbausteinauswahlPopover")) p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    QStringList nachrichten() const {
        QStringList t;
        for (const auto& a : alarme) t.append(a.nachricht);
        return t;
    }

    std::shared_ptr<Applikationskonfiguration> app;
    std::shared_ptr<DatenmodellApplikation> k;
    std::shared_ptr<Stundenbericht> bericht;
    QList<Alarm> alarme;
    QList<int> antworten;
};
