/*
 * Drives the extended time-entry window through its widgets and checks what reaches the seven
 * shared QString holders that a Halter lends it. Where values matter, geben comes before open, so
 * the window has texts to show; fertig has to write into the holders, while abbrechen and closing
 * have to leave them as they were. Alerts end in the fixture, which records them and answers from
 * antworten.
 */
#include "ZeiterfassungTestHilfe.h"
#include "editor/ZeiterfassungErweitertController.h"
#include "support/Klartext.h"
#include "support/Tastatur.h"

TEST_F(ZeiterfassungTest, ErweitertZeigtUndSchreibtDieHalter) {
    Halter h;
    ZeiterfassungErweitertController f;
    h.geben(f);
    f.open();
    EXPECT_EQ(text(f, "normalstunden"), QStringLiteral("8h"));
    EXPECT_EQ(text(f, "personalnummer"), QStringLiteral("P-1"));
    EXPECT_EQ(kind<QLabel>(f, "spesenUeberschrift")->text(), QStringLiteral("Spesen/Zone"));
    EXPECT_EQ(kind<QLabel>(f, "ueberstunden4Ueberschrift")->text(),
              QStringLiteral("Überstunden 4"));

    // Unchanged texts are written too and the expenses move to the front of the history.
    modell->historieSpesen()->append(QStringLiteral("Zone 1"));
    modell->historieSpesen()->append(QStringLiteral("Zone 2"));
    // Window and h share the QString object itself, so its address must survive fertig.
    const QString* vorher = h.t[0].get();
    klick(f, "fertig");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(h.t[0].get(), vorher);
    EXPECT_EQ(*modell->historieSpesen(), QStringList({"Zone 2", "Zone 1"}));

    ZeiterfassungErweitertController g;
    h.geben(g);
    g.open();
    kind(g, "spesen")->clear();
    Tastatur::tippen(kind(g, "ueberstunden3"), QStringLiteral("beliebig"));
    klick(g, "fertig");
    // Index 3 carries the typed text and index 5 the cleared expenses; 2 and 4 were empty from the
    // start.
    EXPECT_EQ(h.werte(), QStringList({"8h", "1h", "", "beliebig", "", "", "P-1"}));
    EXPECT_EQ(*modell->historieSpesen(), QStringList({"Zone 2", "Zone 1"}));  // empty: unchanged
}

TEST_F(ZeiterfassungTest, ErweitertAbbrechen) {
    Halter h;
    {
        ZeiterfassungErweitertController f;
        h.geben(f);
        f.open();
        klick(f, "abbrechen");
        EXPECT_TRUE(alarme.isEmpty());
        EXPECT_FALSE(f.isVisible());
    }
    ZeiterfassungErweitertController f;
    h.geben(f);
    f.open();
    kind(f, "personalnummer")->end(false);
    Tastatur::tippen(kind(f, "personalnummer"), QStringLiteral("9"));
    // Answer 1 keeps the window open with its edits; answer 0 further down closes it.
    antworten = {1};
    klick(f, "abbrechen");
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Verwerfen der Änderungen"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(text(f, "personalnummer"), QStringLiteral("P-19"));
    antworten = {0};
    klick(f, "abbrechen");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(*h.t[6], QStringLiteral("P-1"));

    // The title bar asks as the cancel button does; "Ja" writes nothing.
    ZeiterfassungErweitertController g;
    h.geben(g);
    g.open();
    Tastatur::tippen(kind(g, "normalstunden"), QStringLiteral("x"));
    // Both queued answers are used up by now, so the fixture replies 0 to the question of g.
    alarme.clear();
    g.close();
    EXPECT_EQ(alarme.size(), 1);
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(*h.t[0], QStringLiteral("8h"));
}

TEST_F(ZeiterfassungTest, ErweitertUeberschriftenBleibenText) {
    ZeiterfassungErweitertController f;
    f.open();
    EXPECT_EQ(labelsMitRichText(f), "");
}
