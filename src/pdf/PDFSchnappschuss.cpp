#include "pdf/PDFSchnappschuss.h"

#include <type_traits>
#include <variant>

#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "store/DatenmodellApplikation.h"

namespace {

// Settings held as shared objects are copied, so the rendering never reads an object that
// the user's pages change meanwhile. A missing object becomes the default.
template <typename T>
std::shared_ptr<T> tief(const std::shared_ptr<T>& wert) {
    return wert ? std::make_shared<T>(*wert) : std::make_shared<T>();
}
template <typename T>
T tief(const T& wert) {
    return wert;
}

template <typename T>
const T& objekt(const std::shared_ptr<T>& wert) {
    static const T standard;
    return wert ? *wert : standard;
}

}  // namespace

std::shared_ptr<DatenmodellApplikation> PDFSchnappschuss::einstellungenKopieren(
    const DatenmodellApplikation& m) {
    auto kopie = std::make_shared<DatenmodellApplikation>(nullptr);
    for (const Einstellung& einstellung : DatenmodellApplikation::einstellungen()) {
        std::visit(
            [&](const auto& zugriff) {
                if (zugriff.lesen && zugriff.schreiben) {
                    zugriff.schreiben(*kopie, tief(zugriff.lesen(m)));
                }
            },
            einstellung.zugriff);
    }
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
#define VELMORA_WERT(name) name = m.name();
#define VELMORA_OBJEKT(name) name = objekt(m.name());
    VELMORA_WERT(papierformat)
    VELMORA_WERT(seitenrandOben)
    VELMORA_WERT(seitenrandUnten)
    VELMORA_WERT(seitenrandRechts)
    VELMORA_WERT(seitenrandLinks)
    VELMORA_WERT(seitenzahlFormatvorlage)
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

QString PDFSchnappschuss::seitenzahlAusgabe(qint32 seite, qint32 seitenGesamt) const {
    const QString vorlage = seitenzahlFormatvorlage.isEmpty() ? QStringLiteral("Seite %s von %S")
                                                              : seitenzahlFormatvorlage;
    QString text;
    text.reserve(vorlage.size() + 8);
    for (qsizetype i = 0; i < vorlage.size(); ++i) {
        if (vorlage.at(i) == QLatin1Char('%') && i + 1 < vorlage.size()) {
            const QChar art = vorlage.at(i + 1);
            if (art == QLatin1Char('s') || art == QLatin1Char('S')) {
                text += QString::number(art == QLatin1Char('s') ? seite : seitenGesamt);
                ++i;
                continue;
            }
        }
        text += vorlage.at(i);
    }
    return text;
}
