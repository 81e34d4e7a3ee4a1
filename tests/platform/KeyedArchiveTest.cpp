#include <gtest/gtest.h>

#include <QCborStreamWriter>
#include <cmath>
#include <functional>

#include "platform/KeyedArchive.h"

TEST(KeyedArchive, AbsentAndNullStayDistinct) {
    KeyedArchiveWriter w;
    w.encodeText(QStringLiteral("a"), std::nullopt);
    w.encodeText(QStringLiteral("b"), QStringLiteral("x"));
    const auto root = KeyedArchive::unarchive(KeyedArchive::archivedData(w.map()));
    ASSERT_TRUE(root);
    KeyedArchiveReader r(*root);
    EXPECT_TRUE(r.containsKey(QStringLiteral("a")));
    EXPECT_TRUE(r.isNull(QStringLiteral("a")));
    EXPECT_FALSE(r.decodeText(QStringLiteral("a")));
    EXPECT_FALSE(r.containsKey(QStringLiteral("c")));
    EXPECT_EQ(r.decodeText(QStringLiteral("b")), QStringLiteral("x"));
}

// An empty text read from the bytes is an empty text, not "no value": written again it
// gives the same bytes.
TEST(KeyedArchive, EmptyTextStaysEmptyText) {
    KeyedArchiveWriter w;
    w.encodeText(QStringLiteral("leer"), QStringLiteral(""));
    w.encodeText(QStringLiteral("nichts"), std::nullopt);
    const QByteArray daten = KeyedArchive::archivedData(w.map());
    const auto root = KeyedArchive::unarchive(daten);
    ASSERT_TRUE(root);
    KeyedArchiveReader r(*root);
    const std::optional<QString> leer = r.decodeText(QStringLiteral("leer"));
    ASSERT_TRUE(leer);
    EXPECT_TRUE(leer->isEmpty());
    EXPECT_FALSE(leer->isNull());

    KeyedArchiveWriter wieder;
    wieder.encodeText(QStringLiteral("leer"), leer);
    wieder.encodeText(QStringLiteral("nichts"), r.decodeText(QStringLiteral("nichts")));
    EXPECT_EQ(KeyedArchive::archivedData(wieder.map()), daten);
}

TEST(KeyedArchive, ValuesRoundTripAndWrongKindsReadAsAbsent) {
    KeyedArchiveWriter w;
    w.encodeInt32(QStringLiteral("i"), -7);
    w.encodeBool(QStringLiteral("b"), true);
    w.encodeDouble(QStringLiteral("d"), 0.1);
    w.encodeFloat(QStringLiteral("f"), 0.1);
    w.encodeFloat(QStringLiteral("nan"), std::nan(""));
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1765700000123);
    w.encodeDate(QStringLiteral("t"), when);
    KeyedArchiveWriter inner;
    inner.encodeText(QStringLiteral("x"), QStringLiteral("innen"));
    w.encodeData(QStringLiteral("n"), KeyedArchive::archivedData(inner.map()));
    w.encodeValue(QStringLiteral("l"), QCborArray{1, 2, 3});

    const auto root = KeyedArchive::unarchive(KeyedArchive::archivedData(w.map()));
    ASSERT_TRUE(root);
    KeyedArchiveReader r(*root);
    EXPECT_EQ(r.decodeInt32(QStringLiteral("i")), -7);
    EXPECT_EQ(r.decodeBool(QStringLiteral("b")), true);
    EXPECT_EQ(r.decodeDouble(QStringLiteral("d")), 0.1);
    EXPECT_EQ(r.decodeFloat(QStringLiteral("f")), static_cast<double>(0.1f));
    EXPECT_TRUE(std::isnan(*r.decodeFloat(QStringLiteral("nan"))));
    EXPECT_EQ(r.decodeDate(QStringLiteral("t")), when);
    const auto nested = KeyedArchive::unarchive(*r.decodeData(QStringLiteral("n")));
    ASSERT_TRUE(nested);
    EXPECT_EQ(KeyedArchiveReader(*nested).decodeText(QStringLiteral("x")), QStringLiteral("innen"));
    EXPECT_EQ(r.decodeList(QStringLiteral("l"))->size(), 3);

    // Wrong kinds: never a crash, always absent.
    EXPECT_FALSE(r.decodeText(QStringLiteral("i")));
    EXPECT_FALSE(r.decodeInt32(QStringLiteral("b")));
    EXPECT_FALSE(r.decodeBool(QStringLiteral("i")));
    EXPECT_FALSE(r.decodeDate(QStringLiteral("d")));
    EXPECT_FALSE(r.decodeData(QStringLiteral("l")));
    EXPECT_FALSE(r.decodeList(QStringLiteral("n")));
}

TEST(KeyedArchive, KeysKeepTheirOrder) {
    KeyedArchiveWriter w;
    for (const char* k : {"z", "a", "m"}) w.encodeInt32(QString::fromLatin1(k), 1);
    QStringList keys;
    for (auto it = w.map().begin(); it != w.map().end(); ++it) keys << it.key().toString();
    EXPECT_EQ(keys, (QStringList{"z", "a", "m"}));
}

