#include "transfer/Materialposten.h"

#include <QFile>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <future>
#include <vector>

#include "transfer/Abgleichstand.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"
#include "transfer/Synchronisierungslauf.h"
#include "transfer/Synchronisierungssaetze.h"
#include "transfer/Synchronisierungsschnappschuss.h"

namespace {
using A = FTPServerablage;
using Saetze = Synchronisierungssaetze;

QString ohneEndung(const QString& name) {
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    return punkt > 0 ? name.left(punkt) : name;
}
}  // namespace

Materialposten::Materialposten(const QString& basisname)
    : Synchronisierungsposten(A::Material), basisname_(basisname) {}

QString Materialposten::bezeichnung(const FTPSynchronisierung& job) const {
    return basisname_ + QStringLiteral(" (") + job.transferierteMaterialdateien() +
           QLatin1Char(')');
}

bool Materialposten::dateianzahlErmitteln(Synchronisierungslauf& lauf) {
    const Synchronisierungsschnappschuss& s = lauf.schnappschuss();
    const QStringList& listing = lauf.listing();
    if (lauf.download())
        lauf.dateienErwartet(
            qint32(std::count_if(listing.cbegin(), listing.cend(), [&](const QString& n) {
                return A::istMaterialdatei(n, basisname_, s.basis.materialFreitext);
            })));
    else
        lauf.dateienErwartet(s.materialgruppen);
    return true;
}

void Materialposten::uebertragen(Synchronisierungslauf& lauf, bool& ok) {
    if (lauf.download())
        herunterladen(lauf, ok);
    else
        hochladen(lauf, ok);
}

