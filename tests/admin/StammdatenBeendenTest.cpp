#include <QAction>
#include <QDirIterator>
#include <QToolButton>

#include "StammdatenTestHilfe.h"
#include "admin/KonfigurationDatenbanken.h"
#include "support/Tastatur.h"

namespace {

using Zeilen = DatenmodellApplikation::Zeilenliste;

// The whole way through the main window: linked configurations, a list page left in one
// tab, the other tab's edits, quit, and what the files hold afterwards.
class StammdatenBeendenTest : public StammdatenProgrammTest {
  protected:
    void TearDown() override {
        haupt.reset();
        StammdatenProgrammTest::TearDown();
    }
    Applikationsansicht* ansicht(const std::shared_ptr<Applikationskonfiguration>& k) const {
        return qobject_cast<Applikationsansicht*>(k->ansicht());
    }
    void reiter(const std::shared_ptr<Applikationskonfiguration>& k) {
        for (int i = 0; i < haupt->applikationsauswahl()->count(); ++i)
            if (haupt->applikationsauswahl()->widget(i) == k->ansicht())
                haupt->applikationsauswahl()->setCurrentIndex(i);
        QApplication::processEvents();
        ASSERT_EQ(Datenmodell::datenmodell().aktiveApplikation(), k);
    }
    // Every file of configuration a, by path.
    QMap<QString, QByteArray> dateien() const {
        QMap<QString, QByteArray> inhalt;
        for (QDirIterator it(a->pfad(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile datei(it.next());
            if (datei.open(QIODevice::ReadOnly)) inhalt.insert(datei.fileName(), datei.readAll());
        }
        return inhalt;
    }
    std::unique_ptr<Hauptansicht> haupt;
    QList<QMap<QString, QByteArray>> dateienBeiFrage;
};

TEST_F(StammdatenBeendenTest,
       VerlasseneSeiteUeberschreibtBeimBeendenNichtDieAenderungenDerAnderen) {
    *a->datenmodell()->mitarbeiterauswahl() = Zeilen{{"Bauer", "40"}};
    ASSERT_TRUE(a->datenmodell()->speichern(true));
    ASSERT_TRUE(b->datenmodell()->speichern(true));
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.anbindungenMitarbeiter() = {a, b};
    haupt = std::make_unique<Hauptansicht>();
    haupt->resize(1000, 700);
    haupt->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !haupt->ladenAusstehend(); }, 30000));
    QApplication::processEvents();
    // Started, the members share the first member's table.
    ASSERT_EQ(a->datenmodell()->mitarbeiterauswahl(), b->datenmodell()->mitarbeiterauswahl());

    reiter(a);
    ansicht(a)->navigation("Datenbanken/Mitarbeiter");
    reiter(b);
    ansicht(b)->navigation("Datenbanken/Mitarbeiter");
    auto* seite = dynamic_cast<KonfigurationDatenbanken*>(ansicht(b)->aktiveDetailansicht());
    ASSERT_TRUE(seite);
    EXPECT_EQ(spalte(seite->tabelle()), QStringList{"Bauer"});
    zelleEditieren(seite->tabelle(), 1, 0, "Becker");
    ansicht(b)->navigation("Datenbanken/Fahrtpauschalen");

    haupt->applicationWillTerminate();
    ASSERT_TRUE(a->datenmodell()->speichern());
    ASSERT_TRUE(b->datenmodell()->speichern());
    for (const auto& k : {a, b}) {
        auto gelesen = Applikationskonfiguration::init();
        gelesen->setName(k->name());
        gelesen->setApplikationsname(k->applikationsname());
        gelesen->setPfad(k->pfad());
        ASSERT_TRUE(gelesen->datenmodellApplikationLaden());
        EXPECT_EQ(*gelesen->datenmodell()->mitarbeiterauswahl(), Zeilen({{"Becker", "40"}}))
            << k->name().toStdString();
    }
}

