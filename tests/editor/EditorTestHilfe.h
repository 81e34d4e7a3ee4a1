/*
 * Provides the fixtures that the editor tests build on. The base fixture puts a configuration with
 * one sample report into the program's global state, answers alerts without a user and takes all
 * that back in TearDown. The derived one adds the editor page and its menu bar, but leaves
 * creating the page to the test class, which calls for it after the base SetUp has set the current
 * report. A class that overrides SetUp or TearDown has to call the inherited one, as the global
 * state would otherwise reach the next test.
 */
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QMenuBar>
#include <memory>

#include "app/Applikationsansicht.h"
#include "editor/BearbeitenController.h"
#include "editor/Erfassungsfenster.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

// Each test works on a fresh active configuration (not saved anywhere) whose current report
// is a full sample report, with answered alerts and no registered windows.
class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        alarme.clear();
        antworten.clear();
        // Each alert is recorded and answered from the front of the queue, or with 0 once the
        // queue is empty. The lambda holds this, so TearDown must remove it before the fixture is
        // destroyed.
        Alerts::setBeantworter([this](const Alarm& a) {
            alarme.append(a);
            return antworten.isEmpty() ? 0 : antworten.takeFirst();
        });
        Erfassungsfenster::leeren();
        Applikationsansicht::registerLeeren();
        k = Applikationskonfiguration::init();
        k->setName(QStringLiteral("Editor"));
        k->setApplikationsname(QStringLiteral("Velmora"));
        Datenmodell::datenmodell().setAktiveApplikation(k);
        m = k->datenmodell();
        // Leaves the sample as the only report, so its place in the list is known.
        m->stundenberichte()->clear();
        bericht = beispielbericht();
        m->stundenberichte()->append(bericht);
        m->setAktuellerBericht(bericht);
    }

    void TearDown() override {
        Alerts::setBeantworter(nullptr);
        Erfassungsfenster::leeren();
        Applikationsansicht::registerLeeren();
        Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    }

    static std::shared_ptr<Taetigkeit> taetigkeit(const QString& name, int tag) {
        auto t = std::make_shared<Taetigkeit>();
        t->setName(name);
        t->setDatum(QDateTime(QDate(2026, 3, tag), QTime(7, 0)));
        // Seconds: 7200 + 1800 = 9000, or two and a half hours.
        t->setArbeitszeit(3600 * 2 + 1800);
        return t;
    }

    // An empty name with a heading text makes a heading line, as the sample's first material line
    // does.
    static std::shared_ptr<Material> material(const QString& bezeichnung,
                                              const QString& ueberschrift = {}) {
        auto mat = std::make_shared<Material>(true);
        mat->setBezeichnung(bezeichnung);
        mat->setUeberschrift(ueberschrift);
        mat->setMenge(2.5);
        mat->setVerpackungseinheit(QStringLiteral("m"));
        return mat;
    }

    // Builds new objects on every call, so a test can change one sample and compare it with
    // another. Tests rely on the order and number of its entries: Anna, Bert, Cora and Elektro (a
    // heading), Kabel, Dose.
    std::shared_ptr<Stundenbericht> beispielbericht() {
        auto b = std::make_shared<Stundenbericht>();
        b->setRechnungsadresse(QStringLiteral("Bauherr GmbH\nAm Markt 3\n68159 Mannheim"));
        b->setAusfuehrungsort(QStringLiteral("Neubau Nord\nWeg 7"));
        b->setBerichtNrAktuell(QStringLiteral("2026-117"));
        b->setBerichtNrOrig(117);
        b->setDatum(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        b->setArbeiten(QStringLiteral("Leitung verlegt\nDose gesetzt"));
        b->setMaterial(QStringLiteral("Kleinmaterial"));
        b->setRechnungsadresseMail(QStringLiteral("bau@example.org"));
        auto e = std::make_shared<Adressbucheintrag>();
        e->setNr(QStringLiteral("K-17"));
        e->setFirma(QStringLiteral("Bauherr GmbH"));
        b->setRechnungsadresseAdressbucheintrag(e);
        for (int n = 1; n <= 16; ++n) b->setAuswahleintrag(n, QStringLiteral("Wert %1").arg(n));
        auto taetigkeiten = std::make_shared<TaetigkeitListe>();
        taetigkeiten->append(taetigkeit(QStringLiteral("Anna"), 3));
        taetigkeiten->append(taetigkeit(QStringLiteral("Bert"), 4));
        taetigkeiten->append(taetigkeit(QStringLiteral("Cora"), 5));
        b->setTaetigkeiten(taetigkeiten);
        auto materialien = std::make_shared<MaterialListe>();
        materialien->append(material(QString(), QStringLiteral("Elektro")));
        materialien->append(material(QStringLiteral("Kabel")));
        materialien->append(material(QStringLiteral("Dose")));
        b->setMaterialien(materialien);
        return b;
    }

    // Switches exactly these custom-field slots on.
    void aktiveSlots(std::initializer_list<int> slots) {
        // Slots count from 1 to 16. All are switched off first, so an earlier call leaves none
        // active. The loop variable hides the member k here.
        for (int k = 1; k <= 16; ++k) m->zusatzfelder()->setAuswahllisteAktiv(k, false);
        for (int k : slots) {
            m->zusatzfelder()->setAuswahllisteAktiv(k, true);
            m->zusatzfelder()->setAuswahllisteBezeichnung(k, QStringLiteral("Feld %1").arg(k));
        }
    }

    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellApplikation> m;
    std::shared_ptr<Stundenbericht> bericht;
    QList<Alarm> alarme;
    // Filled by a test before the action that raises the alerts, in the order in which they will
    // appear.
    QList<int> antworten;
};

// The editor page with the main menu it adds its menu to; made by seiteErzeugen at the point
// of a fixture's SetUp that suits it, and gone before the configuration.
class EditorseitenTest : public EditorTest {
  protected:
    void seiteErzeugen() {
        seite = std::make_unique<BearbeitenController>();
        seite->setHauptmenue(&leiste);
    }
    // Also runs when a SetUp skipped the test before making the page; reset on an empty pointer
    // does nothing.
    void TearDown() override {
        seite.reset();
        EditorTest::TearDown();
    }
    // Declared before the page, so it is destroyed after it: the page is given the address of this
    // bar.
    QMenuBar leiste;
    std::unique_ptr<BearbeitenController> seite;
};
