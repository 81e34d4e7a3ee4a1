/*
 * Holds a CSV file's bytes in memory and parses them into a table again whenever the separator or
 * the encoding changes, so that the rows can be previewed before the import. The constructor
 * detects the encoding and parses once; setCodierung and setTrennzeichen later go through parsen,
 * which refills csv_. Marking the header row leaves csv_ as it is until abschliessen: zeilenanzahl
 * and zelle merely allow for one row. The static functions translate between radio choices, titles
 * or presets and the separators and encoding codes.
 */
#include "files/CSVImportvorschau.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <limits>

CSVImportvorschau::Trennerwahl CSVImportvorschau::wahlZuTrenner(const QString& trenner) {
    if (trenner == QLatin1String(";")) return Trennerwahl::Semikolon;
    if (trenner == QLatin1String("\t")) return Trennerwahl::Tabulator;
    if (trenner == QLatin1String(",")) return Trennerwahl::Komma;
    return Trennerwahl::Andere;
}

QString CSVImportvorschau::trennerZuWahl(Trennerwahl wahl, const QString& andererText) {
    switch (wahl) {
        case Trennerwahl::Semikolon:
            return QStringLiteral(";");
        case Trennerwahl::Tabulator:
            return QStringLiteral("\t");
        case Trennerwahl::Komma:
            return QStringLiteral(",");
        case Trennerwahl::Andere:
            break;
    }
    return andererText;
}

QStringList CSVImportvorschau::codierungstitel() {
    QStringList titel = CSVTabelle::zeichensatzcodierungen().values();
    QCollator collator{QLocale()};
    std::sort(titel.begin(), titel.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return titel;
}

std::optional<quint32> CSVImportvorschau::codierungZuTitel(const QString& titel) {
    std::optional<quint32> gefunden;
    const auto& tabelle = CSVTabelle::zeichensatzcodierungen();
    for (auto i = tabelle.cbegin(); i != tabelle.cend(); ++i) {
        if (i.value() != titel) continue;
        // A second encoding with the same title makes it ambiguous, so none is returned rather
        // than the one that happens to come first.
        if (gefunden) return std::nullopt;
        gefunden = i.key();
    }
    return gefunden;
}

QString CSVImportvorschau::titelZuCodierung(quint32 codierung) {
    return CSVTabelle::zeichensatzcodierungen().value(codierung);
}

quint32 CSVImportvorschau::voreinstellungCodierung(int position) {
    switch (position) {
        case 1:
            return CSVTabelle::CodierungDOSLatin1;
        case 2:
        case 3:
            return CSVTabelle::CodierungUTF8;
        default:
            return CSVTabelle::CodierungMacRoman;
    }
}

CSVImportvorschau::CSVImportvorschau(std::optional<QByteArray> daten, const QString& trenner)
    : daten_(std::move(daten)), trenner_(trenner) {
    codierung_ = CSVTabelle::zeichensatzcodierung(daten_.value_or(QByteArray()));
    // No encoding puts NUL into text: such a file is binary, not a table.
    lesbar_ = daten_ && !daten_->contains('\0');
    parsen();
}

QChar CSVImportvorschau::wirksamerTrenner(const QString& trenner) {
    return trenner.isEmpty() ? QLatin1Char(';') : trenner.front();
}

void CSVImportvorschau::setCodierung(quint32 codierung) {
    codierung_ = codierung;
    parsen();
}

void CSVImportvorschau::setTrennzeichen(const QString& trenner) {
    trenner_ = trenner;
    // Compares with the character of the last parse: going from ";" to ";;" or to an empty text
    // keeps the rows, "," parses again.
    if (wirksamerTrenner(trenner_) != geparsterTrenner_) parsen();
}

void CSVImportvorschau::parsen() {
    // The table reads an empty separator as ";" and keeps that; the choice stays as made.
    csv_.setSpaltentrenner(trenner_);
    geparsterTrenner_ = wirksamerTrenner(trenner_);
    // Each code reads as the table files are written in it: the title "ISO Latin 1 (ISO 8859-1)"
    // stands for ISO 8859-15, so the program's own tables come back unchanged ("€").
    csv_.ladenAusPfad(QString(), daten_, codierung_);
}

int CSVImportvorschau::zeilenanzahl() const {
    // An empty table with the header marked gives -1, which the clamp raises to 0.
    const qsizetype n = csv_.anzahl() - (ersteZeileUeberschrift_ ? 1 : 0);
    return int(std::clamp<qsizetype>(n, 0, std::numeric_limits<int>::max()));
}

QString CSVImportvorschau::zelle(int r, int c) const {
    const qsizetype zeile = qsizetype(r) + (ersteZeileUeberschrift_ ? 1 : 0);
    if (r < 0 || c < 0 || zeile >= csv_.anzahl()) return {};
    const QUtf8StringView feld = csv_.speicher().zelle(zeile, c);
    // A UTF-16 unit takes at most three bytes: cut the bytes first, at a character's start.
    qsizetype bytes = feld.size();
    // With 500 characters the cut falls at byte 1500. Bytes of the form 10xxxxxx continue a
    // character, so the loop steps back to its first byte and drops it whole.
    if (bytes > 3 * Zellenlaenge) {
        bytes = 3 * Zellenlaenge;
        const auto* b = reinterpret_cast<const unsigned char*>(feld.data());
        while (bytes > 0 && (b[bytes] & 0xC0) == 0x80) --bytes;
    }
    QString text = feld.first(bytes).toString();
    if (text.size() > Zellenlaenge) {
        qsizetype n = Zellenlaenge;
        // A high surrogate at the cut would lose its partner, so the text then ends at 499 units.
        if (text.at(n - 1).isHighSurrogate()) --n;
        text.truncate(n);
    }
    return text;
}

void CSVImportvorschau::abschliessen() {
    // Meant for a single call at the end: the mark stays set, so a second call would remove the
    // first data row too.
    if (ersteZeileUeberschrift_ && !csv_.zeilen().isEmpty()) csv_.zeilen().removeFirst();
}
