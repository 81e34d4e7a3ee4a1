/*
 * Works on rows handed in by the caller and keeps no state between calls. Sorting is split in two:
 * sortierfolge only answers an order of indices, or nothing when no row has to move, and
 * folgeAnwenden in the header then moves the rows. istZeilenumbruch decides what a line break is
 * for both konvertierungNewline and the line count behind zeilenhoehe. Tab-separated text goes out
 * and comes in through CSVTabelle with the same separator.
 */
#include "model/Textbausteinzeilen.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>

#include "model/CSVTabelle.h"
#include "model/Sortierschluessel.h"
#include "model/Suchmuster.h"

namespace {

// The view points into the row's own string, so the row must outlive it unchanged.
QStringView ersteZelle(const QStringList& zeile) {
    return zeile.isEmpty() ? QStringView() : QStringView(zeile.constFirst());
}

}  // namespace

// Makes a collator on each call; loops over many rows should hold one and call vergleichen.
int compareCSVZeilen(const QStringList& zeile1, const QStringList& zeile2) {
    return Textbausteinzeilen::vergleichen(QCollator(QLocale()), zeile1, zeile2);
}

std::optional<std::vector<qsizetype>> Textbausteinzeilen::sortierfolge(
    const std::vector<const QString*>& texte, const QLocale& gebiet) {
    std::vector<QStringView> sichten;
    sichten.reserve(texte.size());
    // The views refer to the caller's strings, which must stay unchanged until the order is found.
    // Indices match those of texte, as a null pointer still takes its place.
    for (const QString* text : texte) sichten.push_back(text ? QStringView(*text) : QStringView());
    return sortierfolge(sichten, gebiet);
}

std::optional<std::vector<qsizetype>> Textbausteinzeilen::sortierfolge(
    const std::vector<QStringView>& texte, const QLocale& gebiet) {
    if (texte.size() < 2) return std::nullopt;
    // The check for order comes first, so that a list already sorted costs no sort keys.
    if (Sortierschluessel::geordnet(texte, gebiet)) return std::nullopt;
    return Sortierschluessel(texte, gebiet).folge();
}

int Textbausteinzeilen::vergleichen(const QCollator& collator, const QStringList& zeile1,
                                    const QStringList& zeile2) {
    return collator.compare(ersteZelle(zeile1), ersteZelle(zeile2));
}

// Two blanks in a row leave no empty piece, because a word is only appended once it holds
// something: "ab  c" gives "ab" and "c". The no-break space belongs to the same Unicode category
// and separates too.
QStringList Textbausteinzeilen::suchwoerter(const QString& suchtext) {
    QStringList woerter;
    QString wort;
    for (const QChar c : suchtext) {
        if (c == QLatin1Char('\t') || c.category() == QChar::Separator_Space) {
            if (!wort.isEmpty()) woerter.append(std::exchange(wort, QString()));
        } else {
            wort += c;
        }
    }
    // The last word has no separator behind it that would have closed it.
    if (!wort.isEmpty()) woerter.append(wort);
    return woerter;
}

bool Textbausteinzeilen::passt(const QStringList& zeile, const QStringList& woerter, int nSpalten) {
    return Suchmuster(woerter).passt(zeile, nSpalten);
}

// With alt "sch" and neu "Schraube" the answer is true, the other way round false. An empty alt is
// narrowed by anything; an empty neu narrows only an empty alt.
bool Textbausteinzeilen::verengt(const QStringList& alt, const QStringList& neu) {
    return std::all_of(alt.cbegin(), alt.cend(), [&neu](const QString& wort) {
        return std::any_of(neu.cbegin(), neu.cend(), [&wort](const QString& neues) {
            return neues.contains(wort, Qt::CaseInsensitive);
        });
    });
}

bool Textbausteinzeilen::etwasZuWaehlen(const QList<QList<QStringList>>& gruppen) {
    for (const QList<QStringList>& gruppe : gruppen)
        for (const QStringList& zeile : gruppe)
            for (const QString& zelle : zeile)
                if (!zelle.trimmed().isEmpty()) return true;
    return false;
}

bool Textbausteinzeilen::etwasZuWaehlen(const QStringList& texte) {
    return std::any_of(texte.cbegin(), texte.cend(),
                       [](const QString& text) { return !text.trimmed().isEmpty(); });
}

// The range covers line feed, vertical tab, form feed and carriage return; the others are next
// line, line separator and paragraph separator.
bool Textbausteinzeilen::istZeilenumbruch(QChar zeichen) {
    const char16_t c = zeichen.unicode();
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// "a\r\nb\rc" becomes "a\nb\nc". Only this order counts as a pair: "\n\r" gives two line feeds.
QString Textbausteinzeilen::konvertierungNewline(const QString& text) {
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!istZeilenumbruch(c)) {
            ergebnis += c;
            continue;
        }
        // A pasted or typed CR LF is one line break, not an empty line.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        ergebnis += QLatin1Char('\n');
    }
    return ergebnis;
}

