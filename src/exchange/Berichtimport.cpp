/*
 * Turns report XML into a new open report in two stages. vorbereiten() reads the XML and settles
 * the number without adding the report to the open ones; aufnehmen() does that later and makes it
 * the current one. Between the two, nummerHinweis() can tell the caller that a kept number is
 * already in use.
 */
#include "exchange/Berichtimport.h"

#include "exchange/XMLImport.h"
#include "model/Stundenbericht.h"
#include "store/DatenmodellApplikation.h"

Berichtimport::Vorbereitung Berichtimport::vorbereiten(DatenmodellApplikation& modell,
                                                       const QByteArray& xml,
                                                       const std::function<bool()>& frage) {
    XMLImport leser;
    return vorbereiten(leser, modell, xml, frage);
}

Berichtimport::Vorbereitung Berichtimport::vorbereiten(
    const std::shared_ptr<DatenmodellApplikation>& modell, const QByteArray& xml,
    const std::function<bool()>& frage) {
    // Without a configuration the result is blank: no report, no kept number and no error text.
    if (!modell) return {};
    XMLImport leser(modell);
    return vorbereiten(leser, *modell, xml, frage);
}

Berichtimport::Vorbereitung Berichtimport::vorbereiten(XMLImport& leser,
                                                       DatenmodellApplikation& modell,
                                                       const QByteArray& xml,
                                                       const std::function<bool()>& frage) {
    Vorbereitung v;
    v.bericht = leser.erzeugeBerichtAusXML(xml);
    if (!v.bericht) {
        v.fehler = leser.fehler();
        return v;
    }
    v.bericht->setArbeitsauftrag(false);
    // An empty frage counts as a no, so the report then gets a new number.
    v.nummerBehalten = modell.berichtnummerUebernehmenBeiImport() && frage && frage();
    if (!v.nummerBehalten) modell.getNeueBerichtNr(*v.bericht);
    return v;
}

bool Berichtimport::nummerVergeben(const DatenmodellApplikation& modell,
                                   const Stundenbericht& bericht) {
    // Two open reports with one number would overwrite each other's files.
    const auto anderer = modell.getBerichtZuNr(bericht.berichtNrAktuell());
    // Once the report is among the open ones, the lookup may find the report itself; comparing the
    // addresses keeps it from counting as its own duplicate.
    return anderer && anderer.get() != &bericht;
}

std::optional<Berichtimport::Hinweis> Berichtimport::nummerHinweis(
    const DatenmodellApplikation& modell, const Vorbereitung& vorbereitung) {
    // Only a number kept from the XML can raise the alert, not a newly given one. The test for a
    // report comes first because the last condition dereferences it.
    if (!vorbereitung.bericht || !vorbereitung.nummerBehalten ||
        !nummerVergeben(modell, *vorbereitung.bericht))
        return std::nullopt;
    return Hinweis{
        QStringLiteral("Berichtnummer bereits vergeben"),
        QStringLiteral("Die Berichtnummer „%1“ wird bereits von einem anderen offenen Bericht "
                       "verwendet. Bitte vergeben Sie dem importierten Bericht eine andere "
                       "Berichtnummer, da sich Berichte mit gleicher Nummer im Archiv und "
                       "auf dem Server gegenseitig überschreiben.")
            .arg(vorbereitung.bericht->berichtNrAktuell())};
}

void Berichtimport::aufnehmen(DatenmodellApplikation& modell,
                              std::shared_ptr<Stundenbericht> bericht) {
    if (!bericht) return;
    // The list gets its own share of the report before the pointer is moved on; in the reverse
    // order an empty pointer would be appended.
    modell.stundenberichte()->append(bericht);
    modell.setAktuellerBericht(std::move(bericht));
}
