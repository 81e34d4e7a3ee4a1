/*
 * Turns update states, byte counts and dates into German display texts, and checks the typed
 * server address and key fingerprint. The functions keep no settings of their own; callers pass in
 * each value. Both checks return a sentence to show on failure and nothing on success. The
 * fingerprint check works on the same normalised form that is stored, so both agree on what counts
 * as a digit.
 */
#include "store/Aktualisierungseinstellungen.h"

#include <QLocale>
#include <QUrl>
#include <algorithm>

#include "platform/LocaleDateFormat.h"

QString Aktualisierungseinstellungen::statustext(qint32 zustand, const QString& versionAktuell,
                                                 const QString& versionServer) {
    // The version texts are put in by hand: a "%1" in them must stay as it is.
    const auto mit = [](const char* muster, const QString& version) {
        QString text = QString::fromUtf8(muster);
        return text.replace(QStringLiteral("%@"), version);
    };
    switch (zustand) {
        case 1:
            return QStringLiteral("Lade Versionsinformation");
        case 2:
            return QStringLiteral("Fehler beim Laden der Versionsinformation");
        case 3:
            return QStringLiteral("Fehler bei der Auswertung der Versionsinformation");
        case 4:
            return mit("Version %@ ist bereits aktuell", versionAktuell);
        case 5:
            return mit("Aktuelle Software %@ wird geladen", versionServer);
        case 6:
            return mit("Aktuelle Software %@ ist geladen", versionServer);
        case 7:
            return QStringLiteral("Fehler beim Laden der Software");
        // State 0 and unknown numbers also show as a running search.
        default:
            return QStringLiteral("Suche läuft...");
    }
}

QString Aktualisierungseinstellungen::menge(qint64 geladen, qint64 erwartet) {
    const QLocale locale;
    const auto groesse = [&locale](qint64 bytes) {
        // A negative count shows as 0. The traditional format steps by 1024 with one decimal, so
        // 1536 bytes read "1,5 kB" in a German locale.
        return locale.formattedDataSize(std::max<qint64>(bytes, 0), 1,
                                        QLocale::DataSizeTraditionalFormat);
    };
    if (erwartet < 1) return QStringLiteral("%1 geladen").arg(groesse(geladen));
    return QStringLiteral("%1 von %2 geladen").arg(groesse(geladen), groesse(erwartet));
}

QString Aktualisierungseinstellungen::letztePruefung(const std::optional<QDateTime>& datum) {
    if (!datum || !datum->isValid()) return QStringLiteral("noch nicht erfolgt");
    // Built on the first call that has a valid date and reused afterwards.
    static const LocaleDateFormat format(LocaleDateFormat::Stil::Mittel,
                                         LocaleDateFormat::Stil::Kurz);
    return format.format(*datum);
}

std::optional<QString> Aktualisierungseinstellungen::urlFehler(const QString& url) {
    const QString text = url.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // StrictMode makes malformed text invalid instead of letting QUrl repair it. Text without a
    // scheme, such as "server/app", parses as a relative path and fails the scheme test below.
    const QUrl adresse(text, QUrl::StrictMode);
    const QString schema = adresse.scheme().toLower();
    if (!adresse.isValid() ||
        (schema != QLatin1String("http") && schema != QLatin1String("https")) ||
        adresse.host().isEmpty())
        return QStringLiteral(
            "Die Adresse des Aktualisierungsservers muss mit http:// oder https:// beginnen und "
            "einen Servernamen enthalten.");
    if (!adresse.userInfo().isEmpty())
        return QStringLiteral(
            "Die Adresse des Aktualisierungsservers darf keinen Benutzernamen und kein Kennwort "
            "enthalten.");
    return std::nullopt;
}

std::optional<QString> Aktualisierungseinstellungen::fingerabdruckFehler(const QString& text) {
    // The length is counted after blanks are gone, so ten groups of four digits give 40 and pass.
    // Letters are already upper case here, which is why the loop tests only A to F.
    const QString ziffern = fingerabdruck(text);
    if (ziffern.isEmpty() && text.trimmed().isEmpty()) return std::nullopt;
    bool nurHex = ziffern.size() == 40;
    for (const QChar c : ziffern)
        nurHex = nurHex && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                            (c >= QLatin1Char('A') && c <= QLatin1Char('F')));
    if (nurHex) return std::nullopt;
    return QStringLiteral(
        "Der Fingerabdruck des Schlüssels muss aus 40 hexadezimalen Ziffern (0-9, A-F) "
        "bestehen.");
}

QString Aktualisierungseinstellungen::fingerabdruck(const QString& text) {
    QString ziffern;
    // Only blanks and tabs are dropped; a line break or colon stays in and makes the check above
    // fail.
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) ziffern.append(c.toUpper());
    return ziffern;
}
