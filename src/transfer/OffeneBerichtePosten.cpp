#include "transfer/OffeneBerichtePosten.h"

#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "exchange/XMLGenerator.h"
#include "exchange/XMLImport.h"
#include "files/OffeneBerichteVermerke.h"
#include "model/Stundenbericht.h"
#include "platform/Dateinamenform.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "store/DatenmodellApplikation.h"
#include "transfer/Abgleichstand.h"
#include "transfer/FTPServerablage.h"
#include "transfer/Synchronisierungslauf.h"
#include "transfer/Synchronisierungssaetze.h"
#include "transfer/Synchronisierungsschnappschuss.h"

namespace {
using A = FTPServerablage;
using Lauf = Synchronisierungslauf;
using Saetze = Synchronisierungssaetze;
}  // namespace

OffeneBerichtePosten::OffeneBerichtePosten() : Synchronisierungsposten(A::OffeneBerichte) {}

QString OffeneBerichtePosten::bezeichnung(const FTPSynchronisierung& /*job*/) const {
    return QStringLiteral("OffeneBerichte");
}

bool OffeneBerichtePosten::dateianzahlErmitteln(Synchronisierungslauf& lauf) {
    if (lauf.download()) {
        // Taken again by the download, with the files' sizes and times for what it kept.
        const auto urlOffene = FTPClient::unterverzeichnisURL(lauf.basis(), A::offeneBerichte);
        auto& gelistet = offenlisting_.emplace();
        gelistet.gelistet = QDateTime::currentDateTimeUtc();
        gelistet.listing = lauf.ftp().lsLong(urlOffene);
        if (gelistet.listing) gelistet.namen = gelistet.listing->keys();
        if (lauf.abgebrochen()) return false;
        if (gelistet.namen && !gelistet.namen->isEmpty() && lauf.abgleich())
            gelistet.staende = lauf.ftp().lsStaende(urlOffene);
        if (lauf.abgebrochen()) return false;
        if (gelistet.namen) lauf.dateienErwartet(qint32(gelistet.namen->size()));
    } else {
        // Each report's file is made before it is put: making it is work the progress
        // shows as well (the making of 2,000 files takes seconds).
        lauf.dateienErwartet(2 * qint32(lauf.offeneBerichte0().size()));
    }
    return true;
}

void OffeneBerichtePosten::laufBeendet() { offenlisting_.reset(); }

void OffeneBerichtePosten::uebertragen(Synchronisierungslauf& lauf, bool& ok) {
    const auto urlOffene = FTPClient::unterverzeichnisURL(lauf.basis(), A::offeneBerichte);
    if (!lauf.download() && !lauf.listing().contains(A::offeneBerichte)) {
        if (!lauf.ftp().mkdir(urlOffene)) {
            lauf.fehler(Saetze::ordnerNichtAngelegt(Saetze::url(urlOffene)));
            ok = false;
            return;
        }
        if (lauf.abgebrochen()) return;
    }
    // A download takes the listing its count made. Temporary names of uploads are none of the
    // reports' (the client deletes its own by name).
    const bool gezaehlt = lauf.download() && offenlisting_ && offenlisting_->namen;
    const auto dateien = gezaehlt ? offenlisting_->namen : lauf.ftp().ls(urlOffene);
    if (!dateien) {
        lauf.fehler(Saetze::nichtLesbar(lauf.ftp(), Saetze::url(urlOffene)));
        ok = false;
    }
    if (lauf.abgebrochen()) return;
    if (lauf.download())
        herunterladen(lauf, urlOffene, dateien, gezaehlt, ok);
    else
        hochladen(lauf, urlOffene, dateien, ok);
}

