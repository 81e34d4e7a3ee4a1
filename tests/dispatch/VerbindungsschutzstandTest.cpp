/*
 * Checks the status line that Verbindungsschutzstand::berechne gives for an FTP server's
 * connection security. Each table row pairs an address with what is known of the server, namely a
 * stored entry, a check result or neither, and lists the expected text, hint, fingerprints and
 * offer. One loop runs the rows through berechne, which gets everything as arguments, so no row
 * needs a connection or a key store. The hints for refused connections are taken from
 * Fehlersaetze, so those rows check which sentence is chosen, not its wording.
 */
#include <gtest/gtest.h>

#include "dispatch/Verbindungsschutzstand.h"
#include "transfer/Fehlersaetze.h"

namespace {

using Angebot = Verbindungsschutzstand::Angebot;
using Schutz = FTPClient::Verbindungsschutz;

// The server name is fixed, so an entry fits only rows whose address leads to ftp.example.org:21.
// The defaults describe an entry with nothing refused.
Serverschluessel eintrag(bool tls, bool system, const QByteArray& schluessel,
                         const QByteArray& abgelehnt = {}, bool klartextAbgelehnt = false) {
    Serverschluessel e;
    e.server = QStringLiteral("ftp.example.org:21");
    e.tls = tls;
    e.systemGeprueft = system;
    e.schluessel = schluessel;
    e.abgelehnterSchluessel = abgelehnt;
    e.klartextAbgelehnt = klartextAbgelehnt;
    e.zuletzt = QDateTime::currentDateTimeUtc();
    return e;
}

// What the line says for each thing the office may know of a server.
TEST(VerbindungsschutzstandTest, ZustandJeNachBekanntem) {
    const QByteArray a("schluessel-a"), b("schluessel-b");
    // Expected fingerprints come from the same function the entries offer, so the rows check which
    // key is shown in which place, not how a fingerprint is formatted.
    const QString fa = Serverschluessel::fingerabdruckVon(a);
    const QString fb = Serverschluessel::fingerabdruckVon(b);
    const QString server = QStringLiteral("ftp.example.org:21");
    const struct {
        const char* name;
        QString adresse;
        std::optional<Serverschluessel> eintrag;
        std::optional<Schutz> geprueft;
        QString zustand;
        QString hinweis;
        // Stays empty in the row for refused plain text although its entry holds key a: a
        // fingerprint is expected only where a key is to be compared.
        QString fingerabdruck;
        QString neuerFingerabdruck;
        Angebot angebot;
    } faelle[] = {
        {"ohne Adresse", "", std::nullopt, std::nullopt, "", "", "", "", Angebot::Keines},
        {"keine FTP-Adresse", "http://ftp.example.org/", std::nullopt, std::nullopt, "", "", "", "",
         Angebot::Keines},
        {"nie verbunden", "ftp.example.org/berichte", std::nullopt, std::nullopt,
         "noch nicht verbunden",
         "Ob die Verbindung verschlüsselt ist, zeigt sich bei der ersten Verbindung.", "", "",
         Angebot::Keines},
        {"geprüft, ohne TLS", "ftp://ftp.example.org/", std::nullopt, Schutz::Unverschluesselt,
         "unverschlüsselt",
         "Die Verbindung zu diesem Server ist nicht verschlüsselt: Benutzername, Kennwort und "
         "Berichte gehen im Klartext über das Netz.",
         "", "", Angebot::Keines},
        {"Schlüssel gemerkt", "ftp://FTP.example.org:21/a/", eintrag(true, false, a), std::nullopt,
         "verschlüsselt",
         "Der Schlüssel des Servers ist gemerkt. Vergleichen Sie den Fingerabdruck mit dem des "
         "Servers.",
         fa, "", Angebot::Keines},
        // A check that found plain text does not overrule what the store remembers.
        {"gemerkt, Prüfung ohne TLS", "ftp://ftp.example.org/", eintrag(true, false, a),
         Schutz::Unverschluesselt, "verschlüsselt",
         "Der Schlüssel des Servers ist gemerkt. Vergleichen Sie den Fingerabdruck mit dem des "
         "Servers.",
         fa, "", Angebot::Keines},
        {"vom System bestätigt", "ftp://ftp.example.org/", eintrag(true, true, {}), std::nullopt,
         "verschlüsselt (Zertifikat vom System bestätigt)", "", "", "", Angebot::Keines},
        {"Schlüssel geändert", "ftp://ftp.example.org/", eintrag(true, false, a, b),
         Schutz::SchluesselGeaendert, "Verbindung abgelehnt",
         Fehlersaetze::schluesselGeaendert(server, fa, fb), fa, fb,
         Angebot::NeuemSchluesselVertrauen},
        {"Klartext abgelehnt", "ftp://ftp.example.org/", eintrag(true, false, a, {}, true),
         std::nullopt, "Verbindung abgelehnt", Fehlersaetze::klartextAbgelehnt(server), "", "",
         Angebot::KlartextZulassen},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto stand = Verbindungsschutzstand::berechne(f.adresse, f.eintrag, f.geprueft);
        // Server and status must be empty together: an address that is missing or not FTP gives
        // neither, while a server never connected to still gives both.
        EXPECT_EQ(stand.server.isEmpty(), f.zustand.isEmpty());
        if (!f.zustand.isEmpty()) {
            EXPECT_EQ(stand.server, server);
        }
        EXPECT_EQ(stand.zustand, f.zustand);
        EXPECT_EQ(stand.hinweis, f.hinweis);
        EXPECT_EQ(stand.fingerabdruck, f.fingerabdruck);
        EXPECT_EQ(stand.neuerFingerabdruck, f.neuerFingerabdruck);
        EXPECT_EQ(stand.angebot, f.angebot);
    }
}

}  // namespace
