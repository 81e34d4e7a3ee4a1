#include "transfer/FTPClient.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#include "platform/Curlbibliothek.h"
#include "platform/Dateinamenform.h"
#include "platform/Logging.h"
#include "transfer/Aenderungszeiten.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/FTPVerbindung.h"
#include "transfer/Fehlersaetze.h"
#include "transfer/Listingparser.h"
#include "transfer/Ordnerstaende.h"
#include "transfer/Restentfernung.h"
#include "transfer/Serverfaehigkeiten.h"
#include "transfer/Serverschluesselablage.h"
#include "transfer/TLSSitzungen.h"
#include "transfer/Uploadprotokoll.h"
#include "transfer/Uploadreste.h"
#include "transfer/Zweitverbindung.h"

namespace {

// What every client shares: the FTP lock.
struct Gemeinsam {
    std::recursive_timed_mutex ftpLock;
    std::atomic<int> wartende = 0;  // threads waiting for ftpLock
};

Gemeinsam& gemeinsam() {
    // Created with the first client and kept for the whole run (never destroyed: worker
    // threads may still be inside an operation while the process exits).
    static Gemeinsam* const instanz = new Gemeinsam();  // NOLINT: process-lifetime
    return *instanz;
}

bool abgebrochen() { return FTPAnfrage::abgebrochen(); }

// Sleeps, waking early when the thread is cancelled; true when it was.
bool pausieren(std::chrono::milliseconds dauer) {
    const auto ende = std::chrono::steady_clock::now() + dauer;
    while (std::chrono::steady_clock::now() < ende) {
        if (abgebrochen()) return true;
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            ende - std::chrono::steady_clock::now());
        std::this_thread::sleep_for(std::min(rest, std::chrono::milliseconds(20)));
    }
    return abgebrochen();
}

bool verboteneZeichen(const QString& name) { return Listingparser::verboteneZeichen(name); }

QString urlPfad(const std::optional<QUrl>& url) { return url ? url->path() : QString(); }

// The last path segment of a URL, decoded; the folder URL it lies in.
QString letzterName(const QUrl& url) {
    QString pfad = url.path(QUrl::FullyDecoded);
    if (pfad.endsWith(QLatin1Char('/'))) pfad.chop(1);
    return pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

QUrl elternverzeichnis(const QUrl& url) {
    QString pfad = url.path(QUrl::FullyEncoded);
    if (pfad.endsWith(QLatin1Char('/'))) pfad.chop(1);
    QUrl eltern = url;
    eltern.setPath(pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1), QUrl::StrictMode);
    return eltern;
}

}  // namespace

const QString FTPClient::uploadPraefix = QStringLiteral(".velmora-upload-");

FTPClient::FTPClient() { gemeinsam(); }

FTPClient::~FTPClient() = default;

std::shared_ptr<FTPClient> FTPClient::init() { return std::make_shared<FTPClient>(); }

std::optional<QString> FTPClient::user() const {
    std::lock_guard lock(felder_);
    return user_;
}
void FTPClient::setUser(const std::optional<QString>& user) {
    std::lock_guard lock(felder_);
    user_ = user;
}
std::optional<QString> FTPClient::passwd() const {
    std::lock_guard lock(felder_);
    return passwd_;
}
void FTPClient::setPasswd(const std::optional<QString>& passwd) {
    std::lock_guard lock(felder_);
    passwd_ = passwd;
}
double FTPClient::timeout() const {
    std::lock_guard lock(felder_);
    return timeout_;
}
void FTPClient::setTimeout(double sekunden) {
    std::lock_guard lock(felder_);
    timeout_ = sekunden;
}
int FTPClient::nWiederholungenGet() const {
    std::lock_guard lock(felder_);
    return nWiederholungenGet_;
}
void FTPClient::setNWiederholungenGet(int anzahl) {
    std::lock_guard lock(felder_);
    nWiederholungenGet_ = anzahl;
}
std::chrono::milliseconds FTPClient::pausenEinheit() const {
    std::lock_guard lock(felder_);
    return pausenEinheit_;
}
void FTPClient::setPausenEinheit(std::chrono::milliseconds einheit) {
    std::lock_guard lock(felder_);
    pausenEinheit_ = einheit;
}
void FTPClient::setZeitlimits(std::chrono::seconds verbindung, std::chrono::seconds stillstand) {
    std::lock_guard lock(felder_);
    verbindungslimit_ = verbindung;
    stillstandslimit_ = stillstand;
}

// ---- Lock ----

bool FTPClient::lockAnfordern() const {
    const double warten = timeout();
    auto& lock = gemeinsam().ftpLock;
    if (!(warten > 0)) return lock.try_lock();
    ++gemeinsam().wartende;
    const bool genommen = lock.try_lock_for(std::chrono::duration<double>(warten));
    --gemeinsam().wartende;
    return genommen;
}

bool FTPClient::andereWarten() { return gemeinsam().wartende > 0; }

void FTPClient::lockFreigeben() const { gemeinsam().ftpLock.unlock(); }

// ---- Requests ----

std::optional<QUrl> FTPClient::verbindungVerloren() const {
    std::lock_guard lock(felder_);
    return verlorenBei_;
}

