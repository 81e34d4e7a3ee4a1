/*
 * Tests copying, deleting and pasting of table rows through the application's clipboard, for
 * accounts, activities and materials. A helper ties a shared list, a model, a view and the
 * clipboard object under test together; the model supplies only selectable rows, the content lives
 * in the list. Source and target tables meet only through the clipboard, so a test must fill it
 * before it pastes. The optional placeholder row shifts or extends the table rows against the list
 * indices, which the expected results take into account.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "model/Material.h"
#include "model/Taetigkeit.h"
#include "model/Teilmenge.h"
#include "store/AktiveKonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "views/Zwischenablage.h"

namespace {

using Konten = QList<QStringList>;
using D = Zwischenablagedaten;

// A table over a list with its placeholder row where neuanlage says.
template <typename T>
struct Tabelle {
    // Wires the clipboard object to view, list and placeholder position, then creates the rows.
    // The reload callback captures this, so a Tabelle must stay where it was built.
    Tabelle(QList<T> eintraege, int neuanlage)
        : liste(std::make_shared<QList<T>>(std::move(eintraege))) {
        ansicht.setModel(&modell);
        ansicht.setSelectionBehavior(QAbstractItemView::SelectRows);
        ablage.setTableView(&ansicht);
        ablage.setTabelle(liste);
        ablage.setNeuanlage(neuanlage);
        ablage.setNeuLaden([this] {
            ++neuGeladen;
            fuellen();
        });
        // The parameter hides the member of the same name. The member must be set before fuellen()
        // reads it to decide on the extra row.
        this->neuanlage = neuanlage;
        fuellen();
    }
    // Brings the row count in line with the list: three entries give four rows with a placeholder
    // and three with D::Keine. The cells stay empty, since only selection matters here.
    void fuellen() {
        modell.setRowCount(int(liste->size()) + (neuanlage == D::Keine ? 0 : 1));
        modell.setColumnCount(1);
    }
    // Takes table rows, not list indices: with D::Erste, list entry 0 sits in row 1. The old
    // selection is dropped first, so an empty list deselects everything.
    void selektieren(const QList<int>& zeilen) {
        ansicht.selectionModel()->clearSelection();
        for (int r : zeilen)
            ansicht.selectionModel()->select(
                modell.index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Shared with ablage, so its deletions and pastes show up here directly.
    std::shared_ptr<QList<T>> liste;
    // Declared before the view, so it is destroyed after the view that uses it.
    QStandardItemModel modell;
    QTableView ansicht;
    Zwischenablage<T> ablage;
    int neuanlage = 0;
    int neuGeladen = 0;
};

// The accounts differ only in their first cell, which shows which of them survived an operation.
Konten konten(int n) {
    Konten k;
    for (int i = 0; i < n; ++i) k.append({QString::number(i), "server", "nutzer", "pw"});
    return k;
}

TEST(ZwischenablageTest, PlatzhalterzeileZaehltNicht) {
    Tabelle<QStringList> nach(konten(3), D::NachLetztem);
    nach.selektieren({3});
    EXPECT_FALSE(nach.ablage.kannDeleteCopyCut());
    // Row 2 is the last account and row 3 the placeholder, so the mixed selection yields just one
    // entry.
    nach.selektieren({2, 3});
    EXPECT_TRUE(nach.ablage.kannDeleteCopyCut());
    EXPECT_EQ(nach.ablage.selektierteEintraege(), konten(3).mid(2));

    Tabelle<QStringList> erste(konten(3), D::Erste);
    erste.selektieren({0});
    EXPECT_FALSE(erste.ablage.kannDeleteCopyCut());
    // With the placeholder on top, row 1 means list index 0. Deleting rows 0 and 1 therefore
    // removes only account "0" and leaves "1" and "2".
    erste.selektieren({0, 1});
    EXPECT_TRUE(erste.ablage.kannDeleteCopyCut());
    erste.ablage.doDelete();
    EXPECT_EQ(*erste.liste, konten(3).mid(1));
    EXPECT_EQ(erste.neuGeladen, 1);

    Tabelle<QStringList> keine(konten(3), D::Keine);
    keine.selektieren({0});
    EXPECT_TRUE(keine.ablage.kannDeleteCopyCut());
}

TEST(ZwischenablageTest, EinfuegenErsetztAngehaengtUndEntfernt) {
    const struct {
        int kopiert;
        QList<int> selektiert;
        Konten ergebnis;
    } faelle[] = {
        // Two pasted over 1, 3 and 5: 1 and 3 replaced, 5 removed.
        {2, {1, 3, 5}, {{"0"}, {"k0"}, {"2"}, {"k1"}, {"4"}}},
        // Three pasted over one: replaced by the first, the others appended.
        {3, {2}, {{"0"}, {"1"}, {"k0"}, {"3"}, {"4"}, {"5"}, {"k1"}, {"k2"}}},
        // Nothing selected: all appended.
        {2, {}, {{"0"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"k0"}, {"k1"}}},
    };
    for (const auto& f : faelle) {
        Tabelle<QStringList> quelle({}, D::Keine);
        for (int i = 0; i < f.kopiert; ++i) quelle.liste->append({"k" + QString::number(i)});
        // The entries were appended straight to the list, which triggers no reload, so the rows
        // must be created by hand before they can be selected.
        quelle.fuellen();
        QList<int> alle;
        for (int i = 0; i < f.kopiert; ++i) alle.append(i);
        quelle.selektieren(alle);
        quelle.ablage.doCopy(D::typFTPServerzugaenge(), false);

        Konten sechs;
        for (int i = 0; i < 6; ++i) sechs.append({QString::number(i)});
        Tabelle<QStringList> ziel(sechs, D::Keine);
        ziel.selektieren(f.selektiert);
        EXPECT_TRUE(ziel.ablage.doPaste(D::typFTPServerzugaenge(), false));
        EXPECT_EQ(*ziel.liste, f.ergebnis) << f.kopiert << " " << f.selektiert.size();
        // The selection stays as it was (where the rows are still there).
        QList<int> bleibt;
        // In the first case six rows shrink to five, so of the selection 1, 3, 5 only 1 and 3 can
        // remain.
        for (int r : f.selektiert)
            if (r < ziel.modell.rowCount()) bleibt.append(r);
        EXPECT_EQ(zwischenablage::selektierteZeilen(&ziel.ansicht), bleibt);
    }
}

TEST(ZwischenablageTest, VerschluesseltHinUndZurueck) {
    Tabelle<QStringList> quelle(konten(2), D::Erste);
    // Both accounts, one row further down because of the placeholder on top.
    quelle.selektieren({1, 2});
    quelle.ablage.doCopy(D::typFTPServerzugaenge(), true);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The private type is the only format offered, so no plain text version of the accounts goes
    // along.
    EXPECT_EQ(mime->formats(), QStringList{D::typFTPServerzugaenge()});
    EXPECT_FALSE(mime->data(D::typFTPServerzugaenge()).contains("nutzer"));
    EXPECT_TRUE(Zwischenablage<QStringList>::einfuegenMoeglich(D::typFTPServerzugaenge()));
    EXPECT_FALSE(Zwischenablage<QStringList>::einfuegenMoeglich(D::typMaterial()));

    Tabelle<QStringList> ziel({}, D::Erste);
    // Unscrambled reading of scrambled data pastes nothing.
    EXPECT_FALSE(ziel.ablage.doPaste(D::typFTPServerzugaenge(), false));
    EXPECT_TRUE(ziel.liste->isEmpty());
    // A failed paste must not trigger a reload either.
    EXPECT_EQ(ziel.neuGeladen, 0);
    EXPECT_TRUE(ziel.ablage.doPaste(D::typFTPServerzugaenge(), true));
    EXPECT_EQ(*ziel.liste, konten(2));
}

TEST(ZwischenablageTest, SchlechteOderFremdeDatenFuegenNichtsEin) {
    Tabelle<QStringList> ziel(konten(2), D::Keine);
    // With a row selected, wrongly accepted data would overwrite account 0 and show in the final
    // comparison.
    ziel.selektieren({0});
    QGuiApplication::clipboard()->setText("0\tserver");
    EXPECT_FALSE(ziel.ablage.doPaste(D::typFTPServerzugaenge(), false));
    // The clipboard takes ownership of the object in setMimeData(), so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setData(D::typFTPServerzugaenge(), "kaputt");
    QGuiApplication::clipboard()->setMimeData(mime);
    EXPECT_FALSE(ziel.ablage.doPaste(D::typFTPServerzugaenge(), false));
    // Items of another kind under the type: nothing, not a part.
    Tabelle<std::shared_ptr<Taetigkeit>> t({std::make_shared<Taetigkeit>()}, D::Keine);
    t.selektieren({0});
    // The type name matches the target this time, but the packed items are activities instead of
    // string lists, so the check has to look at the content.
    t.ablage.doCopy(D::typFTPServerzugaenge(), false);
    EXPECT_FALSE(ziel.ablage.doPaste(D::typFTPServerzugaenge(), false));
    EXPECT_EQ(*ziel.liste, konten(2));
}

TEST(ZwischenablageTest, LoeschenNachIdentitaetUndTaetigkeitenKopieren) {
    const auto a = std::make_shared<Taetigkeit>();
    const auto b = std::make_shared<Taetigkeit>();
    const auto gleich = std::make_shared<Taetigkeit>();
    a->setFahrstrecke("10");
    b->setFahrstrecke("20");
    // a stands in the list twice, at 0 and 2, and row 4 is the placeholder. Selecting row 0 is
    // enough to remove both places, because deletion compares pointers, not values.
    Tabelle<std::shared_ptr<Taetigkeit>> t({a, b, a, gleich}, D::NachLetztem);
    t.selektieren({0, 4});
    t.ablage.doCopy(D::typTaetigkeiten(), false);
    t.ablage.doDelete();
    // Both places of a go; gleich equals a fresh entry but is another object and stays.
    ASSERT_EQ(t.liste->size(), 2);
    EXPECT_EQ(t.liste->at(0), b);
    EXPECT_EQ(t.liste->at(1), gleich);

    // With no selection the paste appends; a row still selected would be replaced instead.
    t.selektieren({});
    ASSERT_TRUE(t.ablage.doPaste(D::typTaetigkeiten(), false));
    ASSERT_EQ(t.liste->size(), 3);
    // The paste creates a new object with the same values, so later edits to it do not reach a.
    EXPECT_NE(t.liste->at(2), a);
    EXPECT_EQ(t.liste->at(2)->fahrstrecke(), "10");
    EXPECT_EQ(t.liste->at(2)->datum(), a->datum());
}

// Cells the pasteboard brings may hold NUL, which no table file can hold: it is dropped, so
// the accounts file written afterwards reads back at the next start.
TEST(ZwischenablageTest, NulAusEingefuegtenKontenFaelltWeg) {
    const QString nul(QChar(0));
    // The third cell consists of NUL alone: it must become an empty cell, not vanish, or the
    // columns would shift.
    const Konten fremd{{"Meier" + nul, "ftp://s" + nul + "/x", nul, "pw" + nul + nul + "1"}};
    // Builds the data by hand with the same encoding and packing helpers; the true given to
    // verpacken() has to match the true given to doPaste() below.
    QGuiApplication::clipboard()->setMimeData([&] {
        auto* mime = new QMimeData;
        QList<QCborValue> werte;
        for (const QStringList& k : fremd) werte.append(D::kodieren(k));
        mime->setData(D::typFTPServerzugaenge(), D::verpacken(werte, true));
        return mime;
    }());
    Tabelle<QStringList> ziel({}, D::NachLetztem);
    ASSERT_TRUE(ziel.ablage.doPaste(D::typFTPServerzugaenge(), true));
    const Konten erwartet{{"Meier", "ftp://s/x", "", "pw1"}};
    EXPECT_EQ(*ziel.liste, erwartet);

    QTemporaryDir ordner;
    {
        // The inner scope releases this data model before the folder is opened again, so the
        // comparison uses a newly initialised one.
        const auto dm = Datenmodell::init(ordner.path());
        dm->setMitarbeiterauswahlFTP(*ziel.liste);
        ASSERT_TRUE(dm->store());
    }
    const auto neu = Datenmodell::init(ordner.path());
    EXPECT_EQ(neu->mitarbeiterauswahlFTP(), erwartet);
    EXPECT_TRUE(neu->aufraeumenErlaubt());
    EXPECT_TRUE(QDir(ordner.path() + "/administration")
                    .entryList({"MitarbeiterFTP.defekt-*"}, QDir::Files)
                    .isEmpty());
}

TEST(ZwischenablageTest, NulAusEingefuegtenTaetigkeitenUndMaterialFaelltWeg) {
    const QString nul(QChar(0));
    const auto t = std::make_shared<Taetigkeit>();
    t->setFahrstrecke("1" + nul + "0");
    Tabelle<std::shared_ptr<Taetigkeit>> zeiten({t}, D::Keine);
    zeiten.selektieren({0});
    zeiten.ablage.doCopy(D::typTaetigkeiten(), false);
    // Deselecting makes the paste append, which leaves the original at 0 and the cleaned copy at
    // 1.
    zeiten.selektieren({});
    ASSERT_TRUE(zeiten.ablage.doPaste(D::typTaetigkeiten(), false));
    ASSERT_EQ(zeiten.liste->size(), 2);
    EXPECT_EQ(zeiten.liste->at(1)->fahrstrecke(), "10");

    // Also inside the nested archive of the partial quantities.
    const auto m = std::make_shared<Material>(*AktiveKonfiguration::modell());
    m->setBezeichnung("Rohr" + nul);
    const auto teil = std::make_shared<Teilmenge>();
    // Cleaning only the material's own strings would miss this one, as it sits one level deeper.
    teil->setKommentar(nul + "Keller");
    m->setTeilmengen(std::make_shared<TeilmengeListe>(TeilmengeListe{teil}));
    Tabelle<std::shared_ptr<Material>> material({m}, D::Keine);
    material.selektieren({0});
    material.ablage.doCopy(D::typMaterial(), false);
    material.selektieren({});
    ASSERT_TRUE(material.ablage.doPaste(D::typMaterial(), false));
    ASSERT_EQ(material.liste->size(), 2);
    const auto& kopie = material.liste->at(1);
    EXPECT_EQ(kopie->bezeichnung(), "Rohr");
    // These assertions stop the test before a null or empty list is accessed.
    ASSERT_TRUE(kopie->teilmengen());
    ASSERT_EQ(kopie->teilmengen()->size(), 1);
    EXPECT_EQ(kopie->teilmengen()->at(0)->kommentar(), "Keller");
}

}  // namespace
