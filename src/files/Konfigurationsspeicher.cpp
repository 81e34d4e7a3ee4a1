#include "files/Konfigurationsspeicher.h"

#include <QFileInfo>

#include "files/Adressbuch.h"
#include "files/Bilddatei.h"
#include "files/Einstellungsdatei.h"
#include "files/Persistenzdaten.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "store/DatenmodellApplikation.h"

namespace {

QString pfadIn(const QString& ordner, const QString& datei) {
    return ordner + QLatin1Char('/') + datei;
}

// The image settings of the table, each with its file.
template <typename F>
void fuerBilder(F&& f) {
    for (const Einstellung& e : DatenmodellApplikation::einstellungen())
        if (e.ablage == Einstellung::Ablage::Bilddatei)
            if (const auto* z = e.zugriffAls<QImage>()) f(QString(e.schluessel), *z);
}

}  // namespace

Konfigurationsspeicher::Konfigurationsspeicher(DatenmodellApplikation& modell,
                                               std::function<Konfigurationsorte()> orte)
    : modell_(modell), orte_(std::move(orte)) {}

Stammdatentabellen::Basisnamen Konfigurationsspeicher::basisnamen(
    const Konfigurationsorte& orte) const {
    return Stammdatentabellen::Basisnamen::zuApplikation(orte.applikationsname);
}

QString Konfigurationsspeicher::imOrdner(const QString& datei) const {
    return pfadIn(orte_().konfigurationsordner, datei);
}

void Konfigurationsspeicher::beschaedigt(Bereich bereich, const QStringList& pfade) {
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

bool Konfigurationsspeicher::geladen() const { return beschaedigt_.isEmpty(); }

QStringList Konfigurationsspeicher::beschaedigteDateien() const {
    QStringList pfade;
    for (const QStringList& p : beschaedigt_) pfade += p;
    return pfade;
}

// ---- Names ----

QString Konfigurationsspeicher::csvDateiname(const QString& basisname) const {
    return Stammdatentabellen::csvDateiname(basisname, modell_.dateinamenkonventionTextbausteine());
}

quint32 Konfigurationsspeicher::csvCodierung() const {
    return Stammdatentabellen::csvCodierung(modell_.datenformatTextbausteine());
}

QStringList Konfigurationsspeicher::materialauswahlDateinamen() const {
    return Stammdatentabellen::materialauswahlDateinamen(
        modell_.material()->materialauswahlGruppen(), basisnamen(orte_()),
        modell_.dateinamenkonventionTextbausteine());
}

QStringList Konfigurationsspeicher::materialauswahlGruppennamenExtrahieren(
    const QStringList& eintraege) const {
    return Stammdatentabellen::materialauswahlGruppennamenExtrahieren(
        eintraege, basisnamen(orte_()), modell_.dateinamenkonventionTextbausteine());
}

bool Konfigurationsspeicher::materialauswahlVorhanden() const {
    for (const DatenmodellMaterial::Gruppe& gruppe : modell_.material()->materialauswahl())
        if (!gruppe.isEmpty()) return true;
    return false;
}

void Konfigurationsspeicher::loeschungCSVDateien() const {
    const Konfigurationsorte orte = orte_();
    Stammdatentabellen::loeschungCSVDateien(orte.konfigurationsordner, basisnamen(orte),
                                            modell_.dateinamenkonventionTextbausteine(),
                                            modell_.adressbuchSpeicherformat());
}

QString Konfigurationsspeicher::dateinameAdressbuch() const {
    return Adressbuch::dateiname(modell_.adressbuchSpeicherformat(),
                                 modell_.dateinamenkonventionTextbausteine());
}

// ---- Loading ----

bool Konfigurationsspeicher::ladenTabelle(Bereich bereich, const QString& basisname,
                                          Zeilen& zeilen) {
    const QString pfad = imOrdner(csvDateiname(basisname));
    zeilen.clear();
    Stammdatentabellen::Tabelle tabelle = Stammdatentabellen::laden(pfad);
    zeilen.append(std::move(tabelle.zeilen));
    beschaedigt(bereich, tabelle.status == Stammdatentabellen::Lesestatus::Beschaedigt
                             ? QStringList{pfad}
                             : QStringList());
    return tabelle.gelesen();
}

bool Konfigurationsspeicher::ladenMitarbeiter() {
    return ladenTabelle(Bereich::Mitarbeiter, basisnamen(orte_()).mitarbeiter,
                        *modell_.mitarbeiterauswahl());
}

bool Konfigurationsspeicher::ladenArbeiten() {
    return ladenTabelle(Bereich::Arbeiten, basisnamen(orte_()).arbeiten,
                        *modell_.arbeitenauswahl());
}

bool Konfigurationsspeicher::ladenMaterialFreitext() {
    return ladenTabelle(Bereich::MaterialFreitext, basisnamen(orte_()).materialFreitext,
                        *modell_.materialfreitextauswahl());
}

bool Konfigurationsspeicher::ladenFahrtpauschalen() {
    return ladenTabelle(Bereich::Fahrtpauschalen, basisnamen(orte_()).fahrtpauschalen,
                        *modell_.fahrtpauschalenauswahl());
}

bool Konfigurationsspeicher::ladenZusatzfelder() {
    Stammdatentabellen::Ergebnis ergebnis;
    const auto zusatzfelder = modell_.zusatzfelder();
    for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n) {
        const QString pfad = imOrdner(csvDateiname(Stammdatentabellen::auswahlBasisname(n)));
        const Stammdatentabellen::Tabelle tabelle = Stammdatentabellen::laden(pfad);
        ergebnis.aufnehmen(pfad, tabelle);
        zusatzfelder->setAuswahlliste(n, tabelle.zeilen);
    }
    beschaedigt(Bereich::Zusatzfelder, ergebnis.beschaedigt);
    return ergebnis.ok;
}

