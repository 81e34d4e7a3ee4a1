/*
 * Holds the state of one libcurl transfer and turns its outcome into answers a caller can act on.
 * While libcurl runs, the static callbacks get the request back through the user pointer and move
 * bytes into `empfangen` or out of `daten`, noting in `zuGross` or `abbruch` why they stopped a
 * transfer. Afterwards the predicates combine `ergebnis`, `antwortcode` and the kept answer lines
 * to tell the kinds of failure apart. A repeated run needs `nochmal` first, since the read
 * position and the received bytes carry over otherwise.
 */
#include "transfer/FTPAnfrage.h"

#include <QThread>
#include <algorithm>

#include "platform/Curlbibliothek.h"

FTPAnfrage::Liste::~Liste() { curl_.slist_free_all(liste_); }

void FTPAnfrage::Liste::anhaengen(const QByteArray& text) {
    // libcurl copies the string, so `text` need not outlive the call.
    liste_ = curl_.slist_append(liste_, text.constData());
}

bool FTPAnfrage::abgebrochen() {
    const QThread* thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}

bool& FTPAnfrage::uploadBegonnen() {
    // One flag per thread, so parallel uploads do not see each other's; the returned reference
    // lets the caller reset it.
    thread_local bool begonnen = false;
    return begonnen;
}

bool FTPAnfrage::schutzfehler() const {
    return ergebnis == CURLE_PEER_FAILED_VERIFICATION ||
           ergebnis == CURLE_SSL_PINNEDPUBKEYNOTMATCH || ergebnis == CURLE_USE_SSL_FAILED;
}

bool FTPAnfrage::verbindungsfehler() const {
    return !abbruch && antwortcode != 421 &&
           (ergebnis == CURLE_COULDNT_CONNECT || ergebnis == CURLE_OPERATION_TIMEDOUT ||
            ergebnis == CURLE_SEND_ERROR || ergebnis == CURLE_RECV_ERROR ||
            ergebnis == CURLE_GOT_NOTHING);
}

bool FTPAnfrage::abgelehnt() const {
    return !abbruch &&
           (ergebnis == CURLE_QUOTE_ERROR || ergebnis == CURLE_UPLOAD_FAILED ||
            ergebnis == CURLE_REMOTE_ACCESS_DENIED || ergebnis == CURLE_REMOTE_FILE_NOT_FOUND);
}

bool FTPAnfrage::meldetAn() const {
    bool gruss = false;
    for (const QByteArray& zeile : antworten.zeilen()) {
        if (zeile.startsWith("230") || zeile.startsWith("232")) return false;
        if (zeile.startsWith("220")) gruss = true;
    }
    return gruss;
}

bool FTPAnfrage::antwortUnpassend() const {
    return ergebnis == CURLE_FTP_WEIRD_PASV_REPLY || ergebnis == CURLE_FTP_WEIRD_227_FORMAT;
}

bool FTPAnfrage::steuerungGestoert() const {
    if (antwortUnpassend()) return true;
    // After 234 or 334, the answers to AUTH, the failed handshake is the control connection's own,
    // so no data connection put it out of step.
    if (ergebnis == CURLE_OK || antwortcode == 0 || antwortcode == 234 || antwortcode == 334)
        return false;
    return ergebnis == CURLE_SSL_PINNEDPUBKEYNOTMATCH ||
           ergebnis == CURLE_PEER_FAILED_VERIFICATION || ergebnis == CURLE_SSL_CONNECT_ERROR;
}

bool FTPAnfrage::neuVersuchen() const {
    // libcurl sends PASV before TYPE, REST and the transfer's own command, and the commands
    // after the transfer only after it: a PASV that failed left nothing done but a change of
    // folder, unless commands of the request went before it.
    return !abbruch && (ausserTritt || (antwortUnpassend() && vorbefehle.isEmpty()));
}

bool FTPAnfrage::sitzungVerweigert() const {
    if (antwortcode != 522 && antwortcode != 425) return false;
    return letzteAntwort(antwortcode).toLower().contains("session");
}

QByteArray FTPAnfrage::gelesen() {
    // Moving hands on the buffer with its spare capacity, so the trim comes first: 100000 bytes
    // are squeezed only above a capacity of 265536.
    if (empfangen.capacity() > 2 * empfangen.size() + 65536) empfangen.squeeze();
    return std::move(empfangen);
}

void FTPAnfrage::nochmal() {
    gesendet = 0;
    empfangen.clear();
    zuGross = false;
    platzGenommen = false;
}

void FTPAnfrage::platzNehmen(qsizetype erste) {
    // Set even if no size turns up, so that later blocks do not search again.
    platzGenommen = true;
    std::optional<qint64> groesse = erwartet;
    if (!groesse) groesse = Antwortleser::angekuendigteGroesse(antworten.letzte(150));
    if (!groesse) return;
    // With a limit of 1000 and a first block of 200, a stated 5000 reserves 1000 and a stated 50
    // reserves 200.
    const qint64 platz = std::min(std::max<qint64>(*groesse, erste), grenze);
    if (platz > empfangen.capacity()) empfangen.reserve(qsizetype(platz));
}

size_t FTPAnfrage::schreiben(char* zeiger, size_t groesse, size_t anzahl, void* nutzer) {
    auto* a = static_cast<FTPAnfrage*>(nutzer);
    const size_t n = groesse * anzahl;
    // Tested before appending, so `empfangen` never exceeds `grenze`; exactly reaching it is
    // allowed. Returning 0 for a non-empty block makes libcurl end the transfer with a write
    // error.
    if (qint64(a->empfangen.size()) + qint64(n) > a->grenze) {
        a->zuGross = true;
        return 0;
    }
    if (!a->platzGenommen) a->platzNehmen(qsizetype(n));
    a->empfangen.append(zeiger, qsizetype(n));
    if (abgebrochen()) {
        a->abbruch = true;
        return 0;
    }
    return n;
}

size_t FTPAnfrage::verwerfen(char*, size_t groesse, size_t anzahl, void*) {
    return groesse * anzahl;
}

size_t FTPAnfrage::lesen(char* zeiger, size_t groesse, size_t anzahl, void* nutzer) {
    auto* a = static_cast<FTPAnfrage*>(nutzer);
    uploadBegonnen() = true;
    const qsizetype rest = a->daten->size() - a->gesendet;
    // Once all is sent this gives 0, which libcurl takes as the end of the upload.
    const qsizetype n = std::min<qsizetype>(rest, qsizetype(groesse * anzahl));
    std::copy_n(a->daten->constData() + a->gesendet, n, zeiger);
    a->gesendet += n;
    return size_t(n);
}

int FTPAnfrage::fortschritt(void* nutzer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* a = static_cast<FTPAnfrage*>(nutzer);
    // Uploads, folder creation and deletion run to their end once started.
    if ((a->art == Art::Lesen || a->art == Art::Anmelden) && abgebrochen()) {
        a->abbruch = true;
        // Any value but 0 makes libcurl abort, even while no data arrives and `schreiben` is not
        // called.
        return 1;
    }
    return 0;
}