// A letter the table files' encoding (ISO 8859-15) lacks, typed into a list: the quit asks
// before anything is written, whether through the menu or the window's close button. "Nein"
// keeps the program open with the letter, so that the user can change it or the encoding,
// and the file as it was; "Ja" quits and the file holds "?" for it.
TEST_F(StammdatenBeendenTest, BeendenFragtVorDemErsetzenVonZeichen) {
    enum class Weg { Menue, Fenster };
    const struct {
        Weg weg;
        bool returnGedrueckt;  // the cell ended before the quit, or still being edited
        int antwort;           // 0 "Nein", 1 "Ja"
    } faelle[] = {
        {Weg::Menue, true, 0}, {Weg::Fenster, true, 0},  {Weg::Menue, false, 0},
        {Weg::Menue, true, 1}, {Weg::Fenster, false, 1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(int(f.weg)) + " " + std::to_string(f.returnGedrueckt) + " " +
                     std::to_string(f.antwort));
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.setAktiveApplikation(nullptr);
        dm.applikationen().clear();
        a = konfiguration(QStringLiteral("Nord"));
        dm.setAktiveApplikation(a);
        *a->datenmodell()->mitarbeiterauswahl() = Zeilen{{"Bauer", "40"}};
        ASSERT_TRUE(a->datenmodell()->speichern(true));
        a = konfiguration(QStringLiteral("Nord"));
        dm.applikationen() = {a};
        dm.setAktiveApplikation(a);

        Hauptansicht* h = programmStarten();
        ASSERT_TRUE(h->isActiveWindow());
        ansicht(a)->navigation("Datenbanken/Mitarbeiter");
        auto* seite = dynamic_cast<KonfigurationDatenbanken*>(ansicht(a)->aktiveDetailansicht());
        ASSERT_TRUE(seite);
        QTableView* t = seite->tabelle();
        QTest::mouseClick(t->findChild<QToolButton*>("neu"), Qt::LeftButton);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->objectName(), "zelleneditor");
        // "Ł" as a keyboard layout that has it sends it.
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral("Ł"),
                            Qt::NoModifier);
        Tastatur::tippen(editor, "ucja");
        if (f.returnGedrueckt) QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();

        // Every file of the configuration as it is before the quit, and when the question
        // comes.
        const auto vorher = dateien();
        ASSERT_FALSE(vorher.isEmpty());
        alarme.clear();
        antworten = {f.antwort};
        Alerts::setBeantworter([this](const Alarm& alarm) {
            alarme.append(alarm);
            dateienBeiFrage.append(dateien());
            return antworten.isEmpty() ? 0 : antworten.takeFirst();
        });
        dateienBeiFrage.clear();
        if (f.weg == Weg::Menue)
            delegate->aktion("beenden")->trigger();
        else
            h->close();
        QApplication::processEvents();

        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme.first().nachricht, "Zeichen werden beim Speichern ersetzt");
        EXPECT_EQ(alarme.first().knoepfe, QStringList({"Nein", "Ja"}));
        EXPECT_EQ(alarme.first().escape, 0);
        EXPECT_TRUE(
            alarme.first().text.contains("Nord (" + a->pfad() + "):\n     Mitarbeiter: Ł\n"))
            << alarme.first().text.toStdString();
        EXPECT_TRUE(alarme.first().text.contains("Soll Velmora trotzdem beendet werden?"));
        ASSERT_EQ(dateienBeiFrage.size(), 1);
        EXPECT_EQ(dateienBeiFrage.first(), vorher) << "vor der Antwort geschrieben";
        // "Nein" writes nothing; "Ja" closes the window, whose quit saves (read back below).
        if (f.antwort == 0) {
            EXPECT_EQ(dateien(), vorher);
        }

        Zeilen erwartet{{"Bauer", "40"}};
        if (f.antwort == 0) {
            // Still open, the letter in the list, the user's way out: another encoding.
            EXPECT_TRUE(h->isVisible());
            seite = dynamic_cast<KonfigurationDatenbanken*>(ansicht(a)->aktiveDetailansicht());
            ASSERT_TRUE(seite);
            EXPECT_EQ(spalte(seite->tabelle()), QStringList({"Bauer", "Łucja"}));
            a->datenmodell()->setDatenformatTextbausteine(1);
            delegate->aktion("beenden")->trigger();
            QApplication::processEvents();
            EXPECT_EQ(alarme.size(), 1);
            erwartet.append({"Łucja"});
        } else {
            erwartet.append({"?ucja"});
        }
        EXPECT_FALSE(h->isVisible());
        // What the application does once its last window has closed.
        delegate->applicationWillTerminate();
        delegate.reset();

        auto gelesen = Applikationskonfiguration::init();
        gelesen->setName(a->name());
        gelesen->setApplikationsname(a->applikationsname());
        gelesen->setPfad(a->pfad());
        ASSERT_TRUE(gelesen->datenmodellApplikationLaden());
        Zeilen gespeichert = *gelesen->datenmodell()->mitarbeiterauswahl();
        std::sort(gespeichert.begin(), gespeichert.end());
        std::sort(erwartet.begin(), erwartet.end());
        EXPECT_EQ(gespeichert, erwartet);
    }
}

}  // namespace
