#include "files/Konfigurationsspeicher.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

#include "files/Adressbuch.h"
#include "files/Bilddatei.h"
#include "files/Einstellungsdatei.h"
#include "files/Persistenzdaten.h"
#include "files/Tabellencodierungen.h"
#include "model/CSVTabelle.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "platform/AtomicFile.h"
#include "platform/Benachrichtigungen.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "platform/Speicherverwaltung.h"
#include "platform/Wartearbeit.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtskopien.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Speicherwarteschlange.h"

namespace {

// The image settings of the table, each with its file.
template <typename F>
void fuerBilder(F&& f) {
    for (const Einstellung& e : DatenmodellApplikation::einstellungen())
        if (e.ablage == Einstellung::Ablage::Bilddatei)
            if (const auto* z = e.zugriffAls<QImage>()) f(QString(e.schluessel), *z);
}

// One file's replaced characters for the user: blanks between them; a line break or other
// invisible character is shown by its code.
QString ersetzungszeile(const Stammdatentabellen::Ersetzung& e) {
    QStringList zeichen;
    for (const char32_t u : e.zeichen.toUcs4())
        zeichen.append(
            QChar::isPrint(u) && !QChar::isSpace(u)
                ? QString::fromUcs4(&u, 1)
                : QStringLiteral("U+%1").arg(quint32(u), 4, 16, QLatin1Char('0')).toUpper());
    return e.datei + QStringLiteral(": ") + zeichen.join(QLatin1Char(' '));
}

QStringList ersetzungszeilen(const Stammdatentabellen::Ersetzungen& ersetzungen) {
    QStringList zeilen;
    for (const Stammdatentabellen::Ersetzung& e : ersetzungen) zeilen.append(ersetzungszeile(e));
    return zeilen;
}

}  // namespace

