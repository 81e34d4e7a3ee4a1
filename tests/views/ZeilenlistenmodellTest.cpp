/*
 * Tests a list model that reaches a caller-owned list through callbacks for count, text and tick.
 * One test checks what each row reports and accepts, with and without tick callbacks and the extra
 * row at the end; the other checks how the model notices that the list moved away from the rows
 * last loaded. The callbacks capture the local lists by reference, so the tests can change them
 * behind the model's back.
 */
#include <gtest/gtest.h>
#include <QStringList>

#include "views/Zeilenlistenmodell.h"

namespace {

// The model reads and writes the page's own list: rows, new-entry row, text and tick, and
// nothing past the rows.
TEST(Zeilenlistenmodell, ZeilenNeuzeileTextUndHaken) {
    QStringList texte{"A", "B"};
    QList<bool> haken{false, true};
    const struct {
        const char* name;
        bool neuzeile;
        bool mitHaken;
    } faelle[] = {{"Haken und Neuzeile", true, true}, {"nur Text", false, false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The last two callbacks stay empty at first, which stands for a list without ticks. They
        // are filled in below before the model receives the bundle.
        Zeilenlistenmodell::Zugriff zugriff{[&] { return int(texte.size()); },
                                            [&](int r) { return texte.at(r); },
                                            [&](int r, const QString& t) { texte[r] = t; },
                                            {},
                                            {}};
        if (f.mitHaken) {
            zugriff.haken = [&](int r) { return haken.at(r); };
            zugriff.setzeHaken = [&](int r, bool an) { haken[r] = an; };
        }
        Zeilenlistenmodell modell(zugriff, f.neuzeile);
        // anzahl() counts list entries only, while rowCount() adds the new-entry row: 2 against 3
        // in the first case.
        EXPECT_EQ(modell.anzahl(), 2);
        ASSERT_EQ(modell.rowCount(), f.neuzeile ? 3 : 2);
        EXPECT_EQ(modell.index(1).data().toString(), "B");
        EXPECT_EQ(modell.index(1).data(Qt::ToolTipRole).toString(), "B");
        EXPECT_TRUE(modell.flags(modell.index(0)) & Qt::ItemIsEditable);
        EXPECT_EQ(bool(modell.flags(modell.index(0)) & Qt::ItemIsUserCheckable), f.mitHaken);
        EXPECT_EQ(modell.index(1).data(Qt::CheckStateRole).isValid(), f.mitHaken);
        EXPECT_TRUE(modell.setData(modell.index(0), QStringLiteral("Ä"), Qt::EditRole));
        EXPECT_EQ(texte, (QStringList{"Ä", "B"}));
        // Without a tick callback the write is refused and haken[0] stays false, so result and
        // list both equal mitHaken.
        EXPECT_EQ(modell.setData(modell.index(0), Qt::Checked, Qt::CheckStateRole), f.mitHaken);
        EXPECT_EQ(haken.at(0), f.mitHaken);
        // haken outlives the loop pass; left at true, it would fail the second case, which expects
        // false.
        haken[0] = false;
        if (f.neuzeile) {
            // Row 2 lies one past the last list index, so passing it on to the text callbacks
            // would run out of range.
            const QModelIndex neu = modell.index(2);
            EXPECT_TRUE(modell.istNeuzeile(neu));
            EXPECT_FALSE(modell.istNeuzeile(modell.index(1)));
            EXPECT_FALSE(modell.flags(neu) & Qt::ItemIsEditable);
            EXPECT_FALSE(neu.data().isValid());
            EXPECT_FALSE(modell.setData(neu, QStringLiteral("x"), Qt::EditRole));
        }
        // A row gone from the list meanwhile takes nothing.
        const QModelIndex letzte = modell.index(1);
        // The list shrinks without the model being told, so letzte still points at row 1. The
        // write has to be checked against the current count, since texte[1] no longer exists.
        texte.removeLast();
        EXPECT_FALSE(modell.setData(letzte, QStringLiteral("y"), Qt::EditRole));
        EXPECT_EQ(texte, QStringList{"Ä"});
        texte = {"A", "B"};
    }
}

// Whether the list differs from the rows the view was last told of: a text or a tick changed
// from outside, a row more or less, the same rows in another order; never after an edit
// through the model, and always before the first reload.
TEST(Zeilenlistenmodell, GeaendertVergleichtMitDenGezeigtenZeilen) {
    const struct {
        const char* name;
        void (*aendern)(QStringList& texte, QList<bool>& haken);
        bool geaendert;
    } faelle[] = {
        {"nichts", [](QStringList&, QList<bool>&) {}, false},
        {"gleicher Text neu gesetzt", [](QStringList& t, QList<bool>&) { t[0] = "A"; }, false},
        {"Text", [](QStringList& t, QList<bool>&) { t[1] = "b"; }, true},
        {"Haken", [](QStringList&, QList<bool>& h) { h[0] = true; }, true},
        {"Zeile mehr",
         [](QStringList& t, QList<bool>& h) {
             // Text and tick grow together, because the tick callback reads haken.at(r) for the
             // same row numbers.
             t.append("C");
             h.append(false);
         },
         true},
        {"Zeile weniger",
         [](QStringList& t, QList<bool>& h) {
             t.removeLast();
             h.removeLast();
         },
         true},
        {"vertauscht", [](QStringList& t, QList<bool>&) { t.swapItemsAt(0, 1); }, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QStringList texte{"A", "B"};
        QList<bool> haken{false, false};
        Zeilenlistenmodell modell(
            {[&] { return int(texte.size()); }, [&](int r) { return texte.at(r); },
             [&](int r, const QString& t) { texte[r] = t; }, [&](int r) { return haken.at(r); },
             [&](int r, bool an) { haken[r] = an; }},
            true);
        // Nothing has been loaded yet, so even an untouched list counts as changed.
        EXPECT_TRUE(modell.geaendert());
        modell.neuLaden();
        EXPECT_FALSE(modell.geaendert());
        // Edits through the model also update its remembered rows: the list is now X, B with the
        // second tick set, yet no change is reported.
        EXPECT_TRUE(modell.setData(modell.index(0), QStringLiteral("X"), Qt::EditRole));
        EXPECT_TRUE(modell.setData(modell.index(1), Qt::Checked, Qt::CheckStateRole));
        EXPECT_FALSE(modell.geaendert());
        texte = {"A", "B"};
        haken = {false, false};
        // The lists were reset directly, so the model is told that rows 0 to 1, both inclusive,
        // are up to date again. Otherwise the remembered X would differ from A and even the case
        // "nichts" would report a change.
        modell.zeilenGeaendert(0, 1);
        EXPECT_FALSE(modell.geaendert());
        f.aendern(texte, haken);
        EXPECT_EQ(modell.geaendert(), f.geaendert);
        modell.neuLaden();
        EXPECT_FALSE(modell.geaendert());
    }
}

}  // namespace
