#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "model/Zeilenspeicher.h"

class QFile;

// A table of text rows read from and written to delimited text, in one of four
// character encodings. The table knows nothing of what its columns mean.
class CSVTabelle {
  public:
    // Encoding codes as the stored files and settings name them.
    static constexpr quint32 CodierungMacRoman = 0;
    static constexpr quint32 CodierungDOSLatin1 = 0x0410;
    static constexpr quint32 CodierungUTF8 = 0x08000100;
    // Titled "ISO Latin 1 (ISO 8859-1)", read and written as ISO 8859-15.
    static constexpr quint32 CodierungISOLatin9 = 0x020F;

    CSVTabelle();

    // The rows, as lists (small tables, rows edited in place) or held compactly (large
    // catalogues, see Zeilenspeicher). The table holds one form at a time and turns into
    // the form asked for; references to the other form are then void.
    QList<QStringList>& zeilen();
    const QList<QStringList>& zeilen() const;
    Zeilenspeicher& speicher();
    const Zeilenspeicher& speicher() const;
    qsizetype anzahl() const;
    // index must lie below anzahl().
    const QStringList& zeile(quint64 index) const { return zeilen().at(qsizetype(index)); }

    QString spaltentrenner() const { return spaltentrenner_; }
    void setSpaltentrenner(const QString& trenner) { spaltentrenner_ = trenner; }

    // Reads the whole file, guesses its encoding and parses it; the rows read replace
    // the table's rows. False (and an empty table) when the file cannot be read or decoded.
    bool ladenAusPfad(const QString& pfad);
    // The same for a file this program wrote in codierung: read in that encoding, without
    // the guess, unless its bytes are not valid in it (changed since); those are guessed.
    bool ladenWieGeschrieben(const QString& pfad, quint32 codierung);
    // Absent data are a failure; the path (may be empty) only serves the log.
    bool ladenAusPfad(const QString& pfad, const std::optional<QByteArray>& data);
    // In the encoding given, without the guess: bytes not valid in it are a failure.
    bool ladenAusPfad(const QString& pfad, const std::optional<QByteArray>& data,
                      quint32 codierung);
    bool ladenWieGeschrieben(const QString& pfad, const std::optional<QByteArray>& data,
                             quint32 codierung);
    // Parses text and appends its rows to those already in the table. Never fails.
    bool ladenAusPfad(const QString& pfad, QStringView inhalt);

    // The text without what no table file can hold (NUL: a table holding one reads as
    // damaged). Cells from outside, such as pasted or imported ones, pass through here; the
    // writers leave NUL out as well.
    static QString zellentext(QString text);

    QString speichern() const;
    // In an 8-bit encoding, typographic quotes, dashes, the ellipsis and the common
    // fractions that it cannot hold are written in their plain forms (" ' - ... 1/2); any
    // other character it cannot hold becomes "?" and is added to ersetzt (each once).
    // Empty for an unknown code.
    QByteArray speichernMitCodierung(quint32 codierung, QString* ersetzt = nullptr) const;
    // Atomic: on failure the file keeps its old content.
    bool speichernInPfad(const QString& pfad, quint32 codierung, QString* ersetzt = nullptr) const;

    // Code → display name of the four supported encodings.
    static const QHash<quint32, QString>& zeichensatzcodierungen();
    // Guesses the encoding of data: valid UTF-8 with at least one multi-byte sequence is
    // UTF-8; otherwise the bytes of German umlauts and ß decide. Data without a byte 80-9F
    // (ISO 8859-15 text never holds one) are never taken for Mac Roman or DOS.
    static quint32 zeichensatzcodierung(const QByteArray& data);
    // The same guess over data given piece by piece (files read in chunks).
    class Codierungszaehler {
      public:
        void zaehlen(QByteArrayView data);
        quint32 ergebnis() const;
        // Whether the bytes so far are complete, well-formed UTF-8.
        bool utf8Gueltig() const { return utf8Gueltig_ && utf8Offen_ == 0; }
        bool enthaeltNul() const { return nul_; }

