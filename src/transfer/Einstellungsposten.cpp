/*
 * Transfers the settings file and two images between the local folder and the server, in the
 * direction the run gives. Downloaded settings are parsed before they are stored, and parsing also
 * sets the naming convention and address-book format under which the run forms its later file
 * names. If these differ from the snapshot taken of the local configuration, uebertragen only
 * parks the data in aufgeschoben_. abschliessen then writes it or gives it up once the other items
 * have run, and laufBeendet drops whatever is left.
 */
#include "transfer/Einstellungsposten.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/NumberText.h"
#include "store/DatenmodellApplikation.h"
#include "transfer/Abgleichstand.h"
#include "transfer/FTPServerablage.h"
#include "transfer/Synchronisierungslauf.h"
#include "transfer/Synchronisierungssaetze.h"
#include "transfer/Synchronisierungsschnappschuss.h"

namespace {
using A = FTPServerablage;
using Saetze = Synchronisierungssaetze;
}  // namespace

Einstellungsposten::Einstellungsposten() : Synchronisierungsposten(A::Einstellungen) {}

QString Einstellungsposten::bezeichnung(const FTPSynchronisierung& /*job*/) const {
    return QStringLiteral("einstellungen");
}

bool Einstellungsposten::dateianzahlErmitteln(Synchronisierungslauf& lauf) {
    lauf.dateienErwartet(7);
    return true;
}

// A failure clears ok and adds a sentence, but the images still follow. Only a cancellation
// returns early.
void Einstellungsposten::uebertragen(Synchronisierungslauf& lauf, bool& ok) {
    const Synchronisierungsschnappschuss& s = lauf.schnappschuss();
    if (lauf.download()) {
        // Unchanged on both sides, the local file is the server's: it names the files that
        // follow.
        const auto lokal =
            lauf.unveraendert(A::einstellungen)
                ? FileBytes::read(lauf.lokalerPfad(A::einstellungen), FTPClient::kGrenzeDokument)
                : std::nullopt;
        // An empty answer from einstellungenPruefen means that the file parsed and its values were
        // taken over. A local file that does not parse is fetched again, even if it counts as
        // unchanged.
        if (lokal && !einstellungenPruefen(lauf, *lokal)) {
            lauf.zaehlen();
        } else {
            // The server's state is taken before the content. If the file is replaced in between,
            // the state recorded is not newer than the bytes.
            const auto stand = lauf.serverstand(A::einstellungen);
            const auto adresse = FTPClient::dateiURL(lauf.basis(), A::einstellungen);
            const auto daten = lauf.ftp().get(adresse, FTPClient::kGrenzeDokument);
            if (lauf.abgebrochen()) return;
            std::optional<QString> fehler;
            if (!daten || !lauf.ganz(A::einstellungen, *daten)) {
                lauf.fehler(Saetze::nichtLesbar(lauf.ftp(), Saetze::url(adresse)));
                ok = false;
            } else if ((fehler = einstellungenPruefen(lauf, *daten))) {
                // A file that does not parse never replaces the local settings.
                lauf.fehler(Saetze::einstellungenDefekt(*fehler));
                ok = false;
            } else if (lauf.dateinamenkonvention() != s.dateinamenkonvention ||
                       lauf.adressbuchformat() != s.adressbuchformat) {
                // Settings that name the tables otherwise replace the local ones only at the
                // run's end, once the tables under the new names are here: the folder never
                // holds settings whose tables are missing.
                aufgeschoben_ = Aufgeschoben{*daten, stand};
                // The file counts as transferred already, although abschliessen writes it later;
                // if that fails, abschliessen opens the item again.
                lauf.zaehlen();
            } else if (!lokalSchreiben(lauf.lokalerPfad(A::einstellungen), *daten)) {
                // The local file does not hold the fetched content, so no record may claim that
                // both sides agree.
                if (lauf.abgleich()) lauf.abgleich()->vergessen(A::einstellungen);
                lauf.fehler(Saetze::lokalNichtGespeichert(A::einstellungen));
                ok = false;
            } else {
                lauf.geladenAufnehmen(A::einstellungen, stand, daten->size());
                lauf.zaehlen();
            }
        }
        for (const QString& bild : {A::logo, A::hintergrundFolgeseiten}) {
            if (downloadBilddatei(lauf, bild))
                lauf.zaehlen();
            else
                ok = false;
            if (lauf.abgebrochen()) return;
        }
    } else {
        // Unlike a missing image, a missing settings file is an error: nothing is sent, and the
        // server keeps its own.
        const auto daten = FileBytes::read(lauf.lokalerPfad(A::einstellungen));
        if (!daten) {
            lauf.fehler(Saetze::lokalNichtGeladen(A::einstellungen));
            ok = false;
        } else if (const auto adresse = FTPClient::dateiURL(lauf.basis(), A::einstellungen);
                   !lauf.ftp().put(adresse, *daten)) {
            lauf.fehler(Saetze::nichtGeschrieben(lauf.ftp(), Saetze::url(adresse)));
            ok = false;
        } else {
            lauf.zaehlen();
        }
        if (lauf.abgebrochen()) return;
        for (const QString& bild : {A::logo, A::hintergrundFolgeseiten}) {
            if (uploadBilddatei(lauf, bild))
                lauf.zaehlen();
            else
                ok = false;
            if (lauf.abgebrochen()) return;
        }
    }
    if (ok) lauf.zaehlen();
}

