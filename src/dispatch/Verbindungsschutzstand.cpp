/*
 * Works out the displayed protection state of an FTP server from its typed address, the stored key
 * record and the result of a check. berechne is a chain of early returns, so the order of its
 * cases decides which state wins when several apply. It reads nothing from the store itself; the
 * caller passes the record in.
 */
#include "dispatch/Verbindungsschutzstand.h"

#include "transfer/FTPClient.h"
#include "transfer/Fehlersaetze.h"
#include "transfer/Serverschluesselablage.h"

namespace {

const QString kVerschluesseltSystem =
    QStringLiteral("%1 (Zertifikat vom System bestätigt)").arg(Fehlersaetze::verschluesselt);
const QString kNichtVerbunden = QStringLiteral("noch nicht verbunden");
const QString kAbgelehnt = QStringLiteral("Verbindung abgelehnt");

const QString kHinweisGemerkt = QStringLiteral(
    "Der Schlüssel des Servers ist gemerkt. Vergleichen Sie den Fingerabdruck mit "
    "dem des Servers.");
const QString kHinweisNichtVerbunden =
    QStringLiteral("Ob die Verbindung verschlüsselt ist, zeigt sich bei der ersten Verbindung.");

}  // namespace

QString Verbindungsschutzstand::serverZuAdresse(const QString& adresse) {
    const auto url = FTPClient::verzeichnisURL(adresse);
    return url ? Serverschluesselablage::serverKennung(*url) : QString();
}

Verbindungsschutzstand Verbindungsschutzstand::berechne(
    const QString& adresse, const std::optional<Serverschluessel>& eintrag,
    std::optional<FTPClient::Verbindungsschutz> geprueft) {
    Verbindungsschutzstand stand;
    stand.server = serverZuAdresse(adresse);
    // Without a server the remaining fields stay empty and no step is offered.
    if (stand.server.isEmpty()) return stand;
    // The store keeps only servers that spoke TLS; a plain one is known from a check.
    const bool klartext = (eintrag && !eintrag->tls) ||
                          (!eintrag && geprueft == FTPClient::Verbindungsschutz::Unverschluesselt);
    // A refusal in the record outranks the plain notice, so the user still gets the offer that
    // lifts it. With a record whose tls is set, a check that found Unverschluesselt does not lead
    // here either.
    if (klartext &&
        !(eintrag && (eintrag->klartextAbgelehnt || !eintrag->abgelehnterSchluessel.isEmpty()))) {
        stand.zustand = Fehlersaetze::unverschluesselt;
        stand.hinweis = Fehlersaetze::unverschluesseltHinweis();
        return stand;
    }
    if (!eintrag) {
        stand.zustand = kNichtVerbunden;
        stand.hinweis = kHinweisNichtVerbunden;
        return stand;
    }
    // Tested before klartextAbgelehnt: if both are recorded, the changed key is shown and its
    // acceptance offered first.
    if (!eintrag->abgelehnterSchluessel.isEmpty()) {
        stand.zustand = kAbgelehnt;
        stand.fingerabdruck = eintrag->fingerabdruck();
        stand.neuerFingerabdruck = eintrag->abgelehnterFingerabdruck();
        stand.hinweis = Fehlersaetze::schluesselGeaendert(stand.server, stand.fingerabdruck,
                                                          stand.neuerFingerabdruck);
        stand.angebot = Angebot::NeuemSchluesselVertrauen;
        return stand;
    }
    if (eintrag->klartextAbgelehnt) {
        stand.zustand = kAbgelehnt;
        stand.hinweis = Fehlersaetze::klartextAbgelehnt(stand.server);
        stand.angebot = Angebot::KlartextZulassen;
        return stand;
    }
    // The system has confirmed the certificate, so there is no fingerprint for the user to compare
    // and none is set.
    if (eintrag->systemGeprueft) {
        stand.zustand = kVerschluesseltSystem;
        return stand;
    }
    stand.zustand = Fehlersaetze::verschluesselt;
    stand.fingerabdruck = eintrag->fingerabdruck();
    stand.hinweis = kHinweisGemerkt;
    return stand;
}
