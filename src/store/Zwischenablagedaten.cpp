/*
 * Turns selected table rows into item indexes, and table items into one byte payload and back. On
 * the way out kodieren makes a CBOR value of each item and verpacken joins the values behind a
 * header; on the way in entpacken checks the payload and cleans its texts, then lesen rebuilds the
 * typed items. Writer and reader must agree on field order, stream version and the absichern flag.
 * No state is kept here between calls.
 */
#include "store/Zwischenablagedaten.h"

#include <QCborArray>
#include <QCborMap>
#include <QDataStream>
#include <QIODevice>
#include <algorithm>

#include "model/CSVTabelle.h"
#include "model/Material.h"
#include "model/Taetigkeit.h"
#include "platform/KeyedArchive.h"
#include "store/AktiveKonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

constexpr quint32 Magie = 0x564D5A41;  // "VMZA"
constexpr quint16 Version = 1;
// Fixed for both directions, as the default follows the Qt in use and could encode differently.
constexpr QDataStream::Version Streamversion = QDataStream::Qt_6_4;

template <typename T>
QCborValue archiv(const std::shared_ptr<T>& eintrag) {
    // A null item becomes an undefined value, which lesen later refuses because it is no map.
    if (!eintrag) return QCborValue();
    KeyedArchiveWriter coder;
    eintrag->encodeWithCoder(coder);
    return coder.map();
}

// Pasted items end up in table files, which cannot hold NUL: every text drops it, also in
// nested archives (partial quantities of a material line). Deeper data no item reads stay.
QCborValue haltbar(const QCborValue& wert, int tiefe = 0) {
    // Bounds the recursion on nested data: depth 16 is still worked on, depth 17 comes back as
    // read. Unpacking a byte array costs a level too.
    if (tiefe > 16) return wert;
    if (wert.isString()) return CSVTabelle::zellentext(wert.toString());
    // Elements and values are replaced where they stand: a map is not built again key by key
    // (each insertion would search the map), and repeated keys stay as read.
    if (wert.isArray()) {
        QCborArray liste = wert.toArray();
        for (qsizetype i = 0; i < liste.size(); ++i) liste[i] = haltbar(liste.at(i), tiefe + 1);
        return liste;
    }
    if (wert.isMap()) {
        QCborMap map = wert.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = haltbar(it.value(), tiefe + 1);
        return map;
    }
    if (wert.isByteArray())
        if (const auto innen = KeyedArchive::unarchive(wert.toByteArray()))
            return KeyedArchive::archivedData(haltbar(*innen, tiefe + 1));
    return wert;
}

}  // namespace

QList<qsizetype> Zwischenablagedaten::eintragsindizes(QList<int> zeilen, int neuanlage,
                                                      qsizetype anzahl) {
    // Sorting must come first, as unique drops only neighbouring duplicates. Rows {3, 0, 1, 3}
    // with Erste and three items become {0, 1, 3}; row 0 gives -1 and is skipped, leaving the
    // indexes {0, 2}.
    std::sort(zeilen.begin(), zeilen.end());
    zeilen.erase(std::unique(zeilen.begin(), zeilen.end()), zeilen.end());
    QList<qsizetype> indizes;
    for (const int r : zeilen) {
        const qsizetype i = neuanlage == Erste ? r - 1 : r;
        if (i < 0 || i >= anzahl) continue;
        indizes.append(i);
    }
    return indizes;
}

bool Zwischenablagedaten::kannDeleteCopyCut(const QList<int>& zeilen, int neuanlage,
                                            qsizetype anzahl) {
    if (zeilen.size() > 1) return true;
    if (zeilen.isEmpty()) return false;
    const int r = zeilen.constFirst();
    switch (neuanlage) {
        case Erste:
            return r != 0;
        case NachLetztem:
            // The placeholder stands at row anzahl: with three items, rows 0 to 2 can act and row
            // 3 cannot.
            return r < anzahl;
        default:
            return true;
    }
}

