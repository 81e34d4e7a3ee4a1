/*
 * Finds, completes or creates the one server folder that belongs to a client, judging only by what
 * the server and the local folder hold at that moment. waehlen goes from strong to weak evidence:
 * a name file with the client's name, then a nameless folder whose contents nurEigeneDateien
 * proves to be the client's, then an unused name. It writes nothing to the server itself; its
 * result says whether anlegen or nameSchreiben has to follow. Cancellation is the interruption
 * request of the calling thread and is looked at between the requests.
 */
#include "transfer/Auftraggeberordner.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

#include "exchange/Archiv.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "transfer/FTPServerablage.h"
#include "transfer/Synchronisierungssaetze.h"

namespace {
using A = FTPServerablage;
using Saetze = Synchronisierungssaetze;
}  // namespace

std::optional<Auftraggeberordner::Wahl> Auftraggeberordner::waehlen(
    const QString& auftraggeber, const std::optional<QString>& lokal,
    const QStringList& serververzeichnisse, const QUrl& urlArchiv, FTPClient& ftp,
    QStringList& fehler) {
    const QString form = FTPClient::transformationDateiname(auftraggeber);
    // Folders an interrupted upload left without their name, with their listings: looked at
    // only when no folder is named for the client.
    QList<std::pair<QString, FTPClient::Listing>> ohneName;
    for (const QString& kandidat : serververzeichnisse) {
        // With the form "Muster", the folders "Muster" and "Muster2" are looked at, while
        // "Musterbau" and "Muster02" are passed over.
        if (kandidat != form && !(kandidat.startsWith(form) &&
                                  istNummernsuffix(QStringView(kandidat).mid(form.size()))))
            continue;
        const auto ordner = FTPClient::unterverzeichnisURL(urlArchiv, kandidat);
        const auto nameURL = ordner ? FTPClient::dateiURL(*ordner, A::auftraggebername) : ordner;
        // The listing tells a missing name from one that cannot be read; without it the name
        // is read as it always was.
        auto listing = ordner ? ftp.lsLong(ordner) : std::nullopt;
        if (abgebrochen()) return std::nullopt;
        if (listing && !listing->contains(A::auftraggebername)) {
            ohneName.append({kandidat, std::move(*listing)});
            continue;
        }
        const auto daten = ftp.get(nameURL, FTPClient::kGrenzeDokument);
        if (!daten) {
            // Going on after an unreadable name could give the client a second folder, because
            // this one may already be the client's. The whole choice therefore ends here.
            fehler.append(Saetze::nichtLesbar(
                ftp, nameURL ? Saetze::url(nameURL) : Saetze::url(urlArchiv, kandidat)));
            return std::nullopt;
        }
        if (abgebrochen()) return std::nullopt;
        // A folder with another client's name is passed by, so two clients with the same file-name
        // form end up in different folders.
        if (QString::fromUtf8(*daten) == auftraggeber)
            return Wahl{kandidat, Zustand::Vorhanden,
                        listing ? std::optional(listing->keys()) : std::nullopt};
    }
    // The first folder without a name that can only be this client's.
    for (const auto& [kandidat, listing] : std::as_const(ohneName)) {
        // Without a local folder even an empty nameless folder is not taken. Its name still counts
        // as used in the search for a free one below.
        if (!lokal) break;
        // This address was already formed in the first loop, or the folder would have no listing
        // here, so it is used below without a check.
        const auto ordner = FTPClient::unterverzeichnisURL(urlArchiv, kandidat);
        if (!nurEigeneDateien(listing, *ordner, *lokal, ftp)) {
            // A cancelled comparison also answers false. It must not be taken for a foreign
            // folder, or the search would go on to a new name.
            if (abgebrochen()) return std::nullopt;
            continue;
        }
        // Only a name the server does not have is written: one its listing left out but that
        // can be read decides as any other.
        const auto daten = ftp.getIntern(FTPClient::dateiURL(*ordner, A::auftraggebername),
                                         FTPClient::kGrenzeDokument);
        if (abgebrochen()) return std::nullopt;
        if (daten && QString::fromUtf8(*daten) != auftraggeber) continue;
        if (!daten)
            qCInfo(lcTransfer).noquote()
                << QStringLiteral("Auftraggeberordner:waehlen %1 ohne %2: wird vervollständigt")
                       .arg(FTPClient::anzeige(ordner), A::auftraggebername);
        return Wahl{kandidat, daten ? Zustand::Vorhanden : Zustand::OhneName, listing.keys()};
    }
    // The first try is the bare form, the next ones append 2, 3 and so on: with "Muster" and
    // "Muster2" on the server the result is "Muster3".
    for (int i = 1;; ++i) {
        const QString name = i == 1 ? form : form + QString::number(i);
        if (!serververzeichnisse.contains(name)) return Wahl{name, Zustand::Neu, QStringList()};
    }
}

