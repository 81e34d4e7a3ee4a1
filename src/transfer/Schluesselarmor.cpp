/*
 * Turns armored OpenPGP public keys into their binary packets. entpacken walks the text by lines,
 * skips what lies outside a public key block, decodes each block, compares its CRC-24 if one is
 * given, and joins the results in order. A single bad block makes the whole call return nothing.
 * istArmored is looser: it looks only at the start and accepts other PGP block types too, which
 * entpacken then passes over.
 */
#include "transfer/Schluesselarmor.h"

#include <QList>

namespace Schluesselarmor {

namespace {

const QByteArray kAnfang = QByteArrayLiteral("-----BEGIN PGP PUBLIC KEY BLOCK-----");
const QByteArray kEnde = QByteArrayLiteral("-----END PGP PUBLIC KEY BLOCK-----");

std::optional<QByteArray> base64(const QByteArray& text) {
    auto ergebnis = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!ergebnis) return std::nullopt;
    return std::move(*ergebnis);
}

}  // namespace

bool istArmored(const QByteArray& text) { return text.trimmed().startsWith("-----BEGIN PGP"); }

// Each byte enters at the top of the 24 bits. A bit shifted out to position 24 triggers the XOR,
// whose own bit 24 clears it again, so crc fits 24 bits after every round. Empty input gives the
// start value 0xB704CE.
quint32 crc24(const QByteArray& daten) {
    quint32 crc = 0xB704CE;
    for (const char zeichen : daten) {
        crc ^= quint32(quint8(zeichen)) << 16;
        for (int i = 0; i < 8; ++i) {
            crc <<= 1;
            if (crc & 0x1000000) crc ^= 0x1864CFB;
        }
    }
    return crc & 0xFFFFFF;
}

std::optional<QByteArray> entpacken(const QByteArray& text) {
    // Lines without their ends (LF or CR LF) and trailing blanks.
    QList<QByteArray> zeilen = text.split('\n');
    for (QByteArray& zeile : zeilen) zeile = zeile.trimmed();

    QByteArray ergebnis;
    bool gefunden = false;
    qsizetype i = 0;
    while (i < zeilen.size()) {
        if (zeilen[i] != kAnfang) {
            ++i;
            continue;
        }
        ++i;
        // Header lines ("Version: ...") up to a blank line; base64 never holds a ":".
        while (i < zeilen.size() && zeilen[i].contains(':')) ++i;
        if (i < zeilen.size() && zeilen[i].isEmpty()) ++i;
        QByteArray daten;
        std::optional<QByteArray> pruefsumme;
        bool geschlossen = false;
        for (; i < zeilen.size(); ++i) {
            const QByteArray& zeile = zeilen[i];
            if (zeile == kEnde) {
                geschlossen = true;
                ++i;
                break;
            }
            if (zeile.startsWith('-')) return std::nullopt;  // another block begins unclosed
            if (pruefsumme) return std::nullopt;             // data after the checksum
            // The four base64 characters after the "=" hold exactly the three checksum bytes.
            if (zeile.startsWith('=') && zeile.size() == 5) {
                pruefsumme = base64(zeile.mid(1));
                if (!pruefsumme || pruefsumme->size() != 3) return std::nullopt;
                continue;
            }
            daten += zeile;
        }
        if (!geschlossen) return std::nullopt;
        // Decoded only once joined, as a line need not end on a four-character group.
        const auto paket = base64(daten);
        if (!paket || paket->isEmpty()) return std::nullopt;
        if (pruefsumme) {
            // High byte first: 0x12, 0x34, 0x56 give 0x123456.
            const quint32 erwartet = (quint32(quint8(pruefsumme->at(0))) << 16) |
                                     (quint32(quint8(pruefsumme->at(1))) << 8) |
                                     quint32(quint8(pruefsumme->at(2)));
            if (crc24(*paket) != erwartet) return std::nullopt;
        }
        ergebnis += *paket;
        gefunden = true;
    }
    if (!gefunden) return std::nullopt;
    return ergebnis;
}

}  // namespace Schluesselarmor
