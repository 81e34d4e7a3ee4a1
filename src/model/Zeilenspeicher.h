#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUtf8StringView>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <vector>

// Rows of text cells held compactly: every cell's characters back to back in one UTF-8
// text, and where each cell and row ends. A catalogue of 100,000 articles held as one
// QStringList per row and one QString per cell spends most of its memory on the lists
// and string headers, and UTF-16 doubles the text of the German catalogues; here a cell
// costs about the bytes it takes in its file and four bytes more. Copies share the text
// until one of them changes (as QByteArray does); the cell ends are copied.
class Zeilenspeicher {
  public:
    Zeilenspeicher() = default;
    // Implicit, so that rows given as lists (tests, the pages' edited rows) convert.
    Zeilenspeicher(const QList<QStringList>& zeilen);  // NOLINT(google-explicit-constructor)
    Zeilenspeicher(std::initializer_list<QStringList> zeilen);
    // The rows zeile(0) .. zeile(n - 1). A long list is encoded on several threads straight
    // into storage of its final size, reserved here: zeile must serve them at the same time,
    // and nothing may change the rows meanwhile.
    using Zeilenzugriff = std::function<const QStringList&(qsizetype)>;
    static Zeilenspeicher ausZeilen(qsizetype n, const Zeilenzugriff& zeile);
    // alt with the rows at the keys replaced by the values (keys below alt.size(); others are
    // left out): the other rows' bytes are taken over as they stand, only the new ones are
    // encoded. A catalogue with a few cells edited is written back without encoding it whole.
    static Zeilenspeicher mitErsetztenZeilen(const Zeilenspeicher& alt,
                                             const QMap<qsizetype, QStringList>& neu);
    // The same with alt's rows in another order: row k is alt's row folge[k] (folge holds each
    // of alt's rows once), or the value at key k of neu. Runs of rows that stand together in
    // alt are taken over in one piece: a catalogue whose order changed at a few rows (a sort
    // after an edit) is written back without encoding it whole.
    static Zeilenspeicher mitZeilen(const Zeilenspeicher& alt, const std::vector<qsizetype>& folge,
                                    const QMap<qsizetype, QStringList>& neu);

    qsizetype size() const { return qsizetype(zeilenenden_.size()); }
    bool isEmpty() const { return zeilenenden_.empty(); }

    // The number of cells of a row; index must lie below size().
    qsizetype spalten(qsizetype zeile) const {
        return zellenAnfang(zeile + 1) - zellenAnfang(zeile);
    }
    // A cell's text, valid until the storage changes; empty beyond the row's cells.
    QUtf8StringView zelle(qsizetype zeile, qsizetype spalte) const {
        if (zeile < 0 || zeile >= size() || spalte < 0 || spalte >= spalten(zeile)) return {};
        const qsizetype k = zellenAnfang(zeile) + spalte;
        const qsizetype anfang = zeichenAnfang(k);
        return QUtf8StringView(text_.constData() + anfang,
                               qsizetype(zellenenden_[size_t(k)]) - anfang);
    }
    QString text(qsizetype zeile, qsizetype spalte) const { return alsText(zelle(zeile, spalte)); }
    // UTF-8 as text. A leading U+FEFF is part of the text (Qt's plain conversion would drop
    // it as a byte-order mark).
    static QString alsText(QUtf8StringView utf8);
    // A column's cells as text, back to back in puffer (made anew), one view per row into it:
    // a whole column without an allocation per row. The views hold while puffer is unchanged.
    std::vector<QStringView> spalteAlsText(qsizetype spalte, std::vector<QChar>& puffer) const;
    // A row as a list; index must lie below size().
    QStringList at(qsizetype zeile) const;
    // Empty beyond the rows.
    QStringList value(qsizetype zeile) const;
    QList<QStringList> zeilen() const;

    void append(const QStringList& zeile);
    void clear();
    // Gives back room a generous reservation left unused.
    void squeeze();

    friend bool operator==(const Zeilenspeicher& a, const Zeilenspeicher& b) { return a.gleich(b); }
    friend bool operator!=(const Zeilenspeicher& a, const Zeilenspeicher& b) { return !(a == b); }

    // Rows as lists, one at a time.
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QStringList;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QStringList;

        const_iterator() = default;
        const_iterator(const Zeilenspeicher* s, qsizetype i) : s_(s), i_(i) {}
        QStringList operator*() const { return s_->at(i_); }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator alt = *this;
            ++i_;
            return alt;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.i_ == b.i_;
        }

      private:
        const Zeilenspeicher* s_ = nullptr;
        qsizetype i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Building row by row, for the table reader: cells are added to the open row, which
    // is closed in the end. A reader that knows how many bytes at most will come
    // reserves them.
    void reservieren(qsizetype bytes);
    void zellenReservieren(qsizetype zellen, qsizetype zeilen) {
        zellenenden_.reserve(size_t(zellen));
        zeilenenden_.reserve(size_t(zeilen));
    }
    void zelleAnfuegen(QStringView text);
    // The fast way for a reader that has UTF-8 at hand: room for n bytes, valid until
    // the next change; the cell is closed with where its bytes end, which must be whole,
    // well-formed UTF-8.
    char* platz(qsizetype n) {
        if (laenge_ + n > text_.size()) wachsen(n);
        return text_.data() + laenge_;
    }
    void zelleSchliessen(const char* ende) {
        laenge_ = ende - text_.constData();
        zellenenden_.push_back(quint32(laenge_));
    }
    qsizetype offeneZellen() const { return qsizetype(zellenenden_.size()) - zellenAnfang(size()); }
    // Whether the last open cell is empty (true when there is none).
    bool letzteOffeneZelleLeer() const;
    void offeneZelleEntfernen();
    void offeneZellenVerwerfen();
    void zeileSchliessen() { zeilenenden_.push_back(quint32(zellenenden_.size())); }

  private:
    // mitErsetztenZeilen and mitZeilen: folge none keeps alt's order.
    static Zeilenspeicher zusammensetzen(const Zeilenspeicher& alt,
                                         const std::vector<qsizetype>* folge,
                                         const QMap<qsizetype, QStringList>& neu);
    qsizetype zellenAnfang(qsizetype zeile) const {
        return zeile == 0 ? 0 : qsizetype(zeilenenden_[size_t(zeile - 1)]);
    }
    qsizetype zeichenAnfang(qsizetype zelle) const {
        return zelle == 0 ? 0 : qsizetype(zellenenden_[size_t(zelle - 1)]);
    }
    void wachsen(qsizetype n);
    bool gleich(const Zeilenspeicher& b) const;

    // The bytes of every cell. text_ is sized ahead of the bytes it holds (laenge_), so
    // that adding a cell costs no call.
    QByteArray text_;
    qsizetype laenge_ = 0;
    // Per cell: where its characters end in the text; per row: where its cells end.
    std::vector<quint32> zellenenden_;
    std::vector<quint32> zeilenenden_;
};
