#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <iterator>
#include <vector>

// Rows of text cells held compactly: every cell's characters back to back in one string,
// and where each cell and row ends. A catalogue of 100,000 articles held as one
// QStringList per row and one QString per cell spends most of its memory on the lists
// and string headers; here a cell costs its characters and four bytes. While every
// character is one of Latin-1 (German catalogues, nearly always) a character takes one
// byte; the first one beyond turns the whole text into UTF-16. Copies share the storage
// until one of them changes (as QString does); the cell ends are copied.
class Zeilenspeicher {
  public:
    Zeilenspeicher() = default;
    // Implicit, so that rows given as lists (tests, the pages' edited rows) convert.
    Zeilenspeicher(const QList<QStringList>& zeilen);  // NOLINT(google-explicit-constructor)
    Zeilenspeicher(std::initializer_list<QStringList> zeilen);

    qsizetype size() const { return qsizetype(zeilenenden_.size()); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return zeilenenden_.empty(); }

    // The number of cells of a row; index must lie below size().
    qsizetype spalten(qsizetype zeile) const {
        return zellenAnfang(zeile + 1) - zellenAnfang(zeile);
    }
    // Calls f with the cell's text as QLatin1StringView or QStringView.
    template <typename F>
    decltype(auto) mitZelle(qsizetype zeile, qsizetype spalte, F&& f) const {
        qsizetype anfang = 0, ende = 0;
        if (zeile >= 0 && zeile < size() && spalte >= 0 && spalte < spalten(zeile)) {
            const qsizetype k = zellenAnfang(zeile) + spalte;
            anfang = zeichenAnfang(k);
            ende = qsizetype(zellenenden_[size_t(k)]);
        }
        if (breit_) return f(QStringView(utf16_).sliced(anfang, ende - anfang));
        return f(QLatin1StringView(latin1_.constData() + anfang, ende - anfang));
    }
    // A cell's text, valid until the storage changes; empty beyond the row's cells.
    QAnyStringView zelle(qsizetype zeile, qsizetype spalte) const {
        return mitZelle(zeile, spalte, [](auto text) { return QAnyStringView(text); });
    }
    // A row as a list; index must lie below size().
    QStringList at(qsizetype zeile) const;
    QStringList first() const { return at(0); }
    // Empty beyond the rows.
    QStringList value(qsizetype zeile) const;
    QList<QStringList> zeilen() const;

    void append(const QStringList& zeile);
    void append(const Zeilenspeicher& andere);
    void clear();
    // Gives back room a generous reservation left unused.
    void squeeze();

    friend bool operator==(const Zeilenspeicher& a, const Zeilenspeicher& b) {
        return a.gleich(b);
    }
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
    // is closed in the end. A reader that knows how many characters at most will come
    // reserves them.
    void reservieren(qsizetype zeichen);
    void zelleAnfuegen(QStringView text);
    // The fast way for text that is Latin-1: room for n characters, valid until the next
    // change, or nullptr once the text is held in UTF-16; the cell is closed with where
    // its characters end.
    char* latin1Platz(qsizetype n) {
        if (breit_) return nullptr;
        if (latin1Laenge_ + n > latin1_.size()) latin1Wachsen(n);
        return latin1_.data() + latin1Laenge_;
    }
    void latin1Schliessen(const char* ende) {
        latin1Laenge_ = ende - latin1_.constData();
        zellenenden_.push_back(quint32(latin1Laenge_));
    }
    qsizetype offeneZellen() const { return qsizetype(zellenenden_.size()) - zellenAnfang(size()); }
    // Whether the last open cell is empty (true when there is none).
    bool letzteOffeneZelleLeer() const;
    void offeneZelleEntfernen();
    void offeneZellenVerwerfen();
    void zeileSchliessen() { zeilenenden_.push_back(quint32(zellenenden_.size())); }

  private:
    qsizetype zellenAnfang(qsizetype zeile) const {
        return zeile == 0 ? 0 : qsizetype(zeilenenden_[size_t(zeile - 1)]);
    }
    qsizetype zeichenAnfang(qsizetype zelle) const {
        return zelle == 0 ? 0 : qsizetype(zellenenden_[size_t(zelle - 1)]);
    }
    void textKuerzen(qsizetype laenge);
    void latin1Wachsen(qsizetype n);
    void verbreitern();
    bool gleich(const Zeilenspeicher& b) const;
    QAnyStringView text() const {
        if (breit_) return QStringView(utf16_);
        return QLatin1StringView(latin1_.constData(), latin1Laenge_);
    }

    // The characters of every cell, in Latin-1 until one does not fit, then in UTF-16.
    // latin1_ is sized ahead of the characters it holds (latin1Laenge_), so that adding
    // a cell costs no call.
    QByteArray latin1_;
    qsizetype latin1Laenge_ = 0;
    QString utf16_;
    bool breit_ = false;
    qsizetype reserviert_ = 0;
    // Per cell: where its characters end in the text; per row: where its cells end.
    std::vector<quint32> zellenenden_;
    std::vector<quint32> zeilenenden_;
};
