/*
 * Decides whether the link notice is shown and builds its text from the group.
 */
#include "store/Verknuepfungshinweis.h"

#include "store/Applikationskonfiguration.h"

bool Verknuepfungshinweis::sichtbar(const Datenmodell::Applikationsliste& gruppe,
                                    const std::shared_ptr<Applikationskonfiguration>& aktiv) {
    // The null check comes before contains, so a missing active configuration never matches a null
    // entry in the group.
    return gruppe.size() >= 2 && aktiv && gruppe.contains(aktiv);
}

QString Verknuepfungshinweis::text(const Datenmodell::Applikationsliste& gruppe) {
    QString text = QStringLiteral(
        "Die Konfiguration dieser Ansicht ist applikationsübergreifend angebunden, d.h. die "
        "Einstellungen dieser Ansicht wirken sich direkt auf alle an der Verknüpfung "
        "beteiligten Applikationskonfigurationen aus. Dies sind:\n\n");
    // Null entries are skipped, so fewer names than gruppe.size() may appear.
    for (const auto& k : gruppe)
        if (k) text += k->name() + QLatin1Char('\n');
    return text;
}
