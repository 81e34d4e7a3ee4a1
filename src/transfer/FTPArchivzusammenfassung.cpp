/*
 * Fetches archived reports from FTP servers into local archives on a worker thread. The start
 * resets the counters, turns accounts and configurations into items, publishes them under daten_
 * and only then starts the worker. The worker takes the items one after the other through
 * auftrag_, walks down the server's folders twice, to count and to copy, and decides each store
 * under the local archive's lock. Errors in the account rows go to fehler_, errors met while
 * working go to the item. The getters and statusText may be called meanwhile: they work on copies
 * taken under the lock and on atomic counters.
 */
#include "transfer/FTPArchivzusammenfassung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <thread>

#include "exchange/Archiv.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "transfer/FTPArchivzusammenfassungAuftrag.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "transfer/Synchronisierungssaetze.h"

namespace {

using A = FTPServerablage;
using Saetze = Synchronisierungssaetze;

QString unvollstaendig(const QString& name) {
    return QStringLiteral("Die ftp-Zugangsdaten für '%1' sind unvollständig.").arg(name);
}
QString ungueltig(const QString& name) {
    return QStringLiteral("Die ftp-URL für '%1' ist ungültig.").arg(name);
}
QString verzeichnisNichtLesbar(const QString& url) {
    return QStringLiteral(
               "Der ftp-Inhalt des Applikationsverzeichnisses '%1' kann nicht gelesen "
               "werden.")
        .arg(url);
}
QString nameNichtLesbar(const QString& url) {
    return QStringLiteral(
               "Der Originalname des Archivvverzeichnisses aus '%1' kann nicht gelesen "
               "werden.")
        .arg(url);
}
QString speicherungFehlgeschlagen(const QString& pfad, const QString& was) {
    // The two-argument arg fills both places in one pass, so a percent sign with a digit inside
    // the path is not taken for a placeholder.
    return QStringLiteral("Die lokale Speicherung des Archivinhalts in '%1' ist fehlgeschlagen: %2")
        .arg(pfad, was);
}
QString lokalNichtLesbar(const QString& pfad, const QString& was) {
    return QStringLiteral("Der lokale Archivinhalt in '%1' konnte nicht geladen werden: %2")
        .arg(pfad, was);
}
QString dateiNichtLesbar(const QString& url) {
    return QStringLiteral("Der ftp-Inhalt des Archivverzeichnisses '%1' kann nicht gelesen werden.")
        .arg(url);
}

// The client's name from a server's "_name_": UTF-8 text, blanks at both ends removed; none
// when it is empty or made of dots only.
std::optional<QString> auftraggeberAusName(const QByteArray& daten) {
    // Stateless makes a sequence cut off at the end of the data an error instead of a state kept
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in the conversion to QString, so hasError says something only after
    // this line.
    const QString text = QString(utf8.decode(daten)).trimmed();
    if (utf8.hasError() || text.isEmpty() ||
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char('.'); }))
        return std::nullopt;
    return text;
}

// Hidden and system files are listed too, because the result decides whether a name is free. A
// missing folder gives an empty list, the same as an empty one.
QStringList dateien(const QString& ordner) {
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

}  // namespace

FTPArchivzusammenfassung::FTPArchivzusammenfassung() : ftp_(FTPClient::init()) {}

FTPArchivzusammenfassung::~FTPArchivzusammenfassung() = default;

std::shared_ptr<FTPArchivzusammenfassung> FTPArchivzusammenfassung::init() {
    return std::make_shared<FTPArchivzusammenfassung>();
}

// ---- Start, state (main thread) ----

bool FTPArchivzusammenfassung::startTransfer() {
    const Datenmodell& d = Datenmodell::datenmodell();
    return startTransfer(d.mitarbeiterauswahlFTP(), d.archivzusammenfassungen());
}

