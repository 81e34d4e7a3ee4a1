#include "model/Zeilenspeicher.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>

#include "platform/Parallelteile.h"

namespace {

// Rows below this many are not worth a thread of their own.
constexpr qsizetype MindestzeilenProFaden = 8192;

// Writes the text as UTF-8 at z, which has room for three bytes per UTF-16 unit (the most
// one takes), and returns where it ends. Most texts are ASCII and are copied as they are.
char* utf8Schreiben(char* z, QStringView text) {
    const qsizetype n = text.size();
    const char16_t* q = text.utf16();
    qsizetype i = 0;
    for (; i < n && q[i] < 0x80; ++i) z[i] = char(q[i]);
    if (i == n) return z + n;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    return encoder.appendToBuffer(z + i, text.sliced(i));
}

}  // namespace

Zeilenspeicher::Zeilenspeicher(const QList<QStringList>& zeilen)
    : Zeilenspeicher(ausZeilen(
          zeilen.size(), [&zeilen](qsizetype i) -> const QStringList& { return zeilen.at(i); })) {}

Zeilenspeicher Zeilenspeicher::ausZeilen(qsizetype n, const Zeilenzugriff& zeile) {
    // The threads only read the rows and write into storage made here: what a thread
    // allocates stays in its own pages (see Parallelteile). Each slice gets room for the most
    // bytes its characters can take (the lengths are at hand without a look at the text), and
    // the slices are moved together once their bytes are known.
    const auto teile = size_t(Parallelteile::anzahl(n, MindestzeilenProFaden));
    std::vector<qsizetype> raum(teile + 1, 0), zellen(teile + 1, 0), ende(teile, 0);
    Parallelteile::bearbeiten(n, MindestzeilenProFaden, [&](qsizetype t, qsizetype a, qsizetype b) {
        qsizetype zeichen = 0, nz = 0;
        for (qsizetype i = a; i < b; ++i) {
            const QStringList& z = zeile(i);
            nz += z.size();
            for (const QString& zelle : z) zeichen += zelle.size();
        }
        // A UTF-16 unit never takes more than three bytes.
        raum[size_t(t) + 1] = 3 * zeichen;
        zellen[size_t(t) + 1] = nz;
    });
    for (size_t t = 1; t <= teile; ++t) {
        raum[t] += raum[t - 1];
        zellen[t] += zellen[t - 1];
    }
    Zeilenspeicher s;
    // Room not yet written costs no memory.
    s.text_.resize(raum[teile]);
    s.zellenenden_.resize(size_t(zellen[teile]));
    s.zeilenenden_.resize(size_t(n));
    char* const text = s.text_.data();
    Parallelteile::bearbeiten(n, MindestzeilenProFaden, [&](qsizetype t, qsizetype a, qsizetype b) {
        char* z = text + raum[size_t(t)];
        auto k = size_t(zellen[size_t(t)]);
        for (qsizetype i = a; i < b; ++i) {
            for (const QString& zelle : zeile(i)) {
                z = utf8Schreiben(z, zelle);
                // Where the cell ends within its slice; the slice's place is added below.
                s.zellenenden_[k++] = quint32(z - (text + raum[size_t(t)]));
            }
            s.zeilenenden_[size_t(i)] = quint32(k);
        }
        ende[size_t(t)] = z - (text + raum[size_t(t)]);
    });
    qsizetype laenge = 0;
    for (size_t t = 0; t < teile; ++t) {
        if (laenge != raum[t]) std::memmove(text + laenge, text + raum[t], size_t(ende[t]));
        for (auto k = size_t(zellen[t]); k < size_t(zellen[t + 1]); ++k)
            s.zellenenden_[k] += quint32(laenge);
        laenge += ende[t];
    }
    s.laenge_ = laenge;
    // The room left over goes, and with it the pages the later slices wrote at first.
    s.text_.truncate(laenge);
    s.text_.squeeze();
    return s;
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

std::vector<QStringView> Zeilenspeicher::spalteAlsText(qsizetype spalte,
                                                       std::vector<QChar>& puffer) const {
    // As alsText reads a cell.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < size(); ++i) bytes += zelle(i, spalte).size();
    // UTF-8 never takes fewer bytes than UTF-16 takes units.
    puffer.assign(std::size_t(bytes), QChar());
    std::vector<QStringView> texte(static_cast<std::size_t>(size()));
    QChar* z = puffer.data();
    for (qsizetype i = 0; i < size(); ++i) {
        const QUtf8StringView utf8 = zelle(i, spalte);
        QChar* const anfang = z;
        z = decoder.appendToBuffer(z, QByteArrayView(utf8.data(), utf8.size()));
        texte[std::size_t(i)] = QStringView(anfang, z - anfang);
    }
    return texte;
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

Zeilenspeicher Zeilenspeicher::mitErsetztenZeilen(const Zeilenspeicher& alt,
                                                  const QMap<qsizetype, QStringList>& neu) {
    return zusammensetzen(alt, nullptr, neu);
}

Zeilenspeicher Zeilenspeicher::mitZeilen(const Zeilenspeicher& alt,
                                         const std::vector<qsizetype>& folge,
                                         const QMap<qsizetype, QStringList>& neu) {
    return zusammensetzen(alt, &folge, neu);
}

Zeilenspeicher Zeilenspeicher::zusammensetzen(const Zeilenspeicher& alt,
                                              const std::vector<qsizetype>* folge,
                                              const QMap<qsizetype, QStringList>& neu) {
    const qsizetype n = folge ? qsizetype(folge->size()) : alt.size();
    qsizetype zeichen = 0, zellen = 0;
    for (const QStringList& zeile : neu) {
        zellen += zeile.size();
        for (const QString& zelle : zeile) zeichen += zelle.size();
    }
    Zeilenspeicher s;
    // A UTF-16 unit never takes more than three bytes: no growing on the way.
    s.reservieren(alt.laenge_ + 3 * zeichen);
    s.zellenReservieren(qsizetype(alt.zellenenden_.size()) + zellen, n);
    // Rows von .. bis - 1 of alt, their bytes in one piece and their ends moved along.
    const auto uebernehmen = [&](qsizetype von, qsizetype bis) {
        if (bis <= von) return;
        const qsizetype ersteZelle = alt.zellenAnfang(von), endZelle = alt.zellenAnfang(bis);
        const qsizetype anfang = alt.zeichenAnfang(ersteZelle), ende = alt.zeichenAnfang(endZelle);
        if (ende > anfang)
            std::memcpy(s.text_.data() + s.laenge_, alt.text_.constData() + anfang,
                        size_t(ende - anfang));
        const qint64 zeichenVersatz = qint64(s.laenge_) - anfang;
        const qint64 zellenVersatz = qint64(s.zellenenden_.size()) - ersteZelle;
        for (qsizetype k = ersteZelle; k < endZelle; ++k)
            s.zellenenden_.push_back(quint32(qint64(alt.zellenenden_[size_t(k)]) + zeichenVersatz));
        for (qsizetype r = von; r < bis; ++r)
            s.zeilenenden_.push_back(quint32(qint64(alt.zeilenenden_[size_t(r)]) + zellenVersatz));
        s.laenge_ += ende - anfang;
    };
    const auto quelle = [folge](qsizetype k) { return folge ? (*folge)[size_t(k)] : k; };
    auto naechste = neu.lowerBound(0);
    qsizetype k = 0;
    while (k < n) {
        if (naechste != neu.cend() && naechste.key() == k) {
            s.append(naechste.value());
            ++naechste;
            ++k;
            continue;
        }
        // The run of alt's rows that stand together here, up to the next new row.
        const qsizetype grenze = naechste != neu.cend() && naechste.key() < n ? naechste.key() : n;
        const qsizetype von = quelle(k);
        qsizetype bis = k + 1;
        if (folge)
            while (bis < grenze && quelle(bis) == von + (bis - k)) ++bis;
        else
            bis = grenze;
        if (von >= 0 && von < alt.size()) uebernehmen(von, std::min(alt.size(), von + (bis - k)));
        k = bis;
    }
    return s;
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
    zelleSchliessen(utf8Schreiben(platz(3 * text.size()), text));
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
    // One text has one UTF-8 form: equal bytes, equal cells. A copy shares its bytes until
    // either side writes: the same bytes need no comparison.
    if (text_.constData() == b.text_.constData() && laenge_ == b.laenge_)
        return zeilenenden_ == b.zeilenenden_ && zellenenden_ == b.zellenenden_;
    return zeilenenden_ == b.zeilenenden_ && zellenenden_ == b.zellenenden_ &&
           QByteArrayView(text_.constData(), laenge_) ==
               QByteArrayView(b.text_.constData(), b.laenge_);
}
