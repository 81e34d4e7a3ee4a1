#include "transfer/Archivposten.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <deque>
#include <future>
#include <thread>

#include "exchange/Archiv.h"
#include "platform/FileBytes.h"
#include "transfer/Abgleichstand.h"
#include "transfer/Auftraggeberordner.h"
#include "transfer/FTPServerablage.h"
#include "transfer/Synchronisierungslauf.h"
#include "transfer/Synchronisierungssaetze.h"
#include "transfer/Synchronisierungsschnappschuss.h"

namespace {
using A = FTPServerablage;
using Lauf = Synchronisierungslauf;
using Saetze = Synchronisierungssaetze;
}  // namespace

Archivposten::Archivposten() : Synchronisierungsposten(A::Archiv) {}

QString Archivposten::bezeichnung(const FTPSynchronisierung& /*job*/) const {
    return QStringLiteral("Archiv");
}

bool Archivposten::dateianzahlErmitteln(Synchronisierungslauf& lauf) {
    if (lauf.download()) {
        // The listings of the count are the download's: each folder is listed once.
        const auto urlArchiv = FTPClient::unterverzeichnisURL(lauf.basis(), A::archiv);
        auto& gelistet = archivlisting_.emplace();
        gelistet.gelistet = QDateTime::currentDateTimeUtc();
        gelistet.archiv = lauf.ftp().lsLong(urlArchiv);
        if (lauf.abgebrochen()) return false;
        const auto ordner = gelistet.archiv ? gelistet.archiv->keys() : QStringList();
        for (const QString& c : ordner) {
            const auto ordnerURL = FTPClient::unterverzeichnisURL(*urlArchiv, c);
            // A stray file of the archive folder is no client.
            if (gelistet.archiv->value(c).second == 8) continue;
            auto staende = lauf.ftp().lsStaende(ordnerURL);
            if (lauf.abgebrochen()) return false;
            qsizetype anzahl = 0;
            if (staende) {
                staende->removeIf([](const auto& e) { return FTPClient::istUploadrest(e.key()); });
                anzahl = staende->size() - (staende->contains(A::auftraggebername) ? 1 : 0);
            } else if (auto inhalt = lauf.ftp().lsLong(ordnerURL)) {
                anzahl = inhalt->size() - (inhalt->contains(A::auftraggebername) ? 1 : 0);
                gelistet.listings.insert(c, std::move(*inhalt));
            }
            if (lauf.abgebrochen()) return false;
            gelistet.ordner.insert(c, std::move(staende));
            lauf.dateienErwartet(qint32(anzahl));
        }
    } else {
        const QString archiv = lauf.schnappschuss().pfad + QLatin1Char('/') + A::archiv;
        bool ok = false;
        qint32 anzahl = 0;
        for (const QString& c : Lauf::ordnereintraege(archiv, QDir::AllEntries, &ok)) {
            bool lesbar = false;
            anzahl += qint32(
                Lauf::ordnereintraege(archiv + QLatin1Char('/') + c, QDir::AllEntries, &lesbar)
                    .size());
        }
        lauf.dateienErwartet(anzahl);
    }
    return true;
}

void Archivposten::laufBeendet() { archivlisting_.reset(); }

std::optional<QString> Archivposten::transformiertesArchivverzeichnisZu(
    const QString& auftraggeber, const QStringList& serververzeichnisse, const QUrl& urlArchiv,
    FTPClient& ftp, QStringList& fehler) {
    const auto wahl = Auftraggeberordner::waehlen(auftraggeber, std::nullopt, serververzeichnisse,
                                                  urlArchiv, ftp, fehler);
    return wahl ? std::optional(wahl->name) : std::nullopt;
}

bool Archivposten::auftraggeberVerzeichnisAnlegen(const QUrl& url, const QString& auftraggeber,
                                                  FTPClient& ftp, QStringList& fehler) {
    return Auftraggeberordner::anlegen(url, auftraggeber, ftp, fehler);
}

void Archivposten::pauseNachAuftraggeber(const Synchronisierungslauf& lauf) {
    // The pause after a client folder lets the operations of other clients that wait for
    // the FTP lock in; with nobody waiting it would only lengthen the run.
    if (lauf.archivpause().count() > 0 && FTPClient::andereWarten())
        std::this_thread::sleep_for(lauf.archivpause());
}

