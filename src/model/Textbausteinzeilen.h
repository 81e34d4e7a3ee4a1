#pragma once

#include <QCollator>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

// Row order of the list picker: the first cells compared by the user's current locale
// (case and accents count); a row without cells counts as one empty cell. Answers less
// than, equal to or greater than 0.
int compareCSVZeilen(const QStringList& zeile1, const QStringList& zeile2);

// The widget-free rules of the grouped list picker: row order, search words and matching,
// line breaks, row heights and the tab-separated text of rows on the pasteboard.
class Textbausteinzeilen {
  public:
    // Height of one text line of a row, in pixels.
    static constexpr int Zeilenhoehe = 18;

    // The same comparison with a collator made once for many comparisons.
    static int vergleichen(const QCollator& collator, const QStringList& zeile1,
                           const QStringList& zeile2);

    // Sorts rows (or pointers to rows) by compareCSVZeilen; rows that compare equal keep
    // their order.
    template <typename Liste, typename Zugriff>
    static void sortieren(Liste& liste, Zugriff zeileVon);
    // The order in which the rows stand sorted so, as sortierfolge below; none when they stand
    // so already. folgeAnwenden puts them into it.
    template <typename Liste, typename Zugriff>
    static std::optional<std::vector<qsizetype>> zeilenfolge(const Liste& liste, Zugriff zeileVon);
    template <typename Liste>
    static void folgeAnwenden(Liste& liste, const std::vector<qsizetype>& folge);
    static void sortieren(QList<QStringList>& zeilen) {
        sortieren(zeilen, [](const QStringList& z) -> const QStringList& { return z; });
    }
    // Puts back in order the rows that may stand out of it (added, or their first cell
    // changed) in a list whose other rows stand sorted: each such row costs a few comparisons,
    // not a sort of the whole list. A row put back stands before rows that compare equal to
    // it. Answers whether any row moved; then folge, where given, tells where each row stood
    // before: the row now at k stood at (*folge)[k].
    template <typename Liste, typename Zugriff, typename Markiert>
    static bool einordnen(Liste& liste, Zugriff zeileVon, Markiert markiert,
                          std::vector<qsizetype>* folge = nullptr);

    // The search words of a search text: pieces between blanks and tabs, empty pieces
    // dropped; line breaks do not separate.
    static QStringList suchwoerter(const QString& suchtext);
    // Whether every word is found, case-insensitively, in at least one cell; only the first
    // nSpalten cells count when nSpalten is above 0.
    static bool passt(const QStringList& zeile, const QStringList& woerter, int nSpalten = 0);
    // Whether the words neu narrow the words alt: each word of alt is part of a word of neu
    // (case-insensitively), so that a row neu matches matches alt too.
    static bool verengt(const QStringList& alt, const QStringList& neu);

    // Whether a picker over these groups of rows offers anything: a row with a cell that is
    // not blank. Empty entries (an empty history reads back as one) offer nothing.
    static bool etwasZuWaehlen(const QList<QList<QStringList>>& gruppen);
    // The same for a history: a list of single texts.
    static bool etwasZuWaehlen(const QStringList& texte);

    static bool istZeilenumbruch(QChar zeichen);
    // Every line break becomes one line feed; a carriage return followed by a line feed is
    // one line break.
    static QString konvertierungNewline(const QString& text);
    // The number of lines of a text: its pieces between line-break characters.
    static int zeilenanzahl(const QString& text);
    // Height of a row: Zeilenhoehe times the most lines of any of its cells, at least one.
    static int zeilenhoehe(const QStringList& zeile);
    // The width of column i of n captioned columns in a table of this width: with two or
    // more, the first takes 0.6 of it and every other width / min(n, 4); a single one the
    // whole width. Together they may be wider than the table, which then scrolls.
    static double spaltenbreite(qsizetype i, qsizetype n, double breite);

    // Removes, in one pass, the first occurrence of each row of weg (a row given twice, its
    // first two occurrences): what removing them one after the other would leave.
    static void ersteVorkommenEntfernen(QList<QStringList>& zeilen, const QList<QStringList>& weg);
    // Removes, in one pass, every text that is the first cell of a row of weg.
    static void ersteZellenEntfernen(QStringList& texte, const QList<QStringList>& weg);

    // Rows as tab-separated text: one line per row ending in a line feed, cells holding a
    // tab, a quote or a line break enclosed in quotes with inner quotes doubled.
    static QString tabulatortext(const QList<QStringList>& zeilen);
    // Tab-separated text read back into rows; empty lines give no row, trailing empty cells
    // are dropped (a row keeps its first cell).
    static QList<QStringList> tabulatorzeilen(const QString& text);

