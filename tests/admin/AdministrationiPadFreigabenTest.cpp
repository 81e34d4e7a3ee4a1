/*
 * Operates the check boxes of one administration page with mouse and keyboard and reads the
 * results from the data model. Values reach the page through aktualisieren() and return through
 * uebernehmen() or by navigating away. All steps share one model and view, so their order matters.
 */
#include <QCheckBox>

#include "AdministrationTestHilfe.h"
#include "admin/AdministrationiPadFreigaben.h"

namespace {

class AdministrationiPadFreigabenTest : public AdministrationTest {};

TEST_F(AdministrationiPadFreigabenTest, SchalterSchreibenNurIhreBits) {
    const auto k = konfiguration("Alpha");
    const auto m = k->datenmodell();
    Datenmodell::datenmodell().setAktiveApplikation(k);
    Applikationsansicht ansicht(0);
    ansicht.show();
    ansicht.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ansicht));
    ansicht.navigation("   iPad-Freigaben");
    QWidget* seite = ansicht.aktiveDetailansicht();
    ASSERT_TRUE(qobject_cast<AdministrationiPadFreigaben*>(seite));
    const auto box = [seite](const char* name) { return seite->findChild<QCheckBox*>(name); };
    // A new configuration: calendar and upload off, server and navigation on.
    EXPECT_FALSE(box("terminanlage")->isChecked());
    EXPECT_FALSE(box("inkrementellerArchivUpload")->isChecked());
    EXPECT_TRUE(box("server")->isChecked());
    EXPECT_TRUE(box("navigation")->isChecked());

    // Bits not belonging to the clicked box must survive: 0x5 is 101 in binary, and clearing bit 0
    // leaves 100, which is 0x4.
    const struct {
        qint32 vorher;
        const char* klick;
        qint32 nachher;
    } faelle[] = {
        {0x5, "terminanlage", 0x4},
        {0x0, "inkrementellerArchivUpload", 0x2},
        {0x6, "terminanlage", 0x7},
    };
    for (const auto& f : faelle) {
        m->setOptionen(f.vorher);
        // A click inverts what the box shows, so the page has to take over the new value first.
        ansicht.aktualisieren();
        // On the box itself, not beside its title.
        QTest::mouseClick(box(f.klick), Qt::LeftButton, {}, QPoint(6, box(f.klick)->height() / 2));
        ansicht.uebernehmen();
        EXPECT_EQ(m->optionen(), f.nachher) << f.vorher;
    }
    ansicht.aktualisieren();
    box("server")->setFocus();
    QTest::keyClick(box("server"), Qt::Key_Space);
    QTest::keyClick(box("server"), Qt::Key_Tab);
    ASSERT_TRUE(box("navigation")->hasFocus());
    QTest::keyClick(box("navigation"), Qt::Key_Space);
    // No uebernehmen() here: leaving the page must itself store both boxes.
    ansicht.navigation("Bearbeiten");
    EXPECT_FALSE(m->einstellungenServerVerfuegbar());
    EXPECT_FALSE(m->einstellungenNavigationVerfuegbar());
    // Left once, a second write-back (tab left, quit) changes nothing.
    m->setOptionen(0x1);
    // Both values differ from what the page last held (0x7, server off), so a stale write would
    // show.
    m->setEinstellungenServerVerfuegbar(true);
    ansicht.uebernehmen();
    EXPECT_EQ(m->optionen(), 0x1);
    EXPECT_TRUE(m->einstellungenServerVerfuegbar());
}

}  // namespace
