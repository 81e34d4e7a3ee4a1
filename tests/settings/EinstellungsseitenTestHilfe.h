#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "app/Applikationsansicht.h"
#include "app/Seiten.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "support/Tastatur.h"

// The settings pages' tests: a new active configuration in its own folder of a temporary
// directory, the program's page registrations, and answered alerts.
class EinstellungsseitenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(wurzel.isValid());
        Alerts::setBeantworter([this](const Alarm& a) {
            alarme.append(a);
            return antworten.isEmpty() ? 0 : antworten.takeFirst();
        });
        k = neueKonfiguration(QStringLiteral("Baustelle"));
        Datenmodell::datenmodell().setAktiveApplikation(k);
        m = k->datenmodell();
        m->setAktuellerBericht(nullptr);
        Applikationsansicht::registerLeeren();
        seitenRegistrieren();
    }
    void TearDown() override {
        gezeigt_.clear();
        Applikationsansicht::registerLeeren();
        Alerts::setBeantworter(nullptr);
        Datenmodell::datenmodell().setAktiveApplikation(nullptr);
        Datenmodell::datenmodell().applikationen().clear();
    }

    std::shared_ptr<Applikationskonfiguration> neueKonfiguration(const QString& name) {
        auto konfiguration = Applikationskonfiguration::init();
        konfiguration->setName(name);
        konfiguration->setApplikationsname(QStringLiteral("Velmora"));
        const QString ordner = wurzel.path() + QLatin1Char('/') + name;
        QDir().mkpath(ordner);
        konfiguration->setPfad(ordner);
        Datenmodell::datenmodell().applikationen().append(konfiguration);
        return konfiguration;
    }

    template <class T = QWidget>
    static T* kind(const QWidget& w, const char* name) {
        auto* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    static void klicken(const QWidget& w, const char* name) {
        auto* c = kind<QWidget>(w, name);
        if (c) QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
    }
    // Shows the page as an active window, so that clicks move the focus.
    static void aktivZeigen(QWidget& seite) {
        seite.resize(800, 600);
        seite.show();
        seite.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&seite));
    }
    // A page shown as an active window and filled; it lives until the test ends.
    template <class Seite>
    Seite& gezeigteSeite() {
        auto seite = std::make_unique<Seite>();
        Seite& gezeigt = *seite;
        gezeigt_.push_back(std::move(seite));
        aktivZeigen(gezeigt);
        gezeigt.aktualisieren();
        return gezeigt;
    }
    // Types text into an emptied line edit and ends the edit with Return.
    static void eintippen(const QWidget& w, const char* name, const QString& text,
                          bool beenden = true) {
        auto* feld = kind<QLineEdit>(w, name);
        if (!feld) return;
        feld->clear();
        Tastatur::tippen(feld, text);
        if (beenden) QTest::keyClick(feld, Qt::Key_Return);
    }

    QTemporaryDir wurzel;
    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellApplikation> m;
    QList<Alarm> alarme;
    QList<int> antworten;
    std::vector<std::unique_ptr<QWidget>> gezeigt_;
};
