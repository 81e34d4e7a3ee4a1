#include "platform/Ordnerstand.h"

#include <dirent.h>

#include <QFile>
#include <algorithm>

Ordnerstand Ordnerstand::von(const QStringList& ordner) {
    Ordnerstand stand;
    for (const QString& pfad : ordner) {
        if (pfad.isEmpty()) continue;
        DIR* verzeichnis = ::opendir(QFile::encodeName(pfad).constData());
        // The folder itself heads its entries; a missing one is told apart from an empty one.
        stand.eintraege_.append(
            {pfad, verzeichnis ? std::optional<Dateistand>(Dateistand{}) : std::nullopt});
        if (!verzeichnis) continue;
        const qsizetype anfang = stand.eintraege_.size();
        while (const dirent* e = ::readdir(verzeichnis)) {
            const QString name = QFile::decodeName(e->d_name);
            if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
            stand.eintraege_.append({name, Dateistand::von(::dirfd(verzeichnis), name)});
        }
        ::closedir(verzeichnis);
        // The order of a listing says nothing about the files.
        std::sort(stand.eintraege_.begin() + anfang, stand.eintraege_.end(),
                  [](const Eintrag& a, const Eintrag& b) { return a.name < b.name; });
    }
    return stand;
}
