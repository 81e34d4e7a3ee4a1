#include "model/Zeilenspeicher.h"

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

QStringList Zeilenspeicher::at(qsizetype zeile) const {
    const qsizetype n = spalten(zeile);
    QStringList liste;
    liste.reserve(n);
    for (qsizetype s = 0; s < n; ++s) liste.append(zelle(zeile, s).toString());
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

void Zeilenspeicher::append(const Zeilenspeicher& andere) {
    for (qsizetype z = 0; z < andere.size(); ++z) {
        for (qsizetype s = 0; s < andere.spalten(z); ++s)
            zelleAnfuegen(andere.zelle(z, s).toString());
        zeileSchliessen();
    }
}

void Zeilenspeicher::clear() {
    latin1_.clear();
    latin1Laenge_ = 0;
    utf16_.clear();
    breit_ = false;
    reserviert_ = 0;
    zellenenden_.clear();
    zeilenenden_.clear();
}

void Zeilenspeicher::squeeze() {
    latin1_.truncate(latin1Laenge_);
    latin1_.squeeze();
    utf16_.squeeze();
    zellenenden_.shrink_to_fit();
    zeilenenden_.shrink_to_fit();
    reserviert_ = 0;
}

void Zeilenspeicher::reservieren(qsizetype zeichen) {
    reserviert_ = zeichen;
    if (breit_)
        utf16_.reserve(zeichen);
    else if (zeichen > latin1_.size())
        latin1_.resize(zeichen);  // untouched room costs no memory until written
}

void Zeilenspeicher::latin1Wachsen(qsizetype n) {
    latin1_.resize(std::max(latin1Laenge_ + n, 2 * latin1_.size() + 64));
}

void Zeilenspeicher::zelleAnfuegen(QStringView text) {
    const qsizetype n = text.size();
    const char16_t* q = text.utf16();
    if (!breit_) {
        // Two simple passes the compiler vectorises: is every character Latin-1, then copy.
        char16_t oder = 0;
        for (qsizetype i = 0; i < n; ++i) oder |= q[i];
        if (oder <= 0xFF) {
            char* z = latin1Platz(n);
            for (qsizetype i = 0; i < n; ++i) z[i] = char(q[i]);
            latin1Schliessen(z + n);
            return;
        }
        verbreitern();
    }
    utf16_.append(text);
    zellenenden_.push_back(quint32(utf16_.size()));
}

void Zeilenspeicher::verbreitern() {
    utf16_ = QString::fromLatin1(latin1_.constData(), latin1Laenge_);
    utf16_.reserve(std::max(reserviert_, latin1Laenge_));
    latin1_ = QByteArray();
    latin1Laenge_ = 0;
    breit_ = true;
}

void Zeilenspeicher::textKuerzen(qsizetype laenge) {
    if (breit_)
        utf16_.truncate(laenge);
    else
        latin1Laenge_ = laenge;
}

bool Zeilenspeicher::letzteOffeneZelleLeer() const {
    if (offeneZellen() == 0) return true;
    const qsizetype k = qsizetype(zellenenden_.size()) - 1;
    return zeichenAnfang(k) == qsizetype(zellenenden_.back());
}

void Zeilenspeicher::offeneZelleEntfernen() {
    if (offeneZellen() == 0) return;
    textKuerzen(zeichenAnfang(qsizetype(zellenenden_.size()) - 1));
    zellenenden_.pop_back();
}

void Zeilenspeicher::offeneZellenVerwerfen() {
    const qsizetype erste = zellenAnfang(size());
    if (erste == qsizetype(zellenenden_.size())) return;
    textKuerzen(zeichenAnfang(erste));
    zellenenden_.resize(size_t(erste));
}

bool Zeilenspeicher::gleich(const Zeilenspeicher& b) const {
    if (zeilenenden_ != b.zeilenenden_ || zellenenden_ != b.zellenenden_) return false;
    // The same characters may be held in the two forms (a wide character was added, then
    // removed).
    return QAnyStringView::equal(text(), b.text());
}