void Einstellungsposten::abschliessen(Synchronisierungslauf& lauf) {
    if (!aufgeschoben_) return;
    // The parked data is taken out before anything can fail, so a second call finds nothing to do.
    const Aufgeschoben aufgeschoben = std::move(*aufgeschoben_);
    aufgeschoben_.reset();
    // The tables are checked first; if one is missing, the settings file is not touched at all.
    if (tabellenDa(lauf) &&
        lokalSchreiben(lauf.lokalerPfad(A::einstellungen), aufgeschoben.daten)) {
        lauf.geladenAufnehmen(A::einstellungen, aufgeschoben.stand, aufgeschoben.daten.size());
        return;
    }
    // The old settings stay with the tables they name; the item is pending again.
    if (lauf.abgleich()) lauf.abgleich()->vergessen(A::einstellungen);
    lauf.fehler(Saetze::lokalNichtGespeichert(A::einstellungen));
    lauf.wiederOffen(A::Einstellungen);
}

void Einstellungsposten::laufBeendet() { aufgeschoben_.reset(); }

// The new names come from the run, which has already taken over the values of the downloaded
// settings, the old names from the snapshot. This therefore gives a useful answer only after
// einstellungenPruefen.
bool Einstellungsposten::tabellenDa(const Synchronisierungslauf& lauf) {
    const Synchronisierungsschnappschuss& s = lauf.schnappschuss();
    // Each table is there under the name the new settings give it, or was not there under
    // the old name either (nothing the configuration loads now goes missing).
    const auto da = [&](const QString& neu, const QString& alt) {
        // The answer is false in one case only: the old file exists and the new one does not. A
        // table missing under both names does not hold the settings back.
        return QFileInfo::exists(lauf.lokalerPfad(neu)) ||
               !QFileInfo::exists(lauf.lokalerPfad(alt));
    };
    QStringList basisnamen = s.basis.alle();
    for (int i = 1; i <= 16; ++i) basisnamen.append(Stammdatentabellen::auswahlBasisname(i));
    for (const QString& basisname : std::as_const(basisnamen))
        if (!da(lauf.tabellendatei(basisname),
                Stammdatentabellen::csvDateiname(basisname, s.dateinamenkonvention)))
            return false;
    // The address book is checked apart from the tables because its file name depends on its
    // format as well as on the convention.
    return da(lauf.adressbuchdatei(), DatenmodellApplikation::dateinameAdressbuch(
                                          s.adressbuchformat, s.dateinamenkonvention));
}

