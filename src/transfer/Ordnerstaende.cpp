#include "transfer/Ordnerstaende.h"

#include <QDateTime>
#include <algorithm>

#include "platform/Logging.h"
#include "transfer/Aenderungszeiten.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/FTPClient.h"
#include "transfer/Serverfaehigkeiten.h"
#include "transfer/Serverschluesselablage.h"

Ordnerstaende::Ordnerstaende(Ausfuehren ausfuehren, Listen listen)
    : ausfuehren_(std::move(ausfuehren)), listen_(std::move(listen)) {}

std::optional<Listingparser::Staende> Ordnerstaende::staende(const QUrl& ordner) const {
    // Only a server that says it knows MLSD is asked: another one would open a data connection
    // for a refusal, in every folder, every run.
    const QString server = Serverschluesselablage::serverKennung(ordner);
    const auto mlsd = Serverfaehigkeiten::kenntMlsd(ordner, ausfuehren_);
    if (mlsd != true) return mlsd == false ? einzeln(ordner) : std::nullopt;
    FTPAnfrage anfrage;
    anfrage.art = FTPAnfrage::Art::Lesen;
    anfrage.grenze = FTPClient::kGrenzeListing;
    anfrage.listbefehl = "MLSD";
    const bool ok = ausfuehren_(anfrage, ordner);
    // Refused as unknown after all: not sent to that server again, the files asked one at a
    // time.
    if (!ok && Aenderungszeiten::unbekannt(anfrage.antwortcode)) {
        Serverfaehigkeiten::mlsdAbgelehnt(server);
        return einzeln(ordner);
    }
    if (!ok) return std::nullopt;
    return Listingparser::staende(anfrage.empfangen);
}

std::optional<Listingparser::Staende> Ordnerstaende::einzeln(const QUrl& ordner) const {
    if (Aenderungszeiten::abgelehnt(Serverschluesselablage::serverKennung(ordner)))
        return std::nullopt;
    const auto listing = listen_(ordner);
    if (!listing) return std::nullopt;
    QStringList namen;
    for (auto it = listing->cbegin(); it != listing->cend(); ++it) {
        if (it->second == 4) continue;
        // A link's listed size and time are its own, not its target's.
        if (it->second != 8) return std::nullopt;
        // A file whose listing states no size has no state: it is fetched.
        if (it->first < 0) continue;
        namen.append(it.key());
    }
    const auto zeiten = aenderungszeiten(ordner, namen);
    if (!zeiten) return std::nullopt;
    Listingparser::Staende staende;
    for (qsizetype i = 0; i < namen.size(); ++i) {
        Listingparser::Dateistand stand{listing->value(namen.at(i)).first, QString()};
        const std::optional<QString>& zeit = zeiten->at(i);
        const auto zeitpunkt = zeit ? Aenderungszeiten::alsZeitpunkt(*zeit) : std::nullopt;
        // Stated whatever its age: whether a time is too young to keep is decided where a
        // fetch is recorded, and a time kept earlier matches only a file that did not change.
        if (zeitpunkt) stand.zeit = *zeit;
        staende.insert(namen.at(i), stand);
    }
    return staende;
}

std::optional<QList<std::optional<QString>>> Ordnerstaende::aenderungszeiten(
    const QUrl& ordner, const QStringList& namen) const {
    const QString server = Serverschluesselablage::serverKennung(ordner);
    if (Aenderungszeiten::abgelehnt(server)) return std::nullopt;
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
        FTPAnfrage frage;
        frage.art = FTPAnfrage::Art::Befehle;
        QList<qsizetype> gefragt;
        for (qsizetype i = anfang; i < anfang + n; ++i) {
            // A name that cannot go into a command has no time.
            if (Listingparser::verboteneZeichen(namen.at(i))) continue;
            frage.befehle.append("*MDTM " + namen.at(i).toUtf8());
            gefragt.append(i);
        }
        QList<std::optional<QString>> antworten;
        if (!frage.befehle.isEmpty()) {
            ok = ausfuehren_(frage, ordner);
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
    if (!ok) return std::nullopt;
    return zeiten;
}
