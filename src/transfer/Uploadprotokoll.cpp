#include "transfer/Uploadprotokoll.h"

#include <QRandomGenerator>
#include <algorithm>

#include "platform/Logging.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/FTPClient.h"
#include "transfer/Listingparser.h"
#include "transfer/Restentfernung.h"
#include "transfer/Serverfaehigkeiten.h"

Uploadprotokoll::Uploadprotokoll(Lauf lauf) : lauf_(std::move(lauf)) {}

std::optional<qint64> Uploadprotokoll::groesseAusAntwort(const QByteArray& zeile) {
    // RFC 3659: "213" SP 1*DIGIT, nothing else ("213 457 bytes", "213 456 457" or "213 " say
    // nothing certain).
    if (!zeile.startsWith("213 ")) return std::nullopt;
    const QByteArray ziffern = zeile.mid(4);
    if (ziffern.isEmpty() || ziffern.size() > 18 ||
        !std::all_of(ziffern.cbegin(), ziffern.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return ziffern.toLongLong();
}

QString Uploadprotokoll::neuerUploadname() {
    static const char zeichen[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = FTPClient::uploadPraefix;
    for (int i = 0; i < Restentfernung::kZufallsteil; ++i)
        name += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(int(sizeof(zeichen) - 1))]);
    return name;
}

bool Uploadprotokoll::groesseStimmt(const QUrl& ordner, const QString& name, qint64 erwartet,
                                    const QString& pfad) const {
    // SIZE in the file's folder, its answer read here; a server without SIZE, or an answer
    // that is no plain number, is asked for the folder's listing.
    FTPAnfrage frage;
    frage.art = FTPAnfrage::Art::Befehle;
    frage.befehle = {"SIZE " + name.toUtf8()};
    std::optional<qint64> groesse;
    if (lauf_.ausfuehren(frage, ordner)) groesse = groesseAusAntwort(frage.letzteAntwort(213));
    if (!groesse && lauf_.erreichbar()) {
        FTPAnfrage lesen;
        lesen.art = FTPAnfrage::Art::Lesen;
        lesen.grenze = FTPClient::kGrenzeListing;
        if (lauf_.ausfuehren(lesen, ordner))
            if (const auto listing = Listingparser::listing(lesen.empfangen))
                if (const auto it = listing->constFind(name); it != listing->cend())
                    groesse = it->first;
    }
    if (groesse == erwartet) return true;
    qCWarning(lcTransfer).noquote() << "FTPClient:put(" + pfad + ") - auf dem Server"
                                    << (groesse ? QString::number(*groesse) : QStringLiteral("?"))
                                    << "statt" << erwartet << "Bytes";
    return false;
}

Uploadprotokoll::Ergebnis Uploadprotokoll::ablegen(const QUrl& ordner, const QString& name,
                                                   const QUrl& url, const QByteArray& daten,
                                                   const QString& server,
                                                   Uploadreste& reste) const {
    Ergebnis ergebnis;
    // Written under a temporary name first and renamed into place, so that a reader never
    // sees half a file and an interrupted upload leaves the old file whole. The rename comes
    // only once the server holds the whole file: a server may answer 226 to a data connection
    // that was cut short. A server that refused temporary names gets the file in place.
    const bool direkt = Serverfaehigkeiten::ohneUmbenennen(server);
    const QString temporaer = neuerUploadname();
    const auto ziel = FTPClient::dateiURL(ordner, temporaer);
    ergebnis.temporaer = ziel;
    const Uploadreste::Rest rest{server, ordner.adjusted(QUrl::RemoveUserInfo), temporaer};
    FTPAnfrage anfrage;
    anfrage.art = FTPAnfrage::Art::Schreiben;
    anfrage.daten = &daten;
    bool ok = false;
    // The temporary file may be on the server: from the intent until it is renamed or deleted.
    bool temporaerDa = false;
    if (!direkt && ziel) {
        // The intent first: a kill during the upload leaves a name the next run deletes.
        QString grund;
        if (!reste.vormerken(rest, &grund)) {
            ergebnis.vermerkfehler = grund;
            return ergebnis;
        }
        temporaerDa = true;
        ok = lauf_.ausfuehren(anfrage, *ziel);
        if (ok && !groesseStimmt(ordner, temporaer, daten.size(), ziel->path())) {
            ok = false;
            anfrage.ergebnis = CURLE_PARTIAL_FILE;
            anfrage.fehlertext = QStringLiteral("unvollständig auf dem Server");
        } else if (ok) {
            anfrage = FTPAnfrage();
            anfrage.art = FTPAnfrage::Art::Befehle;
            anfrage.befehle = {"RNFR " + temporaer.toUtf8(), "RNTO " + name.toUtf8()};
            ok = lauf_.ausfuehren(anfrage, ordner);
            temporaerDa = !ok;
            if (!ok && anfrage.abgelehnt()) anfrage.ergebnis = CURLE_QUOTE_ERROR;
        }
    }
    if (direkt || (!ok && anfrage.abgelehnt() && !anfrage.sitzungVerweigert())) {
        // A server that refuses the temporary name or the rename gets the file in place, as a
        // plain upload; from then on at once where that succeeds (the refusal was the name's).
        if (!direkt)
            qCInfo(lcTransfer).noquote()
                << "FTPClient:put(" + url.path() + ") - ohne Umbenennen" << int(anfrage.ergebnis);
        anfrage = FTPAnfrage();
        anfrage.art = FTPAnfrage::Art::Schreiben;
        anfrage.daten = &daten;
        ok =
            lauf_.ausfuehren(anfrage, url) && groesseStimmt(ordner, name, daten.size(), url.path());
        if (ok && !direkt) Serverfaehigkeiten::umbenennenAbgelehnt(server);
    }
    if (temporaerDa && lauf_.loeschbar()) {
        // A refused or cut upload leaves its temporary file (empty after a refusal, a part after
        // a cut): it goes at once. A name the server does not have is gone as well.
        FTPAnfrage loeschen;
        loeschen.art = FTPAnfrage::Art::Loeschen;
        loeschen.befehle = {"DELE " + temporaer.toUtf8()};
        temporaerDa = !lauf_.ausfuehren(loeschen, ordner) && loeschen.antwortcode != 550;
    }
    if (temporaerDa)
        reste.offenLassen(rest);
    else if (!direkt)
        reste.erledigt(rest);
    ergebnis.ok = ok;
    ergebnis.ergebnis = anfrage.ergebnis;
    ergebnis.fehlertext = anfrage.fehlertext;
    return ergebnis;
}
