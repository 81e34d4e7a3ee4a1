/*
 * Works the material catalogue page inside the application window and checks what stands in the
 * data model once the page has been left. A test fills the two parallel lists,
 * materialauswahlGruppen() for the names and materialauswahl() for the rows, and calls zeigen().
 * It then changes things by action, mouse or key and calls verlassen(), which makes the page write
 * back. Alerts, their answers and the file panel run through the base class members alarme,
 * antworten, datei and panels. Large catalogues are filled in while the event loop runs: fuellt()
 * tells whether that is still going on, and a Fuellsperre holds it there. Some tests also save and
 * read the data again to compare that copy.
 */
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCollator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "StammdatenTestHilfe.h"
#include "admin/CSVImportController.h"
#include "admin/KonfigurationDatenbankenMaterial.h"
#include "model/DatenmodellMaterial.h"
#include "support/Fuellsperre.h"
#include "support/Tastatur.h"
#include "support/Testdaten.h"
#include "views/ApplikationBezeichnungAendern.h"

namespace {

using Zeilen = QList<QStringList>;

// material is the very object held by the data model of a, not a copy, so a test sees the page's
// write-back through it without fetching it again.
class KonfigurationDatenbankenMaterialTest : public StammdatenTest {
  protected:
    // The base class goes first, as a comes from it.
    void SetUp() override {
        StammdatenTest::SetUp();
        material = a->datenmodell()->material();
        ansicht = std::make_unique<Applikationsansicht>(0);
        // Shown, as the name sheet is a sheet of its window.
        ansicht->resize(900, 600);
        ansicht->show();
    }
    // The window with its pages goes before the base class tears down, the reverse of the order in
    // which SetUp() made them.
    void TearDown() override {
        ansicht.reset();
        StammdatenTest::TearDown();
    }
    // Gives null when another kind of page is active, hence the ASSERT_TRUE(s) after most calls.
    // The page belongs to the window and still exists after verlassen(), which one test uses to
    // look at what it holds then.
    KonfigurationDatenbankenMaterial* zeigen() {
        ansicht->navigation("Datenbanken/Material");
        return dynamic_cast<KonfigurationDatenbankenMaterial*>(ansicht->aktiveDetailansicht());
    }
    // Any other page would do: navigating away is what makes the material page write its rows,
    // names and chosen category back.
    void verlassen() { ansicht->navigation("Datenbanken/Mitarbeiter"); }
    // Ends the name sheet as the user would: text typed, then OK or Abbrechen.
    static void namensblatt(KonfigurationDatenbankenMaterial* s, const QString& text,
                            bool ok = true) {
        // A failed ASSERT ends only this helper, and the calling test goes on.
        auto* blatt = s->namensblatt();
        ASSERT_TRUE(blatt);
        EXPECT_EQ(blatt->titel()->text(), "Bezeichnung der Kategorie");
        EXPECT_EQ(blatt->bezeichnung()->placeholderText(), "Standard");
        // When renaming, the sheet opens with the present name in the field, so the typed text
        // would otherwise be added to it.
        blatt->bezeichnung()->clear();
        // Key by key, umlauts too.
        for (const QChar zeichen : text)
            QTest::sendKeyEvent(QTest::Click, blatt->bezeichnung(), Qt::Key_unknown, zeichen,
                                Qt::NoModifier);
        QTest::mouseClick(blatt->findChild<QWidget*>(ok ? "ok" : "abbrechen"), Qt::LeftButton);
    }
    // The action returns with the sheet still open, which is why the sheet can be filled in and
    // ended in the next statement.
    void neueKategorie(KonfigurationDatenbankenMaterial* s, const QString& text) {
        s->aktionGruppeNeu();
        namensblatt(s, text);
    }

