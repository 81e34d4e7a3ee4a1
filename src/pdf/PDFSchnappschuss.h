#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"

class Stundenbericht;

// What one PDF rendering reads, copied on the main thread before the rendering starts, so
// that the worker never touches the live model: a deep copy of the report, the settings of
// the page frame with their own font and line objects, and the heading texts already
// resolved for the configuration's tablet-app variant.
struct PDFSchnappschuss {
    std::shared_ptr<const Stundenbericht> bericht;

    // Page geometry.
    qint32 papierformat = 0;
    QString seitenrandOben;
    QString seitenrandUnten;
    QString seitenrandRechts;
    QString seitenrandLinks;

    // Page number.
    QString seitenzahlFormatvorlage;
    qint32 seitenzahlPositionierung = 1;
    Schriftkonfiguration seitenzahlSchriftkonfiguration;

    // Page header.
    QImage auftragnehmerLogo;
    QImage hintergrundFolgeseiten;
    qint32 logoverwendung = 0;
    qint32 logodarstellung = 0;
    qint32 layoutFensterumschlag = 0;
    qint32 datumplatzierung = 0;
    qint32 platzierungBerichtnr = 0;
    bool umrahmungEntfallRechnungsadresse = false;
    bool umrahmungEntfallAusfuehrungsort = false;
    bool umrahmungEntfallBerichtNr = false;
    QString ueberschriftStundenberichtAusgabe;
    QString ueberschriftRechnungsadresseAusgabe;
    QString ueberschriftAusfuehrungsortAusgabe;
    QString ueberschriftBerichtNrAusgabe;
    QString auftragnehmerAdresseSichtfenster;
    QString beschriftungDatum;
    Schriftkonfiguration ueberschriftStundenberichtSchriftkonfiguration;
    Schriftkonfiguration ueberschriftRechnungsadresseSchriftkonfiguration;
    Schriftkonfiguration beschriftungRechnungsadresseSchriftkonfiguration;
    Schriftkonfiguration ueberschriftAusfuehrungsortSchriftkonfiguration;
    Schriftkonfiguration beschriftungAusfuehrungsortSchriftkonfiguration;
    Schriftkonfiguration auftragnehmerAdresseSichtfensterSchriftkonfiguration;
    Schriftkonfiguration beschriftungDatumSchriftkonfiguration;
    Schriftkonfiguration ueberschriftBerichtNrSchriftkonfiguration;
    Strichkonfiguration umrahmungRechnungsadresseStrichkonfiguration;
    Strichkonfiguration umrahmungAusfuehrungsortStrichkonfiguration;
    Strichkonfiguration umrahmungBerichtNrStrichkonfiguration;

    // Footnote.
    QString fussnote;
    QString fussnoteZusatz1;
    QString fussnoteZusatz2;
    QString fussnoteZusatz3;
    Schriftkonfiguration fussnoteSchriftkonfiguration;
    Schriftkonfiguration fussnoteZusatz1Schriftkonfiguration;
    Schriftkonfiguration fussnoteZusatz2Schriftkonfiguration;
    Schriftkonfiguration fussnoteZusatz3Schriftkonfiguration;

    // Signature boxes.
    QString ueberschriftUnterschriftAusgabe = QStringLiteral("Unterschrift");
    QString ueberschriftUnterschrift2Ausgabe = QStringLiteral("2. Unterschrift");
    Schriftkonfiguration ueberschriftUnterschriftSchriftkonfiguration;
    Schriftkonfiguration ueberschriftUnterschrift2Schriftkonfiguration;
    Schriftkonfiguration beschriftungUnterschriftSchriftkonfiguration;
    Schriftkonfiguration beschriftungUnterschrift2Schriftkonfiguration;
    bool umrahmungEntfallUnterschrift = false;
    Strichkonfiguration umrahmungUnterschriftStrichkonfiguration;

    // The page-number text: the template (or "Seite %s von %S" when it is empty) with every
    // "%s" replaced by the page number and every "%S" by the page count. Replaced literally:
    // the template is user text and never reaches a printf-style function.
    QString seitenzahlAusgabe(qint32 seite, qint32 seitenGesamt) const;
};
