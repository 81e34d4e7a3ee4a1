#include "transfer/Antwortleser.h"

#include <algorithm>

#include "platform/Curlbibliothek.h"

namespace {

// The longest part of a line kept, and the most bytes of lines kept.
constexpr qsizetype kZeile = 512;
constexpr qsizetype kGehalten = 64 * 1024;

// Lines libcurl writes to the header callback itself (what it learnt of a file by SIZE, MDTM
// and REST when no body is asked for): no byte of them came from the server as they stand.
bool eigeneZeile(const QByteArray& zeile) {
    return zeile.startsWith("Content-Length: ") || zeile.startsWith("Accept-ranges: ") ||
           zeile.startsWith("Last-Modified: ");
}

}  // namespace

size_t Antwortleser::aufnehmen(char* zeiger, size_t groesse, size_t anzahl, void* nutzer) {
    auto* leser = static_cast<Antwortleser*>(nutzer);
    const size_t n = groesse * anzahl;
    // Copied here, with the length given: the buffer is libcurl's, for this call only.
    QByteArray zeile(zeiger, qsizetype(std::min<size_t>(n, kZeile)));
    if (!eigeneZeile(zeile)) {
        // What libcurl kept after the last answer's end it has read again before this line.
        leser->wiedergelesen_ += leser->zurueckgelegt_;
        leser->zurueckgelegt_ = 0;
        leser->gezaehlt_ += qint64(n);
        // At an answer's end libcurl keeps what it read beyond it for the next answer.
        if (schluss(zeile))
            leser->zurueckgelegt_ =
                std::max<qint64>(0, leser->empfangen() - leser->wiedergelesen_ - leser->gezaehlt_);
    }
    while (zeile.endsWith('\n') || zeile.endsWith('\r')) zeile.chop(1);
    leser->gehalten_ += zeile.size();
    leser->zeilen_.append(std::move(zeile));
    while (leser->gehalten_ > kGehalten && !leser->zeilen_.isEmpty())
        leser->gehalten_ -= leser->zeilen_.takeFirst().size();
    return n;
}

void Antwortleser::leeren(const Curlbibliothek& curl, CURL* h) {
    curl_ = &curl;
    h_ = h;
    zeilen_.clear();
    gehalten_ = 0;
    gezaehlt_ = 0;
    wiedergelesen_ = 0;
    zurueckgelegt_ = 0;
}

qint64 Antwortleser::empfangen() const {
    long bytes = 0;
    if (!curl_ || !h_ || curl_->easy_getinfo(h_, CURLINFO_HEADER_SIZE, &bytes) != CURLE_OK)
        return 0;
    return bytes;
}

bool Antwortleser::schluss(const QByteArray& zeile) {
    return zeile.size() > 3 &&
           std::all_of(zeile.cbegin(), zeile.cbegin() + 3,
                       [](char c) { return c >= '0' && c <= '9'; }) &&
           zeile.at(3) == ' ';
}

std::optional<qint64> Antwortleser::angekuendigteGroesse(const QByteArray& zeile) {
    if (!zeile.startsWith("150 ")) return std::nullopt;
    const qsizetype ende = zeile.lastIndexOf(" bytes)");
    const qsizetype anfang = ende < 0 ? -1 : zeile.lastIndexOf('(', ende);
    if (anfang < 0) return std::nullopt;
    const QByteArray ziffern = zeile.mid(anfang + 1, ende - anfang - 1);
    if (ziffern.isEmpty() || ziffern.size() > 18 ||
        !std::all_of(ziffern.cbegin(), ziffern.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return ziffern.toLongLong();
}

QByteArray Antwortleser::letzte(long code) const {
    const QByteArray vorn = QByteArray::number(code) + ' ';
    for (auto it = zeilen_.crbegin(); it != zeilen_.crend(); ++it)
        if (it->startsWith(vorn) || *it == vorn.trimmed()) return *it;
    return {};
}

QList<QByteArray> Antwortleser::letzteAntwort() const { return letzteAntwort(zeilen_); }

QList<QByteArray> Antwortleser::letzteAntwort(const QList<QByteArray>& zeilen) {
    // From the line after the answer before it (or the first line kept) to the last line that
    // ends one; lines after that belong to no answer yet.
    qsizetype ende = zeilen.size() - 1;
    while (ende >= 0 && !schluss(zeilen.at(ende))) --ende;
    if (ende < 0) return {};
    qsizetype anfang = ende;
    while (anfang > 0 && !schluss(zeilen.at(anfang - 1))) --anfang;
    return zeilen.mid(anfang, ende - anfang + 1);
}

qint64 Antwortleser::ueberzaehlig(const Curlbibliothek& curl, CURL* h) const {
    // What libcurl read on the control connection during the request, against what it handed
    // on as lines (and read twice).
    long empfangen = 0;
    if (curl.easy_getinfo(h, CURLINFO_HEADER_SIZE, &empfangen) != CURLE_OK) return 0;
    return std::max<qint64>(0, qint64(empfangen) - wiedergelesen_ - gezaehlt_);
}