void FTPClient::verbindungZuruecksetzen() {
    {
        std::lock_guard lock(felder_);
        verlorenBei_.reset();
        ablehnung_.clear();
    }
    restentfernung_.neuerLauf();
    if (verbindung_) verbindung_->zweite().neuerLauf();
}

void FTPClient::zweiteVerbindungVorbereiten(const QUrl& url) {
    const Curlbibliothek* const curl = Curlbibliothek::laden();
    if (!curl || !lockAnfordern()) return;
    if (!verbindung_ || !verbindung_->easy()) verbindung_ = std::make_unique<FTPVerbindung>(*curl);
    if (verbindung_->bereit()) zweiteAnmelden(*curl, url);
    lockFreigeben();
}

void FTPClient::zweiteVerbindungBeenden() {
    if (verbindung_) verbindung_->zweite().beenden();
}

FTPClient::Verbindungsschutz FTPClient::verbindungsschutz() const {
    std::lock_guard lock(felder_);
    return schutz_;
}

QString FTPClient::ablehnungssatz() const {
    std::lock_guard lock(felder_);
    return ablehnung_;
}

void FTPClient::setSchluesselablage(Serverschluesselablage* ablage) {
    std::lock_guard lock(felder_);
    ablage_ = ablage;
}

bool FTPClient::verlorenMerken(const Anfrage& anfrage, const QUrl& url) {
    const bool verloren = anfrage.verbindungsfehler();
    if (verloren)
        qCWarning(lcTransfer).noquote() << "FTPClient:verbindung(" + url.path() + ") - verloren"
                                        << int(anfrage.ergebnis) << anfrage.fehlertext;
    std::lock_guard lock(felder_);
    if (verloren)
        verlorenBei_ = url.adjusted(QUrl::RemoveUserInfo);
    else if (!anfrage.abbruch)
        verlorenBei_.reset();
    return verloren;
}

bool FTPClient::ausfuehren(Anfrage& anfrage, const QUrl& url) {
    const Curlbibliothek* const bibliothek = Curlbibliothek::laden();
    if (!bibliothek) {
        anfrage.ergebnis = CURLE_FAILED_INIT;
        anfrage.fehlertext = Curlbibliothek::fehlermeldung();
        return false;
    }
    const Curlbibliothek& curl = *bibliothek;
    if (!verbindung_ || !verbindung_->easy()) verbindung_ = std::make_unique<FTPVerbindung>(curl);
    if (!verbindung_->easy()) return false;
    // What earlier uploads left on this server goes by name before anything else is done there.
    resteEntfernen(url);
    CURL* h = verbindung_->easy();
    bool ok = false;
    // At most: first contact, pinned after the key probe; or a pinned key not shown, then the
    // system's verification; and once on a new connection after a data connection was refused
    // for its TLS session.
    bool frischVersucht = false;
    for (int runde = 0; runde < 4; ++runde) {
        einrichten(curl, h, anfrage, url);
        ok = FTPVerbindung::auswerten(curl, h, anfrage, verbindung_->durchfuehren(h, anfrage));
        std::optional<int> nochmal = schutzAuswerten(curl, anfrage, url);
        if (!nochmal && anfrage.sitzungVerweigert()) {
            // The control connection's session is not resumable any more (it expired): a new
            // connection brings a new one. Refused again, the server will not take ours.
            qCWarning(lcTransfer).noquote()
                << "FTPClient:sitzung(" + url.path() + ") - Datenverbindung abgelehnt:"
                << anfrage.letzteAntwort(anfrage.antwortcode);
            if (!frischVersucht) {
                frischVersucht = true;
                anfrage.frisch = true;
                nochmal = anfrage.schutzVorgabe ? *anfrage.schutzVorgabe : -1;
            } else {
                anfrage.verweigert = true;
                std::lock_guard lock(felder_);
                ablehnung_ = Fehlersaetze::sitzungNichtFortgesetzt(anfrage.server);
            }
        }
        if (!nochmal) break;
        anfrage.schutzVorgabe = *nochmal < 0 ? std::nullopt : nochmal;
        // Refused before any data went out (in the handshake, or the data connection).
        anfrage.nochmal();
    }
    anfrage.frisch = false;
    verlorenMerken(anfrage, url);
    return ok;
}

Uploadreste& FTPClient::uploadreste() const {
    std::lock_guard lock(felder_);
    return reste_ ? *reste_ : Uploadreste::standard();
}

void FTPClient::setUploadreste(Uploadreste* reste) {
    std::lock_guard lock(felder_);
    reste_ = reste;
}

QString FTPClient::vermerkfehler() const {
    std::lock_guard lock(felder_);
    return vermerkfehler_;
}

bool FTPClient::schutzVerweigert() const {
    std::lock_guard lock(felder_);
    return schutz_ == Verbindungsschutz::SchluesselGeaendert ||
           schutz_ == Verbindungsschutz::KlartextAbgelehnt;
}

QString FTPClient::anmeldekennung(const QUrl& url) const {
    std::optional<QString> name = user();
    if (!name && !url.userName().isEmpty()) name = url.userName(QUrl::FullyDecoded);
    return name.value_or(QString()) + QLatin1Char('@') + Serverschluesselablage::serverKennung(url);
}