// Returns false only while a run is still going. A start in which no row gave an item still
// returns true; its errors are then found in fehler().
bool FTPArchivzusammenfassung::startTransfer(const QList<QStringList>& konten,
                                             const Konfigurationen& konfigurationen) {
    // Must come before the resets: the counters and auftrag_ still belong to the running worker.
    if (arbeit_.laeuft()) return false;
    dateianzahlTransferiert_ = 0;
    dateianzahlLokalBereitsVorhanden_ = 0;
    dateianzahlGesamt_ = 0;
    // A cancelled run leaves its last item here.
    auftrag_.set(nullptr);

    QStringList fehler;
    QList<Auftrag> auftraege;
    for (const QStringList& zeile : konten) {
        if (zeile.isEmpty()) continue;
        // A row needs name, server, user and password; with three cells it is reported under its
        // first cell, which exists because empty rows were skipped above.
        if (zeile.size() < 4) {
            fehler.append(unvollstaendig(zeile[0]));
            continue;
        }
        // Adds the ftp scheme and the closing slash where they are missing. Gives nothing for
        // another scheme than ftp or ftps, a missing host, a query or a fragment.
        const auto server = FTPClient::verzeichnisURL(zeile[1]);
        if (!server) {
            fehler.append(ungueltig(zeile[0]));
            continue;
        }
        // One item per pair: two usable accounts and three configurations give six items, ordered
        // by account.
        for (const auto& konfiguration : konfigurationen) {
            if (!konfiguration) continue;
            auto a = std::make_shared<FTPArchivzusammenfassungAuftrag>();
            a->setApplikationskonfiguration(konfiguration);
            a->setName(zeile[0]);
            a->setUrl(server);
            a->setUser(zeile[2]);
            a->setPasswd(zeile[3]);
            a->setVerzeichnis(A::verzeichnisArchivzusammenfassung(*konfiguration));
            a->setArchiv(konfiguration->datenmodell()->archiv());
            auftraege.append(a);
        }
    }
    for (const QString& satz : std::as_const(fehler))
        qCWarning(lcTransfer).noquote() << "FTPArchivzusammenfassung:start" << satz;
    {
        // The lists were filled as locals, so the lock is held only for the assignments and a
        // reader never meets a half-built list.
        std::lock_guard lock(daten_);
        fehler_ = fehler;
        auftraege_ = auftraege;
        startzeit_ = QDateTime::currentDateTime();
    }
    qCInfo(lcTransfer).noquote() << "FTPArchivzusammenfassung:start" << auftraege.size();
    // Must follow the assignments above, since the worker begins by reading auftraege().
    arbeit_.starten([this] { execArchivzusammenfassung(); });
    return true;
}

bool FTPArchivzusammenfassung::fertig() const { return arbeit_.fertig(); }

void FTPArchivzusammenfassung::abbruch() { arbeit_.abbrechen(); }

bool FTPArchivzusammenfassung::warten(std::chrono::milliseconds frist) const {
    return arbeit_.warten(frist);
}

QDateTime FTPArchivzusammenfassung::startzeit() const {
    std::lock_guard lock(daten_);
    return startzeit_;
}
// The list is a copy, its entries are the shared items themselves, whose counters and errors the
// worker goes on changing.
QList<FTPArchivzusammenfassung::Auftrag> FTPArchivzusammenfassung::auftraege() const {
    std::lock_guard lock(daten_);
    return auftraege_;
}
QStringList FTPArchivzusammenfassung::fehler() const {
    std::lock_guard lock(daten_);
    return fehler_;
}

