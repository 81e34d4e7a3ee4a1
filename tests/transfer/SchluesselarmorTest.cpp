#include <gtest/gtest.h>

#include <QFile>

#include "support/Testschluessel.h"
#include "transfer/Schluesselarmor.h"

namespace {

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The test key's armored export decodes to exactly its binary export, also in the forms an
// armored key file takes on its way (CR LF line ends, more header lines, no checksum, two
// blocks in one file); damage to it is refused, never taken as another key.
TEST(Schluesselarmor, WieGpgsBinaereAusgabe) {
    const Testschluessel schluessel;
    ASSERT_TRUE(schluessel.ok());
    const QByteArray armor = lesen(schluessel.schluesselArmored());
    const QByteArray binaer = lesen(schluessel.schluessel());
    ASSERT_TRUE(armor.startsWith("-----BEGIN PGP PUBLIC KEY BLOCK-----"));
    ASSERT_FALSE(binaer.isEmpty());
    EXPECT_TRUE(Schluesselarmor::istArmored("\n  " + armor));
    EXPECT_FALSE(Schluesselarmor::istArmored(binaer));

    QList<QByteArray> zeilen = armor.split('\n');
    const qsizetype leer = zeilen.indexOf(QByteArray());
    ASSERT_GT(leer, 0);
    qsizetype crc = -1;
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].startsWith('=')) crc = i;
    const auto ohne = [&](qsizetype zeile) {
        QList<QByteArray> z = zeilen;
        z.removeAt(zeile);
        return z.join('\n');
    };
    const auto ersetzt = [&](qsizetype zeile, const QByteArray& neu) {
        QList<QByteArray> z = zeilen;
        z[zeile] = neu;
        return z.join('\n');
    };
    QByteArray crlf = armor;
    crlf.replace("\n", "\r\n");
    QList<QByteArray> mitKopf = zeilen;
    mitKopf.insert(1, "Comment: Velmora Hersteller");
    mitKopf.insert(1, "Version: Test");
    QByteArray ohneKopf = armor;  // no header and no blank line before the data
    if (leer == 1) ohneKopf = ohne(1);

    const struct {
        const char* fall;
        QByteArray text;
        std::optional<QByteArray> ergebnis;
    } faelle[] = {
        {"wie exportiert", armor, binaer},
        {"CR LF", crlf, binaer},
        {"mehr Kopfzeilen", mitKopf.join('\n'), binaer},
        {"ohne Leerzeile", ohneKopf, binaer},
        {"ohne Pruefsumme", crc > 0 ? ohne(crc) : armor, binaer},
        {"zwei Bloecke", armor + "\n" + armor, binaer + binaer},
        {"Text davor", "Schlüssel des Herstellers:\n\n" + armor, binaer},
        {"falsche Pruefsumme", crc > 0 ? ersetzt(crc, "=AAAA") : QByteArray(), std::nullopt},
        {"Zeichen vertauscht",
         ersetzt(
             leer + 1,
             QByteArray(zeilen[leer + 1]).replace(5, 1, zeilen[leer + 1][5] == 'A' ? "B" : "A")),
         std::nullopt},
        {"kein Base64", ersetzt(leer + 1, "!!!!"), std::nullopt},
        {"ohne Ende", armor.left(armor.indexOf("-----END")), std::nullopt},
        {"geheimer Schluessel", QByteArray(armor).replace("PUBLIC KEY", "PRIVATE KEY"),
         std::nullopt},
        {"binaer", binaer, std::nullopt},
        {"leer", QByteArray(), std::nullopt},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        EXPECT_EQ(Schluesselarmor::entpacken(fall.text), fall.ergebnis);
    }
    // The checksum of RFC 4880's algorithm.
    EXPECT_EQ(Schluesselarmor::crc24(QByteArray()), 0xB704CEu);
    EXPECT_EQ(Schluesselarmor::crc24("123456789"), 0x21CF02u);
}
