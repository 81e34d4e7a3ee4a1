#include "transfer/Inhaltsvergleich.h"

#include <QCryptographicHash>

#include "platform/FileBytes.h"

QByteArray Inhaltsvergleich::hash(const QByteArray& daten) {
    return QCryptographicHash::hash(daten, QCryptographicHash::Sha256);
}

bool Inhaltsvergleich::gleich(const QString& pfad, const QByteArray& daten,
                              const QByteArray& datenHash) {
    // Only a file of the same size can hold the same bytes; the others are never read.
    const auto stand = Dateistand::von(pfad);
    if (!stand || stand->groesse != daten.size()) return false;
    auto it = hashes_.find(pfad);
    if (it == hashes_.end() || !(it->first == *stand)) {
        const auto inhalt = FileBytes::read(pfad);
        ++lesungen_;
        if (!inhalt) return false;
        // A file changed while it was read is read again when it is next compared.
        if (!(Dateistand::von(pfad) == stand)) return *inhalt == daten;
        it = hashes_.insert(pfad, {*stand, hash(*inhalt)});
    }
    return it->second == datenHash;
}

void Inhaltsvergleich::leeren() { hashes_.clear(); }
