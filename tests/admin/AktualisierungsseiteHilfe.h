#pragma once

#include <QPushButton>
#include <optional>

#include "AdministrationTestHilfe.h"
#include "admin/AdministrationAppAktualisierung.h"
#include "support/Aktualisierungsangebot.h"
#include "support/HTTPTestServer.h"
#include "support/Testschluessel.h"
#include "transfer/AppAktualisierung.h"

// The software-update page in the administration workspace over an update server on loopback
// and the data store's settings (server, key file, fingerprint). Its looks are jobs made from
// those settings; what they hand to the installer and whether the program would end are
// recorded.
class AktualisierungsseiteTest : public AdministrationTest {
  protected:
    // Opens the page with this key in the settings; the packages go into the given folder, or
    // into the user's Downloads folder when none is given. The installer is the test's
    // recorder, or with desktop the program the desktop registered for Debian packages.
    void seiteOeffnen(const Testschluessel& schluessel,
                      const std::optional<QString>& downloadordner, bool desktop = false) {
        ASSERT_TRUE(server_.laeuft());
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.setAppAktualisierungLetztePruefung(std::nullopt);
        dm.setAppAktualisierungManuell(false);
        dm.setAppAktualisierungModus(0);
        dm.setAppAktualisierungURL(server_.adresse());
        dm.setAppAktualisierungSchluesseldatei(schluessel.schluessel());
        dm.setAppAktualisierungFingerabdruck(schluessel.fingerabdruck());
        AdministrationAppAktualisierung::setAktualisierungFabrik([this, downloadordner, desktop] {
            auto a = std::make_unique<AppAktualisierung>();
            if (downloadordner) a->setDownloadordner(*downloadordner);
            if (!desktop)
                a->setInstallierer([this](const QString& pfad) {
                    installiert << pfad;
                    return true;
                });
            return a;
        });
        AdministrationAppAktualisierung::setBeenden([this] { ++beendet; });
        ansicht = std::make_unique<Applikationsansicht>(1);
        ansicht->navigation("   Softwareaktualisierung/Administration");
        seite = qobject_cast<AdministrationAppAktualisierung*>(ansicht->aktiveDetailansicht());
        ASSERT_TRUE(seite);
    }
    void seiteSchliessen() {
        ansicht.reset();
        seite = nullptr;
        AdministrationAppAktualisierung::setAktualisierungFabrik(nullptr);
        AdministrationAppAktualisierung::setBeenden(nullptr);
        aktualisierungseinstellungenLeeren();
    }

    template <typename T>
    T* c(const char* name) const {
        return seite->findChild<T*>(name);
    }
    QString status() const { return c<QLabel>("aktualisierungAktuelleSuche")->text(); }
    // After "look now": ticks until the page no longer follows the job.
    void bisZumEnde(int fristMs) {
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                if (seite->timer()->isActive()) seite->timerAppAktualisierung();
                return !seite->timer()->isActive();
            },
            fristMs));
    }

    HTTPTestServer server_;
    std::unique_ptr<Applikationsansicht> ansicht;
    AdministrationAppAktualisierung* seite = nullptr;
    QStringList installiert;
    int beendet = 0;
};