Serverschluesselablage& FTPClient::schluesselablage() const {
    std::lock_guard lock(felder_);
    return ablage_ ? *ablage_ : Serverschluesselablage::standard();
}

QByteArray FTPClient::schluesselErfragen(const QUrl& url) {
    // A handshake without the system's verification whose pin no key has: it ends after the
    // server's certificate, before USER, so neither the account nor a file goes out.
    Anfrage probe;
    probe.art = Anfrage::Art::Schluesselprobe;
    probe.schutzVorgabe = Anfrage::Gepinnt;
    probe.pin = "sha256//" + QByteArray(32, '\0').toBase64();
    const Curlbibliothek* const curl = Curlbibliothek::laden();
    if (!curl || !verbindung_ || !verbindung_->easy()) return {};
    CURL* h = verbindung_->easy();
    einrichten(*curl, h, probe, url);
    FTPVerbindung::auswerten(*curl, h, probe, verbindung_->durchfuehren(h, probe));
    return probe.zertifikat;
}

std::optional<int> FTPClient::schutzAuswerten(const Curlbibliothek&, Anfrage& a, const QUrl& url) {
    using V = Verbindungsschutz;
    Serverschluesselablage& ablage = schluesselablage();
    const auto setzen = [this](V schutz, const QString& satz) {
        std::lock_guard lock(felder_);
        schutz_ = schutz;
        ablehnung_ = satz;
    };
    const auto verweigern = [&](V schutz, const QString& satz) -> std::optional<int> {
        a.verweigert = true;
        setzen(schutz, satz);
        qCWarning(lcTransfer).noquote()
            << "FTPClient:schutz(" + a.server + ") - verweigert" << int(a.ergebnis);
        return std::nullopt;
    };
    if (a.ergebnis == CURLE_USE_SSL_FAILED && a.schutz != Anfrage::Versuchen) {
        ablage.klartextAbgelehntMerken(a.server);
        return verweigern(V::KlartextAbgelehnt, Fehlersaetze::klartextAbgelehnt(a.server));
    }
    // After the login (an answer other than AUTH's): a data connection's handshake.
    const bool nachAnmeldung = a.antwortcode != 0 && a.antwortcode != 234 && a.antwortcode != 334;
    if (a.schutz == Anfrage::Gepinnt && a.ergebnis != CURLE_OK && !a.zertifikat.isEmpty() &&
        nachAnmeldung) {
        // A data connection showed another key while the control connection's is still the
        // remembered one. That is a changed key as well, recorded as the control connection's
        // would be.
        const auto eintrag = ablage.eintrag(a.server);
        if (eintrag && a.zertifikat != eintrag->schluessel &&
            schluesselErfragen(url) == eintrag->schluessel) {
            ablage.schluesselAbgelehnt(a.server, a.zertifikat);
            return verweigern(V::SchluesselGeaendert,
                              Fehlersaetze::schluesselGeaendert(
                                  a.server, eintrag->fingerabdruck(),
                                  Serverschluessel::fingerabdruckVon(a.zertifikat)));
        }
    }
    if (a.ergebnis == CURLE_SSL_PINNEDPUBKEYNOTMATCH && a.schutz == Anfrage::Gepinnt) {
        // A new certificate the system vouches for is accepted as any program accepts it.
        return Anfrage::System;
    }
    if (a.ergebnis == CURLE_PEER_FAILED_VERIFICATION) {
        const QByteArray schluessel = schluesselErfragen(url);
        if (schluessel.isEmpty()) {
            setzen(V::Unbekannt, QString());
            return std::nullopt;
        }
        if (!ablage.lesbar())
            return verweigern(V::SchluesselGeaendert,
                              Fehlersaetze::schluesselUnbekannt(a.server, ablage.fehler()));
        const auto eintrag = ablage.eintrag(a.server);
        if (!eintrag || !eintrag->tls) {
            // First contact: the key is remembered before the request goes out with it.
            if (ablage.tlsGesehen(a.server, false, schluessel)) {
                qCInfo(lcTransfer).noquote()
                    << "FTPClient:schutz(" + a.server + ") - Schlüssel gemerkt"
                    << Serverschluessel::fingerabdruckVon(schluessel);
                return Anfrage::Gepinnt;
            }
            return verweigern(V::SchluesselGeaendert,
                              Fehlersaetze::schluesselUnbekannt(a.server, ablage.datei()));
        }
        if (!eintrag->systemGeprueft && eintrag->schluessel == schluessel) {
            // The key it was pinned with, shown again (the pinned request was asked first).
            return verweigern(V::SchluesselGeaendert,
                              Fehlersaetze::schluesselUnbekannt(a.server, ablage.datei()));
        }
        ablage.schluesselAbgelehnt(a.server, schluessel);
        return verweigern(
            V::SchluesselGeaendert,
            Fehlersaetze::schluesselGeaendert(a.server, eintrag->fingerabdruck(),
                                              Serverschluessel::fingerabdruckVon(schluessel)));
    }
    // Not refused: how the connection went.
    const bool erreicht = a.ergebnis == CURLE_OK || a.antwortcode > 0;
    if (!erreicht) {
        setzen(V::Unbekannt, QString());
    } else if (a.schutz == Anfrage::Gepinnt) {
        setzen(V::VerschluesseltGemerkt, QString());
    } else if (a.schutz == Anfrage::System || a.handshake) {
        // Verified by the system: nothing pinned (it may be renewed every few weeks).
        ablage.tlsGesehen(a.server, true, QByteArray());
        setzen(V::VerschluesseltSystem, QString());
    } else {
        ablage.klartextGesehen(a.server);
        setzen(V::Unverschluesselt, QString());
    }
    return std::nullopt;
}

