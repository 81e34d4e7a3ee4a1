#include "transfer/FTPClient.h"

#include <QRandomGenerator>

#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#include "platform/Curlbibliothek.h"
#include "platform/Dateinamenform.h"
#include "platform/Logging.h"
#include "transfer/Aenderungszeiten.h"
#include "transfer/Antwortleser.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/FTPVerbindung.h"
#include "transfer/Fehlersaetze.h"
#include "transfer/Restentfernung.h"
#include "transfer/Serverfaehigkeiten.h"
#include "transfer/Serverschluesselablage.h"
#include "transfer/TLSSitzungen.h"
#include "transfer/Uploadreste.h"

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

// Sleeps, waking early when the thread is cancelled; true when it was.
bool abgebrochen() { return FTPAnfrage::abgebrochen(); }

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

bool verboteneZeichen(const QString& name) {
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
               c.unicode() == 0;
    });
}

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
        ok = FTPVerbindung::auswerten(
            curl, h, anfrage, FTPVerbindung::durchfuehren(curl, verbindung_->multi(), h, anfrage));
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
    FTPVerbindung::auswerten(*curl, h, probe,
                             FTPVerbindung::durchfuehren(*curl, verbindung_->multi(), h, probe));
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
    // RFC 3659: "213" SP 1*DIGIT, nothing else ("213 457 bytes", "213 456 457" or "213 " say
    // nothing certain).
    if (!zeile.startsWith("213 ")) return std::nullopt;
    const QByteArray ziffern = zeile.mid(4);
    if (ziffern.isEmpty() || ziffern.size() > 18 ||
        !std::all_of(ziffern.cbegin(), ziffern.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return ziffern.toLongLong();
}

bool FTPClient::groesseStimmt(const QUrl& datei, qint64 erwartet) {
    // SIZE in the file's folder, its answer read here; a server without SIZE, or an answer
    // that is no plain number, is asked for the folder's listing.
    const QUrl ordner = elternverzeichnis(datei);
    Anfrage frage;
    frage.art = Anfrage::Art::Befehle;
    frage.befehle = {"SIZE " + letzterName(datei).toUtf8()};
    std::optional<qint64> groesse;
    if (ausfuehren(frage, ordner)) groesse = groesseAusAntwort(frage.letzteAntwort(213));
    if (!groesse && ablehnungssatz().isEmpty() && !verbindungVerloren()) {
        Anfrage lesen;
        lesen.art = Anfrage::Art::Lesen;
        lesen.grenze = kGrenzeListing;
        if (ausfuehren(lesen, ordner))
            if (const auto listing = listingParsen(lesen.empfangen))
                if (const auto it = listing->constFind(letzterName(datei)); it != listing->cend())
                    groesse = it->first;
    }
    if (groesse == erwartet) return true;
    qCWarning(lcTransfer).noquote() << "FTPClient:put(" + datei.path() + ") - auf dem Server"
                                    << (groesse ? QString::number(*groesse) : QStringLiteral("?"))
                                    << "statt" << erwartet << "Bytes";
    return false;
}

bool FTPClient::put(const std::optional<QUrl>& url, const QByteArray& datei) {
    const QString name = url ? letzterName(*url) : QString();
    // The names go into FTP commands: no line breaks, no NUL.
    if (name.isEmpty() || verboteneZeichen(name)) return false;
    if (!lockAnfordern()) return false;
    {
        std::lock_guard lock(felder_);
        vermerkfehler_.clear();
    }
    const QUrl ordner = elternverzeichnis(*url);
    const QString server = anmeldekennung(*url);
    // Written under a temporary name first and renamed into place, so that a reader never
    // sees half a file and an interrupted upload leaves the old file whole. The rename comes
    // only once the server holds the whole file: a server may answer 226 to a data connection
    // that was cut short. A server that refused temporary names gets the file in place.
    const bool direkt = Serverfaehigkeiten::ohneUmbenennen(server);
    const QString temporaer = neuerUploadname();
    const auto ziel = dateiURL(ordner, temporaer);
    const Uploadreste::Rest rest{server, ordner.adjusted(QUrl::RemoveUserInfo), temporaer};
    Uploadreste& reste = uploadreste();
    Anfrage anfrage;
    anfrage.art = Anfrage::Art::Schreiben;
    anfrage.daten = &datei;
    bool ok = false;
    // The temporary file may be on the server: from the intent until it is renamed or deleted.
    bool temporaerDa = false;
    if (!direkt && ziel) {
        // The intent first: a kill during the upload leaves a name the next run deletes.
        QString grund;
        if (!reste.vormerken(rest, &grund)) {
            {
                std::lock_guard lock(felder_);
                vermerkfehler_ = Fehlersaetze::vermerkNichtGeschrieben(reste.datei(), grund);
            }
            lockFreigeben();
            return false;
        }
        temporaerDa = true;
        ok = ausfuehren(anfrage, *ziel);
        if (ok && !groesseStimmt(*ziel, datei.size())) {
            ok = false;
            anfrage.ergebnis = CURLE_PARTIAL_FILE;
            anfrage.fehlertext = QStringLiteral("unvollständig auf dem Server");
        } else if (ok) {
            anfrage = Anfrage();
            anfrage.art = Anfrage::Art::Befehle;
            anfrage.befehle = {"RNFR " + temporaer.toUtf8(), "RNTO " + name.toUtf8()};
            ok = ausfuehren(anfrage, ordner);
            temporaerDa = !ok;
            if (!ok && anfrage.abgelehnt()) anfrage.ergebnis = CURLE_QUOTE_ERROR;
        }
    }
    if (direkt || (!ok && anfrage.abgelehnt() && !anfrage.sitzungVerweigert())) {
        // A server that refuses the temporary name or the rename gets the file in place, as a
        // plain upload; from then on at once where that succeeds (the refusal was the name's).
        if (!direkt)
            qCInfo(lcTransfer).noquote()
                << "FTPClient:put(" + urlPfad(url) + ") - ohne Umbenennen" << int(anfrage.ergebnis);
        anfrage = Anfrage();
        anfrage.art = Anfrage::Art::Schreiben;
        anfrage.daten = &datei;
        ok = ausfuehren(anfrage, *url) && groesseStimmt(*url, datei.size());
        if (ok && !direkt) Serverfaehigkeiten::umbenennenAbgelehnt(server);
    }
    if (temporaerDa && !verbindungVerloren() && !schutzVerweigert()) {
        // A refused or cut upload leaves its temporary file (empty after a refusal, a part after
        // a cut): it goes at once. A name the server does not have is gone as well.
        Anfrage loeschen;
        loeschen.art = Anfrage::Art::Loeschen;
        loeschen.befehle = {"DELE " + temporaer.toUtf8()};
        temporaerDa = !ausfuehren(loeschen, ordner) && loeschen.antwortcode != 550;
    }
    if (temporaerDa)
        reste.offenLassen(rest);
    else if (!direkt)
        reste.erledigt(rest);
    if (!ok) {
        // A server gone during the put is gone at the file put, never at its hidden temporary
        // name: the user knows the one, not the other.
        std::lock_guard lock(felder_);
        if (verlorenBei_ && ziel &&
            (*verlorenBei_ == ziel->adjusted(QUrl::RemoveUserInfo) ||
             *verlorenBei_ == ordner.adjusted(QUrl::RemoveUserInfo)))
            verlorenBei_ = url->adjusted(QUrl::RemoveUserInfo);
    }
    lockFreigeben();
    if (!ok)
        qCWarning(lcTransfer).noquote() << "FTPClient:put(" + urlPfad(url) + ") -"
                                        << int(anfrage.ergebnis) << anfrage.fehlertext;
    return ok;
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

QString FTPClient::neuerUploadname() {
    static const char zeichen[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = uploadPraefix;
    for (int i = 0; i < Restentfernung::kZufallsteil; ++i)
        name += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(int(sizeof(zeichen) - 1))]);
    return name;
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

void FTPClient::getMehrere(
    const QList<std::optional<QUrl>>& urls, qint64 grenze,
    const std::function<void(qsizetype, std::optional<QByteArray>)>& fertig) {
    // Read one after the other with get's retries: what could not be read at once.
    QList<qsizetype> einzeln;
    bool verloren = false;
    const Curlbibliothek* const bibliothek = Curlbibliothek::laden();
    if (bibliothek && lockAnfordern()) {
        einzeln = mehrereLesen(*bibliothek, urls, grenze, fertig, verloren);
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
            daten = getAb(urls.at(i), grenze, kennung < 0 ? 0 : 1, std::nullopt);
            verloren = !daten && (verbindungVerloren() || !ablehnungssatz().isEmpty());
        }
        if (abgebrochen()) return;
        fertig(i, std::move(daten));
    }
}

QList<qsizetype> FTPClient::mehrereLesen(
    const Curlbibliothek& curl, const QList<std::optional<QUrl>>& urls, qint64 grenze,
    const std::function<void(qsizetype, std::optional<QByteArray>)>& fertig, bool& verloren) {
    QList<qsizetype> einzeln;
    if (!verbindung_ || !verbindung_->easy()) verbindung_ = std::make_unique<FTPVerbindung>(curl);
    if (!verbindung_->bereit()) {
        for (qsizetype i = 0; i < urls.size(); ++i) einzeln.append(-1 - i);
        return einzeln;
    }
    // A server that did not take the second connection is asked again only a while later.
    const auto jetzt = std::chrono::steady_clock::now();
    const bool zwei = !zweiteAbgelehnt_ || jetzt - *zweiteAbgelehnt_ > std::chrono::minutes(10);
    struct Platz {
        CURL* h = nullptr;
        std::optional<Anfrage> anfrage;
        qsizetype index = -1;
        bool laeuft = false;
    };
    std::array<Platz, 2> plaetze;
    plaetze[0].h = verbindung_->easy();
    plaetze[1].h = zwei ? verbindung_->zweit() : nullptr;
    CURLM* const multi = verbindung_->multi();
    qsizetype naechster = 0;
    // Sets the slot to read file i; a file the multi handle does not take is read alone later.
    const auto lesenBeginnen = [&](Platz& p, qsizetype i) {
        p.anfrage.emplace();
        p.anfrage->art = Anfrage::Art::Lesen;
        p.anfrage->grenze = grenze;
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
    const auto starten = [&](Platz& p) {
        while (p.h && naechster < urls.size() && !abgebrochen()) {
            const qsizetype i = naechster++;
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
    // The first connection has nothing left while the second still logs in on a new connection
    // (a server slow to answer PASS): the first reads the second's file at once, and the second
    // goes for the rest of this read. A second connection that is logged in and sets up its
    // next file is waited for: it reads on, to the end of this read and in the next ones.
    const auto zweitenAbloesen = [&] {
        Platz& erster = plaetze[0];
        Platz& zweiter = plaetze[1];
        if (erster.laeuft || !erster.h || !zweiter.laeuft || abgebrochen()) return;
        if (!zweiter.anfrage->meldetAn()) return;
        curl.multi_remove_handle(multi, zweiter.h);
        FTPVerbindung::auswerten(curl, zweiter.h, *zweiter.anfrage, CURLE_ABORTED_BY_CALLBACK);
        zweiter.laeuft = false;
        zweiter.h = nullptr;
        const qsizetype i = zweiter.index;
        lesenBeginnen(erster, i);
    };
    bool fehler = false;
    while (std::any_of(plaetze.cbegin(), plaetze.cend(), [](const Platz& p) { return p.laeuft; })) {
        int laufend = 0;
        if (curl.multi_perform(multi, &laufend) != CURLM_OK) fehler = true;
        int rest = 0;
        while (CURLMsg* nachricht = curl.multi_info_read(multi, &rest)) {
            if (nachricht->msg != CURLMSG_DONE) continue;
            const auto p = std::find_if(plaetze.begin(), plaetze.end(), [&](const Platz& q) {
                return q.laeuft && q.h == nachricht->easy_handle;
            });
            if (p == plaetze.end()) continue;
            const CURLcode ergebnis = nachricht->data.result;
            p->anfrage->antworten.ueberzaehligeBeenden(curl, p->h);
            curl.multi_remove_handle(multi, p->h);
            p->laeuft = false;
            Anfrage& a = *p->anfrage;
            const bool ok = FTPVerbindung::auswerten(curl, p->h, a, ergebnis);
            const bool zuGross = a.ueberGrenze();
            // Both handles take their connections from the shared cache, so either may be the
            // one that has to open the extra connection. While the other one still reads, a
            // failure of this one that is no refusal of the file is taken as a server that
            // would not take (or keep) a further connection, and says nothing of the server
            // being gone: a server that is well may allow one connection per address.
            const Platz& anderer = plaetze[p == plaetze.begin() ? 1 : 0];
            const bool verbindungAbgelehnt =
                !ok && !a.abbruch && !zuGross && anderer.h &&
                (p == plaetze.begin() + 1 ? !a.abgelehnt() : a.verbindungNichtGenommen());
            if (!verbindungAbgelehnt && verlorenMerken(a, *urls.at(p->index))) verloren = true;
            zuGross_ = zuGross ? grenze : 0;
            if (!ok && a.schutzfehler()) {
                // Made again alone, where a first contact learns the key and a changed one is
                // refused.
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
                // The file counts as not tried, and the other connection reads the rest.
                qCInfo(lcTransfer).noquote()
                    << "FTPClient:getMehrere(" + urlPfad(urls.at(p->index)) +
                           ") - eine Verbindung weniger"
                    << int(a.ergebnis) << a.antwortcode << a.fehlertext;
                einzeln.append(-1 - p->index);
                zweiteAbgelehnt_ = jetzt;
                p->h = nullptr;
            } else {
                einzeln.append(p->index);
            }
            if (!abgebrochen() && !fehler) starten(*p);
        }
        if (abgebrochen() || fehler) break;
        zweitenAbloesen();
        if (laufend) curl.multi_poll(multi, nullptr, 0, 1, nullptr);
    }
    // Reads still running after a cancellation or a failure of the handle end here.
    for (Platz& p : plaetze) {
        if (!p.laeuft) continue;
        curl.multi_remove_handle(multi, p.h);
        FTPVerbindung::auswerten(curl, p.h, *p.anfrage, CURLE_ABORTED_BY_CALLBACK);
        if (!abgebrochen()) einzeln.append(-1 - p.index);
    }
    if (!abgebrochen())
        for (; naechster < urls.size(); ++naechster) einzeln.append(-1 - naechster);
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
    // Only a server that says it knows MLSD is asked: another one would open a data connection
    // for a refusal, in every folder, every run.
    const QString server = Serverschluesselablage::serverKennung(*url);
    const auto mlsd = Serverfaehigkeiten::kenntMlsd(
        *url, [this](Anfrage& anfrage, const QUrl& ordner) { return ausfuehren(anfrage, ordner); });
    if (mlsd != true) {
        auto staende = mlsd == false ? staendeEinzeln(*url) : std::nullopt;
        lockFreigeben();
        return staende;
    }
    Anfrage anfrage;
    anfrage.art = Anfrage::Art::Lesen;
    anfrage.grenze = kGrenzeListing;
    anfrage.listbefehl = "MLSD";
    const bool ok = ausfuehren(anfrage, *url);
    // Refused as unknown after all: not sent to that server again, the files asked one at a
    // time.
    if (!ok && Aenderungszeiten::unbekannt(anfrage.antwortcode)) {
        Serverfaehigkeiten::mlsdAbgelehnt(server);
        auto staende = staendeEinzeln(*url);
        lockFreigeben();
        return staende;
    }
    lockFreigeben();
    if (!ok) return std::nullopt;
    return staendeParsen(anfrage.empfangen);
}

std::optional<FTPClient::Staende> FTPClient::staendeEinzeln(const QUrl& ordner) {
    // Under the FTP lock.
    if (Aenderungszeiten::abgelehnt(Serverschluesselablage::serverKennung(ordner)))
        return std::nullopt;
    const auto listing = lsLong(ordner);
    if (!listing) return std::nullopt;
    QStringList namen;
    for (auto it = listing->cbegin(); it != listing->cend(); ++it) {
        if (it->second == 4) continue;
        // A link's listed size and time are its own, not its target's.
        if (it->second != 8) return std::nullopt;
        namen.append(it.key());
    }
    const QDateTime gefragt = QDateTime::currentDateTimeUtc();
    const auto zeiten = aenderungszeiten(ordner, namen);
    if (!zeiten) return std::nullopt;
    Staende staende;
    for (qsizetype i = 0; i < namen.size(); ++i) {
        Dateistand stand{listing->value(namen.at(i)).first, QString()};
        const std::optional<QString>& zeit = zeiten->at(i);
        const auto zeitpunkt = zeit ? Aenderungszeiten::alsZeitpunkt(*zeit) : std::nullopt;
        if (zeitpunkt && !Aenderungszeiten::jung(*zeitpunkt, gefragt)) stand.zeit = *zeit;
        staende.insert(namen.at(i), stand);
    }
    return staende;
}

std::optional<QList<std::optional<QString>>> FTPClient::aenderungszeiten(const QUrl& ordner,
                                                                         const QStringList& namen) {
    const QString server = Serverschluesselablage::serverKennung(ordner);
    if (Aenderungszeiten::abgelehnt(server) || !lockAnfordern()) return std::nullopt;
    // Many commands to a request: each one's answer is read from the request's answers, and a
    // refused one ("*") does not end the request.
    constexpr qsizetype kJeAnfrage = 100;
    QList<std::optional<QString>> zeiten;
    bool ok = true;
    while (ok && zeiten.size() < namen.size()) {
        // One file first, where the server may refuse the command for all.
        const qsizetype n =
            zeiten.isEmpty() ? 1 : std::min(kJeAnfrage, namen.size() - zeiten.size());
        const qsizetype anfang = zeiten.size();
        Anfrage frage;
        frage.art = Anfrage::Art::Befehle;
        QList<qsizetype> gefragt;
        for (qsizetype i = anfang; i < anfang + n; ++i) {
            // A name that cannot go into a command has no time.
            if (verboteneZeichen(namen.at(i))) continue;
            frage.befehle.append("*MDTM " + namen.at(i).toUtf8());
            gefragt.append(i);
        }
        QList<std::optional<QString>> antworten;
        if (!frage.befehle.isEmpty()) {
            ok = ausfuehren(frage, ordner);
            antworten =
                Aenderungszeiten::zeitenAusAntworten(frage.antworten.zeilen(), gefragt.size());
            if (ok && antworten.size() != gefragt.size()) ok = false;
            if (ok && anfang == 0 && !antworten.first() &&
                Aenderungszeiten::unbekannt(frage.antwortcode)) {
                Aenderungszeiten::ablehnungMerken(server);
                qCInfo(lcTransfer).noquote() << "FTPClient:merkmale(" + server + ") - MDTM nein";
                ok = false;
            }
        }
        if (!ok) break;
        for (qsizetype i = anfang, j = 0; i < anfang + n; ++i)
            zeiten.append(j < gefragt.size() && gefragt.at(j) == i ? antworten.at(j++)
                                                                   : std::nullopt);
    }
    lockFreigeben();
    if (!ok) return std::nullopt;
    return zeiten;
}

bool FTPClient::mlsdInMerkmalen(const QList<QByteArray>& antworten) {
    return Serverfaehigkeiten::mlsdInMerkmalen(antworten);
}

std::optional<FTPClient::Staende> FTPClient::staendeParsen(const QByteArray& text) {
    Staende staende;
    for (QByteArray zeile : text.split('\n')) {
        if (zeile.endsWith('\r')) zeile.chop(1);
        if (zeile.isEmpty()) continue;
        // "fact=value;...; name": the facts end at the first blank.
        const qsizetype blank = zeile.indexOf(' ');
        if (blank < 0) return std::nullopt;
        const QString name = QString::fromUtf8(zeile.mid(blank + 1));
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
            verboteneZeichen(name) || name.toUtf8() != zeile.mid(blank + 1))
            continue;
        Dateistand stand;
        bool datei = false;
        bool groesse = false;
        for (const QByteArray& fakt : zeile.left(blank).split(';')) {
            const qsizetype gleich = fakt.indexOf('=');
            if (gleich < 0) continue;
            const QByteArray schluessel = fakt.left(gleich).toLower();
            const QByteArray wert = fakt.mid(gleich + 1);
            if (schluessel == "type") {
                const QByteArray typ = wert.toLower();
                datei = typ == "file";
                // A link or device: only the long listing tells what it is.
                if (!datei && typ != "dir" && typ != "cdir" && typ != "pdir") return std::nullopt;
            }
            if (schluessel == "size") stand.groesse = wert.toLongLong(&groesse);
            if (schluessel == "modify") stand.zeit = QString::fromLatin1(wert);
        }
        if (datei && groesse && stand.groesse >= 0 && !stand.zeit.isEmpty())
            staende.insert(name, stand);
    }
    return staende;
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

namespace {
std::optional<QUrl> anhaengen(const QUrl& verzeichnis, const QString& name, bool ordner) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        verboteneZeichen(name) || name.contains(QLatin1Char('\\')))
        return std::nullopt;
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

// ---- Listing parser ----

namespace {

// A listing line longer than this is no entry of any real server.
constexpr qsizetype kLaengsteZeile = 64 * 1024;

// The blanks and digits of the listing forms: ASCII only.
bool leer(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}
bool ziffer(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
bool ziffern(QStringView t) { return !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), ziffer); }

struct Eintrag {
    QString name;
    qint64 groesse = 0;
    int typ = 0;
};

// The first runs of non-blanks of a line (at most `hoechstens`), each as start and end. Every
// step moves forward, so the scan is linear in the line's length whatever it holds.
QList<QPair<qsizetype, qsizetype>> woerter(QStringView z, int hoechstens) {
    QList<QPair<qsizetype, qsizetype>> ergebnis;
    qsizetype i = 0;
    while (i < z.size() && ergebnis.size() < hoechstens) {
        while (i < z.size() && leer(z[i])) ++i;
        if (i == z.size()) break;
        const qsizetype anfang = i;
        while (i < z.size() && !leer(z[i])) ++i;
        ergebnis.append({anfang, i});
    }
    return ergebnis;
}

// Unix "ls -l": type and permissions (10 characters or more), link count, up to two owner
// and group fields, size, month, day, time or year, one blank, name.
std::optional<Eintrag> unixEintrag(QStringView z) {
    if (z.isEmpty() || !QStringView(u"-dlbcpsDn").contains(z[0])) return std::nullopt;
    const auto w = woerter(z, 8);
    if (w.size() < 6 || w[0].first != 0 || w[0].second < 10) return std::nullopt;
    const auto wort = [&](int i) { return z.mid(w[i].first, w[i].second - w[i].first); };
    if (!ziffern(wort(1))) return std::nullopt;
    for (int k = 0; k <= 2 && 5 + k < w.size(); ++k) {
        const QStringView groesse = wort(2 + k);
        const QStringView monat = wort(3 + k);
        QStringView tag = wort(4 + k);
        const QStringView zeit = wort(5 + k);
        if (tag.endsWith(u'.')) tag.chop(1);
        const qsizetype doppelpunkt = zeit.indexOf(u':');
        const bool zeitOk = doppelpunkt < 0 ? zeit.size() == 4 && ziffern(zeit)
                                            : (doppelpunkt == 1 || doppelpunkt == 2) &&
                                                  zeit.size() == doppelpunkt + 3 &&
                                                  ziffern(zeit.left(doppelpunkt)) &&
                                                  ziffern(zeit.mid(doppelpunkt + 1));
        const qsizetype ende = w[5 + k].second;
        if (!ziffern(groesse) || monat.size() < 3 || monat.size() > 5 || tag.size() > 2 ||
            !ziffern(tag) || !zeitOk || ende + 1 >= z.size() || z[ende] != u' ')
            continue;
        Eintrag e;
        const QChar art = z[0];
        e.typ = art == u'd' ? 4 : art == u'l' ? 10 : art == u'-' ? 8 : 0;
        e.groesse = groesse.toLongLong();
        e.name = z.mid(ende + 1).toString();
        if (e.typ == 10) {
            const qsizetype pfeil = e.name.indexOf(QLatin1String(" -> "));
            if (pfeil > 0) e.name.truncate(pfeil);
        }
        return e;
    }
    return std::nullopt;
}

// The number of digits from position i on (at most grenze + 1 counted).
qsizetype zifferfolge(QStringView z, qsizetype i, qsizetype grenze) {
    qsizetype n = 0;
    while (i + n < z.size() && n <= grenze && ziffer(z[i + n])) ++n;
    return n;
}
qsizetype leerfolge(QStringView z, qsizetype i) {
    qsizetype n = 0;
    while (i + n < z.size() && leer(z[i + n])) ++n;
    return n;
}

// The date of an MS-DOS line: "12-14-26" (year of 2 to 4 digits) and a blank; its length.
std::optional<qsizetype> dosDatum(QStringView z) {
    if (z.size() < 9 || zifferfolge(z, 0, 2) != 2 || z[2] != u'-' || zifferfolge(z, 3, 2) != 2 ||
        z[5] != u'-')
        return std::nullopt;
    const qsizetype jahr = zifferfolge(z, 6, 4);
    if (jahr < 2 || jahr > 4 || 6 + jahr >= z.size() || !leer(z[6 + jahr])) return std::nullopt;
    return 6 + jahr;
}

// MS-DOS: date, time with optional AM/PM, "<DIR>" or the size, name.
std::optional<Eintrag> dosEintrag(QStringView z) {
    const auto datum = dosDatum(z);
    if (!datum) return std::nullopt;
    qsizetype i = *datum + leerfolge(z, *datum);
    const qsizetype stunde = zifferfolge(z, i, 2);
    if (stunde < 1 || stunde > 2 || i + stunde >= z.size() || z[i + stunde] != u':')
        return std::nullopt;
    i += stunde + 1;
    if (zifferfolge(z, i, 2) != 2) return std::nullopt;
    i += 2;
    const qsizetype vorher = leerfolge(z, i);
    i += vorher;
    const bool mittag = i + 1 < z.size() && QStringView(u"AaPp").contains(z[i]) &&
                        (z[i + 1] == u'M' || z[i + 1] == u'm');
    if (mittag) {
        const qsizetype danach = leerfolge(z, i + 2);
        if (danach == 0) return std::nullopt;
        i += 2 + danach;
    } else if (vorher == 0) {
        return std::nullopt;
    }
    Eintrag e;
    if (z.mid(i).startsWith(u"<DIR>")) {
        e.typ = 4;
        i += 5;
    } else {
        const qsizetype n = zifferfolge(z, i, z.size());
        if (n == 0) return std::nullopt;
        e.typ = 8;
        e.groesse = z.mid(i, n).toLongLong();
        i += n;
    }
    const qsizetype blanks = leerfolge(z, i);
    if (blanks == 0) return std::nullopt;
    if (i + blanks < z.size())
        e.name = z.mid(i + blanks).toString();
    else if (blanks >= 2)
        e.name = z.mid(z.size() - 1).toString();  // a name made of one blank
    else
        return std::nullopt;
    return e;
}

// Whether a line starts as an entry of one of the two forms does.
bool eintragsanfang(QStringView z) {
    if (dosDatum(z)) return true;
    if (z.size() < 10 || !QStringView(u"-dlbcpsDn").contains(z[0])) return false;
    return std::none_of(z.cbegin(), z.cbegin() + 10, leer);
}

// The "total" line of a Unix listing: the room the folder takes ("total 8", "total 12K" as
// ls -lh gives it), no entry. The same test ends an entry's name and skips the line, so that
// a listing reads alike with and without its CRs.
bool summenzeile(QByteArrayView z) { return z.startsWith("total "); }

bool leerzeile(QByteArrayView z) { return z.trimmed().isEmpty(); }

// The same for a line of the listing text.
bool anfang(QByteArrayView z) {
    return eintragsanfang(QString::fromLatin1(z.first(std::min<qsizetype>(z.size(), 16))));
}

// The lines of a listing text as views into it, without copying: the line from a position on
// (without its line feed, and without a CR before it where asked) and where the next begins.
struct Zeile {
    QByteArrayView text;
    qsizetype naechste = 0;
};
Zeile zeileAb(const QByteArray& text, qsizetype position, bool ohneCR) {
    qsizetype ende = text.indexOf('\n', position);
    const qsizetype naechste = ende < 0 ? text.size() : ende + 1;
    if (ende < 0) ende = text.size();
    QByteArrayView zeile(text.constData() + position, ende - position);
    if (ohneCR && zeile.endsWith('\r')) zeile.chop(1);
    return {zeile, naechste};
}

}  // namespace

std::optional<FTPClient::Listing> FTPClient::listingParsen(const QByteArray& text) {
    // libcurl reads listings in ASCII mode and turns every CR, also a lone one inside a name,
    // into a line break; such a text holds no CR at all. There a line that starts no entry
    // continues the name of the entry before it. A text with its CRs intact is split at line
    // feeds only, and there such a line is no entry.
    // The text is walked once (a line after an entry is looked at twice at most) and no line
    // is copied but an entry's: a text of nothing but line feeds costs no memory.
    const bool umgewandelt = !text.contains('\r');
    Listing listing;
    qsizetype position = 0;
    qsizetype leerzeilen = 0;
    while (position < text.size()) {
        const Zeile zeile = zeileAb(text, position, true);
        position = zeile.naechste;
        if (zeile.text.size() > kLaengsteZeile) return std::nullopt;
        const bool ohneInhalt = leerzeile(zeile.text);
        if ((!ohneInhalt || (++leerzeilen & 0xFFF) == 0) && abgebrochen()) return std::nullopt;
        if (ohneInhalt) continue;
        const bool istAnfang = anfang(zeile.text);
        if (!istAnfang && summenzeile(zeile.text)) continue;
        QByteArray eintrag = zeile.text.toByteArray();
        while (umgewandelt && istAnfang) {
            // The next line that is not blank: a name goes on there unless it starts an entry
            // or is the folder's total.
            qsizetype j = position;
            std::optional<Zeile> naechste;
            while (j < text.size()) {
                const Zeile z = zeileAb(text, j, false);
                if (z.text.size() > kLaengsteZeile || !leerzeile(z.text)) {
                    naechste = z;
                    break;
                }
                j = z.naechste;
            }
            if (!naechste || anfang(naechste->text) || summenzeile(naechste->text)) break;
            while (position < naechste->naechste) {
                const Zeile z = zeileAb(text, position, false);
                eintrag += '\n';
                eintrag += z.text;
                position = z.naechste;
                if (eintrag.size() > kLaengsteZeile) return std::nullopt;
            }
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString dekodiert = utf8.decode(eintrag);
        const bool gueltig = !utf8.hasError();
        // An undecodable name is left out, but its line must still be an entry.
        if (!gueltig) dekodiert = QString::fromLatin1(eintrag);
        auto e = unixEintrag(dekodiert);
        if (!e) e = dosEintrag(dekodiert);
        if (!e) return std::nullopt;
        // A name that held a line break is left out like one with CR, LF or NUL.
        if (!gueltig || e->name.isEmpty() || verboteneZeichen(e->name) ||
            e->name == QLatin1String(".") || e->name == QLatin1String(".."))
            continue;
        listing.insert(e->name, qMakePair(e->groesse, e->typ));
    }
    return listing;
}