    std::shared_ptr<DatenmodellMaterial> material;
    std::unique_ptr<Applikationsansicht> ansicht;
};

TEST_F(KonfigurationDatenbankenMaterialTest, KategorienNeuUmbenennenDoppelt) {
    auto* s = zeigen();
    ASSERT_TRUE(s);
    // The data model starts with one category of this name, so its row list has one entry too.
    EXPECT_EQ(s->gruppen(), QStringList{"Standard"});
    EXPECT_EQ(s->ueberschrift()->text(), a->datenmodell()->ueberschriftMaterialAusgabe());
    EXPECT_EQ(kopfzeile(s->tabelle()).size(), 7);
    EXPECT_EQ(kopfzeile(s->tabelle()).at(2), "Einheit");
    EXPECT_EQ(kopfzeile(s->tabelle()).at(6), "Aufschlag [%]");

    // The "ü" is not allowed in a name and becomes "_". The category is still made, and the alert
    // only tells of the new form.
    neueKategorie(s, "Tür");
    ASSERT_EQ(nachrichten().size(), 1);
    EXPECT_TRUE(
        nachrichten().first().startsWith("Bezeichnung Kategorie | Die Bezeichnung der "
                                         "Kategorie ist wegen"));
    EXPECT_TRUE(nachrichten().first().contains("in die Form 'T_r' geändert"));
    EXPECT_EQ(s->gruppen(), QStringList({"Standard", "T_r"}));
    // The new category is appended and selected at once.
    EXPECT_EQ(s->gruppe(), 1);
    EXPECT_TRUE(s->gruppenauswahl()->tabBar()->isVisibleTo(s));

    // An equal name is refused and changes nothing.
    alarme.clear();
    neueKategorie(s, "Standard");
    EXPECT_EQ(nachrichten(),
              QStringList{"Bezeichnung Kategorie | Eine Kategorie mit der Bezeichnung 'Standard' "
                          "ist bereits vorhanden. Bitte wählen Sie eine andere Bezeichnung."});
    EXPECT_EQ(s->gruppen(), QStringList({"Standard", "T_r"}));
    alarme.clear();
    s->setGruppe(0);
    s->aktionGruppeUmbenennen();
    // Renaming offers the present name for editing.
    EXPECT_EQ(s->namensblatt()->bezeichnung()->text(), "Standard");
    // No alert may come of this: "T-r" does not count as equal to "T_r", the name of the other
    // category.
    namensblatt(s, "T-r");
    // Renaming to its own name is no clash; an empty name is "Standard" without an alert.
    s->aktionGruppeUmbenennen();
    namensblatt(s, "");
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(s->gruppen(), QStringList({"Standard", "T_r"}));
    s->aktionGruppeUmbenennen();
    // This name does belong to the other category, so here comes the one alert counted below, and
    // category 0 stays "Standard".
    namensblatt(s, "T_r");
    EXPECT_EQ(alarme.size(), 1);
    s->aktionGruppeUmbenennen();
    namensblatt(s, "Lager");
    // Cancelled: nothing.
    s->aktionGruppeNeu();
    namensblatt(s, "Rohre", false);
    EXPECT_EQ(s->gruppen(), QStringList({"Lager", "T_r"}));
    // "Standard" is free again since category 0 became "Lager". The empty name can therefore be
    // turned into it without a clash, and the number of alerts stays at one.
    neueKategorie(s, "");
    EXPECT_EQ(s->gruppen(), QStringList({"Lager", "T_r", "Standard"}));
    EXPECT_EQ(alarme.size(), 1);

    verlassen();
    EXPECT_EQ(material->materialauswahlGruppen(), QStringList({"Lager", "T_r", "Standard"}));
    // Three names need three row lists, empty ones included, because the two lists are matched by
    // index.
    EXPECT_EQ(material->materialauswahl().size(), 3);
    // The page changes the existing object and does not put a new one in its place.
    EXPECT_EQ(a->datenmodell()->material(), material);
}

TEST_F(KonfigurationDatenbankenMaterialTest, KategorienLoeschen) {
    material->materialauswahlGruppen() = {"A", "B", "C"};
    material->materialauswahl() = {{{"a1"}}, {{"b1"}, {"b2"}}, {{"c1"}}};
    // The stored index decides which category the page opens with.
    a->datenmodell()->setMaterialauswahlGruppe(2);
    auto* s = zeigen();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->gruppe(), 2);
    EXPECT_EQ(spalte(s->tabelle()), QStringList{"c1"});
    // The number is the position of the button in the alert. It counts for one alert only: the
    // second request below has no answer waiting and deletes.
    antworten = {1};  // "Nein"
    s->aktionGruppeLoeschen();
    EXPECT_EQ(nachrichten(), QStringList{"Kategorie löschen | Soll die Kategorie 'C' mit allen "
                                         "Einträgen gelöscht werden?"});
    EXPECT_EQ(alarme.first().knoepfe, QStringList({"Ja", "Nein"}));
    EXPECT_EQ(s->gruppen().size(), 3);
    s->aktionGruppeLoeschen();
    EXPECT_EQ(s->gruppen(), QStringList({"A", "B"}));
    // Index 2 no longer exists after the last category is gone, so the one before it is selected.
    EXPECT_EQ(s->gruppe(), 1);
    EXPECT_EQ(spalte(s->tabelle()), QStringList({"b1", "b2"}));
    // Row 1 is the first article. The model has one row more than there are articles, and row 0 is
    // not one of them.
    zelleEditieren(s->tabelle(), 1, 0, "b0");
    verlassen();
    EXPECT_EQ(material->materialauswahlGruppen(), QStringList({"A", "B"}));
    EXPECT_EQ(material->materialauswahl(),
              QList<DatenmodellMaterial::Gruppe>({{{"a1"}}, {{"b0"}, {"b2"}}}));
    // The selection is written back with the rows: 2 became 1.
    EXPECT_EQ(a->datenmodell()->materialauswahlGruppe(), 1);

    // The only category: an empty "Standard" takes its place.
    material->materialauswahlGruppen() = {"Lager"};
    material->materialauswahl() = {{{"x"}}};
    s = zeigen();
    // There is always at least one category. Deleting the last one leaves a "Standard" without
    // rows, and the write-back keeps both lists at one entry.
    s->aktionGruppeLoeschen();
    EXPECT_EQ(s->gruppen(), QStringList{"Standard"});
    EXPECT_TRUE(spalte(s->tabelle()).isEmpty());
    verlassen();
    EXPECT_EQ(material->materialauswahlGruppen(), QStringList{"Standard"});
    EXPECT_EQ(material->materialauswahl(), QList<DatenmodellMaterial::Gruppe>{{}});
    // A stored index beyond the categories shows the first.
    a->datenmodell()->setMaterialauswahlGruppe(5);
    s = zeigen();
    EXPECT_EQ(s->gruppe(), 0);
}

TEST_F(KonfigurationDatenbankenMaterialTest, UGLImport) {
    auto* s = zeigen();
    ASSERT_TRUE(s);
    // Cancelled panel: nothing.
    s->aktionEintraegeImportierenAusUGL();
    EXPECT_EQ(panels, QStringList{"Import aus UGL-Datei|Auswahl der UGL-Datei zur Einfügung von "
                                  "Artikeleinträgen in die Materialkategorie 'Standard'."});
    EXPECT_TRUE(alarme.isEmpty());
    datei = testdaten(QStringLiteral("/admin/kaputt.ugl"));
    s->aktionEintraegeImportierenAusUGL();
    EXPECT_EQ(nachrichten(),
              QStringList{"Import aus UGL-Datei | Die ausgewählte Datei konnte nicht als UGL-Datei "
                          "geöffnet werden. Bitte stellen Sie sicher, dass es sich tatsächlich um "
                          "eine Datei in gültigem UGL-Format handelt."});
    // value(0) gives a default entry when there was no alert, where first() on an empty list would
    // not be allowed. The unreadable file is reported as a warning and adds no row.
    EXPECT_FALSE(alarme.value(0).information);
    EXPECT_TRUE(spalte(s->tabelle()).isEmpty());
    alarme.clear();
    datei = testdaten(QStringLiteral("/admin/artikel.ugl"));
    s->aktionEintraegeImportierenAusUGL();
    EXPECT_EQ(nachrichten(), QStringList{"Import aus UGL-Datei | Der ausgewählten UGL-Datei wurden "
                                         "3 Einträge entnommen und der Materialkategorie "
                                         "'Standard' hinzugefügt."});
    EXPECT_TRUE(alarme.value(0).information);
    // Article numbers are text, so "0815" keeps its leading zero.
    EXPECT_EQ(spalte(s->tabelle(), 1), QStringList({"4711", "0815", "0816"}));
    verlassen();
    ASSERT_EQ(material->materialauswahl().first().size(), 3);
    // Both lines of the description go into the first cell, joined by a line break, and the price
    // stays in its written form with a comma.
    EXPECT_EQ(material->materialauswahl().first().at(0),
              QStringList({"Kupferrohr 15 mm\nweich", "4711", "M", "123,45"}));
}