void OffeneBerichtePosten::herunterladen(Synchronisierungslauf& lauf,
                                         const std::optional<QUrl>& urlOffene,
                                         const std::optional<QStringList>& dateien, bool gezaehlt,
                                         bool& ok) {
    const Synchronisierungsschnappschuss& s = lauf.schnappschuss();
    Abgleichstand* const abgleich = lauf.abgleich();
    // With lost records nothing tells which server files this office had: what would be
    // taken waits for the user's decision instead (kandidaten).
    const bool zurEntscheidung = !s.vermerkeLesbar;
    QList<Bericht> eigeneHinzu;  // added from this office's own files
    const auto& staende = gezaehlt ? offenlisting_->staende : std::nullopt;
    // Each file's data: what was kept of it, or read now on both connections. The files are
    // taken in the listing's order, each as soon as it and the ones before it are here.
    const QStringList namen = dateien.value_or(QStringList());
    std::vector<std::optional<std::optional<QByteArray>>> bereit(std::size_t(namen.size()));
    QStringList saetze(namen.size());
    QList<qsizetype> abzurufen;
    QList<std::optional<QUrl>> adressen;
    QList<std::optional<qint64>> groessen;
    for (qsizetype i = 0; i < namen.size(); ++i) {
        const QString& name = namen.at(i);
        // A report file unchanged on the server since it was last fetched is read from
        // what was kept of it then.
        const QString serverpfad = A::offeneBerichte + QLatin1Char('/') + name;
        const auto stand = Lauf::standIn(staende, name);
        if (auto behalten =
                stand && abgleich ? abgleich->inhalt(serverpfad, *stand) : std::nullopt) {
            bereit[std::size_t(i)] = std::move(behalten);
            continue;
        }
        std::optional<qint64> groesse;
        if (stand)
            groesse = stand->groesse;
        else if (gezaehlt)
            groesse = Lauf::dateigroesse(*offenlisting_->listing, name);
        abzurufen.append(i);
        adressen.append(FTPClient::dateiURL(*urlOffene, name));
        groessen.append(groesse);
    }
    qsizetype naechster = 0;
    bool beendet = false;
    // Takes one file; false when the run was cancelled meanwhile.
    const auto nehmen = [&](const QString& name, std::optional<QByteArray> daten,
                            const QString& satz) -> bool {
        Bericht bericht;
        std::optional<QString> lesefehler;
        if (daten) {
            XMLImport leser(s.kontext);
            bericht = leser.erzeugeBerichtAusXML(*daten);
            lesefehler = leser.fehler();
        }
        if (lauf.abgebrochen()) return false;
        if (!daten) {
            lauf.fehler(satz);
            ok = false;
            return true;
        }
        if (!bericht) {
            lauf.fehler(Saetze::berichtNichtLesbar(Saetze::url(*urlOffene, name),
                                                   lesefehler.value_or(QString())));
            ok = false;
            return true;
        }
        lauf.zaehlen();
        const QString nummer = bericht->berichtNrAktuell();
        const QByteArray summe = OffeneBerichteVermerke::pruefsumme(*daten);
        // A file that holds what this office put on a server, or what it already took
        // from one (under any account and address, before or after a deletion), carries
        // nothing it has not seen: it never replaces the office's report, open and edited
        // since, nor brings back one that was sent or deleted. A file written anew since
        // is a report it has not seen.
        if (s.vermerke.bekannt(summe)) {
            qCInfo(lcTransfer).noquote() << "FTPSynchronisierung:offeneBerichte bekannt" << name;
            return true;
        }
        // A file the user saw and declined is not offered again (and stays on the server).
        if (s.vermerke.abgelehnt(summe)) {
            qCInfo(lcTransfer).noquote() << "FTPSynchronisierung:offeneBerichte abgelehnt" << name;
            return true;
        }
        // This office's own file of a report is what it uploaded; a tablet's file of the
        // same report is newer than that. One report number comes in once per run.
        const bool eigen = s.vermerke.eigen(name);
        lauf.mitErgebnis([&](Synchronisierungslauf::Berichtsergebnis& e) {
            if (zurEntscheidung) {
                e.kandidaten.append({name, summe, bericht});
                return;
            }
            e.vermerke.bekannt.insert(summe);
            OffeneBerichteVermerke::staendeAufnehmen(
                e.vermerke.stand, OffeneBerichteVermerke::berichtsstaende(*bericht), std::nullopt);
            const auto frueher =
                std::find_if(e.hinzu.begin(), e.hinzu.end(),
                             [&](const Bericht& b) { return b->berichtNrAktuell() == nummer; });
            if (frueher != e.hinzu.end() && (eigen || eigeneHinzu.contains(*frueher))) {
                if (!eigen) {
                    eigeneHinzu.removeOne(*frueher);
                    *frueher = bericht;
                }
                return;
            }
            for (const auto& [nr, offen] : s.offeneNummern) {
                if (nr == nummer) {
                    if (!e.entfernt.contains(offen)) e.entfernt.append(offen);
                    break;
                }
            }
            e.hinzu.append(bericht);
            if (eigen) eigeneHinzu.append(bericht);
        });
        return true;
    };
    const auto weiter = [&] {
        while (!beendet && naechster < namen.size() && bereit[std::size_t(naechster)]) {
            auto daten = std::move(*bereit[std::size_t(naechster)]);
            bereit[std::size_t(naechster)].reset();
            if (!nehmen(namen.at(naechster), std::move(daten), saetze.at(naechster)))
                beendet = true;
            ++naechster;
        }
    };
    weiter();
    lauf.ftp().getMehrere(
        adressen, FTPClient::kGrenzeDokument,
        [&](qsizetype j, std::optional<QByteArray> daten) {
            const qsizetype i = abzurufen.at(j);
            const QString& name = namen.at(i);
            const QString serverpfad = A::offeneBerichte + QLatin1Char('/') + name;
            const auto stand = Lauf::standIn(staende, name);
            // A report cut short is not read, whatever the server answered.
            if (daten && !Lauf::wieGelistet(daten->size(), groessen.at(j), name)) daten.reset();
            if (daten && stand && abgleich && daten->size() <= kGroessterBehaltenerBericht)
                abgleich->inhaltAufnehmen(serverpfad, *stand, *daten, offenlisting_->gelistet);
            else if (abgleich)
                abgleich->vergessen(serverpfad);
            if (!daten) saetze[i] = Saetze::nichtLesbar(lauf.ftp(), Saetze::url(*urlOffene, name));
            bereit[std::size_t(i)] = std::move(daten);
            weiter();
        },
        groessen);
    if (beendet || lauf.abgebrochen()) return;
    weiter();
    QList<Kandidat> offen;
    lauf.mitErgebnis([&](Synchronisierungslauf::Berichtsergebnis& e) { offen = e.kandidaten; });
    if (!offen.isEmpty()) {
        QStringList nummern;
        for (const Kandidat& k : offen) nummern.append(k.bericht->berichtNrAktuell());
        nummern.sort();
        lauf.verweigern(vermerkeUnbekannt(nummern), A::OffeneBerichte);
        ok = false;
    }
    // What was kept of report files the server no longer has goes.
    if (abgleich && dateien)
        abgleich->nurBehalten(A::offeneBerichte + QLatin1Char('/'),
                              QSet<QString>(dateien->cbegin(), dateien->cend()));
}