QByteArray Zwischenablagedaten::verpacken(const QList<QCborValue>& eintraege, bool absichern) {
    QByteArray daten;
    {
        QDataStream s(&daten, QIODevice::WriteOnly);
        s.setVersion(Streamversion);
        s << Magie << Version << quint32(eintraege.size());
        // Each byte array goes out behind a four-byte length, by which entpacken splits the items
        // again.
        for (const QCborValue& e : eintraege) s << e.toCbor();
    }
    if (!absichern) return daten;
    // A failed scrambling gives an empty array, not the plain payload.
    return Datenmodell::absicherung(1, daten).value_or(QByteArray());
}

std::optional<QList<QCborValue>> Zwischenablagedaten::entpacken(const QByteArray& rohdaten,
                                                                bool absichern) {
    QByteArray daten = rohdaten;
    if (absichern) {
        const auto klar = Datenmodell::absicherung(0, rohdaten);
        if (!klar) return std::nullopt;
        daten = *klar;
    }
    QDataStream s(daten);
    s.setVersion(Streamversion);
    quint32 magie = 0, anzahl = 0;
    quint16 version = 0;
    s >> magie >> version >> anzahl;
    if (s.status() != QDataStream::Ok || magie != Magie || version != Version) return std::nullopt;
    // Every item takes at least its four length bytes.
    if (qint64(anzahl) > (daten.size() - s.device()->pos()) / 4) return std::nullopt;
    QList<QCborValue> eintraege;
    // The count is bounded by now: 40 bytes left allow at most 10 items, so a wrong count cannot
    // reserve memory out of proportion to the data.
    eintraege.reserve(anzahl);
    for (quint32 i = 0; i < anzahl; ++i) {
        QByteArray bytes;
        s >> bytes;
        if (s.status() != QDataStream::Ok) return std::nullopt;
        QCborParserError fehler;
        QCborValue wert = QCborValue::fromCbor(bytes, &fehler);
        if (fehler.error != QCborError::NoError) return std::nullopt;
        eintraege.append(haltbar(wert));
    }
    // Bytes left over mean that count and data disagree, so the whole payload is refused.
    if (!s.atEnd()) return std::nullopt;
    return eintraege;
}

QCborValue Zwischenablagedaten::kodieren(const std::shared_ptr<Taetigkeit>& eintrag) {
    return archiv(eintrag);
}

QCborValue Zwischenablagedaten::kodieren(const std::shared_ptr<Material>& eintrag) {
    return archiv(eintrag);
}

QCborValue Zwischenablagedaten::kodieren(const QStringList& eintrag) {
    return QCborArray::fromStringList(eintrag);
}

bool Zwischenablagedaten::lesen(const QCborValue& wert, std::shared_ptr<Taetigkeit>& eintrag) {
    if (!wert.isMap()) return false;
    // Overwrites eintrag even on failure, which then leaves it null.
    eintrag = Taetigkeit::initWithCoder(KeyedArchiveReader(wert.toMap()));
    return eintrag != nullptr;
}

bool Zwischenablagedaten::lesen(const QCborValue& wert, std::shared_ptr<Material>& eintrag) {
    if (!wert.isMap()) return false;
    // A material is decoded against the active configuration's model, which must exist by then.
    eintrag =
        Material::initWithCoder(KeyedArchiveReader(wert.toMap()), *AktiveKonfiguration::modell());
    return eintrag != nullptr;
}

bool Zwischenablagedaten::lesen(const QCborValue& wert, QStringList& eintrag) {
    if (!wert.isArray()) return false;
    QStringList zellen;
    for (const QCborValue& zelle : wert.toArray()) {
        if (!zelle.isString()) return false;
        zellen.append(zelle.toString());
    }
    // Assigned only once each cell proved to be text, so a false return leaves eintrag as it was.
    eintrag = std::move(zellen);
    return true;
}
