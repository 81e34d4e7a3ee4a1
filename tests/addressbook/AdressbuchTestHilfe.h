/*
 * Sets up the common ground for the address-book window tests: the shared data model is pointed at
 * a new configuration and a temporary contact folder, and alerts are answered from a queue instead
 * of by a user. A test fills antworten before an action that asks, then reads alarme or
 * nachrichten() to see what was asked. TearDown takes the settings out of the shared model again,
 * so that one test does not leak into the next.
 */
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include "platform/widgets/Textlistenansicht.h"

#include "files/Adressbuch.h"
#include "model/Adressbucheintrag.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "support/Modalfenster.h"

// The address-book windows' tests: a fresh active configuration (not saved anywhere), a
// folder of vCard files as the desktop's contacts, and answered alerts.
class AdressbuchFensterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Records the alert before answering it. With nothing queued the answer is 0, the index of
        // the confirming button, so a test that wants to decline has to queue 1.
        Alerts::setBeantworter([this](const Alarm& a) {
            alarme.append(a);
            return antworten.isEmpty() ? 0 : antworten.takeFirst();
        });
        k = Applikationskonfiguration::init();
        k->setName(QStringLiteral("Adressen"));
        k->setApplikationsname(QStringLiteral("Velmora"));
        Datenmodell::datenmodell().setAktiveApplikation(k);
        m = k->datenmodell();
        ASSERT_TRUE(kontakte.isValid());
        karte(QStringLiteral("a.vcf"),
              "BEGIN:VCARD\nVERSION:3.0\nN:Berg;Anna;;;\nFN:Anna Berg\n"
              "ORG:Berg Bau GmbH;Einkauf\nEMAIL:anna@berg.example\n"
              "ADR:;;Hafenstr. 1;Hamburg;;20457;Deutschland\nCATEGORIES:Kunden\nEND:VCARD\n");
        // This card has no N line; the tests expect it in the lists under its mail address, not
        // under FN or ORG.
        karte(QStringLiteral("b.vcf"),
              "BEGIN:VCARD\nVERSION:3.0\nFN:Dach\nORG:Hamburger Dach\n"
              "EMAIL:hanna@dach.example\nCATEGORIES:Lieferanten\nEND:VCARD\n");
        karte(QStringLiteral("c.vcf"),
              "BEGIN:VCARD\nVERSION:4.0\nN:Ost;Anna;;;\nFN:Anna Ost\nCATEGORIES:Kunden\n"
              "END:VCARD\n");
        Datenmodell::datenmodell().setKontaktePfad(kontakte.path());
    }
    void TearDown() override {
        // The answering lambda captures this, so it has to go before the fixture is destroyed.
        Alerts::setBeantworter(nullptr);
        Datenmodell::datenmodell().setKontaktePfad(QString());
        Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    }

    // A failed ASSERT_TRUE leaves only this helper; the caller runs on with the failure recorded.
    // The file is flushed and closed when f goes out of scope.
    void karte(const QString& name, const char* inhalt) {
        QFile f(kontakte.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }

    static std::shared_ptr<Adressbucheintrag> eintrag(const QString& nachname,
                                                      const QString& gruppe = {}) {
        auto e = std::make_shared<Adressbucheintrag>();
        e->setNachname(nachname);
        e->setGruppe(gruppe);
        return e;
    }

    static QStringList zeilen(const Textlistenansicht* liste) {
        QStringList t;
        for (int i = 0; i < liste->count(); ++i) t.append(liste->text(i));
        return t;
    }

    // Tests unpack this with structured bindings as [gruppen, personen], so the order of the
    // members matters.
    struct Listen {
        Textlistenansicht* gruppen = nullptr;
        Textlistenansicht* personen = nullptr;
    };
    // Shows the window at the size as the active one and finds its group and entry lists.
    static Listen zeigen(QWidget& f, QSize groesse) {
        f.resize(groesse);
        f.show();
        f.activateWindow();
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. Callers therefore check both pointers themselves.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        Listen l{f.findChild<Textlistenansicht*>("gruppen"),
                 f.findChild<Textlistenansicht*>("personen")};
        EXPECT_TRUE(l.gruppen && l.personen);
        return l;
    }

    // Runs arbeit on the next modal window of type F once it is shown (inside exec()).
    template <class F>
    static void imModalenFenster(std::function<void(F*)> arbeit) {
        ::imModalenFenster<F>(std::move(arbeit));
    }

    QStringList nachrichten() const {
        QStringList t;
        for (const auto& a : alarme) t.append(a.nachricht + QStringLiteral(" | ") + a.text);
        return t;
    }

    QTemporaryDir kontakte;
    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellApplikation> m;
    QList<Alarm> alarme;
    // Button indexes, used up from the front, one for each alert.
    QList<int> antworten;
};
