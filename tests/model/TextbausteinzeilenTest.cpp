#include <gtest/gtest.h>
#include <QCollator>
#include <QLocale>

#include "model/CSVTabelle.h"
#include "model/Textbausteinzeilen.h"

namespace {

using Z = Textbausteinzeilen;

TEST(TextbausteinzeilenTest, SuchwoerterNurAnLeerzeichenUndTabs) {
    const struct {
        QString text;
        QStringList woerter;
    } faelle[] = {
        {"ab  cd", {"ab", "cd"}},
        {"   ", {}},
        {"", {}},
        {"\tab\tab ", {"ab", "ab"}},
        {QString::fromUtf8("x\u00A0y"), {"x", "y"}},
        {"a\nb", {"a\nb"}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Z::suchwoerter(f.text), f.woerter) << f.text.toStdString();
}

TEST(TextbausteinzeilenTest, JedesWortInIrgendeinerZelle) {
    const QStringList woerter{"ab", "cd"};
    EXPECT_TRUE(Z::passt({"xABx", "ycd"}, woerter));
    EXPECT_FALSE(Z::passt({"ab"}, woerter));
    EXPECT_TRUE(Z::passt({"ab cd"}, woerter));
    // Only the first nSpalten cells count when it is set.
    EXPECT_FALSE(Z::passt({"ab", "cd"}, woerter, 1));
    EXPECT_TRUE(Z::passt({"ab", "cd"}, woerter, 5));
    // Accents count; case does not.
    EXPECT_FALSE(Z::passt({QString::fromUtf8("Müller")}, {"muller"}));
    EXPECT_TRUE(Z::passt({QString::fromUtf8("Müller")}, {QString::fromUtf8("MÜL")}));
    EXPECT_TRUE(Z::passt({}, {}));
}

// Words typed on narrow the filter when each earlier word lies inside a later one; then every
// row the later words match the earlier ones match too, so the rows shown may be searched.
TEST(TextbausteinzeilenTest, WoerterVerengen) {
    const struct {
        QStringList alt, neu;
        bool verengt;
    } faelle[] = {
        {{}, {"a"}, true},
        {{"ku"}, {"kup"}, true},
        {{"ku"}, {"KUP"}, true},
        {{"kup"}, {"ku"}, false},
        {{"kupfer"}, {"kupfer", "3"}, true},
        {{"kupfer", "3"}, {"kupfer"}, false},
        {{"3", "m"}, {"3m"}, true},
        {{"3m"}, {"3", "m"}, false},
        {{"pfer"}, {"kupfer"}, true},
        {{"ü"}, {QString::fromUtf8("MÜLLER")}, true},
        {{"u"}, {QString::fromUtf8("Müller")}, false},
        {{"a", "a"}, {"ab"}, true},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Z::verengt(f.alt, f.neu), f.verengt)
            << f.alt.join('|').toStdString() << " -> " << f.neu.join('|').toStdString();
    // Over rows and words of a few letters: what the narrower words match, the wider match.
    const QStringList stuecke{"a", "B", "ab", "b ", "Ü", "ü", "3", "a3", "Ba"};
    const QList<QStringList> zeilen{{"ab", "3"}, {"BA3"}, {QString::fromUtf8("Über a3")}, {"b a"}};
    for (const QString& a : stuecke)
        for (const QString& b : stuecke)
            for (const QString& c : stuecke) {
                const QStringList alt = Z::suchwoerter(a + ' ' + b);
                const QStringList neu = Z::suchwoerter(b + c + ' ' + a);
                if (!Z::verengt(alt, neu)) continue;
                for (const QStringList& zeile : zeilen) {
                    if (Z::passt(zeile, neu)) {
                        EXPECT_TRUE(Z::passt(zeile, alt)) << zeile.join('|').toStdString();
                    }
                }
            }
}

TEST(TextbausteinzeilenTest, ZeilenumbruecheWerdenEinLinefeed) {
    const struct {
        QString text, ergebnis;
    } faelle[] = {
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {"a\n\rb", "a\n\nb"},
        {"a\r\n\r\nb", "a\n\nb"},
        {QString::fromUtf8("a\u2028b\u2029c\u0085d\x0b"
                           "e\x0c"
                           "f"),
         "a\nb\nc\nd\ne\nf"},
        {"\r", "\n"},
        {"", ""},
        {"ohne", "ohne"},
    };
    for (const auto& f : faelle) EXPECT_EQ(Z::konvertierungNewline(f.text), f.ergebnis);
}

TEST(TextbausteinzeilenTest, ZeilenhoeheAusDerHoechstenZelle) {
    EXPECT_EQ(Z::zeilenhoehe({"a\nb\nc"}), 54);
    EXPECT_EQ(Z::zeilenhoehe({"a", "b c"}), 18);
    EXPECT_EQ(Z::zeilenhoehe({}), 18);
    EXPECT_EQ(Z::zeilenhoehe({"x", "a\n", QString::fromUtf8("1\u20282\u20293")}), 54);
    EXPECT_EQ(Z::zeilenanzahl(""), 1);
}

TEST(TextbausteinzeilenTest, TabulatortextQuotiertNurWoNoetig) {
    const struct {
        QList<QStringList> zeilen;
        QString text;
    } faelle[] = {
        {{{"a\tb", "c"}}, "\"a\tb\"\tc\n"},
        {{{"einfach", "zwei Worte"}}, "einfach\tzwei Worte\n"},
        {{{"x", "", "z", ""}}, "x\t\tz\t\n"},
        {{{"sagt \"ja\""}}, "\"sagt \"\"ja\"\"\"\n"},
        {{{"a\nb"}, {"c"}}, "\"a\nb\"\nc\n"},
        {{}, ""},
    };
    for (const auto& f : faelle) EXPECT_EQ(Z::tabulatortext(f.zeilen), f.text);
}

TEST(TextbausteinzeilenTest, TabulatorzeilenLesen) {
    EXPECT_EQ(Z::tabulatorzeilen("\n\na\t\t\n"), (QList<QStringList>{{"a"}}));
    EXPECT_EQ(Z::tabulatorzeilen("\"x\"\"y\"\tz\r\nb"), (QList<QStringList>{{"x\"y", "z"}, {"b"}}));
    EXPECT_TRUE(Z::tabulatorzeilen("").isEmpty());
    const QList<QStringList> zeilen{{"a\tb", "c\nd"}, {"e", "", "f"}, {"\"q\""}};
    EXPECT_EQ(Z::tabulatorzeilen(Z::tabulatortext(zeilen)), zeilen);
}

TEST(TextbausteinzeilenTest, EingefuegteZeilenOhneNul) {
    // Pasted picker rows end up in a table file, which cannot hold NUL.
    const QString nul(QChar(0));
    const QList<QStringList> zeilen =
        Z::tabulatorzeilen("a" + nul + "b\t" + nul + "\n\"c" + nul + "\"");
    EXPECT_EQ(zeilen, (QList<QStringList>{{"ab"}, {"c"}}));
    CSVTabelle tabelle;
    tabelle.zeilen() = zeilen;
    CSVTabelle gelesen;
    ASSERT_TRUE(
        gelesen.ladenAusPfad(QString(), tabelle.speichernMitCodierung(CSVTabelle::CodierungUTF8)));
    EXPECT_EQ(gelesen.zeilen(), zeilen);
}

TEST(TextbausteinzeilenTest, OrdnungNachDemGebietsschema) {
    QLocale::setDefault(QLocale("de_DE"));
    QList<QStringList> zeilen{{"b"}, {"A"}, {"a"}, {QString::fromUtf8("Ä")}, {}};
    Z::sortieren(zeilen);
    const QCollator c{QLocale()};
    for (qsizetype i = 1; i < zeilen.size(); ++i)
        EXPECT_LE(c.compare(zeilen.at(i - 1).value(0), zeilen.at(i).value(0)), 0);
    EXPECT_EQ(zeilen.constFirst(), QStringList());
    EXPECT_EQ(zeilen.constLast(), QStringList{"b"});
    EXPECT_LT(compareCSVZeilen({"a", "z"}, {"b", "a"}), 0);
    EXPECT_EQ(compareCSVZeilen({"a", "z"}, {"a", "b"}), 0);
    EXPECT_GT(compareCSVZeilen({"b"}, {"a"}), 0);
    // Equal first cells keep their order.
    QList<QStringList> gleich{{"x", "1"}, {"x", "2"}, {"a"}, {"x", "3"}};
    Z::sortieren(gleich);
    EXPECT_EQ(gleich, (QList<QStringList>{{"a"}, {"x", "1"}, {"x", "2"}, {"x", "3"}}));
}

// The order of thousands of rows is the order a stable sort comparing each pair by the
// locale gives: umlauts, case, other scripts, digits, empty rows, and texts that the locale
// calls equal though their characters differ (a composed and a decomposed umlaut) in the
// order they came. Enough rows for the keys and the sort to be shared among threads.
TEST(TextbausteinzeilenTest, GrosseListeWieDerPaarweiseVergleich) {
    QLocale::setDefault(QLocale("de_DE"));
    const QStringList teile = {"Ärger",  "arger",   "Zulauf",  "zulauf",
                               "Łukasz", "Sánchez", "10",      "9",
                               "",       "§ 3",     "€-Preis", QString::fromUtf8("A\u0308rger"),
                               "Muffe",  "muffe 2"};
    QList<QStringList> zeilen;
    for (int i = 0; i < 20000; ++i) {
        const quint32 h = quint32(i) * 2654435761U;
        if (h % 97 == 0)
            zeilen.append(QStringList());
        else
            zeilen.append({teile[h % teile.size()] + (h % 3 ? QString() : QString::number(h % 5)),
                           QString::number(i)});
    }
    QList<QStringList> erwartet = zeilen;
    std::stable_sort(erwartet.begin(), erwartet.end(),
                     [](const auto& a, const auto& b) { return compareCSVZeilen(a, b) < 0; });
    Z::sortieren(zeilen);
    EXPECT_EQ(zeilen, erwartet);
    // Sorted rows stay as they are.
    Z::sortieren(zeilen);
    EXPECT_EQ(zeilen, erwartet);
}

// Rows marked as possibly out of order (added, or their first cell changed) in a list whose
// other rows stand sorted are put back in order: the whole list then stands as a sort leaves
// it, a row put back before rows equal to it; a list in order is left alone. Also with more
// rows marked than a merge is worth, where the whole list is sorted.
TEST(TextbausteinzeilenTest, MarkierteZeilenEinordnen) {
    QLocale::setDefault(QLocale("de_DE"));
    using Zeilen = QList<QStringList>;
    const struct {
        const char* name;
        Zeilen zeilen;
        QList<int> markiert;  // indexes into zeilen
        Zeilen erwartet;
        bool bewegt;
    } faelle[] = {
        {"nichts markiert", {{"b"}, {"a"}}, {}, {{"b"}, {"a"}}, false},
        {"in Ordnung", {{"a"}, {"b"}, {"c"}}, {1}, {{"a"}, {"b"}, {"c"}}, false},
        {"nach oben",
         {{"Kabel"}, {"ALeitung"}, {"Rohr"}},
         {1},
         {{"ALeitung"}, {"Kabel"}, {"Rohr"}},
         true},
        {"nach unten",
         {{"Kabel"}, {"ZLeitung"}, {"Rohr"}},
         {1},
         {{"Kabel"}, {"Rohr"}, {"ZLeitung"}},
         true},
        {"neu oben",
         {{"Zander"}, {"Albers"}, {"Weber"}},
         {0},
         {{"Albers"}, {"Weber"}, {"Zander"}},
         true},
        {"leer oben bleibt",
         {{""}, {"Albers"}, {"Weber"}},
         {0},
         {{""}, {"Albers"}, {"Weber"}},
         false},
        {"angehaengt", {{"b"}, {"d"}, {"c"}, {"a"}}, {2, 3}, {{"a"}, {"b"}, {"c"}, {"d"}}, true},
        {"vor Gleiche",
         {{"x", "1"}, {"y"}, {"x", "2"}},
         {2},
         {{"x", "2"}, {"x", "1"}, {"y"}},
         true},
        {"Umlaut",
         {{"Müller"}, {"Maier"}, {"Mayer"}},
         {0},
         {{"Maier"}, {"Mayer"}, {"Müller"}},
         true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Marked as a page marks its rows: by the row, whatever its text.
        QList<std::pair<QStringList, bool>> paare;
        for (qsizetype i = 0; i < f.zeilen.size(); ++i)
            paare.append({f.zeilen.at(i), f.markiert.contains(int(i))});
        std::vector<qsizetype> folge;
        const bool bewegt = Z::einordnen(
            paare, [](const auto& p) -> const QStringList& { return p.first; },
            [](const auto& p) { return p.second; }, &folge);
        EXPECT_EQ(bewegt, f.bewegt);
        Zeilen ergebnis;
        for (const auto& p : paare) ergebnis.append(p.first);
        EXPECT_EQ(ergebnis, f.erwartet);
        // Where each row stood before.
        if (bewegt) {
            ASSERT_EQ(qsizetype(folge.size()), f.zeilen.size());
            for (qsizetype k = 0; k < ergebnis.size(); ++k)
                EXPECT_EQ(ergebnis.at(k), f.zeilen.at(folge[size_t(k)])) << k;
        }
    }

    // Many rows marked among many sorted ones: every row in order afterwards.
    QList<std::pair<QStringList, bool>> viele;
    for (int i = 0; i < 2000; ++i) {
        viele.append({{QStringLiteral("Artikel %1").arg(i, 4, 10, QLatin1Char('0'))}, false});
        if (i % 9 == 0)
            viele.append(
                {{QStringLiteral("Artikel %1").arg(i * 7919 % 2000, 4, 10, QLatin1Char('0')) +
                  QStringLiteral(" neu")},
                 true});
    }
    EXPECT_TRUE(Z::einordnen(
        viele, [](const auto& p) -> const QStringList& { return p.first; },
        [](const auto& p) { return p.second; }));
    for (qsizetype i = 1; i < viele.size(); ++i)
        EXPECT_LE(compareCSVZeilen(viele.at(i - 1).first, viele.at(i).first), 0) << i;
    // And a few of them, merged in.
    QList<std::pair<QStringList, bool>> wenige;
    for (int i = 0; i < 2000; ++i)
        wenige.append({{QStringLiteral("Artikel %1").arg(i, 4, 10, QLatin1Char('0'))}, false});
    wenige.prepend({{QStringLiteral("Artikel 1500 neu")}, true});
    wenige.append({{QStringLiteral("Artikel 0007 neu")}, true});
    EXPECT_TRUE(Z::einordnen(
        wenige, [](const auto& p) -> const QStringList& { return p.first; },
        [](const auto& p) { return p.second; }));
    EXPECT_EQ(wenige.at(8).first.value(0), "Artikel 0007 neu");
    EXPECT_EQ(wenige.at(1502).first.value(0), "Artikel 1500 neu");
    for (qsizetype i = 1; i < wenige.size(); ++i)
        EXPECT_LE(compareCSVZeilen(wenige.at(i - 1).first, wenige.at(i).first), 0) << i;
}

TEST(TextbausteinzeilenTest, TextEinfuegen) {
    const struct {
        QString bisher;
        int anfang, laenge;
        bool anPosition;
        QString text;
        int cursor;
    } faelle[] = {
        {"abc", 3, 0, true, "abc\nXYZ", 7},  {"abc\n", 4, 0, true, "abc\nXYZ", 7},
        {"", 0, 0, true, "XYZ", 3},          {"abc", 1, 0, true, "aXYZbc", 4},
        {"abc", 1, 1, true, "aXYZc", 4},     {"abc", 1, 1, false, "abc\nXYZ", 7},
        {"abc", 10, 0, true, "abc\nXYZ", 7},
    };
    for (const auto& f : faelle) {
        const auto e = Z::einfuegen(f.bisher, f.anfang, f.laenge, "XYZ", f.anPosition);
        EXPECT_EQ(e.text, f.text) << f.bisher.toStdString() << f.anfang;
        EXPECT_EQ(e.cursor, f.cursor) << f.bisher.toStdString() << f.anfang;
    }
}

}  // namespace

// Removing many rows in one pass leaves what removing them one after the other leaves.
TEST(TextbausteinzeilenTest, ZeilenAufEinmalEntfernen) {
    using Z = QList<QStringList>;
    const Z zeilen = {{"a", "1"}, {"b"}, {"a", "1"}, {"c"}, {"a", "2"}, {"b"}, {"a", "1"}};
    const struct {
        const char* fall;
        Z weg;
    } faelle[] = {
        {"nothing", {}},
        {"one of equal rows", {{"a", "1"}}},
        {"two of equal rows", {{"a", "1"}, {"a", "1"}}},
        {"more than there are", {{"b"}, {"b"}, {"b"}}},
        {"missing and present", {{"x"}, {"c"}, {"a", "2"}}},
        {"all", zeilen},
    };
    for (const auto& f : faelle) {
        Z einzeln = zeilen;
        for (const QStringList& z : f.weg) einzeln.removeOne(z);
        Z aufEinmal = zeilen;
        Textbausteinzeilen::ersteVorkommenEntfernen(aufEinmal, f.weg);
        EXPECT_EQ(aufEinmal, einzeln) << f.fall;

        QStringList texte = {"a", "b", "a", "c", "", "d"};
        QStringList texteEinzeln = texte;
        for (const QStringList& z : f.weg) texteEinzeln.removeAll(z.value(0));
        Textbausteinzeilen::ersteZellenEntfernen(texte, f.weg);
        EXPECT_EQ(texte, texteEinzeln) << f.fall;
    }
}

TEST(TextbausteinzeilenTest, Spaltenbreiten) {
    const struct {
        qsizetype n;
        QList<double> breiten;
    } faelle[] = {
        {1, {600}},
        {2, {360, 300}},
        {3, {360, 200, 200}},
        {6, {360, 150, 150, 150, 150, 150}},
    };
    for (const auto& f : faelle)
        for (qsizetype i = 0; i < f.n; ++i)
            EXPECT_DOUBLE_EQ(Textbausteinzeilen::spaltenbreite(i, f.n, 600), f.breiten.at(i))
                << f.n << " " << i;
}

// A picker opens only with something to pick; an empty history reads back as one empty entry.
TEST(TextbausteinzeilenTest, EtwasZuWaehlenNurMitEinemNichtLeerenEintrag) {
    using Gruppen = QList<QList<QStringList>>;
    const struct {
        const char* fall;
        Gruppen gruppen;
        bool erwartet;
    } faelle[] = {
        {"keine Gruppe", Gruppen{}, false},
        {"leere Gruppe", Gruppen{{}}, false},
        {"ein leerer Eintrag", Gruppen{{{""}}}, false},
        {"Zeile ohne Zellen und Leerzeichen", Gruppen{{{}, {" ", "\t"}}}, false},
        {"Text in einer späteren Zelle", Gruppen{{{"", "45,00"}}}, true},
        {"Text in der zweiten Gruppe", Gruppen{{{""}}, {{"Stk"}}}, true},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Textbausteinzeilen::etwasZuWaehlen(f.gruppen), f.erwartet) << f.fall;
        QStringList texte;
        for (const auto& g : f.gruppen)
            for (const auto& z : g) texte.append(z.join(QString()));
        EXPECT_EQ(Textbausteinzeilen::etwasZuWaehlen(texte), f.erwartet) << f.fall;
    }
}