// Cheap tests come first: a server file is fetched only if a local file fits by name and size.
// Doubt of any kind, including a failed read or a cancellation, gives false, so the caller has to
// check for cancellation itself.
bool Auftraggeberordner::nurEigeneDateien(const FTPClient::Listing& listing, const QUrl& ordner,
                                          const QString& lokal, FTPClient& ftp) {
    if (listing.isEmpty()) return true;
    const QStringList eigene =
        QDir(lokal).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = listing.cbegin(); it != listing.cend(); ++it) {
        const QString& f = it.key();
        if (it.value().second != 8) return false;
        // The local files that may hold it: the same name, or the same report in another
        // state.
        QStringList moegliche;
        for (const QString& e : eigene) {
            const bool gleicherBericht = f.endsWith(QLatin1String(".pdf")) &&
                                         e.endsWith(QLatin1String(".pdf")) &&
                                         Archiv::entferneSuffix(e) == Archiv::entferneSuffix(f);
            // A negative listed size rules out no local file; otherwise the sizes must agree.
            // Symbolic links are not accepted as proof.
            const QFileInfo info(lokal + QLatin1Char('/') + e);
            if ((e == f || gleicherBericht) && !info.isSymLink() &&
                (it.value().first < 0 || info.size() == it.value().first))
                moegliche.append(info.filePath());
        }
        if (moegliche.isEmpty()) return false;
        // Names and sizes are no proof (archive names are dates): the content decides.
        const auto daten = ftp.get(FTPClient::dateiURL(ordner, f), FTPClient::kGrenzeArchiv);
        if (!daten || abgebrochen()) return false;
        // A local file that cannot be read compares as unequal, because the fetched data is known
        // to be present here.
        const bool gleich = std::any_of(
            moegliche.cbegin(), moegliche.cend(),
            [&](const QString& p) { return FileBytes::read(p, daten->size()) == daten; });
        if (!gleich) return false;
    }
    return true;
}

bool Auftraggeberordner::anlegen(const QUrl& url, const QString& auftraggeber, FTPClient& ftp,
                                 QStringList& fehler) {
    if (!ftp.mkdir(url)) {
        fehler.append(Saetze::ordnerNichtAngelegt(FTPClient::anzeige(url)));
        return false;
    }
    // A cancellation here leaves the folder without its name and adds no sentence. waehlen can
    // take up such a folder in a later run.
    if (abgebrochen()) return false;
    return nameSchreiben(url, auftraggeber, ftp, fehler);
}

bool Auftraggeberordner::nameSchreiben(const QUrl& url, const QString& auftraggeber, FTPClient& ftp,
                                       QStringList& fehler) {
    const auto adresse = FTPClient::dateiURL(url, A::auftraggebername);
    // The name is written as UTF-8 because waehlen decodes it that way and compares it exactly.
    if (!ftp.put(adresse, auftraggeber.toUtf8())) {
        fehler.append(Saetze::nichtGeschrieben(ftp, FTPClient::anzeige(adresse)));
        return false;
    }
    return true;
}

bool Auftraggeberordner::istNummernsuffix(QStringView rest) {
    if (rest.isEmpty()) return false;
    bool ok = false;
    // Converting there and back rejects other spellings, such as "+2", and a number too large for
    // an int fails in toInt.
    const int zahl = rest.toInt(&ok);
    return ok && QString::number(zahl) == rest;
}

bool Auftraggeberordner::abgebrochen() {
    const QThread* thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}