// Reads the document as a stream and collects the two values locally. The run is changed only
// after the last check, so a defective file leaves its names as they were.
std::optional<QString> Einstellungsposten::einstellungenPruefen(Synchronisierungslauf& lauf,
                                                                const QByteArray& daten) {
    QXmlStreamReader leser(daten);
    std::optional<qint32> format;
    std::optional<qint32> konvention;
    QString inhalt;
    bool wurzel = false;
    while (!leser.atEnd()) {
        switch (leser.readNext()) {
            case QXmlStreamReader::StartElement:
                // Only the first element is checked for its name; it is the root.
                if (!wurzel && leser.name() != QLatin1String("einstellungen"))
                    return QStringLiteral("Das Dokument enthält keine Einstellungen.");
                wurzel = true;
                // Clearing the text at each start and end tag leaves only what directly precedes
                // the end tag. For <adressbuchSpeicherformat>1</adressbuchSpeicherformat> that is
                // "1", without the white space around the element.
                inhalt.clear();
                break;
            case QXmlStreamReader::Characters:
                // The reader may deliver one text in several pieces, so they are joined.
                inhalt += leser.text();
                break;
            case QXmlStreamReader::EndElement:
                if (leser.name() == QLatin1String("adressbuchSpeicherformat"))
                    format = NumberText::intValue(inhalt);
                else if (leser.name() == QLatin1String("dateinamenkonventionTextbausteine"))
                    konvention = NumberText::intValue(inhalt);
                inhalt.clear();
                break;
            default:
                break;
        }
    }
    // The loop ends at an error just as at the end of the document; only this query tells the two
    // apart.
    if (leser.hasError())
        return QStringLiteral("Zeile %1: %2").arg(leser.lineNumber()).arg(leser.errorString());
    if (!wurzel) return QStringLiteral("Das Dokument ist leer.");
    // Only a settings file that is taken names the files that follow.
    if (format) lauf.setAdressbuchformat(*format);
    if (konvention) lauf.setDateinamenkonvention(*konvention);
    return std::nullopt;
}

// True means that the local side now agrees with the server, which includes having no image at
// all.
bool Einstellungsposten::downloadBilddatei(Synchronisierungslauf& lauf, const QString& name) {
    if (lauf.unveraendert(name)) return true;
    const auto stand = lauf.serverstand(name);
    const QString pfad = lauf.lokalerPfad(name);
    Abgleichstand* const abgleich = lauf.abgleich();
    // No such image, as at the last fetch: the empty server file is unchanged, and the office
    // has none.
    if (stand && stand->groesse == 0 && abgleich && abgleich->inhalt(name, *stand) &&
        !QFileInfo::exists(pfad))
        return true;
    const auto adresse = FTPClient::dateiURL(lauf.basis(), name);
    const auto daten = lauf.ftp().get(adresse, FTPClient::kGrenzeDokument);
    if (!daten || !lauf.ganz(name, *daten)) {
        if (!lauf.abgebrochen()) lauf.fehler(Saetze::nichtLesbar(lauf.ftp(), Saetze::url(adresse)));
        return false;
    }
    if (daten->isEmpty()) {
        // An empty server file means the configuration has no such image.
        QFile::remove(pfad);
        // The recorded empty state allows the shortcut above to skip the fetch next time. If the
        // listed size is not 0, it does not fit the empty content, and the record is dropped
        // instead.
        if (abgleich && stand && stand->groesse == 0)
            abgleich->inhaltAufnehmen(name, *stand, *daten);
        else if (abgleich)
            abgleich->vergessen(name);
        return true;
    }
    // The old record goes before the file is replaced, so an interruption between the two cannot
    // leave it standing beside new content.
    if (abgleich) abgleich->vergessen(name);
    if (!lokalSchreiben(pfad, *daten)) {
        if (lauf.abgleich()) lauf.abgleich()->vergessen(name);
        lauf.fehler(Saetze::lokalNichtGespeichert(pfad));
        return false;
    }
    lauf.geladenAufnehmen(name, stand, daten->size());
    return true;
}

bool Einstellungsposten::uploadBilddatei(Synchronisierungslauf& lauf, const QString& name) {
    const QString pfad = lauf.lokalerPfad(name);
    QByteArray daten;  // no image: an empty file
    if (QFileInfo::exists(pfad)) {
        const auto gelesen = FileBytes::read(pfad);
        // An image that exists but cannot be read must not go up as an empty file: a download
        // would take that as "no image" and remove the local one.
        if (!gelesen) {
            lauf.fehler(Saetze::lokalNichtGeladen(pfad));
            return false;
        }
        daten = *gelesen;
    }
    const auto adresse = FTPClient::dateiURL(lauf.basis(), name);
    if (!lauf.ftp().put(adresse, daten)) {
        lauf.fehler(Saetze::nichtGeschrieben(lauf.ftp(), Saetze::url(adresse)));
        return false;
    }
    return true;
}

bool Einstellungsposten::lokalSchreiben(const QString& pfad, const QByteArray& daten) {
    const QFileInfo info(pfad);
    // The size is compared before the content, so most changed files need no read. A symbolic link
    // is not accepted as equal, even with the same bytes behind it.
    if (info.isFile() && !info.isSymLink() && info.size() == daten.size() &&
        FileBytes::read(pfad, daten.size()) == daten)
        return true;
    return AtomicFile::write(pfad, daten);
}
