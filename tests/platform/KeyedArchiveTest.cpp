#include <gtest/gtest.h>

#include <QCborStreamWriter>
#include <QUrl>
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

namespace {

// An archive document (header as the archive writes it) whose root is the CBOR given in hex.
QByteArray archivMitWurzel(const char* hex) {
    return QByteArray("\xA2\x6F$velmora-archiv\x01\x65$root") +
           QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// Qt's reader of an archive document: its root, or nothing where it sees no archive.
std::optional<QCborValue> qtArchivwurzel(const QByteArray& daten) {
    QCborParserError fehler;
    const QCborValue doc = QCborValue::fromCbor(daten, &fehler);
    if (fehler.error != QCborError::NoError || !doc.isMap()) return std::nullopt;
    const QCborMap map = doc.toMap();
    const QCborValue magic = map.value(QStringLiteral("$velmora-archiv"));
    if (!magic.isInteger() || magic.toInteger() != 1 || !map.contains(QStringLiteral("$root")))
        return std::nullopt;
    return map.value(QStringLiteral("$root"));
}

QCborValue getaggt(quint64 tag, const QCborValue& wert) { return QCborValue(QCborTag(tag), wert); }

// A value as it reads. Qt keeps a text's bytes as they came and compares values by them, but
// reads a text without its leading U+FEFF; every entry of a map shows, repeated keys too.
std::string lesart(const QCborValue& wert) { return wert.toDiagnosticNotation().toStdString(); }

struct Gestalt {
    const char* name;
    const char* wurzel;  // CBOR in hex; "EF BB BF" is U+FEFF
    QCborValue erwartet;
};

// Maps whose keys carry tags or are containers, beside texts that begin with U+FEFF: as keys,
// as values, under tags, in nested maps and lists, in chunks. A key keeps the form Qt's
// reader gives it.
QList<Gestalt> gestalten() {
    const QString f(QChar(0xFEFF));
    const auto t = [](const char* s) { return QCborValue(QString::fromUtf8(s)); };
    const auto ft = [&f](const char* s) { return QCborValue(f + QString::fromUtf8(s)); };
    return {
        {"getaggter Schlüssel", "A2 C6 61 61 01 61 6E 64 EF BB BF 78",
         QCborMap{{getaggt(6, t("a")), 1}, {t("n"), ft("x")}}},
        {"getaggter Schlüssel mit Liste und Map",
         "A2 C6 82 01 A1 61 6B C6 02 64 EF BB BF 61 61 6E 64 EF BB BF 62",
         QCborMap{{getaggt(6, QCborArray{1, QCborMap{{t("k"), getaggt(6, 2)}}}), ft("a")},
                  {t("n"), ft("b")}}},
        {"Liste mit Tags als Schlüssel", "A1 82 C6 01 C7 C8 61 7A 64 EF BB BF 61",
         QCborMap{{QCborArray{getaggt(6, 1), getaggt(7, getaggt(8, t("z")))}, ft("a")}}},
        {"getaggte Schlüssel und Werte in inneren Maps und Listen",
         "A2 61 6D A2 C6 C7 61 61 64 EF BB BF 78 61 62 C6 64 EF BB BF 79"
         "   61 6C 82 C6 64 EF BB BF 7A A1 C6 61 6B 81 64 EF BB BF 77",
         QCborMap{{t("m"), QCborMap{{getaggt(6, getaggt(7, t("a"))), ft("x")},
                                    {t("b"), getaggt(6, ft("y"))}}},
                  {t("l"), QCborArray{getaggt(6, ft("z")),
                                      QCborMap{{getaggt(6, t("k")), QCborArray{ft("w")}}}}}}},
        {"Map mit U+FEFF als Schlüssel", "A1 A1 C6 61 6B 65 EF BB BF 69 6E 64 EF BB BF 76",
         QCborMap{{QCborMap{{getaggt(6, t("k")), t("in")}}, ft("v")}}},
        {"Text mit U+FEFF als Schlüssel", "A1 64 EF BB BF 6B 64 EF BB BF 76",
         QCborMap{{t("k"), ft("v")}}},
        {"Map ohne Länge, Texte in Stücken",
         "BF C6 7F 61 61 FF 7F 63 EF BB BF 61 78 FF 61 6B C6 C6 7F 60 63 EF BB BF FF FF",
         QCborMap{{getaggt(6, t("a")), ft("x")}, {t("k"), getaggt(6, getaggt(6, ft("")))}}},
        {"Qts eigene Typen als Schlüssel und Wert",
         "A3 D8 20 68 68 74 74 70 3A 2F 2F 78 64 EF BB BF 75"
         "   61 64 C1 00 61 75 D8 20 64 EF BB BF 79",
         QCborMap{{QCborValue(QUrl(QStringLiteral("http://x"))), ft("u")},
                  {t("d"), QCborValue(QDateTime::fromSecsSinceEpoch(0, Qt::UTC))},
                  {t("u"), QCborValue(QUrl(QStringLiteral("y")))}}},
    };
}

}  // namespace

// A key of any kind (tagged, a list or a map, tagged again) is stepped over whole: the archive
// reads as Qt's reader reads it, each text value that began with U+FEFF keeping it.
TEST(KeyedArchive, SchluesselJederArtNebenFEFF) {
    for (const Gestalt& g : gestalten()) {
        const QByteArray daten = archivMitWurzel(g.wurzel);
        const std::optional<QCborValue> qt = qtArchivwurzel(daten);
        ASSERT_TRUE(qt) << g.name;
        const std::optional<QCborValue> wurzel = KeyedArchive::unarchive(daten);
        ASSERT_TRUE(wurzel) << g.name;
        EXPECT_EQ(lesart(*wurzel), lesart(g.erwartet)) << g.name;
        EXPECT_EQ(lesart(ohneFEFF(*wurzel)), lesart(*qt)) << g.name;
    }
}

// Cut anywhere, or with a byte changed or a tag put in anywhere, the archive is refused
// exactly where Qt's reader refuses it, and read as Qt reads it otherwise (texts that begin
// with U+FEFF keeping it); never a crash.
TEST(KeyedArchive, VeraenderteArchiveWieQtsLeser) {
    const auto pruefen = [](const QByteArray& daten, const char* name, const char* art,
                            qsizetype stelle) {
        const std::optional<QCborValue> qt = qtArchivwurzel(daten);
        const std::optional<QCborValue> wurzel = KeyedArchive::unarchive(daten);
        ASSERT_EQ(wurzel.has_value(), qt.has_value()) << name << " " << art << " " << stelle;
        if (wurzel) {
            ASSERT_EQ(lesart(ohneFEFF(*wurzel)), lesart(*qt))
                << name << " " << art << " " << stelle;
        }
    };
    const QList<QByteArray> einschuebe = {"\xC6", "\xC1", "\xC0", "\xD8\x20", "\x81", "\xA1"};
    const QList<char> ersatz = {'\x00', '\x01', '\x60', '\x61', '\x7F', '\x81',
                                '\x9F', '\xA1', '\xBF', '\xC6', '\xEF', '\xFF'};
    for (const Gestalt& g : gestalten()) {
        const QByteArray daten = archivMitWurzel(g.wurzel);
        for (qsizetype n = 0; n < daten.size(); ++n) {
            EXPECT_FALSE(KeyedArchive::unarchive(daten.first(n))) << g.name << " " << n;
            for (const QByteArray& e : einschuebe)
                pruefen(QByteArray(daten).insert(n, e), g.name, "+", n);
            for (const char b : ersatz) {
                QByteArray anders = daten;
                anders[n] = b;
                pruefen(anders, g.name, "=", n);
            }
        }
    }
}
