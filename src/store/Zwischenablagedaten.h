#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Material;
class Taetigkeit;

// The widget-free half of the table clipboard: which items the selected table rows are, when
// delete, copy and cut can act, and the pasteboard payload of table items.
//
// Payload: a QDataStream (Qt 6.4 format) of the magic "VMZA", a format version, the number of
// items and each item as the CBOR bytes of its keyed archive; optionally scrambled as a whole
// with the data store's scrambler. Reading checks every size, count and the stream status; any
// fault reads as no items at all. Texts read lose NUL, which no table file can hold.
class Zwischenablagedaten {
  public:
    // The pasteboard types of the three tables.
    static QString typTaetigkeiten() {
        return QStringLiteral("application/x-velmora-taetigkeiten");
    }
    static QString typMaterial() { return QStringLiteral("application/x-velmora-material"); }
    static QString typFTPServerzugaenge() {
        return QStringLiteral("application/x-velmora-ftp-serverzugaenge");
    }

    // Where a table shows its placeholder row for new entries.
    enum Neuanlage { Keine = 0, Erste = 1, NachLetztem = 2 };

    // The item indexes of the selected table rows, in ascending order, placeholder skipped.
    static QList<qsizetype> eintragsindizes(QList<int> zeilen, int neuanlage, qsizetype anzahl);
    static bool kannDeleteCopyCut(const QList<int>& zeilen, int neuanlage, qsizetype anzahl);

    static QByteArray verpacken(const QList<QCborValue>& eintraege, bool absichern);
    // Nothing when the data are no intact payload (after unscrambling when asked).
    static std::optional<QList<QCborValue>> entpacken(const QByteArray& daten, bool absichern);

    // Items as coded values and back; reading fails on a value of the wrong shape.
    static QCborValue kodieren(const std::shared_ptr<Taetigkeit>& eintrag);
    static QCborValue kodieren(const std::shared_ptr<Material>& eintrag);
    static QCborValue kodieren(const QStringList& eintrag);
    static bool lesen(const QCborValue& wert, std::shared_ptr<Taetigkeit>& eintrag);
    static bool lesen(const QCborValue& wert, std::shared_ptr<Material>& eintrag);
    static bool lesen(const QCborValue& wert, QStringList& eintrag);
};
