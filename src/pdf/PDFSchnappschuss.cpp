/*
 * Freezes the settings and one report into an object that a PDF rendering can read while the live
 * model goes on changing. erstellen first takes the page-frame settings and a full settings copy
 * through einstellungenUebernehmen, then copies and groups the report, and last reads the resolved
 * headings from the live configuration. aktuellerBericht finds the active configuration's report
 * and hands both to erstellen. Settings that arrive as shared pointers are cloned or dereferenced
 * on the way, instead of having their pointers passed on.
 */
#include "pdf/PDFSchnappschuss.h"

#include <type_traits>
#include <variant>

#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

// Settings held as shared objects are copied, so the rendering never reads an object that
// the user's pages change meanwhile. A missing object becomes the default.
template <typename T>
std::shared_ptr<T> tief(const std::shared_ptr<T>& wert) {
    // Callers can use the result without a null check. Only the pointed-to object is copied: a T
    // that held pointers of its own would still share their targets.
    return wert ? std::make_shared<T>(*wert) : std::make_shared<T>();
}
// Overload resolution prefers the shared_ptr version above as the more specialised one, so this
// one takes the plain values and the visitor below can call tief for either kind.
template <typename T>
T tief(const T& wert) {
    return wert;
}

template <typename T>
const T& objekt(const std::shared_ptr<T>& wert) {
    // One default object per T, alive until the program ends, so the reference returned for a null
    // pointer stays valid. For a non-null pointer the reference lasts only as long as its object
    // does, so callers copy from it at once.
    static const T standard;
    return wert ? *wert : standard;
}

}  // namespace

std::shared_ptr<DatenmodellApplikation> PDFSchnappschuss::einstellungenKopieren(
    const DatenmodellApplikation& m) {
    auto kopie = std::make_shared<DatenmodellApplikation>(nullptr);
    for (const Einstellung& einstellung : DatenmodellApplikation::einstellungen()) {
        // The accessors are a variant over the setting types. The generic lambda is instantiated
        // for each alternative, so what lesen returns goes straight to the matching schreiben
        // without a conversion by hand.
        std::visit(
            [&](const auto& zugriff) {
                // An entry without a reader or without a writer is skipped, and the copy keeps the
                // value it was constructed with.
                if (zugriff.lesen && zugriff.schreiben) {
                    zugriff.schreiben(*kopie, tief(zugriff.lesen(m)));
                }
            },
            einstellung.zugriff);
    }
    // Custom fields and selection lists are cloned separately from the settings loop. Unlike in
    // tief, a null pointer is not replaced by a new object here: the copy keeps what its
    // constructor gave it.
    if (const auto felder = m.zusatzfelder()) {
        kopie->setZusatzfelder(std::make_shared<DatenmodellZusatzfelder>(*felder));
    }
    if (const auto listen = m.auswahleintraege()) {
        kopie->setAuswahleintraege(std::make_shared<DatenmodellAuswahleintraege>(*listen));
    }
    return kopie;
}

void PDFSchnappschuss::einstellungenUebernehmen(const DatenmodellApplikation& m) {
    konfiguration = einstellungenKopieren(m);
// Both macros need the field here and the getter of m to have the same name. A new page-frame
// setting needs a field in the struct and a line in this list; without the line the field silently
// keeps its initial value.
#define VELMORA_WERT(name) name = m.name();
// For getters that return a shared pointer: the object is copied into a by-value field, and a null
// pointer gives a default-constructed font or line.
#define VELMORA_OBJEKT(name) name = objekt(m.name());
    VELMORA_WERT(papierformat)
    VELMORA_WERT(seitenrandOben)
    VELMORA_WERT(seitenrandUnten)
    VELMORA_WERT(seitenrandRechts)
    VELMORA_WERT(seitenrandLinks)
    VELMORA_WERT(seitenzahlPositionierung)
    VELMORA_OBJEKT(seitenzahlSchriftkonfiguration)
    VELMORA_WERT(auftragnehmerLogo)
    VELMORA_WERT(hintergrundFolgeseiten)
    VELMORA_WERT(logoverwendung)
    VELMORA_WERT(logodarstellung)
    VELMORA_WERT(layoutFensterumschlag)
    VELMORA_WERT(datumplatzierung)
    VELMORA_WERT(platzierungBerichtnr)
    VELMORA_WERT(umrahmungEntfallRechnungsadresse)
    VELMORA_WERT(umrahmungEntfallAusfuehrungsort)
    VELMORA_WERT(umrahmungEntfallBerichtNr)
    VELMORA_WERT(auftragnehmerAdresseSichtfenster)
    VELMORA_WERT(beschriftungDatum)
    VELMORA_OBJEKT(ueberschriftStundenberichtSchriftkonfiguration)
    VELMORA_OBJEKT(ueberschriftRechnungsadresseSchriftkonfiguration)
    VELMORA_OBJEKT(beschriftungRechnungsadresseSchriftkonfiguration)
    VELMORA_OBJEKT(ueberschriftAusfuehrungsortSchriftkonfiguration)
    VELMORA_OBJEKT(beschriftungAusfuehrungsortSchriftkonfiguration)
    VELMORA_OBJEKT(auftragnehmerAdresseSichtfensterSchriftkonfiguration)
    VELMORA_OBJEKT(beschriftungDatumSchriftkonfiguration)
    VELMORA_OBJEKT(ueberschriftBerichtNrSchriftkonfiguration)
    VELMORA_OBJEKT(umrahmungRechnungsadresseStrichkonfiguration)
    VELMORA_OBJEKT(umrahmungAusfuehrungsortStrichkonfiguration)
    VELMORA_OBJEKT(umrahmungBerichtNrStrichkonfiguration)
    VELMORA_WERT(fussnote)
    VELMORA_WERT(fussnoteZusatz1)
    VELMORA_WERT(fussnoteZusatz2)
    VELMORA_WERT(fussnoteZusatz3)
    VELMORA_OBJEKT(fussnoteSchriftkonfiguration)
    VELMORA_OBJEKT(fussnoteZusatz1Schriftkonfiguration)
    VELMORA_OBJEKT(fussnoteZusatz2Schriftkonfiguration)
    VELMORA_OBJEKT(fussnoteZusatz3Schriftkonfiguration)
    VELMORA_OBJEKT(ueberschriftUnterschriftSchriftkonfiguration)
    VELMORA_OBJEKT(ueberschriftUnterschrift2Schriftkonfiguration)
    VELMORA_OBJEKT(beschriftungUnterschriftSchriftkonfiguration)
    VELMORA_OBJEKT(beschriftungUnterschrift2Schriftkonfiguration)
    VELMORA_WERT(umrahmungEntfallUnterschrift)
    VELMORA_OBJEKT(umrahmungUnterschriftStrichkonfiguration)
#undef VELMORA_WERT
#undef VELMORA_OBJEKT
}