Konfigurationsorte Konfigurationsorte::von(const Applikationskonfiguration* applikation) {
    Konfigurationsorte orte;
    if (!applikation) return orte;
    orte.konfigurationsordner = applikation->pfad();
    orte.applikationsname = applikation->applikationsname();
    const QString daten = Datenmodell::datenmodell().pfad();
    const QString form = Datenmodell::transformationDateiname(applikation->name());
    const bool einzeln =
        !form.isEmpty() && form != QLatin1String(".") && form != QLatin1String("..") &&
        form.toUtf8().size() <= Datenmodell::maximaleNamenslaenge &&
        std::none_of(form.cbegin(), form.cend(),
                     [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (!daten.isEmpty() && einzeln)
        orte.anwendungsordner = daten + QStringLiteral("/applikationen/") + form;
    return orte;
}

Konfigurationsspeicher::Konfigurationsspeicher(DatenmodellApplikation& modell)
    : Konfigurationsspeicher(modell,
                             [&modell] { return Konfigurationsorte::von(modell.applikation()); }) {}

Konfigurationsspeicher::Konfigurationsspeicher(DatenmodellApplikation& modell,
                                               std::function<Konfigurationsorte()> orte)
    : modell_(modell),
      orte_(std::move(orte)),
      berichtskopien_(std::make_shared<Berichtskopien>()) {}

Stammdatentabellen::Basisnamen Konfigurationsspeicher::basisnamen() const {
    return Stammdatentabellen::Basisnamen::zuApplikation(orte_().applikationsname);
}

QStringList Konfigurationsspeicher::materialauswahlDateinamen() const {
    return Stammdatentabellen::materialauswahlDateinamen(
        modell_.material()->materialauswahlGruppen(), basisnamen(),
        modell_.dateinamenkonventionTextbausteine());
}

QString Konfigurationsspeicher::imOrdner(const QString& datei) const {
    return Stammdatentabellen::dateipfad(orte_().konfigurationsordner, datei);
}

void Konfigurationsspeicher::beschaedigt(Bereich bereich, const QStringList& pfade) {
    ++ladestand_;
    if (pfade.isEmpty()) {
        beschaedigt_.remove(bereich);
        return;
    }
    beschaedigt_.insert(bereich, pfade);
    for (const QString& pfad : pfade)
        qCWarning(lcFiles).noquote()
            << QStringLiteral("DatenmodellApplikation:laden unlesbare Datei bleibt unverändert: %1")
                   .arg(pfad);
}

void Konfigurationsspeicher::abgleichMerken(const QString& pfad,
                                            const std::optional<Bilddatei::Abgleich>& abgleich) {
    if (abgleich)
        bildabgleich_.insert(pfad, *abgleich);
    else
        bildabgleich_.remove(pfad);
}

bool Konfigurationsspeicher::geladen() const { return !wartetAufLesen_ && beschaedigt_.isEmpty(); }

QStringList Konfigurationsspeicher::beschaedigteDateien() const {
    QStringList pfade;
    for (const QStringList& p : beschaedigt_) pfade += p;
    return pfade;
}

// ---- Loading ----

bool Konfigurationsspeicher::ladenTabelle(Bereich bereich, const QString& basisname,
                                          Zeilen& zeilen) {
    const QString pfad = imOrdner(modell_.csvDateiname(basisname));
    zeilen.clear();
    Stammdatentabellen::Tabelle tabelle = Stammdatentabellen::laden(pfad);
    zeilen.append(std::move(tabelle.zeilen));
    beschaedigt(bereich, tabelle.status == Stammdatentabellen::Lesestatus::Beschaedigt
                             ? QStringList{pfad}
                             : QStringList());
    return tabelle.gelesen();
}

bool Konfigurationsspeicher::ladenMitarbeiter() {
    return ladenTabelle(Bereich::Mitarbeiter, basisnamen().mitarbeiter,
                        *modell_.mitarbeiterauswahl());
}

bool Konfigurationsspeicher::ladenArbeiten() {
    return ladenTabelle(Bereich::Arbeiten, basisnamen().arbeiten, *modell_.arbeitenauswahl());
}

bool Konfigurationsspeicher::ladenMaterialFreitext() {
    return ladenTabelle(Bereich::MaterialFreitext, basisnamen().materialFreitext,
                        *modell_.materialfreitextauswahl());
}

bool Konfigurationsspeicher::ladenFahrtpauschalen() {
    return ladenTabelle(Bereich::Fahrtpauschalen, basisnamen().fahrtpauschalen,
                        *modell_.fahrtpauschalenauswahl());
}

bool Konfigurationsspeicher::ladenZusatzfelder() {
    Stammdatentabellen::Ergebnis ergebnis;
    const auto zusatzfelder = modell_.zusatzfelder();
    for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n) {
        const QString pfad =
            imOrdner(modell_.csvDateiname(Stammdatentabellen::auswahlBasisname(n)));
        const Stammdatentabellen::Tabelle tabelle = Stammdatentabellen::laden(pfad);
        ergebnis.aufnehmen(pfad, tabelle.status);
        zusatzfelder->setAuswahlliste(n, tabelle.zeilen);
    }
    beschaedigt(Bereich::Zusatzfelder, ergebnis.beschaedigt);
    return ergebnis.ok;
}

namespace {

// Whole readings under way on this thread (see ladenMaterial).
thread_local int ganzesLesen = 0;

}  // namespace

bool Konfigurationsspeicher::ladenMaterial() {
    const Konfigurationsorte orte = orte_();
    const auto material = modell_.material();
    // Read into a catalogue of its own while the window goes on, then put in place at once:
    // nobody sees one half read.
    DatenmodellMaterial neu = DatenmodellMaterial::initOhneInhalt();
    neu.setMaterialauswahlGruppen(material->materialauswahlGruppen());
    const Stammdatentabellen::Basisnamen basis = basisnamen();
    const int konvention = modell_.dateinamenkonventionTextbausteine();
    Stammdatentabellen::Ergebnis ergebnis;
    const auto lesen = [&] {
        ergebnis =
            Stammdatentabellen::materialLaden(neu, orte.konfigurationsordner, basis, konvention);
    };
    // Within a whole reading the rest of the model is half read: no loop turns over it.
    if (ganzesLesen > 0)
        lesen();
    else
        Wartearbeit::ausfuehren(lesen);
    *material = std::move(neu);
    beschaedigt(Bereich::Material, ergebnis.beschaedigt);
    return ergebnis.ok;
}

bool Konfigurationsspeicher::ladenAdressbuch() {
    const auto buch = modell_.adressbuch();
    buch->eintraege().clear();
    const QString pfad = imOrdner(modell_.dateinameAdressbuch());
    QString meldung;
    const bool ok = buch->laden(pfad, modell_.adressbuchSpeicherformat(), &meldung) >= 0;
    beschaedigt(Bereich::Adressbuch,
                !ok && QFileInfo::exists(pfad) ? QStringList{pfad} : QStringList());
    if (meldung.isEmpty())
        lademeldungen_.remove(Bereich::Adressbuch);
    else
        lademeldungen_.insert(Bereich::Adressbuch, meldung);
    return ok;
}

bool Konfigurationsspeicher::ladenEinstellungen() {
    const QString ordner = orte_().konfigurationsordner;
    modell_.initEinstellungen();

    bool ok = false;
    const QString pfad = Stammdatentabellen::dateipfad(ordner, Einstellungsdatei::dateiname);
    QStringList unlesbar;
    if (QFileInfo::exists(pfad)) {
        unlesbar.append(pfad);
        if (const std::optional<QByteArray> daten =
                FileBytes::read(pfad, Einstellungsdatei::kGroessteDateigroesse)) {
            QString fehler;
            ok = Einstellungsdatei::lesen(modell_, *daten, &fehler);
            if (ok)
                unlesbar.clear();
            else
                qCWarning(lcFiles).noquote()
                    << QStringLiteral("DatenmodellApplikation:ladenEinstellungen XML-Fehler: %1")
                           .arg(fehler);
        }
    }
    beschaedigt(Bereich::Einstellungen, unlesbar);

    bool logo = false;
    bool hintergrund = false;
    fuerBilder([&](const QString& datei, const EinstellungZugriff<QImage>& z) {
        const QString bildpfad = Stammdatentabellen::dateipfad(ordner, datei);
        const Bilddatei::Ergebnis bild = Bilddatei::laden(bildpfad);
        if (z.schreiben) z.schreiben(modell_, bild.bild);
        // Only a PNG file is as a save would write it; any other is converted at the next save.
        const std::optional<Bilddatei::Abgleich> abgleich =
            bild.format == "png" ? Bilddatei::abgleich(bild.bild, bildpfad) : std::nullopt;
        abgleichMerken(bildpfad, abgleich);
        if (bild.status == Bilddatei::Status::Unlesbar)
            unlesbareBilder_.insert(bildpfad);
        else
            unlesbareBilder_.remove(bildpfad);
        const bool gesetzt = !bild.bild.isNull();
        (datei == QLatin1String("logo") ? logo : hintergrund) = gesetzt;
    });
    qCInfo(lcFiles).noquote() << QStringLiteral(
                                     "DatenmodellApplikation:ladenEinstellungen: Logo %1, "
                                     "hintergrundFolgeseiten %2: %3")
                                     .arg(logo ? 1 : 0)
                                     .arg(hintergrund ? 1 : 0)
                                     .arg(ok ? 1 : 0);
    return ok;
}

bool Konfigurationsspeicher::laden() {
    ++ganzesLesen;
    const auto gelesen = qScopeGuard([] { --ganzesLesen; });
    const Konfigurationsorte orte = orte_();
    wartetAufLesen_ = false;
    beschaedigt_.clear();
    unlesbareBilder_.clear();
    bildabgleich_.clear();
    bool ok = true;

    modell_.initIntern();
    if (!ladenEinstellungen()) ok = false;

    Persistenzdaten::Status status = Persistenzdaten::Status::Fehlt;
    const std::optional<KeyedArchiveReader> archiv =
        Persistenzdaten::oeffnen(orte.anwendungsordner, &status);
    if (archiv)
        status = Persistenzdaten::lesen(modell_, *archiv);
    else
        Persistenzdaten::lesenOhneArchiv(modell_);
    if (status == Persistenzdaten::Status::Beschaedigt) {
        ok = false;
        beschaedigt(
            Bereich::Persistenzdaten,
            {Stammdatentabellen::dateipfad(orte.anwendungsordner, Persistenzdaten::dateiname)});
    }

    persistenzdatenUnlesbar_ = !archiv && status == Persistenzdaten::Status::Beschaedigt;
    if (!vermerkeLaden(orte.anwendungsordner, archiv ? &*archiv : nullptr,
                       persistenzdatenUnlesbar_))
        ok = false;

    if (Persistenzdaten::mitarbeiterFTPLaden(modell_, orte.anwendungsordner) ==
        Persistenzdaten::Status::Beschaedigt) {
        ok = false;
        beschaedigt(Bereich::MitarbeiterFTP,
                    {Stammdatentabellen::dateipfad(orte.anwendungsordner,
                                                   Persistenzdaten::dateinameMitarbeiterFTP)});
    }

    // Which table files are still as this program wrote them, and in which encoding.
    Tabellencodierungen::einlesen(
        Stammdatentabellen::dateipfad(orte.anwendungsordner, Tabellencodierungen::dateiname));
    if (!ladenMitarbeiter()) ok = false;
    if (!ladenArbeiten()) ok = false;
    if (!ladenMaterialFreitext()) ok = false;
    if (!ladenFahrtpauschalen()) ok = false;
    if (!ladenZusatzfelder()) ok = false;
    if (archiv) Persistenzdaten::lesenSuchtexteAuswahllisten(modell_, *archiv);
    if (!ladenMaterial()) ok = false;
    if (!ladenAdressbuch()) ok = false;
    qCInfo(lcFiles).noquote() << QStringLiteral("Adressbuch laden: %1").arg(ok ? 1 : 0);
    // The copies the next save starts from, taken with the reading (at the start on the
    // reader's thread): the first save then compares instead of copying every report. The
    // model's own copy is dropped.
    modell_.sicherungskopie();
    berichtskopien_->rundeAbschliessen();
    adressbuchKopie_ = modell_.adressbuch()->copyWithZone();
    // What the reading needed on the way (file contents, rows replaced) goes back now.
    Speicherverwaltung::freigeben();
    return ok;
}

QStringList Konfigurationsspeicher::lademeldungen() const {
    return schadensmeldungen() + lademeldungen_.values();
}

QStringList Konfigurationsspeicher::schadensmeldungen() const {
    const QString aufzeichnung = QStringLiteral(
        "Danach übernimmt das Laden der offenen Berichte keinen Bericht vom Server, ohne dass Sie "
        "ihn ausgewählt haben.");
    QStringList meldungen;
    for (auto it = beschaedigt_.cbegin(); it != beschaedigt_.cend(); ++it) {
        // A file refused for a reason of its own (too large) has its own message.
        if (lademeldungen_.contains(it.key())) continue;
        for (const QString& pfad : it.value()) {
            QString satz =
                QStringLiteral(
                    "Die Datei '%1' kann nicht gelesen werden. Speichern Sie die Konfiguration, "
                    "wird sie beiseitegelegt ('%1.defekt-…') und durch den jetzt geladenen Stand "
                    "ersetzt")
                    .arg(pfad);
            if (it.key() == Bereich::Persistenzdaten && persistenzdatenUnlesbar_) {
                const auto aktuell = modell_.aktuellerBericht();
                satz += QStringLiteral(
                            ": an Stelle ihrer offenen Berichte steht ein neuer, leerer Bericht "
                            "'%1', die Berichtsnummern zählen von dort an neu, ihre "
                            "Arbeitsaufträge und die Zugangsdaten der ftp-Server fehlen, und die "
                            "Aufzeichnung der bereits übertragenen offenen Berichte ist verloren. ")
                            .arg(aktuell ? aktuell->berichtNrAktuell() : QString()) +
                        aufzeichnung;
            } else if (it.key() == Bereich::Persistenzdaten) {
                satz += QStringLiteral(
                    ": was darin nicht gelesen werden kann (offene Berichte, Arbeitsaufträge "
                    "oder Kennwörter), fehlt danach.");
            } else if (it.key() == Bereich::Vermerke) {
                satz += QStringLiteral(
                            ": die Aufzeichnung der bereits übertragenen offenen Berichte ist "
                            "dann verloren. ") +
                        aufzeichnung;
            } else {
                satz += QStringLiteral(": ihr Inhalt fehlt danach.");
            }
            meldungen.append(satz);
        }
    }
    return meldungen;
}

QString Konfigurationsspeicher::nichtGeladenMeldung() const {
    if (wartetAufLesen_)
        return QStringLiteral(
            "Die Konfiguration wird noch geladen. Bis dahin wird sie nicht gespeichert, und "
            "nichts wird übertragen.");
    if (geladen()) return QString();
    return QStringLiteral(
               "Die Konfiguration wurde nicht vollständig geladen. Damit keine unlesbare Datei "
               "überschrieben wird, wird sie vor der Übertragung nicht gespeichert, und nichts "
               "wird übertragen.\n\n%1\n\nBitte prüfen Sie die Dateien im Dateimanager und "
               "speichern Sie die Konfiguration dann mit 'Speichern' im Menü "
               "'Applikationskonfiguration' (Strg+S).")
        .arg(schadensmeldungen().join(QStringLiteral("\n")));
}

bool Konfigurationsspeicher::vermerkeLaden(const QString& ordner, const KeyedArchiveReader* archiv,
                                           bool archivUnlesbar) {
    eingelesen_.clear();
    altVermerke_ = false;
    vermerkeBeschaedigt_ = archivUnlesbar;  // that file is reported as damaged already
    vermerke_ = {};
    // Records lost before (set aside by an earlier save) stay lost until the user decides.
    const bool verloren = archiv && Persistenzdaten::vermerkeVerloren(*archiv);
    QStringList unlesbar;
    const Persistenzdaten::Status status = archiv
                                               ? Persistenzdaten::lesenVermerke(*archiv, vermerke_)
                                               : Persistenzdaten::Status::Fehlt;
    if (status == Persistenzdaten::Status::Beschaedigt) {
        unlesbar.append(Stammdatentabellen::dateipfad(ordner, Persistenzdaten::dateiname));
    } else if (status == Persistenzdaten::Status::Fehlt && !archivUnlesbar) {
        // Written by an earlier version: its record files are taken over once.
        vermerke_ = OffeneBerichteVermerke::altLesen(ordner, &unlesbar, &altVermerke_);
        altVermerke_ = altVermerke_ && unlesbar.isEmpty();
    }
    const auto vormerkungen = OffeneBerichteVermerke::vormerkungen(ordner);
    if (!vormerkungen) {
        unlesbar.append(
            Stammdatentabellen::dateipfad(ordner, OffeneBerichteVermerke::dateinameVormerkungen));
    } else if (vormerkungen->isEmpty()) {
        // What an interrupted write of it left goes.
        OffeneBerichteVermerke::vormerkungenErledigt(ordner, {});
    } else {
        vermerke_.einlesen(*vormerkungen);
        eingelesen_ = *vormerkungen;
    }
    if (!unlesbar.isEmpty()) vermerkeBeschaedigt_ = true;
    // Records that know no report data (an earlier version's, or damaged ones) take the open
    // reports as they are now for put: a tablet's rewrite of one is kept, and only what the
    // office changes from here on counts as its change.
    if (status != Persistenzdaten::Status::Gelesen || vermerke_.ohneStaende())
        if (const auto offen = modell_.stundenberichte()) vermerke_.staendeAnnehmen(offen->liste());
    // Never taken for empty: what can be read is kept, and downloads of open reports take
    // nothing without the user's decision.
    vermerke_.setVerloren(verloren || vermerkeBeschaedigt_);
    beschaedigt(Bereich::Vermerke, unlesbar);
    return !vermerkeBeschaedigt_;
}

// ---- Saving ----

void Konfigurationsspeicher::setVermerke(const OffeneBerichteVermerke& vermerke) {
    vermerke_ = vermerke;
    if (vermerkeBeschaedigt_) vermerke_.setVerloren(true);
    vormerkungenEinlesen();
}

void Konfigurationsspeicher::vermerkeEntschieden(
    const OffeneBerichteVermerke::Aenderungen& aenderungen,
    const OffeneBerichteVermerke::Pruefsummen& abgelehnt) {
    vermerke_.anwenden(aenderungen);
    vermerke_.ablehnen(abgelehnt);
    vermerke_.setVerloren(false);
    qCInfo(lcFiles).noquote() << QStringLiteral(
        "Datenmodell:vermerke nach Entscheidung wieder vollständig");
}

void Konfigurationsspeicher::vermerkeUebernehmen(
    const OffeneBerichteVermerke::Aenderungen& aenderungen) {
    vermerke_.anwenden(aenderungen);
    vormerkungenEinlesen();
}

bool Konfigurationsspeicher::vormerkungenEinlesen() {
    const QString ordner = orte_().anwendungsordner;
    const auto vormerkungen = OffeneBerichteVermerke::vormerkungen(ordner);
    if (!vormerkungen) {
        vermerke_.setVerloren(true);
        qCWarning(lcFiles).noquote()
            << QStringLiteral("Datenmodell:vermerke unlesbar: %1")
                   .arg(Stammdatentabellen::dateipfad(
                       ordner, OffeneBerichteVermerke::dateinameVormerkungen));
        return false;
    }
    vermerke_.einlesen(*vormerkungen);
    QSet<OffeneBerichteVermerke::Vormerkung> schon(eingelesen_.cbegin(), eingelesen_.cend());
    for (const auto& v : *vormerkungen)
        if (!schon.contains(v)) {
            schon.insert(v);
            eingelesen_.append(v);
        }
    return true;
}

void Konfigurationsspeicher::ersetzungenMelden(const Stammdatentabellen::Ersetzungen& ersetzungen) {
    for (const Stammdatentabellen::Ersetzung& e : ersetzungen) {
        QSet<char32_t>& bekannt = ersetzungenBekannt_[e.datei];
        QString neu;
        for (const char32_t u : e.zeichen.toUcs4()) {
            if (bekannt.contains(u)) continue;
            bekannt.insert(u);
            neu += QString::fromUcs4(&u, 1);
        }
        if (neu.isEmpty()) continue;
        const auto offen = std::find_if(
            ersetzungenOffen_.begin(), ersetzungenOffen_.end(),
            [&e](const Stammdatentabellen::Ersetzung& o) { return o.datei == e.datei; });
        if (offen == ersetzungenOffen_.end())
            ersetzungenOffen_.append(Stammdatentabellen::Ersetzung{e.datei, neu});
        else
            offen->zeichen += neu;
        qCWarning(lcFiles).noquote()
            << QStringLiteral("Datenmodell:store Zeichen als ? gespeichert: %1")
                   .arg(ersetzungszeile({e.datei, neu}));
    }
    // Also what an earlier save found and nobody has collected yet.
    if (!ersetzungenOffen_.isEmpty())
        Benachrichtigungen::zentrale().posten(Benachrichtigung::TabellenzeichenErsetzt, nullptr);
}

QStringList Konfigurationsspeicher::ersetzteZeichenAbholen() {
    return ersetzungszeilen(std::exchange(ersetzungenOffen_, {}));
}

QStringList Konfigurationsspeicher::ersetzungenVorschau() const {
    const QString ordner = orte_().konfigurationsordner;
    const quint32 codierung = modell_.csvCodierung();
    if (!geladen() || codierung == CSVTabelle::CodierungUTF8 || !QFileInfo(ordner).isDir())
        return {};
    // The tables speichern writes in that encoding, each encoded in memory only.
    Stammdatentabellen::Ersetzungen ersetzungen;
    const auto pruefen = [&](const QString& datei, const CSVTabelle& csv) {
        QString ersetzt;
        csv.speichernMitCodierung(codierung, &ersetzt);
        Stammdatentabellen::ersetzungMerken(&ersetzungen, datei, ersetzt);
    };
    const auto zeilen = [&](const QString& datei, const Zeilen& z) {
        CSVTabelle csv;
        csv.zeilen() = z;
        pruefen(datei, csv);
    };
    const int konvention = modell_.dateinamenkonventionTextbausteine();
    for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n)
        zeilen(
            Stammdatentabellen::csvDateiname(Stammdatentabellen::auswahlBasisname(n), konvention),
            modell_.zusatzfelder()->auswahlliste(n));
    const auto basis = basisnamen();
    const auto tabelle = [&](const QString& basisname,
                             const std::shared_ptr<DatenmodellApplikation::Zeilenliste>& z) {
        zeilen(modell_.csvDateiname(basisname), z ? *z : Zeilen());
    };
    tabelle(basis.mitarbeiter, modell_.mitarbeiterauswahl());
    tabelle(basis.arbeiten, modell_.arbeitenauswahl());
    const DatenmodellMaterial& material = *modell_.material();
    const QStringList gruppendateien = Stammdatentabellen::materialauswahlDateinamen(
        material.materialauswahlGruppen(), basis, konvention);
    for (qsizetype i = 0; i < gruppendateien.size() && i < material.materialauswahl().size(); ++i) {
        CSVTabelle csv;
        csv.speicher() = material.materialauswahl().at(i);
        pruefen(gruppendateien.at(i), csv);
    }
    tabelle(basis.materialFreitext, modell_.materialfreitextauswahl());
    tabelle(basis.fahrtpauschalen, modell_.fahrtpauschalenauswahl());
    if (modell_.adressbuchSpeicherformat() == Adressbuch::SpeicherformatCSV)
        pruefen(modell_.dateinameAdressbuch(), modell_.adressbuch()->tabelle());
    return ersetzungszeilen(ersetzungen);
}

