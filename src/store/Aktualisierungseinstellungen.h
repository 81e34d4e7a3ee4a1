#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The texts of the software-update page and the checks of the three settings the update
// uses: the server's address, the maker's key file and the key's fingerprint.
class Aktualisierungseinstellungen {
  public:
    // The status of an update job's state (AppAktualisierung::zustand).
    static QString statustext(qint32 zustand, const QString& versionAktuell,
                              const QString& versionServer);
    // How much of the package has loaded: "12,3 MB von 45,6 MB geladen", or "12,3 MB geladen"
    // while its size is not known (erwartet below 1).
    static QString menge(qint64 geladen, qint64 erwartet);
    // The time of the last look: medium date and short time, or "noch nicht erfolgt".
    static QString letztePruefung(const std::optional<QDateTime>& datum);

    // Why an address cannot be the update server's, as a German sentence; none when it can.
    // Empty is allowed (no update server); otherwise an http or https URL with a host and
    // without user or password.
    static std::optional<QString> urlFehler(const QString& url);
    // Why a text is no key fingerprint; none for 40 hexadecimal digits (blanks between them
    // allowed) or an empty text.
    static std::optional<QString> fingerabdruckFehler(const QString& text);
    // The fingerprint as stored: the digits without blanks, upper case.
    static QString fingerabdruck(const QString& text);
};