// While the run goes on, lists the items already counted; after its end or a cancel, lists every
// selected item with its errors and a closing sentence. The account errors of the start appear
// even when a configuration is given, as they belong to none.
QString FTPArchivzusammenfassung::statusText(const Applikationskonfiguration* konfiguration) const {
    const QList<Auftrag> alle = auftraege();
    QList<Auftrag> liste;
    QStringList namen;
    for (const Auftrag& a : alle) {
        // Compares the objects, not their names: another object for the same configuration matches
        // nothing.
        if (konfiguration && a->applikationskonfiguration().get() != konfiguration) continue;
        liste.append(a);
        namen.append(a->name());
    }
    // Without a configuration the heading has one name per item, so accounts A and B with two
    // configurations each read "A/A/B/B".
    const QString name = konfiguration ? konfiguration->name() : namen.join(QLatin1Char('/'));
    QString text = QStringLiteral("Automatische Archivzusammenfassung '%1' gestartet: ").arg(name);
    text += Datenmodell::stringFromDateTimeLang(startzeit()).value_or(QString());
    text += QStringLiteral("\n\n");

    const auto zeile = [](const Auftrag& a) {
        const auto k = a->applikationskonfiguration();
        return QStringLiteral("%1/%2: Von %3 Dateien %4 neu\n")
            .arg(a->name(), k ? k->name() : QString(), QString::number(a->dateianzahlGesamt()),
                 QString::number(a->dateianzahlNeu()));
    };
    // Read once, so that the choice of the form and the closing sentence agree even if a cancel
    // comes in between.
    const bool abgebrochen = arbeit_.abgebrochen();
    if (fertig() || abgebrochen) {
        const QStringList saetze = fehler();
        // Counts the account errors and those of the listed items: one incomplete account and two
        // item errors give "3 Fehler".
        qsizetype anzahl = saetze.size();
        for (const QString& satz : saetze) text += satz + QLatin1Char('\n');
        if (!saetze.isEmpty()) text += QLatin1Char('\n');
        for (const Auftrag& a : liste) {
            text += zeile(a);
            const QStringList eigene = a->fehler();
            anzahl += eigene.size();
            for (const QString& satz : eigene) text += satz + QLatin1Char('\n');
            text += QLatin1Char('\n');
        }
        if (abgebrochen)
            text += QStringLiteral("Archivzusammenfassung abgebrochen.\n");
        else if (anzahl > 0)
            text += QStringLiteral("Archivzusammenfassung beendet, %1 Fehler").arg(anzahl);
        else
            text += QStringLiteral("Archivzusammenfassung beendet, ok");
    } else {
        // A total of 0 means not counted yet, or nothing found on the server.
        for (const Auftrag& a : liste)
            if (a->dateianzahlGesamt() != 0) text += zeile(a) + QLatin1Char('\n');
    }
    return text;
}

// The full 64-bit sizes decide: 5000000000 and 705032704 bytes agree in their lower 32 bits and
// still do not match. The contents are not compared here.
bool FTPArchivzusammenfassung::archivdateiLokalVorhanden(
    const std::optional<QPair<qint64, int>>& eintrag, const QString& lokalerPfad) {
    if (!eintrag) return false;
    const QFileInfo info(lokalerPfad);
    // A missing file has size 0 for QFileInfo and would otherwise match an empty file in the
    // listing.
    if (!info.exists()) return false;
    // The listing's size read as a 32-bit whole number.
    return qint32(eintrag->first) == qint32(info.size()) && eintrag->first == info.size();
}

// ---- The run (worker thread) ----

bool FTPArchivzusammenfassung::abgebrochen() const {
    // Asks the calling thread's own flag, so the answer concerns the run only when called on the
    // worker.
    const QThread* thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}

