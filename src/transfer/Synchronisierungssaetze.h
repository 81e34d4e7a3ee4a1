#pragma once

#include <QString>
#include <QUrl>
#include <optional>

class FTPClient;

// The German sentences that a synchronisation run adds to its error list, one place for the
// frame and all its items. URLs are shown without user name and password.
class Synchronisierungssaetze {
  public:
    // A folder listing that failed (the server address, the configuration folder). A read
    // whose answer went beyond its limit is named as such, and a connection refused for its
    // protection (a changed key, clear text) by the client's refusal sentence.
    static QString ordnerNichtLesbar(const FTPClient& ftp, const QString& url);
    static QString ordnerNichtAngelegt(const QString& url);
    // A file or folder that could not be read, likewise.
    static QString nichtLesbar(const FTPClient& ftp, const QString& url);
    static QString lokalNichtGespeichert(const QString& pfad);
    static QString einstellungenDefekt(const QString& beschreibung);
    static QString lokalNichtGeladen(const QString& pfad);
    static QString nichtGeschrieben(const FTPClient& ftp, const QString& url);
    static QString nichtGeloescht(const QString& url);
    static QString lokalerOrdnerNichtLesbar(const QString& pfad, const QString& beschreibung);
    static QString lokalerOrdnerNichtAngelegt(const QString& pfad, const QString& beschreibung);
    static QString berichtNichtLesbar(const QString& url, const QString& text);

    // A server URL as sentences show it.
    static QString url(const std::optional<QUrl>& u);
    // A name in a server folder; one that cannot form a URL still gets a readable text.
    static QString url(const QUrl& ordner, const QString& name);
    // Why a local folder cannot be listed or created.
    static QString ordnerfehler(const QString& pfad);
};
