/*
 * Names the default calendar application and hands calendar files over, through the desktop or
 * through a replacement set with setErsatz.
 */
#include "platform/Kalenderanbindung.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/Desktopeintrag.h"

namespace Kalenderanbindung {

namespace {

// Shared by the whole process and without a lock.
std::optional<Ersatz>& ersatz() {
    static std::optional<Ersatz> e;
    return e;
}

}  // namespace

std::optional<QString> kalenderanwendung() {
    // A replacement lacking this function means no application; the desktop is not asked instead.
    if (ersatz()) return ersatz()->anwendung ? ersatz()->anwendung() : std::nullopt;
    const auto id = Desktopeintrag::standardanwendung(QStringLiteral("text/calendar"));
    if (!id) return std::nullopt;
    // The entry's name in the user's language; the bare ID when its file cannot be read.
    if (const auto eintrag = Desktopeintrag::laden(*id)) return eintrag->name();
    QString name = *id;
    if (name.endsWith(QLatin1String(".desktop"))) name.chop(8);
    return name;
}

bool uebergeben(const QString& pfad) {
    // A missing function counts as a refusal, as calling an empty std::function would throw.
    if (ersatz()) return ersatz()->uebergabe && ersatz()->uebergabe(pfad);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(pfad));
}

void setErsatz(std::optional<Ersatz> e) { ersatz() = std::move(e); }

}  // namespace Kalenderanbindung