void Materialposten::herunterladen(Synchronisierungslauf& lauf, bool& ok) {
    const Synchronisierungsschnappschuss& s = lauf.schnappschuss();
    const QString& basisname = basisname_;
    // Every server file is fetched before anything local changes (then all are stored
    // together); local group files the server no longer has go only when all came down.
    // A file unchanged on both sides is there already and is not fetched.
    // Whether a file loads is checked beside the fetching of the next one (a large table takes
    // longer to read than to fetch); the results are taken in the listing's order.
    struct Abruf {
        QString name;
        std::optional<QByteArray> daten;  // none: unchanged, or not fetched whole
        std::future<bool> lesbar;         // for a file fetched whole
        bool unveraendert = false;
        QString satz;  // what a failure says, as the client stood after this file's fetch
    };
    std::vector<Abruf> abrufe;
    const auto einsammeln = [&] {
        QList<QPair<QString, std::optional<QByteArray>>> geladen;
        bool alle = true;
        for (Abruf& a : abrufe) {
            if (!a.unveraendert && !(a.lesbar.valid() && a.lesbar.get())) {
                // A file a cancellation left unread has no sentence.
                if (!a.satz.isEmpty()) lauf.fehler(a.satz);
                alle = false;
                continue;
            }
            geladen.append({a.name, std::move(a.daten)});
        }
        abrufe.clear();
        return std::pair{geladen, alle};
    };
    // The files in the listing's order; those not unchanged are read on both connections.
    QList<qsizetype> abzurufen;
    QList<std::optional<QUrl>> adressen;
    QList<std::optional<qint64>> groessen;
    for (const QString& name : lauf.listing()) {
        if (!A::istMaterialdatei(name, basisname, s.basis.materialFreitext)) continue;
        lauf.transferierteMaterialdatei(name);
        const bool unveraendert = lauf.unveraendert(name);
        abrufe.push_back({name, std::nullopt, {}, unveraendert, {}});
        if (unveraendert) continue;
        abzurufen.append(qsizetype(abrufe.size()) - 1);
        adressen.append(FTPClient::dateiURL(lauf.basis(), name));
        groessen.append(lauf.servergroesse(name));
    }
    lauf.ftp().getMehrere(
        adressen, FTPClient::kGrenzeTabelle,
        [&](qsizetype i, std::optional<QByteArray> daten) {
            Abruf& a = abrufe[std::size_t(abzurufen.at(i))];
            a.satz = Saetze::nichtLesbar(lauf.ftp(), Saetze::url(lauf.basis(), a.name));
            if (!daten || !lauf.ganz(a.name, *daten)) return;
            // No more checks at once than there are cores: each holds a whole table.
            const auto laeuft = [](const Abruf& b) {
                return b.lesbar.valid() &&
                       b.lesbar.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
            };
            const auto laufend = std::count_if(abrufe.cbegin(), abrufe.cend(), laeuft);
            if (laufend >= std::max(1, QThread::idealThreadCount()))
                std::find_if(abrufe.cbegin(), abrufe.cend(), laeuft)->lesbar.wait();
            a.lesbar = std::async(std::launch::async, [&lauf, name = a.name, d = *daten] {
                return lauf.lesbar(name, d);
            });
            a.daten = std::move(daten);
        },
        groessen);
    if (lauf.abgebrochen()) {
        if (!einsammeln().second) ok = false;
        return;
    }
    auto [geladen, vollstaendig] = einsammeln();
    if (!vollstaendig) ok = false;
    QList<QPair<QString, QByteArray>> neu;
    for (const auto& [name, daten] : std::as_const(geladen))
        if (daten) neu.append({lauf.lokalerPfad(name), *daten});
    const QStringList fehlgeschlagen = Synchronisierungslauf::alleSchreiben(neu);
    bool basisDa = false;
    QSet<QString> serverdateien;
    for (const auto& [name, daten] : geladen) {
        serverdateien.insert(name);
        const QString pfad = lauf.lokalerPfad(name);
        if (fehlgeschlagen.contains(pfad)) {
            if (lauf.abgleich()) lauf.abgleich()->vergessen(name);
            lauf.fehler(Saetze::lokalNichtGespeichert(pfad));
            ok = vollstaendig = false;
            continue;
        }
        if (daten) lauf.geladenAufnehmen(name, lauf.serverstand(name), daten->size());
        lauf.zaehlen();
        if (ohneEndung(name) == basisname) basisDa = true;
    }
    if (!basisDa) {
        ok = false;
        if (!lauf.transferierteMaterialdateien().split(QStringLiteral(", ")).contains(basisname))
            lauf.transferierteMaterialdatei(basisname);
    }
    if (vollstaendig && basisDa) {
        bool lesbar = false;
        for (const QString& name :
             Synchronisierungslauf::ordnereintraege(s.pfad, QDir::Files, &lesbar))
            if (A::istMaterialgruppendatei(name, basisname) && !serverdateien.contains(name))
                QFile::remove(lauf.lokalerPfad(name));
    }
}

void Materialposten::hochladen(Synchronisierungslauf& lauf, bool& ok) {
    const Synchronisierungsschnappschuss& s = lauf.schnappschuss();
    const QString& basisname = basisname_;
    // Every group file first (each replacing its server file in one step), then the server's
    // group files of groups that are gone; an interruption never leaves the tablets without a
    // group that still exists.
    for (const QString& name : s.materialdateien) {
        if (!lauf.dateiSenden(name)) ok = false;
        lauf.transferierteMaterialdatei(name);
        if (lauf.abgebrochen()) return;
    }
    if (!ok) return;
    const QSet<QString> aktuell(s.materialdateien.cbegin(), s.materialdateien.cend());
    for (const QString& name : lauf.listing()) {
        if (!A::istMaterialgruppendatei(name, basisname) || aktuell.contains(name)) continue;
        if (!lauf.ftp().rm(FTPClient::dateiURL(lauf.basis(), name))) {
            lauf.fehler(Saetze::nichtGeloescht(Saetze::url(lauf.basis(), name)));
            ok = false;
        }
        if (lauf.abgebrochen()) return;
    }
}