// What one save writes, taken on the main thread: a copy of the model (the writer never
// touches the one in use) and of the storage's records of its files.
struct Konfigurationsspeicher::Sicherungsstand {
    std::shared_ptr<DatenmodellApplikation> modell;
    Konfigurationsorte orte;
    Stammdatentabellen::Basisnamen basis;
    QList<OffeneBerichteVermerke::Vormerkung> eingelesen;
    bool altVermerke = false;
    QSet<QString> unlesbareBilder;
    QHash<QString, Bilddatei::Abgleich> bildabgleich;
    quint64 ladestand = 0;
    Anlass anlass = Anlass::Automatisch;
};

// What the writer did.
struct Konfigurationsspeicher::Sicherungsbericht {
    Sicherungsergebnis ergebnis;
    Stammdatentabellen::Ersetzungen ersetzungen;
    bool persistenzdaten = false;  // written, and the journal's entries taken out
    bool altEntfernt = false;
    QHash<QString, std::optional<Bilddatei::Abgleich>> bilder;  // written (or failed)
};

// One save in the queue: what it writes (replaced by a newer state while it waits) and,
// once written, what the writer did.
struct Konfigurationsspeicher::Sicherungslauf {
    std::shared_ptr<Sicherungsstand> stand;
    Sicherungsbericht bericht;
};

