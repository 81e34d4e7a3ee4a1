/*
 * Clears away temporary files that earlier uploads left on a server. entfernen takes the server's
 * open records, leaves out those tried since the last neuerLauf, and puts each of the rest through
 * the name and folder checks before the caller's callback deletes it. A record is settled only
 * once the callback reports the name gone. sperre_ guards the tried set and the running flag but
 * is released while deletions run, because their own requests come back into entfernen.
 */
#include "transfer/Restentfernung.h"

#include <algorithm>

#include "platform/Logging.h"
#include "transfer/FTPClient.h"
#include "transfer/Serverschluesselablage.h"

namespace {

QString schemaVon(const QUrl& url) {
    return url.scheme().isEmpty() ? QStringLiteral("ftp") : url.scheme().toLower();
}

// The ranges are spelled out because QChar's own letter and digit tests also accept characters
// such as "ä".
bool asciiZeichen(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

}  // namespace

bool Restentfernung::ordnerpfad(const QUrl& ordner) {
    // Tested on the encoded path: after decoding, a "%2F" looks like a separator, and "/a%2Fb/"
    // would pass as two folders.
    if (ordner.path(QUrl::FullyEncoded).contains(QLatin1String("%2F"), Qt::CaseInsensitive))
        return false;
    const QString pfad = ordner.path(QUrl::FullyDecoded);
    if (!pfad.startsWith(QLatin1Char('/')) || !pfad.endsWith(QLatin1Char('/'))) return false;
    if (std::any_of(pfad.cbegin(), pfad.cend(), [](QChar c) { return c.unicode() < 0x20; }))
        return false;
    if (pfad.size() == 1) return true;
    // Without the outer slashes "/a/b/" splits into "a" and "b", and "//home/" into "" and "home".
    const QStringList teile = pfad.mid(1, pfad.size() - 2).split(QLatin1Char('/'));
    return std::all_of(teile.cbegin(), teile.cend(), [](const QString& teil) {
        return teil.isEmpty() || FTPClient::pfadsegment(teil);
    });
}

bool Restentfernung::eigenerName(const QString& name) {
    const QString& praefix = FTPClient::uploadPraefix;
    return name.size() == praefix.size() + kZufallsteil && name.startsWith(praefix) &&
           std::all_of(name.cbegin() + praefix.size(), name.cend(), asciiZeichen);
}

std::optional<QUrl> Restentfernung::ordnerAufServer(const QUrl& ordner, const QUrl& url) {
    if (!ordner.isValid() || !url.isValid() || !ordner.userInfo().isEmpty() || ordner.hasQuery() ||
        ordner.hasFragment() || schemaVon(ordner) != schemaVon(url) || ordner.host().isEmpty() ||
        Serverschluesselablage::serverKennung(ordner) !=
            Serverschluesselablage::serverKennung(url) ||
        !ordnerpfad(ordner))
        return std::nullopt;
    // Copying the request's URL supplies the credentials, which the recorded folder may not carry
    // itself. The recorded path goes in still encoded, and one that strict parsing refuses leaves
    // the URL invalid.
    QUrl ziel = url;
    ziel.setPath(ordner.path(QUrl::FullyEncoded), QUrl::StrictMode);
    ziel.setQuery(QString());
    ziel.setFragment(QString());
    if (!ziel.isValid()) return std::nullopt;
    return ziel;
}

void Restentfernung::neuerLauf() {
    std::lock_guard lock(sperre_);
    versucht_.clear();
}

void Restentfernung::entfernen(Uploadreste& reste, const QString& server, const QUrl& url,
                               const Loeschen& loeschen) {
    QList<Uploadreste::Rest> offen;
    {
        std::lock_guard lock(sperre_);
        if (laeuft_) return;
        for (const Uploadreste::Rest& r : reste.offene(server))
            if (!versucht_.contains(r)) offen.append(r);
        if (offen.isEmpty()) return;
        laeuft_ = true;
        // Marked before anything is deleted, so a name that fails the checks below, or is not
        // reached after the break, also waits for the next neuerLauf.
        for (const Uploadreste::Rest& r : std::as_const(offen)) versucht_.insert(r);
    }
    for (const Uploadreste::Rest& r : std::as_const(offen)) {
        const auto ordner = eigenerName(r.name) ? ordnerAufServer(r.ordner, url) : std::nullopt;
        if (!ordner) {
            // Logged encoded: the line may hold anything, line breaks too.
            qCWarning(lcTransfer).noquote()
                << "FTPClient:put(" + r.ordner.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded) +
                       QString::fromLatin1(QUrl::toPercentEncoding(r.name)) +
                       ") - Rest nicht entfernt: kein Name dieses Programms auf diesem Server";
            continue;
        }
        const Ergebnis ergebnis = loeschen(*ordner, r.name);
        qCInfo(lcTransfer).noquote() << "FTPClient:put(" + r.ordner.path() + r.name + ") - Rest"
                                     << (ergebnis.weg ? "entfernt" : "nicht entfernt");
        if (ergebnis.weg) reste.erledigt(r);
        if (!ergebnis.weiter) break;
    }
    std::lock_guard lock(sperre_);
    laeuft_ = false;
}