TEST_F(KonfigurationDatenbankenMaterialTest, CSVImportWaehrendDerSuche) {
    // Deliberately not in sorted order: the write-back at the end has "Kabel" before "Rohr".
    material->materialauswahl() = {{{"Rohr", "1"}, {"Kabel", "2"}}};
    auto* s = zeigen();
    ASSERT_TRUE(s);
    Tastatur::tippen(s->suche(), "rohr");
    EXPECT_EQ(spalte(s->tabelle()), QStringList{"Rohr"});
    // The second row has nine fields for a page of seven columns, and the last has only two. Both
    // have to arrive with exactly these fields.
    datei = testdatei("Bezeichnung;Nr\nMuffe;3;ST;1,00;2,00;19;10;extra;mehr\nBogen;4\n");
    // Registered before the action is called, because the action does not return until the import
    // window has been ended.
    imModalenFenster<CSVImportController>([](CSVImportController* d) {
        auto* kopf = d->findChild<QCheckBox*>("ersteZeileUeberschrift");
        QTest::mouseClick(kopf, Qt::LeftButton, {}, QPoint(6, kopf->height() / 2));
        QTest::mouseClick(d->findChild<QPushButton*>("fertig"), Qt::LeftButton);
    });
    s->aktionEintraegeImportierenAusCSV();
    EXPECT_EQ(nachrichten(), QStringList{"Import aus CSV-Datei | Der ausgewählten CSV-Datei wurden "
                                         "2 Einträge entnommen und der Materialkategorie "
                                         "'Standard' hinzugefügt."});
    // A success is reported with the information symbol, not as a warning.
    EXPECT_TRUE(alarme.value(0).information);
    // The imported rows are shown although "rohr" does not match them, so the user sees what was
    // added. "Kabel" stays hidden by the search.
    EXPECT_EQ(spalte(s->tabelle()), QStringList({"Rohr", "Muffe", "Bogen"}));
    // Cancelled: nothing, no alert.
    alarme.clear();
    imModalenFenster<CSVImportController>([](CSVImportController* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("abbrechen"), Qt::LeftButton);
    });
    s->aktionEintraegeImportierenAusCSV();
    EXPECT_TRUE(alarme.isEmpty());
    // A file that cannot be read: the alert and no dialog.
    datei = wurzel.filePath("fehlt.csv");
    s->aktionEintraegeImportierenAusCSV();
    EXPECT_EQ(nachrichten(),
              QStringList{"Import aus CSV-Datei | Die ausgewählte Datei konnte nicht "
                          "gelesen werden."});
    EXPECT_FALSE(QApplication::activeModalWidget());

    s->suche()->clear();
    QTest::keyClick(s->suche(), Qt::Key_Return);
    // Two old and two imported articles: once the search is empty, the hidden row is back.
    EXPECT_EQ(spalte(s->tabelle()).size(), 4);
    verlassen();
    // Leaving stores the old articles sorted and the imported ones after them in the order of
    // their file. "Muffe" stands before "Bogen", so the import is not sorted in during the same
    // visit.
    EXPECT_EQ(material->materialauswahl().first(),
              Zeilen({{"Kabel", "2"},
                      {"Rohr", "1"},
                      {"Muffe", "3", "ST", "1,00", "2,00", "19", "10", "extra", "mehr"},
                      {"Bogen", "4"}}));
}

TEST_F(KonfigurationDatenbankenMaterialTest, VerlassenBehaeltKeineZweiteKopieDesKatalogs) {
    material->materialauswahl() = {{{"Rohr", "1"}, {"Kabel", "2"}}, {{"Muffe", "3"}}};
    material->materialauswahlGruppen() = {"Standard", "Fittings"};
    // Repeated visits must give the same result each time: rows kept from an earlier visit would
    // show up as doubles in the lists compared below.
    for (int besuch = 0; besuch < 3; ++besuch) {
        auto* s = zeigen();
        ASSERT_TRUE(s);
        // The page holds the rows of both categories, not just the visible one, and has the first
        // already sorted.
        EXPECT_EQ(s->getAuswahlGesamt(),
                  QList<Zeilen>({{{"Kabel", "2"}, {"Rohr", "1"}}, {{"Muffe", "3"}}}));
        EXPECT_EQ(spalte(s->tabelle()), QStringList({"Kabel", "Rohr"}));
        // Emptied first, so that "rohr" is the whole search text on the second and third visits
        // too.
        s->suche()->clear();
        Tastatur::tippen(s->suche(), "rohr");
        EXPECT_EQ(spalte(s->tabelle()), QStringList{"Rohr"});
        verlassen();
        // Left, the page holds no rows of its own; the catalogue keeps every article.
        EXPECT_EQ(s->getAuswahlGesamt(), QList<Zeilen>({{}, {}}));
        EXPECT_EQ(material->materialauswahl(),
                  QList<DatenmodellMaterial::Gruppe>(
                      {Zeilen{{"Kabel", "2"}, {"Rohr", "1"}}, Zeilen{{"Muffe", "3"}}}));
        EXPECT_EQ(material->materialauswahlGruppen(), QStringList({"Standard", "Fittings"}));
    }
}