void OffeneBerichtePosten::hochladen(Synchronisierungslauf& lauf,
                                     const std::optional<QUrl>& urlOffene,
                                     const std::optional<QStringList>& dateien, bool& ok) {
    const Synchronisierungsschnappschuss& s = lauf.schnappschuss();
    // Every open report first, each replacing its file in one step; only then go the
    // stale files, and remainders of interrupted uploads. What a server file is to this office
    // is read from its content, never from its name: a report's file is replaced while it
    // holds what the office put or took, or when the office changed that report since it last
    // put it (told by the report's data); a file a tablet wrote anew otherwise stays,
    // and the next download takes it. Of the other files go those holding what the office put
    // or took (reports it has no more, tablets' files it took over); the rest is tablets' work
    // and stays. An interruption at any point leaves every report on the server.
    const QList<Bericht> berichte = lauf.offeneBerichte0();
    QStringList ziel;
    QStringList nummern;
    for (const Bericht& bericht : berichte) {
        ziel.append(A::berichtDateiname(bericht->berichtNrAktuell()).value_or(QString()));
        nummern.append(bericht->berichtNrAktuell());
    }
    // Reports whose numbers give one file name ("R.1" and "R 1": R_1.xml) would overwrite each
    // other there: none of them goes up, the server's file stays as it is, and so nothing
    // stale is deleted this time. The user tells them apart by a number.
    QSet<QString> doppelt;
    for (const auto& [name, gleiche] : gleicheDateinamen(ziel, nummern)) {
        lauf.fehler(A::gleicherDateiname(QStringLiteral("Berichte"), gleiche,
                                         Saetze::url(*urlOffene, name)));
        doppelt.insert(name);
        ok = false;
    }
    // What the run adds to the records, handed to the owner as it goes: only what came since
    // the last hand-over (neu) joins the owner's copy, so that a put's hand-over does not grow
    // with the number of reports. The contents this run puts (imLauf) count as known.
    OffeneBerichteVermerke::Aenderungen neu;
    OffeneBerichteVermerke::Pruefsummen imLauf;
    const auto aufnehmen = [&](const OffeneBerichteVermerke::Aenderungen& a) {
        imLauf.unite(a.bekannt);
        OffeneBerichteVermerke::danach(neu, a);
    };
    const auto festhalten = [&] {
        if (neu.isEmpty()) return;
        lauf.mitErgebnis([&](Synchronisierungslauf::Berichtsergebnis& e) {
            OffeneBerichteVermerke::danach(e.vermerke, neu);
        });
        neu.clear();
    };
    // Every report's file is made first. Whether the office changed a report since it put it
    // is told by the report's data, never by its file, which also carries the clock and the
    // settings. A report without a date gets the date its file was given when the office put
    // it as it is: the file of an unchanged report stays the same from one upload to the next.
    // A changed one gets the date a failed put gave it, if any: a retry writes the same file.
    QDateTime jetzt = s.jetzt;
    jetzt.setTime(QTime(jetzt.time().hour(), jetzt.time().minute()));
    struct Dokument {
        std::optional<QByteArray> inhalt;
        QByteArray summe;
        OffeneBerichteVermerke::Berichtsstaende stand;
        std::optional<QDateTime> datum;
        bool geaendert = false;
        bool hochladen = false;
    };
    QList<Dokument> dokumente;
    QTemporaryDir temporaer;  // private to this run
    const QString datei = temporaer.filePath(QStringLiteral("stundenzettel.xml"));
    for (qsizetype i = 0; i < berichte.size(); ++i) {
        const QString& name = ziel.at(i);
        Dokument& d = dokumente.emplace_back();
        if (name.isEmpty()) {
            // Left out, and so nothing stale is deleted this time.
            lauf.fehler(A::ohneBerichtsnummer());
            ok = false;
            continue;
        }
        if (doppelt.contains(name)) continue;
        const Bericht& bericht = berichte.at(i);
        // Only what reaches the file counts: the address-book entries reach it only while
        // the tablet uses the internal address book (read as the writer below reads it).
        const bool adressbuch = s.kontext && s.kontext->applikationsanbindung() == 1;
        d.stand = OffeneBerichteVermerke::berichtsstaende(*bericht);
        d.geaendert = !s.vermerke.standBekannt(d.stand, adressbuch);
        if (!bericht->datum().isValid())
            d.datum = (d.geaendert ? s.vermerke.vorgesehenesDatum(d.stand, adressbuch)
                                   : s.vermerke.datumZu(d.stand, adressbuch))
                          .value_or(jetzt);
        XMLGenerator schreiber(s.kontext);
        schreiber.setStundenbericht(bericht);
        schreiber.setDatumOhneAngabe(d.datum);
        const bool geschrieben = temporaer.isValid() && schreiber.generiereXML(datei, std::nullopt);
        d.inhalt = geschrieben ? FileBytes::read(datei) : std::nullopt;
        if (!d.inhalt) {
            lauf.fehler(Saetze::lokalNichtGeladen(datei));
            ok = false;
            continue;
        }
        d.summe = OffeneBerichteVermerke::pruefsumme(*d.inhalt);
        aufnehmen({{}, {{name, true}}});
        lauf.zaehlen();
        if (lauf.abgebrochen()) return;
    }
    const QSet<QString> vorhanden(dateien ? QSet<QString>(dateien->cbegin(), dateien->cend())
                                          : QSet<QString>());
    // The content of a server file; none (and the item failed) when it cannot be read.
    const auto serverinhalt = [&](const QString& name) -> std::optional<QByteArray> {
        const auto daten =
            lauf.ftp().get(FTPClient::dateiURL(*urlOffene, name), FTPClient::kGrenzeDokument);
        if (!daten && !lauf.abgebrochen()) {
            lauf.fehler(Saetze::nichtLesbar(lauf.ftp(), Saetze::url(*urlOffene, name)));
            ok = false;
        }
        return daten;
    };
    const auto bekannt = [&](const QByteArray& daten) {
        const QByteArray summe = OffeneBerichteVermerke::pruefsumme(daten);
        return s.vermerke.bekannt(summe) || imLauf.contains(summe);
    };
    // A report the office has not changed since it put it replaces the server's file only
    // while that holds what the office put or took: a tablet's rewrite is newer. What the
    // server holds already is not put again.
    QList<OffeneBerichteVermerke::Vormerkung> vormerkungen;
    for (qsizetype i = 0; i < berichte.size(); ++i) {
        const QString& name = ziel.at(i);
        Dokument& d = dokumente[i];
        if (!d.inhalt) continue;
        if (!d.geaendert) {
            if (!dateien) continue;  // what is there is unknown; the item has failed already
            if (vorhanden.contains(name)) {
                const auto dort = serverinhalt(name);
                if (lauf.abgebrochen()) return;
                if (!dort) continue;
                if (*dort == *d.inhalt) {
                    lauf.zaehlen();
                    continue;
                }
                if (!bekannt(*dort)) {
                    qCInfo(lcTransfer).noquote()
                        << "FTPSynchronisierung:offeneBerichte Tablettfassung bleibt" << name;
                    lauf.zaehlen();
                    continue;
                }
            }
        }
        d.hochladen = true;
        vormerkungen.append({s.vermerkschluessel, name, d.summe});
        imLauf.insert(d.summe);
    }
    // What is about to be put is known, by name and content, before the first put, in the
    // journal beside the persistent data, so that an upload killed at any point leaves no
    // file of this office's that the next run takes for a tablet's. That the report counts as
    // put is recorded only after its put succeeded: a failed or interrupted put leaves it
    // changed, and the next upload puts it over whatever the server holds then. Nothing is put
    // that the journal cannot record (a full disk): the run stops there and says why.
    const auto insJournal = [&](const QList<OffeneBerichteVermerke::Vormerkung>& liste,
                                bool erste) {
        QString ursache;
        if (OffeneBerichteVermerke::vormerken(s.anwendungsordner, liste, &ursache)) return true;
        lauf.fehler(nichtVorgemerkt(s.anwendungsordner, ursache, erste));
        ok = false;
        return false;
    };
    if (!vormerkungen.isEmpty() && !insJournal(vormerkungen, true)) {
        festhalten();
        return;
    }
    for (const auto& v : vormerkungen) aufnehmen({{v.summe}});
    festhalten();
    for (qsizetype i = 0; i < berichte.size(); ++i) {
        const QString& name = ziel.at(i);
        const Dokument& d = dokumente.at(i);
        if (!d.hochladen) continue;
        if (!lauf.ftp().put(FTPClient::dateiURL(*urlOffene, name), *d.inhalt)) {
            lauf.fehler(Saetze::nichtGeschrieben(lauf.ftp(), Saetze::url(*urlOffene, name)));
            ok = false;
            if (d.geaendert && d.datum) {
                OffeneBerichteVermerke::Aenderungen vorgesehen;
                OffeneBerichteVermerke::datumVorsehen(vorgesehen.stand, d.stand, *d.datum);
                aufnehmen(vorgesehen);
                festhalten();
            }
        } else {
            lauf.zaehlen();
            // The put went through: the report counts as put in what is handed over, also
            // when the journal cannot say so (its intent there keeps the file known).
            const bool vermerkt =
                insJournal({{s.vermerkschluessel, name, d.summe, d.stand, d.datum}}, false);
            OffeneBerichteVermerke::Aenderungen gesetzt;
            OffeneBerichteVermerke::staendeAufnehmen(gesetzt.stand, d.stand, d.datum);
            aufnehmen(gesetzt);
            festhalten();
            if (!vermerkt) return;
        }
        if (lauf.abgebrochen()) return;
    }
    // Nothing is deleted unless every open report is on the server.
    if (!dateien || !ok) return;

    const QSet<QString> zielnamen(ziel.cbegin(), ziel.cend());
    for (const QString& name : *dateien) {
        if (zielnamen.contains(name)) continue;
        const auto daten = serverinhalt(name);
        if (lauf.abgebrochen()) return;
        if (!daten) continue;
        const bool veraltet = bekannt(*daten);
        if (!veraltet) {
            qCInfo(lcTransfer).noquote() << "FTPSynchronisierung:offeneBerichte bleibt" << name;
            continue;
        }
        if (lauf.ftp().rm(FTPClient::dateiURL(*urlOffene, name))) {
            // Its checksum stays known: the same bytes put back bring nothing new.
            aufnehmen({{}, {{name, false}}});
            festhalten();
        } else {
            lauf.fehler(Saetze::nichtGeloescht(Saetze::url(*urlOffene, name)));
            ok = false;
        }
        if (lauf.abgebrochen()) return;
    }
    // Names of the office's own files that this server no longer has are dropped.
    for (const QString& name : s.vermerke.eigene())
        if (!vorhanden.contains(name) && !zielnamen.contains(name))
            aufnehmen({{}, {{name, false}}});
    festhalten();
}