void Archivposten::uebertragen(Synchronisierungslauf& lauf, bool& ok) {
    const auto urlArchiv = FTPClient::unterverzeichnisURL(lauf.basis(), A::archiv);
    if (!lauf.download() && !lauf.listing().contains(A::archiv)) {
        if (!lauf.ftp().mkdir(urlArchiv)) {
            lauf.fehler(Saetze::ordnerNichtAngelegt(Saetze::url(urlArchiv)));
            ok = false;
            return;
        }
        if (lauf.abgebrochen()) return;
    }
    // A download takes the listing its count made.
    auto serverordner = lauf.download() && archivlisting_ && archivlisting_->archiv
                            ? std::move(archivlisting_->archiv)
                            : lauf.ftp().lsLong(urlArchiv);
    if (!serverordner) {
        lauf.fehler(Saetze::nichtLesbar(lauf.ftp(), Saetze::url(urlArchiv)));
        ok = false;
        return;
    }
    if (lauf.abgebrochen()) return;
    QStringList ordner;
    for (auto it = serverordner->cbegin(); it != serverordner->cend(); ++it)
        if (it.value().second != 8) ordner.append(it.key());
    if (lauf.download())
        herunterladen(lauf, *urlArchiv, ordner, ok);
    else
        hochladen(lauf, *urlArchiv, ordner, ok);
}

