/*
 * Drives the data-format settings page through its widgets and checks the outcome first in the
 * model, then on disk. The test saves once with the initial choices, changes two controls, lets
 * uebernehmen() carry them into the model and saves again. File names are compared only after that
 * second save.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "SeitenTestHilfe.h"
#include "model/Schriftkonfiguration.h"
#include "settings/KonfigurationStammdatenDatenformatController.h"

namespace {

using DatenformatSeiteTest = SeitenTest;

TEST_F(DatenformatSeiteTest, CsvNamenDannSichernLaesstNurCsvDateien) {
    auto& s = seite<KonfigurationStammdatenDatenformatController>();
    s.aktualisieren();
    auto* kodierung = kind<QComboBox>(s, "datenformatTextbausteine");
    auto* namen = kind<QComboBox>(s, "dateinamenkonventionTextbausteine");
    EXPECT_EQ(kodierung->currentIndex(), 0);
    EXPECT_EQ(namen->currentIndex(), 0);
    EXPECT_EQ(kind<Segmentschalter>(s, "adressbuchSpeicherformat")->selectedSegment(), 0);
    // Gives the first save a staff entry to write, which lands in a file without extension while
    // both choices still stand at 0.
    modell->mitarbeiterauswahl()->append({"Anna Adler", "50", "40", "0,3", "7", "a@b.de"});
    ASSERT_TRUE(modell->speichern(true));
    const QDir ordner(k->pfad());
    ASSERT_TRUE(ordner.exists("Mitarbeiter"));

    namen->setFocus();
    QTest::keyClick(namen, Qt::Key_Down);
    segmentKlick(s, "adressbuchSpeicherformat", 1);
    s.uebernehmen();
    EXPECT_EQ(modell->dateinamenkonventionTextbausteine(), 1);
    EXPECT_EQ(modell->adressbuchSpeicherformat(), 1);
    ASSERT_TRUE(modell->speichern(true));
    EXPECT_TRUE(ordner.exists("Mitarbeiter.csv"));
    EXPECT_TRUE(ordner.exists("adressbuch.csv"));
    // The first save left a file named Mitarbeiter, which has a listed prefix but no .csv ending,
    // so the loop also fails if the second save leaves it behind.
    for (const QString& datei : ordner.entryList(QDir::Files)) {
        const bool tabelle = datei.startsWith("Auswahl") || datei.startsWith("Mitarbeiter") ||
                             datei.startsWith("Arbeiten") || datei.startsWith("Fahrtpauschalen") ||
                             datei.startsWith("adressbuch");
        if (tabelle) {
            EXPECT_TRUE(datei.endsWith(".csv")) << datei.toStdString();
        }
    }
}

}  // namespace