bool Konfigurationsspeicher::ladenMaterial() {
    const Konfigurationsorte orte = orte_();
    const Stammdatentabellen::Ergebnis ergebnis = Stammdatentabellen::materialLaden(
        *modell_.material(), orte.konfigurationsordner, basisnamen(orte),
        modell_.dateinamenkonventionTextbausteine());
    beschaedigt(Bereich::Material, ergebnis.beschaedigt);
    return ergebnis.ok;
}

bool Konfigurationsspeicher::ladenAdressbuch() {
    const auto buch = modell_.adressbuch();
    buch->eintraege().clear();
    const QString pfad = imOrdner(dateinameAdressbuch());
    const bool ok = buch->laden(pfad, modell_.adressbuchSpeicherformat()) >= 0;
    beschaedigt(Bereich::Adressbuch,
                !ok && QFileInfo::exists(pfad) ? QStringList{pfad} : QStringList());
    return ok;
}

bool Konfigurationsspeicher::ladenEinstellungen() {
    const QString ordner = orte_().konfigurationsordner;
    modell_.initEinstellungen();

    bool ok = false;
    const QString pfad = pfadIn(ordner, Einstellungsdatei::dateiname);
    QStringList unlesbar;
    if (QFileInfo::exists(pfad)) {
        unlesbar.append(pfad);
        if (const std::optional<QByteArray> daten = FileBytes::read(pfad)) {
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
        const QString bildpfad = pfadIn(ordner, datei);
        const Bilddatei::Ergebnis bild = Bilddatei::laden(bildpfad);
        if (z.schreiben) z.schreiben(modell_, bild.bild);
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
    const Konfigurationsorte orte = orte_();
    beschaedigt_.clear();
    unlesbareBilder_.clear();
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
        beschaedigt(Bereich::Persistenzdaten,
                    {pfadIn(orte.anwendungsordner, Persistenzdaten::dateiname)});
    }

    if (Persistenzdaten::mitarbeiterFTPLaden(modell_, orte.anwendungsordner) ==
        Persistenzdaten::Status::Beschaedigt) {
        ok = false;
        beschaedigt(Bereich::MitarbeiterFTP,
                    {pfadIn(orte.anwendungsordner, Persistenzdaten::dateinameMitarbeiterFTP)});
    }

    if (!ladenMitarbeiter()) ok = false;
    if (!ladenArbeiten()) ok = false;
    if (!ladenMaterialFreitext()) ok = false;
    if (!ladenFahrtpauschalen()) ok = false;
    if (!ladenZusatzfelder()) ok = false;
    if (archiv) Persistenzdaten::lesenSuchtexteAuswahllisten(modell_, *archiv);
    if (!ladenMaterial()) ok = false;
    if (!ladenAdressbuch()) ok = false;
    qCInfo(lcFiles).noquote() << QStringLiteral("Adressbuch laden: %1").arg(ok ? 1 : 0);
    return ok;
}

// ---- Saving ----

bool Konfigurationsspeicher::speichern(Anlass anlass) {
    const Konfigurationsorte orte = orte_();
    const QString ordner = orte.konfigurationsordner;
    const QString archivpfad = pfadIn(orte.anwendungsordner, Persistenzdaten::dateiname);
    const QString einstellungspfad = pfadIn(ordner, Einstellungsdatei::dateiname);
    if (anlass == Anlass::Automatisch && !geladen()) {
        qCWarning(lcFiles).noquote()
            << QStringLiteral(
                   "Datenmodell:store: %1, %2 - nicht gespeichert, unlesbare Dateien: %3")
                   .arg(archivpfad, einstellungspfad,
                        beschaedigteDateien().join(QStringLiteral(", ")));
        return false;
    }

    bool ok = true;
    // The configuration folder must exist: saving never makes one up.
    const bool ordnerDa = QFileInfo(ordner).isDir();
    if (!ordnerDa) ok = false;
    const auto basis = basisnamen(orte);
    const quint32 codierung = csvCodierung();

    if (ordnerDa && !Einstellungsdatei::speichern(modell_, ordner)) ok = false;
    if (!Persistenzdaten::speichern(modell_, orte.anwendungsordner)) ok = false;

    if (ordnerDa) {
        const auto tabelle = [&](const QString& basisname,
                                 const std::shared_ptr<DatenmodellApplikation::Zeilenliste>& z) {
            if (!Stammdatentabellen::speichern(pfadIn(ordner, csvDateiname(basisname)),
                                               z ? *z : Zeilen(), codierung))
                ok = false;
        };
        tabelle(basis.mitarbeiter, modell_.mitarbeiterauswahl());
        tabelle(basis.arbeiten, modell_.arbeitenauswahl());
        if (!Stammdatentabellen::materialSpeichern(*modell_.material(), ordner, basis,
                                                   modell_.dateinamenkonventionTextbausteine(),
                                                   codierung))
            ok = false;
        tabelle(basis.materialFreitext, modell_.materialfreitextauswahl());
        tabelle(basis.fahrtpauschalen, modell_.fahrtpauschalenauswahl());
    }

    if (!Persistenzdaten::mitarbeiterFTPSpeichern(modell_, orte.anwendungsordner)) ok = false;

    if (ordnerDa) {
        fuerBilder([&](const QString& datei, const EinstellungZugriff<QImage>& z) {
            const QString pfad = pfadIn(ordner, datei);
            const QImage bild = z.lesen ? z.lesen(modell_) : QImage();
            // A file this program could not decode is not taken for "no image".
            if (bild.isNull() && unlesbareBilder_.contains(pfad)) return;
            if (!Bilddatei::bildSpeichern(bild, pfad)) ok = false;
            unlesbareBilder_.remove(pfad);
        });
        if (!modell_.adressbuch()->speichern(pfadIn(ordner, dateinameAdressbuch()),
                                             modell_.adressbuchSpeicherformat(), codierung))
            ok = false;
    }

    if (ok) {
        loeschungCSVDateien();
        beschaedigt_.clear();
    }
    qCInfo(lcFiles).noquote() << QStringLiteral("Datenmodell:store: %1, %2 - %3, %4/%5/%6 Berichte")
                                     .arg(archivpfad, einstellungspfad)
                                     .arg(ok ? 1 : 0)
                                     .arg(modell_.stundenberichte()->size())
                                     .arg(modell_.arbeitsauftraegeNeu()->size())
                                     .arg(modell_.arbeitsauftraegeBearbeitet()->size());
    return ok;
}
