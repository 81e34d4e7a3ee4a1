/*
 * Builds the mail that sends an archived report once more. The archived XML is read back into a
 * report whose values fill the configured subject, text and attachment base name; the archived
 * files are then copied, and the copies are what the message attaches. Only the PDF is required,
 * while trouble with the XML or CSV still lets a message come about.
 */
#include "exchange/Archivversand.h"

#include <QFile>

#include "exchange/Archiv.h"
#include "exchange/Archivdatei.h"
#include "exchange/Vorschauversand.h"
#include "exchange/XMLImport.h"
#include "model/Stundenbericht.h"
#include "platform/Logging.h"
#include "store/DatenmodellApplikation.h"

std::optional<Mailnachricht> Archivversand::nachricht(
    Archiv& archiv, const std::shared_ptr<const DatenmodellApplikation>& konfiguration,
    const QString& datenordner, const QString& dateiname, const QString& auftraggeber) {
    if (!konfiguration || datenordner.isEmpty()) return std::nullopt;
    const QString xmlName = Archiv::getXMLName(dateiname);
    const QString csvName = Archiv::getCSVName(dateiname);

    // Stays null when the archive has no such file, when it cannot be opened or when the XML
    // yields no report; all three cases end in the same warning below.
    std::shared_ptr<Stundenbericht> bericht;
    QByteArray xml;
    if (const auto pfad = archiv.getDateipfad(auftraggeber, xmlName)) {
        QFile datei;
        QString fehlertext;
        if (Archivdatei::oeffnen(datei, *pfad, fehlertext)) {
            xml = datei.readAll();
            XMLImport leser(konfiguration);
            bericht = leser.erzeugeBerichtAusXML(xml);
        }
    }
    // Without a report the texts are made without its values (logged on one line).
    if (!bericht)
        qCWarning(lcExchange).noquote() << "Archivversand:nachricht Fehler beim Import:"
                                        << QString::fromUtf8(xml.left(2000)).simplified();

    // Has to run before the first copy: the preparation empties the folder and would take the
    // copies with it.
    const QString anhangordner = Vorschauversand::anhangordnerVorbereiten(datenordner);
    if (anhangordner.isEmpty()) {
        qCWarning(lcExchange).noquote()
            << "Archivversand:nachricht kein Anhangordner in" << datenordner;
        return std::nullopt;
    }
    // The base comes from the archived report's values: made one safe file name.
    const QString basis = konfiguration->nachrichtenanhangMailAusgabeImKontext(bericht.get());
    // Gives the result of the copying, or an empty string when the archive has no regular entry of
    // that name; the callers below treat empty as "not there".
    const auto kopie = [&](const QString& name) -> QString {
        const auto quelle = archiv.getDateipfad(auftraggeber, name);
        if (!quelle || !Archivdatei::istDatei(*quelle)) return {};
        return Vorschauversand::kopieren(*quelle, anhangordner,
                                         Vorschauversand::anhangname(basis, name));
    };
    const QString pdfKopie = kopie(dateiname);
    const QString xmlKopie = kopie(xmlName);
    const QString csvKopie = kopie(csvName);
    // Without the report's PDF there is nothing to send.
    if (pdfKopie.isEmpty()) {
        qCWarning(lcExchange) << "Archivversand:nachricht PDF nicht kopiert";
        return std::nullopt;
    }

    Mailnachricht n;
    n.betreff = konfiguration->nachrichtenbetreffMailAusgabeImKontext(bericht.get());
    n.inhalt = konfiguration->nachrichtentextMailAusgabeImKontext(bericht.get());
    n.an = konfiguration->getAuftragnehmerMailsIntern();
    n.anhaenge.append(pdfKopie);
    // Both copies are made whatever the settings say; the settings decide only whether they are
    // attached.
    if (konfiguration->versandXML() && !xmlKopie.isEmpty()) n.anhaenge.append(xmlKopie);
    if (konfiguration->versandCSV() && !csvKopie.isEmpty()) n.anhaenge.append(csvKopie);
    return n;
}