      private:
        void utf8Pruefen(unsigned char b);

        qint64 nISOLatin9_ = 0, nMacRoman_ = 0, nDOSLatin1_ = 0, nUTF8_ = 0;
        // The Mac Roman and DOS "ß", and whether a byte 80-9F (no ISO 8859-15 text) was seen.
        qint64 nMacRomanSz_ = 0, nDOSLatin1Sz_ = 0;
        bool bytes80bis9F_ = false;
        unsigned char vorher_ = 0;
        QByteArray kopf_;
        // Whether the bytes so far are well-formed UTF-8 and hold a multi-byte sequence;
        // the continuation bytes still due and the range the next one must lie in.
        bool nul_ = false;
        bool utf8Gueltig_ = true;
        bool utf8Mehrbyte_ = false;
        int utf8Offen_ = 0;
        unsigned char utf8Min_ = 0x80, utf8Max_ = 0xBF;
    };

    // Encoding helpers shared by every reader of these encodings. decodieren gives
    // nothing for an unknown code or bytes that are invalid in the encoding; a leading
    // UTF-8 byte-order mark is skipped unless bomUeberspringen is false (for pieces
    // taken from the middle of a file).
    static std::optional<QString> decodieren(QByteArrayView data, quint32 codierung,
                                             bool bomUeberspringen = true);
    // Characters the encoding cannot hold as in speichernMitCodierung; nothing for an
    // unknown code.
    static std::optional<QByteArray> codieren(QStringView text, quint32 codierung,
                                              QString* ersetzt = nullptr);

  private:
    // Larger files are read in blocks of this size.
    static constexpr qsizetype Blockgroesse = 512 * 1024;

    // Decodes and splits in one pass, straight from the bytes into the rows: the bytes
    // given, or those still to be read from weitere, window by window. They must be free
    // of NUL and, for UTF-8, well-formed.
    bool ladenAusBytes(const QString& pfad, QByteArrayView data, quint32 codierung,
                       QFile* weitere = nullptr);
    // The encoding a read takes: the guess, or the one given; with sonstErkennen, bytes not
    // valid in the one given are guessed.
    struct Vorgabe {
        std::optional<quint32> codierung;
        bool sonstErkennen = false;
    };
    // Reads the file at pfad, or the bytes, as the Vorgabe says.
    bool dateiLaden(const QString& pfad, Vorgabe vorgabe);
    bool bytesLaden(const QString& pfad, const std::optional<QByteArray>& data, Vorgabe vorgabe);
    // The encoding to read the bytes counted in; nothing when they cannot be read in any.
    static std::optional<quint32> lesecodierung(const QString& pfad,
                                                const Codierungszaehler& zaehler, Vorgabe vorgabe);
    // Logs the failure; the table is then empty.
    bool ladenFehler(const QString& pfad);
    // The row scanner over a source of characters (text, UTF-8 or 8-bit bytes).
    // Gives where the unfinished last row begins when more bytes follow (not letztes).
    template <typename Quelle>
    qsizetype zerlegen(const Quelle& quelle, bool letztes);
    // Closes the row of the cells parsed since the last row.
    void zeileAufnehmen(bool leereZeileUeberspringen);
    void ladenProtokollieren(const QString& pfad) const;
    void leeren();
    // The file text in an encoding; nothing for an unknown code.
    std::optional<QByteArray> dateiinhalt(quint32 codierung, QString* ersetzt) const;
    // The compact rows as UTF-8 file text.
    QByteArray speichernUtf8() const;
    void inListe() const;
    void inSpeicher() const;

    // The form asked for last; the other is empty. Turning is no change of content, so
    // the const accessors may do it.
    mutable QList<QStringList> liste_;
    mutable Zeilenspeicher speicher_;
    mutable bool alsListe_ = false;
    QString spaltentrenner_;
};
