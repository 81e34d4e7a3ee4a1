#include "transfer/Zweitverbindung.h"

#include "platform/Curlbibliothek.h"
#include "platform/Logging.h"
#include "transfer/FTPVerbindung.h"

Zweitverbindung::Zweitverbindung(const Curlbibliothek& curl, CURLM* multi)
    : curl_(curl), multi_(multi) {}

Zweitverbindung::~Zweitverbindung() {
    beenden();
    if (h_) curl_.easy_cleanup(h_);
}

CURL* Zweitverbindung::handle() {
    if (!h_) h_ = curl_.easy_init();
    return h_;
}

Zweitverbindung::Stand Zweitverbindung::stand(const QString& kennung) const {
    if (abgelehnt_.contains(kennung)) return Stand::Abgelehnt;
    return kennung == kennung_ ? stand_ : Stand::Keine;
}

void Zweitverbindung::anmelden(const QString& kennung, const QUrl& ordner,
                               const Einrichten& einrichten) {
    if (stand(kennung) != Stand::Keine || !multi_ || !handle()) return;
    beenden();
    kennung_ = kennung;
    stand_ = Stand::MeldetAn;
    anmeldung_.emplace();
    anmeldung_->art = FTPAnfrage::Art::Anmelden;
    // A connection of its own, never the first's from the cache (the first would then have to
    // log in anew).
    anmeldung_->frisch = true;
    einrichten(h_, *anmeldung_, ordner);
    if (curl_.multi_add_handle(multi_, h_) != CURLM_OK) {
        FTPVerbindung::auswerten(curl_, h_, *anmeldung_, CURLE_FAILED_INIT);
        anmeldung_.reset();
        stand_ = Stand::Keine;
        return;
    }
    qCInfo(lcTransfer).noquote() << "FTPClient:zweiteVerbindung(" + ordner.path() + ") - meldet an";
}

bool Zweitverbindung::beendet(CURL* h, CURLcode ergebnis) {
    if (!anmeldung_ || h != h_) return false;
    FTPAnfrage& a = *anmeldung_;
    FTPVerbindung::abschliessen(curl_, h_, a, ergebnis);
    curl_.multi_remove_handle(multi_, h_);
    const bool ok = FTPVerbindung::auswerten(curl_, h_, a, ergebnis);
    if (ok) {
        stand_ = Stand::Bereit;
        qCInfo(lcTransfer).noquote() << "FTPClient:zweiteVerbindung - angemeldet";
    } else if (a.abbruch) {
        stand_ = Stand::Keine;
    } else {
        // Whatever the cause (too many connections, one refused or dropped, a key that does not
        // match): the first connection reads alone, at full speed, without further attempts.
        stand_ = Stand::Abgelehnt;
        abgelehnt_.insert(kennung_);
        qCInfo(lcTransfer).noquote() << "FTPClient:zweiteVerbindung - nicht genommen"
                                     << int(a.ergebnis) << a.antwortcode << a.fehlertext;
    }
    anmeldung_.reset();
    return true;
}

void Zweitverbindung::ablehnen(const QString& kennung) {
    abgelehnt_.insert(kennung);
    if (kennung == kennung_) stand_ = Stand::Abgelehnt;
}

void Zweitverbindung::beenden() {
    if (!anmeldung_) return;
    // Out of the multi handle in the middle of its login: libcurl closes that connection.
    curl_.multi_remove_handle(multi_, h_);
    anmeldung_->abbruch = true;
    FTPVerbindung::auswerten(curl_, h_, *anmeldung_, CURLE_ABORTED_BY_CALLBACK);
    anmeldung_.reset();
    stand_ = Stand::Keine;
}

void Zweitverbindung::neuerLauf() {
    abgelehnt_.clear();
    if (stand_ == Stand::Abgelehnt) stand_ = Stand::Keine;
}
