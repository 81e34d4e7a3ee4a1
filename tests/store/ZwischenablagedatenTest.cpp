/*
 * Checks how table entries are packed for transfer: selected rows become entry indexes, entries
 * become CBOR values, and a list of such values becomes one byte packet and back. The flag for
 * scrambling must be the same for verpacken and entpacken, otherwise the packet is refused.
 * Damaged packets and values of the wrong shape must give a failure rather than partial data.
 */
#include <gtest/gtest.h>
#include <QCborArray>
#include <QCborMap>
#include <QDataStream>
#include <QIODevice>

#include "model/Material.h"
#include "model/Taetigkeit.h"
#include "platform/KeyedArchive.h"
#include "store/AktiveKonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/Zwischenablagedaten.h"

namespace {

using D = Zwischenablagedaten;

TEST(ZwischenablagedatenTest, ZeilenZuEintraegen) {
    // The table may have an extra row for a new entry, which is never an index. With NachLetztem
    // it is row 3 after three entries; with Erste it is row 0, so row 1 is entry 0. Indexes come
    // out ascending whatever the order of selection: {5, 1, 3} gives {1, 3, 5}. The action is
    // possible only if an index remains.
    const struct {
        QList<int> zeilen;
        int neuanlage;
        qsizetype anzahl;
        QList<qsizetype> indizes;
        bool kann;
    } faelle[] = {
        {{3}, D::NachLetztem, 3, {}, false},
        {{2, 3}, D::NachLetztem, 3, {2}, true},
        {{0}, D::Erste, 3, {}, false},
        {{1, 0}, D::Erste, 3, {0}, true},
        {{0}, D::Keine, 3, {0}, true},
        {{}, D::Keine, 3, {}, false},
        {{5, 1, 3}, D::Keine, 6, {1, 3, 5}, true},
        {{2}, D::NachLetztem, 3, {2}, true},
        {{3}, D::Erste, 3, {2}, true},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(D::eintragsindizes(f.zeilen, f.neuanlage, f.anzahl), f.indizes);
        EXPECT_EQ(D::kannDeleteCopyCut(f.zeilen, f.neuanlage, f.anzahl), f.kann);
    }
}

TEST(ZwischenablagedatenTest, PaketHinUndZurueck) {
    const QList<QCborValue> werte{QCborArray::fromStringList({"ftp.example", "nutzer", "geheim"}),
                                  QCborMap{{QStringLiteral("k"), 1}}, QCborValue(QString())};
    for (bool absichern : {false, true}) {
        const QByteArray daten = D::verpacken(werte, absichern);
        EXPECT_EQ(D::entpacken(daten, absichern), werte);
        // Scrambled data do not read unscrambled, nor plain data scrambled.
        EXPECT_FALSE(D::entpacken(daten, !absichern));
    }
    EXPECT_FALSE(D::verpacken(werte, true).contains("geheim"));
    // An empty list is a valid packet and must differ from the missing result of a failed read.
    EXPECT_EQ(D::entpacken(D::verpacken({}, false), false), QList<QCborValue>{});
}

// Writes only the packet header, ten bytes in all, so that a test can put any magic number,
// version or count in front of data of its own.
QByteArray kopf(quint32 magie, quint16 version, quint32 anzahl) {
    QByteArray daten;
    QDataStream s(&daten, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << magie << version << anzahl;
    return daten;
}

TEST(ZwischenablagedatenTest, SchlechteDatenSindKeinPaket) {
    const QByteArray gut = D::verpacken({QCborValue(1), QCborValue(2)}, false);
    QByteArray falscheCbor = kopf(0x564D5A41, 1, 1);
    {
        // Without Append the stream would start at the first byte and overwrite the header.
        QDataStream s(&falscheCbor, QIODevice::WriteOnly | QIODevice::Append);
        s.setVersion(QDataStream::Qt_6_4);
        // Writing a QByteArray puts its length first, so the framing is right and just the content
        // fails: 0xff is the CBOR break code and cannot begin a value.
        s << QByteArray("\xff\xff", 2);
    }
    // Covers one byte missing, one byte too many, a wrong magic number, a wrong version, a count
    // with no entries behind it, and a length of 0x7fffffff with no data following.
    const QByteArray faelle[] = {
        QByteArray(),
        gut.left(gut.size() - 1),
        gut + QByteArray(1, '\0'),
        kopf(0x12345678, 1, 0),
        kopf(0x564D5A41, 2, 0),
        kopf(0x564D5A41, 1, 0xFFFFFFFF),
        kopf(0x564D5A41, 1, 1) + QByteArray("\x7f\xff\xff\xff", 4),
        falscheCbor,
        QByteArray("text/plain"),
    };
    for (const QByteArray& f : faelle) {
        EXPECT_FALSE(D::entpacken(f, false)) << f.toHex().toStdString();
        EXPECT_FALSE(D::entpacken(f, true)) << f.toHex().toStdString();
    }
}

TEST(ZwischenablagedatenTest, EintraegeLesenNurInIhrerForm) {
    auto t = std::make_shared<Taetigkeit>();
    t->setFahrstrecke("12");
    t->setFahrzeit(3600);
    std::shared_ptr<Taetigkeit> t2;
    ASSERT_TRUE(D::lesen(D::kodieren(t), t2));
    // The copy is a separate object, so equality is judged by the encoded form.
    EXPECT_EQ(D::kodieren(t2), D::kodieren(t));
    EXPECT_NE(t2, t);

    auto m = std::make_shared<Material>(*AktiveKonfiguration::modell());
    m->setBezeichnung("Kabel");
    m->setMenge(2.5);
    std::shared_ptr<Material> m2;
    ASSERT_TRUE(D::lesen(D::kodieren(m), m2));
    EXPECT_EQ(D::kodieren(m2), D::kodieren(m));

    QStringList zeile;
    ASSERT_TRUE(D::lesen(D::kodieren(QStringList{"a", "", "c"}), zeile));
    EXPECT_EQ(zeile, (QStringList{"a", "", "c"}));
    // A row takes strings only; numbers in the array make the whole read fail.
    EXPECT_FALSE(D::lesen(QCborArray{1, 2}, zeile));
    EXPECT_FALSE(D::lesen(QCborMap{}, zeile));
    EXPECT_FALSE(D::lesen(QCborArray{}, t2));
    EXPECT_FALSE(D::lesen(QCborValue(3), m2));
}

}  // namespace