TEST(KeyedArchive, BrokenDataIsNoArchive) {
    EXPECT_FALSE(KeyedArchive::unarchive(QByteArray()));
    EXPECT_FALSE(KeyedArchive::unarchive(QByteArray("garbage\x01\xff", 9)));
    EXPECT_FALSE(KeyedArchive::unarchive(QCborValue(QCborMap{{"x", 1}}).toCbor()));
    QByteArray cut = KeyedArchive::archivedData(QCborArray{1, 2, QStringLiteral("drei")});
    cut.chop(3);
    EXPECT_FALSE(KeyedArchive::unarchive(cut));
}

// Texts that begin with U+FEFF (a server file's name, say) read back as written, as keys and
// as values, beside every other kind of value; the archive stays as strict as before.
TEST(KeyedArchive, TexteMitFEFFAmAnfangBleibenGanz) {
    const QString feff(QChar(0xFEFF));
    const QString name = feff + QStringLiteral("Sánchez §1 Łukasz €.xml");
    const QDateTime wann = QDateTime::fromMSecsSinceEpoch(1765700000123);
    KeyedArchiveWriter w;
    w.encodeText(name, name);
    w.encodeText(QStringLiteral("nur"), feff);
    w.encodeText(QStringLiteral("mitte"), QStringLiteral("a") + feff);
    w.encodeText(QStringLiteral("leer"), QStringLiteral(""));
    w.encodeText(QStringLiteral("nichts"), std::nullopt);
    w.encodeInt32(QStringLiteral("i"), -7);
    w.encodeBool(QStringLiteral("b"), false);
    w.encodeDouble(QStringLiteral("d"), 0.1);
    w.encodeFloat(QStringLiteral("f"), 0.1);
    w.encodeDate(QStringLiteral("t"), wann);
    w.encodeData(QStringLiteral("n"), KeyedArchive::archivedData(QCborArray{name}));
    w.encodeValue(
        QStringLiteral("l"),
        QCborArray{QCborValue(feff + feff), QCborMap{{name, QCborArray{name, 1}}},
                   QCborValue(-(qint64(1) << 40)), QCborValue(QByteArray("\xEF\xBB\xBF"))});
    const QByteArray daten = KeyedArchive::archivedData(w.map());
    const auto root = KeyedArchive::unarchive(daten);
    ASSERT_TRUE(root);
    KeyedArchiveReader r(*root);
    EXPECT_EQ(r.decodeText(name), name);
    EXPECT_EQ(r.decodeText(QStringLiteral("nur")), feff);
    EXPECT_EQ(r.decodeText(QStringLiteral("mitte")), QStringLiteral("a") + feff);
    EXPECT_EQ(r.decodeText(QStringLiteral("leer")), QStringLiteral(""));
    EXPECT_TRUE(r.isNull(QStringLiteral("nichts")));
    EXPECT_EQ(r.decodeInt32(QStringLiteral("i")), -7);
    EXPECT_EQ(r.decodeBool(QStringLiteral("b")), false);
    EXPECT_EQ(r.decodeDouble(QStringLiteral("d")), 0.1);
    EXPECT_EQ(r.decodeFloat(QStringLiteral("f")), static_cast<double>(0.1f));
    EXPECT_EQ(r.decodeDate(QStringLiteral("t")), wann);
    const auto innen = KeyedArchive::unarchive(*r.decodeData(QStringLiteral("n")));
    ASSERT_TRUE(innen);
    EXPECT_EQ(innen->toArray().at(0).toString(), name);
    const QCborArray liste = *r.decodeList(QStringLiteral("l"));
    EXPECT_EQ(liste.at(0).toString(), feff + feff);
    EXPECT_EQ(liste.at(1).toMap().value(name).toArray(), (QCborArray{name, 1}));
    EXPECT_EQ(liste.at(2).toInteger(), -(qint64(1) << 40));
    EXPECT_EQ(liste.at(3).toByteArray(), QByteArray("\xEF\xBB\xBF"));
    // Written again, the same bytes.
    EXPECT_EQ(KeyedArchive::archivedData(*root), daten);

    QByteArray cut = daten;
    cut.chop(3);
    EXPECT_FALSE(KeyedArchive::unarchive(cut));
    QByteArray falsch = daten;
    falsch.replace(QByteArray("\xEF\xBB\xBFS"), QByteArray("\xEF\xBB\xFFS"));
    EXPECT_FALSE(KeyedArchive::unarchive(falsch));
}