TEST_F(KonfigurationDatenbankenMaterialTest, CSVImportEinerBinaerdateiWirdAbgelehnt) {
    material->materialauswahl() = {{{"Rohr", "1"}}};
    auto* s = zeigen();
    ASSERT_TRUE(s);
    // The lengths are given because both texts contain zero bytes, where the constructor would
    // otherwise stop. The first is good CSV apart from one such byte: 8 bytes up to the line
    // break, then "Bo", the zero and 6 more make 17.
    for (const QByteArray& inhalt : {QByteArray("Muffe;3\nBo\0gen;4\n", 17),
                                     QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}) {
        alarme.clear();
        datei = testdatei(inhalt);
        // No dialog opens; one that did is ended with its done button.
        bool geoeffnet = false;
        // An import window would block the action below. The timer also runs in the event loop of
        // such a window, so it can note that the window came and end it, and the test fails
        // instead of hanging.
        QTimer wache;
        wache.setInterval(10);
        QObject::connect(&wache, &QTimer::timeout, [&geoeffnet] {
            auto* d = qobject_cast<CSVImportController*>(QApplication::activeModalWidget());
            // There may be no modal window, one of another kind, or one not shown yet. The next
            // tick looks again.
            if (!d || !d->isVisible()) return;
            geoeffnet = true;
            d->aktionFertig();
        });
        wache.start();
        s->aktionEintraegeImportierenAusCSV();
        wache.stop();
        EXPECT_FALSE(geoeffnet);
        EXPECT_EQ(nachrichten(),
                  QStringList{"Import aus CSV-Datei | Die ausgewählte Datei konnte nicht "
                              "gelesen werden."});
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
    EXPECT_EQ(spalte(s->tabelle()), QStringList{"Rohr"});
    verlassen();
    EXPECT_EQ(material->materialauswahl().first(), Zeilen({{"Rohr", "1"}}));
}

TEST_F(KonfigurationDatenbankenMaterialTest, KategorieWaehrendDerSucheUndVerknuepfung) {
    material->materialauswahlGruppen() = {"Rohre", "Kabel"};
    material->materialauswahl() = {{{"Kupferrohr"}, {"Stahlrohr"}}, {{"NYM"}}};
    // Both data models now hold the same object, and with both entered as material links the page
    // shows its note about the connection.
    b->datenmodell()->setMaterial(material);
    Datenmodell::datenmodell().anbindungenMaterial() = {a, b};
    auto* s = zeigen();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->verknuepftMit()->isHidden());
    Tastatur::tippen(s->suche(), "kupfer");
    // The page is filtered while a category is added at index 2 and the one at index 1 is deleted.
    // The names and row lists have to be changed together, or the rows would end up under a wrong
    // name.
    neueKategorie(s, "Dosen");
    s->setGruppe(1);
    s->aktionGruppeLoeschen();
    s->suche()->clear();
    QTest::keyClick(s->suche(), Qt::Key_Return);
    s->setGruppe(0);
    // The row hidden by "kupfer" is back, so the filter removed nothing from the category.
    EXPECT_EQ(spalte(s->tabelle()), QStringList({"Kupferrohr", "Stahlrohr"}));
    verlassen();
    EXPECT_EQ(material->materialauswahlGruppen(), QStringList({"Rohre", "Dosen"}));
    EXPECT_EQ(material->materialauswahl(),
              QList<DatenmodellMaterial::Gruppe>({{{"Kupferrohr"}, {"Stahlrohr"}}, {}}));
    // Both must still share the object after the write-back. A new one set for a alone would part
    // the linked data without notice.
    EXPECT_EQ(b->datenmodell()->material(), material);
    EXPECT_EQ(a->datenmodell()->material(), material);
}

TEST_F(KonfigurationDatenbankenMaterialTest,
       GruppenmenueNurEinmalUndNurWaehrendDieSeiteZuSehenIst) {
    QMenuBar leiste;
    leiste.addMenu("Ablage");
    auto* bearbeiten = leiste.addMenu("Bearbeiten");
    bearbeiten->setObjectName("menueBearbeiten");
    leiste.addMenu("Fenster");
    leiste.addMenu("Hilfe");
    auto* s = zeigen();
    ASSERT_TRUE(s);
    s->setHauptmenue(&leiste);
    // Refreshed twice on purpose: the second run must find the menu in place and not insert it
    // again.
    s->aktualisieren();
    s->aktualisieren();
    EXPECT_EQ(leiste.actions().count(s->menueGruppe()), 1);
    // Index 2 lies between "Bearbeiten" and "Fenster".
    EXPECT_EQ(leiste.actions().indexOf(s->menueGruppe()), 2);
    EXPECT_TRUE(s->menueUGLImport()->isEnabled());
    EXPECT_TRUE(s->menueCSVImport()->isEnabled());
    verlassen();
    EXPECT_FALSE(leiste.actions().contains(s->menueGruppe()));
    // The menu's entries reach the page.
    s = zeigen();
    // Triggered through the menu's own action, which proves that the entry is connected to the
    // page now shown.
    s->gruppenmenue()->findChild<QAction*>("aktionGruppeNeu")->trigger();
    namensblatt(s, "Kabel");
    EXPECT_EQ(s->gruppen(), QStringList({"Standard", "Kabel"}));
}

// The category tabs take room on screen as soon as a second category comes, and give it
// back when only one is left.
TEST_F(KonfigurationDatenbankenMaterialTest, KategorienreiterBekommenPlatz) {
    auto* s = zeigen();
    ASSERT_TRUE(s);
    QTabBar* reiter = s->gruppenauswahl()->tabBar();
    EXPECT_FALSE(reiter->isVisibleTo(s));
    neueKategorie(s, "Fittings");
    ASSERT_EQ(s->gruppen(), QStringList({"Standard", "Fittings"}));
    EXPECT_TRUE(reiter->isVisibleTo(s));
    // Being visible is not enough: without a new layout the bar could be there with too little
    // height to read.
    EXPECT_GE(reiter->height(), reiter->sizeHint().height());
    // The table's page ends above the tabs (they sit below it), not under them.
    const auto unterkante = [s] {
        // The page's height is mapped to the tab widget, so that it can be compared with the bar's
        // geometry in the same coordinates. -1 stands for no page at all.
        QWidget* seite = s->gruppenauswahl()->currentWidget();
        return seite ? seite->mapTo(s->gruppenauswahl(), QPoint(0, seite->height())).y() : -1;
    };
    // Two pixels are allowed for the tabs overlapping the frame.
    EXPECT_LE(unterkante(), reiter->geometry().top() + 2);

    antworten = {0};  // "Ja"
    s->aktionGruppeLoeschen();
    ASSERT_EQ(s->gruppen(), QStringList{"Standard"});
    EXPECT_FALSE(reiter->isVisibleTo(s));
    // The page now reaches to within half a bar's height of the lower edge, so the room of the
    // hidden bar has gone to the table.
    EXPECT_GT(unterkante(), s->gruppenauswahl()->height() - reiter->sizeHint().height() / 2);
}