void FTPClient::einrichten(const Curlbibliothek& curl, void* easy, Anfrage& anfrage,
                           const QUrl& url) const {
    FTPVerbindung::Zugang zugang;
    {
        std::lock_guard lock(felder_);
        zugang = {user_, passwd_, verbindungslimit_, stillstandslimit_};
    }
    const QUrl ohneKennung = FTPVerbindung::einrichten(curl, easy, anfrage, url, zugang);
    schutzEinrichten(curl, easy, anfrage, ohneKennung);
}

void FTPClient::schutzEinrichten(const Curlbibliothek& curl, void* easy, Anfrage& anfrage,
                                 const QUrl& url) const {
    CURL* h = easy;
    FTPAnfrage::Optionen& zustand = *anfrage.optionen;
    anfrage.server = Serverschluesselablage::serverKennung(url);
    if (anfrage.schutzVorgabe) {
        anfrage.schutz = Anfrage::Schutz(*anfrage.schutzVorgabe);
    } else {
        Serverschluesselablage& ablage = schluesselablage();
        const auto eintrag = ablage.eintrag(anfrage.server);
        anfrage.schutz = Anfrage::Versuchen;
        anfrage.pin.clear();
        if (eintrag && eintrag->tls) {
            anfrage.schutz = eintrag->systemGeprueft ? Anfrage::System : Anfrage::Gepinnt;
            anfrage.pin = Serverschluessel::pinVon(eintrag->schluessel);
        }
    }
    if (anfrage.schutzVorgabe == Anfrage::Gepinnt && anfrage.pin.isEmpty()) {
        // Pinned just now: the store has the key.
        if (const auto e = schluesselablage().eintrag(anfrage.server))
            anfrage.pin = Serverschluessel::pinVon(e->schluessel);
    }
    anfrage.handshake = false;
    anfrage.zertifikat.clear();
    // Every data connection resumes its control connection's session.
    TLSSitzungen::einrichten(curl, h, zustand.kanal);
    // Explicit TLS on control and data connection; a server that spoke TLS must again.
    curl.easy_setopt(h, CURLOPT_USE_SSL,
                     long(anfrage.schutz == Anfrage::Versuchen ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl.easy_setopt(h, CURLOPT_CERTINFO, 1L);
    if (anfrage.schutz == Anfrage::Gepinnt) {
        // The remembered key is the server's identity: only it is accepted.
        zustand.pin = anfrage.pin;
        curl.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
        curl.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
        curl.easy_setopt(h, CURLOPT_PINNEDPUBLICKEY, zustand.pin.constData());
    } else {
        curl.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    }
    // The system's authorities as OpenSSL finds them, including the standard variables that
    // move them (libcurl itself reads only its built-in bundle).
    zustand.caDatei = qEnvironmentVariable("SSL_CERT_FILE").toLocal8Bit();
    zustand.caOrdner = qEnvironmentVariable("SSL_CERT_DIR").toLocal8Bit();
    if (!zustand.caDatei.isEmpty())
        curl.easy_setopt(h, CURLOPT_CAINFO, zustand.caDatei.constData());
    if (!zustand.caOrdner.isEmpty())
        curl.easy_setopt(h, CURLOPT_CAPATH, zustand.caOrdner.constData());
}

std::optional<qint64> FTPClient::groesseAusAntwort(const QByteArray& zeile) {
    return Uploadprotokoll::groesseAusAntwort(zeile);
}

bool FTPClient::put(const std::optional<QUrl>& url, const QByteArray& datei) {
    const QString name = url ? letzterName(*url) : QString();
    // The names go into FTP commands: no line breaks, no NUL. A folder whose leftovers could
    // never be deleted gets no temporary name (nor could libcurl reach it).
    if (name.isEmpty() || verboteneZeichen(name) ||
        !Restentfernung::ordnerpfad(elternverzeichnis(*url)))
        return false;
    if (!lockAnfordern()) return false;
    {
        std::lock_guard lock(felder_);
        vermerkfehler_.clear();
    }
    const QUrl ordner = elternverzeichnis(*url);
    Uploadreste& reste = uploadreste();
    const Uploadprotokoll protokoll(
        {[this](Anfrage& anfrage, const QUrl& ziel) { return ausfuehren(anfrage, ziel); },
         [this] { return ablehnungssatz().isEmpty() && !verbindungVerloren(); },
         [this] { return !verbindungVerloren() && !schutzVerweigert(); }});
    const auto ergebnis = protokoll.ablegen(ordner, name, *url, datei, anmeldekennung(*url), reste);
    if (ergebnis.vermerkfehler) {
        {
            std::lock_guard lock(felder_);
            vermerkfehler_ =
                Fehlersaetze::vermerkNichtGeschrieben(reste.datei(), *ergebnis.vermerkfehler);
        }
        lockFreigeben();
        return false;
    }
    if (!ergebnis.ok) {
        // A server gone during the put is gone at the file put, never at its hidden temporary
        // name: the user knows the one, not the other.
        std::lock_guard lock(felder_);
        if (verlorenBei_ && ergebnis.temporaer &&
            (*verlorenBei_ == ergebnis.temporaer->adjusted(QUrl::RemoveUserInfo) ||
             *verlorenBei_ == ordner.adjusted(QUrl::RemoveUserInfo)))
            verlorenBei_ = url->adjusted(QUrl::RemoveUserInfo);
    }
    lockFreigeben();
    if (!ergebnis.ok)
        qCWarning(lcTransfer).noquote() << "FTPClient:put(" + urlPfad(url) + ") -"
                                        << int(ergebnis.ergebnis) << ergebnis.fehlertext;
    return ergebnis.ok;
}

void FTPClient::resteEntfernen(const QUrl& url) {
    // Under the FTP lock.
    restentfernung_.entfernen(
        uploadreste(), anmeldekennung(url), url, [this](const QUrl& ordner, const QString& name) {
            Anfrage loeschen;
            loeschen.art = Anfrage::Art::Loeschen;
            loeschen.befehle = {"DELE " + name.toUtf8()};
            // Gone, or not there (any more).
            const bool weg = ausfuehren(loeschen, ordner) || loeschen.antwortcode == 550;
            return Restentfernung::Ergebnis{weg,
                                            !verbindungVerloren() && ablehnungssatz().isEmpty()};
        });
}

bool FTPClient::istUploadrest(const QString& name) { return name.startsWith(uploadPraefix); }

std::optional<QByteArray> FTPClient::getIntern(const std::optional<QUrl>& url, qint64 grenze,
                                               std::optional<qint64> erwartet) {
    zuGross_ = 0;
    if (!lockAnfordern()) return std::nullopt;
    Anfrage anfrage;
    anfrage.art = Anfrage::Art::Lesen;
    anfrage.grenze = grenze;
    anfrage.erwartet = erwartet;
    const bool ok = url && ausfuehren(anfrage, *url);
    lockFreigeben();
    if (anfrage.ueberGrenze()) {
        zuGross_ = grenze;
        qCWarning(lcTransfer).noquote()
            << "FTPClient:get(" + urlPfad(url) + ") - mehr als" << grenze << "Bytes";
    }
    if (!ok) return std::nullopt;
    return anfrage.gelesen();
}

std::optional<QByteArray> FTPClient::get(const std::optional<QUrl>& url, qint64 grenze,
                                         std::optional<qint64> erwartet) {
    return getAb(url, grenze, 0, erwartet);
}

std::optional<QByteArray> FTPClient::getAb(const std::optional<QUrl>& url, qint64 grenze,
                                           int versuch, std::optional<qint64> erwartet) {
    if (!url) return std::nullopt;
    const int wiederholungen = std::max(0, nWiederholungenGet());
    for (int i = versuch - 1;; ++i) {
        if (i >= versuch) {
            if (auto daten = getIntern(url, grenze, erwartet)) return daten;
        }
        if (i < 0) continue;
        // Only a retry is waited for; an answer beyond the limit would only come again, and a
        // server that went away is not asked again.
        if (i >= wiederholungen || zuGross() || verbindungVerloren() || !ablehnungssatz().isEmpty())
            return std::nullopt;
        const std::chrono::milliseconds pause = pausenEinheit() * (3 + i);
        qCInfo(lcTransfer).noquote()
            << "FTPClient:get(" + urlPfad(url) + ") - Pause" << pause.count() << "ms";
        if (pausieren(pause)) return std::nullopt;
        qCInfo(lcTransfer).noquote() << "FTPClient:get(" + urlPfad(url) + ") -" << i;
    }
}

void FTPClient::getMehrere(const QList<std::optional<QUrl>>& urls, qint64 grenze,
                           const std::function<void(qsizetype, std::optional<QByteArray>)>& fertig,
                           const QList<std::optional<qint64>>& erwartet) {
    // Read one after the other with get's retries: what could not be read at once.
    QList<qsizetype> einzeln;
    bool verloren = false;
    const Curlbibliothek* const bibliothek = Curlbibliothek::laden();
    if (bibliothek && lockAnfordern()) {
        einzeln = mehrereLesen(*bibliothek, urls, grenze, erwartet, fertig, verloren);
        lockFreigeben();
    } else {
        for (qsizetype i = 0; i < urls.size(); ++i) einzeln.append(-1 - i);
    }
    if (abgebrochen()) return;
    for (const qsizetype kennung : std::as_const(einzeln)) {
        // Negative: not tried yet; else the first attempt failed.
        const qsizetype i = kennung < 0 ? -1 - kennung : kennung;
        zuGross_ = 0;  // a failed first attempt was not beyond the limit
        // Once the server went away the rest fails without asking it.
        std::optional<QByteArray> daten;
        if (!verloren) {
            daten = getAb(urls.at(i), grenze, kennung < 0 ? 0 : 1, erwartet.value(i));
            verloren = !daten && (verbindungVerloren() || !ablehnungssatz().isEmpty());
        }
        if (abgebrochen()) return;
        fertig(i, std::move(daten));
    }
}

void FTPClient::zweiteAnmelden(const Curlbibliothek& curl, const QUrl& ordner) {
    Zweitverbindung& zweite = verbindung_->zweite();
    if (zweite.stand(anmeldekennung(ordner)) != Zweitverbindung::Stand::Keine) return;
    // Only once the first connection has met the server: the second is then checked as the
    // first is (the key remembered for it, or the system's verification, TLS required where
    // the server spoke it), and a first contact never goes out on two connections.
    const auto eintrag = schluesselablage().eintrag(Serverschluesselablage::serverKennung(ordner));
    if (!eintrag || schutzVerweigert()) return;
    zweite.anmelden(anmeldekennung(ordner), ordner,
                    [this, &curl](CURL* h, Anfrage& anfrage, const QUrl& url) {
                        einrichten(curl, h, anfrage, url);
                    });
}

QList<qsizetype> FTPClient::mehrereLesen(
    const Curlbibliothek& curl, const QList<std::optional<QUrl>>& urls, qint64 grenze,
    const QList<std::optional<qint64>>& erwartet,
    const std::function<void(qsizetype, std::optional<QByteArray>)>& fertig, bool& verloren) {
    QList<qsizetype> einzeln;
    if (!verbindung_ || !verbindung_->easy()) verbindung_ = std::make_unique<FTPVerbindung>(curl);
    if (!verbindung_->bereit()) {
        for (qsizetype i = 0; i < urls.size(); ++i) einzeln.append(-1 - i);
        return einzeln;
    }
    // The files no connection has taken yet, in order; a file goes to whichever connection is
    // free first.
    QList<qsizetype> offen;
    for (qsizetype i = 0; i < urls.size(); ++i) offen.append(i);
    const auto ersteAdresse =
        std::find_if(urls.cbegin(), urls.cend(), [](const auto& u) { return u.has_value(); });
    if (ersteAdresse == urls.cend()) {
        for (const qsizetype i : std::as_const(offen)) fertig(i, std::nullopt);
        return einzeln;
    }
    // A server not met before is met by one file alone, where its key is learnt (a first
    // contact never goes out on two connections); then the second connection is checked as
    // the first.
    if (!schluesselablage().eintrag(Serverschluesselablage::serverKennung(**ersteAdresse))) {
        const qsizetype i = ersteAdresse - urls.cbegin();
        offen.removeOne(i);
        auto daten = getAb(*ersteAdresse, grenze, 0, erwartet.value(i));
        if (abgebrochen()) return einzeln;
        verloren = !daten && (verbindungVerloren() || !ablehnungssatz().isEmpty());
        fertig(i, std::move(daten));
    }
    // The second connection logs in beside the first, which reads meanwhile; it takes files
    // only once it is logged in.
    const QString kennung = anmeldekennung(**ersteAdresse);
    Zweitverbindung& zweite = verbindung_->zweite();
    if (urls.size() > 1) zweiteAnmelden(curl, elternverzeichnis(**ersteAdresse));
    struct Platz {
        CURL* h = nullptr;
        std::optional<Anfrage> anfrage;
        qsizetype index = -1;
        bool laeuft = false;
    };
    std::array<Platz, 2> plaetze;
    plaetze[0].h = verbindung_->easy();
    plaetze[1].h = zweite.handle();
    Platz& zweiterPlatz = plaetze[1];
    CURLM* const multi = verbindung_->multi();
    // Sets the slot to read file i; a file the multi handle does not take is read alone later.
    const auto lesenBeginnen = [&](Platz& p, qsizetype i) {
        p.anfrage.emplace();
        p.anfrage->art = Anfrage::Art::Lesen;
        p.anfrage->grenze = grenze;
        p.anfrage->erwartet = erwartet.value(i);
        p.index = i;
        einrichten(curl, p.h, *p.anfrage, *urls.at(i));
        if (curl.multi_add_handle(multi, p.h) != CURLM_OK) {
            FTPVerbindung::auswerten(curl, p.h, *p.anfrage, CURLE_FAILED_INIT);
            einzeln.append(-1 - i);
            return false;
        }
        p.laeuft = true;
        return true;
    };
    // A slot that is free takes the next file: the first always, the second once logged in.
    const auto starten = [&](Platz& p) {
        if (p.laeuft || !p.h) return;
        if (&p == &zweiterPlatz && (!zweite.bereit(kennung) || zweite.meldetAn())) return;
        while (!offen.isEmpty() && !abgebrochen()) {
            const qsizetype i = offen.takeFirst();
            if (!urls.at(i)) {
                zuGross_ = 0;
                fertig(i, std::nullopt);
                continue;
            }
            // A server that went away is not asked again.
            if (verloren) {
                einzeln.append(-1 - i);
                continue;
            }
            if (lesenBeginnen(p, i)) return;
        }
    };
    for (Platz& p : plaetze) starten(p);
    bool fehler = false;
    while (std::any_of(plaetze.cbegin(), plaetze.cend(), [](const Platz& p) { return p.laeuft; })) {
        int laufend = 0;
        if (curl.multi_perform(multi, &laufend) != CURLM_OK) fehler = true;
        int rest = 0;
        while (CURLMsg* nachricht = curl.multi_info_read(multi, &rest)) {
            if (nachricht->msg != CURLMSG_DONE) continue;
            const CURLcode ergebnis = nachricht->data.result;
            // The second connection's login: from now on it takes files.
            if (zweite.beendet(nachricht->easy_handle, ergebnis)) continue;
            const auto p = std::find_if(plaetze.begin(), plaetze.end(), [&](const Platz& q) {
                return q.laeuft && q.h == nachricht->easy_handle;
            });
            if (p == plaetze.end()) continue;
            FTPVerbindung::abschliessen(curl, p->h, *p->anfrage, ergebnis);
            curl.multi_remove_handle(multi, p->h);
            p->laeuft = false;
            Anfrage& a = *p->anfrage;
            const bool ok = FTPVerbindung::auswerten(curl, p->h, a, ergebnis);
            const bool zuGross = a.ueberGrenze();
            // A read of the second connection that failed for the connection, not the file:
            // the server did not keep it (a connection it dropped, one more than it takes).
            // That says nothing of the server being gone while the first reads on.
            const bool verbindungAbgelehnt = !ok && !a.abbruch && !zuGross &&
                                             &*p == &zweiterPlatz && !a.abgelehnt() &&
                                             !a.schutzfehler() && !a.neuVersuchen();
            if (!verbindungAbgelehnt && verlorenMerken(a, *urls.at(p->index))) verloren = true;
            zuGross_ = zuGross ? grenze : 0;
            if (!ok && (a.schutzfehler() || a.neuVersuchen())) {
                // Made again alone, where a first contact learns the key and a changed one is
                // refused, and a connection out of step is replaced.
                einzeln.append(-1 - p->index);
            } else if (ok) {
                fertig(p->index, a.gelesen());
            } else if (a.abbruch) {
                // Cancelled: the other read ends too, nothing more is reported.
            } else if (zuGross) {
                qCWarning(lcTransfer).noquote()
                    << "FTPClient:get(" + urlPfad(urls.at(p->index)) + ") - mehr als" << grenze
                    << "Bytes";
                fertig(p->index, std::nullopt);
            } else if (verbindungAbgelehnt) {
                // The file counts as not tried: the first connection reads it next, and the
                // rest, alone until the next run.
                qCInfo(lcTransfer).noquote()
                    << "FTPClient:getMehrere(" + urlPfad(urls.at(p->index)) +
                           ") - eine Verbindung weniger"
                    << int(a.ergebnis) << a.antwortcode << a.fehlertext;
                offen.prepend(p->index);
                zweite.ablehnen(kennung);
            } else {
                einzeln.append(p->index);
            }
        }
        if (abgebrochen() || fehler) break;
        for (Platz& p : plaetze) starten(p);
        if (laufend) curl.multi_poll(multi, nullptr, 0, 1, nullptr);
    }
    // Reads still running after a cancellation or a failure of the handle end here, and a
    // cancellation ends the second connection's login as well.
    for (Platz& p : plaetze) {
        if (!p.laeuft) continue;
        curl.multi_remove_handle(multi, p.h);
        FTPVerbindung::auswerten(curl, p.h, *p.anfrage, CURLE_ABORTED_BY_CALLBACK);
        if (!abgebrochen()) einzeln.append(-1 - p.index);
    }
    if (abgebrochen()) {
        zweite.beenden();
    } else {
        for (const qsizetype i : std::as_const(offen)) einzeln.append(-1 - i);
    }
    return einzeln;
}

std::optional<FTPClient::Listing> FTPClient::lsLong(const std::optional<QUrl>& url,
                                                    bool mitUploadresten) {
    // Held across the read attempts and their pauses, so others wait meanwhile.
    if (!lockAnfordern()) return std::nullopt;
    std::optional<Listing> listing;
    if (auto text = get(url, kGrenzeListing)) listing = listingParsen(*text);
    if (listing && !mitUploadresten)
        listing->removeIf([](const auto& e) { return istUploadrest(e.key()); });
    lockFreigeben();
    if (!listing && url)
        qCWarning(lcTransfer).noquote() << "FTPClient:lsLong(" + urlPfad(url) + ") - no listing";
    return listing;
}

std::optional<FTPClient::Staende> FTPClient::lsStaende(const std::optional<QUrl>& url) {
    if (!url || !url->path().endsWith(QLatin1Char('/'))) return std::nullopt;
    zuGross_ = 0;
    if (!lockAnfordern()) return std::nullopt;
    auto staende = ordnerstaende().staende(*url);
    lockFreigeben();
    return staende;
}

std::optional<QList<std::optional<QString>>> FTPClient::aenderungszeiten(const QUrl& ordner,
                                                                         const QStringList& namen) {
    if (Aenderungszeiten::abgelehnt(Serverschluesselablage::serverKennung(ordner)) ||
        !lockAnfordern())
        return std::nullopt;
    auto zeiten = ordnerstaende().aenderungszeiten(ordner, namen);
    lockFreigeben();
    return zeiten;
}

Ordnerstaende FTPClient::ordnerstaende() {
    return Ordnerstaende(
        [this](Anfrage& anfrage, const QUrl& url) { return ausfuehren(anfrage, url); },
        [this](const QUrl& ordner) { return lsLong(ordner); });
}

bool FTPClient::mlsdInMerkmalen(const QList<QByteArray>& antworten) {
    return Serverfaehigkeiten::mlsdInMerkmalen(antworten);
}

std::optional<FTPClient::Staende> FTPClient::staendeParsen(const QByteArray& text) {
    return Listingparser::staende(text);
}

std::optional<QStringList> FTPClient::ls(const std::optional<QUrl>& url, bool mitUploadresten) {
    auto listing = lsLong(url, mitUploadresten);
    if (!listing) return std::nullopt;
    return listing->keys();
}

bool FTPClient::mkdir(const std::optional<QUrl>& url) {
    if (!url || verboteneZeichen(letzterName(*url))) return false;
    if (!lockAnfordern()) return false;
    Anfrage anfrage;
    anfrage.art = Anfrage::Art::OrdnerAnlegen;
    QUrl ordner = *url;
    if (!ordner.path().endsWith(QLatin1Char('/')))
        ordner.setPath(ordner.path(QUrl::FullyEncoded) + QLatin1Char('/'), QUrl::StrictMode);
    const bool ok = ausfuehren(anfrage, ordner);
    lockFreigeben();
    if (!ok)
        qCWarning(lcTransfer).noquote() << "FTPClient:put(" + urlPfad(url) + ") -"
                                        << int(anfrage.ergebnis) << anfrage.fehlertext;
    return ok;
}

bool FTPClient::rm(const std::optional<QUrl>& url) {
    if (!url) return false;
    const QString name = letzterName(*url);
    // The name goes into an FTP command: no line breaks, no NUL.
    if (name.isEmpty() || verboteneZeichen(name)) return false;
    if (!lockAnfordern()) return false;
    Anfrage anfrage;
    anfrage.art = Anfrage::Art::Loeschen;
    anfrage.befehle = {"DELE " + name.toUtf8()};
    const bool ok = ausfuehren(anfrage, elternverzeichnis(*url));
    lockFreigeben();
    if (!ok)
        qCWarning(lcTransfer).noquote()
            << "ftp rm: " + urlPfad(url) + "=" + QString::number(anfrage.antwortcode);
    return ok;
}

// ---- URLs and names ----

std::optional<QUrl> FTPClient::verzeichnisURL(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (!t.contains(QLatin1String("://"))) t.prepend(QStringLiteral("ftp://"));
    if (!t.endsWith(QLatin1Char('/'))) t += QLatin1Char('/');
    QUrl url(t, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString schema = url.scheme().toLower();
    if (schema != QLatin1String("ftp") && schema != QLatin1String("ftps")) return std::nullopt;
    if (!url.query().isNull() || !url.fragment().isNull()) return std::nullopt;
    return url;
}

bool FTPClient::pfadsegment(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !verboteneZeichen(name) && !name.contains(QLatin1Char('\\'));
}

namespace {
std::optional<QUrl> anhaengen(const QUrl& verzeichnis, const QString& name, bool ordner) {
    if (!FTPClient::pfadsegment(name)) return std::nullopt;
    QString pfad = verzeichnis.path(QUrl::FullyEncoded);
    if (!pfad.endsWith(QLatin1Char('/'))) pfad += QLatin1Char('/');
    pfad += QString::fromLatin1(QUrl::toPercentEncoding(name));
    if (ordner) pfad += QLatin1Char('/');
    QUrl url = verzeichnis;
    url.setPath(pfad, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}
}  // namespace

std::optional<QUrl> FTPClient::dateiURL(const QUrl& verzeichnis, const QString& name) {
    return anhaengen(verzeichnis, name, false);
}

std::optional<QUrl> FTPClient::unterverzeichnisURL(const QUrl& verzeichnis, const QString& name) {
    return anhaengen(verzeichnis, name, true);
}

QString FTPClient::anzeige(const std::optional<QUrl>& url) {
    if (!url) return QString();
    return url->adjusted(QUrl::RemoveUserInfo).toString();
}

QString FTPClient::transformationDateiname(const QString& name) {
    return Dateinamenform::bilden(name);
}

QString FTPClient::encode(const QString& text) {
    static const char* const hex = "0123456789ABCDEF";
    QString ergebnis;
    for (const char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) {
            ergebnis += QLatin1Char(char(b));
        } else {
            ergebnis += QLatin1Char('%');
            ergebnis += QLatin1Char(hex[b >> 4]);
            ergebnis += QLatin1Char(hex[b & 0xF]);
        }
    }
    return ergebnis;
}

QUrl FTPClient::urlMitZugangskennung(const QUrl& url) const {
    const QString schema = url.scheme().isEmpty() ? QStringLiteral("ftp") : url.scheme();
    const QString praefix = schema + QStringLiteral("://");
    QString text = url.toString(QUrl::FullyEncoded);
    if (text.startsWith(praefix)) text.remove(0, praefix.size());
    const auto name = user();
    if (name) {
        text.prepend(QLatin1Char('@'));
        if (const auto kennwort = passwd()) text.prepend(QLatin1Char(':') + encode(*kennwort));
        text.prepend(encode(*name));
    }
    return QUrl(praefix + text, QUrl::StrictMode);
}

std::optional<FTPClient::Listing> FTPClient::listingParsen(const QByteArray& text) {
    return Listingparser::listing(text);
}
