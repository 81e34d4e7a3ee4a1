#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "model/CSVTabelle.h"

// What the CSV import dialog computes: the file's bytes read once, parsed again from memory
// with the chosen separator and encoding, the preview's rows (the header row hidden when
// marked) and the rows handed back.
class CSVImportvorschau {
  public:
    enum class Trennerwahl { Semikolon, Tabulator, Komma, Andere };

    // The radio choice that shows a separator: ";", a tab and "," their own, any other text
    // (the empty one too) the other choice.
    static Trennerwahl wahlZuTrenner(const QString& trenner);
    // The separator of a choice; for the other choice the other-separator field's text.
    static QString trennerZuWahl(Trennerwahl wahl, const QString& andererText);
    // The titles of the encodings, sorted by the user's locale.
    static QStringList codierungstitel();
    // The encoding of a title; none unless exactly one encoding has it.
    static std::optional<quint32> codierungZuTitel(const QString& titel);
    static QString titelZuCodierung(quint32 codierung);
    // The encoding of the preset at this position (-1: none chosen).
    static quint32 voreinstellungCodierung(int position);

    // The bytes of the file (none when it could not be read), the separator to start with.
    // Detects the encoding and parses.
    CSVImportvorschau(std::optional<QByteArray> daten, const QString& trenner);

    // Whether the file was read and is text: bytes with NUL (a binary file) are no CSV file,
    // in whatever encoding or with whatever separator.
    bool lesbar() const { return lesbar_; }
    quint32 codierung() const { return codierung_; }
    // Both parse again; a separator text only when it splits differently (the table splits
    // at its first character, and at ";" when it is empty), so that typing a longer one
    // costs no parse per key.
    void setCodierung(quint32 codierung);
    void setTrennzeichen(const QString& trenner);
    // The separator as chosen (may be empty or longer than one character).
    QString trennzeichen() const { return trenner_; }
    bool ersteZeileUeberschrift() const { return ersteZeileUeberschrift_; }
    void setErsteZeileUeberschrift(bool wert) { ersteZeileUeberschrift_ = wert; }

    // The characters of a cell the preview shows at most: a field of megabytes would be
    // laid out whole at every paint.
    static constexpr qsizetype Zellenlaenge = 500;

    // Preview rows: the table's rows less the header row when it is marked.
    int zeilenanzahl() const;
    // The beginning (Zellenlaenge characters at most) of field c of preview row r; "" where
    // the row is shorter. Read from the table's compact rows.
    QString zelle(int r, int c) const;

    // The done button: the header row leaves the table when it is marked.
    void abschliessen();
    const CSVTabelle& csv() const { return csv_; }

  private:
    void parsen();
    // The character the table splits at for a separator text.
    static QChar wirksamerTrenner(const QString& trenner);

    std::optional<QByteArray> daten_;
    bool lesbar_ = false;
    CSVTabelle csv_;
    QString trenner_;
    QChar geparsterTrenner_;
    quint32 codierung_ = CSVTabelle::CodierungISOLatin9;
    bool ersteZeileUeberschrift_ = false;
};