// A catalogue of thousands of articles in no order: the page shows them sorted by the
// description as the locale compares (equal descriptions in their order), and the keys, the
// selection, the Edit menu and the write-back do what they do on a short list.
TEST_F(KonfigurationDatenbankenMaterialTest, TausendeArtikelTastaturAuswahlUndBearbeiten) {
    const QStringList woerter = {"Übergang",     "Muffe", "älteres Teil", "Ventil",
                                 "Österr. Norm", "muffe", "Zulauf"};
    Zeilen artikel;
    for (int i = 0; i < 10000; ++i) {
        // The unsigned product wraps at 32 bits and gives the same disorder on every run. Seven
        // words with 900 numbers make at most 6300 descriptions, so 10000 articles must contain
        // equal ones. The second cell holds i, which tells those apart.
        const quint32 h = quint32(i) * 2654435761U;
        artikel.append(
            {QStringLiteral("%1 %2").arg(woerter[h % 7]).arg(h % 900), QString::number(i)});
    }
    material->materialauswahl() = {Zeilenspeicher(artikel)};
    material->materialauswahlGruppen() = {QStringLiteral("Standard")};
    auto* s = zeigen();
    ASSERT_TRUE(s);
    QTableView* t = s->tabelle();
    // 10000 articles and row 0.
    ASSERT_EQ(t->model()->rowCount(), 10001);

    Zeilen erwartet = artikel;
    const QCollator collator{QLocale()};
    // A stable sort, because articles with equal descriptions have to stay in the order of i.
    std::stable_sort(erwartet.begin(), erwartet.end(), [&](const auto& x, const auto& y) {
        return collator.compare(x.first(), y.first()) < 0;
    });
    const auto zeile = [t](int r) {
        return QStringList{t->model()->index(r, 0).data().toString(),
                           t->model()->index(r, 1).data().toString()};
    };
    // Stops at the first difference, where EXPECT could report thousands of rows.
    for (int i = 0; i < erwartet.size(); ++i) ASSERT_EQ(zeile(i + 1), erwartet[i]) << i;

    // A click on the first article, Ctrl+End to the last row, Shift+Up twice: three rows
    // selected; the Edit menu deletes them.
    ansicht->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ansicht.get()));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualRect(t->model()->index(1, 0)).center());
    EXPECT_EQ(t->currentIndex().row(), 1);
    QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(t->currentIndex().row(), 10000);
    // From row 10000 the selection grows upwards to 9999 and 9998, which makes the three rows
    // counted below.
    QTest::keyClick(t, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(t, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(t->selectionModel()->selectedRows().size(), 3);
    ASSERT_TRUE(s->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    s->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    // 10001 less the three deleted.
    EXPECT_EQ(t->model()->rowCount(), 9998);

    // Ctrl+Home, Down: the first article; F2 edits it, what is typed goes after its text.
    QTest::keyClick(t, Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home leads to row 0, above the articles, so one step down is needed.
    QTest::keyClick(t, Qt::Key_Down);
    EXPECT_EQ(t->currentIndex().row(), 1);
    EXPECT_EQ(t->selectionModel()->selectedRows().size(), 1);
    QTest::keyClick(t, Qt::Key_F2);
    ASSERT_TRUE(QApplication::focusWidget());
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("zelleneditor"));
    Tastatur::tippen(QApplication::focusWidget(), QStringLiteral("X"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(zeile(1).first(), erwartet[0].first() + "X");

    // A search narrows, Page Down moves within the hits, leaving stores every article.
    s->suche()->setFocus();
    Tastatur::tippen(s->suche(), QStringLiteral("ventil"));
    // Row 0 stays in a filtered table and is not a hit. One word in seven is "Ventil", about 1430
    // of the articles, and the limits are set wide around that.
    const int treffer = t->model()->rowCount() - 1;
    EXPECT_GT(treffer, 100);
    EXPECT_LT(treffer, 2000);
    verlassen();
    const Zeilen gespeichert = material->materialauswahl().value(0).zeilen();
    // 10000 less three: the rows hidden by the search are written back as well.
    ASSERT_EQ(gespeichert.size(), 9997);
    EXPECT_EQ(gespeichert.first(), (QStringList{erwartet[0].first() + "X", erwartet[0].at(1)}));
    // The three deleted articles were the last in sorted order, 9997 to 9999, so 9996 is now the
    // end.
    EXPECT_EQ(gespeichert.last(), erwartet[erwartet.size() - 4]);
}

}  // namespace

// A large catalogue fills the page in slices: the event loop turns meanwhile; keys typed at the
// table meanwhile have the rows made at once and act on them as the same keys typed later do;
// a page left before the rows are in writes back nothing, unless "Neu" made a row meanwhile:
// that row stands at once, takes the text typed, and goes back with the whole catalogue.
TEST_F(KonfigurationDatenbankenMaterialTest, GrosserKatalogLaesstEreignisseDurch) {
    constexpr int Anzahl = 100000;
    Zeilen artikel;
    artikel.reserve(Anzahl);
    // The names run backwards, from "Artikel 100000" at i = 0 to "Artikel 000001" at the end. The
    // six digits make the order of the text equal to that of the numbers, and sorting has to turn
    // the whole list round.
    for (int i = 0; i < Anzahl; ++i)
        artikel.append({QStringLiteral("Artikel %1").arg(Anzahl - i, 6, 10, QChar('0')),
                        QString::number(i), QStringLiteral("Stück"), QStringLiteral("1,50"),
                        QString(), QStringLiteral("19"), QStringLiteral("10")});
    material->materialauswahl() = {Zeilenspeicher(artikel)};
    const DatenmodellMaterial::Gruppe vorher = material->materialauswahl().constFirst();

    // Left at once: the catalogue stays as it was.
    auto* s = zeigen();
    ASSERT_TRUE(s);
    // No event has been handled since the page was opened, so the rows cannot be in yet.
    EXPECT_TRUE(s->fuellt());
    verlassen();
    // Still in the backward order. Had the page written back, the list would be sorted, or short
    // of the rows not yet made.
    EXPECT_EQ(material->materialauswahl().constFirst(), vorher);

    // Two steps down and one more with Shift, which leaves two rows selected. Used during and
    // after the filling, so that the outcomes can be compared.
    const auto tippen = [](QTableView* tabelle) {
        tabelle->setFocus();
        QTest::keyClick(tabelle, Qt::Key_Down);
        QTest::keyClick(tabelle, Qt::Key_Down);
        QTest::keyClick(tabelle, Qt::Key_Down, Qt::ShiftModifier);
    };
    int runden = 0;
    QTimer zaehler;
    // A timer with interval 0 fires each time the event loop comes round, so the count shows that
    // events get through while the page fills.
    zaehler.setInterval(0);
    QObject::connect(&zaehler, &QTimer::timeout, [&] {
        if (s->fuellt()) ++runden;
    });
    zaehler.start();
    // Keeps the filling from finishing by itself. Without it a fast machine could have the rows in
    // before the keys are sent, and the test would check nothing.
    auto sperre = std::make_unique<Fuellsperre>();
    s = zeigen();
    ASSERT_TRUE(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runden >= 3; }, 30000));
    ASSERT_TRUE(s->fuellt());
    // Only row 0 so far.
    EXPECT_EQ(s->tabelle()->model()->rowCount(), 1);
    tippen(s->tabelle());
    // Checked while the lock still stands: the keys themselves had the rows made.
    EXPECT_FALSE(s->fuellt());
    sperre.reset();
    QApplication::processEvents();
    zaehler.stop();
    EXPECT_EQ(s->tabelle()->model()->rowCount(), Anzahl + 1);
    const QModelIndexList frueh = s->tabelle()->selectionModel()->selectedRows();
    const int fruehAktuell = s->tabelle()->currentIndex().row();
    EXPECT_EQ(frueh.size(), 2);
    EXPECT_EQ(s->tabelle()->model()->index(1, 0).data().toString(), "Artikel 000001");

    // The same keys typed once the rows are in.
    verlassen();
    s = zeigen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->fuellt(); }, 30000));
    tippen(s->tabelle());
    // Indexes are equal only if they belong to the same model, so this also requires the page to
    // keep its table model from one visit to the next.
    EXPECT_EQ(s->tabelle()->selectionModel()->selectedRows(), frueh);
    EXPECT_EQ(s->tabelle()->currentIndex().row(), fruehAktuell);
    verlassen();
    EXPECT_EQ(material->materialauswahl().constFirst().size(), Anzahl);
    EXPECT_EQ(material->materialauswahl().constFirst().text(0, 0), "Artikel 000001");

    // "Neu" while the rows are made, its editor still open when the page is left.
    sperre = std::make_unique<Fuellsperre>();
    s = zeigen();
    ASSERT_TRUE(s->fuellt());
    QTest::mouseClick(s->tabelle()->findChild<QToolButton*>("neu"), Qt::LeftButton);
    // Row 0 and the new row, which does not wait for the catalogue.
    ASSERT_EQ(s->tabelle()->model()->rowCount(), 2);
    QPlainTextEdit* editor = nullptr;
    // Editors already put away can still be children of the table, so only one that is not hidden
    // counts.
    for (auto* e : s->tabelle()->findChildren<QPlainTextEdit*>(QStringLiteral("zelleneditor")))
        if (!e->isHidden()) editor = e;
    ASSERT_TRUE(editor);
    Tastatur::tippen(editor, "Artikel 000000 Ü");
    // Typing into the editor does not bring the rows in, unlike keys sent to the table. Leaving
    // now has to join the open text, the new row and a catalogue not yet filled in.
    ASSERT_TRUE(s->fuellt());
    verlassen();
    const DatenmodellMaterial::Gruppe& mitNeuem = material->materialauswahl().constFirst();
    ASSERT_EQ(mitNeuem.size(), Anzahl + 1);
    // The new row has one cell, as nothing else was entered, and stands before the 100000 sorted
    // articles.
    EXPECT_EQ(mitNeuem.at(0), QStringList{"Artikel 000000 Ü"});
    EXPECT_EQ(mitNeuem.text(1, 0), "Artikel 000001");
    EXPECT_EQ(mitNeuem.text(Anzahl, 0), "Artikel 100000");
}