void Archivposten::herunterladen(Synchronisierungslauf& lauf, const QUrl& urlArchiv,
                                 const QStringList& serverordner, bool& ok) {
    Archiv archiv(lauf.schnappschuss().pfad);
    // Without a state (no application folder) everything is fetched.
    Abgleichstand ohne{QString()};
    Abgleichstand& abgleich = lauf.abgleich() ? *lauf.abgleich() : ohne;
    // Fetched files replace the local ones in batches, written on helper threads while the
    // next batches are fetched: a batch's data is made durable with one wait for the disk
    // before any of its files replaces one (a wait per file would cost more than its fetch).
    // Batches are written one after the other in the order they were fetched (each helper
    // waits for the one before); some may wait to be written, so that a slow moment of the
    // disk does not stop the fetching. Their outcomes are taken in here in that order, all of
    // them before the download returns, also when it is cancelled.
    struct Ablage {
        QString pfad;
        QString serverpfad;
        std::optional<FTPClient::Dateistand> serverstand;
        qint64 groesse = 0;
        QDateTime gelistet;
    };
    QList<QPair<QString, QByteArray>> stapel;
    qint64 stapelbytes = 0;
    QList<Ablage> stapelAblagen;
    struct Wartend {
        std::shared_future<QStringList> ergebnis;
        QList<Ablage> ablagen;
        qint64 bytes = 0;
    };
    std::deque<Wartend> ausstehend;
    qint64 ausstehendBytes = 0;
    const auto einholen = [&] {
        if (ausstehend.empty()) return;
        auto [ergebnis, ablagen, bytes] = std::move(ausstehend.front());
        ausstehend.pop_front();
        ausstehendBytes -= bytes;
        const QStringList liste = ergebnis.get();
        const QSet<QString> fehlgeschlagen(liste.cbegin(), liste.cend());
        for (const Ablage& a : std::as_const(ablagen)) {
            if (fehlgeschlagen.contains(a.pfad)) {
                abgleich.vergessen(a.serverpfad);
                lauf.fehler(Saetze::lokalNichtGespeichert(a.pfad));
                ok = false;
                continue;
            }
            abgleich.aufnehmen(a.serverpfad, a.serverstand, a.groesse, a.pfad, a.gelistet);
            lauf.zaehlen();
        }
    };
    const auto festschreiben = [&] {
        // What is written already is taken in; the fetching waits only when too much waits.
        while (!ausstehend.empty() &&
               (ausstehend.size() >= kWartendeStapel || ausstehendBytes >= kWartendeBytes ||
                ausstehend.front().ergebnis.wait_for(std::chrono::seconds(0)) ==
                    std::future_status::ready))
            einholen();
        if (stapel.isEmpty()) return;
        const std::shared_future<QStringList> vorher =
            ausstehend.empty() ? std::shared_future<QStringList>() : ausstehend.back().ergebnis;
        ausstehend.push_back({std::async(std::launch::async,
                                         [vorher, dateien = std::move(stapel)] {
                                             if (vorher.valid()) vorher.wait();
                                             return Lauf::alleSchreiben(dateien);
                                         })
                                  .share(),
                              std::move(stapelAblagen), stapelbytes});
        ausstehendBytes += stapelbytes;
        stapel.clear();
        stapelbytes = 0;
        stapelAblagen.clear();
    };
    struct AmEnde {
        const decltype(festschreiben)& f;
        const decltype(einholen)& e;
        const decltype(ausstehend)& a;
        ~AmEnde() {
            f();
            while (!a.empty()) e();
        }
    } amEnde{festschreiben, einholen, ausstehend};
    for (const QString& c : serverordner) {
        if (lauf.abgebrochen()) return;
        const auto ordnerURL = FTPClient::unterverzeichnisURL(urlArchiv, c);
        // The folder as the count listed it, or listed now.
        const bool gezaehlt = archivlisting_ && archivlisting_->ordner.contains(c);
        const QDateTime gelistet =
            gezaehlt ? archivlisting_->gelistet : QDateTime::currentDateTimeUtc();
        const auto staende =
            gezaehlt ? archivlisting_->ordner.value(c) : lauf.ftp().lsStaende(ordnerURL);
        if (lauf.abgebrochen()) return;
        // The files the server stated are the listing; only without them the folder's long
        // listing is taken (the count's, or listed now).
        std::optional<FTPClient::Listing> inhalt;
        if (staende) {
            inhalt.emplace();
            for (auto s = staende->cbegin(); s != staende->cend(); ++s)
                if (!FTPClient::istUploadrest(s.key())) inhalt->insert(s.key(), {s->groesse, 8});
        } else if (gezaehlt && archivlisting_->listings.contains(c)) {
            inhalt = archivlisting_->listings.take(c);
        } else {
            inhalt = lauf.ftp().lsLong(ordnerURL);
        }
        if (lauf.abgebrochen()) return;
        if (!inhalt) {
            lauf.fehler(Saetze::nichtLesbar(lauf.ftp(), Saetze::url(ordnerURL)));
            ok = false;
            continue;
        }
        const auto nameURL = FTPClient::dateiURL(*ordnerURL, A::auftraggebername);
        if (!inhalt->contains(A::auftraggebername)) {
            // A folder an interrupted upload left without its name: empty, it holds nothing to
            // fetch (the next upload completes it); with files, it names no client. A name the
            // listing does not show is not there to be read.
            if (!inhalt->isEmpty()) {
                lauf.fehler(Saetze::nichtLesbar(lauf.ftp(), Saetze::url(nameURL)));
                ok = false;
            }
            continue;
        }
        const QString namenspfad =
            A::archiv + QLatin1Char('/') + c + QLatin1Char('/') + A::auftraggebername;
        const auto namensstand = Lauf::standIn(staende, A::auftraggebername);
        // The client's name file, unchanged on the server, is not fetched again.
        auto namensdaten = namensstand ? abgleich.inhalt(namenspfad, *namensstand) : std::nullopt;
        if (!namensdaten) {
            namensdaten = lauf.ftp().get(nameURL, FTPClient::kGrenzeDokument);
            // Cut short, it would name another client.
            if (namensdaten &&
                !Lauf::wieGelistet(namensdaten->size(),
                                   Lauf::dateigroesse(*inhalt, A::auftraggebername), namenspfad))
                namensdaten.reset();
            if (namensdaten && namensstand)
                abgleich.inhaltAufnehmen(namenspfad, *namensstand, *namensdaten, gelistet);
        }
        const auto auftraggeber = namensdaten ? auftraggeberAusName(*namensdaten) : std::nullopt;
        if (lauf.abgebrochen()) return;
        if (!auftraggeber) {
            lauf.fehler(Saetze::nichtLesbar(lauf.ftp(), Saetze::url(nameURL)));
            ok = false;
            continue;
        }
        // The client folder only through the archive's checked names: never outside it.
        const QString archivordner = archiv.getPfad();
        const QString lokal = archiv.getPfad(*auftraggeber);
        if (!QFileInfo(lokal).isDir() && !archiv.auftraggeberordnerAnlegen(*auftraggeber)) {
            lauf.fehler(
                Saetze::lokalerOrdnerNichtAngelegt(lokal, Saetze::ordnerfehler(archivordner)));
            ok = false;
        }
        // Checked once for all its files (resolving the folder costs a look-up per level).
        const auto geprueft = archiv.getAuftraggeberordner(*auftraggeber);
        const auto dateipfad = [&](const QString& f) {
            return geprueft ? Archiv::getDateipfadIn(*geprueft, f) : std::nullopt;
        };
        // What is unchanged on both sides stays; the rest is fetched, two files at a time
        // where the server takes that.
        struct Abruf {
            QString name;
            QString serverpfad;
            std::optional<FTPClient::Dateistand> serverstand;
            std::optional<qint64> groesse;  // as listed
        };
        QList<Abruf> abrufe;
        QList<std::optional<QUrl>> adressen;
        QList<std::optional<qint64>> groessen;
        for (auto it = inhalt->cbegin(); it != inhalt->cend(); ++it) {
            const QString& f = it.key();
            if (f == A::auftraggebername || it.value().second == 4) continue;
            const QString serverpfad = A::archiv + QLatin1Char('/') + c + QLatin1Char('/') + f;
            const auto serverstand = Lauf::standIn(staende, f);
            const auto zielpfad = dateipfad(f);
            if (serverstand && zielpfad &&
                abgleich.unveraendert(serverpfad, *serverstand, *zielpfad)) {
                lauf.zaehlen();
                continue;
            }
            abrufe.append({f, serverpfad, serverstand, Lauf::dateigroesse(*inhalt, f)});
            adressen.append(FTPClient::dateiURL(*ordnerURL, f));
            groessen.append(abrufe.constLast().groesse);
        }
        lauf.ftp().getMehrere(
            adressen, FTPClient::kGrenzeArchiv,
            [&](qsizetype i, std::optional<QByteArray> daten) {
                const Abruf& abruf = abrufe.at(i);
                if (lauf.abgebrochen()) return;
                // A file cut short never replaces the local one.
                if (daten && !Lauf::wieGelistet(daten->size(), abruf.groesse, abruf.serverpfad))
                    daten.reset();
                if (!daten) {
                    lauf.fehler(
                        Saetze::nichtLesbar(lauf.ftp(), Saetze::url(*ordnerURL, abruf.name)));
                    ok = false;
                    return;
                }
                const auto pfad = dateipfad(abruf.name);
                if (!pfad) {
                    abgleich.vergessen(abruf.serverpfad);
                    lauf.fehler(
                        Saetze::lokalNichtGespeichert(lokal + QLatin1Char('/') + abruf.name));
                    ok = false;
                    return;
                }
                // The whole file is here: it goes into the next batch.
                stapelAblagen.append(
                    {*pfad, abruf.serverpfad, abruf.serverstand, daten->size(), gelistet});
                stapelbytes += daten->size();
                stapel.append({*pfad, std::move(*daten)});
                if (stapel.size() >= kStapeldateien || stapelbytes >= kStapelbytes) festschreiben();
            },
            groessen);
        if (lauf.abgebrochen()) return;
        pauseNachAuftraggeber(lauf);
    }
}

