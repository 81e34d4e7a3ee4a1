/*
 * Surrounds a time-entry test with process-wide state: a new configuration becomes the active one,
 * gets a current report, and alerts and the calendar hand-over are routed into the test object.
 * Tests steer these through antworten, kalenderanwendung and uebergabeGelingt and read the outcome
 * from alarme and uebergeben. Halter supplies the texts that a ZeiterfassungErweitertController
 * works on.
 */
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "editor/ZeiterfassungErweitertController.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "platform/Kalenderanbindung.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

// An active configuration with a current report, alerts answered in order (0 when no
// answer is left) and recorded, and the desktop's calendar replaced.
class ZeiterfassungTest : public ::testing::Test {
  protected:
    void SetUp() override {
        konfiguration = Applikationskonfiguration::init();
        konfiguration->setApplikationsname(QStringLiteral("Velmora"));
        Datenmodell::datenmodell().setAktiveApplikation(konfiguration);
        modell = konfiguration->datenmodell();
        bericht = std::make_shared<Stundenbericht>();
        modell->setAktuellerBericht(bericht);
        // Both replacements capture this, so they see what a test assigns to the members after
        // SetUp.
        Alerts::setBeantworter([this](const Alarm& a) {
            alarme.append(a);
            return antworten.isEmpty() ? 0 : antworten.takeFirst();
        });
        Kalenderanbindung::setErsatz(Kalenderanbindung::Ersatz{[this] { return kalenderanwendung; },
                                                               [this](const QString& pfad) {
                                                                   uebergeben.append(pfad);
                                                                   return uebergabeGelingt;
                                                               }});
    }

    // Everything set here is global to the process. Left in place, the callbacks would point to a
    // destroyed fixture and the configuration would reach the next test.
    void TearDown() override {
        Alerts::setBeantworter(nullptr);
        Kalenderanbindung::setErsatz(std::nullopt);
        Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    }

    template <typename T = QLineEdit>
    static T* kind(QWidget& w, const char* name) {
        T* k = w.findChild<T*>(QString::fromLatin1(name));
        // ASSERT_NE cannot stand in a function that returns a value, so a missing widget is
        // recorded here with its name and the test runs on.
        EXPECT_NE(k, nullptr) << name;
        return k;
    }
    static QString text(QWidget& w, const char* name) { return kind(w, name)->text(); }
    static void klick(QWidget& w, const char* name) {
        QTest::mouseClick(kind<QPushButton>(w, name), Qt::LeftButton);
    }

    std::shared_ptr<Applikationskonfiguration> konfiguration;
    std::shared_ptr<DatenmodellApplikation> modell;
    std::shared_ptr<Stundenbericht> bericht;
    QList<Alarm> alarme;
    QList<int> antworten;
    std::optional<QString> kalenderanwendung = QStringLiteral("Kalender");
    bool uebergabeGelingt = true;
    QStringList uebergeben;
};

// The seven text holders that the time-entry window lends the extended entry, with values.
struct Halter {
    // The position is the meaning: geben hands t[5] over as expenses and t[6] as personnel number,
    // and tests address the holders by these numbers.
    std::shared_ptr<QString> t[7];
    Halter() {
        const char* werte[7] = {"8h", "1h", "", "", "", "Zone 2", "P-1"};
        for (int i = 0; i < 7; ++i) t[i] = std::make_shared<QString>(QString::fromUtf8(werte[i]));
    }
    void geben(ZeiterfassungErweitertController& f) {
        f.setNormalstundenText(t[0]);
        f.setUeberstunden1Text(t[1]);
        f.setUeberstunden2Text(t[2]);
        f.setUeberstunden3Text(t[3]);
        f.setUeberstunden4Text(t[4]);
        f.setSpesenText(t[5]);
        f.setPersonalnummerText(t[6]);
    }
    QStringList werte() const {
        QStringList l;
        for (const auto& s : t) l.append(*s);
        return l;
    }
};