// An empty text has one line. The subtraction wraps in 16 bits: 'A' (0x41) becomes 0x33 and is
// passed over, while a line feed (0x0A) becomes 0xFFFC and goes on to the full test. Each
// character counts by itself, so a CR LF pair adds two lines unless konvertierungNewline ran
// first.
int Textbausteinzeilen::zeilenanzahl(const QString& text) {
    int n = 1;
    // Every row of a long list is measured: most characters are passed with one comparison.
    for (const QChar c : text)
        if (char16_t(c.unicode() - 0x0E) >= 0x85 - 0x0E && istZeilenumbruch(c)) ++n;
    return n;
}

int Textbausteinzeilen::zeilenhoehe(const QStringList& zeile) {
    // Starting at 1 gives a row without cells the height of one line; cells of one and three lines
    // give 54.
    int n = 1;
    for (const QString& zelle : zeile) n = std::max(n, zeilenanzahl(zelle));
    return Zeilenhoehe * n;
}

QString Textbausteinzeilen::tabulatortext(const QList<QStringList>& zeilen) {
    CSVTabelle tabelle;
    tabelle.setSpaltentrenner(QStringLiteral("\t"));
    tabelle.zeilen() = zeilen;
    return tabelle.speichern();
}

QList<QStringList> Textbausteinzeilen::tabulatorzeilen(const QString& text) {
    CSVTabelle tabelle;
    tabelle.setSpaltentrenner(QStringLiteral("\t"));
    // The table is loaded from a view into this string, so it has to live until the load is done.
    const QString zellen = CSVTabelle::zellentext(text);
    tabelle.ladenAusPfad(QString(), QStringView(zellen));
    return tabelle.zeilen();
}

Textbausteinzeilen::Einfuegung Textbausteinzeilen::einfuegen(const QString& bisher, int anfang,
                                                             int laenge, const QString& eingefuegt,
                                                             bool anAktuellePosition) {
    const int ende = int(bisher.size());
    if (anfang < 0) anfang = 0;
    // A position past the end is treated like a request to append, and the selection is dropped
    // with it.
    if (anfang > ende || !anAktuellePosition) {
        anfang = ende;
        laenge = 0;
    }
    // The steps above keep anfang within 0 and ende, so the upper bound is never negative. In
    // "abc", anfang 1 with laenge 5 is cut to 2.
    laenge = std::clamp(laenge, 0, ende - anfang);
    if (laenge > 0) {
        QString text = bisher;
        text.replace(anfang, laenge, eingefuegt);
        return {text, anfang + int(eingefuegt.size())};
    }
    const QString vorher = bisher.left(anfang);
    const QString nachher = bisher.mid(anfang);
    // Appending "X" to "abc" gives "abc\nX" with the caret at 5; inserting it at 1 gives "aXbc"
    // with the caret at 2. The caret counts the added line feed.
    QString neu = eingefuegt;
    if (nachher.isEmpty() && !vorher.isEmpty() && !vorher.endsWith(QLatin1Char('\n')))
        neu.prepend(QLatin1Char('\n'));
    return {vorher + neu + nachher, anfang + int(neu.size())};
}

void Textbausteinzeilen::ersteVorkommenEntfernen(QList<QStringList>& zeilen,
                                                 const QList<QStringList>& weg) {
    // Counts how often each row is still to be removed. Rows A, B, A, A with A given twice leave
    // B, A, since the list is walked from the front.
    QHash<QStringList, qsizetype> offen;
    for (const QStringList& zeile : weg) ++offen[zeile];
    zeilen.removeIf([&](const QStringList& zeile) {
        const auto it = offen.find(zeile);
        if (it == offen.end() || *it == 0) return false;
        --*it;
        return true;
    });
}

void Textbausteinzeilen::ersteZellenEntfernen(QStringList& texte, const QList<QStringList>& weg) {
    QSet<QString> erste;
    // A row without cells yields an empty text here, so empty texts are then removed as well.
    for (const QStringList& zeile : weg) erste.insert(zeile.value(0));
    texte.removeIf([&](const QString& text) { return erste.contains(text); });
}

// At width 1000, three columns get 600, 333 and 333, and with six each later one gets 250. The
// lower bound of 1 keeps n = 0 from dividing by zero.
double Textbausteinzeilen::spaltenbreite(qsizetype i, qsizetype n, double breite) {
    if (i == 0 && n >= 2) return 0.6 * breite;
    return breite / double(std::clamp<qsizetype>(n, 1, 4));
}