    // Inserting a picked text into a text: the result and where the caret goes.
    struct Einfuegung {
        QString text;
        int cursor = 0;
    };
    // The selection [anfang, anfang + laenge) is replaced by the text; an empty selection
    // (or, without anAktuellePosition, the end of the text) receives it, with a line feed in
    // front when it goes to the end of a text that does not end with one.
    static Einfuegung einfuegen(const QString& bisher, int anfang, int laenge,
                                const QString& eingefuegt, bool anAktuellePosition);

    // The order in which the texts stand sorted by the locale, texts that compare equal
    // keeping theirs; none when they stand so already. A null pointer is the empty text.
    // A worker passes the locale it was given.
    static std::optional<std::vector<qsizetype>> sortierfolge(
        const std::vector<const QString*>& texte, const QLocale& gebiet = QLocale());
    // The same for views (a null view is the empty text).
    static std::optional<std::vector<qsizetype>> sortierfolge(const std::vector<QStringView>& texte,
                                                              const QLocale& gebiet);
};

template <typename Liste, typename Zugriff, typename Markiert>
bool Textbausteinzeilen::einordnen(Liste& liste, Zugriff zeileVon, Markiert markiert,
                                   std::vector<qsizetype>* folge) {
    std::vector<qsizetype> stellen;
    for (qsizetype i = 0; i < liste.size(); ++i)
        if (markiert(liste.at(i))) stellen.push_back(i);
    if (stellen.empty()) return false;
    const QCollator collator{QLocale()};
    const auto vergleich = [&](const auto& a, const auto& b) {
        return vergleichen(collator, zeileVon(a), zeileVon(b));
    };
    // Every row in order with its neighbours: the list stands sorted (the other rows do).
    const qsizetype n = liste.size();
    if (std::all_of(stellen.cbegin(), stellen.cend(), [&](qsizetype i) {
            return (i == 0 || vergleich(liste.at(i - 1), liste.at(i)) <= 0) &&
                   (i + 1 == n || vergleich(liste.at(i), liste.at(i + 1)) <= 0);
        }))
        return false;
    // Many rows to put back: a sort of the whole list costs less.
    if (qsizetype(stellen.size()) > 64 && qsizetype(stellen.size()) * 16 > n) {
        auto ganz = zeilenfolge(liste, zeileVon);
        if (!ganz) return false;
        folgeAnwenden(liste, *ganz);
        if (folge) *folge = std::move(*ganz);
        return true;
    }
    // The rows taken out (by their places), ordered among themselves, and merged into the
    // others.
    std::vector<qsizetype> rest;
    rest.reserve(size_t(n) - stellen.size());
    auto naechste = stellen.cbegin();
    for (qsizetype i = 0; i < n; ++i) {
        if (naechste != stellen.cend() && *naechste == i)
            ++naechste;
        else
            rest.push_back(i);
    }
    const auto kleiner = [&](qsizetype a, qsizetype b) {
        return vergleich(liste.at(a), liste.at(b)) < 0;
    };
    std::stable_sort(stellen.begin(), stellen.end(), kleiner);
    std::vector<qsizetype> neu;
    neu.reserve(size_t(n));
    auto von = rest.cbegin();
    for (const qsizetype zeile : stellen) {
        const auto bis = std::lower_bound(von, rest.cend(), zeile, kleiner);
        neu.insert(neu.end(), von, bis);
        neu.push_back(zeile);
        von = bis;
    }
    neu.insert(neu.end(), von, rest.cend());
    folgeAnwenden(liste, neu);
    if (folge) *folge = std::move(neu);
    return true;
}

template <typename Liste, typename Zugriff>
std::optional<std::vector<qsizetype>> Textbausteinzeilen::zeilenfolge(const Liste& liste,
                                                                      Zugriff zeileVon) {
    std::vector<const QString*> texte;
    texte.reserve(size_t(liste.size()));
    for (const auto& eintrag : liste) {
        const QStringList& zeile = zeileVon(eintrag);
        texte.push_back(zeile.isEmpty() ? nullptr : &zeile.constFirst());
    }
    return sortierfolge(texte);
}

template <typename Liste>
void Textbausteinzeilen::folgeAnwenden(Liste& liste, const std::vector<qsizetype>& folge) {
    Liste sortiert;
    sortiert.reserve(liste.size());
    for (const qsizetype i : folge) sortiert.append(std::move(liste[i]));
    liste = std::move(sortiert);
}

template <typename Liste, typename Zugriff>
void Textbausteinzeilen::sortieren(Liste& liste, Zugriff zeileVon) {
    if (const auto folge = zeilenfolge(liste, zeileVon)) folgeAnwenden(liste, *folge);
}
