#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <memory>

#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"

class DatenmodellApplikation;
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

    // Page number (the template is konfiguration's).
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

    // --- Report body ---------------------------------------------------------------------

    // Every setting of the configuration with its custom fields and selection-entry lists, in
    // a model of its own that belongs to no configuration. Its heading outputs cannot know the
    // tablet-app variant: the body takes the resolved headings from ueberschriften. Without it
    // the report has its first page with the page header only.
    std::shared_ptr<const DatenmodellApplikation> konfiguration;

    // The headings of the body as the configuration resolves them (the setting, or its
    // default for the variant).
    struct Ueberschriften {
        QString ueberschriftArbeitenAusgabe;
        QString ueberschriftMaterialAusgabe;
        QString ueberschriftMaterialFreitextAusgabe;
        std::array<QString, 3> ueberschriftAuswahleintraegeAusgabe;
        // Time table.
        QString ueberschriftDatumAusgabe;
        QString ueberschriftFahrzeitUhrzeitAusgabe;
        QString ueberschriftFahrzeitZeitAusgabe;
        QString ueberschriftStreckeAusgabe;
        QString ueberschriftArbeitszeitUhrzeitAusgabe;
        QString ueberschriftArbeitszeitZeitAusgabe;
        QString ueberschriftPausenzeitUhrzeitAusgabe;
        QString ueberschriftPausenzeitAusgabe;
        QString ueberschriftNameAusgabe;
        QString ueberschriftNormalstundenAusgabe;
        QString ueberschriftUeberstunden1Ausgabe;
        QString ueberschriftUeberstunden2Ausgabe;
        QString ueberschriftUeberstunden3Ausgabe;
        QString ueberschriftUeberstunden4Ausgabe;
        QString ueberschriftSpesenAusgabe;
        QString ueberschriftPersonalnummerAusgabe;
        // Material table.
        QString ueberschriftPositionAusgabe;
        QString ueberschriftMengeAusgabe;
        QString ueberschriftArtikelnummerAusgabe;
        QString ueberschriftArtikelbezeichnungAusgabe;
        QString ueberschriftOrtAusgabe;
        QString ueberschriftSteuersatzAusgabe;
        QString ueberschriftEinzelpreisAusgabe;
        QString ueberschriftGesamtpreisAusgabe;
        QString ueberschriftTeilmengenkommentarAusgabe;
        QString ueberschriftZwischensummeAusgabe;
        QString ueberschriftGesamtNettoAusgabe;
        QString ueberschriftUStAusgabe;
        QString ueberschriftGesamtBruttoAusgabe;
        QString ueberschriftRabattAusgabe;
    };
    Ueberschriften ueberschriften;

    // The printable texts of custom fields 1 to 16 (index 0 to 15): the report's value, or
    // the field's template filled in for the report.
    std::array<QString, 16> zusatzfeldwerte;

    // The snapshot of bericht under the configuration m, taken on the main thread: every
    // setting the rendering reads, the headings resolved for m's tablet-app variant, the
    // custom-field texts, and a copy of the report with its time entries grouped.
    static std::shared_ptr<PDFSchnappschuss> erstellen(const DatenmodellApplikation& m,
                                                       const Stundenbericht& bericht);
    // The active configuration's current report; none when no configuration is active or it
    // has no current report.
    static std::shared_ptr<PDFSchnappschuss> aktuellerBericht();

    // Takes every setting of m that the rendering reads: the page frame's fields above and a
    // copy of m as konfiguration. Headings, custom-field values and the report are not
    // touched. Runs on the main thread.
    void einstellungenUebernehmen(const DatenmodellApplikation& m);
    // A model of its own with every setting of m (fonts, lines and width lists copied, not
    // shared) and copies of its custom fields and selection-entry lists. It belongs to no
    // configuration and is never loaded or saved.
    static std::shared_ptr<DatenmodellApplikation> einstellungenKopieren(
        const DatenmodellApplikation& m);

    // The page-number text of konfiguration (empty without one).
    QString seitenzahlAusgabe(qint32 seite, qint32 seitenGesamt) const;
};