// Sleeps in steps of 20 ms so that a cancel is noticed soon; true means cancelled. With a pause of
// zero the flag is still checked once.
bool FTPArchivzusammenfassung::pausieren() const {
    const auto ende = std::chrono::steady_clock::now() + pause_;
    while (std::chrono::steady_clock::now() < ende) {
        if (abgebrochen()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return abgebrochen();
}

void FTPArchivzusammenfassung::execArchivzusammenfassung() {
    // Clears a lost connection or a refusal remembered from the last run; while either stands, the
    // client's get does not retry.
    ftp_->verbindungZuruecksetzen();
    // Local PDFs may have changed since the last run, so its remembered comparisons must not be
    // used again.
    pdfVergleich_.leeren();
    for (const Auftrag& a : auftraege()) {
        auftrag_.set(a);
        // False means that a folder on the way could not be listed, which the item already
        // reports; a copy pass would only ask the same server again.
        if (execArchivzusammenfassungAuftrag(true)) {
            if (abgebrochen()) return;
            execArchivzusammenfassungAuftrag(false);
        }
        if (abgebrochen()) return;
    }
    auftrag_.set(nullptr);
    qCInfo(lcTransfer).noquote() << QStringLiteral("FTPArchivzusammenfassung:ende %1/%2+%3")
                                        .arg(QString::number(dateianzahlGesamt_),
                                             QString::number(dateianzahlTransferiert_),
                                             QString::number(dateianzahlLokalBereitsVorhanden_));
}

// Works on the item in auftrag_. Both passes walk down from the server's root, so the copy pass
// uses fresh listings. True also covers a cancel and a server without the wanted folder; callers
// must check abgebrochen() themselves.
bool FTPArchivzusammenfassung::execArchivzusammenfassungAuftrag(bool zaehlen) {
    const Auftrag auftrag = auftrag_.get();
    if (!auftrag) return false;
    FTPArchivzusammenfassungAuftrag& a = *auftrag;
    // One client serves all items, so the account has to be set again for each pass.
    ftp_->setUser(a.user());
    ftp_->setPasswd(a.passwd());

    // The employee's archive folder: the server, the application folder, "Archiv".
    QUrl aktuell = *a.url();
    // A cancel breaks off the listing in hand; that is no failure of the server.
    auto listing = ftp_->ls(aktuell);
    if (abgebrochen()) return true;
    if (!listing) {
        a.fehlerHinzufuegen(Saetze::ordnerNichtLesbar(*ftp_, Saetze::url(aktuell)));
        return false;
    }
    // "a/b" gives the steps a, b and the archive folder; an empty folder name leaves just the
    // archive folder.
    QStringList schritte = a.verzeichnis().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    schritte.append(A::archiv);
    // Each step is looked up in its parent's listing first. That separates a folder that does not
    // exist, which ends quietly, from one that exists but cannot be listed, which is an error.
    for (const QString& segment : std::as_const(schritte)) {
        // Nothing for this configuration on the employee's server: no message.
        if (!listing->contains(segment)) return true;
        const auto ordner = FTPClient::unterverzeichnisURL(aktuell, segment);
        if (!ordner) return true;
        aktuell = *ordner;
        listing = ftp_->ls(aktuell);
        if (abgebrochen()) return true;
        if (!listing) {
            a.fehlerHinzufuegen(verzeichnisNichtLesbar(Saetze::url(aktuell)));
            return false;
        }
    }
    const QStringList auftraggeberordner = *listing;

    if (!zaehlen) {
        kopieren(a, aktuell, auftraggeberordner);
        return true;
    }
    qint32 n = 0;
    for (const QString& ordner : auftraggeberordner) {
        // The file with the client's name is no report file: seven entries including it count as
        // six. A folder that cannot be listed adds nothing here; the copy pass reports it.
        if (const auto inhalt = ftp_->ls(FTPClient::unterverzeichnisURL(aktuell, ordner)))
            n += qint32(inhalt->size() - inhalt->count(A::auftraggebername));
        if (abgebrochen()) return true;
    }
    // Reached only after all folders were asked, so a cancelled count never enters the totals.
    dateianzahlGesamt_ += n;
    a.setDateianzahlGesamt(n);
    return true;
}

// Goes through the client folders: reads the client's name, finds the local folder, then takes the
// reports one by one. A failure skips the report or folder concerned; only a cancel or an unusable
// local archive ends the whole pass.
void FTPArchivzusammenfassung::kopieren(FTPArchivzusammenfassungAuftrag& a, const QUrl& urlArchiv,
                                        const QStringList& auftraggeberordner) {
    const auto archiv = a.archiv();
    if (!archiv) return;
    // A configuration whose folder is gone (an unmounted share) gets nothing: its folder is
    // never made again.
    const QString konfiguration = QFileInfo(archiv->getPfad()).absolutePath();
    if (archiv->getPfad().isEmpty() || !QFileInfo(konfiguration).isDir()) {
        a.fehlerHinzufuegen(
            speicherungFehlgeschlagen(archiv->getPfad(), Saetze::ordnerfehler(konfiguration)));
        return;
    }
    for (const QString& serverordner : auftraggeberordner) {
        const auto ordnerURL = FTPClient::unterverzeichnisURL(urlArchiv, serverordner);
        const auto listing = ordnerURL ? ftp_->lsLong(ordnerURL) : std::nullopt;
        if (abgebrochen()) return;
        if (!listing) {
            a.fehlerHinzufuegen(verzeichnisNichtLesbar(
                ordnerURL ? Saetze::url(ordnerURL) : Saetze::url(urlArchiv, serverordner)));
            continue;
        }
        // A listing exists only where ordnerURL has a value, so it can be dereferenced from here
        // on.
        const auto nameURL = FTPClient::dateiURL(*ordnerURL, A::auftraggebername);
        if (!listing->contains(A::auftraggebername)) {
            // A folder without its name, empty or not, names no client (the next upload of the
            // office completes one an interrupted upload left). A name the listing does not show
            // is not read.
            a.fehlerHinzufuegen(nameNichtLesbar(Saetze::url(nameURL)));
            continue;
        }
        const auto nameDaten = ftp_->get(nameURL, FTPClient::kGrenzeDokument);
        if (abgebrochen()) return;
        const auto name = nameDaten ? auftraggeberAusName(*nameDaten) : std::nullopt;
        if (!name) {
            a.fehlerHinzufuegen(nameNichtLesbar(Saetze::url(nameURL)));
            continue;
        }
        // The folder the archive itself uses for this client.
        const QString auftraggeber = Archiv::auftraggeberordnername(*name);
        const QString lokal = archiv->getPfad(auftraggeber);
        if (!archiv->auftraggeberordnerAnlegen(auftraggeber)) {
            a.fehlerHinzufuegen(speicherungFehlgeschlagen(lokal, Saetze::ordnerfehler(lokal)));
            continue;
        }
        // An unreadable folder would look empty below, and its reports would seem to be missing.
        if (!QFileInfo(lokal).isReadable()) {
            a.fehlerHinzufuegen(lokalNichtLesbar(lokal, Saetze::ordnerfehler(lokal)));
            continue;
        }
        // Taken without the archive's lock and only good for skipping downloads; the decision to
        // write uses a new list made under the lock.
        const QStringList schnappschuss = dateien(lokal);
        const auto lokalerPfad = [&](const QString& datei) -> QString {
            return lokal + QLatin1Char('/') + datei;
        };

        for (auto it = listing->cbegin(); it != listing->cend(); ++it) {
            const QString pdf = it.key();
            // The PDF stands for the report, and XML and CSV are looked up by its base name.
            // Without a PDF beside them they are not fetched.
            if (!pdf.endsWith(QLatin1String(".pdf"))) continue;
            const QString basis = Archiv::entferneSuffix(pdf);
            const QString xml = basis + QStringLiteral(".xml");
            const QString csv = basis + QStringLiteral(".csv");

            // Already present: the same names with the same sizes.
            if (schnappschuss.contains(pdf)) {
                bool gleich = true;
                // All three files must be in the listing and match. A report without a CSV on the
                // server is therefore downloaded again, and the content comparison below
                // recognises it.
                for (const QString& datei : {pdf, xml, csv}) {
                    const auto eintrag = listing->contains(datei)
                                             ? std::optional(listing->value(datei))
                                             : std::nullopt;
                    if (!archivdateiLokalVorhanden(eintrag, lokalerPfad(datei))) {
                        gleich = false;
                        break;
                    }
                }
                if (gleich) {
                    dateianzahlLokalBereitsVorhanden_ += 3;
                    continue;
                }
            }

            // Download the report's files.
            bool fehlgeschlagen = false;
            // The index is shared with namen and ziele: 0 PDF, 1 XML, 2 CSV. An empty entry means
            // the server has no such file.
            std::optional<QByteArray> inhalt[3];
            const QString namen[3] = {pdf, xml, csv};
            // The downloads are finished before the lock is taken, so slow transfers do not block
            // the archive. One failed file drops the whole report, and nothing of it is stored.
            for (int i = 0; i < 3; ++i) {
                if (i > 0 && !listing->contains(namen[i])) continue;
                const auto dateiURL = FTPClient::dateiURL(*ordnerURL, namen[i]);
                inhalt[i] = ftp_->get(dateiURL, FTPClient::kGrenzeArchiv);
                if (abgebrochen()) return;
                if (!inhalt[i]) {
                    const auto grenze = ftp_->zuGross();
                    a.fehlerHinzufuegen(grenze ? A::zuGross(Saetze::url(dateiURL), *grenze)
                                               : dateiNichtLesbar(Saetze::url(dateiURL)));
                    fehlgeschlagen = true;
                    break;
                }
            }
            if (fehlgeschlagen) continue;

            // Under the archive's lock: is the content there already, is the name free, and
            // the write onto the name decided.
            bool identisch = false;
            QString misslungen;
            // A return inside the lambda leaves only the locked part; the messages and counters
            // after it are still handled.
            const bool gesperrt = archiv->unterSperre([&] {
                // The folder may have gone, and files may have been added, since the first look
                // without the lock.
                archiv->auftraggeberordnerAnlegen(auftraggeber);
                const QStringList jetzt = dateien(lokal);
                const QByteArray hash = Inhaltsvergleich::hash(*inhalt[0]);
                for (const QString& datei : jetzt) {
                    if (!datei.endsWith(QLatin1String(".pdf"))) continue;
                    // The same content under any name counts as present, so a report stored
                    // earlier under another name is not stored twice. The XML and CSV are not
                    // compared.
                    if (pdfVergleich_.gleich(lokalerPfad(datei), *inhalt[0], hash)) {
                        identisch = true;
                        return;
                    }
                }
                // The content is new here, so a PDF with this base name, or just its XML or CSV,
                // belongs to another report and must not be overwritten.
                const bool namensvetter =
                    jetzt.contains(xml) || jetzt.contains(csv) ||
                    std::any_of(jetzt.cbegin(), jetzt.cend(), [&](const QString& datei) {
                        return datei.endsWith(QLatin1String(".pdf")) &&
                               Archiv::entferneSuffix(datei) == basis;
                    });
                QString ziel = pdf;
                if (namensvetter) {
                    QString kunde = auftraggeber;
                    // Without a reserved name nothing is written, and the report is named in the
                    // error.
                    const auto reserviert =
                        archiv->neuerStundenzettel(kunde, Archiv::entferneSuffixUndIndex(pdf));
                    if (!reserviert) {
                        misslungen = pdf + QLatin1Char(' ');
                        return;
                    }
                    ziel = Archiv::uebernahmeSuffix(pdf, *reserviert);
                }
                // XML and CSV names come from the final PDF name, so the three files stay together
                // after a renaming.
                const QString ziele[3] = {ziel, Archiv::getXMLName(ziel), Archiv::getCSVName(ziel)};
                for (int i = 0; i < 3; ++i) {
                    const auto pfad = archiv->getDateipfad(auftraggeber, ziele[i]);
                    if (!inhalt[i]) {
                        // The placeholder of a reserved name stands for no XML.
                        if (i == 1 && namensvetter && pfad && QFileInfo(*pfad).size() == 0)
                            QFile::remove(*pfad);
                        continue;
                    }
                    // A failed write does not stop the others; the failed names are collected for
                    // one message.
                    if (!pfad || !AtomicFile::write(*pfad, *inhalt[i]))
                        misslungen += ziele[i] + QLatin1Char(' ');
                }
            });
            if (!gesperrt) {
                // The archive stayed busy: the report is tried again in a later run.
                a.fehlerHinzufuegen(speicherungFehlgeschlagen(lokal, pdf + QLatin1Char(' ')));
                continue;
            }
            if (!misslungen.isEmpty())
                a.fehlerHinzufuegen(speicherungFehlgeschlagen(lokal, misslungen));
            // Counts the files fetched: PDF and XML without CSV give 2. If the content was there
            // already, these 2 count as transferred but not as new.
            const qint32 k = 1 + (inhalt[1] ? 1 : 0) + (inhalt[2] ? 1 : 0);
            dateianzahlTransferiert_ += k;
            // Reading and setting are two steps, which works because the worker alone changes
            // these counters during a run.
            a.setDateianzahlTransferiert(a.dateianzahlTransferiert() + k);
            if (!identisch) a.setDateianzahlNeu(a.dateianzahlNeu() + k);
            // Checked after the report is stored and counted, so a cancel does not leave it half
            // handled.
            if (abgebrochen()) return;
        }
        // Spares the server between client folders; folders skipped above go on without a pause.
        if (pausieren()) return;
    }
}