void Archivposten::hochladen(Synchronisierungslauf& lauf, const QUrl& urlArchiv,
                             QStringList serverordner, bool& ok) {
    const QString archivpfad = lauf.schnappschuss().pfad + QLatin1Char('/') + A::archiv;
    // A configuration that has archived nothing has no archive folder yet: nothing to send.
    // Only a folder that is not there at all counts so (a link to nowhere, a file or a folder
    // that cannot be read are failures).
    if (const QFileInfo info(archivpfad); !info.exists() && !info.isSymLink()) return;
    bool lesbar = false;
    const QStringList eintraege = Lauf::ordnereintraege(archivpfad, QDir::AllEntries, &lesbar);
    if (!lesbar) {
        lauf.fehler(Saetze::lokalerOrdnerNichtLesbar(archivpfad, Saetze::ordnerfehler(archivpfad)));
        ok = false;
        return;
    }
    for (const QString& c : eintraege) {
        const QString lokal = archivpfad + QLatin1Char('/') + c;
        const QFileInfo info(lokal);
        // Only client folders: stray files of the archive folder have no server folder.
        if (!info.isDir() || info.isSymLink()) continue;
        QStringList fehler;
        const auto wahl =
            Auftraggeberordner::waehlen(c, lokal, serverordner, urlArchiv, lauf.ftp(), fehler);
        if (lauf.abgebrochen()) return;
        const auto ordnerURL =
            wahl ? FTPClient::unterverzeichnisURL(urlArchiv, wahl->name) : std::nullopt;
        bool bereit = wahl && ordnerURL;
        if (wahl && !ordnerURL)
            fehler.append(Saetze::ordnerNichtAngelegt(Saetze::url(urlArchiv, wahl->name)));
        const bool neu = bereit && wahl->zustand == Auftraggeberordner::Zustand::Neu;
        if (neu) {
            bereit = Auftraggeberordner::anlegen(*ordnerURL, c, lauf.ftp(), fehler);
            if (bereit) serverordner.append(wahl->name);
        } else if (bereit && wahl->zustand == Auftraggeberordner::Zustand::OhneName) {
            bereit = Auftraggeberordner::nameSchreiben(*ordnerURL, c, lauf.ftp(), fehler);
        }
        for (const QString& satz : std::as_const(fehler)) lauf.fehler(satz);
        if (!bereit) {
            ok = false;
            continue;
        }
        QStringList serverdateien;
        if (!neu) {
            // The listing the choice made, else one now.
            const auto inhalt = wahl->dateien ? wahl->dateien : lauf.ftp().ls(ordnerURL);
            if (!inhalt) {
                lauf.fehler(Saetze::nichtLesbar(lauf.ftp(), Saetze::url(ordnerURL)));
                ok = false;
                continue;
            }
            serverdateien = *inhalt;
        }
        if (lauf.abgebrochen()) return;
        bool ordnerLesbar = false;
        const QStringList dateien = Lauf::ordnereintraege(lokal, QDir::Files, &ordnerLesbar);
        if (!ordnerLesbar) {
            lauf.fehler(Saetze::lokalerOrdnerNichtLesbar(lokal, Saetze::ordnerfehler(lokal)));
            ok = false;
            continue;
        }
        QSet<QString> serverbasen;
        for (const QString& f : serverdateien)
            if (f.endsWith(QLatin1String(".pdf"))) serverbasen.insert(Archiv::entferneSuffix(f));
        const QSet<QString> vorhanden(serverdateien.cbegin(), serverdateien.cend());
        for (const QString& f : dateien) {
            if (A::istUnterbrocheneSpeicherung(f)) continue;
            if (!neu &&
                (vorhanden.contains(f) || (f.endsWith(QLatin1String(".pdf")) &&
                                           serverbasen.contains(Archiv::entferneSuffix(f))))) {
                lauf.zaehlen();
                continue;
            }
            const QString pfad = lokal + QLatin1Char('/') + f;
            const auto daten = FileBytes::read(pfad);
            if (!daten) {
                lauf.fehler(Saetze::lokalNichtGeladen(pfad));
                ok = false;
                continue;
            }
            if (!lauf.ftp().put(FTPClient::dateiURL(*ordnerURL, f), *daten)) {
                lauf.fehler(Saetze::nichtGeschrieben(lauf.ftp(), Saetze::url(*ordnerURL, f)));
                ok = false;
                continue;
            }
            lauf.zaehlen();
        }
        pauseNachAuftraggeber(lauf);
    }
}

std::optional<QString> Archivposten::auftraggeberAusName(const QByteArray& daten) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(daten);
    if (utf8.hasError()) return std::nullopt;
    QString name;
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control) name += c;
    name = Archiv::stringToDateiname(name.trimmed());
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (name.isEmpty() ||
        std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QLatin1Char('.'); }))
        return std::nullopt;
    return name;
}