QList<std::pair<QString, QStringList>> OffeneBerichtePosten::gleicheDateinamen(
    const QStringList& namen, const QStringList& nummern) {
    QList<std::pair<QString, QStringList>> gruppen;
    for (const QList<qsizetype>& gruppe : Dateinamenform::gleicheNamen(namen)) {
        QStringList gleiche;
        QStringList schreibweisen;
        for (const qsizetype i : gruppe) {
            gleiche.append(nummern.at(i));
            if (!schreibweisen.contains(namen.at(i))) schreibweisen.append(namen.at(i));
        }
        for (const QString& name : schreibweisen) gruppen.append({name, gleiche});
    }
    return gruppen;
}

QString OffeneBerichtePosten::vermerkeUnbekannt(const QStringList& nummern) {
    return QStringLiteral(
               "Die Aufzeichnung der bereits übertragenen offenen Berichte konnte nicht gelesen "
               "werden. Damit keine versendeten Berichte wiederkehren, wird kein offener Bericht "
               "übernommen, ohne dass Sie ihn ausgewählt haben. Auf dem Server sind diese "
               "Berichte nicht als bekannt vermerkt: %1. Bitte wählen Sie beim Laden der offenen "
               "Berichte (Seite Berichtauswahl oder Synchronisierung) aus, welche übernommen "
               "werden.")
        .arg(nummern.join(QStringLiteral(", ")));
}

QString OffeneBerichtePosten::nichtVorgemerkt(const QString& ordner, const QString& ursache,
                                              bool erste) {
    return QStringLiteral(
               "Die Vormerkung der hochzuladenden offenen Berichte konnte im Ordner '%1' nicht "
               "gespeichert werden: %2 Damit keine Datei auf den Server gelangt, die nicht als "
               "eigene vermerkt ist, %3 Sobald dort wieder gespeichert werden kann, lädt der "
               "nächste Abgleich hoch, was fehlt.")
        .arg(ordner, ursache,
             erste ? QStringLiteral("wurde kein offener Bericht hochgeladen.")
                   : QStringLiteral("wurden die übrigen offenen Berichte nicht hochgeladen."));
}