Konfigurationsspeicher::Sicherungsbericht Konfigurationsspeicher::schreiben(
    const Sicherungsstand& stand) {
    const DatenmodellApplikation& modell = *stand.modell;
    const Konfigurationsorte& orte = stand.orte;
    const QString ordner = orte.konfigurationsordner;
    Sicherungsbericht bericht;
    AtomicFile::takeFailures();
    bool ok = true;
    // The configuration folder must exist: saving never makes one up.
    const bool ordnerDa = QFileInfo(ordner).isDir();
    if (!ordnerDa) {
        ok = false;
        bericht.ergebnis.fehler.append(
            QStringLiteral("%1: Der Ordner ist nicht vorhanden").arg(ordner));
    }
    const auto& basis = stand.basis;
    const quint32 codierung = modell.csvCodierung();
    Stammdatentabellen::Ersetzungen& ersetzungen = bericht.ersetzungen;

    if (ordnerDa && !Einstellungsdatei::speichern(modell, ordner, &ersetzungen)) ok = false;
    if (Persistenzdaten::speichern(modell, orte.anwendungsordner)) {
        bericht.persistenzdaten = true;
        // What the records now hold on disk leaves the journal and the files of old.
        if (!stand.eingelesen.isEmpty())
            bericht.persistenzdaten = OffeneBerichteVermerke::vormerkungenErledigt(
                orte.anwendungsordner, stand.eingelesen);
        if (stand.altVermerke) {
            OffeneBerichteVermerke::altEntfernen(orte.anwendungsordner);
            bericht.altEntfernt = true;
        }
    } else {
        ok = false;
    }

    if (ordnerDa) {
        const auto tabelle = [&](const QString& basisname,
                                 const std::shared_ptr<DatenmodellApplikation::Zeilenliste>& z) {
            if (!Stammdatentabellen::speichern(
                    Stammdatentabellen::dateipfad(ordner, modell.csvDateiname(basisname)),
                    z ? *z : Zeilen(), codierung, &ersetzungen))
                ok = false;
        };
        tabelle(basis.mitarbeiter, modell.mitarbeiterauswahl());
        tabelle(basis.arbeiten, modell.arbeitenauswahl());
        if (!Stammdatentabellen::materialSpeichern(*modell.material(), ordner, basis,
                                                   modell.dateinamenkonventionTextbausteine(),
                                                   codierung, &ersetzungen))
            ok = false;
        tabelle(basis.materialFreitext, modell.materialfreitextauswahl());
        tabelle(basis.fahrtpauschalen, modell.fahrtpauschalenauswahl());
    }

    if (!Persistenzdaten::mitarbeiterFTPSpeichern(modell, orte.anwendungsordner)) ok = false;

    if (ordnerDa) {
        fuerBilder([&](const QString& datei, const EinstellungZugriff<QImage>& z) {
            const QString pfad = Stammdatentabellen::dateipfad(ordner, datei);
            const QImage bild = z.lesen ? z.lesen(modell) : QImage();
            // A file this program could not decode is not taken for "no image".
            if (bild.isNull() && stand.unlesbareBilder.contains(pfad)) return;
            // The file holds this very image still, as read or last written.
            if (const auto it = stand.bildabgleich.constFind(pfad);
                it != stand.bildabgleich.cend() && Bilddatei::unveraendert(*it, bild, pfad))
                return;
            const bool geschrieben = Bilddatei::bildSpeichern(bild, pfad);
            if (!geschrieben) ok = false;
            bericht.bilder.insert(pfad,
                                  geschrieben ? Bilddatei::abgleich(bild, pfad) : std::nullopt);
        });
        const QString adressbuchpfad =
            Stammdatentabellen::dateipfad(ordner, modell.dateinameAdressbuch());
        QString ersetzt;
        if (!modell.adressbuch()->speichern(adressbuchpfad, modell.adressbuchSpeicherformat(),
                                            codierung, &ersetzt))
            ok = false;
        Stammdatentabellen::ersetzungMerken(&ersetzungen, adressbuchpfad, ersetzt);
    }
    // Only a guide for reading the tables back: without it they are guessed, so a failure
    // here fails no save.
    const bool fehlschlaegeVorher = !ok;
    const QList<AtomicFile::Failure> fehlschlaege = AtomicFile::takeFailures();
    if (ordnerDa && QFileInfo(orte.anwendungsordner).isDir())
        Tabellencodierungen::sichern(
            Stammdatentabellen::dateipfad(orte.anwendungsordner, Tabellencodierungen::dateiname),
            ordner);
    AtomicFile::takeFailures();
    for (const AtomicFile::Failure& f : fehlschlaege)
        bericht.ergebnis.fehler.append(QStringLiteral("%1: %2").arg(f.path, f.cause));
    // A step that failed before any write (no application folder, a text that could not be
    // encoded): the user still learns which configuration.
    if (fehlschlaegeVorher && bericht.ergebnis.fehler.isEmpty())
        bericht.ergebnis.fehler.append(
            QStringLiteral("%1: Die Dateien der Konfiguration konnten nicht geschrieben werden")
                .arg(orte.anwendungsordner.isEmpty() ? ordner : orte.anwendungsordner));

    if (ok)
        Stammdatentabellen::loeschungCSVDateien(ordner, basis,
                                                modell.dateinamenkonventionTextbausteine(),
                                                modell.adressbuchSpeicherformat());
    bericht.ergebnis.ok = ok;
    qCInfo(lcFiles).noquote() << QStringLiteral("Datenmodell:store: %1, %2 - %3, %4/%5/%6 Berichte")
                                     .arg(Stammdatentabellen::dateipfad(orte.anwendungsordner,
                                                                        Persistenzdaten::dateiname),
                                          Stammdatentabellen::dateipfad(
                                              ordner, Einstellungsdatei::dateiname))
                                     .arg(ok ? 1 : 0)
                                     .arg(modell.stundenberichte()->size())
                                     .arg(modell.arbeitsauftraegeNeu()->size())
                                     .arg(modell.arbeitsauftraegeBearbeitet()->size());
    return bericht;
}

