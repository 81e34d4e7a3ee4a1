/*
 * Derives the archive place from the report itself: the parsed XML yields client and date, the
 * archive turns them into a name, and one shared writing step stores each part.
 */
#include "exchange/Archivablage.h"

#include "exchange/Archiv.h"
#include "exchange/Archivdatei.h"
#include "exchange/XMLImport.h"
#include "model/Stundenbericht.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"

Archivablage::Ablage Archivablage::ablegen(
    Archiv& archiv, const std::shared_ptr<const DatenmodellApplikation>& konfiguration,
    const QByteArray& xml, const QByteArray& pdf, const std::optional<QByteArray>& csv) {
    Ablage ablage;
    XMLImport leser(konfiguration);
    leser.setDatumUnbedingtUebernehmen(true);
    const auto bericht = leser.erzeugeBerichtAusXML(xml);
    if (!bericht) return ablage;

    // A report was read, so each early return from here on means Fehler; before this point the
    // default KeinBericht stands.
    ablage.ergebnis = Ergebnis::Fehler;
    ablage.auftraggeber = bericht->getAdressat();
    const QDateTime datum = bericht->datum();
    // An invalid date is passed on as nullopt, never as a QDateTime.
    const auto name = archiv.neuerStundenzettel(
        ablage.auftraggeber, datum.isValid() ? std::optional(datum) : std::nullopt);
    if (!name) return ablage;
    ablage.dateiname = *name;

    const auto schreiben = [&](const QString& dateiname, const QByteArray& daten) {
        const auto pfad = archiv.getDateipfad(ablage.auftraggeber, dateiname);
        if (pfad && Archivdatei::schreibbar(*pfad) && AtomicFile::write(*pfad, daten)) return true;
        qCWarning(lcExchange).noquote()
            << "Archivablage:ablegen nicht geschrieben:" << ablage.auftraggeber << dateiname;
        return false;
    };
    // The chain stops at the first failed write: if the XML fails, neither PDF nor CSV is tried.
    // An absent csv does not count as a failure.
    if (!schreiben(Archiv::getXMLName(*name), xml) || !schreiben(*name, pdf) ||
        (csv && !schreiben(Archiv::getCSVName(*name), *csv)))
        return ablage;
    ablage.ergebnis = Ergebnis::Erfolg;
    return ablage;
}