namespace {

// An archive document written item by item, so that a map may repeat a key.
QByteArray archivMit(const std::function<void(QCborStreamWriter&)>& wurzel) {
    QByteArray daten;
    QCborStreamWriter w(&daten);
    w.startMap(2);
    w.append(QLatin1StringView("$velmora-archiv"));
    w.append(qint64(1));
    w.append(QLatin1StringView("$root"));
    wurzel(w);
    w.endMap();
    return daten;
}

// Qt's reader of the same bytes: its value of the root.
QCborValue qtWurzel(const QByteArray& daten) {
    QCborParserError fehler;
    const QCborValue doc = QCborValue::fromCbor(daten, &fehler);
    EXPECT_EQ(fehler.error, QCborError::NoError);
    return doc.toMap().value(QStringLiteral("$root"));
}

// The value with a leading U+FEFF taken from every text, as Qt's reader gives it.
QCborValue ohneFEFF(QCborValue wert) {
    if (wert.isString() && wert.toString().startsWith(QChar(0xFEFF))) return wert.toString().mid(1);
    if (wert.isArray()) {
        QCborArray liste = wert.toArray();
        for (qsizetype i = 0; i < liste.size(); ++i) liste[i] = ohneFEFF(liste.at(i));
        return liste;
    }
    if (wert.isMap()) {
        QCborMap map = wert.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) it.value() = ohneFEFF(it.value());
        return map;
    }
    if (wert.isTag()) return QCborValue(wert.tag(), ohneFEFF(wert.taggedValue()));
    return wert;
}

}  // namespace

// A map that repeats a key (a damaged record) reads as Qt's reader reads it: every entry in
// its place, the first one found by the key. Texts that begin with U+FEFF keep it, and
// nothing else differs from Qt's reading.
TEST(KeyedArchive, WiederholteSchluesselWieQtsLeser) {
    const auto dokument = [](const QString& feff) {
        return archivMit([&](QCborStreamWriter& w) {
            w.startMap(5);
            w.append(QLatin1StringView("a"));
            w.append(qint64(1));
            w.append(QLatin1StringView("a"));
            w.append(qint64(2));
            w.append(QLatin1StringView("n"));
            w.append(QString(feff + QStringLiteral("Sánchez §1.xml")));
            w.append(QLatin1StringView("a"));
            w.append(QString(feff + QStringLiteral("drei")));
            w.append(QLatin1StringView("l"));
            w.startArray(2);
            w.startMap(2);
            w.append(QLatin1StringView("k"));
            w.append(feff);
            w.append(QLatin1StringView("k"));
            w.append(QString(feff + QStringLiteral("z")));
            w.endMap();
            w.append(QCborTag(4711));
            w.append(QString(feff + QStringLiteral("t")));
            w.endArray();
            w.endMap();
        });
    };
    // Qt's reading of the document without U+FEFF.
    const QCborValue qt = qtWurzel(dokument(QString()));
    for (const QString& feff : {QString(), QString(QChar(0xFEFF))}) {
        const auto wurzel = KeyedArchive::unarchive(dokument(feff));
        ASSERT_TRUE(wurzel) << feff.size();
        EXPECT_EQ(ohneFEFF(*wurzel), qt) << feff.size();
        const QCborMap map = wurzel->toMap();
        ASSERT_EQ(map.size(), 5);
        QList<QCborValue> a;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.key() == QCborValue(QStringLiteral("a"))) a.append(it.value());
        EXPECT_EQ(a, (QList<QCborValue>{1, 2, QString(feff + QStringLiteral("drei"))}));
        const KeyedArchiveReader r(map);
        EXPECT_EQ(r.decodeInt32(QStringLiteral("a")), 1);
        EXPECT_EQ(r.decodeText(QStringLiteral("n")), feff + QStringLiteral("Sánchez §1.xml"));
        const QCborArray liste = *r.decodeList(QStringLiteral("l"));
        const QCborMap innen = liste.at(0).toMap();
        ASSERT_EQ(innen.size(), 2);
        EXPECT_EQ(innen.cbegin().value().toString(), feff);
        EXPECT_EQ((innen.cbegin() + 1).value().toString(), feff + QStringLiteral("z"));
        EXPECT_EQ(liste.at(1).tag(), QCborTag(4711));
        EXPECT_EQ(liste.at(1).taggedValue().toString(), feff + QStringLiteral("t"));
    }
}

// A large map holding U+FEFF, each key twice: every entry read, in its place, as Qt's reader
// reads it.
TEST(KeyedArchive, GrosseMapMitFEFFGanzGelesen) {
    constexpr qsizetype anzahl = 65536;
    const auto dokument = [](const QString& feff) {
        return archivMit([&](QCborStreamWriter& w) {
            w.startMap(anzahl);
            for (qsizetype i = 0; i < anzahl; ++i) {
                w.append(QStringLiteral("k%1").arg(i / 2));
                if (i % 2 == 0)
                    w.append(QString(feff + QString::number(i)));
                else
                    w.append(qint64(i));
            }
            w.endMap();
        });
    };
    const QString feff(QChar(0xFEFF));
    const auto wurzel = KeyedArchive::unarchive(dokument(feff));
    ASSERT_TRUE(wurzel);
    EXPECT_EQ(ohneFEFF(*wurzel), qtWurzel(dokument(QString())));
    const QCborMap map = wurzel->toMap();
    ASSERT_EQ(map.size(), anzahl);
    qsizetype i = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it, ++i) {
        ASSERT_EQ(it.key().toString(), QStringLiteral("k%1").arg(i / 2)) << i;
        if (i % 2 == 0) {
            ASSERT_EQ(it.value().toString(), feff + QString::number(i)) << i;
        } else {
            ASSERT_EQ(it.value().toInteger(), i) << i;
        }
    }
}
