#include "transfer/Serverfaehigkeiten.h"

#include <QHash>
#include <QSet>
#include <mutex>

#include "platform/Logging.h"
#include "transfer/Antwortleser.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/Serverschluesselablage.h"

namespace {

struct Gemerkt {
    std::mutex sperre;
    QHash<QString, bool> mlsd;
    QSet<QString> ohneUmbenennen;
};

Gemerkt& gemerkt() {
    // Kept for the whole run (never destroyed: worker threads may still ask while the process
    // exits).
    static Gemerkt* const instanz = new Gemerkt();  // NOLINT: process-lifetime
    return *instanz;
}

void mlsdMerken(const QString& server, bool kennt) {
    std::lock_guard lock(gemerkt().sperre);
    gemerkt().mlsd.insert(server, kennt);
}

}  // namespace

std::optional<bool> Serverfaehigkeiten::kenntMlsd(const QUrl& ordner,
                                                  const Ausfuehren& ausfuehren) {
    const QString server = Serverschluesselablage::serverKennung(ordner);
    {
        std::lock_guard lock(gemerkt().sperre);
        const auto it = gemerkt().mlsd.constFind(server);
        if (it != gemerkt().mlsd.cend()) return *it;
    }
    FTPAnfrage frage;
    frage.art = FTPAnfrage::Art::Befehle;
    frage.befehle = {"FEAT"};
    if (!ausfuehren(frage, ordner)) {
        // A server without FEAT knows no MLSD either (RFC 3659 has both).
        if (frage.antwortcode == 500 || frage.antwortcode == 502) {
            mlsdMerken(server, false);
            return false;
        }
        return std::nullopt;
    }
    const bool kennt = mlsdInMerkmalen(frage.antworten.zeilen());
    mlsdMerken(server, kennt);
    qCInfo(lcTransfer).noquote() << "FTPClient:merkmale(" + server + ") - MLSD"
                                 << (kennt ? "ja" : "nein");
    return kennt;
}

void Serverfaehigkeiten::mlsdAbgelehnt(const QString& server) { mlsdMerken(server, false); }

bool Serverfaehigkeiten::mlsdInMerkmalen(const QList<QByteArray>& antworten) {
    // FEAT's answer only, the last of the request: "211-", each feature after a blank ("MLST
    // type*;size*;"), "211 ". A greeting or login answer before it may hold any lines.
    const QList<QByteArray> antwort = Antwortleser::letzteAntwort(antworten);
    if (antwort.size() < 2 || !antwort.first().startsWith("211-") ||
        !antwort.last().startsWith("211 "))
        return false;
    for (const QByteArray& zeile : antwort.mid(1, antwort.size() - 2)) {
        const QByteArray merkmal = zeile.trimmed().toUpper();
        if (merkmal == "MLST" || merkmal.startsWith("MLST ") || merkmal == "MLSD") return true;
    }
    return false;
}

bool Serverfaehigkeiten::ohneUmbenennen(const QString& anmeldung) {
    std::lock_guard lock(gemerkt().sperre);
    return gemerkt().ohneUmbenennen.contains(anmeldung);
}

void Serverfaehigkeiten::umbenennenAbgelehnt(const QString& anmeldung) {
    std::lock_guard lock(gemerkt().sperre);
    gemerkt().ohneUmbenennen.insert(anmeldung);
}
