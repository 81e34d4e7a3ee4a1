#pragma once

#include <QByteArray>
#include <optional>

// OpenPGP ASCII armor of public keys (RFC 4880, section 6): a key file as a maker publishes it
// ("-----BEGIN PGP PUBLIC KEY BLOCK-----") turned into the binary keyring gpgv reads, without
// gpg. Every public key block of the text is decoded; its checksum (CRC-24), when given, must
// match.
namespace Schluesselarmor {

// Whether the text is armored (its first non-blank line begins an armor block).
bool istArmored(const QByteArray& text);

// The binary packets of all public key blocks, concatenated; none when the text holds no
// public key block, a block is not closed, its base64 is damaged or its checksum does not
// match.
std::optional<QByteArray> entpacken(const QByteArray& text);

// The checksum of the armor: CRC-24 with the generator 0x864CFB and the start 0xB704CE.
quint32 crc24(const QByteArray& daten);

}  // namespace Schluesselarmor