std::shared_ptr<PDFSchnappschuss> PDFSchnappschuss::erstellen(const DatenmodellApplikation& m,
                                                              const Stundenbericht& bericht) {
    auto s = std::make_shared<PDFSchnappschuss>();
    s->einstellungenUebernehmen(m);
    // The rendering works on a copy of its own, grouped as the configuration says.
    const std::shared_ptr<Stundenbericht> kopie = bericht.copyWithZone();
    // Grouping changes the report, so it runs on the copy and before s->bericht takes it, which
    // allows const access only.
    kopie->setupTaetigkeitenGruppiert(m);
    // Field numbers start at 1 and array indexes at 0: field 1 goes to index 0, field 16 to index
    // 15. The array has 16 slots and its operator[] does not check, so anzahl must not exceed 16.
    for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n) {
        s->zusatzfeldwerte[static_cast<size_t>(n - 1)] =
            kopie->platzhalterersetzungAuswahleintrag(n, m);
    }
    s->bericht = kopie;

    // Read from m and not from s->konfiguration, because that copy cannot resolve the variant's
    // default headings. An empty result also replaces the initial signature texts of the struct.
    s->ueberschriftStundenberichtAusgabe = m.ueberschriftStundenberichtAusgabe();
    s->ueberschriftRechnungsadresseAusgabe = m.ueberschriftRechnungsadresseAusgabe();
    s->ueberschriftAusfuehrungsortAusgabe = m.ueberschriftAusfuehrungsortAusgabe();
    s->ueberschriftBerichtNrAusgabe = m.ueberschriftBerichtNrAusgabe();
    s->ueberschriftUnterschriftAusgabe = m.ueberschriftUnterschriftAusgabe();
    s->ueberschriftUnterschrift2Ausgabe = m.ueberschriftUnterschrift2Ausgabe();

    Ueberschriften& u = s->ueberschriften;
    u.ueberschriftAuswahleintraegeAusgabe = {m.ueberschriftAuswahleintraege1Ausgabe(),
                                             m.ueberschriftAuswahleintraege2Ausgabe(),
                                             m.ueberschriftAuswahleintraege3Ausgabe()};
#define VELMORA_UEBERSCHRIFT(name) u.name = m.name();
    // A heading left out of this list stays an empty string, since the fields of Ueberschriften
    // have no initial texts.
    VELMORA_UEBERSCHRIFT(ueberschriftArbeitenAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftMaterialAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftMaterialFreitextAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftDatumAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftFahrzeitUhrzeitAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftFahrzeitZeitAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftStreckeAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftArbeitszeitUhrzeitAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftArbeitszeitZeitAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftPausenzeitUhrzeitAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftPausenzeitAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftNameAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftNormalstundenAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftUeberstunden1Ausgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftUeberstunden2Ausgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftUeberstunden3Ausgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftUeberstunden4Ausgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftSpesenAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftPersonalnummerAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftPositionAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftMengeAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftArtikelnummerAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftArtikelbezeichnungAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftOrtAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftSteuersatzAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftEinzelpreisAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftGesamtpreisAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftTeilmengenkommentarAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftZwischensummeAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftGesamtNettoAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftUStAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftGesamtBruttoAusgabe)
    VELMORA_UEBERSCHRIFT(ueberschriftRabattAusgabe)
#undef VELMORA_UEBERSCHRIFT
    return s;
}

std::shared_ptr<PDFSchnappschuss> PDFSchnappschuss::aktuellerBericht() {
    const auto applikation = Datenmodell::datenmodell().aktiveApplikation();
    const auto modell = applikation ? applikation->datenmodell() : nullptr;
    // Each step gives null when the one before it did, so the single test of bericht also
    // guarantees that modell can be dereferenced.
    const auto bericht = modell ? modell->aktuellerBericht() : nullptr;
    if (!bericht) return nullptr;
    return erstellen(*modell, *bericht);
}

QString PDFSchnappschuss::seitenzahlAusgabe(qint32 seite, qint32 seitenGesamt) const {
    // Uses the copied template, so all pages of a rendering follow the same one even if the
    // setting changes meanwhile.
    return konfiguration ? konfiguration->seitenzahlAusgabe(seite, seitenGesamt) : QString();
}
