/*
 * Tests copying, pasting and deleting table rows through the clipboard, including placeholder
 * rows, scrambled data and data that do not fit. Each Tabelle ties a list, a model, a view and a
 * Zwischenablage together: the rows selected in the view decide what is copied, deleted or
 * replaced, the list is changed, and the reload callback adjusts the model and counts the call.
 * Source and target tables meet only in the application's clipboard, which outlives a single test,
 * so a test that pastes first puts its own data there.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTableView>

#include "app/Zwischenablage.h"
#include "model/Taetigkeit.h"

namespace {

using Konten = QList<QStringList>;
using D = Zwischenablagedaten;

// A table over a list with its placeholder row where neuanlage says.
template <typename T>
struct Tabelle {
    // The reload callback below keeps this, so a Tabelle must stay where it was built.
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
        // The parameter hides the member of the same name, hence this->. It is set before fuellen,
        // which reads the member.
        this->neuanlage = neuanlage;
        fuellen();
    }
    // Only the number of rows matters, the cells stay empty: three entries with a placeholder give
    // four rows. Setting the count adds or removes rows at the end, so a selection on the
    // remaining rows survives a reload.
    void fuellen() {
        modell.setRowCount(int(liste->size()) + (neuanlage == D::Keine ? 0 : 1));
        modell.setColumnCount(1);
    }
    void selektieren(const QList<int>& zeilen) {
        ansicht.selectionModel()->clearSelection();
        for (int r : zeilen)
            ansicht.selectionModel()->select(
                modell.index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    std::shared_ptr<QList<T>> liste;
    QStandardItemModel modell;
    QTableView ansicht;
    // Declared after the view and the model, so it is destroyed before both.
    Zwischenablage<T> ablage;
    int neuanlage = 0;
    int neuGeladen = 0;
};

Konten konten(int n) {
    Konten k;
    // Entries differ only in their first field, so a part of a fresh konten(3) serves as the
    // expected rest of a list.
    for (int i = 0; i < n; ++i) k.append({QString::number(i), "server", "nutzer", "pw"});
    return k;
}

TEST(ZwischenablageTest, PlatzhalterzeileZaehltNicht) {
    Tabelle<QStringList> nach(konten(3), D::NachLetztem);
    // Entries are rows 0 to 2 and the placeholder is row 3. Alone it offers nothing to delete or
    // copy; together with row 2 only entry 2 counts.
    nach.selektieren({3});
    EXPECT_FALSE(nach.ablage.kannDeleteCopyCut());
    nach.selektieren({2, 3});
    EXPECT_TRUE(nach.ablage.kannDeleteCopyCut());
    EXPECT_EQ(nach.ablage.selektierteEintraege(), konten(3).mid(2));

    Tabelle<QStringList> erste(konten(3), D::Erste);
    // Here the placeholder is row 0, so row r stands for entry r - 1. Deleting rows 0 and 1
    // removes entry 0 only.
    erste.selektieren({0});
    EXPECT_FALSE(erste.ablage.kannDeleteCopyCut());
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
        // The list was filled behind the model's back; without this the model would have no rows
        // to select.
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
        // In the first case five of six entries remain, so row 5 is gone and {1, 3, 5} leaves {1,
        // 3}. In the second the list grows to eight and row 2 stays selected.
        for (int r : f.selektiert)
            if (r < ziel.modell.rowCount()) bleibt.append(r);
        EXPECT_EQ(zwischenablage::selektierteZeilen(&ziel.ansicht), bleibt);
    }
}

TEST(ZwischenablageTest, VerschluesseltHinUndZurueck) {
    Tabelle<QStringList> quelle(konten(2), D::Erste);
    // Behind the placeholder in row 0, these are the entries 0 and 1.
    quelle.selektieren({1, 2});
    quelle.ablage.doCopy(D::typFTPServerzugaenge(), true);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The data are offered in this one format only, so no readable text version lies beside the
    // scrambled one.
    EXPECT_EQ(mime->formats(), QStringList{D::typFTPServerzugaenge()});
    EXPECT_FALSE(mime->data(D::typFTPServerzugaenge()).contains("nutzer"));
    EXPECT_TRUE(Zwischenablage<QStringList>::einfuegenMoeglich(D::typFTPServerzugaenge()));
    EXPECT_FALSE(Zwischenablage<QStringList>::einfuegenMoeglich(D::typMaterial()));

    Tabelle<QStringList> ziel({}, D::Erste);
    // Unscrambled reading of scrambled data pastes nothing.
    EXPECT_FALSE(ziel.ablage.doPaste(D::typFTPServerzugaenge(), false));
    EXPECT_TRUE(ziel.liste->isEmpty());
    // A paste that fails must not trigger a reload either.
    EXPECT_EQ(ziel.neuGeladen, 0);
    EXPECT_TRUE(ziel.ablage.doPaste(D::typFTPServerzugaenge(), true));
    EXPECT_EQ(*ziel.liste, konten(2));
}

TEST(ZwischenablageTest, SchlechteOderFremdeDatenFuegenNichtsEin) {
    Tabelle<QStringList> ziel(konten(2), D::Keine);
    // With a row selected, a paste that wrongly succeeded would replace entry 0, which the
    // comparison at the end would show.
    ziel.selektieren({0});
    // Plain text has no data under the expected type, although it looks like a row.
    QGuiApplication::clipboard()->setText("0\tserver");
    EXPECT_FALSE(ziel.ablage.doPaste(D::typFTPServerzugaenge(), false));
    auto* mime = new QMimeData;
    mime->setData(D::typFTPServerzugaenge(), "kaputt");
    // The clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    EXPECT_FALSE(ziel.ablage.doPaste(D::typFTPServerzugaenge(), false));
    // Items of another kind under the type: nothing, not a part.
    Tabelle<std::shared_ptr<Taetigkeit>> t({std::make_shared<Taetigkeit>()}, D::Keine);
    t.selektieren({0});
    // Written by doCopy itself and thus well formed; only the kind of the items does not fit the
    // type.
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
    Tabelle<std::shared_ptr<Taetigkeit>> t({a, b, a, gleich}, D::NachLetztem);
    // Row 4 is the placeholder behind four entries, so only the a in row 0 is really selected.
    t.selektieren({0, 4});
    t.ablage.doCopy(D::typTaetigkeiten(), false);
    t.ablage.doDelete();
    // Both places of a go; gleich equals a fresh entry but is another object and stays.
    ASSERT_EQ(t.liste->size(), 2);
    EXPECT_EQ(t.liste->at(0), b);
    EXPECT_EQ(t.liste->at(1), gleich);

    // Without a selection the paste appends instead of replacing.
    t.selektieren({});
    ASSERT_TRUE(t.ablage.doPaste(D::typTaetigkeiten(), false));
    ASSERT_EQ(t.liste->size(), 3);
    // The pasted entry is a new object with the same contents, so changing it later leaves a as it
    // is.
    EXPECT_NE(t.liste->at(2), a);
    EXPECT_EQ(t.liste->at(2)->fahrstrecke(), "10");
    EXPECT_EQ(t.liste->at(2)->datum(), a->datum());
}

}  // namespace