// A large catalogue in no order, edited and left: the write-back is whole when the page is
// left, so a save right after it writes every article sorted, with the edit just made and the
// text still in an open editor. Shown again, the page fills while the event loop turns.
TEST_F(KonfigurationDatenbankenMaterialTest, GrosserKatalogVerlassenUndGleichGespeichert) {
    constexpr int Anzahl = 50000;
    Zeilen artikel;
    artikel.reserve(Anzahl);
    for (int i = 0; i < Anzahl; ++i)
        artikel.append({QStringLiteral("Tür %1").arg(i * 7919 % Anzahl, 5, 10, QChar('0')),
                        QString::number(i), i % 5 ? QStringLiteral("m") : QStringLiteral("€"),
                        i % 7 ? QStringLiteral("1,50") : QStringLiteral("Ø 1/2 Zoll")});
    material->materialauswahl() = {Zeilenspeicher(artikel)};

    auto* s = zeigen();
    ASSERT_TRUE(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->fuellt(); }, 30000));
    zelleEditieren(s->tabelle(), 1, 1, "A-1");
    // The next row's number typed, its editor still open.
    const QModelIndex offen = s->tabelle()->model()->index(2, 1);
    // The editor is opened and not closed again: its text has to be taken over by leaving alone.
    s->tabelle()->setCurrentIndex(offen);
    s->tabelle()->edit(offen);
    QPlainTextEdit* editor = nullptr;
    for (auto* e : s->tabelle()->findChildren<QPlainTextEdit*>(QStringLiteral("zelleneditor")))
        if (!e->isHidden()) editor = e;
    ASSERT_TRUE(editor);
    // The old number is selected, so that typing replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    Tastatur::tippen(editor, "B-2");

    int runden = 0;
    QTimer zaehler;
    zaehler.setInterval(0);
    QObject::connect(&zaehler, &QTimer::timeout, [&] { ++runden; });
    zaehler.start();
    verlassen();
    // Saved right after leaving, with no wait for the event loop in between. A write-back put off
    // until later would be missing from the data read again here.
    const Zeilenspeicher gespeichert =
        gespeichertUndGelesen()->datenmodell()->material()->materialauswahl().value(0);
    ASSERT_EQ(gespeichert.size(), Anzahl);
    EXPECT_EQ(gespeichert.text(0, 0), "Tür 00000");
    EXPECT_EQ(gespeichert.text(0, 1), "A-1");
    EXPECT_EQ(gespeichert.text(1, 0), "Tür 00001");
    EXPECT_EQ(gespeichert.text(1, 1), "B-2");
    // The collator of the default locale, as descriptions are to be sorted the way the locale
    // compares them.
    const QCollator sortierung;
    QStringList unsortiert;
    QSet<QString> nummern;
    for (qsizetype i = 0; i < Anzahl; ++i) {
        if (i > 0 && sortierung.compare(gespeichert.text(i - 1, 0), gespeichert.text(i, 0)) > 0)
            unsortiert.append(gespeichert.text(i, 0));
        nummern.insert(gespeichert.text(i, 1));
        // Each article keeps its own cells.
        const int nummer = gespeichert.text(i, 1).toInt();
        if (i > 1) {
            EXPECT_EQ(gespeichert.at(i), artikel.at(nummer)) << i;
        }
    }
    EXPECT_TRUE(unsortiert.isEmpty()) << unsortiert.size();
    // 49998 untouched numbers and the two typed ones: no article is lost or stored twice.
    EXPECT_EQ(nummern.size(), Anzahl);

    // Shown again: the rows come in slices.
    runden = 0;
    s = zeigen();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->fuellt());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->fuellt(); }, 30000));
    // The loop came round several times before the rows were complete, so they were not made in
    // one block.
    EXPECT_GE(runden, 3);
    EXPECT_EQ(spalte(s->tabelle()).mid(0, 2), QStringList({"Tür 00000", "Tür 00001"}));
}

