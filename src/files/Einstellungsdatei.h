#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "files/Stammdatentabellen.h"

class DatenmodellApplikation;
class XMLGeneratorBasis;
class Auswahleintrag;
class Schriftkonfiguration;
class Strichkonfiguration;

// The settings file `einstellungen` of a configuration folder, which the tablets read too:
// XML with one element per setting in a fixed order. The elements are derived from the
// settings table of the configuration model (name, kind and value form of each setting);
// this class adds their order and the settings that the model's sub-objects hold.
class Einstellungsdatei {
  public:
    static const QString dateiname;  // "einstellungen"
    static const QString version;    // "1.19"
    // Larger documents are refused unread.
    static constexpr qint64 kGroessteDateigroesse = 64 * 1024 * 1024;

    // Called with N (1 ... 16) right after custom field N's history element.
    using Auswahllistenschreiber = std::function<void(int n)>;

    // The settings text of the model.
    static QString erzeugen(const DatenmodellApplikation& modell,
                            const Auswahllistenschreiber& auswahlliste = {});
    // Writes the sixteen selection-list table files (while the text is composed) and then
    // the settings file into the folder, each atomically. False when any write failed;
    // the writes after a failed one still happen.
    static bool speichern(const DatenmodellApplikation& modell, const QString& ordner,
                          Stammdatentabellen::Ersetzungen* ersetzungen = nullptr);

    // One selection-entry subtree.
    static void storeAuswahleintraege(
        const QList<Auswahleintrag>& eintraege, XMLGeneratorBasis& xml, const QString& tag,
        const QString& ueberschrift, const Schriftkonfiguration& ueberschriftSchriftkonfiguration,
        const Schriftkonfiguration& beschriftungSchriftkonfiguration, bool umrahmungEntfall,
        const Strichkonfiguration& umrahmungStrichkonfiguration, qint32 positionierung);

    // Sets the settings that the document's elements carry, on top of what the model holds
    // (no reset here). Stops at the first XML error; what was read before it stays set.
    // A document type declaration is an error, and so is a document larger than
    // kGroessteDateigroesse. False with the parser's message in fehler on an error.
    static bool lesen(DatenmodellApplikation& modell, const QByteArray& daten,
                      QString* fehler = nullptr);

    // The element names in file order (the subtrees' children not included).
    static QStringList elementnamen();
    // Disagreements between the element list and the model's settings table: settings of
    // the file that no element carries, elements that nothing carries. Empty when they agree.
    static QStringList pruefeElementtabelle();
};