void Konfigurationsspeicher::sicherungAbschliessen(const Sicherungsstand& stand,
                                                   const Sicherungsbericht& bericht) {
    ersetzungenMelden(bericht.ersetzungen);
    // The journal's entries this save put into the persistent data are done with; those
    // taken in since stay for the next save.
    if (bericht.persistenzdaten && !stand.eingelesen.isEmpty()) {
        const QSet<OffeneBerichteVermerke::Vormerkung> erledigt(stand.eingelesen.cbegin(),
                                                                stand.eingelesen.cend());
        eingelesen_.removeIf([&erledigt](const OffeneBerichteVermerke::Vormerkung& v) {
            return erledigt.contains(v);
        });
    }
    // What the save found out about files no longer holds once they were read again.
    if (stand.ladestand != ladestand_) return;
    if (bericht.altEntfernt) altVermerke_ = false;
    for (auto it = bericht.bilder.cbegin(); it != bericht.bilder.cend(); ++it) {
        abgleichMerken(it.key(), it.value());
        unlesbareBilder_.remove(it.key());
    }
    if (bericht.ergebnis.ok) beschaedigt_.clear();
}

void Konfigurationsspeicher::sichern(Anlass anlass, Sicherungsende ende) {
    const Konfigurationsorte orte = orte_();
    const QString archivpfad =
        Stammdatentabellen::dateipfad(orte.anwendungsordner, Persistenzdaten::dateiname);
    const QString einstellungspfad =
        Stammdatentabellen::dateipfad(orte.konfigurationsordner, Einstellungsdatei::dateiname);
    auto& schlange = Speicherwarteschlange::zentrale();
    // A refusal is told in its turn, after the saves asked for before.
    const auto verweigern = [&](const QString& grund) {
        schlange.einreihen({}, [ende = std::move(ende)] {
            if (ende) ende({});
        });
        qCWarning(lcFiles).noquote()
            << QStringLiteral("Datenmodell:store: %1, %2 - nicht gespeichert, %3")
                   .arg(archivpfad, einstellungspfad, grund);
    };
    // Files not read yet are as they are on disk: no save of any kind writes over them.
    if (wartetAufLesen_) return verweigern(QStringLiteral("noch nicht gelesen"));
    if (anlass == Anlass::Automatisch && !geladen())
        return verweigern(QStringLiteral("unlesbare Dateien: %1")
                              .arg(beschaedigteDateien().join(QStringLiteral(", "))));

    // The user's own save replaces files that were damaged at load (or removes them, as a
    // material group that could not be read): each is first moved aside. A file that cannot
    // be moved aside is never overwritten: then nothing is written. Saves asked for before
    // write first: none of them writes over the files once they are moved.
    if (anlass == Anlass::Bewusst && !geladen()) {
        schlange.warten();
        QList<std::pair<QString, QString>> verschoben;
        for (const QString& pfad : beschaedigteDateien()) {
            if (!QFileInfo::exists(pfad)) continue;
            if (const std::optional<QString> ziel = AtomicFile::moveAside(pfad)) {
                verschoben.append({pfad, *ziel});
                continue;
            }
            // All or none: the files already moved go back to their places.
            for (const auto& [alt, neu] : verschoben) QFile::rename(neu, alt);
            return verweigern(
                QStringLiteral("unlesbare Datei lässt sich nicht beiseitelegen: %1").arg(pfad));
        }
        for (const auto& [alt, neu] : verschoben)
            qCWarning(lcFiles).noquote()
                << QStringLiteral("Datenmodell:store: unlesbare Datei %1 verschoben nach %2")
                       .arg(alt, neu);
        // No damaged file is left in place, whatever the writes below give. Lost records stay
        // lost: the persistent data written below says so.
        beschaedigt_.clear();
        vermerkeBeschaedigt_ = false;
        persistenzdatenUnlesbar_ = false;
    }

    auto stand = sicherungsstand(orte, anlass);
    // A save of this configuration that the writer has not taken yet writes this state
    // instead: the disk gets the newest state once, and each asker's follow-up still runs, in
    // order, once it is there.
    // Not into other folders (a rename meanwhile): the files of before stay until the data
    // store's archive names the new ones.
    const auto gleicheOrte = [&orte](const Konfigurationsorte& o) {
        return o.konfigurationsordner == orte.konfigurationsordner &&
               o.anwendungsordner == orte.anwendungsordner &&
               o.applikationsname == orte.applikationsname;
    };
    // Held by whichever follow-up takes it: a save that cannot take this one in keeps it.
    auto endeGeteilt = std::make_shared<Sicherungsende>(std::move(ende));
    if (wartend_ && gleicheOrte(wartend_->stand->orte)) {
        // The state replaced goes after the queue's lock is given back.
        std::shared_ptr<Sicherungsstand> abgeloest;
        const auto lauf = wartend_;
        if (schlange.nachreichen(
                lauf.get(), [&] { abgeloest = std::exchange(lauf->stand, stand); },
                [lauf, endeGeteilt] {
                    if (*endeGeteilt) (*endeGeteilt)(lauf->bericht.ergebnis);
                }))
            return;
    }
    auto lauf = std::make_shared<Sicherungslauf>();
    lauf->stand = std::move(stand);
    wartend_ = lauf;
    // A storage that is gone meanwhile (its model replaced by a reload) notes nothing.
    schlange.einreihen(
        [lauf] {
            lauf->bericht = schreiben(*lauf->stand);
            // The copy goes here too: freeing it would hold the main thread.
            lauf->stand->modell.reset();
        },
        [this, lebt = std::weak_ptr<const bool>(lebt_), lauf, endeGeteilt] {
            if (lebt.lock()) {
                sicherungAbschliessen(*lauf->stand, lauf->bericht);
                if (wartend_ == lauf) wartend_.reset();
            }
            if (*endeGeteilt) (*endeGeteilt)(lauf->bericht.ergebnis);
        },
        lauf.get());
}