namespace {

// Clicks a cell of the table as the user does.
void klicken(QTableView* t, int zeile, int spalte) {
    // A cell outside the visible part would have a rectangle beyond the viewport, and the click
    // would miss it.
    t->scrollTo(t->model()->index(zeile, spalte));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualRect(t->model()->index(zeile, spalte)).center());
}

// The editor of the cell being edited.
QPlainTextEdit* offenerEditor(QTableView* t) {
    // Gives null when no cell is being edited, which callers check before they type.
    for (auto* e : t->findChildren<QPlainTextEdit*>(QStringLiteral("zelleneditor")))
        if (!e->isHidden()) return e;
    return nullptr;
}

}  // namespace

// A catalogue standing sorted already, so that only what the user does makes the page's rows
// differ from it: each kind of change, in a short and in a long catalogue (filled in slices),
// survives leaving the page and a save; a visit that changes nothing leaves every article as
// it was and keeps the search typed.
TEST_F(KonfigurationDatenbankenMaterialTest, JedeAenderungUebersteht) {
    // aendern works the open page. pruefen gets the data saved and read again, and the rows as
    // they were before, and says what may differ between the two.
    struct Fall {
        const char* name;
        std::function<void(KonfigurationDatenbankenMaterial*)> aendern;
        std::function<void(const DatenmodellMaterial&, const Zeilen&)> pruefen;
    };
    const auto t = [](KonfigurationDatenbankenMaterial* s) { return s->tabelle(); };
    // A click on the cell, F2, the text typed over it, Return.
    const auto ueberschreiben = [&](KonfigurationDatenbankenMaterial* s, int zeile, int spalte,
                                    const QString& text) {
        // Ctrl+A is needed because F2 puts the cursor behind the present text. zeile counts table
        // rows, so 2 is the second article, at index 1 of the stored list.
        klicken(t(s), zeile, spalte);
        QTest::keyClick(t(s), Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        Tastatur::tippen(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // The expectations compare whole lists where possible, so a change that also harms a
    // neighbouring row is noticed.
    const std::vector<Fall> faelle{
        {"nichts geändert",
         [&](KonfigurationDatenbankenMaterial* s) {
             // A search is no change to the catalogue. It hides rows, yet all have to be stored as
             // before, and only the search text is kept.
             s->suche()->setFocus();
             Tastatur::tippen(s->suche(), QStringLiteral("Artikel 2"));
         },
         [](const DatenmodellMaterial& m, const Zeilen& vorher) {
             EXPECT_EQ(m.materialauswahl().value(0).zeilen(), vorher);
             EXPECT_EQ(m.materialauswahlGruppen(), QStringList{"Standard"});
         }},
        {"Zelle mit Return",
         [&](KonfigurationDatenbankenMaterial* s) {
             ueberschreiben(s, 2, 1, QStringLiteral("A-1 Ü"));
         },
         [](const DatenmodellMaterial& m, const Zeilen& vorher) {
             const Zeilen z = m.materialauswahl().value(0).zeilen();
             ASSERT_EQ(z.size(), vorher.size());
             // Only the second cell differs: the first and those from the third on are joined to
             // it unchanged.
             EXPECT_EQ(z.at(1), (QStringList{vorher.at(1).at(0), "A-1 Ü"} + vorher.at(1).mid(2)));
             EXPECT_EQ(z.last(), vorher.last());
         }},
        {"Zelle noch im Editor",
         [&](KonfigurationDatenbankenMaterial* s) {
             klicken(t(s), 3, 0);
             // No Return follows, so leaving the page has to take over the text, which goes after
             // the present one.
             QTest::keyClick(t(s), Qt::Key_F2);
             ASSERT_TRUE(offenerEditor(t(s)));
             Tastatur::tippen(QApplication::focusWidget(), QStringLiteral(" neu"));
         },
         [](const DatenmodellMaterial& m, const Zeilen& vorher) {
             const Zeilen z = m.materialauswahl().value(0).zeilen();
             ASSERT_EQ(z.size(), vorher.size());
             EXPECT_EQ(z.at(2).at(0), vorher.at(2).at(0) + " neu");
         }},
        {"neue Zeile",
         [&](KonfigurationDatenbankenMaterial* s) {
             QTest::mouseClick(t(s)->findChild<QToolButton*>("neu"), Qt::LeftButton);
             ASSERT_TRUE(offenerEditor(t(s)));
             Tastatur::tippen(QApplication::focusWidget(), QStringLiteral("Zink"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         [](const DatenmodellMaterial& m, const Zeilen& vorher) {
             const Zeilen z = m.materialauswahl().value(0).zeilen();
             ASSERT_EQ(z.size(), vorher.size() + 1);
             // The new row stays on top although "Zink" would sort after "Artikel".
             EXPECT_EQ(z.first(), QStringList{"Zink"});
             EXPECT_EQ(z.mid(1), vorher);
         }},
        {"Zeile gelöscht",
         [&](KonfigurationDatenbankenMaterial* s) {
             klicken(t(s), 1, 0);
             ASSERT_TRUE(s->respondsToSelector(Bearbeitungsbefehl::Loeschen));
             s->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
         },
         [](const DatenmodellMaterial& m, const Zeilen& vorher) {
             EXPECT_EQ(m.materialauswahl().value(0).zeilen(), vorher.mid(1));
         }},
        {"Zeilen eingefügt",
         [&](KonfigurationDatenbankenMaterial* s) {
             // Tabs part the cells and line breaks the rows, so this is two rows of two cells.
             QApplication::clipboard()->setText(QStringLiteral("Zange\t7\nZwinge\t8\n"));
             klicken(t(s), 1, 0);
             ASSERT_TRUE(s->respondsToSelector(Bearbeitungsbefehl::Einfuegen));
             s->bearbeitungsbefehl(Bearbeitungsbefehl::Einfuegen);
         },
         [](const DatenmodellMaterial& m, const Zeilen& vorher) {
             const Zeilen z = m.materialauswahl().value(0).zeilen();
             // Two rows come in and the count rises by one, as the selected row is replaced: 5
             // articles become 6. The break at the end of the text must not make a third row.
             ASSERT_EQ(z.size(), vorher.size() + 1);
             EXPECT_EQ(z.mid(vorher.size() - 1), (Zeilen{{"Zange", "7"}, {"Zwinge", "8"}}));
         }},
        {"Zelle eines Suchtreffers",
         [&](KonfigurationDatenbankenMaterial* s) {
             s->suche()->setFocus();
             // Leaves a single hit, which moves to table row 1 although it is the article at index
             // 3. The edit has to reach index 3 in the catalogue and not the first article.
             Tastatur::tippen(s->suche(), QStringLiteral("Artikel 000004"));
             ueberschreiben(s, 1, 1, QStringLiteral("B-4"));
         },
         [](const DatenmodellMaterial& m, const Zeilen& vorher) {
             const Zeilen z = m.materialauswahl().value(0).zeilen();
             ASSERT_EQ(z.size(), vorher.size());
             EXPECT_EQ(z.at(3).at(1), "B-4");
             EXPECT_EQ(z.at(4), vorher.at(4));
         }},
        {"zwei Zellen, dazwischen gesichert",
         [&](KonfigurationDatenbankenMaterial* s) {
             ueberschreiben(s, 2, 1, QStringLiteral("A-1"));
             // What a save does with the page: written back, then refreshed.
             ansicht->uebernehmen();
             ansicht->aktualisieren();
             // The save keeps the page open, so s can be used further. The second change then has
             // to be added to the first, already written back, without undoing it.
             ASSERT_EQ(s, ansicht->aktiveDetailansicht());
             klicken(t(s), 4, 0);
             QTest::keyClick(t(s), Qt::Key_F2);
             ASSERT_TRUE(offenerEditor(t(s)));
             Tastatur::tippen(QApplication::focusWidget(), QStringLiteral(" Ü"));
         },
         [](const DatenmodellMaterial& m, const Zeilen& vorher) {
             Zeilen erwartet = vorher;
             erwartet[1][1] = QStringLiteral("A-1");
             erwartet[3][0] += QStringLiteral(" Ü");
             EXPECT_EQ(m.materialauswahl().value(0).zeilen(), erwartet);
         }},
        {"Kategorie umbenannt",
         [&](KonfigurationDatenbankenMaterial* s) {
             s->aktionGruppeUmbenennen();
             namensblatt(s, QStringLiteral("Rohre"));
         },
         [](const DatenmodellMaterial& m, const Zeilen& vorher) {
             EXPECT_EQ(m.materialauswahlGruppen(), QStringList{"Rohre"});
             // A new name alone leaves the rows as they are.
             EXPECT_EQ(m.materialauswahl().value(0).zeilen(), vorher);
         }},
    };
    for (const int anzahl : {5, 20000}) {
        Zeilen artikel;
        // Counted from 1, so that the number in an article's name is also its table row.
        for (int i = 1; i <= anzahl; ++i)
            artikel.append({QStringLiteral("Artikel %1").arg(i, 6, 10, QChar('0')),
                            QString::number(i), QStringLiteral("Stück"), QStringLiteral("1,50")});
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(fall.name) + " " + std::to_string(anzahl));
            // The same data model serves all cases, so rows, name and search text are put back
            // before each one. Otherwise a case would start from the changes or the filter of the
            // one before.
            material->materialauswahl() = {Zeilenspeicher(artikel)};
            material->materialauswahlGruppen() = {QStringLiteral("Standard")};
            a->datenmodell()->setSuchtextMaterial(QString());
            auto* s = zeigen();
            ASSERT_TRUE(s);
            // The changes go by row number, so the rows have to be in first.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !s->fuellt(); }, 30000));
            // The cases type into the focus widget, which needs an active window.
            ansicht->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(ansicht.get()));
            fall.aendern(s);
            // Read while the page is still shown, then compared with the text that was saved.
            const QString suchtext = s->suche()->text();
            verlassen();
            const auto gelesen = gespeichertUndGelesen();
            fall.pruefen(*gelesen->datenmodell()->material(), artikel);
            EXPECT_EQ(gelesen->datenmodell()->suchtextMaterial(), suchtext);
        }
    }
}
