#include "model/Zeilenspeicher.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

Zeilenspeicher::Zeilenspeicher(const QList<QStringList>& zeilen) {
    qsizetype zeichen = 0, zellen = 0;
    for (const QStringList& zeile : zeilen) {
        zellen += zeile.size();
        for (const QString& zelle : zeile) zeichen += zelle.size();
    }
    reservieren(zeichen);
    zellenenden_.reserve(size_t(zellen));
    zeilenenden_.reserve(size_t(zeilen.size()));
    for (const QStringList& zeile : zeilen) append(zeile);
}

Zeilenspeicher::Zeilenspeicher(std::initializer_list<QStringList> zeilen) {
    for (const QStringList& zeile : zeilen) append(zeile);
}

QString Zeilenspeicher::alsText(QUtf8StringView utf8) {
    const QByteArrayView bytes(utf8.data(), utf8.size());
    if (!bytes.startsWith("\xEF\xBB\xBF")) return utf8.toString();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QStringList Zeilenspeicher::at(qsizetype zeile) const {
    const qsizetype n = spalten(zeile);
    QStringList liste;
    liste.reserve(n);
    for (qsizetype s = 0; s < n; ++s) liste.append(text(zeile, s));
    return liste;
}

QStringList Zeilenspeicher::value(qsizetype zeile) const {
    return zeile >= 0 && zeile < size() ? at(zeile) : QStringList();
}

QList<QStringList> Zeilenspeicher::zeilen() const {
    QList<QStringList> liste;
    liste.reserve(size());
    for (qsizetype z = 0; z < size(); ++z) liste.append(at(z));
    return liste;
}

void Zeilenspeicher::append(const QStringList& zeile) {
    for (const QString& zelle : zeile) zelleAnfuegen(zelle);
    zeileSchliessen();
}

void Zeilenspeicher::clear() {
    text_.clear();
    laenge_ = 0;
    zellenenden_.clear();
    zeilenenden_.clear();
}

void Zeilenspeicher::squeeze() {
    text_.truncate(laenge_);
    text_.squeeze();
    // A vector gives back room only by a copy; a close estimate is left as it is.
    for (std::vector<quint32>* v : {&zellenenden_, &zeilenenden_})
        if (v->capacity() > v->size() + v->size() / 8 + 64) v->shrink_to_fit();
}

void Zeilenspeicher::reservieren(qsizetype bytes) {
    // Room not yet written costs no memory.
    if (laenge_ + bytes > text_.size()) text_.resize(laenge_ + bytes);
}

void Zeilenspeicher::wachsen(qsizetype n) {
    text_.resize(std::max(laenge_ + n, 2 * text_.size() + 64));
}

void Zeilenspeicher::zelleAnfuegen(QStringView text) {
    const qsizetype n = text.size();
    const char16_t* q = text.utf16();
    // A UTF-16 unit never takes more than three bytes.
    char* z = platz(3 * n);
    qsizetype i = 0;
    for (; i < n && q[i] < 0x80; ++i) z[i] = char(q[i]);
    if (i == n) return zelleSchliessen(z + n);
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    zelleSchliessen(encoder.appendToBuffer(z + i, text.sliced(i)));
}

bool Zeilenspeicher::letzteOffeneZelleLeer() const {
    if (offeneZellen() == 0) return true;
    const qsizetype k = qsizetype(zellenenden_.size()) - 1;
    return zeichenAnfang(k) == qsizetype(zellenenden_.back());
}

void Zeilenspeicher::offeneZelleEntfernen() {
    if (offeneZellen() == 0) return;
    laenge_ = zeichenAnfang(qsizetype(zellenenden_.size()) - 1);
    zellenenden_.pop_back();
}

void Zeilenspeicher::offeneZellenVerwerfen() {
    const qsizetype erste = zellenAnfang(size());
    if (erste == qsizetype(zellenenden_.size())) return;
    laenge_ = zeichenAnfang(erste);
    zellenenden_.resize(size_t(erste));
}

bool Zeilenspeicher::gleich(const Zeilenspeicher& b) const {
    // One text has one UTF-8 form: equal bytes, equal cells.
    return zeilenenden_ == b.zeilenenden_ && zellenenden_ == b.zellenenden_ &&
           QByteArrayView(text_.constData(), laenge_) ==
               QByteArrayView(b.text_.constData(), b.laenge_);
}