std::shared_ptr<Konfigurationsspeicher::Sicherungsstand> Konfigurationsspeicher::sicherungsstand(
    const Konfigurationsorte& orte, Anlass anlass) {
    auto stand = std::make_shared<Sicherungsstand>();
    // Only what changed since the last save is copied; the rest is that save's copy.
    stand->modell = modell_.sicherungskopie();
    zuletztKopiert_.berichte = berichtskopien_->rundeAbschliessen();
    const auto adressbuch = modell_.adressbuch();
    zuletztKopiert_.adressbuch = !adressbuchKopie_ || !adressbuch->isEqual(*adressbuchKopie_);
    if (zuletztKopiert_.adressbuch) adressbuchKopie_ = adressbuch->copyWithZone();
    stand->modell->setAdressbuch(adressbuchKopie_);
    stand->modell->speicher().vermerke_ = vermerke_;
    stand->orte = orte;
    stand->basis = basisnamen();
    stand->eingelesen = eingelesen_;
    stand->altVermerke = altVermerke_;
    stand->unlesbareBilder = unlesbareBilder_;
    stand->bildabgleich = bildabgleich_;
    stand->ladestand = ladestand_;
    stand->anlass = anlass;
    return stand;
}

bool Konfigurationsspeicher::speichern(Anlass anlass) {
    bool ok = false;
    sichern(anlass, [&ok](const Sicherungsergebnis& e) { ok = e.ok; });
    Speicherwarteschlange::zentrale().warten();
    return ok;
}
